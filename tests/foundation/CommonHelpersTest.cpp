/*
 * Pins the exact results of the foundation helpers: XML durations, decimals and dates, text
 * escaping, timescale arithmetic, localized names, menus and shadows. Many tests walk a table of
 * cases and compare each row with a literal, with a general conversion or with a slower reference
 * calculation. The date helper builds minute counts and the text helper turns them back into
 * strings, so timescale failures show calendar dates instead of large integers. Both helpers rest
 * on conversions that the XMLDates test checks by itself, so a fault there can surface in the
 * timescale tests too. The tests share no mutable state and can run in any order.
 */
#include "foundation/PLApplicationPaths.h"
#include "foundation/PLArchivedValueHooks.h"
#include "foundation/PLCalendarFormat.h"
#include "foundation/PLComparisons.h"
#include "foundation/PLDateData.h"
#include "foundation/PLDurationFormat.h"
#include "foundation/PLException.h"
#include "foundation/PLLocalizedNames.h"
#include "foundation/PLMenuDescription.h"
#include "foundation/PLSchedulingOptionsMenu.h"
#include "foundation/PLShadow.h"
#include "foundation/PLStringExtensions.h"
#include "foundation/PLTextEscaping.h"
#include "foundation/PLTimescale.h"
#include "foundation/PLXMLValues.h"
#include "foundation/PLZoomSteps.h"
#include "platform/PLLocalizedString.h"

#include <QRegularExpression>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QUuid>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Date-times count minutes, so the time of day is plain addition with no range check: an hour of 1
// and a minute of 30 add 90.
PLDateTime date(int64_t year, int64_t month, int64_t day, int64_t hour = 0, int64_t minute = 0)
{
    return dateTimeFromYearMonthDay(year, month, day) + hour * 60 + minute;
}

// PLNoDate renders as an empty string, so two missing dates compare equal through this helper.
std::string text(PLDateTime t)
{
    return xmlStringFromDateTime(t).toStdString();
}

// Weekday numbers passed as the first day of the week; they decide where a week unit begins.
constexpr uint32_t sunday = 0;
constexpr uint32_t monday = 1;

} // namespace

TEST(CommonHelpers, XMLDurationsWritten)
{
    EXPECT_EQ(xmlDurationFromMinutes(90), QStringLiteral("PT1H30M0S"));
    EXPECT_EQ(xmlDurationFromMinutes(0), QStringLiteral("PT0H0M0S"));
    // Hours do not carry into days: 2400 minutes is written as 40 hours.
    EXPECT_EQ(xmlDurationFromMinutes(2400), QStringLiteral("PT40H0M0S"));
    // ISO 8601 puts the sign in front; the parts are never negative.
    EXPECT_EQ(xmlDurationFromMinutes(-90), QStringLiteral("-PT1H30M0S"));
    // The lowest int64_t has no positive counterpart, so the magnitude cannot come from plain
    // signed negation. 153722867280912930 hours times 60, plus 8 minutes, gives
    // 9223372036854775808, the full magnitude.
    EXPECT_EQ(
        xmlDurationFromMinutes(std::numeric_limits<int64_t>::min()), QStringLiteral("-PT153722867280912930H8M0S"));

    // Whole seconds are written without decimals, other values with at least two. Rounding comes
    // before the split into parts, so 1.9999999999 becomes 2 minutes and not 1 minute 60 seconds,
    // and -1e-9 rounds to zero and loses its sign. In 120.1251 the fraction 0.1251 times 60 gives
    // 7.506 seconds. The two huge values stop at 18764998447377 hours and 4 minutes, which is 2^50
    // minutes, and NaN is written as zero.
    const std::pair<double, const char*> fractional[] = {
        { 90.5, "PT1H30M30.00S" },
        { 90, "PT1H30M0S" },
        { 0.25, "PT0H0M15.00S" },
        { 0, "PT0H0M0S" },
        { 125.75, "PT2H5M45.00S" },
        { -90.5, "-PT1H30M30.00S" },
        { 1.9999999999, "PT0H2M0S" },
        { -1e-9, "PT0H0M0S" },
        // Finer than a hundredth of a second: to the microsecond, trailing zeros dropped.
        { 120.1251, "PT2H0M7.506S" },
        { 359.850123, "PT5H59M51.00738S" },
        { -0.0000005, "-PT0H0M0.00003S" },
        // Far beyond any real work: bounded, and still a duration a reader accepts.
        { 5.5e22, "PT18764998447377H4M0S" },
        { -5.5e22, "-PT18764998447377H4M0S" },
        { std::numeric_limits<double>::quiet_NaN(), "PT0H0M0S" },
    };
    for (const auto& [minutes, expected] : fractional)
        EXPECT_EQ(xmlDurationFromFractionalMinutes(minutes), QString::fromLatin1(expected)) << minutes;

    // Zero work is not written as zero here: it becomes 17.28 seconds, which reads back as 0.288
    // fractional minutes and 0 whole minutes. Nonzero values such as 0.5 take the ordinary form.
    EXPECT_EQ(xmlWorkDurationFromFractionalMinutes(0), QStringLiteral("PT0H0M17.28S"));
    EXPECT_EQ(xmlWorkDurationFromFractionalMinutes(0.5), QStringLiteral("PT0H0M30.00S"));
    EXPECT_EQ(xmlWorkDurationFromFractionalMinutes(480), QStringLiteral("PT8H0M0S"));
}

