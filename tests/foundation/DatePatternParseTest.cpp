#include "foundation/PLDatePatternFormatter.h"
#include "foundation/PLLocaleDictionary.h"

#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace {

// What ICU's lenient SimpleDateFormat reads from the whole text, in UTC and the proleptic Gregorian calendar.
std::optional<PLDateTime> icuLenientParse(const char* localeName, const QString& pattern, const QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(localeName);
    icu::SimpleDateFormat format(icu::UnicodeString(pattern.utf16(), int32_t(pattern.size())), locale, status);
    if (U_FAILURE(status))
        return std::nullopt;
    auto* calendar = new icu::GregorianCalendar(icu::TimeZone::getGMT()->clone(), locale, status);
    // Proleptic, as our dates are: no Julian calendar before 1582.
    calendar->setGregorianChange(U_DATE_MIN, status);
    format.adoptCalendar(calendar);
    format.setLenient(true);
    const icu::UnicodeString input(text.utf16(), int32_t(text.size()));
    icu::ParsePosition position(0);
    const UDate date = format.parse(input, position);
    if (U_FAILURE(status) || position.getErrorIndex() >= 0 || position.getIndex() != input.length())
        return std::nullopt;
    return dateTimeFromNSDate(QDateTime::fromMSecsSinceEpoch(qint64(std::floor(date)), QTimeZone::utc()));
}

struct ParseCase
{
    const char* locale;
    const char* pattern; // empty: the locale dictionary's long date pattern
    const char* text;
    bool parses;
};

// Our lenient reading of the editing patterns agrees with ICU's, for well-formed texts and for the lenient
// ones: other separators, fewer digits, values that carry over, AM/PM in another case, two-digit years.
TEST(DatePatternParse, AgreesWithIcuLenientParsing)
{
    const ParseCase cases[] = {
        { "en_US", "", "05/12/2024 02:30 PM", true },
        { "en_US", "", "5/12/2024 2:30 pm", true },
        { "en_US", "", "05-12-2024 02:30 AM", true },
        { "en_US", "", "05/12/2024 12:15 AM", true },
        { "en_US", "", "05/12/2024 12:15 PM", true },
        { "en_US", "", "02/30/2024 11:59 PM", true },
        { "en_US", "", "13/01/2024 09:00 AM", true },
        { "en_US", "", "05/12/2024 02:30", false },
        { "en_US", "", "05/12/2024 02:30 XM", false },
        { "en_US", "h:mm a", "7:45 PM", true },
        { "en_US", "M/d/yy", "3/4/24", true },
        { "en_US", "M/d/yy", "3/4/97", true },
        { "de_DE", "", "12.05.2024 14:30", true },
        { "de_DE", "", "1.1.2024 0:00", true },
        { "de_DE", "", "32.01.2024 10:00", true },
        { "de_DE", "", "12.05.2024 24:00", true },
        { "de_DE", "", "12/05/2024 14:30", true },
        { "de_DE", "", "12.05.2024  14:30", true },
        { "de_DE", "", "00.03.2024 08:00", true },
        { "de_DE", "", "12.05.2024", false },
        { "de_DE", "", "ab.05.2024 14:30", false },
        { "de_DE", "d.M.yy", "29.2.24", true },
        { "fr_FR", "", "12/05/2024 14:30", true },
        { "fr_FR", "", "29/02/2023 08:05", true },
        { "fr_FR", "", "31/12/2024 23:59", true },
        { "ja_JP", "", "2024/05/12 14:30", true },
        { "ja_JP", "", "2024/5/1 9:05", true },
        { "ja_JP", "", "2024/12/31 23:60", true },
    };
    const PLDateParseOptions options;
    for (const ParseCase& c : cases) {
        const PLLocaleDictionary dictionary = buildLocaleDictionary(QLocale(QString::fromLatin1(c.locale)));
        const QString pattern = *c.pattern ? QString::fromLatin1(c.pattern) : dictionary.longDateFormatString();
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(std::string(c.locale) + " " + pattern.toStdString() + " \"" + c.text + "\"");
        const auto ours = PLDatePatternFormatter(pattern).parse(text, dictionary, options);
        const auto icu = icuLenientParse(c.locale, pattern, text);
        EXPECT_EQ(ours.has_value(), c.parses);
        EXPECT_EQ(icu.has_value(), c.parses);
        if (ours && icu) {
            EXPECT_EQ(debugStringFromDateTime(*ours), debugStringFromDateTime(*icu));
        }
    }
}

