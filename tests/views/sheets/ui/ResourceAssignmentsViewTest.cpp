/*
 * Drives a resource usage sheet, in which each resource row is followed by the rows of its
 * assignments, through selection, commands, drops, pastes, menus and undo. The fixture builds a
 * small project and a sheet over it, and the tests compare the rows the sheet shows with the
 * resources the project holds. A recurring theme is the difference between a sheet row and a
 * resource's place among the resources: a command or drop on an assignment row has to be carried
 * over to a resource. Tests that change the project often undo the change and call reloadData
 * before they compare the rows with the starting layout.
 */
#include "SmallOutline.h"
#include "controls/ui/PLAlternateMenu.h"
#include "controls/ui/PLMiniToolbarView.h"
#include "document/ui/PLDocumentController.h"
#include "format/ui/PLFormatViewController.h"
#include "grid/PLRowDrop.h"
#include "grid/ui/PLScrollView.h"
#include "model/assignments/PLAssignment.h"
#include "model/exchange/PLColumnPasteboardData.h"
#include "model/exchange/PLEntryPasteboardData.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/project/PLDeleteWarningPresenter.h"
#include "model/resources/PLResource.h"
#include "platform/PLUndoManager.h"
#include "support/TestTableSheet.h"
#include "viewconfig/PLUsageViewDisplayConfig.h"
#include "views/sheets/ui/PLResourceAssignmentsView.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Replaces the sheet's outside connections with ones a test controls. What the sheet reads for a
// paste comes from the clipboard member, not from the system clipboard, so a test has to fill that
// member before it validates or performs a paste.
class ResourceUsageSheetView : public PLResourceAssignmentsView
{
public:
    ResourceUsageSheetView(PLDocumentInterface* document, PLUsageViewDisplayConfig* config)
        : PLResourceAssignmentsView(document)
    {
        clipboardData = [this] { return &clipboard; };
        // Reporting no modifier keys keeps the results independent of what is held down on the
        // keyboard while the tests run.
        heldModifiers = [] { return Qt::KeyboardModifiers(); };
        beepSound = [this] { ++beeps; };
        resize(800, 400);
        setDisplayConfig(config);
    }
    QMimeData clipboard;
    // Counts the calls of beepSound, so a test can require that a run of commands finished without
    // one.
    int beeps = 0;
};

/// Answers every delete confirmation with "delete all".
class DeleteAllAnswers : public PLDeleteWarningPresenter
{
public:
    void showConfirm(const QString&, const QString&, bool, std::function<void(int64_t)> completion) override
    {
        // The answer is given before showConfirm returns, so the deletion runs inside the caller's
        // undo group and is finished when performCommand comes back.
        completion(int64_t(PLDeleteWarningAnswer::DeleteAll));
    }
};

/// Ann works on A and C, Bob on A, Cid on nothing: Ann, -A, -C, Bob, -A, Cid.
class ResourceUsageSheet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project.setNotify(true);
        ann = appendResource(project, QStringLiteral("Ann"), PLResourceType::Work);
        bob = appendResource(project, QStringLiteral("Bob"), PLResourceType::Work);
        cid = appendResource(project, QStringLiteral("Cid"), PLResourceType::Work);
        // The order of the names matters: Ann is assigned to A before Bob, and tests that take
        // a->assignments().at(0) expect Ann's assignment there.
        project.assignResourcesToTasks({ QStringLiteral("Ann"), QStringLiteral("Bob") }, { a });
        project.assignResourcesToTasks({ QStringLiteral("Ann") }, { c });
        rebuildProject(project);
        project.applyResourceFilter();
        // The setup's own changes are dropped from the undo stack, so an undo in a test meets only
        // what that test did.
        document.undoManager()->removeAllActions();
        config = std::dynamic_pointer_cast<PLUsageViewDisplayConfig>(
            project.displayConfigForViewWithName(QStringLiteral("PLResourceUsage")));
        // The cast gives null if the view's configuration has another type. A fatal failure in
        // SetUp keeps the test body from running, so no test reaches the sheet that was not
        // created.
        ASSERT_TRUE(config);
        // Undo registration is off while the table and the scale are set, so these settings do not
        // become undo steps on the stack that was just emptied. It is turned on again before the
        // sheet is made.
        config->setRegisterUndo(false);
        config->setCurrentTableName(QStringLiteral("ResourceUsageTableEntryColumns"));
        config->setScaleFactor(1.0);
        config->setRegisterUndo(true);
        sheet = std::make_unique<ResourceUsageSheetView>(&document, config.get());
        sheet->reloadData();
    }
    // Lists the rows as the sheet shows them, with a dash before an assignment's task name, such
    // as "-A" for an assignment to A. Two resources working on the same task give equal strings,
    // so only the position tells whose assignment it is.
    QStringList rowNames() const
    {
        QStringList names;
        for (uint64_t row = 0; row < sheet->entryCount(); ++row) {
            const PLEntry* entry = sheet->entryAtIndex(row);
            // Assignments are tested for first, because whatever is left is cast to a resource
            // without a check. That holds only while the sheet contains these two kinds of
            // entries.
            if (const auto* assignment = dynamic_cast<const PLAssignment*>(entry))
                names << QStringLiteral("-") + assignment->task()->name();
            else
                names << static_cast<const PLResource*>(entry)->name();
        }
        return names;
    }
    // Reads the project and not the sheet, so the result shows the order of the resources in the
    // model even before the sheet is reloaded.
    QStringList resourceNames() const
    {
        QStringList names;
        for (const auto& resource : project.visibleResources())
            names << resource->name();
        return names;
    }
    // Puts all that the change registers into one undo group, so a single undo() afterwards takes
    // it back as a whole.
    void step(const std::function<void()>& change)
    {
        document.undoManager()->beginUndoGrouping();
        change();
        document.undoManager()->endUndoGrouping();
    }

    PLDocumentController controller;
    // Members are initialised in the order of their declaration: project refers into document,
    // outline is built on it, and a and c are copied from outline. Moving one of them above what
    // it uses would read an object that does not exist yet.
    PLDocument document;
    PLProject& project = *document.project();
    SmallOutline outline { document, false };
    std::shared_ptr<PLTask> a = outline.a, c = outline.c;
    std::shared_ptr<PLResource> ann, bob, cid;
    std::shared_ptr<PLUsageViewDisplayConfig> config;
    // Declared last and therefore destroyed first, while the configuration, the project and the
    // document that the sheet was given still exist.
    std::unique_ptr<ResourceUsageSheetView> sheet;
};

