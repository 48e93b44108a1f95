#include "model/tasks/PLOutlineEdit.h"

#include "foundation/PLCollectionExtensions.h"
#include "model/entries/PLWBSMask.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLOutlineDepth.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"

#include <QMap>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <limits>
#include <utility>

namespace {

std::shared_ptr<PLTask> sharedOutlineEditTask(PLTask* task)
{
    return task ? std::static_pointer_cast<PLTask>(task->shared_from_this()) : nullptr;
}

bool beforeInTaskOrder(const std::shared_ptr<PLTask>& a, const std::shared_ptr<PLTask>& b)
{
    return a->compareTaskId(*b) < 0;
}

/// Where the task stands or would stand in a child list kept in task order: the hint when it is that place (a
/// run of moves into one list lands at one place after another), else found by bisection.
qsizetype placeInTaskOrder(const QList<std::shared_ptr<PLTask>>& list, const PLTask& task, qsizetype& hint)
{
    const qsizetype size = list.size();
    if (hint >= 0 && hint <= size && (hint == 0 || list[hint - 1]->compareTaskId(task) < 0)
        && (hint == size || list[hint]->compareTaskId(task) >= 0))
        return hint;
    const auto place = std::lower_bound(list.cbegin(), list.cend(), task,
        [](const std::shared_ptr<PLTask>& child, const PLTask& wanted) { return child->compareTaskId(wanted) < 0; });
    hint = place - list.cbegin();
    return hint;
}

uint64_t nextOutlineEditMark()
{
    // Documents are read on worker threads, and every reader places its tasks through an edit.
    static std::atomic<uint64_t> marks = 0;
    return ++marks;
}

} // namespace

PLOutlineEdit::PLOutlineEdit(PLProject* project, ChildOrder order)
    : m_project(project)
    , m_record(nullptr)
    , m_order(order)
    , m_mark(nextOutlineEditMark())
{ }

PLOutlineEdit::PLOutlineEdit(PLProject& project, PLTaskUndoDictionary& record)
    : m_project(&project)
    , m_record(&record)
    , m_order(ChildOrder::TaskId)
    , m_mark(nextOutlineEditMark())
{
    record.childListsKept = true;
}

PLOutlineEdit::~PLOutlineEdit()
{
    finish();
}

bool PLOutlineEdit::changed() const
{
    return m_moved || (m_record && (!m_record->tasks.isEmpty() || !m_record->places.isEmpty()));
}

PLOutlineEdit::Children& PLOutlineEdit::childrenRecord(PLTask& summary)
{
    const auto found = m_children.find(&summary);
    if (found != m_children.end())
        return found->second;
    // Its child list is about to change.
    m_unchangedLists.remove(&summary);
    recordPlace(summary);
    Children children;
    children.sizeBefore = summary.m_childTasks.size();
    children.numberedBefore = summary.nextOutlineNumber() - 1;
    children.wasSummary = summary.m_summary;
    children.byPointer = m_order == ChildOrder::TaskId;
    if (m_order == ChildOrder::TaskId)
        children.sorted = std::is_sorted(summary.m_childTasks.cbegin(), summary.m_childTasks.cend(), beforeInTaskOrder);
    m_changedLists.append(&summary);
    return m_children.emplace(&summary, std::move(children)).first->second;
}

bool PLOutlineEdit::isHere(const PLTask& summary, const Children& children, const PLTask& child)
{
    return (!children.byPointer || child.m_summaryTask == &summary) && !children.takenOut.contains(&child);
}

void PLOutlineEdit::count(const PLTask& summary, Children& children)
{
    if (children.counted)
        return;
    children.counted = true;
    for (const auto& child : summary.m_childTasks) {
        if (!isHere(summary, children, *child))
            continue;
        ++children.live;
        if (!child->isNull())
            ++children.numbered;
    }
}

