#include "foundation/PLException.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
#include "model/project/PLProject.h"
#include "model/project/PLProjectStateEntry.h"
#include "model/tasks/PLTask.h"
#include "model/tasks/PLTaskOutlineWalk.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLUsageDetailSums.h"
#include "scheduling/PLSummaryChildSpans.h"

#include <QSet>

#include <vector>

// A task's usage over a range of dates, summed from the distributions of its work assignments, of the
// tasks below a summary, or its own; and the rebuilding of every per-day array below a task after a
// recalculation.

namespace {

/// walkOutlineBelow, but below a summary with an order by start only the children that order names for the
/// period [fromDate, toDate] are visited, in outline order. A child left out has no span that meets the
/// period, so visit would pass it over and not go down into it: the visits and their order are the same.
template <typename Visit>
void walkOutlineBelowMeeting(
    const PLTask& top, PLSummaryChildSpans& spans, uint64_t stamp, PLDateTime fromDate, PLDateTime toDate, Visit visit)
{
    QSet<const PLTask*> visited { &top };
    struct Parent
    {
        const PLTask* task;
        /// The next child, as a position in the child list or, with an order, an index into positions.
        size_t next;
        bool ordered;
        std::vector<qsizetype> positions;
    };
    std::vector<Parent> parents;
    const auto enter = [&](const PLTask* parent) {
        Parent entry { parent, 0, false, {} };
        entry.ordered = spans.candidates(*parent, stamp, fromDate, toDate, entry.positions);
        parents.push_back(std::move(entry));
    };
    enter(&top);
    while (!parents.empty()) {
        Parent& parent = parents.back();
        const QList<std::shared_ptr<PLTask>>& children = parent.task->childTasks();
        const size_t end = parent.ordered ? parent.positions.size() : size_t(children.size());
        if (parent.next >= end) {
            parents.pop_back();
            continue;
        }
        const qsizetype position = parent.ordered ? parent.positions[parent.next++] : qsizetype(parent.next++);
        if (position >= children.size())
            continue;
        const std::shared_ptr<PLTask>& child = children[position];
        if (!child || visited.contains(child.get()))
            continue;
        visited.insert(child.get());
        if (visit(child))
            enter(child.get());
    }
}

/// The days a task's per-day values cover: its dates as shown (a manually scheduled task's own), and for a
/// summary also the span of the tasks below it, which a manually scheduled summary need not reach.
std::pair<PLDateTime, PLDateTime> usageSpan(const PLTask& task)
{
    PLDateTime start = task.start();
    PLDateTime finish = task.finish();
    if (task.summary()) {
        if (!isNoDate(task.calcStart()))
            start = isNoDate(start) ? task.calcStart() : std::min(start, task.calcStart());
        finish = std::max(finish, task.calcFinish());
    }
    return { start, finish };
}

bool baselineOverlaps(const PLBaseline* baseline, PLDateTime fromDate, PLDateTime toDate)
{
    return baseline && !isNoDate(baseline->start()) && baseline->start() < toDate && baseline->finish() >= fromDate;
}

} // namespace

PLUsageDetailValue PLTask::usageDetailValueFromDate(PLDateTime fromDate, PLDateTime toDate) const
{
    PLUsageDetailValue result;
    if (!(start() < toDate && finish() >= fromDate))
        return result;
    if (m_workAssignmentsCount == 0) {
        if (m_timephasedData)
            result = m_timephasedData->usageDetailValueFromDate(fromDate, toDate);
        settleHasValue(result);
        return result;
    }
    for (const auto& assignment : m_assignments) {
        if (assignment->resourceType() != PLResourceType::Work || !assignment->timephasedData())
            continue;
        addCountedUsage(result, assignment->timephasedData()->usageDetailValueFromDate(fromDate, toDate));
    }
    settleHasValue(result);
    return result;
}

PLUsageDetailValue PLTask::summaryUsageDetailValueFromDate(PLDateTime fromDate, PLDateTime toDate) const
{
    PLUsageDetailValue result;
    if (!(start() < toDate && finish() >= fromDate))
        return result;
    // Only the tasks whose span meets the range are read, so a narrow range costs little in a large outline.
    const auto visit = [&](const std::shared_ptr<PLTask>& below) {
        const PLTask& task = *below;
        // An inactive task adds nothing to its summary, and an inactive summary nothing of its own tasks.
        if (task.inactive() || !(task.start() <= toDate && task.finish() > fromDate))
            return false;
        if (task.summary())
            return task.start() < toDate && task.finish() >= fromDate;
        addCountedUsage(result, task.usageDetailValueFromDate(fromDate, toDate));
        return false;
    };
    // A wide summary (a flat outline) reads only the children its order by start names, in outline order,
    // so the sums are added up in the same order as by the full walk. The order is the last calculation's.
    PLProject* owner = project();
    if (owner && !owner->needsRecalc() && !owner->needsRebuild())
        walkOutlineBelowMeeting(*this, owner->summaryChildSpans(), owner->calculationStamp(), fromDate, toDate, visit);
    else
        walkOutlineBelow(*this, visit);
    settleHasValue(result);
    return result;
}

