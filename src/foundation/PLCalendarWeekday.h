#pragma once

#include "foundation/PLDateTime.h"
#include "foundation/PLWorkingTimes.h"
#include "platform/PLCoding.h"
#include "platform/PLXMLElementHandler.h"

#include <QString>

#include <cstdint>
#include <memory>

class PLCalendar;
class PLCalendarException;
class PLCalendarWorkWeek;
class PLProject;

/// Day type of a pattern (1 = Monday ... 7 = Sunday) from the Monday-based weekday index 0...6.
inline int32_t dayTypeFromMondayBasedWeekday(int64_t mondayBased)
{
    return static_cast<int32_t>(mondayBased) + 1;
}

/// Day type of a dated day's date: the pattern type its weekday has.
int32_t dayTypeOfDateTime(PLDateTime date);

/// The exchange files count day types from 1 = Sunday to 7 = Saturday, 0 for a dated day; ours run
/// from 1 = Monday to 7 = Sunday. Values below 1 stay as they are.
int32_t dayTypeFromMSPDIDayType(int32_t fileDayType);
int32_t mspdiDayTypeFromDayType(int32_t dayType);

/// One day pattern: whether a day is worked and in which ranges. A calendar holds seven weekday
/// patterns (day types 1...7), seven defaults and one per dated day (day type 0).
class PLCalendarWeekday : public PLCoding
{
public:
    /// Day type 0, non-working, not edited, no date, all slots empty.
    PLCalendarWeekday();
    /// The date is kept as the start of its day; a working weekday type (1...7) gets the standard ranges.
    PLCalendarWeekday(PLDateTime date, int32_t dayType, bool isWorkingDay);
    ~PLCalendarWeekday();

    PLCalendarWeekday(const PLCalendarWeekday&) = delete;
    PLCalendarWeekday& operator=(const PLCalendarWeekday&) = delete;

    static std::shared_ptr<PLCalendarWeekday> calendarWeekdayWithDate(
        PLDateTime date, int32_t dayType, bool isWorkingDay);
    /// A pattern without date of the type: 1...5 carry the standard ranges, 6 and 7 are non-working.
    static std::shared_ptr<PLCalendarWeekday> standardWeekdayOfType(int32_t dayType, PLCalendar* calendar = nullptr);
    /// A copy of the pattern belonging to calendar: names, definition, flags, date and ranges; no links.
    static std::shared_ptr<PLCalendarWeekday> createWithCalendarWeekday(
        const PLCalendarWeekday& weekday, PLCalendar* calendar);
    /// A copy with the pattern's own calendar.
    std::shared_ptr<PLCalendarWeekday> copy() const;
    /// Takes over the values a copy would take into this pattern.
    void updateValues(const PLCalendarWeekday& weekday);

    // Working state and ranges
    bool isWorkingDay() const { return m_dayWorking; }
    bool isWorkfree() const { return !m_dayWorking; }
    void setIsWorkfree(bool workfree) { setIsWorkingDay(!workfree); }
    /// A day made working takes the ranges of the calendar's default pattern of its type (standard
    /// ranges for Saturday, Sunday or without a default).
    void setIsWorkingDay(bool working);
    /// Back to the calendar's default pattern of the same type.
    void reset();
    void setFromTime(int64_t minute, int64_t index);
    void setToTime(int64_t minute, int64_t index);
    int64_t fromTimeAtIndex(int64_t index) const;
    int64_t toTimeAtIndex(int64_t index) const;
    int64_t workingTime() const { return m_workingTime; }
    uint64_t lastValidWorkingTimeIndex() const { return m_lastValidWorkingTimeIndex; }
    const PLWorkingTimesSlots& workingTimes() const { return m_workingTimes; }
    /// Replaces all five slots (cleaned of unsound ranges) and recomputes the summary.
    void setWorkingTimes(const PLWorkingTimesSlots& times);
    /// Replaces all five slots as an editor holds them while the user types (not cleaned: the editor checks
    /// the ranges before they leave it) and recomputes the summary.
    void setEnteredWorkingTimes(const PLWorkingTimesSlots& times);

