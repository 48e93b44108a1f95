/*
 * Checks the inspector pane as a whole: switching its pages, the entry page that follows the table
 * selection, the commands and styles of the task page, the teardown and the width. Selection
 * changes travel as in the application: a test sets rows and selection of the fixture's window,
 * posts a notification from the document and lets it settle, after which the entry page holds the
 * matching controller. That window also records the commands and validations it receives, so tests
 * can tell what the inspector asked of it.
 */
#include "InspectorUiTestSupport.h"
#include "inspectors/ui/PLAssignmentInspectorController.h"
#include "inspectors/ui/PLResourceInspectorController.h"
#include "model/assignments/PLAssignment.h"
#include "model/resources/PLResource.h"
#include "support/Waiting.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QStyle>

namespace {

class InspectorContainer : public InspectorUiFixture
{
public:
    void SetUp() override { showInspector(4); }
};

} // namespace

TEST_F(InspectorContainer, PagesSwitchAndAnIndexOutOfRangeChangesNothing)
{
    EXPECT_EQ(container->selectedIndex(), 1);
    EXPECT_EQ(container->tabBarView()->selectedIndex(), 1);
    container->setSelectedIndex(0);
    EXPECT_EQ(container->selectedIndex(), 0);
    EXPECT_TRUE(container->pages().at(0)->isVisible());
    EXPECT_FALSE(container->pages().at(1)->isVisible());
    // 3 lies past the last page and is ignored, leaving both the container and its tab bar on page
    // 0.
    container->setSelectedIndex(3);
    EXPECT_EQ(container->selectedIndex(), 0);
    EXPECT_EQ(container->tabBarView()->selectedIndex(), 0);
    // A library command while the library is not shown is ignored.
    container->addWorkResource(QVariant());
    EXPECT_TRUE(project.resources().isEmpty());
    container->tabBarView()->onButtonClicked(container->tabBarView()->tabs().at(2));
    EXPECT_EQ(container->selectedIndex(), 2);
    // Unlike 3, -1 is a valid request: it leaves no page selected.
    container->setSelectedIndex(-1);
    EXPECT_EQ(container->selectedIndex(), -1);
    EXPECT_EQ(container->tabBarView()->selectedIndex(), -1);
}

TEST_F(InspectorContainer, APageHoldingAnInvalidFieldCannotBeLeft)
{
    PLTaskInspectorController* page = selectTasks({ 2 });
    ASSERT_TRUE(page);
    QLineEdit* percent = page->percentField();
    percent->setFocus();
    percent->selectAll();
    QTest::keyClicks(percent, QStringLiteral("150%"));
    // The click makes the page commit its field first. 150% is refused, so the page stays, the tab
    // bar keeps its old selection and the task keeps 0.
    container->tabBarView()->onButtonClicked(container->tabBarView()->tabs().at(0));
    EXPECT_EQ(container->selectedIndex(), 1);
    EXPECT_EQ(container->tabBarView()->selectedIndex(), 1);
    EXPECT_EQ(task(2)->percentComplete(), 0);
    percent->selectAll();
    QTest::keyClicks(percent, QStringLiteral("50%"));
    // With a valid value the same click commits 50 and then changes the page, without Return being
    // pressed.
    container->tabBarView()->onButtonClicked(container->tabBarView()->tabs().at(0));
    EXPECT_EQ(container->selectedIndex(), 0);
    EXPECT_EQ(task(2)->percentComplete(), 50);
}

TEST_F(InspectorContainer, TheEntryPageFollowsTheSelection)
{
    PLTaskInspectorController* first = selectTasks({ 1 });
    ASSERT_TRUE(first);
    EXPECT_EQ(first->nameField()->text(), QStringLiteral("T1"));
    EXPECT_EQ(first->currentTask(), task(1));
    PLTaskInspectorController* second = selectTasks({ 2 });
    // Going from one task to another keeps the controller and only refills it.
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->nameField()->text(), QStringLiteral("T2"));
    selectTasks({});
    EXPECT_EQ(entryPage()->currentInspectorController(), nullptr);
    // isHidden() reads the widget's own state, so the answer does not depend on whether its
    // parents are visible.
    EXPECT_FALSE(entryPage()->statusLabel()->isHidden());
    EXPECT_TRUE(entryPage()->scrollView()->isHidden());
    // A resource row gets the resource page.
    auto resource = appendResource(project, QStringLiteral("Anna"), PLResourceType::Work);
    window.rows = { resource.get() };
    // The selection holds zero-based indexes into the rows, so both must be in place before the
    // notification is posted.
    window.selection = PLIndexSet { 0 };
    document.postNotification(PLTableSelectionDidChanged);
    settle();
    EXPECT_TRUE(dynamic_cast<PLResourceInspectorController*>(entryPage()->currentInspectorController()));
    EXPECT_TRUE(entryPage()->statusLabel()->isHidden());
    // An assignment row gets the assignment page.
    auto assignment = PLAssignment::assignmentWithProject(&project, task(1), resource.get());
    window.rows = { assignment.get() };
    document.postNotification(PLTableSelectionDidChanged);
    settle();
    EXPECT_TRUE(dynamic_cast<PLAssignmentInspectorController*>(entryPage()->currentInspectorController()));
    EXPECT_TRUE(entryPage()->statusLabel()->isHidden());
}

