#include "foundation/PLCalendar.h"
#include "foundation/PLDateTime.h"
#include "foundation/PLDurationFormat.h"
#include "foundation/PLException.h"
#include "foundation/PLRTFReader.h"
#include "foundation/PLStoredEnum.h"
#include "foundation/PLStringExtensions.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLModelTypes.h"
#include "model/entries/PLWBSMask.h"
#include "model/fields/PLValueText.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLOutlineDepth.h"
#include "model/tasks/PLOutlineEdit.h"
#include "model/tasks/PLRecurringTaskData.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "mpp/PLMppFieldMap.h"
#include "mpp/PLMppFixedData.h"
#include "mpp/PLMppFixedMeta.h"
#include "mpp/PLMppProps.h"
#include "mpp/PLMppReader.h"
#include "mpp/PLMppRecurringTaskData.h"
#include "mpp/PLMppTaskMap.h"
#include "mpp/PLMppVarData.h"
#include "mpp/PLMppVarMeta.h"
#include "mpp/PLMppVersionReader.h"
#include "platform/PLError.h"

#include <QSet>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <numeric>

namespace {

// The task field types the task step reads.
enum TaskReaderField : int32_t {
    TaskFieldManualStart = 0,
    TaskFieldLevelingDelayFormat = 4,
    TaskFieldDurationFormat = 3,
    TaskFieldWork = 15,
    TaskFieldActualWork = 17,
    TaskFieldFixedCost = 23,
    TaskFieldName = 29,
    TaskFieldWbsCode = 30,
    TaskFieldConstraintType = 31,
    TaskFieldConstraintDate = 32,
    TaskFieldLevelingDelay = 34,
    TaskFieldId = 37,
    TaskFieldPriority = 39,
    TaskFieldActualDuration = 42,
    TaskFieldDuration9 = 43,
    TaskFieldPercentComplete = 46,
    TaskFieldPercentWorkComplete = 47,
    TaskFieldActualStart = 52,
    TaskFieldActualFinish = 53,
    TaskFieldOutlineLevel = 96,
    TaskFieldContact = 122,
    TaskFieldTaskType = 125,
    TaskFieldFixedCostAccrual = 135,
    TaskFieldDeadline = 248,
    TaskFieldScheduledDuration = 598,
    TaskFieldScheduledFinish = 599,
    TaskFieldScheduledStart = 600,
    TaskFieldManualStartText = 611,
    TaskFieldManualFinishText = 612,
    TaskFieldManualDurationText = 613,
    TaskFieldManualDurationFormat = 614,
    TaskFieldManualDuration = 615,
    TaskFieldParentUid = 632,
    TaskFieldCalendar = 633,
    TaskFieldManualFinish = 968,
};

constexpr int32_t taskFieldNotes = 105;
constexpr int32_t taskFieldRecurrence = 620;

/// The task custom fields in the order they are read: texts, starts, finishes, numbers, costs, dates,
/// durations and flags.
const QList<int32_t>& taskCustomFieldTypes()
{
    static const QList<int32_t> types = [] {
        QList<int32_t> list { 62, 65, 68, 71, 74, 77, 78, 79, 80, 81 };
        const auto range = [&list](int32_t first, int32_t last) {
            for (int32_t type = first; type <= last; ++type)
                list.append(type);
        };
        range(209, 228);
        list.append({ 63, 66, 69, 72, 75, 174, 176, 178, 180, 182 });
        list.append({ 64, 67, 70, 73, 76, 175, 177, 179, 181, 183 });
        range(98, 102);
        range(194, 208);
        list.append({ 116, 117, 118 });
        range(150, 156);
        range(157, 166);
        list.append({ 113, 114, 115 });
        range(167, 173);
        range(83, 92);
        range(184, 193);
        return list;
    }();
    return types;
}

/// Bit `bit` of byte `offset` of a meta item; false where the item is missing or too short.
bool taskMetaBit(const QByteArray* item, qsizetype offset, int bit)
{
    return item && offset < item->size() && (uint8_t(item->at(offset)) >> bit) & 1;
}

} // namespace

