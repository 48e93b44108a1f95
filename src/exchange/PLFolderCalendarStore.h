#pragma once

#include "platform/PLCalendarStore.h"

#include <QHash>
#include <QMap>
#include <QSet>

/// The calendar store over a folder of iCalendar files in the vdir layout (as khal and vdirsyncer keep
/// it): one sub-folder per calendar with a "displayname" file (and an "account" file of ours), one ".ics"
/// file per event named by its UID. Pending saves and removals reach the folder at commit, written
/// through temporary files that replace the old ones.
class PLFolderCalendarStore : public PLCalendarStore
{
public:
    /// The user default that names the folder.
    static QString folderDefaultsKey();
    /// The folder of the user default, else "calendars" under the user's data location.
    static QString defaultFolderPath();

    explicit PLFolderCalendarStore(const QString& folderPath = defaultFolderPath());

    const QString& folderPath() const { return m_folderPath; }

    /// Granted when the folder exists or can be made; the handler is called before this returns.
    void requestAccess(AccessHandler handler) override;
    QList<PLCalendarStoreCalendar> eventCalendars() const override;
    std::optional<PLCalendarStoreCalendar> defaultCalendarForNewEvents() const override;
    std::optional<PLCalendarStoreCalendar> calendarWithIdentifier(const QString& identifier) const override;
    PLCalendarStoreCalendar newCalendar(const QString& title, const QString& account) override;
    bool saveCalendar(const PLCalendarStoreCalendar& calendar, QString* error) override;
    PLCalendarStoreEvent newEvent(const QString& calendarIdentifier) override;
    std::optional<PLCalendarStoreEvent> eventWithIdentifier(const QString& identifier) const override;
    bool saveEvent(const PLCalendarStoreEvent& event, PLCalendarStoreSpan span, QString* error) override;
    bool removeEvent(const PLCalendarStoreEvent& event, PLCalendarStoreSpan span, QString* error) override;
    QList<PLCalendarStoreEvent> events(
        const QStringList& calendarIdentifiers, const QDateTime& from, const QDateTime& to) const override;
    bool commit(QString* error) override;
    void reset() override;
    /// The calendar's sub-folder.
    QString locationOfCalendar(const QString& identifier) const override;

    /// An event as the text of an iCalendar file, stamped (DTSTAMP) with the UTC time given.
    static QByteArray fileDataForEvent(
        const PLCalendarStoreEvent& event, const QList<QDateTime>& exceptionDates, const QDateTime& stamp);

private:
    struct StoredEvent
    {
        PLCalendarStoreEvent event;
        /// Occurrences removed one by one (EXDATE).
        QList<QDateTime> exceptionDates;
        /// When the event last changed (DTSTAMP), in UTC.
        QDateTime stamp;
    };

    static QByteArray fileData(const StoredEvent& stored);

    void load();
    void loadCalendar(const QString& identifier);
    const StoredEvent* storedEvent(const QString& identifier) const;
    QString eventFilePath(const QString& calendarIdentifier, const QString& identifier) const;
    void appendOccurrences(const StoredEvent& stored, const QDateTime& from, const QDateTime& to,
        QList<PLCalendarStoreEvent>& result) const;

    QString m_folderPath;
    bool m_loaded = false;
    QMap<QString, PLCalendarStoreCalendar> m_calendars;
    QHash<QString, StoredEvent> m_events;
    QMap<QString, PLCalendarStoreCalendar> m_pendingCalendars;
    QHash<QString, StoredEvent> m_pendingEvents;
    /// Identifier → calendar of the events removed since the last commit.
    QHash<QString, QString> m_removedEvents;
};
