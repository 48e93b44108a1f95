/*
 * Follows a scheduling conflict from an edit to the question on the document's window and back to
 * the edit's completion. An edit that raises a question returns while the sheet is still open, and
 * the answer arrives later as posted work, so the tests press OK, wait, and then read the result.
 * One sheet, obtained from the controller, serves its documents and is placed on the window of the
 * project concerned. The user defaults set for these tests are shared by the process and are
 * removed again afterwards.
 */
#include "document/ui/PLDocumentController.h"
#include "editing/ui/PLSchedulingMessagesSheet.h"
#include "model/ProjectTestSupport.h"
#include "model/project/PLProject.h"
#include "model/resources/PLExternalResources.h"
#include "model/tasks/PLTask.h"
#include "platform/PLNotificationCenter.h"
#include "platform/PLUserDefaults.h"
#include "shell/ui/PLDocumentWindow.h"
#include "support/Waiting.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// A task of a document on screen is moved to a Saturday: the sheet asks on the document's window.
class SchedulingMessagesSheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both defaults must be in place before newDocument(), which decides by them whether and
        // from what a document is made.
        PLUserDefaults::standardUserDefaults().setObject(
            QStringLiteral("PLTemplateStandard"), QStringLiteral("PLNewProjectTemplate"));
        // New makes the document at once instead of showing the template chooser.
        PLUserDefaults::standardUserDefaults().setObject(false, QStringLiteral("PLShouldShowTemplateChooser"));
        controller.newDocument();
        ASSERT_EQ(controller.documents().size(), 1);
        document = controller.documents().constFirst();
        window = controller.windowForDocument(document);
        PLProject& project = *document->project();
        // Day 0 is a Monday at 8 o'clock. Counting from it, days 5 and 12 are Saturdays and day 7
        // is the Monday between them.
        project.setStartDate(at(0, 8));
        task = appendTask(project, QStringLiteral("Build"));
        rebuildProject(project);
        // The qualified call runs PLEntry's own version, whatever PLTask declares under that name.
        // The mode is set before the project settles, so the schedule is worked out with it.
        task->PLEntry::setTaskMode(PLTaskMode::Automatic);
        settleProject(project);
        // Building the project leaves change marks. They are wiped so that a test starts from an
        // unedited document.
        document->updateChangeCount(PLDocumentChangeType::Cleared);
        sheet = controller.schedulingMessagesSheet();
    }
    void TearDown() override
    {
        // The controller is destroyed with the fixture, after TearDown, and should not meet a
        // document that is still marked as edited.
        document->updateChangeCount(PLDocumentChangeType::Cleared);
        PLUserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("PLNewProjectTemplate"));
        PLUserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("PLShouldShowTemplateChooser"));
    }

    /// Moves the task's start to Saturday and answers whether the edit was applied, once the sheet ended.
    void moveToSaturday(std::optional<bool>& handled)
    {
        // The answer comes after this method has returned, so `handled` is captured by reference
        // and has to outlive the sheet. Empty means not answered yet, false that the edit was
        // given up, true that it was applied.
        task->setValue(nsDateFromDateTime(at(5, 8)), QStringLiteral("PLTaskStart"), true, true,
            [&handled](bool applied) { handled = applied; });
    }

    PLDocumentController controller;
    // This pointer and those to the window and the sheet come from `controller` and are good as
    // long as it lives.
    PLDocument* document = nullptr;
    PLDocumentWindow* window = nullptr;
    std::shared_ptr<PLTask> task;
    PLSchedulingMessagesSheet* sheet = nullptr;
};

