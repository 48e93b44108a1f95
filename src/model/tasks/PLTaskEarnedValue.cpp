// A task's earned value up to the status date (every task of an outline in one walk, children before
// their summary), the indices derived from it, and the task's indicators and findings for the project.

#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "foundation/PLLocalizedNames.h"
#include "foundation/PLTimescale.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLEntryStateInfoData.h"
#include "model/entries/PLFileLink.h"
#include "model/project/PLProject.h"
#include "model/project/PLProjectStateEntry.h"
#include "model/tasks/PLTask.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

/// Two decimals, halves away from zero.
double taskCents(double value)
{
    // For example -0.125 becomes -12.5, rounds to -13 and returns -0.13.
    return std::round(value * 100.0) / 100.0;
}

QString taskText(const char* key)
{
    return localizedString(QLatin1String(key));
}

/// Constraints with a date the task must keep (on, or no later than) are worth a warning.
bool isBindingConstraint(PLConstraintType type)
{
    return type == PLConstraintType::MustStartOn || type == PLConstraintType::MustFinishOn
        || type == PLConstraintType::StartNoLaterThan || type == PLConstraintType::FinishNoLaterThan;
}

} // namespace

// Recomputes ACWP, BCWP and BCWS for this task and everything below it, using an explicit stack
// instead of recursion so that outline depth does not consume call stack. Each summary is pushed
// twice: once to open it and once to finish it after its children. For a summary S with children A
// and B the order is open S, A, B, finish S.
void PLTask::calculateEVValues()
{
    const PLProject* owner = project();
    // Without a project there is no status date; completeEVValues then treats no task as started.
    const PLDateTime statusDate = owner ? owner->effectiveStatusDate() : PLNoDate;
    // One walk over the outline: a summary is finished once all its children have added their values.
    struct Frame
    {
        PLTask* task;
        bool childrenDone;
    };
    std::vector<Frame> pending { { this, false } };
    // An outline visits each task once; a damaged one that loops stops once it has visited as many.
    int64_t visitsLeft = owner ? owner->numberOfTasks() + 1 : int64_t(1) << 26;
    while (!pending.empty()) {
        const Frame frame = pending.back();
        pending.pop_back();
        PLTask& task = *frame.task;
        if (frame.childrenDone) {
            task.completeEVValues(statusDate);
            continue;
        }
        // Only opening visits count, not the finishing frame of a summary. When the budget runs
        // out the walk ends at once, leaving the summaries still on the stack unfinished.
        if (--visitsLeft < 0)
            break;
        // Zeroed on opening, before any child is processed, because children add into their
        // summary. Resetting later would discard their sums, and not resetting would pile up
        // values over repeated runs.
        task.setAcwp(0);
        task.setBcwp(0);
        task.setBcws(0);
        // Assignments are brought up to date before the task is completed, both for summaries and
        // for leaves.
        for (const auto& assignment : std::as_const(task.m_assignments))
            assignment->calculateEVValues();
        if (!task.m_summary) {
            task.completeEVValues(statusDate);
            continue;
        }
        // The finishing frame goes under the children, so it is popped after the last of them.
        pending.push_back({ &task, true });
        // Pushed in reverse so that the first child is on top and is handled first.
        for (auto it = task.m_childTasks.crbegin(); it != task.m_childTasks.crend(); ++it)
            pending.push_back({ it->get(), false });
    }
}

