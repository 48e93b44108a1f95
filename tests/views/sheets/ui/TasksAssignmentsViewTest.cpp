/*
 * Exercises the task usage sheet on a small project whose assignments are listed as rows beneath
 * their tasks, so a sheet row and a project row are different numbers: B is sheet row 4 but
 * project row 2. The fixture builds the project, empties the undo stack, sets the view
 * configuration and only then creates the sheet. Tests select rows or cells, run a command, paste
 * or drop, usually call settle() to bring the rows up to date, and compare names and model state,
 * often again after an undo. Copied and dragged items sit in the document controller, while pastes
 * read their data from the sheet's own QMimeData.
 */
#include "SmallOutline.h"
#include "dialogs/ui/PLReplaceResourceAssignmentSheetController.h"
#include "document/ui/PLDocumentController.h"
#include "foundation/PLImage.h"
#include "grid/PLRowDrop.h"
#include "grid/columns/PLGridAssignmentColumns.h"
#include "model/assignments/PLAssignment.h"
#include "model/exchange/PLColumnPasteboardData.h"
#include "model/exchange/PLEntryPasteboardData.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/resources/PLResource.h"
#include "model/timephased/PLUsageDetailIdentifiers.h"
#include "platform/PLUndoManager.h"
#include "shell/ui/PLContentClientView.h"
#include "support/NotificationRecorder.h"
#include "support/TestTableSheet.h"
#include "viewconfig/PLUsageViewDisplayConfig.h"
#include "views/sheets/ui/PLTasksAssignmentsView.h"

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

/// A host that records which inspector the sheet asks for.
class InspectorHost : public PLContentViewInterface
{
public:
    void setActiveView(PLContentClientView*) override { }
    void selectionDidChange(PLContentClientView*) override { }
    void showInspectorForEntryType(const QString& type) override { inspectors << type; }
    // Requests are kept in call order and compared as a whole list, so an extra or repeated
    // request fails the test as well as a missing one.
    QStringList inspectors;
};

/// The task usage sheet on the project's task usage view at 100 %, with a hand on its clipboard.
class UsageSheet : public PLTasksAssignmentsView
{
public:
    // A null config leaves the sheet without a view configuration, so a test can attach a partner
    // first and call setDisplayConfig() later.
    UsageSheet(PLDocumentInterface* document, PLUsageViewDisplayConfig* config)
        : PLTasksAssignmentsView(document)
    {
        // The hooks replace the outside world: pastes read the member below instead of the system
        // clipboard, no modifier key counts as held, and beeps are counted so that a test can
        // require none.
        clipboardData = [this] { return &clipboard; };
        heldModifiers = [] { return Qt::KeyboardModifiers(); };
        beepSound = [this] { ++beeps; };
        resize(800, 400);
        if (config)
            setDisplayConfig(config);
    }
    /// Selects cells of the first column in the rows, as clicks would.
    void selectCellRows(const PLIndexSet& rows)
    {
        // A cell is numbered row * columnCount() + column, so the product alone is column 0. With
        // 5 columns, row 3 would give cell 15.
        PLIndexSet cells;
        for (uint64_t row : rows.indexes())
            cells.add(row * columnCount());
        // Row and column selections are emptied first, since this writes the selection members
        // directly and an earlier selectRows() would otherwise remain mixed in with the cells.
        m_selectedRows = PLIndexSet();
        m_selectedCols = PLIndexSet();
        m_selectedCells = cells;
        // The selected entries are derived from the cells before the rebuild is announced; in the
        // other order, code reacting to it would still see the old entries.
        updateSelectedEntries();
        selectionDidRebuild();
    }

    // The sheet holds a pointer to this object through its hook, so a test fills it in place with
    // setData(). Setting another format leaves earlier ones in it.
    QMimeData clipboard;
    int beeps = 0;
};

