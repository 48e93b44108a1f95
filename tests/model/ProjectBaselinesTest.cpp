/*
 * Checks which entries and save dates are touched when project baselines are saved, copied or
 * cleared, and that each operation is undone and redone as one step. A fixture builds a small task
 * tree with resources and assignments. Tests compare a snapshot widened by baselines and save
 * dates before and after an operation, and a helper walks through undo, redo and undo against
 * both. The last tests work on the undo records directly: they fetch one for an index, change the
 * project and hand the record to updateBaseline, which also shows what a record shares with the
 * live entries and what it must not keep alive.
 */
#include "ModelSnapshot.h"
#include "ProjectTestSupport.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLModelNotifications.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/undo/PLBaselineUndoRecord.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"
#include "support/TestWindowController.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <gtest/gtest.h>

namespace {

#define EXPECT_SAME_STATE(expected, actual)                                                                            \
    EXPECT_TRUE((expected) == (actual)) << describeSnapshotDifference(expected, actual).toStdString()

/// The whole state a baseline operation may touch: every task, resource and assignment baseline, the
/// eleven save dates and the task snapshot of the project.
QVariantMap baselineState(const PLProject& project)
{
    // The project snapshot is the base. The baselines of resources and assignments and the save
    // dates are added under keys of their own, so a change in any of them makes the comparison
    // fail.
    QVariantMap state = snapshotOfProject(project);
    auto baselinesOf = [](const PLEntry& entry) {
        QVariantList list;
        for (const auto& baseline : entry.baselines())
            list.append(snapshotOfBaseline(*baseline));
        return list;
    };
    QVariantList resources;
    // The QVariant around the inner list keeps it as one element. Appended as a plain
    // QVariantList, its items would be joined onto the outer list and the border between two
    // resources would be lost.
    for (const auto& resource : project.resources())
        resources.append(QVariant(baselinesOf(*resource)));
    QVariantList assignments;
    for (const auto& assignment : project.assignments())
        assignments.append(QVariant(baselinesOf(*assignment)));
    QVariantList dates;
    for (int64_t index = 0; index < PLEntry::NumberOfBaselines; ++index)
        dates.append(qlonglong(project.baselineSaveDate(index)));
    state.insert(QStringLiteral("resourceBaselines"), resources);
    state.insert(QStringLiteral("assignmentBaselines"), assignments);
    state.insert(QStringLiteral("baselineSaveDates"), dates);
    return state;
}

QString undoName(const char* key)
{
    // Names are compared in their localized form, so the expected text comes from the same string
    // table in whatever language is in use.
    return PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QString::fromLatin1(key));
}

/// A summary with two subtasks (the first assigned to R1), a task outside it (assigned to R2) and a resource
/// without assignments.
class ProjectBaselines : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The controller is attached before anything else happens, because calculations() reads
        // the statuses it has collected.
        document.setController(&controller);
        project.setStartDate(kMonday + 480);
        summary = appendTask(project, QStringLiteral("Summary"));
        first = appendTask(project, QStringLiteral("First"), summary.get());
        second = appendTask(project, QStringLiteral("Second"), summary.get());
        outside = appendTask(project, QStringLiteral("Outside"));
        // The qualified call runs PLEntry's version of the setter and passes over any override in
        // PLTask.
        for (const auto& task : { summary, first, second, outside })
            task->PLEntry::setTaskMode(PLTaskMode::Automatic);
        r1 = appendResource(project, QStringLiteral("R1"), PLResourceType::Work);
        r2 = appendResource(project, QStringLiteral("R2"), PLResourceType::Work);
        idle = appendResource(project, QStringLiteral("Idle"), PLResourceType::Work);
        project.addAssignment(PLAssignment::assignmentWithProject(&project, first.get(), r1.get(), 1.0));
        project.addAssignment(PLAssignment::assignmentWithProject(&project, outside.get(), r2.get(), 1.0));
        rebuildProject(project);
        // Emptied last, so that the step a test finds on top of the stack is one it made itself.
        undo()->removeAllActions();
    }

    PLUndoManager* undo() { return document.undoManager(); }
    QVariantMap state() const { return baselineState(project); }

    /// Whether baseline index of the entry holds the entry's dates (it was saved).
    static bool saved(const PLEntry& entry, int64_t index)
    {
        // A null pointer means that no baseline was made at this index and counts as not saved. As
        // the starts are compared, the answer holds only while the entry has not moved since the
        // save.
        const PLBaseline* baseline = entry.madeBaselineAtIndex(index);
        return baseline && !baseline->isEmpty() && baseline->start() == entry.start();
    }

    /// Undo gives back the state before, redo the state after, each as one step.
    void expectUndoAndRedo(const QVariantMap& before, const QVariantMap& after, const char* actionKey)
    {
        // The name is read first, while the operation is still the top step. The walk ends with an
        // undo, so callers go on with the state before the operation, and some of them check a
        // restored save date there.
        EXPECT_EQ(undo()->undoActionName(), undoName(actionKey));
        undo()->undo();
        EXPECT_SAME_STATE(before, state());
        undo()->redo();
        EXPECT_SAME_STATE(after, state());
        undo()->undo();
        EXPECT_SAME_STATE(before, state());
    }

    // Counts the finished calculations by their status message. The number grows over the whole
    // test, so callers compare it with an earlier reading and not with zero.
    int calculations() const
    {
        return int(
            controller.statusesOfType(PLStatusKind::Done)
                .count(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("CalculatingDone"))));
    }

    // The order of these members matters: the document is destroyed before the controller it was
    // given, and the project reference is bound after the document exists.
    TestWindowController controller;
    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> summary, first, second, outside;
    std::shared_ptr<PLResource> r1, r2, idle;
};

} // namespace