TEST(CommonHelpers, XMLDecimalsReadAsTheGeneralConversion)
{
    // Whatever the text, the value and the verdict are those of the general conversion.
    const char* const texts[] = { "0", "12", "-12", "+12", "12.5", ".5", "5.", "-.5", "1e5", "1E-3", "2.5e+3", "0.1",
        "123456789012345678901234567890", "3.14159265358979323846", "1e400", "-1e-400", "", "+", "-", ".", "e5", "5e",
        "1-2", "+-5", "-+5", "--5", "1..2", " 12", "12 ", "1,5", "0x10", "inf", "nan",
        "00000000000000000000000000000000000000000000000000000000000000001.5" };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const QString string = QString::fromLatin1(text);
        bool expectedOk = false;
        const double expected = QStringView(string).toDouble(&expectedOk);
        // Starts as the opposite of the expected verdict, so an xmlDecimalValue that forgot to set
        // the flag would fail.
        bool ok = !expectedOk;
        const double value = xmlDecimalValue(string, &ok);
        EXPECT_EQ(ok, expectedOk);
        // NaN is unequal even to itself, so for it the verdict alone is compared. Other accepted
        // values must match exactly, with no tolerance.
        if (expectedOk && !std::isnan(expected)) {
            EXPECT_EQ(value, expected);
        }
    }
    // Arabic-Indic digits lie outside ASCII; the result must still equal what the general
    // conversion returns for them.
    bool ok = false;
    EXPECT_EQ(xmlDecimalValue(QStringLiteral("\u0661\u0662"), &ok), QStringView(u"\u0661\u0662").toDouble());
}

TEST(CommonHelpers, XMLDurationsRead)
{
    struct Case
    {
        const char* text;
        int64_t minutes;
        double fractional;
    };
    // Whole minutes drop the seconds toward zero: 1 minute 30 seconds gives 1, and minus 45
    // seconds gives 0 while the fractional reading keeps -0.75. A sign may stand in front or on
    // the individual parts. Durations with a day part and malformed text read as 0. Oversized
    // hours are capped at the int64_t maximum divided by 120 before the multiplication by 60, so
    // the result cannot overflow.
    const Case cases[] = {
        { "PT8H30M0S", 510, 510 },
        { "pt8h", 480, 480 },
        { "PT0H0M17.28S", 0, 0.288 },
        { "PT0H1M30S", 1, 1.5 },
        { "P1DT2H", 0, 0 },
        { "", 0, 0 },
        { "P", 0, 0 },
        { "PT", 0, 0 },
        { "garbage", 0, 0 },
        { "PTxH", 0, 0 },
        { "PT-1H-30M0S", -90, -90 },
        { "-PT1H30M0S", -90, -90 },
        { "-PT0H0M45S", 0, -0.75 },
        { "-P1D", 0, 0 },
        { "PT30M", 30, 30 },
        { "PT45S", 0, 0.75 },
        { "pT1h2m30s", 62, 62.5 },
        { "PT999999999999999999999H", std::numeric_limits<int64_t>::max() / 120 * 60, 0 },
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(minutesFromXMLDuration(text), c.minutes) << c.text;
        // A fractional value of 0 beside nonzero minutes means that the fractional reading is not
        // compared; the row with oversized hours uses this.
        if (c.fractional != 0 || c.minutes == 0) {
            EXPECT_NEAR(fractionalMinutesFromXMLDuration(text), c.fractional, 1e-9) << c.text;
        }
    }
    EXPECT_EQ(minutesFromXMLDuration(QString()), 0);
    // Beyond ASCII the general case folding finds the designators: the long s folds to s.
    EXPECT_NEAR(fractionalMinutesFromXMLDuration(QStringLiteral("PT1M30\u017F")), 1.5, 1e-9);

    // What is written reads back.
    for (int64_t minutes : { int64_t(0), int64_t(1), int64_t(59), int64_t(61), int64_t(123456), int64_t(-61) })
        EXPECT_EQ(minutesFromXMLDuration(xmlDurationFromMinutes(minutes)), minutes);
    // The written seconds are decimal text, so the return trip is compared with a tolerance: 90.25
    // is written as 1 hour, 30 minutes and 15.00 seconds.
    for (double minutes : { 0.5, 90.25, 1000.75, -90.25 })
        EXPECT_NEAR(fractionalMinutesFromXMLDuration(xmlDurationFromFractionalMinutes(minutes)), minutes, 1e-9);
}

