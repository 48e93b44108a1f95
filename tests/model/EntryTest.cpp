/*
 * Checks what the base class of tasks and other entries does by itself: its neutral answers, its
 * custom values and notes, and the formats it keeps per view, table and column. Most tests use a
 * bare entry without a project, while those about undo and notifications use a task in a document.
 * Removing a view, table or column runs in two calls: the first saves what will be lost into a
 * record, the second drops it, and an undo call later takes the values of that record. The last
 * tests follow the list of filled fields through a chain of changes and roll back edits to
 * calendar identifiers.
 */
#include "ProjectTestSupport.h"
#include "model/entries/PLModelNotifications.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "styles/PLStyle.h"
#include "support/NotificationRecorder.h"
#include "viewconfig/PLTaskSheetDisplayConfig.h"

#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>

namespace {

/// An entry of no particular kind: every overridable operation keeps the base's answer.
class PlainEntry : public PLEntry
{
public:
    // These two overrides are all this class adds, so any other result comes from PLEntry itself.
    PLEntryType entryType() const override { return PLEntryType::Task; }
    PLTimephasedOwnerKind timephasedOwnerKind() const override { return PLTimephasedOwnerKind::Other; }
};

// Formats are kept in nested maps: first the view, then the table, then, for cell styles, the
// column.
const QString kView = QStringLiteral("My Gantt");
const QString kTable = QStringLiteral("Entry");

/// A task of a project with a document, so that its edits register undo and post notifications.
class EntryWithDocument : public ::testing::Test
{
protected:
    void SetUp() override { task = appendTask(project, QStringLiteral("T")); }

    PLDocument document;
    // Both references point into the document, which therefore has to be declared before them.
    PLProject& project = *document.project();
    PLUndoManager& undo = *document.undoManager();
    std::shared_ptr<PLTask> task;
};

} // namespace

TEST(Entry, PlainEntryGivesTheNeutralAnswers)
{
    PlainEntry entry;
    EXPECT_EQ(entry.start(), PLNoDate);
    // Without dates of their own, these two fall back to the start, which is itself PLNoDate here.
    EXPECT_EQ(entry.completeThrough(), entry.start());
    EXPECT_EQ(entry.resume(), entry.start());
    EXPECT_EQ(entry.durationFormat(), PLDurationFormat::EstimatedDays);
    EXPECT_DOUBLE_EQ(entry.peakUnits(), 1.0);
    EXPECT_DOUBLE_EQ(entry.units(), 1.0);
    EXPECT_DOUBLE_EQ(entry.calcUnits(), 1.0);
    EXPECT_EQ(entry.resourceType(), PLResourceType::Work);
    EXPECT_TRUE(entry.shouldRoundWork());
    EXPECT_FALSE(entry.shouldAdjustWork());
    EXPECT_FALSE(entry.estimated());
    EXPECT_EQ(entry.calcCalendar(), nullptr);
    EXPECT_EQ(entry.baselineAtIndex(0), nullptr);
    // The base reports success without storing anything and without calling the callback, which
    // would fail the test.
    EXPECT_TRUE(entry.setValue(QVariant(1), QStringLiteral("PLTaskName"), true, true, [](bool) { FAIL(); }));
    // No document stands behind this entry, so it neither registers undo nor posts notifications.
    EXPECT_FALSE(entry.registerUndo());
    EXPECT_FALSE(entry.notify());
    entry.setAcwp(3);
    entry.calculateEVValues();
    // The 3 written above is not kept: the base's setter and its earned value calculation both
    // leave the cost at 0.
    EXPECT_DOUBLE_EQ(entry.acwp(), 0);
}

TEST(Entry, CustomColumnValuesAndNotes)
{
    PlainEntry entry;
    entry.setCustomColumnValue(QStringLiteral("blue"), QStringLiteral("PLTaskCustomColumn1"));
    entry.setCustomColumnValue(12.5, QStringLiteral("PLTaskCustomColumn2"));
    EXPECT_EQ(entry.customColumnValueForKey(QStringLiteral("PLTaskCustomColumn1")), QStringLiteral("blue"));
    // An invalid variant removes the key instead of storing an empty value, so only the second
    // column is left.
    entry.setCustomColumnValue(QVariant(), QStringLiteral("PLTaskCustomColumn1"));
    EXPECT_EQ(entry.customColumnValues().keys(), QStringList { QStringLiteral("PLTaskCustomColumn2") });

    entry.setNotes(QStringLiteral("first"));
    // The notes and this text document are one store. A view can edit the document directly and
    // notes() returns what was typed.
    QTextDocument* storage = entry.notesTextStorage();
    EXPECT_EQ(storage->toPlainText(), QStringLiteral("first"));
    storage->setPlainText(QStringLiteral("typed in a view"));
    EXPECT_EQ(entry.notes(), QStringLiteral("typed in a view"));
    entry.setNotes(QString());
    EXPECT_TRUE(entry.notes().isEmpty());
    // The document obtained earlier is still the one in use: clearing the notes empties it and
    // does not replace it.
    EXPECT_TRUE(storage->isEmpty());
}

