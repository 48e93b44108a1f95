/*
 * Exercises pasting into a task sheet and dropping onto it, from the clipboard or drag data
 * through to the project's tasks. The fixture joins a document, a small outline of tasks and a
 * sheet whose clipboard, modifier keys and beep are under the test's control. A typical case fills
 * the clipboard and the controller's copy buffer, sets the selection, pastes, lets events run and
 * then compares the row names or task fields. Row drags pass through an overridden drag call that
 * drops at once on a chosen sheet, so no mouse is involved. Several cases end with an undo, or
 * check that batch mode, notifications and undo grouping are back to rest.
 */
#include "SmallOutline.h"
#include "document/ui/PLDocumentController.h"
#include "exchange/PLTextLineImport.h"
#include "foundation/PLImage.h"
#include "grid/PLRowDrop.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/exchange/PLColumnPasteboardData.h"
#include "model/exchange/PLEntryPasteboardData.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"
#include "support/PixelChecks.h"
#include "support/TaskSheetSetup.h"
#include "support/TestSchedulingMessages.h"
#include "support/TestWindowController.h"
#include "viewconfig/PLGridViewDisplayConfig.h"
#include "views/gantt/PLTaskDragImage.h"
#include "views/sheets/ui/PLTasksView.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPalette>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

/// The task sheet with a hand on its selection and its clipboard; a row drag it starts is dropped on
/// `dropTarget` at `dropRow`, as the user's release would do.
class PasteSheet : public PLTasksView
{
public:
    // The hooks capture this sheet, so they stay valid for as long as it lives. Pastes read the
    // `clipboard` member instead of the system clipboard, modifier keys count as not held, and
    // each beep adds one to `beeps`, which is how tests notice a refused paste. The rows are
    // loaded last, after the table and the size are set.
    explicit PasteSheet(PLDocumentInterface* document)
        : PLTasksView(document)
    {
        showEntryTableForTest(*this, *document);
        clipboardData = [this] { return &clipboard; };
        heldModifiers = [] { return Qt::KeyboardModifiers(); };
        beepSound = [this] { ++beeps; };
        resize(800, 400);
        reloadData();
    }
    // Writes the selection state directly instead of going through selectRowIndexes. Rows and
    // entries get the same set, and cells and columns are emptied so that nothing narrows the
    // selection to part of a row.
    void selectTheRows(const PLIndexSet& rows)
    {
        m_selectedRows = rows;
        m_selectedEntries = rows;
        m_selectedCells = PLIndexSet();
        m_selectedCols = PLIndexSet();
    }
    // Stands in for the blocking drag loop: the whole drop happens before this returns to
    // moveRowWithEvent. The image and data are kept first, so a test without a `dropTarget` can
    // still look at what was dragged.
    Qt::DropAction execRowDrag(std::unique_ptr<QMimeData> data, const QPixmap& image) override
    {
        dragImage = image.toImage();
        dragged = std::move(data);
        if (!dropTarget)
            return Qt::IgnoreAction;
        // Both values go in by pointer because the target may change them while accepting. The
        // drop is then performed with the adjusted operation and row: a drag from another document
        // starts here as a move and comes back as a copy.
        Qt::DropAction operation = Qt::MoveAction;
        uint64_t row = dropRow;
        const int mark = dropTarget->acceptDropWithType(PLTaskPBoardType, dragged.get(), &operation, &row);
        marks << mark;
        // A mark of 0 is a refusal and skips the drop. `dropped` then keeps the value of an
        // earlier drag, so a test that drags twice has to judge the second one by `marks`.
        if (mark != 0)
            dropped = dropTarget->performDropWithType(PLTaskPBoardType, dragged.get(), operation, row);
        lastOperation = operation;
        return operation;
    }