TEST_F(SchedulingMessagesSheetTest, TheChosenOptionReachesTheEditAndCommandsWaitMeanwhile)
{
    // The shared presenter is this controller's sheet; that is how an edit in the model reaches
    // the user interface without knowing the controller.
    ASSERT_EQ(PLSchedulingMessagesPresenter::shared(), sheet);
    int willShow = 0;
    const PLObserverToken token = PLNotificationCenter::defaultCenter().observe(
        QStringLiteral("ShedulingMessageWillShow"), document, [&willShow](const PLNotification&) { ++willShow; });
    std::optional<bool> handled;
    moveToSaturday(handled);
    ASSERT_TRUE(PLSchedulingMessagesSheet::isSheetVisible());
    EXPECT_EQ(willShow, 1);
    EXPECT_EQ(sheet->dialog()->parentWidget(), window);
    EXPECT_EQ(sheet->dialog()->windowModality(), Qt::WindowModal);
    ASSERT_EQ(sheet->optionButtons().size(), 3);
    // Option 0 is checked beforehand, so pressing OK without a choice gives the edit up.
    EXPECT_TRUE(sheet->optionButtons()[0]->isChecked());
    EXPECT_FALSE(handled.has_value());
    // Every document command waits for the answer.
    EXPECT_FALSE(controller.validateUserInterfaceItem());
    EXPECT_FALSE(window->saveAction()->isEnabled());
    EXPECT_FALSE(window->closeAction()->isEnabled());

    // Choosing an option does nothing by itself. OK sends it, and the edit hears of it in the
    // posted work awaited below.
    sheet->optionButtons()[1]->setChecked(true);
    sheet->okButton()->click();
    ASSERT_TRUE(waitForPostedWork("the sheet's answer"));
    ASSERT_TRUE(handled.has_value());
    EXPECT_TRUE(*handled);
    // The first real option moves the start to the next working start, Monday.
    EXPECT_EQ(task->calcStart(), at(7, 8));
    EXPECT_FALSE(PLSchedulingMessagesSheet::isSheetVisible());
    EXPECT_TRUE(window->saveAction()->isEnabled());

    // Option 0 gives the edit up.
    handled.reset();
    task->setValue(nsDateFromDateTime(at(12, 8)), QStringLiteral("PLTaskStart"), true, true,
        [&handled](bool applied) { handled = applied; });
    ASSERT_TRUE(PLSchedulingMessagesSheet::isSheetVisible());
    // No option is set this time. The sheet has come back with option 0 in force although option 1
    // was taken before, and the task stays on day 7.
    sheet->okButton()->click();
    ASSERT_TRUE(waitForPostedWork("the sheet's answer"));
    ASSERT_TRUE(handled.has_value());
    EXPECT_FALSE(*handled);
    EXPECT_EQ(task->calcStart(), at(7, 8));
}

TEST_F(SchedulingMessagesSheetTest, TheDoNotShowBoxTurnsTheProjectsMessagesOffAndMarksTheDocument)
{
    std::optional<bool> handled;
    moveToSaturday(handled);
    ASSERT_TRUE(PLSchedulingMessagesSheet::isSheetVisible());
    sheet->doNotShowBox()->setChecked(true);
    // Ticking the box takes effect at once, before OK is pressed.
    EXPECT_FALSE(document->project()->showSchedulingMessages());
    EXPECT_TRUE(document->isDocumentEdited());
    sheet->okButton()->click();
    ASSERT_TRUE(waitForPostedWork("the sheet's answer"));
    EXPECT_TRUE(handled.has_value());

    // With the messages off the next conflict asks nobody.
    handled.reset();
    task->setValue(nsDateFromDateTime(at(12, 8)), QStringLiteral("PLTaskStart"), true, true,
        [&handled](bool applied) { handled = applied; });
    // The edit's answer is waited for even though no sheet opens. It is false, the same result as
    // option 0, so switched-off messages do not let the edit through.
    ASSERT_TRUE(waitForPostedWork("the sheet's answer"));
    EXPECT_FALSE(PLSchedulingMessagesSheet::isSheetVisible());
    ASSERT_TRUE(handled.has_value());
    EXPECT_FALSE(*handled);
    document->project()->setShowSchedulingMessages(true);
}

