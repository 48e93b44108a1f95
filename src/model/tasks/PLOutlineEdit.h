#pragma once

#include "model/undo/PLTaskUndoDictionary.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

class PLLink;
class PLProject;
class PLTask;

/// The one writer of the outline: the only code that changes a task's summary task, its place in its summary's
/// child list, its summary state for that reason, its outline level, outline number and WBS code. Every change
/// of the outline is an edit of moves (PLTask::addChildTask is one move, finished at once; an outline command
/// makes many), made in time that grows with the tasks moved rather than with the tasks times the depth of the
/// outline or the length of a child list.
///
/// A move takes effect at once wherever the edit's next steps look: the task's summary pointer, its level and
/// WBS code, and the summary state of the summary tasks it leaves and joins. What follows from a move for other
/// tasks waits until a step reads it, and is otherwise done once, in finish(): the levels and codes below a
/// moved task (a moved summary's subtree is renumbered when it is next read, so a subtree moved again and again
/// is walked once), the removal of the children that left a list, the outline numbers and the roll-ups.
///
/// An edit with a record keeps in it the place of every task whose place changes (PLTaskOutlinePlace), taken
/// before the change, and a copy of every task whose other values change (it becomes or stops being a summary,
/// a link of it goes): the copy holds the place the task had before the edit.
class PLOutlineEdit
{
public:
    /// Where a task joins its summary's children: after them (what readers and the building of an outline
    /// expect), or at its place in task-ID order (the commands, whose tasks already stand in the list).
    enum class ChildOrder { Appended, TaskId };

    /// An edit without undo record.
    explicit PLOutlineEdit(PLProject* project, ChildOrder order = ChildOrder::Appended);
    /// An outline command: task-ID order, each place kept in the record.
    PLOutlineEdit(PLProject& project, PLTaskUndoDictionary& record);
    PLOutlineEdit(const PLOutlineEdit&) = delete;
    PLOutlineEdit& operator=(const PLOutlineEdit&) = delete;
    /// Brings everything up to date when finish() was not called.
    ~PLOutlineEdit();

    /// The task leaves its summary task (which stops being one without children) and becomes a child of the
    /// summary (which becomes one), with the level, outline number and WBS code of its new place. A task
    /// already among the summary's children stays where it is; its roll-up is looked at again.
    void moveUnder(PLTask& summary, const std::shared_ptr<PLTask>& task);
    /// The task leaves its summary task's child and roll-up lists but keeps its summary task pointer (so that
    /// undo of a removal puts it back there); a summary left without children is a task again.
    void takeOut(PLTask& task);
    /// The task's level; its subtree follows.
    void setLevel(PLTask& task, int64_t level);
    /// The levels of the task's subtree follow its own.
    void levelChildren(PLTask& task);
    /// The summary's children in task-ID order, renumbered.
    void sortChildren(PLTask& summary);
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
    /// Makes the task a summary before it has children (a recurring task's summary, whose dates follow).
    void makeSummary(PLTask& task);
    /// The WBS code a user, an undo step or a read file gives the task; the codes below it are the caller's.
    static void giveWbsCode(PLTask& task, const QString& code);
    /// A task a file marks as a summary yet gives no children is a task again once the file is read; its own
    /// dates stay (a summary's reset would put it at the project start).
    static void dropChildlessSummaryMark(PLTask& task);
    /// The new project's summary task: a summary at level 0, numbered 0.
    static void makeProjectSummaryTask(PLTask& task);
    /// The read tasks that the file gave no WBS code get the one the project's WBS definition gives, level by
    /// level from their outline numbers, or their outline number where the definition has no levels.
    void giveCodesByOutlineNumbers(const QList<std::shared_ptr<PLTask>>& tasks);
    /// Copies the whole task into the record before a value other than its place changes (once a task).
    void snapshot(PLTask* task);
    /// Puts the task's child list in order for code that reads it while the edit runs (the link rules).
    void settleChildList(PLTask& task);
    /// What the link rules found of a link in the edit: it lies on no cycle of links (allowed once, it stays
    /// so while the edit only takes links away).
    bool linkKnownOffCycles(const PLLink* link);
    void noteLinkOffCycles(const PLLink* link) { m_linksOffCycles.insert(link); }
    /// Whether a task was moved or recorded.
    bool changed() const;
    /// Brings the levels, codes, numbers, child lists and roll-ups up to date.
    void finish();

    /// How many levels the deepest task below the task lies under it (0 for a task without children), each
    /// subtree measured once for all the tasks asked about with the same `measured` (a loop of a damaged
    /// outline counts no deeper).
    static int64_t levelsBelow(const PLTask& task, QHash<const PLTask*, int64_t>& measured);

private:
    /// What the edit keeps of a summary task whose children it changes.
    struct Children
    {
        /// The list's length and the number of its children that are not blank rows when the edit first
        /// changed it: children appended after that are numbered on from there.
        qsizetype sizeBefore = 0;
        int64_t numberedBefore = 0;
        /// The summary state the task had then.
        bool wasSummary = false;
        /// The children that are still there (their summary pointer points here, not taken out) and, of them,
        /// the ones that are not blank rows; counted when first needed.
        bool counted = false;
        qsizetype live = 0;
        qsizetype numbered = 0;
        /// The list still holds children that left (their summary pointer points elsewhere, or taken out).
        bool hasLeft = false;
        /// A child left the list in the edit.
        bool lost = false;
        /// The children that left: taken out, and in an edit in task-ID order those whose summary pointer
        /// points elsewhere too (byPointer), as the commands move children; else those moved elsewhere, so that
        /// a list a damaged file made keeps the children it holds of other summaries.
        QSet<const PLTask*> takenOut;
        bool byPointer = false;
        /// Children were put into the list elsewhere than after the ones it had.
        bool reordered = false;
        /// The list is in task-ID order (an edit in task-ID order keeps it so).
        bool sorted = false;
        bool received = false;
        /// Where the last task was put into the list kept in order, and after the last task found there: the
        /// places the next ones most likely take (checked before use).
        qsizetype placeHint = -1;
        mutable qsizetype foundHint = -1;
        /// The WBS level texts of the children that are still there and not blank rows, with their counts:
        /// made when first asked, forgotten when the children's codes are handed down anew.
        bool levelTextsKnown = false;
        QHash<QString, qsizetype> levelTexts;
        /// The separator of the summary's level in its children's codes, looked up once a level.
        QString separator;
        int64_t separatorLevel = -1;
    };

