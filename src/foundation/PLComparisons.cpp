/*
 * Tests variants for equality and orders numbers three ways.
 */
#include "foundation/PLComparisons.h"

#include "platform/PLNumber.h"

#include <QVariant>

bool objectsAreEqual(const QVariant& a, const QVariant& b)
{
    if (!a.isValid() || !b.isValid())
        return !a.isValid() && !b.isValid();
    // Runs before the type check, which would call int 2 and double 2.0 unequal.
    if (isNumber(a) && isNumber(b))
        return QVariant::compare(a, b) == QPartialOrdering::Equivalent;
    if (a.metaType() != b.metaType())
        return false;
    return a == b;
}

int compareLongValues(int64_t a, int64_t b)
{
    // Subtracting instead could overflow for operands far apart.
    return a < b ? -1 : (a > b ? 1 : 0);
}

int compareDoubleValues(double a, double b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}