void PLOutlineEdit::settle(PLTask& summary, Children& children)
{
    if (children.hasLeft) {
        summary.m_childTasks.removeIf(
            [&summary, &children](const std::shared_ptr<PLTask>& child) { return !isHere(summary, children, *child); });
        children.takenOut.clear();
        children.hasLeft = false;
        children.reordered = true;
    }
    // An edit in task-ID order keeps the children it receives in that order; one that only lost children keeps
    // its order, and so does a damaged list that was out of order.
    if (m_order == ChildOrder::TaskId && children.received && !children.sorted) {
        std::stable_sort(summary.m_childTasks.begin(), summary.m_childTasks.end(), beforeInTaskOrder);
        children.sorted = true;
        children.reordered = true;
    }
}

void PLOutlineEdit::settleChildList(PLTask& task)
{
    const auto found = m_children.find(&task);
    if (found != m_children.end())
        settle(task, found->second);
}

void PLOutlineEdit::recordPlace(const std::shared_ptr<PLTask>& task)
{
    if (!m_record || task->m_outlineEditMark == m_mark || m_record->taskUids.contains(task->uid()))
        return;
    task->m_outlineEditMark = m_mark;
    task->m_outlineEditPlace = m_record->places.size();
    m_record->places.append(task->outlinePlace());
    m_record->places.last().task = task;
}

void PLOutlineEdit::recordPlace(PLTask& task)
{
    if (m_record && task.m_outlineEditMark != m_mark)
        recordPlace(sharedOutlineEditTask(&task));
}

void PLOutlineEdit::snapshot(PLTask* task)
{
    if (!m_record || !task || (task->m_outlineEditMark == m_mark && task->m_outlineEditPlace < 0)
        || m_record->taskUids.contains(task->uid()))
        return;
    // The copy reads the task's children, which must be the ones it has, each with its level.
    bringUpToDate(*task);
    settleChildList(*task);
    m_project->addTaskToUndoDictionary(sharedOutlineEditTask(task), *m_record, true);
    if (task->m_outlineEditMark == m_mark && !m_record->tasks.isEmpty()) {
        // The copy holds the place the task had before the edit; the place is no longer needed.
        PLTaskOutlinePlace& kept = m_record->places[task->m_outlineEditPlace];
        m_record->tasks.last()->restoreOutlinePlace(kept);
        kept = PLTaskOutlinePlace();
    }
    task->m_outlineEditMark = m_mark;
    task->m_outlineEditPlace = -1;
}

void PLOutlineEdit::markStale(PLTask& task, bool codes)
{
    if (task.m_childTasks.isEmpty())
        return;
    bool& waiting = m_stale[&task];
    if (!waiting || codes)
        ++m_marks;
    waiting = waiting || codes;
    if (m_finishing)
        m_handedDown.append(&task);
}

void PLOutlineEdit::bringUpToDate(PLTask& task)
{
    if (m_stale.isEmpty())
        return;
    // Nothing has waited anew since the task was last found up to date: it still is.
    const auto known = m_upToDateSince.constFind(&task);
    if (known != m_upToDateSince.cend() && known.value() == m_marks)
        return;
    // The tasks above it, up to the highest one that waits; a loop of a damaged outline ends after as many
    // steps as the project has tasks.
    m_path.clear();
    qsizetype highest = -1;
    const qsizetype bound = m_project ? m_project->tasks().size() + 1 : qsizetype(1) << 24;
    for (PLTask* above = &task; above && m_path.size() <= bound; above = above->m_summaryTask) {
        // Nothing at or above a task found up to date since the last change waits: the climb ends there, so
        // that the tasks of a deep outline do not each walk to its top.
        if (above != &task) {
            const auto current = m_upToDateSince.constFind(above);
            if (current != m_upToDateSince.cend() && current.value() == m_marks)
                break;
        }
        if (m_stale.contains(above))
            highest = m_path.size();
        m_path.append(above);
    }
    for (qsizetype position = highest; position >= 0; --position) {
        if (m_stale.contains(m_path[position]))
            handDown(*m_path[position]);
    }
    m_upToDateSince.insert(&task, m_marks);
}

