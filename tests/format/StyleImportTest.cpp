/*
 * Tests how views, styles and the font family of another project file are brought into an open
 * document. The fixture owns the receiving document and a temporary folder; it writes a source
 * project there and reads it back as a second project. A tree of checkable rows built from that
 * second project then decides what is applied. The tests look at the tree alone, apply it
 * directly, and finally go through the modal sheet and the file reader that answers by callback.
 * Between a change and the counts of undo steps or notifications, the queued events have to run.
 */
#include "document/PLDocument.h"
#include "format/PLImportStylesTreeItem.h"
#include "format/PLStyleImport.h"
#include "format/ui/PLImportStylesSheetController.h"
#include "inspectors/PLInspectorWindowInterface.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "styles/PLBarStyle.h"
#include "styles/PLStyleManager.h"
#include "support/Fixtures.h"
#include "support/NotificationRecorder.h"
#include "support/Waiting.h"
#include "viewconfig/PLContentViewDisplayConfig.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "viewconfig/PLKanbanViewDisplayConfig.h"
#include "viewconfig/PLSummaryGraph.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

using ItemType = PLImportStylesItemType;

// Tells an imported bar style from the target's own, so it must differ from the stroke colour a
// normal bar has in a new document.
const QColor ImportedBarColor(0, 160, 0);

class StyleImportTest : public ::testing::Test
{
protected:
    // The members exist before this body runs, so events queued while the target document was
    // built are handled before a test counts undo groups or records notifications.
    StyleImportTest() { QApplication::processEvents(); }
    PLProject& project() { return *target.project(); }
    PLUndoManager& undo() { return *target.undoManager(); }
    // Call this between a change and the checks on it, so that work posted to the event queue has
    // been done.
    static void endTurn() { QApplication::processEvents(); }

    /// A project file with a custom Gantt view "Board", a custom style, a green normal bar, the project
    /// summary shown in the current view and a family of its own.
    QString writeSourceFile(const char* name = "source.plp6")
    {
        // This document ends with the function, so what the tests import comes from the written
        // file and not from live objects.
        PLDocument source;
        PLProject& from = *source.project();
        from.addCustomView(from.displayConfigWithStandardView(QStringLiteral("PLTaskGantt")), QStringLiteral("Board"));
        const PLStylePtr custom = from.styleManager()->addNewCustomStyle();
        custom->setName(QStringLiteral("Imported style"));
        from.styleManager()
            ->standardStyleWithName(QStringLiteral("PLTaskTypeNormal"))
            ->changeBarColor(PLColor::colorWithColor(ImportedBarColor));
        // The flag goes on the source view that bears the name of the target's current view. The
        // import then changes the view being shown, which is what the check for
        // PLCurrentFilterDidChange depends on.
        from.displayConfigForViewWithName(currentViewName())->setShowsProjectSummary(true);
        from.setFontFamily(QStringLiteral("Imported Family"));
        endTurn();
        // Tests look the style up by its key after the import, so the key is saved before the
        // source document goes. Writing another source file replaces it.
        m_customKey = custom->key();
        const QString path = folder.filePath(QString::fromLatin1(name));
        // This is an EXPECT because the ASSERT macros return without a value and cannot be used in
        // a function that returns a QString.
        EXPECT_TRUE(writeFixtureFile(path, from.exportPLPFileAsTemplate(false)));
        return path;
    }
    QString currentViewName() { return project().currentConfig()->name(); }
    // Writes under the default file name, so a second call in the same test uses the same path
    // again. On failure the reader's error text is reported and the null pointer is returned,
    // which callers must check.
    std::shared_ptr<PLProject> readSource()
    {
        PLError error;
        auto imported = PLImportStylesSheetController::readImportProject(writeSourceFile(), &error);
        EXPECT_TRUE(imported) << error.localizedDescription().toStdString();
        return imported;
    }
    // Reads the stroke colour of bar type 0 through the style manager at every call, so it shows
    // the present state after an import or an undo.
    QColor normalBarColor()
    {
        return project()
            .styleManager()
            ->standardStyleWithName(QStringLiteral("PLTaskTypeNormal"))
            ->barStyle()
            ->barStrokeColorForBarType(0)
            ->color();
    }

