/*
 * Drives the inspector's resource page through its own widgets, table and drop entry points, and
 * checks both the rows it shows and what happens to the project behind it. The fixture builds a
 * project with four resources and brings the page to the front. A test then changes the selection,
 * the assignments or the project and calls settle() where the rebuild is deferred. It compares the
 * result as short row texts, or asks the model directly. The later tests go on to the windows that
 * the page opens: resource and assignment popovers, the import picker, the assign dialog and the
 * text import.
 */
#include "InspectorUiTestSupport.h"
#include "controls/ui/PLSimpleTableGroupView.h"
#include "dialogs/ui/PLNewAssignmentsController.h"
#include "document/ui/PLDocumentController.h"
#include "exchange/ui/PLTextImportSheetController.h"
#include "inspectors/PLResourceListBuilder.h"
#include "inspectors/PLResourceTableEntry.h"
#include "inspectors/ui/PLAssignmentPropsViewController.h"
#include "inspectors/ui/PLGroupHeaderButton.h"
#include "inspectors/ui/PLResourceDrag.h"
#include "inspectors/ui/PLResourceListController.h"
#include "inspectors/ui/PLResourceListDelegate.h"
#include "inspectors/ui/PLResourceListModel.h"
#include "inspectors/ui/PLResourceListTableView.h"
#include "inspectors/ui/PLResourcePickerController.h"
#include "inspectors/ui/PLResourcePropsViewController.h"
#include "model/assignments/PLAssignment.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "platform/PLLocalizedString.h"
#include "shell/ui/PLLibraryBigTextCellView.h"
#include "shell/ui/PLLibraryCellViews.h"
#include "support/Fixtures.h"
#include "support/TestSchedulingMessages.h"
#include "viewconfig/PLSummaryGraph.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"

#include <QAction>
#include <QCompleter>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Expected captions are looked up by table and key instead of being written out, so the
// comparisons do not depend on the language the lookup returns.
QString libraryTestText(const char* table, const char* key)
{
    return PLLocalizedString(QLatin1String(table), QLatin1String(key));
}