/// One full record being read: where its values lie.
struct PLMppReader::TaskRecord
{
    int32_t uniqueId = 0;
    PLMppFixedDataPair pair;
    const PLMppFieldMap* fieldMap = nullptr;
    const PLMppVarData* varData = nullptr;
    const QByteArray* fixedMeta = nullptr;
    const QByteArray* fixed2Meta = nullptr;
    PLMppCalendarLayout layout = PLMppCalendarLayout::Mpp14;
    bool laterLayout = false;
    const QHash<int64_t, std::shared_ptr<PLCalendar>>* calendars = nullptr;
    const PLMppCustomFieldTable* customFields = nullptr;
    /// The fields the map places in the task's block of further values.
    PLMppFieldBlock extraValues;

    PLMppFieldValue value(int32_t fieldType) const
    {
        if (const PLMppFieldItem* item = fieldMap->fieldItemWithID(fieldType))
            return item->readDataWithId(uniqueId, pair, varData, customFields);
        return extraValues.value(fieldType, customFields);
    }
    int32_t integer(int32_t fieldType) const { return value(fieldType).toInt(); }
    PLDateTime date(int32_t fieldType) const { return value(fieldType).toDate(); }
    QString text(int32_t fieldType) const { return value(fieldType).toText(); }
    double number(int32_t fieldType) const
    {
        const PLMppFieldValue v = value(fieldType);
        return v.isDouble() ? v.toDouble() : double(v.toInt());
    }
};

