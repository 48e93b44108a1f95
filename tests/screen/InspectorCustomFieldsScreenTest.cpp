/*
 * Drives one outline code column of an opened MPP plan through the real window and checks the
 * model, the inspector's combo box and the undo stack against each other after every change. The
 * test first selects the task in the sheet, since the selection decides what the inspector page
 * shows, then edits the same task three ways: a code typed and committed, a code refused, and a
 * code renamed in the lookup table. Each part starts from "OC1A.OC1B", so the undo or reset that
 * ends one part is what the next relies on. The helpers find the task's row and keep screen
 * pictures.
 */
#include "ScreenTestSupport.h"
#include "TaskInspectorPage.h"
#include "controls/ui/PLCollapseableSections.h"
#include "document/PLDocument.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "grid/ui/PLGridView.h"
#include "grid/ui/PLLookupTableSheet.h"
#include "inspectors/ui/PLInspectorCustomFieldsView.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "mpp/MppTestSupport.h"
#include "platform/PLUndoManager.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLViewRegistry.h"
#include "support/TestImages.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTreeWidget>

// The inspector's custom fields in the window: an outline code of an MPP plan typed into the task page's
// pop-up list, refused where the lookup table does not hold it, and undone.

namespace {

// Grabs window 0, the whole screen, so pop-ups and sheets over the window are in the picture too.
// Without a screen nothing is saved and the test goes on.
void saveScreen(PLDocumentWindow* window, const QString& name)
{
    if (QScreen* screen = window->screen())
        saveTestImage(screen->grabWindow(0).toImage(), name);
}

// Looks the row up by the task's own id, because the id need not equal the row. Entries that are
// not tasks give a null cast and are passed over; PLNotFound means no row matched.
uint64_t rowOfTaskWithId(const PLGridView* sheet, uint64_t id)
{
    for (uint64_t row = 0; row < sheet->entryCount(); ++row) {
        const auto* task = dynamic_cast<const PLTask*>(sheet->entryAtIndex(row));
        if (task && task->taskId() == id)
            return row;
    }
    return PLNotFound;
}

} // namespace

