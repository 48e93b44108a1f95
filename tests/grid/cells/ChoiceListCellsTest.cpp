/*
 * Checks the grid cells whose value is picked from a list. A cell takes a stored value through
 * setObjectValue, shows it as the item's text, and turns typed text back into a value through
 * isEntryAcceptable. For contours, accruals, constraints and calendars that value is a number, for
 * resource names it is the name itself. The constraint, calendar and resource cells take their
 * items from a document, and the constraint cell also from its row, so the tests set these before
 * the value.
 */
#include "document/PLDocument.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLConstraintType.h"
#include "grid/PLRowInfo.h"
#include "grid/cells/CellPopUpFakes.h"
#include "grid/cells/PLCalendarGridCell.h"
#include "grid/cells/PLConstraintTypeGridCell.h"
#include "grid/cells/PLCostAccrualGridCell.h"
#include "grid/cells/PLGridCellFactory.h"
#include "grid/cells/PLResourceNameGridCell.h"
#include "grid/cells/PLTaskCalendarGridCell.h"
#include "grid/cells/PLWorkContourGridCell.h"
#include "model/ProjectTestSupport.h"
#include "platform/PLLocalizedString.h"

#include <gtest/gtest.h>

namespace {

// Takes the key first and the table second, the reverse of PLLocalizedString, so that the table
// can have a default. Expected texts come from the string tables and not from fixed wording.
QString text(const char* key, const char* table = "LocalizableStrings")
{
    return PLLocalizedString(QString::fromLatin1(table), QString::fromLatin1(key));
}

QStringList itemTexts(const PLComboBoxGridCell& cell)
{
    QStringList texts;
    for (const QVariant& item : cell.objectValues())
        texts.append(item.toString());
    return texts;
}

/// The value a lookup cell hands to the entry for a typed text; invalid when refused.
QVariant accepted(PLComboBoxGridCell& cell, const QString& typed)
{
    // An accepted entry with an invalid value would look like a refusal here, so a test that has
    // to tell the two apart calls isEntryAcceptable itself.
    QVariant value;
    return cell.isEntryAcceptable(typed, &value, nullptr) ? value : QVariant();
}

} // namespace

