/*
 * Turns a column identifier into the value a task shows in that column, delivered as a QVariant
 * whose invalid state means an empty cell. A hash built on first use maps the identifier to a
 * field and a baseline number. PLTask::valueForColumn passes the task's blank state to
 * fieldValueForColumn, which answers the identity fields itself, tries the custom columns for
 * identifiers the hash lacks, and hands the rest to the switch in fieldValue. The small helpers at
 * the top settle how missing dates and null texts become empty cells, so a new field should go
 * through them.
 */
#include "model/fields/PLTaskFields.h"

#include "foundation/PLDurationFormat.h"
#include "foundation/PLImage.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLOutlineName.h"
#include "model/fields/PLTaskFieldValues.h"
#include "model/project/PLKanbanColumn.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"

#include <QDateTime>
#include <QHash>

// Reading a task field by column identifier. Every cell, filter, sort and export reads through here, so the
// identifier is resolved with one hash look-up instead of a chain of comparisons.

namespace {

using F = PLTaskField;

// Several identifiers may lead to one field, as PLTaskId and EntryId do, but an identifier leads
// to one field: QHash::insert replaces an earlier entry, so a string added twice would silently
// keep its last field.
QHash<QString, PLTaskFieldKey> buildFieldKeys()
{
    QHash<QString, PLTaskFieldKey> keys;
    // The lines below insert 117 single identifiers and 8 stems times 11 baselines, which is 205
    // entries, so the table fills without rehashing. Raise the number when the list outgrows it.
    keys.reserve(220);
    // The second member of the key is the baseline number. It is 0 for these fields, and the cases
    // that don't concern a baseline leave it unread.
    auto add = [&keys](const char* identifier, F field) { keys.insert(QLatin1String(identifier), { field, 0 }); };
    add("PLTaskGuid", F::Guid);
    add("PLTaskId", F::Id);
    add("EntryId", F::Id);
    add("PLTaskUid", F::Uid);
    add("PLTaskInfo", F::Info);
    add("PLTaskAutoScheduled", F::AutoScheduled);
    add("PLTaskMode", F::Mode);
    add("PLTaskName", F::Name);
    add("PLTaskNameForDisclosure", F::NameForDisclosure);
    add("PLTaskDurationString", F::DurationString);
    add("PLTaskScheduledDurationString", F::ScheduledDurationString);
    add("PLTaskActualDurationString", F::ActualDurationString);
    add("PLTaskRemainingDurationString", F::RemainingDurationString);
    add("PLTaskDuration", F::Duration);
    // Shares the field of PLTaskDuration because both give the scheduled minutes. The two text
    // columns above have separate fields, since PLTaskDurationString shows the manual duration of
    // a manually scheduled task.
    add("PLTaskScheduledDuration", F::Duration);
    add("PLTaskActualDuration", F::ActualDuration);
    add("PLTaskRemainingDuration", F::RemainingDuration);
    add("PLTaskDurationFormat", F::DurationFormat);
    add("PLTaskEstimated", F::Estimated);
    add("PLTaskStop", F::CompleteThrough);
    add("PLTaskCompleteTrough", F::CompleteThrough);
    add("PLTaskStart", F::Start);
    add("PLTaskScheduledStart", F::ScheduledStart);
    add("PLTaskResume", F::Resume);
    add("PLTaskActualStart", F::ActualStart);
    add("PLTaskFinish", F::Finish);
    add("PLTaskScheduledFinish", F::ScheduledFinish);
    add("PLTaskActualFinish", F::ActualFinish);
    add("PLTaskCreateDate", F::CreateDate);
    // The task column catalogue names the creation date column so.
    add("PLTaskCreated", F::CreateDate);
    add("PLTaskDeadline", F::Deadline);
    add("PLTaskEarlyStart", F::EarlyStart);
    add("PLTaskEarlyFinish", F::EarlyFinish);
    add("PLTaskLateStart", F::LateStart);
    add("PLTaskLateFinish", F::LateFinish);
    add("PLTaskLevelingDelayString", F::LevelingDelayString);
    add("PLTaskLevelingDelay", F::LevelingDelay);
    add("PLTaskLevelingDelayFormat", F::LevelingDelayFormat);
    add("PLTaskStartVariance", F::StartVariance);
    add("PLTaskFinishVariance", F::FinishVariance);
    add("PLTaskDurationVariance", F::DurationVariance);
    add("PLTaskWorkVariance", F::WorkVariance);
    add("PLTaskCostVariance", F::CostVariance);
    add("PLTaskStartSlack", F::StartSlack);
    add("PLTaskFinishSlack", F::FinishSlack);
    add("PLTaskTotalSlack", F::TotalSlack);
    add("PLTaskFreeSlack", F::FreeSlack);
    add("PLTaskPredecessors", F::Predecessors);
    add("PLTaskSuccessors", F::Successors);
    add("PLTaskCalendar", F::Calendar);
    add("PLTaskInspectorCalendar", F::InspectorCalendar);
    add("PLTaskCalendarDays", F::CalendarDays);
    add("PLTaskMilestone", F::Milestone);
    add("PLTaskContact", F::Contact);
    add("PLTaskPriority", F::Priority);
    add("PLTaskWork", F::Work);
    add("PLTaskActualWork", F::ActualWork);
    add("PLTaskOvertimeWork", F::OvertimeWork);
    add("PLTaskActualOvertimeWork", F::ActualOvertimeWork);
    add("PLTaskRemainingWork", F::RemainingWork);
    add("PLTaskRegularWork", F::RegularWork);
    add("PLTaskRemainingOvertimeWork", F::RemainingOvertimeWork);
    add("PLTaskCost", F::Cost);
    add("PLTaskActualCost", F::ActualCost);
    add("PLTaskOvertimeCost", F::OvertimeCost);
    add("PLTaskActualOvertimeCost", F::ActualOvertimeCost);
    add("PLTaskFixedCost", F::FixedCost);
    add("PLTaskRemainingCost", F::RemainingCost);
    add("PLTaskRemainingOvertimeCost", F::RemainingOvertimeCost);
    add("PLTaskFixedCostAccrual", F::FixedCostAccrual);
    add("PLTaskPercentComplete", F::PercentComplete);
    add("PLTaskPercentWorkComplete", F::PercentWorkComplete);
    add("PLTaskConstraintType", F::ConstraintType);
    add("PLTaskConstraintDate", F::ConstraintDate);
    add("PLTaskType", F::Type);
    add("PLTaskStatus", F::Status);
    add("PLTaskResourceNames", F::ResourceNames);
    add("PLTaskNotes", F::Notes);
    add("EntryNotes", F::Notes);
    add("PLTaskImage", F::Image);
    add("EntryImage", F::Image);
    add("PLTaskOverAllocated", F::OverAllocated);
    add("PLTaskEffortDriven", F::EffortDriven);
    add("PLTaskIgnoreResourceCalendar", F::IgnoreResourceCalendar);
    add("PLTaskHideBar", F::HideBar);
    add("PLTaskDrawRollup", F::DrawRollup);
    add("PLTaskSummary", F::Summary);
    add("PLTaskCritical", F::Critical);
    add("PLTaskInactive", F::Inactive);
    add("PLTaskOutlineLevel", F::OutlineLevel);
    add("PLTaskOutlineNumber", F::OutlineNumber);
    add("PLTaskWBSCode", F::WBSCode);
    add("PLTaskTags", F::Tags);
    add("PLTaskWorkBudget", F::WorkBudget);
    add("PLTaskCostBudget", F::CostBudget);
    add("PLTaskACWP", F::ACWP);
    add("PLTaskBCWP", F::BCWP);
    add("PLTaskBCWS", F::BCWS);
    add("PLTaskCPI", F::CPI);
    add("PLTaskCV", F::CV);
    add("PLTaskCVPercent", F::CVPercent);
    add("PLTaskEAC", F::EAC);
    add("PLTaskSPI", F::SPI);
    add("PLTaskSV", F::SV);
    add("PLTaskSVPercent", F::SVPercent);
    add("PLTaskTCPI", F::TCPI);
    add("PLTaskVAC", F::VAC);
    add("PLAssignmentEditedStart", F::EditedStart);
    add("PLAssignmentEditedFinish", F::EditedFinish);
    add("PLAssignmentEditedWork", F::EditedWork);
    add("PLAssignmentEditedOvertimeWork", F::EditedOvertimeWork);
    add("PLAssignmentEditedRemainingWork", F::EditedRemainingWork);
    add("PLAssignmentEditedUnits", F::EditedUnits);
    add("PLAssignmentEditedDurationString", F::EditedDurationString);
    add("PLAssignmentEditedCost", F::EditedCost);
    add("PLTaskKanbanColumnName", F::KanbanColumnName);
    add("PLTaskDurationEnumerated", F::DurationEnumerated);

    // Baseline n: the stem alone for baseline 0, the stem with 1 to 10 for the others.
    const std::pair<const char*, F> baselineStems[] = {
        { "PLTaskBaseStart", F::BaseStart },
        { "PLTaskBaseFinish", F::BaseFinish },
        { "PLTaskBaseDuration", F::BaseDuration },
        { "PLTaskBaseDurationString", F::BaseDurationString },
        { "PLTaskBaseWork", F::BaseWork },
        { "PLTaskBaseCost", F::BaseCost },
        { "PLTaskBaseWorkBudget", F::BaseWorkBudget },
        { "PLTaskBaseCostBudget", F::BaseCostBudget },
    };
    for (const auto& [stem, field] : baselineStems) {
        // The upper bound is inclusive, giving 11 identifiers per stem. An index that
        // NumberOfBaselines does not cover would still resolve here, but fieldValue and
        // baseBudgetValue check the range again and return an empty value.
        for (int8_t index = 0; index <= 10; ++index) {
            // Index 0 adds nothing, so PLTaskBaseWork is baseline 0 and PLTaskBaseWork3 is
            // baseline 3. The number goes after the whole stem, which keeps PLTaskBaseWorkBudget3
            // distinct from it.
            const QString identifier = QLatin1String(stem) + (index ? QString::number(index) : QString());
            keys.insert(identifier, { field, index });
        }
    }
    return keys;
}

// The marker for a missing date has to be caught before the conversion; otherwise it would be
// turned into a real date and shown.
QVariant dateValue(PLDateTime date)
{
    if (isNoDate(date))
        return {};
    return nsDateFromDateTime(date);
}

// Null and empty differ here: a null text gives an invalid value, while an empty text that is not
// null stays a valid, empty string. Notes need their own test in fieldValue for that reason.
QVariant textValue(const QString& text)
{
    return text.isNull() ? QVariant() : QVariant(text);
}

// Fixes the stored type to qlonglong. On some platforms int64_t is long, which QVariant treats as
// a different type, so values of the same column could otherwise differ in type between platforms.
QVariant integerValue(int64_t value)
{
    return QVariant::fromValue<qlonglong>(value);
}

} // namespace

