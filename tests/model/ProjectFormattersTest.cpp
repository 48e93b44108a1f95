/*
 * Checks the text that a project's shared number and date formatters produce in a US and a German
 * locale, and that it can be read back. Each round builds a new project under its own default
 * locale, since the formatters and the page measures depend on it. The last test replaces the
 * locale dictionary with an altered one and checks which values a locale change renews and which
 * belong to the project.
 */
#include "model/project/PLProject.h"
#include "printing/PLPrintInfo.h"
#include "support/DefaultLocale.h"

#include <QTimeZone>

#include <gtest/gtest.h>

TEST(ProjectFormatters, NumbersInTwoLocales)
{
    struct Case
    {
        QLocale locale;
        const char16_t* percent;
        const char16_t* currency;
        const char16_t* integer;
        const char16_t* decimal;
        const char16_t* length;
    };
    for (const Case& c : {
             // Both rows format the same numbers: 0.25 as percent, 1234.5 as currency, integer and
             // decimal, and 2.5 as a length. The integer 1,235 shows that a half is rounded up;
             // rounding to even would give 1,234. The German texts have a no-break space before
             // the percent and euro signs, and an ordinary space there would not match.
             Case { QLocale(QLocale::English, QLocale::UnitedStates), u"25%", u"€1,234.50", u"1,235", u"1,234.5",
                 u"2.5 in" },
             Case { QLocale(QLocale::German, QLocale::Germany), u"25\u00A0%", u"1.234,50\u00A0€", u"1.235", u"1.234,5",
                 u"2,5 cm" },
         }) {
        const DefaultLocale locale(c.locale);
        PLProject project;
        project.setCurrencySymbol(QStringLiteral("€"));
        EXPECT_EQ(project.sharedPercentNumberFormatter().stringFromNumber(0.25), QString::fromUtf16(c.percent));
        EXPECT_EQ(project.sharedCurrencyFormatter().stringFromNumber(1234.5), QString::fromUtf16(c.currency));
        EXPECT_EQ(project.sharedIntegerNumberFormatter().stringFromNumber(1234.5), QString::fromUtf16(c.integer));
        EXPECT_EQ(project.sharedDezimalNumberFormatter().stringFromNumber(1234.5), QString::fromUtf16(c.decimal));
        EXPECT_EQ(project.sharedMetricNumberFormatter().stringFromNumber(2.5), QString::fromUtf16(c.length));
        // The formatted text, currency sign and separators included, has to parse back to the same
        // number.
        EXPECT_EQ(project.sharedCurrencyFormatter().numberFromString(QString::fromUtf16(c.currency)), 1234.5);
        EXPECT_EQ(project.localeDictionary().currencySymbol(), QStringLiteral("€"));
        // Page measures follow the locale of the project made last, both ways.
        EXPECT_EQ(PLPrintInfo::lengthUnit(),
            c.locale.measurementSystem() == QLocale::MetricSystem ? PLPrintInfo::CentimetreLengthUnit
                                                                  : PLPrintInfo::InchLengthUnit);
    }
}

TEST(ProjectFormatters, DatesInTheFourStylesAndBack)
{
    // A Thursday, at a full minute and in UTC: the conversion to minutes loses nothing, and the
    // result does not depend on the zone of the machine.
    const QDateTime date(QDate(2026, 3, 5), QTime(14, 30), QTimeZone::utc());
    const PLDateTime minutes = dateTimeFromNSDate(date);
    for (const QLocale& locale :
        { QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany) }) {
        const DefaultLocale defaultLocale(locale);
        PLProject project;
        // The order matters, since texts is indexed the same way below: 0 is the longest style, 1
        // long, 2 short and 3 the time.
        const PLDateFormatter* formatters[] = { &project.sharedLongLongDateFormatter(),
            &project.sharedLongDateFormatter(), &project.sharedShortDateFormatter(), &project.sharedTimeFormatter() };
        QStringList texts;
        for (const PLDateFormatter* formatter : formatters) {
            texts << formatter->stringFromDate(date);
            EXPECT_TRUE(formatter->isLenient());
        }
        // A set drops duplicates, so equal sizes mean that the four styles give four different
        // texts.
        EXPECT_EQ(texts.size(), QSet<QString>(texts.begin(), texts.end()).size()) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts[0].contains(locale.language() == QLocale::German ? u"Donnerstag" : u"Thursday"));
        // The two long styles carry date and time and must return the full moment. The short one
        // is compared by its day only and the last by its time only.
        EXPECT_EQ(project.sharedLongLongDateFormatter().dateFromString(texts[0]), date);
        EXPECT_EQ(project.sharedLongDateFormatter().dateFromString(texts[1]), date);
        EXPECT_EQ(project.sharedShortDateFormatter().dateFromString(texts[2])->date(), date.date());
        EXPECT_EQ(project.sharedTimeFormatter().dateFromString(texts[3])->time(), date.time());
        // The messages' long dates are the long date formatter's.
        EXPECT_EQ(project.longDateString(minutes), texts[1]);
        EXPECT_TRUE(project.longDateString(PLNoDate).isEmpty());
    }
}

TEST(ProjectFormatters, LocaleChangeRenewsTheDictionaryAsAWhole)
{
    PLProject project;
    project.setCurrencySymbol(QStringLiteral("CHF"));
    project.setDatesHaveTime(true);
    project.setWeekStartDay(1);
    project.updateLocaleDictionary();
    // A copy with an impossible separator is put back as the project's dictionary. If "#" is gone
    // afterwards, the locale change really renewed it.
    PLLocaleDictionary stale = project.localeDictionary();
    stale.setDateSeparator(QStringLiteral("#"));
    project.setLocaleDictionary(stale);

    project.currentLocaleDidChange();
    const PLLocaleDictionary& dictionary = project.localeDictionary();
    // The separator comes from the shared dictionary again, while currency, time flag and week
    // start keep what was set on the project.
    EXPECT_EQ(dictionary.dateSeparator(), sharedLocaleDictionary()->dateSeparator());
    EXPECT_EQ(dictionary.currencySymbol(), QStringLiteral("CHF"));
    EXPECT_TRUE(dictionary.datesHaveTime());
    EXPECT_EQ(dictionary.weekStartDay(), 1u);
    EXPECT_EQ(project.sharedCurrencyFormatter().currencySymbol(), QStringLiteral("CHF"));

    // This setter has to reach the dictionary by itself, without another call to
    // updateLocaleDictionary.
    project.setDatesHaveTime(false);
    EXPECT_FALSE(project.localeDictionary().datesHaveTime());
}
