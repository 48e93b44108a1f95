// Holiday feeds read into a calendar: every day range of a feed that reads becomes a work-free exception. A
// feed adds no more days than a calendar can date, however its rules and events are written.

#include "FuzzSupport.h"
#include "exchange/PLICalHolidayParser.h"
#include "foundation/PLCalendar.h"
#include "model/project/PLProject.h"

namespace {

class FuzzHolidayDelegate : public PLICalHolidayParserDelegate
{
public:
    PLDateTime parserNeedsProjectStartDate(PLICalHolidayParser& /*parser*/) override
    {
        return dateTimeFromYearMonthDay(2024, 3, 1);
    }
    void parserHadEventFrom(
        PLICalHolidayParser& /*parser*/, PLDateTime firstDay, PLDateTime lastDay, const QString& /*hint*/) override
    {
        PL_FUZZ_CHECK(firstDay <= lastDay);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    static PLProject project;
    FuzzHolidayDelegate delegate;
    PLICalHolidayParser parser(&delegate);
    if (!parser.parseFeed(fuzzBytes(data, size))) {
        PL_FUZZ_CHECK(!parser.failureMessage().isEmpty());
        PL_FUZZ_CHECK(parser.ranges().isEmpty());
        return 0;
    }
    int64_t days = 0;
    for (const auto& range : parser.ranges())
        days += (range.lastDay - range.firstDay) / PLMinutesPerDay + 1;
    PL_FUZZ_CHECK(days <= PLCalendarMaxDatedDays);
    auto calendar = PLCalendar::createWithProject(&project, QStringLiteral("Holidays"));
    addWorkFreeExceptions(*calendar, parser.ranges());
    PL_FUZZ_CHECK(calendar->exceptions().size() <= PLCalendarMaxDatedDays);
    return 0;
}