void PLOutlineEdit::handDown(PLTask& task)
{
    const auto waiting = m_stale.find(&task);
    if (waiting == m_stale.end())
        return;
    const PLWBSMask* mask = m_project ? m_project->wbsMask().get() : nullptr;
    const bool codes = waiting.value() && mask;
    m_stale.erase(waiting);
    // The positions count the children in the order of the list.
    settleChildList(task);
    const int64_t level = task.m_outlineLevel + 1;
    const QString separator = codes ? task.childWbsSeparator() : QString();
    int64_t position = 1;
    for (const auto& child : std::as_const(task.m_childTasks)) {
        recordPlace(child);
        child->m_outlineLevel = level;
        child->m_highestChildWbsLevel = -1;
        if (codes) {
            if (child->isNull()) {
                child->m_wbsCode = QString();
                child->m_wbsLevelString = QString();
                child->m_wbsLevel = 0;
            } else {
                child->m_wbsLevel = position;
                child->m_wbsLevelString = mask->wbsCodeForLevel(level, position, child->m_wbsLevelString);
                child->m_wbsCode = joinedWbsCode(task.m_wbsCode, separator, child->m_wbsLevelString);
                ++position;
            }
        }
        // Below a blank row the codes stay as they are; the levels follow all the same.
        markStale(*child, codes && !child->isNull());
    }
    if (codes) {
        task.m_highestChildWbsLevel = -1;
        const auto found = m_children.find(&task);
        if (found != m_children.end())
            found->second.levelTextsKnown = false;
    }
}

void PLOutlineEdit::putInList(PLTask& summary, Children& children, const std::shared_ptr<PLTask>& task)
{
    QList<std::shared_ptr<PLTask>>& list = summary.m_childTasks;
    if (m_order == ChildOrder::TaskId && children.sorted) {
        // At its place in task order: a list kept in order is never sorted again, however many tasks join it.
        const qsizetype place = placeInTaskOrder(list, *task, children.placeHint);
        if (place != list.size())
            children.reordered = true;
        list.insert(place, task);
        // The next task of a run comes after this one.
        children.placeHint = place + 1;
        return;
    }
    if (m_order == ChildOrder::TaskId && !list.isEmpty() && !beforeInTaskOrder(list.last(), task))
        children.sorted = false;
    list.append(task);
}

void PLOutlineEdit::moveUnder(PLTask& summary, const std::shared_ptr<PLTask>& task)
{
    if (!task || task.get() == &summary)
        return;
    PLTask* previous = task->m_summaryTask;
    if (previous == &summary) {
        const auto known = m_children.find(&summary);
        Children* children = known == m_children.end() ? nullptr : &known->second;
        const bool present = children
            ? !children->takenOut.contains(task.get()) && stillListed(summary, *children, *task)
            : listedInUnchangedList(summary, *task);
        if (present) {
            // Already a child: only its roll-up may be missing from the summary's list.
            if (!task->m_summary && task->drawRollup() && !containsObjectIdenticalTo(summary.m_rollupTasks, task.get()))
                childrenRecord(summary).reordered = true;
            return;
        }
    }
    m_moved = true;
    // Both child lists change now: nothing below the two summaries may wait for its level any more.
    bringUpToDate(summary);
    if (previous)
        bringUpToDate(*previous);
    recordPlace(task);
    Children& joined = childrenRecord(summary);
    Children* left = previous && previous != &summary ? &childrenRecord(*previous) : nullptr;
    // A task taken out of its summary's list earlier keeps its pointer: it leaves nothing there now.
    if (left && (left->takenOut.contains(task.get()) || !stillListed(*previous, *left, *task)))
        left = nullptr;
    if (left)
        count(*previous, *left);

    // A child that left the list earlier in the edit still stands in it, in its place.
    const bool listed = joined.takenOut.remove(task.get()) || (joined.hasLeft && stillListed(summary, joined, *task));
    if (listed)
        joined.reordered = true;
    else
        putInList(summary, joined, task);
    joined.received = true;
    if (joined.counted) {
        ++joined.live;
        if (!task->isNull())
            ++joined.numbered;
    }
    if (!task->isNull()) {
        if (summary.m_numberedChildCount >= 0 && !listed)
            ++summary.m_numberedChildCount;
    }
    if (previous && !left)
        previous->m_numberedChildCount = -1;
    if (left) {
        --left->live;
        if (!task->isNull()) {
            --left->numbered;
            noteLevelText(*left, *task, -1);
        }
        left->hasLeft = true;
        left->lost = true;
        if (!left->byPointer)
            left->takenOut.insert(task.get());
        previous->m_numberedChildCount = -1;
        previous->m_highestChildWbsLevel = -1;
    }
    task->m_summaryTask = &summary;
    task->m_outlineLevel = summary.m_outlineLevel + 1;
    task->m_highestChildWbsLevel = -1;
    if (left)
        leaveSummaryWhenEmpty(*previous, left->live == 0);

    markStale(*task, placeNumbers(summary, joined, *task, previous != nullptr));
    if (!task->isNull())
        noteLevelText(joined, *task, 1);
    if (!summary.m_summary) {
        // Becoming a summary, it reads its children.
        settle(summary, joined);
        snapshot(&summary);
        summary.setSummary(true);
        m_summaryStateChanged.insert(&summary);
    }
}