    // Declared before the document, so the document is destroyed first and the folder with its
    // files is removed afterwards.
    QTemporaryDir folder;
    PLDocument target;
    QString m_customKey;
};

TEST_F(StyleImportTest, TheOutlineListsTheFileInGroupsAndAGroupBoxSetsItsRowsOnly)
{
    const auto imported = readSource();
    ASSERT_TRUE(imported);
    PLImportStylesTree tree;
    tree.initWithProject(*imported);
    // Two groups of views and two of styles: standard and custom of each.
    ASSERT_EQ(tree.root()->childCount(), 4);
    EXPECT_EQ(tree.viewsItem()->childCount(), int(PLProject::standardViewNames().size()));
    ASSERT_TRUE(tree.customViewsItem());
    EXPECT_EQ(tree.customViewsItem()->child(0)->caption(), QStringLiteral("Board"));
    EXPECT_EQ(tree.customViewsItem()->child(0)->itemType(), ItemType::CustomView);
    // One row per standard style type that the file has a light-theme style of.
    int standardStyles = 0;
    // The lookup by theme may give null for a listed name; such names are not counted, because
    // they get no row.
    for (const QString& key : imported->styleManager()->standardStyleNames())
        standardStyles += imported->styleManager()->standardStyleWithName(key, QStringLiteral("PLThemeLight")) ? 1 : 0;
    EXPECT_GT(standardStyles, 8);
    EXPECT_EQ(tree.stylesItem()->childCount(), standardStyles);
    ASSERT_TRUE(tree.customStylesItem());
    EXPECT_EQ(tree.customStylesItem()->child(0)->identifier(), m_customKey);
    for (const auto& group : tree.root()->childs()) {
        EXPECT_TRUE(group->checked());
        for (const auto& row : group->childs())
            EXPECT_TRUE(row->checked());
    }

    PLImportStylesTreeItem* styles = tree.stylesItem();
    // The returned collection holds the group as well as its rows: a group of 12 rows gives 13
    // changed items.
    EXPECT_EQ(tree.toggleChecked(styles).size(), size_t(styles->childCount() + 1));
    for (const auto& row : styles->childs())
        EXPECT_FALSE(row->checked());
    tree.toggleChecked(styles->child(0));
    EXPECT_TRUE(styles->child(0)->checked());
    // Checking a row does not check its group again. The group box passes its state down, but does
    // not follow a single row up.
    EXPECT_FALSE(styles->checked());

    // A project without custom views or styles shows neither group.
    PLImportStylesTree plain;
    plain.initWithProject(project());
    EXPECT_EQ(plain.root()->childCount(), 2);
    EXPECT_FALSE(plain.customViewsItem());
    EXPECT_FALSE(plain.customStylesItem());
}

TEST_F(StyleImportTest, CheckedRowsComeOverAsOneStepAndASecondImportAddsNoCopies)
{
    auto imported = readSource();
    ASSERT_TRUE(imported);
    PLImportStylesTree tree;
    tree.initWithProject(*imported);
    // The counts are taken before the import, so the test does not depend on how many custom views
    // or styles a new project has.
    const qsizetype customViews = project().customViewNames().size();
    const qsizetype customStyles = project().styleManager()->customStyleNames().size();
    const int steps = undo().undoGroupCount();
    NotificationRecorder notes(QString(), &target);
    EXPECT_GT(plApplyStyleImport(project(), tree, *imported), 0);
    endTurn();
    // The view, the custom style, the bar colour and the font family together make up one undo
    // group.
    EXPECT_EQ(undo().undoGroupCount(), steps + 1);
    EXPECT_EQ(undo().undoActionName(),
        PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionFormatChange")));
    EXPECT_EQ(project().customViewNames().size(), customViews + 1);
    EXPECT_EQ(project().styleManager()->customStyleNames().size(), customStyles + 1);
    EXPECT_TRUE(project().styleManager()->customStyleWithName(m_customKey));
    EXPECT_EQ(normalBarColor(), ImportedBarColor);
    EXPECT_EQ(project().fontFamily(), QStringLiteral("Imported Family"));
    // The import's own count notification, without user info, besides those of the added style.
    EXPECT_EQ(
        std::count_if(notes.notifications.begin(), notes.notifications.end(),
            [](const PLNotification& note) { return note.name == NumberOfStylesDidChange && note.userInfo.isEmpty(); }),
        1);
    // The current view's project summary changed: the view rebuilds its rows.
    EXPECT_TRUE(project().currentConfig()->showsProjectSummary());
    EXPECT_GE(notes.count(PLCurrentFilterDidChange), 1);
    // The added view is the project's own.
    const auto board = project().displayConfigForViewWithName(QStringLiteral("Board"));
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->isCustomView());
    EXPECT_EQ(board->project(), &project());
    // The tree's row still refers to the source project's configuration. Were the same object put
    // into the target, the two projects would share one view.
    EXPECT_NE(board, tree.customViewsItem()->child(0)->displayConfig());

    // Again: values only, no second copy.
    plApplyStyleImport(project(), tree, *imported);
    endTurn();
    // The view and the style added by the first import are found again, so both counts stay one
    // above the start, not two.
    EXPECT_EQ(project().customViewNames().size(), customViews + 1);
    EXPECT_EQ(project().styleManager()->customStyleNames().size(), customStyles + 1);

    // Undo twice: back to the start.
    undo().undo();
    // The first undo took back the second import; this one takes back the first, with the added
    // view and the green bar.
    undo().undo();
    endTurn();
    EXPECT_EQ(project().customViewNames().size(), customViews);
    EXPECT_NE(normalBarColor(), ImportedBarColor);
}

