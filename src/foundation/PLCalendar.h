#pragma once

#include "foundation/PLCalendarWeekday.h"
#include "foundation/PLDateTime.h"
#include "platform/PLCoding.h"
#include "platform/PLXMLElementHandler.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

class PLCalendar;
class PLCalendarException;
class PLCalendarWorkWeek;
class PLProject;
class QDebug;
class PLResource;

/// Stored names (string-table keys) of the three standard calendars. "Standart" is the stored spelling.
inline const QString PLStandardCalendarName = QStringLiteral("PLStandartCalendarName");
inline const QString PL24HoursCalendarName = QStringLiteral("PL24HoursCalendarName");
inline const QString PLNightShiftCalendarName = QStringLiteral("PLNightShiftCalendarName");

/// Most dated days one calendar generates; a file could otherwise ask for millions of them.
inline constexpr int64_t PLCalendarMaxDatedDays = 100000;
/// Most dated days the calendars read from one document generate together: without it a small element
/// repeated makes millions of days (and a file of hundreds of megabytes when written back).
inline constexpr int64_t PLDocumentMaxDatedDays = 50000;

/// The answer of a working-time walk. A walk that finds no working time where it goes (a calendar without
/// any, or a span out to the far bound of damaged data) stops, answers the date it started from and says
/// so, so that the scheduling engine can report the calendar instead of trusting the date.
struct PLWalkedDate
{
    PLDateTime date = PLNoDate;
    bool ranOutOfWorkingTime = false;

    /// Callers that want only the date use the answer as one.
    constexpr operator PLDateTime() const { return date; }
};

QDebug operator<<(QDebug debug, const PLWalkedDate& walked);
void PrintTo(const PLWalkedDate& walked, std::ostream* out);

/// What a calendar asks of the project that owns it. The project implements it; a calendar without
/// one (in tests, or before it is added to a project) falls back to the defaults below.
class PLCalendarProjectServices
{
public:
    virtual ~PLCalendarProjectServices() = default;
    /// The project behind these services.
    virtual PLProject* calendarProject() { return nullptr; }
    /// Hands out the next calendar UID.
    virtual int64_t newCalendarUID() { return 0; }
    /// First weekday of the project's weeks, 0 = Sunday.
    virtual uint32_t weekStartDay() const { return 0; }
    /// The calendars of the project's resources (the candidates for a base calendar's children).
    virtual QList<std::shared_ptr<PLCalendar>> resourceCalendars() const { return {}; }
    /// Position of a calendar in the project's calendar list, -1 when it is not there.
    virtual int64_t indexOfCalendar(const PLCalendar* calendar) const
    {
        (void)calendar;
        return -1;
    }

    /// Counts count dated days against the PLDocumentMaxDatedDays of the calendars read into this project
    /// from a document; false, counting nothing, when they do not fit.
    bool takeReadDatedDays(int64_t count)
    {
        if (count < 0 || count > PLDocumentMaxDatedDays - m_readDatedDays)
            return false;
        m_readDatedDays += count;
        return true;
    }

private:
    int64_t m_readDatedDays = 0;
};

/// A working-time calendar. A base calendar holds seven weekday patterns (index 0 = Monday), seven
/// defaults, work weeks and exception definitions; a derived calendar takes everything from its base
/// and overrides single patterns, work weeks and exceptions. Work weeks and definitions are expanded
/// into an ascending list of dated days; the pattern in force on a date is the dated day of that date,
/// else the weekday pattern.
///
/// The day lookup keeps a one-entry cache, so even read-only questions change the calendar: a calendar
/// must not be shared between threads without a lock.
class PLCalendar : public std::enable_shared_from_this<PLCalendar>, public PLCoding
{
public:
    using WeekdayList = QList<std::shared_ptr<PLCalendarWeekday>>;
    using WorkWeekList = QList<std::shared_ptr<PLCalendarWorkWeek>>;
    using ExceptionList = QList<std::shared_ptr<PLCalendarException>>;

