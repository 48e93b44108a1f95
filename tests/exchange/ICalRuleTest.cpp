/*
 * Checks the dates that recurrence rules give, first on PLICalRule alone and then through the
 * import of events as tasks and the holiday feed. A rule text goes through readRule and is stepped
 * from a start, each result being the input of the next step, and the dates are turned into text
 * so that a failed comparison can be read. Tables hold the rules with their expected dates, and
 * SCOPED_TRACE names the failing row. Later tests replay stored calendar files and cover rules
 * that run out of dates or end in an error.
 */
#include "ICalTestSupport.h"
#include "exchange/PLICalHolidayParser.h"
#include "exchange/PLICalRule.h"
#include "foundation/PLCalendarFormat.h"
#include "support/FuzzFindings.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

PLDateTime ruleDate(int64_t year, int64_t month, int64_t day, int64_t hour = 0, int64_t minute = 0)
{
    // A PLDateTime counts minutes, so the time of day is simply added: 09:00 is midnight plus 540.
    return dateTimeFromYearMonthDay(year, month, day) + hour * 60 + minute;
}

// Reads a rule that must be readable. A failure is recorded with the parser's message, but the
// caller still gets the rule object and goes on, so wrong dates may be reported after it.
PLICalRule readRule(const QString& text)
{
    PLICalRule rule;
    QString message;
    // EXPECT and not ASSERT: a failing ASSERT returns without a value, which a function returning
    // a rule cannot do.
    EXPECT_TRUE(rule.readRuleString(text, &message)) << message.toStdString();
    return rule;
}

/// The first steps of the rule from the start, as "YYYY-MM-DD HH:MM".
QStringList ruleSteps(const QString& text, PLDateTime start, int steps)
{
    const PLICalRule rule = readRule(text);
    QStringList dates;
    PLDateTime d = start;
    for (int i = 0; i < steps; ++i) {
        // Each step starts from the date the last one gave, so one wrong date shifts those after
        // it. The start itself is not put in the list.
        d = rule.nextDateGreaterThan(d);
        // In these formats %M is the month and %m the minute, the reverse of strftime. Swapping
        // them would still give plausible text, such as 2024-00-03 09:01 for 3 January 09:00.
        dates.append(stringFromDateTime(d, QStringLiteral("%Y-%M-%d %H:%m")));
    }
    return dates;
}

// A rule, the date to step from and the dates that follow it. The start is not among the steps,
// unlike in StandardCase, where it is the first occurrence.
struct RuleCase
{
    const char* rule;
    PLDateTime start;
    // Its length also sets how many steps are taken, so a longer list checks further ahead.
    QStringList steps;
};

} // namespace

// Pins the results of nextDateGreaterThan. With INTERVAL=2 and MO,WE,FR from Monday 1 January
// 2024, the 3rd and 5th fall in the same week, then the week of the 8th is skipped and the 15th
// follows. Weekdays may be out of order or repeated: SU,WE,MO,WE from Wednesday the 3rd gives
// Sunday the 7th, which still belongs to that week as weeks begin on Monday, then the 15th and
// 17th. An HOURLY rule moves on by a day, and names and values may be in lower case.
TEST(ICalRule, StepsFromOccurrenceToOccurrence)
{
    // 2024-01-01 and 2024-01-15 are Mondays.
    const QList<RuleCase> cases = {
        { "FREQ=WEEKLY;BYDAY=MO,WE,FR", ruleDate(2024, 1, 1, 9),
            { "2024-01-03 09:00", "2024-01-05 09:00", "2024-01-08 09:00" } },
        { "FREQ=WEEKLY;BYDAY=MO,WE,FR;INTERVAL=2", ruleDate(2024, 1, 1, 9),
            { "2024-01-03 09:00", "2024-01-05 09:00", "2024-01-15 09:00" } },
        { "FREQ=WEEKLY;BYDAY=FR,MO", ruleDate(2024, 1, 1), { "2024-01-05 00:00", "2024-01-08 00:00" } },
        { "FREQ=WEEKLY;BYDAY=SU,WE,MO,WE;INTERVAL=2", ruleDate(2024, 1, 3),
            { "2024-01-07 00:00", "2024-01-15 00:00", "2024-01-17 00:00" } },
        { "FREQ=YEARLY", ruleDate(2024, 2, 29, 8), { "2028-02-29 08:00", "2032-02-29 08:00" } },
        { "FREQ=YEARLY;INTERVAL=100", ruleDate(2000, 2, 29), { "2400-02-29 00:00" } },
        { "FREQ=MONTHLY;INTERVAL=3", ruleDate(2024, 1, 15, 10), { "2024-04-15 10:00" } },
        // A month without the day is skipped, not rolled into the next month.
        { "FREQ=MONTHLY;BYMONTHDAY=31", ruleDate(2024, 3, 31),
            { "2024-05-31 00:00", "2024-07-31 00:00", "2024-08-31 00:00" } },
        { "FREQ=YEARLY;BYMONTH=11;BYDAY=4TH", ruleDate(2023, 11, 23), { "2024-11-28 00:00" } },
        { "FREQ=YEARLY;BYMONTH=5;BYDAY=-1MO", ruleDate(2020, 5, 25), { "2021-05-31 00:00", "2022-05-30 00:00" } },
        { "FREQ=MONTHLY;BYDAY=MO", ruleDate(2024, 1, 29), { "2024-02-26 00:00", "2024-03-25 00:00" } },
        { "FREQ=MONTHLY;BYDAY=1MO,3MO", ruleDate(2024, 1, 1), { "2024-02-05 00:00", "2024-03-04 00:00" } },
        { "FREQ=HOURLY", ruleDate(2024, 1, 1, 8), { "2024-01-02 08:00" } },
        { "FREQ=DAILY;INTERVAL=10", ruleDate(2024, 12, 25), { "2025-01-04 00:00" } },
        { "FREQ=YEARLY", ruleDate(2023, 12, 25), { "2024-12-25 00:00", "2025-12-25 00:00" } },
        { "freq=weekly;byday=tu", ruleDate(2024, 1, 2), { "2024-01-09 00:00" } },
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.rule);
        // The texts are compared as whole lists, so order and number of dates count as well as
        // their values.
        EXPECT_EQ(ruleSteps(QString::fromLatin1(c.rule), c.start, int(c.steps.size())), c.steps);
    }
}

