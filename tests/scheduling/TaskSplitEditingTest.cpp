/*
 * Tests how a gap drawn, resized or closed in a task's bar reaches the task, its assignments and
 * the undo manager. SetUp builds a three-day task without resources; assignAll adds a work, a
 * material and a cost assignment where a test needs them. An edit follows a fixed order:
 * saveTaskState, the change to the section row, then didChangeSectionAtIndex, whose result tells
 * whether anything was applied. A working day counts 480 minutes here, so a split of Tuesday moves
 * the finish from Wednesday to Thursday.
 */
#include "SchedulingTestSupport.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTaskSection.h"
#include "model/timephased/PLTimephasedData.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"

namespace {

/// A task of three working days from Monday 08:00; the bar is edited as the chart does: the state is saved
/// before the drag, the section row changes, and the edited section is applied when the mouse goes up.
class TaskSplitEditing : public SchedulingProject
{
protected:
    void SetUp() override
    {
        SchedulingProject::SetUp();
        build = task(QStringLiteral("Build"));
        build->setStart(at(0, 8));
        // 1440 minutes at 480 a day fill Monday to Wednesday, which is why the finish is at(2,
        // 17).
        build->setDuration(1440);
        build->setFinish(at(2, 17));
        build->timephasedData()->removeAllItems();
        build->setRegisterUndo(true);
        build->setNotify(true);
        rebuildProject(project);
    }

    void assignAll()
    {
        const auto anna = appendResource(project, QStringLiteral("Anna"), PLResourceType::Work);
        const auto sand = appendResource(project, QStringLiteral("Sand"), PLResourceType::Material);
        const auto fee = appendResource(project, QStringLiteral("Fee"), PLResourceType::Cost);
        for (const auto& [resource, units] :
            { std::pair { anna, 1.0 }, std::pair { sand, 2.0 }, std::pair { fee, PLCostResourceUnits } }) {
            auto assignment = PLAssignment::assignmentWithProject(&project, build.get(), resource.get(), units);
            project.addAssignment(assignment);
            assignment->setRegisterUndo(true);
            assignment->setNotify(true);
        }
        // The fee was added last, so last() is the cost assignment.
        build->assignments().last()->setCost(300);
        build->assignments().last()->costDidChange(true);
        settleProject(project);
        // With the stack emptied here, canUndo() being false after one undo shows that the edit
        // was a single step.
        document.undoManager()->removeAllActions();
    }

    /// The 1-based position of the split that starts at the date; 0 without one.
    uint64_t splitAt(PLDateTime start) const
    {
        // Positions start at 1 because didChangeSectionAtIndex counts that way, which leaves 0
        // free for "not found". Reading taskSections() therefore needs index - 1.
        const auto& sections = build->taskSections();
        for (qsizetype i = 0; i < sections.size(); ++i) {
            if (sections[i]->isSplit() && sections[i]->start() == start)
                return uint64_t(i + 1);
        }
        return 0;
    }

    /// Draws a split of a whole day as the chart does while the mouse moves, and lets it go.
    bool drawSplitOfTuesday()
    {
        build->saveTaskState();
        build->addTemporarySplitFromDate(at(1, 8), at(1, 17));
        const uint64_t index = splitAt(at(1, 8));
        // EXPECT_GT records the failure and the return below ends the helper: the ASSERT macros
        // cannot be used in a function that returns a value.
        EXPECT_GT(index, 0u);
        if (index == 0)
            return false;
        // The chart gives the split its end and length as the mouse moves.
        build->taskSections()[qsizetype(index - 1)]->setFinish(at(1, 17));
        // 08:00 to 17:00 is nine hours on the clock but 480 working minutes, so finish and
        // duration have to be set as a matching pair.
        build->taskSections()[qsizetype(index - 1)]->setDuration(480);
        return build->didChangeSectionAtIndex(index, true, true);
    }

    PLUndoManager* undo() { return document.undoManager(); }

    std::shared_ptr<PLTask> build;
};

} // namespace

TEST_F(TaskSplitEditing, AProvisionalSplitChangesOnlyTheRow)
{
    const PLDateTime finish = build->finish();
    const qsizetype sections = build->taskSections().size();
    build->addTemporarySplitFromDate(at(1, 8), at(1, 17));
    EXPECT_GT(build->taskSections().size(), sections);
    EXPECT_GT(splitAt(at(1, 8)), 0u);
    EXPECT_EQ(build->finish(), finish);
    EXPECT_EQ(build->duration(), 1440);
    EXPECT_FALSE(undo()->canUndo());
}