TEST(Entry, RowHeightOfZeroDropsTheEmptyView)
{
    PlainEntry entry;
    // The two flags at the end ask for undo and for notification. Most tests here pass false to
    // set up a state quietly.
    entry.setRowHeight(24, kTable, kView, false, false);
    EXPECT_EQ(entry.rowHeightForTable(kTable, kView), 24);
    // A height of 0 means that none is set. It removes the table's entry, and as this was the
    // view's last table, the view goes too.
    entry.setRowHeight(0, kTable, kView, false, false);
    EXPECT_FALSE(entry.rowHeights().contains(kView));
    EXPECT_EQ(entry.rowHeightForTable(kTable, kView), 0);
    // Unknown names read as 0 and need no check by the caller.
    EXPECT_EQ(entry.rowHeightForTable(QStringLiteral("missing"), QStringLiteral("missing")), 0);
}

TEST_F(EntryWithDocument, CustomRowHeightReplacesTheRowHeightWithUndoAndRedo)
{
    // Set without undo, so the first step on the stack is the custom height below.
    task->setRowHeight(18, kTable, kView, false, false);
    NotificationRecorder recorder(PLTableRowHeightDidChanged, &document);
    task->setCustomRowHeight(30, kTable, kView, true, true);
    EXPECT_EQ(task->customRowHeightForTable(kTable, kView), 30);
    // The two kinds of height live in separate stores. Setting the custom one clears the other for
    // the same table, so undo has to restore both: 30 and 0 go back to 0 and 18.
    EXPECT_EQ(task->rowHeightForTable(kTable, kView), 0);
    EXPECT_EQ(undo.undoActionName(),
        PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionChangeHeightOfRow")));

    undo.undo();
    EXPECT_EQ(task->customRowHeightForTable(kTable, kView), 0);
    EXPECT_EQ(task->rowHeightForTable(kTable, kView), 18);
    undo.redo();
    EXPECT_EQ(task->customRowHeightForTable(kTable, kView), 30);
    EXPECT_EQ(task->rowHeightForTable(kTable, kView), 0);
    // The edit, its undo and its redo post one notification each, so index 2 below is the redo.
    ASSERT_EQ(recorder.count(), 3);
    EXPECT_EQ(recorder.notifications[2].userInfo.value(PLEntryKey).value<std::shared_ptr<PLEntry>>(), task);
}

TEST_F(EntryWithDocument, BlankCustomStyleNameRemovesTheStyleAndUndoBringsItBack)
{
    task->setCustomStyleName(QStringLiteral("Bold"), kView, false, false);
    NotificationRecorder recorder(PLEntryStyleDidChange, &document);
    // A name of spaces counts as no name: the view's key is removed and no blank text is stored.
    task->setCustomStyleName(QStringLiteral("   "), kView, true, true);
    EXPECT_FALSE(task->customStyles().contains(kView));
    EXPECT_EQ(recorder.count(), 1);
    undo.undo();
    EXPECT_EQ(task->customStyleNameForView(kView), QStringLiteral("Bold"));
    undo.redo();
    EXPECT_TRUE(task->customStyleNameForView(kView).isEmpty());

    task->setCustomStyleName(QStringLiteral("Bold"), kView, false, false);
    task->setCustomStyleName(QStringLiteral("Bold"), QStringLiteral("Other"), false, false);
    task->setCustomStyleName(QStringLiteral("Thin"), QStringLiteral("Third"), false, false);
    // The style is dropped from both views that use it, while the view with another style keeps
    // its entry.
    task->didRemoveCustomStyle(QStringLiteral("Bold"));
    EXPECT_EQ(task->customStyles().keys(), QStringList { QStringLiteral("Third") });
}

TEST_F(EntryWithDocument, EffectiveStyleIsTheCustomOneElseTheStyleOfTheEntryType)
{
    const auto config = PLContentViewDisplayConfig::create<PLTaskSheetDisplayConfig>(kView, &project);
    EXPECT_EQ(task->styleNameForView(kView, kTable, *config), QStringLiteral("PLTaskTypeNormal"));
    // The project task gets the style of a project summary from the same configuration that gives
    // an ordinary task the normal one.
    EXPECT_EQ(
        project.projectTask()->styleNameForView(kView, kTable, *config), QStringLiteral("PLTaskTypeProjectSummary"));
    EXPECT_TRUE(PLTask::entryStyles().contains(task->entryTypeString()));

    task->setCustomStyleName(QStringLiteral("PLCustomStyle-1"), kView, false, false);
    // A custom style is looked up by view alone, so a table name that does not exist makes no
    // difference.
    EXPECT_EQ(task->styleNameForView(kView, QStringLiteral("any table"), *config), QStringLiteral("PLCustomStyle-1"));
    EXPECT_EQ(task->styleNameForView(QStringLiteral("Other"), kTable, *config), QStringLiteral("PLTaskTypeNormal"));

    // Without a view on screen nothing can be dropped.
    project.setCurrentViewName(QStringLiteral("No such view"));
    PLStyle style;
    // The style is a regular one with a known key, which leaves the absent view as the ground for
    // the refusal.
    style.setKey(QStringLiteral("PLTaskTypeMilestone"));
    EXPECT_FALSE(task->acceptStyleDrop(&style));
    EXPECT_FALSE(task->acceptStyleDrop(nullptr));
}

TEST(Entry, ViewsKeepTheirDataThroughRemoveRenameAndUndo)
{
    // Shared ownership is needed here, as the undo record keeps a pointer to its entry.
    auto entry = std::make_shared<PlainEntry>();
    entry->setCustomStyleName(QStringLiteral("Bold"), kView, false, false);
    entry->setRowHeight(22, kTable, kView, false, false);
    entry->setCustomRowHeight(40, kTable, kView, false, false);
    // Set a second time because the custom height on the line above cleared it. In this order both
    // heights are stored: 22 and 40.
    entry->setRowHeight(22, kTable, kView, false, false);
    entry->setCellStyles({ { kView, QVariantMap { { kTable, QVariantMap { { "PLTaskName", "red" } } } } } });
    entry->setBarStyles({ { kView, QStringLiteral("bar") } });

    entry->didRenameCustomView(kView, QStringLiteral("Renamed"));
    EXPECT_EQ(entry->customStyleNameForView(QStringLiteral("Renamed")), QStringLiteral("Bold"));
    EXPECT_EQ(entry->rowHeightForTable(kTable, QStringLiteral("Renamed")), 22);
    EXPECT_TRUE(entry->cellStyles().contains(QStringLiteral("Renamed")));
    EXPECT_TRUE(entry->barStyles().contains(QStringLiteral("Renamed")));
    EXPECT_FALSE(entry->cellStyles().contains(kView));
    // Heights the user set explicitly stay under the old name.
    EXPECT_EQ(entry->customRowHeightForTable(kTable, kView), 40);

    QList<PLEntryUndoRecord> records;
    // Has to come before didRemoveCustomView: it copies the view's data into a record, and
    // afterwards nothing would be left to copy.
    entry->willRemoveCustomView(QStringLiteral("Renamed"), records);
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].entry, entry);
    // One record covers all four kinds of format. The keys come out sorted, as the values are a
    // map.
    EXPECT_EQ(records[0].values.keys(), QStringList({ "BarStyle", "CellStyles", "CustomStyle", "RowHeights" }));
    entry->didRemoveCustomView(QStringLiteral("Renamed"));
    EXPECT_TRUE(entry->customStyles().isEmpty());
    EXPECT_TRUE(entry->rowHeights().isEmpty());
    // The entry holds nothing for this view any more, so no second record is added.
    entry->willRemoveCustomView(QStringLiteral("Renamed"), records);
    EXPECT_EQ(records.size(), 1);

    entry->didAddCustomView(QStringLiteral("Renamed"), records[0].values);
    EXPECT_EQ(entry->customStyleNameForView(QStringLiteral("Renamed")), QStringLiteral("Bold"));
    EXPECT_EQ(entry->rowHeightForTable(kTable, QStringLiteral("Renamed")), 22);
}