void PLMppReader::processTaskDataOf(const QByteArray& storage, PLMppCalendarLayout layout)
{
    const bool mpp9 = layout == PLMppCalendarLayout::Mpp9;
    const bool mpp14 = layout == PLMppCalendarLayout::Mpp14;
    const std::unique_ptr<PLMppFieldMap> fieldMap = PLMppVersion::ofLayout(layout).newFieldMap(&m_customFields);
    if (m_projectProps)
        fieldMap->createTaskFieldMap(*m_projectProps);

    const QByteArray folder = storage + "/TBkndTask";
    const int32_t layoutSize = fieldMap->maxFixedDataOffset(0);
    const PLMppFixedMeta fixedMeta(oleStreamWithPath(folder, "FixedMeta"), 47);
    PLMppFixedData fixedData = mpp14
        ? PLMppFixedData(fixedMeta, oleStreamWithPath(folder, "FixedData"), layoutSize)
        : PLMppFixedData(fixedMeta, oleStreamWithPath(folder, "FixedData"), 768, layoutSize);
    std::shared_ptr<PLMppVarMeta> varMeta;
    if (mpp9)
        varMeta = std::make_shared<PLMppVarMeta9>(oleStreamWithPath(folder, "VarMeta"));
    else
        varMeta = std::make_shared<PLMppVarMeta12>(oleStreamWithPath(folder, "VarMeta"));
    const PLMppVarData varData(varMeta, oleStreamWithPath(folder, "Var2Data"));
    std::optional<PLMppFixedMeta> fixed2Meta;
    std::optional<PLMppFixedData> fixed2Data;
    if (!mpp9) {
        // The item size of an MPP 14 file depends on the version that saved it (Project 2016 writes 96 bytes).
        if (mpp14)
            fixed2Meta.emplace(oleStreamWithPath(folder, "Fixed2Meta"), QList<int32_t> { 92, 93, 94, 95, 96 });
        else
            fixed2Meta.emplace(oleStreamWithPath(folder, "Fixed2Meta"), 86);
        fixed2Data.emplace(*fixed2Meta, oleStreamWithPath(folder, "Fixed2Data"));
        // The aliases come before any task is read.
        std::unique_ptr<PLMppProps> taskProps;
        if (mpp14)
            taskProps = std::make_unique<PLMppProps14>(oleStreamWithPath(folder, "Props"));
        else
            taskProps = std::make_unique<PLMppProps12>(oleStreamWithPath(folder, "Props"));
        processCustomTaskFieldNameAliases(taskProps->byteArrayValueOfType(TaskFieldAliasesKey), *fieldMap);
        // The same property defines which lookup table each task outline code uses.
        readOutlineCodeDefinitions(
            storage, taskProps->byteArrayValueOfType(TaskFieldAliasesKey), PLMppEntity::Task, layout);
    } else {
        readOutlineCodeDefinitions(storage, nullptr, PLMppEntity::Task, layout);
    }

    // The task calendars by file UID, looked up once per task instead of a scan of the project's list.
    QHash<int64_t, std::shared_ptr<PLCalendar>> calendarsByUid;
    for (const auto& calendar : m_project.calendars()) {
        if (calendar && m_calendarIdMap.value(calendar->UID(), -1) >= 0 && !calendarsByUid.contains(calendar->UID()))
            calendarsByUid.insert(calendar->UID(), calendar);
    }

    const QHash<int32_t, int64_t> taskMap = createMppTaskMap(*fieldMap, fixedMeta, fixedData, &varData, mpp9);
    const int32_t nullRecordSize = mpp9 ? 8 : 16;
    const PLMppFieldItem* extraValuesItem = fieldMap->fieldItemWithID(PLMppTaskFieldExtraValues);
    const bool laterLayout = mpp14 && !isProject2010File();
    QHash<int64_t, std::shared_ptr<PLTask>> firstWithId;
    QSet<const PLTask*> removed;

    const auto newTask = [this](int32_t uniqueId, int64_t id, int64_t parentUid, bool isNull) {
        auto task = PLTask::taskWithProject(&m_project);
        task->setUid(uniqueId);
        task->setID(id);
        task->setLoadedId(id);
        task->setSummaryTaskUID(parentUid);
        task->setIsNull(isNull);
        task->setTaskMode(PLTaskMode::Automatic);
        return task;
    };
    const auto append = [this, &firstWithId](const std::shared_ptr<PLTask>& task) {
        m_loadedTasks.append(task);
        if (!firstWithId.contains(task->ID()))
            firstWithId.insert(task->ID(), task);
    };

    for (const int32_t uniqueId : mppTaskMapOrder(taskMap)) {
        const int64_t index = taskMap.value(uniqueId);
        if (index == PLMppTaskLeftOut || !fixedData.isValidOffset(qsizetype(index)) || uniqueId <= 0)
            continue;
        const QByteArray* record = fixedData.byteArrayValueAtIndex(index);
        if (!record)
            continue;
        TaskRecord values;
        values.uniqueId = uniqueId;
        values.fieldMap = fieldMap.get();
        values.varData = &varData;
        values.layout = layout;
        values.laterLayout = laterLayout;
        values.calendars = &calendarsByUid;
        values.customFields = &m_customFields;
        values.pair[0] = PLMppBytes(*record);
        if (fixed2Data) {
            if (const QByteArray* record2 = fixed2Data->byteArrayValueAtIndex(index))
                values.pair[1] = PLMppBytes(*record2);
        }
        const int64_t id = values.integer(TaskFieldId);
        const int64_t parentUid = values.integer(TaskFieldParentUid);
        if (record->size() == nullRecordSize) {
            append(newTask(uniqueId, id, parentUid, true));
            continue;
        }
        if (record->size() < layoutSize) {
            if (!mpp14)
                continue;
            // The bytes past the record's end read as zero: no value, no date, false.
            record = fixedData.resizeByteArrayValueAtIndex(index, layoutSize + 8);
            if (!record)
                continue;
            values.pair[0] = PLMppBytes(*record);
        }
        if (mpp9 && !varMeta->containsKey(uniqueId))
            continue;
        values.fixedMeta = fixedMeta.byteArrayValueAtIndex(index);
        if (fixed2Meta)
            values.fixed2Meta = fixed2Meta->byteArrayValueAtIndex(index);
        if (extraValuesItem && extraValuesItem->location() == PLMppFieldLocationVarData) {
            if (const QByteArray* bytes = varData.byteArrayValueWithId(uniqueId, extraValuesItem->varDataKey()))
                values.extraValues = PLMppFieldBlock(*bytes, *fieldMap);
        }

        if (const std::shared_ptr<PLTask> earlier = firstWithId.value(id)) {
            if (!mpp9 && !varMeta->containsKey(uniqueId))
                continue;
            if (isNullOrEmpty(earlier->name())) {
                removed.insert(earlier.get());
                firstWithId.remove(id);
            }
        }

        std::shared_ptr<PLTask> task = newTask(uniqueId, id, parentUid, false);
        readTaskValues(*task, values);

        const bool nameless = mpp14 ? isNullOrEmpty(task->name()) : task->name().isEmpty();
        const bool startMissing = task->calcStart() == PLNoDate;
        const bool finishMissing = task->calcFinish() == PLNoDate;
        if (nameless && (mpp9 ? startMissing && finishMissing : startMissing || finishMissing)) {
            append(newTask(uniqueId, id, parentUid, true));
            continue;
        }
        if (mpp14 && task->inactive())
            continue;
        append(task);
    }
    if (!removed.isEmpty())
        m_loadedTasks.removeIf(
            [&removed](const std::shared_ptr<PLTask>& task) { return removed.contains(task.get()); });
    addLoadedTasksToProject();
}