bool PLOutlineEdit::placeNumbers(PLTask& summary, Children& joined, PLTask& task, bool moved)
{
    // A blank row has no numbers. Below the deepest level a project may hold no task gets them either: every
    // reader refuses such an outline, and numbering it would take memory growing with the square of its depth.
    if (task.isNull() || !outlineLevelFits(task.m_outlineLevel)) {
        task.m_outlineNumber = QString();
        task.m_wbsCode = QString();
        task.m_wbsLevelString = QString();
        summary.m_highestChildWbsLevel = -1;
        return false;
    }
    if (m_project && m_project->inFileLoad()) {
        // The file gives the codes.
        summary.m_highestChildWbsLevel = -1;
        return false;
    }
    // A task that comes last takes the position after the highest, as a new one does.
    const int64_t position = positionAfterPreviousSibling(summary, joined, task);
    // The highest position among the children, when it must be counted again, is counted without the children
    // that left.
    if (position == 0 && (summary.m_highestChildWbsLevel < 0 || summary.m_childTasks.last().get() != &task))
        settle(summary, joined);
    if (joined.separatorLevel != summary.m_outlineLevel) {
        joined.separator = summary.childWbsSeparator();
        joined.separatorLevel = summary.m_outlineLevel;
    }
    return summary.takeChildWbsCode(task, moved, joined.separator, position);
}

void PLOutlineEdit::leaveSummaryWhenEmpty(PLTask& summary, bool empty)
{
    if (!empty || !summary.m_summary || (summary.uid() == 0 && summary.m_outlineLevel == 0))
        return;
    snapshot(&summary);
    summary.setSummary(false);
    m_summaryStateChanged.insert(&summary);
}

void PLOutlineEdit::noteLevelText(Children& children, const PLTask& child, qsizetype change)
{
    if (!children.levelTextsKnown)
        return;
    qsizetype& counted = children.levelTexts[child.m_wbsLevelString];
    counted += change;
    if (counted <= 0)
        children.levelTexts.remove(child.m_wbsLevelString);
}

int64_t PLOutlineEdit::positionAfterPreviousSibling(PLTask& summary, Children& children, const PLTask& task)
{
    const PLWBSMask* mask = m_project ? m_project->wbsMask().get() : nullptr;
    if (!mask || m_order == ChildOrder::Appended)
        return 0;
    const auto isSibling = [&summary, &children, &task](const std::shared_ptr<PLTask>& child) {
        return child.get() != &task && isHere(summary, children, *child) && !child->isNull();
    };
    const QList<std::shared_ptr<PLTask>>& list = summary.m_childTasks;
    const PLTask* previous = nullptr;
    bool later = false;
    if (children.sorted) {
        // The list is in task order: the siblings next to the task's place.
        const auto place = list.cbegin() + placeInTaskOrder(list, task, children.placeHint);
        later = std::any_of(place, list.cend(), isSibling);
        for (auto before = place; !previous && before != list.cbegin();) {
            --before;
            if (isSibling(*before))
                previous = before->get();
        }
    } else {
        for (const auto& child : list) {
            if (!isSibling(child))
                continue;
            if (child->compareTaskId(task) > 0)
                later = true;
            else if (!previous || previous->compareTaskId(*child) < 0)
                previous = child.get();
        }
    }
    if (!later)
        return 0;
    const int64_t position = previous ? summary.childWbsLevel(*previous) + 1 : 1;
    const QString text = mask->wbsCodeForLevel(summary.m_outlineLevel + 1, position, task.wbsLevelString());
    if (!children.levelTextsKnown) {
        children.levelTextsKnown = true;
        children.levelTexts.clear();
        for (const auto& child : list) {
            if (isSibling(child))
                ++children.levelTexts[child->m_wbsLevelString];
        }
    }
    return children.levelTexts.contains(text) ? 0 : position;
}