TEST_F(TaskSplitEditing, ANewSplitReachesEveryAssignmentAsOneStep)
{
    assignAll();
    const PLDateTime finish = build->finish();
    QList<PLDateTime> finishes;
    for (const auto& assignment : build->assignments())
        finishes.append(assignment->finish());
    // The recorders are created after assignAll, so they count the notifications of the edit and
    // none of the setup.
    NotificationRecorder taskNotes(PLTaskDidChange, &document);
    NotificationRecorder assignmentNotes(PLAssignmentDidChange, &document);
    ASSERT_TRUE(drawSplitOfTuesday());
    EXPECT_EQ(taskNotes.count(), 1);
    // The finishes of the assignments move, yet the edit is announced by one task notification
    // alone.
    EXPECT_EQ(assignmentNotes.count(), 0);
    EXPECT_EQ(build->finish(), at(3, 17));
    for (const auto& assignment : build->assignments()) {
        EXPECT_GT(assignment->finish(), finishes[build->assignments().indexOf(assignment)])
            << assignment->resource()->name().toStdString();
        // Both switches were on before the edit and have to be on after it, or later changes of
        // the assignment would go unrecorded.
        EXPECT_TRUE(assignment->registerUndo());
        EXPECT_TRUE(assignment->notify());
    }
    EXPECT_EQ(undo()->undoActionName(),
        PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionTaskAddSplit")));

    undo()->undo();
    EXPECT_EQ(build->finish(), finish);
    for (const auto& assignment : build->assignments())
        EXPECT_EQ(assignment->finish(), finishes[build->assignments().indexOf(assignment)]);
    EXPECT_FALSE(undo()->canUndo());
    undo()->redo();
    EXPECT_EQ(build->finish(), at(3, 17));
}

TEST_F(TaskSplitEditing, ASplitDraggedShutOrResizedChangesEveryAssignment)
{
    assignAll();
    ASSERT_TRUE(drawSplitOfTuesday());
    settleProject(project);
    const PLDateTime splitFinish = build->finish();

    // Resized to half a day.
    build->saveTaskState();
    uint64_t index = splitAt(at(1, 8));
    ASSERT_GT(index, 0u);
    auto section = build->taskSections()[qsizetype(index - 1)];
    section->setFinish(at(1, 12));
    section->setDuration(240);
    ASSERT_TRUE(build->didChangeSectionAtIndex(index, true, true));
    EXPECT_EQ(build->assignments().first()->splitDuration(), 240);
    EXPECT_NE(build->finish(), splitFinish);

    // Dragged shut.
    settleProject(project);
    build->saveTaskState();
    // The split is looked up again before the next edit, because an applied change may leave other
    // sections in the row than those found earlier.
    index = splitAt(at(1, 8));
    ASSERT_GT(index, 0u);
    section = build->taskSections()[qsizetype(index - 1)];
    section->setFinish(at(1, 8));
    section->setDuration(0);
    ASSERT_TRUE(build->didChangeSectionAtIndex(index, true, true));
    // The gap takes the default work back: no split is left anywhere.
    for (const auto& assignment : build->assignments())
        EXPECT_EQ(assignment->splitDuration(), 0) << assignment->resource()->name().toStdString();
    EXPECT_EQ(build->splitDuration(), 0);
    EXPECT_EQ(splitAt(at(1, 8)), 0u);
}

TEST_F(TaskSplitEditing, NothingIsAppliedForAnEmptyOrUnchangedSplit)
{
    assignAll();
    build->saveTaskState();
    build->addTemporarySplitFromDate(at(1, 8), at(1, 8));
    const uint64_t index = splitAt(at(1, 8));
    // The row may or may not hold a section for a split of no length. Both outcomes pass, but a
    // section that exists must not be applied.
    if (index > 0) {
        EXPECT_FALSE(build->didChangeSectionAtIndex(index, true, true));
    }
    // Takes the empty split out of the row again before a real one is drawn at the same date.
    build->restoreTaskState();

    ASSERT_TRUE(drawSplitOfTuesday());
    // Saving after the split makes the present row the state to compare with, so applying the same
    // section again counts as no change. Index 99 lies beyond the row and is refused too.
    build->saveTaskState();
    EXPECT_FALSE(build->didChangeSectionAtIndex(splitAt(at(1, 8)), true, true));
    EXPECT_FALSE(build->didChangeSectionAtIndex(99, true, true));
}

TEST_F(TaskSplitEditing, ATaskWithoutResourcesSplitsItsOwnDistribution)
{
    const PLDateTime finish = build->finish();
    ASSERT_TRUE(drawSplitOfTuesday());
    EXPECT_EQ(build->splitDuration(), 480);
    EXPECT_EQ(build->finish(), at(3, 17));
    // The gap is not working time: 1440 minutes of duration and 480 of split cover the four days
    // from Monday to Thursday.
    EXPECT_EQ(build->duration(), 1440);
    undo()->undo();
    EXPECT_EQ(build->finish(), finish);
    EXPECT_EQ(build->splitDuration(), 0);
}

TEST_F(TaskSplitEditing, WithTheTasksUndoSwitchOffTheStepPutsNothingBack)
{
    build->setRegisterUndo(false);
    ASSERT_TRUE(drawSplitOfTuesday());
    // The finish is read after the split was applied, so finding it unchanged after the undo means
    // that the split stayed.
    const PLDateTime finish = build->finish();
    undo()->undo();
    EXPECT_EQ(build->finish(), finish);
    EXPECT_EQ(build->name(), QStringLiteral("Build"));
}
