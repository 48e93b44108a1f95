/*
 * Checks that a task's Kanban card follows its percent complete through several ways of recording
 * progress. The fixture builds a board with one extra column at 50 %, and a table of cases
 * supplies a recording step with the percentages it should give. After the step, after undoing
 * everything and after redoing everything, the test compares the real placements with placements
 * worked out separately from the current percentages. The cases share one project, so each has to
 * be undone completely before the next one starts.
 */
#include "ResourceTestSupport.h"
#include "model/project/PLKanbanColumn.h"
#include "platform/PLIndexSet.h"
#include "platform/PLUndoManager.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <functional>

// Wherever progress is recorded, and whatever undo and redo bring back, a task's card stands in the
// column its percent complete calls for.

namespace {

/// Rows: 0 Plain (four days, no assignment), 1 Staffed (four days, Anna at 100 %), 2 Gate (a milestone), all
/// from Monday. A custom column at 50 % lies between in progress and done.
class KanbanPlacementAfterProgress : public ResourceInProject
{
protected:
    void SetUp() override
    {
        ResourceInProject::SetUp();
        plain = appendTask(project, QStringLiteral("Plain"));
        staffed = appendTask(project, QStringLiteral("Staffed"));
        gate = appendTask(project, QStringLiteral("Gate"));
        rebuildProject(project);
        for (const auto& task : tasks()) {
            task->setTaskMode(PLTaskMode::Automatic);
            task->setIsNull(false);
            const QString duration = task == gate ? QStringLiteral("0d") : QStringLiteral("4d");
            // A failed ASSERT returns from SetUp at once, so the later steps never run on a task
            // without its duration.
            ASSERT_TRUE(task->setValue(duration, QStringLiteral("PLTaskDuration"), false, false, {}));
        }
        // Units of 1.0 make the work equal the duration: four days of 480 minutes give the 1920
        // minutes of work asserted below.
        assignment = PLAssignment::assignmentWithProject(&project, staffed.get(), resource.get(), 1.0);
        project.addAssignment(assignment);
        half = project.addNewKanbanColumn();
        half->setPercentComplete(50);
        rebuildProject(project);
        // Drops whatever the set-up left to undo, so that undoing in a test cannot take the
        // fixture itself apart.
        document.undoManager()->removeAllActions();
        ASSERT_EQ(plain->duration(), 4 * 480);
        ASSERT_EQ(gate->finish(), at(0, 8));
        ASSERT_EQ(staffed->work(), 4 * 480);
    }

    // The order is the row order, and percents() and both placement texts depend on it: the
    // expected lists in the cases are compared position by position.
    QList<std::shared_ptr<PLTask>> tasks() const { return { plain, staffed, gate }; }

    QList<int64_t> percents() const
    {
        return { plain->percentComplete(), staffed->percentComplete(), gate->percentComplete() };
    }

    /// The column the rule gives a task of this progress on this board.
    QString expectedColumn(const PLTask& task) const
    {
        // The thresholds are tested from the highest down, because 100 also satisfies the test for
        // 50. So 38 gives in progress, 50 and 75 give the custom column, and 100 gives done.
        const int64_t percent = task.percentComplete();
        if (percent >= 100)
            return PLKanbanStandardColumnDone;
        if (percent >= 50)
            return half->identifier();
        return percent <= 0 ? PLKanbanStandardColumnNotStarted : PLKanbanStandardColumnInProgress;
    }

    // One line of text per task, so that a failed comparison shows which card stands where instead
    // of two unequal pointers.
    std::string placements() const
    {
        QStringList lines;
        for (const auto& task : tasks()) {
            // A task without a column gets a text of its own, which matches no expected line, so a
            // missing card fails the comparison without a null pointer being followed.
            const PLKanbanColumn* column = task->kanbanColumn();
            const QString name = !column ? QStringLiteral("no column")
                : column == half.get()   ? QStringLiteral("the 50 % column")
                                         : column->identifier();
            lines.append(QStringLiteral("%1 %2 % in %3").arg(task->name()).arg(task->percentComplete()).arg(name));
        }
        return lines.join(QLatin1Char('\n')).toStdString();
    }

    // Must build its lines exactly as placements() does, including the wording for the 50 %
    // column, since the two texts are compared whole.
    std::string expectedPlacements() const
    {
        QStringList lines;
        for (const auto& task : tasks()) {
            const QString column = expectedColumn(*task);
            lines.append(QStringLiteral("%1 %2 % in %3")
                             .arg(task->name())
                             .arg(task->percentComplete())
                             .arg(column == half->identifier() ? QStringLiteral("the 50 % column") : column));
        }
        return lines.join(QLatin1Char('\n')).toStdString();
    }