/// The library page of an inspector over tasks T1 … T4 and the resources Anna, Ben (work), Sand (material)
/// and Fee (cost).
class ResourceLibrary : public InspectorUiFixture
{
public:
    // showInspector() comes first because the rest works on the container. The resources are in
    // the project before the page is selected, so the rows a test first sees after settle()
    // already hold the four of them.
    void SetUp() override
    {
        showInspector(4);
        anna = appendResource(project, QStringLiteral("Anna"), PLResourceType::Work);
        ben = appendResource(project, QStringLiteral("Ben"), PLResourceType::Work);
        sand = appendResource(project, QStringLiteral("Sand"), PLResourceType::Material);
        fee = appendResource(project, QStringLiteral("Fee"), PLResourceType::Cost);
        // With messages off, a duplicate found on import is noted in lastWarningMessage() instead
        // of raising a message. Tests that want the message switch this on themselves.
        project.setShowSchedulingMessages(false);
        container->setSelectedIndex(2);
        settle();
    }
    void TearDown() override
    {
        // The picker exists only after a test has opened an import, hence the check. It is hidden
        // before the base class takes the inspector down, because the page has to be there to be
        // asked for it.
        if (page()->resourcePickerController())
            page()->resourcePickerController()->hidePopover();
        InspectorUiFixture::TearDown();
    }
    // The cast is unchecked; the first test below proves with a dynamic_cast that page 2 has this
    // type. The index must match the one selected in SetUp().
    PLResourceListController* page() const { return static_cast<PLResourceListController*>(container->pages().at(2)); }
    /// Selects the tasks in the current view and lets the page rebuild.
    void selectTaskRows(std::initializer_list<int> numbers)
    {
        // The window's selection is filled directly, so the notification is posted by hand, once,
        // after the last row is in. The numbers are task numbers starting at 1. An empty list
        // leaves no task selected, and the page then shows the groups without a header.
        window.selection.clear();
        for (int number : numbers)
            window.selection.add(window.rowOf(task(number)));
        document.postNotification(PLTableSelectionDidChanged);
        settle();
    }
    /// The rows as "kind caption [units]" texts: H header, G group, - separator, S status, 4 and 5 entries.
    QStringList rows() const
    {
        QStringList lines;
        for (const auto& item : page()->data()) {
            switch (item->itemType()) {
            case PLResourceListItem::Header:
                lines << QStringLiteral("H");
                break;
            case PLResourceListItem::Group:
                lines << QStringLiteral("G ") + item->caption();
                break;
            case PLResourceListItem::Separator:
                lines << QStringLiteral("-");
                break;
            case PLResourceListItem::Status:
                lines << QStringLiteral("S");
                break;
            // Assigned and unassigned resources land here, and the number in the text is the enum
            // value itself. Renumbering the item types would therefore change the expected strings
            // in the tests.
            default: {
                QString line = QString::number(item->itemType()) + u' ' + item->caption();
                const QString units = PLResourceListDelegate::unitsText(*item);
                // An assigned row without a units text shows its placeholder, so its line has a
                // third part either way, as in "4 Anna 50%". An unassigned one stops at the name,
                // as in "5 Ben".
                if (item->itemType() == PLResourceListItem::AssignedResource)
                    line += u' ' + (units.isEmpty() ? PLResourceListDelegate::unitsPlaceholder(*item) : units);
                lines << line;
            }
            }
        }
        return lines;
    }
    // Finds the row by pointer, whether the resource is listed as assigned or in its group, and
    // gives -1 if it is not listed. An assigned resource is left out of its group, so the first
    // match is the one wanted. Pass a real resource: a null pointer would match a row that has
    // none.
    int rowOf(const PLResource* resource) const
    {
        for (qsizetype row = 0; row < page()->data().size(); ++row) {
            if (page()->data().at(row)->resource().get() == resource)
                return int(row);
        }
        return -1;
    }
    // Replaces the selection and makes the row current. To select a second row as well, a test has
    // to go through the selection model without the clearing flag.
    void selectRow(int row)
    {
        PLResourceListTableView* table = page()->tableView();
        table->selectionModel()->setCurrentIndex(
            table->model()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Takes a name with optional units, such as "Anna(50%)", and task numbers starting at 1, which
    // become list indexes by subtracting one.
    void assign(const QString& resourceString, std::initializer_list<int> numbers)
    {
        QList<std::shared_ptr<PLTask>> chosen;
        for (int number : numbers)
            chosen.append(tasks.at(number - 1));
        project.assignResourcesToTasks({ resourceString }, chosen);
        // Empties the undo stack so that a later undo() reverts the step under test and not this
        // preparation.
        undo()->removeAllActions();
        settle();
    }
    QString work() const { return libraryTestText("PLLibrariesStrings", "WorkResources"); }
    QString material() const { return libraryTestText("PLLibrariesStrings", "MaterialResources"); }
    QString cost() const { return libraryTestText("PLLibrariesStrings", "CostResources"); }

    // The shared pointers keep the resources alive after a test has removed them from the project.
    // Looking up ben.get() after a deletion thus compares with an address that cannot have been
    // reused.
    std::shared_ptr<PLResource> anna, ben, sand, fee;
};

} // namespace

TEST_F(ResourceLibrary, IsTheInspectorsThirdPage)
{
    EXPECT_NE(dynamic_cast<PLResourceListController*>(container->pages().at(2)), nullptr);
    EXPECT_TRUE(page()->isVisible());
    EXPECT_EQ(page()->title(), libraryTestText("LocalizableStrings", "PLResourcesTitle"));
}

// "aaron" is appended last and starts with a small letter, yet comes before "Anna", so the order
// within a group ignores case. The groups themselves come in the order work, material, cost, not
// by caption.
TEST_F(ResourceLibrary, WithoutSelectedTasksListsTheGroupsByName)
{
    const auto aaron = appendResource(project, QStringLiteral("aaron"), PLResourceType::Work);
    document.postNotification(PLNumberOfResourcesDidChange);
    settle();
    EXPECT_EQ(rows(),
        QStringList(
            { "G " + work(), "5 aaron", "5 Anna", "5 Ben", "G " + material(), "5 Sand", "G " + cost(), "5 Fee" }));
    // No row is selected, so there is nothing to remove, and without selected tasks there is
    // nothing to assign to either.
    EXPECT_FALSE(page()->btnRemove()->isEnabled());
    EXPECT_FALSE(page()->btnAssign()->isEnabled());
}

// When the last resource goes, the group rows go too; no empty group captions stay behind.
TEST_F(ResourceLibrary, AProjectWithoutResourcesShowsOneStatusRow)
{
    project.removeResourcesWithoutAsking(project.resources());
    settle();
    EXPECT_EQ(rows(), QStringList({ "S" }));
    ASSERT_NE(page()->statusCellView(), nullptr);
    EXPECT_EQ(
        page()->statusCellView()->textField()->text(), libraryTestText("PLLibrariesStrings", "PLEmptyResourcesTitle"));
    EXPECT_EQ(page()->statusCellView()->lblDescription()->text(),
        libraryTestText("PLLibrariesStrings", "PLEmptyResourcesHint"));
    EXPECT_FALSE(page()->btnRemove()->isEnabled());
    EXPECT_FALSE(page()->btnAssign()->isEnabled());
}

// Compared with the page without selected tasks, only two rows are added on top: the header and
// the status row. The groups stay complete because nothing is assigned yet.
TEST_F(ResourceLibrary, ASelectedTaskWithoutAssignmentsShowsTheHeaderAndAStatusRow)
{
    selectTaskRows({ 2 });
    EXPECT_EQ(rows(),
        QStringList(
            { "H", "S", "G " + work(), "5 Anna", "5 Ben", "G " + material(), "5 Sand", "G " + cost(), "5 Fee" }));
    // With exactly one task selected the header carries its number and name. With two the name is
    // empty, as the next test shows.
    EXPECT_EQ(page()->data().first()->taskName(), QStringLiteral("(2) T2"));
    EXPECT_EQ(
        page()->statusCellView()->textField()->text(), libraryTestText("PLLibrariesStrings", "PLEmptyAssigmentsTitle"));
}

// Anna has 50% on T1 and 100% on T2, so her row cannot show one number. Ben has 50% on both and
// keeps it. Both work resources are now listed as assigned, so the work group disappears, and a
// separator stands between the assigned rows and the remaining groups.
TEST_F(ResourceLibrary, AResourceOnTwoTasksWithDifferentUnitsIsListedOnceAsMultiple)
{
    assign(QStringLiteral("Anna(50%)"), { 1 });
    assign(QStringLiteral("Anna(100%)"), { 2 });
    assign(QStringLiteral("Ben(50%)"), { 1, 2 });
    selectTaskRows({ 1, 2 });
    const QString multiple = libraryTestText("LocalizableStrings", "Multiple");
    EXPECT_EQ(rows(),
        QStringList(
            { "H", "4 Anna " + multiple, "4 Ben 50%", "-", "G " + material(), "5 Sand", "G " + cost(), "5 Fee" }));
    EXPECT_TRUE(page()->data().first()->taskName().isEmpty()) << "two tasks: the label shows its placeholder";
    // Row 0 is the header, so row 1 is Anna. Her single row holds the assignments of both tasks.
    EXPECT_EQ(page()->data().at(1)->assignments().size(), 2);
    EXPECT_TRUE(page()->data().at(1)->unitsMultiple());
}

TEST_F(ResourceLibrary, TheSearchFiltersOnlyTheGroups)
{
    assign(QStringLiteral("Anna(50%)"), { 1 });
    selectTaskRows({ 1 });
    // There is no settle() after setText(), so the filter has to act at once. The "e" is found
    // anywhere in the name: Ben and Fee stay, Sand goes and takes its group along. Anna has no "e"
    // but is assigned and stays.
    page()->edtSearch()->setText(QStringLiteral("e"));
    EXPECT_EQ(rows(), QStringList({ "H", "4 Anna 50%", "-", "G " + work(), "5 Ben", "G " + cost(), "5 Fee" }));
    page()->edtSearch()->setText(QStringLiteral("nobody"));
    // With no match the groups vanish, but the header, the assigned row and the separator stay.
    EXPECT_EQ(rows(), QStringList({ "H", "4 Anna 50%", "-" }));
}

TEST_F(ResourceLibrary, EqualCostsOfSeveralAssignmentsAreNotMultiple)
{
    assign(QStringLiteral("Fee"), { 1, 2 });
    // Both assignments get the same cost. On the row of a cost resource units() carries that cost,
    // so two equal values of 0.1 have to come out as one value and not as "multiple".
    for (const auto& assignment : fee->assignments())
        assignment->setValue(0.1, QStringLiteral("PLAssignmentCost"), false, false, {});
    document.postNotification(PLAssignmentDidChange);
    selectTaskRows({ 1, 2 });
    // Row 0 is the header and Fee is the only assigned resource, so it must be in row 1. The
    // assertion stops the test before the next two lines would judge another row.
    ASSERT_EQ(page()->data().at(1)->resource(), fee);
    EXPECT_FALSE(page()->data().at(1)->unitsMultiple());
    EXPECT_DOUBLE_EQ(page()->data().at(1)->units().toDouble(), 0.1);
}

TEST_F(ResourceLibrary, NotificationsOfOneTurnRebuildOnceAndTheOwnOneNotAtAll)
{
    // Rebuilds are counted relative to this value, because SetUp() has already caused some. Six
    // notifications of two kinds are posted before the event loop runs, and settle() must turn
    // them into one rebuild.
    const int before = page()->rebuildCount();
    for (int i = 0; i < 5; ++i)
        document.postNotification(PLResourceDidChange);
    document.postNotification(PLTableSelectionDidChanged);
    settle();
    EXPECT_EQ(page()->rebuildCount(), before + 1);

    // Adding rebuilds at once and posts the count change, which must not rebuild a second time.
    page()->btnAll()->setChecked(true);
    page()->performPageCommand(PLCommandId::AddCostResource, {});
    EXPECT_FALSE(page()->didPostNotification()) << "the page's own notification came back and was skipped";
    settle();
    // One rebuild came from the batch above and one from the adding itself. A third would mean
    // that the page reacted to its own notification.
    EXPECT_EQ(page()->rebuildCount(), before + 2);
    // Adding opened the resource popover, which belongs to a shared controller and would otherwise
    // stay open after this test.
    PLResourcePropsViewController::sharedController()->hidePopover();
}

TEST_F(ResourceLibrary, AddingSelectsTheNewRowAndSwitchesItsTypeButtonUnlessAllIsOn)
{
    // The last three fields are the states expected of the type buttons after adding, not their
    // states before it.
    struct Case
    {
        bool all;
        PLResourceType type;
        bool work, material, cost;
    };
    const Case cases[] = { { true, PLResourceType::Cost, false, false, false },
        { false, PLResourceType::Cost, false, false, true }, { false, PLResourceType::Material, false, true, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        // The preceding case may have left a type button on, so the four are switched off before
        // the "all" button gets the state of this case.
        for (QToolButton* button : { page()->btnAll(), page()->btnWork(), page()->btnMaterial(), page()->btnCost() })
            button->setChecked(false);
        page()->btnAll()->setChecked(c.all);
        // This text would hide the new row. Adding has to clear it, or there would be no row to
        // select.
        page()->edtSearch()->setText(QStringLiteral("zzz"));
        const qsizetype before = project.resources().size();
        page()->addResourceOfType(c.type);
        ASSERT_EQ(project.resources().size(), before + 1);
        const auto added = project.resources().last();
        EXPECT_EQ(added->type(), c.type);
        EXPECT_TRUE(page()->edtSearch()->text().isEmpty());
        EXPECT_EQ(page()->btnWork()->isChecked(), c.work);
        EXPECT_EQ(page()->btnMaterial()->isChecked(), c.material);
        EXPECT_EQ(page()->btnCost()->isChecked(), c.cost);
        // The new resource is found by pointer, since its row depends on its type and on the sort
        // order. It has to be the only selected row, although nothing calls settle() before this
        // check.
        ASSERT_EQ(page()->selectedRows(), QList<int>({ rowOf(added.get()) }));
        EXPECT_TRUE(PLResourcePropsViewController::sharedController()->popoverVisible());
        EXPECT_EQ(PLResourcePropsViewController::sharedController()->currentResource(), added.get());
        // The popover is closed again so that the visibility check of the next case proves its own
        // opening.
        PLResourcePropsViewController::sharedController()->hidePopover();
        settle();
    }
}

TEST_F(ResourceLibrary, MenuItemsAreEnabledByTheActionRowAndTheSelectedTasks)
{
    assign(QStringLiteral("Anna(50%)"), { 1 });
    // A null row means that nothing is selected in the list. The enabled names are compared as a
    // list, so they must stand in the order of the menu.
    struct Case
    {
        const char* name;
        bool tasksSelected;
        const PLResource* row;
        QStringList enabled;
    };
    // Adding and importing need neither a selected row nor a task, so these items head the
    // expected list of each case.
    const QStringList always { "AddWorkResource", "AddMaterialResource", "AddCostResource", "ImportResourcesFromAB",
        "ImportResourcesFromFile" };
    // What varies: an assigned row offers removing and editing the assignment, an unassigned one
    // offers assigning, and that only with selected tasks. Working times are offered for the work
    // resources Anna and Ben but not for the material Sand.
    const Case cases[] = {
        { "assigned row", true, anna.get(),
            always
                + QStringList { "RemoveFromSelectedTasks", "EditAssignment", "EditResource", "EditWorkingTimes",
                    "DeleteResource" } },
        { "work resource", true, ben.get(),
            always + QStringList { "AssignToSelectedTasks", "EditResource", "EditWorkingTimes", "DeleteResource" } },
        { "material resource", true, sand.get(),
            always + QStringList { "AssignToSelectedTasks", "EditResource", "DeleteResource" } },
        { "resource without tasks", false, ben.get(),
            always + QStringList { "EditResource", "EditWorkingTimes", "DeleteResource" } },
        { "nothing selected", false, nullptr, always },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Tasks are deselected first, so that each case starts from the same list whatever the
        // preceding one selected.
        selectTaskRows({});
        if (c.tasksSelected)
            selectTaskRows({ 1 });
        // The page carries its row selection across a rebuild, so the row of the preceding case
        // has to be cleared by hand.
        page()->tableView()->selectionModel()->clearSelection();
        if (c.row)
            selectRow(rowOf(c.row));
        // Follows the order of a menu being opened: menuWillOpen() first, then the question for
        // each item. Items are identified by object name, which does not change with the language.
        page()->menuWillOpen();
        QStringList enabled;
        for (const QAction* item : page()->contextMenu()->actions()) {
            if (!item->isSeparator() && page()->validateMenuItem(item))
                enabled << item->objectName();
        }
        EXPECT_EQ(enabled, c.enabled);
    }
}

TEST_F(ResourceLibrary, OnlyAssignedAndResourceRowsHaveAContextMenu)
{
    assign(QStringLiteral("Anna"), { 1 });
    selectTaskRows({ 1 });
    // With Anna assigned to T1 the list holds a header, an assigned row, a separator, groups and
    // resources, so both outcomes occur. Rows that are not entries have to give null.
    for (int row = 0; row < page()->data().size(); ++row) {
        const bool entry = page()->data().at(row)->isEntry();
        EXPECT_EQ(page()->contextMenuForRow(row) != nullptr, entry) << row;
    }
}

TEST_F(ResourceLibrary, DeletingAnAssignedRowRemovesItsAssignmentsOfAllTasksAsOneStep)
{
    assign(QStringLiteral("Anna(50%)"), { 1 });
    assign(QStringLiteral("Anna(100%)"), { 2 });
    selectTaskRows({ 1, 2 });
    selectRow(rowOf(anna.get()));
    // The key acts on an assigned row, so it takes away the assignments of the selected tasks and
    // not the resource. The same key on an unassigned row is about the resource itself.
    QTest::keyClick(page()->tableView(), Qt::Key_Delete);
    EXPECT_TRUE(task(1)->assignments().isEmpty());
    EXPECT_TRUE(task(2)->assignments().isEmpty());
    EXPECT_EQ(project.resources().size(), 4) << "the resource itself stays";
    settle();
    // Anna must be back in her group as a plain resource. The check for a row of 0 or more comes
    // first because at() must not be called with -1.
    EXPECT_EQ(
        rowOf(anna.get()) >= 0 && page()->data().at(rowOf(anna.get()))->itemType() == PLResourceListItem::Resource,
        true);
    // One undo has to bring back the assignments of both tasks.
    undo()->undo();
    EXPECT_EQ(task(1)->assignments().size(), 1);
    EXPECT_EQ(task(2)->assignments().size(), 1);
}

// The page lists the resources of the project, not those the current view lets through. Ben is
// filtered out of the view but still has a row here, so deleting must go by the row's resource; a
// position among the visible resources would hit another one or none.
TEST_F(ResourceLibrary, DeletingAResourceRowDeletesThatResourceEvenWhenTheFilterHidesIt)
{
    project.setCurrentViewName(QStringLiteral("PLResourceSheet"));
    // The filter is set without undo and without notification, so currentFilterDidChange() is
    // called by hand to make it take effect.
    project.currentConfig()->setRegisterUndo(false);
    project.currentConfig()->setNotify(false);
    project.currentConfig()->setCurrentFilterName(QStringLiteral("PLResourceFilterMaterial"));
    project.currentFilterDidChange();
    // Makes sure that the filter really hides Ben; otherwise the test would prove nothing.
    ASSERT_FALSE(project.visibleResources().contains(ben));
    settle();
    selectRow(rowOf(ben.get()));
    page()->deleteSelection();
    EXPECT_FALSE(project.resources().contains(ben));
    EXPECT_TRUE(project.resources().contains(anna));
    EXPECT_TRUE(project.resources().contains(sand));
    // Nothing calls settle() after the deletion, so the list has to have dropped the row by itself
    // already.
    EXPECT_EQ(rowOf(ben.get()), -1);
}

TEST_F(ResourceLibrary, AssigningGoesToEverySelectedTaskAsOneUndoStep)
{
    selectTaskRows({ 1, 2, 3 });
    selectRow(rowOf(ben.get()));
    // selectRow() would replace the selection, so the second resource is added directly, without
    // the clearing flag.
    page()->tableView()->selectionModel()->select(page()->tableView()->model()->index(rowOf(sand.get()), 0),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_TRUE(page()->btnAssign()->isEnabled());
    page()->btnAssign()->click();
    // Two resources on three tasks make six assignments, and the single undo() further down has to
    // remove them together. T4 is not selected and must stay without any.
    for (int number : { 1, 2, 3 })
        EXPECT_EQ(task(number)->assignments().size(), 2) << number;
    EXPECT_TRUE(task(4)->assignments().isEmpty());
    settle();
    EXPECT_EQ(page()->data().at(1)->itemType(), PLResourceListItem::AssignedResource);
    undo()->undo();
    for (int number : { 1, 2, 3 })
        EXPECT_TRUE(task(number)->assignments().isEmpty()) << number;
}

TEST_F(ResourceLibrary, TypingOnAnAssignedRowSetsTheUnitsOfAllItsAssignments)
{
    assign(QStringLiteral("Anna(50%)"), { 1 });
    assign(QStringLiteral("Anna(100%)"), { 2 });
    selectTaskRows({ 1, 2 });
    selectRow(rowOf(anna.get()));
    page()->tableView()->setFocus();
    // The first key is typed on the list, not in a field. It opens the units field and has to
    // arrive in it as well; otherwise the "7" would be lost and "5%" would be left.
    QTest::keyClick(page()->tableView(), Qt::Key_7, Qt::NoModifier);
    QLineEdit* field = page()->listDelegate()->currentEditor();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("7"));
    // "7" from the list and "5%" typed here give "75%", which both assignments receive as 0.75
    // when Return closes the field.
    QTest::keyClicks(field, QStringLiteral("5%"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(page()->listDelegate()->currentEditor(), nullptr);
    for (int number : { 1, 2 })
        EXPECT_DOUBLE_EQ(task(number)->assignments().first()->units(), 0.75) << number;
    settle();
    EXPECT_EQ(rows().at(1), QStringLiteral("4 Anna 75%"));
    // One undo restores two different old values, 0.5 and 1.0, so the step has to remember them
    // per assignment.
    undo()->undo();
    EXPECT_DOUBLE_EQ(task(1)->assignments().first()->units(), 0.5);
    EXPECT_DOUBLE_EQ(task(2)->assignments().first()->units(), 1.0);
}

TEST_F(ResourceLibrary, ARefusedUnitsTextKeepsTheFieldOpen)
{
    assign(QStringLiteral("Anna(50%)"), { 1 });
    selectTaskRows({ 1 });
    selectRow(rowOf(anna.get()));
    page()->tableView()->setFocus();
    QTest::keyClick(page()->tableView(), Qt::Key_X);
    QLineEdit* field = page()->listDelegate()->currentEditor();
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, QStringLiteral("yz"));
    QTest::keyClick(field, Qt::Key_Return);
    // "xyz" cannot be read as units, so Return neither writes nor closes: the very same field
    // stays open and the assignment keeps 0.5. Escape then leaves without writing.
    EXPECT_EQ(page()->listDelegate()->currentEditor(), field);
    EXPECT_DOUBLE_EQ(task(1)->assignments().first()->units(), 0.5);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(page()->listDelegate()->currentEditor(), nullptr);
}

TEST_F(ResourceLibrary, UnitsOnAResourceRowAssignItWithThemAndAnEmptyTextAssignsNothing)
{
    selectTaskRows({ 1, 2 });
    // With T1 and T2 selected the rows are header, status, work group, Anna, Ben, so this is row
    // 4. The number is used for both calls, which works because the empty text changes nothing.
    const int row = rowOf(ben.get());
    selectRow(row);
    page()->onUnitsChanged(row, QString());
    EXPECT_TRUE(task(1)->assignments().isEmpty());
    // On a resource that is not assigned yet, the units create the assignment: one per selected
    // task, with "25%" stored as 0.25.
    page()->onUnitsChanged(row, QStringLiteral("25%"));
    for (int number : { 1, 2 }) {
        ASSERT_EQ(task(number)->assignments().size(), 1) << number;
        EXPECT_DOUBLE_EQ(task(number)->assignments().first()->units(), 0.25);
    }
}

TEST_F(ResourceLibrary, MaterialUnitsOfferAQuantityAndFiveRates)
{
    selectTaskRows({ 1 });
    const int row = rowOf(sand.get());
    // The number goes through the project's own formatter, so the expected text has the same form
    // as the one the page offers.
    const QString number = project.sharedDezimalNumberFormatter().stringFromNumber(3);
    QStringList expected { number };
    for (const char* key : { "PLShortDurationMinutesDesc", "PLShortDurationHoursDesc", "PLShortDurationDaysDesc",
             "PLShortDurationWeeksDesc", "PLShortDurationMonthsDesc" })
        expected << number + u'/' + libraryTestText("LocalizableStrings", key);
    EXPECT_EQ(page()->unitsCompletions(row, QStringLiteral("3")), expected);
    // Ben is a work resource, and for him the same input offers nothing.
    EXPECT_TRUE(page()->unitsCompletions(rowOf(ben.get()), QStringLiteral("3")).isEmpty());

    // Typing on the row opens its field with the digit and offers the completions.
    selectRow(row);
    page()->tableView()->setFocus();
    QTest::keyClick(page()->tableView(), Qt::Key_3);
    QLineEdit* field = page()->listDelegate()->currentEditor();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("3"));
    // The second digit makes the text "30". The completer then holds six rows: the plain quantity
    // and one rate for each of minutes, hours, days, weeks and months.
    QTest::keyClick(field, Qt::Key_0);
    EXPECT_EQ(page()->unitsCompleter()->model()->rowCount(), 6);
    QTest::keyClick(field, Qt::Key_Escape);
}

TEST_F(ResourceLibrary, PickerGroupsByInitialAndListsUnnamedResourcesLast)
{
    PLProject source;
    const auto bert = appendResource(source, QStringLiteral("bert"), PLResourceType::Work);
    const auto anton = appendResource(source, QStringLiteral("Anton"), PLResourceType::Work);
    const auto unnamed = appendResource(source, QString(), PLResourceType::Work);
    const auto annaLower = appendResource(source, QStringLiteral("anna"), PLResourceType::Work);
    // The resources are sorted before they are split into groups: bert, Anton, the unnamed one and
    // anna become anna, Anton, bert and the unnamed one. The group letter is a capital whatever
    // the case of the name, and the resource without a name goes under "#".
    const auto sorted = PLResourceTableEntry::sortedByName(source.resources());
    QStringList captions;
    for (const auto& entry : PLResourceTableEntry::entriesForResources(sorted, QString()))
        captions << (entry.isGroup ? QStringLiteral("[%1]").arg(entry.caption) : entry.caption);
    EXPECT_EQ(captions, QStringList({ "[A]", "anna", "Anton", "[B]", "bert", "[#]", "" }));
    captions.clear();
    // The search ignores case too, so "AN" finds anna and Anton. Groups without a match are
    // dropped along with their entries.
    for (const auto& entry : PLResourceTableEntry::entriesForResources(sorted, QStringLiteral("AN")))
        captions << (entry.isGroup ? QStringLiteral("[%1]").arg(entry.caption) : entry.caption);
    EXPECT_EQ(captions, QStringList({ "[A]", "anna", "Anton" }));
}

TEST_F(ResourceLibrary, PickerImportsSelectedResourcesAndMeetsDuplicates)
{
    // The source project is held by a shared pointer and handed to the page together with its
    // resources.
    auto source = std::make_shared<PLProject>();
    appendResource(*source, QStringLiteral("Zoe"), PLResourceType::Work);
    appendResource(*source, QStringLiteral("anna"), PLResourceType::Work);
    appendResource(*source, QStringLiteral("Sand"), PLResourceType::Work);
    page()->showImportResourcesPopover(source->resources(), source);
    PLResourcePickerController* picker = page()->resourcePickerController();
    ASSERT_NE(picker, nullptr);
    picker->popover()->setAnimates(false);
    EXPECT_FALSE(picker->btnImport()->isEnabled());
    // A group row cannot be selected.
    picker->resourceList()->setCurrentRow(0);
    EXPECT_FALSE(picker->btnImport()->isEnabled());
    // An empty result leaves nothing to import. Clearing the text afterwards brings back the six
    // rows that the indexes further down rely on.
    picker->edtSearch()->setText(QStringLiteral("nobody"));
    EXPECT_EQ(picker->resourceList()->count(), 0);
    EXPECT_FALSE(picker->btnImport()->isEnabled());
    picker->edtSearch()->clear();

    TestSchedulingMessages messages;
    // The count is that of messages raised, not of duplicates. The warning flag tells whether the
    // last warning names anna.
    struct Case
    {
        const char* name;
        bool showMessages;
        QStringList added;
        int messages;
        bool warning;
    };
    // Rows: [A] anna, [S] Sand, [Z] Zoe. The project has Anna (work) and Sand (material).
    const Case cases[] = {
        { "messages off: anna is left out with a warning, the work Sand and Zoe come in", false, { "Sand", "Zoe" }, 0,
            true },
        { "the same again with messages on: anna and Zoe are duplicates now", true, { "Sand" }, 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        project.setShowSchedulingMessages(c.showMessages);
        // Warning and messages are reset per case, since otherwise the result of the preceding one
        // would be read again.
        project.setLastWarningMessage(QString());
        messages.messages.clear();
        const qsizetype before = project.resources().size();
        // These numbers count the group rows as well: 0, 2 and 4 are the letters, 1, 3 and 5 the
        // resources.
        picker->importRows({ 1, 3, 5 });
        QStringList added;
        // Imported resources are appended at the end, so those from the old count onward are the
        // ones this case added.
        for (qsizetype i = before; i < project.resources().size(); ++i) {
            EXPECT_EQ(project.resources().at(i)->type(), PLResourceType::Work);
            // A copy whose name is taken gets a number.
            added << (project.resources().at(i)->name().startsWith(QLatin1String("Sand"))
                    ? QStringLiteral("Sand")
                    : project.resources().at(i)->name());
        }
        EXPECT_EQ(added, c.added);
        EXPECT_EQ(messages.messages.size(), c.messages);
        if (c.messages) {
            EXPECT_EQ(messages.messages.first().kind, PLSchedulingMessageKind::ExternalResource);
        }
        EXPECT_EQ(project.lastWarningMessage().contains(QLatin1String("anna")), c.warning);
    }
    // Done closes it and the page lets it go; the project is unchanged by that.
    const qsizetype count = project.resources().size();
    picker->btnDone()->click();
    settle();
    // Objects released with deleteLater() go away only when this event is delivered, and running
    // the event loop from within a test need not do that. Sending it explicitly lets the page's
    // pointer become null before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(page()->resourcePickerController(), nullptr);
    EXPECT_EQ(project.resources().size(), count);
}

TEST_F(ResourceLibrary, DraggedResourceRowsCarryTheirIdentifiers)
{
    // No task is selected, so row 0 is the caption of the work group and carries no resource.
    const QList<int> rowsToDrag { rowOf(anna.get()), rowOf(ben.get()), 0 };
    const auto dragged = page()->draggedResourcesForRows(rowsToDrag);
    EXPECT_EQ(dragged, (QList<std::shared_ptr<PLResource>> { anna, ben })) << "group rows are not dragged";
    const auto data = PLResourceDrag::mimeDataForResources(dragged, project.guid(), true);
    ASSERT_NE(data, nullptr);
    // An identifier is the project's guid, a bar and the resource's id, so a receiver can tell
    // which document the resource comes from. The plain text holds one name per line.
    EXPECT_EQ(PLResourceDrag::identifiersInMimeData(*data),
        QStringList({ project.guid() + QStringLiteral("|%1").arg(anna->resourceId()),
            project.guid() + QStringLiteral("|%1").arg(ben->resourceId()) }));
    EXPECT_EQ(data->text(), QStringLiteral("Anna\nBen"));
    // The list refuses its own rows.
    EXPECT_EQ(page()->validateDrop(data.get(), page()->tableView()), Qt::IgnoreAction);
    EXPECT_EQ(page()->validateDrop(data.get(), nullptr), Qt::CopyAction);
}

TEST_F(ResourceLibrary, ADragStartsFromThePressedRowWhetherOrNotThePressSelectedIt)
{
    PLResourceListTableView* table = page()->tableView();
    QList<int> dragged;
    // Replaces the real drag, whose own event loop would hold up the test, and just records the
    // row numbers.
    table->startDragForRows = [&dragged](const QModelIndexList& rows) {
        dragged.clear();
        for (const QModelIndex& row : rows)
            dragged.append(row.row());
    };
    // The list needs a shown window for its row positions, for the mouse events and for taking the
    // focus.
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    const auto centreOf = [table](int row) { return table->visualRect(table->model()->index(row, 0)).center(); };
    // The first move of (3, 2) is a Manhattan length of 5, below Qt's default drag distance of 10.
    // The second goes three times that distance down, 30 pixels by default, and has to start the
    // drag. It passes over other rows, which must not be picked up on the way.
    const auto pressAndMove = [&](int row) {
        const QPoint from = centreOf(row);
        QTest::mousePress(table->viewport(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(table->viewport(), from + QPoint(3, 2));
        EXPECT_TRUE(dragged.isEmpty()) << "not yet beyond the drag distance";
        QTest::mouseMove(table->viewport(), from + QPoint(0, 3 * QApplication::startDragDistance()));
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    };

    // The list does not have the keyboard: the press only focuses it, and the drag still carries its row.
    table->clearFocus();
    pressAndMove(rowOf(anna.get()));
    EXPECT_EQ(dragged, QList<int> { rowOf(anna.get()) });
    // Focused, a press on another row selects it and drags it, rather than selecting the rows swept over.
    dragged.clear();
    // Depends on the first press having focused the list; without that, the second press would
    // only repeat the first case.
    ASSERT_TRUE(table->isFirstResponder());
    pressAndMove(rowOf(ben.get()));
    EXPECT_EQ(dragged, QList<int> { rowOf(ben.get()) });
    EXPECT_EQ(table->selectedRow(), rowOf(ben.get()));
}

TEST_F(ResourceLibrary, DroppedResourcesOfAnotherDocumentAreCopied)
{
    PLDocumentController documentController;
    PLDocument other;
    const auto zoe = appendResource(*other.project(), QStringLiteral("Zoe"), PLResourceType::Work);
    // Stands in for the document where the drag began: the dragged resources are put into the list
    // that it would have filled.
    documentController.currentDraggedItems() = { zoe };
    const auto data = PLResourceDrag::mimeDataForResources({ zoe }, other.project()->guid(), false);
    EXPECT_TRUE(page()->acceptDrop(data.get()));
    EXPECT_TRUE(project.resourceWithName(QStringLiteral("Zoe")) != nullptr);
    // The copy must have its row as soon as the drop returns; settle() is not called in between.
    EXPECT_GE(rowOf(project.resourceWithName(QStringLiteral("Zoe")).get()), 0);
    documentController.currentDraggedItems().clear();
    // The mime data is the same as before, so the drop must take its resources from the list of
    // dragged items and not rebuild them from the identifiers.
    EXPECT_FALSE(page()->acceptDrop(data.get())) << "nothing is being dragged";
}

TEST_F(ResourceLibrary, DroppedCardsBecomeResourcesAndDuplicatesAreReported)
{
    TestSchedulingMessages messages;
    // "accepted" is the result of the drop, which is not the same as something having been added:
    // a duplicate alone is accepted and adds nothing.
    struct Case
    {
        const char* name;
        const char* cards;
        bool showMessages;
        bool accepted;
        QStringList added;
        int messages;
        bool warning;
    };
    const Case cases[] = {
        { "a valid card", "BEGIN:VCARD\nFN:Carl Zeller\nEND:VCARD\n", false, true, { "Carl Zeller" }, 0, false },
        { "text without a card", "FN:Nobody\nEND:VCARD\n", false, false, {}, 0, false },
        { "a duplicate and a new one, messages off",
            "BEGIN:VCARD\nFN:Anna\nEND:VCARD\nBEGIN:VCARD\nFN:Dora Dix\nEND:VCARD\n", false, true, { "Dora Dix" }, 0,
            true },
        { "a duplicate, messages on", "BEGIN:VCARD\nFN:Ben\nEND:VCARD\n", true, true, {}, 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        project.setShowSchedulingMessages(c.showMessages);
        project.setLastWarningMessage(QString());
        messages.messages.clear();
        const qsizetype before = project.resources().size();
        QMimeData data;
        data.setData(QStringLiteral("text/vcard"), QByteArray(c.cards));
        // While hovering, only the format counts, so even text without a complete card is offered
        // as a copy. Whether it holds a card is found out by acceptDrop().
        EXPECT_EQ(page()->validateDrop(&data, nullptr), Qt::CopyAction);
        EXPECT_EQ(page()->acceptDrop(&data), c.accepted);
        QStringList added;
        for (qsizetype i = before; i < project.resources().size(); ++i)
            added << project.resources().at(i)->name();
        EXPECT_EQ(added, c.added);
        EXPECT_EQ(messages.messages.size(), c.messages);
        EXPECT_EQ(!project.lastWarningMessage().isEmpty(), c.warning);
    }
}

TEST_F(ResourceLibrary, TheHeaderButtonDrawsItsArrowOnlyWithTheImage)
{
    // The button is 11 by 11 and ends at the right edge of the cell: 10 + 200 - 11 = 199. Its top
    // at 33 and height of 11 end at 44, which leaves 6 below it in a cell that ends at 50.
    EXPECT_EQ(PLGroupHeaderButton::buttonRectForCellRect(QRectF(10, 20, 200, 30)), QRectF(199, 33, 11, 11));
    assign(QStringLiteral("Anna"), { 1 });
    selectTaskRows({ 1 });
    PLLibraryHeaderCellView* header = page()->headerCellView();
    ASSERT_NE(header, nullptr);
    ASSERT_NE(dynamic_cast<PLGroupHeaderButton*>(header->btnOptions()), nullptr);
    EXPECT_EQ(header->btnOptions()->drawsButton(), header->isImageVisible());
    EXPECT_TRUE(header->lblTaskName()->text().contains(QLatin1String("(1) T1")));
    // The header takes its whole row, its label the width up to the options button.
    const QRect headerRow = page()->tableView()->visualRect(page()->tableView()->model()->index(0, 0));
    // Row 0 is the header, so its view has to cover exactly the rectangle that the table gives
    // this row.
    EXPECT_EQ(header->geometry(), headerRow);
    EXPECT_GE(header->lblTaskName()->width(), headerRow.width() / 2);
}

TEST(SimpleTableGroupView, ASelectedGroupRowKeepsItsNormalColours)
{
    // The same state goes in twice; only the flag for a group row differs. A group row loses the
    // selected state before drawing, an ordinary row keeps it.
    const QStyle::State selected = QStyle::State_Enabled | QStyle::State_Selected;
    EXPECT_FALSE(PLSimpleTableGroupView::stateForRow(selected, true).testFlag(QStyle::State_Selected));
    EXPECT_TRUE(PLSimpleTableGroupView::stateForRow(selected, false).testFlag(QStyle::State_Selected));
}

TEST_F(ResourceLibrary, TheAssignButtonWithOptionAndOneTaskOpensTheAssignDialog)
{
    selectTaskRows({ 1 });
    selectRow(rowOf(ben.get()));
    // The argument says that Option is held. Together with exactly one selected task it leads to
    // the dialog instead of an immediate assignment.
    page()->onBtnAssignClicked(true);
    PLNewAssignmentsController* dialog = nullptr;
    // A cancelled dialog can remain a child of the host until its deferred deletion, so ended ones
    // are skipped. Otherwise the second search below could find the first dialog again.
    for (QDialog* each : host->findChildren<QDialog*>()) {
        if (auto* found = dynamic_cast<PLNewAssignmentsController*>(each); found && !found->isEnded())
            dialog = found;
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(task(1)->assignments().isEmpty()) << "the dialog assigns on OK only";
    dialog->cancelSheet();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A click with Ctrl, Option's Linux form, opens it too (a window manager takes Alt with a click).
    selectRow(rowOf(ben.get()));
    QTest::mouseClick(page()->btnAssign(), Qt::LeftButton, Qt::ControlModifier);
    dialog = nullptr;
    for (QDialog* each : host->findChildren<QDialog*>()) {
        if (auto* found = dynamic_cast<PLNewAssignmentsController*>(each); found && !found->isEnded())
            dialog = found;
    }
    ASSERT_NE(dialog, nullptr);
    dialog->cancelSheet();
    // With two tasks the button assigns at once.
    selectTaskRows({ 1, 2 });
    selectRow(rowOf(ben.get()));
    page()->onBtnAssignClicked(true);
    EXPECT_EQ(task(1)->assignments().size(), 1);
    EXPECT_EQ(task(2)->assignments().size(), 1);
}

TEST_F(ResourceLibrary, TheUsageGraphButtonShowsTheGraphOfTheSelectedResource)
{
    auto* config = dynamic_cast<PLTimelineClientDisplayConfig*>(project.currentConfig());
    ASSERT_NE(config, nullptr);
    // Called by hand to let the page judge its button again, before and after the window gets a
    // graph area.
    page()->displayConfigDidChange();
    EXPECT_FALSE(page()->btnShowUsageValues()->isEnabled()) << "the view has no graph area";
    window.auxView = true;
    page()->displayConfigDidChange();
    ASSERT_TRUE(page()->btnShowUsageValues()->isEnabled());
    selectRow(rowOf(ben.get()));
    // The button is a toggle: this click creates the graph for the selected resource, and the one
    // at the end removes it from the configuration again.
    page()->btnShowUsageValues()->click();
    ASSERT_NE(config->autoResourceUsageGraph(), nullptr);
    EXPECT_EQ(config->autoResourceUsageGraph()->resource(), ben);
    EXPECT_TRUE(config->autoResourceUsageGraphVisible());
    settle();
    // After the rebuild the checked state has to agree with the graph that is now shown.
    EXPECT_TRUE(page()->btnShowUsageValues()->isChecked());
    page()->btnShowUsageValues()->click();
    EXPECT_EQ(config->autoResourceUsageGraph(), nullptr);
}

TEST_F(ResourceLibrary, AfterARebuildTheResourcePopoverFollowsItsResourceOrCloses)
{
    PLResourcePropsViewController* props = PLResourcePropsViewController::sharedController();
    // Without animation, popoverVisible() can be checked directly after opening and closing.
    props->popover()->setAnimates(false);
    selectRow(rowOf(ben.get()));
    page()->onTableDoubleClick();
    ASSERT_TRUE(props->popoverVisible());
    EXPECT_EQ(props->currentResource(), ben.get());
    // "Abe" sorts before Anna and moves Ben from row 2 to row 3. Popover and selection must
    // therefore be restored by resource; by row number they would end up on Anna.
    appendResource(project, QStringLiteral("Abe"), PLResourceType::Work);
    document.postNotification(PLNumberOfResourcesDidChange);
    settle();
    EXPECT_TRUE(props->popoverVisible());
    EXPECT_EQ(props->currentResource(), ben.get());
    EXPECT_EQ(page()->selectedRows(), QList<int>({ rowOf(ben.get()) }));
    // Now the resource itself is gone, so there is nothing left to follow and the popover has to
    // close.
    project.removeResourcesWithoutAsking({ ben });
    settle();
    EXPECT_FALSE(props->popoverVisible());
}

TEST_F(ResourceLibrary, AChosenFileOffersItsResourcesOrBeepsOrGoesToTheTextImport)
{
    QTemporaryDir folder;
    // Writes a project with the given work resources into the temporary folder and returns the
    // path. The document ends with the lambda, so what is imported later can only come from the
    // file.
    const auto writeProject = [&folder](const QString& name, const QStringList& resources) {
        PLDocument source;
        for (const QString& resource : resources)
            appendResource(*source.project(), resource, PLResourceType::Work);
        const QString path = folder.filePath(name);
        EXPECT_TRUE(writeFixtureFile(path, source.project()->exportPLPFileAsTemplate(false)));
        return path;
    };
    page()->importResourcesFromPath(writeProject(QStringLiteral("Empty.plp6"), {}));
    EXPECT_EQ(page()->resourcePickerController(), nullptr) << "a file without resources opens nothing";

    page()->importResourcesFromPath(writeProject(QStringLiteral("Team.plp6"), { "Zoe", "Yann" }));
    PLResourcePickerController* picker = page()->resourcePickerController();
    ASSERT_NE(picker, nullptr);
    picker->popover()->setAnimates(false);
    QStringList names;
    // The file was written with Zoe before Yann, so the picker has sorted them.
    for (const auto& resource : picker->resources())
        names << resource->name();
    EXPECT_EQ(names, QStringList({ "Yann", "Zoe" }));
    // The picker's project is the one that receives the resources, not the one read from the file.
    EXPECT_EQ(picker->project(), &project);
    // The resources still point to the file's project: importing copies them into this one.
    picker->importRows({ 1 });
    // Row 0 is the group "Y" and row 1 is Yann.
    EXPECT_NE(project.resourceWithName(QStringLiteral("Yann")), nullptr);
    EXPECT_EQ(project.resourceWithName(QStringLiteral("Yann"))->project(), &project);

    const QString csv = folder.filePath(QStringLiteral("Team.csv"));
    ASSERT_TRUE(writeFixtureFile(csv, QByteArray("Name\nXaver\n")));
    page()->importResourcesFromPath(csv);
    PLTextImportSheetController* sheet = nullptr;
    // The sheet is looked for among the host's dialogs, since the page hands nothing back. Ended
    // ones do not count.
    for (QDialog* dialog : host->findChildren<QDialog*>()) {
        if (auto* found = dynamic_cast<PLTextImportSheetController*>(dialog); found && !found->isEnded())
            sheet = found;
    }
    ASSERT_NE(sheet, nullptr) << "delimited text goes to the text import";
    sheet->cancelSheet();
}

TEST_F(ResourceLibrary, ADoubleClickOpensTheAssignmentOrTheResourcePopover)
{
    PLResourcePropsViewController* resourceProps = PLResourcePropsViewController::sharedController();
    PLAssignmentPropsViewController* assignmentProps = PLAssignmentPropsViewController::sharedController();
    resourceProps->popover()->setAnimates(false);
    assignmentProps->popover()->setAnimates(false);
    assign(QStringLiteral("Anna(50%)"), { 1 });
    assign(QStringLiteral("Ben(50%)"), { 1, 2 });
    selectTaskRows({ 1, 2 });
    // Anna has one assignment among the selected tasks, Ben two.
    selectRow(rowOf(anna.get()));
    page()->onTableDoubleClick();
    EXPECT_TRUE(assignmentProps->popoverVisible());
    // Anna was assigned before Ben, so hers is the first assignment of T1.
    EXPECT_EQ(assignmentProps->currentAssignment(), task(1)->assignments().first().get());
    EXPECT_FALSE(resourceProps->popoverVisible());
    // Ben has two assignments here, so there is no single one to show and his resource opens
    // instead. Opening it also has to close the assignment popover of the preceding double click.
    selectRow(rowOf(ben.get()));
    page()->onTableDoubleClick();
    EXPECT_FALSE(assignmentProps->popoverVisible());
    EXPECT_TRUE(resourceProps->popoverVisible());
    EXPECT_EQ(resourceProps->currentResource(), ben.get());
    // Escape in the list closes both.
    page()->tableView()->setFocus();
    QTest::keyClick(page()->tableView(), Qt::Key_Escape);
    EXPECT_FALSE(resourceProps->popoverVisible());
    EXPECT_FALSE(assignmentProps->popoverVisible());
}