TEST(CommonHelpers, XMLDates)
{
    EXPECT_EQ(dateTimeFromXMLString(QStringLiteral("2025-03-01T08:00:00")), date(2025, 3, 1, 8));
    // Midnight on this day reads as the no-date marker, while 08:00 on the same day is an ordinary
    // date.
    EXPECT_EQ(dateTimeFromXMLString(QStringLiteral("1984-01-01T00:00:00")), PLNoDate);
    EXPECT_EQ(dateTimeFromXMLString(QStringLiteral("1984-01-01T08:00:00")), date(1984, 1, 1, 8));
    EXPECT_EQ(dateTimeFromXMLString(QString()), PLNoDate);
    EXPECT_EQ(dateTimeFromXMLString(QStringLiteral("not a date")), PLNoDate);

    // Dates of the written form, valid or out of range, read as the general date reader reads them.
    for (const char* written :
        { "2024-02-29T23:59:59", "2025-02-29T08:00:00", "2025-13-01T08:00:00", "2025-00-10T08:00:00",
            "2025-04-31T08:00:00", "2025-04-30T24:00:00", "2025-04-30T08:60:00", "0000-01-01T08:00:00",
            "0001-01-01T00:00:00", "5000-12-31T08:00:00", "5001-01-01T08:00:00", "2025-03-01T08:00:0x",
            "2025-03-01 08:00:00", "2025-3-01T08:00:00", "+025-03-01T08:00:00", "2025-03-01T08:00:00Z" }) {
        const QString text = QString::fromLatin1(written);
        // The explicit format makes dateTimeFromString the reference, so the two readers must
        // agree even on what they do with an impossible day, a missing digit or a trailing Z.
        EXPECT_EQ(dateTimeFromXMLString(text), dateTimeFromString(text, QStringLiteral("%Y-%M-%dT%H:%m:%S")))
            << written;
    }

    EXPECT_EQ(text(date(2025, 3, 1, 8, 5)), "2025-03-01T08:05:00");
    EXPECT_EQ(text(date(1999, 12, 31, 23, 59)), "1999-12-31T23:59:00");
    EXPECT_TRUE(xmlStringFromDateTime(PLNoDate).isEmpty());
    // A missing date gives an empty but non-null string, a difference that QString keeps and
    // callers can observe.
    EXPECT_FALSE(xmlStringFromDateTime(PLNoDate).isNull());
    // The round trip is exact because the value holds whole minutes and the writer puts 00 for the
    // seconds.
    const PLDateTime t = date(2031, 7, 15, 17, 45);
    EXPECT_EQ(dateTimeFromXMLString(xmlStringFromDateTime(t)), t);

    EXPECT_EQ(displayStringFromDateTime(date(2025, 3, 1, 8)), QStringLiteral("Sat 01-03-2025 08:00:00"));
}

