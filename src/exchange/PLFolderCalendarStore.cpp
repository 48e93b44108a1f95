/*
 * Keeps calendars as folders and their events as iCalendar files, one event to a file. Two sets
 * live in memory: the committed one mirrors what was read or written, and the pending one takes
 * the edits and answers the queries. Access has to be requested first, since that loads both sets.
 * Saving and removing change the pending set alone; commit writes the differences to disk and
 * reset drops them. Whether an event changed is decided by comparing the file bytes it would
 * produce, stamp included.
 */
#include "exchange/PLFolderCalendarStore.h"

#include "exchange/PLICalRule.h"
#include "exchange/PLICalendarText.h"
#include "exchange/PLUserTimeZone.h"
#include "exchange/PLiCalFileParser.h"
#include "foundation/PLCalendarFormat.h"
#include "foundation/PLDateTime.h"
#include "platform/PLClock.h"
#include "platform/PLError.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLSafeFile.h"
#include "platform/PLUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimeZone>
#include <QUuid>

#include <algorithm>

namespace {

QString storeMessage(const char* key, const QString& argument)
{
    return PLLocalizedString(QStringLiteral("PLICalendarStrings"), QLatin1String(key)).arg(argument);
}

// A missing or unreadable file gives the same empty text as an empty one, which the loading of a
// calendar relies on for its fallback title. Trimming takes off the line end that commit writes
// after the text.
QString readTextFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

bool writeFile(const QString& path, const QByteArray& data, QString* error)
{
    PLError failure;
    if (writeFileAtomically(data, path, &failure))
        return true;
    if (error)
        *error = storeMessage("PLCalendarStoreWriteFailed", path) + QLatin1Char(' ') + failure.localizedFailureReason();
    return false;
}

/// A file name of the identifier: characters that are not safe in a path become "_".
QString fileNameForIdentifier(const QString& identifier)
{
    QString name = identifier;
    for (QChar& c : name) {
        // The test for plain ASCII is separate because accented letters also count as letters.
        // "a/b" becomes "a_b", and an "é" becomes "_".
        if (!(c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.' || c == u'@') || c.unicode() > 0x7f)
            c = u'_';
    }
    // A leading dot would make the file hidden or, as in "..", name a parent folder; ".x"
    // therefore becomes "_.x".
    if (name.isEmpty() || name.startsWith(u'.'))
        name.prepend(u'_');
    return name + QStringLiteral(".ics");
}

/// Reads the first event of an iCalendar file into the store's form.
class EventFileReader : public PLiCalFileParserDelegate
{
public:
    PLCalendarStoreEvent event;
    QList<QDateTime> exceptionDates;
    QDateTime stamp;
    bool hasStart = false;
    PLDuration durationMinutes = -1;

    void iCalParserDidStartElement(PLiCalFileParser& /*parser*/, const QString& name) override
    {
        // Names are kept in capitals so that the comparisons below accept any case. The name stays
        // set until the element ends, because the value arrives in a separate call.
        m_name = name.toUpper();
    }
    void iCalParserDidEndElement(PLiCalFileParser& /*parser*/, const QString& /*name*/) override { m_name.clear(); }
    void iCalParserFoundCharacters(PLiCalFileParser& parser, const QString& value) override
    {
        if (m_name == QLatin1String("BEGIN") && value.compare(QLatin1String("VEVENT"), Qt::CaseInsensitive) == 0) {
            // After the first event has ended this stays false, so later events in the same file
            // do not overwrite its values.
            m_inEvent = !m_done;
            return;
        }
        if (m_name == QLatin1String("END") && value.compare(QLatin1String("VEVENT"), Qt::CaseInsensitive) == 0) {
            m_done = m_done || m_inEvent;
            m_inEvent = false;
            return;
        }
        // Lines outside the event are dropped here. Without this, the DTSTART inside a time zone
        // block would be taken for the event's start.
        if (!m_inEvent)
            return;
        // Lines of nested components (alarms) are not the event's.
        if (m_name == QLatin1String("BEGIN")) {
            ++m_nested;
            return;
        }
        if (m_name == QLatin1String("END")) {
            // An END without its BEGIN must not push the depth below zero, or a later nested
            // component would be read as part of the event.
            m_nested = std::max(m_nested - 1, 0);
            return;
        }
        if (m_nested > 0)
            return;
        if (m_name == QLatin1String("UID")) {
            event.identifier = unescapedICalText(value);
        } else if (m_name == QLatin1String("SUMMARY")) {
            event.title = unescapedICalText(value);
        } else if (m_name == QLatin1String("DESCRIPTION")) {
            event.notes = unescapedICalText(value);
        } else if (m_name == QLatin1String("DTSTART")) {
            // The form of the value decides, not its parameters: "20240315" has 8 characters and
            // is a day, "20240315T090000" has 15 and is a time.
            event.allDay = value.size() <= 8;
            event.start = readTime(parser, value);
            hasStart = event.start.isValid();
        } else if (m_name == QLatin1String("DTEND")) {
            event.end = readTime(parser, value);
        } else if (m_name == QLatin1String("DURATION")) {
            durationMinutes = plainDuration(value);
        } else if (m_name == QLatin1String("RRULE")) {
            event.recurrenceRule = value;
        } else if (m_name == QLatin1String("DTSTAMP")) {
            stamp = QDateTime::fromString(value, QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
            // The pattern matches the final Z as a plain letter, so the digits were read as local
            // time. Setting the zone keeps the digits and makes them UTC. A stamp in another form
            // stays invalid, and the loader then uses the file's time of change.
            stamp.setTimeZone(QTimeZone::utc());
        } else if (m_name == QLatin1String("EXDATE")) {
            // One EXDATE line can hold several dates separated by commas, and the line itself can
            // repeat, so the dates are gathered.
            for (const QString& date : value.split(u','))
                exceptionDates.append(readTime(parser, date));
        }
    }

private:
    // Gives the instant of a date or time value, going through the user's wall clock. A value
    // ending in Z is UTC, one with a zone parameter belongs to that zone, and one with neither is
    // taken as the user's own time. For a user one hour ahead of UTC, "20240315T090000Z" reads as
    // 10:00.
    QDateTime readTime(PLiCalFileParser& parser, const QString& value)
    {
        const bool date = value.size() <= 8;
        // In these patterns %M is the month and %m the minute, the reverse of strftime.
        PLDateTime t = dateTimeFromString(value, date ? QStringLiteral("%Y%M%d") : QStringLiteral("%Y%M%dT%H%m%S"));
        if (t == PLNoDate)
            return {};
        // Whole days are not converted between zones, since a shift of some hours could move them
        // to the neighbouring day.
        if (!date) {
            QTimeZone zone;
            if (value.endsWith(u'Z') || value.endsWith(u'z'))
                zone = QTimeZone::utc();
            else if (!parser.timeZoneParameter().isEmpty())
                zone = iCalTimeZone(parser.timeZoneParameter());
            // A zone name that is not recognised leaves the time as written, in the user's zone.
            if (zone.isValid())
                t = convertedWallClock(t, zone, userTimeZone());
        }
        return nsDateFromDateTime(t);
    }

    /// Weeks, days, hours, minutes and seconds of a duration in plain minutes; -1 when it does not read.
    static PLDuration plainDuration(const QString& text)
    {
        if (!text.startsWith(u'P', Qt::CaseInsensitive))
            return -1;
        // Digits gather in number until a unit letter uses them up. "PT1H30M" runs as T, which
        // adds nothing, then 1 times 60, then 30, and gives 90.
        PLDuration minutes = 0;
        int64_t number = 0;
        for (qsizetype i = 1; i < text.size(); ++i) {
            const QChar c = text[i].toUpper();
            if (c.isDigit()) {
                // The cap keeps a very long row of digits from overflowing here, and also in the
                // multiplication by the minutes of a week below.
                number = std::min<int64_t>(number * 10 + c.digitValue(), 100000000);
                continue;
            }
            if (c == u'W')
                minutes += number * 7 * PLMinutesPerDay;
            else if (c == u'D')
                minutes += number * PLMinutesPerDay;
            else if (c == u'H')
                minutes += number * 60;
            else if (c == u'M')
                minutes += number;
            // Cleared after every letter, so that the digits of one unit do not run into the next.
            number = 0;
        }
        return minutes;
    }

    QString m_name;
    bool m_inEvent = false;
    bool m_done = false;
    int m_nested = 0;
};

// Writes the user's wall clock without a zone mark, which readTime takes back as the user's own
// time.
QString formattedTime(const QDateTime& time, bool allDay)
{
    const PLDateTime t = dateTimeFromNSDate(time);
    return stringFromDateTime(t, allDay ? QStringLiteral("%Y%M%d") : QStringLiteral("%Y%M%dT%H%m%S"));
}

} // namespace

QString PLFolderCalendarStore::folderDefaultsKey()
{
    return QStringLiteral("PLCalendarStoreFolder");
}

QString PLFolderCalendarStore::defaultFolderPath()
{
    const QString chosen = PLUserDefaults::standardUserDefaults().stringForKey(folderDefaultsKey());
    if (!chosen.isEmpty())
        return chosen;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/calendars");
}

// Nothing is read or created yet; the folder is touched when access is requested.
PLFolderCalendarStore::PLFolderCalendarStore(const QString& folderPath)
    : m_folderPath(folderPath)
{ }

// Access here means that the folder exists or can be made. The handler runs before this call
// returns and after loading, so it can already ask for calendars and events.
void PLFolderCalendarStore::requestAccess(AccessHandler handler)
{
    const bool granted = !m_folderPath.isEmpty() && QDir().mkpath(m_folderPath);
    if (granted)
        load();
    if (handler)
        handler(granted, granted ? QString() : storeMessage("PLCalendarStoreNoFolder", m_folderPath));
}

void PLFolderCalendarStore::load()
{
    // A second request for access must not read again, because the copies at the end would replace
    // edits that are not yet committed.
    if (m_loaded)
        return;
    m_loaded = true;
    const QDir root(m_folderPath);
    for (const QString& identifier : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        loadCalendar(identifier);
    // Both sets start out equal, so a commit without edits finds nothing to write.
    m_pendingCalendars = m_calendars;
    m_pendingEvents = m_events;
}

// The folder's name is the calendar's identifier. The title and the account come from two small
// text files beside the events, and a calendar without a title shows its identifier.
void PLFolderCalendarStore::loadCalendar(const QString& identifier)
{
    const QDir folder(QDir(m_folderPath).filePath(identifier));
    PLCalendarStoreCalendar calendar;
    calendar.identifier = identifier;
    calendar.title = readTextFile(folder.filePath(QStringLiteral("displayname")));
    if (calendar.title.isEmpty())
        calendar.title = identifier;
    calendar.account = readTextFile(folder.filePath(QStringLiteral("account")));
    m_calendars.insert(identifier, calendar);
    for (const QString& name : folder.entryList({ QStringLiteral("*.ics") }, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // A file that does not read as an event is left alone: it is not ours to change.
        PLiCalFileParser parser(file.readAll());
        EventFileReader reader;
        parser.setDelegate(&reader);
        if (!parser.parse() || !reader.hasStart)
            continue;
        // A file without a stamp keeps its time of change, so that it is not written again unchanged.
        const QDateTime stamp
            = reader.stamp.isValid() ? reader.stamp : QFileInfo(file).lastModified().toTimeZone(QTimeZone::utc());
        // The exception dates and the stamp are kept beside the event, as the store's event form
        // does not carry them to the callers.
        StoredEvent stored { reader.event, reader.exceptionDates, stamp };
        PLCalendarStoreEvent& event = stored.event;
        event.calendarIdentifier = identifier;
        // An event without a UID is known by its file name without ".ics", so the next save goes
        // back to a name made from the same text.
        if (event.identifier.isEmpty())
            event.identifier = name.chopped(4);
        // Without a DTEND the length comes from DURATION. With neither, a whole-day event lasts
        // one day and a timed one has no length.
        if (!event.end.isValid())
            event.end = event.start.addSecs(
                60 * (reader.durationMinutes >= 0 ? reader.durationMinutes : (event.allDay ? PLMinutesPerDay : 0)));
        // Events of all calendars share one map keyed by identifier, so the last file read with a
        // given UID is the one kept.
        m_events.insert(event.identifier, stored);
    }
}

QList<PLCalendarStoreCalendar> PLFolderCalendarStore::eventCalendars() const
{
    return m_pendingCalendars.values();
}

std::optional<PLCalendarStoreCalendar> PLFolderCalendarStore::defaultCalendarForNewEvents() const
{
    if (m_pendingCalendars.isEmpty())
        return std::nullopt;
    // The first in the map's order is taken; there is no stored choice of a default.
    return m_pendingCalendars.first();
}

std::optional<PLCalendarStoreCalendar> PLFolderCalendarStore::calendarWithIdentifier(const QString& identifier) const
{
    const auto found = m_pendingCalendars.constFind(identifier);
    if (found == m_pendingCalendars.cend())
        return std::nullopt;
    return *found;
}

PLCalendarStoreCalendar PLFolderCalendarStore::newCalendar(const QString& title, const QString& account)
{
    // The calendar is not in the store yet; it has to go through saveCalendar before events can be
    // saved into it.
    return { QUuid::createUuid().toString(QUuid::WithoutBraces), title, account };
}

bool PLFolderCalendarStore::saveCalendar(const PLCalendarStoreCalendar& calendar, QString* error)
{
    // The identifier is used unchanged as a folder name, so one that would need altering is
    // refused: "a/b" would turn into "a_b". Chopping 4 characters takes the ".ics" off again
    // before the comparison.
    if (calendar.identifier.isEmpty() || fileNameForIdentifier(calendar.identifier).chopped(4) != calendar.identifier) {
        if (error)
            *error = storeMessage("PLCalendarStoreBadIdentifier", calendar.identifier);
        return false;
    }
    m_pendingCalendars.insert(calendar.identifier, calendar);
    return true;
}

// Gives the event an identifier and a calendar but no start, so saveEvent refuses it until the
// caller sets one. Nothing is stored here.
PLCalendarStoreEvent PLFolderCalendarStore::newEvent(const QString& calendarIdentifier)
{
    PLCalendarStoreEvent event;
    event.identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
    event.calendarIdentifier = calendarIdentifier;
    return event;
}

// Looks in the pending set, so unsaved edits are seen. The pointer leads into the map and must not
// be used after the map changes.
const PLFolderCalendarStore::StoredEvent* PLFolderCalendarStore::storedEvent(const QString& identifier) const
{
    const auto found = m_pendingEvents.constFind(identifier);
    return found == m_pendingEvents.cend() ? nullptr : &*found;
}

std::optional<PLCalendarStoreEvent> PLFolderCalendarStore::eventWithIdentifier(const QString& identifier) const
{
    const StoredEvent* stored = storedEvent(identifier);
    if (!stored)
        return std::nullopt;
    return stored->event;
}

// Stores the event as a whole whatever the span, so an edit made on one occurrence changes the
// title, notes and rule of the entire series. The calendar must be known, and the identifier and
// start must be set.
bool PLFolderCalendarStore::saveEvent(const PLCalendarStoreEvent& event, PLCalendarStoreSpan /*span*/, QString* error)
{
    if (!m_pendingCalendars.contains(event.calendarIdentifier) || event.identifier.isEmpty()
        || !event.start.isValid()) {
        if (error)
            *error = storeMessage("PLCalendarStoreBadEvent", event.identifier);
        return false;
    }
    StoredEvent stored;
    const StoredEvent* existing = storedEvent(event.identifier);
    // Starting from the stored entry carries over the exception dates and the stamp, which the
    // caller's event does not contain.
    if (existing)
        stored = *existing;
    // A copy, because the next line overwrites the dates that the series has to get back.
    const PLCalendarStoreEvent series = stored.event;
    stored.event = event;
    // An occurrence saves the series: its own dates do not move the series.
    if (event.occurrenceDate.isValid() && series.start.isValid()) {
        stored.event.start = series.start;
        stored.event.end = series.end;
    }
    // What is stored is the series, not one of its days; a date left here would make a later save
    // look like that of an occurrence.
    stored.event.occurrenceDate = QDateTime();
    // A missing end, or one before the start, becomes an event without length.
    if (!stored.event.end.isValid() || stored.event.end < stored.event.start)
        stored.event.end = stored.event.start;
    // Saving an event unchanged keeps its stamp: the file then stays as it is.
    if (!existing || fileData(stored) != fileData(*existing))
        stored.stamp = PLClock::now();
    // Until this point the earlier entry had to stay as it was, since the comparison above reads
    // it through a pointer into this map.
    m_pendingEvents.insert(event.identifier, stored);
    // An event removed and then saved again before a commit must not lose its new file in the
    // commit's removal step.
    m_removedEvents.remove(event.identifier);
    return true;
}

// Works in three ways: a single later occurrence becomes an exception date, a later occurrence
// with another span shortens the rule, and everything else drops the event. The first two keep the
// entry and change it in place in the pending set.
bool PLFolderCalendarStore::removeEvent(const PLCalendarStoreEvent& event, PLCalendarStoreSpan span, QString* error)
{
    const auto found = m_pendingEvents.find(event.identifier);
    if (found == m_pendingEvents.end()) {
        if (error)
            *error = storeMessage("PLCalendarStoreNoEvent", event.identifier);
        return false;
    }
    StoredEvent& stored = *found;
    const bool occurrence = !stored.event.recurrenceRule.isEmpty() && event.occurrenceDate.isValid()
        && event.occurrenceDate > stored.event.start;
    // Both changes to a series alter its file, so both get a new stamp.
    if (occurrence)
        stored.stamp = PLClock::now();
    if (occurrence && span == PLCalendarStoreSpan::ThisEvent) {
        // The date has to equal the start that appendOccurrences works out, as that is how it
        // recognises the day to leave out.
        stored.exceptionDates.append(event.occurrenceDate);
        return true;
    }
    if (occurrence) {
        // The series ends on the day before the occurrence.
        QStringList parts;
        // The old limits go, because a rule may not hold both COUNT and UNTIL. Cutting at 15 March
        // 2024 turns "FREQ=WEEKLY;COUNT=10" into "FREQ=WEEKLY;UNTIL=20240314".
        for (const QString& part : stored.event.recurrenceRule.split(u';', Qt::SkipEmptyParts)) {
            const QString key = part.section(u'=', 0, 0).toUpper();
            if (key != QLatin1String("UNTIL") && key != QLatin1String("COUNT"))
                parts.append(part);
        }
        parts.append(QStringLiteral("UNTIL=")
            + stringFromDateTime(
                startOfDay(dateTimeFromNSDate(event.occurrenceDate)) - PLMinutesPerDay, QStringLiteral("%Y%M%d")));
        stored.event.recurrenceRule = parts.join(u';');
        return true;
    }
    // The calendar is noted with the identifier because commit needs both to find the file. This
    // comes before the erase, which ends the life of the entry that stored refers to.
    m_removedEvents.insert(event.identifier, stored.event.calendarIdentifier);
    m_pendingEvents.erase(found);
    return true;
}

// Adds the event, or each occurrence of its series, that touches the span from `from` up to but
// not including `to`. An event that ends exactly at `from` is outside, while one without length
// that starts there is inside.
void PLFolderCalendarStore::appendOccurrences(
    const StoredEvent& stored, const QDateTime& from, const QDateTime& to, QList<PLCalendarStoreEvent>& result) const
{
    const PLCalendarStoreEvent& event = stored.event;
    const qint64 length = event.start.secsTo(event.end);
    if (event.recurrenceRule.isEmpty()) {
        if (event.start < to && (event.end > from || (length == 0 && event.start >= from)))
            result.append(event);
        return;
    }
    PLICalRule rule;
    QString message;
    // A series whose rule does not read adds nothing, not even its first day.
    if (!rule.readRuleString(event.recurrenceRule, &message))
        return;
    // UNTIL names a day: the occurrences of that whole day count.
    const PLDateTime until
        = rule.untilDate == PLNoDate ? PLDistantFutureDateTime : rule.untilDate + PLMinutesPerDay - 1;
    // The earlier of the two limits stops the loop. With UNTIL=20240314 a 09:00 occurrence on the
    // 14th still counts.
    const PLDateTime end = std::min(until, dateTimeFromNSDate(to));
    PLDateTime d = dateTimeFromNSDate(event.start);
    // The walk begins at the start of the series even when `from` lies years later, because COUNT
    // and the repeat interval run from there. Days before `from` and excepted days use up a number
    // too. The maximum bounds the walk for a rule without an end.
    for (int64_t n = 1; d < end && n <= PLICalRule::MaximumOccurrences; ++n) {
        const QDateTime start = nsDateFromDateTime(d);
        const QDateTime occurrenceEnd = start.addSecs(length);
        if ((occurrenceEnd > from || (length == 0 && start >= from)) && !stored.exceptionDates.contains(start)) {
            PLCalendarStoreEvent occurrence = event;
            occurrence.start = start;
            occurrence.end = occurrenceEnd;
            // Marks the copy as one day of a series; saveEvent and removeEvent read this mark when
            // the copy comes back to them.
            occurrence.occurrenceDate = start;
            result.append(occurrence);
        }
        // Checked before stepping on, so a COUNT of 3 ends right after the third occurrence.
        if (rule.count > 0 && n >= rule.count)
            break;
        if (!rule.nextOccurrence(d, &d, &message))
            break;
    }
}

QList<PLCalendarStoreEvent> PLFolderCalendarStore::events(
    const QStringList& calendarIdentifiers, const QDateTime& from, const QDateTime& to) const
{
    QList<PLCalendarStoreEvent> result;
    for (const StoredEvent& stored : m_pendingEvents) {
        if (calendarIdentifiers.contains(stored.event.calendarIdentifier))
            appendOccurrences(stored, from, to, result);
    }
    std::stable_sort(result.begin(), result.end(), [](const auto& a, const auto& b) {
        // Equal starts fall back to the identifier, which gives a fixed order among events at the
        // same time.
        return a.start != b.start ? a.start < b.start : a.identifier < b.identifier;
    });
    return result;
}

QString PLFolderCalendarStore::eventFilePath(const QString& calendarIdentifier, const QString& identifier) const
{
    return QDir(QDir(m_folderPath).filePath(calendarIdentifier)).filePath(fileNameForIdentifier(identifier));
}

// These bytes also serve as the test for a change, in saveEvent and in commit, so whatever is
// written to the file takes part in that comparison.
QByteArray PLFolderCalendarStore::fileData(const StoredEvent& stored)
{
    return fileDataForEvent(stored.event, stored.exceptionDates, stored.stamp);
}

QByteArray PLFolderCalendarStore::fileDataForEvent(
    const PLCalendarStoreEvent& event, const QList<QDateTime>& exceptionDates, const QDateTime& stamp)
{
    // The colon belongs to the parameter text, so the value can follow directly in either form.
    const QString timeParameter = event.allDay ? QStringLiteral(";VALUE=DATE:") : QStringLiteral(":");
    // An event is written at its instant in UTC; a series in floating time, so that every reader repeats it at
    // the same time of day in the user's zone, summer and winter, as the user's own calendar does.
    const bool utc = !event.allDay && event.recurrenceRule.isEmpty();
    const auto time = [&](const QDateTime& value) {
        // One function writes the start, the end and the exception dates, so that they share one
        // form and an exception can match its occurrence. For a user one hour ahead of UTC, a
        // single event at 10:00 is written as 09:00 with a Z, and a series at 10:00 as 10:00
        // without one.
        return utc ? iCalUtcDateTime(dateTimeFromNSDate(value)) : formattedTime(value, event.allDay);
    };
    QByteArray data;
    data += foldedICalLine(QStringLiteral("BEGIN:VCALENDAR"));
    data += foldedICalLine(QStringLiteral("VERSION:2.0"));
    data += foldedICalLine(QStringLiteral("PRODID:-//Plenko//Plenko//EN"));
    data += foldedICalLine(QStringLiteral("BEGIN:VEVENT"));
    data += foldedICalLine(QStringLiteral("UID:") + escapedICalText(event.identifier));
    data += foldedICalLine(QStringLiteral("DTSTAMP:")
        + stamp.toTimeZone(QTimeZone::utc()).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));
    data += foldedICalLine(QStringLiteral("SUMMARY:") + escapedICalText(event.title));
    if (!event.notes.isEmpty())
        data += foldedICalLine(QStringLiteral("DESCRIPTION:") + escapedICalText(event.notes));
    data += foldedICalLine(QStringLiteral("DTSTART") + timeParameter + time(event.start));
    data += foldedICalLine(QStringLiteral("DTEND") + timeParameter + time(event.end));
    // The rule goes out unescaped, unlike the texts above, because its semicolons and commas
    // separate its parts.
    if (!event.recurrenceRule.isEmpty())
        data += foldedICalLine(QStringLiteral("RRULE:") + event.recurrenceRule);
    for (const QDateTime& date : exceptionDates)
        data += foldedICalLine(QStringLiteral("EXDATE") + timeParameter + time(date));
    data += foldedICalLine(QStringLiteral("END:VEVENT"));
    data += foldedICalLine(QStringLiteral("END:VCALENDAR"));
    return data;
}

// Writes calendars first, so that the folders exist for the events, then changed events, then
// removals. Each item enters the committed set as soon as it is on disk. After a failure the
// pending edits remain, and a second commit skips what was already written.
bool PLFolderCalendarStore::commit(QString* error)
{
    const QDir root(m_folderPath);
    for (const PLCalendarStoreCalendar& calendar : std::as_const(m_pendingCalendars)) {
        const auto committed = m_calendars.constFind(calendar.identifier);
        // A calendar whose title and account are unchanged is skipped, so its files are not
        // rewritten.
        if (committed != m_calendars.cend() && committed->title == calendar.title
            && committed->account == calendar.account)
            continue;
        const QString folder = root.filePath(calendar.identifier);
        if (!QDir().mkpath(folder)) {
            if (error)
                *error = storeMessage("PLCalendarStoreWriteFailed", folder);
            return false;
        }
        if (!writeFile(QDir(folder).filePath(QStringLiteral("displayname")), calendar.title.toUtf8() + '\n', error)
            || !writeFile(QDir(folder).filePath(QStringLiteral("account")), calendar.account.toUtf8() + '\n', error))
            return false;
        m_calendars.insert(calendar.identifier, calendar);
    }
    for (auto it = m_pendingEvents.cbegin(); it != m_pendingEvents.cend(); ++it) {
        const auto committed = m_events.constFind(it.key());
        const QByteArray data = fileData(*it);
        // The calendar is compared separately because the file's bytes do not mention it; a move
        // alone would look like no change.
        if (committed != m_events.cend() && fileData(*committed) == data
            && committed->event.calendarIdentifier == it->event.calendarIdentifier)
            continue;
        // A moved event leaves its old folder, or the next load would find it in both.
        if (committed != m_events.cend() && committed->event.calendarIdentifier != it->event.calendarIdentifier)
            QFile::remove(eventFilePath(committed->event.calendarIdentifier, it.key()));
        if (!writeFile(eventFilePath(it->event.calendarIdentifier, it.key()), data, error))
            return false;
        m_events.insert(it.key(), *it);
    }
    for (auto it = m_removedEvents.cbegin(); it != m_removedEvents.cend(); ++it) {
        const QString path = eventFilePath(it.value(), it.key());
        // A file that is already gone counts as removed. This covers events that were never
        // committed, and a commit repeated after a failure.
        if (QFile::exists(path) && !QFile::remove(path)) {
            if (error)
                *error = storeMessage("PLCalendarStoreWriteFailed", path);
            return false;
        }
        m_events.remove(it.key());
    }
    // Cleared only after every removal succeeded; until then the list stays whole for another try.
    m_removedEvents.clear();
    return true;
}

// Goes back to the last committed state held in memory, without reading the folder again.
void PLFolderCalendarStore::reset()
{
    m_pendingCalendars = m_calendars;
    m_pendingEvents = m_events;
    m_removedEvents.clear();
}

QString PLFolderCalendarStore::locationOfCalendar(const QString& identifier) const
{
    // An empty identifier is answered with an empty path, as joining it would give the folder of
    // the whole store.
    return identifier.isEmpty() ? QString() : QDir(m_folderPath).filePath(identifier);
}
