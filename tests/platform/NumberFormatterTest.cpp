/*
 * Checks number formatting and parsing for plain, currency, percent, whole-number and length
 * formatters. Each formatter comes from a factory function and then gets an explicit locale, so
 * that the expected separators don't depend on the machine's settings. Most tests go both ways: a
 * number to text, then text back to a number, where unusable input must give a result that tests
 * false rather than zero.
 */
#include "platform/PLNumberFormatter.h"

#include <gtest/gtest.h>

#include <limits>

TEST(NumberFormatter, DecimalNumbersShowAtMostTwoFractionDigits)
{
    PLNumberFormatter decimal = PLNumberFormatter::decimalFormatter();
    decimal.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case
    {
        double value;
        const char* text;
    };
    // Two digits are a maximum, not a padding: 2 stays "2" while 1234.567 rounds to "1,234.57". A
    // value that rounds to zero loses its sign, so -0.001 gives "0" and not "-0".
    for (const Case& c : { Case { 2, "2" }, Case { 1.5, "1.5" }, Case { 1234.567, "1,234.57" }, Case { 0.333, "0.33" },
             Case { -0.001, "0" }, Case { -12.5, "-12.5" } })
        EXPECT_EQ(decimal.stringFromNumber(c.value), QLatin1String(c.text)) << c.value;
    // Values that are not finite have no text; callers get an empty string.
    EXPECT_TRUE(decimal.stringFromNumber(std::numeric_limits<double>::quiet_NaN()).isEmpty());
    EXPECT_TRUE(decimal.stringFromNumber(std::numeric_limits<double>::infinity()).isEmpty());

    decimal.setLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(decimal.stringFromNumber(1234.5), QStringLiteral("1.234,5"));
    EXPECT_EQ(decimal.numberFromString(QStringLiteral("1.234,5")), 1234.5);
}

TEST(NumberFormatter, CurrencyAmountsCarryTheSymbolAndTwoDigits)
{
    PLNumberFormatter currency = PLNumberFormatter::currencyFormatter(QStringLiteral("€"));
    currency.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // Unlike the decimal style, currency always fills up to two fraction digits.
    EXPECT_EQ(currency.stringFromNumber(45), QStringLiteral("€45.00"));
    EXPECT_EQ(currency.stringFromNumber(93600), QStringLiteral("€93,600.00"));

    EXPECT_EQ(currency.numberFromString(QStringLiteral("€1,200.50")), 1200.5);
    // When reading, the symbol is optional and surrounding blanks are ignored, but at least one
    // digit is needed: the symbol alone fails below.
    EXPECT_EQ(currency.numberFromString(QStringLiteral(" 12 ")), 12);
    EXPECT_FALSE(currency.numberFromString(QStringLiteral("twelve")));
    EXPECT_FALSE(currency.numberFromString(QStringLiteral("€")));
}

TEST(NumberFormatter, PercentagesFollowTheLocalesPattern)
{
    PLNumberFormatter percent = PLNumberFormatter::percentFormatter();
    struct Case
    {
        QLocale locale;
        double value;
        const char16_t* text;
    };
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale french(QLocale::French, QLocale::France);
    // Values are fractions scaled by 100 before rounding and grouping: 12.5 becomes 1250 and so
    // "1,250%", while -0.001 is -0.1 percent, which rounds to an unsigned "0%".
    for (const Case& c : { Case { english, 0.25, u"25%" }, Case { english, 0.45, u"45%" }, Case { english, 0, u"0%" },
             Case { english, 1, u"100%" }, Case { english, 12.5, u"1,250%" }, Case { english, -0.001, u"0%" },
             Case { german, 0.25, u"25\u00A0%" } }) {
        percent.setLocale(c.locale);
        EXPECT_EQ(percent.stringFromNumber(c.value), QString::fromUtf16(c.text)) << c.value;
    }
    // French puts a (narrow) no-break space before the sign; the digits come first either way.
    percent.setLocale(french);
    EXPECT_TRUE(percent.stringFromNumber(0.25).startsWith(QStringLiteral("25")));
    EXPECT_TRUE(percent.stringFromNumber(0.25).endsWith(QLatin1Char('%')));

    percent.setLocale(english);
    EXPECT_EQ(percent.numberFromString(QStringLiteral("45%")), 0.45);
    // Text without the sign is still taken as a percentage, so "45" gives 0.45 and not 45.
    EXPECT_EQ(percent.numberFromString(QStringLiteral("45")), 0.45);
    EXPECT_FALSE(percent.numberFromString(QStringLiteral("%")));
}

TEST(NumberFormatter, WholeNumbersAndLengths)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    PLNumberFormatter integer = PLNumberFormatter::integerFormatter();
    integer.setLocale(english);
    EXPECT_EQ(integer.stringFromNumber(12345.6), QStringLiteral("12,346"));
    EXPECT_EQ(integer.numberFromString(QStringLiteral("1,200")), 1200);
    // Output rounds, as 12345.6 shows above, but input with a fraction is refused instead of being
    // rounded.
    EXPECT_FALSE(integer.numberFromString(QStringLiteral("1.5")));
    integer.setLocale(german);
    EXPECT_EQ(integer.stringFromNumber(12345), QStringLiteral("12.345"));

    // True selects centimetres and false inches; the number itself is not converted, only the unit
    // text differs.
    PLNumberFormatter centimetres = PLNumberFormatter::metricFormatter(true);
    centimetres.setLocale(german);
    EXPECT_EQ(centimetres.stringFromNumber(2.5), QStringLiteral("2,5 cm"));
    EXPECT_EQ(centimetres.numberFromString(QStringLiteral("2,5 cm")), 2.5);
    EXPECT_EQ(centimetres.numberFromString(QStringLiteral("3")), 3);
    // Lengths can't be negative, so a well-formed number with the right unit is still refused.
    EXPECT_FALSE(centimetres.numberFromString(QStringLiteral("-1 cm")));
    PLNumberFormatter inches = PLNumberFormatter::metricFormatter(false);
    inches.setLocale(english);
    EXPECT_EQ(inches.stringFromNumber(1.25), QStringLiteral("1.25 in"));
    EXPECT_EQ(inches.numberFromString(QStringLiteral("1.25 in")), 1.25);
}