PLUsageDetailValue PLTask::baseUsageDetailValueFromDate(PLDateTime fromDate, PLDateTime toDate) const
{
    if (m_summary)
        return baseSummaryUsageDetailValueFromDate(fromDate, toDate);
    PLUsageDetailValue result;
    const PLBaseline* baseline = madeBaselineAtIndex(0);
    if (!baselineOverlaps(baseline, fromDate, toDate))
        return result;
    if (m_workAssignmentsCount == 0) {
        if (baseline->timephasedData())
            result = baseline->timephasedData()->usageDetailValueFromDate(fromDate, toDate);
        settleHasValue(result);
        return result;
    }
    for (const auto& assignment : m_assignments) {
        if (assignment->resourceType() != PLResourceType::Work)
            continue;
        const PLBaseline* assignmentBaseline = assignment->madeBaselineAtIndex(0);
        if (!assignmentBaseline || isNoDate(assignmentBaseline->start()) || !assignmentBaseline->timephasedData())
            continue;
        addCountedBaselineUsage(
            result, assignmentBaseline->timephasedData()->usageDetailValueFromDate(fromDate, toDate));
    }
    settleHasValue(result);
    return result;
}

PLUsageDetailValue PLTask::baseSummaryUsageDetailValueFromDate(PLDateTime fromDate, PLDateTime toDate) const
{
    PLUsageDetailValue result;
    if (!baselineOverlaps(madeBaselineAtIndex(0), fromDate, toDate))
        return result;
    walkOutlineBelow(*this, [&](const std::shared_ptr<PLTask>& below) {
        const PLTask& task = *below;
        if (!task.summary()) {
            addCountedBaselineUsage(result, task.baseUsageDetailValueFromDate(fromDate, toDate));
            return false;
        }
        return baselineOverlaps(task.madeBaselineAtIndex(0), fromDate, toDate);
    });
    settleHasValue(result);
    return result;
}

void PLTask::updateUsageDetailValues()
{
    // Children hand their days into their summary, so each summary is finished after the tasks below it:
    // a walk with an explicit stack, each task once.
    struct Frame
    {
        PLTask* task;
        bool childrenDone;
    };
    QSet<const PLTask*> visited;
    std::vector<Frame> pending { { this, false } };
    PLProject* project = this->project();
    while (!pending.empty()) {
        Frame frame = pending.back();
        pending.pop_back();
        PLTask& task = *frame.task;
        if (frame.childrenDone) {
            task.m_timephasedData->calculateTaskFixedCostUsageDetailValuesAndUpdateSummary();
            continue;
        }
        if (visited.contains(&task))
            continue;
        visited.insert(&task);
        PLTimephasedData& data = *task.m_timephasedData;
        const auto [spanStart, spanFinish] = usageSpan(task);
        data.setStart(spanStart);
        data.setFinish(spanFinish);
        if (task.m_isNull) {
            task.clearUsageDetailValues();
            continue;
        }
        try {
            data.initUsageDetailValues();
            if (!task.m_summary && task.m_assignments.isEmpty()) {
                data.updateUsageDetailValuesWithStart(spanStart, spanFinish, task.m_calcCalendar.get());
                continue;
            }
            for (const auto& assignment : std::as_const(task.m_assignments)) {
                if (assignment->resourceType() != PLResourceType::Material)
                    assignment->updateUsageDetailValues();
            }
            for (const auto& assignment : std::as_const(task.m_assignments)) {
                if (assignment->resourceType() == PLResourceType::Material)
                    assignment->updateUsageDetailValues();
            }
        } catch (const PLException& exception) {
            // A span too long for per-day values: the task shows none, the project lists why, and the
            // rest of the outline is still brought up to date.
            task.clearUsageDetailValues();
            if (project)
                project->errors().append(
                    std::make_shared<PLProjectStateEntry>(task.weak_from_this().lock(), exception.reason()));
            if (!task.m_summary)
                continue;
        }
        if (!task.m_summary) {
            data.calculateTaskFixedCostUsageDetailValuesAndUpdateSummary();
            continue;
        }
        pending.push_back({ &task, true });
        for (auto it = task.m_childTasks.crbegin(); it != task.m_childTasks.crend(); ++it)
            pending.push_back({ it->get(), false });
    }
}