    /// Use the create functions; the constructor leaves an empty calendar without patterns.
    PLCalendar();
    ~PLCalendar();

    PLCalendar(const PLCalendar&) = delete;
    PLCalendar& operator=(const PLCalendar&) = delete;

    // Creation; every calendar comes back with its summaries done

    /// A base calendar. Without defaults the standard patterns of day types 1...7 are used; given
    /// defaults are taken over (not copied) and re-parented.
    static std::shared_ptr<PLCalendar> createWithProject(PLCalendarProjectServices* project,
        const QString& name = QString(), const WeekdayList& defaultWeekDays = WeekdayList());
    /// A derived calendar on base (on the base's project), registered as the base's child.
    static std::shared_ptr<PLCalendar> createWithBaseCalendar(
        const std::shared_ptr<PLCalendar>& base, const QString& name);
    /// A full copy of source under another name.
    static std::shared_ptr<PLCalendar> createWithCalendar(const PLCalendar& source, const QString& name);
    /// A copy with the stored name that keeps the UID and resource UID.
    std::shared_ptr<PLCalendar> copy() const;
    static std::shared_ptr<PLCalendar> baseCalendarWithProject(PLCalendarProjectServices* project, const QString& name);
    /// Appends the Standard, 24 Hours and Night Shift calendars (ids 0, 1, 2) to calendars.
    static void createStandardCalendarsForProject(
        PLCalendarProjectServices* project, QList<std::shared_ptr<PLCalendar>>& calendars);

    // Names

    /// Stores the name unless this is a standard calendar.
    void setName(const QString& name);
    void setNameWithoutCheck(const QString& name) { m_name = name; }
    /// The stored name (the key of a standard calendar).
    const QString& identifier() const { return m_name; }
    /// The displayed name: the localized text of a standard calendar's key, else the stored name.
    QString name() const;
    bool isStandardCalendar() const;
    /// Case-insensitive order of the displayed names: -1, 0 or 1.
    int compareName(const PLCalendar& calendar) const;
    /// The displayed name of a standard calendar's key; other names as they are.
    static QString displayNameForStoredName(const QString& storedName);

    // Base and derived

    bool isBaseCalendar() const { return m_isBaseCalendar; }
    const std::shared_ptr<PLCalendar>& baseCalendar() const { return m_baseCalendar; }
    /// Moves the calendar onto another base (ignored for null or the current base).
    void setBaseCalendar(const std::shared_ptr<PLCalendar>& calendar);
    void mergeBaseCalendar();
    /// Rebuilds a derived calendar's effective state from base and its own patterns and definitions.
    void mergeCalendar(const PLCalendar& base);
    void addChildCalendar(PLCalendar* calendar);
    void removeChildCalendar(PLCalendar* calendar);
    const QList<PLCalendar*>& childCalendars() const { return m_childCalendars; }
    /// Re-collects the children from the project's resource calendars and merges each.
    void updateChildCalendars();

    // Weekday patterns and work weeks

    const WeekdayList& weekDays() const { return m_weekDays; }
    const WeekdayList& defaultWeekDays() const { return m_defaultWeekDays; }
    const WeekdayList& resourceWeekDays() const { return m_resourceWeekDays; }
    const WorkWeekList& workWeeks() const { return m_workWeeks; }
    const WorkWeekList& resourceWorkWeeks() const { return m_resourceWorkWeeks; }
    /// A new default work week over copies of the effective patterns.
    std::shared_ptr<PLCalendarWorkWeek> workWeek();
    /// A new default work week over copies of the own patterns.
    std::shared_ptr<PLCalendarWorkWeek> resourceWorkWeek();
    /// Takes the seven patterns of workWeek as the effective patterns.
    void setWorkWeek(const PLCalendarWorkWeek& workWeek);
    /// Takes the seven patterns of workWeek as the own patterns and merges with the base.
    void setResourceWorkWeek(const PLCalendarWorkWeek& workWeek);
    /// Adds a dated work week to the calendar's list (the own list of a derived calendar) and regenerates.
    void addWorkWeek(const std::shared_ptr<PLCalendarWorkWeek>& workWeek);
    void removeWorkWeek(const std::shared_ptr<PLCalendarWorkWeek>& workWeek);
    /// Replaces the defaults with copies of the effective patterns.
    void setWeekdaysAsDefault();
    /// The default pattern of day type 1...7 (a derived calendar answers from its base); null otherwise.
    PLCalendarWeekday* standardWeekDayOfDayType(int32_t dayType) const;
    PLCalendarWeekday* standardWeekDayForDate(PLDateTime date) const;
    /// The ranges a day of the type receives when it is made working: those of the default pattern of
    /// that type, the standard ranges for Saturday, Sunday or a default without working time.
    void templateWorkingTimesForDayType(int32_t dayType, PLWorkingTimesSlots& times) const;