TEST(CommonHelpers, Escaping)
{
    struct Case
    {
        QString text;
        QString xml;
        QString xmlWithoutBrackets;
        QString vCard;
    };
    // In XML a tab or line break becomes a numeric reference, which survives the whitespace
    // normalization parsers apply to attribute values. The vCard rule drops those characters
    // instead, and puts a backslash before commas, semicolons and backslashes. The two also differ
    // on U+FFFE: XML leaves it out, vCard keeps it. The variant without brackets differs from the
    // plain XML one in turning square brackets into round ones.
    const Case cases[] = {
        { "a<b & 'c'", "a&lt;b &amp; &apos;c&apos;", "a&lt;b &amp; &apos;c&apos;", "a<b & 'c'" },
        { "say \"hi\">", "say &quot;hi&quot;&gt;", "say &quot;hi&quot;&gt;", "say \"hi\">" },
        { "tab\there\nline\r", "tab&#9;here&#10;line&#13;", "tab&#9;here&#10;line&#13;", "tabhereline" },
        { "a\u0001b\u001Fc\uFFFEd", "abcd", "abcd", "abc\uFFFEd" },
        { "[R1]", "[R1]", "(R1)", "[R1]" },
        { "a,b;c\\d", "a,b;c\\d", "a,b;c\\d", "a\\,b\\;c\\\\d" },
        { "\u00E9\u20AC", "\u00E9\u20AC", "\u00E9\u20AC", "\u00E9\u20AC" },
        { "", "", "", "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(xmlEscapedString(c.text), c.xml) << c.text.toStdString();
        EXPECT_EQ(xmlEscapedStringWithoutBrackets(c.text), c.xmlWithoutBrackets) << c.text.toStdString();
        EXPECT_EQ(vCardEscapedString(c.text), c.vCard) << c.text.toStdString();
    }
}

TEST(CommonHelpers, XmlEscapesCountWhatTheyLeaveOut)
{
    const QString loneHalf(QChar(0xD800));
    // Runs before a counter exists: the call must work without one, and its dropped character must
    // not show up in the count that starts next.
    xmlEscapedString(QStringLiteral("\u0001 outside any count"));
    const PLXmlLeftOutCharacters outer;
    // The emoji is a valid surrogate pair and is kept, and characters replaced by references are
    // not losses, so the count stays at 0.
    EXPECT_EQ(xmlEscapedString(QStringLiteral("kept\t\r\n\U0001F600")), QStringLiteral("kept&#9;&#13;&#10;\U0001F600"));
    EXPECT_EQ(outer.count(), 0);
    {
        const PLXmlLeftOutCharacters inner;
        // Three characters go: U+0000, the unpaired surrogate half and U+FFFF.
        EXPECT_EQ(
            xmlAllowedText(QStringLiteral("a\u0000b") + loneHalf + QStringLiteral("\uFFFF")), QStringLiteral("ab"));
        EXPECT_EQ(inner.count(), 3);
    }
    EXPECT_EQ(xmlEscapedStringWithoutBrackets(QStringLiteral("\u0002[x]")), QStringLiteral("(x)"));
    // Losses seen by an inner counter also belong to the enclosing one: 3 from the inner scope
    // plus the U+0002 just dropped make 4.
    EXPECT_EQ(outer.count(), 4);
    // vCards have their own rule: nothing there is XML's business.
    vCardEscapedString(QStringLiteral("\u0001"));
    EXPECT_EQ(outer.count(), 4);
}

TEST(CommonHelpers, TimescaleUnitStart)
{
    const PLDateTime t = date(2025, 5, 14, 13, 47); // a Wednesday
    struct Case
    {
        PLTimelineUnitType unit;
        PLDateTime start;
        PLDateTime fiscalStart; // fiscal year from April
    };
    // For 14 May 2025 the fiscal year from April begins on 1 April, while the calendar year begins
    // on 1 January. Fiscal quarters from April coincide with calendar quarters, so those two
    // columns agree. A unit value outside the enumeration falls back to the start of the day.
    const Case cases[] = {
        { PLTimelineUnitType::Year, date(2025, 1, 1), date(2025, 4, 1) },
        { PLTimelineUnitType::Quarter, date(2025, 4, 1), date(2025, 4, 1) },
        { PLTimelineUnitType::Month, date(2025, 5, 1), date(2025, 5, 1) },
        { PLTimelineUnitType::Week, date(2025, 5, 12), date(2025, 5, 12) },
        { PLTimelineUnitType::Day, date(2025, 5, 14), date(2025, 5, 14) },
        { PLTimelineUnitType::Hour, date(2025, 5, 14, 13), date(2025, 5, 14, 13) },
        { PLTimelineUnitType::Minute, t, t },
        { static_cast<PLTimelineUnitType>(7), date(2025, 5, 14), date(2025, 5, 14) },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(timescaleUnitStart(t, c.unit, monday)), text(c.start)) << storedValue(c.unit);
        EXPECT_EQ(text(fiscalTimescaleUnitStart(t, c.unit, monday, 4)), text(c.fiscalStart)) << storedValue(c.unit);
    }
    // With Sunday as the first weekday the week begins on 11 May, one day before the Monday
    // result.
    EXPECT_EQ(text(timescaleUnitStart(t, PLTimelineUnitType::Week, sunday)), text(date(2025, 5, 11)));
    // Fiscal quarters follow the fiscal start month: from February, 14 May is in the quarter from 1 May.
    EXPECT_EQ(text(fiscalTimescaleUnitStart(t, PLTimelineUnitType::Quarter, monday, 2)), text(date(2025, 5, 1)));
    // February lies before the April start, so the fiscal year containing it began in the previous
    // calendar year.
    EXPECT_EQ(
        text(fiscalTimescaleUnitStart(date(2025, 2, 10), PLTimelineUnitType::Year, monday, 4)), text(date(2024, 4, 1)));
}

