#include "foundation/PLDurationFormat.h"
#include "foundation/PLStoredEnum.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLModelTypes.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "mpp/PLMppFieldMap.h"
#include "mpp/PLMppFixedData.h"
#include "mpp/PLMppFixedMeta.h"
#include "mpp/PLMppReader.h"
#include "mpp/PLMppTimephasedDataReader.h"
#include "mpp/PLMppVarData.h"
#include "mpp/PLMppVarMeta.h"
#include "mpp/PLMppVersionReader.h"

#include <cmath>

namespace {

// The assignment field types the assignment step reads.
enum AssignmentReaderField : int32_t {
    AssignmentFieldStart = 0,
    AssignmentFieldActualCost = 11,
    AssignmentFieldActualWork = 12,
    AssignmentFieldCost = 13,
    // MPP field index 25 in the MPP 9 and 12 numbering, which MPP 14 calls the delay.
    AssignmentFieldDelay9 = 14,
    AssignmentFieldUnitAccrual = 15,
    AssignmentFieldUnits = 16,
    AssignmentFieldWork = 17,
    AssignmentFieldActualStart = 19,
    AssignmentFieldActualFinish = 21,
    AssignmentFieldLevelingDelayFormat = 27,
    AssignmentFieldLevelingDelay = 28,
    AssignmentFieldDelay14 = 29,
    AssignmentFieldUniqueId = 30,
    AssignmentFieldTaskUid = 31,
    AssignmentFieldResourceUid = 32,
    AssignmentFieldFirstTimephasedBlock = 33,
    AssignmentFieldRegularWork = 62,
    AssignmentFieldRemainingCost = 67,
    AssignmentFieldNotes = 77,
    AssignmentFieldCostRateTable = 82,
    AssignmentFieldFinish = 537,
};

// Baseline 0's fields; the others come from the baseline look-up.
constexpr int32_t assignmentBaselineStart = 18;
constexpr int32_t assignmentBaselineFinish = 20;
constexpr int32_t assignmentBaselineWork = 22;
constexpr int32_t assignmentBaselineCost = 24;
// Budget work and cost of the assignment, then of baseline k at 463 + 2k and 464 + 2k (MPP 14 files).
constexpr int32_t assignmentBudgetWork = 461;
constexpr int32_t assignmentBudgetCost = 462;
constexpr int32_t assignmentBaselineBudgetWork = 463;
constexpr int32_t assignmentBaselineBudgetCost = 464;

/// The assignment custom fields in the order they are read: texts, starts, finishes, numbers, costs, dates and
/// durations.
const QList<int32_t>& assignmentCustomFieldTypes()
{
    static const QList<int32_t> types
        = PLMppReader::fieldTypesOfRanges({ { 300, 369 }, { 111, 113 }, { 131, 137 }, { 370, 389 } });
    return types;
}

/// The FixedMeta bit of an assignment flag (1 to 20) in MPP 14 files of Project 2013 and later: flag 10 at bit 0
/// of byte 20, flags 1 to 9 at bits 1 to 9 after it, flags 11 to 20 at bits 11 to 20 from byte 24.
int assignmentFlagBit(int flag)
{
    if (flag == 10)
        return 20 * 8;
    return flag < 10 ? 20 * 8 + flag : 24 * 8 + flag;
}

/// One assignment record being read: where its values lie.
struct MppAssignmentRecord
{
    int32_t uniqueId = 0;
    PLMppFixedDataPair pair;
    const PLMppFieldMap* fieldMap = nullptr;
    const PLMppVarData* varData = nullptr;
    const PLMppCustomFieldTable* customFields = nullptr;

    PLMppFieldValue value(int32_t fieldType) const
    {
        const PLMppFieldItem* item = fieldMap->fieldItemWithID(fieldType);
        return item ? item->readDataWithId(uniqueId, pair, varData, customFields) : PLMppFieldValue();
    }
    double number(int32_t fieldType) const
    {
        const PLMppFieldValue v = value(fieldType);
        return v.isDouble() ? v.toDouble() : double(v.toInt());
    }
    /// A number as a whole value, truncated toward zero (a stored double as MPP 9 and 12 hold some).
    int64_t integer(int32_t fieldType) const
    {
        const double v = number(fieldType);
        return std::isfinite(v) ? int64_t(std::clamp(std::trunc(v), -9.0e15, 9.0e15)) : 0;
    }
    PLDateTime date(int32_t fieldType) const { return value(fieldType).toDate(); }
    PLMppBytes block(int32_t fieldType) const
    {
        const PLMppFieldItem* item = fieldMap->fieldItemWithID(fieldType);
        const QByteArray* bytes = item ? varData->byteArrayValueWithId(uniqueId, item->varDataKey()) : nullptr;
        return bytes ? PLMppBytes(*bytes) : PLMppBytes();
    }
};

} // namespace