TEST(ChoiceListCells, EachColumnsCellListsItsItemsFromTheStringTables)
{
    struct Case
    {
        const char* className;
        qsizetype count;
        QString first;
        QString last;
        bool lookup;
    };
    // The count with the first and last item fixes the size and both ends of a list; the order in
    // between is not checked here.
    const Case cases[] = {
        { "PLWorkContourGridCell", 8, text("WorkContourFlat"), text("WorkContourTurtle"), true },
        { "PLTaskStatusGridCell", 4, text("PLTaskStatusOnSchedule"), text("PLTaskStatusComplete"), true },
        { "PLTaskTypeGridCell", 3, text("PLFixedUnits"), text("PLFixedWork"), true },
        { "PLResourceTypeGridCell", 3, text("PLResourceTypeMaterial"), text("PLResourceTypeCost"), true },
        { "PLCostAccrualGridCell", 3, text("PLCostAccrualStart"), text("PLCostAccrualEnd"), true },
        { "PLCostRateTableGridCell", 5, text("CostRateTableA", "PLInspectorsStrings"),
            text("CostRateTableE", "PLInspectorsStrings"), true },
        { "PLConstraintTypeGridCell", 8, text("PLAsSoonAsPossible"), text("PLFinishNoLaterThan"), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        auto cell = PLGridCellFactory::cellWithClassName(QString::fromLatin1(c.className));
        // Stops if the factory returned another kind of cell for this name, as the list checks
        // would then say nothing about the class.
        ASSERT_EQ(cell->className(), QString::fromLatin1(c.className));
        // The grid edits a copy: it must be the same kind of cell with the same list.
        auto copy = cell->copy();
        // This pointer refers to the cell held by copy and is valid only as long as copy is.
        auto* combo = dynamic_cast<PLComboBoxGridCell*>(copy.get());
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(copy->className(), QString::fromLatin1(c.className));
        const QStringList items = itemTexts(*combo);
        // Has to be fatal, because first() and last() below need a list that is not empty.
        ASSERT_EQ(items.size(), c.count);
        EXPECT_FALSE(items.first().isEmpty());
        // The expected texts come from the same look-up as the items, so if it merely returned its
        // keys the comparisons would still pass. This check catches that for the contour list.
        EXPECT_NE(items.first(), QStringLiteral("WorkContourFlat")) << "a key reached the list";
        EXPECT_EQ(items.first(), c.first);
        EXPECT_EQ(items.last(), c.last);
        EXPECT_EQ(combo->isLookupCombo(), c.lookup);
        EXPECT_TRUE(combo->completes());
        EXPECT_FALSE(combo->usesDataSource());
    }
    // For these cells only the class name is checked, which has to survive the copy.
    for (const char* name : { "PLCalendarGridCell", "PLTaskCalendarGridCell", "PLResourceNameGridCell",
             "PLResourcesTextGridCell", "PLMultiComboBoxCellTextGridCell" })
        EXPECT_EQ(PLGridCellFactory::cellWithClassName(QString::fromLatin1(name))->copy()->className(),
            QString::fromLatin1(name));
}

TEST(ChoiceListCells, TheCustomContourShowsNothingAndAnEmptyTextIsRefused)
{
    // The list has 8 items, indexes 0 to 7, so 8 lies just past its end: the cell keeps the index
    // but has no text to show for it.
    PLWorkContourGridCell cell;
    cell.setObjectValue(8);
    EXPECT_EQ(cell.stringValue(), QString());
    EXPECT_EQ(cell.indexOfSelectedItem(), 8);
    QVariant value;
    // The blank shown for a custom contour can't be committed as an entry, so it never turns into
    // one of the listed contours.
    EXPECT_FALSE(cell.isEntryAcceptable(QString(), &value, nullptr));
    cell.setObjectValue(3);
    EXPECT_EQ(cell.stringValue(), text("WorkContourDoublePeak"));
    // Typed in another case, the item is found by its index.
    EXPECT_EQ(accepted(cell, text("WorkContourBell").toUpper()), QVariant(qlonglong(6)));
}

TEST(ChoiceListCells, AccrualAtTheEndReadsAsTheThirdItemAndTheFirstWritesStart)
{
    PLDocument document;
    PLProject& project = *document.project();
    auto task = appendTask(project, QStringLiteral("Buy"));
    rebuildProject(project);
    task->setFixedCostAccrual(PLCostAccrual::End);

    PLCostAccrualGridCell cell;
    // The column hands out the position in the list: End is the last of three items, so it reads
    // as 2 and the cell shows that item's text.
    const QVariant read = task->valueForColumn(QStringLiteral("PLTaskFixedCostAccrual"));
    EXPECT_EQ(read.toLongLong(), 2);
    cell.setObjectValue(read);
    EXPECT_EQ(cell.stringValue(), text("PLCostAccrualEnd"));

    // Follows the way back: the typed text gives index 0, and writing 0 to the same column sets
    // Start. The check is fatal because the next step stores the value.
    const QVariant picked = accepted(cell, text("PLCostAccrualStart"));
    ASSERT_EQ(picked, QVariant(qlonglong(0)));
    task->setValue(picked, QStringLiteral("PLTaskFixedCostAccrual"), true, true, {});
    EXPECT_EQ(task->fixedCostAccrual(), PLCostAccrual::Start);
}

TEST(ChoiceListCells, TheConstraintListOfASummaryRowFollowsTheSchedulingDirection)
{
    PLDocument document;
    PLProject& project = *document.project();
    auto summary = appendTask(project, QStringLiteral("Phase"));
    auto child = appendTask(project, QStringLiteral("Step"), summary.get());
    rebuildProject(project);
    // Without this the summary cases below could run on a plain task, where the full list of 8 is
    // offered.
    ASSERT_TRUE(summary->summary());

    // constraint is the number given to the cell; value is what the cell reports afterwards, which
    // can differ, and is invalid when the row does not offer that constraint.
    struct Case
    {
        bool summaryRow;
        bool fromStart;
        int constraint;
        QString shown;
        QVariant value;
    };
    // The numbers are constraint numbers and not positions in the shown list. A summary row lists
    // only 3 items, yet finish no later than is still reported as 7.
    const Case cases[] = {
        // As late as possible on a summary of a forward project shows and keeps "as soon as".
        { true, true, 1, text("PLAsSoonAsPossible"), QVariant(qlonglong(0)) },
        { true, true, 0, text("PLAsSoonAsPossible"), QVariant(qlonglong(0)) },
        { true, true, 4, text("PLStartNoEarlierThan"), QVariant(qlonglong(4)) },
        { true, true, 7, text("PLFinishNoLaterThan"), QVariant(qlonglong(7)) },
        // Must start on is not offered on a summary row: nothing shows.
        { true, true, 2, QString(), QVariant() },
        // Backward: the first item says and writes "as late as possible".
        { true, false, 1, text("PLAsLateAsPossible"), QVariant(qlonglong(1)) },
        { true, false, 0, text("PLAsLateAsPossible"), QVariant(qlonglong(1)) },
        { false, true, 2, text("PLMustStartOn"), QVariant(qlonglong(2)) },
        { false, false, 6, text("PLFinishNoEarlierThan"), QVariant(qlonglong(6)) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.summaryRow << c.fromStart << c.constraint);
        // The cases share one project, so each has to set the direction again or it would inherit
        // the one before.
        project.setScheduleFromStart(c.fromStart);
        // The cell is given the address of this row, so the row is declared first and outlives it.
        PLRowInfo row;
        row.entry = c.summaryRow ? summary.get() : child.get();
        PLConstraintTypeGridCell cell;
        cell.setDocument(&document);
        cell.setRowInfo(&row);
        // The value may be replaced on the way in: on a summary row of a forward project 1 is
        // reported as 0, and in a backward project 0 is reported as 1.
        cell.setObjectValue(c.constraint);
        EXPECT_EQ(cell.objectValues().size(), c.summaryRow ? 3 : 8);
        EXPECT_EQ(cell.stringValue(), c.shown);
        EXPECT_EQ(cell.objectValue(), c.value);
        // Committing the text unchanged writes what it showed.
        if (!c.shown.isEmpty()) {
            // The text is typed in lower case, so this also checks that case is ignored. An empty
            // text is skipped because there is no item to match.
            EXPECT_EQ(accepted(cell, c.shown.toLower()), c.value);
        }
    }
}

TEST(ChoiceListCells, CalendarListsFollowTheirDocument)
{
    PLDocument document;
    PLProject& project = *document.project();
    // A second document shows whether a list comes from the cell's own document or from calendars
    // shared by all.
    PLDocument other;
    const QString suffix = text("PLProjectStandartCalendarSuffix");
    const QString projectName = project.projectCalendar()->name();

    PLCalendarGridCell calendars;
    calendars.setDocument(&document);
    auto taskCalendars = PLGridCellFactory::cellWithClassName(QStringLiteral("PLTaskCalendarGridCell"));
    taskCalendars->setDocument(&document);
    auto* taskCell = dynamic_cast<PLTaskCalendarGridCell*>(taskCalendars.get());
    ASSERT_NE(taskCell, nullptr);

    calendars.setObjectValue(0);
    QStringList names = itemTexts(calendars);
    ASSERT_EQ(names.size(), project.calendars().size());
    // The project calendar's position is looked up instead of assumed; its entry is the one that
    // carries the suffix.
    const qsizetype projectIndex = project.calendars().indexOf(project.projectCalendar());
    EXPECT_EQ(names.at(projectIndex), projectName + suffix);

    taskCell->setObjectValue(0);
    const QStringList taskNames = itemTexts(*taskCell);
    // The task list puts one automatic entry, which names the project calendar, before the
    // calendars. The rest must match the other list exactly, suffix included.
    ASSERT_EQ(taskNames.size(), names.size() + 1);
    EXPECT_EQ(taskNames.first(),
        PLLocalizedString(QStringLiteral("PLInspectorsStrings"), QStringLiteral("TaskCalendarAutoFormat"))
            .arg(projectName));
    EXPECT_EQ(taskNames.mid(1), names);

    // A calendar added to the cell's document shows in both lists; one added elsewhere does not.
    other.project()->addCalendar(PLCalendar::baseCalendarWithProject(other.project(), QStringLiteral("Elsewhere")));
    project.addCalendar(PLCalendar::baseCalendarWithProject(&project, QStringLiteral("Night")));
    // names was read before the calendar was added, so its size is the index of the new last
    // calendar. With 2 calendars before, Night would be 2 in this list and 3 in the task list.
    calendars.setObjectValue(qlonglong(names.size()));
    EXPECT_EQ(calendars.stringValue(), QStringLiteral("Night"));
    EXPECT_FALSE(itemTexts(calendars).contains(QStringLiteral("Elsewhere")));
    taskCell->setObjectValue(qlonglong(names.size() + 1));
    EXPECT_EQ(taskCell->stringValue(), QStringLiteral("Night"));
    // The task calendar index k is calendar k - 1.
    EXPECT_EQ(accepted(*taskCell, QStringLiteral("night")), QVariant(qlonglong(names.size() + 1)));
}

TEST(ChoiceListCells, ResourceNamesAreSortedFilteredAndStoredAsTheListSpellsThem)
{
    PLDocument document;
    PLProject& project = *document.project();
    // The names are added out of order, and one resource has no name; it must not appear in the
    // list. Bob, Cement, zoe is the sorted order whether or not case counts, so the test does not
    // settle which rule applies.
    appendResource(project, QStringLiteral("zoe"), PLResourceType::Work);
    appendResource(project, QStringLiteral("Bob"), PLResourceType::Work);
    appendResource(project, QStringLiteral("Cement"), PLResourceType::Material);
    appendResource(project, QString(), PLResourceType::Work);

    PLResourceNameGridCell cell;
    cell.setDocument(&document);
    cell.setObjectValue(QStringLiteral("Bob"));
    EXPECT_EQ(
        itemTexts(cell), (QStringList { QStringLiteral("Bob"), QStringLiteral("Cement"), QStringLiteral("zoe") }));
    // Matching ignores case but returns the list's spelling, so BOB is stored as Bob. The whole
    // name has to match: Bobby is refused although it begins with Bob.
    EXPECT_EQ(accepted(cell, QStringLiteral("BOB")), QVariant(QStringLiteral("Bob")));
    EXPECT_FALSE(accepted(cell, QStringLiteral("Bobby")).isValid());

    // No type has been set yet, and the filter keeps the work resources, so Cement drops out.
    cell.setFilterResources(true);
    EXPECT_EQ(itemTexts(cell), (QStringList { QStringLiteral("Bob"), QStringLiteral("zoe") }));
    // Changing the type while the filter is on takes effect at the next reading of the list,
    // without setting the value again.
    cell.setResourceType(PLResourceType::Material);
    EXPECT_EQ(itemTexts(cell), (QStringList { QStringLiteral("Cement") }));
}
