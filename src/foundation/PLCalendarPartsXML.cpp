// Exchange-file elements of the parts of a calendar: WeekDay, WorkWeek and Exception, written and read.

#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLCalendarFormat.h"
#include "foundation/PLCalendarWeekday.h"
#include "foundation/PLCalendarWorkWeek.h"
#include "foundation/PLCalendarXMLValues.h"
#include "foundation/PLTextEscaping.h"
#include "foundation/PLXMLElementWriter.h"
#include "foundation/PLXMLValues.h"
#include "platform/PLXMLDocumentReader.h"

#include <algorithm>
#include <limits>

// Shared values

int32_t calendarXMLInt32(const QString& text)
{
    // Limited before the cast, because a plain cast wraps: 4294967297 would turn into 1 and pass
    // for a valid type, while here it becomes the largest 32-bit number.
    return static_cast<int32_t>(std::clamp<int64_t>(
        xmlIntegerValue(text), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int64_t calendarXMLTimeOfDay(const QString& text)
{
    if (text.isEmpty())
        return -1;
    // The default format has no specifier the parser refuses, so it cannot throw here.
    const int64_t minute = strictDateTimeFromString(text);
    // The negative answer has to be caught before the clamp, which would otherwise be handed "no
    // time" as if it were a minute of the day.
    return minute < 0 ? -1 : clampedTimeOfDay(minute);
}

// The end of the day is written as midnight: 1440 and above give "00:00:00", as does a negative
// minute. 510 gives "08:30:00".
QString calendarXMLTimeString(int64_t minute)
{
    const int64_t m = minute >= PLMinutesPerDay ? 0 : std::max<int64_t>(0, minute);
    return QString::asprintf("%02lld:%02lld:%02d", static_cast<long long>(m / 60), static_cast<long long>(m % 60), 0);
}

void writeCalendarWorkingTimes(PLXMLElementWriter& writer, const PLWorkingTimesSlots& ranges)
{
    writer.open(QLatin1String("WorkingTimes"));
    for (const _PLWorkingTimes& slot : ranges) {
        // The first empty slot ends the list, so the ranges must be packed to the front. Without
        // any range an empty WorkingTimes element is written.
        if (!isFilledWorkingTimes(slot))
            break;
        writer.open(QLatin1String("WorkingTime"), PLMSPDIElement::WorkingTime);
        writer.element(QLatin1String("FromTime"), calendarXMLTimeString(slot.from));
        writer.element(QLatin1String("ToTime"), calendarXMLTimeString(slot.to));
        writer.close(QLatin1String("WorkingTime"));
    }
    writer.close(QLatin1String("WorkingTimes"));
}

// Settles the ranges once an element is complete. lastIndex is the slot of the last WorkingTime
// element, -1 when there was none; slots behind it did not come from the file and are dropped,
// whatever they held before. With ranges in slots 0 and 2 and a lastIndex of 2, the result has
// them in slots 0 and 1. A non-working day ends up with none.
void finishCalendarXMLWorkingTimes(PLWorkingTimesSlots& ranges, int64_t lastIndex, bool working)
{
    PLWorkingTimesSlots kept {};
    int filled = 0;
    for (int i = 0; i < PLWorkingTimesSlotCount; ++i) {
        // A WorkingTime without a proper range leaves no gap in front of the ones after it.
        if (working && i <= lastIndex && isFilledWorkingTimes(ranges[i]))
            kept[filled++] = ranges[i];
    }
    ranges = kept;
    sanitizeWorkingTimes(ranges);
}

namespace {

// What every element handler of this file keeps: the text of the current element and the slot the last
// WorkingTime element opened.
struct CalendarPartHandler : PLXMLElementHandler
{
    QString text;
    // Starts at -1 so that the first WorkingTime element opens slot 0. It goes on counting beyond
    // the last slot; applyTime ignores those.
    int64_t workingTimeIndex = -1;

    // The text of one element may arrive in several pieces, so they are joined rather than
    // replaced.
    void foundCharacters(const QString& string) override { text += string; }

    /// The trimmed text of the element that ends; the text starts afresh for the next one.
    QString takeText()
    {
        const QString value = text.trimmed();
        text.clear();
        return value;
    }

    // Counts the WorkingTime elements; answers true when the start tag was one of the two.
    bool startWorkingTimes(const QString& name)
    {
        // Each WorkingTimes element restarts the count, so a second one writes over the slots from
        // 0 on.
        if (isXMLElement(name, QLatin1String("WorkingTimes"))) {
            workingTimeIndex = -1;
            return true;
        }
        if (isXMLElement(name, QLatin1String("WorkingTime"))) {
            ++workingTimeIndex;
            return true;
        }
        return false;
    }

    // Applies a FromTime or ToTime text to the current slot; more than five WorkingTime elements are ignored.
    bool applyTime(const QString& name, const QString& value, PLWorkingTimesSlots& ranges) const
    {
        // The answer tells whether the element was a time at all, not whether it was stored, so
        // that callers can stop looking at the name.
        const bool isFrom = isXMLElement(name, QLatin1String("FromTime"));
        if (!isFrom && !isXMLElement(name, QLatin1String("ToTime")))
            return false;
        // Covers a time outside any WorkingTime, where the index is still -1, as well as one with
        // too high an index.
        if (!isValidWorkingTimesIndex(workingTimeIndex))
            return true;
        if (isFrom)
            setWorkingTimesFromTime(ranges, calendarXMLTimeOfDay(value), workingTimeIndex);
        else
            setWorkingTimesToTime(ranges, calendarXMLTimeOfDay(value), workingTimeIndex);
        return true;
    }
};

void writeTimePeriod(PLXMLElementWriter& writer, PLDateTime from, PLDateTime to)
{
    writer.open(QLatin1String("TimePeriod"), PLMSPDIElement::TimePeriod);
    writer.date(QLatin1String("FromDate"), from);
    writer.date(QLatin1String("ToDate"), to);
    writer.close(QLatin1String("TimePeriod"));
}

// Cuts the time of day off, so "2025-03-31T17:00:00" gives the start of 31 March. PLNoDate is
// passed on untouched.
PLDateTime dayFromXML(const QString& text)
{
    const PLDateTime date = dateTimeFromXMLString(text);
    return date == PLNoDate ? PLNoDate : startOfDay(date);
}

} // namespace

// A day that equals the calendar's standard pattern for its type counts as not edited. Call it
// only when the day's type and ranges are final, since both enter the comparison.
void flagEditedUnlessStandard(PLCalendarWeekday& day, PLCalendar* calendar)
{
    const auto standard = PLCalendarWeekday::standardWeekdayOfType(day.dayType(), calendar);
    day.setIsEdited(!day.areWorkingTimesEqual(*standard));
}

// Day patterns

struct PLCalendarWeekday::XMLHandler : CalendarPartHandler
{
    std::shared_ptr<PLCalendarWeekday> day;

    void didStartElement(PLXMLDocumentReader&, const QString& name, const PLXMLAttributes&) override
    {
        // Drops what stood before this tag, such as line breaks and indentation, so it does not
        // end up in the value of the new element.
        text.clear();
        startWorkingTimes(name);
    }

    void didEndElement(PLXMLDocumentReader&, const QString& name) override
    {
        // Taken before the name is looked at, so that the text of an unknown element is cleared as
        // well.
        const QString value = takeText();
        if (isXMLElement(name, QLatin1String("DayType"))) {
            day->m_dayType = dayTypeFromMSPDIDayType(calendarXMLInt32(value));
        } else if (isXMLElement(name, QLatin1String("DayWorking"))) {
            // Only 1 means working; any other number leaves the day non-working.
            day->m_dayWorking = xmlIntegerValue(value) == 1;
        } else if (isXMLElement(name, QLatin1String("FromDate"))) {
            const PLDateTime date = dateTimeFromXMLString(value);
            day->setDate(date);
            // Kept as read, beside the date handed to setDate.
            day->m_from = date;
        } else if (isXMLElement(name, QLatin1String("ToDate"))) {
            day->m_to = dateTimeFromXMLString(value);
        } else {
            applyTime(name, value, day->m_workingTimes);
        }
    }

    void didEndOwnElement(PLXMLDocumentReader&, const QString&) override
    {
        // Order inside the element does not matter, so the ranges are settled once all is known.
        finishCalendarXMLWorkingTimes(day->m_workingTimes, workingTimeIndex, day->m_dayWorking);
        // The order matters: the ranges are pruned first, a working day left without any then gets
        // the standard times, and the summaries are taken from the result.
        day->makeWorkingTimesConsistent();
        day->updateSummaries();
    }
};

std::unique_ptr<PLXMLElementHandler> PLCalendarWeekday::xmlElementHandler(std::shared_ptr<PLCalendarWeekday> day)
{
    auto handler = std::make_unique<XMLHandler>();
    handler->day = std::move(day);
    return handler;
}

QString PLCalendarWeekday::xmlRepresentationWithIndentation(const QString& indentation) const
{
    PLXMLElementWriter writer(indentation);
    writer.open(QLatin1String("WeekDay"), PLMSPDIElement::WeekDay);
    writer.element(QLatin1String("DayType"), mspdiDayTypeFromDayType(m_dayType));
    writer.element(QLatin1String("DayWorking"), m_dayWorking ? 1 : 0);
    // Only a dated day, type 0, names its date; the period starts and ends on that same day.
    if (m_dayType == 0) {
        const PLDateTime day = m_date == PLNoDate ? PLNoDate : startOfDay(m_date);
        writeTimePeriod(writer, day, day);
    }
    if (m_dayWorking)
        writeCalendarWorkingTimes(writer, m_workingTimes);
    writer.close(QLatin1String("WeekDay"));
    return writer.text();
}

// Work weeks

struct PLCalendarWorkWeek::XMLHandler : CalendarPartHandler
{
    std::shared_ptr<PLCalendarWorkWeek> workWeek;
    std::shared_ptr<PLCalendarWeekday> currentDay;

    void didStartElement(PLXMLDocumentReader& reader, const QString& name, const PLXMLAttributes&) override
    {
        text.clear();
        if (isXMLElement(name, QLatin1String("WeekDay"))) {
            // Each WeekDay gets an object of its own, because the one before may already belong to
            // the work week.
            currentDay = std::make_shared<PLCalendarWeekday>();
            currentDay->setCalendar(workWeek->m_calendar);
            // The elements inside WeekDay go to the day's own handler, so that its FromDate is not
            // mistaken for the start of the work week. The closing tag comes back here.
            reader.push(PLCalendarWeekday::xmlElementHandler(currentDay));
        }
    }

    void didEndElement(PLXMLDocumentReader&, const QString& name) override
    {
        const QString value = takeText();
        if (isXMLElement(name, QLatin1String("WeekDay"))) {
            // A dated day has no place in a work week and is dropped.
            if (currentDay && currentDay->dayType() >= 1 && currentDay->dayType() <= 7) {
                // Relies on the day's handler having settled type and ranges by the time WeekDay
                // ends.
                flagEditedUnlessStandard(*currentDay, workWeek->m_calendar);
                workWeek->setWeekDay(currentDay);
            }
        } else if (isXMLElement(name, QLatin1String("FromDate"))) {
            // Recognised by its name alone; the TimePeriod element around it is not checked.
            workWeek->m_start = dayFromXML(value);
        } else if (isXMLElement(name, QLatin1String("ToDate"))) {
            workWeek->m_finish = dayFromXML(value);
        } else if (isXMLElement(name, QLatin1String("Name"))) {
            workWeek->m_name = value;
        }
    }
};

std::unique_ptr<PLXMLElementHandler> PLCalendarWorkWeek::xmlElementHandler(std::shared_ptr<PLCalendarWorkWeek> workWeek)
{
    auto handler = std::make_unique<XMLHandler>();
    handler->workWeek = std::move(workWeek);
    return handler;
}

QString PLCalendarWorkWeek::xmlRepresentationWithIndentation(const QString& indentation) const
{
    PLXMLElementWriter writer(indentation);
    writer.open(QLatin1String("WorkWeek"), PLMSPDIElement::WorkWeek);
    writeTimePeriod(writer, m_start, m_finish);
    // A week without a name gets no Name element rather than an empty one.
    if (!m_name.isEmpty())
        writer.element(QLatin1String("Name"), xmlEscapedString(m_name));
    writer.open(QLatin1String("WeekDays"));
    // Each day starts from the writer's current indentation, which nests it below WeekDays.
    for (const auto& day : m_weekDays)
        writer.append(day->xmlRepresentationWithIndentation(writer.indentation()));
    writer.close(QLatin1String("WeekDays"));
    writer.close(QLatin1String("WorkWeek"));
    return writer.text();
}

// Exception definitions

struct PLCalendarException::XMLHandler : CalendarPartHandler
{
    std::shared_ptr<PLCalendarException> exception;
    std::function<void(bool valid)> didRead;
    int64_t enteredByOccurrences = 0;
    // Raw numbers from the file. What they mean depends on the Type element, which may come after
    // them, so they wait here until finish sorts them into the exception's fields.
    int64_t period = 0;
    int64_t daysOfWeek = 0;
    int64_t monthItem = 0;
    int64_t monthPosition = 0;
    int64_t month = 0;
    int64_t monthDay = 0;
    bool valid = false;

    void didStartElement(PLXMLDocumentReader&, const QString& name, const PLXMLAttributes&) override
    {
        text.clear();
        startWorkingTimes(name);
    }

    void didEndElement(PLXMLDocumentReader&, const QString& name) override
    {
        const QString value = takeText();
        // Tried first: an element that was a time is done with, even when its slot was out of
        // range.
        if (applyTime(name, value, exception->m_workingTimes))
            return;
        struct Field
        {
            const char* name;
            int64_t* target;
        };
        // The targets are members of this handler, so the table is built afresh on each call.
        // Another plain number needs a member and a row here.
        const Field fields[] = { { "EnteredByOccurrences", &enteredByOccurrences }, { "Period", &period },
            { "DaysOfWeek", &daysOfWeek }, { "MonthItem", &monthItem }, { "MonthPosition", &monthPosition },
            { "Month", &month }, { "MonthDay", &monthDay } };
        for (const Field& field : fields) {
            if (isXMLElement(name, QLatin1String(field.name))) {
                *field.target = xmlIntegerValue(value);
                return;
            }
        }
        if (isXMLElement(name, QLatin1String("FromDate")))
            exception->m_start = dayFromXML(value);
        else if (isXMLElement(name, QLatin1String("ToDate")))
            exception->m_finish = dayFromXML(value);
        else if (isXMLElement(name, QLatin1String("Occurrences")))
            exception->m_occurrences = std::max<int64_t>(0, xmlIntegerValue(value));
        else if (isXMLElement(name, QLatin1String("Name")))
            exception->m_name = value;
        else if (isXMLElement(name, QLatin1String("Type")))
            exception->m_exceptionType = calendarXMLInt32(value);
        else if (isXMLElement(name, QLatin1String("DayWorking")))
            exception->m_dayWorking = xmlIntegerValue(value) == 1;
    }

    void didEndOwnElement(PLXMLDocumentReader&, const QString&) override
    {
        // Runs before the callback, so the receiver sees the exception in its final state together
        // with the verdict on it.
        finish();
        if (didRead)
            didRead(valid);
    }

    void finish()
    {
        PLCalendarException& e = *exception;
        finishCalendarXMLWorkingTimes(e.m_workingTimes, workingTimeIndex, e.m_dayWorking);
        // Unlike a day pattern, a working exception without a range gets no standard times but
        // becomes a day off.
        if (!isFilledWorkingTimes(e.m_workingTimes[0]))
            e.m_dayWorking = false;
        // No recurrence can step further than the expansion ever reaches; larger periods only risk overflow.
        const int64_t step = std::min(period, PLCalendarExceptionMaxSpanDays);
        // The file counts months from 0, the exception from 1: 11 is December and is stored as 12.
        const bool validMonth = month >= 0 && month <= 11;
        const bool validMonthDay = monthDay > 0 && monthDay <= 31;
        // Items 3 to 9 are stored as day numbers 0 to 6; the writer adds the 3 again.
        const bool validMonthItem = monthItem >= 3 && monthItem <= 9;
        const bool validPosition = monthPosition >= 0 && monthPosition <= 4;
        switch (e.m_exceptionType) {
        case 1:
            // A file without a Period leaves 0 here, which means every day. This matches the
            // writer, which leaves the element out for a frequency of 1.
            e.m_dailyFrequency = step < 2 ? 1 : step;
            valid = true;
            break;
        case 2:
            e.m_yearlyAbsoluteMonth = month + 1;
            e.m_yearlyAbsoluteDay = monthDay;
            valid = validMonthDay && validMonth;
            break;
        case 3:
            e.m_yearlyRelativeOrdinal = monthPosition;
            e.m_yearlyRelativeMonth = month + 1;
            e.m_yearlyRelativeDay = monthItem - 3;
            valid = validMonthItem && validPosition && validMonth;
            break;
        case 4:
            // Fields are stored even when a value is unusable; valid alone says whether the
            // exception may be used. A zero or negative period is refused here, not mended as for
            // type 1.
            e.m_monthlyAbsoluteFrequency = step;
            e.m_monthlyAbsoluteDay = monthDay;
            valid = validMonthDay && step > 0;
            break;
        case 5:
            e.m_monthlyRelativeFrequency = step;
            e.m_monthlyRelativeOrdinal = monthPosition;
            e.m_monthlyRelativeDay = monthItem - 3;
            valid = step > 0 && validMonthItem && validPosition;
            break;
        case 6:
            // Bit n of DaysOfWeek stands for weekday n: 34 is 2 + 32 and flags weekdays 1 and 5.
            // The bits above the seventh are masked off in the check, so 128 alone counts as no
            // day.
            e.m_weeklyFrequency = step;
            for (int64_t weekday = 0; weekday < 7; ++weekday)
                e.setWeeklyDayFlagged(weekday, (daysOfWeek >> weekday) & 1);
            valid = step >= 1 && (daysOfWeek & 0x7f) != 0;
            break;
        case 7:
            // Shares the field with type 1 but insists on a positive period, so here a file
            // without one is refused.
            e.m_dailyFrequency = step;
            valid = step > 0;
            break;
        default:
            valid = false;
            break;
        }
        // A start is required whatever the type. A finish that is unset or earlier is mended to a
        // single day instead and leaves the verdict as it was.
        if (e.m_start == PLNoDate)
            valid = false;
        else if (e.m_finish == PLNoDate || e.m_finish < e.m_start)
            e.m_finish = e.m_start;
    }
};

std::unique_ptr<PLXMLElementHandler> PLCalendarException::xmlElementHandler(
    std::shared_ptr<PLCalendarException> exception, std::function<void(bool valid)> didRead)
{
    auto handler = std::make_unique<XMLHandler>();
    handler->exception = std::move(exception);
    handler->didRead = std::move(didRead);
    return handler;
}

QString PLCalendarException::xmlRepresentationWithIndentation(const QString& indentation) const
{
    PLXMLElementWriter writer(indentation);
    writer.open(QLatin1String("Exception"), PLMSPDIElement::CalendarException);
    writer.element(QLatin1String("EnteredByOccurrences"), 1);
    writeTimePeriod(writer, m_start, m_finish);
    writer.element(QLatin1String("Occurrences"), m_occurrences);
    if (!m_name.isEmpty())
        writer.element(QLatin1String("Name"), xmlEscapedString(m_name));
    writer.element(QLatin1String("Type"), m_exceptionType);
    // The reverse of the mapping in finish; the offsets for months and items must be changed in
    // both places together. A type other than 1 to 7 writes no recurrence elements.
    switch (m_exceptionType) {
    case 1:
        // Written only when it is not every day, so that the frequency survives a round trip.
        if (m_dailyFrequency > 1)
            writer.element(QLatin1String("Period"), m_dailyFrequency);
        break;
    case 2:
        // Back to counting from 0: December, 12, is written as 11.
        writer.element(QLatin1String("Month"), m_yearlyAbsoluteMonth - 1);
        writer.element(QLatin1String("MonthDay"), m_yearlyAbsoluteDay);
        break;
    case 3:
        writer.element(QLatin1String("Month"), m_yearlyRelativeMonth - 1);
        writer.element(QLatin1String("MonthItem"), m_yearlyRelativeDay + 3);
        writer.element(QLatin1String("MonthPosition"), m_yearlyRelativeOrdinal);
        break;
    case 4:
        writer.element(QLatin1String("Period"), m_monthlyAbsoluteFrequency);
        writer.element(QLatin1String("MonthDay"), m_monthlyAbsoluteDay);
        break;
    case 5:
        writer.element(QLatin1String("Period"), m_monthlyRelativeFrequency);
        writer.element(QLatin1String("MonthItem"), m_monthlyRelativeDay + 3);
        writer.element(QLatin1String("MonthPosition"), m_monthlyRelativeOrdinal);
        break;
    case 6: {
        // Puts the seven flags back into one number: weekdays 1 and 5 give 2 + 32 = 34.
        int64_t days = 0;
        for (int64_t weekday = 0; weekday < 7; ++weekday) {
            if (isWeeklyDayFlagged(weekday))
                days |= int64_t(1) << weekday;
        }
        writer.element(QLatin1String("Period"), m_weeklyFrequency);
        writer.element(QLatin1String("DaysOfWeek"), days);
        break;
    }
    case 7:
        // Written even when it is 1, unlike for type 1, because the reader refuses this type
        // without a period.
        writer.element(QLatin1String("Period"), m_dailyFrequency);
        break;
    default:
        break;
    }
    writer.element(QLatin1String("DayWorking"), m_dayWorking ? 1 : 0);
    // A day off carries no WorkingTimes element; the reader would drop its ranges anyway.
    if (m_dayWorking)
        writeCalendarWorkingTimes(writer, m_workingTimes);
    writer.close(QLatin1String("Exception"));
    return writer.text();
}