    QMimeData clipboard;
    std::unique_ptr<QMimeData> dragged;
    QImage dragImage;
    PLTasksView* dropTarget = nullptr;
    uint64_t dropRow = PLNotFound;
    QList<int> marks;
    bool dropped = false;
    Qt::DropAction lastOperation = Qt::IgnoreAction;
    int beeps = 0;
};

/// A scheduling-messages sheet that answers when the test says so, as the user does.
class LaterSchedulingMessages : public TestSchedulingMessages
{
public:
    // Records the question and returns without answering, which leaves the caller's work
    // suspended. It continues when the test calls `pending` with the chosen option.
    void showMessage(PLSchedulingMessageKind kind, const QString& message, PLTask* task,
        std::function<void(int64_t selectedOption)> completion) override
    {
        messages.append({ kind, message, task });
        pending = std::move(completion);
    }
    std::function<void(int64_t)> pending;
};

/// One copied row of values: (column, value) pairs.
std::shared_ptr<PLEntryPasteboardData> valuesRow(const QList<std::pair<QString, QVariant>>& values)
{
    // Each pair becomes a column record of its own, in the order given, so a test can put a
    // refused value ahead of a good one and see that the later one still arrives.
    auto record = std::make_shared<PLEntryPasteboardData>();
    record->setEntryType(PLEntryType::Task);
    for (const auto& [column, value] : values) {
        auto data = std::make_shared<PLColumnPasteboardData>();
        data->setColumnIdentifier(column);
        data->setValue(value);
        record->columnData().append(data);
    }
    return record;
}

// Holds the document under test and the sheet on it. The helpers look rows up from tasks at the
// moment of the call, because a paste moves rows; a row number needed from before a paste has to
// be saved first.
class TaskSheetPaste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Notifications are on before the sheet exists. Tests check that the project returns to
        // this state after a paste, which holds them back while it runs.
        project.setNotify(true);
        sheet = std::make_unique<PasteSheet>(&document);
    }
    uint64_t rowOf(const std::shared_ptr<PLTask>& task) const { return project.rowForTask(task.get()); }
    PLIndexSet rowsOf(std::initializer_list<std::shared_ptr<PLTask>> tasks) const
    {
        PLIndexSet rows;
        for (const auto& task : tasks)
            rows.add(rowOf(task));
        return rows;
    }
    QStringList names() const { return rowNames(project); }
    // Runs the queued events, then builds the rows again, so that later checks see the rows of the
    // changed project.
    void settle()
    {
        QCoreApplication::processEvents();
        sheet->reloadData();
    }
    /// The clipboard after copying the tasks' rows.
    void copyTasks(std::initializer_list<std::shared_ptr<PLTask>> tasks)
    {
        // A copy of tasks has two halves that must agree: the controller's buffer holds the tasks
        // themselves, and the clipboard holds their references, one per line. Copying A and B
        // gives two buffer entries and two lines. If the references name other tasks, the paste is
        // refused.
        QStringList references;
        controller.cutedOrCopyedItems().clear();
        for (const auto& task : tasks) {
            controller.cutedOrCopyedItems().append(task);
            references << task->pasteboardIdentifier();
        }
        sheet->clipboard.clear();
        sheet->clipboard.setData(PLTaskPBoardType, references.join(u'\n').toUtf8());
        sheet->clipboard.setText(QStringLiteral("copied"));
    }
    /// The clipboard after copying cells of task rows.
    void copyCells(const PLEntryPasteboardData::Payload& rows, const QString& type = PLGridCellValuesPBoardType)
    {
        // The buffer gets just `a`, whatever rows are passed. The values that get pasted come from
        // the archived payload, not from this task.
        controller.cutedOrCopyedItems() = { a };
        sheet->clipboard.clear();
        sheet->clipboard.setData(type, PLEntryPasteboardData::archivedPayload(rows));
    }
    // Tag 0 pastes at the selection and tag 1 is Paste Below. Events run before this returns, so
    // the test of a paste held up by a question calls the sheet's own paste instead.
    void paste(int64_t tag = 0)
    {
        sheet->paste(tag);
        settle();
    }

    // The order of declaration matters: `project` refers into `document`, the outline fills that
    // document, and the task pointers are taken from the outline. The sheet comes last, so it is
    // destroyed before the document it shows.
    PLDocumentController controller;
    PLDocument document;
    PLProject& project = *document.project();
    SmallOutline outline { document, false };
    std::shared_ptr<PLTask> s = outline.s, a = outline.a, b = outline.b, c = outline.c;
    std::unique_ptr<PasteSheet> sheet;
};

