/*
 * Checks that copied entries keep their contents on the way through the pasteboard. The first
 * group builds rows of column values, archives them, reads them back and compares them, and also
 * feeds the reader archives that lack keys or hold something else. The fixture further down works
 * with two real tasks in a document: one test sends a whole task through mime data, another takes
 * chosen columns of one task and applies them to the other. Undo is checked there too, so the undo
 * stack has to be emptied after the setup edits and before the paste.
 */
#include "ProjectTestSupport.h"
#include "model/exchange/PLColumnPasteboardData.h"
#include "model/exchange/PLEntryPasteboardData.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/resources/PLResourceAvailabilityItem.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLError.h"
#include "platform/PLNull.h"
#include "platform/PLUndoManager.h"
#include "support/TestSchedulingMessages.h"
#include "support/TestWindowController.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

// Builds one cell of a copied row. The value may be a plain type, a date, a null marker or an
// archivable object, which lets the tests mix good and bad cells.
std::shared_ptr<PLColumnPasteboardData> columnValue(const QString& column, const QVariant& value)
{
    auto data = std::make_shared<PLColumnPasteboardData>();
    data->setColumnIdentifier(column);
    data->setValue(value);
    return data;
}

// A copied value written under another key than the stored one.
class MisspelledColumnData : public PLCoding
{
public:
    QString archiveClassName() const override { return PLColumnPasteboardData::className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override
    {
        // One key is written, "Identifier", and no key at all for the value, so both fields of the
        // object read back have to fall back to their defaults.
        coder.encodeObject(QStringLiteral("PLTaskName"), QStringLiteral("Identifier"));
    }
    // Reading goes to the class named in the archive, so this object is written and not read.
    bool initWithCoder(PLArchiveReader&) override { return false; }
};

// An entry's values written without any of the keys.
class EmptyEntryData : public PLCoding
{
public:
    // The archive names the real entry class, so its reader has to cope with the absence of both
    // the type and the columns.
    QString archiveClassName() const override { return PLEntryPasteboardData::className(); }
    void encodeWithCoder(PLArchiveWriter&) const override { }
    bool initWithCoder(PLArchiveReader&) override { return false; }
};

// Archives a bare list, past the typed payload, so that rows of other classes can be put in.
QByteArray archiveOf(const QVariantList& items)
{
    return PLArchiveWriter::archivedData(items);
}

} // namespace

TEST(EntryPasteboardData, RowsAndColumnsReadBackInOrder)
{
    // A fixed UTC time keeps the comparison independent of the time zone of the machine.
    const QDateTime when = QDateTime(QDate(2025, 5, 12), QTime(8, 0), Qt::UTC);
    PLEntryPasteboardData::Payload payload;
    for (int row = 0; row < 2; ++row) {
        auto entry = std::make_shared<PLEntryPasteboardData>();
        // Row 0 is a task and row 1 a resource, so a type that was lost and replaced by the
        // default, Task, shows up in row 1.
        entry->setEntryType(row ? PLEntryType::Resource : PLEntryType::Task);
        entry->columnData().append(columnValue(QStringLiteral("PLTaskName"), QStringLiteral("Row %1").arg(row)));
        entry->columnData().append(columnValue(QStringLiteral("PLTaskStart"), when.addDays(row)));
        // An empty cell is written as the null marker. The column must still be there after
        // reading, as its place in the list counts.
        entry->columnData().append(columnValue(QStringLiteral("PLTaskDeadline"), PLNull::variant()));
        payload.append(entry);
    }
    PLError error;
    const auto read = PLEntryPasteboardData::payloadFromData(PLEntryPasteboardData::archivedPayload(payload), &error);
    // The loop below indexes into the list, so a wrong size has to end the test here.
    ASSERT_EQ(read.size(), 2) << error.localizedFailureReason().toStdString();
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(read[row]->entryType(), row ? PLEntryType::Resource : PLEntryType::Task);
        const auto& columns = read[row]->columnData();
        ASSERT_EQ(columns.size(), 3);
        EXPECT_EQ(columns[0]->columnIdentifier(), QStringLiteral("PLTaskName"));
        EXPECT_EQ(columns[0]->value(), QStringLiteral("Row %1").arg(row));
        EXPECT_EQ(columns[1]->columnIdentifier(), QStringLiteral("PLTaskStart"));
        EXPECT_EQ(columns[1]->value().toDateTime(), when.addDays(row));
        EXPECT_EQ(columns[2]->columnIdentifier(), QStringLiteral("PLTaskDeadline"));
        EXPECT_TRUE(PLNull::isNull(columns[2]->value()));
    }
}

