/*
 * Supplies the class data of the task catalogue: standard and numbered baseline columns, custom
 * fields with their two sets of ids, the predefined tables and the identifier prefixes. Constant
 * tables hold the data, and one stateless object hands it to shared helpers that turn it into maps
 * and lists. Everything is joined by identifier strings: a table or a baseline stem refers to a
 * row by spelling its name. Custom fields take a different path, where the kind and the number of
 * a field lead by arithmetic to its own id and to the id used on assignments.
 */
#include "grid/columns/PLGridTaskColumns.h"

namespace {

// Like the custom prefix below, this is built at program start and not at first use, so it must
// not be needed by static initializers in other files.
const QString taskPrefix = QStringLiteral("PLTask");
// Extends taskPrefix, so an identifier such as one of a custom text field matches both. Test for
// this one first to recognize custom columns.
const QString taskCustomPrefix = QStringLiteral("PLTaskCustomColumn");

// The standard task columns, with the values of a row in this order: identifier, cell class, flag,
// two widths, cell alignment and filter type. Rows should not be copied unchecked from the
// resource catalogue, since columns with matching names can differ: the flag is true for
// PLResourceCost but false for PLTaskCost, and the calendar columns use different cell classes and
// widths. Several columns that show a length of time have identifiers ending in String, such as
// PLTaskDurationString, and the tables and stems below must use that full form. Currency and
// decimal cells are aligned right, check boxes are centred and the others are aligned left.
const QList<PLColumnRow>& taskColumnRows()
{
    // Sorted by identifier with capitals before small letters, which puts PLTaskTCPI ahead of
    // PLTaskTags. Each identifier may occur once, because it becomes the key of the description
    // map.
    static const QList<PLColumnRow> rows = {
        { "PLTaskACWP", "PLCurrencyTextGridCell", true, 50, 40, PLTextAlignmentRight, PLFilterDataType::Decimal },
        { "PLTaskActualCost", "PLCurrencyTextGridCell", false, 50, 40, PLTextAlignmentRight,
            PLFilterDataType::Decimal },
        { "PLTaskActualDurationString", "PLDurationTextGridCell", false, 50, 40, PLTextAlignmentLeft,
            PLFilterDataType::Duration },
        { "PLTaskActualFinish", "PLDatePickerGridCell", false, 79, 40, PLTextAlignmentLeft, PLFilterDataType::Date },
        { "PLTaskActualOvertimeCost", "PLCurrencyTextGridCell", true, 50, 40, PLTextAlignmentRight,
            PLFilterDataType::Decimal },
        { "PLTaskActualOvertimeWork", "PLDurationTextGridCell", false, 50, 40, PLTextAlignmentLeft,
            PLFilterDataType::Work },
        { "PLTaskActualStart", "PLDatePickerGridCell", false, 79, 40, PLTextAlignmentLeft, PLFilterDataType::Date },
        { "PLTaskActualWork", "PLDurationTextGridCell", false, 50, 40, PLTextAlignmentLeft, PLFilterDataType::Work },
        { "PLTaskAutoScheduled", "PLCheckBoxGridCell", false, 40, 20, PLTextAlignmentCenter, PLFilterDataType::Flag },
        { "PLTaskBCWP", "PLCurrencyTextGridCell", true, 50, 40, PLTextAlignmentRight, PLFilterDataType::Decimal },
        { "PLTaskBCWS", "PLCurrencyTextGridCell", true, 50, 40, PLTextAlignmentRight, PLFilterDataType::Decimal },
        { "PLTaskBaseCost", "PLCurrencyTextGridCell", true, 50, 40, PLTextAlignmentRight, PLFilterDataType::Decimal },
        { "PLTaskBaseCostBudget", "PLCurrencyTextGridCell", true, 50, 40, PLTextAlignmentRight,
            PLFilterDataType::None },
        { "PLTaskBaseDurationString", "PLDurationTextGridCell", true, 50, 40, PLTextAlignmentLeft,
            PLFilterDataType::Duration },
        { "PLTaskBaseFinish", "PLDatePickerGridCell", true, 79, 40, PLTextAlignmentLeft, PLFilterDataType::Date },
        { "PLTaskBaseStart", "PLDatePickerGridCell", true, 79, 40, PLTextAlignmentLeft, PLFilterDataType::Date },
        { "PLTaskBaseWork", "PLDurationTextGridCell", true, 50, 40, PLTextAlignmentLeft, PLFilterDataType::Duration },
        { "PLTaskBaseWorkBudget", "PLDurationTextGridCell", true, 50, 40, PLTextAlignmentLeft, PLFilterDataType::None },
        { "PLTaskCPI", "PLDecimalTextGridCell", true, 50, 40, PLTextAlignmentRight, PLFilterDataType::Decimal },
        { "PLTaskCV", "PLCurrencyTextGridCell", true, 50, 40, PLTextAlignmentRight, PLFilterDataType::Decimal },
        { "PLTaskCVPercent", "PLPercentTextGridCell", true, 50, 40, PLTextAlignmentLeft, PLFilterDataType::Integer },
        { "PLTaskCalendar", "PLTaskCalendarGridCell", false, 100, 50, PLTextAlignmentLeft, PLFilterDataType::None },
        { "PLTaskCalendarDays", "PLTextGridCell", true, 50, 40, PLTextAlignmentLeft, PLFilterDataType::Integer },
        { "PLTaskConstraintDate", "PLDatePickerGridCell", false, 79, 40, PLTextAlignmentLeft, PLFilterDataType::Date },
        { "PLTaskConstraintType", "PLConstraintTypeGridCell", false, 100, 50, PLTextAlignmentLeft,
            PLFilterDataType::ConstraintType },
        { "PLTaskContact", "PLTextGridCell", false, 150, 50, PLTextAlignmentLeft, PLFilterDataType::Text },
        { "PLTaskCost", "PLCurrencyTextGridCell", false, 50, 40, PLTextAlignmentRight, PLFilterDataType::Decimal },
        { "PLTaskCostBudget", "PLCurrencyTextGridCell", false, 50, 40, PLTextAlignmentRight, PLFilterDataType::None },
        { "PLTaskCostVariance", "PLCurrencyTextGridCell", true, 50, 40, PLTextAlignmentRight,
            PLFilterDataType::Decimal },
        { "PLTaskCreated", "PLDatePickerGridCell", true, 79, 79, PLTextAlignmentLeft, PLFilterDataType::Date },
        { "PLTaskCritical", "PLCheckBoxGridCell", true, 40, 20, PLTextAlignmentCenter, PLFilterDataType::Flag },
        { "PLTaskDeadline", "PLDatePickerGridCell", false, 79, 40, PLTextAlignmentLeft, PLFilterDataType::Date },
        { "PLTaskDurationString", "PLDurationTextGridCell", false, 50, 40, PLTextAlignmentLeft,
            PLFilterDataType::Duration },
        { "PLTaskDurationVariance", "PLDurationTextGridCell", true, 50, 40, PLTextAlignmentLeft,
            PLFilterDataType::Duration },
        { "PLTaskEAC", "PLCurrencyTextGridCell", true, 50, 40, PLTextAlignmentRight, PLFilterDataType::Decimal },
        { "PLTaskEarlyFinish", "PLDatePickerGridCell", true, 79, 40, PLTextAlignmentLeft, PLFilterDataType::Date },
        { "PLTaskEarlyStart", "PLDatePickerGridCell", true, 79, 40, PLTextAlignmentLeft, PLFilterDataType::Date },
        { "PLTaskEstimated", "PLCheckBoxGridCell", false, 40, 20, PLTextAlignmentCenter, PLFilterDataType::Flag },
        { "PLTaskFinish", "PLDatePickerGridCell", false, 79, 40, PLTextAlignmentLeft, PLFilterDataType::Date },
        { "PLTaskFinishSlack", "PLDurationTextGridCell", true, 50, 40, PLTextAlignmentLeft,
            PLFilterDataType::Duration },
        { "PLTaskFinishVariance", "PLDurationTextGridCell", true, 50, 40, PLTextAlignmentLeft,
            PLFilterDataType::Duration },
        { "PLTaskFixedCost", "PLCurrencyTextGridCell", false, 50, 40, PLTextAlignmentRight, PLFilterDataType::Decimal },
        { "PLTaskFixedCostAccrual", "PLCostAccrualGridCell", false, 100, 50, PLTextAlignmentLeft,
            PLFilterDataType::CostAccrual },
        { "PLTaskFreeSlack", "PLDurationTextGridCell", true, 50, 40, PLTextAlignmentLeft, PLFilterDataType::Duration },
        { "PLTaskId", "PLTextGridCell", true, 33, 30, PLTextAlignmentLeft, PLFilterDataType::Integer },
        { "PLTaskImage", "PLImageGridCell", true, 50, 30, PLTextAlignmentLeft, PLFilterDataType::None },
        { "PLTaskInfo", "PLTaskInfoGridCell", true, 50, 30, PLTextAlignmentLeft, PLFilterDataType::None },
        { "PLTaskLateFinish", "PLDatePickerGridCell", true, 79, 40, PLTextAlignmentLeft, PLFilterDataType::Date },
        { "PLTaskLateStart", "PLDatePickerGridCell", true, 79, 40, PLTextAlignmentLeft, PLFilterDataType::Date },
        { "PLTaskLevelingDelayString", "PLDurationTextGridCell", true, 50, 40, PLTextAlignmentLeft,
            PLFilterDataType::None },
        { "PLTaskMilestone", "PLCheckBoxGridCell", false, 40, 20, PLTextAlignmentCenter, PLFilterDataType::Flag },
        { "PLTaskNameForDisclosure", "PLDisclosureTextGridCell", false, 150, 100, PLTextAlignmentLeft,
            PLFilterDataType::Text },
        { "PLTaskNotes", "PLWrappingTextGridCell", false, 150, 100, PLTextAlignmentLeft, PLFilterDataType::Text },
        { "PLTaskOutlineLevel", "PLTextGridCell", true, 50, 30, PLTextAlignmentLeft, PLFilterDataType::Integer },
        { "PLTaskOutlineNumber", "PLTextGridCell", true, 50, 30, PLTextAlignmentLeft, PLFilterDataType::Text },
        { "PLTaskOverAllocated", "PLCheckBoxGridCell", true, 40, 20, PLTextAlignmentCenter, PLFilterDataType::Flag },
        { "PLTaskOvertimeCost", "PLCurrencyTextGridCell", true, 50, 40, PLTextAlignmentRight,
            PLFilterDataType::Decimal },
        { "PLTaskOvertimeWork", "PLDurationTextGridCell", false, 50, 40, PLTextAlignmentLeft, PLFilterDataType::Work },
        { "PLTaskPercentComplete", "PLPercentTextGridCell", false, 50, 40, PLTextAlignmentLeft,
            PLFilterDataType::Integer },
        { "PLTaskPercentWorkComplete", "PLPercentTextGridCell", false, 50, 40, PLTextAlignmentLeft,
            PLFilterDataType::Integer },
        { "PLTaskPredecessors", "PLPredecessorsTextGridCell", false, 100, 50, PLTextAlignmentLeft,
            PLFilterDataType::None },
        { "PLTaskRegularWork", "PLDurationTextGridCell", false, 50, 40, PLTextAlignmentLeft, PLFilterDataType::Work },
        { "PLTaskRemainingCost", "PLCurrencyTextGridCell", true, 50, 40, PLTextAlignmentRight,
            PLFilterDataType::Decimal },
        { "PLTaskRemainingDurationString", "PLDurationTextGridCell", false, 50, 40, PLTextAlignmentLeft,
            PLFilterDataType::Duration },
        { "PLTaskRemainingOvertimeCost", "PLCurrencyTextGridCell", true, 50, 40, PLTextAlignmentRight,
            PLFilterDataType::Decimal },
        { "PLTaskRemainingOvertimeWork", "PLDurationTextGridCell", false, 50, 40, PLTextAlignmentLeft,
            PLFilterDataType::Work },
        { "PLTaskRemainingWork", "PLDurationTextGridCell", false, 50, 40, PLTextAlignmentLeft, PLFilterDataType::Work },
        { "PLTaskResourceNames", "PLResourcesTextGridCell", false, 150, 100, PLTextAlignmentLeft,
            PLFilterDataType::Text },
        { "PLTaskResume", "PLDatePickerGridCell", false, 79, 40, PLTextAlignmentLeft, PLFilterDataType::Date },
        { "PLTaskSPI", "PLDecimalTextGridCell", true, 50, 40, PLTextAlignmentRight, PLFilterDataType::Decimal },
        { "PLTaskSV", "PLCurrencyTextGridCell", true, 50, 40, PLTextAlignmentRight, PLFilterDataType::Decimal },
        { "PLTaskSVPercent", "PLPercentTextGridCell", true, 50, 40, PLTextAlignmentLeft, PLFilterDataType::Integer },
        { "PLTaskScheduledDurationString", "PLDurationTextGridCell", true, 50, 40, PLTextAlignmentLeft,
            PLFilterDataType::Duration },
        { "PLTaskScheduledFinish", "PLDatePickerGridCell", true, 79, 40, PLTextAlignmentLeft, PLFilterDataType::Date },
        { "PLTaskScheduledStart", "PLDatePickerGridCell", true, 79, 40, PLTextAlignmentLeft, PLFilterDataType::Date },
        { "PLTaskStart", "PLDatePickerGridCell", false, 79, 40, PLTextAlignmentLeft, PLFilterDataType::Date },
        { "PLTaskStartSlack", "PLDurationTextGridCell", true, 50, 40, PLTextAlignmentLeft, PLFilterDataType::Duration },
        { "PLTaskStartVariance", "PLDurationTextGridCell", true, 50, 40, PLTextAlignmentLeft,
            PLFilterDataType::Duration },
        { "PLTaskStatus", "PLTaskStatusGridCell", true, 100, 50, PLTextAlignmentLeft, PLFilterDataType::Integer },
        { "PLTaskStop", "PLDatePickerGridCell", false, 79, 40, PLTextAlignmentLeft, PLFilterDataType::Date },
        { "PLTaskSuccessors", "PLPredecessorsTextGridCell", false, 100, 50, PLTextAlignmentLeft,
            PLFilterDataType::None },
        { "PLTaskSummary", "PLCheckBoxGridCell", true, 40, 20, PLTextAlignmentCenter, PLFilterDataType::Flag },
        { "PLTaskTCPI", "PLDecimalTextGridCell", true, 50, 40, PLTextAlignmentRight, PLFilterDataType::Decimal },
        { "PLTaskTags", "PLTagsGridCell", false, 60, 30, PLTextAlignmentLeft, PLFilterDataType::None },
        { "PLTaskTotalSlack", "PLDurationTextGridCell", true, 50, 40, PLTextAlignmentLeft, PLFilterDataType::Duration },
        { "PLTaskType", "PLTaskTypeGridCell", false, 100, 50, PLTextAlignmentLeft, PLFilterDataType::TaskType },
        { "PLTaskUid", "PLTextGridCell", true, 33, 30, PLTextAlignmentLeft, PLFilterDataType::Integer },
        { "PLTaskVAC", "PLCurrencyTextGridCell", true, 50, 40, PLTextAlignmentRight, PLFilterDataType::Decimal },
        { "PLTaskWBSCode", "PLTextGridCell", false, 50, 30, PLTextAlignmentLeft, PLFilterDataType::Text },
        { "PLTaskWork", "PLDurationTextGridCell", false, 50, 40, PLTextAlignmentLeft, PLFilterDataType::Work },
        { "PLTaskWorkBudget", "PLDurationTextGridCell", false, 50, 40, PLTextAlignmentLeft, PLFilterDataType::None },
        { "PLTaskWorkVariance", "PLDurationTextGridCell", true, 50, 40, PLTextAlignmentLeft, PLFilterDataType::Work },
    };
    return rows;
}

// The task columns that are repeated for the numbered baselines. There is one stem more than for
// resources, because tasks also have a baseline duration. Each stem repeats the identifier of a
// row in taskColumnRows() exactly, including the ending of PLTaskBaseDurationString.
const QStringList& taskBaselineColumns()
{
    static const QStringList stems { QStringLiteral("PLTaskBaseCost"), QStringLiteral("PLTaskBaseCostBudget"),
        QStringLiteral("PLTaskBaseDurationString"), QStringLiteral("PLTaskBaseFinish"),
        QStringLiteral("PLTaskBaseStart"), QStringLiteral("PLTaskBaseWork"), QStringLiteral("PLTaskBaseWorkBudget") };
    return stems;
}

// Lists, for each kind of custom field, runs of first number, last number, id of the first and an
// optional step. The steps above 1 come from kinds that share a range in turn. Text 1, start 1 and
// finish 1 have the ids 188743731, 188743732 and 188743733, and text 2 follows with 188743734,
// hence a step of 3. Starts and finishes 6 to 10 alternate in the same way with a step of 2.
// Changing a start or a step in one kind can therefore make its ids collide with those of another.
const PLFieldIdTable& taskFieldIds()
{
    // The runs join up, which helps to check an edit. Text 6 has 188743731 + 5 * 3 = 188743746 and
    // text 7 continues with 188743747. Finish 10 has 188743963 + 4 * 2 = 188743971, and flag 11
    // follows with 188743972. Number 20 ends at 188743996, right before text 11.
    static const PLFieldIdTable table = {
        { QStringLiteral("Text"), { { 1, 6, 188743731, 3 }, { 7, 10, 188743747 }, { 11, 30, 188743997 } } },
        { QStringLiteral("Start"), { { 1, 5, 188743732, 3 }, { 6, 10, 188743962, 2 } } },
        { QStringLiteral("Finish"), { { 1, 5, 188743733, 3 }, { 6, 10, 188743963, 2 } } },
        { QStringLiteral("Cost"), { { 1, 3, 188743786 }, { 4, 10, 188743938 } } },
        { QStringLiteral("Date"), { { 1, 10, 188743945 } } },
        { QStringLiteral("Duration"), { { 1, 3, 188743783 }, { 4, 10, 188743955 } } },
        { QStringLiteral("Flag"), { { 1, 10, 188743752 }, { 11, 20, 188743972 } } },
        { QStringLiteral("Number"), { { 1, 5, 188743767 }, { 6, 20, 188743982 } } },
        { QStringLiteral("OutlineCode"), { { 1, 10, 188744096, 2 } } },
    };
    return table;
}

// The identifiers under which assignments keep a task custom field in the exchange format: 0F404000
// plus an offset of the kind plus the number less one.
uint64_t taskSecondaryFieldId(const QString& kind, int number)
{
    // Each offset is where the block of a kind begins, and a block must have room for all numbers
    // of that kind. Dates take 0 to 9, flags with their 20 numbers take 10 to 29, and costs start
    // at 30. Texts come last and take 100 to 129 for their 30 numbers. The keys must be spelled
    // exactly like the kinds in taskFieldIds(), since the lookup distinguishes capitals and small
    // letters and an unmatched kind yields 0.
    static const QHash<QString, uint64_t> offsets = {
        { QStringLiteral("Date"), 0 },
        { QStringLiteral("Flag"), 10 },
        { QStringLiteral("Cost"), 30 },
        { QStringLiteral("Duration"), 40 },
        { QStringLiteral("Finish"), 50 },
        { QStringLiteral("Number"), 60 },
        { QStringLiteral("Start"), 90 },
        { QStringLiteral("Text"), 100 },
    };
    // Outline codes have no such form.
    const auto offset = offsets.constFind(kind);
    // The end test has to come before the offset is read, because an iterator at the end refers to
    // no entry. Numbers count from 1: flag 3 gives 0x0F404000 + 10 + 2 = 0x0F40400C, and text 30
    // gives 0x0F404000 + 100 + 29 = 0x0F404081. The range of the number is not checked here, so
    // the caller must keep to the numbers of the kind; a flag 0 would get the id of date 10, and a
    // flag 21 that of cost 1. A result of 0 stands for no id and cannot be mistaken for a real
    // one, as those begin at 0x0F404000.
    return offset == offsets.cend() ? 0 : 0x0F404000u + *offset + uint64_t(number - 1);
}

// The eleven predefined task tables, as pairs of a name and the column identifiers in their
// intended order. Every table contains PLTaskNameForDisclosure, either first or right after
// PLTaskInfo. The cost, variance and three earned value tables leave out the information column.
// Each identifier listed has a row in taskColumnRows(); keep it so when adding one, because a
// misspelled name still compiles. The table names are keys as well, and columnNamesForTable() is
// asked with the same strings that tables() hands out.
const PLColumnTables& taskTables()
{
    static const PLColumnTables tables = {
        { QStringLiteral("TaskTableEntryColumns"),
            { QStringLiteral("PLTaskInfo"), QStringLiteral("PLTaskNameForDisclosure"),
                QStringLiteral("PLTaskDurationString"), QStringLiteral("PLTaskStart"), QStringLiteral("PLTaskFinish"),
                QStringLiteral("PLTaskPredecessors"), QStringLiteral("PLTaskResourceNames") } },
        { QStringLiteral("TaskTableCostColumns"),
            { QStringLiteral("PLTaskNameForDisclosure"), QStringLiteral("PLTaskFixedCost"),
                QStringLiteral("PLTaskFixedCostAccrual"), QStringLiteral("PLTaskCost"),
                QStringLiteral("PLTaskBaseCost"), QStringLiteral("PLTaskCostVariance"),
                QStringLiteral("PLTaskActualCost"), QStringLiteral("PLTaskRemainingCost") } },
        { QStringLiteral("TaskTableScheduleColumns"),
            { QStringLiteral("PLTaskInfo"), QStringLiteral("PLTaskNameForDisclosure"), QStringLiteral("PLTaskStart"),
                QStringLiteral("PLTaskFinish"), QStringLiteral("PLTaskLateStart"), QStringLiteral("PLTaskLateFinish"),
                QStringLiteral("PLTaskFreeSlack"), QStringLiteral("PLTaskTotalSlack") } },
        { QStringLiteral("TaskTableSummaryColumns"),
            { QStringLiteral("PLTaskInfo"), QStringLiteral("PLTaskNameForDisclosure"),
                QStringLiteral("PLTaskDurationString"), QStringLiteral("PLTaskStart"), QStringLiteral("PLTaskFinish"),
                QStringLiteral("PLTaskPercentComplete"), QStringLiteral("PLTaskCost"), QStringLiteral("PLTaskWork") } },
        { QStringLiteral("TaskTableTrackingColumns"),
            { QStringLiteral("PLTaskInfo"), QStringLiteral("PLTaskNameForDisclosure"),
                QStringLiteral("PLTaskActualStart"), QStringLiteral("PLTaskActualFinish"),
                QStringLiteral("PLTaskPercentComplete"), QStringLiteral("PLTaskActualDurationString"),
                QStringLiteral("PLTaskRemainingDurationString"), QStringLiteral("PLTaskActualWork"),
                QStringLiteral("PLTaskActualCost") } },
        { QStringLiteral("TaskTableUsageColumns"),
            { QStringLiteral("PLTaskInfo"), QStringLiteral("PLTaskNameForDisclosure"), QStringLiteral("PLTaskWork"),
                QStringLiteral("PLTaskDurationString"), QStringLiteral("PLTaskStart"),
                QStringLiteral("PLTaskFinish") } },
        { QStringLiteral("TaskTableVarianceColumns"),
            { QStringLiteral("PLTaskNameForDisclosure"), QStringLiteral("PLTaskStart"), QStringLiteral("PLTaskFinish"),
                QStringLiteral("PLTaskBaseStart"), QStringLiteral("PLTaskBaseFinish"),
                QStringLiteral("PLTaskStartVariance"), QStringLiteral("PLTaskFinishVariance") } },
        { QStringLiteral("TaskTableWorkColumns"),
            { QStringLiteral("PLTaskInfo"), QStringLiteral("PLTaskNameForDisclosure"), QStringLiteral("PLTaskWork"),
                QStringLiteral("PLTaskBaseWork"), QStringLiteral("PLTaskWorkVariance"),
                QStringLiteral("PLTaskActualWork"), QStringLiteral("PLTaskRemainingWork"),
                QStringLiteral("PLTaskPercentWorkComplete") } },
        { QStringLiteral("TaskTableEarnedValueColumns"),
            { QStringLiteral("PLTaskNameForDisclosure"), QStringLiteral("PLTaskBCWS"), QStringLiteral("PLTaskBCWP"),
                QStringLiteral("PLTaskACWP"), QStringLiteral("PLTaskSV"), QStringLiteral("PLTaskCV"),
                QStringLiteral("PLTaskEAC"), QStringLiteral("PLTaskBaseCost"), QStringLiteral("PLTaskVAC") } },
        { QStringLiteral("TaskTableEarnedValueCostIndicatorsColumns"),
            { QStringLiteral("PLTaskNameForDisclosure"), QStringLiteral("PLTaskBCWS"), QStringLiteral("PLTaskBCWP"),
                QStringLiteral("PLTaskCV"), QStringLiteral("PLTaskCVPercent"), QStringLiteral("PLTaskCPI"),
                QStringLiteral("PLTaskBaseCost"), QStringLiteral("PLTaskEAC"), QStringLiteral("PLTaskVAC"),
                QStringLiteral("PLTaskTCPI") } },
        { QStringLiteral("TaskTableEarnedValueScheduleIndicatorsColumns"),
            { QStringLiteral("PLTaskNameForDisclosure"), QStringLiteral("PLTaskBCWS"), QStringLiteral("PLTaskBCWP"),
                QStringLiteral("PLTaskSV"), QStringLiteral("PLTaskSVPercent"), QStringLiteral("PLTaskSPI") } },
    };
    return tables;
}

// Connects the tables above with the interface that the catalogues have in common. It has no
// members, so its answers depend on nothing but the constant tables and the arguments.
class TaskColumnsClass : public PLGridColumnClass
{
public:
    // Every call fills a new map and returns it by value, so changes a caller makes to the map do
    // not reach the tables here.
    PLColumnDescriptionMap standardColumns() const override
    {
        PLColumnDescriptionMap map;
        // Room for the 92 rows and the 70 numbered columns that seven stems give with ten
        // baselines each, 162 in all. Raise it when the tables outgrow it; a smaller value costs
        // time for growing but does not change the result.
        map.reserve(170);
        // No header alignment is passed, so PLTaskInfo gets the default one like the other task
        // columns, unlike its counterpart among the resources.
        addColumnRows(map, taskColumnRows());
        // The rows have to be in the map before this call, as the stems name columns that were
        // added by the line above.
        addNumberedBaselineColumns(map, taskBaselineColumns());
        return map;
    }
    PLColumnDescriptionMap customColumns() const override
    {
        // taskFieldIds() gives each field its own id, and taskSecondaryFieldId is handed over as a
        // function to give the one used on assignments. Outline codes are included here although
        // the function returns 0 for them, so they are described with their own id but have no
        // second one.
        return customFieldColumns(taskCustomPrefix, taskFieldIds(), taskSecondaryFieldId, PLOutlineCodeFields::With);
    }
    QStringList customColumnNames() const override
    {
        // The prefix and the outline code setting have to agree with those in customColumns(), so
        // that each name listed here leads to a description there.
        return customFieldIdentifiers(taskCustomPrefix, PLOutlineCodeFields::With);
    }
    QStringList tables() const override { return tableNames(taskTables()); }
    QStringList columnNamesForTable(const QString& table) const override
    {
        // Looks in the same list that tables() takes its names from, so a table added to
        // taskTables() is known to both without further changes.
        return columnNamesOfTable(taskTables(), table);
    }
    QStringList defaultCustomTableColumnNames() const override
    {
        // What a new custom table starts with: four columns of the entry table in their order
        // there, without the information, predecessor and resource columns. These strings are a
        // separate copy, so a renamed column must be changed here too.
        return { QStringLiteral("PLTaskNameForDisclosure"), QStringLiteral("PLTaskDurationString"),
            QStringLiteral("PLTaskStart"), QStringLiteral("PLTaskFinish") };
    }
    QString customColumnPrefix() const override { return taskCustomPrefix; }
    QString columnPrefix() const override { return taskPrefix; }
};

} // namespace

// Returns the one shared object, made at the first call. Making it does not read the tables, which
// are built later, each when a method first needs it.
const PLGridColumnClass& PLGridTaskColumns::gridClass()
{
    static const TaskColumnsClass kind;
    return kind;
}
