#pragma once

#include "model/ProjectTestSupport.h"
#include "model/entries/PLModelNotifications.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"
#include "support/TestInspectorWindow.h"
#include "support/TestWindowController.h"

#include <gtest/gtest.h>

/// A document with automatically scheduled tasks T1 … Tn under the project summary task, shown as rows 0 …
/// n−1 of an inspector window; the undo stack starts empty.
class InspectorFixture : public ::testing::Test
{
public:
    void makeTasks(int count)
    {
        document.setController(&controller);
        project.setStartDate(at(0, 8));
        for (int i = 1; i <= count; ++i) {
            auto task = appendTask(project, QStringLiteral("T%1").arg(i));
            task->PLEntry::setTaskMode(PLTaskMode::Automatic);
            task->setIsNull(false);
            tasks.append(task);
        }
        rebuildProject(project);
        undo()->removeAllActions();
        controller.stateReloads = 0;
    }
    PLUndoManager* undo() { return document.undoManager(); }
    PLTask* task(int number) { return tasks.at(number - 1).get(); }
    void selectAll()
    {
        window.selection.clear();
        window.selection.addRange(0, uint64_t(tasks.size()));
    }

    PLDocument document;
    PLProject& project = *document.project();
    TestWindowController controller;
    TestInspectorWindow window { &project };
    QList<std::shared_ptr<PLTask>> tasks;
};