    /// What the edit keeps of the summary's children, made (and the summary's place kept) when first asked.
    Children& childrenRecord(PLTask& summary);
    /// Counts the children that are still there.
    static void count(const PLTask& summary, Children& children);
    /// Whether the child is still among the summary's children: it points there and was not taken out.
    static bool isHere(const PLTask& summary, const Children& children, const PLTask& child);
    /// Puts the task among the summary's children: after them, or at its place in task-ID order.
    void putInList(PLTask& summary, Children& children, const std::shared_ptr<PLTask>& task);
    /// The outline number, level text and WBS code of a task that joined the summary; answers whether its
    /// subtree waits for codes.
    bool placeNumbers(PLTask& summary, Children& children, PLTask& task, bool moved);
    /// The WBS position of a task moved among the summary's children when it does not come last: the one after
    /// its previous sibling's (in task order), so that a task moved away and back gets its code again; 0 when a
    /// sibling has the code of that position, or the task comes last.
    int64_t positionAfterPreviousSibling(PLTask& summary, Children& children, const PLTask& task);
    void noteLevelText(Children& children, const PLTask& child, qsizetype change);
    /// Whether the task stands in the list of a summary whose children the edit has not changed: looked up in a
    /// set made once a list, since the tasks of an undone removal come back one by one to the summaries that
    /// kept them.
    bool listedInUnchangedList(const PLTask& summary, const PLTask& task);
    /// Whether the task, which left the summary earlier in the edit, still stands in its list.
    static bool stillListed(const PLTask& summary, const Children& children, const PLTask& task);
    /// Takes the children that left out of the list and orders it as a list that received children must be.
    void settle(PLTask& summary, Children& children);
    /// A summary left without children is a task again; the project summary task stays a summary.
    void leaveSummaryWhenEmpty(PLTask& summary, bool empty);
    /// Keeps the task's place in the record unless the record holds it already.
    void recordPlace(PLTask& task);
    void recordPlace(const std::shared_ptr<PLTask>& task);
    /// The task's children wait for their levels (and codes) from it.
    void markStale(PLTask& task, bool codes);
    /// Makes the levels and codes of the task and of its children current: every summary task above it that
    /// waits hands them down first.
    void bringUpToDate(PLTask& task);
    /// Hands the task's level (and codes) down to its children, which then wait in their turn.
    void handDown(PLTask& task);
    /// The outline numbers of the summaries whose lists changed, and below the children whose numbers changed.
    void renumber();
    /// The roll-ups, from the deepest summary changed up.
    void rebuildRollups();
    /// The roll-ups of an edit of a few steps: from each summary changed, climbing.
    void climbRollups();
    /// The task is drawn rolled up on its summary's bar as a task.
    static bool drawnByItsSummary(const PLTask& task);
    /// The summary only received children after the ones it had, and was a summary before.
    static bool appendsOnly(const PLTask& summary, const Children& children);

    PLProject* m_project;
    PLTaskUndoDictionary* m_record;
    const ChildOrder m_order;
    /// Marks the tasks this edit kept (PLTask::m_outlineEditMark); every edit has its own.
    const uint64_t m_mark;
    /// The summary tasks whose children changed (a map whose elements stay where they are as it grows), in
    /// the order first met.
    std::unordered_map<PLTask*, Children> m_children;
    QList<PLTask*> m_changedLists;
    /// The children of summaries whose lists the edit has not changed, as asked about; forgotten when a list
    /// changes.
    QHash<const PLTask*, QSet<const PLTask*>> m_unchangedLists;
    /// Tasks whose children wait for their levels, and whether for their WBS codes too.
    QHash<PLTask*, bool> m_stale;
    /// While finishing: the tasks that wait since their summary task handed down to them, and the ones handed
    /// down to (once each, even in a damaged outline that loops).
    QList<PLTask*> m_handedDown;
    QSet<PLTask*> m_handedDownOnce;
    /// The tasks whose summary state changed: what their summary task draws of them changes.
    QSet<PLTask*> m_summaryStateChanged;
    /// The way up from a task to the highest summary task that waits.
    QList<PLTask*> m_path;
    /// Tasks found up to date, and when: a task stays so until a task waits anew (any mark counts).
    QHash<PLTask*, quint64> m_upToDateSince;
    QSet<const PLLink*> m_linksOffCycles;
    quint64 m_marks = 0;
    bool m_moved = false;
    bool m_finishing = false;
    bool m_finished = false;
};
