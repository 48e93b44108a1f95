#include "foundation/PLCalendar.h"
#include "foundation/PLCollectionExtensions.h"
#include "foundation/PLComparisons.h"
#include "foundation/PLDateData.h"
#include "foundation/PLDateTime.h"
#include "foundation/PLDurationFormat.h"
#include "foundation/PLException.h"
#include "foundation/PLSchedulingOptionsMenu.h"
#include "foundation/PLStringExtensions.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLWBSMask.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLOutlineDepth.h"
#include "model/tasks/PLOutlineEdit.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <charconv>

// Outline

int64_t PLTask::nextOutlineNumber() const
{
    // Kept between calls: appending children one by one would otherwise count the list for each.
    if (m_numberedChildCount < 0)
        m_numberedChildCount = std::count_if(
            m_childTasks.begin(), m_childTasks.end(), [](const auto& child) { return !child->isNull(); });
    return 1 + m_numberedChildCount;
}

void PLTask::setIsNull(bool isNull)
{
    if (m_isNull == isNull)
        return;
    m_isNull = isNull;
    if (m_summaryTask)
        m_summaryTask->m_numberedChildCount = -1;
    forgetSiblingsWbsLevel();
}

void PLTask::addChildTask(const std::shared_ptr<PLTask>& child)
{
    PLOutlineEdit edit(project());
    edit.moveUnder(*this, child);
}

void PLTask::removeChildTask(const PLTask* child)
{
    if (!child || child->m_summaryTask != this) {
        // Not its child by its own account: only the lists let go of it.
        removeObjectIdenticalTo(m_childTasks, child);
        m_numberedChildCount = -1;
        m_highestChildWbsLevel = -1;
        rollupTasksDidChange();
        return;
    }
    PLOutlineEdit edit(project());
    edit.takeOut(*const_cast<PLTask*>(child));
}

void PLTask::releaseOutlineLists()
{
    m_summaryTask = nullptr;
    m_childTasks.clear();
    m_visibleChildTasks.clear();
    m_rollupTasks.clear();
    m_hammockChildTasksStart.clear();
    m_hammockChildTasksFinish.clear();
    m_numberedChildCount = -1;
    m_highestChildWbsLevel = -1;
}

bool PLTask::takeChildWbsCode(PLTask& child, bool moved, const QString& separator, int64_t position)
{
    // Codes come from the project's WBS mask. Without one that generates codes a new child has none, and a
    // task moved here keeps the code it has (a code the file or the user gave it is not lost by a move).
    const PLWBSMask* mask = project() ? project()->wbsMask().get() : nullptr;
    if (!mask || !mask->generateCodes()) {
        if (moved) {
            m_highestChildWbsLevel = -1;
        } else {
            child.setWbsCode(QString());
            child.setWbsLevelString(QString());
        }
        return false;
    }
    if (position > 0) {
        // The kept highest position stays right only while it is known.
        const int64_t highest = m_highestChildWbsLevel;
        placeChildWbsCode(child, position - 1, separator);
        m_highestChildWbsLevel = highest < 0 ? -1 : std::max(highest, position);
    } else {
        placeChildWbsCode(child, highestChildWbsLevel(&child), separator);
    }
    return true;
}

QString joinedWbsCode(const QString& parentCode, const QString& separator, const QString& levelText)
{
    QString code;
    code.reserve(parentCode.size() + separator.size() + levelText.size());
    code.append(parentCode).append(separator).append(levelText);
    return code;
}

void PLTask::placeChildWbsCode(PLTask& child, int64_t highest, const QString& separator)
{
    const PLWBSMask* mask = project() ? project()->wbsMask().get() : nullptr;
    if (!mask)
        return;
    // The position after the highest one among its siblings: a count of the children would give the code of
    // a sibling again once a task left the list or came into it from elsewhere. The number is the position's,
    // as a renumbering gives it, so that a task moved back and forth keeps it.
    child.m_wbsLevel = highest + 1;
    child.setWbsLevelString(mask->wbsCodeForLevel(m_outlineLevel + 1, highest + 1, child.wbsLevelString()));
    child.setWbsCode(joinedWbsCode(m_wbsCode, separator, child.wbsLevelString()));
    // Kept for the next child, so that a long run of insertions counts the list once.
    m_highestChildWbsLevel = std::max(highest, childWbsLevel(child));
}