// Returns null for an identifier the table lacks. The pointer leads into a static hash that is not
// changed after it is built, so callers may keep it while the program runs. The match is exact,
// including upper and lower case.
const PLTaskFieldKey* taskFieldKeyForColumn(const QString& column)
{
    static const QHash<QString, PLTaskFieldKey> keys = buildFieldKeys();
    const auto it = keys.constFind(column);
    return it == keys.constEnd() ? nullptr : &it.value();
}

// The prefix is fetched on the first call and kept, so a later change of the prefix would not be
// noticed. The test looks at the beginning of the identifier alone and does not tell whether such
// a custom column exists.
bool isTaskCustomColumn(const QString& column)
{
    static const QString prefix = PLGridTaskColumns::gridClass().customColumnPrefix();
    return column.startsWith(prefix);
}

QVariant PLTask::valueForColumn(const QString& column) const
{
    return fieldValueForColumn(column, m_isNull);
}

// The blank state comes in as an argument instead of being read from m_isNull, so a caller can ask
// for the values of a blank row whatever the task's own state is.
QVariant PLTask::fieldValueForColumn(const QString& column, bool blankRow) const
{
    const PLTaskFieldKey* key = taskFieldKeyForColumn(column);
    // An identifier outside the table is either a custom column, recognised by its prefix, or
    // unknown. Unknown columns and custom columns of a blank row both give an empty value, not an
    // error.
    if (!key)
        return !blankRow && isTaskCustomColumn(column) ? customColumnValueForKey(column) : QVariant();
    // These three are answered before the blank test, because a blank row still has an identity
    // and a row number to show. Moving the test above the switch would empty them.
    switch (key->field) {
    case F::Guid:
        return textValue(guid());
    case F::Id:
        return integerValue(int64_t(taskId()));
    case F::Uid:
        return integerValue(uid());
    default:
        break;
    }
    if (blankRow)
        return {};
    return fieldValue(*key);
}