const QString kName = QStringLiteral("PLTaskName");
const QString kNotes = QStringLiteral("PLTaskNotes");

} // namespace

TEST_F(TaskSheetPaste, CopiedTasksArePastedOnceAtTheSelectionOrBelowIt)
{
    const QStringList before = names();
    copyTasks({ c });
    sheet->selectTheRows(rowsOf({ b }));
    EXPECT_TRUE(sheet->validateCommand(PLCommandId::Paste, nullptr));
    // Saved before the paste because the copy takes this row and pushes B down by one; asking for
    // B's row afterwards would give the wrong place for the expected "C".
    const qsizetype at = qsizetype(rowOf(b));
    paste();
    // The copy is pasted once: the menu no longer offers it.
    EXPECT_FALSE(sheet->validateCommand(PLCommandId::Paste, nullptr));
    QStringList expected = before;
    expected.insert(at, QStringLiteral("C"));
    EXPECT_EQ(names(), expected);
    // The copy buffer is emptied: a second paste copies nothing.
    const int beeps = sheet->beeps;
    paste();
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(sheet->beeps, beeps + 1);
    // One undo step takes the paste back.
    document.undoManager()->undo();
    settle();
    EXPECT_EQ(names(), before);

    // Paste Below with the last task selected copies after it; with nothing selected the copy is appended.
    copyTasks({ a });
    // C is the last row, so "below it" and "at the end" are the same place and the expected list
    // is simply the old one plus "A".
    sheet->selectTheRows(rowsOf({ c }));
    paste(1);
    EXPECT_EQ(names(), before + QStringList { QStringLiteral("A") });
    copyTasks({ b });
    sheet->selectTheRows({});
    paste();
    // The previous paste was not undone, so the list already ends with "A" and just its last name
    // is compared.
    EXPECT_EQ(names().last(), QStringLiteral("B"));
}

TEST_F(TaskSheetPaste, ReferencesThatDoNotNameTheCopiedTasksPasteNothing)
{
    const QStringList before = names();
    copyTasks({ c });
    // Text of another program waits for the text paste sheet.
    QMimeData text;
    text.setText(QStringLiteral("Design\t3d"));
    // The hook now returns a local object, and is pointed back at the sheet's own clipboard before
    // the second half of the test.
    sheet->clipboardData = [&text] { return &text; };
    // No handler for the text sheet has been set here. The test of text from other programs sets
    // one and then expects the same command to be enabled.
    EXPECT_FALSE(sheet->validateCommand(PLCommandId::Paste, nullptr));
    sheet->clipboardData = [this] { return &sheet->clipboard; };
    // Another program wrote other references since the copy.
    sheet->clipboard.setData(PLTaskPBoardType, QByteArray("0000-other|7"));
    // The buffer still holds C and only the reference format of the clipboard was replaced, so the
    // mismatch between them is what stops the paste. It shows as one beep and an unchanged list.
    sheet->selectTheRows(rowsOf({ b }));
    paste();
    EXPECT_EQ(names(), before);
    EXPECT_EQ(sheet->beeps, 1);
}

