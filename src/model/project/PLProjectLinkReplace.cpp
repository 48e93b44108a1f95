#include "model/project/PLProject.h"
#include "model/project/PLSchedulingMessagesPresenter.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"

// Replacing all predecessor or successor links of a task, as typing a link list into a task's cell does.
// The new links are hooked in one by one; one that would start its successor before the project start is
// decided by the user (or dropped with the last warning while scheduling messages are off).

void PLProject::updatePredecessorLinksOfTask(
    PLTask* task, const QList<std::shared_ptr<PLLink>>& links, std::function<void(bool)> handler)
{
    const bool wasMultipleLinks = m_multipleLinks;
    m_multipleLinks = true;
    int64_t count = 0;
    if (task) {
        for (const auto& link : task->predecessorLinks()) {
            if (PLTask* predecessor = link->predecessor())
                predecessor->removeSuccessorLink(link.get());
            removeLinkFromList(link.get());
            ++count;
        }
        task->removeAllPredecessorLinks();
    }
    updateLinksOfTask(links, 0, count, wasMultipleLinks, std::move(handler));
}

void PLProject::updateSuccessorLinksOfTask(
    PLTask* task, const QList<std::shared_ptr<PLLink>>& links, std::function<void(bool)> handler)
{
    const bool wasMultipleLinks = m_multipleLinks;
    m_multipleLinks = true;
    int64_t count = 0;
    if (task) {
        for (const auto& link : task->successorLinks()) {
            if (PLTask* successor = link->successor())
                successor->removePredecessorLink(link.get());
            removeLinkFromList(link.get());
            ++count;
        }
        task->removeAllSuccessorLinks();
    }
    updateLinksOfTask(links, 0, count, wasMultipleLinks, std::move(handler));
}

void PLProject::updateLinksOfTask(QList<std::shared_ptr<PLLink>> links, qsizetype index, int64_t count,
    bool wasMultipleLinks, std::function<void(bool)> handler)
{
    // Iterative over the links; only a question to the user splits the walk, which its answer resumes.
    for (; index < links.size(); ++index) {
        const std::shared_ptr<PLLink> link = links.at(index);
        if (!link)
            continue;
        ++count;
        addLink(link, false, false);
        PLTask* successor = link->successor();
        const PLDateTime earlyStart = successor ? successor->calculateEarliestStart() : PLNoDate;
        if (earlyStart == PLNoDate || earlyStart >= m_startDate)
            continue;
        schedulingBeep();
        const QString message
            = PLLocalizedString(QStringLiteral("PLSchedulingMessages"), QStringLiteral("PLStartPreProjectBeginMessage"))
                  .arg(successor->taskId())
                  .arg(longDateString(earlyStart));
        if (!m_showSchedulingMessages) {
            setLastWarningMessage(message);
            removeLink(link, false, false);
            --count;
            continue;
        }
        showSchedulingMessage(PLSchedulingMessageKind::StartBeforeProjectStart, message, successor,
            [this, links, index, count, wasMultipleLinks, handler](int64_t selectedOption) mutable {
                // The first option keeps the task as it is: without the link.
                if (selectedOption <= 0) {
                    removeLink(links.at(index), false, false);
                    --count;
                }
                updateLinksOfTask(links, index + 1, count, wasMultipleLinks, handler);
            });
        return;
    }
    m_multipleLinks = wasMultipleLinks;
    if (count == 0) {
        if (handler)
            handler(false);
        return;
    }
    m_needsRebuild = true;
    m_needsRecalc = true;
    if (m_haveCircularReference)
        checkTasksForCircularReferences();
    if (handler)
        handler(true);
}
