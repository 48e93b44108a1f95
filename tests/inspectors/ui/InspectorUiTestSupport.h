#pragma once

#include "../InspectorTestSupport.h"
#include "document/PLStandardDefaults.h"
#include "inspectors/ui/PLEntryInspectorController.h"
#include "inspectors/ui/PLInspectorContainerViewController.h"
#include "inspectors/ui/PLLinkPropsViewController.h"
#include "inspectors/ui/PLNotesEditController.h"
#include "inspectors/ui/PLTaskInspectorController.h"
#include "platform/PLUserDefaults.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

/// The inspector in a plain window over a document of automatically scheduled tasks; the inspector shows
/// its entry page.
class InspectorUiFixture : public InspectorFixture
{
public:
    void showInspector(int taskCount)
    {
        // The sections open as the application's registered defaults say.
        PLUserDefaults::standardUserDefaults().registerDefaults(standardDefaults());
        makeTasks(taskCount);
        host = std::make_unique<QWidget>();
        host->resize(300, 900);
        container = new PLInspectorContainerViewController(host.get());
        container->resize(host->size());
        container->setDocument(&document, &window);
        container->setSelectedIndex(1);
        host->show();
        PLLinkPropsViewController::sharedController()->popover()->setAnimates(false);
        PLNotesEditController::sharedController()->popover()->setAnimates(false);
    }
    void TearDown() override
    {
        PLLinkPropsViewController::sharedController()->popover()->close();
        PLNotesEditController::sharedController()->hidePopover();
        host.reset();
    }
    PLEntryInspectorController* entryPage() const
    {
        return static_cast<PLEntryInspectorController*>(container->pages().at(1));
    }
    /// Selects the tasks and lets the entry page follow.
    PLTaskInspectorController* selectTasks(std::initializer_list<int> numbers)
    {
        window.selection.clear();
        for (int number : numbers)
            window.selection.add(window.rowOf(task(number)));
        document.postNotification(PLTableSelectionDidChanged);
        settle();
        return taskPage();
    }
    PLTaskInspectorController* taskPage() const
    {
        return dynamic_cast<PLTaskInspectorController*>(entryPage()->currentInspectorController());
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    /// Types into a field as the user does and ends the editing with Return.
    static void typeInto(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    std::unique_ptr<QWidget> host;
    PLInspectorContainerViewController* container = nullptr;
};