TEST(CommonHelpers, AddTimescaleUnits)
{
    struct Case
    {
        PLDateTime t;
        int64_t n;
        PLTimelineUnitType unit;
        PLDateTime expected;
    };
    // A month step moves by a month's length and does not clamp to the last day. From 31 January
    // 2025 it adds January's 31 days and lands on 3 March, or on 2 March in leap year 2024. Going
    // back from 31 March subtracts 31 days and lands on 28 February. An unknown unit leaves the
    // date as it is.
    const Case cases[] = {
        { date(2025, 1, 1), -1, PLTimelineUnitType::Quarter, date(2024, 10, 1) },
        { date(2025, 1, 1), 1, PLTimelineUnitType::Year, date(2026, 1, 1) },
        { date(2024, 3, 1), -12, PLTimelineUnitType::Month, date(2023, 3, 1) },
        { date(2025, 1, 31), 1, PLTimelineUnitType::Month, date(2025, 3, 3) },
        { date(2024, 1, 31), 1, PLTimelineUnitType::Month, date(2024, 3, 2) },
        { date(2025, 3, 31), -1, PLTimelineUnitType::Month, date(2025, 2, 28) },
        { date(2025, 1, 15, 10), 2, PLTimelineUnitType::Month, date(2025, 3, 15, 10) },
        { date(2025, 1, 1), 2, PLTimelineUnitType::Week, date(2025, 1, 15) },
        { date(2025, 1, 1), -3, PLTimelineUnitType::Day, date(2024, 12, 29) },
        { date(2025, 1, 1), 5, PLTimelineUnitType::Hour, date(2025, 1, 1, 5) },
        { date(2025, 1, 1), 90, PLTimelineUnitType::Minute, date(2025, 1, 1, 1, 30) },
        { date(2025, 1, 1), 0, PLTimelineUnitType::Year, date(2025, 1, 1) },
        { date(2025, 1, 1), 3, static_cast<PLTimelineUnitType>(9), date(2025, 1, 1) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(addTimescaleUnits(c.t, c.n, c.unit)), text(c.expected)) << text(c.t) << " " << c.n;

    // No date stays no date, and steps past the range end on the markers instead of wrapping round.
    for (const PLTimelineUnitType unit :
        { PLTimelineUnitType::Month, PLTimelineUnitType::Week, PLTimelineUnitType::Minute }) {
        EXPECT_EQ(addTimescaleUnits(PLNoDate, 3, unit), PLNoDate) << storedValue(unit);
        EXPECT_EQ(timescaleRangeStart(PLNoDate, unit, monday, 2, 1), PLNoDate) << storedValue(unit);
        EXPECT_EQ(timescaleRangeEnd(PLDistantFutureDateTime, unit, monday, 2, 1), PLDistantFutureDateTime)
            << storedValue(unit);
    }
    // One day is 1440 minutes, more than the 100 left before the upper marker, so the result stops
    // there.
    EXPECT_EQ(addTimescaleUnits(PLDistantFutureDateTime - 100, 1, PLTimelineUnitType::Day), PLDistantFutureDateTime);
    // PLNoDate is also the lower end of the range: 100 minutes above it minus 120 would fall
    // below, so the result is the marker itself.
    EXPECT_EQ(addTimescaleUnits(PLNoDate + 100, -2, PLTimelineUnitType::Hour), PLNoDate);
}

TEST(CommonHelpers, MonthStepsMatchStepByStep)
{
    // Reference: one month length at a time, as the timescale defines the steps.
    auto stepwise = [](PLDateTime t, int64_t months) {
        // Forward, each step adds the length of the month that t is in at that moment, so an
        // overshoot into a later month affects the next step.
        for (; months > 0; --months)
            t += daysInMonthOfDateTime(t) * PLMinutesPerDay;
        // Backward, the length comes from the month holding the previous day. From 1 March 2024
        // that is February with 29 days, which leads to 1 February; using March's own length would
        // overshoot.
        for (; months < 0; ++months)
            t -= daysInMonthOfDateTime(t - PLMinutesPerDay) * PLMinutesPerDay;
        return t;
    };
    // The days run from 1 December 2023 through 31 March 2024, crossing a year end and a leap day,
    // and the 09:30 shows that the time of day is kept. Step counts run from -40 to 38 in threes,
    // so both directions are covered.
    for (PLDateTime day = date(2023, 12, 1, 9, 30); day < date(2024, 4, 1); day += PLMinutesPerDay) {
        for (int64_t n = -40; n <= 40; n += 3)
            ASSERT_EQ(text(addTimescaleUnits(day, n, PLTimelineUnitType::Month)), text(stepwise(day, n)))
                << text(day) << n;
    }
    // Spans of 100000 years are checked against literal dates rather than the reference loop. Year
    // numbers pass through zero by plain arithmetic: 2025 minus 100000 is -97975.
    EXPECT_EQ(text(addTimescaleUnits(date(2025, 1, 1), 100000, PLTimelineUnitType::Year)), text(date(102025, 1, 1)));
    EXPECT_EQ(text(addTimescaleUnits(date(2025, 1, 1), -100000, PLTimelineUnitType::Year)), text(date(-97975, 1, 1)));
}

TEST(CommonHelpers, TimescaleRanges)
{
    const PLDateTime may10 = date(2025, 5, 10);
    const PLDateTime t = date(2025, 5, 14, 13, 47);
    struct Case
    {
        PLDateTime t;
        PLTimelineUnitType unit;
        int64_t count;
        double factor;
        PLDateTime start;
        PLDateTime end;
    };
    // The start goes back count times factor units from the start of the current unit, and the end
    // goes forward one unit more. For quarters with count 1 and factor 2, 1 April 2025 minus 2
    // quarters is 1 October 2024, and plus 3 is 1 January 2026. For days, hours and minutes the
    // end is measured from t itself, so its time of day remains. An unknown unit gives the start
    // of the day for both.
    const Case cases[] = {
        { may10, PLTimelineUnitType::Month, 2, 1, date(2025, 3, 1), date(2025, 8, 1) },
        { may10, PLTimelineUnitType::Year, 1, 1, date(2024, 1, 1), date(2027, 1, 1) },
        { may10, PLTimelineUnitType::Quarter, 1, 2, date(2024, 10, 1), date(2026, 1, 1) },
        { t, PLTimelineUnitType::Week, 1, 1, date(2025, 5, 5), date(2025, 5, 26) },
        { t, PLTimelineUnitType::Day, 2, 1, date(2025, 5, 12), t + 3 * PLMinutesPerDay },
        { t, PLTimelineUnitType::Hour, 3, 1, date(2025, 5, 14, 10), t + 4 * 60 },
        { t, PLTimelineUnitType::Minute, 10, 1, t - 10, t + 11 },
        { t, static_cast<PLTimelineUnitType>(12), 10, 1, date(2025, 5, 14), date(2025, 5, 14) },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(timescaleRangeStart(c.t, c.unit, monday, c.count, c.factor)), text(c.start))
            << storedValue(c.unit);
        EXPECT_EQ(text(timescaleRangeEnd(c.t, c.unit, monday, c.count, c.factor)), text(c.end)) << storedValue(c.unit);
    }
}