void PLMppReader::processAssignmentDataOf(const QByteArray& storage, PLMppCalendarLayout layout)
{
    const bool mpp9 = layout == PLMppCalendarLayout::Mpp9;
    const bool mpp14 = layout == PLMppCalendarLayout::Mpp14;
    const std::unique_ptr<PLMppFieldMap> fieldMap = PLMppVersion::ofLayout(layout).newFieldMap(&m_customFields);
    if (m_projectProps)
        fieldMap->createAssignmentFieldMap(*m_projectProps);

    const QByteArray folder = storage + "/TBkndAssn";
    const PLMppFixedMeta fixedMeta(oleStreamWithPath(folder, "FixedMeta"), 34);
    const PLMppStream fixedStream = oleStreamWithPath(folder, "FixedData");
    PLMppFixedData fixedData = mpp14 ? PLMppFixedData::withItemSize(fixedMeta, fixedStream, 110)
        : mpp9                       ? PLMppFixedData::withStream(fixedStream, 142)
                                     : PLMppFixedData(fixedMeta, fixedStream);
    // MPP 9 records are cut by the meta when the stream holds another number of 142-byte records.
    if (mpp9 && fixedData.itemCount() != fixedMeta.itemCount())
        fixedData = PLMppFixedData(fixedMeta, fixedStream);
    std::optional<PLMppFixedData> fixed2Data;
    if (!mpp9)
        fixed2Data.emplace(PLMppFixedData::withStream(oleStreamWithPath(folder, "Fixed2Data"), 48));
    std::shared_ptr<PLMppVarMeta> varMeta;
    if (mpp9)
        varMeta = std::make_shared<PLMppVarMeta9>(oleStreamWithPath(folder, "VarMeta"));
    else
        varMeta = std::make_shared<PLMppVarMeta12>(oleStreamWithPath(folder, "VarMeta"));
    const PLMppVarData varData(varMeta, oleStreamWithPath(folder, "Var2Data"));

    const int32_t layoutSize = fieldMap->maxFixedDataOffset(0);
    const PLMppFieldItem* uniqueIdItem = fieldMap->fieldItemWithID(AssignmentFieldUniqueId);
    const int32_t delayField = mpp14 ? AssignmentFieldDelay14 : AssignmentFieldDelay9;
    const bool laterLayout = mpp14 && !isProject2010File();

    for (int32_t index = 0; index < fixedMeta.itemCount(); ++index) {
        const QByteArray* meta = fixedMeta.byteArrayValueAtIndex(index);
        if (!meta || meta->isEmpty() || meta->at(0) != 0)
            continue;
        const QByteArray* record = fixedData.byteArrayValueAtIndex(index);
        if (!record)
            continue;
        // A short record is read with zero bytes after its end: those fields are absent.
        if (record->size() <= layoutSize) {
            record = fixedData.resizeByteArrayValueAtIndex(index, layoutSize + 8);
            if (!record)
                continue;
        }
        MppAssignmentRecord values;
        values.fieldMap = fieldMap.get();
        values.varData = &varData;
        values.customFields = &m_customFields;
        values.pair[0] = PLMppBytes(*record);
        if (!uniqueIdItem)
            continue;
        const PLMppFieldValue uniqueIdValue = uniqueIdItem->readFixedData(values.pair);
        if (uniqueIdValue.isNull())
            continue;
        values.uniqueId = int32_t(uniqueIdValue.isDouble() ? int64_t(uniqueIdValue.toDouble()) : uniqueIdValue.toInt());
        if (!varMeta->containsKey(values.uniqueId))
            continue;
        if (fixed2Data) {
            if (const QByteArray* record2 = fixed2Data->byteArrayValueAtIndex(index))
                values.pair[1] = PLMppBytes(*record2);
        }
        const int64_t taskUid = values.integer(AssignmentFieldTaskUid);
        const int64_t resourceUid = values.integer(AssignmentFieldResourceUid);
        double units = values.number(AssignmentFieldUnits);
        const std::shared_ptr<PLTask> task = taskUid >= 0 ? m_project.taskWithUID(uint64_t(taskUid)) : nullptr;
        if (!task)
            continue;
        const std::shared_ptr<PLResource> resource = m_project.resourceWithUID(resourceUid);

        PLMppTimephasedDataBlocks blocks;
        for (size_t slot = 0; slot < blocks.size(); ++slot)
            blocks[slot] = values.block(AssignmentFieldFirstTimephasedBlock + int32_t(slot));
        const auto actualWork = PLMppTimephasedDataReader::timephasedActualWorkWithData(blocks);
        const auto actualOvertimeWork = PLMppTimephasedDataReader::timephasedActualOvertimeWorkWithData(blocks);
        bool custom = false;
        const auto workList
            = PLMppTimephasedDataReader::timephasedWorkWithData(blocks, actualWork, actualOvertimeWork, units, &custom);

        const auto baselineValue = [&values](int32_t baseField, uint32_t baselineIndex) {
            return values.value(PLMppAssignmentField::baselineFieldId(baseField, baselineIndex));
        };
        const auto baselineNumber = [&baselineValue](int32_t baseField, uint32_t baselineIndex) {
            const PLMppFieldValue v = baselineValue(baseField, baselineIndex);
            return v.isDouble() ? v.toDouble() : double(v.toInt());
        };

        if (!resource) {
            // The task's share of a record without resource: its work, and its baselines where it has none.
            const bool takesWork
                = mpp9 || (task->duration() > 0 && (!mpp14 || task->taskMode() == PLTaskMode::Automatic));
            if (takesWork && !workList.isEmpty()) {
                // The record's periods place the task's work segments; the work the task has is the task
                // record's own (none, for a task without resources), not the total of the periods.
                const double work = task->work();
                const double actualWork = task->actualWork();
                task->addMppTimephasedWork(PLMppTimephasedDataReader::workItems(workList));
                task->setWork(work);
                task->setActualWork(actualWork);
            }
            for (uint32_t baselineIndex = 0; baselineIndex <= 10; ++baselineIndex) {
                const std::shared_ptr<PLBaseline> baseline = task->baselineAtIndex(baselineIndex);
                if (!baseline)
                    continue;
                // A task baseline with dates is the task record's own. One without dates may still hold the
                // figures of a baseline saved before the task was scheduled: the record without resource fills
                // only what it lacks.
                if (baseline->start() == PLNoDate && baseline->finish() == PLNoDate) {
                    baseline->setStart(baselineValue(assignmentBaselineStart, baselineIndex).toDate());
                    baseline->setFinish(baselineValue(assignmentBaselineFinish, baselineIndex).toDate());
                    if (baseline->baselineWork() == 0)
                        baseline->setBaselineWork(baselineNumber(assignmentBaselineWork, baselineIndex));
                    if (baseline->cost() == 0)
                        baseline->setCost(baselineNumber(assignmentBaselineCost, baselineIndex));
                    if (baseline->workBudget() == 0)
                        baseline->setWorkBudget(
                            values.number(assignmentBaselineBudgetWork + 2 * int32_t(baselineIndex)));
                    if (baseline->costBudget() == 0)
                        baseline->setCostBudget(
                            values.number(assignmentBaselineBudgetCost + 2 * int32_t(baselineIndex)));
                }
                if (baseline->start() == PLNoDate)
                    continue;
                baseline->addMppTimephasedWork(PLMppTimephasedDataReader::workItems(
                    PLMppTimephasedDataReader::timephasedBaselineWorkWithData(blocks, baselineIndex, *task)));
                baseline->addMppTimephasedCost(
                    PLMppTimephasedDataReader::timephasedBaselineCostWithData(blocks, baselineIndex, *task));
                if (PLTimephasedData* timephased = baseline->timephasedData())
                    timephased->removeAllItems();
                baseline->initUsageDetailValues();
                baseline->updateUsageDetailValues();
            }
            continue;
        }
        // A task holds a resource once, as Microsoft Project and the exchange files keep it: a repeated
        // record of the pair is damage, and the first one stands.
        if (task->hasAssignmentWithResource(resource.get()))
            continue;
        if (mpp14 && resource->type() == PLResourceType::Cost)
            units *= 10;
        auto assignment = PLAssignment::assignmentWithProject(&m_project, nullptr, nullptr, units);
        assignment->setTask(task.get());
        assignment->setResource(resource.get());
        if (mpp14)
            assignment->rebuildCalcCalendar();
        else
            assignment->calendarDidChange(false);
        assignment->setUnitAccrual(int32_t(values.integer(AssignmentFieldUnitAccrual)));
        const double work = values.number(AssignmentFieldWork);
        const double actualWorkTotal = values.number(AssignmentFieldActualWork);
        double overtime = work - values.number(AssignmentFieldRegularWork);
        assignment->setWork(work < 0 ? 0 : work);
        assignment->setActualWork(actualWorkTotal);
        if (!(overtime > 0))
            overtime = 0;
        assignment->setOvertimeWork(overtime);
        // The overtime's share of the actual work; nothing without work to share it by.
        if (actualWorkTotal > 0 && overtime > 0 && assignment->work() > 0)
            assignment->setActualOvertimeWork(overtime * (actualWorkTotal / assignment->work()));
        // The periods of a shaped contour (front loaded to turtle) differ from a flat spread by design: they
        // keep the contour the block names and are handed over as read. Actual overtime or a contour the
        // block does not name makes the work custom.
        const PLWorkContour stored = blocks[0].size() >= 30
            ? enumFromStored<PLWorkContour>(getShort(blocks[0], 28), PLWorkContour::Flat)
            : PLWorkContour::Flat;
        const bool shaped = stored != PLWorkContour::Flat && stored != PLWorkContour::Custom;
        const PLWorkContour contour
            = custom && !(shaped && actualOvertimeWork.isEmpty()) ? PLWorkContour::Custom : stored;
        assignment->setWorkContour(contour);
        assignment->setDelay(values.integer(delayField));
        assignment->setStart(values.date(AssignmentFieldStart));
        assignment->setFinish(values.date(AssignmentFieldFinish));
        assignment->setActualStart(values.date(AssignmentFieldActualStart));
        assignment->setActualFinish(values.date(AssignmentFieldActualFinish));
        for (const PLDateTime date :
            { assignment->start(), assignment->finish(), assignment->actualStart(), assignment->actualFinish() })
            refuseDateOutOfRange(date);
        assignment->setTaskStart(task->start());
        assignment->setTaskDuration(task->duration());
        assignment->setLevelingDelay(values.integer(AssignmentFieldLevelingDelay));
        if (const auto format = durationFormatFromStored(values.integer(AssignmentFieldLevelingDelayFormat)))
            assignment->setLevelingDelayFormat(*format);
        assignment->setWorkBudget(values.number(assignmentBudgetWork));
        assignment->setCostBudget(values.number(assignmentBudgetCost));
        for (uint32_t baselineIndex = 0; baselineIndex <= 10; ++baselineIndex) {
            const std::shared_ptr<PLBaseline> baseline = assignment->baselineAtIndex(baselineIndex);
            if (!baseline)
                continue;
            baseline->setStart(baselineValue(assignmentBaselineStart, baselineIndex).toDate());
            baseline->setFinish(baselineValue(assignmentBaselineFinish, baselineIndex).toDate());
            baseline->setBaselineWork(baselineNumber(assignmentBaselineWork, baselineIndex));
            baseline->setCost(baselineNumber(assignmentBaselineCost, baselineIndex));
            baseline->setWorkBudget(values.number(assignmentBaselineBudgetWork + 2 * int32_t(baselineIndex)));
            baseline->setCostBudget(values.number(assignmentBaselineBudgetCost + 2 * int32_t(baselineIndex)));
            if (baseline->start() != PLNoDate) {
                baseline->addMppTimephasedWork(PLMppTimephasedDataReader::workItems(
                    PLMppTimephasedDataReader::timephasedBaselineWorkWithData(blocks, baselineIndex, *assignment)));
                baseline->addMppTimephasedCost(
                    PLMppTimephasedDataReader::timephasedBaselineCostWithData(blocks, baselineIndex, *assignment));
            }
            baseline->initUsageDetailValues();
            baseline->updateUsageDetailValues();
        }
        if (const int64_t table = values.integer(AssignmentFieldCostRateTable); table >= 0 && table < 5)
            assignment->setCostRateTable(uint64_t(table));
        if (mpp14 && resource->type() == PLResourceType::Cost) {
            assignment->setCost(double(float(values.number(AssignmentFieldCost))));
            assignment->setActualCost(values.number(AssignmentFieldActualCost));
            assignment->setRemainingCost(values.number(AssignmentFieldRemainingCost));
        }
        if (const QString notes = values.value(AssignmentFieldNotes).toText(); !notes.isEmpty())
            assignment->setNotes(plainTextOfMppNotes(notes));
        readEntryCustomValues(*assignment, assignmentCustomFieldTypes(),
            { &PLMppField::dataTypeForAssignmentField, &assignmentCustomDurationUnitsField,
                &PLMppField::plAssignmentCustomColumnIdentifierForAssignmentField },
            values);
        // Only the flags that are set are kept, as the exchange files hold them. Where the earlier versions
        // keep the flags is not known: their bits are left alone.
        if (laterLayout) {
            for (int flag = 1; flag <= 20; ++flag) {
                const int bit = assignmentFlagBit(flag);
                if (bit / 8 < meta->size() && (uint8_t(meta->at(bit / 8)) >> (bit % 8)) & 1)
                    assignment->setCustomColumnValue(true, QStringLiteral("PLResourceCustomColumnFlag%1").arg(flag));
            }
        }

        if (custom && !workList.isEmpty()) {
            assignment->addMppTimephasedWork(PLMppTimephasedDataReader::workItems(workList));
        } else {
            assignment->calculateDuration();
            // No calculation units without working time to spread the work over.
            assignment->setCalcUnits(
                assignment->duration() > 0 ? assignment->regularWork() / double(assignment->duration()) : 0);
            if (PLTimephasedData* timephased = assignment->timephasedData()) {
                timephased->removeAllItems();
                timephased->setWorkContour(contour);
            }
            assignment->calculateAllValuesAfterLoad();
        }
        m_project.addAssignment(assignment);
    }
}