TEST_F(TaskSheetPaste, OneCopiedRowGoesIntoEverySelectedRow)
{
    // One payload row against three selected rows: the row is repeated for each of them, and no
    // task is added.
    copyCells({ valuesRow({ { kName, QStringLiteral("Same") }, { kNotes, QStringLiteral("n") } }) });
    const QStringList before = names();
    sheet->selectTheRows(rowsOf({ a, b, c }));
    paste();
    for (const auto& task : { a, b, c }) {
        EXPECT_EQ(task->name(), QStringLiteral("Same"));
        EXPECT_EQ(task->notes(), QStringLiteral("n"));
    }
    EXPECT_EQ(project.visibleTasks().size(), before.size());
    // The paste made six writes, two fields in each of three tasks, and one undo has to take back
    // all of them.
    document.undoManager()->undo();
    settle();
    EXPECT_EQ(names(), before);
    EXPECT_TRUE(a->notes().isEmpty());
}

TEST_F(TaskSheetPaste, SeveralCopiedRowsGoFromTheTargetRowOnOrBelowIt)
{
    // Three payload rows against a single selected row. With tag 0, R0 overwrites A, while R1 and
    // R2 do not run on into the rows below it but become new tasks, so the list grows by two.
    const PLEntryPasteboardData::Payload rows = { valuesRow({ { kName, QStringLiteral("R0") } }),
        valuesRow({ { kName, QStringLiteral("R1") } }), valuesRow({ { kName, QStringLiteral("R2") } }) };
    const QStringList before = names();
    copyCells(rows);
    sheet->selectTheRows(rowsOf({ a }));
    paste();
    // The first row into the selected task, the others as new tasks at the end.
    EXPECT_EQ(a->name(), QStringLiteral("R0"));
    EXPECT_EQ(names().mid(before.size()), (QStringList { QStringLiteral("R1"), QStringLiteral("R2") }));
    document.undoManager()->undo();
    settle();
    EXPECT_EQ(names(), before);

    // Paste Below: three new tasks one after the other below the target row.
    copyCells(rows);
    sheet->selectTheRows(rowsOf({ a }));
    // Taken before the paste. The new tasks are expected at row + 1 to row + 3, with A untouched:
    // if A is at row 1, R0, R1 and R2 land at 2, 3 and 4.
    const uint64_t row = rowOf(a);
    paste(1);
    EXPECT_EQ(a->name(), QStringLiteral("A"));
    EXPECT_EQ(names().mid(qsizetype(row) + 1, 3),
        (QStringList { QStringLiteral("R0"), QStringLiteral("R1"), QStringLiteral("R2") }));
    EXPECT_EQ(project.visibleTasks().size(), before.size() + 3);
    document.undoManager()->undo();
    settle();
    EXPECT_EQ(names(), before);
}

TEST_F(TaskSheetPaste, RefusedValuesAndFieldsNotToBeWrittenAreSkipped)
{
    // Bob has to exist, so that the assignment fails because he is named twice and not because the
    // name is unknown.
    appendResource(project, QStringLiteral("Bob"), PLResourceType::Work);
    copyCells({ valuesRow({
        // A resource named twice is refused by the task.
        { QStringLiteral("PLTaskResourceNames"), QStringLiteral("Bob; Bob") },
        // Read-only and unknown fields are never written, whoever wrote the clipboard.
        { QStringLiteral("PLTaskId"), 99 },
        { QStringLiteral("PLNoSuchField"), QStringLiteral("x") },
        { kNotes, QStringLiteral("kept") },
    }) });
    sheet->selectTheRows(rowsOf({ c }));
    // Kept to compare with afterwards, as the clipboard tries to set it to 99. The notes come last
    // in the payload, so their arrival shows that the entries before them were skipped without
    // ending the paste.
    const uint64_t id = c->taskId();
    paste();
    EXPECT_EQ(c->notes(), QStringLiteral("kept"));
    EXPECT_TRUE(c->assignments().isEmpty());
    EXPECT_EQ(c->taskId(), id);
    // The project left its batch mode.
    EXPECT_FALSE(project.isMultipleTasks());
    EXPECT_TRUE(project.notify());
    // An undo group left open would take in whatever the user does next, and undoing the paste
    // would then undo that too.
    EXPECT_EQ(document.undoManager()->groupingLevel(), 0);
}

