/*
 * Measures how much of a period is done, compares the rates of two periods, cuts a period to a new
 * length and writes it out as text. actualMinutes is the common basis of the done durations:
 * actualDuration truncates it for one period, summedActualDuration after adding up a list.
 * Everything is computed from the values struct, so there is no cached result to refresh after a
 * setter.
 */
#include "model/timephased/PLTimePhasedDataItem.h"

#include "foundation/PLCalendarFormat.h"
#include "foundation/PLXMLValues.h"
#include "model/entries/PLWorkArithmetic.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <ostream>

double PLTimePhasedDataItem::actualMinutes() const
{
    const PLTimePhasedDataItemValues& v = m_values;
    // Finished work returns the exact duration, free of rounding. A period with no work at all
    // also lands here, as 0 equals 0, and reports its whole duration.
    if (v.actualWork == work())
        return double(v.duration);
    return doneRegularMinutes(v.actualWork, v.actualOvertimeWork, v.regularWork, v.duration);
}

PLDuration PLTimePhasedDataItem::actualDuration() const
{
    return truncatedWorkMinutes(actualMinutes());
}

// Adds fractions before truncating: two periods with 10.5 done minutes each give 21, where
// truncating each would give 20.
PLDuration summedActualDuration(const PLTimePhasedDataItemList& items)
{
    double minutes = 0;
    for (const PLTimePhasedDataItem& item : items) {
        // Keeps out periods without work, for which actualMinutes would return the full duration.
        if (item.actualWork() > 0)
            minutes += item.actualMinutes();
    }
    return truncatedWorkMinutes(minutes);
}

bool PLTimePhasedDataItem::areUnitsEqual(const PLTimePhasedDataItem& other) const
{
    const PLTimePhasedDataItemValues& mine = m_values;
    const PLTimePhasedDataItemValues& theirs = other.m_values;
    if (mine.modified || theirs.modified || mine.isSplit != theirs.isSplit)
        return false;
    // Without a duration there is no rate to divide out, so the regular work itself is compared,
    // and only with another period of no duration.
    if (mine.duration == 0)
        return theirs.duration == 0 && mine.regularWork == theirs.regularWork;
    if (theirs.duration == 0)
        return false;
    const double d1 = double(mine.duration);
    const double d2 = double(theirs.duration);
    // The two parts of a period cut in two (at a complete-through) carry its rate to the rounding of their works:
    // their rates differ in the last bits, and they are one rate.
    const auto same = [d1, d2](double work1, double work2) {
        const double rate1 = work1 / d1;
        const double rate2 = work2 / d2;
        return rate1 == rate2 || std::abs(rate1 - rate2) <= 1e-12 * std::max(std::abs(rate1), std::abs(rate2));
    };
    // Actual rates must match as well, so a finished period stays apart from an unstarted one even
    // when both are planned at the same rate.
    return same(mine.regularWork, theirs.regularWork) && same(mine.overtimeWork, theirs.overtimeWork)
        && same(mine.actualWork, theirs.actualWork) && same(mine.actualOvertimeWork, theirs.actualOvertimeWork);
}

void PLTimePhasedDataItem::scaleToDuration(PLDuration duration)
{
    PLTimePhasedDataItemValues& v = m_values;
    // A period without duration has no rate to scale by: it keeps its work.
    if (v.duration != 0) {
        // Cutting 480 minutes with 240 of work to 120 minutes leaves 240 / 480 * 120 = 60.
        v.regularWork = v.regularWork / double(v.duration) * double(duration);
        v.overtimeWork = v.overtimeWork / double(v.duration) * double(duration);
    }
    // work() already returns the scaled sum here, so an actual work of 100 in the example drops to
    // 60.
    if (v.actualWork > work())
        v.actualWork = work();
    if (v.actualOvertimeWork > v.overtimeWork)
        v.actualOvertimeWork = v.overtimeWork;
    // Set last, because the scaling above divides by the old duration.
    v.duration = duration;
}

QString PLTimePhasedDataItem::description() const
{
    const PLTimePhasedDataItemValues& v = m_values;
    return QStringLiteral("PLTimephasedDataItem:\nFrom: %1  to: %2\n")
               .arg(displayStringFromDateTime(v.start), displayStringFromDateTime(v.finish))
        + QString::asprintf("Offset: %lu, Duration: %lu, Work: %f, RegWork: %f, OtWork: %f, AWork: %f, AOtWork: %f",
            static_cast<unsigned long>(v.offset), static_cast<unsigned long>(v.duration), work(), v.regularWork,
            v.overtimeWork, v.actualWork, v.actualOvertimeWork);
}

namespace {

QString debugText(const PLTimePhasedDataItem& item)
{
    const PLTimePhasedDataItemValues& v = item.values();
    QString text = QStringLiteral("Period(%1 to %2, offset %3, duration %4, regular %5, overtime %6, actual %7, "
                                  "actual overtime %8, cumulative %9")
                       .arg(xmlStringFromDateTime(v.start), xmlStringFromDateTime(v.finish))
                       .arg(v.offset)
                       .arg(v.duration)
                       .arg(v.regularWork)
                       .arg(v.overtimeWork)
                       .arg(v.actualWork)
                       .arg(v.actualOvertimeWork)
                       .arg(v.cummulativeWork);
    if (v.modified)
        text += QStringLiteral(", modified");
    if (v.isSplit)
        text += QStringLiteral(", split");
    return text + QLatin1Char(')');
}

} // namespace

QDebug operator<<(QDebug debug, const PLTimePhasedDataItem& item)
{
    // Restores the stream's settings on return, so that noquote does not carry over to the
    // caller's later output.
    QDebugStateSaver saver(debug);
    debug.noquote() << debugText(item);
    return debug;
}

// GoogleTest finds this overload by argument-dependent lookup and prints the period with it in
// failed assertions.
void PrintTo(const PLTimePhasedDataItem& item, std::ostream* os)
{
    *os << debugText(item).toStdString();
}