TEST(ICalRule, ReadsTheRuleText)
{
    const PLICalRule until = readRule(QStringLiteral("FREQ=DAILY;UNTIL=20240630T235959Z;COUNT=4;WKST=SU"));
    // untilDate holds midnight of the UNTIL day even when the text has a time, here 23:59:59.
    // ruleOccurrences relies on this when it chooses between untilTime and untilDate.
    EXPECT_EQ(until.untilDate, ruleDate(2024, 6, 30));
    EXPECT_EQ(until.count, 4);
    // Weekdays are numbered from Monday as 0, so SU is 6.
    EXPECT_EQ(until.weekStart, 6);
    const PLICalRule ordinal = readRule(QStringLiteral("FREQ=MONTHLY;BYDAY=1MO,3WE"));
    // The ordinal is kept apart from the weekday: 1MO is read as day 0 in byDay() and 1 in
    // byDayCount.
    EXPECT_EQ(ordinal.byDay(), (QList<int64_t> { 0 }));
    EXPECT_EQ(ordinal.byDayCount, 1);
    // The sign and number before the weekday are passed over, so -1SU gives the same 6 as SU.
    EXPECT_EQ(PLICalRule::weekDayFromString(QStringLiteral("-1SU")), 6);
    // An unknown name gives 0, the number that MO has too, so the result alone does not tell them
    // apart.
    EXPECT_EQ(PLICalRule::weekDayFromString(QStringLiteral("XX")), 0);

    PLICalRule broken;
    QString message;
    // A semicolon with no part after it makes the whole rule unreadable, and the message quotes
    // the rule text so that a user can find it in the calendar.
    EXPECT_FALSE(broken.readRuleString(QStringLiteral("FREQ=DAILY;"), &message));
    EXPECT_TRUE(message.contains(QStringLiteral("FREQ=DAILY;")));
}

// These rules are readable, as readRule expects, and the error comes only when they are stepped. A
// caller must therefore check the result of nextOccurrence even after a successful read. Without
// that error, an interval of 0 would give the same date again and a loop over the occurrences
// would not end.
TEST(ICalRule, RulesThatCannotAdvanceEndWithAnError)
{
    for (const char* text :
        { "FREQ=DAILY;INTERVAL=0", "FREQ=WEEKLY;INTERVAL=-2", "FREQ=MONTHLY;BYMONTHDAY=0", "FREQ=YEARLY;BYMONTH=0" }) {
        SCOPED_TRACE(text);
        const PLICalRule rule = readRule(QString::fromLatin1(text));
        PLDateTime d = ruleDate(2024, 3, 15);
        QString message;
        bool ended = false;
        // At most five steps, so that a rule which wrongly goes on fails the test instead of
        // hanging it. The error may come at a later step than the first.
        for (int i = 0; i < 5 && !ended; ++i) {
            // The call writes its result into d, so the old date is kept for the comparison.
            const PLDateTime before = d;
            ended = !rule.nextOccurrence(d, &d, &message);
            if (!ended) {
                // As long as the rule gives dates, each must be later than the one before; an
                // equal date would already be an endless loop for a caller.
                EXPECT_GT(d, before);
            }
        }
        EXPECT_TRUE(ended);
        EXPECT_TRUE(message.contains(QString::fromLatin1(text)));
    }
}