TEST_F(TaskSheetPaste, ColumnValuesGoRowByRowThroughTheSelection)
{
    // With the column type, payload rows are paired with selected rows in order: "one" goes to A
    // and "two" to C. B may lie between them but is not selected, so it uses up no value.
    copyCells({ valuesRow({ { kNotes, QStringLiteral("one") } }), valuesRow({ { kNotes, QStringLiteral("two") } }) },
        PLGridColumnValuesPBoardType);
    sheet->selectTheRows(rowsOf({ a, c }));
    paste();
    EXPECT_EQ(a->notes(), QStringLiteral("one"));
    EXPECT_TRUE(b->notes().isEmpty());
    EXPECT_EQ(c->notes(), QStringLiteral("two"));
}

TEST_F(TaskSheetPaste, DraggedRowsShowEachTasksBadgeWhereItsRowStarts)
{
    // No drop target is set, so the drag ends as ignored right after its image has been kept.
    sheet->selectRowIndexes(rowsOf({ a, c }));
    sheet->moveRowWithEvent(QPointF());
    const QImage& image = sheet->dragImage;
    ASSERT_FALSE(image.isNull());
    // The expected badges are drawn one at a time with the function for a single task, to give the
    // sizes the combined image is measured against.
    const QImage first = taskDragImage(*a, PLImage::imageNamed(QStringLiteral("PLEntryTask"))->image());
    const QImage second = taskDragImage(*c, PLImage::imageNamed(QStringLiteral("PLEntryTask"))->image());
    // The distance between the tops of the two rows is also where the second badge starts in the
    // image. The image therefore ends at this offset plus the second badge's height, and is as
    // wide as the wider badge.
    const int offset = int(sheet->rectForRow(rowOf(c)).y() - sheet->rectForRow(rowOf(a)).y());
    ASSERT_GT(offset, first.height()) << "the rows between keep the badges apart";
    EXPECT_EQ(image.height(), offset + second.height());
    EXPECT_EQ(image.width(), std::max(first.width(), second.width()));
    const QColor badge = QGuiApplication::palette().color(QPalette::Highlight);
    EXPECT_TRUE(pixelIs(image, QPoint(first.width() - 3, first.height() / 2), badge, 8, QStringLiteral("drag-badges")));
    EXPECT_TRUE(pixelIs(
        image, QPoint(second.width() - 3, offset + second.height() / 2), badge, 8, QStringLiteral("drag-badges")));
    // The sampled point is halfway between the bottom of the first badge and the top of the
    // second. With a badge 20 high and an offset of 60 that is y = 40. The assertion on the offset
    // above guarantees that such a gap exists.
    EXPECT_EQ(qAlpha(image.pixel(2, (first.height() + offset) / 2)), 0) << "transparent between the badges";
}

TEST_F(TaskSheetPaste, DraggedRowsMoveWithinTheSheetAndStaySelected)
{
    const QStringList before = names();
    sheet->dropTarget = sheet.get();
    // One past C's row, which means after the last task.
    sheet->dropRow = rowOf(c) + 1;
    sheet->selectRowIndexes(rowsOf({ a, b }));
    // The references name the tasks as they were when the drag began.
    const QByteArray references = (a->pasteboardIdentifier() + QLatin1Char('\n') + b->pasteboardIdentifier()).toUtf8();
    sheet->moveRowWithEvent(QPointF());
    ASSERT_TRUE(sheet->dropped);
    EXPECT_EQ(sheet->lastOperation, Qt::MoveAction);
    EXPECT_EQ(names().mid(names().size() - 2), (QStringList { QStringLiteral("A"), QStringLiteral("B") }));
    // The rows are looked up after the move, so this compares tasks and not positions: the
    // selection has to follow A and B to their new place.
    EXPECT_EQ(sheet->selectedEntries(), rowsOf({ a, b }));
    // The drag carried the rows' references and their text.
    EXPECT_EQ(sheet->dragged->data(PLTaskPBoardType), references);
    // Two rows of text are separated by a single line break.
    EXPECT_EQ(sheet->dragged->text().count(u'\n'), 1);
    document.undoManager()->undo();
    settle();
    EXPECT_EQ(names(), before);
    // The drag buffer is empty once the drag is over.
    EXPECT_TRUE(controller.currentDraggedItems().isEmpty());

    // Not onto the summary row.
    sheet->displayConfig()->setShowsProjectSummary(true);
    project.applyTaskFilter();
    sheet->reloadData();
    sheet->dropRow = 0;
    // The first drag left its mark in the list. After clearing, the list must hold exactly one
    // answer, the refusal; `dropped` is still true from before and says nothing here.
    sheet->marks.clear();
    sheet->selectRowIndexes(rowsOf({ c }));
    sheet->moveRowWithEvent(QPointF());
    EXPECT_EQ(sheet->marks, QList<int> { 0 });
}

