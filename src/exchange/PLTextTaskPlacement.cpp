#include "exchange/PLTextTaskPlacement.h"

#include "model/tasks/PLLink.h"
#include "model/tasks/PLOutlineDepth.h"
#include "model/tasks/PLTask.h"
#include "platform/PLError.h"

#include <QHash>

#include <algorithm>

namespace {

/// The outline level of each record, from 1, as the records come.
std::optional<QList<int64_t>> outlineLevels(const QList<PLTextLineResult>& results, bool summaryRow)
{
    QList<int64_t> levels;
    levels.reserve(results.size());
    int64_t previous = 0;
    for (const PLTextLineResult& result : results) {
        const int64_t read = result.outlineLevel < 0 ? 1 : result.outlineLevel + (summaryRow ? 1 : 0);
        const int64_t level = std::clamp<int64_t>(read, 1, previous + 1);
        if (!outlineLevelFits(level))
            return std::nullopt;
        levels.append(level);
        previous = level;
    }
    return levels;
}

void buildOutline(const QList<std::shared_ptr<PLTask>>& tasks, const QList<int64_t>& levels)
{
    // The last task read at each level above the one being placed.
    QList<PLTask*> open;
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        const int64_t level = levels[i];
        open.resize(level - 1);
        if (open.isEmpty())
            tasks[i]->setOutlineLevel(1);
        else
            open.last()->addChildTask(tasks[i]);
        open.append(tasks[i].get());
    }
}

/// Whether a link from the predecessor to the task may be made among the tasks read.
bool linkFits(const PLTask& predecessor, const PLTask& task)
{
    if (&predecessor == &task || predecessor.isChildOfSummary(&task) || task.isChildOfSummary(&predecessor))
        return false;
    const auto& links = task.predecessorLinks();
    if (std::any_of(links.begin(), links.end(), [&](const auto& link) { return link->predecessor() == &predecessor; }))
        return false;
    return !predecessor.isSuccessorOfTask(&task);
}

/// Makes the links the record's predecessors name; false when one of them is left out.
bool linkTask(PLProject* project, PLTask& task, const QString& predecessors, const QHash<uint64_t, PLTask*>& byId)
{
    bool all = true;
    for (const QString& piece : PLLink::listItems(predecessors)) {
        const QString item = piece.trimmed();
        if (item.isEmpty())
            continue;
        PLLinkParseResult read;
        PLTask* predecessor = PLLink::parseLinkText(item, project, &read, nullptr) ? byId.value(read.taskId) : nullptr;
        if (!predecessor || !linkFits(*predecessor, task)) {
            all = false;
            continue;
        }
        const auto link = PLLink::linkWithProject(project, predecessor, &task, read.type, read.lag);
        link->setLagFormat(read.lagFormat);
        link->setLagEnumerated(read.lagElapsed);
        predecessor->addSuccessorLink(link);
        task.addPredecessorLink(link);
    }
    return all;
}

} // namespace

bool placeTextTasks(PLProject* project, const QList<std::shared_ptr<PLTask>>& tasks,
    const QList<PLTextLineResult>& results, QList<qsizetype>* refusedLinks, PLError* error)
{
    if (tasks.size() != results.size() || tasks.isEmpty())
        return true;
    const bool summaryRow = results.first().outlineLevel == 0;
    const bool withLevels
        = std::any_of(results.begin(), results.end(), [](const auto& result) { return result.outlineLevel >= 0; });
    if (withLevels) {
        const std::optional<QList<int64_t>> levels = outlineLevels(results, summaryRow);
        if (!levels) {
            setError(error, outlineTooDeepError());
            return false;
        }
        buildOutline(tasks, *levels);
    }
    QHash<uint64_t, PLTask*> byId;
    for (qsizetype i = 0; i < tasks.size(); ++i)
        byId.insert(uint64_t(i + (summaryRow ? 0 : 1)), tasks[i].get());
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        if (!results[i].predecessors.isEmpty() && !linkTask(project, *tasks[i], results[i].predecessors, byId)
            && refusedLinks)
            refusedLinks->append(i);
    }
    return true;
}