PLTaskOutlinePlace PLTask::outlinePlace() const
{
    return PLTaskOutlinePlace { nullptr, m_summaryTask, m_childTasks, m_rollupTasks, m_outlineLevel, m_wbsCode,
        m_wbsLevelString, m_wbsLevel, m_isExpanded };
}

void PLTask::restoreOutlinePlace(const PLTaskOutlinePlace& place)
{
    m_summaryTask = place.summaryTask;
    m_childTasks = place.childTasks;
    m_rollupTasks = place.rollupTasks;
    m_outlineLevel = place.outlineLevel;
    m_wbsCode = place.wbsCode;
    m_wbsLevelString = place.wbsLevelString;
    m_wbsLevel = place.wbsLevel;
    m_isExpanded = place.isExpanded;
    // What was counted of the children is counted again.
    m_numberedChildCount = -1;
    m_highestChildWbsLevel = -1;
}

bool PLTask::isProjectTask() const
{
    if (PLProject* project = this->project())
        return project->projectTask().get() == this;
    return uid() == 0 && m_outlineLevel == 0;
}

PLTask* PLTask::summaryTaskWithLevel(int64_t level) const
{
    QSet<const PLTask*> visited;
    for (PLTask* task = m_summary ? const_cast<PLTask*>(this) : m_summaryTask; task && !visited.contains(task);
         task = task->m_summaryTask) {
        if (task->m_outlineLevel == level)
            return task;
        visited.insert(task);
    }
    return nullptr;
}

bool PLTask::isChildOfSummary(const PLTask* summary) const
{
    if (!summary)
        return false;
    QSet<const PLTask*> visited;
    for (const PLTask* ancestor = m_summaryTask; ancestor && !visited.contains(ancestor);
         ancestor = ancestor->summaryTask()) {
        if (ancestor == summary)
            return true;
        visited.insert(ancestor);
    }
    return false;
}

void PLTask::setOutlineLevel(int64_t level)
{
    PLOutlineEdit edit(project());
    edit.setLevel(*this, level);
}

bool PLTask::fitsInOutlineUnder(const PLTask& parent, QHash<const PLTask*, int64_t>* measured) const
{
    QHash<const PLTask*, int64_t> own;
    return outlineLevelFits(parent.m_outlineLevel + 1 + PLOutlineEdit::levelsBelow(*this, measured ? *measured : own));
}

void PLTask::rebuildOutlineNumbersBelow(const QList<PLTask*>& summaries)
{
    // Summaries nearer the top first, so that each prefix is final before children take it; below a child only
    // where its number changed.
    // Most of the tasks an undo step hands in have no children to number.
    QList<PLTask*> order;
    order.reserve(summaries.size());
    for (PLTask* summary : summaries) {
        if (summary && !summary->m_childTasks.isEmpty())
            order.append(summary);
    }
    std::stable_sort(order.begin(), order.end(),
        [](const PLTask* a, const PLTask* b) { return a->m_outlineLevel < b->m_outlineLevel; });
    QSet<const PLTask*> done;
    QList<PLTask*> changed;
    QList<PLTask*> pending;
    for (PLTask* summary : std::as_const(order)) {
        pending.append(summary);
        while (!pending.isEmpty()) {
            PLTask* task = pending.takeLast();
            if (!task || done.contains(task))
                continue;
            done.insert(task);
            changed.clear();
            task->rebuildOutlineNumbersOfChildTasks(&changed);
            pending.append(changed);
        }
    }
}

void PLTask::rebuildOutlineNumbersOfChildTasks(QList<PLTask*>* changedSummaries, qsizetype from, int64_t firstNumber)
{
    // Commands that move many tasks under one summary renumber its children once per task: a child whose
    // number stands is left alone, and a number is written without formatting through arg().
    if (std::max<qsizetype>(from, 0) >= m_childTasks.size())
        return;
    const auto prefixOf = [this] { return m_outlineLevel < 1 ? QString() : m_outlineNumber + QLatin1Char('.'); };
    QString prefix = prefixOf();
    // Below the deepest level a project may hold no task is numbered (see PLOutlineEdit).
    const bool numbered = outlineLevelFits(m_outlineLevel + 1);
    int64_t counter = firstNumber;
    for (qsizetype index = std::max<qsizetype>(from, 0); index < m_childTasks.size(); ++index) {
        const std::shared_ptr<PLTask>& child = m_childTasks[index];
        if (child->isNull() || !numbered) {
            child->m_outlineNumber = QString();
            continue;
        }
        std::array<char, 24> digits {};
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), counter).ptr;
        const QLatin1StringView number(digits.data(), end);
        const QString& present = child->m_outlineNumber;
        if (present.size() != prefix.size() + number.size() || !present.startsWith(prefix)
            || QStringView(present).sliced(prefix.size()) != number) {
            QString renumbered;
            renumbered.reserve(prefix.size() + number.size());
            child->m_outlineNumber = renumbered.append(prefix).append(number);
            if (changedSummaries && !child->m_childTasks.isEmpty())
                changedSummaries->append(child.get());
        }
        // Damaged data may list the task among its own children: its new number counts from then on.
        if (child.get() == this)
            prefix = prefixOf();
        ++counter;
    }
}