TEST_F(SchedulingMessagesSheetTest, MessagesOpenOnTheWindowOfTheDocumentTheyConcern)
{
    // A second document's window is the active one (the source of a drop, say).
    controller.newDocument();
    ASSERT_EQ(controller.documents().size(), 2);
    PLDocumentWindow* other = controller.windowForDocument(controller.documents().at(1));
    ASSERT_NE(other, window);
    other->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other, TestWaitBoundMs));
    PLProject& project = *document->project();

    // An error about no project goes on the active document's window.
    showSchedulingError(nullptr, QStringLiteral("General"), QStringLiteral("error"));
    ASSERT_TRUE(PLSchedulingMessagesSheet::isSheetVisible());
    EXPECT_EQ(sheet->dialog()->parentWidget(), other);
    sheet->okButton()->click();
    ASSERT_TRUE(waitForPostedWork("the sheet's answer"));

    // Resources dropped into this document, one of them a duplicate: the question comes on this window.
    appendResource(project, QStringLiteral("Crane"), PLResourceType::Work);
    PLProject& source = *controller.documents().at(1)->project();
    // The names differ in case alone, \"Crane\" and \"crane\", and still count as duplicates.
    const QList<std::shared_ptr<PLResource>> dropped { appendResource(
        source, QStringLiteral("crane"), PLResourceType::Work) };
    // The copy reports true while its question is still open, so this result does not mean that
    // the user has answered.
    ASSERT_TRUE(PLExternalResources::copyIntoProject(project, dropped));
    ASSERT_TRUE(PLSchedulingMessagesSheet::isSheetVisible());
    EXPECT_EQ(sheet->dialog()->parentWidget(), window);
    sheet->okButton()->click();
    ASSERT_TRUE(waitForPostedWork("the sheet's answer"));

    // A refused link of this project: the error too.
    showSchedulingError(&project, QStringLiteral("Link"), QStringLiteral("refused"));
    ASSERT_TRUE(PLSchedulingMessagesSheet::isSheetVisible());
    EXPECT_EQ(sheet->dialog()->parentWidget(), window);
    sheet->okButton()->click();
    ASSERT_TRUE(waitForPostedWork("the sheet's answer"));
    // TearDown clears the first document alone, so the second is cleared here.
    controller.documents().at(1)->updateChangeCount(PLDocumentChangeType::Cleared);
}

TEST_F(SchedulingMessagesSheetTest, WithoutAWindowTheCallerHearsOptionZeroExactlyOnce)
{
    // With no window there is nothing to attach the sheet to, but the caller must still hear an
    // answer or its edit would wait forever.
    sheet->setWindowProvider([](const PLProject*) -> QWidget* { return nullptr; });
    int calls = 0;
    // Starts at -1 so that a reported 0 can be told from no report. The call count is kept beside
    // it because a second answer with 0 would look the same.
    int64_t option = -1;
    sheet->showMessage(
        PLSchedulingMessageKind::StartOnNonWorkingDay, QStringLiteral("Saturday"), task.get(), [&](int64_t selected) {
            ++calls;
            option = selected;
        });
    ASSERT_TRUE(waitForPostedWork("the sheet's answer"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(option, 0);
    EXPECT_FALSE(PLSchedulingMessagesSheet::isSheetVisible());

    // Pairs a kind with its number of options. A general error has none: it can merely be
    // acknowledged with OK.
    const std::pair<PLSchedulingMessageKind, qsizetype> kinds[] = {
        { PLSchedulingMessageKind::StartBeforeProjectStart, 2 },
        { PLSchedulingMessageKind::FinishOnNonWorkingDay, 3 },
        { PLSchedulingMessageKind::SummaryConstraint, 1 },
        { PLSchedulingMessageKind::GeneralError, 0 },
        { PLSchedulingMessageKind::ProjectActuals, 3 },
    };
    for (const auto& [kind, count] : kinds)
        EXPECT_EQ(PLSchedulingMessagesSheet::optionKeysForKind(kind).size(), count) << int(kind);
}

} // namespace
