#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"

#include <vector>

// The calculation chain: all tasks in one doubly linked order headed by the project summary task, in which
// (scheduling from the start) every task follows its predecessors and every summary precedes its children,
// so that the passes can settle each task once, walking the chain forwards or backwards. Scheduling from
// the finish, successors come first instead.

namespace {

/// Places tasks into the chain with an explicit stack: a chain of links may be as long as the project. A
/// task is entered once; a link that leads back to a task still placing what must precede it (a cycle the
/// cycle check does not see, such as one through a summary's children) is not followed.
class ChainBuilder
{
public:
    ChainBuilder(const QList<std::shared_ptr<PLTask>>& tasks, bool forward)
        : m_tasks(tasks)
        , m_head(tasks.first().get())
        , m_tail(m_head)
        , m_forward(forward)
        , m_entered(size_t(tasks.size()), false)
    { }

    /// Places the task (through its top-most unplaced summary) with everything that must precede it.
    void place(PLTask* task)
    {
        enter(task);
        run();
    }
    PLTask* tail() const { return m_tail; }

private:
    enum class Step { Links, HammockStart, HammockFinish, Append, Children };
    struct Frame
    {
        PLTask* task;
        Step step;
        qsizetype next;
    };

    bool belongs(const PLTask* task) const
    {
        const int64_t id = task ? task->ID() : -1;
        return id >= 0 && id < m_tasks.size() && m_tasks[id].get() == task;
    }
    bool isPlaced(const PLTask* task) const { return task == m_head || task->priorTask(); }

    /// Pushes the task's top-most unplaced summary (or the task) unless it is placed or being placed.
    void enter(PLTask* task)
    {
        if (!belongs(task) || isPlaced(task))
            return;
        PLTask* target = task;
        // Bounded climb: the outline of a damaged file may loop.
        for (qsizetype steps = 0; steps < m_tasks.size(); ++steps) {
            PLTask* parent = target->summaryTask();
            if (!parent || parent == m_head || !belongs(parent) || isPlaced(parent))
                break;
            target = parent;
            if (m_entered[size_t(target->ID())])
                break;
        }
        if (m_entered[size_t(target->ID())])
            return;
        m_entered[size_t(target->ID())] = true;
        m_stack.push_back({ target, Step::Links, 0 });
    }

    void append(PLTask* task)
    {
        task->setPriorTask(m_tail);
        task->setNextTask(m_tail->nextTask());
        m_tail->setNextTask(task);
        m_tail = task;
    }

    void run()
    {
        while (!m_stack.empty()) {
            Frame& frame = m_stack.back();
            PLTask* task = frame.task;
            switch (frame.step) {
            case Step::Links: {
                const auto& links = m_forward ? task->predecessorLinks() : task->successorLinks();
                if (frame.next >= links.size()) {
                    frame.step = Step::HammockStart;
                    break;
                }
                const PLLink* link = links[frame.next++].get();
                const PLTask* parent = task->summaryTask();
                if (parent && (link->predecessor() == parent || link->successor() == parent))
                    break;
                enter(m_forward ? link->predecessor() : link->successor());
                break;
            }
            case Step::HammockStart:
                frame.step = Step::HammockFinish;
                if (task->taskMode() == PLTaskMode::Hammock && task->hammockTaskStart() && task->hammockTaskFinish())
                    enter(task->hammockTaskStart());
                break;
            case Step::HammockFinish:
                frame.step = Step::Append;
                if (task->taskMode() == PLTaskMode::Hammock && task->hammockTaskStart() && task->hammockTaskFinish())
                    enter(task->hammockTaskFinish());
                break;
            case Step::Append:
                frame.step = Step::Children;
                if (!isPlaced(task))
                    append(task);
                break;
            case Step::Children: {
                const auto& children = task->childTasks();
                if (!task->summary() || frame.next >= children.size()) {
                    m_stack.pop_back();
                    break;
                }
                enter(children[frame.next++].get());
                break;
            }
            }
        }
    }

    const QList<std::shared_ptr<PLTask>>& m_tasks;
    PLTask* m_head;
    PLTask* m_tail;
    bool m_forward;
    std::vector<bool> m_entered;
    std::vector<Frame> m_stack;
};

} // namespace

void PLProject::rebuildSortedTaskList()
{
    m_tasksWithAlapOrAsap.removeAllObjects();
    m_haveCircularReference = false;
    for (int64_t index = 0; index < numberOfTasks(); ++index) {
        const std::shared_ptr<PLTask>& task = m_tasks[index];
        task->setID(index);
        task->resetCPTree();
        // A task that lost its summary takes the one its outline level gives it, as a child, so that the
        // chain reaches it through its summary.
        if (index >= 2 && !task->summaryTask()) {
            if (const auto summary = summaryForTaskAtIndex(index); summary && summary != task)
                summary->addChildTask(task);
        }
        if (task->isReverseScheduled())
            m_tasksWithAlapOrAsap.addObject(task.get());
    }
    m_lastTask = nullptr;
    if (!m_tasks.isEmpty()) {
        ChainBuilder builder(m_tasks, m_scheduleFromStart);
        PLTask* head = m_tasks.first().get();
        for (const auto& child : head->childTasks())
            builder.place(child.get());
        // Whatever the outline does not lead to (a damaged one) still takes its place, in list order.
        for (const auto& task : std::as_const(m_tasks))
            builder.place(task.get());
        m_lastTask = builder.tail();
    }
    m_needsRebuild = false;
    m_needsRecalc = true;
}