// Packs the disclosure state, the indentation level and the name into one text for the outline
// column. When the project task is hidden, the levels move up by one, so a task at level 1 is
// encoded with level 0 and the outline starts at the left edge.
QString PLTask::outlineTextForDisclosure() const
{
    int64_t level = m_outlineLevel;
    const PLProject* project = this->project();
    if (project && !project->isIsProjectTaskVisible())
        level -= 1;
    // N marks a task without children to disclose, O an open summary and C a closed one. The
    // summary test comes first, so a leftover m_isExpanded on an ordinary task has no effect.
    const QChar state = !m_summary ? QLatin1Char('N') : (m_isExpanded ? QLatin1Char('O') : QLatin1Char('C'));
    return PLEncodedOutlineName(state, level, m_name);
}

int64_t PLTask::calendarDays() const
{
    // A task a damaged file left without dates counts no days; days are counted as day numbers, which
    // cannot overflow even for dates at the ends of the range.
    if (isNoDate(start()) || isNoDate(finish()))
        return 0;
    using PLDateTimeDetail::floorDiv;
    // Both end days count: a task that starts and finishes on day 100 gives 100 - 100 + 1 = 1, and
    // one from day 100 to day 102 gives 3. Rounding down matters for dates before day 0, where
    // plain integer division would round towards zero and merge the days on both sides of it.
    return floorDiv(finish(), PLMinutesPerDay) - floorDiv(start(), PLMinutesPerDay) + 1;
}