// The rows are Ann 0, her assignments 1 and 2, Bob 3, his assignment 4 and Cid 5. The row numbers
// in the tests refer to this layout, and the looped cases return to it so that each one starts
// from the same state.
const QStringList kLayout { QStringLiteral("Ann"), QStringLiteral("-A"), QStringLiteral("-C"), QStringLiteral("Bob"),
    QStringLiteral("-A"), QStringLiteral("Cid") };

TEST_F(ResourceUsageSheet, RowsConversionsAndThePartner)
{
    EXPECT_EQ(rowNames(), kLayout);
    // Converts a sheet row to a place among the resources: row 3 is Bob, the second resource,
    // hence 1. Row 2 is an assignment and has no such place, hence PLNotFound.
    EXPECT_EQ(sheet->resourceRowIndexForResourceAtRow(3), 1u);
    EXPECT_EQ(sheet->resourceRowIndexForResourceAtRow(2), PLNotFound);
    // The ResourceIndex methods answer with a sheet row, the ResourceRowIndex methods with a place
    // among the resources. From row 4, Bob's assignment, the next resource is Cid, place 2
    // although he is in row 5, and the prior one is Bob himself, place 1. From row 2 the prior one
    // is Ann in row 0.
    EXPECT_EQ(sheet->nextResourceIndexForAssignmentAtRow(1), 3u);
    EXPECT_EQ(sheet->nextResourceRowIndexForAssignmentAtRow(4), 2u);
    EXPECT_EQ(sheet->priorResourceIndexForAssignmentAtRow(2), 0u);
    EXPECT_EQ(sheet->priorResourceRowIndexForAssignmentAtRow(4), 1u);
    EXPECT_EQ(sheet->rowForResource(cid.get()), 5u);

    TestTablePartner partner;
    sheet->setPartnerView(&partner);
    // Forgets what attaching the partner may have recorded, so the calls checked below come from
    // the switch of the configuration alone.
    partner.calls.clear();
    // No reloadData follows: the sheet has to react to the configuration by itself and tell its
    // partner. With the assignments hidden three rows remain, which is the 3 in "willReload 3".
    config->setShowAssignments(false);
    EXPECT_EQ(rowNames(), resourceNames());
    EXPECT_EQ(partner.callsStartingWith(QStringLiteral("willReload")), QStringList { QStringLiteral("willReload 3") });
    EXPECT_EQ(partner.callsStartingWith(QStringLiteral("processRow")).size(), 103);
    EXPECT_EQ(partner.calls.last(), QStringLiteral("didReload"));
    config->setShowAssignments(true);
    EXPECT_EQ(rowNames(), kLayout);
    // The partner is a local object while the sheet lives until the fixture is destroyed, so the
    // sheet must let go of it here.
    sheet->setPartnerView(nullptr);
}