void PLMppReader::readTaskValues(PLTask& task, const TaskRecord& record) const
{
    const bool mpp14 = record.layout == PLMppCalendarLayout::Mpp14;
    task.setName(record.text(TaskFieldName));
    task.setContact(record.text(TaskFieldContact));
    if (const std::shared_ptr<PLCalendar> calendar = record.calendars->value(record.integer(TaskFieldCalendar)))
        task.setCalendar(calendar);

    // The flag bits: Project 2010 and the older formats share one layout, later versions another.
    const QByteArray* meta = record.fixedMeta;
    const QByteArray* meta2 = record.fixed2Meta;
    if (record.laterLayout) {
        task.setMilestone(taskMetaBit(meta, 10, 1));
        task.setHideBar(taskMetaBit(meta, 12, 7));
        task.setIgnoreResourceCalendar(taskMetaBit(meta, 17, 5));
        task.setDrawRollup(taskMetaBit(meta, 12, 2));
        task.setEffortDriven(taskMetaBit(meta, 13, 3));
        task.setIsSplitTask(!taskMetaBit(meta, 17, 2));
        if (taskMetaBit(meta2, 8, 7))
            task.PLEntry::setTaskMode(PLTaskMode::Manual);
    } else {
        task.setMilestone(taskMetaBit(meta, 8, 5));
        task.setHideBar(taskMetaBit(meta, 10, 7));
        task.setIgnoreResourceCalendar(taskMetaBit(meta, 10, 1));
        task.setDrawRollup(taskMetaBit(meta, 10, 3));
        task.setEffortDriven(taskMetaBit(meta, 11, 4));
        task.setRecurring(taskMetaBit(meta, 11, 1));
        if (mpp14) {
            task.setIsSplitTask(!taskMetaBit(meta, 9, 7));
            if (meta2)
                task.setInactive(!taskMetaBit(meta2, 8, 2));
            if (taskMetaBit(meta2, 8, 3))
                task.PLEntry::setTaskMode(PLTaskMode::Manual);
        }
    }

    if (const std::optional<PLTaskType> type = enumFromStored<PLTaskType>(record.integer(TaskFieldTaskType)))
        task.setTaskType(*type);
    task.setOutlineLevel(record.integer(TaskFieldOutlineLevel));
    PLOutlineEdit::giveWbsCode(task, record.text(TaskFieldWbsCode));
    task.updateWbsLevel();
    // The stored priority is the value itself (0 to 1000), as the XML exchange holds it.
    task.setPriority(std::clamp<int64_t>(record.integer(TaskFieldPriority), 0, 1000));
    task.setLevelingDelay(record.integer(TaskFieldLevelingDelay));
    // Numbers that name no duration format keep the task's own.
    if (const auto format = durationFormatFromStored(record.integer(TaskFieldLevelingDelayFormat)))
        task.setLevelingDelayFormat(*format);
    task.setDeadline(record.date(TaskFieldDeadline));
    if (mpp14) {
        task.setScheduledStart(record.date(TaskFieldScheduledStart));
        task.setScheduledFinish(record.date(TaskFieldScheduledFinish));
        task.setScheduledDuration(record.integer(TaskFieldScheduledDuration));
        task.setStart(task.scheduledStart());
        task.setFinish(task.scheduledFinish());
        task.setDuration(task.scheduledDuration());
    } else {
        task.setStart(record.date(TaskFieldManualStart));
        task.setFinish(record.date(TaskFieldManualFinish));
        task.setDuration(record.integer(TaskFieldDuration9));
    }
    if (const auto format = durationFormatFromStored(record.integer(TaskFieldDurationFormat)))
        task.setDurationFormat(*format);

    if (mpp14) {
        if (task.taskMode() == PLTaskMode::Manual) {
            task.setManualStart(record.date(TaskFieldManualStart));
            task.setManualFinish(record.date(TaskFieldManualFinish));
            task.setManualDuration(record.integer(TaskFieldManualDuration));
            const auto manualFormat = durationFormatFromStored(record.integer(TaskFieldManualDurationFormat));
            if (manualFormat && *manualFormat != task.durationFormat())
                task.setDurationFormat(*manualFormat);
            // An empty text is no text: the task shows its dates, and is no placeholder without them.
            const auto typed = [&record](int32_t field) {
                const QString text = record.text(field);
                return text.isEmpty() ? QString() : text;
            };
            task.setManualStartText(typed(TaskFieldManualStartText));
            task.setManualFinishText(typed(TaskFieldManualFinishText));
            task.setManualDurationText(typed(TaskFieldManualDurationText));
            if (task.manualStart() == PLNoDate)
                task.setManualStart(task.calcStart());
            if (task.manualFinish() == PLNoDate)
                task.setManualFinish(task.calcFinish());
            if (task.manualDuration() < 0)
                task.setManualDuration(task.calcDuration());
        } else {
            task.setManualStart(task.calcStart());
            task.setManualFinish(task.calcFinish());
            task.setManualDuration(task.calcDuration());
            task.setManualStartText(QString());
            task.setManualFinishText(QString());
            task.setManualDurationText(QString());
        }
        task.setActualStart(record.date(TaskFieldActualStart));
    }

    if (const std::optional<PLConstraintType> constraint
        = enumFromStored<PLConstraintType>(record.integer(TaskFieldConstraintType)))
        task.setConstraintType(*constraint);
    task.setConstraintDate(record.date(TaskFieldConstraintDate));

    if (mpp14) {
        if (task.calcStart() == PLNoDate && task.scheduledStart() != PLNoDate)
            task.setStart(task.scheduledStart());
        if (task.calcFinish() == PLNoDate && task.scheduledFinish() != PLNoDate)
            task.setFinish(task.scheduledFinish());
        if (task.calcDuration() == 0 && task.scheduledDuration() > 0)
            task.setDuration(task.scheduledDuration());
    }

    task.setWork(record.number(TaskFieldWork));
    task.setActualDuration(record.integer(TaskFieldActualDuration));
    task.setActualWork(record.number(TaskFieldActualWork));
    task.setPercentComplete(record.integer(TaskFieldPercentComplete));
    task.setPercentWorkComplete(record.integer(TaskFieldPercentWorkComplete));

    if (mpp14) {
        if (task.actualDuration() > task.duration())
            task.setDuration(task.actualDuration());
        if (task.actualDuration() > 0) {
            if (const PLDateTime actualStart = record.date(TaskFieldActualStart); actualStart != PLNoDate)
                task.setStart(actualStart);
            if (const PLDateTime actualFinish = record.date(TaskFieldActualFinish); actualFinish != PLNoDate)
                task.setFinish(actualFinish);
        }
        if (task.percentComplete() > 0 && task.actualStart() != PLNoDate)
            task.setStart(task.actualStart());
    }

    if (const std::optional<PLCostAccrual> accrual = accrualFromMpp(record.integer(TaskFieldFixedCostAccrual)))
        task.setFixedCostAccrual(*accrual);
    task.setFixedCost(record.number(TaskFieldFixedCost));
    // A date past what Microsoft Project keeps is damage, and its span would make every per-day view and
    // export follow it.
    for (const PLDateTime date :
        { task.calcStart(), task.calcFinish(), task.actualStart(), task.deadline(), task.constraintDate() })
        refuseDateOutOfRange(date);
    readTaskCustomValues(task, record);
}