namespace {

/// A rule of an event starting at start (floating time, "YYYYMMDDTHHMMSS") and its occurrences, the start the
/// first: COUNT occurrences in all, none after UNTIL.
struct StandardCase
{
    // The text after "RRULE:". The same text is read directly and put into the events for both
    // calendar readers.
    const char* rule;
    const char* start;
    // Must hold the complete series, not just its beginning, because the readers are checked for
    // exactly these dates.
    QStringList occurrences;
};

// The occurrences python3-dateutil's rrule gives for each rule and start (an independent reading of RFC 5545),
// written out once.
const QList<StandardCase> standardCases = {
    { "FREQ=DAILY;INTERVAL=3;COUNT=6", "20240227T090000",
        { "2024-02-27 09:00", "2024-03-01 09:00", "2024-03-04 09:00", "2024-03-07 09:00", "2024-03-10 09:00",
            "2024-03-13 09:00" } },
    { "FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR;COUNT=8", "20240301T090000",
        { "2024-03-01 09:00", "2024-03-04 09:00", "2024-03-05 09:00", "2024-03-06 09:00", "2024-03-07 09:00",
            "2024-03-08 09:00", "2024-03-11 09:00", "2024-03-12 09:00" } },
    { "FREQ=DAILY;BYMONTH=2;BYMONTHDAY=29;COUNT=3", "20240229T090000",
        { "2024-02-29 09:00", "2028-02-29 09:00", "2032-02-29 09:00" } },
    { "FREQ=DAILY;BYMONTH=12;BYDAY=SA,SU;COUNT=6", "20241201T100000",
        { "2024-12-01 10:00", "2024-12-07 10:00", "2024-12-08 10:00", "2024-12-14 10:00", "2024-12-15 10:00",
            "2024-12-21 10:00" } },
    { "FREQ=DAILY;UNTIL=20240304T090000", "20240227T090000",
        { "2024-02-27 09:00", "2024-02-28 09:00", "2024-02-29 09:00", "2024-03-01 09:00", "2024-03-02 09:00",
            "2024-03-03 09:00", "2024-03-04 09:00" } },
    { "FREQ=WEEKLY;INTERVAL=2;COUNT=5", "20240103T143000",
        { "2024-01-03 14:30", "2024-01-17 14:30", "2024-01-31 14:30", "2024-02-14 14:30", "2024-02-28 14:30" } },
    { "FREQ=WEEKLY;BYDAY=MO,WE,FR;COUNT=7", "20240101T090000",
        { "2024-01-01 09:00", "2024-01-03 09:00", "2024-01-05 09:00", "2024-01-08 09:00", "2024-01-10 09:00",
            "2024-01-12 09:00", "2024-01-15 09:00" } },
    { "FREQ=WEEKLY;BYDAY=TU,TH;INTERVAL=2;UNTIL=20240229T090000", "20240102T090000",
        { "2024-01-02 09:00", "2024-01-04 09:00", "2024-01-16 09:00", "2024-01-18 09:00", "2024-01-30 09:00",
            "2024-02-01 09:00", "2024-02-13 09:00", "2024-02-15 09:00", "2024-02-27 09:00", "2024-02-29 09:00" } },
    { "FREQ=WEEKLY;BYDAY=FR,MO;COUNT=5", "20240101T090000",
        { "2024-01-01 09:00", "2024-01-05 09:00", "2024-01-08 09:00", "2024-01-12 09:00", "2024-01-15 09:00" } },
    { "FREQ=WEEKLY;BYDAY=TH,TU;INTERVAL=3;COUNT=6", "20240102T090000",
        { "2024-01-02 09:00", "2024-01-04 09:00", "2024-01-23 09:00", "2024-01-25 09:00", "2024-02-13 09:00",
            "2024-02-15 09:00" } },
    { "FREQ=WEEKLY;BYMONTH=12;BYDAY=MO;COUNT=6", "20241202T090000",
        { "2024-12-02 09:00", "2024-12-09 09:00", "2024-12-16 09:00", "2024-12-23 09:00", "2024-12-30 09:00",
            "2025-12-01 09:00" } },
    { "FREQ=MONTHLY;COUNT=6", "20250131T090000",
        { "2025-01-31 09:00", "2025-03-31 09:00", "2025-05-31 09:00", "2025-07-31 09:00", "2025-08-31 09:00",
            "2025-10-31 09:00" } },
    { "FREQ=MONTHLY;BYMONTHDAY=31;COUNT=6", "20250131T090000",
        { "2025-01-31 09:00", "2025-03-31 09:00", "2025-05-31 09:00", "2025-07-31 09:00", "2025-08-31 09:00",
            "2025-10-31 09:00" } },
    { "FREQ=MONTHLY;INTERVAL=2;COUNT=6", "20240110T090000",
        { "2024-01-10 09:00", "2024-03-10 09:00", "2024-05-10 09:00", "2024-07-10 09:00", "2024-09-10 09:00",
            "2024-11-10 09:00" } },
    { "FREQ=MONTHLY;BYMONTHDAY=-1;COUNT=6", "20240131T090000",
        { "2024-01-31 09:00", "2024-02-29 09:00", "2024-03-31 09:00", "2024-04-30 09:00", "2024-05-31 09:00",
            "2024-06-30 09:00" } },
    { "FREQ=MONTHLY;BYMONTHDAY=1,15;COUNT=6", "20240101T090000",
        { "2024-01-01 09:00", "2024-01-15 09:00", "2024-02-01 09:00", "2024-02-15 09:00", "2024-03-01 09:00",
            "2024-03-15 09:00" } },
    { "FREQ=MONTHLY;BYMONTHDAY=15,1;COUNT=5", "20240115T090000",
        { "2024-01-15 09:00", "2024-02-01 09:00", "2024-02-15 09:00", "2024-03-01 09:00", "2024-03-15 09:00" } },
    { "FREQ=MONTHLY;BYMONTHDAY=-2;COUNT=5", "20240130T090000",
        { "2024-01-30 09:00", "2024-02-28 09:00", "2024-03-30 09:00", "2024-04-29 09:00", "2024-05-30 09:00" } },
    { "FREQ=MONTHLY;BYMONTHDAY=30;UNTIL=20240530T090000", "20240130T090000",
        { "2024-01-30 09:00", "2024-03-30 09:00", "2024-04-30 09:00", "2024-05-30 09:00" } },
    { "FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=31;COUNT=4", "20240131T090000",
        { "2024-01-31 09:00", "2024-07-31 09:00", "2024-10-31 09:00", "2025-01-31 09:00" } },
    { "FREQ=MONTHLY;INTERVAL=14;COUNT=4", "20240115T090000",
        { "2024-01-15 09:00", "2025-03-15 09:00", "2026-05-15 09:00", "2027-07-15 09:00" } },
    { "FREQ=MONTHLY;BYMONTH=1,7;BYMONTHDAY=15;COUNT=4", "20240115T090000",
        { "2024-01-15 09:00", "2024-07-15 09:00", "2025-01-15 09:00", "2025-07-15 09:00" } },
    { "FREQ=MONTHLY;BYDAY=2TU;COUNT=6", "20240109T090000",
        { "2024-01-09 09:00", "2024-02-13 09:00", "2024-03-12 09:00", "2024-04-09 09:00", "2024-05-14 09:00",
            "2024-06-11 09:00" } },
    { "FREQ=MONTHLY;BYDAY=-1FR;COUNT=6", "20240126T090000",
        { "2024-01-26 09:00", "2024-02-23 09:00", "2024-03-29 09:00", "2024-04-26 09:00", "2024-05-31 09:00",
            "2024-06-28 09:00" } },
    { "FREQ=MONTHLY;BYDAY=5FR;COUNT=4", "20240329T090000",
        { "2024-03-29 09:00", "2024-05-31 09:00", "2024-08-30 09:00", "2024-11-29 09:00" } },
    { "FREQ=MONTHLY;BYDAY=-2MO;COUNT=4", "20240122T090000",
        { "2024-01-22 09:00", "2024-02-19 09:00", "2024-03-18 09:00", "2024-04-22 09:00" } },
    { "FREQ=YEARLY;COUNT=3", "20240229T100000", { "2024-02-29 10:00", "2028-02-29 10:00", "2032-02-29 10:00" } },
    { "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29;COUNT=3", "20240229T000000",
        { "2024-02-29 00:00", "2028-02-29 00:00", "2032-02-29 00:00" } },
    { "FREQ=YEARLY;BYMONTH=11;BYDAY=4TH;COUNT=3", "20231123T000000",
        { "2023-11-23 00:00", "2024-11-28 00:00", "2025-11-27 00:00" } },
    { "FREQ=YEARLY;BYMONTH=5;BYDAY=-1MO;COUNT=3", "20200525T000000",
        { "2020-05-25 00:00", "2021-05-31 00:00", "2022-05-30 00:00" } },
    { "FREQ=YEARLY;BYMONTH=9;BYDAY=1MO;COUNT=3", "20240902T000000",
        { "2024-09-02 00:00", "2025-09-01 00:00", "2026-09-07 00:00" } },
    { "FREQ=YEARLY;BYMONTH=1,7;COUNT=4", "20240131T090000",
        { "2024-01-31 09:00", "2024-07-31 09:00", "2025-01-31 09:00", "2025-07-31 09:00" } },
    { "FREQ=YEARLY;BYMONTHDAY=31;COUNT=5", "20240131T090000",
        { "2024-01-31 09:00", "2024-03-31 09:00", "2024-05-31 09:00", "2024-07-31 09:00", "2024-08-31 09:00" } },
    { "FREQ=YEARLY;INTERVAL=2;BYMONTH=3;BYMONTHDAY=1,-1;COUNT=4", "20240301T090000",
        { "2024-03-01 09:00", "2024-03-31 09:00", "2026-03-01 09:00", "2026-03-31 09:00" } },
    { "FREQ=YEARLY;UNTIL=20290704T090000", "20230704T090000",
        { "2023-07-04 09:00", "2024-07-04 09:00", "2025-07-04 09:00", "2026-07-04 09:00", "2027-07-04 09:00",
            "2028-07-04 09:00", "2029-07-04 09:00" } },
    { "FREQ=YEARLY;INTERVAL=100;COUNT=2", "20000229T000000", { "2000-02-29 00:00", "2400-02-29 00:00" } },
    // Rules whose days come rarely, years or decades apart, or only where an interval meets a day of the month or
    // a weekday: the search passes the periods between them.
    { "FREQ=DAILY;BYMONTH=2;BYMONTHDAY=29;INTERVAL=3;COUNT=4", "20240229T090000",
        { "2024-02-29 09:00", "2028-02-29 09:00", "2032-02-29 09:00", "2036-02-29 09:00" } },
    { "FREQ=DAILY;BYMONTH=2;BYMONTHDAY=29;BYDAY=MO;COUNT=3", "20160229T090000",
        { "2016-02-29 09:00", "2044-02-29 09:00", "2072-02-29 09:00" } },
    { "FREQ=DAILY;BYMONTH=2;BYMONTHDAY=-1;COUNT=4", "20230228T090000",
        { "2023-02-28 09:00", "2024-02-29 09:00", "2025-02-28 09:00", "2026-02-28 09:00" } },
    { "FREQ=DAILY;INTERVAL=7;BYMONTHDAY=13;BYDAY=FR;COUNT=4", "20241213T090000",
        { "2024-12-13 09:00", "2025-06-13 09:00", "2026-02-13 09:00", "2026-03-13 09:00" } },
    { "FREQ=DAILY;INTERVAL=2;BYMONTHDAY=31;COUNT=5", "20250131T090000",
        { "2025-01-31 09:00", "2025-05-31 09:00", "2025-08-31 09:00", "2025-12-31 09:00", "2026-03-31 09:00" } },
    { "FREQ=DAILY;BYMONTH=2,4,6,9,11;BYMONTHDAY=30,31;UNTIL=20251130T090000", "20250430T090000",
        { "2025-04-30 09:00", "2025-06-30 09:00", "2025-09-30 09:00", "2025-11-30 09:00" } },
    { "FREQ=DAILY;BYMONTH=2;BYMONTHDAY=29;UNTIL=20360301T000000", "20240229T090000",
        { "2024-02-29 09:00", "2028-02-29 09:00", "2032-02-29 09:00", "2036-02-29 09:00" } },
    { "FREQ=WEEKLY;INTERVAL=26;BYMONTH=6;COUNT=4", "20240603T090000",
        { "2024-06-03 09:00", "2025-06-02 09:00", "2026-06-01 09:00", "2149-06-30 09:00" } },
    { "FREQ=WEEKLY;INTERVAL=3;BYMONTH=2;BYDAY=TH;COUNT=5", "20240201T090000",
        { "2024-02-01 09:00", "2024-02-22 09:00", "2025-02-13 09:00", "2026-02-05 09:00", "2026-02-26 09:00" } },
    { "FREQ=MONTHLY;INTERVAL=12;BYMONTH=2;BYMONTHDAY=29;COUNT=3", "20240229T090000",
        { "2024-02-29 09:00", "2028-02-29 09:00", "2032-02-29 09:00" } },
    { "FREQ=MONTHLY;INTERVAL=5;BYMONTHDAY=31;COUNT=5", "20240131T090000",
        { "2024-01-31 09:00", "2026-07-31 09:00", "2026-12-31 09:00", "2027-05-31 09:00", "2027-10-31 09:00" } },
    { "FREQ=MONTHLY;BYMONTH=2;BYMONTHDAY=29;BYDAY=MO;COUNT=2", "20160229T090000",
        { "2016-02-29 09:00", "2044-02-29 09:00" } },
    { "FREQ=MONTHLY;BYDAY=1MO;BYMONTHDAY=7;COUNT=4", "20241007T090000",
        { "2024-10-07 09:00", "2025-04-07 09:00", "2025-07-07 09:00", "2026-09-07 09:00" } },
    { "FREQ=MONTHLY;BYDAY=5SU;INTERVAL=2;COUNT=4", "20240331T090000",
        { "2024-03-31 09:00", "2024-09-29 09:00", "2025-03-30 09:00", "2025-11-30 09:00" } },
    { "FREQ=MONTHLY;BYMONTHDAY=-1;INTERVAL=3;UNTIL=20250228T090000", "20240229T090000",
        { "2024-02-29 09:00", "2024-05-31 09:00", "2024-08-31 09:00", "2024-11-30 09:00", "2025-02-28 09:00" } },
    { "FREQ=YEARLY;INTERVAL=4;COUNT=3", "20240229T090000",
        { "2024-02-29 09:00", "2028-02-29 09:00", "2032-02-29 09:00" } },
    { "FREQ=YEARLY;INTERVAL=3;BYMONTH=2;BYMONTHDAY=29;COUNT=3", "20240229T090000",
        { "2024-02-29 09:00", "2036-02-29 09:00", "2048-02-29 09:00" } },
    { "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1;UNTIL=20280301T000000", "20240229T090000",
        { "2024-02-29 09:00", "2025-02-28 09:00", "2026-02-28 09:00", "2027-02-28 09:00", "2028-02-29 09:00" } },
    { "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29;BYDAY=TH;COUNT=3", "20240229T090000",
        { "2024-02-29 09:00", "2052-02-29 09:00", "2080-02-29 09:00" } },
    { "FREQ=YEARLY;BYMONTH=2;BYDAY=5TH;COUNT=3", "20240229T090000",
        { "2024-02-29 09:00", "2052-02-29 09:00", "2080-02-29 09:00" } },
    { "FREQ=YEARLY;INTERVAL=2;BYMONTH=2,8;BYDAY=-1SU;COUNT=4", "20240225T090000",
        { "2024-02-25 09:00", "2024-08-25 09:00", "2026-02-22 09:00", "2026-08-30 09:00" } },
};

// Reads the start in the form a DTSTART line has, again with %M for the month and %m for the
// minute: 20240227T090000 is 27 February 2024, 09:00.
PLDateTime startOfCase(const StandardCase& c)
{
    return dateTimeFromString(QLatin1String(c.start), QStringLiteral("%Y%M%dT%H%m%S"));
}

/// The occurrences as the readers step the rule from the start.
QStringList ruleOccurrences(const StandardCase& c)
{
    // Steps with nextOccurrence, and applies COUNT and UNTIL here, outside the rule, from its
    // public fields.
    const PLICalRule rule = readRule(QLatin1String(c.rule));
    PLDateTime until = PLNoDate;
    // The exact time comes first, since untilDate is only the midnight of that day. An UNTIL with
    // a date alone includes the whole day: UNTIL=20240630 becomes 30 June 23:59, its last minute.
    if (rule.untilTime != PLNoDate)
        until = rule.untilTime;
    else if (rule.untilDate != PLNoDate)
        until = rule.untilDate + PLMinutesPerDay - 1;
    PLDateTime d = startOfCase(c);
    // The start is the first occurrence and counts towards COUNT, so COUNT=6 takes five steps.
    QStringList dates { icsShown(d) };
    QString message;
    // A count of 0 or less means no COUNT. The second condition lets the list grow to one more
    // than expected and then stops: a rule that runs on, say to a fifth date where four are
    // expected, shows up as a difference and not as an endless loop.
    while ((rule.count <= 0 || dates.size() < rule.count) && dates.size() <= c.occurrences.size()) {
        // The series ends on an error, when there is no further date, or past UNTIL. A date equal
        // to UNTIL still counts: with UNTIL=20240304T090000 the occurrence on 4 March at 09:00 is
        // the last. The error text is dropped, so an error shows only as a list that is too short.
        if (!rule.nextOccurrence(d, &d, &message) || isNoDate(d) || (until != PLNoDate && d > until))
            break;
        dates.append(icsShown(d));
    }
    return dates;
}

// Cuts "YYYY-MM-DD HH:MM" to its first ten characters, the day, because the holiday feed deals in
// whole days.
QStringList daysOf(const QStringList& dates)
{
    QStringList days;
    for (const QString& date : dates)
        days.append(date.left(10));
    return days;
}

} // namespace