// A year of one or two digits is a short year in every year field, placed within 80 years before and 20
// after now; three or more digits are the year as written. (ICU reads two digits in "yyyy" as the year 24.)
TEST(DatePatternParse, ShortYearsInEveryYearField)
{
    const PLLocaleDictionary dictionary = buildLocaleDictionary(QLocale(QStringLiteral("en_US")));
    PLDateParseOptions options;
    options.now = dateTimeFromYearMonthDay(2026, 12, 16);
    const struct
    {
        const char* pattern;
        const char* text;
        int year;
    } cases[] = {
        { "MM/dd/yyyy", "08/29/06", 2006 },
        { "MM/dd/yyyy", "8/29/6", 2006 },
        { "MM/dd/yyyy", "8/29/46", 1946 },
        { "MM/dd/yyyy", "8/29/45", 2045 },
        { "MM/dd/yyyy", "8/29/99", 1999 },
        { "MM/dd/yyyy", "8/29/00", 2000 },
        { "MM/dd/yyyy", "8/29/006", 6 },
        { "MM/dd/yyyy", "8/29/0006", 6 },
        { "MM/dd/yyyy", "8/29/2006", 2006 },
        { "MM/dd/yyyy", "8/29/12345", 12345 },
        { "M/d/yy", "8/29/6", 2006 },
        { "M/d/yy", "8/29/106", 106 },
        { "y-MM-dd", "40-01-31", 2040 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + c.text);
        const auto read = PLDatePatternFormatter(QString::fromLatin1(c.pattern))
                              .parse(QString::fromLatin1(c.text), dictionary, options);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(yearOfDateTime(*read), c.year);
    }
}

// The date part of an editing pattern: what precedes its hours, without the separators before them.
TEST(DatePatternParse, DatePartOfPattern)
{
    const std::pair<const char*, const char*> cases[] = { { "MM/dd/yyyy hh:mm a", "MM/dd/yyyy" },
        { "dd.MM.yyyy HH:mm", "dd.MM.yyyy" }, { "yyyy/MM/dd, k:mm", "yyyy/MM/dd" }, { "dd/MM/yyyy", "dd/MM/yyyy" },
        { "'the' d. 'hour' K", "'the' d. 'hour'" }, { "HH:mm", "" } };
    for (const auto& [pattern, date] : cases)
        EXPECT_EQ(PLDatePatternFormatter::datePartOfPattern(QString::fromLatin1(pattern)), QString::fromLatin1(date))
            << pattern;
}

// Formatting a date with an editing pattern and reading the text back gives the date, in every locale.
TEST(DatePatternParse, ReadsBackWhatItFormats)
{
    const PLDateTime dates[]
        = { dateTimeFromYearMonthDay(2024, 5, 12) + 14 * 60 + 30, dateTimeFromYearMonthDay(1999, 12, 31) + 23 * 60 + 59,
              dateTimeFromYearMonthDay(2024, 2, 29), dateTimeFromYearMonthDay(2030, 1, 1) + 12 * 60 };
    for (const char* name : { "en_US", "de_DE", "fr_FR", "ja_JP", "en_GB", "ko_KR" }) {
        const PLLocaleDictionary dictionary = buildLocaleDictionary(QLocale(QString::fromLatin1(name)));
        const PLDatePatternFormatter formatter(dictionary.longDateFormatString());
        for (const PLDateTime date : dates) {
            const QString text = formatter.format(date, dictionary);
            SCOPED_TRACE(std::string(name) + " " + text.toStdString());
            const auto parsed = formatter.parse(text, dictionary);
            ASSERT_TRUE(parsed.has_value());
            EXPECT_EQ(*parsed, date);
        }
    }
}

// Strict reading refuses values outside their field's range instead of carrying them over; fields the
// pattern leaves out come from the base.
TEST(DatePatternParse, StrictReadingAndBase)
{
    PLLocaleDictionary dictionary = buildLocaleDictionary(QLocale(QStringLiteral("de_DE")));
    PLDateParseOptions strict;
    strict.lenient = false;
    strict.base = dateTimeFromYearMonthDay(2024, 5, 12);
    const PLDatePatternFormatter time(QStringLiteral("HH:mm"));
    EXPECT_EQ(time.parse(QStringLiteral("14:30"), dictionary, strict), strict.base + 14 * 60 + 30);
    EXPECT_FALSE(time.parse(QStringLiteral("24:00"), dictionary, strict).has_value());
    EXPECT_FALSE(time.parse(QStringLiteral("10:60"), dictionary, strict).has_value());
    EXPECT_FALSE(PLDatePatternFormatter(QStringLiteral("dd.MM.yyyy"))
                     .parse(QStringLiteral("30.02.2024"), dictionary, strict)
                     .has_value());
    EXPECT_FALSE(time.parse(QString(), dictionary).has_value());
}

} // namespace