QVariant PLMppReader::customColumnValue(const PLMppFieldValue& value, int32_t dataType, int32_t durationUnits) const
{
    switch (dataType) {
    case 1:
        if (const QString text = value.toText(); !isNullOrEmpty(text))
            return text;
        break;
    case 2:
        if (value.toDate() != PLNoDate)
            return nsDateFromDateTime(value.toDate());
        break;
    case 3:
    case 5: {
        // A negative number the user entered is kept as well; only 0 stands for no value.
        const double number = value.isDouble() ? value.toDouble() : double(value.toInt());
        if (number != 0)
            return number;
        break;
    }
    case 6: {
        // A number that names no duration format leaves the value out, as a unit without text does.
        const auto format = durationFormatFromStored(durationUnits);
        const QString text = format ? minutePreciseDurationText(value.toInt(), *format, m_project) : QString();
        if (!isNullOrEmpty(text))
            return text;
        break;
    }
    default:
        break;
    }
    return {};
}

QList<int32_t> PLMppReader::fieldTypesOfRanges(std::initializer_list<std::pair<int32_t, int32_t>> ranges)
{
    QList<int32_t> list;
    for (const auto& [first, last] : ranges) {
        for (int32_t type = first; type <= last; ++type)
            list.append(type);
    }
    return list;
}