TEST_F(StyleImportTest, NothingCheckedImportsNothingAndPostsNothing)
{
    auto imported = readSource();
    ASSERT_TRUE(imported);
    PLImportStylesTree tree;
    tree.initWithProject(*imported);
    // Rows start out checked, so toggling each group once clears the whole tree.
    for (const auto& group : tree.root()->childs())
        tree.toggleChecked(group.get());
    // The font family has no row in the tree. It must stay as it was when nothing is checked, just
    // as it comes over when something is.
    const QString family = project().fontFamily();
    NotificationRecorder notes(QString(), &target);
    EXPECT_EQ(plApplyStyleImport(project(), tree, *imported), 0);
    endTurn();
    EXPECT_EQ(notes.count(), 0);
    EXPECT_EQ(project().fontFamily(), family);
    EXPECT_NE(normalBarColor(), ImportedBarColor);
    EXPECT_FALSE(project().displayConfigForViewWithName(QStringLiteral("Board")));
}

TEST_F(StyleImportTest, ANamesakeOfAnotherKindKeepsItsValuesAndTheImportedViewIsAddedBesideIt)
{
    // The target's "Board" is a Kanban view while the file's is a Gantt view. Equal names with
    // different kinds must not overwrite each other.
    const auto board = project().displayConfigWithStandardView(QStringLiteral("PLKanbanView"));
    project().addCustomView(board, QStringLiteral("Board"));
    endTurn();
    auto imported = readSource();
    ASSERT_TRUE(imported);
    PLImportStylesTree tree;
    tree.initWithProject(*imported);
    plApplyStyleImport(project(), tree, *imported);
    endTurn();
    EXPECT_TRUE(std::dynamic_pointer_cast<PLKanbanViewDisplayConfig>(
        project().displayConfigForViewWithName(QStringLiteral("Board"))));
    // The imported view takes the next free name: "Board" is in use, so it becomes "Board 2".
    const auto added = project().displayConfigForViewWithName(QStringLiteral("Board 2"));
    ASSERT_TRUE(added);
    EXPECT_TRUE(std::dynamic_pointer_cast<PLGanttViewDisplayConfig>(added));
}