bool PLOutlineEdit::listedInUnchangedList(const PLTask& summary, const PLTask& task)
{
    // A short list is read as it is.
    constexpr qsizetype shortList = 32;
    if (summary.m_childTasks.size() <= shortList)
        return containsObjectIdenticalTo(summary.m_childTasks, &task);
    auto found = m_unchangedLists.find(&summary);
    if (found == m_unchangedLists.end()) {
        QSet<const PLTask*> children;
        children.reserve(summary.m_childTasks.size());
        for (const auto& child : summary.m_childTasks)
            children.insert(child.get());
        found = m_unchangedLists.insert(&summary, std::move(children));
    }
    return found->contains(&task);
}

bool PLOutlineEdit::stillListed(const PLTask& summary, const Children& children, const PLTask& task)
{
    const QList<std::shared_ptr<PLTask>>& list = summary.m_childTasks;
    if (!children.sorted)
        return std::any_of(list.cbegin(), list.cend(), [&task](const auto& child) { return child.get() == &task; });
    const qsizetype place = placeInTaskOrder(list, task, children.foundHint);
    if (place == list.size() || list[place].get() != &task)
        return false;
    // Children leave a list one after another.
    children.foundHint = place + 1;
    return true;
}

void PLOutlineEdit::takeOut(PLTask& task)
{
    PLTask* summary = task.m_summaryTask;
    if (!summary)
        return;
    Children& children = childrenRecord(*summary);
    if (children.takenOut.contains(&task))
        return;
    count(*summary, children);
    m_moved = true;
    recordPlace(task);
    children.takenOut.insert(&task);
    children.hasLeft = true;
    children.lost = true;
    --children.live;
    if (!task.isNull()) {
        --children.numbered;
        noteLevelText(children, task, -1);
    }
    summary->m_numberedChildCount = -1;
    summary->m_highestChildWbsLevel = -1;
}

void PLOutlineEdit::setLevel(PLTask& task, int64_t level)
{
    if (task.m_outlineLevel == level && !m_stale.contains(&task))
        return;
    bringUpToDate(task);
    recordPlace(task);
    task.m_outlineLevel = level;
    task.m_highestChildWbsLevel = -1;
    m_moved = true;
    markStale(task, false);
}

void PLOutlineEdit::levelChildren(PLTask& task)
{
    for (const auto& child : std::as_const(task.m_childTasks)) {
        if (child && child->m_outlineLevel != task.m_outlineLevel + 1) {
            m_moved = true;
            markStale(task, false);
            return;
        }
    }
}

void PLOutlineEdit::sortChildren(PLTask& summary)
{
    Children& children = childrenRecord(summary);
    settle(summary, children);
    // Mostly called after children were added at the end of an ordered list.
    if (!std::is_sorted(summary.m_childTasks.cbegin(), summary.m_childTasks.cend(), beforeInTaskOrder)) {
        std::stable_sort(summary.m_childTasks.begin(), summary.m_childTasks.end(), beforeInTaskOrder);
        children.reordered = true;
    }
    children.sorted = true;
    // The numbers follow the list from its first child, whatever the order was.
    children.reordered = true;
}