TEST_F(ResourceUsageSheet, DeletingNeedsAResourceRowElseRemovesAssignmentsTaskByTask)
{
    sheet->selectRowIndexes(PLIndexSet { 1, 3 });
    EXPECT_EQ(sheet->selectedEntries(), PLIndexSet(1));
    EXPECT_TRUE(sheet->selectedResourceRowIndexes() == PLIndexSet(1));
    // A resource row among the selected rows enables deleting; assignment rows alone do not.
    EXPECT_TRUE(sheet->validateCommand(PLCommandId::DeleteItem, nullptr));
    sheet->selectRowIndexes(PLIndexSet { 1, 2 });
    EXPECT_FALSE(sheet->validateCommand(PLCommandId::DeleteItem, nullptr));

    // Removing only assignment rows of two tasks: each task loses its own.
    step([&] { sheet->removeEntryAtRows(PLIndexSet { 1, 2 }); });
    sheet->reloadData();
    // A had assignments of Ann and Bob and loses only Ann's, which was row 1. C had only Ann's,
    // row 2, and ends up with none.
    EXPECT_EQ(a->assignments().size(), 1);
    EXPECT_TRUE(c->assignments().isEmpty());
    document.undoManager()->undo();
    sheet->reloadData();
    EXPECT_EQ(rowNames(), kLayout);

    // A resource row among them removes the resource with all its assignments.
    DeleteAllAnswers answers;
    // The presenter is set for all users of the class and points to a local object, so it is set
    // back to null as soon as the command has run.
    PLDeleteWarningPresenter::setShared(&answers);
    sheet->selectRowIndexes(PLIndexSet { 0, 4 });
    step([&] { sheet->performCommand(PLCommandId::DeleteItem); });
    PLDeleteWarningPresenter::setShared(nullptr);
    sheet->reloadData();
    EXPECT_EQ(resourceNames(), (QStringList { QStringLiteral("Bob"), QStringLiteral("Cid") }));
    // Of the two assignments of A, Ann's goes with her. The one left is Bob's, although its row 4
    // was selected too: once a resource row is in the selection, the selected assignment rows are
    // not removed on their own.
    EXPECT_EQ(a->assignments().size(), 1);
}