TEST(EntryPasteboardData, MissingKeysReadAsDefaults)
{
    PLError error;
    const QVariantList items { QVariant::fromValue(PLCodingPtr(std::make_shared<EmptyEntryData>())) };
    // Absent keys are no error: the row is still delivered, as a Task without columns.
    const auto read = PLEntryPasteboardData::payloadFromData(archiveOf(items), &error);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0]->entryType(), PLEntryType::Task);
    EXPECT_TRUE(read[0]->columnData().isEmpty());

    // The identifier only counts under its stored spelling "Indentifier".
    const auto column = std::make_shared<MisspelledColumnData>();
    // This list holds a column directly and not a row, so it is read with the general unarchiver
    // and not with payloadFromData, which expects entries.
    PLArchiveWriter writer;
    writer.encodeRootObject(QVariantList { QVariant::fromValue(PLCodingPtr(column)) });
    const QByteArray columnsOnly = writer.finishEncoding();
    PLError columnError;
    const QVariant columns = PLArchiveReader::unarchivedObject(columnsOnly, &columnError);
    ASSERT_EQ(columns.toList().size(), 1);
    const auto data = codingObject<PLColumnPasteboardData>(columns.toList().first());
    // The object exists although its identifier was not found. The two checks below need it, so a
    // null pointer ends the test.
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->columnIdentifier().isNull());
    EXPECT_FALSE(data->value().isValid());
}

TEST(EntryPasteboardData, ForeignContentIsRefusedWithAnError)
{
    // With its class registered, the foreign object is known to the archive, so its refusal
    // concerns the kind of object and not an unknown name.
    PLResourceAvailabilityItem::registerArchiveClass();
    const auto foreign = std::make_shared<PLResourceAvailabilityItem>();
    auto entry = std::make_shared<PLEntryPasteboardData>();
    // The row itself is valid here and the foreign object sits one level deeper, as the value of a
    // cell.
    entry->columnData().append(columnValue(QStringLiteral("PLTaskName"), codingVariant(foreign)));

    const QByteArray cases[] = {
        // A program class other than the payload's, as a row or as a value.
        archiveOf({ codingVariant(foreign) }),
        PLEntryPasteboardData::archivedPayload({ entry }),
        // Not a list of rows, or not an archive at all.
        PLArchiveWriter::archivedData(QStringLiteral("rows")),
        QByteArray("bplist00 damaged"),
        QByteArray(),
    };
    for (const QByteArray& data : cases) {
        // A new error for each case, so that one left by an earlier case cannot satisfy the
        // checks.
        PLError error;
        EXPECT_TRUE(PLEntryPasteboardData::payloadFromData(data, &error).isEmpty());
        EXPECT_FALSE(error.isNull());
        EXPECT_FALSE(error.localizedDescription().isEmpty());
    }
}

namespace {

class TaskPasteboard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project.setStartDate(at(0, 8));
        // The document is given the address of the controller, which is declared before it and
        // therefore destroyed after it.
        document.setController(&controller);
        source = appendTask(project, QStringLiteral("Source"));
        target = appendTask(project, QStringLiteral("Target"));
        // The qualified call picks PLEntry's own setter, past whatever PLTask declares under the
        // same name.
        source->PLEntry::setTaskMode(PLTaskMode::Automatic);
        target->PLEntry::setTaskMode(PLTaskMode::Automatic);
        rebuildProject(project);
        // Queued work runs before the stack is emptied, so that steps it may register do not reach
        // the tests.
        QCoreApplication::processEvents();
        document.undoManager()->removeAllActions();
    }

    TestSchedulingMessages messages;
    TestWindowController controller;
    PLDocument document;
    // Bound to the document's project, so the document has to be declared first.
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> source;
    std::shared_ptr<PLTask> target;
};

} // namespace