// Budgets are shown for the project's own summary task, and then if it has an assignment.
// baseBudgetValue depends on that last condition when it takes the first assignment from the list.
bool PLTask::hasProjectBudget() const
{
    return m_summary && isProjectTask() && !m_assignments.isEmpty();
}

// Reads a baseline budget from the first assignment of the project task, not from the task's own
// baseline. The value stays empty unless that assignment has a budget resource of the requested
// kind.
QVariant PLTask::baseBudgetValue(int64_t index, bool cost) const
{
    if (!hasProjectBudget())
        return {};
    const auto& assignment = m_assignments.first();
    const PLResource* resource = assignment ? assignment->resource() : nullptr;
    if (!resource || !resource->budget())
        return {};
    const bool costResource = resource->type() == PLResourceType::Cost;
    // A cost resource answers the cost budget column and any other type the work budget column.
    // With a cost resource first in the list, PLTaskBaseCostBudget has a value and
    // PLTaskBaseWorkBudget is empty.
    if (costResource != cost)
        return {};
    if (index < 0 || index >= PLEntry::NumberOfBaselines)
        return {};
    const PLBaseline& baseline = PLBaseline::valuesOf(assignment->madeBaselineAtIndex(index));
    if (cost)
        return baseline.costBudget();
    return workStringValue(baseline.workBudget(), project());
}

