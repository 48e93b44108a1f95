#include "foundation/PLDateTime.h"
#include "foundation/PLLocaleDictionary.h"
#include "foundation/PLValueScanners.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(ValueScanners, IntegersReadTheLeadingNumber)
{
    struct Case
    {
        const char* text;
        bool read;
        int64_t value;
    };
    const Case cases[] = {
        { "12abc", true, 12 },
        { "  -7", true, -7 },
        { "+3 days", true, 3 },
        { "abc", false, 0 },
        { "", false, 0 },
        { " ", false, 0 },
        // Beyond the range the value stops at the limit, as the scanner answers.
        { "99999999999999999999", true, std::numeric_limits<int64_t>::max() },
    };
    for (const Case& c : cases) {
        int64_t value = 0;
        EXPECT_EQ(scanIntegerValue(QString::fromUtf8(c.text), &value), c.read) << c.text;
        if (c.read) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    EXPECT_FALSE(scanIntegerValue(QString(), nullptr));

    // The range test answers false outside, but the value read is still handed out.
    int64_t value = 0;
    EXPECT_TRUE(scanIntegerInRange(QStringLiteral("2"), &value, 0, 2));
    EXPECT_FALSE(scanIntegerInRange(QStringLiteral("3"), &value, 0, 2));
    EXPECT_EQ(value, 3);
    EXPECT_FALSE(scanIntegerInRange(QStringLiteral("-1"), &value, 0, 2));
    EXPECT_FALSE(scanIntegerInRange(QStringLiteral("x"), &value, 0, 2));
}

TEST(ValueScanners, DoublesReadWithTheLocalesSeparator)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    double value = 0;
    EXPECT_TRUE(scanLocalizedDoubleValue(QStringLiteral("12.5 EUR"), &value));
    EXPECT_DOUBLE_EQ(value, 12.5);
    EXPECT_FALSE(scanLocalizedDoubleValue(QStringLiteral("EUR"), &value));
    EXPECT_FALSE(scanLocalizedDoubleValue(QString(), &value));
    EXPECT_TRUE(scanDoubleInRange(QStringLiteral("1000000"), &value, 0, 1000000));
    EXPECT_FALSE(scanDoubleInRange(QStringLiteral("1000000.5"), &value, 0, 1000000));
    EXPECT_FALSE(scanDoubleInRange(QStringLiteral("-0.5"), &value, 0, 1000000));
    // An overflowing number is read as endless; the range test refuses it.
    EXPECT_TRUE(scanLocalizedDoubleValue(QStringLiteral("1e999"), &value));
    EXPECT_TRUE(std::isinf(value));
    EXPECT_FALSE(scanDoubleInRange(QStringLiteral("1e999"), &value, 0, 1000000));

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(scanLocalizedDoubleValue(QStringLiteral("12,5"), &value));
    EXPECT_DOUBLE_EQ(value, 12.5);
    QLocale::setDefault(saved);
}

TEST(ValueScanners, BooleansAcceptZeroOneAndYesWords)
{
    struct Case
    {
        const char* text;
        bool read;
        bool value;
    };
    const Case cases[] = {
        { "1", true, true },
        { "0", true, false },
        { "2", false, false },
        { "-1", false, false },
        { "yes", true, true },
        { "JA", true, true },
        { "Oui", true, true },
        { "si", true, true },
        { "s\xc3\xac", true, true },
        { "\xe6\x98\xaf\xe7\x9a\x84", true, true },
        // Any piece of the yes words counts.
        { "Y", true, true },
        { "Ja Si", true, true },
        { "No", false, false },
        { "nein", false, false },
        // An empty cell says nothing.
        { "", false, false },
        { "  ", false, false },
    };
    for (const Case& c : cases) {
        bool value = !c.value;
        EXPECT_EQ(scanBooleanValue(QString::fromUtf8(c.text), &value), c.read) << c.text;
        if (c.read) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(ValueScanners, DatesWithoutTimeGetTheDefaultMinutes)
{
    const QString format = QStringLiteral("%d.%M.%Y %H:%m");
    const PLDateTime day = dateTimeFromYearMonthDay(2025, 5, 12);
    struct Case
    {
        const char* text;
        bool read;
        PLDateTime date;
    };
    const Case cases[] = {
        // Ten characters: a date only, the default time of day is added.
        { "12.05.2025", true, day + 480 },
        // With a time the text is taken as written.
        { "12.05.2025 09:30", true, day + 570 },
        { "12.05.2025 00:00", true, day },
        // A short date is a date only too.
        { "1.5.2025", true, dateTimeFromYearMonthDay(2025, 5, 1) + 480 },
        { "31.02.2025", false, PLNoDate },
        { "?", false, PLNoDate },
        { "", false, PLNoDate },
    };
    for (const Case& c : cases) {
        PLDateTime date = 0;
        EXPECT_EQ(scanDateWithDefaultTime(QString::fromUtf8(c.text), format, &date, 480), c.read) << c.text;
        EXPECT_EQ(date, c.date) << c.text;
    }

    // The options take the import's format, else the locale's long format.
    QVariantMap options;
    options.insert(PLLongDateFormatString, QStringLiteral("%Y-%M-%d"));
    PLDateTime date = PLNoDate;
    EXPECT_TRUE(PLTextReadOptions(options).scanDate(QStringLiteral("2025-05-12"), &date, 60));
    EXPECT_EQ(date, day + 60);
    EXPECT_EQ(PLTextReadOptions().dateFormat(), sharedLocaleDictionary()->longDateFormatString());
}
