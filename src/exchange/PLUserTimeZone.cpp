#include "exchange/PLUserTimeZone.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex s_userTimeZoneMutex;
QTimeZone s_userTimeZone = QTimeZone::utc();

} // namespace

QTimeZone userTimeZone()
{
    QMutexLocker locker(&s_userTimeZoneMutex);
    return s_userTimeZone;
}

void setUserTimeZone(const QTimeZone& zone)
{
    QMutexLocker locker(&s_userTimeZoneMutex);
    s_userTimeZone = zone.isValid() ? zone : QTimeZone::utc();
}
