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
    for (const Case& c : { Case { 2, "2" }, Case { 1.5, "1.5" }, Case { 1234.567, "1,234.57" }, Case { 0.333, "0.33" },
             Case { -0.001, "0" }, Case { -12.5, "-12.5" } })
        EXPECT_EQ(decimal.stringFromNumber(c.value), QLatin1String(c.text)) << c.value;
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
    EXPECT_EQ(currency.stringFromNumber(45), QStringLiteral("€45.00"));
    EXPECT_EQ(currency.stringFromNumber(93600), QStringLiteral("€93,600.00"));

    EXPECT_EQ(currency.numberFromString(QStringLiteral("€1,200.50")), 1200.5);
    EXPECT_EQ(currency.numberFromString(QStringLiteral(" 12 ")), 12);
    EXPECT_FALSE(currency.numberFromString(QStringLiteral("twelve")));
    EXPECT_FALSE(currency.numberFromString(QStringLiteral("€")));
}
