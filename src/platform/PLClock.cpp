/*
 * Answers what time it is from one process-wide state guarded by a mutex. A fixed reading wins
 * over a start taken from PLENKO_NOW, and that wins over the system clock. Two forms of time pass
 * through here: instants in UTC, and wall-clock readings whose fields are merely labelled UTC; the
 * user's zone converts between them. The public functions take the lock and the helpers that
 * receive the state rely on it being held, because a QMutex is not recursive and locking again
 * would deadlock.
 */
#include "platform/PLClock.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <chrono>
#include <cstdio>

namespace PLClock {

namespace {

struct State
{
    QMutex mutex;
    QTimeZone zone = QTimeZone::utc();
    bool started = false;
    /// The reading PLENKO_NOW gave, as an instant, and the steady clock when it was taken.
    std::optional<QDateTime> startInstant;
    // The reading is kept beside the instant made from it, so that the instant can be worked out
    // anew when the user's zone changes.
    std::optional<QDateTime> startReading;
    // Taken from the steady clock, so a change of the system's time does not shift a clock that
    // was started from PLENKO_NOW.
    std::chrono::steady_clock::time_point startTick;
    /// A test's clock standing still (a wall-clock reading, fields as UTC).
    std::optional<QDateTime> fixedReading;
};

// The local static is built at the first call, and C++ makes that safe between threads, so the
// clock can be read even while other static objects are being initialised.
State& state()
{
    static State s;
    return s;
}

// Only the date and time fields of the reading count; its UTC label is dropped. In a zone two
// hours ahead of UTC, a reading of 09:30 gives the instant 07:30 UTC.
QDateTime readingAsInstant(const QDateTime& reading, const QTimeZone& zone)
{
    return QDateTime(reading.date(), reading.time(), zone).toUTC();
}

// The way back: in a zone two hours ahead, the instant 07:30 UTC becomes 09:30 labelled UTC.
QDateTime instantAsReading(const QDateTime& instant, const QTimeZone& zone)
{
    const QDateTime local = instant.toTimeZone(zone);
    return QDateTime(local.date(), local.time(), QTimeZone::utc());
}

/// Reads PLENKO_NOW into the state; the error when it names no date.
QString startFromEnvironment(State& s)
{
    // Set before the text is looked at, so that a value that cannot be used is reported once and
    // not at each later reading of the clock.
    s.started = true;
    s.startReading.reset();
    s.startInstant.reset();
    const QString text = qEnvironmentVariable("PLENKO_NOW").trimmed();
    if (text.isEmpty())
        return QString();
    const StartReading start = parseStartReading(text);
    if (!start.reading) {
        // Both texts go in with one call of arg, which fills the places in a single pass; a "%2"
        // inside the user's own text is then left as it stands.
        const QString error
            = QStringLiteral("PLENKO_NOW=\"%1\" is not used: %2. The system clock is used.").arg(text, start.error);
        std::fprintf(stderr, "plenko: %s\n", error.toLocal8Bit().constData());
        return error;
    }
    s.startReading = *start.reading;
    // The clock runs from the moment the variable is read here, not from the start of the process.
    s.startTick = std::chrono::steady_clock::now();
    return QString();
}

void startIfNeeded(State& s)
{
    if (!s.started)
        startFromEnvironment(s);
}

QDateTime systemNow()
{
    return QDateTime::currentDateTimeUtc();
}

} // namespace

StartReading parseStartReading(const QString& text)
{
    // The time is optional as a whole, and the seconds within it; hours without minutes do not
    // match. The anchors refuse any further text, such as a zone suffix or fractions of a second.
    static const QRegularExpression form(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2}))?)?$)"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return { std::nullopt, QStringLiteral("give a date as 2028-02-29 or a date and time as 2028-02-29T09:30") };
    // The pattern checks digits only, so 2027-02-29 gets this far and is turned away by the
    // calendar.
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!date.isValid())
        return { std::nullopt, QStringLiteral("%1 is no day of the calendar").arg(text.left(10)) };
    QTime time(0, 0);
    // A group that took no part in the match has length 0, which leaves the time at 00:00 or the
    // seconds at 0.
    if (match.capturedLength(4) > 0) {
        time = QTime(match.captured(4).toInt(), match.captured(5).toInt(),
            match.capturedLength(6) > 0 ? match.captured(6).toInt() : 0);
        // Turns away values that have the right form but are out of range, such as 24:00 or 09:60.
        if (!time.isValid())
            return { std::nullopt, QStringLiteral("%1 is no time of the day").arg(text.mid(11)) };
    }
    return { QDateTime(date, time, QTimeZone::utc()), QString() };
}

QString start()
{
    State& s = state();
    QMutexLocker locker(&s.mutex);
    return startFromEnvironment(s);
}

namespace {

/// Now as an instant; the state is locked.
QDateTime instantNow(State& s)
{
    startIfNeeded(s);
    if (s.fixedReading)
        return readingAsInstant(*s.fixedReading, s.zone);
    // The instant is made at the first reading after a start or a change of zone and then reused.
    // With a start at 09:30:00 and 2500 ms on the steady clock since startTick, the answer is
    // 09:30:02.500 in the user's zone.
    if (s.startReading) {
        if (!s.startInstant)
            s.startInstant = readingAsInstant(*s.startReading, s.zone);
        const auto ran
            = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - s.startTick);
        return s.startInstant->addMSecs(ran.count());
    }
    return systemNow();
}

} // namespace

QDateTime now()
{
    State& s = state();
    QMutexLocker locker(&s.mutex);
    return instantNow(s);
}

QDateTime wallClockNow()
{
    State& s = state();
    QMutexLocker locker(&s.mutex);
    // A fixed reading is what the clock shows, without a way through the zone.
    if (s.fixedReading)
        return *s.fixedReading;
    return instantAsReading(instantNow(s), s.zone);
}

QTimeZone userTimeZone()
{
    State& s = state();
    QMutexLocker locker(&s.mutex);
    return s.zone;
}

void setUserTimeZone(const QTimeZone& zone)
{
    State& s = state();
    QMutexLocker locker(&s.mutex);
    // startTick is left alone, so the time already run is kept: a clock that started at 09:30 and
    // ran ten minutes shows 09:40 in the new zone as well.
    s.zone = zone.isValid() ? zone : QTimeZone::utc();
    // A start given as a reading is an instant in the zone it is read in.
    s.startInstant.reset();
}

void setFixedWallClock(const QDateTime& reading)
{
    State& s = state();
    QMutexLocker locker(&s.mutex);
    // While a reading is fixed, startTick is not touched, so a clock started from PLENKO_NOW has
    // moved on by the whole pause once it is released.
    s.fixedReading = reading.isValid() ? std::optional<QDateTime>(reading) : std::nullopt;
}

} // namespace PLClock
