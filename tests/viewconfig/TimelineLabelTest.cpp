/*
 * Checks the text that timeline columns show for a date, a column index and a numeric format code,
 * along with the templates, menu samples and tooltips related to those codes. Two locale builders
 * supply contrasting rules. The fixture's useLocale() puts one of them into the project, and the
 * configuration then formats against that project, so it has to run before locale-dependent text
 * is compared. Most expectations are literals worked out for one fixed minute, while the menu
 * samples depend on the current day and are compared with formatted values instead. The last test
 * calls the pattern formatter directly, without a project.
 */
#include "ViewConfigTestSupport.h"
#include "foundation/PLDatePatternFormatter.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"

#include <gtest/gtest.h>

namespace {

using Config = PLTimelineClientDisplayConfig;

// Builds month-first, 12-hour rules. No month or weekday names are set, so the English names in
// the expected labels come from the formatter's fallback for a dictionary without names.
PLLocaleDictionary usLocale()
{
    PLLocaleDictionary locale;
    locale.setDateOrder(PLDateOrderMDY);
    locale.setDateSeparator(QStringLiteral("/"));
    // 0 selects the 12-hour clock: code 132 then uses the template "h a" and 14:05 becomes "2 PM".
    locale.setTimeFormat(0);
    locale.setTimeFormatString(QStringLiteral("h:mm a"));
    // The numeric labels don't follow this string. Code 10 gives 03/13/24 with a padded month,
    // because its template is put together from the date order and the separator.
    locale.setShortDateFormatString(QStringLiteral("M/d/yy"));
    locale.setLongDateFormatString(QStringLiteral("EEEE, MMMM d, yyyy"));
    locale.setAmDesignation(QStringLiteral("AM"));
    locale.setPmDesignation(QStringLiteral("PM"));
    locale.setQuarterNameArray({ QStringLiteral("1st quarter"), QStringLiteral("2nd quarter"),
        QStringLiteral("3rd quarter"), QStringLiteral("4th quarter") });
    locale.setShortQuarterNameArray(
        { QStringLiteral("Q1"), QStringLiteral("Q2"), QStringLiteral("Q3"), QStringLiteral("Q4") });
    locale.setWeekStartDay(0);
    // The fiscal week count applies this rule to the fiscal year's first day, so fiscal week 1 is
    // the week that holds 1 April.
    locale.setFirstWeekStart(PLFirstWeekRule::ContainsJanuaryFirst);
    return locale;
}

// Builds day-first, 24-hour rules with their own names, so that order, separator, clock, names and
// week numbering can each make a label differ from the US one.
PLLocaleDictionary germanLocale()
{
    PLLocaleDictionary locale;
    locale.setDateOrder(PLDateOrderDMY);
    locale.setDateSeparator(QStringLiteral("."));
    locale.setTimeFormat(1);
    locale.setTimeFormatString(QStringLiteral("HH:mm"));
    locale.setShortDateFormatString(QStringLiteral("dd.MM.yy"));
    locale.setLongDateFormatString(QStringLiteral("EEEE, d. MMMM yyyy"));
    locale.setMonthNameArray(QStringLiteral("Januar Februar März April Mai Juni Juli August September Oktober "
                                            "November Dezember")
                                 .split(u' '));
    // Names are looked up by position, so the order matters, and no name may contain a space
    // because the string is split there.
    locale.setShortMonthNameArray(QStringLiteral("Jan Feb Mär Apr Mai Jun Jul Aug Sep Okt Nov Dez").split(u' '));
    // The list starts with Sunday although the week starts on Monday; the position stands for the
    // weekday and not for the place in the displayed week.
    locale.setWeekDayNameArray(
        QStringLiteral("Sonntag Montag Dienstag Mittwoch Donnerstag Freitag Samstag").split(u' '));
    // The full stop belongs to the name. "Mi., 13" therefore has its stop from here and its comma
    // from the template.
    locale.setShortWeekDayNameArray(QStringLiteral("So. Mo. Di. Mi. Do. Fr. Sa.").split(u' '));
    locale.setVeryShortWeekDayNameArray(QStringLiteral("S M D M D F S").split(u' '));
    // Written out as a list because these names contain spaces and could not be split like the
    // ones above.
    locale.setQuarterNameArray({ QStringLiteral("1. Quartal"), QStringLiteral("2. Quartal"),
        QStringLiteral("3. Quartal"), QStringLiteral("4. Quartal") });
    locale.setShortQuarterNameArray(
        { QStringLiteral("Q1"), QStringLiteral("Q2"), QStringLiteral("Q3"), QStringLiteral("Q4") });
    locale.setWeekStartDay(1);
    // A week counts as the first only if at least four of its days fall in the year. 1 April 2023
    // was a Saturday, so its Monday-based week has just two April days and fiscal week 1 starts on
    // 3 April.
    locale.setFirstWeekStart(PLFirstWeekRule::FourDays);
    return locale;
}

class TimelineLabelTest : public ProjectFixture
{
protected:
    /// Gives the project the locale (and its week rules) and a fiscal year starting in April.
    void useLocale(const PLLocaleDictionary& locale)
    {
        project.setLocaleDictionary(locale);
        project.setWeekStartDay(int32_t(locale.weekStartDay()));
        project.setFirstWeekStart(locale.firstWeekStart());
        // With April as month 1, March 2024 is month 12 and quarter 4 of the fiscal year that ends
        // in 2024, hence "12/24" for code 71 and "Q 4 2024" for code 90.
        project.setFiscalYearStartMonth(4);
        config->setProject(&project);
    }