TEST_F(TaskPasteboard, IdentifierNamesProjectAndTaskID)
{
    // The project task has ID 0. Source and Target were appended in that order, which gives Target
    // the ID 2.
    EXPECT_EQ(project.projectTask()->pasteboardIdentifier(), project.guid() + QStringLiteral("|0"));
    EXPECT_EQ(target->pasteboardIdentifier(), project.guid() + QStringLiteral("|2"));
}

TEST_F(TaskPasteboard, TaskTravelsUnderTheTaskTypeOnly)
{
    EXPECT_EQ(PLTask::readableTypesForPasteboard(), QStringList { PLTaskPBoardType });
    EXPECT_EQ(source->writableTypesForPasteboard(), QStringList { PLTaskPBoardType });
    EXPECT_EQ(PLEntry::readableTypesForPasteboard(), QStringList { PLEntryMovingPBoardType });

    const std::unique_ptr<QMimeData> data = source->pasteboardMimeData();
    EXPECT_EQ(data->formats(), QStringList { PLTaskPBoardType });
    EXPECT_FALSE(data->hasFormat(PLResourcePBoardType));
    PLError error;
    const auto read = PLEntry::entryFromPasteboard(*data, PLTaskPBoardType, &error);
    ASSERT_NE(read, nullptr) << error.localizedFailureReason().toStdString();
    const auto task = std::dynamic_pointer_cast<PLTask>(read);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->name(), QStringLiteral("Source"));
    // The task read back is a separate object that still carries the GUID of the original.
    EXPECT_EQ(task->guid(), source->guid());

    // The same data asked for under the resource type gives no entry and sets the error, which the
    // successful read above had left alone.
    EXPECT_EQ(PLEntry::entryFromPasteboard(*data, PLResourcePBoardType, &error), nullptr);
    EXPECT_FALSE(error.isNull());
}

TEST_F(TaskPasteboard, CopiedColumnsApplyAsOneUndoStep)
{
    source->setValue(QVariant::fromValue<qlonglong>(700), QStringLiteral("PLTaskPriority"), false, false, {});
    source->setValue(QVariant::fromValue<qlonglong>(3 * 480), QStringLiteral("PLTaskDuration"), false, false, {});
    QCoreApplication::processEvents();
    // With the stack empty again, the paste below is the one thing that can be undone.
    document.undoManager()->removeAllActions();

    const QStringList columns
        = { QStringLiteral("PLTaskPriority"), QStringLiteral("PLTaskDuration"), QStringLiteral("PLTaskDeadline") };
    const QVariantMap data = source->pasteboardDataForColumns(columns);
    EXPECT_EQ(data.keys().size(), 3);
    // A value the task does not have travels as null.
    EXPECT_TRUE(PLNull::isNull(data.value(QStringLiteral("PLTaskDeadline"))));

    // Kept from before the paste, to compare with after the undo.
    const int64_t priorityBefore = target->priority();
    const PLDuration durationBefore = target->duration();
    const PLDateTime finishBefore = target->finish();
    target->setPasteboardData(data);
    EXPECT_EQ(target->priority(), 700);
    EXPECT_EQ(target->duration(), 3 * 480);
    // Recalculated once at the end: the finish follows the duration.
    EXPECT_NE(target->finish(), finishBefore);
    QCoreApplication::processEvents();

    PLUndoManager* undo = document.undoManager();
    ASSERT_TRUE(undo->canUndo());
    undo->undo();
    EXPECT_EQ(target->priority(), priorityBefore);
    EXPECT_EQ(target->duration(), durationBefore);
    // One undo took back both values and left nothing on the stack, so the whole paste was a
    // single step.
    EXPECT_FALSE(undo->canUndo());
    undo->redo();
    EXPECT_EQ(target->priority(), 700);
    EXPECT_EQ(target->duration(), 3 * 480);
}