// Finishes one task and passes its ACWP and BCWP up to its summary. BCWS is not passed up: a
// summary takes it from its own baseline. For a summary this must run after all children, whose
// sums are already in acwp() and bcwp().
void PLTask::completeEVValues(PLDateTime statusDate)
{
    const PLBaseline* baseline = madeBaselineAtIndex(0);
    const bool withBaseline = baseline && !baseline->isEmpty();
    const PLDateTime start = m_start;
    // Start must lie strictly before the status date; a task starting exactly on it has not
    // started for this purpose.
    const bool started = !isNoDate(start) && !isNoDate(statusDate) && start < statusDate;
    // The earlier of planned and current start, so planned cost is counted from its beginning even
    // when the task began later than planned, or earlier.
    const PLDateTime baseStart = withBaseline ? std::min(baseline->start(), start) : PLNoDate;
    if (m_summary) {
        // Adds to the children's total. With children at 300 and 200 and a fixed cost of 50, the
        // summary reaches 550.
        setAcwp(acwp() + m_fixedCost);
        if (started && withBaseline && baseStart < statusDate)
            setBcws(baseUsageDetailValuesFromDate(baseStart, statusDate, PLTimelineUnitType::Day).cost);
    } else if (started && !m_isNull) {
        // A leaf's ACWP is replaced, not added to. Leaves that are null or not started keep the
        // zeros set when the walk opened them.
        setAcwp(usageDetailValuesFromDate(start, statusDate, PLTimelineUnitType::Day).actualCost);
        if (withBaseline && m_percentComplete > 0 && baseline->start() < statusDate) {
            if (m_percentComplete >= 100) {
                // Done: earned is what was planned by the status date, the same sum as BCWS below.
                setBcwp(baseUsageDetailValuesFromDate(baseStart, statusDate, PLTimelineUnitType::Day).cost);
                setBcws(bcwp());
            } else if (PLCalendar* baseCalendar = baseline->calcCalendar()) {
                // The planned cost of as much working time as was done, counted from the baseline start.
                PLDuration done = m_actualDuration;
                // Progress recorded beyond the status date must not be earned yet. The done time
                // is then remeasured as working time from start to status date: if five days are
                // done but the status date falls after three, only three count.
                if (statusDate < m_completeThrough && m_calcCalendar) {
                    PLDateData performed;
                    performed.durationEnumerated = durationEnumerated();
                    performed.start = start;
                    performed.finish = statusDate;
                    m_calcCalendar->calculateDuration(performed);
                    done = performed.duration;
                }
                PLDateData planned;
                // Projects the done duration onto the baseline calendar. With two days done and a
                // baseline starting on Monday in an ordinary working week, the planned finish
                // falls at the end of Tuesday, and BCWP is the baseline cost of those two days.
                planned.durationEnumerated = durationEnumerated();
                planned.start = baseline->start();
                planned.duration = done;
                baseCalendar->calculateFinish(planned);
                setBcwp(baseline->costFromDate(planned.start, planned.finish, baseCalendar));
            }
        }
        // Skipped exactly when the completed branch above has already set BCWS to the same sum. A
        // completed task whose baseline starts on or after the status date did not take that
        // branch and is handled here.
        if (withBaseline && baseStart < statusDate && !(m_percentComplete >= 100 && baseline->start() < statusDate))
            setBcws(baseUsageDetailValuesFromDate(baseStart, statusDate, PLTimelineUnitType::Day).cost);
    }
    // Runs for leaves without any values too, adding zero. The top task has no summary and keeps
    // its totals.
    if (m_summaryTask) {
        m_summaryTask->setAcwp(m_summaryTask->acwp() + acwp());
        m_summaryTask->setBcwp(m_summaryTask->bcwp() + bcwp());
    }
}

double PLTask::cpi() const
{
    // Earned over actual cost: 500 earned for 400 spent gives 1.25. No actual cost gives 0 rather
    // than a division by zero, so 0 can mean there is nothing to compare.
    return acwp() == 0 ? 0.0 : taskCents(bcwp() / acwp());
}

double PLTask::spi() const
{
    // Earned over planned: 300 earned where 400 was planned gives 0.75, and 0 when nothing was
    // planned.
    return bcws() == 0 ? 0.0 : taskCents(bcwp() / bcws());
}

double PLTask::cvPercent() const
{
    if (m_percentComplete == 0)
        return 0;
    // With nothing earned the divisor becomes 1, and so does the earned side of the subtraction:
    // an ACWP of 50 then gives -49. Otherwise the result is a fraction, not a percentage: 200
    // earned for 250 spent gives -0.25.
    const double base = bcwp() == 0 ? 1.0 : bcwp();
    return taskCents((base - acwp()) / base);
}

double PLTask::svPercent() const
{
    // Also a fraction of the planned value, rounded to two decimals.
    return bcws() == 0 ? 0.0 : taskCents(sv() / bcws());
}

double PLTask::eac() const
{
    const PLProject* owner = project();
    // The cases are tried in order: before the task's start the current cost is the estimate, and
    // without any actual duration or work the baseline cost is.
    if (owner && owner->effectiveStatusDate() < m_start)
        return m_cost;
    if (m_actualDuration == 0 && m_actualWork == 0)
        return baseCost();
    // An index of 0 is replaced by 1, which leaves the sum unscaled. With a base cost of 1000, 400
    // earned and 500 spent, the index is 0.8 and the estimate (1000 - 400 + 500) / 0.8 = 1375. The
    // index is already rounded to two decimals, which carries into the result.
    const double index = cpi() == 0 ? 1.0 : cpi();
    return taskCents((baseCost() - bcwp() + acwp()) / index);
}