TEST_F(ProjectBaselines, SavingAnIndexSavesEveryEntryAndDatesOnlyThatIndex)
{
    // Gives another index a date of its own, which must survive the save of index 3.
    project.setBaselineSaveDate(at(-7, 9), 1);
    const QVariantMap before = state();
    NotificationRecorder recorder(PLProjectInfoDidChange, &document);
    const int calculationsBefore = calculations();
    // The save stamps the current time, which a test cannot know exactly, so the date is held
    // between a reading before the call and one after it.
    const PLDateTime now = currentDateTime();
    project.saveBaseline(3);

    EXPECT_GE(project.baselineSaveDate(3), now);
    EXPECT_LE(project.baselineSaveDate(3), currentDateTime());
    EXPECT_EQ(project.baselineSaveDate(1), at(-7, 9));
    for (int64_t index : { 0, 2, 4, 10 })
        EXPECT_EQ(project.baselineSaveDate(index), PLNoDate) << index;
    for (const auto& task : project.tasks())
        EXPECT_TRUE(saved(*task, 3)) << task->name().toStdString();
    for (const auto& assignment : project.assignments())
        EXPECT_TRUE(saved(*assignment, 3));
    EXPECT_TRUE(saved(*r1, 3));
    EXPECT_FALSE(saved(*first, 0));
    EXPECT_EQ(recorder.count(), 1);
    EXPECT_EQ(calculations(), calculationsBefore) << "saving runs no calculation";

    // The second argument is evaluated before the helper undoes anything, so it is the state after
    // the save. The same pattern is used in the tests below.
    expectUndoAndRedo(before, state(), "PLUndoActionProjectSaveBaseline");
    EXPECT_EQ(project.baselineSaveDate(3), PLNoDate);
}

TEST_F(ProjectBaselines, SavingRowsSavesTheirSummariesAssignmentsAndResourcesButNotTheProjectTask)
{
    const QVariantMap before = state();
    const uint64_t firstRow = project.rowForTask(first.get());
    const uint64_t secondRow = project.rowForTask(second.get());
    // A task without a row gives PLNotFound, which is no usable row for the index set below.
    ASSERT_NE(firstRow, PLNotFound);
    // The save spreads from the two rows up to their summary and across to First's assignment and
    // its resource R1. Outside, its assignment and R2 are not reached.
    project.saveBaseline(2, PLIndexSet { firstRow, secondRow });

    EXPECT_TRUE(saved(*first, 2));
    EXPECT_TRUE(saved(*second, 2));
    EXPECT_TRUE(saved(*summary, 2));
    EXPECT_TRUE(saved(*first->assignments().first(), 2));
    EXPECT_TRUE(saved(*r1, 2));
    EXPECT_FALSE(saved(*project.projectTask(), 2));
    EXPECT_FALSE(saved(*outside, 2));
    EXPECT_FALSE(saved(*outside->assignments().first(), 2));
    EXPECT_FALSE(saved(*r2, 2));
    // A save of some rows only still sets the save date of the whole index.
    EXPECT_NE(project.baselineSaveDate(2), PLNoDate);

    expectUndoAndRedo(before, state(), "PLUndoActionProjectSaveBaseline");
}