    /// Takes over working flag, edited flag, date, day type and ranges.
    void copyWorkingTimesFrom(const PLCalendarWeekday& weekday);
    /// Union of the ranges (at most five; later disjoint ranges are dropped).
    void addWorkingTimesFrom(const PLCalendarWeekday& weekday);
    /// Keeps only the minutes worked on both days.
    void makeDifWorkingTimesFrom(const PLCalendarWeekday& weekday);
    bool areWorkingTimesEqual(const PLCalendarWeekday& weekday) const;
    /// areWorkingTimesEqual and the same date.
    bool isEqualToCalendarWeekday(const PLCalendarWeekday& weekday) const;
    /// Both working and at least one minute worked on both.
    bool hasCommonWorkingTimes(const PLCalendarWeekday& weekday) const;
    /// The worked minutes of the day; empty on a non-working day.
    PLMinuteBitList bitlist() const;

    // Counts in minutes of the day; never negative
    int64_t workingTimeUntilTime(int64_t minute) const;
    int64_t workingTimeSinceTime(int64_t minute) const;
    int64_t workingTimeFromTime(int64_t from, int64_t to) const;
    bool isTimeInWorkingTimes(int64_t minute) const;

    PLDateTime date() const { return m_date; }
    /// Stores the start of the date's day.
    void setDate(PLDateTime date);
    bool isEdited() const { return m_edited; }
    void setIsEdited(bool edited) { m_edited = edited; }
    /// 0 not edited, 1 edited and non-working, 2 edited and working.
    int32_t state() const;
    /// The name of the work week or definition that produced a dated day, or the new-exception text.
    QString exceptionName() const;
    const QString& storedExceptionName() const { return m_exceptionName; }
    void setExceptionName(const QString& name) { m_exceptionName = name; }
    int32_t dayType() const { return m_dayType; }
    void setDayType(int32_t dayType) { m_dayType = dayType; }
    PLCalendar* calendar() const { return m_calendar; }
    void setCalendar(PLCalendar* calendar) { m_calendar = calendar; }
    PLCalendarWorkWeek* workWeek() const { return m_workWeek; }
    void setWorkWeek(PLCalendarWorkWeek* workWeek) { m_workWeek = workWeek; }
    const std::shared_ptr<PLCalendarException>& calendarException() const { return m_calendarException; }
    void setCalendarException(std::shared_ptr<PLCalendarException> exception);
    PLProject* project() const;
    /// Ascending by day type: -1, 0 or 1.
    int compareDayType(const PLCalendarWeekday& weekday) const;
    /// Recomputes the working time and the last filled slot.
    void updateSummaries();
    /// A debugging text: day type, working flag, date, ranges in hours, exception name.
    QString description() const;

    /// Time period read from files; used to rebuild definitions from old archives.
    PLDateTime periodFrom() const { return m_from; }
    void setPeriodFrom(PLDateTime from) { m_from = from; }
    PLDateTime periodTo() const { return m_to; }
    void setPeriodTo(PLDateTime to) { m_to = to; }
    int64_t offset() const { return m_offset; }
    void setOffset(int64_t offset) { m_offset = offset; }

    /// The template day type of this pattern: its own type, or for a dated day that of its weekday.
    int32_t templateDayType() const;

    // Archive and MSPDI
    // (keyed coding, the WeekDay element and its reader; implemented with the calendar's archive)
    QString archiveClassName() const override;
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    /// Reads any archive version; damaged values are replaced by defaults.
    bool initWithCoder(PLArchiveReader& coder) override;
    /// The WeekDay element of an exchange file; lines end in CR LF and are indented by indentation plus two
    /// spaces per level.
    QString xmlRepresentationWithIndentation(const QString& indentation) const;
    /// The handler that reads a WeekDay element into day.
    static std::unique_ptr<PLXMLElementHandler> xmlElementHandler(std::shared_ptr<PLCalendarWeekday> day);
    /// A working pattern without a first range, as a file may leave it, receives the standard ranges and
    /// stays working.
    void makeWorkingTimesConsistent();

private:
    void takeTemplateRanges(int32_t templateType);

    PLCalendar* m_calendar = nullptr;
    QString m_exceptionName;
    int32_t m_dayType = 0;
    bool m_dayWorking = false;
    bool m_edited = false;
    PLDateTime m_date = PLNoDate;
    PLDateTime m_from = PLNoDate;
    PLDateTime m_to = PLNoDate;
    int64_t m_offset = 0;
    int64_t m_workingTime = 0;
    uint64_t m_lastValidWorkingTimeIndex = 0;
    PLWorkingTimesSlots m_workingTimes {};
    PLCalendarWorkWeek* m_workWeek = nullptr;
    std::shared_ptr<PLCalendarException> m_calendarException;

    struct XMLHandler;
};
