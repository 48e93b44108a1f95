#include "foundation/PLDateData.h"

void resetCalcDates(_PLDateData& dates)
{
    dates = _PLDateData {};
}

void copyCalcDates(_PLDateData& destination, const _PLDateData& source)
{
    destination = source;
}