TEST_F(ProjectBaselines, TheProjectTaskIsSavedOnlyWhenItsOwnRowIsGiven)
{
    // The project task needs a row before it can be given as one. Applying the filter after the
    // setting brings it in at row 0, which the assertion makes sure of.
    project.currentConfig()->setShowsProjectSummary(true);
    project.applyTaskFilter();
    const uint64_t projectRow = project.rowForTask(project.projectTask().get());
    ASSERT_EQ(projectRow, 0u);
    project.saveBaseline(4, PLIndexSet { projectRow });
    EXPECT_TRUE(saved(*project.projectTask(), 4));
    // The save does not spread downwards: giving the project task's row leaves the tasks below it
    // unsaved.
    EXPECT_FALSE(saved(*summary, 4));
    EXPECT_FALSE(saved(*first, 4));
}

TEST_F(ProjectBaselines, CopyingTakesTheSourceValuesAndTodayAsSaveDate)
{
    project.saveBaseline(0);
    // The old date and the cost of 123 are set by hand, so that copied values can be told apart
    // from a new save of the present ones. The copy must take the cost but not the date.
    project.setBaselineSaveDate(at(-30, 9), 0);
    first->baselineAtIndex(0)->setCost(123);
    undo()->removeAllActions();
    const QVariantMap before = state();
    project.copyBaseline(0, 5);

    EXPECT_GT(project.baselineSaveDate(5), at(-30, 9));
    EXPECT_EQ(project.baselineSaveDate(0), at(-30, 9));
    EXPECT_EQ(first->baselineAtIndex(5)->cost(), 123);
    EXPECT_EQ(first->baselineAtIndex(5)->start(), first->baselineAtIndex(0)->start());
    // The values come from index 0, but the ID has to be that of the target. Copying the baseline
    // as a whole would leave a 0 here.
    EXPECT_EQ(first->baselineAtIndex(5)->ID(), 5u);
    EXPECT_TRUE(saved(*r2, 5));

    expectUndoAndRedo(before, state(), "PLUndoActionProjectCopyBaseline");
}

TEST_F(ProjectBaselines, ClearingRecalculatesAndItsUndoDoesNot)
{
    project.saveBaseline(2);
    undo()->removeAllActions();
    const QVariantMap before = state();
    // Clearing must cost exactly one calculation. The count is read anew before the undo, since
    // the replay puts recorded values back and must add none.
    int count = calculations();
    project.clearBaseline(2);
    EXPECT_EQ(calculations(), count + 1);
    EXPECT_EQ(project.baselineSaveDate(2), PLNoDate);
    EXPECT_TRUE(first->baselineAtIndex(2)->isEmpty());
    EXPECT_TRUE(r1->baselineAtIndex(2)->isEmpty());
    const QVariantMap after = state();

    count = calculations();
    EXPECT_EQ(undo()->undoActionName(), undoName("PLUndoActionProjectClearBaseline"));
    undo()->undo();
    EXPECT_EQ(calculations(), count) << "the replay runs no calculation";
    EXPECT_SAME_STATE(before, state());
    undo()->redo();
    EXPECT_SAME_STATE(after, state());
}

TEST_F(ProjectBaselines, ClearingAllIsUndoneForEveryIndexAndRedone)
{
    // These are the first index, one in between and the last of the eleven, so a loop that misses
    // either end would show.
    for (uint64_t index : { 0u, 3u, 10u })
        project.saveBaseline(index);
    // A date other than the moment of saving proves that undo brings back the recorded date and
    // does not stamp a new one.
    project.setBaselineSaveDate(at(-1, 8), 3);
    undo()->removeAllActions();
    const QVariantMap before = state();
    project.clearAllBaselines();
    for (int64_t index = 0; index < PLEntry::NumberOfBaselines; ++index) {
        EXPECT_EQ(project.baselineSaveDate(index), PLNoDate);
        EXPECT_TRUE(first->baselineAtIndex(index)->isEmpty());
    }
    expectUndoAndRedo(before, state(), "PLUndoActionProjectClearAllBaselines");
    EXPECT_EQ(project.baselineSaveDate(3), at(-1, 8));
}

