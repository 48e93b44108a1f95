#pragma once

#include "model/tasks/PLTask.h"

#include <QList>
#include <QSet>

#include <memory>
#include <utility>

/// Visits every task below top once, in outline order (each task before its children), with an explicit
/// stack: a deep outline cannot exhaust the stack and a damaged one that loops ends at the visited set.
/// visit(const std::shared_ptr<PLTask>&) answers whether the walk goes down into that task's children; it
/// must not change the outline.
template <typename Visit> void walkOutlineBelow(const PLTask& top, Visit visit)
{
    QSet<const PLTask*> visited { &top };
    // Each parent on the way down with the position of its next child.
    QList<std::pair<const PLTask*, qsizetype>> parents { { &top, 0 } };
    while (!parents.isEmpty()) {
        const PLTask* parent = parents.last().first;
        const qsizetype position = parents.last().second++;
        if (position >= parent->childTasks().size()) {
            parents.removeLast();
            continue;
        }
        const std::shared_ptr<PLTask>& child = parent->childTasks()[position];
        if (!child || visited.contains(child.get()))
            continue;
        visited.insert(child.get());
        if (visit(child))
            parents.append({ child.get(), 0 });
    }
}
