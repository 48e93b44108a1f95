#include "foundation/PLDateData.h"

#include "platform/PLDebugPrint.h"

void resetCalcDates(_PLDateData& dates)
{
    dates = _PLDateData {};
}

void copyCalcDates(_PLDateData& destination, const _PLDateData& source)
{
    destination = source;
}

QDebug operator<<(QDebug debug, const _PLDateData& dates)
{
    const QDebugStateSaver saver(debug);
    debug.nospace().noquote() << "_PLDateData(" << debugStringFromDateTime(dates.start) << " to "
                              << debugStringFromDateTime(dates.finish) << ", duration " << dates.duration << ", split "
                              << dates.splitDuration << (dates.durationEnumerated ? ", elapsed" : "") << ", constraint "
                              << dates.constraintType << " at " << debugStringFromDateTime(dates.constraintDate)
                              << ", early " << debugStringFromDateTime(dates.earlyStart) << " to "
                              << debugStringFromDateTime(dates.earlyFinish) << ", late "
                              << debugStringFromDateTime(dates.lateStart) << " to "
                              << debugStringFromDateTime(dates.lateFinish) << ')';
    return debug;
}

void PrintTo(const _PLDateData& dates, std::ostream* out)
{
    printWithQDebug(dates, out);
}