void PLOutlineEdit::forEachChildAfter(
    PLTask& summary, const PLTask& task, const std::function<bool(const std::shared_ptr<PLTask>&)>& visit)
{
    Children& children = childrenRecord(summary);
    if (children.received)
        settle(summary, children);
    const auto here
        = [&summary, &children](const std::shared_ptr<PLTask>& child) { return isHere(summary, children, *child); };
    const int64_t id = int64_t(task.taskId());
    if (!children.sorted) {
        // A list out of order, as only a damaged file leaves one: walked through a sorted copy.
        QList<std::shared_ptr<PLTask>> later;
        for (const auto& child : std::as_const(summary.m_childTasks)) {
            if (here(child) && int64_t(child->taskId()) > id)
                later.append(child);
        }
        std::stable_sort(later.begin(), later.end(), beforeInTaskOrder);
        for (const auto& child : std::as_const(later)) {
            if (here(child) && !visit(child))
                return;
        }
        return;
    }
    // The next child is found again after each visit, which may take children out of the list.
    std::pair<int64_t, int64_t> after { id, std::numeric_limits<int64_t>::max() };
    const auto keyBefore = [](const std::pair<int64_t, int64_t>& key, const std::shared_ptr<PLTask>& child) {
        const int64_t childId = int64_t(child->taskId());
        return key.first < childId || (key.first == childId && key.second < child->uid());
    };
    for (;;) {
        const QList<std::shared_ptr<PLTask>>& list = summary.m_childTasks;
        auto next = std::upper_bound(list.cbegin(), list.cend(), after, keyBefore);
        while (next != list.cend() && !here(*next))
            ++next;
        if (next == list.cend())
            return;
        const std::shared_ptr<PLTask> child = *next;
        after = { int64_t(child->taskId()), child->uid() };
        if (!visit(child))
            return;
    }
}

QList<std::shared_ptr<PLTask>> PLOutlineEdit::childrenOf(PLTask& summary)
{
    Children& children = childrenRecord(summary);
    settle(summary, children);
    QList<std::shared_ptr<PLTask>> list = summary.m_childTasks;
    if (!children.sorted)
        std::stable_sort(list.begin(), list.end(), beforeInTaskOrder);
    return list;
}

bool PLOutlineEdit::hasOnlyBlankChildren(PLTask& summary)
{
    // Asked of every outdented task: one that has no children and whose list the edit never changed needs no
    // record (which would make finish() visit it).
    if (summary.m_childTasks.isEmpty() && m_children.find(&summary) == m_children.end())
        return false;
    Children& children = childrenRecord(summary);
    count(summary, children);
    return children.live > 0 && children.numbered == 0;
}

void PLOutlineEdit::expand(PLTask& task)
{
    if (task.m_isExpanded)
        return;
    recordPlace(task);
    task.m_isExpanded = true;
}

void PLOutlineEdit::makeMilestone(PLTask& task)
{
    if (task.milestone())
        return;
    snapshot(&task);
    task.setMilestone(true);
}

void PLOutlineEdit::makeSummary(PLTask& task)
{
    if (task.m_summary)
        return;
    snapshot(&task);
    task.setSummary(true);
    m_summaryStateChanged.insert(&task);
}

void PLOutlineEdit::giveWbsCode(PLTask& task, const QString& code)
{
    task.m_wbsCode = code;
}

void PLOutlineEdit::dropChildlessSummaryMark(PLTask& task)
{
    if (!task.m_summary || task.isProjectTask() || !task.m_childTasks.isEmpty())
        return;
    task.m_summary = false;
    task.m_timephasedData->removeAllItems();
}

void PLOutlineEdit::makeProjectSummaryTask(PLTask& task)
{
    task.setSummary(true);
    task.m_outlineLevel = 0;
    task.m_outlineNumber = QStringLiteral("0");
}

void PLOutlineEdit::giveCodesByOutlineNumbers(const QList<std::shared_ptr<PLTask>>& tasks)
{
    const PLWBSMask* mask = m_project ? m_project->wbsMask().get() : nullptr;
    for (const std::shared_ptr<PLTask>& task : tasks) {
        if (task->isNull() || task->m_outlineLevel < 1 || !task->m_wbsCode.isEmpty() || task->m_outlineNumber.isEmpty())
            continue;
        recordPlace(task);
        if (!mask || mask->items().isEmpty()) {
            task->m_wbsCode = task->m_outlineNumber;
        } else {
            const QStringList positions = task->m_outlineNumber.split(QLatin1Char('.'));
            QString code = mask->prefix();
            for (qsizetype level = 1; level <= positions.size(); ++level) {
                if (level > 1)
                    code += mask->wbsMaskForLevel(level - 1)->separatorString();
                code += mask->wbsCodeForLevel(level, positions[level - 1].toLongLong(), QString());
            }
            task->m_wbsCode = code;
        }
        task->updateWbsLevel();
    }
}