// Rules of every frequency, with INTERVAL, COUNT, UNTIL, weekdays with and without ordinals, days of the month
// counted from either end, months, and starts on 29 February and on the 31st: the rule, the import of events as
// tasks and the holiday feed give the occurrences of the standard.
TEST(ICalRule, RulesGiveTheDatesOfTheStandard)
{
    // Each row is checked three ways, and all must agree with the same list. A row has to end by
    // COUNT or UNTIL, since the expected list is complete. For example, FREQ=MONTHLY from 31
    // January 2025 skips February, April, June and September, and COUNT=6 counts only the dates
    // that exist, so it ends on 31 October.
    for (const StandardCase& c : standardCases) {
        SCOPED_TRACE(std::string(c.rule) + " from " + c.start);
        // Some rows need a long search. INTERVAL=26 weeks is 182 days, so two steps make 364 and
        // the June date slips back a day or two each year: 3 June 2024, 2 June 2025, 1 June 2026,
        // then 31 May 2027, which BYMONTH=6 rules out. The next Monday in June that the steps meet
        // is 30 June 2149.
        EXPECT_EQ(ruleOccurrences(c), c.occurrences);

        const PLDateTime start = startOfCase(c);
        PLProject project;
        QList<std::shared_ptr<PLTask>> tasks;
        PLError error;
        // An event of one hour with the rule. ASSERT leaves the test at once if the calendar
        // cannot be read, so the rows after it are not tried.
        ASSERT_TRUE(loadICalTasks(project,
            icsEvents({ { QStringLiteral("SUMMARY:R"), QStringLiteral("DTSTART:") + QLatin1String(c.start),
                QStringLiteral("DTEND:") + stringFromDateTime(start + 60, QStringLiteral("%Y%M%dT%H%m%S")),
                QStringLiteral("RRULE:") + QLatin1String(c.rule) } }),
            tasks, &error))
            << error.localizedFailureReason().toStdString();
        QStringList starts;
        for (const auto& task : tasks)
            starts.append(icsShown(task->start()));
        // One task is expected for each occurrence, the start included, in order of date.
        EXPECT_EQ(starts, c.occurrences);

        // The parser works here without a delegate; the days off are read from ranges() after
        // parsing.
        PLICalHolidayParser feed(nullptr);
        // The same rule on an all-day event: the first eight characters of the start are its date.
        // DTEND is the following day, because the end of an iCalendar event is not part of it, so
        // the event covers one day.
        ASSERT_TRUE(feed.parseFeed(icsEvents(
            { { QStringLiteral("SUMMARY:R"), QStringLiteral("DTSTART;VALUE=DATE:") + QLatin1String(c.start).left(8),
                QStringLiteral("DTEND;VALUE=DATE:")
                    + stringFromDateTime(startOfDay(start) + PLMinutesPerDay, QStringLiteral("%Y%M%d")),
                QStringLiteral("RRULE:") + QLatin1String(c.rule) } })))
            << feed.failureMessage().toStdString();
        QStringList days;
        for (const auto& range : feed.ranges()) {
            // Each occurrence must keep the length of the event, one day; a DTEND taken as
            // included would give two.
            EXPECT_EQ(range.lastDay, range.firstDay);
            days.append(icsShown(range.firstDay).left(10));
        }
        EXPECT_EQ(days, daysOf(c.occurrences));
    }
}