int32_t PLMppReader::customDurationUnits(const PLMppFieldValue& units)
{
    // A missing var-data value reads as 0, which names no format.
    return units.toInt() == 0 ? storedValue(PLDurationFormat::Days) : units.toInt();
}

void PLMppReader::readTaskCustomValues(PLTask& task, const TaskRecord& record) const
{
    for (const int32_t fieldType : taskCustomFieldTypes()) {
        // Most tasks have few of these fields: the identifier is only taken for a value.
        const PLMppFieldValue value = record.value(fieldType);
        if (value.isNull())
            continue;
        const QString identifier = PLMppField::plTaskCustomColumnIdentifierForTaskField(fieldType);
        if (identifier.isEmpty())
            continue;
        const int32_t dataType = PLMppField::dataTypeForTaskField(fieldType);
        const int32_t units = dataType == 6 ? record.integer(customDurationUnitsField(fieldType)) : 0;
        if (const QVariant custom = customColumnValue(value, dataType, units); custom.isValid())
            task.setCustomColumnValue(custom, identifier);
    }

    // The twenty flags lie in the FixedMeta item: MPP 9 and 12 at bits 301 to 320, Project 2010 files at bits
    // 286 to 305 (the same run, 15 bits earlier), later MPP 14 files in two runs of ten: flags 1 to 10 from
    // bit 1 of byte 24, flags 11 to 20 from bit 1 of byte 33.
    const QByteArray* meta = record.fixedMeta;
    // The identifiers are made once: every task takes all twenty, and the map shares the texts.
    static const std::array<QString, 21> flagIdentifiers = [] {
        std::array<QString, 21> identifiers;
        for (int flag = 1; flag <= 20; ++flag)
            identifiers[size_t(flag)] = QStringLiteral("PLTaskCustomColumnFlag%1").arg(flag);
        return identifiers;
    }();
    // The flags go into the task's values from the last identifier down, each just before the one put in
    // before it, where the hint points: twenty insertions without a search of the texts.
    static const std::array<int, 20> flagsByIdentifierDescending = [] {
        std::array<int, 20> flags;
        std::iota(flags.begin(), flags.end(), 1);
        std::sort(flags.begin(), flags.end(),
            [](int a, int b) { return flagIdentifiers[size_t(b)] < flagIdentifiers[size_t(a)]; });
        return flags;
    }();
    QVariantMap values = task.customColumnValues();
    // The task lets go of its map, so that the insertions do not copy it.
    task.setCustomColumnValues({});
    QVariantMap::const_iterator hint = values.lowerBound(flagIdentifiers[size_t(flagsByIdentifierDescending[0])]);
    for (const int flag : flagsByIdentifierDescending) {
        bool set = false;
        if (record.layout != PLMppCalendarLayout::Mpp14 || !record.laterLayout) {
            const int bit = (record.layout == PLMppCalendarLayout::Mpp14 ? 285 : 300) + flag;
            set = taskMetaBit(meta, bit / 8, bit % 8);
        } else {
            const int bit = flag <= 10 ? 24 * 8 + flag : 33 * 8 + flag - 10;
            set = taskMetaBit(meta, bit / 8, bit % 8);
        }
        hint = values.insert(hint, flagIdentifiers[size_t(flag)], set);
    }
    task.setCustomColumnValues(values);
    readEntryOutlineCodes(task, PLMppEntity::Task, *record.fieldMap, *record.varData, record.uniqueId);

    for (uint32_t index = 0; index <= 10; ++index) {
        if (const std::shared_ptr<PLBaseline> baseline = task.baselineAtIndex(index))
            readTaskBaseline(*baseline, index, record);
    }

    if (const QString notes = record.text(taskFieldNotes); !notes.isEmpty())
        task.setNotes(plainTextOfMppNotes(notes));

    if (const PLMppFieldItem* item = record.fieldMap->fieldItemWithID(taskFieldRecurrence)) {
        if (std::shared_ptr<PLRecurringTaskData> data
            = mppRecurringTaskData(record.varData->byteArrayValueWithId(record.uniqueId, item->varDataKey())))
            task.setRecurringTaskData(data);
    }
}

