#include "document/PLDocumentWindowControllerInterface.h"
#include "model/PLAssignment.h"
#include "model/PLLink.h"
#include "model/PLProject.h"
#include "model/PLProjectStateEntry.h"
#include "model/PLResource.h"
#include "model/PLTask.h"
#include "platform/PLLocalizedString.h"

#include <QHash>
#include <QSet>

// The recalculation of a project. What stands here is the part every calculation starts with: the
// calculation chain (IDs in list order, summary relations) and the project's findings. The passes over
// the dates, the resources and the costs follow the chain.

namespace {

QString calculationText(const QString& key)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), key);
}

} // namespace

void PLProject::recalcProject()
{
    if (!m_needsRecalc && !m_needsRebuild)
        return;
    if (m_haveCircularReference) {
        showStatus(calculationText(QStringLiteral("CalculationDisabled")), 1);
        if (!controller())
            m_lastWarningMessage = calculationText(QStringLiteral("CalculationDisabled"));
        return;
    }
    showStatus(calculationText(QStringLiteral("Calculating")), 3);
    if (m_needsRebuild)
        rebuildCalculationChain();
    refreshProjectState();
    m_needsRecalc = false;
    m_needsRebuild = false;
    const QString done = calculationText(QStringLiteral("CalculatingDone"));
    if (controller())
        showStatus(done, 0);
    else
        m_lastWarningMessage = done;
}

void PLProject::rebuildCalculationChain()
{
    renumberTasksFromIndex(0);
    for (int64_t index = 2; index < numberOfTasks(); ++index) {
        const std::shared_ptr<PLTask>& task = m_tasks[index];
        if (task->summaryTask())
            continue;
        if (const auto summary = summaryForTaskAtIndex(index))
            summary->addChildTask(task);
    }
}

void PLProject::refreshProjectState()
{
    m_errors.clear();
    m_warnings.clear();
    for (const auto& task : std::as_const(m_tasks))
        task->updateProjectState();
    for (const auto& resource : std::as_const(m_resources))
        resource->updateProjectState();
    for (const auto& assignment : std::as_const(m_assignments))
        assignment->updateProjectState();
}

void PLProject::checkTasksForCircularReferences()
{
    // A link closes a cycle when it leads back to a task still on the path of a depth-first walk along the
    // successor links. The walk uses an explicit stack.
    m_circularReferences.clear();
    enum class State { Unvisited, OnPath, Done };
    QHash<const PLTask*, State> states;
    for (const auto& root : std::as_const(m_tasks)) {
        if (states.value(root.get(), State::Unvisited) != State::Unvisited)
            continue;
        QList<std::pair<const PLTask*, qsizetype>> path { { root.get(), 0 } };
        states.insert(root.get(), State::OnPath);
        while (!path.isEmpty()) {
            auto& [task, next] = path.last();
            const auto& links = task->successorLinks();
            if (next >= links.size()) {
                states.insert(task, State::Done);
                path.removeLast();
                continue;
            }
            const std::shared_ptr<PLLink>& link = links[next++];
            const PLTask* successor = link->successor();
            if (!successor)
                continue;
            const State state = states.value(successor, State::Unvisited);
            if (state == State::OnPath) {
                m_circularReferences.append(link);
            } else if (state == State::Unvisited) {
                states.insert(successor, State::OnPath);
                path.append({ successor, 0 });
            }
        }
    }
    m_haveCircularReference = !m_circularReferences.isEmpty();
}
