/*
 * Returns the current moment in UTC, independent of the local time zone.
 */
#include <QDateTime>

QDateTime systemNow()
{
    return QDateTime::currentDateTimeUtc();
}