/// 0 project, 1 S [2 A, 3 B], 4 C, with A assigned to Ann and Bob and C to Ann; the usage sheet shows the
/// visible tasks without the summary row: S, A, Ann, Bob, B, C, Ann.
class TaskUsageSheet : public ::testing::Test
{
protected:
    // Runs after the members are constructed, so the outline's tasks already exist when resources
    // are assigned to them. The sheet is created last and reloaded once, giving the tests rows
    // that match the finished project.
    void SetUp() override
    {
        project.setNotify(true);
        ann = appendResource(project, QStringLiteral("Ann"), PLResourceType::Work);
        bob = appendResource(project, QStringLiteral("Bob"), PLResourceType::Work);
        project.assignResourcesToTasks({ QStringLiteral("Ann"), QStringLiteral("Bob") }, { a });
        project.assignResourcesToTasks({ QStringLiteral("Ann") }, { c });
        rebuildProject(project);
        // Assigning resources may have recorded actions; with the stack emptied, an undo() in a
        // test can reach only what that test did.
        document.undoManager()->removeAllActions();
        config = std::dynamic_pointer_cast<PLUsageViewDisplayConfig>(
            project.displayConfigForViewWithName(QStringLiteral("PLTaskUsage")));
        // A fatal failure in SetUp keeps the test body from running, so tests can use config and
        // sheet without checking them.
        ASSERT_TRUE(config);
        // Undo registration is off while the view settings are prepared and on again afterwards,
        // so the setup adds no undo steps but configuration changes made by a test may.
        config->setRegisterUndo(false);
        config->setCurrentTableName(QStringLiteral("TaskUsageTableEntryColumns"));
        config->setScaleFactor(1.0);
        // With the project summary hidden, S is row 0 and the row numbers written into the tests
        // hold. Showing it would shift them by one.
        config->setShowsProjectSummary(false);
        config->setRegisterUndo(true);
        // An empty remembered selection keeps the new sheet from starting with rows selected.
        project.setSelectedTaskIndexes({});
        sheet = std::make_unique<UsageSheet>(&document, config.get());
        sheet->reloadData();
    }
    // Gives the row in the sheet, assignment rows included. Look it up again after an insertion or
    // deletion, since rows below the change move.
    uint64_t rowOf(const PLEntry* entry) const { return sheet->rowIndexForEntry(entry); }
    // Reads the rows from the sheet rather than the project, so a sheet that was not reloaded
    // shows its old rows here. An assignment gets a leading "-" and its resource's name: "-Ann" is
    // a row of Ann's, "Ann" would be a task.
    QStringList rowNames() const
    {
        QStringList names;
        for (uint64_t row = 0; row < sheet->entryCount(); ++row) {
            const PLEntry* entry = sheet->entryAtIndex(row);
            // Entry rows are either assignments or tasks, so whatever fails this cast is treated
            // as a task without a further check.
            if (const auto* assignment = dynamic_cast<const PLAssignment*>(entry))
                names << QStringLiteral("-") + assignment->resource()->name();
            else
                names << static_cast<const PLTask*>(entry)->name();
        }
        return names;
    }
    void selectRows(const PLIndexSet& rows) { sheet->selectRowIndexes(rows); }
    // Delivers posted events first and reloads afterwards, so that changes made by those events
    // are in the rows too. Call it after a command or undo before using row numbers or rowNames().
    void settle()
    {
        QCoreApplication::processEvents();
        sheet->reloadData();
    }
    // Groups what the change records into one undo step, so a single undo() takes all of it back.
    // An exception or early exit from the change would leave the group open.
    void step(const std::function<void()>& change)
    {
        document.undoManager()->beginUndoGrouping();
        change();
        document.undoManager()->endUndoGrouping();
    }
    // The index follows the task's assignment list: for A, 0 is Ann and 1 is Bob. It must be in
    // range, because QList::at() does not tolerate a bad index.
    std::shared_ptr<PLAssignment> assignmentOf(const std::shared_ptr<PLTask>& task, int i) const
    {
        return task->assignments().at(i);
    }

    // Declaration order matters here. The outline needs the document, the task pointers are copied
    // from the outline, and the sheet comes last so that it is destroyed before the config and
    // document it was given plain pointers to.
    PLDocumentController controller;
    PLDocument document;
    PLProject& project = *document.project();
    SmallOutline outline { document, false };
    std::shared_ptr<PLTask> s = outline.s, a = outline.a, b = outline.b, c = outline.c;
    std::shared_ptr<PLResource> ann, bob;
    std::shared_ptr<PLUsageViewDisplayConfig> config;
    std::unique_ptr<UsageSheet> sheet;
};

// The untouched rows, 0 to 6, which tests compare against after an undo or after an edit that must
// not move anything.
const QStringList kLayout { QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("-Ann"), QStringLiteral("-Bob"),
    QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("-Ann") };

