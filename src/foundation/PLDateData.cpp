/*
 * Resets, copies and prints the date record. Reset and copy assign the struct as a whole, so a new
 * field is covered by both, while the debug text names its fields one by one and has to be
 * extended by hand. PrintTo goes through that same text.
 */
#include "foundation/PLDateData.h"

#include "platform/PLDebugPrint.h"

void resetCalcDates(PLDateData& dates)
{
    // The defaults matter: a date of 0 would be a real one, 2000-01-01 00:00.
    dates = PLDateData {};
}

void copyCalcDates(PLDateData& destination, const PLDateData& source)
{
    destination = source;
}

QDebug operator<<(QDebug debug, const PLDateData& dates)
{
    // Restores the caller's spacing and quoting on return.
    const QDebugStateSaver saver(debug);
    debug.nospace().noquote() << "PLDateData(" << debugStringFromDateTime(dates.start) << " to "
                              << debugStringFromDateTime(dates.finish) << ", duration " << dates.duration << ", split "
                              << dates.splitDuration << (dates.durationEnumerated ? ", elapsed" : "") << ", constraint "
                              << storedValue(dates.constraintType) << " at "
                              << debugStringFromDateTime(dates.constraintDate) << ", early "
                              << debugStringFromDateTime(dates.earlyStart) << " to "
                              << debugStringFromDateTime(dates.earlyFinish) << ", late "
                              << debugStringFromDateTime(dates.lateStart) << " to "
                              << debugStringFromDateTime(dates.lateFinish) << ')';
    return debug;
}

void PrintTo(const PLDateData& dates, std::ostream* out)
{
    printWithQDebug(dates, out);
}