TEST_F(ResourceUsageSheet, NewResourcesFollowTheResourceBlocks)
{
    struct Case
    {
        const char* name;
        uint64_t selectedRow;
        // Chooses the side of the selection: 0 inserts before the resource the selected row
        // belongs to, 1 after its whole block. For row 4 that means before Bob or before Cid.
        int64_t tag;
        QStringList expected;
    };
    // Stands in for the generated name of the new resource, which the cases do not check.
    const QString added = QStringLiteral("New");
    const Case cases[] = {
        { "an assignment of Bob: before Bob", 4, 0,
            { QStringLiteral("Ann"), added, QStringLiteral("Bob"), QStringLiteral("Cid") } },
        { "below an assignment of Bob: before Cid", 4, 1,
            { QStringLiteral("Ann"), QStringLiteral("Bob"), added, QStringLiteral("Cid") } },
        { "below Cid: appended", 5, 1, { QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cid"), added } },
    };
    for (const Case& c : cases) {
        sheet->selectRowIndexes(PLIndexSet(c.selectedRow));
        QObject sender;
        sender.setProperty("tag", qlonglong(c.tag));
        step([&] { sheet->performCommand(PLCommandId::CreateNewWorkResource, &sender); });
        QStringList names = resourceNames();
        // Any name other than the three known ones is replaced by the placeholder, so the
        // comparison checks where the new resource went and not what it is called.
        for (QString& name : names) {
            if (name != QLatin1String("Ann") && name != QLatin1String("Bob") && name != QLatin1String("Cid"))
                name = added;
        }
        EXPECT_EQ(names, c.expected) << c.name;
        EXPECT_TRUE(sheet->isEditing()) << c.name;
        // Creating a resource leaves a cell in edit, and that edit is given up before the undo
        // takes away the resource it belongs to.
        sheet->abortEditing();
        document.undoManager()->undo();
        sheet->reloadData();
        EXPECT_EQ(rowNames(), kLayout) << c.name;
    }
}

TEST_F(ResourceUsageSheet, DroppedResourcesGoBeforeTheNextResource)
{
    // The drop needs both halves: the dragged resource itself in the controller's list and its
    // identifier in the mime data.
    controller.currentDraggedItems() = { cid };
    QMimeData data;
    data.setData(PLResourcePBoardType, cid->pasteboardIdentifier().toUtf8());
    Qt::DropAction operation = Qt::CopyAction;
    uint64_t row = 1;
    // The row is passed by pointer and moved by the sheet. Row 1 is Ann's assignment to A, so the
    // drop goes to row 3, where the next resource, Bob, begins.
    ASSERT_EQ(sheet->acceptDropWithType(PLResourcePBoardType, &data, &operation, &row), 2);
    EXPECT_EQ(row, 3u);
    ASSERT_TRUE(sheet->performDropWithType(PLResourcePBoardType, &data, operation, row));
    EXPECT_EQ(resourceNames().size(), 4);
    // Only the first three letters are compared, so the copy may have a longer name than the
    // original. Four resources in total show that Cid was copied and not moved.
    EXPECT_EQ(project.visibleResources().at(1)->name().left(3), QStringLiteral("Cid"));
    EXPECT_EQ(project.visibleResources().at(2), bob);
    controller.currentDraggedItems().clear();
}

TEST_F(ResourceUsageSheet, CopyWritesResourceRowsAndPastesThemBelow)
{
    sheet->selectRowIndexes(PLIndexSet { 0, 1, 2 });
    sheet->selectRowIndexes(PLIndexSet { 0, 1, 2 });
    sheet->copyRows();
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    // Rows 1 and 2 were selected as well, yet the data holds Ann's identifier alone and the text
    // has no line break: assignment rows add nothing to what is copied.
    EXPECT_EQ(QString::fromUtf8(copied->data(PLResourcePBoardType)), ann->pasteboardIdentifier());
    EXPECT_FALSE(copied->text().contains(QLatin1Char('\n')));
    ASSERT_EQ(controller.cutedOrCopyedItems().size(), 1);

    // copyRows wrote to the system clipboard, but the sheet pastes from its replaced clipboard, so
    // the identifier is put there by hand.
    sheet->clipboard.setData(PLResourcePBoardType, ann->pasteboardIdentifier().toUtf8());
    // Below an assignment of Ann: after Ann's block, before Bob.
    sheet->selectRowIndexes(PLIndexSet(2));
    ASSERT_TRUE(sheet->validateCommand(PLCommandId::Paste, nullptr));
    QObject below;
    // Tag 1 asks for a paste below the selection.
    below.setProperty("tag", 1);
    step([&] { sheet->performCommand(PLCommandId::Paste, &below); });
    EXPECT_EQ(resourceNames().size(), 4);
    EXPECT_EQ(project.visibleResources().at(2), bob);
    // The entry between Ann and Bob is a different object from Ann, so the paste made a new
    // resource and did not just list the old one twice.
    EXPECT_NE(project.visibleResources().at(1), ann);
    document.undoManager()->undo();
    EXPECT_EQ(resourceNames().size(), 3);
}

TEST_F(ResourceUsageSheet, AssignmentRowsTakeNotesAndTimephasedCommands)
{
    // Ann was assigned to A first, so this is her assignment, the one shown in row 1.
    const auto assignment = a->assignments().at(0);
    assignment->setNotes(QStringLiteral("note"));
    // Notes on the resource as well, to show that clearing them from an assignment row does not
    // reach the resource that owns the row.
    ann->setNotes(QStringLiteral("ann"));
    sheet->selectRowIndexes(PLIndexSet(1));
    EXPECT_TRUE(sheet->validateCommand(PLCommandId::ClearNotes, nullptr));
    EXPECT_TRUE(sheet->validateCommand(PLCommandId::EntryRemoveTimephasedData, nullptr));
    EXPECT_TRUE(sheet->validateCommand(PLCommandId::ScrollEntryIntoView, nullptr));
    // Copying needs a resource row, and here only an assignment row is selected.
    EXPECT_FALSE(sheet->validateCommand(PLCommandId::Copy, nullptr));
    step([&] { sheet->performCommand(PLCommandId::ClearNotes); });
    EXPECT_TRUE(assignment->notes().isEmpty());
    EXPECT_EQ(ann->notes(), QStringLiteral("ann"));
    document.undoManager()->undo();
    EXPECT_EQ(assignment->notes(), QStringLiteral("note"));
    sheet->performCommand(PLCommandId::EntryRemoveTimephasedData);
    // Removing timephased data changes what an assignment holds, not which assignments exist, so
    // the layout has to stay as it was.
    EXPECT_EQ(rowNames(), kLayout);
}

} // namespace

namespace {

TEST_F(ResourceUsageSheet, PicturesGoToResourcesAndAssignmentsTogether)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("face.png"));
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(file));
    QStringList alerts;
    // Alerts are collected instead of shown, and the file question below is answered at once, so
    // the commands run to their end without a dialog. Both functions refer to locals of this test
    // and must not be called after it.
    sheet->showAlert = [&alerts](const QString& message) { alerts << message; };
    sheet->askForFile = [&file](PLSheetFileQuestion, std::function<void(const QString&)> done) { done(file); };
    const auto assignment = a->assignments().at(0);
    sheet->selectRowIndexes(PLIndexSet(1));
    ASSERT_TRUE(sheet->validateCommand(PLCommandId::EntryAssignImage, nullptr));
    step([&] { sheet->performCommand(PLCommandId::EntryAssignImage); });
    EXPECT_TRUE(assignment->image());
    // The picture belongs to the selected assignment row and is not passed on to Ann.
    EXPECT_FALSE(ann->image());
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char(';')).toStdString();
    EXPECT_TRUE(sheet->validateCommand(PLCommandId::EntrySaveImage, nullptr));

    // A file that holds no picture is refused with the project's message.
    const QString text = folder.filePath(QStringLiteral("notes.txt"));
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("no picture");
    notes.close();
    sheet->askForFile = [&text](PLSheetFileQuestion, std::function<void(const QString&)> done) { done(text); };
    sheet->selectRowIndexes(PLIndexSet(0));
    sheet->performCommand(PLCommandId::EntryAssignImage);
    EXPECT_FALSE(ann->image());
    // The list was still empty after the first picture, so this one alert comes from the text
    // file, and Ann was left without an image.
    EXPECT_EQ(alerts.size(), 1);
}

} // namespace

