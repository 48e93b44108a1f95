#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

// The program's one clock. Every reading of the current date and time goes through it, so that the program
// and its tests agree on what "now" is, and a test or a user can say so: PLENKO_NOW (an ISO 8601 date or date
// and time, "2028-02-29" or "2028-02-29T09:30", read in the user's time zone) sets where the clock starts for
// the whole process, and it runs on from there. Elapsed time (QElapsedTimer, deadlines) is no date and is
// measured apart.
namespace PLClock {

/// Now, as an instant (UTC).
QDateTime now();
/// What the user's clock shows now: the reading in the user's time zone with its fields given as UTC, as the
/// program keeps its dates.
QDateTime wallClockNow();

/// The zone the user lives in, remembered at start-up (the process itself runs in UTC); UTC until set.
QTimeZone userTimeZone();
void setUserTimeZone(const QTimeZone& zone);

/// Makes the clock stand still at the wall-clock reading (fields as UTC) until it is called again; an invalid
/// reading lets it run again. For checks that must not depend on when they run.
void setFixedWallClock(const QDateTime& reading);

/// (Re)reads PLENKO_NOW: the clock starts at its reading and runs on, or is the system clock when it is unset.
/// A value that names no date is said on standard error and answered; the system clock is used then. The first
/// reading of the clock calls it.
QString start();

/// The wall-clock reading PLENKO_NOW's text names (fields as UTC), or nothing with the reason when it names
/// no date. "2028-02-29" is its 00:00; seconds may follow the minutes.
struct StartReading
{
    std::optional<QDateTime> reading;
    QString error;
};
StartReading parseStartReading(const QString& text);

} // namespace PLClock
