// Recurrence rules stepped from a start date. Input: byte 0 to 3 the start (year, month, day, hour), then the
// rule text. Every step is later than the one before, or the stepping ends with an error.

#include "FuzzSupport.h"
#include "exchange/PLICalRule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    FuzzInput input(data, size);
    const int64_t year = 1900 + input.takeByte() * 2;
    const int64_t month = 1 + input.takeByte() % 12;
    const int64_t day = 1 + input.takeByte() % 31;
    const int64_t hour = input.takeByte() % 24;
    PLICalRule rule;
    QString message;
    if (!rule.readRuleString(input.rest(), &message)) {
        PL_FUZZ_CHECK(!message.isEmpty());
        return 0;
    }
    PLDateTime d = dateTimeFromYearMonthDay(year, month, day) + hour * 60;
    for (int step = 0; step < 400; ++step) {
        PLDateTime next = PLNoDate;
        if (!rule.nextOccurrence(d, &next, &message)) {
            PL_FUZZ_CHECK(!message.isEmpty());
            break;
        }
        PL_FUZZ_CHECK(next > d);
        d = next;
    }
    return 0;
}