    // Exception definitions

    const ExceptionList& exceptionDefs() const { return m_exceptionDefs; }
    const ExceptionList& resourceExceptionDefs() const { return m_resourceExceptionDefs; }
    /// The dated days, ascending, one per date.
    const WeekdayList& exceptions() const { return m_exceptions; }
    void addException(const std::shared_ptr<PLCalendarException>& exception);
    /// Adds several definitions (to the own list of a derived calendar) and expands them once: adding a
    /// feed of years of holidays one by one would expand every dated day again for each.
    void addExceptions(const ExceptionList& exceptions);
    void addResourceException(const std::shared_ptr<PLCalendarException>& exception, bool merge);
    void removeException(const std::shared_ptr<PLCalendarException>& exception);
    /// Makes a non-working dated day working from the default pattern of its weekday.
    void addExceptionForDate(PLDateTime date);
    /// The dated day of the date's day, or null.
    PLCalendarWeekday* exceptionForDate(PLDateTime date) const;
    /// Rebuilds the dated-day list from the work weeks and definitions.
    void generateExceptions();
    /// Takes exception definitions and work weeks read from a file into the lists of the calendar's kind,
    /// sorted by their dates, expands them and then updates the summaries (a base calendar) or merges with
    /// the base (a derived one). The new dated days are charged to the project's read budget; when they do
    /// not fit, the new definitions and work weeks are left out again and the answer is false.
    bool takeReadDefinitions(const ExceptionList& exceptions, const WorkWeekList& workWeeks);

    // Day lookup

    /// The pattern in force on the date; null for PLNoDate and INT64_MAX. Valid until the calendar changes.
    PLCalendarWeekday* calendarWeekDayForDate(PLDateTime date) { return curDay(date); }
    /// For the editors of a derived calendar: the dated day when it stems from an own definition, else
    /// the own pattern of the weekday.
    PLCalendarWeekday* resourceCalendarWeekDayForDate(PLDateTime date) const;
    bool isWorkday(PLDateTime date);
    bool isWorkfree(PLDateTime date) { return !isWorkday(date); }
    /// Whether the minute lies in a working range of its day (from inclusive, to exclusive).
    bool isWorkingTime(PLDateTime dateTime);
    /// The day lookup of the working-time arithmetic: the cached pattern of the date's day.
    inline PLCalendarWeekday* curDay(PLDateTime date);

    // Combination, comparison, saving and restoring

    /// Union of working time with other (a task's calculation calendar).
    void addCalendar(const PLCalendar& other);
    /// Intersection of working time with other (an assignment's calculation calendar).
    void makeDiffCalendar(const PLCalendar& other);
    /// Whether the weekday patterns and dated days are such an intersection: no longer what the calendar's
    /// own patterns and definitions and its base give, so that a read keeps them as they were written.
    bool isDifferenceCalendar() const { return m_isDifferenceCalendar; }
    /// Takes over base, name, patterns, work weeks and definitions of other (copies).
    void copyCalendar(const PLCalendar& other);
    /// Same working and edited flags of the weekday patterns and dated days (ranges not compared).
    bool isEqualToCalendar(const PLCalendar& other) const;
    bool hasCommonWorkingTimes(const PLCalendar& other) const;
    void saveCalendar();
    void restoreCalendar();
    const std::shared_ptr<PLCalendar>& savedCalendar() const { return m_savedCalendar; }
    /// Empties every list but the defaults and the children and starts over from the defaults (base)
    /// or the base's patterns (derived).
    void reset();