TEST(Entry, TablesKeepTheirFormatsAndHeights)
{
    auto entry = std::make_shared<PlainEntry>();
    entry->setRowHeight(30, kTable, kView, false, false);
    // A second table in the same view shows that renaming and removing touch the named table
    // alone.
    entry->setRowHeight(20, QStringLiteral("Cost"), kView, false, false);
    entry->setCellStyles({ { kView, QVariantMap { { kTable, QVariantMap { { "PLTaskName", "red" } } } } } });

    entry->didRenameCustomTable(kTable, QStringLiteral("Work"), kView);
    EXPECT_EQ(entry->rowHeightForTable(QStringLiteral("Work"), kView), 30);
    QList<PLEntryUndoRecord> records;
    entry->willRemoveCustomTable(QStringLiteral("Work"), kView, records);
    ASSERT_EQ(records.size(), 1);
    entry->didRemoveCustomTable(QStringLiteral("Work"), kView);
    EXPECT_EQ(entry->rowHeightForTable(QStringLiteral("Work"), kView), 0);
    // "Work" was the only table with cell styles in this view, so the view's key goes with it. The
    // heights keep the view, because "Cost" still has one.
    EXPECT_FALSE(entry->cellStyles().contains(kView));
    EXPECT_EQ(entry->rowHeightForTable(QStringLiteral("Cost"), kView), 20);
    entry->didAddCustomTable(QStringLiteral("Work"), kView, records[0].values);
    EXPECT_EQ(entry->rowHeightForTable(QStringLiteral("Work"), kView), 30);
    EXPECT_EQ(entry->cellStyles(),
        QVariantMap({ { kView, QVariantMap { { "Work", QVariantMap { { "PLTaskName", "red" } } } } } }));
}

