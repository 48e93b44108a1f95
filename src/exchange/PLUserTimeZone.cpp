#include "exchange/PLUserTimeZone.h"

#include "platform/PLClock.h"

// The clock reads the user's wall clock in the same zone.
QTimeZone userTimeZone()
{
    return PLClock::userTimeZone();
}

void setUserTimeZone(const QTimeZone& zone)
{
    PLClock::setUserTimeZone(zone);
}