TEST_F(TaskSheetPaste, ARowDraggedFromAnotherDocumentIsCopied)
{
    PLDocument other;
    SmallOutline otherOutline { other, false };
    otherOutline.c->setName(QStringLiteral("Elsewhere"));
    // A second sheet on the other document plays the source, and its drag is dropped on the
    // fixture's sheet. The target row is B's row in the receiving document.
    PasteSheet source(&other);
    source.dropTarget = sheet.get();
    source.dropRow = rowOf(b);
    sheet->selectTheRows(rowsOf({ c }));
    // Row numbers from before the drop. The copy is inserted above C and shifts it down by one, so
    // at the end the selected rows must differ from these and yet still be C's.
    const PLIndexSet selectedBefore = rowsOf({ c });
    const QStringList before = names();
    source.selectRowIndexes(PLIndexSet(other.project()->rowForTask(otherOutline.c.get())));
    source.moveRowWithEvent(QPointF());
    ASSERT_TRUE(source.dropped);
    EXPECT_EQ(source.lastOperation, Qt::CopyAction);
    EXPECT_EQ(names().size(), before.size() + 1);
    // B's row is read again here, after the drop moved it, so the row just above it is the new
    // copy.
    EXPECT_EQ(names().at(qsizetype(rowOf(b)) - 1), QStringLiteral("Elsewhere"));
    // Both documents were built from the same outline, so an equal count means the source lost no
    // task to the drag.
    EXPECT_EQ(other.project()->visibleTasks().size(), before.size());
    // The selection of before the drop comes back, on the same tasks.
    EXPECT_EQ(sheet->selectedEntries(), rowsOf({ c }));
    EXPECT_NE(sheet->selectedEntries(), selectedBefore);
}

// A task pasted from another document brings its resources along; the views that list resources (the
// inspector's resource list, the resource sheet) are told, as a paste runs with the project's notifications
// held back.
TEST_F(TaskSheetPaste, ATaskPastedFromAnotherDocumentTellsOfTheResourcesItBrings)
{
    PLDocument other;
    SmallOutline otherOutline { other, false };
    appendResource(*other.project(), QStringLiteral("Concrete"), PLResourceType::Work);
    other.project()->assignResourcesToTasks({ QStringLiteral("Concrete") }, { otherOutline.c });
    // These two checks set the scene: the copied task really has a resource, and the receiving
    // project does not know it yet. Without both, the paste would have no resource to bring along.
    ASSERT_EQ(otherOutline.c->assignments().size(), 1);
    ASSERT_FALSE(project.resourceWithName(QStringLiteral("Concrete")));
    copyTasks({ otherOutline.c });
    sheet->selectTheRows(rowsOf({ b }));
    // The recorders start right before the paste, so that the setup above does not add to their
    // counts.
    NotificationRecorder resources(PLNumberOfResourcesDidChange, &document);
    NotificationRecorder assignments(PLNumberOfAssignmentsDidChange, &document);
    paste();
    ASSERT_TRUE(project.resourceWithName(QStringLiteral("Concrete")));
    // At least one notice is required; being told more than once is accepted.
    EXPECT_GE(resources.count(), 1);
    EXPECT_GE(assignments.count(), 1);
}