TEST(CommonHelpers, LocalizedNamesAndParsers)
{
    // A key without a translation comes back unchanged, so a missing entry shows as its key and
    // not as empty text.
    EXPECT_EQ(localizedString(QStringLiteral("NoSuchKeyAnywhere")), QStringLiteral("NoSuchKeyAnywhere"));
    // Codes just outside the valid ranges, 0 to 7 for constraints and 1 to 5 for duration units,
    // give an empty name.
    EXPECT_TRUE(localizedConstraintTypeName(8).isEmpty());
    EXPECT_TRUE(localizedConstraintTypeName(-1).isEmpty());
    EXPECT_TRUE(localizedDurationUnitName(0).isEmpty());
    EXPECT_TRUE(localizedDurationUnitName(6).isEmpty());
    EXPECT_FALSE(localizedDurationUnitName(5).isEmpty());

    // Pairs each naming function with its parser so that one loop can check that they invert each
    // other over the listed values.
    struct Family
    {
        QString (*name)(int32_t);
        bool (*parse)(const QString&, int32_t*);
        QList<int32_t> values;
    };
    const Family families[] = {
        { localizedConstraintTypeName, constraintTypeFromLocalizedName, { 0, 1, 2, 3, 4, 5, 6, 7 } },
        { localizedCostAccrualName, costAccrualFromLocalizedName, { 1, 2, 3 } },
        { localizedTaskTypeName, taskTypeFromLocalizedName, { 0, 1, 2 } },
        { localizedResourceTypeName, resourceTypeFromLocalizedName, { 0, 1, 2 } },
    };
    for (const Family& family : families) {
        for (int32_t value : family.values) {
            const QString name = family.name(value);
            ASSERT_FALSE(name.isEmpty()) << value;
            // No listed value is -99, so a parser that reports success without writing a result is
            // caught.
            int32_t parsed = -99;
            // The upper-case name must still parse, so matching ignores case. Each name must also
            // lead back to its own value, which fails if two values in a family share a
            // translation.
            EXPECT_TRUE(family.parse(name.toUpper(), &parsed)) << name.toStdString();
            EXPECT_EQ(parsed, value) << name.toStdString();
        }
        int32_t untouched = -99;
        EXPECT_FALSE(family.parse(QString(), &untouched));
        EXPECT_FALSE(family.parse(QStringLiteral("no such name"), &untouched));
        // A failed parse leaves the output alone, so a caller's default survives.
        EXPECT_EQ(untouched, -99);
    }
}

TEST(CommonHelpers, LocalizedExceptions)
{
    try {
        raiseLocalizedException(QStringLiteral("PLEOFException"));
        FAIL() << "must throw";
    } catch (const PLException& exception) {
        EXPECT_EQ(exception.name(), QStringLiteral("PLEOFException"));
        // The reason is localized text, so the test asks that it exists and does not fix its
        // wording.
        EXPECT_FALSE(exception.reason().isEmpty());
    }
}

TEST(CommonHelpers, ZoomSteps)
{
    const double factors[] = { 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0 };
    for (int64_t i = 0; i < 8; ++i) {
        EXPECT_EQ(zoomFactorForIndex(i), factors[i]);
        EXPECT_EQ(zoomIndexForFactor(factors[i]), i);
    }
    // Indexes outside the table fall back to a factor of 1.5.
    EXPECT_EQ(zoomFactorForIndex(-1), 1.5);
    EXPECT_EQ(zoomFactorForIndex(9), 1.5);
    // A factor that is not in the table gives 8, one past the last index, rather than the nearest
    // step. NaN equals no entry and ends there too.
    EXPECT_EQ(zoomIndexForFactor(2.5), 8);
    EXPECT_EQ(zoomIndexForFactor(std::nan("")), 8);
}