// A filter that leaves the selected row blank takes the task page away although the selection stays.
TEST_F(InspectorContainer, AFilterThatEmptiesTheSelectedRowHidesTheTaskPage)
{
    ASSERT_TRUE(selectTasks({ 2 }));
    // The selection still points at the second row, but only the row of T1 is left.
    window.rows = { task(1) };
    document.postNotification(PLCurrentFilterDidChange);
    settle();
    EXPECT_EQ(entryPage()->currentInspectorController(), nullptr);
    EXPECT_FALSE(entryPage()->statusLabel()->isHidden());
}

TEST_F(InspectorContainer, PriorAndNextGoThroughTheActiveView)
{
    PLTaskInspectorController* page = selectTasks({ 2 });
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->priorButton()->isEnabled());
    page->priorButton()->click();
    page->nextButton()->click();
    // The clicks are not handled by the page itself but passed to the window as commands, in the
    // order of the clicks.
    EXPECT_EQ(window.commands, QStringList({ "selectPriorEntry:", "selectNextEntry:" }));
    window.refusedCommands = { PLCommandId::SelectPriorEntry };
    // The page learns of the refusal only when it updates; then it disables the one button and
    // leaves the other.
    page->updateData();
    EXPECT_FALSE(page->priorButton()->isEnabled());
    EXPECT_TRUE(page->nextButton()->isEnabled());
    // A disabled button ignores clicks, so the handler is called directly: it must hold back the
    // refused command as well, and the count stays at 2.
    page->onPriorBtnClicked();
    EXPECT_EQ(window.commands.size(), 2);
}

TEST_F(InspectorContainer, TheAutomaticStyleClearsTheCustomStyleOfEverySelectedTask)
{
    PLTaskInspectorController* page = selectTasks({ 1, 3 });
    ASSERT_TRUE(page);
    QComboBox* styles = page->entryStylePopup();
    if (!styles->isEnabled())
        GTEST_SKIP() << "the current view has no styles";
    for (int number : { 1, 3 })
        task(number)->setCustomStyleName(
            QStringLiteral("PLTaskTypeMilestone"), project.currentViewName(), false, false);
    // Created after the styles were set above, so it counts only what the page posts.
    NotificationRecorder recorder(PLEntryStyleDidChange, &document);
    styles->setCurrentIndex(0);
    page->onEntryStyleChanged();
    for (int number : { 1, 3 })
        EXPECT_TRUE(task(number)->customStyleNameForView(project.currentViewName()).isEmpty()) << number;
    // Two tasks change, yet observers are told once for the whole batch.
    EXPECT_EQ(recorder.count(), 1);
    EXPECT_FALSE(project.isMultipleTasks());
    // "Edit" opens the format window a moment later and leaves the style as it was.
    const int edit = styles->count() - 1;
    // The last entry is an action and not a style; the -2 in its data marks it as such.
    EXPECT_EQ(styles->itemData(edit, Qt::UserRole + 1).toInt(), -2);
    auto* model = qobject_cast<QStandardItemModel*>(styles->model());
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->item(edit)->isEnabled());
    styles->setCurrentIndex(edit);
    page->onEntryStyleChanged();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return window.commands.contains(QStringLiteral("formatView:")); }, TestWaitBoundMs));
    // The popup must not rest on the action entry, since that is no style a task could have.
    EXPECT_NE(styles->currentIndex(), edit);
}

// A window detaches its inspector and is then destroyed before the inspector's widgets: tearing the pages
// down must not ask the departed window anything, whichever page was shown.
TEST_F(InspectorContainer, APageTornDownAfterItsWindowDetachedNeverCallsTheWindow)
{
    for (int shown : { 0, 1, 2 }) {
        SCOPED_TRACE(shown);
        // The first pass uses the pane of the fixture. Each pass destroys its pane at the end, so
        // later passes build their own.
        if (!container) {
            host = std::make_unique<QWidget>();
            container = new PLInspectorContainerViewController(host.get());
            container->setDocument(&document, &window);
            host->show();
        }
        container->setSelectedIndex(1);
        ASSERT_TRUE(selectTasks({ 2 }));
        container->setSelectedIndex(shown);
        // The counters are cleared only after the detaching, so whatever they show later was
        // caused by the teardown.
        container->setDocument(nullptr, nullptr);
        window.validations = 0;
        window.commands.clear();
        host.reset();
        // The container was a child of the host and is gone with it; the null also tells the next
        // pass to build a new one.
        container = nullptr;
        // Work posted during the teardown runs before the counts are read, so late calls are
        // caught too.
        settle();
        EXPECT_EQ(window.validations, 0);
        EXPECT_TRUE(window.commands.isEmpty());
    }
}

TEST_F(InspectorContainer, AtItsWidthForControlsTheTaskPageShowsWhole)
{
    // The task's page was wider than the 250 points the pane opened at: its fields were cut at the right.
    PLTaskInspectorController* page = selectTasks({ 2 });
    ASSERT_TRUE(page);
    container->resize(container->widthForControls(), 700);
    // The new size reaches the viewport only once the layout's posted work has run.
    ASSERT_TRUE(waitForPostedWork("the pane's layout"));
    // Makes sure the case is a real one: the page needs more room than a 250-point pane leaves
    // beside its scroll bar. Otherwise the next check would prove little.
    EXPECT_GT(page->minimumSizeHint().width(), 250 - container->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    EXPECT_GE(entryPage()->scrollView()->viewport()->width(), page->minimumSizeHint().width());
}