    std::shared_ptr<PLTask> plain, staffed, gate;
    std::shared_ptr<PLAssignment> assignment;
    std::shared_ptr<PLKanbanColumn> half;
};

QDateTime systemDate(PLDateTime date)
{
    // The date columns are given a QDateTime here, while at() yields the model's own PLDateTime.
    return nsDateFromDateTime(date);
}

} // namespace

TEST_F(KanbanPlacementAfterProgress, EveryWayOfRecordingProgressAndItsUndoAndRedoPlaceTheCard)
{
    struct ProgressCase
    {
        const char* label;
        // Runs later, inside the loop, and captures by reference, so it acts on the fixture's
        // tasks as they are at that moment.
        std::function<void()> record;
        /// The percent complete of Plain, Staffed and Gate after the step.
        QList<int64_t> percents;
    };
    // A refused value is reported with its column name but does not stop the case, so the
    // percentages and placements are still compared.
    const auto cell = [](PLEntry& entry, const QVariant& value, const char* column) {
        EXPECT_TRUE(entry.setValue(value, QString::fromLatin1(column), true, true, {})) << column;
    };
    const QString percent = QStringLiteral("PLTaskPercentComplete");
    // Percentages are measured against 1920 minutes. Complete through Tuesday 12:00 covers eight
    // hours of Monday and four of Tuesday, 12 of 32 hours or 37.5 %, expected as 38; the milestone
    // on Monday 08:00 is already past and gets 100. The empty index set there reaches all three
    // tasks, while { 1 } reaches Staffed alone.
    const ProgressCase cases[] = {
        { "percent complete typed in the sheet",
            [&] {
                // The value is a fraction, so 0.25 is read back as 25. The 0.5 for Staffed lands
                // exactly on the custom column's threshold.
                cell(*plain, 0.25, "PLTaskPercentComplete");
                cell(*staffed, 0.5, "PLTaskPercentComplete");
                cell(*gate, 1.0, "PLTaskPercentComplete");
            },
            { 25, 50, 100 } },
        { "actual duration typed in the sheet",
            [&] {
                cell(*plain, qint64(2 * 480), "PLTaskActualDuration");
                cell(*staffed, qint64(480), "PLTaskActualDuration");
            },
            { 50, 25, 0 } },
        { "remaining duration typed in the sheet",
            [&] {
                // One day remaining out of four means three days done, hence 75.
                cell(*plain, qint64(480), "PLTaskRemainingDuration");
                cell(*staffed, qint64(480), "PLTaskRemainingDuration");
            },
            { 75, 75, 0 } },
        { "actual finish typed in the sheet",
            [&] {
                // Thursday 17:00 is the end of the four days that began on Monday, so the tasks
                // finish as planned at 100.
                cell(*plain, systemDate(at(3, 17)), "PLTaskActualFinish");
                cell(*staffed, systemDate(at(3, 17)), "PLTaskActualFinish");
                cell(*gate, systemDate(at(0, 8)), "PLTaskActualFinish");
            },
            { 100, 100, 100 } },
        { "actual work typed in the sheet", [&] { cell(*staffed, QStringLiteral("16h"), "PLTaskActualWork"); },
            { 0, 50, 0 } },
        { "the assignment's percent work complete", [&] { cell(*assignment, 0.25, "PLAssignmentPercentWorkComplete"); },
            { 0, 25, 0 } },
        { "the assignment's actual work", [&] { cell(*assignment, QStringLiteral("32h"), "PLAssignmentActualWork"); },
            { 0, 100, 0 } },
        { "the update-tasks sheet",
            [&] {
                project.updateTaskTrackingValues({ { percent, 0.6 } }, PLIndexSet { 0, 1 });
            },
            { 60, 60, 0 } },
        { "complete through a date", [&] { project.updateCompleteThrough(at(1, 12), PLIndexSet {}); },
            { 38, 38, 100 } },
        { "complete through a date after the finish",
            [&] { project.updateCompleteThrough(at(7, 8), PLIndexSet { 1 }); }, { 0, 100, 0 } },
    };
    PLUndoManager& undo = *document.undoManager();
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Ensures that the undo loop below meets nothing but the steps of this case.
        undo.removeAllActions();
        c.record();
        EXPECT_EQ(percents(), c.percents);
        EXPECT_EQ(placements(), expectedPlacements()) << "after the step";
        // A case may leave more than one step, as several cells are set in some of them, so undo
        // runs until nothing is left.
        while (undo.canUndo())
            undo.undo();
        // Comparing with zeros matters as well: the placements alone would also agree if undo
        // restored neither the progress nor the card.
        EXPECT_EQ(percents(), QList<int64_t>({ 0, 0, 0 }));
        EXPECT_EQ(placements(), expectedPlacements()) << "after undo";
        while (undo.canRedo())
            undo.redo();
        EXPECT_EQ(percents(), c.percents);
        EXPECT_EQ(placements(), expectedPlacements()) << "after redo";
        // Brings the shared project back to zero progress for the next case.
        while (undo.canUndo())
            undo.undo();
    }
}