TEST(Entry, RemovingTheOnlyFormattedColumnDropsItsTableAndView)
{
    auto entry = std::make_shared<PlainEntry>();
    const QString column = QStringLiteral("PLTaskCustomColumn3");
    // In the first view the column is the only one with a format, in "Other" it shares the table
    // with PLTaskName. Removal has to clear the first branch up to the view and leave the second
    // standing.
    const QVariantMap formats { { kView, QVariantMap { { kTable, QVariantMap { { column, "bold" } } } } },
        { QStringLiteral("Other"),
            QVariantMap { { kTable, QVariantMap { { column, "red" }, { "PLTaskName", "x" } } } } } };
    entry->setCellStyles(formats);
    entry->setCustomColumnValue(7, column);

    QList<PLEntryUndoRecord> records;
    // Saves the formats from both views and the value 7 in a single record, from which all of it
    // returns below.
    entry->willRemoveCustomColumn(column, records);
    ASSERT_EQ(records.size(), 1);
    entry->didRemoveCustomColumn(column);
    EXPECT_EQ(entry->cellStyles(),
        QVariantMap(
            { { QStringLiteral("Other"), QVariantMap { { kTable, QVariantMap { { "PLTaskName", "x" } } } } } }));
    EXPECT_FALSE(entry->customColumnValueForKey(column).isValid());

    entry->didAddCustomColumn(column, records[0].values);
    EXPECT_EQ(entry->cellStyles(), formats);
    EXPECT_EQ(entry->customColumnValueForKey(column), 7);

    // A change of the column's type takes the value away and its undo gives it back.
    records.clear();
    entry->willChangeTypeOfCustomColumn(column, records);
    entry->didChangeTypeOfCustomColumn(column);
    EXPECT_FALSE(entry->customColumnValueForKey(column).isValid());
    // The record taken before the change supplies the value, so the 7 comes back although the type
    // change had removed it.
    entry->didUndoChangeTypeOfCustomColumn(column, records[0].values);
    EXPECT_EQ(entry->customColumnValueForKey(column), 7);
    // Values without this column mean there was nothing before, so the 7 that is present now has
    // to go.
    entry->didUndoChangeTypeOfCustomColumn(column, {});
    EXPECT_FALSE(entry->customColumnValueForKey(column).isValid());
}

