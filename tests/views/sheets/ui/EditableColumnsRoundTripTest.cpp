/*
 * Drives four sheets through their text editor over one prepared project. Each test gives
 * retypeView a sheet type, a configuration name, a column catalogue and the columns that must be
 * reached; retypeView shows the editable columns, fills custom fields in two rows and hands the
 * sheet to retypeEveryCell. These steps share the document's undo stack and the set of retyped
 * columns. The stack is emptied after setup and after filling, so a step found later comes from a
 * retyped cell.
 */
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLTextView.h"
#include "grid/columns/PLGridColumn.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridResourceUsageColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "grid/columns/PLGridTaskUsageColumns.h"
#include "model/ProjectTestSupport.h"
#include "model/tasks/PLLink.h"
#include "platform/PLUndoManager.h"
#include "viewconfig/PLGridViewDisplayConfig.h"
#include "views/sheets/ui/PLResourceAssignmentsView.h"
#include "views/sheets/ui/PLResourcesView.h"
#include "views/sheets/ui/PLTasksAssignmentsView.h"
#include "views/sheets/ui/PLTasksView.h"

#include <QApplication>
#include <QSet>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

// Every editable cell of the task sheet, the resource sheet and the two usage sheets: the text a cell shows,
// typed into it and stored as a typed edit is, changes nothing in the project and leaves no undo step.

namespace {

// GoogleTest builds a new fixture for each test, so every sheet starts with the same project and
// an empty `retyped` set.
class EditableColumnsRoundTrip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project.setNotify(true);
        project.setStartDate(kMonday + 480);
        anna = appendResource(project, QStringLiteral("Anna"), PLResourceType::Work);
        beton = appendResource(project, QStringLiteral("Beton"), PLResourceType::Material);
        fee = appendResource(project, QStringLiteral("Fee"), PLResourceType::Cost);
        for (const auto& resource : project.resources())
            resource->setIsNull(false);
        set(*anna, "PLResourceStandardRate", QStringLiteral("$40.00/h"));
        set(*anna, "PLResourceOvertimeRate", QStringLiteral("$60.00/h"));
        set(*anna, "PLResourceCostPerUse", 12.5);
        set(*anna, "PLResourceInitials", QStringLiteral("AN"));
        set(*anna, "PLResourceGroup", QStringLiteral("Crew"));
        set(*beton, "PLResourceMaterialLabel", QStringLiteral("t"));
        set(*beton, "PLResourceStandardRate", QStringLiteral("$95.00"));