    // Summaries and settings

    void updateSummaries();
    int64_t workingTimePerWeek() const { return m_workingTimePerWeek; }
    double workingTimePerDay() const { return m_workingTimePerDay; }
    int64_t workingTimeStart() const { return m_minStartTime; }
    int64_t workingTimeFinish() const { return m_maxFinishTime; }
    PLDateTime firstExceptionDate() const { return m_firstExceptionDate; }
    PLDateTime lastExceptionDate() const { return m_lastExceptionDate; }
    int64_t defaultTaskStartTime() const { return m_defaultTaskStartTime; }
    void setDefaultTaskStartTime(int64_t minute) { m_defaultTaskStartTime = minute; }
    int64_t defaultTaskFinishTime() const { return m_defaultTaskFinishTime; }
    void setDefaultTaskFinishTime(int64_t minute) { m_defaultTaskFinishTime = minute; }
    uint64_t calendarId() const { return m_calendarId; }
    void setCalendarId(uint64_t calendarId) { m_calendarId = calendarId; }
    int64_t UID() const { return m_UID; }
    void setUID(int64_t uid) { m_UID = uid; }
    int64_t baseCalUID() const { return m_baseCalUID; }
    void setBaseCalUID(int64_t uid) { m_baseCalUID = uid; }
    int64_t resUID() const { return m_resUID; }
    void setResUID(int64_t uid) { m_resUID = uid; }
    bool wasProjectCal() const { return m_wasProjectCal; }
    void setWasProjectCal(bool flag) { m_wasProjectCal = flag; }
    PLProject* project() const;
    PLCalendarProjectServices* projectServices() const { return m_project; }
    void setProject(PLCalendarProjectServices* project) { m_project = project; }
    PLResource* resource() const { return m_resource; }
    void setResource(PLResource* resource) { m_resource = resource; }

    // Working-time arithmetic

    // Durations are working minutes unless a record or argument marks them elapsed (plain minutes).
    // Dates pass through unchanged when they are PLNoDate or INT64_MAX. The walks answer a PLWalkedDate:
    // when one finds no working time in the direction it goes, it stops at the date it started from and
    // says so.

    /// Writes data.finish: start plus duration + splitDuration of working (or elapsed) time; answers it.
    PLWalkedDate calculateFinish(struct PLDateData& data);
    /// Writes data.start: finish minus duration + splitDuration of working (or elapsed) time; answers it.
    PLWalkedDate calculateStart(struct PLDateData& data);
    /// Writes data.duration: the working (or elapsed) minutes from start to finish less splitDuration.
    void calculateDuration(struct PLDateData& data);

    /// The whole working time of the date's day.
    int64_t workingTimeInMinutesForDate(PLDateTime date);
    /// Working minutes of the date's day before the date.
    int64_t workingTimeInMinutesUntilDate(PLDateTime date);
    /// Working minutes of the date's day from the date on.
    int64_t workingTimeInMinutesSinceDate(PLDateTime date);
    /// Working minutes between two dates on any days; 0 when toDate is not after from.
    int64_t workingTimeInMinutesFromDate(PLDateTime from, PLDateTime toDate);
    /// For count consecutive days from firstDay (a midnight) on, in one walk: each day's whole working
    /// time into dayMinutes[i] (workingTimeInMinutesForDate) and its working minutes within [from, to)
    /// into spanMinutes[i] (workingTimeInMinutesFromDate over the part of the span on that day).
    void workingMinutesOfDays(
        PLDateTime firstDay, size_t count, PLDateTime from, PLDateTime to, int64_t* dayMinutes, int64_t* spanMinutes);