// Reads one field without looking at the blank state; fieldValueForColumn has dealt with that
// before. Durations and work in the text columns are formatted with the project's settings, while
// costs stay plain numbers for the cell to format.
QVariant PLTask::fieldValue(const PLTaskFieldKey& key) const
{
    const PLProject* project = this->project();
    const auto durationText = [project](int64_t minutes, PLDurationFormat format) {
        return QVariant(durationStringValue(minutes, format, project));
    };
    const auto workText = [project](double work) { return QVariant(workStringValue(work, project)); };
    // For a manually scheduled task the plain duration, start and finish columns show what the
    // user entered, and the Scheduled columns next to them keep showing the calculated values.
    const bool manual = taskMode() == PLTaskMode::Manual;
    // At 0 percent nothing has been done, so the complete-through and resume columns stay empty
    // even if the members hold dates.
    const bool started = m_percentComplete >= 1;
    // Read without making the baselines: one not made yet holds a new baseline's values.
    const PLBaseline* baseline = key.baseline >= 0 && key.baseline < NumberOfBaselines
        ? &PLBaseline::valuesOf(madeBaselineAtIndex(key.baseline))
        : nullptr;

    // There is no default case, which lets a compiler warn when a new PLTaskField has no case
    // here. A field that has nothing to show breaks out and reaches the empty return at the end.
    switch (key.field) {
    case F::Guid:
        return textValue(guid());
    case F::Id:
        return integerValue(int64_t(taskId()));
    case F::Uid:
        return integerValue(uid());
    case F::Info:
        return QVariant::fromValue(entryStateInfos());
    case F::AutoScheduled:
        return taskMode() == PLTaskMode::Automatic;
    case F::Mode:
        return integerValue(int64_t(taskMode()));
    case F::Name:
        return textValue(m_name);
    case F::NameForDisclosure:
        return outlineTextForDisclosure();
    case F::DurationString:
        if (!manual)
            return durationText(m_duration, m_durationFormat);
        // Free text comes before the number. applyDurationText stores -1 minutes beside such a
        // text, and that marker would be formatted as a duration if this test were left out.
        if (!m_manualDurationText.isNull())
            return m_manualDurationText;
        return durationText(m_manualDuration, m_durationFormat);
    case F::ScheduledDurationString:
        return durationText(m_duration, m_durationFormat);
    case F::ActualDurationString:
        return durationText(m_actualDuration, m_durationFormat);
    case F::RemainingDurationString:
        return durationText(remainingDuration(), m_durationFormat);
    case F::Duration:
        return integerValue(m_duration);
    case F::ActualDuration:
        return integerValue(m_actualDuration);
    case F::RemainingDuration:
        return integerValue(remainingDuration());
    case F::DurationFormat:
        return storedValue(m_durationFormat);
    case F::Estimated:
        return estimated();
    case F::CompleteThrough:
        return started ? dateValue(m_completeThrough) : QVariant();
    case F::Start:
        // Text typed in place of a date wins over the manual date, as for the duration. The test
        // is for null, so a text that is merely empty still replaces the date; clearing it means
        // setting a null QString.
        if (manual && !m_manualStartText.isNull())
            return m_manualStartText;
        return dateValue(manual ? m_manualStart : m_start);
    case F::ScheduledStart:
        return dateValue(m_start);
    case F::Resume:
        return started ? dateValue(m_resume) : QVariant();
    case F::ActualStart:
        return dateValue(m_actualStart);
    case F::Finish:
        if (manual && !m_manualFinishText.isNull())
            return m_manualFinishText;
        return dateValue(manual ? m_manualFinish : m_finish);
    case F::ScheduledFinish:
        return dateValue(m_finish);
    case F::ActualFinish:
        return dateValue(m_actualFinish);
    case F::CreateDate:
        return dateValue(m_createDate);
    case F::Deadline:
        return dateValue(m_deadline);
    case F::EarlyStart:
        return dateValue(m_earlyStart);
    case F::EarlyFinish:
        return dateValue(m_earlyFinish);
    case F::LateStart:
        return dateValue(m_lateStart);
    case F::LateFinish:
        return dateValue(m_lateFinish);
    case F::LevelingDelayString:
        // The levelling delay has a unit of its own, separate from the task's. The variances and
        // slacks below use m_durationFormat and so follow the unit of the duration column.
        return durationText(m_levelingDelay, m_levelingDelayFormat);
    case F::LevelingDelay:
        return integerValue(m_levelingDelay);
    case F::LevelingDelayFormat:
        return storedValue(m_levelingDelayFormat);
    case F::StartVariance:
        return durationText(startVariance(), m_durationFormat);
    case F::FinishVariance:
        return durationText(finishVariance(), m_durationFormat);
    case F::DurationVariance:
        return durationText(durationVariance(), m_durationFormat);
    case F::WorkVariance:
        return workText(double(workVariance()));
    case F::CostVariance:
        return costVariance();
    case F::StartSlack:
        return durationText(m_startSlack, m_durationFormat);
    case F::FinishSlack:
        return durationText(m_finishSlack, m_durationFormat);
    case F::TotalSlack:
        return durationText(m_totalSlack, m_durationFormat);
    case F::FreeSlack:
        return durationText(m_freeSlack, m_durationFormat);
    case F::Predecessors:
        return predecessors();
    case F::Successors:
        return successors();
    case F::Calendar:
        return integerValue(calendarIndex());
    case F::InspectorCalendar:
        return integerValue(inspectorCalendarIndex());
    case F::CalendarDays:
        return QString::number(calendarDays());
    case F::Milestone:
        return m_milestone;
    case F::Contact:
        return textValue(m_contact);
    case F::Priority:
        return integerValue(m_priority);
    case F::Work:
        return workText(work());
    case F::ActualWork:
        return workText(actualWork());
    case F::OvertimeWork:
        return workText(overtimeWork());
    case F::ActualOvertimeWork:
        return workText(actualOvertimeWork());
    case F::RemainingWork:
        return workText(remainingWork());
    case F::RegularWork:
        return workText(regularWork());
    case F::RemainingOvertimeWork:
        return workText(remainingOvertimeWork());
    case F::Cost:
        return m_cost;
    case F::ActualCost:
        return m_actualCost;
    case F::OvertimeCost:
        return m_overtimeCost;
    case F::ActualOvertimeCost:
        return m_actualOvertimeCost;
    case F::FixedCost:
        return m_fixedCost;
    case F::RemainingCost:
        return remainingCost();
    case F::RemainingOvertimeCost:
        return remainingOvertimeCost();
    case F::FixedCostAccrual:
        // The column counts from 0 while the stored enumeration value is one higher: a stored 3
        // reads as 2.
        return int32_t(m_fixedCostAccrual) - 1;
    case F::PercentComplete:
        // Percentages go out as fractions, so 45 is read as 0.45. applyPercentComplete expects the
        // same scale and multiplies by 100 again.
        return double(m_percentComplete) / 100.0;
    case F::PercentWorkComplete:
        return double(m_percentWorkComplete) / 100.0;
    case F::ConstraintType:
        return storedValue(m_constraintType);
    case F::ConstraintDate:
        return dateValue(m_constraintDate);
    case F::Type:
        return int32_t(m_type);
    case F::Status:
        return m_status;
    case F::ResourceNames:
        return resourceNames();
    case F::Notes: {
        // Notes that were cleared are stored as an empty text; the column shows nothing for them.
        const QString text = notes();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case F::Image:
        return image() ? QVariant::fromValue(image()) : QVariant();
    case F::OverAllocated:
        return overAllocated();
    case F::EffortDriven:
        return m_effortDriven;
    case F::IgnoreResourceCalendar:
        return m_ignoreResourceCalendar;
    case F::HideBar:
        return m_hideBar;
    case F::DrawRollup:
        return m_drawRollup;
    case F::Summary:
        return m_summary;
    case F::Critical:
        return critical();
    case F::Inactive:
        return m_inactive;
    case F::OutlineLevel:
        return integerValue(m_outlineLevel);
    case F::OutlineNumber:
        return textValue(m_outlineNumber);
    case F::WBSCode:
        return textValue(m_wbsCode);
    case F::Tags:
        return QVariant::fromValue(m_tags);
    case F::WorkBudget:
        return hasProjectBudget() ? workText(m_workBudget) : QVariant();
    case F::CostBudget:
        return hasProjectBudget() ? QVariant(m_costBudget) : QVariant();
    case F::BaseStart:
        // The baseline pointer is null when the key's number is out of range, so the baseline
        // cases that use it test it first and give an empty value.
        return baseline ? dateValue(baseline->start()) : QVariant();
    case F::BaseFinish:
        return baseline ? dateValue(baseline->finish()) : QVariant();
    case F::BaseDuration:
        return baseline ? integerValue(baseline->duration()) : QVariant();
    case F::BaseDurationString:
        // Uses the unit saved in the baseline, so a later change of the task's own duration unit
        // does not alter how the baseline reads.
        return baseline ? durationText(baseline->duration(), baseline->durationFormat()) : QVariant();
    case F::BaseWork:
        return baseline ? workText(baseline->baselineWork()) : QVariant();
    case F::BaseCost:
        return baseline ? QVariant(baseline->cost()) : QVariant();
    case F::BaseWorkBudget:
        // The number is passed on instead of the baseline found above, since the budget belongs to
        // a baseline of the assignment and not of the task.
        return baseBudgetValue(key.baseline, false);
    case F::BaseCostBudget:
        return baseBudgetValue(key.baseline, true);
    case F::ACWP:
        return acwp();
    case F::BCWP:
        return bcwp();
    case F::BCWS:
        return bcws();
    case F::CPI:
        return cpi();
    case F::CV:
        return cv();
    case F::CVPercent:
        return cvPercent();
    case F::EAC:
        return eac();
    case F::SPI:
        return spi();
    case F::SV:
        return sv();
    case F::SVPercent:
        return svPercent();
    case F::TCPI:
        return tcpi();
    case F::VAC:
        return vac();
    case F::EditedStart:
        // The edited values distinguish "not set" from a real value: an invalid date and a null
        // text both give an empty cell.
        return editedValues().start.isValid() ? QVariant(editedValues().start) : QVariant();
    case F::EditedFinish:
        return editedValues().finish.isValid() ? QVariant(editedValues().finish) : QVariant();
    case F::EditedWork:
        return textValue(editedValues().work);
    case F::EditedOvertimeWork:
        return textValue(editedValues().overtimeWork);
    case F::EditedRemainingWork:
        return textValue(editedValues().remainingWork);
    case F::EditedUnits:
        return textValue(editedValues().units);
    case F::EditedDurationString:
        return textValue(editedValues().durationString);
    case F::EditedCost:
        return editedValues().cost;
    case F::KanbanColumnName:
        // Gives the identifier of the board column, not a display text, and nothing for a task
        // that has not been put on the board.
        return m_kanbanColumn ? QVariant(m_kanbanColumn->identifier()) : QVariant();
    case F::DurationEnumerated:
        break;
    }
    return {};
}