TEST(CommonHelpers, DurationFormatsAndComparisons)
{
    for (int32_t code = 0; code < 60; ++code) {
        // Codes that do not map to a format are skipped, so the loop checks how accepted codes are
        // classified and not which codes exist.
        const std::optional<PLDurationFormat> format = durationFormatFromStored(code);
        if (!format)
            continue;
        // The last six codes are the first six plus 32: 4 pairs with 36, and 20 with 52.
        const bool elapsed = code == 4 || code == 6 || code == 8 || code == 10 || code == 12 || code == 20 || code == 36
            || code == 38 || code == 40 || code == 42 || code == 44 || code == 52;
        EXPECT_EQ(isElapsed(*format), elapsed) << code;
        EXPECT_EQ(isEstimated(*format), code >= 35) << code;
    }

    EXPECT_EQ(compareLongValues(1, 2), -1);
    // Subtracting these two values would overflow, so the sign has to come from comparisons.
    EXPECT_EQ(compareIntegerValues(std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()), 1);
    EXPECT_EQ(compareLongValues(5, 5), 0);
    EXPECT_EQ(compareDoubleValues(1.5, 0.5), 1);
    // NaN on either side compares as equal. Equality is therefore not transitive: 1 and 2 both
    // match NaN but not each other, which matters to a sort over such values.
    EXPECT_EQ(compareDoubleValues(std::nan(""), 1.0), 0);
    EXPECT_EQ(compareDoubleValues(1.0, std::nan("")), 0);

    // The extra half hundredth is dropped: 12.345 gives 1234, not 1235. Negative values and NaN
    // become 0, and values too large for int64_t stop at its maximum.
    EXPECT_EQ(hundredthsFromValue(12.345), 1234);
    EXPECT_EQ(hundredthsFromValue(0), 0);
    EXPECT_EQ(hundredthsFromValue(-5), 0);
    EXPECT_EQ(hundredthsFromValue(std::nan("")), 0);
    EXPECT_EQ(hundredthsFromValue(1e300), std::numeric_limits<int64_t>::max());

    EXPECT_TRUE(objectsAreEqual(QVariant(), QVariant()));
    EXPECT_FALSE(objectsAreEqual(QVariant(1), QVariant()));
    EXPECT_FALSE(objectsAreEqual(QVariant(), QVariant(1)));
    // Numbers of different types compare by value, but a string holding a digit does not equal the
    // number.
    EXPECT_TRUE(objectsAreEqual(QVariant(1), QVariant(1.0)));
    EXPECT_FALSE(objectsAreEqual(QVariant(QStringLiteral("1")), QVariant(1)));
    EXPECT_TRUE(objectsAreEqual(QVariant(QStringLiteral("a")), QVariant(QStringLiteral("a"))));
}

TEST(CommonHelpers, SplitTrailingNumber)
{
    struct Case
    {
        QString name;
        QString rest;
        int64_t number;
    };
    // At most two trailing digits are taken, so 123 splits into 1 and 23. A leading zero is lost,
    // so joining the parts of "Task 05" does not rebuild the name. With no trailing digit the name
    // stays whole and the number is set to 0.
    const Case cases[] = {
        { "Task 15", "Task ", 15 }, { "Task 05", "Task ", 5 }, { "Task 7", "Task ", 7 }, { "Task 123", "Task 1", 23 },
        { "Task A", "Task A", 0 }, { "Task \u0663", "Task ", 3 }, // Arabic-Indic three
    };
    for (const Case& c : cases) {
        int64_t number = -1;
        EXPECT_EQ(splitTrailingNumber(c.name, &number), c.rest) << c.name.toStdString();
        EXPECT_EQ(number, c.number) << c.name.toStdString();
    }
    int64_t untouched = -1;
    EXPECT_EQ(splitTrailingNumber(QStringLiteral("A1"), &untouched), QStringLiteral("A1"));
    // Here the number is not written at all, unlike the case without digits, so callers must
    // initialize it first.
    EXPECT_EQ(untouched, -1);
    EXPECT_EQ(splitTrailingNumber(QStringLiteral("Task 1"), nullptr), QStringLiteral("Task "));
}

TEST(CommonHelpers, SchedulingOptionsMenu)
{
    QList<qint64> chosen;
    // The action captures the list by reference, so the list must outlive the menus that hold the
    // action.
    const PLMenuAction action = [&chosen](const PLMenuItemDescription& item) { chosen.append(item.tag); };
    // Kind 0 gives no menu at all, while the other unsupported kinds below give an empty one;
    // callers have to handle both.
    EXPECT_EQ(schedulingOptionsMenu(0, action), nullptr);
    for (int32_t kind : { 5, 11, -1 }) {
        const auto menu = schedulingOptionsMenu(kind, action);
        ASSERT_TRUE(menu) << kind;
        EXPECT_TRUE(menu->isEmpty()) << kind;
    }

    // Each pair is a kind and its number of options, not counting the section title at index 0.
    const std::pair<int32_t, int> sizes[]
        = { { 1, 3 }, { 2, 3 }, { 3, 2 }, { 4, 2 }, { 6, 2 }, { 7, 2 }, { 8, 2 }, { 9, 2 }, { 10, 2 } };
    for (const auto& [kind, items] : sizes) {
        const auto menu = schedulingOptionsMenu(kind, action);
        ASSERT_TRUE(menu);
        EXPECT_TRUE(menu->title().isEmpty());
        ASSERT_EQ(menu->count(), items + 1) << kind;
        EXPECT_TRUE(menu->itemAt(0).isSectionTitle());
        for (int i = 1; i <= items; ++i) {
            // Because the title takes index 0, an option's tag equals its index and counts from 1.
            EXPECT_EQ(menu->itemAt(i).tag, i);
            EXPECT_TRUE(menu->itemAt(i).keyEquivalent.isEmpty());
            EXPECT_FALSE(menu->itemAt(i).title.isEmpty());
        }
    }
    const auto added = schedulingOptionsMenu(1, action);
    const QString table = QStringLiteral("PLSchedulingMessages");
    EXPECT_EQ(added->itemAt(0).title, PLLocalizedString(table, QStringLiteral("PLResourceAddedTitle")));
    EXPECT_EQ(added->itemAt(3).title, PLLocalizedString(table, QStringLiteral("PLResourceAddedOption3")));
    EXPECT_TRUE(added->performActionForItemAtIndex(3));
    // Choosing the item ran the action exactly once and passed the item's own tag. Building the
    // earlier menus triggered nothing.
    EXPECT_EQ(chosen, QList<qint64> { 3 });
    // Task and assignment work changes share the options but not the title.
    EXPECT_NE(schedulingOptionsMenu(6, action)->itemAt(0).title, schedulingOptionsMenu(10, action)->itemAt(0).title);
    EXPECT_EQ(schedulingOptionsMenu(6, action)->itemAt(1).title, schedulingOptionsMenu(10, action)->itemAt(1).title);
}