    /// The start offset working minutes after (or, negative, before) date.
    PLWalkedDate startForDate(PLDateTime date, PLDuration offset, bool isDurationNull, bool isDurationEnumerated);
    /// The finish offset working minutes after (or, negative, before) date.
    PLWalkedDate finishForDate(PLDateTime date, PLDuration offset, bool isDurationNull, bool isDurationEnumerated);

    /// date when it is a valid start, else the next (nextDate) or previous valid start.
    PLWalkedDate validateStartForDate(PLDateTime date, bool nextDate, bool isDurationNull, bool isDurationEnumerated);
    /// date when it is a valid finish, else the next (nextDate) or previous valid finish.
    PLWalkedDate validateFinishForDate(PLDateTime date, bool nextDate, bool isDurationNull, bool isDurationEnumerated);
    /// Whether work can start at date (a zero-length task may also start at a range end).
    bool isValidStartDate(PLDateTime date, bool isDurationNull, bool isDurationEnumerated);
    /// Whether work can finish at date (a zero-length task may also finish at a range start).
    bool isValidFinishDate(PLDateTime date, bool isDurationNull, bool isDurationEnumerated);
    /// The date itself when it lies in a working range, else the start of the next range.
    PLWalkedDate nextStartForDate(PLDateTime date);
    /// The start of the range the date lies in or of the last range before it.
    PLWalkedDate prevStartForDate(PLDateTime date);
    /// The end of the range the date lies in or of the next range.
    PLWalkedDate nextFinishForDate(PLDateTime date);
    /// The end of the last range that ends at or before the date.
    PLWalkedDate prevFinishForDate(PLDateTime date);
    /// The end of the last working range of the day from date on; date itself when none follows.
    PLDateTime finishForStartDate(PLDateTime date);

    /// Whether any day of the calendar (weekday pattern or dated day) holds working time.
    bool hasWorkingTime() const;

    // Archive and MSPDI

    QString archiveClassName() const override;
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    /// Reads a calendar of any archive version. The calendar belongs to the project whose calendar services
    /// the coder's decoding context names (PLArchiveDecodingContext), and takes its UID from it; a plain
    /// reader leaves it without project. A damaged value is replaced by its default.
    bool initWithCoder(PLArchiveReader& coder) override;
    /// Registers the four calendar classes with the archive class registry.
    static void registerArchiveClasses();

    /// The Calendar element of an exchange file; lines end in CR LF and are indented by indentation plus
    /// two spaces per level.
    QString xmlRepresentationWithIndentation(const QString& indentation) const;
    /// The Calendar element with empty indentation.
    QString description() const { return xmlRepresentationWithIndentation(QString()); }
    /// The handler that reads a Calendar element into calendar; the document reader pushes it at the start
    /// tag and adds the calendar to its project at the end tag.
    static std::unique_ptr<PLXMLElementHandler> xmlElementHandler(std::shared_ptr<PLCalendar> calendar);

private:
    void commonInit(PLCalendarProjectServices* project, const QString& name, const WeekdayList& defaultWeekDays);
    PLCalendarWeekday* lookupDay(PLDateTime day) const;
    void emptyCache();
    /// Summaries, then the base's regeneration or the merge of a derived calendar.
    void afterDefinitionsChanged();
    void sortExceptionDefs();
    /// Splits a daily definition around date so that date can become a working day.
    bool splitDailyException(
        const std::shared_ptr<PLCalendarException>& exception, PLDateTime day, const PLCalendarWeekday& templateDay);
    // Copies that belong to this calendar.
    WeekdayList copiedWeekDays(const WeekdayList& days);
    WorkWeekList copiedWorkWeeks(const WorkWeekList& workWeeks);
    ExceptionList copiedExceptions(const ExceptionList& exceptions);