TEST_F(TaskSheetPaste, ResourcesImagesAndFilesDroppedOnATask)
{
    const auto bob = appendResource(project, QStringLiteral("Bob"), PLResourceType::Work);
    // A second resource of the same name: the one dropped is the one assigned.
    const auto otherBob = appendResource(project, QStringLiteral("Bob"), PLResourceType::Work);
    // There is no resource view to drag from, so the test fills the drag buffer itself. As with
    // copied tasks, the buffer and the references in the data have to describe the same item.
    controller.currentDraggedItems() = { otherBob };
    QMimeData resources;
    resources.setData(PLResourcePBoardType, otherBob->pasteboardIdentifier().toUtf8());
    Qt::DropAction operation = Qt::MoveAction;
    uint64_t row = rowOf(c);
    ASSERT_EQ(sheet->acceptDropWithType(PLResourcePBoardType, &resources, &operation, &row), 1);
    // The drag offered a move, but dropping a resource on a task assigns it and takes it from
    // nowhere, so accepting turns the operation into a copy.
    EXPECT_EQ(operation, Qt::CopyAction);
    ASSERT_TRUE(sheet->performDropWithType(PLResourcePBoardType, &resources, operation, row));
    ASSERT_EQ(c->assignments().size(), 1);
    EXPECT_EQ(c->assignments().first()->resource(), otherBob.get());
    // Not beyond the tasks.
    row = sheet->entryCount() + 1;
    EXPECT_EQ(sheet->acceptDropWithType(PLResourcePBoardType, &resources, &operation, &row), 0);
    controller.currentDraggedItems().clear();
    (void)bob;

    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("logo.png"));
    // A real picture is written, because the drop has to tell an image file, which becomes the
    // task's image, from another file, which becomes a link.
    QImage image(6, 6, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture));
    const QString text = folder.filePath(QStringLiteral("minutes.txt"));
    {
        // The inner scope closes the file, which also flushes it, before the drop reads it.
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Minutes");
    }
    QMimeData pictureFile;
    pictureFile.setUrls({ QUrl::fromLocalFile(picture) });
    row = rowOf(a);
    ASSERT_EQ(sheet->acceptDropWithType(PLRowDrop::UrlKind, &pictureFile, &operation, &row), 1);
    ASSERT_TRUE(sheet->performDropWithType(PLRowDrop::UrlKind, &pictureFile, operation, row));
    EXPECT_TRUE(a->image());
    EXPECT_FALSE(a->linkData());

    QMimeData textFile;
    textFile.setUrls({ QUrl::fromLocalFile(text) });
    row = rowOf(b);
    // Performed without asking for acceptance first: the drop does not depend on an earlier accept
    // call.
    ASSERT_TRUE(sheet->performDropWithType(PLRowDrop::UrlKind, &textFile, operation, row));
    ASSERT_TRUE(b->linkData());
    EXPECT_FALSE(b->image());

    // Web addresses are never fetched.
    QMimeData web;
    // The address ends like an image file, so it is refused for not being local. Both steps must
    // refuse it, since either can be called alone.
    web.setUrls({ QUrl(QStringLiteral("https://example.com/logo.png")) });
    row = rowOf(c);
    EXPECT_EQ(sheet->acceptDropWithType(PLRowDrop::UrlKind, &web, &operation, &row), 0);
    EXPECT_FALSE(sheet->performDropWithType(PLRowDrop::UrlKind, &web, operation, row));
    EXPECT_FALSE(c->image());
}