TEST_F(StyleImportTest, TheSheetAppliesOnOkAndItsViewOutlivesItWhileCancelLeavesNoStep)
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Without a project to import from there is no sheet, and the call returns null.
    EXPECT_FALSE(PLImportStylesSheetController::runModalSheetWithDocument(&target, nullptr, &window));

    // Taken once for both sheets: cancelling must leave the count here, and the later OK must
    // raise it by exactly one.
    const int steps = undo().undoGroupCount();
    QPointer<PLImportStylesSheetController> cancelled
        = PLImportStylesSheetController::runModalSheetWithDocument(&target, readSource(), &window);
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(cancelled->outlineView()->isExpanded(cancelled->outlineView()->model()->index(0, 0)));
    cancelled->onBtnCancelClicked();
    // The QPointer turns null when the sheet is deleted. This happens some time after the click,
    // so the test waits for it.
    ASSERT_TRUE(waitUntil([&cancelled] { return !cancelled; }, "the cancelled sheet goes"));
    endTurn();
    EXPECT_EQ(undo().undoGroupCount(), steps);
    EXPECT_FALSE(project().displayConfigForViewWithName(QStringLiteral("Board")));

    // Watches the source project's lifetime without prolonging it.
    std::weak_ptr<PLProject> released;
    {
        auto imported = readSource();
        released = imported;
        QPointer<PLImportStylesSheetController> sheet
            = PLImportStylesSheetController::runModalSheetWithDocument(&target, imported, &window);
        // Gives up the test's own reference, so the sheet has to keep the project alive until OK
        // has applied it.
        imported.reset();
        ASSERT_TRUE(sheet);
        sheet->onBtnOkClicked();
        ASSERT_TRUE(waitUntil([&sheet] { return !sheet; }, "the confirmed sheet goes"));
    }
    endTurn();
    // With the sheet gone, an owner left over would mean that something taken into the target
    // still holds the source project.
    EXPECT_TRUE(released.expired());
    const auto board = std::dynamic_pointer_cast<PLGanttViewDisplayConfig>(
        project().displayConfigForViewWithName(QStringLiteral("Board")));
    ASSERT_TRUE(board);
    EXPECT_EQ(board->project(), &project());
    EXPECT_EQ(board->document(), &target);
    EXPECT_TRUE(board->effectiveBackgroundColor());
    // A graph may have no resource. One that has must refer to a resource of the target, since
    // those of the source project are gone by now.
    for (const auto& graph : board->summaryGraphs()) {
        if (const auto resource = graph->resource()) {
            EXPECT_TRUE(project().resources().contains(resource));
        }
    }
    EXPECT_EQ(undo().undoGroupCount(), steps + 1);
}

TEST_F(StyleImportTest, ARefusedFileShowsTheReadersErrorAndNoSheet)
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString bad = folder.filePath(QStringLiteral("broken.plp6"));
    ASSERT_TRUE(writeFixtureFile(bad, QByteArray("this is no project file at all")));
    bool done = false;
    PLImportStylesSheetController* shown = nullptr;
    PLError error;
    // The callback writes to local variables by reference, so the test must stay in this scope
    // until the callback has run.
    PLImportStylesSheetController::importFile(
        bad, &target, &window, [&](PLImportStylesSheetController* sheet, const PLError& failure) {
            done = true;
            shown = sheet;
            error = failure;
        });
    ASSERT_TRUE(waitUntil([&done] { return done; }, "the import answers"));
    EXPECT_EQ(shown, nullptr);
    EXPECT_NE(error.code(), 0);
    const auto alerts = window.findChildren<QMessageBox*>();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first()->windowModality(), Qt::WindowModal);
    // QMessageBox is itself a QDialog, so the alert turns up in this list too; the cast picks out
    // import sheets.
    for (QDialog* dialog : window.findChildren<QDialog*>())
        EXPECT_FALSE(dynamic_cast<PLImportStylesSheetController*>(dialog));

    // Another extension ends the import silently.
    done = false;
    PLImportStylesSheetController::importFile(folder.filePath(QStringLiteral("notes.txt")), &target, &window,
        [&](PLImportStylesSheetController* sheet, const PLError& failure) {
            done = true;
            shown = sheet;
            error = failure;
        });
    // There is no wait here: for a file of this kind the callback has to run before importFile
    // returns.
    EXPECT_TRUE(done);
    // The variable still held the broken file's code, so zero shows that the callback passed an
    // error without a code.
    EXPECT_EQ(error.code(), 0);

    // A good file reaches the sheet through the worker.
    done = false;
    PLImportStylesSheetController::importFile(
        writeSourceFile("good.plt6"), &target, &window, [&](PLImportStylesSheetController* sheet, const PLError&) {
            done = true;
            shown = sheet;
        });
    ASSERT_TRUE(waitUntil([&done] { return done; }, "the import answers"));
    ASSERT_TRUE(shown);
    // A project without custom views or styles gives two groups, so more than two shows that the
    // file's custom content arrived.
    EXPECT_GT(shown->tree().root()->childCount(), 2);
    shown->onBtnCancelClicked();
}

} // namespace