double PLTask::tcpi() const
{
    // Both remainders are rounded before dividing, so a leftover budget below half a cent counts
    // as zero and returns 0 instead of a huge ratio. With a base cost of 1000, 400 earned and 500
    // spent, the result is 600 / 500 = 1.2.
    const double remainingEarned = taskCents(baseCost() - bcwp());
    const double remainingBudget = taskCents(baseCost() - acwp());
    return remainingBudget == 0 ? 0.0 : taskCents(remainingEarned / remainingBudget);
}

// Completeness of manual and hammock tasks

bool PLTask::haveEnoughDateInfo() const
{
    if (taskMode() != PLTaskMode::Manual)
        return true;
    // Text in both fields means too little information, and none in either means enough, whatever
    // the duration text holds. With text in just one of them, the duration text must be empty.
    const bool startText = !m_manualStartText.isEmpty();
    const bool finishText = !m_manualFinishText.isEmpty();
    if (startText && finishText)
        return false;
    if (!startText && !finishText)
        return true;
    return m_manualDurationText.isEmpty();
}

bool PLTask::haveEnoughHammockInfo() const
{
    if (taskMode() != PLTaskMode::Hammock)
        return true;
    return m_hammockTaskStart && m_hammockTaskFinish;
}

// Gates the deadline and lateness checks, so that tasks lacking the input their mode needs are not
// judged by their dates.
bool PLTask::datesAreUsable() const
{
    switch (taskMode()) {
    case PLTaskMode::Automatic:
        return true;
    case PLTaskMode::Manual:
        return haveEnoughDateInfo();
    case PLTaskMode::Hammock:
        return haveEnoughHammockInfo();
    }
    // Reached only for a value outside the listed modes, which counts as unusable.
    return false;
}

// Indicators and the project's findings

void PLTask::updateProjectState()
{
    // Appends this task's findings to the project's error and warning lists. Nothing is removed
    // here, so a second call without clearing the lists adds the same findings again.
    PLProject* owner = project();
    if (m_isNull || !owner)
        return;
    // The findings hold a shared pointer to the task, so it must be owned by a shared_ptr;
    // otherwise lock() returns null and nothing is reported.
    const std::shared_ptr<PLEntry> self = weak_from_this().lock();
    if (!self)
        return;
    const auto entry = [&self](const QString& text) { return std::make_shared<PLProjectStateEntry>(self, text); };
    // Tasks at 100 percent no longer raise constraint, over-allocation or deadline warnings.
    const bool open = m_percentComplete <= 99;
    if (hasAssignmentCalendarError())
        owner->errors().append(entry(taskText("PLTaskAssignmentCalendarErrorMessage")));
    if (isBindingConstraint(m_constraintType) && open)
        owner->warnings().append(
            entry(taskText("PLTaskConstraintInfoMessage")
                      .arg(localizedConstraintTypeString(), owner->longDateString(m_constraintDate))));
    if (overAllocated() && open)
        owner->warnings().append(entry(taskText("PLTaskResourceOverAllocatedMessage")));
    const bool usable = datesAreUsable();
    if (usable && !isNoDate(m_deadline) && m_deadline < m_finish && open)
        owner->warnings().append(entry(taskText("PLTaskDeadlineReached")));
    if (usable && !m_summary && m_status == 1)
        owner->warnings().append(entry(taskText("PLTaskLateMessage")));
    // Budgets are compared on the project task alone, and a budget of 0 or less means no limit.
    if (isProjectTask()) {
        if (owner->costBudget() > 0 && m_cost > owner->costBudget())
            owner->warnings().append(entry(taskText("PLBudgetExceededWarning")));
        if (owner->workBudget() > 0 && work() > owner->workBudget())
            owner->warnings().append(entry(taskText("PLWorkBudgetExceededWarning")));
    }
    if (m_linkData && !m_linkData->isLinkValid())
        owner->warnings().append(entry(taskText("PLTaskAttachmentLinkBrokenMessage").arg(m_linkData->path())));
    if (taskMode() == PLTaskMode::Manual && !haveEnoughDateInfo())
        owner->warnings().append(entry(taskText("PLEntryInsufficientDateInfosMessage")));
    if (taskMode() == PLTaskMode::Hammock && !haveEnoughHammockInfo())
        owner->errors().append(entry(taskText("PLTaskHammockMissingDateLinksMessage")));
}