void PLOutlineEdit::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    // The levels and codes below the moved tasks: each subtree from its top, every task handed down to once.
    m_finishing = true;
    const QList<PLTask*> waiting = m_stale.keys();
    for (PLTask* task : waiting) {
        if (!m_stale.contains(task))
            continue;
        bringUpToDate(*task);
        while (!m_handedDown.isEmpty()) {
            PLTask* next = m_handedDown.takeLast();
            if (m_stale.contains(next) && !m_handedDownOnce.contains(next)) {
                m_handedDownOnce.insert(next);
                handDown(*next);
            }
        }
    }
    m_stale.clear();
    m_finishing = false;

    for (PLTask* summary : std::as_const(m_changedLists)) {
        Children& children = m_children.at(summary);
        settle(*summary, children);
        if (children.lost)
            leaveSummaryWhenEmpty(*summary, summary->m_childTasks.isEmpty());
    }
    renumber();
    rebuildRollups();
}

void PLOutlineEdit::renumber()
{
    // A list that only received children after the ones it had numbers just those; any other list is numbered
    // from its first child. Below a child whose number changed its subtree is numbered too.
    QList<PLTask*> below;
    for (PLTask* summary : std::as_const(m_changedLists)) {
        const Children& children = m_children.at(summary);
        if (children.reordered || children.sizeBefore > summary->m_childTasks.size()) {
            summary->m_numberedChildCount = -1;
            below.append(summary);
            continue;
        }
        QList<PLTask*> changed;
        summary->rebuildOutlineNumbersOfChildTasks(&changed, children.sizeBefore, children.numberedBefore + 1);
        below.append(changed);
    }
    PLTask::rebuildOutlineNumbersBelow(below);
}

void PLOutlineEdit::rebuildRollups()
{
    if (m_order == ChildOrder::Appended) {
        climbRollups();
        return;
    }
    // From the deepest summary changed up: a summary's list follows from its children's lists, so above one
    // that stays the same nothing changes.
    QMap<int64_t, QList<PLTask*>> byLevel;
    QSet<PLTask*> queued;
    // The summaries one of whose children gives other roll-ups than before: their lists are made anew.
    QSet<PLTask*> childChanged;
    const auto enqueue = [&byLevel, &queued, &childChanged](PLTask* task, bool forChild = true) {
        if (!task)
            return;
        if (forChild)
            childChanged.insert(task);
        if (queued.contains(task))
            return;
        queued.insert(task);
        byLevel[task->m_outlineLevel].append(task);
    };
    for (PLTask* summary : std::as_const(m_changedLists))
        enqueue(summary, false);
    // A task drawn rolled up that became a summary, or got its first children, gives its summary its children's
    // roll-ups instead of its own bar (a change of its own list reaches its summary below).
    for (PLTask* task : std::as_const(m_summaryStateChanged)) {
        if (drawnByItsSummary(*task))
            enqueue(task->m_summaryTask);
    }
    for (PLTask* summary : std::as_const(m_changedLists)) {
        if (m_children.at(summary).sizeBefore == 0 && !summary->m_childTasks.isEmpty() && drawnByItsSummary(*summary))
            enqueue(summary->m_summaryTask);
    }
    while (!byLevel.isEmpty()) {
        const auto deepest = std::prev(byLevel.end());
        const QList<PLTask*> tasks = deepest.value();
        byLevel.erase(deepest);
        for (PLTask* task : tasks) {
            const auto found = m_children.find(task);
            if (found != m_children.end() && !childChanged.contains(task) && appendsOnly(*task, found->second)) {
                // Children only appended: their roll-ups come after the ones the list had.
                QList<std::shared_ptr<PLTask>> appended;
                for (qsizetype index = found->second.sizeBefore; index < task->m_childTasks.size(); ++index)
                    PLTask::appendRollupsOfChild(task->m_childTasks[index], appended);
                if (appended.isEmpty())
                    continue;
                recordPlace(*task);
                task->m_rollupTasks.append(appended);
            } else {
                QList<std::shared_ptr<PLTask>> rollups = task->rollupsFromChildren();
                if (rollups == task->m_rollupTasks)
                    continue;
                recordPlace(*task);
                task->m_rollupTasks = std::move(rollups);
            }
            enqueue(task->m_summaryTask);
        }
    }
}