void PLMppReader::readTaskBaseline(PLBaseline& baseline, uint32_t index, const TaskRecord& record) const
{
    const auto fieldType = [index](int32_t baseField) { return PLMppTaskField::baselineFieldId(baseField, index); };
    const auto field = [&record, &fieldType](int32_t baseField) { return record.value(fieldType(baseField)); };
    baseline.setStart(field(54).toDate());
    baseline.setFinish(field(55).toDate());
    baseline.setDuration(field(41).toInt());
    // Project 2010 and later show the stored dates and duration as the estimated ones as well.
    if (record.layout == PLMppCalendarLayout::Mpp14) {
        baseline.setEstimatedStart(baseline.start());
        baseline.setEstimatedFinish(baseline.finish());
        baseline.setEstimatedDuration(baseline.duration());
    }
    PLMppFieldValue units = field(2);
    // A duration kept among the further values carries its units after it.
    const QByteArray* duration = record.extraValues.bytes(fieldType(41));
    if (units.isNull() && duration && duration->size() >= 6)
        units = PLMppFieldValue::fromInt(getShort(*duration, 4));
    if (const auto format = durationFormatFromStored(units.toInt()))
        baseline.setDurationFormat(*format);
    baseline.setBaselineWork(field(16).toDouble());
    baseline.setCost(field(21).toDouble());
    baseline.setFixedCost(field(489).toDouble());
    if (const std::optional<PLCostAccrual> accrual = accrualFromMpp(field(490).toInt()))
        baseline.setFixedCostAccrual(*accrual);
    // A baseline without dates keeps the duration, cost and work the file holds for it, and has no usage to
    // rebuild.
    if (baseline.start() == PLNoDate && baseline.finish() == PLNoDate)
        return;
    if (PLTimephasedData* timephased = baseline.ownTimephasedData())
        timephased->removeAllItems();
    baseline.initUsageDetailValues();
    baseline.updateUsageDetailValues();
}