    int64_t m_UID = 0;
    int64_t m_baseCalUID = -1;
    int64_t m_resUID = -1;
    int64_t m_defaultTaskStartTime = 480;
    int64_t m_defaultTaskFinishTime = 1020;
    PLDateTime m_firstExceptionDate = PLNoDate;
    PLDateTime m_lastExceptionDate = PLNoDate;
    bool m_wasProjectCal = false;
    QString m_name;
    bool m_isBaseCalendar = true;
    bool m_isDifferenceCalendar = false;
    std::shared_ptr<PLCalendar> m_baseCalendar;
    std::shared_ptr<PLCalendar> m_savedCalendar;
    PLCalendarWeekday* m_curDay = nullptr;
    PLDateTime m_curDate = PLNoDate;
    int64_t m_minStartTime = 0;
    int64_t m_maxFinishTime = 1440;
    int64_t m_workingTimePerWeek = 0;
    double m_workingTimePerDay = 0;
    PLCalendarProjectServices* m_project = nullptr;
    uint64_t m_calendarId = 0;
    WeekdayList m_defaultWeekDays;
    WorkWeekList m_workWeeks;
    WeekdayList m_weekDays;
    ExceptionList m_exceptionDefs;
    WorkWeekList m_resourceWorkWeeks;
    WeekdayList m_resourceWeekDays;
    ExceptionList m_resourceExceptionDefs;
    WeekdayList m_exceptions;
    /// Dates of m_exceptions, in the same order, for the binary search of the day lookup.
    std::vector<PLDateTime> m_exceptionDates;
    QList<PLCalendar*> m_childCalendars;
    PLResource* m_resource = nullptr;

    // Working-time arithmetic: private helpers

    class DayWalk;
    /// The finish span working minutes after start; a span ending at a range end stays there.
    PLWalkedDate finishAfter(PLDateTime start, PLDuration span);
    /// The start span working minutes before finish; with clampToFirstRange the result never lies
    /// before the first range of its day.
    PLWalkedDate startBefore(PLDateTime finish, PLDuration span, bool clampToFirstRange);
    /// Working minutes between two dates, from <= to.
    int64_t workingMinutesBetween(PLDateTime from, PLDateTime to);
    /// The nearest range start or end (rangeEnd) at or after (forward) or at or before the date.
    PLWalkedDate nearestRangeEdge(PLDateTime date, bool forward, bool rangeEnd);
    /// The record's duration + splitDuration walked from `from`, forward (a finish) or back (a start).
    PLWalkedDate walkRecordSpan(PLDateTime from, const struct PLDateData& data, bool forward);
    /// The finish offset (> 0) working minutes after the valid finish `finish`; date is what a walk that
    /// runs out answers.
    PLWalkedDate finishAfterOffset(PLDateTime date, PLDateTime finish, PLDuration offset);

    // Archive and MSPDI: private helpers and reader state

    struct XMLHandler;
    /// Takes the archived dated days (those with a date) as the dated-day list.
    void takeDecodedExceptions(const WeekdayList& days);
    /// Rebuilds the definitions of an archive that kept its exceptions as dated days only.
    void rebuildExceptionDefsFromDatedDays(const WeekdayList& days, const WeekdayList& resourceDays);
    /// Whether base can serve as this calendar's base (no loop, a complete set of patterns).
    bool isUsableBaseCalendar(const PLCalendar* base) const;
};

inline PLCalendarWeekday* PLCalendar::curDay(PLDateTime date)
{
    if (date == PLNoDate || date == PLDistantFutureDateTime)
        return nullptr;
    const PLDateTime day = startOfDay(date);
    if (m_curDay && m_curDate == day)
        return m_curDay;
    m_curDate = day;
    m_curDay = lookupDay(day);
    return m_curDay;
}

inline PLCalendarWeekday* PLCalendar::lookupDay(PLDateTime day) const
{
    if (!m_exceptionDates.empty() && day >= m_firstExceptionDate && day <= m_lastExceptionDate) {
        const auto it = std::lower_bound(m_exceptionDates.begin(), m_exceptionDates.end(), day);
        if (it != m_exceptionDates.end() && *it == day)
            return m_exceptions[it - m_exceptionDates.begin()].get();
    }
    const int64_t index = mondayBasedWeekday(day);
    return index < m_weekDays.size() ? m_weekDays[index].get() : nullptr;
}