TEST_F(ProjectBaselines, ARecordSharesTheDistributionsUntilTheEntryChangesThem)
{
    project.saveBaseline(0);
    const std::shared_ptr<PLBaselineUndoRecord> record = project.getBaselineUndoDictionaryForIndex(0);
    ASSERT_EQ(record->taskBaselines.size(), project.tasks().size());
    ASSERT_EQ(record->assignmentBaselines.size(), project.assignments().size());
    const PLBaselineUndoRecord::Saved& copy = record->assignmentBaselines.first();
    const auto& assignment = project.assignments().first();
    ASSERT_TRUE(copy.baseline);
    // This compares pointers, not contents: the record and the live baseline hold the same
    // distribution object, so taking a record does not copy it.
    EXPECT_EQ(copy.baseline->timephasedData(), assignment->baselineAtIndex(0)->timephasedData());
    const PLDateTime savedStart = copy.baseline->timephasedData()->start();
    ASSERT_FALSE(isNoDate(savedStart));

    // The entry's next save writes into its own distribution; the record keeps what it was given.
    project.setStartDate(project.startDate() + PLMinutesPerDay);
    // If the assignment had not moved by now, the old and the new start would be equal and the
    // checks below would prove nothing.
    ASSERT_GT(assignment->start(), savedStart);
    project.saveBaseline(0);
    // The reference is used again after updateBaseline(), so the replay has to write into the
    // existing baseline object and must not replace it.
    PLBaseline& live = *assignment->baselineAtIndex(0);
    EXPECT_NE(copy.baseline->timephasedData(), live.timephasedData());
    EXPECT_EQ(copy.baseline->timephasedData()->start(), savedStart);
    EXPECT_EQ(live.timephasedData()->start(), assignment->start());
    EXPECT_EQ(live.timephasedData()->parent(), &live);

    // The replay makes both sides share one distribution again. Its parent must then be the live
    // baseline, although the record's copy holds it too.
    project.updateBaseline(record);
    EXPECT_EQ(live.timephasedData()->start(), savedStart);
    EXPECT_EQ(live.timephasedData(), copy.baseline->timephasedData());
    EXPECT_EQ(live.timephasedData()->parent(), &live);
}

TEST_F(ProjectBaselines, ARecordOfNeverSavedBaselinesHoldsNoCopiesAndPutsThemBack)
{
    // Nothing was ever saved at index 6, so the record carries null pointers in place of copies.
    const std::shared_ptr<PLBaselineUndoRecord> record = project.getBaselineUndoDictionaryForIndex(6);
    for (const auto& saved : record->taskBaselines)
        EXPECT_FALSE(saved.baseline);
    project.saveBaseline(6);
    EXPECT_FALSE(first->baselineAtIndex(6)->holdsNewValues());
    // A null pointer in the record is not skipped: it turns the saved baseline back into one that
    // holds new values, and the ID must still be 6 afterwards.
    project.updateBaseline(record);
    EXPECT_TRUE(first->baselineAtIndex(6)->holdsNewValues());
    EXPECT_EQ(first->baselineAtIndex(6)->ID(), 6u);
}

TEST(ProjectBaselineRecords, AnEntryGoneSinceTheRecordIsPassedOver)
{
    PLProject project;
    project.setStartDate(kMonday + 480);
    auto task = appendTask(project, QStringLiteral("Gone"));
    rebuildProject(project);
    project.saveBaseline(1);
    const auto record = project.getBaselineUndoDictionaryForIndex(1);
    // The weak pointer shows whether the task is really destroyed. After its removal and the reset
    // of the local pointer no owner may be left, and the record would be one if it held the task
    // strongly.
    std::weak_ptr<PLTask> weak = task;
    project.removeTask(task.get());
    task.reset();
    ASSERT_TRUE(weak.expired()) << "the record must not keep the task alive";
    // The replay meets an entry that no longer exists, passes over it and still puts the save date
    // back.
    project.updateBaseline(record);
    EXPECT_EQ(project.baselineSaveDate(1), record->baselineSaveDate);
}