void PLTask::rebuildOutlineNumbers()
{
    forEachSummaryInSubtree([](PLTask& task) { task.rebuildOutlineNumbersOfChildTasks(); });
}

void PLTask::forEachSummaryInSubtree(const std::function<void(PLTask&)>& action)
{
    // An explicit stack and a visited set: deep outlines and damaged ones with loops end safely. Every task
    // is handled before its children.
    QSet<const PLTask*> visited;
    QList<PLTask*> pending { this };
    while (!pending.isEmpty()) {
        PLTask* task = pending.takeLast();
        if (visited.contains(task))
            continue;
        visited.insert(task);
        action(*task);
        for (auto it = task->m_childTasks.rbegin(); it != task->m_childTasks.rend(); ++it) {
            if (!(*it)->isNull() && !(*it)->m_childTasks.isEmpty())
                pending.append(it->get());
        }
    }
}

void PLTask::sortChildTasks()
{
    PLOutlineEdit edit(project());
    edit.sortChildren(*this);
}

void PLTask::updateCompleteThroughOfChildren()
{
    const QDateTime date = nsDateFromDateTime(m_completeThrough);
    QSet<const PLTask*> visited { this };
    QList<PLTask*> pending { this };
    while (!pending.isEmpty()) {
        PLTask* summary = pending.takeLast();
        for (const auto& child : summary->m_childTasks) {
            if (visited.contains(child.get()))
                continue;
            visited.insert(child.get());
            if (child->summary()) {
                child->setCompleteThrough(m_completeThrough);
                pending.append(child.get());
            } else {
                child->setValue(date, QStringLiteral("PLTaskCompleteTrough"), false, true, {});
            }
        }
    }
}

// WBS codes

QString PLTask::childWbsSeparator() const
{
    if (m_outlineLevel == 0)
        return QLatin1String("");
    const PLWBSMask* mask = project() ? project()->wbsMask().get() : nullptr;
    return mask ? mask->wbsMaskForLevel(m_outlineLevel)->separatorString() : QString();
}

void PLTask::updateWbsCode()
{
    const PLWBSMask* mask = project() ? project()->wbsMask().get() : nullptr;
    if (!mask)
        return;
    if (m_outlineLevel == 0) {
        m_wbsCode = mask->wbsCodeForLevel(0, 1, QString());
        return;
    }
    if (m_isNull) {
        m_wbsCode = QString();
        m_wbsLevelString = QString();
        m_wbsLevel = 0;
        forgetSiblingsWbsLevel();
        return;
    }
    const int64_t summaryLevel = m_summaryTask ? m_summaryTask->m_outlineLevel : m_outlineLevel - 1;
    m_wbsLevel = m_summaryTask ? m_summaryTask->nextChildWbsLevel() : 1;
    m_wbsLevelString = mask->wbsCodeForLevel(summaryLevel + 1, m_wbsLevel, m_wbsLevelString);
    forgetSiblingsWbsLevel();
    const QString parentCode = m_summaryTask ? m_summaryTask->m_wbsCode : QString();
    const QString separator = m_summaryTask ? m_summaryTask->childWbsSeparator() : QString();
    m_wbsCode = parentCode + separator + m_wbsLevelString;
}

int64_t PLTask::nextChildWbsLevel() const
{
    if (!m_summary || m_isNull)
        return 1;
    return highestChildWbsLevel(nullptr) + 1;
}

