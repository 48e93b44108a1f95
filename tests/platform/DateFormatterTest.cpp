/*
 * Checks a date formatter in both directions: dates to text in US English and German, and its own
 * texts back to dates. Input and expected values are both in UTC, so the hours in the texts are
 * the hours put in. Most checks give the formatter a locale; the last test leaves it unset and
 * changes the process-wide default instead, which it must put back.
 */
#include "platform/PLDateFormatter.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// The zone is given explicitly because QDateTime would otherwise take the date and time as local
// time.
QDateTime utc(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc());
}

} // namespace

TEST(DateFormatter, FormatsInTheStylesOfTheLocale)
{
    using Style = PLDateFormatter::Style;
    const QDateTime date = utc(2026, 3, 5, 14, 30);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case
    {
        QLocale locale;
        Style dateStyle;
        Style timeStyle;
        QStringList parts; // every part must show, in this order
    };
    // Texts are checked in parts because what stands between them, such as the kind of space
    // before PM, depends on the locale data in use.
    for (const Case& c : {
             Case { english, Style::Short, Style::None, { "3/5/26" } },
             Case { english, Style::None, Style::Short, { "2:30", "PM" } },
             Case { english, Style::Medium, Style::Short, { "Mar 5, 2026", "2:30", "PM" } },
             Case { english, Style::Full, Style::Short, { "Thursday", "March 5, 2026", "2:30" } },
             Case { german, Style::Short, Style::None, { "05.03.26" } },
             Case { german, Style::None, Style::Short, { "14:30" } },
             Case { german, Style::Medium, Style::Short, { "05.03.2026", "14:30" } },
             Case { german, Style::Full, Style::Short, { "Donnerstag", "5. März 2026", "14:30" } },
         }) {
        PLDateFormatter formatter(c.dateStyle, c.timeStyle);
        formatter.setLocale(c.locale);
        const QString text = formatter.stringFromDate(date);
        qsizetype from = 0;
        for (const QString& part : c.parts) {
            const qsizetype at = text.indexOf(part, from);
            EXPECT_GE(at, 0) << text.toStdString() << " lacks " << part.toStdString();
            // The next search starts where this part was found, which keeps the order. A missing
            // part gives -1 and restarts at 0, so the remaining parts are still checked.
            from = std::max<qsizetype>(at, 0);
        }
        EXPECT_FALSE(formatter.dateFormat().isEmpty());
    }
    // An invalid date gives an empty text, not a made-up one.
    EXPECT_TRUE(PLDateFormatter(Style::Short, Style::Short).stringFromDate(QDateTime()).isEmpty());
}

TEST(DateFormatter, ReadsItsOwnTextsBackAndLenientVariants)
{
    using Style = PLDateFormatter::Style;
    const QDateTime date = utc(2026, 11, 23, 8, 15);
    for (const QLocale& locale :
        { QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany) }) {
        for (const auto& [dateStyle, timeStyle] : { std::pair { Style::Full, Style::Short },
                 std::pair { Style::Medium, Style::Short }, std::pair { Style::Short, Style::None } }) {
            PLDateFormatter formatter(dateStyle, timeStyle);
            formatter.setLocale(locale);
            const std::optional<QDateTime> read = formatter.dateFromString(formatter.stringFromDate(date));
            ASSERT_TRUE(read) << formatter.stringFromDate(date).toStdString();
            // A text without a time reads back as midnight. The short US style writes two digits
            // for the year, so 11/23/26 must come back as 2026 and not as 1926.
            EXPECT_EQ(*read, timeStyle == Style::None ? utc(2026, 11, 23, 0, 0) : date);
        }
    }
    PLDateFormatter shortDate(Style::Short, Style::None);
    shortDate.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // Lenient: a four-digit year and surrounding blanks read as well.
    EXPECT_EQ(shortDate.dateFromString(QStringLiteral(" 11/23/2026 ")), utc(2026, 11, 23, 0, 0));
    EXPECT_FALSE(shortDate.dateFromString(QStringLiteral("no date")));
    EXPECT_FALSE(shortDate.dateFromString(QString()));
    shortDate.setLenient(false);
    EXPECT_FALSE(shortDate.isLenient());
}

TEST(DateFormatter, FollowsTheDefaultLocaleOfEachCall)
{
    PLDateFormatter formatter(PLDateFormatter::Style::None, PLDateFormatter::Style::Short);
    // A default-constructed QLocale is a copy of the current default, kept here for restoring.
    const QLocale before;
    // The formatter already exists when the default changes, so it must look the locale up at each
    // call to give 17:00 first and 5:00 next.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString german = formatter.stringFromDate(utc(2026, 1, 1, 17, 0));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString english = formatter.stringFromDate(utc(2026, 1, 1, 17, 0));
    QLocale::setDefault(before);
    EXPECT_EQ(german, QStringLiteral("17:00"));
    EXPECT_TRUE(english.startsWith(QStringLiteral("5:00"))) << english.toStdString();
}