QString PLMppReader::plainTextOfMppNotes(const QString& stored)
{
    // The stored text ends at its terminator; what follows it in the block is no part of the notes.
    const QString notes = stored.left(stored.indexOf(QChar(0)));
    QByteArray rtf;
    rtf.reserve(notes.size());
    for (const QChar character : notes) {
        // A character of one byte is the file's own byte; the reader decodes it by the RTF's code page.
        if (character.unicode() < 0x100)
            rtf.append(char(character.unicode()));
        else
            rtf.append("\\u" + QByteArray::number(int16_t(character.unicode())) + '?');
    }
    const std::unique_ptr<QTextDocument> document = PLRTFReader::documentWithRTFData(rtf);
    return document ? document->toPlainText() : QString();
}

void PLMppReader::addLoadedTasksToProject()
{
    std::stable_sort(m_loadedTasks.begin(), m_loadedTasks.end(),
        [](const std::shared_ptr<PLTask>& a, const std::shared_ptr<PLTask>& b) {
            return a->loadedId() < b->loadedId();
        });
    // A parent is taken only among the tasks handed over before the child: a task naming itself, or a task
    // after it in ID order, would close a cycle in the outline. Such a task is placed by its ID and level.
    QHash<int64_t, PLTask*> added;
    added.reserve(m_loadedTasks.size());
    // A blank row's record names no parent: it sits where the next task does, so that a blank row between a
    // summary and its first child is the summary's child and the list keeps the outline's order.
    QList<int64_t> parentOfNextTask(m_loadedTasks.size(), 0);
    for (qsizetype index = m_loadedTasks.size() - 2; index >= 0; --index) {
        const PLTask& next = *m_loadedTasks.at(index + 1);
        parentOfNextTask[index] = next.isNull() ? parentOfNextTask[index + 1] : next.summaryTaskUID();
    }
    for (qsizetype index = 0; index < m_loadedTasks.size(); ++index) {
        const std::shared_ptr<PLTask>& task = m_loadedTasks.at(index);
        int64_t parentUid = task->summaryTaskUID();
        if (parentUid <= 0 && task->isNull())
            parentUid = parentOfNextTask[index];
        PLTask* parent = parentUid > 0 ? added.value(parentUid) : nullptr;
        placeLoadedTask(task, parent);
        const int64_t uid = task->uid();
        if (uid >= 0 && uint64_t(uid) >= m_project.lastTaskUID())
            m_project.setLastTaskUID(uint64_t(uid) + 1);
        if (!added.contains(uid))
            added.insert(uid, task.get());
    }
    giveStoredlessTasksWbsCodes();
}

void PLMppReader::placeLoadedTask(const std::shared_ptr<PLTask>& task, PLTask* parent)
{
    m_project.addTask(task, parent);
    if (!outlineLevelFits(task->outlineLevel()))
        throw PLException(QStringLiteral("PLOutlineTooDeep"), outlineTooDeepError().localizedFailureReason());
}

void PLMppReader::giveStoredlessTasksWbsCodes()
{
    // A file that stores no WBS code for a task shows the one its WBS definition gives from the task's place.
    PLOutlineEdit(&m_project).giveCodesByOutlineNumbers(m_loadedTasks);
}