int64_t PLTask::highestChildWbsLevel(const PLTask* excluded) const
{
    // The kept value counts every child: it serves when none is left out, or the one left out is the last
    // child, just added, which it does not count yet.
    const bool lastLeftOut = excluded && !m_childTasks.isEmpty() && m_childTasks.last().get() == excluded;
    if (m_highestChildWbsLevel >= 0 && (!excluded || lastLeftOut))
        return m_highestChildWbsLevel;
    int64_t highest = 0;
    for (const auto& child : m_childTasks) {
        if (!child->isNull() && child.get() != excluded)
            highest = std::max(highest, childWbsLevel(*child));
    }
    if (!excluded)
        m_highestChildWbsLevel = highest;
    return highest;
}

int64_t PLTask::childWbsLevel(const PLTask& child) const
{
    // Undo puts back a task's level text but not its number, which may then be behind the text: the higher
    // of the two is taken, so that no new code repeats the text of a sibling.
    const PLWBSMask* mask = project() ? project()->wbsMask().get() : nullptr;
    if (!mask)
        return child.wbsLevel();
    return std::max(
        child.wbsLevel(), mask->wbsMaskForLevel(m_outlineLevel + 1)->wbsLevelForString(child.wbsLevelString()));
}

void PLTask::rebuildWbsCodes()
{
    const PLWBSMask* mask = project() ? project()->wbsMask().get() : nullptr;
    if (!mask)
        return;
    if (m_outlineLevel == 0)
        m_wbsCode = mask->wbsCodeForLevel(0, 1, QString());
    forEachSummaryInSubtree([mask](PLTask& summary) {
        summary.m_highestChildWbsLevel = -1;
        const QString separator = summary.childWbsSeparator();
        int64_t counter = 1;
        for (const auto& child : summary.m_childTasks) {
            if (child->isNull()) {
                child->m_wbsCode = QString();
                child->m_wbsLevelString = QString();
                child->m_wbsLevel = 0;
                continue;
            }
            child->m_wbsLevel = counter;
            child->m_wbsLevelString
                = mask->wbsCodeForLevel(summary.m_outlineLevel + 1, counter, child->m_wbsLevelString);
            child->m_wbsCode = summary.m_wbsCode + separator + child->m_wbsLevelString;
            ++counter;
        }
    });
}

void PLTask::updateWbsLevel()
{
    m_wbsLevelString = QString();
    forgetSiblingsWbsLevel();
    if (m_wbsCode.isEmpty())
        return;
    const PLWBSMask* mask = project() ? project()->wbsMask().get() : nullptr;
    if (!mask)
        return;
    const QStringList parts = mask->wbsCodePartsForCode(m_wbsCode);
    if (m_outlineLevel >= 1 && parts.size() >= m_outlineLevel)
        m_wbsLevelString = parts[m_outlineLevel - 1];
}

void PLTask::rollupTasksDidChange()
{
    // Climbs towards the top while the lists change: a summary's list follows from its children's lists
    // alone, so above a list that stays the same nothing changes either (and building a deep outline costs
    // no climb per task). The visited set ends a damaged outline whose summary pointers form a loop.
    QSet<const PLTask*> visited;
    for (PLTask* task = this; task && !visited.contains(task); task = task->m_summaryTask) {
        visited.insert(task);
        QList<std::shared_ptr<PLTask>> rollups = task->rollupsFromChildren();
        if (rollups == task->m_rollupTasks)
            return;
        task->m_rollupTasks = std::move(rollups);
    }
}

QList<std::shared_ptr<PLTask>> PLTask::rollupsFromChildren() const
{
    QList<std::shared_ptr<PLTask>> rollups;
    for (const auto& child : m_childTasks)
        appendRollupsOfChild(child, rollups);
    return rollups;
}

void PLTask::appendRollupsOfChild(const std::shared_ptr<PLTask>& child, QList<std::shared_ptr<PLTask>>& rollups)
{
    // A summary's own bar spans its children: it gives the roll-ups below it (a recurring summary keeps its
    // occurrences to itself), and another task its bar when it draws it rolled up.
    if (child->summary()) {
        if (!child->recurringSummary())
            rollups.append(child->rollupTasks());
    } else if (child->drawRollup()) {
        rollups.append(child);
    }
}

void PLTask::setSummary(bool summary)
{
    if (summary == m_summary)
        return;
    m_summary = summary;
    resetSummaryValues(summary);
}

