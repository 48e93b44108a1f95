#include "ICalTestSupport.h"
#include "exchange/PLICalRule.h"
#include "foundation/PLCalendarFormat.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

PLDateTime ruleDate(int64_t year, int64_t month, int64_t day, int64_t hour = 0, int64_t minute = 0)
{
    return dateTimeFromYearMonthDay(year, month, day) + hour * 60 + minute;
}

PLICalRule readRule(const QString& text)
{
    PLICalRule rule;
    QString message;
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
        d = rule.nextDateGreaterThan(d);
        dates.append(stringFromDateTime(d, QStringLiteral("%Y-%M-%d %H:%m")));
    }
    return dates;
}

struct RuleCase
{
    const char* rule;
    PLDateTime start;
    QStringList steps;
};

} // namespace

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
        { "FREQ=MONTHLY;BYMONTHDAY=31", ruleDate(2024, 3, 31),
            { "2024-05-01 00:00", "2024-05-31 00:00", "2024-07-01 00:00" } },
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
        EXPECT_EQ(ruleSteps(QString::fromLatin1(c.rule), c.start, int(c.steps.size())), c.steps);
    }
}

TEST(ICalRule, ReadsTheRuleText)
{
    const PLICalRule until = readRule(QStringLiteral("FREQ=DAILY;UNTIL=20240630T235959Z;COUNT=4;WKST=SU"));
    EXPECT_EQ(until.untilDate, ruleDate(2024, 6, 30));
    EXPECT_EQ(until.count, 4);
    EXPECT_EQ(until.weekStart, 6);
    const PLICalRule ordinal = readRule(QStringLiteral("FREQ=MONTHLY;BYDAY=1MO,3WE"));
    EXPECT_EQ(ordinal.byDay(), (QList<int64_t> { 0 }));
    EXPECT_EQ(ordinal.byDayCount, 1);
    EXPECT_EQ(PLICalRule::weekDayFromString(QStringLiteral("-1SU")), 6);
    EXPECT_EQ(PLICalRule::weekDayFromString(QStringLiteral("XX")), 0);

    PLICalRule broken;
    QString message;
    EXPECT_FALSE(broken.readRuleString(QStringLiteral("FREQ=DAILY;"), &message));
    EXPECT_TRUE(message.contains(QStringLiteral("FREQ=DAILY;")));
}

TEST(ICalRule, RulesThatCannotAdvanceEndWithAnError)
{
    for (const char* text :
        { "FREQ=DAILY;INTERVAL=0", "FREQ=WEEKLY;INTERVAL=-2", "FREQ=MONTHLY;BYMONTHDAY=0", "FREQ=YEARLY;BYMONTH=0" }) {
        SCOPED_TRACE(text);
        const PLICalRule rule = readRule(QString::fromLatin1(text));
        PLDateTime d = ruleDate(2024, 3, 15);
        QString message;
        bool ended = false;
        for (int i = 0; i < 5 && !ended; ++i) {
            const PLDateTime before = d;
            ended = !rule.nextOccurrence(d, &d, &message);
            if (!ended) {
                EXPECT_GT(d, before);
            }
        }
        EXPECT_TRUE(ended);
        EXPECT_TRUE(message.contains(QString::fromLatin1(text)));
    }
}

// The plain rules agree with the RFC; python3-dateutil's rrule is the independent reading.
TEST(ICalRule, PlainRulesAgreeWithDateutil)
{
    const QString python = pythonWithModule(QStringLiteral("dateutil.rrule"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3-dateutil is not installed (scripts/install-deps installs it).";
    const QList<RuleCase> cases = {
        { "FREQ=DAILY;INTERVAL=3", ruleDate(2024, 2, 27, 9), {} },
        { "FREQ=WEEKLY;INTERVAL=2", ruleDate(2024, 1, 3, 14, 30), {} },
        { "FREQ=WEEKLY;BYDAY=MO,WE,FR", ruleDate(2024, 1, 1, 9), {} },
        { "FREQ=WEEKLY;BYDAY=TU,TH;INTERVAL=2", ruleDate(2024, 1, 2, 9), {} },
        { "FREQ=WEEKLY;BYDAY=FR,MO", ruleDate(2024, 1, 1, 9), {} },
        { "FREQ=WEEKLY;BYDAY=TH,TU;INTERVAL=3", ruleDate(2024, 1, 2, 9), {} },
        { "FREQ=YEARLY", ruleDate(2024, 2, 29, 10), {} },
        { "FREQ=MONTHLY;INTERVAL=2", ruleDate(2024, 1, 10), {} },
        { "FREQ=YEARLY", ruleDate(2023, 7, 4), {} },
        { "FREQ=YEARLY;BYMONTH=11;BYDAY=4TH", ruleDate(2023, 11, 23), {} },
        { "FREQ=YEARLY;BYMONTH=5;BYDAY=-1MO", ruleDate(2020, 5, 25), {} },
        { "FREQ=YEARLY;BYMONTH=9;BYDAY=1MO", ruleDate(2024, 9, 2), {} },
    };
    // One Python run for every case: each case's six steps after its start, cases separated by "--".
    QString script
        = QStringLiteral("from datetime import datetime\n"
                         "from dateutil.rrule import rrulestr\n"
                         "def steps(rule, start):\n"
                         "    r = rrulestr(rule + ';COUNT=7', dtstart=datetime.strptime(start, '%Y%m%dT%H%M%S'))\n"
                         "    print('\\n'.join(d.strftime('%Y-%m-%d %H:%M') for d in list(r)[1:]))\n"
                         "    print('--')\n");
    for (const RuleCase& c : cases) {
        script += QStringLiteral("steps('%1', '%2')\n")
                      .arg(QString::fromLatin1(c.rule), stringFromDateTime(c.start, QStringLiteral("%Y%M%dT%H%m%S")));
    }
    QProcess process;
    process.start(python, { QStringLiteral("-c"), script });
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QStringList blocks = QString::fromUtf8(process.readAllStandardOutput()).split(QStringLiteral("--\n"));
    ASSERT_GE(blocks.size(), cases.size());
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].rule);
        const QStringList expected = blocks[i].split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(expected.size(), 6);
        EXPECT_EQ(ruleSteps(QString::fromLatin1(cases[i].rule), cases[i].start, 6), expected);
    }
}