namespace {

// Flattens a menu into strings that can be compared: "-" for a separator, the selector for an
// action, with "+" appended for an alternate one, as in "paste:+". Actions without a selector are
// left out and so do not show up as gaps in a comparison.
QStringList selectorsOf(PLAlternateMenu* menu)
{
    QStringList selectors;
    for (QAction* action : menu->allActions()) {
        if (action->isSeparator()) {
            selectors << QStringLiteral("-");
            continue;
        }
        const QString selector = PLAlternateMenu::selectorOfAction(action);
        if (!selector.isEmpty())
            selectors << QStringLiteral("%1%2").arg(selector).arg(PLAlternateMenu::isAlternate(action) ? "+" : "");
    }
    return selectors;
}

TEST_F(ResourceUsageSheet, TheResourceSheetsMenuAndToolbarWithTimephasedAndGoToItems)
{
    PLAlternateMenu* menu = sheet->contextMenu();
    ASSERT_TRUE(menu);
    const QStringList selectors = selectorsOf(menu);
    // The resource sheet's items, then the usage items between the pictures and the row heights.
    const QStringList expected { QStringLiteral("entrySaveImage:"), QStringLiteral("-"),
        QStringLiteral("entryRemoveTimephasedData:"), QStringLiteral("-"), QStringLiteral("scrollEntryIntoView:"),
        QStringLiteral("-"), QStringLiteral("fitHeightsOfSelectedRows:") };
    const qsizetype at = selectors.indexOf(QStringLiteral("entrySaveImage:"));
    // indexOf gives -1 when the item is missing, and the slice taken from there would mean
    // nothing.
    ASSERT_GE(at, 0);
    // Compares one unbroken slice of seven entries, so an extra item or separator between them
    // fails the test, while the rest of the menu is free to change.
    EXPECT_EQ(selectors.mid(at, expected.size()), expected);
    for (const char* selector : { "copy:", "paste:+", "createNewCostResource:+",
             "editItem:", "editNotes:", "deleteItem:", "sortEntries:", "showSortSheet:", "formatView:" })
        EXPECT_TRUE(selectors.contains(QString::fromLatin1(selector))) << selector;

    // The buttons take their states from the selection when they are made.
    sheet->selectRowIndexes(PLIndexSet(4));
    // Made after row 4 was selected, because the go-to button has to be enabled by that selection
    // when setToolbarView creates it.
    PLMiniToolbarView toolbar;
    sheet->setToolbarView(&toolbar);
    QStringList buttons;
    PLMiniToolbarButton* goTo = nullptr;
    PLMiniToolbarButton* gear = nullptr;
    for (PLMiniToolbarButton* button : toolbar.findChildren<PLMiniToolbarButton*>()) {
        if (!button->objectName().isEmpty())
            buttons << button->objectName();
        if (button->objectName() == QStringLiteral("scrollEntryIntoView:"))
            goTo = button;
        // Overwritten on each pass, so it ends as the last button found, which is expected to be
        // the one that opens the sheet's context menu.
        gear = button;
    }
    EXPECT_EQ(
        buttons, (QStringList { QStringLiteral("scrollEntryIntoView:"), QStringLiteral("performFindPanelAction:") }));
    ASSERT_TRUE(gear);
    EXPECT_EQ(gear->popupMenu(), menu);
    // The go-to button scrolls the partner to the selected row.
    ASSERT_TRUE(goTo);
    TestTablePartner partner;
    sheet->setPartnerView(&partner);
    partner.calls.clear();
    ASSERT_TRUE(goTo->isEnabled());
    goTo->click();
    EXPECT_FALSE(partner.callsStartingWith(QStringLiteral("scrollEntry")).isEmpty())
        << partner.calls.join(u';').toStdString();
    // Partner and toolbar are locals that end before the sheet does, so both are detached.
    sheet->setPartnerView(nullptr);
    sheet->setToolbarView(nullptr);
}

} // namespace