void PLTask::resetSummaryValues(bool becomingSummary)
{
    PLProject* project = this->project();
    if (becomingSummary) {
        keepValuesAsTask();
        m_ownAssignmentsFitted = false;
        if (project)
            m_durationFormat = project->durationFormat();
        setDurationEnumerated(false);
        setCalendar(nullptr);
        m_constraintType = PLConstraintType::AsSoonAsPossible;
        m_constraintDate = PLNoDate;
        PLEntry::setTaskMode(PLTaskMode::Automatic);
        m_milestone = false;
        m_splitDuration = 0;
        m_type = PLTaskType::FixedDuration;
        if (project) {
            m_start = startForDate(project->startDate(), 0);
            m_duration = project->minutesPerDay();
        }
        m_drawRollup = true;
        m_hideBar = false;
        m_hammockTaskStart = nullptr;
        m_hammockTaskFinish = nullptr;
    } else {
        m_isExpanded = false;
        m_drawRollup = false;
        m_splitDuration = 0;
        if (project) {
            m_start = startForDate(project->startDate(), 0);
            m_duration = project->minutesPerDay();
            m_durationFormat = project->durationFormat();
        }
        m_hideBar = false;
    }
    m_taskSections.clear();
    m_baseSections.clear();
    m_timephasedData->removeAllItems();
    PLDateData dates;
    dates.start = m_start;
    dates.duration = m_duration;
    dates.durationEnumerated = durationEnumerated();
    calculateFinish(dates);
    m_finish = dates.finish;
    if (becomingSummary) {
        m_isExpanded = true;
        setEstimated(std::any_of(
            m_childTasks.begin(), m_childTasks.end(), [](const auto& child) { return child->estimated(); }));
    } else {
        if (project) {
            setEstimated(project->newTasksEstimated());
            m_type = project->newTaskType();
        }
        takeBackValuesAsTask();
    }
}

// Hammock ends

void PLTask::registerWithHammockBounds()
{
    if (taskMode() != PLTaskMode::Hammock)
        return;
    const auto self = std::static_pointer_cast<PLTask>(shared_from_this());
    if (m_hammockTaskStart)
        m_hammockTaskStart->addHammockChildTaskStart(self);
    if (m_hammockTaskFinish)
        m_hammockTaskFinish->addHammockChildTaskFinish(self);
}

void PLTask::addHammockChildTaskStart(const std::shared_ptr<PLTask>& hammock)
{
    if (!hammock || hammock.get() == this || containsObjectIdenticalTo(m_hammockChildTasksStart, hammock.get()))
        return;
    m_hammockChildTasksStart.append(hammock);
    if (PLTask* previous = hammock->hammockTaskStart(); previous && previous != this)
        previous->removeHammockChildTaskStart(hammock.get());
    hammock->setHammockTaskStart(this);
}

void PLTask::removeHammockChildTaskStart(const PLTask* hammock)
{
    removeObjectIdenticalTo(m_hammockChildTasksStart, hammock);
}

void PLTask::addHammockChildTaskFinish(const std::shared_ptr<PLTask>& hammock)
{
    if (!hammock || hammock.get() == this || containsObjectIdenticalTo(m_hammockChildTasksFinish, hammock.get()))
        return;
    m_hammockChildTasksFinish.append(hammock);
    if (PLTask* previous = hammock->hammockTaskFinish(); previous && previous != this)
        previous->removeHammockChildTaskFinish(hammock.get());
    hammock->setHammockTaskFinish(this);
}

void PLTask::removeHammockChildTaskFinish(const PLTask* hammock)
{
    removeObjectIdenticalTo(m_hammockChildTasksFinish, hammock);
}

void PLTask::unregisterFromHammockBounds()
{
    if (taskMode() != PLTaskMode::Hammock)
        return;
    if (m_hammockTaskStart)
        m_hammockTaskStart->removeHammockChildTaskStart(this);
    if (m_hammockTaskFinish)
        m_hammockTaskFinish->removeHammockChildTaskFinish(this);
}

void PLTask::releaseStayingHammocks(const QSet<const PLTask*>& leaving)
{
    const auto release = [this, &leaving](QList<std::shared_ptr<PLTask>>& hammocks, PLTask* PLTask::*end) {
        hammocks.removeIf([this, &leaving, end](const std::shared_ptr<PLTask>& hammock) {
            if (!hammock || leaving.contains(hammock.get()))
                return false;
            if ((*hammock).*end == this)
                (*hammock).*end = nullptr;
            return true;
        });
    };
    release(m_hammockChildTasksStart, &PLTask::m_hammockTaskStart);
    release(m_hammockChildTasksFinish, &PLTask::m_hammockTaskFinish);
}

