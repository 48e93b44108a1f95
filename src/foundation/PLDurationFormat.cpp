/*
 * Classifies raw format numbers without checking that they name a format; elapsed percent, 20 or
 * 52, counts as not elapsed.
 */
#include "foundation/PLDurationFormat.h"

bool isElapsedDurationFormat(int32_t format)
{
    switch (format) {
    case 4:
    case 6:
    case 8:
    case 10:
    case 12:
    case 36:
    case 38:
    case 40:
    case 42:
    case 44:
        return true;
    default:
        return false;
    }
}

bool isEstimatedDurationFormat(int32_t format)
{
    return format >= 35;
}