namespace {

TEST_F(ResourceUsageSheet, EditNotesSortAndFindFollowTheResourceSheet)
{
    struct Case
    {
        const char* name;
        // An empty set means that nothing is selected, and the loop then calls unselectAll.
        PLIndexSet rows;
        PLCommandId command;
        bool enabled;
    };
    // Editing takes one or more rows, notes take exactly one, and sorting, finding and formatting
    // do not depend on a selection.
    const Case cases[] = {
        { "edit without a selection", PLIndexSet(), PLCommandId::EditItem, false },
        { "edit an assignment", PLIndexSet(1), PLCommandId::EditItem, true },
        { "edit two resources", PLIndexSet { 0, 3 }, PLCommandId::EditItem, true },
        { "notes of one assignment", PLIndexSet(2), PLCommandId::EditNotes, true },
        { "notes of two resources", PLIndexSet { 0, 3 }, PLCommandId::EditNotes, false },
        { "notes without a selection", PLIndexSet(), PLCommandId::EditNotes, false },
        { "sorting", PLIndexSet(), PLCommandId::SortEntries, true },
        { "the sort sheet", PLIndexSet(), PLCommandId::ShowSortSheet, true },
        { "finding", PLIndexSet(), PLCommandId::PerformFindPanelAction, true },
        { "the format window", PLIndexSet(), PLCommandId::FormatView, true },
        { "the format window from an assignment", PLIndexSet(1), PLCommandId::FormatView, true },
    };
    // The find button asks for the find bar (tag 1) of the scroll view around the sheet.
    PLScrollView scrollView;
    scrollView.setDocumentView(sheet.get());
    QObject findButton;
    findButton.setProperty("tag", 1);
    for (const Case& c : cases) {
        if (c.rows.isEmpty())
            sheet->unselectAll();
        else
            sheet->selectRowIndexes(c.rows);
        // Only the find command gets a sender, since it reads from the tag what is asked of it.
        // The others are validated without one.
        QObject* sender = c.command == PLCommandId::PerformFindPanelAction ? &findButton : nullptr;
        EXPECT_EQ(sheet->validateCommand(c.command, sender), c.enabled) << c.name;
    }

    // The sort items set the resource sheet's sort keys on the usage view's configuration.
    for (const auto& [tag, key] : { std::pair { 2, "PLResourceName|asc" }, std::pair { 0, "PLResourceId|asc" },
             std::pair { 3, "PLResourceCost|asc" } }) {
        QObject item;
        item.setProperty("tag", tag);
        sheet->performCommand(PLCommandId::SortEntries, &item);
        // The whole list is compared, so each sort has to replace the key of the one before and
        // not add to it.
        EXPECT_EQ(config->orderByColumnNames(), QStringList { QString::fromLatin1(key) }) << tag;
    }

    // Format View opens the format window that the sheets share.
    sheet->performCommand(PLCommandId::FormatView, nullptr);
    // Lets pending events run before the window's visibility is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(PLFormatViewController::isSharedControllerVisible());
    EXPECT_EQ(sheet->beeps, 0);
    // As the document's window does when it closes: the shared window lets go of the document.
    PLFormatViewController::documentWindowWillClose(&document);
    QCoreApplication::processEvents();

    // While a cell is edited, finding stays enabled, deleting is the editor's, and the entry's notes end the
    // edit when they open.
    sheet->selectRowIndexes(PLIndexSet(0));
    sheet->startEditAtRow(0);
    ASSERT_TRUE(sheet->isEditing());
    EXPECT_TRUE(sheet->validateCommand(PLCommandId::PerformFindPanelAction, &findButton));
    // Row 0 is a resource row, for which deleting is otherwise enabled. The refusal comes from the
    // cell being edited.
    EXPECT_FALSE(sheet->validateCommand(PLCommandId::DeleteItem, nullptr));
    EXPECT_TRUE(sheet->validateCommand(PLCommandId::EditNotes, nullptr));
    sheet->abortEditing();
    // The fixture owns the sheet.
    sheet->setParent(nullptr);
}

} // namespace

