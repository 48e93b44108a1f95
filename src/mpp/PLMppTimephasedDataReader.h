#pragma once

#include "foundation/PLDateTime.h"
#include "model/exchange/PLTimephasedMPPRecords.h"
#include "mpp/PLMppUtility.h"

#include <QList>

#include <array>

class PLEntry;

/// The 25 timephased blocks of an assignment record: planned work, actual work, actual overtime work, the
/// baseline work of baselines 0 to 10 and their baseline cost (field types 33 to 57); an empty view for a
/// block the record lacks.
using PLMppTimephasedDataBlocks = std::array<PLMppBytes, 25>;

/// One work period as the blocks give it: the model's record, and beside it the dates of a baseline period
/// and the stored rate, which the model does not take.
struct PLMppTimephasedWorkPeriod
{
    PLMppTimephasedWorkDataItem item;
    PLDateTime start = 0;
    PLDateTime finish = 0;
    double workPerDay = 0;
};

/// The readers of the timephased blocks of MPP 9, 12 and 14 assignments. Offsets are stored in eightieths
/// of a minute, work in thousandths of a minute, baseline cost in hundredths; a record is read only when it
/// lies wholly inside its block.
class PLMppTimephasedDataReader
{
public:
    static QList<PLMppTimephasedWorkPeriod> timephasedActualWorkWithData(const PLMppTimephasedDataBlocks& blocks);
    static QList<PLMppTimephasedWorkPeriod> timephasedActualOvertimeWorkWithData(
        const PLMppTimephasedDataBlocks& blocks);
    /// The work list: the actual periods, then the planned ones after them, with the actual overtime spread
    /// over them. custom tells whether the work is no flat spread of the units: there is actual overtime, or
    /// a period's regular work (to the nearest minute) is not its duration × units.
    static QList<PLMppTimephasedWorkPeriod> timephasedWorkWithData(const PLMppTimephasedDataBlocks& blocks,
        const QList<PLMppTimephasedWorkPeriod>& actualWork, const QList<PLMppTimephasedWorkPeriod>& actualOvertimeWork,
        double units, bool* custom);
    /// The periods of baseline `baselineIndex` of the entry, measured on the entry's calculation calendar.
    static QList<PLMppTimephasedWorkPeriod> timephasedBaselineWorkWithData(
        const PLMppTimephasedDataBlocks& blocks, uint32_t baselineIndex, const PLEntry& entry);
    static QList<PLMppTimephasedCostDataItem> timephasedBaselineCostWithData(
        const PLMppTimephasedDataBlocks& blocks, uint32_t baselineIndex, const PLEntry& entry);

    /// Spreads one actual overtime period over the list, cutting the periods it meets at its ends.
    static void distributeActualOvertimeWork(
        QList<PLMppTimephasedWorkPeriod>& list, const PLMppTimephasedWorkPeriod& overtime);
    /// The model's records of the periods.
    static QList<PLMppTimephasedWorkDataItem> workItems(const QList<PLMppTimephasedWorkPeriod>& periods);
};
