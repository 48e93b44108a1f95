#pragma once

#include "model/ProjectTestSupport.h"
#include "model/tasks/PLLink.h"
#include "platform/PLUndoManager.h"

/// 0 project, 1 S [2 A, 3 B], 4 C; A -> B finish-to-start; A, B and C scheduled automatically (S too when
/// asked). The project starts Monday 08:00; the undo stack is empty.
struct SmallOutline
{
    SmallOutline(PLDocument& document, bool automaticSummary)
    {
        PLProject& project = *document.project();
        project.setStartDate(kMonday + 480);
        s = appendTask(project, QStringLiteral("S"));
        a = appendTask(project, QStringLiteral("A"), s.get());
        b = appendTask(project, QStringLiteral("B"), s.get());
        c = appendTask(project, QStringLiteral("C"));
        for (const auto& task : { a, b, c })
            task->PLEntry::setTaskMode(PLTaskMode::Automatic);
        if (automaticSummary)
            s->PLEntry::setTaskMode(PLTaskMode::Automatic);
        rebuildProject(project);
        project.addLink(PLLink::linkWithProject(&project, a.get(), b.get(), PLLinkType::FinishToStart), false, false);
        rebuildProject(project);
        document.undoManager()->removeAllActions();
    }
    std::shared_ptr<PLTask> s, a, b, c;
};