    // The base fixture is constructed before this member, so project is already bound when its
    // address is taken here.
    std::shared_ptr<PLGanttViewDisplayConfig> config
        = PLContentViewDisplayConfig::create<PLGanttViewDisplayConfig>(QStringLiteral("PLTaskGantt"), &project);
};

// Wednesday 13 March 2024, 14:05.
const PLDateTime sampleDate = dateTimeFromYearMonthDay(2024, 3, 13) + 14 * 60 + 5;

// One format code with the label expected for sampleDate in each locale. The texts are UTF-8,
// since the German names contain umlauts.
struct LabelCase
{
    int code;
    const char* us;
    const char* german;
};

// Every code that shows something; all others are the empty label. Column index 4 is column 5; the
// fiscal year starts in April, so 13 March is day 348 of fiscal year 2024.
const LabelCase labelCases[] = {
    { 0, "Wed, Mar 13 24", "Mi., 13 Mär 24" },
    { 1, "Wed, March 13", "Mi., 13 März" },
    { 2, "Wed, Mar 13", "Mi., 13 Mär" },
    { 3, "Wed, 03/13", "Mi., 13.03" },
    { 4, "Wed, 13", "Mi., 13" },
    { 5, "Mar 13 24", "13 Mär 24" },
    { 6, "Mar 13", "13 Mär" },
    { 7, "Wednesday", "Mittwoch" },
    { 8, "Wed", "Mi." },
    { 9, "W", "M" },
    { 10, "03/13/24", "13.03.24" },
    { 11, "Wed, 03/13/24", "Mi., 13.03.24" },
    { 12, "03/13", "13.03" },
    { 13, "13", "13" },
    { 14, "073 2024", "073 2024" },
    { 15, "073 24", "073 24" },
    { 16, "073", "073" },
    { 17, "5", "5" },
    { 18, "D 5", "D 5" },
    { 19, "Day 5", "Day 5" },
    { 20, "348 2024", "348 2024" },
    { 21, "348 24", "348 24" },
    { 22, "348", "348" },
    { 30, "March 13 2024", "13 März 2024" },
    { 31, "Mar 13 24", "13 Mär 24" },
    { 32, "March 13", "13 März" },
    { 33, "Mar 13", "13 Mär" },
    { 34, "03/13/24", "13.03.24" },
    { 35, "03/13", "13.03" },
    { 36, "13", "13" },
    { 37, "Wed, 13", "Mi., 13" },
    { 38, "Wed, 03/13/24", "Mi., 13.03.24" },
    { 39, "Wed, March/13/24", "Mi., 13.März.24" },
    { 40, "Wed, Mar/13/24", "Mi., 13.Mär.24" },
    { 41, "Wed, March 13", "Mi., 13 März" },
    { 42, "Wed, Mar 13", "Mi., 13 Mär" },
    { 43, "11", "11" },
    { 44, "W 11", "W 11" },
    { 45, "Week 11", "Week 11" },
    { 46, "5", "5" },
    { 47, "W 5", "W 5" },
    { 48, "Week 5", "Week 5" },
    // Fiscal weeks: from the week holding 1 April 2023 (Sundays), from Monday 3 April 2023 (four days).
    { 49, "51", "50" },
    { 50, "W 51", "W 50" },
    { 51, "Week 51", "Week 50" },
    { 60, "March 2024", "März 2024" },
    { 61, "Mar 2024", "Mär 2024" },
    { 62, "March", "März" },
    { 63, "Mar", "Mär" },
    { 64, "03", "03" },
    { 65, "03/24", "03.24" },
    { 66, "5", "5" },
    { 67, "M 5", "M 5" },
    { 68, "Month 5", "Month 5" },
    { 69, "March 2024", "März 2024" },
    { 70, "Mar 24", "Mär 24" },
    { 71, "12/24", "12.24" },
    { 80, "1st quarter", "1. Quartal" },
    { 81, "Q1 2024", "Q1 2024" },
    { 82, "Q1 24", "Q1 24" },
    { 83, "Q1", "Q1" },
    { 84, "1 24", "1 24" },
    { 85, "1", "1" },
    { 86, "5", "5" },
    { 87, "Q 5", "Q 5" },
    { 88, "Quarter 5", "Quarter 5" },
    { 89, "4. Quarter", "4. Quarter" },
    { 90, "Q 4 2024", "Q 4 2024" },
    { 91, "Q 4 24", "Q 4 24" },
    { 92, "Q 4", "Q 4" },
    { 93, "4 24", "4 24" },
    { 94, "4", "4" },
    { 100, "2024", "2024" },
    { 101, "24", "24" },
    { 102, "5", "5" },
    { 103, "Y 5", "Y 5" },
    { 104, "Year 5", "Year 5" },
    { 105, "2024", "2024" },
    { 106, "24", "24" },
    { 120, "2:05 PM", "14:05" },
    { 121, "05", "05" },
    { 122, "5", "5" },
    { 123, "Min 5", "Min 5" },
    { 124, "Minute 5", "Minute 5" },
    { 130, "2:05 PM Wed, March 13", "14:05 Mi., 13 März" },
    { 131, "2:05 PM", "14:05" },
    { 132, "2 PM", "14" },
    { 133, "5", "5" },
    { 134, "H 5", "H 5" },
    { 135, "Hour 5", "Hour 5" },
};

// Runs through the whole code range and not just the table, so a code that starts to show text
// without a row in labelCases fails here.
TEST_F(TimelineLabelTest, EveryCodeInTwoLocales)
{
    for (const bool german : { false, true }) {
        useLocale(german ? germanLocale() : usLocale());
        // value() returns a null string for a code without a row, and a null QString compares
        // equal to an empty one. That is how the gaps are checked to be empty.
        QMap<int, QString> expected;
        for (const LabelCase& c : labelCases)
            expected.insert(c.code, QString::fromUtf8(german ? c.german : c.us));
        for (int code = 0; code < Config::formatCount; ++code) {
            EXPECT_EQ(config->formatTimelineValue(sampleDate, 4, code), expected.value(code))
                << "code " << code << (german ? " (German)" : " (US)");
        }
    }
}

// Checks the patterns themselves, before a date is filled in. This separates a wrong template from
// a wrong rendering of a correct one.
TEST_F(TimelineLabelTest, TemplatesFollowTheDateOrder)
{
    PLLocaleDictionary locale = germanLocale();
    useLocale(locale);
    EXPECT_EQ(config->dateTimeOrdering(), QStringLiteral("DMY"));
    EXPECT_EQ(config->timelineFormat(10), QStringLiteral("dd.MM.yy"));
    EXPECT_EQ(config->timelineFormat(3), QStringLiteral("EEE, dd.MM"));
    EXPECT_EQ(config->timelineFormat(60), QStringLiteral("MMMM yyyy"));
    // Three pattern letters pad the day of the year to three digits: 13 March 2024 is 31 + 29 + 13
    // = 73, shown as 073.
    EXPECT_EQ(config->timelineFormat(14), QStringLiteral("DDD yyyy"));
    EXPECT_EQ(config->timelineFormat(132), QStringLiteral("HH"));
    // The first W is quoted so that it is printed as text; the unquoted w is replaced by the week
    // number.
    EXPECT_EQ(config->timelineFormat(44), QStringLiteral("'W' w"));

    useLocale(usLocale());
    EXPECT_EQ(config->timelineFormat(0), QStringLiteral("EEE, MMM dd yy"));
    EXPECT_EQ(config->timelineFormat(132), QStringLiteral("h a"));

    // Only the order and the clock change. The German separator and time string stay in the copy,
    // which is why the results below still have full stops and "HH:mm".
    locale.setDateOrder(PLDateOrderYMD);
    locale.setTimeFormat(7);
    useLocale(locale);
    EXPECT_EQ(config->timelineFormat(60), QStringLiteral("yyyy MMMM"));
    EXPECT_EQ(config->timelineFormat(10), QStringLiteral("yy.MM.dd"));
    // A clock that is neither 12 nor 24 hours shows the locale's time template.
    EXPECT_EQ(config->timelineFormat(132), QStringLiteral("HH:mm"));
    // Codes just past either end of the range give an empty template.
    EXPECT_EQ(config->timelineFormat(140), QString());
    EXPECT_EQ(config->timelineFormat(-1), QString());
}

TEST_F(TimelineLabelTest, ColumnNumbersSkipZeroAndBadInputGivesEmptyLabels)
{
    useLocale(usLocale());
    // Indexes count from zero but labels from one, and negative indexes are shown unchanged: -2,
    // -1, 0, 4 become -2, -1, 1, 5. No column is ever labelled 0.
    const struct
    {
        int64_t index;
        const char* text;
    } columns[] = { { 0, "1" }, { 4, "5" }, { -1, "-1" }, { -2, "-2" } };
    for (const auto& c : columns)
        EXPECT_EQ(config->formatTimelineValue(sampleDate, c.index, 17), QString::fromLatin1(c.text)) << c.index;
    // Code 17 takes its number from the column index alone, yet a missing or distant-future date
    // still has to blank it.
    for (const int64_t code : { int64_t(0), int64_t(17), int64_t(69), int64_t(139) }) {
        EXPECT_EQ(config->formatTimelineValue(PLNoDate, 0, code), QString());
        EXPECT_EQ(config->formatTimelineValue(PLDistantFutureDateTime, 0, code), QString());
    }
    for (const int64_t code : { int64_t(-1), int64_t(140), int64_t(175), std::numeric_limits<int64_t>::max() })
        EXPECT_EQ(config->formatTimelineValue(sampleDate, 0, code), QString()) << code;
}

// Checks the static classification of codes, which needs neither a locale nor a project.
TEST_F(TimelineLabelTest, CodeClassesAndRanges)
{
    for (int code = 0; code < Config::formatCount; ++code) {
        // No code is both a fiscal and a column-count code, and word codes are column-count codes.
        EXPECT_FALSE(Config::haveToUseFiscalYearForFormat(code) && Config::haveToUseColumnIndexForFormat(code));
        if (!Config::localizedUnitDescForFormat(code).isEmpty()) {
            EXPECT_TRUE(Config::haveToUseColumnIndexForFormat(code)) << code;
        }
    }
    // Indexed by the stored value of the unit, from yearly labels (100) down to minute labels
    // (121). A reordering of the stored values would break these pairs.
    const int64_t standard[] = { 100, 80, 60, 44, 9, 131, 121 };
    for (int32_t stored = 0; stored <= 6; ++stored) {
        // The result is dereferenced unchecked, so the loop must stay within stored values that
        // name a unit.
        const PLTimelineUnitType unit = *enumFromStored<PLTimelineUnitType>(stored);
        // The range is a first code and a count. Its end is exclusive, hence EXPECT_LT against
        // first + count.
        const auto [first, count] = Config::formatRangeForTimelineUnitType(unit);
        EXPECT_EQ(Config::standardFormatForTimelineUnitType(unit), standard[stored]);
        EXPECT_GE(standard[stored], first);
        EXPECT_LT(standard[stored], first + count);
    }
    // The two functions treat an unknown unit differently: the standard code falls back to 0, the
    // range to the ten minute codes from 120.
    EXPECT_EQ(Config::standardFormatForTimelineUnitType(static_cast<PLTimelineUnitType>(7)), 0);
    EXPECT_EQ(Config::formatRangeForTimelineUnitType(static_cast<PLTimelineUnitType>(-3)),
        std::make_pair(int64_t(120), int64_t(10)));
    // These pairs pin the upper edges: 89 shows a fiscal quarter while 95 shows nothing, and 135
    // is the last code that counts columns.
    EXPECT_TRUE(Config::haveToUseFiscalYearForFormat(89));
    EXPECT_FALSE(Config::haveToUseFiscalYearForFormat(95));
    EXPECT_TRUE(Config::haveToUseColumnIndexForFormat(135));
    EXPECT_FALSE(Config::haveToUseColumnIndexForFormat(136));
}

// Older numbering was denser, so the offset grows by block: 0 to 19 stay, 20 to 39 move by 10, 40
// to 49 by 20, 50 to 59 by 30, 60 to 69 by 40, and from 70 on by 50. The cases sit at the block
// edges, where 39 becomes 49 but 40 becomes 60.
TEST_F(TimelineLabelTest, OldCodesMapToTheCurrentNumbering)
{
    const int64_t cases[][2]
        = { { 0, 0 }, { 15, 15 }, { 19, 19 }, { 20, 30 }, { 25, 35 }, { 39, 49 }, { 40, 60 }, { 49, 69 }, { 50, 80 },
              { 59, 89 }, { 60, 100 }, { 69, 109 }, { 70, 120 }, { 75, 125 }, { 89, 139 }, { 90, 140 } };
    for (const auto& c : cases)
        EXPECT_EQ(Config::displayTypeForOldDisplayType(c[0]), c[1]) << c[0];
}

TEST_F(TimelineLabelTest, SamplesOfTheFormatMenus)
{
    useLocale(usLocale());
    // Date-times count minutes, so 825 is 13 hours 45 minutes. The samples are built on the
    // current day, so the expected text is formatted at run time.
    const PLDateTime s = todayDateTime() + 825;
    auto f = [this](PLDateTime t, int64_t code) { return config->formatTimelineValue(t, 0, code); };
    EXPECT_EQ(config->displayValueForTimelineFormat(10), f(s, 10));
    // Short labels are shown as a series of two values; the next day is 1440 minutes on.
    EXPECT_EQ(config->displayValueForTimelineFormat(13),
        f(s, 13) + QStringLiteral(", ") + f(s + 1440, 13) + QStringLiteral(", ..."));
    // Months differ in length, so the second value needs calendar arithmetic and not a fixed
    // number of minutes.
    EXPECT_EQ(config->displayValueForTimelineFormat(63),
        f(s, 63) + QStringLiteral(", ") + f(addTimescaleUnits(s, 1, PLTimelineUnitType::Month), 63)
            + QStringLiteral(", ..."));
    EXPECT_EQ(config->displayValueForTimelineFormat(17), QStringLiteral("1, 2, ... (days since project start)"));
    EXPECT_EQ(config->displayValueForTimelineFormat(134), QStringLiteral("H 1, H 2, ... (hours since project start)"));
    // Week numbers start again after the year's end, which the sample shows by wrapping from 52 to
    // 1.
    EXPECT_EQ(config->displayValueForTimelineFormat(43), QStringLiteral("1, 2, ... 52, 1, 2"));
    EXPECT_EQ(config->displayValueForTimelineFormat(49), QStringLiteral("1, 2, ... 52, 1, 2 (fiscal year)"));
    EXPECT_EQ(config->displayValueForTimelineFormat(14), f(s, 14) + QStringLiteral(" (day of year)"));
    // Codes 29, 59 and 23 all give empty labels, but only the first two have a "None" sample; 23
    // has no sample text at all.
    EXPECT_EQ(config->displayValueForTimelineFormat(29), QStringLiteral("None"));
    EXPECT_EQ(config->displayValueForTimelineFormat(59), QStringLiteral("None"));
    EXPECT_EQ(config->displayValueForTimelineFormat(23), QString());
    EXPECT_EQ(Config::localizedEnumerationWithValues({ 1, 2 }, QStringLiteral("W")), QStringLiteral("W 1, W 2, ..."));
}

TEST_F(TimelineLabelTest, Tooltips)
{
    useLocale(germanLocale());
    const PLDateTime day = dateTimeFromYearMonthDay(2024, 3, 13);
    EXPECT_EQ(config->tooltipStringForDate(day, PLTimelineUnitType::Day, 1, false),
        QStringLiteral("Mittwoch, 13. März 2024"));
    // The end of a range is its last unit, not the one after it: three days from the 13th end on
    // the 15th.
    EXPECT_EQ(config->tooltipStringForDate(day, PLTimelineUnitType::Day, 3, false),
        QStringLiteral("Mittwoch, 13. März 2024 - \nFreitag, 15. März 2024"));
    // Minute 600 is 10:00. Two hours end at 11:00, the start of the second hour, and not at 12:00.
    EXPECT_EQ(config->tooltipStringForDate(day + 600, PLTimelineUnitType::Hour, 2, false),
        QStringLiteral("Mittwoch, 13. März 2024 10:00 - \nMittwoch, 13. März 2024 11:00"));
    EXPECT_EQ(config->tooltipStringForDate(day, PLTimelineUnitType::Month, 2, false),
        QStringLiteral("März 2024 - April 2024"));
    EXPECT_EQ(config->tooltipStringForDate(day, PLTimelineUnitType::Month, 1, true), QStringLiteral("März 2024"));
    EXPECT_EQ(config->tooltipStringForDate(day, PLTimelineUnitType::Year, 1, true), QStringLiteral("2024"));
    // Two weeks from Monday the 11th cover 14 days, so the last day shown is Sunday the 24th.
    // "Week" stays English in the German locale too.
    const PLDateTime monday = dateTimeFromYearMonthDay(2024, 3, 11);
    EXPECT_EQ(config->tooltipStringForDate(monday, PLTimelineUnitType::Week, 2, false),
        QStringLiteral("Week 11 - 12, 11.03.24 - 24.03.24"));
    EXPECT_EQ(config->tooltipStringForDate(day, static_cast<PLTimelineUnitType>(9), 1, false), QString());
    EXPECT_EQ(config->tooltipStringForDate(PLNoDate, PLTimelineUnitType::Day, 1, false), QString());
}

// Uses 00:09 on a Friday in early January, where padding and the various hour letters give clearly
// different results.
TEST(DatePatternFormatterTest, FieldsQuotesAndUnknownLetters)
{
    PLLocaleDictionary locale = usLocale();
    const PLDateTime t = dateTimeFromYearMonthDay(2024, 1, 5) + 9;
    // At midnight h gives 12, K gives 0 and k gives 24. Seconds and fractions are zeros because
    // the date-time counts whole minutes. Two quotes in a row print one apostrophe inside or
    // outside quoted text, an unclosed quote runs to the end, and an unknown letter such as J
    // prints nothing.
    const struct
    {
        const char* pattern;
        const char* text;
    } cases[] = {
        { "yyyy-MM-dd HH:mm", "2024-01-05 00:09" },
        { "y M d", "2024 1 5" },
        { "'Week' w, ''yy", "Week 1, '24" },
        { "'it''s' EEEE", "it's Friday" },
        { "h:mm a", "12:09 AM" },
        { "K k", "0 24" },
        { "D DDD", "5 005" },
        { "QQQQ / qq", "1st quarter / 01" },
        { "MMMMM EEEEE", "J F" },
        { "ss.SSS", "00.000" },
        { "J", "" },
        { "'unterminated", "unterminated" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            PLDatePatternFormatter::format(t, QString::fromLatin1(c.pattern), locale), QString::fromLatin1(c.text))
            << c.pattern;
    // A dictionary without names falls back to English ones.
    EXPECT_EQ(
        PLDatePatternFormatter::format(t, QStringLiteral("MMM EEE"), PLLocaleDictionary()), QStringLiteral("Jan Fri"));
    EXPECT_EQ(PLDatePatternFormatter::format(PLNoDate, QStringLiteral("yyyy"), locale), QString());
}

} // namespace