// Feeds once found to roll a missing day into the next month (31 January monthly gave 3 March, then 3 April;
// 29 February yearly gave 1 March, then 1 February), replayed under their names: the events become tasks and days
// off on the days of the standard.
TEST(ICalRule, TheFuzzFindingsOfMissingDaysGiveTheDaysOfTheStandard)
{
    // Shared by two feeds, which must give the same days. The months without a 31st are missing,
    // and no date moves to the 1st or 3rd of the next month.
    const QStringList thirtyFirsts
        = { "2025-01-31", "2025-03-31", "2025-05-31", "2025-07-31", "2025-08-31", "2025-10-31" };
    const struct
    {
        // The name within the fuzz/icalendar folder of the test data. It has to match the stored
        // file, or opening it fails the test.
        const char* file;
        QStringList days;
    } cases[] = {
        { "ical-monthly-on-31st-drifts-to-3rd.ics", thirtyFirsts },
        { "ical-monthly-bymonthday-31-gives-3-mar-1-may-1-jul.ics", thirtyFirsts },
        { "ical-yearly-bymonth-2-bymonthday-29-gives-1-mar-then-1-feb.ics",
            { "2024-02-29", "2028-02-29", "2032-02-29" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The macro has to be a string literal: the compiler joins it with the text after it, and
        // QStringLiteral accepts nothing else.
        QFile file(QStringLiteral(PLENKO_TEST_DATA_DIR "/fuzz/icalendar/") + QLatin1String(c.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Both readers get the same bytes, so a difference between tasks and days off comes from
        // the readers.
        const QByteArray data = file.readAll();
        PLProject project;
        QList<std::shared_ptr<PLTask>> tasks;
        PLError error;
        ASSERT_TRUE(loadICalTasks(project, data, tasks, &error)) << error.localizedFailureReason().toStdString();
        QStringList taskDays;
        for (const auto& task : tasks)
            taskDays.append(icsShown(task->start()).left(10));
        // Only the days are compared, as the table holds no times.
        EXPECT_EQ(taskDays, c.days);

        PLICalHolidayParser feed(nullptr);
        ASSERT_TRUE(feed.parseFeed(data)) << feed.failureMessage().toStdString();
        QStringList days;
        for (const auto& range : feed.ranges())
            days.append(icsShown(range.firstDay).left(10));
        EXPECT_EQ(days, c.days);
    }
}

// Rules whose parts never meet (the 31st of a short month, a weekday that steps of whole weeks never reach, a
// month that steps of a year never reach, a leap day in years that are never leap years) have no further date:
// the stepping ends there without an error. So does a weekly rule whose next date lies more than the calendar's
// 400 years on.
TEST(ICalRule, RulesWhosePartsNeverMeetHaveNoFurtherDate)
{
    // 2025-01-07 is a Tuesday.
    const PLDateTime tuesday = ruleDate(2025, 1, 7, 9);
    // Why some rows have no date: 14 days after a Tuesday is again a Tuesday, never MO or WE; 12
    // months after January is again January; the first Monday lies between the 1st and 7th, never
    // on the 8th to 10th; no month has six Fridays; and every fourth year from 2025 (2029, 2033)
    // is odd, so never a leap year.
    const struct
    {
        const char* rule;
        // Part of the case, not just a place to begin: the interval is counted from here, so
        // another weekday, month or year could make the parts meet.
        PLDateTime start;
    } cases[] = {
        { "FREQ=DAILY;BYMONTH=2,4,6,9,11;BYMONTHDAY=31", tuesday },
        { "FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30", tuesday },
        { "FREQ=DAILY;BYMONTH=4;BYMONTHDAY=-31", tuesday },
        { "FREQ=DAILY;INTERVAL=14;BYDAY=MO,WE", tuesday },
        { "FREQ=MONTHLY;BYMONTH=2;BYMONTHDAY=30,31", tuesday },
        { "FREQ=MONTHLY;INTERVAL=12;BYMONTH=3", tuesday },
        { "FREQ=MONTHLY;BYDAY=1MO;BYMONTHDAY=8,9,10", tuesday },
        { "FREQ=MONTHLY;BYDAY=-6FR", tuesday },
        { "FREQ=YEARLY;BYMONTH=9;BYMONTHDAY=31", tuesday },
        { "FREQ=YEARLY;INTERVAL=4;BYMONTH=2;BYMONTHDAY=29", ruleDate(2025, 2, 28) },
        { "FREQ=WEEKLY;INTERVAL=20870;BYMONTH=6", tuesday },
    };
    // The weekly row does have a date, but far off. 20870 weeks are 146090 days, 7 fewer than the
    // 146097 days of 400 years, so each step falls a week earlier in the year: 7 January 2025
    // leads to 31 December 2424. June is reached only after 28 steps, some 11,000 years on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const PLICalRule rule = readRule(QLatin1String(c.rule));
        PLDateTime next = PLNoDate;
        QString message;
        // True together with PLNoDate means that the series is over; false is kept for rules that
        // cannot advance, such as INTERVAL=0. Callers have to check both, as ruleOccurrences does.
        ASSERT_TRUE(rule.nextOccurrence(c.start, &next, &message)) << message.toStdString();
        EXPECT_TRUE(isNoDate(next)) << icsShown(next).toStdString();
    }
}

namespace {

// Answers the holiday parser's question for the project start with a fixed date and ignores the
// events reported to it, since the test reads ranges() afterwards.
class FixedProjectStart : public PLICalHolidayParserDelegate
{
public:
    // 1 March 2025 is later than the events' day, 1 January 2025, and the test still expects that
    // day among the ranges.
    PLDateTime parserNeedsProjectStartDate(PLICalHolidayParser& /*parser*/) override { return ruleDate(2025, 3, 1); }
    void parserHadEventFrom(PLICalHolidayParser&, PLDateTime, PLDateTime, const QString&) override { }
};

} // namespace

// Files once found to take seconds for rules that never occur (FREQ=DAILY on the 31st of short months), walked
// day by day through 400 years for each rule: 200 and 1,957 of them in one event, and 653 events of one each.
// Replayed under their names: each event is a task and a day off of its own, and its rules add nothing.
TEST(ICalRule, TheFuzzFindingsOfRulesThatNeverOccurGiveTheEventsAlone)
{
    const struct
    {
        const char* file;
        // The number of events in the file, and so of tasks and of days off, however many rules an
        // event has.
        qsizetype events;
    } cases[] = {
        { "ical-200-never-matching-daily-rules-10kB-2.9s.ics", 1 },
        { "ical-1957-never-matching-daily-rules-100kB-26.8s.ics.gz", 1 },
        { "ical-653-events-never-matching-daily-rule-100kB-8.1s-holiday-2.8s.ics.gz", 653 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray data = fuzzFinding(QStringLiteral("icalendar/") + QLatin1String(c.file));
        // Stops here when there is no content, so that a file that could not be had is not
        // mistaken for a fault of the readers.
        ASSERT_FALSE(data.isEmpty());
        PLProject project;
        QList<std::shared_ptr<PLTask>> tasks;
        PLError error;
        ASSERT_TRUE(loadICalTasks(project, data, tasks, &error)) << error.localizedFailureReason().toStdString();
        // The start of an event counts even though its rules never match, so one task for each
        // event remains. A size of 0 would mean that the event was lost with its rules.
        ASSERT_EQ(tasks.size(), c.events);
        for (const auto& task : tasks)
            EXPECT_EQ(icsShown(task->start()), QStringLiteral("2025-01-01 08:00"));

        // Declared before the parser that gets its address, so it is destroyed after the parser.
        FixedProjectStart delegate;
        PLICalHolidayParser feed(&delegate);
        ASSERT_TRUE(feed.parseFeed(data)) << feed.failureMessage().toStdString();
        // Ranges of the same day are not merged: 653 events on 1 January give 653 ranges.
        ASSERT_EQ(feed.ranges().size(), c.events);
        for (const auto& range : feed.ranges()) {
            EXPECT_EQ(range.firstDay, ruleDate(2025, 1, 1));
            EXPECT_EQ(range.lastDay, ruleDate(2025, 1, 1));
        }
    }
}
