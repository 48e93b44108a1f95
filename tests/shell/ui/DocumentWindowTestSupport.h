#pragma once

#include "document/PLDocument.h"
#include "document/ui/PLDocumentController.h"
#include "model/project/PLProject.h"
#include "platform/PLUserDefaults.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/GeneratedPlan.h"
#include "support/TestPartnerSheet.h"
#include "viewconfig/PLContentViewDisplayConfig.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

/// The task sheet of the window's tests: the partner sheet, which also answers the selection queries the
/// content view pushes into the project, and records the view states it is given.
class WindowTestSheet : public TestPartnerSheet
{
public:
    /// The test sheet shows the Entry table: the view's own table is put back, silently, so that the
    /// window's table choices stay.
    explicit WindowTestSheet(PLDocumentInterface* document, QWidget* parent = nullptr)
        : TestPartnerSheet((rememberTable(document), document), parent)
    {
        if (s_config) {
            s_config->setCurrentTableName(s_table);
            s_config->setNotify(true);
            s_config = nullptr;
        }
    }
    PLIndexSet selectedTaskIDs() const override { return taskIDs; }
    QString selectedColumn() const override { return column; }
    void setViewState(const QVariantMap& state) override { receivedStates.append(state); }

    PLIndexSet taskIDs;
    QString column;
    QList<QVariantMap> receivedStates;

private:
    static void rememberTable(PLDocumentInterface* document)
    {
        PLProject* project = document ? document->project() : nullptr;
        s_config = project ? project->currentConfig() : nullptr;
        if (s_config) {
            s_table = s_config->currentTableName();
            s_config->setNotify(false);
        }
    }
    static inline PLContentViewDisplayConfig* s_config = nullptr;
    static inline QString s_table;
};

/// A document of a generated plan in a real document window, with the test sheet registered as the task
/// sheet. The workspace defaults a test changes are removed again at the end.
class DocumentWindowTest : public ::testing::Test
{
protected:
    static inline const QString SheetClass = QStringLiteral("PLTasksView");

    explicit DocumentWindowTest(int taskCount = 60)
    {
        PLViewRegistry::registerSheetView<WindowTestSheet>(SheetClass);
        fillGeneratedPlan(*document->project(), taskCount);
        document->project()->sortVisibleTasks();
        if (auto* gantt = dynamic_cast<PLGanttViewDisplayConfig*>(document->project()->currentConfig()))
            gantt->updateTimelineRange();
    }

    ~DocumentWindowTest() override
    {
        window.reset();
        PLViewRegistry::registerClientView(SheetClass, {});
        for (const QString& key : std::as_const(changedDefaults))
            PLUserDefaults::standardUserDefaults().removeObjectForKey(key);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void setDefault(const QString& key, const QVariant& value)
    {
        changedDefaults.append(key);
        PLUserDefaults::standardUserDefaults().setObject(value, key);
    }

    /// Makes and shows the window (after the defaults a test set).
    void openWindow()
    {
        window = std::make_unique<PLDocumentWindow>(document.get(), &documentController);
        window->resize(1300, 700);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 5000));
        QApplication::processEvents();
    }

    PLDocumentWindowController* controller() const { return window->controller(); }
    PLProject& project() const { return *document->project(); }
    PLContentView* currentView() const { return controller()->currentView(); }
    WindowTestSheet* sheet() const { return dynamic_cast<WindowTestSheet*>(currentView()->leftView()); }

    QStringList changedDefaults;
    PLDocumentController documentController;
    std::unique_ptr<PLDocument> document = std::make_unique<PLDocument>();
    std::unique_ptr<PLDocumentWindow> window;
};