// Which fields hold a value is kept between questions: every way the values change renews it. The list is
// asked after each step, so a step that leaves it stale shows.
TEST(Entry, TheFieldsHoldingAValueFollowEveryChangeOfTheValues)
{
    auto entry = std::make_shared<PlainEntry>();
    const QString text = QStringLiteral("PLTaskCustomColumnText1");
    const QString flag = QStringLiteral("PLTaskCustomColumnFlag1");
    const QString number = QStringLiteral("PLTaskCustomColumnNumber1");
    QList<PLEntryUndoRecord> removed;
    QList<PLEntryUndoRecord> retyped;
    // The steps run in order and build on one another. The lambdas capture by reference, so a
    // record filled by one step is looked up when a later step runs, not when the table is built.
    const struct
    {
        const char* step;
        std::function<void()> change;
        QStringList expected;
    } steps[] = {
        { "a text", [&] { entry->setCustomColumnValue(QStringLiteral("a"), text); }, { text } },
        { "a cleared flag", [&] { entry->setCustomColumnValue(false, flag); }, { text } },
        { "a set flag", [&] { entry->setCustomColumnValue(true, flag); }, { flag, text } },
        { "an emptied text", [&] { entry->setCustomColumnValue(QString(), text); }, { flag } },
        { "all values at once",
            [&] {
                // Replaces the whole set: the flag from the steps before is gone without being
                // cleared by itself.
                entry->setCustomColumnValues({ { number, 3.0 } });
            },
            { number } },
        { "the column removed",
            [&] {
                entry->willRemoveCustomColumn(number, removed);
                entry->didRemoveCustomColumn(number);
            },
            {} },
        { "the removal undone", [&] { entry->didAddCustomColumn(number, removed.value(0).values); }, { number } },
        { "the column's type changed",
            [&] {
                entry->willChangeTypeOfCustomColumn(number, retyped);
                entry->didChangeTypeOfCustomColumn(number);
            },
            {} },
        { "the change undone", [&] { entry->didUndoChangeTypeOfCustomColumn(number, retyped.value(0).values); },
            { number } },
        { "the value removed", [&] { entry->setCustomColumnValue(QVariant(), number); }, {} },
    };
    // Asking before the first step makes the entry keep an empty list, so even the first change
    // has to renew it.
    EXPECT_TRUE(entry->customColumnsWithValues().isEmpty());
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        step.change();
        // The list is sorted and not in the order of writing: the flag was set after the text and
        // still comes first. A flag that is false does not count as a value.
        EXPECT_EQ(entry->customColumnsWithValues(), step.expected);
    }
}

TEST(Entry, CalendarEventTransactionRollsBackExactly)
{
    PlainEntry entry;
    entry.iCalIdentifiers().insert(QStringLiteral("work"), { QStringLiteral("e1"), QStringLiteral("e2") });
    // A second calendar that no transaction names, to show that a rollback leaves other lists
    // alone.
    entry.iCalIdentifiers().insert(QStringLiteral("home"), { QStringLiteral("h1") });

    // Remembers the calendar and its present list. The edit that follows goes straight to the live
    // list, and rollback or commit ends the transaction.
    entry.saveICalIdentifiersWithCalendarIdentifier(QStringLiteral("work"));
    entry.iCalIdentifiers()[QStringLiteral("work")] = { QStringLiteral("e3") };
    entry.rollbackICalIdentifiers();
    EXPECT_EQ(entry.iCalIdentifiers().value(QStringLiteral("work")), QStringList({ "e1", "e2" }));
    EXPECT_EQ(entry.iCalIdentifiers().value(QStringLiteral("home")), QStringList { "h1" });
    // Both fields are empty again after the rollback, so the next save starts without leftovers.
    EXPECT_TRUE(entry.iCalIdentifier().isEmpty());
    EXPECT_TRUE(entry.oldICalIdentifiers().isEmpty());

    entry.saveICalIdentifiersWithCalendarIdentifier(QStringLiteral("work"));
    entry.iCalIdentifiers()[QStringLiteral("work")].append(QStringLiteral("e4"));
    // Keeps the live list with e4 as it is, where a rollback would have gone back to e1 and e2.
    entry.commitICalIdentifiers();
    EXPECT_EQ(entry.iCalIdentifiers().value(QStringLiteral("work")), QStringList({ "e1", "e2", "e4" }));

    // A calendar the entry has no list for stays without one.
    entry.saveICalIdentifiersWithCalendarIdentifier(QStringLiteral("new"));
    entry.rollbackICalIdentifiers();
    EXPECT_FALSE(entry.iCalIdentifiers().contains(QStringLiteral("new")));
}
