/*
 * Checks the conversion between minute-based date values and text, and the locale dictionary that
 * supplies names, patterns and conventions for it. A calendar format made of % specifiers drives
 * both directions, with a separate reader for times of day; date patterns such as dd.MM.yyyy are
 * translated into such formats first. Most tests pass a fixed English dictionary so that installed
 * locale data cannot change the outcome. The last ones use the shared dictionary, which is
 * replaced as a whole on a rebuild while readers keep the snapshot they hold.
 */
#include "foundation/PLCalendarFormat.h"
#include "foundation/PLLocaleDictionary.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Adds the time in minutes to midnight of the day. The sums are not range checked, so callers pass
// real times.
constexpr PLDateTime at(int64_t year, int64_t month, int64_t day, int64_t hour = 0, int64_t minute = 0)
{
    return dateTimeFromYearMonthDay(year, month, day) + hour * 60 + minute;
}

// English names and designations written out, so that the tests do not depend on the installed locale data.
PLLocaleDictionary englishDictionary()
{
    PLLocaleDictionary dictionary;
    dictionary.setAmDesignation(QStringLiteral("AM"));
    dictionary.setPmDesignation(QStringLiteral("PM"));
    // The order matters: a weekday number is used as an index, and 0 is Sunday. Month lists start
    // with January in the same way.
    dictionary.setWeekDayNameArray({ "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" });
    dictionary.setShortWeekDayNameArray({ "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" });
    dictionary.setMonthNameArray({ "January", "February", "March", "April", "May", "June", "July", "August",
        "September", "October", "November", "December" });
    dictionary.setShortMonthNameArray(
        { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" });
    // These are date patterns, in which MM is the month and mm the minute. They use a different
    // notation from the % formats passed in the tests.
    dictionary.setShortDateFormatString(QStringLiteral("dd.MM.yyyy"));
    dictionary.setTimeFormatString(QStringLiteral("HH:mm"));
    return dictionary;
}

// Every test gets its own fixture object and so its own dictionary; tests that need changed
// entries modify a copy.
class CalendarFormatTest : public testing::Test
{
protected:
    QString format(PLDateTime t, const char* format) const
    {
        return stringFromDateTime(t, QString::fromUtf8(format), &m_english);
    }
    PLDateTime parse(const char* text, const char* format) const
    {
        return dateTimeFromString(QString::fromUtf8(text), QString::fromUtf8(format), &m_english);
    }
    // Goes to the reader for times of day, which answers in minutes since midnight and uses -1 for
    // no time, where parse above answers with PLNoDate.
    int64_t parseTime(const char* text, const char* format) const
    {
        return strictDateTimeFromString(QString::fromUtf8(text), QString::fromUtf8(format), &m_english);
    }

    PLLocaleDictionary m_english = englishDictionary();
};

} // namespace

TEST_F(CalendarFormatTest, FormatterSpecifiers)
{
    struct Case
    {
        PLDateTime t;
        const char* format;
        const char* expected;
    };
    // Value 0 is midnight on Saturday 1 January 2000. Values hold whole minutes, so seconds and
    // their fractions come out as zeros. The prefix 1 removes the leading zero from hours, minutes
    // and seconds but not from the day: %1d still gives "04". On the twelve-hour clock the
    // midnight hour is written "00" and not "12". Years above 9999 are held at 9999, which makes
    // %y "99".
    const Case cases[] = {
        { 0, "%a %d-%M-%Y %H:%m:%S", "Sat 01-01-2000 00:00:00" },
        { 0, "%Y-%M-%dT%H:%m:%S", "2000-01-01T00:00:00" },
        // %M is the month, %m the minute.
        { at(2025, 7, 4, 9, 5), "%M/%m", "07/05" },
        { at(2025, 7, 4, 9, 5), "%e|%1H|%1m|%1S|%1d", "04|9|5|0|04" },
        { at(2025, 7, 4, 0, 30), "%I", "00" },
        { at(2025, 7, 4, 12, 30), "%I", "12" },
        { at(2025, 7, 4, 13, 5), "%I %1I", "01 1" },
        { at(2025, 7, 4, 11, 59), "%p", "AM" },
        { at(2025, 7, 4, 12, 0), "%p", "PM" },
        { at(2005, 3, 1), "%y", "05" },
        { at(12345, 3, 1), "%Y %y", "9999 99" },
        { at(2025, 2, 1), "%j", "032" },
        { at(2024, 12, 31), "%j", "366" },
        { at(2025, 2, 1, 8, 7), "%S.%F", "00.000" },
        { at(2025, 3, 3), "%A %B %b %w", "Monday March Mar 1" },
        { at(2025, 3, 3), "100%% %q|", "100% |" }, // a letter outside the table writes nothing
        { at(2025, 3, 3), "%d%", "03" }, // nor does a % at the end
        { at(2025, 3, 3, 14, 7), "%R|%r", "14:07|02:07:00 PM" },
        { at(2025, 3, 3, 14, 7), "%x|%X|%c", "03.03.2025|14:07|14:07 03.03.2025" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(format(c.t, c.format), QString::fromUtf8(c.expected)) << c.format;
}

TEST_F(CalendarFormatTest, FormatterFallbacksAndMarkers)
{
    // Values that are no date give an empty text instead of a made-up date.
    EXPECT_EQ(format(PLNoDate, "%Y"), QString());
    EXPECT_EQ(format(INT64_MAX, "%Y"), QString());
    // A null format is the short date format; an empty one gives nothing.
    EXPECT_EQ(stringFromDateTime(at(2025, 3, 4), QString(), &m_english), QStringLiteral("04.03.2025"));
    // QStringLiteral("") is empty but not null, and this difference alone decides between no
    // output and the default format.
    EXPECT_EQ(stringFromDateTime(at(2025, 3, 4), QStringLiteral(""), &m_english), QString());

    // Without names the numbers stand in; without designations "am" and "pm".
    const PLLocaleDictionary bare;
    // 1 March 2025 is a Saturday, so the weekday is written as 6 and the month as 03, in the short
    // and the long form alike.
    EXPECT_EQ(stringFromDateTime(at(2025, 3, 1, 13), QStringLiteral("%a %A %b %B %p"), &bare),
        QStringLiteral("6 6 03 03 pm"));
    EXPECT_EQ(stringFromDateTime(at(2025, 3, 1, 1), QStringLiteral("%p"), &bare), QStringLiteral("am"));

    // Long results are written whole.
    const QString longFormat = QStringLiteral("%Y").repeated(700);
    // The result has 2800 characters, far more than a usual date text, and must not be cut.
    EXPECT_EQ(stringFromDateTime(at(2025, 1, 1), longFormat, &m_english), QStringLiteral("2025").repeated(700));
    EXPECT_EQ(format(at(2025, 1, 1), "%B").size(), 7);

    // A pattern holding a % stays literal text and cannot expand itself.
    PLLocaleDictionary selfReferring = m_english;
    // The quoted %x is literal text, so translating the pattern has to double its %. Otherwise %x
    // would expand to a format containing %x again, without end. The d outside the quotes still
    // becomes the day, "09".
    selfReferring.setShortDateFormatString(QStringLiteral("'%x' d"));
    EXPECT_EQ(stringFromDateTime(at(2025, 1, 9), QStringLiteral("%x"), &selfReferring), QStringLiteral("%x 09"));
}

TEST_F(CalendarFormatTest, ParsesDatesAndTimes)
{
    struct Case
    {
        const char* text;
        const char* format;
        PLDateTime expected;
    };
    // Fields the format does not read keep their first value: year 1, month 1, day 1, midnight.
    // That is why the empty format gives 1 January of year 1 and "2025-3" the first of March. %Y
    // takes two digits literally as the year 99, while %y places them in a century. Names match in
    // any case, but an unknown name or a day the month does not have makes the whole text no date.
    const Case cases[] = {
        { "31.12.99", "%d.%M.%y", at(1999, 12, 31) },
        { "31.12.99", "%d.%M.%Y", at(99, 12, 31) },
        { "29.02.2025", "%d.%M.%Y", PLNoDate },
        { "29.02.2024", "%d.%M.%Y", at(2024, 2, 29) },
        { "5.1.2025 9:05", "%d.%M.%Y %H:%m", at(2025, 1, 5, 9, 5) },
        // Literal mismatches are logged and passed over.
        { "01-01-2000", "%d.%M.%Y", at(2000, 1, 1) },
        // White space in the format passes over spaces and commas.
        { "Monday,  3 March,2025", "%A %d %B %Y", at(2025, 3, 3) },
        { "3 mar 2025", "%d %b %Y", at(2025, 3, 3) },
        { "3 Foo 2025", "%d %b %Y", PLNoDate },
        { "2025 3", "%Y %w", PLNoDate },
        // %1 marks a number without a leading zero; the reader takes one or two digits either way.
        { "2025-3 9:05", "%Y-%1M %1H:%1m", at(2025, 3, 1, 9, 5) },
        // An empty format reads nothing.
        { "whatever", "", at(1, 1, 1) },
        { "", "%Y", PLNoDate },
        { "05% 2025", "%d%% %Y", at(2025, 1, 5) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse(c.text, c.format), c.expected) << c.text << " with " << c.format;
}

TEST_F(CalendarFormatTest, ParserYearWindowAndRanges)
{
    struct Case
    {
        const char* text;
        PLDateTime expected;
    };
    // Two-digit years from 70 upwards belong to the 1900s and those up to 69 to the 2000s; a
    // single digit 1 gives 2001. Day, month, hour and minute are range checked, so 24:00 is
    // refused here, unlike in the reader for times of day.
    const Case cases[] = {
        { "01.01.69 00:00", at(2069, 1, 1) },
        { "01.01.70 00:00", at(1970, 1, 1) },
        { "01.01.00 00:00", at(2000, 1, 1) },
        { "01.01.1 23:59", at(2001, 1, 1, 23, 59) },
        { "13.01.25 00:00", at(2025, 1, 13) },
        { "00.01.25 00:00", PLNoDate },
        { "01.13.25 00:00", PLNoDate },
        { "01.00.25 00:00", PLNoDate },
        { "01.01.25 24:00", PLNoDate },
        { "01.01.25 00:60", PLNoDate },
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse(c.text, "%d.%M.%y %H:%m"), c.expected) << c.text;

    // The reader stops at year 5000 and refuses year 0, although the formatter writes years up to
    // 9999.
    EXPECT_EQ(parse("5000-12-31", "%Y-%M-%d"), at(5000, 12, 31));
    EXPECT_EQ(parse("5001-01-01", "%Y-%M-%d"), PLNoDate);
    EXPECT_EQ(parse("0000-01-01", "%Y-%M-%d"), PLNoDate);
    // Digits beyond a field's width belong to the next field.
    EXPECT_EQ(parse("20250304", "%Y%M%d"), at(2025, 3, 4));
}

TEST_F(CalendarFormatTest, ParserTwelveHourClock)
{
    struct Case
    {
        const char* text;
        PLDateTime expected;
    };
    // 12 PM stays 12 and 12 AM becomes 0, while other PM hours gain 12: 1:15 PM is 13:15. An hour
    // of 13 is refused with either designation, because it does not exist on this clock.
    const Case cases[] = {
        { "04.03.2025 12:15 PM", at(2025, 3, 4, 12, 15) },
        { "04.03.2025 12:15 AM", at(2025, 3, 4, 0, 15) }, // midnight hour, not noon
        { "04.03.2025 01:15 PM", at(2025, 3, 4, 13, 15) },
        { "04.03.2025 1:15 pm", at(2025, 3, 4, 13, 15) },
        { "04.03.2025 11:59 AM", at(2025, 3, 4, 11, 59) },
        { "04.03.2025 13:15 PM", PLNoDate },
        { "04.03.2025 13:15 AM", PLNoDate },
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse(c.text, "%d.%M.%Y %I:%m %p"), c.expected) << c.text;
    // The designation may follow the minutes directly; the digits end where the letters begin.
    EXPECT_EQ(parse("04.03.2025 1:15PM", "%d.%M.%Y %I:%m%p"), at(2025, 3, 4, 13, 15));
}

TEST_F(CalendarFormatTest, ParserDayOfYearAndComposedSpecifiers)
{
    // A day of the year places the date within its year.
    EXPECT_EQ(parse("2025-032", "%Y-%j"), at(2025, 2, 1));
    EXPECT_EQ(parse("2024-366", "%Y-%j"), at(2024, 12, 31));
    EXPECT_EQ(parse("2025-366", "%Y-%j"), PLNoDate);
    EXPECT_EQ(parse("2025-000", "%Y-%j"), PLNoDate);

    EXPECT_EQ(parse("04.03.2025", "%x"), at(2025, 3, 4));
    EXPECT_EQ(parse("14:07 04.03.2025", "%c"), at(2025, 3, 4, 14, 7));
    // Only a time is read, so the date keeps its first values and the result lies on 1 January of
    // year 1.
    EXPECT_EQ(parse("02:07:00 PM", "%r"), at(1, 1, 1, 14, 7));
    EXPECT_EQ(dateTimeFromString(QStringLiteral("04.03.2025"), QString(), &m_english), at(2025, 3, 4));
    // The doubled % must stay a literal: only the first %x is expanded, and the second is compared
    // as plain text.
    EXPECT_EQ(parse("04.03.2025 %x", "%x %%x"), at(2025, 3, 4));

    // Without patterns the composed specifiers fall back to fixed formats.
    const PLLocaleDictionary bare;
    // This proves the order of the fallback fields, year first, and not their separators, since
    // differing literals are passed over.
    EXPECT_EQ(
        dateTimeFromString(QStringLiteral("25-03-04 14-07-00"), QStringLiteral("%x %X"), &bare), at(2025, 3, 4, 14, 7));
}

TEST_F(CalendarFormatTest, DateOrderFollowsTheDictionary)
{
    // Both dictionaries are copies that differ only in the pattern. The digits 03 and 04 then mean
    // 4 March in the American order and 3 April in the fixture's order.
    PLLocaleDictionary american = m_english;
    american.setShortDateFormatString(QStringLiteral("MM/dd/yyyy"));
    PLLocaleDictionary japanese = m_english;
    japanese.setShortDateFormatString(QStringLiteral("yyyy/MM/dd"));

    EXPECT_EQ(dateTimeFromString(QStringLiteral("03/04/2025"), QString(), &american), at(2025, 3, 4));
    EXPECT_EQ(dateTimeFromString(QStringLiteral("03.04.2025"), QString(), &m_english), at(2025, 4, 3));
    EXPECT_EQ(dateTimeFromString(QStringLiteral("2025/04/03"), QString(), &japanese), at(2025, 4, 3));
    EXPECT_EQ(stringFromDateTime(at(2025, 4, 3), QString(), &american), QStringLiteral("04/03/2025"));
    EXPECT_EQ(stringFromDateTime(at(2025, 4, 3), QString(), &japanese), QStringLiteral("2025/04/03"));
}

TEST_F(CalendarFormatTest, NamesOfAnyLengthAreMatchedWhole)
{
    // Runs of letters are not cut at a fixed size: a long name matches and a long word fails cleanly.
    PLLocaleDictionary longNames = m_english;
    // The list is edited as a copy and has to be set again to take effect. Index 7 is August.
    QStringList months = longNames.monthNameArray();
    months[7] = QStringLiteral("Augustusmonthofthelongsummerholidays");
    longNames.setMonthNameArray(months);
    EXPECT_EQ(dateTimeFromString(QStringLiteral("9 Augustusmonthofthelongsummerholidays 2025"),
                  QStringLiteral("%d %B %Y"), &longNames),
        at(2025, 8, 9));
    // A run of 300 letters must be read to its end and then fail as an unknown month, without
    // leaving a part of it for the year.
    EXPECT_EQ(parse(QString(QStringLiteral("9 ") + QString(300, u'x') + QStringLiteral(" 2025")).toUtf8().constData(),
                  "%d %B %Y"),
        PLNoDate);
    // The accented letter belongs to the word, so the name as a whole is unknown to the English
    // dictionary.
    EXPECT_EQ(parse("9 Août 2025", "%d %B %Y"), PLNoDate);
}

TEST_F(CalendarFormatTest, FormatAndParseRoundTrip)
{
    // The last format has no separators and works only because the fields have fixed widths. The
    // third writes hours without a leading zero and depends on the reader taking one or two
    // digits.
    const char* formats[] = { "%d.%M.%Y %H:%m", "%B %d, %Y %I:%m %p", "%a %b %e %Y %1I:%m%p", "%Y%M%d%H%m" };
    for (const char* f : formats) {
        // The step is 3 days, 1 hour and 37 minutes, so date and time of day both change each
        // round. The range covers two turns of the year and the leap year 2000.
        for (PLDateTime t = at(1999, 12, 30, 0, 7); t < at(2001, 3, 2); t += 1440 * 3 + 97) {
            const QString text = format(t, f);
            ASSERT_EQ(parse(text.toUtf8().constData(), f), t) << text.toStdString() << " with " << f;
        }
    }
}

TEST_F(CalendarFormatTest, TimeOfDayParser)
{
    struct Case
    {
        const char* text;
        const char* format;
        int64_t expected;
    };
    // Results are plain sums of hours times 60 plus minutes: 12:15 PM is 735, 12:15 AM is 15, and
    // 25:99 gives 1500 + 99 = 1599. An empty text gives -1, but an empty format reads nothing and
    // gives 0. In "08 ,30" the comma stops the reading of minutes, which leaves 480.
    const Case cases[] = {
        { "08:30:00", nullptr, 510 },
        { "", nullptr, -1 },
        { "08:30", "", 0 },
        { "12:15 PM", "%I:%m %p", 735 },
        { "12:15 AM", "%I:%m %p", 15 },
        { "01:15 PM", "%I:%m %p", 795 },
        { "01:15 am", "%I:%m %p", 75 },
        { "8:05", "%H:%m", 485 },
        { " 08:05", "%H:%m", 485 },
        { "24:00", "%H:%m", 1440 },
        // Not range checked.
        { "25:99", "%H:%m", 1599 },
        // White space passes over white space only, not commas.
        { "08 ,30", "%H %m", 480 },
        { "08   30", "%H %m", 510 },
        { "10%30", "%H%%%m", 630 },
        { "7:5", "%1H:%1m", 425 },
    };
    for (const Case& c : cases) {
        // A null pointer in the table becomes a null string, which selects the default format; ""
        // stays an empty format with a different result.
        const QString format = c.format ? QString::fromUtf8(c.format) : QString();
        EXPECT_EQ(strictDateTimeFromString(QString::fromUtf8(c.text), format, &m_english), c.expected)
            << c.text << " with " << (c.format ? c.format : "(null)");
    }

    // A format with a specifier of dates is the caller's mistake: logged, answered as no time, never thrown.
    LogCapture log;
    // Weekday and month have no place in a time of day, so both calls give -1. The count below
    // expects one log entry for each of them, which is why the capture begins only after the table
    // has run.
    EXPECT_EQ(parseTime("08:30", "%H:%w"), -1);
    EXPECT_EQ(parseTime("08:30", "%H:%M"), -1);
    EXPECT_EQ(log.count(QStringLiteral("Soft assertion")), 2);
}

TEST(CalendarFormatPatterns, SystemPatternsBecomeCalendarFormats)
{
    struct Case
    {
        const char* pattern;
        const char* format;
    };
    // Single and double letters for day and month both give the padded specifier, but a single h
    // or H gives %1I or %1H. Quoted text is copied without its quotes, and two apostrophes stand
    // for one. A literal % is doubled so that it cannot start a specifier, and the era letter G is
    // left out.
    const Case cases[] = {
        { "dd.MM.yyyy", "%d.%M.%Y" },
        { "MM/dd/yyyy", "%M/%d/%Y" },
        { "yy-M-d", "%y-%M-%d" },
        { "hh:mm a", "%I:%m %p" },
        { "h:mm a", "%1I:%m %p" },
        { "H:mm:ss", "%1H:%m:%S" },
        { "EEEE, MMMM d, y", "%A, %B %d, %Y" },
        { "EEE d MMM", "%a %d %b" },
        { "D", "%j" },
        { "d 'de' MMMM", "%d de %B" },
        { "h 'o''clock'", "%1I o'clock" },
        { "''d", "'%d" },
        { "100%", "100%%" },
        { "G y", " %Y" },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(calendarFormatFromDatePattern(QString::fromUtf8(c.pattern)), QString::fromUtf8(c.format))
            << c.pattern;
}

TEST(LocaleDictionary, DateOrderCodes)
{
    EXPECT_EQ(dateOrderString(0), QStringLiteral("MDY"));
    EXPECT_EQ(dateOrderString(1), QStringLiteral("DMY"));
    EXPECT_EQ(dateOrderString(2), QStringLiteral("YMD"));
    // Unknown codes and unknown texts both fall back to day, month, year, so a bad stored setting
    // still gives a usable order.
    EXPECT_EQ(dateOrderString(7), QStringLiteral("DMY"));
    EXPECT_EQ(dateOrderFromString(QStringLiteral("MDY")), 0);
    EXPECT_EQ(dateOrderFromString(QStringLiteral("DMY")), 1);
    EXPECT_EQ(dateOrderFromString(QStringLiteral("YMD")), 2);
    EXPECT_EQ(dateOrderFromString(QStringLiteral("xyz")), 1);
    EXPECT_EQ(dateOrderFromString(QString()), 1);
}

TEST(LocaleDictionary, BuiltFromLocales)
{
    struct Case
    {
        QLocale::Language language;
        QLocale::Territory territory;
        int32_t order;
        const char* separator;
        int32_t timeFormat;
        const char* shortDate;
        const char* time;
        uint32_t weekStart;
        PLFirstWeekRule firstWeek;
    };
    constexpr PLFirstWeekRule January1 = PLFirstWeekRule::ContainsJanuaryFirst;
    constexpr PLFirstWeekRule FourDays = PLFirstWeekRule::FourDays;
    // Short dates use two digits for day and month and four for the year in every row, so only
    // order and separator differ. Time format 0 goes with the twelve-hour pattern and 1 with the
    // 24-hour one; a week start of 0 is Sunday and 1 is Monday.
    const Case cases[] = {
        { QLocale::English, QLocale::UnitedStates, 0, "/", 0, "MM/dd/yyyy", "hh:mm a", 0, January1 },
        { QLocale::German, QLocale::Germany, 1, ".", 1, "dd.MM.yyyy", "HH:mm", 1, FourDays },
        { QLocale::English, QLocale::UnitedKingdom, 1, "/", 1, "dd/MM/yyyy", "HH:mm", 1, FourDays },
        { QLocale::Japanese, QLocale::Japan, 2, "/", 1, "yyyy/MM/dd", "HH:mm", 0, January1 },
    };
    for (const Case& c : cases) {
        const QLocale locale(c.language, c.territory);
        SCOPED_TRACE(locale.name().toStdString());
        const PLLocaleDictionary dictionary = buildLocaleDictionary(locale);
        EXPECT_EQ(dictionary.dateOrder(), c.order);
        EXPECT_EQ(dictionary.dateSeparator(), QString::fromUtf8(c.separator));
        EXPECT_EQ(dictionary.timeSeparator(), QStringLiteral(":"));
        EXPECT_EQ(dictionary.timeFormat(), c.timeFormat);
        EXPECT_EQ(dictionary.shortDateFormatString(), QString::fromUtf8(c.shortDate));
        EXPECT_EQ(dictionary.timeFormatString(), QString::fromUtf8(c.time));
        // The long pattern is put together from the short date, a space and the time. The
        // placeholder texts checked below follow the same rule.
        EXPECT_EQ(dictionary.longDateFormatString(), QString::fromUtf8(c.shortDate) + u' ' + QString::fromUtf8(c.time));
        EXPECT_EQ(dictionary.weekStartDay(), c.weekStart);
        EXPECT_EQ(dictionary.firstWeekStart(), c.firstWeek);
        EXPECT_FALSE(dictionary.datesHaveTime());
        EXPECT_EQ(dictionary.weekDayNameArray().size(), 7);
        EXPECT_EQ(dictionary.shortWeekDayNameArray().size(), 7);
        EXPECT_EQ(dictionary.veryShortWeekDayNameArray().size(), 7);
        EXPECT_EQ(dictionary.monthNameArray().size(), 12);
        EXPECT_EQ(dictionary.shortMonthNameArray().size(), 12);
        EXPECT_EQ(dictionary.quarterNameArray().size(), 4);
        EXPECT_EQ(dictionary.shortQuarterNameArray().size(), 4);
        EXPECT_FALSE(dictionary.amDesignation().isEmpty());
        EXPECT_TRUE(dictionary.shortDatePlaceholderString().contains(QString::fromUtf8(c.separator)));
        EXPECT_EQ(dictionary.longDatePlaceholderString(),
            dictionary.shortDatePlaceholderString() + u' ' + dictionary.timePlaceholderString());
    }

    const PLLocaleDictionary american = buildLocaleDictionary(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(american.weekDayNameArray().first(), QStringLiteral("Sunday"));
    EXPECT_EQ(american.shortMonthNameArray().at(2), QStringLiteral("Mar"));
    EXPECT_EQ(american.amDesignation(), QStringLiteral("AM"));
    EXPECT_EQ(american.pmDesignation(), QStringLiteral("PM"));
    EXPECT_TRUE(american.timePlaceholderString().endsWith(QStringLiteral("AM/PM")));
    // The built dictionary drives the formatter and the parser.
    EXPECT_EQ(stringFromDateTime(at(2025, 4, 3, 13, 5), QStringLiteral("%c"), &american),
        QStringLiteral("01:05 PM 04/03/2025"));
    EXPECT_EQ(dateTimeFromString(QStringLiteral("04/03/2025"), QString(), &american), at(2025, 4, 3));

    const PLLocaleDictionary german = buildLocaleDictionary(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(
        stringFromDateTime(at(2025, 3, 1), QStringLiteral("%A %d. %B"), &german), QStringLiteral("Samstag 01. März"));
    // The month is written in lower case, so matching has to ignore case for letters outside ASCII
    // too: "märz" must find "März".
    EXPECT_EQ(dateTimeFromString(QStringLiteral("1. märz 2025"), QStringLiteral("%d. %B %Y"), &german), at(2025, 3, 1));
}

TEST(LocaleDictionary, EntriesByKey)
{
    PLLocaleDictionary dictionary = englishDictionary();
    // setValue reports whether the key is known and the value fits. The accepted values are then
    // read through the typed getters, which shows that both ways reach the same entry.
    EXPECT_TRUE(dictionary.setValue(PLWeekStartDay, 1));
    EXPECT_TRUE(dictionary.setValue(PLFirstWeekStart, 2));
    EXPECT_TRUE(dictionary.setValue(PLDatesHaveTime, true));
    EXPECT_TRUE(dictionary.setValue(PLCurrencySymbol, QStringLiteral("€")));
    EXPECT_TRUE(dictionary.setValue(PLShortDateFormatString, QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(dictionary.weekStartDay(), 1u);
    EXPECT_EQ(dictionary.firstWeekStart(), PLFirstWeekRule::Full);
    EXPECT_TRUE(dictionary.datesHaveTime());
    EXPECT_EQ(dictionary.value(PLCurrencySymbol).toString(), QStringLiteral("€"));
    // The calendar format follows a changed pattern.
    EXPECT_EQ(stringFromDateTime(at(2025, 4, 3), QString(), &dictionary), QStringLiteral("2025-04-03"));

    EXPECT_FALSE(dictionary.setValue(QStringLiteral("PLNoSuchKey"), 1));
    // A text that is no number is refused for a numeric entry, just as a single text is refused
    // below where a list of names is needed.
    EXPECT_FALSE(dictionary.setValue(PLWeekStartDay, QStringLiteral("Monday")));
    // A rule number that names no rule is refused and the rule stays.
    EXPECT_FALSE(dictionary.setValue(PLFirstWeekStart, 3));
    EXPECT_FALSE(dictionary.setValue(PLFirstWeekStart, -1));
    EXPECT_EQ(dictionary.firstWeekStart(), PLFirstWeekRule::Full);
    EXPECT_FALSE(dictionary.setValue(PLMonthNameArray, QStringLiteral("January")));
    EXPECT_FALSE(dictionary.value(QStringLiteral("PLNoSuchKey")).isValid());

    const QVariantMap map = dictionary.toVariantMap();
    // The order is still day, month, year although the pattern now starts with the year: they are
    // separate entries, and changing one leaves the other alone.
    EXPECT_EQ(map.value(PLDateOrder).toInt(), PLDateOrderDMY);
    EXPECT_EQ(map.value(PLShortMonthNameArray).toStringList().at(11), QStringLiteral("Dec"));
    EXPECT_EQ(map.value(PLShortDateFormatString).toString(), QStringLiteral("yyyy-MM-dd"));
    EXPECT_FALSE(map.contains(PLQuarterNameArray)); // not set in this dictionary
}

TEST(LocaleDictionary, SharedSnapshotsAreReplacedWhole)
{
    // The shared pointer keeps this snapshot alive through the rebuild below. Until then, repeated
    // calls must return the same object.
    const auto first = sharedLocaleDictionary();
    ASSERT_TRUE(first);
    EXPECT_EQ(sharedLocaleDictionary(), first);
    // The test locale is en_US.
    EXPECT_EQ(first->dateOrder(), PLDateOrderMDY);

    // A project's copy changes only itself.
    PLLocaleDictionary projectCopy = *first;
    projectCopy.setWeekStartDay(3);
    EXPECT_EQ(sharedLocaleDictionary()->weekStartDay(), first->weekStartDay());

    rebuildSharedLocaleDictionary();
    const auto second = sharedLocaleDictionary();
    // Because the first snapshot is still held, its address cannot be used again, so different
    // pointers really mean a new object.
    EXPECT_NE(second, first);
    // The snapshot held before the rebuild stays whole.
    EXPECT_EQ(first->monthNameArray().size(), 12);
    // Without a dictionary argument the shared one is used, here the rebuilt one for en_US.
    EXPECT_EQ(stringFromDateTime(at(2025, 4, 3)), QStringLiteral("04/03/2025"));
}

TEST(LocaleDictionary, ReadersOnOtherThreadsSurviveRebuilds)
{
    // Both flags are atomic because all threads use them at once. The readers only count
    // mismatches, and the total is judged after they have ended.
    std::atomic<bool> stop { false };
    std::atomic<int> wrong { 0 };
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                // The two calls may meet different snapshots. Every rebuild uses the same locale,
                // so the texts must agree whichever snapshot is found.
                if (stringFromDateTime(at(2025, 4, 3, 13, 5), QStringLiteral("%B %d %Y")) != "April 03 2025"
                    || dateTimeFromString(QStringLiteral("04/03/2025")) != at(2025, 4, 3))
                    ++wrong;
            }
        });
    }
    for (int i = 0; i < 30; ++i)
        rebuildSharedLocaleDictionary();
    // Has to come before the joins, as the readers loop until they see it. The joins must finish
    // before the test returns, because the threads refer to its local variables.
    stop = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(wrong.load(), 0);
}