// Builds the indicators for one task in the order of the checks below. Unlike updateProjectState
// it changes nothing in the project and also reports plain facts such as notes, resources or
// completion.
QList<std::shared_ptr<PLEntryStateInfoData>> PLTask::entryStateInfos() const
{
    QList<std::shared_ptr<PLEntryStateInfoData>> infos;
    if (m_isNull)
        return infos;
    const auto add = [&infos](int32_t type, const QString& text) {
        auto info = std::make_shared<PLEntryStateInfoData>();
        info->setType(type);
        info->setInfoString(text);
        infos.append(info);
    };
    const PLProject* owner = project();
    // Without a project the date text is empty, but the indicator is still added.
    const auto longDate = [owner](PLDateTime date) { return owner ? owner->longDateString(date) : QString(); };
    const bool open = m_percentComplete <= 99;
    if (hasAssignmentCalendarError())
        add(PLEntryStateInfoData::Error, taskText("PLTaskAssignmentCalendarErrorMessage"));
    if (constraintHasDate(m_constraintType) && open)
        add(PLEntryStateInfoData::Constraint,
            taskText("PLTaskConstraintInfoMessage").arg(localizedConstraintTypeString(), longDate(m_constraintDate)));
    if (overAllocated() && open)
        add(PLEntryStateInfoData::Warning, taskText("PLTaskResourceOverAllocatedMessage"));
    if (m_percentComplete == 100)
        add(PLEntryStateInfoData::CheckMark, taskText("PLTaskCompleteMessage").arg(longDate(m_actualFinish)));
    if (!notes().isEmpty())
        add(PLEntryStateInfoData::Notes, taskText("PLTaskHasNoteMessage"));
    if (!m_assignments.isEmpty())
        add(PLEntryStateInfoData::Resources, taskText("PLTaskHasResourcesMessage"));
    const bool usable = datesAreUsable();
    if (usable && !isNoDate(m_deadline) && m_deadline < m_finish && open)
        add(PLEntryStateInfoData::Warning, taskText("PLTaskDeadlineReached"));
    if (usable && !m_summary && m_status == 1)
        add(PLEntryStateInfoData::Warning, taskText("PLTaskLateMessage"));
    // The owner is tested here because, unlike in updateProjectState, a task without a project
    // still gets this far.
    if (isProjectTask() && owner) {
        if (owner->costBudget() > 0 && m_cost > owner->costBudget())
            add(PLEntryStateInfoData::Warning, taskText("PLBudgetExceededWarning"));
        if (owner->workBudget() > 0 && work() > owner->workBudget())
            add(PLEntryStateInfoData::Warning, taskText("PLWorkBudgetExceededWarning"));
    }
    // An attachment yields one of two indicators: the file name when the link is valid, the full
    // path when it is broken.
    if (m_linkData) {
        if (m_linkData->isLinkValid())
            add(PLEntryStateInfoData::Attachment, taskText("PLTaskHasAttachmentMessage").arg(m_linkData->fileName()));
        else
            add(PLEntryStateInfoData::AttachmentBroken,
                taskText("PLTaskAttachmentLinkBrokenMessage").arg(m_linkData->path()));
    }
    if (m_recurringSummary)
        add(PLEntryStateInfoData::Recurring, taskText("PLTaskRecurringMessage"));
    if (owner && !customStyleNameForView(owner->currentViewName()).isEmpty())
        add(PLEntryStateInfoData::CustomStyle, taskText("PLEntryCustomStyleMessage"));
    if (taskMode() == PLTaskMode::Manual && !haveEnoughDateInfo())
        add(PLEntryStateInfoData::QuestionMark, taskText("PLEntryInsufficientDateInfosMessage"));
    if (taskMode() == PLTaskMode::Hammock) {
        // A hammock task gets its mode indicator even when complete; a missing start or finish
        // link adds a question mark beside it.
        add(PLEntryStateInfoData::HammockTask, taskText("PLTaskHammock"));
        if (!haveEnoughHammockInfo())
            add(PLEntryStateInfoData::QuestionMark, taskText("PLTaskHammockMissingDateLinksMessage"));
    }
    return infos;
}