        // The order of creation matters, because the predecessor texts below name tasks by number:
        // Shell is 1, Walls 2, Roof 3, Cure 4, Survey 5 and Handover 6. "3FF-90 min; 4" thus links
        // Handover to Roof and Cure.
        s = appendTask(project, QStringLiteral("Shell"));
        a = appendTask(project, QStringLiteral("Walls"), s.get());
        b = appendTask(project, QStringLiteral("Roof"), s.get());
        const auto cure = appendTask(project, QStringLiteral("Cure"), s.get());
        const auto survey = appendTask(project, QStringLiteral("Survey"));
        m = appendTask(project, QStringLiteral("Handover"));
        for (const auto& task : project.tasks()) {
            // A task with id 0 keeps the mode it has.
            if (task->taskId() > 0)
                task->PLEntry::setTaskMode(PLTaskMode::Automatic);
        }
        rebuildProject(project);
        // Durations in several units, estimated and elapsed; links with lags of several kinds.
        set(*a, "PLTaskDurationString", QStringLiteral("3 d"));
        set(*b, "PLTaskDurationString", QStringLiteral("2.5 d?"));
        set(*cure, "PLTaskDurationString", QStringLiteral("2 ed"));
        set(*survey, "PLTaskDurationString", QStringLiteral("1.5 w"));
        set(*m, "PLTaskDurationString", QStringLiteral("0 d"));
        set(*b, "PLTaskPredecessors", QStringLiteral("2FS+1 d"));
        set(*cure, "PLTaskPredecessors", QStringLiteral("2SS+4 h"));
        set(*m, "PLTaskPredecessors", QStringLiteral("3FF-90 min; 4"));
        // The assignments cover a work, a material and a cost resource, with the work resource on
        // three tasks, so the usage sheets have assignment rows of each type.
        project.assignResourcesToTasks({ QStringLiteral("Anna (50%)"), QStringLiteral("Beton (4 t)") }, { a });
        project.assignResourcesToTasks({ QStringLiteral("Anna"), QStringLiteral("Fee ($500.00)") }, { b });
        project.assignResourcesToTasks({ QStringLiteral("Anna (75%)") }, { survey });
        rebuildProject(project);
        // Progress, money, constraints and texts.
        set(*a, "PLTaskPercentComplete", 0.4);
        set(*a, "PLTaskDeadline", nsDateFromDateTime(at(9, 17)));
        set(*a, "PLTaskNotes", QStringLiteral("Check the anchors"));
        set(*a, "PLTaskContact", QStringLiteral("Site office"));
        set(*b, "PLTaskFixedCost", 1234.5);
        set(*survey, "PLTaskConstraintType", 4);
        set(*survey, "PLTaskConstraintDate", nsDateFromDateTime(at(1, 13)));
        // A resource without assignments, whose type may still change.
        appendResource(project, QStringLiteral("Crane"), PLResourceType::Work)->setIsNull(false);
        rebuildProject(project);
        project.applyResourceFilter();
        // Comes last, so that no edit of the setup remains as an undo step.
        document.undoManager()->removeAllActions();
    }
    // The popover is shared by the whole process; a refusal shown in one test would otherwise
    // still be open in the next.
    void TearDown() override { PLErrorPopover::sharedPopover()->closePopover(); }

    // Stores the value in the entry under the column's identifier, without going through a sheet
    // or its editor.
    static void set(PLEntry& entry, const char* column, const QVariant& value)
    {
        entry.setValue(value, QString::fromLatin1(column), false, false, {});
    }

    /// Shows every column of the catalogue that the user may edit in the sheet's current table.
    static void showEditableColumns(PLGridViewDisplayConfig& config, const PLGridColumn& catalogue)
    {
        QList<PLColumnDescriptionPtr> columns;
        for (const PLColumnDescriptionPtr& column : catalogue.sortedColumns()) {
            // This decides by column only; whether a single cell may be edited is asked again with
            // shouldEditCellAtRow.
            if (!column->readOnly())
                columns.append(column);
        }
        // Keeps the configuration's own changes out of the undo stack; registration is turned on
        // again once the columns are set.
        config.setRegisterUndo(false);
        config.setScaleFactor(1.0);
        config.setColumns(columns, config.currentTableName());
        config.setRegisterUndo(true);
    }

    /// The text a cell shows; nothing for a cell that is not edited as text (a check box, a picture).
    static std::optional<QString> shownText(PLGridView& sheet, uint64_t row, uint64_t column)
    {
        if (!sheet.editColumn(int64_t(column), int64_t(row), nullptr, true))
            return std::nullopt;
        const PLTextGridCell* cell = sheet.currentTextCell();
        // An edit that opens without a text cell gives an empty text, not nullopt, so
        // retypeEveryCell still tries that cell.
        const QString shown = cell ? cell->stringValue() : QString();
        // The edit is cancelled, not ended, so that reading a cell stores nothing; the text has
        // been copied by then.
        sheet.cancelOperation();
        return shown;
    }

    /// The values of every cell of the sheet's entry rows, as text.
    static QStringList cellValues(PLGridView& sheet)
    {
        // A flat list, row after row: a cell is at row * columnCount + column. Comparing two lists
        // therefore also notices rows that were added or removed.
        QStringList cells;
        for (uint64_t row = 0; row < sheet.entryCount(); ++row) {
            for (uint64_t column = 0; column < sheet.columnCount(); ++column)
                cells << sheet.valueForCellAtRow(row, int64_t(column)).toString();
        }
        return cells;
    }

    /// Replaces the cell's text by `text` and presses Return, as a typed edit ends; answers whether the edit
    /// ended with the text taken.
    static bool enterText(PLGridView& sheet, uint64_t row, uint64_t column, const QString& text)
    {
        if (!sheet.editColumn(int64_t(column), int64_t(row), nullptr, true))
            return false;
        PLTextView* editor = sheet.currentEditor();
        if (!editor)
            return false;
        QTextCursor cursor(editor->document());
        // With the whole document selected, insertText replaces the old text; otherwise the new
        // text would be added to it.
        cursor.select(QTextCursor::Document);
        cursor.insertText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        // Lets work queued by the key press run before the state of the edit is read.
        QApplication::processEvents();
        // An edit that is still open after Return counts as refused.
        const bool taken = !sheet.isEditing();
        if (!taken) {
            ADD_FAILURE() << "refused: " << PLErrorPopover::sharedPopover()->errorView()->text().toStdString();
            // Closes the refused edit, so the next cell does not start with an editor still open.
            sheet.cancelOperation();
        }
        sheet.reloadData();
        return taken;
    }

    /// Types values into a row's custom fields, as a user fills them.
    void fillCustomFields(PLGridView& sheet, uint64_t row)
    {
        // Identifiers are matched by their ending, so one table serves task and resource columns:
        // "PLTaskCustomColumnNumber1" ends with "CustomColumnNumber1". A column numbered 11 does
        // not match, since its ending differs.
        const struct
        {
            const char* column;
            const char* text;
        } values[] = {
            { "CustomColumnText1", "Alpha; beta" },
            { "CustomColumnNumber1", "1,234.5" },
            { "CustomColumnCost1", "$99.95" },
            { "CustomColumnDuration1", "2.5 days" },
            { "CustomColumnDate1", "3/12/25 10:00 AM" },
            { "CustomColumnStart1", "03/04/2025 08:00 AM" },
            { "CustomColumnFinish1", "3/20/25, 5:00 PM" },
        };
        for (uint64_t column = 0; column < sheet.columnCount(); ++column) {
            const QString identifier = sheet.dataCellAtIndex(column)->identifier();
            for (const auto& value : values) {
                if (identifier.endsWith(QString::fromLatin1(value.column)) && sheet.shouldEditCellAtRow(row, column)) {
                    EXPECT_TRUE(enterText(sheet, row, column, QString::fromLatin1(value.text))) << value.column;
                }
            }
        }
        // The typed values are real edits with undo steps of their own, which must not be taken
        // for steps of the retyping.
        document.undoManager()->removeAllActions();
    }

    /// Types every cell's shown text into it, as a user retyping what the cell says, and checks that nothing
    /// changed: the cell, the other cells of the sheet, and the undo stack.
    void retypeEveryCell(PLGridView& sheet, const int& beeps)
    {
        PLUndoManager* undo = document.undoManager();
        undo->removeAllActions();
        for (uint64_t row = 0; row < sheet.entryCount(); ++row) {
            for (uint64_t column = 0; column < sheet.columnCount(); ++column) {
                if (!sheet.shouldEditCellAtRow(row, column))
                    continue;
                const QString identifier = sheet.dataCellAtIndex(column)->identifier();
                const std::optional<QString> before = shownText(sheet, row, column);
                if (!before)
                    continue;
                // Recorded before the checks, so the set tells which columns were tried, not which
                // ones passed.
                retyped.insert(identifier);
                // Taken after shownText has cancelled its edit and just before typing, so a
                // difference can only come from the retyped text.
                const QStringList everything = cellValues(sheet);
                SCOPED_TRACE(QStringLiteral("row %1, %2 \"%3\"").arg(row).arg(identifier, *before).toStdString());
                // The counter runs on for the whole sheet, so only its change during this edit is
                // compared.
                const int beepsBefore = beeps;
                EXPECT_TRUE(enterText(sheet, row, column, *before)) << "the shown text is refused";
                EXPECT_EQ(beeps, beepsBefore);
                const std::optional<QString> after = shownText(sheet, row, column);
                // Returns from this method when the cell no longer opens as text, because the next
                // line reads the optional's value.
                ASSERT_TRUE(after.has_value());
                EXPECT_EQ(after->toStdString(), before->toStdString());
                EXPECT_EQ(cellValues(sheet), everything) << "a value changed";
                EXPECT_FALSE(undo->canUndo()) << "an undo step: " << undo->undoActionName().toStdString();
                // Reverts whatever a failing cell changed, so the cells after it are checked
                // against the project as it was; the stack is then emptied for the next cell.
                while (undo->canUndo())
                    undo->undo();
                undo->removeAllActions();
                sheet.reloadData();
            }
        }
    }

    /// A view's sheet showing every editable column of the catalogue, its custom fields filled in its first rows,
    /// retyped; the columns named must be among those retyped.
    template <class Sheet>
    void retypeView(const char* view, const PLGridColumn& catalogue, const std::vector<const char*>& mustCover)
    {
        // Keeps the configuration alive for the whole method, as the sheet is handed only a raw
        // pointer to it.
        auto config = std::dynamic_pointer_cast<PLGridViewDisplayConfig>(
            project.displayConfigForViewWithName(QString::fromLatin1(view)));
        ASSERT_TRUE(config);
        showEditableColumns(*config, catalogue);
        Sheet sheet(&document);
        int beeps = 0;
        sheet.beepSound = [&beeps] { ++beeps; };
        sheet.resize(1600, 600);
        sheet.setDisplayConfig(config.get());
        sheet.reloadData();
        // Guards against an empty pass: with few columns or rows the loops below would check
        // little and still succeed. The second fill also needs row 1 to exist.
        ASSERT_GT(sheet.columnCount(), 20u);
        ASSERT_GT(sheet.entryCount(), 2u);
        fillCustomFields(sheet, 0);
        fillCustomFields(sheet, 1);
        retypeEveryCell(sheet, beeps);
        // Cells that cannot be edited as text are skipped silently, so a column that lost its
        // editing would go unnoticed without this check.
        for (const char* column : mustCover)
            EXPECT_TRUE(retyped.contains(QString::fromLatin1(column))) << column;
    }

    PLDocument document;
    // Refers into the document, which therefore has to be declared first.
    PLProject& project = *document.project();
    std::shared_ptr<PLResource> anna, beton, fee;
    std::shared_ptr<PLTask> s, a, b, m;
    QSet<QString> retyped;
};

} // namespace

