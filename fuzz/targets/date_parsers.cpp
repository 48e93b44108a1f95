// The date and duration parsers of the text and exchange readers. Byte 0 picks the parser; for the ones
// that take a format the first line is the format and the rest the text. Exchange dates and durations
// must read back as what was written for them.

#include "FuzzSupport.h"
#include "foundation/PLCalendarFormat.h"
#include "foundation/PLXMLValues.h"

namespace {

// Whole durations the exchange writer and reader agree on; larger and negative ones are another matter.
constexpr int64_t plainDurationLimit = int64_t(1e12);

void exchangeDate(const QString& text)
{
    const PLDateTime t = dateTimeFromXMLString(text);
    if (t == PLNoDate)
        return;
    PL_FUZZ_CHECK(dateTimeFromXMLString(xmlStringFromDateTime(t)) == t);
}

void exchangeDuration(const QString& text)
{
    const int64_t minutes = minutesFromXMLDuration(text);
    if (minutes >= 0 && minutes <= plainDurationLimit)
        PL_FUZZ_CHECK(minutesFromXMLDuration(xmlDurationFromMinutes(minutes)) == minutes);
    const double fractional = fractionalMinutesFromXMLDuration(text);
    xmlDurationFromFractionalMinutes(fractional);
    xmlWorkDurationFromFractionalMinutes(fractional);
}

void formattedDate(const QString& format, const QString& text)
{
    const PLDateTime t = dateTimeFromString(text, format);
    if (t != PLNoDate)
        stringFromDateTime(t, format);
}

void clockTime(const QString& format, const QString& text)
{
    // A format with a specifier the clock reader does not take is a soft assertion and answers -1.
    strictDateTimeFromString(text, format);
}

void datePattern(const QString& pattern)
{
    const QString format = calendarFormatFromDatePattern(pattern);
    const QString written = stringFromDateTime(dateTimeFromYearMonthDay(2025, 3, 3) + 8 * 60 + 30, format);
    dateTimeFromString(written, format);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    FuzzInput input(data, size);
    switch (input.takeByte() % 5) {
    case 0:
        exchangeDate(input.rest());
        break;
    case 1:
        exchangeDuration(input.rest());
        break;
    case 2: {
        const QString format = input.takeLine();
        formattedDate(format, input.rest());
        break;
    }
    case 3: {
        const QString format = input.takeLine();
        clockTime(format, input.rest());
        break;
    }
    default:
        datePattern(input.rest());
        break;
    }
    return 0;
}