bool PLOutlineEdit::drawnByItsSummary(const PLTask& task)
{
    return task.m_summaryTask && containsObjectIdenticalTo(task.m_summaryTask->m_rollupTasks, &task);
}

bool PLOutlineEdit::appendsOnly(const PLTask& summary, const Children& children)
{
    return !children.reordered && children.sizeBefore <= summary.m_childTasks.size() && summary.m_summary
        && children.wasSummary;
}

void PLOutlineEdit::climbRollups()
{
    // The few summaries of a placement or a removal, each climbing towards the top while the lists change (as
    // rollupTasksDidChange does, which also ends a damaged outline that loops).
    for (PLTask* summary : std::as_const(m_changedLists)) {
        const Children& children = m_children.at(summary);
        bool changed = false;
        if (appendsOnly(*summary, children)) {
            const qsizetype before = summary->m_rollupTasks.size();
            for (qsizetype index = children.sizeBefore; index < summary->m_childTasks.size(); ++index)
                PLTask::appendRollupsOfChild(summary->m_childTasks[index], summary->m_rollupTasks);
            changed = summary->m_rollupTasks.size() != before;
        } else {
            QList<std::shared_ptr<PLTask>> rollups = summary->rollupsFromChildren();
            changed = rollups != summary->m_rollupTasks;
            if (changed)
                summary->m_rollupTasks = std::move(rollups);
        }
        // A task drawn rolled up that got its first children gives its summary their roll-ups instead.
        const bool firstChildren = children.sizeBefore == 0 && !summary->m_childTasks.isEmpty();
        if (summary->m_summaryTask
            && (changed || ((firstChildren || m_summaryStateChanged.contains(summary)) && drawnByItsSummary(*summary))))
            summary->m_summaryTask->rollupTasksDidChange();
    }
}

bool PLOutlineEdit::linkKnownOffCycles(const PLLink* link)
{
    if (m_linksOffCycles.contains(link))
        return true;
    // The project's cycle check found no cycle of links: none is on one, and none comes while links only go.
    // Otherwise the link rules walk the links themselves.
    return m_project && !m_project->haveCircularReference();
}

int64_t PLOutlineEdit::levelsBelow(const PLTask& top, QHash<const PLTask*, int64_t>& measured)
{
    // A task without children (most of the tasks asked about) is measured without the walk or the table, which
    // counts a child without children as 0 too.
    if (top.childTasks().isEmpty())
        return 0;
    if (const auto known = measured.constFind(&top); known != measured.cend())
        return known.value();
    QList<std::pair<const PLTask*, qsizetype>> pending { { &top, 0 } };
    QSet<const PLTask*> onTheWay { &top };
    while (!pending.isEmpty()) {
        const PLTask* task = pending.last().first;
        const qsizetype next = pending.last().second++;
        const auto& children = task->childTasks();
        if (next < children.size()) {
            const PLTask* child = children[next].get();
            if (child && !child->childTasks().isEmpty() && !measured.contains(child) && !onTheWay.contains(child)) {
                onTheWay.insert(child);
                pending.append({ child, 0 });
            }
            continue;
        }
        int64_t levels = 0;
        for (const auto& child : children) {
            if (child)
                levels = std::max(levels, measured.value(child.get(), 0) + 1);
        }
        measured.insert(task, levels);
        onTheWay.remove(task);
        pending.removeLast();
    }
    return measured.value(&top);
}