TEST_F(EditableColumnsRoundTrip, TaskSheet)
{
    // Naming a custom number column makes the test fail if the custom fields drop out of the
    // editable columns.
    retypeView<PLTasksView>("PLTaskSheet", *project.taskColumns(),
        { "PLTaskNameForDisclosure", "PLTaskDurationString", "PLTaskStart", "PLTaskWork", "PLTaskFixedCost",
            "PLTaskPercentComplete", "PLTaskConstraintType", "PLTaskPredecessors", "PLTaskResourceNames",
            "PLTaskCustomColumnNumber1" });
}

TEST_F(EditableColumnsRoundTrip, ResourceSheet)
{
    retypeView<PLResourcesView>("PLResourceSheet", *project.resourceColumns(),
        { "PLResourceName", "PLResourceType", "PLResourceStandardRate", "PLResourceMaxUnits", "PLResourceCostPerUse",
            "PLResourceMaterialLabel" });
}

TEST_F(EditableColumnsRoundTrip, TaskUsageSheet)
{
    // Task and assignment columns are both named, so the pass must reach columns of both families.
    retypeView<PLTasksAssignmentsView>("PLTaskUsage", *project.taskUsageColumns(),
        { "PLTaskNameForDisclosure", "PLTaskWork", "PLAssignmentUnits", "PLAssignmentWorkContour" });
}

TEST_F(EditableColumnsRoundTrip, ResourceUsageSheet)
{
    // As in the task usage sheet, the list names owner columns, here of resources, together with
    // assignment columns.
    retypeView<PLResourceAssignmentsView>("PLResourceUsage", *project.resourceUsageColumns(),
        { "PLResourceName", "PLResourceWork", "PLAssignmentUnits", "PLAssignmentCostRateTable" });
}
