#pragma once

#include "model/undo/PLTaskUndoDictionary.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

class PLLink;
class PLProject;
class PLTask;

/// The moves of one outline command (indent, outdent), made in time that grows with the tasks moved rather than
/// with the tasks times the depth of the outline.
///
/// A move takes effect at once wherever the command's next steps look: the task's summary pointer, its level and
/// WBS code, and the summary state of the summary tasks it leaves and joins. What follows from a move for other
/// tasks waits until a step reads it, and is otherwise done once, at the end: the levels and codes below a moved
/// task (a moved summary's subtree is renumbered when it is next read, so a subtree moved again and again is
/// walked once), the order of a summary's children and the removal of the ones that left, and the roll-ups.
///
/// The record gets the place of every task whose place changes (PLTaskOutlinePlace), taken before the change, and
/// a copy of every task whose other values change (it becomes or stops being a summary, a link of it goes): the
/// copy holds the place the task had before the command.
class PLOutlineEdit
{
public:
    PLOutlineEdit(PLProject& project, PLTaskUndoDictionary& record);
    PLOutlineEdit(const PLOutlineEdit&) = delete;
    PLOutlineEdit& operator=(const PLOutlineEdit&) = delete;
    /// Brings everything up to date when finish() was not called.
    ~PLOutlineEdit();

    /// What addChildTask does, the summary's children then kept in task-ID order: the task leaves its summary
    /// task (which stops being one without children) and becomes a child of the summary (which becomes one),
    /// with the level and the WBS code of its new place. Nothing for a task already under the summary.
    void moveUnder(PLTask& summary, const std::shared_ptr<PLTask>& task);
    /// The summary's children with a task ID above the task's, in ID order, while visit answers true; visit may
    /// move the child it is given elsewhere.
    void forEachChildAfter(
        PLTask& summary, const PLTask& task, const std::function<bool(const std::shared_ptr<PLTask>&)>& visit);
    /// The summary's children in ID order.
    QList<std::shared_ptr<PLTask>> childrenOf(PLTask& summary);
    /// The summary has children, and all of them are blank rows.
    bool hasOnlyBlankChildren(PLTask& summary);
    /// Expands the task's row.
    void expand(PLTask& task);
    /// Makes the task a milestone.
    void makeMilestone(PLTask& task);
    /// Copies the whole task into the record before a value other than its place changes (once a task).
    void snapshot(PLTask* task);
    /// Puts the task's child list in order for code that reads it while the command runs (the link rules).
    void settleChildList(PLTask& task);
    /// What the link rules found of a link in the command: it lies on no cycle of links (allowed once, it
    /// stays so while the command only takes links away).
    bool linkKnownOffCycles(const PLLink* link);
    void noteLinkOffCycles(const PLLink* link) { m_linksOffCycles.insert(link); }
    /// Whether a task was moved or recorded.
    bool changed() const;
    /// Brings the levels, codes, child lists and roll-ups up to date.
    void finish();

private:
    /// What the edit keeps of a summary task whose children it changes.
    struct Children
    {
        /// The children that are still there (their summary pointer points here) and, of them, the ones that
        /// are not blank rows.
        qsizetype live = 0;
        qsizetype numbered = 0;
        /// The list still holds children that left (their summary pointer points elsewhere).
        bool hasLeft = false;
        /// The list is in task-ID order; tasks were appended to it.
        bool sorted = true;
        bool received = false;
        /// The separator of the summary's level in its children's codes, looked up once a level.
        QString separator;
        int64_t separatorLevel = -1;
    };

    /// What the edit keeps of the summary's children, made (and the summary's place kept) when first asked.
    Children& childrenRecord(PLTask& summary);
    /// The WBS position of a task moved among the summary's children when it does not come last: the one after
    /// its previous sibling's (in task order), so that a task moved away and back gets its code again; 0 when a
    /// sibling has the code of that position, or the task comes last.
    int64_t positionAfterPreviousSibling(const PLTask& summary, const PLTask& task) const;
    /// Whether the task, which left the summary earlier in the command, still stands in its list.
    static bool stillListed(const PLTask& summary, const Children& children, const PLTask& task);
    /// Takes the children that left out of the list and orders it as a list that received children must be.
    void settle(PLTask& summary, Children& children);
    /// Keeps the task's place in the record unless the record holds it already.
    void recordPlace(PLTask& task);
    void recordPlace(const std::shared_ptr<PLTask>& task);
    /// The task's children wait for their levels (and codes) from it.
    void markStale(PLTask& task, bool codes);
    /// Makes the levels and codes of the task and of its children current: every summary task above it that
    /// waits hands them down first.
    void bringUpToDate(PLTask& task);
    /// Numbers the strongly connected parts of the project's links (m_linkComponents).
    void findLinkComponents();
    /// Hands the task's level (and codes) down to its children, which then wait in their turn.
    void handDown(PLTask& task);

    PLProject& m_project;
    PLTaskUndoDictionary& m_record;
    /// Marks the tasks this edit kept (PLTask::m_outlineEditMark); every edit has its own.
    const uint64_t m_mark;
    /// The summary tasks whose children changed (a map whose elements stay where they are as it grows).
    std::unordered_map<PLTask*, Children> m_children;
    /// Tasks whose children wait for their levels, and whether for their WBS codes too.
    QHash<PLTask*, bool> m_stale;
    /// While finishing: the tasks that wait since their summary task handed down to them, and the ones handed
    /// down to (once each, even in a damaged outline that loops).
    QList<PLTask*> m_handedDown;
    QSet<PLTask*> m_handedDownOnce;
    /// The summary tasks whose roll-ups may have changed.
    QSet<PLTask*> m_rollupsStale;
    QList<PLTask*> m_path;
    /// Tasks found up to date, and when: a task stays so until a task waits anew (any mark counts).
    QHash<PLTask*, quint64> m_upToDateSince;
    QSet<const PLLink*> m_linksOffCycles;
    /// The strongly connected parts of the links as the command found them, numbered per task (made when
    /// first asked): a link between two parts lies on no cycle, and stays so while links only go.
    QHash<const PLTask*, qsizetype> m_linkComponents;
    bool m_linkComponentsKnown = false;
    quint64 m_marks = 0;
    bool m_moved = false;
    bool m_finishing = false;
    bool m_finished = false;
};