namespace {

// Each card ends with its own line break, so several can be joined into one text, as the test with
// two contacts does.
QString contactCard(const QString& name)
{
    return QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:%1\r\nEND:VCARD\r\n").arg(name);
}

TEST_F(ResourceUsageSheet, DroppedContactsBecomeResourcesBeforeTheNextResource)
{
    struct Case
    {
        const char* name;
        QStringList cards;
        uint64_t row;
        // The row to which acceptDropWithType must move the drop. An assignment row moves on to
        // the next resource, so 2 becomes 3. A resource row such as 5 stays, and so does 6, one
        // past the last row, which means appending.
        uint64_t markRow;
        QStringList expected;
        // Whether the kept warning has to name Bob, the contact left out because the project has
        // him already.
        bool warned;
    };
    const QString dee = QStringLiteral("Dee");
    const Case cases[] = {
        { "on an assignment of Ann: before Bob", { dee }, 2, 3,
            { QStringLiteral("Ann"), dee, QStringLiteral("Bob"), QStringLiteral("Cid") }, false },
        { "on Cid: before Cid", { dee }, 5, 5,
            { QStringLiteral("Ann"), QStringLiteral("Bob"), dee, QStringLiteral("Cid") }, false },
        { "on the first empty row: appended", { dee }, 6, 6,
            { QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cid"), dee }, false },
        // With the scheduling messages off, a contact the project has already is left out and the warning kept.
        { "a known contact", { QStringLiteral("Bob"), dee }, 1, 3,
            { QStringLiteral("Ann"), dee, QStringLiteral("Bob"), QStringLiteral("Cid") }, true },
    };
    project.setShowSchedulingMessages(false);
    for (const Case& c : cases) {
        // Cleared for each case, so a warning left by an earlier one cannot be taken for this
        // one's.
        project.setLastWarningMessage(QString());
        QMimeData data;
        QString text;
        for (const QString& name : c.cards)
            text += contactCard(name);
        data.setData(QStringLiteral("text/vcard"), text.toUtf8());
        Qt::DropAction operation = Qt::MoveAction;
        uint64_t row = c.row;
        ASSERT_EQ(sheet->acceptDropWithType(QStringLiteral("text/vcard"), &data, &operation, &row), 2) << c.name;
        EXPECT_EQ(row, c.markRow) << c.name;
        // The drag offers a move, but the sheet has to turn it into a copy, because the contact
        // stays where it came from.
        EXPECT_EQ(operation, Qt::CopyAction) << c.name;
        step([&] { EXPECT_TRUE(sheet->performDropWithType(QStringLiteral("text/vcard"), &data, operation, row)); });
        EXPECT_EQ(resourceNames(), c.expected) << c.name;
        EXPECT_EQ(project.lastWarningMessage().contains(QStringLiteral("Bob")), c.warned) << c.name;
        // The new resource is selected.
        const PLIndexSet selected = sheet->selectedEntries();
        // Also holds for the case with two cards: Bob is left out, so Dee is the only new resource
        // to select.
        ASSERT_EQ(selected.count(), 1u) << c.name;
        EXPECT_EQ(static_cast<PLResource*>(sheet->entryAtIndex(selected.firstIndex()))->name(), dee) << c.name;
        document.undoManager()->undo();
        sheet->reloadData();
        EXPECT_EQ(rowNames(), kLayout) << c.name;
    }
}

} // namespace

namespace {

TEST_F(ResourceUsageSheet, PastedCellValuesGoToTheEntriesOfTheirRows)
{
    // Builds one pasteboard record from pairs of column identifier and text. A record holds the
    // values for one target entry, so a payload with two records fills two rows.
    const auto recordOf = [](const QList<std::pair<QString, QString>>& values) {
        auto record = std::make_shared<PLEntryPasteboardData>();
        record->setEntryType(PLEntryType::Resource);
        for (const auto& [identifier, text] : values) {
            auto value = std::make_shared<PLColumnPasteboardData>();
            value->setColumnIdentifier(identifier);
            value->setValue(text);
            record->columnData().append(value);
        }
        return record;
    };
    const QString group = QStringLiteral("PLResourceGroup");
    const QString notes = QStringLiteral("PLResourceNotes");
    const QString name = QStringLiteral("PLResourceName");
    sheet->clipboard.setData(PLGridCellValuesPBoardType,
        PLEntryPasteboardData::archivedPayload({ recordOf({ { group, QStringLiteral("Site") } }) }));

    // Values copied from tasks do not paste here.
    controller.cutedOrCopyedItems() = { a };
    sheet->selectRowIndexes(PLIndexSet(0));
    EXPECT_FALSE(sheet->validateCommand(PLCommandId::Paste, nullptr));
    controller.cutedOrCopyedItems() = { cid };

    // Finds Ann's assignment by its task and not by its position. The result is null if she does
    // not work on the task, and the callers below use it unchecked, so both assignments have to
    // exist after each paste.
    const auto annOn = [&](const std::shared_ptr<PLTask>& task) {
        for (const auto& assignment : ann->assignments()) {
            if (assignment->task() == task.get())
                return assignment;
        }
        return std::shared_ptr<PLAssignment>();
    };
    struct Case
    {
        const char* name;
        PLEntryPasteboardData::Payload records;
        PLIndexSet rows;
        int64_t tag;
        /// Group and notes of each visible resource, then the notes of Ann's assignments to A and C.
        QStringList values;
        // An empty string marks the row of a new resource, whose generated name is not known
        // beforehand.
        QStringList layout;
    };
    const QStringList site { QStringLiteral("Site"), QStringLiteral("Keys") };
    const auto siteRecord = recordOf({ { group, site[0] }, { notes, site[1] }, { name, QStringLiteral("Zed") } });
    // With three resources the values are eight strings: 0 to 5 are group and notes of Ann, Bob
    // and Cid, 6 and 7 the notes of Ann on A and on C. In the third case "one" at 6 is therefore
    // Ann on A and "two" at 3 is Bob's notes. The last case adds a resource and has ten strings,
    // with the new one's group at 2.
    const Case cases[] = {
        // An assignment row takes the values itself; a resource's group is not an assignment's, and its name
        // cell stands for the task, which the paste leaves alone.
        { "an assignment of Ann", { siteRecord }, PLIndexSet(2), 0,
            { {}, {}, {}, {}, {}, {}, {}, QStringLiteral("Keys") }, kLayout },
        { "Ann and Bob", { recordOf({ { group, site[0] }, { notes, site[1] } }) }, PLIndexSet { 0, 3 }, 0,
            { site[0], site[1], site[0], site[1], {}, {}, {}, {} }, kLayout },
        // Two records from an assignment row: the second skips the selected assignment row after it and goes
        // to the next selected resource row.
        { "two records from an assignment row",
            { recordOf({ { notes, QStringLiteral("one") } }), recordOf({ { notes, QStringLiteral("two") } }) },
            PLIndexSet { 1, 2, 3 }, 0, { {}, {}, {}, QStringLiteral("two"), {}, {}, QStringLiteral("one"), {} },
            kLayout },
        // Below an assignment row: a new work resource right after its resource.
        { "below an assignment of Ann", { recordOf({ { group, site[0] } }) }, PLIndexSet(1), 1,
            { {}, {}, site[0], {}, {}, {}, {}, {}, {}, {} },
            { QStringLiteral("Ann"), QStringLiteral("-A"), QStringLiteral("-C"), QString(), QStringLiteral("Bob"),
                QStringLiteral("-A"), QStringLiteral("Cid") } },
    };
    for (const Case& test : cases) {
        sheet->clipboard.setData(PLGridCellValuesPBoardType, PLEntryPasteboardData::archivedPayload(test.records));
        sheet->selectRowIndexes(test.rows);
        ASSERT_TRUE(sheet->validateCommand(PLCommandId::Paste, nullptr)) << test.name;
        QObject sender;
        sender.setProperty("tag", qlonglong(test.tag));
        // Not wrapped in step(): the paste has to form a single undo step by itself, which the one
        // undo() below then checks.
        sheet->performCommand(PLCommandId::Paste, &sender);
        QStringList values;
        for (const auto& resource : project.visibleResources())
            values << resource->group() << resource->notes();
        values << annOn(a)->notes() << annOn(c)->notes();
        // An empty QString equals a null one, so the {} entries match values that were never set
        // as well as empty ones.
        EXPECT_EQ(values, test.values) << test.name;
        QStringList layout = rowNames();
        // The new resource's generated name is not the point.
        for (QString& row : layout) {
            // A generated name is not in the expected layout and becomes the empty string that
            // stands for it. In the other cases an unexpected name is cleared too, and then fails
            // against a layout without empty rows.
            if (!test.layout.contains(row))
                row.clear();
        }
        EXPECT_EQ(layout, test.layout) << test.name;
        EXPECT_FALSE(project.isMultipleResources()) << test.name;
        // One undo step takes the whole paste back.
        document.undoManager()->undo();
        sheet->reloadData();
        EXPECT_EQ(rowNames(), kLayout) << test.name;
        EXPECT_TRUE(ann->group().isEmpty() && bob->group().isEmpty() && annOn(c)->notes().isEmpty()) << test.name;
    }
    EXPECT_EQ(sheet->beeps, 0);
    controller.cutedOrCopyedItems().clear();
}

TEST_F(ResourceUsageSheet, TextOfOtherProgramsGoesToResourcesSkippingAssignmentRows)
{
    QMimeData text;
    text.setData(PLRowDrop::TabularTextKind, QByteArrayLiteral("Gus\nHanna"));
    Qt::DropAction operation = Qt::CopyAction;
    uint64_t row = 1;
    // Without the resource paste sheet text is no drop and no paste.
    EXPECT_EQ(sheet->acceptDropWithType(PLRowDrop::TabularTextKind, &text, &operation, &row), 0);
    sheet->clipboard.setText(QStringLiteral("Gus"));
    sheet->selectRowIndexes(PLIndexSet(2));
    EXPECT_FALSE(sheet->validateCommand(PLCommandId::Paste, nullptr));

    // Keeps the text the sheet hands over instead of opening a dialog, so a test can tell which
    // text, dropped or from the clipboard, arrived.
    QString sheetText;
    sheet->runResourcePasteSheet
        = [&sheetText](const QString& given, PLResourceAssignmentsView&) { sheetText = given; };
    // A drop on an assignment row pastes from the next resource on.
    row = 1;
    EXPECT_EQ(sheet->acceptDropWithType(PLRowDrop::TabularTextKind, &text, &operation, &row), 1);
    EXPECT_EQ(row, 3u);
    EXPECT_EQ(operation, Qt::MoveAction);
    // Passes the original row 1 and not the corrected 3. The drop target checked below is 3 all
    // the same, so performDropWithType finds the next resource by itself.
    EXPECT_TRUE(sheet->performDropWithType(PLRowDrop::TabularTextKind, &text, operation, 1));
    EXPECT_EQ(sheetText, QStringLiteral("Gus\nHanna"));
    EXPECT_EQ(sheet->currentDragTargetRowIndex(), 3u);
    // A paste of the clipboard's text pastes at the selection.
    ASSERT_TRUE(sheet->validateCommand(PLCommandId::Paste, nullptr));
    sheet->performCommand(PLCommandId::Paste);
    EXPECT_EQ(sheetText, QStringLiteral("Gus"));
    // The paste has to clear the target row left by the drop. Otherwise the text would still be
    // tied to row 3 and not to the selection.
    EXPECT_EQ(sheet->currentDragTargetRowIndex(), PLNotFound);

    // The sheet calls back with its mapping: with an assignment row of Ann selected, the lines go to Ann, Bob
    // and Cid, skipping the assignment rows between them, and the fourth to a new work resource.
    const QVariantMap options { { QStringLiteral("TextDelimiter"), QStringLiteral("\t") },
        { QStringLiteral("FieldMappings"), QStringList { QStringLiteral("PLResourceName") } } };
    // One mapped column means that each line is just a name. Four lines meet three resources: Gus,
    // Hanna and Ida rename rows 0, 3 and 5, and Jo becomes the new row 6. The call stands outside
    // step(), so the paste has to group its renames and the new resource into one undo step
    // itself.
    sheet->peformPasteOfTabularData(QStringLiteral("Gus\nHanna\nIda\nJo"), options);
    EXPECT_EQ(rowNames(),
        (QStringList { QStringLiteral("Gus"), QStringLiteral("-A"), QStringLiteral("-C"), QStringLiteral("Hanna"),
            QStringLiteral("-A"), QStringLiteral("Ida"), QStringLiteral("Jo") }));
    EXPECT_EQ(project.visibleResources().at(3)->type(), PLResourceType::Work);
    EXPECT_FALSE(project.isMultipleResources());
    // One undo step takes all back.
    document.undoManager()->undo();
    sheet->reloadData();
    EXPECT_EQ(rowNames(), kLayout);
}

} // namespace
