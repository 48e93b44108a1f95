/*
 * Checks how the clock reads a start from PLENKO_NOW, applies the user's zone to it, refuses a bad
 * value and holds a fixed reading. The variable, the zone and the clock are shared by the whole
 * process, so tests that start the clock do it through ClockStart, which restores them when it
 * goes out of scope. Comparisons with a running clock allow up to a minute, because time passes
 * while the test runs.
 */
#include "platform/PLClock.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

QDateTime utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc());
}

/// Sets PLENKO_NOW and the user's zone for a test and restarts the clock; puts back what the suite runs with.
class ClockStart
{
public:
    // The old values are saved in the initialiser list, before the body changes anything. The zone
    // and the variable must both be set before start() is called; a null text removes the
    // variable.
    ClockStart(const char* now, const QTimeZone& zone)
        : m_had(qEnvironmentVariableIsSet("PLENKO_NOW"))
        , m_old(qgetenv("PLENKO_NOW"))
        , m_zone(PLClock::userTimeZone())
    {
        PLClock::setUserTimeZone(zone);
        if (now)
            qputenv("PLENKO_NOW", now);
        else
            qunsetenv("PLENKO_NOW");
        error = PLClock::start();
    }
    ~ClockStart()
    {
        // An unset variable and an empty one both leave m_old empty, so m_had decides between
        // setting and removing it.
        if (m_had)
            qputenv("PLENKO_NOW", m_old);
        else
            qunsetenv("PLENKO_NOW");
        PLClock::setUserTimeZone(m_zone);
        // Comes last so that the clock starts from the restored zone and variable.
        PLClock::start();
    }
    QString error;

private:
    bool m_had;
    QByteArray m_old;
    QTimeZone m_zone;
};

} // namespace

TEST(Clock, ReadsTheStartsThatPlenkoNowMayName)
{
    struct Case
    {
        const char* text;
        QDateTime reading; // invalid: refused
    };
    // Accepted are a date alone, which means midnight, a T or a space before the time, optional
    // seconds and blanks around the text. Refused are days that do not exist, such as 29 February
    // in 2027, which is no leap year, the time 24:00, and an hour without minutes.
    for (const Case& c : {
             Case { "2028-02-29", utc(2028, 2, 29) },
             Case { "2028-02-29T09:30", utc(2028, 2, 29, 9, 30) },
             Case { " 2027-12-31T23:30:15 ", utc(2027, 12, 31, 23, 30, 15) },
             Case { "2027-03-28 00:30", utc(2027, 3, 28, 0, 30) },
             Case { "2027-02-29", QDateTime() },
             Case { "2026-13-01", QDateTime() },
             Case { "2026-12-28T24:00", QDateTime() },
             Case { "2026-12-28T09:61", QDateTime() },
             Case { "28.12.2026", QDateTime() },
             Case { "tomorrow", QDateTime() },
             Case { "2026-12-28T09", QDateTime() },
         }) {
        SCOPED_TRACE(c.text);
        const PLClock::StartReading start = PLClock::parseStartReading(QString::fromLatin1(c.text));
        EXPECT_EQ(start.reading.has_value(), c.reading.isValid());
        if (start.reading)
            EXPECT_EQ(*start.reading, c.reading);
        else
            EXPECT_FALSE(start.error.isEmpty());
    }
}

// The reading is what the user's clock shows in the user's zone: the instant lies that zone's offset away, on
// the day the clocks change too, and both run on from the start.
TEST(Clock, StartsWherePlenkoNowSaysInTheUsersZoneAndRunsOn)
{
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    struct Case
    {
        const char* text;
        QTimeZone zone;
        QDateTime instant;
    };
    // Berlin is one hour ahead of UTC in winter and two in summer. 00:30 on 28 March 2027 lies
    // before that night's change, so the instant is 23:30 UTC the day before; midnight on 1 July
    // 2026 is 22:00 UTC on 30 June.
    for (const Case& c : {
             Case { "2027-03-28T00:30", berlin, utc(2027, 3, 27, 23, 30) },
             Case { "2027-12-31T23:30", berlin, utc(2027, 12, 31, 22, 30) },
             Case { "2028-02-29T09:00", QTimeZone::utc(), utc(2028, 2, 29, 9, 0) },
             Case { "2026-07-01", berlin, utc(2026, 6, 30, 22, 0) },
         }) {
        SCOPED_TRACE(c.text);
        ClockStart start(c.text, c.zone);
        EXPECT_TRUE(start.error.isEmpty()) << start.error.toStdString();
        // The reading and wallClockNow() both carry the local digits as if they were UTC, so their
        // difference is the time run since the start, whatever the zone.
        const QDateTime reading = *PLClock::parseStartReading(QString::fromLatin1(c.text)).reading;
        const qint64 ran = c.instant.msecsTo(PLClock::now());
        EXPECT_GE(ran, 0);
        EXPECT_LT(ran, 60'000);
        const qint64 shown = reading.msecsTo(PLClock::wallClockNow());
        EXPECT_GE(shown, 0);
        EXPECT_LT(shown, 60'000);
    }
}

TEST(Clock, RefusesAValueThatIsNoDateAndKeepsTheSystemClock)
{
    ClockStart start("2027-02-29", QTimeZone::utc());
    EXPECT_TRUE(start.error.contains(QStringLiteral("PLENKO_NOW"))) << start.error.toStdString();
    EXPECT_TRUE(start.error.contains(QStringLiteral("system clock"))) << start.error.toStdString();
    // The difference is taken without its sign, as the test only asks that the two clocks lie
    // close together.
    const qint64 off = std::abs(QDateTime::currentDateTimeUtc().msecsTo(PLClock::now()));
    EXPECT_LT(off, 60'000);
}

TEST(Clock, AFixedReadingStandsStillUntilReleased)
{
    ClockStart start("2030-05-05T10:00", QTimeZone::utc());
    PLClock::setFixedWallClock(utc(2031, 1, 2, 3, 4));
    // Exact equality is possible because the reading does not advance, and both calls agree
    // because the user's zone is UTC.
    EXPECT_EQ(PLClock::wallClockNow(), utc(2031, 1, 2, 3, 4));
    EXPECT_EQ(PLClock::now(), utc(2031, 1, 2, 3, 4));
    // An invalid QDateTime releases the clock, which then runs from the 2030 start again and not
    // from the system time.
    PLClock::setFixedWallClock(QDateTime());
    EXPECT_LT(std::abs(utc(2030, 5, 5, 10, 0).msecsTo(PLClock::now())), 60'000);
}