TEST_F(TaskSheetPaste, APasteWaitsForAQuestionAndGoesOnAfterTheAnswer)
{
    LaterSchedulingMessages messages;
    TestWindowController window;
    // The controller is a local of this test while the document belongs to the fixture, so it is
    // detached at the end, before it goes out of scope.
    document.setController(&window);
    // B starts where A starts, before A (its predecessor) ends: the link conflict is asked.
    copyCells({ valuesRow({ { QStringLiteral("PLTaskStart"), a->valueForColumn(QStringLiteral("PLTaskStart")) } }),
                  valuesRow({ { kNotes, QStringLiteral("after the answer") } }) },
        PLGridColumnValuesPBoardType);
    sheet->selectTheRows(rowsOf({ b, c }));
    sheet->paste(0);
    ASSERT_EQ(messages.messages.size(), 1);
    ASSERT_TRUE(messages.pending);
    // The chain waits with the project in batch mode and its undo group open.
    EXPECT_TRUE(c->notes().isEmpty());
    EXPECT_TRUE(project.isMultipleTasks());
    EXPECT_FALSE(project.notify());
    EXPECT_GT(document.undoManager()->groupingLevel(), 0);

    // The stored callback is taken out before it is called. If the continuing paste asked again,
    // the new callback would land in an empty `pending` and not be overwritten when this call
    // returns.
    std::exchange(messages.pending, {})(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(c->notes(), QStringLiteral("after the answer"));
    EXPECT_FALSE(project.isMultipleTasks());
    EXPECT_TRUE(project.notify());
    EXPECT_EQ(document.undoManager()->groupingLevel(), 0);
    document.setController(nullptr);
}

TEST_F(TaskSheetPaste, TextOfOtherProgramsGoesThroughTheTextPasteSheet)
{
    QString opened;
    int openings = 0;
    // The handler is static and shared by grid views, and the replacement refers to locals of this
    // test, so the previous one is kept to be put back at the end.
    const auto saved = PLGridView::runTextPasteSheet;
    PLGridView::runTextPasteSheet = [&](const QString& text, PLProject* target, PLGridView* view, bool resources) {
        EXPECT_EQ(target, &project);
        EXPECT_EQ(view, sheet.get());
        EXPECT_FALSE(resources);
        opened = text;
        ++openings;
    };
    sheet->clipboard.clear();
    sheet->clipboard.setText(QStringLiteral("Name\tNotes\nC again\tnew note\nAppended\tx\n"));
    EXPECT_TRUE(sheet->validateCommand(PLCommandId::Paste, nullptr));
    sheet->selectTheRows(rowsOf({ c }));
    paste();
    // Pasting foreign text just hands it to the handler. The values are written by the later call
    // that passes the chosen options.
    ASSERT_EQ(openings, 1);
    EXPECT_EQ(opened, sheet->clipboard.text());

    // The sheet's answer: the header is skipped, the first record overwrites the selected (last) task and the
    // next one, past the last task, appends one.
    const qsizetype before = project.tasks().size();
    // Mappings go by column position: the first column is the name, through the identifier of the
    // outline column, and the second is the notes. With the tab as delimiter, "C again" and "new
    // note" go to C, and "Appended" and "x" to the new task.
    const QVariantMap options { { PLTextOptionIncludeHeader, true }, { PLTextOptionDelimiter, QStringLiteral("\t") },
        { PLTextOptionFieldMappings, QVariantList { QStringLiteral("PLTaskNameForDisclosure"), kNotes } },
        { PLTextOptionIsPaste, true } };
    sheet->peformPasteOfTabularData(opened, options);
    settle();
    EXPECT_EQ(c->name(), QStringLiteral("C again"));
    EXPECT_EQ(c->notes(), QStringLiteral("new note"));
    EXPECT_EQ(project.tasks().size(), before + 1);
    EXPECT_EQ(project.tasks().last()->name(), QStringLiteral("Appended"));
    EXPECT_FALSE(project.isMultipleTasks());
    PLGridView::runTextPasteSheet = saved;
}