// Task 11 of the outline code sample holds Outline Code1 "OC1A.OC1B". Typed "oc1a" in the inspector it takes
// the table's "OC1A"; Undo brings "OC1A.OC1B" back. With only the table's codes allowed, a code the table lacks
// is refused and the task keeps its code.
TEST(InspectorCustomFieldsScreen, AnOutlineCodeTypedInTheInspectorIsOneUndoStep)
{
    PL_REQUIRE_X_SERVER();
    if (mppSamplesFolder().isEmpty())
        GTEST_SKIP() << "The MPP samples are not beside the checkout (../shared/mpp-samples); set PLENKO_MPP_SAMPLES.";
    const QString file
        = QDir(mppSamplesFolder())
              .filePath(QStringLiteral("generated/task-outlinecodes/task-outlinecodes-project2013-mpp14.mpp"));
    if (!QFile::exists(file))
        GTEST_SKIP() << "The outline code sample is not among the MPP samples.";
    PLViewRegistry::registerStandardViews();
    PLDocumentController controller;
    PLDocumentWindow* window = openWindowForFile(controller, file);
    ASSERT_NE(window, nullptr);
    PLDocument* document = window->document();
    PLGridView* sheet = sheetOf(window);
    ASSERT_NE(sheet, nullptr);
    const uint64_t row = rowOfTaskWithId(sheet, 11);
    ASSERT_NE(row, PLNotFound);
    auto* task = dynamic_cast<PLTask*>(sheet->entryAtIndex(row));
    ASSERT_NE(task, nullptr);
    const QString field = QStringLiteral("PLTaskCustomColumnOutlineCode1");
    // Fatal on purpose: the later undo and refusal checks compare with this starting code.
    ASSERT_EQ(task->customColumnValueForKey(field).toString(), QStringLiteral("OC1A.OC1B"));

    window->controller()->showInspectorContainer();
    window->controller()->showEntryInspector();
    sheet->setFocus();
    sheet->selectRowIndexes(PLIndexSet { row });
    PLTaskInspectorController* page = shownTaskInspectorPage(window);
    ASSERT_NE(page, nullptr);
    PLInspectorCustomFieldsView* fields = page->customFieldsView();
    ASSERT_NE(fields, nullptr);
    // The ten outline codes the file uses, and only they.
    EXPECT_EQ(fields->fields().size(), 10);
    // The later steps type into lineEdit(), which a QComboBox has only while it is editable.
    auto* combo = qobject_cast<QComboBox*>(fields->controlForColumn(field));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), QStringLiteral("OC1A.OC1B"));
    EXPECT_EQ(combo->count(), 2);
    page->customFieldsSection()->showContainer();
    ASSERT_TRUE(waitForDeferredWork("the custom fields show"));
    // The click further down goes to a point on the display, so the combo has to be scrolled into
    // view first. The walk up the parents stops at the innermost scroll area.
    for (QWidget* ancestor = combo->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(ancestor)) {
            scroll->ensureWidgetVisible(combo);
            break;
        }
    }
    ASSERT_TRUE(waitForDeferredWork("the field is scrolled into view"));
    saveScreen(window, QStringLiteral("screen-inspector-custom-fields"));

    // Taken before any typing; only the difference counts, whatever steps the document already
    // has.
    const int undoSteps = document->undoManager()->undoGroupCount();
    ASSERT_TRUE(clickOnDisplay(combo->lineEdit(), combo->lineEdit()->rect().center()));
    ASSERT_TRUE(waitForKeyboard(combo->lineEdit()));
    // With the old code selected, the typed letters replace it instead of being inserted into it.
    combo->lineEdit()->selectAll();
    ASSERT_TRUE(typeOnDisplay(QStringLiteral("oc1a")));
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Escape") })); // closes the completion list, if shown
    ASSERT_TRUE(waitForDeferredWork("the completion closes"));
    ASSERT_TRUE(keyStepDone([&] { return combo->lineEdit()->hasFocus(); }));
    // Completion may have changed the text, so exactly "oc1a" is put back before Return; the match
    // under test is the one that ignores case. setText does not emit textEdited.
    if (combo->lineEdit()->text() != QStringLiteral("oc1a"))
        combo->lineEdit()->setText(QStringLiteral("oc1a"));
    ASSERT_TRUE(pressKeysOnDisplay({ QStringLiteral("Return") }));
    ASSERT_TRUE(keyStepDone([&] { return task->customColumnValueForKey(field).toString() == QStringLiteral("OC1A"); }));
    // Typing four letters and taking the table's spelling together add one undo group, not one
    // each.
    EXPECT_EQ(document->undoManager()->undoGroupCount(), undoSteps + 1);
    ASSERT_TRUE(waitForDeferredWork("the inspector shows the new code"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("OC1A"));
    saveScreen(window, QStringLiteral("screen-inspector-outline-code-typed"));

    document->undoManager()->undo();
    ASSERT_TRUE(waitForDeferredWork("the undo shows"));
    EXPECT_EQ(task->customColumnValueForKey(field).toString(), QStringLiteral("OC1A.OC1B"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("OC1A.OC1B"));

    // Only the table's codes: a code it lacks stays in the field, refused.
    PLOutlineCodeTable table = document->project()->taskColumns()->columnWithIdentifier(field)->outlineCodeTable();
    // The change is made to a local table and takes effect on the column once it is set there. The
    // same variable lifts the restriction again below.
    table.setOnlyTableValuesAllowed(true);
    document->project()->taskColumns()->columnWithIdentifier(field)->setOutlineCodeTable(table);
    combo->lineEdit()->setFocus();
    combo->lineEdit()->setText(QStringLiteral("Nowhere"));
    // Sent straight to the line edit, unlike the earlier Return, which went through the display.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(waitForDeferredWork("the refusal"));
    EXPECT_EQ(task->customColumnValueForKey(field).toString(), QStringLiteral("OC1A.OC1B"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Nowhere"));
    saveScreen(window, QStringLiteral("screen-inspector-outline-code-refused"));
    // Clears the refused text without Return, so nothing is committed and the field agrees with
    // the task again.
    combo->lineEdit()->setText(QStringLiteral("OC1A.OC1B"));
    table.setOnlyTableValuesAllowed(false);
    document->project()->taskColumns()->columnWithIdentifier(field)->setOutlineCodeTable(table);

    // The lookup-table sheet of the field: the first level's code renamed, which the task's code follows;
    // one undo brings both back.
    PLLookupTableSheet* lookup = PLLookupTableSheet::runSheetForColumn(
        document->project(), document->project()->taskColumns()->columnWithIdentifier(field), window);
    // The sheet is still open when the call returns, so the test can edit it and press OK itself.
    ASSERT_NE(lookup, nullptr);
    ASSERT_TRUE(waitForWindowShown(lookup, "the lookup-table sheet shows"));
    QTreeWidgetItem* first = lookup->itemOfRow(0);
    ASSERT_NE(first, nullptr);
    lookup->codeTree()->setCurrentItem(first);
    first->setText(PLLookupTableSheet::CodeColumn, QStringLiteral("Dept1"));
    ASSERT_TRUE(waitForDeferredWork("the sheet shows the renamed code"));
    // Row 1 was not edited: its full code is built from its parent's, so "OC1A.OC1B" reads
    // "Dept1.OC1B" once row 0 is "Dept1".
    ASSERT_EQ(lookup->editor().codeOfRow(1), QStringLiteral("Dept1.OC1B"));
    if (QScreen* screen = window->screen())
        saveTestImage(screen->grabWindow(0).toImage(), QStringLiteral("screen-lookup-table-sheet"));
    // Counted after the rename in the sheet and before OK, so the single step expected below is
    // the one OK adds, covering both the table and the task's code.
    const int stepsBefore = document->undoManager()->undoGroupCount();
    QTest::mouseClick(lookup->okButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForDeferredWork("the sheet ends"));
    EXPECT_EQ(task->customColumnValueForKey(field).toString(), QStringLiteral("Dept1.OC1B"));
    EXPECT_EQ(document->undoManager()->undoGroupCount(), stepsBefore + 1);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Dept1.OC1B"));
    document->undoManager()->undo();
    ASSERT_TRUE(waitForDeferredWork("the undo shows"));
    EXPECT_EQ(task->customColumnValueForKey(field).toString(), QStringLiteral("OC1A.OC1B"));
    window->close();
    EXPECT_TRUE(waitForDeferredWork("the window closes"));
}
