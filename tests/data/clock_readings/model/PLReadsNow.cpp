/*
 * Reads the wall clock in four ways and an elapsed-time clock in two, beside a comment and a
 * string that only spell such a call.
 */
#include <QDateTime>
#include <QElapsedTimer>

#include <chrono>
#include <ctime>

void readsNow()
{
    const QDate today = QDate::currentDate();
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    const auto wall = std::chrono::system_clock::now();
    const std::time_t t = std::time(nullptr);
    // QDateTime::currentDateTime() in a comment is no reading.
    const char* text = "QDate::currentDate()";
    QElapsedTimer timer;
    timer.start();
    const auto tick = std::chrono::steady_clock::now();
}