void PLTask::restoreHammockChildTasks(
    const QList<std::shared_ptr<PLTask>>& starts, const QList<std::shared_ptr<PLTask>>& finishes)
{
    m_hammockChildTasksStart = starts;
    m_hammockChildTasksFinish = finishes;
    for (const auto& hammock : starts)
        hammock->m_hammockTaskStart = this;
    for (const auto& hammock : finishes)
        hammock->m_hammockTaskFinish = this;
}

// Assignments

void PLTask::addAssignment(const std::shared_ptr<PLAssignment>& assignment)
{
    if (!assignment || containsObjectIdenticalTo(m_assignments, assignment.get()))
        return;
    m_assignments.append(assignment);
}

void PLTask::removeAssignment(const PLAssignment* assignment)
{
    removeObjectIdenticalTo(m_assignments, assignment);
}

void PLTask::setAssignments(const QList<std::shared_ptr<PLAssignment>>& assignments)
{
    m_assignments.clear();
    for (const auto& assignment : assignments)
        addAssignment(assignment);
}

bool PLTask::hasAssignmentWithResource(const PLResource* resource) const
{
    if (!resource)
        return false;
    return std::any_of(m_assignments.begin(), m_assignments.end(), [resource](const auto& assignment) {
        const PLResource* assigned = assignment->resource();
        if (!assigned)
            return false;
        if (assigned->project() == resource->project())
            return assigned->uid() == resource->uid();
        // A resource dragged or copied from another document matches by kind and name.
        return assigned->type() == resource->type() && assigned->name() == resource->name();
    });
}

bool PLTask::hasAssignmentCalendarError() const
{
    return std::any_of(
        m_assignments.begin(), m_assignments.end(), [](const auto& assignment) { return assignment->calendarError(); });
}

void PLTask::removeAllAssignments()
{
    m_assignments.clear();
    m_workAssignmentsCount = 0;
}

void PLTask::updateWorkAssignmentsCount()
{
    m_workAssignmentsCount = std::count_if(m_assignments.begin(), m_assignments.end(),
        [](const auto& assignment) { return assignment->resourceType() == PLResourceType::Work; });
}

QList<PLAssignmentUndoRecord> PLTask::assignmentsUndoDictionaries() const
{
    QList<PLAssignmentUndoRecord> records;
    records.reserve(m_assignments.size());
    for (const auto& assignment : m_assignments) {
        // The value copy carries its own copy of the distribution; the record shares it rather than making
        // a second one.
        std::shared_ptr<PLAssignment> copy = assignment->copy();
        std::shared_ptr<PLTimephasedData> data = copy->timephasedDataObject();
        records.append(PLAssignmentUndoRecord { assignment->guid(), std::move(copy), std::move(data), std::nullopt });
    }
    return records;
}

QList<PLAssignmentUndoRecord> PLTask::assignmentsScheduleUndoRecords() const
{
    QList<PLAssignmentUndoRecord> records;
    records.reserve(m_assignments.size());
    for (const auto& assignment : m_assignments)
        records.append(PLAssignmentUndoRecord {
            assignment->guid(), nullptr, assignment->timephasedData()->copy(), assignment->scheduleValues() });
    return records;
}

void PLTask::setAssignmentsUndoDictionaries(const QList<PLAssignmentUndoRecord>& records)
{
    updateAssignmentsFromRecords(records);
    if (m_workAssignmentsCount > 0)
        assignmentsDidChange(false);
    else
        rebuildSections();
}

void PLTask::writeAssignmentsUndoRecords(const QList<PLAssignmentUndoRecord>& records)
{
    if (records.isEmpty())
        return;
    updateAssignmentsFromRecords(records);
    takeAssignmentTotals();
}

void PLTask::updateAssignmentsFromRecords(const QList<PLAssignmentUndoRecord>& records)
{
    for (const PLAssignmentUndoRecord& record : records) {
        for (const auto& assignment : m_assignments) {
            if (assignment->guid() != record.guid)
                continue;
            if (record.undoObject)
                assignment->updateValues(*record.undoObject);
            else if (record.scheduleValues)
                assignment->setScheduleValues(*record.scheduleValues);
            if (record.timephasedData
                && (!record.undoObject || record.undoObject->timephasedDataObject() != record.timephasedData))
                assignment->timephasedDataObject()->updateValues(record.timephasedData.get());
            break;
        }
    }
}