TEST_F(TaskUsageSheet, RowsFollowTheAssignmentsSwitchButNotTheDetailLines)
{
    EXPECT_EQ(rowNames(), kLayout);
    // The 7 entry rows are followed by 100 empty ones. Hiding the three assignments leaves 4
    // entries and 104 rows.
    EXPECT_EQ(sheet->rowCount(), 107u);
    // These calls convert between the two numberings: sheet row 4 is B, the third task shown and
    // so index 2, whereas row 2 is an assignment and has no task index. From an assignment row,
    // the neighbouring tasks come back as sheet rows: 4 for B below, 1 for A above.
    EXPECT_EQ(sheet->taskRowIndexForTaskAtRow(4), 2u);
    EXPECT_EQ(sheet->taskRowIndexForTaskAtRow(2), PLNotFound);
    EXPECT_EQ(sheet->nextTaskIndexForAssignmentAtRow(2), 4u);
    EXPECT_EQ(sheet->priorTaskRowIndexForAssignmentAtRow(3), 1u);
    EXPECT_EQ(sheet->rowForTask(c.get()), 5u);

    TestTablePartner partner;
    sheet->setPartnerView(&partner);
    // Drops whatever attaching the partner recorded, so that the first and last calls checked
    // below belong to the reload.
    partner.calls.clear();
    // The switch alone must reload the rows; neither settle() nor reloadData() is called before
    // the names are read.
    config->setShowAssignments(false);
    EXPECT_FALSE(sheet->showAssignments());
    EXPECT_EQ(rowNames(),
        (QStringList { QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") }));
    // The partner hears of the reload: the default height, the task count, every row, the end.
    ASSERT_FALSE(partner.calls.isEmpty());
    // willReload carries the number of tasks, 4, while processRow also runs for the empty rows, 0
    // to 103. The last one lacks the word "entry" because no entry stands there.
    EXPECT_EQ(partner.callsStartingWith(QStringLiteral("willReload")), QStringList { QStringLiteral("willReload 4") });
    EXPECT_EQ(partner.callsStartingWith(QStringLiteral("processRow")).size(), 104);
    EXPECT_EQ(partner.callsStartingWith(QStringLiteral("processRow")).first(), QStringLiteral("processRow 0 entry"));
    EXPECT_EQ(partner.callsStartingWith(QStringLiteral("processRow")).last(), QStringLiteral("processRow 103 "));
    EXPECT_TRUE(partner.calls.first().startsWith(QStringLiteral("scaledDefaultRowHeight")));
    EXPECT_EQ(partner.calls.last(), QStringLiteral("didReload"));

    partner.calls.clear();
    // A detail column adds lines within the rows but no rows, so the partner must not be told of a
    // reload.
    config->addDetailColumn(PLGridAssignmentColumns::detailUsageColumns().value(PLUsageDetailCost));
    EXPECT_TRUE(partner.callsStartingWith(QStringLiteral("willReload")).isEmpty());
    config->setShowAssignments(true);
    EXPECT_EQ(rowNames(), kLayout);
    // The partner is local to the test and is destroyed before the fixture's sheet, so it has to
    // be detached here.
    sheet->setPartnerView(nullptr);
}

TEST_F(TaskUsageSheet, SelectionsKeepTheKindOfTheirFirstRow)
{
    // Row 1 is a task and comes first, so the selected entries keep only tasks, while
    // allSelectedEntries() still reports both rows.
    selectRows(PLIndexSet { 1, 2 });
    EXPECT_EQ(sheet->selectedEntries(), PLIndexSet(1));
    EXPECT_EQ(sheet->allSelectedEntries(), (PLIndexSet { 1, 2 }));
    EXPECT_EQ(sheet->selectedTasksIndexes(), PLIndexSet(1));
    EXPECT_EQ(sheet->selectedAssignmentsIndexes(), PLIndexSet(2));
    EXPECT_EQ(sheet->selectedTasksRowIndexes(), PLIndexSet(1));

    // Row 3 is an assignment, so now B in row 4 drops out of the selected entries. B still appears
    // in selectedTasksRowIndexes(), as task index 2 rather than sheet row 4.
    selectRows(PLIndexSet { 3, 4, 6 });
    EXPECT_EQ(sheet->selectedEntries(), (PLIndexSet { 3, 6 }));
    EXPECT_EQ(sheet->selectedTasksRowIndexes(), PLIndexSet(2));
    ASSERT_EQ(sheet->selectedAssignmentsArray().size(), 2);
    EXPECT_EQ(sheet->selectedAssignmentsArray().at(1), assignmentOf(c, 0));
    // Only A's ID is expected, the task of the first selected assignment, although B and an
    // assignment of C are selected too.
    EXPECT_EQ(sheet->selectedTaskIDs(), PLIndexSet(uint64_t(a->ID())));

    // Cells count their rows once, empty rows not at all.
    sheet->selectCellRows(PLIndexSet { 5, 6, 20 });
    // Row 20 lies beyond the 7 entries and is dropped.
    EXPECT_EQ(sheet->allSelectedEntries(), (PLIndexSet { 5, 6 }));
    EXPECT_EQ(sheet->selectedEntries(), PLIndexSet(5));
}

TEST_F(TaskUsageSheet, DeletingRemovesTasksFirstElseAssignmentsTaskByTask)
{
    // Holding the pointer lets the end of the test check that undo restores this very object in
    // its old place, not an equal copy.
    const std::shared_ptr<PLAssignment> bobOfA = assignmentOf(a, 1);
    // A mixed selection: Bob's assignment to A in row 3 and task C in row 5. Tasks win even though
    // the assignment comes first, the reverse of how selectedEntries() picks its kind.
    selectRows(PLIndexSet { 3, 5 });
    step([&] { sheet->performCommand(PLCommandId::DeleteItem); });
    settle();
    // The task goes with its assignment; the assignment of the other task stays.
    EXPECT_EQ(project.rowForTask(c.get()), PLNotFound);
    EXPECT_EQ(a->assignments().size(), 2);
    document.undoManager()->undo();
    settle();
    EXPECT_EQ(rowNames(), kLayout);

    // With assignments only, both go although they belong to different tasks: A keeps Ann, C keeps
    // none.
    selectRows(PLIndexSet { 3, 6 });
    step([&] { sheet->performCommand(PLCommandId::DeleteItem); });
    settle();
    EXPECT_EQ(a->assignments().size(), 1);
    EXPECT_TRUE(c->assignments().isEmpty());
    EXPECT_EQ(rowNames(),
        (QStringList { QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("-Ann"), QStringLiteral("B"),
            QStringLiteral("C") }));
    // One step takes both back.
    document.undoManager()->undo();
    settle();
    EXPECT_EQ(rowNames(), kLayout);
    EXPECT_EQ(assignmentOf(a, 1), bobOfA);
}

TEST_F(TaskUsageSheet, CommandRulesOfTaskAndAssignmentRows)
{
    struct Case
    {
        PLCommandId command;
        bool onAssignment;
        bool onTask;
    };
    // Columns are the command, whether it is allowed on an assignment row, and whether it is
    // allowed on a task row. Cut is refused on both.
    const Case cases[] = {
        { PLCommandId::TaskReplaceResource, true, true },
        { PLCommandId::EditNotes, true, true },
        { PLCommandId::GotoEntry, true, true },
        { PLCommandId::TaskAssignResources, false, true },
        { PLCommandId::TaskClear, false, true },
        { PLCommandId::TaskSplit, false, true },
        { PLCommandId::EntryRemoveTimephasedData, true, true },
        { PLCommandId::EntryAssignImage, true, true },
        { PLCommandId::TasksMoveForwardOneDay, false, true },
        { PLCommandId::Copy, false, true },
        { PLCommandId::Cut, false, false },
    };
    // The loop variable hides the fixture's task C, so c means the table row inside this loop.
    for (const Case& c : cases) {
        for (const bool onAssignment : { true, false }) {
            selectRows(PLIndexSet(onAssignment ? 2 : 1));
            // Reset on each pass, so the check below shows that the rule itself settled the
            // command; a false result alone could not tell a refusal from a rule that does not
            // cover the command.
            bool decided = false;
            EXPECT_EQ(sheet->usageRuleAllows(c.command, &decided), onAssignment ? c.onAssignment : c.onTask)
                << QString(PLCommands::spelling(c.command)).toStdString()
                << (onAssignment ? " on an assignment" : " on a task");
            EXPECT_TRUE(decided);
        }
    }
    // A summary's assignments keep their timephased values.
    selectRows(PLIndexSet(0));
    bool decided = false;
    EXPECT_FALSE(sheet->usageRuleAllows(PLCommandId::EntryRemoveTimephasedData, &decided));
    // The go-to of the usage sheet is its own command; the chart's is not offered.
    selectRows(PLIndexSet(2));
    EXPECT_TRUE(sheet->validateCommand(PLCommandId::GotoEntry, nullptr));
    EXPECT_FALSE(sheet->validateCommand(PLCommandId::TaskGotoTask, nullptr));
}

// Replace Resource is offered on an assignment row (the chart beside the sheet selects one with a right click):
// it opens the sheet for that assignment, not nothing.
TEST_F(TaskUsageSheet, ReplaceResourceOnAnAssignmentRowOpensItsSheet)
{
    // Gives the project a resource that is not yet on A, whose assignments are Ann and Bob.
    appendResource(project, QStringLiteral("Cid"), PLResourceType::Work);
    selectRows(PLIndexSet(rowOf(assignmentOf(a, 1).get())));
    ASSERT_TRUE(sheet->validateCommand(PLCommandId::TaskReplaceResource, nullptr));
    sheet->performCommand(PLCommandId::TaskReplaceResource, nullptr);
    auto* replace = sheet->findChild<PLReplaceResourceAssignmentSheetController*>();
    ASSERT_NE(replace, nullptr) << "no sheet opened";
    // The box must start on the resource of the selected row, Bob in row 3, not on A's first
    // assignment.
    EXPECT_EQ(replace->replaceBox()->currentText(), QStringLiteral("Bob"));
    replace->cancelSheet();
}

TEST_F(TaskUsageSheet, AnEditKeepsDeletingForTheEditorAndDoubleClicksOpenTheEntrysInspector)
{
    sheet->startEditAtRow(1);
    ASSERT_TRUE(sheet->isEditing());
    EXPECT_TRUE(sheet->validateCommand(PLCommandId::Copy, nullptr));
    // Deleting is the editor's; the other commands end the edit when they run.
    EXPECT_FALSE(sheet->validateCommand(PLCommandId::DeleteItem, nullptr));
    EXPECT_TRUE(sheet->validateCommand(PLCommandId::CreateNewTask, nullptr));
    // Ends the edit without committing it, after which creating a task must still be allowed.
    sheet->abortEditing();
    EXPECT_TRUE(sheet->validateCommand(PLCommandId::CreateNewTask, nullptr));

    InspectorHost host;
    sheet->setContentView(&host);
    // Rows 1 and 2 are a task and an assignment; the third is row 10, past the 7 entries, and must
    // ask for no inspector. Hence three double clicks but two recorded names.
    for (const uint64_t row : { uint64_t(1), uint64_t(2), sheet->entryCount() + 3 })
        sheet->doubleClickedRow(row);
    EXPECT_EQ(host.inspectors, (QStringList { QStringLiteral("PLTask"), QStringLiteral("PLAssignment") }));
    sheet->setContentView(nullptr);
}

TEST_F(TaskUsageSheet, NotesOfTasksAndAssignmentsClearAsOneStep)
{
    a->setNotes(QStringLiteral("task"));
    assignmentOf(c, 0)->setNotes(QStringLiteral("assignment"));
    selectRows(PLIndexSet { 1, 6 });
    // Replaces the row selection with first-column cells in the same rows, so the command runs on
    // a cell selection that covers a task and an assignment.
    sheet->selectCellRows(PLIndexSet { 1, 6 });
    // Created after the notes are set, so it counts only what clearing them posts.
    NotificationRecorder recorder { PLAssignmentDidChange, &document };
    step([&] { sheet->performCommand(PLCommandId::ClearNotes); });
    // Both kinds of the selected rows are cleared, and the views hear of it once.
    EXPECT_TRUE(a->notes().isEmpty());
    EXPECT_TRUE(assignmentOf(c, 0)->notes().isEmpty());
    EXPECT_EQ(recorder.count(), 1);
    document.undoManager()->undo();
    EXPECT_EQ(a->notes(), QStringLiteral("task"));
    EXPECT_EQ(assignmentOf(c, 0)->notes(), QStringLiteral("assignment"));
}

TEST_F(TaskUsageSheet, CopyWritesTaskRowsOnlyWithThePartnersValues)
{
    TestTablePartner partner;
    sheet->setPartnerView(&partner);
    sheet->reloadData();
    // The rows are an assignment of A, task B and an assignment of C. Only B may be copied,
    // although the first selected row is an assignment.
    selectRows(PLIndexSet { 2, 4, 6 });
    sheet->copyRows();
    // Copying is checked on the application's clipboard, not on the sheet's own QMimeData, which
    // serves the pastes.
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    EXPECT_EQ(QString::fromUtf8(copied->data(PLTaskPBoardType)), b->pasteboardIdentifier());
    // The assignment row first: no line break before the task's line; the partner's (empty) values after a tab.
    const QString text = copied->text();
    EXPECT_FALSE(text.startsWith(QLatin1Char('\n')));
    EXPECT_EQ(text.count(QLatin1Char('\n')), 0);
    EXPECT_TRUE(text.endsWith(QLatin1Char('\t')));
    // The controller must hold the task object as well as the identifier written to the clipboard,
    // since a later paste uses both.
    ASSERT_EQ(controller.cutedOrCopyedItems().size(), 1);
    EXPECT_EQ(controller.cutedOrCopyedItems().first(), b);
    sheet->setPartnerView(nullptr);
}

TEST_F(TaskUsageSheet, CopiedTasksPasteTwiceBeforeTheNextTask)
{
    // Stands in for a copy of C: the controller supplies the task and the clipboard its
    // identifier, so the test does not depend on copyRows().
    controller.cutedOrCopyedItems() = { c };
    sheet->clipboard.setData(PLTaskPBoardType, c->pasteboardIdentifier().toUtf8());
    // The selection is B's assignment-free row: the copy goes before B, twice.
    selectRows(PLIndexSet(4));
    EXPECT_TRUE(sheet->validateCommand(PLCommandId::Paste, nullptr));
    sheet->performCommand(PLCommandId::Paste);
    settle();
    // The first paste put C and its assignment above B, moving B from row 4 to row 6, so its row
    // is looked up again.
    selectRows(PLIndexSet(rowOf(b.get())));
    EXPECT_TRUE(sheet->validateCommand(PLCommandId::Paste, nullptr));
    sheet->performCommand(PLCommandId::Paste);
    settle();
    EXPECT_EQ(sheet->beeps, 0);
    EXPECT_EQ(rowNames(),
        (QStringList { QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("-Ann"), QStringLiteral("-Bob"),
            QStringLiteral("C"), QStringLiteral("-Ann"), QStringLiteral("C"), QStringLiteral("-Ann"),
            QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("-Ann") }));
    // Pasting must not use up the copied items, or the second paste would have had nothing to
    // insert.
    EXPECT_EQ(controller.cutedOrCopyedItems().size(), 1);
    document.undoManager()->undo();
    settle();
    // One undo removes only the second paste, leaving the original C and the first copy.
    EXPECT_EQ(rowNames().count(QStringLiteral("C")), 2);
}

TEST_F(TaskUsageSheet, PasteBelowOfCellsGoesDirectlyBelowTheTask)
{
    controller.cutedOrCopyedItems() = { a };
    auto record = std::make_shared<PLEntryPasteboardData>();
    record->setEntryType(PLEntryType::Task);
    auto value = std::make_shared<PLColumnPasteboardData>();
    value->setColumnIdentifier(QStringLiteral("PLTaskName"));
    value->setValue(QStringLiteral("New"));
    record->columnData().append(value);
    sheet->clipboard.setData(PLGridCellValuesPBoardType, PLEntryPasteboardData::archivedPayload({ record }));
    // The first selected cell is on A's second assignment row: A is the target, the new task follows it.
    sheet->selectCellRows(PLIndexSet(3));
    ASSERT_TRUE(sheet->validateCommand(PLCommandId::Paste, nullptr));
    QObject below;
    // The command reads its variant from the sender's "tag" property; 1 here selects pasting below
    // instead of before the selection.
    below.setProperty("tag", 1);
    sheet->performCommand(PLCommandId::Paste, &below);
    settle();
    // Project rows leave assignments out, so the new task is row 2 after S and A, while in the
    // sheet it is row 4, beneath both of A's assignments.
    EXPECT_EQ(project.taskAtRow(2)->name(), QStringLiteral("New"));
    EXPECT_EQ(rowNames().mid(1, 4),
        (QStringList { QStringLiteral("A"), QStringLiteral("-Ann"), QStringLiteral("-Bob"), QStringLiteral("New") }));
    EXPECT_FALSE(project.isMultipleTasks());
    document.undoManager()->undo();
    settle();
    EXPECT_EQ(rowNames(), kLayout);
}

TEST_F(TaskUsageSheet, PastedCellValuesGoToTheEntriesOfTheirRows)
{
    controller.cutedOrCopyedItems() = { a };
    // Builds one task record from pairs of column identifier and text, in the order given.
    const auto recordOf = [](const QList<std::pair<QString, QString>>& values) {
        auto record = std::make_shared<PLEntryPasteboardData>();
        record->setEntryType(PLEntryType::Task);
        for (const auto& [identifier, text] : values) {
            auto value = std::make_shared<PLColumnPasteboardData>();
            value->setColumnIdentifier(identifier);
            value->setValue(text);
            record->columnData().append(value);
        }
        return record;
    };
    const QString name = QStringLiteral("PLTaskName");
    const QString notes = QStringLiteral("PLTaskNotes");
    struct Case
    {
        const char* name;
        PLEntryPasteboardData::Payload records;
        std::function<void()> select;
        /// The notes of A, A's assignment to Bob, and B.
        QStringList notes;
    };
    const Case cases[] = {
        // An assignment row takes the values itself; its name cells stand for its task and resource, which the
        // paste leaves alone.
        { "a cell on A's assignment to Bob",
            { recordOf({ { name, QStringLiteral("Renamed") }, { notes, QStringLiteral("Call first") } }) },
            [&] { sheet->selectCellRows(PLIndexSet(3)); }, { QString(), QStringLiteral("Call first"), QString() } },
        // Two records over A, its assignment to Ann and B: the second goes to the next selected task row.
        { "two records over task and assignment rows",
            { recordOf({ { notes, QStringLiteral("one") } }), recordOf({ { notes, QStringLiteral("two") } }) },
            [&] {
                // Two records meet three selected rows. "one" goes to A in row 1, Ann's assignment
                // in row 2 is passed over, and "two" goes to B in row 4.
                selectRows(PLIndexSet { 1, 2, 4 });
            },
            { QStringLiteral("one"), QString(), QStringLiteral("two") } },
    };
    for (const Case& c : cases) {
        sheet->clipboard.setData(PLGridCellValuesPBoardType, PLEntryPasteboardData::archivedPayload(c.records));
        // The selection is made anew for each case, after the undo and reload of the one before.
        c.select();
        ASSERT_TRUE(sheet->validateCommand(PLCommandId::Paste, nullptr)) << c.name;
        sheet->performCommand(PLCommandId::Paste);
        settle();
        EXPECT_EQ((QStringList { a->notes(), assignmentOf(a, 1)->notes(), b->notes() }), c.notes) << c.name;
        // Unchanged names show that "Renamed" reached neither the task nor the resource, and that
        // the paste inserted no rows.
        EXPECT_EQ(rowNames(), kLayout) << c.name;
        EXPECT_FALSE(project.isMultipleTasks()) << c.name;
        // One undo step takes the whole paste back.
        document.undoManager()->undo();
        settle();
        EXPECT_TRUE(a->notes().isEmpty() && assignmentOf(a, 1)->notes().isEmpty() && b->notes().isEmpty()) << c.name;
    }
    EXPECT_EQ(sheet->beeps, 0);
    // Empties the controller's list so that it no longer holds A when the fixture is torn down.
    controller.cutedOrCopyedItems().clear();
}

TEST_F(TaskUsageSheet, DropsOnAssignmentRowsGoToTheirTasks)
{
    // Tasks dropped on an assignment row go before the next task.
    controller.currentDraggedItems() = { c };
    QMimeData tasks;
    tasks.setData(PLTaskPBoardType, c->pasteboardIdentifier().toUtf8());
    Qt::DropAction operation = Qt::CopyAction;
    uint64_t row = 2;
    // The row is passed in and out: the drop is offered at row 2 and redirected to row 4, B, past
    // A's other assignment. The drop below must use the changed row.
    EXPECT_EQ(sheet->acceptDropWithType(PLTaskPBoardType, &tasks, &operation, &row), 2);
    EXPECT_EQ(row, 4u);
    EXPECT_TRUE(sheet->performDropWithType(PLTaskPBoardType, &tasks, operation, row));
    settle();
    EXPECT_EQ(rowNames().mid(4, 3), (QStringList { QStringLiteral("C"), QStringLiteral("-Ann"), QStringLiteral("B") }));
    document.undoManager()->undo();
    settle();

    // Onto the third empty row: two empty tasks first.
    ASSERT_EQ(project.visibleTasks().size(), 4);
    // Row 9, two places past the first empty row 7. The gap is filled with 2 empty tasks and the
    // dropped C is a copy, so 4 visible tasks become 4 + 2 + 1 = 7.
    row = sheet->entryCount() + 2;
    ASSERT_EQ(sheet->acceptDropWithType(PLTaskPBoardType, &tasks, &operation, &row), 2);
    EXPECT_TRUE(sheet->performDropWithType(PLTaskPBoardType, &tasks, operation, row));
    settle();
    EXPECT_EQ(project.visibleTasks().size(), 7);
    EXPECT_TRUE(project.taskAtRow(4)->isNull());
    EXPECT_TRUE(project.taskAtRow(5)->isNull());
    EXPECT_EQ(project.taskAtRow(6)->name(), QStringLiteral("C"));

    // Resources dropped on an assignment row are assigned to its task.
    const auto cat = appendResource(project, QStringLiteral("Cat"), PLResourceType::Work);
    sheet->reloadData();
    controller.currentDraggedItems() = { cat };
    QMimeData resources;
    // The payload names no resource; Cat is found in the controller's dragged items. A then has
    // three assignments instead of two.
    resources.setData(PLResourcePBoardType, QByteArray("x"));
    row = 2;
    ASSERT_EQ(sheet->acceptDropWithType(PLResourcePBoardType, &resources, &operation, &row), 1);
    EXPECT_TRUE(sheet->performDropWithType(PLResourcePBoardType, &resources, operation, row));
    EXPECT_EQ(a->assignments().size(), 3);
    controller.currentDraggedItems().clear();
}

TEST_F(TaskUsageSheet, ImagesGoToAssignmentsOtherFilesOnlyToTasks)
{
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QMimeData image;
    image.setImageData(picture);
    Qt::DropAction operation = Qt::CopyAction;
    uint64_t row = 2;
    ASSERT_EQ(sheet->acceptDropWithType(PLRowDrop::ImageKind, &image, &operation, &row), 1);
    EXPECT_TRUE(sheet->performDropWithType(PLRowDrop::ImageKind, &image, operation, row));
    // The image must land on Ann's assignment in row 2 and leave its task A without one.
    EXPECT_TRUE(assignmentOf(a, 0)->image());
    EXPECT_FALSE(a->image());
    row = 1;
    EXPECT_TRUE(sheet->performDropWithType(PLRowDrop::ImageKind, &image, operation, row));
    ASSERT_TRUE(a->image());
    // Checks a pixel as well, so that an image object with the wrong content does not pass.
    EXPECT_EQ(a->image()->image().pixelColor(1, 1), QColor(Qt::red));

    // The folder and its file are removed when this object goes out of scope, so it must outlive
    // the drop checks below.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("plan.txt"));
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("plan");
    text.close();
    QMimeData files;
    files.setUrls({ QUrl::fromLocalFile(file) });
    row = 2;
    // Refused with 0 on the assignment in row 2, while the same file is accepted on task A in row
    // 1.
    EXPECT_EQ(sheet->acceptDropWithType(PLRowDrop::UrlKind, &files, &operation, &row), 0);
    row = 1;
    EXPECT_EQ(sheet->acceptDropWithType(PLRowDrop::UrlKind, &files, &operation, &row), 1);
    // Empty rows take nothing.
    row = sheet->entryCount() + 1;
    EXPECT_EQ(sheet->acceptDropWithType(PLRowDrop::ImageKind, &image, &operation, &row), 0);
}

TEST_F(TaskUsageSheet, NewTasksLandAmongTheTasksWhateverAssignmentsStandAbove)
{
    // Typing into an entry row's place: one new task before the task at or after an assignment row.
    ASSERT_TRUE(sheet->addEntries(1, 3));
    EXPECT_TRUE(project.taskAtRow(2)->isNull());
    EXPECT_EQ(project.taskAtRow(3), b);
    document.undoManager()->undo();
    settle();

    // The new-task command below an assignment row of A inserts before B and edits the new row.
    selectRows(PLIndexSet(2));
    QObject below;
    below.setProperty("tag", 1);
    sheet->performCommand(PLCommandId::CreateNewTask, &below);
    EXPECT_TRUE(project.taskAtRow(2)->isNull());
    // Read without settle(): the command itself must have put the new row in the sheet, at row 4
    // after S, A, Ann and Bob, because editing starts there at once.
    EXPECT_EQ(rowNames().at(4), project.taskAtRow(2)->name());
    EXPECT_TRUE(sheet->isEditing());
}

TEST_F(TaskUsageSheet, ARememberedSelectionWaitsForRows)
{
    // Built without a configuration, so the remembered selection and the partner are in place
    // before setDisplayConfig() runs.
    UsageSheet fresh(&document, nullptr);
    // This index counts in project.tasks(), not in sheet rows, and has to be translated: C is
    // expected in sheet row 5 below.
    project.setSelectedTaskIndexes(PLIndexSet(uint64_t(project.tasks().indexOf(c))));
    TestTablePartner partner;
    fresh.setPartnerView(&partner);
    fresh.setDisplayConfig(config.get());
    // Setting the configuration only marks the selection as pending. It is applied by the reload,
    // when there are rows to select, and the partner is then told to scroll to it.
    EXPECT_TRUE(fresh.needInitialSelection());
    fresh.reloadData();
    EXPECT_FALSE(fresh.needInitialSelection());
    EXPECT_EQ(fresh.selectedEntries(), PLIndexSet(5));
    EXPECT_TRUE(partner.calls.contains(QStringLiteral("scrollEntry 5")));
    fresh.setPartnerView(nullptr);
}

} // namespace