TEST(CommonHelpers, TemplatePathsDateRecordsAndIdentifiers)
{
    // Checks just the beginning and end of the path, which leaves room for further folders between
    // Templates and the file name.
    const QString standard = templatePathForName(QStringLiteral("PLTemplateSoftware"));
    EXPECT_TRUE(standard.startsWith(applicationResourcePath() + QStringLiteral("/Templates/")));
    EXPECT_TRUE(standard.endsWith(QStringLiteral("/PLTemplateSoftware.plt6")));
    // A name that is not a built-in template resolves directly inside the user's templates folder
    // with the same extension.
    const QString own = templatePathForName(QStringLiteral("My Plan"));
    EXPECT_EQ(own, userTemplatesFolderPath() + QStringLiteral("/My Plan.plt6"));

    PLDateData dates;
    dates.start = 1;
    dates.finish = 2;
    dates.duration = 3;
    dates.splitDuration = 4;
    dates.constraintType = PLConstraintType::StartNoLaterThan;
    dates.constraintDate = dates.earlyStart = dates.lateStart = dates.earlyFinish = dates.lateFinish = 6;
    dates.durationEnumerated = true;
    PLDateData copy;
    // The destination comes first and the source second. Copying has to precede the reset below,
    // which clears the source in place.
    copyCalcDates(copy, dates);
    EXPECT_EQ(copy.start, 1);
    EXPECT_EQ(copy.lateFinish, 6);
    EXPECT_TRUE(copy.durationEnumerated);
    resetCalcDates(dates);
    for (PLDateTime value : { dates.start, dates.finish, dates.constraintDate, dates.earlyStart, dates.lateStart,
             dates.earlyFinish, dates.lateFinish })
        EXPECT_EQ(value, PLNoDate);
    EXPECT_EQ(dates.duration, 0);
    EXPECT_EQ(dates.splitDuration, 0);
    // A reset constraint becomes AsSoonAsPossible, which goes with the constraint date being
    // cleared to PLNoDate.
    EXPECT_EQ(dates.constraintType, PLConstraintType::AsSoonAsPossible);
    EXPECT_FALSE(dates.durationEnumerated);

    const QString uuid = newUUIDString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(uuid)
                    .hasMatch())
        << uuid.toStdString();
    EXPECT_NE(uuid, newUUIDString());
    // A random (version 4) UUID of the standard variant, whose digits read back to the same UUID.
    const QUuid parsed = QUuid::fromString(uuid);
    EXPECT_EQ(parsed.version(), QUuid::Random);
    EXPECT_EQ(parsed.variant(), QUuid::DCE);
    // Qt writes the digits in lower case, so they are raised to upper case before the comparison.
    EXPECT_EQ(parsed.toString(QUuid::WithoutBraces).toUpper(), uuid);
    EXPECT_EQ(decodedValuePassThrough(-7), -7);
    EXPECT_EQ(encodedValuePassThrough(42), 42);
}

TEST(CommonHelpers, FlipsShadows)
{
    QTextCharFormat format;
    format.setProperty(PLShadowTextProperty, QVariant::fromValue(PLShadow { QSizeF(2, -3), 1, Qt::black }));
    flipShadowInAttributes(format);
    // Flipping negates the vertical offset, -3 to 3, and leaves the horizontal 2 alone.
    EXPECT_EQ(format.property(PLShadowTextProperty).value<PLShadow>().offset, QSizeF(2, 3));

    QTextCharFormat other;
    other.setProperty(PLShadowTextProperty, QStringLiteral("not a shadow"));
    flipShadowInAttributes(other);
    // A value of another type under the same property must pass through unchanged rather than be
    // replaced by a default shadow.
    EXPECT_EQ(other.property(PLShadowTextProperty).toString(), QStringLiteral("not a shadow"));

    QTextDocument document;
    QTextCursor cursor(&document);
    // The format was already flipped above, so the text goes in with offset (2, 3). One flip of
    // the document brings back (2, -3); a second visit to the same text would undo it.
    cursor.insertText(QStringLiteral("ab"), format);
    flipShadowInAttributedString(document);
    QTextCursor first(&document);
    // charFormat describes the character before the cursor, so position 1 reads the format of the
    // first letter.
    first.setPosition(1);
    EXPECT_EQ(first.charFormat().property(PLShadowTextProperty).value<PLShadow>().offset, QSizeF(2, -3));
}
