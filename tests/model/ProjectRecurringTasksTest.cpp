/*
 * Drives the insertion and replacement of recurring tasks on a small project and checks the
 * resulting rows, parents, dates and undo steps. The fixture builds the same three tasks for each
 * test and empties the undo stack, so the first step found there belongs to the test. Most checks
 * compare whole snapshots taken before and after a change, and a snapshot is taken only once the
 * project has settled. Recurrence data comes in two shapes, a list of dates that yields a summary
 * with occurrences, or a bare count that yields plain tasks.
 */
#include "ModelSnapshot.h"
#include "ProjectTestSupport.h"
#include "foundation/PLDateData.h"
#include "model/entries/PLModelNotifications.h"
#include "model/tasks/PLRecurringTaskData.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

namespace {

// The arguments are evaluated a second time when the comparison fails, to describe the difference,
// so they must give the same result twice, as state() does on a settled project.
#define EXPECT_SAME_STATE(expected, actual)                                                                            \
    EXPECT_TRUE((expected) == (actual)) << describeSnapshotDifference(expected, actual).toStdString()

// 0 project, 1 A [2 A1], 3 B; rows A, A1, B. New tasks are scheduled automatically.
class ProjectRecurringTasks : public ::testing::Test
{
public:
    void SetUp() override
    {
        project.setStartDate(at(0, 8));
        project.setNewTaskMode(PLTaskMode::Automatic);
        a = appendTask(project, QStringLiteral("A"));
        a1 = appendTask(project, QStringLiteral("A1"), a.get());
        b = appendTask(project, QStringLiteral("B"));
        // The qualified call runs the setter of PLEntry itself, not one that PLTask may declare.
        // Every task in the list is covered, including the project task at index 0.
        for (const auto& task : project.tasks()) {
            task->PLEntry::setTaskMode(PLTaskMode::Automatic);
            task->setIsNull(false);
        }
        // The rebuild and the calculation come before the undo stack is emptied, so nothing they
        // register can be undone by a test.
        rebuildProject(project);
        settleProject(project);
        undo()->removeAllActions();
    }

    PLUndoManager* undo() { return document.undoManager(); }
    // Settling first keeps a calculation that is still pending from showing up as a difference
    // between two snapshots.
    QVariantMap state()
    {
        settleProject(project);
        return snapshotOfProjectWithoutEditScratch(project);
    }
    QString actionName(const char* key)
    {
        return PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QString::fromLatin1(key));
    }
    // Call this right after the change, while its step is on top of the stack. It ends on an undo,
    // so the project is back in the state of before and a test can go on from there.
    void expectUndoAndRedo(const QVariantMap& before, const char* actionKey)
    {
        EXPECT_EQ(undo()->undoActionName(), actionName(actionKey));
        const QVariantMap after = state();
        undo()->undo();
        EXPECT_SAME_STATE(before, state());
        undo()->redo();
        EXPECT_SAME_STATE(after, state());
        undo()->undo();
        EXPECT_SAME_STATE(before, state());
    }
    /// A weekly recurrence of one-day tasks on the given days.
    static std::shared_ptr<PLRecurringTaskData> recurrence(const QString& name, const QList<PLDateTime>& dates)
    {
        auto data = std::make_shared<PLRecurringTaskData>();
        data->setName(name);
        data->setRecurrenceType(PLRecurrenceType::Weekly);
        // An empty list has no first element to take, so the start then falls back to day 0 at
        // 8:00.
        data->setStart(dates.isEmpty() ? at(0, 8) : dates.first());
        // 480 minutes are one working day of eight hours: a task starting at 8:00 ends at 17:00
        // because the lunch hour is not counted.
        data->setDuration(480);
        data->setDurationFormat(PLDurationFormat::Days);
        // The accessor returns a reference, so this assignment fills the list inside the data
        // object.
        data->startDates() = dates;
        return data;
    }
    // Sets neither a recurrence type nor any dates, only a count, which is what makes it a plain
    // repetition. The 960 minutes are two working days.
    static std::shared_ptr<PLRecurringTaskData> repetition(const QString& name, int64_t occurrences)
    {
        auto data = std::make_shared<PLRecurringTaskData>();
        data->setName(name);
        data->setStart(at(1, 8));
        data->setDuration(960);
        data->setDurationFormat(PLDurationFormat::Days);
        data->setOccurrences(occurrences);
        return data;
    }

    // The document must stay ahead of the project reference, since members are initialised in this
    // order. The task pointers below are released before the document goes.
    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> a, a1, b;
};

} // namespace

TEST_F(ProjectRecurringTasks, ARecurrenceBecomesASummaryWithOneConstrainedTaskPerDate)
{
    const QVariantMap before = state();
    NotificationRecorder recorder(PLNumberOfTasksDidChange, &document);
    const auto data = recurrence(QStringLiteral("Review"), { at(0, 8), at(7, 8), at(14, 8) });
    ASSERT_TRUE(project.addRecurringTasks(data, 0));
    EXPECT_EQ(rowNames(project), QStringList({ "Review", "Review-1", "Review-2", "Review-3", "A", "A1", "B" }));
    const auto summary = project.taskAtRow(0);
    EXPECT_TRUE(summary->recurringSummary());
    EXPECT_TRUE(summary->summary());
    EXPECT_TRUE(summary->hideBar());
    EXPECT_EQ(summary->recurringTaskData(), data);
    EXPECT_EQ(summary->summaryTask(), project.projectTask().get());
    ASSERT_EQ(summary->childTasks().size(), 3);
    for (qsizetype k = 0; k < 3; ++k) {
        const auto& occurrence = summary->childTasks()[k];
        SCOPED_TRACE(k);
        EXPECT_TRUE(occurrence->recurring());
        EXPECT_FALSE(occurrence->isNull());
        EXPECT_EQ(occurrence->constraintType(), PLConstraintType::StartNoEarlierThan);
        EXPECT_EQ(occurrence->constraintDate(), data->startDates()[k]);
        EXPECT_EQ(occurrence->start(), data->startDates()[k]);
        // Nine hours on the clock for eight hours of work, 8:00 to 17:00 on the same day.
        EXPECT_EQ(occurrence->finish(), data->startDates()[k] + 9 * 60);
        EXPECT_EQ(occurrence->outlineLevel(), 2);
    }
    // The summary spans its occurrences once calculated; the task after the block moved down.
    EXPECT_EQ(summary->finish(), at(14, 17));
    // B was number 3, and the summary with its three occurrences adds four: 3 + 4 = 7.
    EXPECT_EQ(b->taskId(), 7u);
    // Four tasks came in but they are announced once. This is checked before the undo and redo
    // below, which change the number of tasks again.
    EXPECT_EQ(recorder.count(), 1);
    expectUndoAndRedo(before, "PLUndoActionInsertTasks");
}

TEST_F(ProjectRecurringTasks, ATaskAddedAfterTheOccurrencesIsTheRecurringTasksSibling)
{
    // Rows: Review, Review-1, Review-2, A, A1, B.
    ASSERT_TRUE(project.addRecurringTasks(recurrence(QStringLiteral("Review"), { at(0, 8), at(7, 8) }), 0));
    const auto review = project.taskAtRow(0);
    ASSERT_TRUE(review->recurringSummary());
    undo()->removeAllActions();
    // Adds a task at the row, names its parent and takes the task away again, so each probe meets
    // the same six rows. The answer is copied to text before the undo, because the parent is only
    // held as a raw pointer. Text also lets a failure show the rows.
    const auto parentOfNewTaskAt = [this](uint64_t row) {
        EXPECT_TRUE(project.createTaskAtRow(row));
        const auto added = project.taskAtRow(row);
        const PLTask* parent = added ? added->summaryTask() : nullptr;
        const QString answer = !parent ? QStringLiteral("no task at the row: ") + rowNames(project).join(u',')
            : parent == project.projectTask().get() ? QStringLiteral("project")
                                                    : parent->name();
        undo()->undo();
        return answer.toStdString();
    };
    // After the last occurrence: a sibling of the recurring task, as after the end of the list.
    EXPECT_EQ(parentOfNewTaskAt(3), "project");
    EXPECT_EQ(parentOfNewTaskAt(6), "project");
    // Between occurrences it is one of them; after an ordinary summary's last child, that summary's child.
    EXPECT_EQ(parentOfNewTaskAt(2), "Review");
    EXPECT_EQ(parentOfNewTaskAt(5), "A");

    // A recurrence added after another is no occurrence of it.
    ASSERT_TRUE(project.addRecurringTasks(recurrence(QStringLiteral("Audit"), { at(1, 8) }), 3));
    const auto audit = project.taskAtRow(3);
    ASSERT_EQ(audit->name(), QStringLiteral("Audit"));
    EXPECT_EQ(audit->summaryTask(), project.projectTask().get());
    EXPECT_EQ(review->childTasks().size(), 2);
}

TEST_F(ProjectRecurringTasks, OccurrencesFollowTheSchedulingDirectionAndTaskMode)
{
    const auto data = recurrence(QStringLiteral("R"), { at(2, 8) });
    project.setScheduleFromStart(false);
    // Rows 0 to 2 are taken, so row 3 appends: the summary R lands there and R-1 at row 4.
    ASSERT_TRUE(project.addRecurringTasks(data, 3));
    const auto occurrence = project.taskAtRow(4);
    ASSERT_EQ(occurrence->name(), QStringLiteral("R-1"));
    EXPECT_EQ(occurrence->constraintType(), PLConstraintType::StartNoLaterThan);
    EXPECT_EQ(occurrence->constraintDate(), at(2, 8));

    // Manually scheduled occurrences take the dates as their manual dates and no constraint.
    project.setScheduleFromStart(true);
    project.setNewTaskMode(PLTaskMode::Manual);
    // Inserted at the top this time, so M is row 0 and M-1 row 1.
    ASSERT_TRUE(project.addRecurringTasks(recurrence(QStringLiteral("M"), { at(3, 8) }), 0));
    const auto manual = project.taskAtRow(1);
    ASSERT_EQ(manual->name(), QStringLiteral("M-1"));
    EXPECT_EQ(manual->taskMode(), PLTaskMode::Manual);
    EXPECT_EQ(manual->manualStart(), at(3, 8));
    EXPECT_EQ(manual->manualFinish(), at(3, 17));
    EXPECT_EQ(manual->start(), at(3, 8));
}

TEST_F(ProjectRecurringTasks, TheCalendarIndexCountsFromOneWithZeroForTheProjectCalendar)
{
    ASSERT_GE(project.calendars().size(), 2);
    // This lookup counts from zero, so index 1 here is the calendar that the recurrence data calls
    // 2.
    const auto second = project.calendarAtIndex(1);
    // On the project calendar a day of work ends after the lunch break; on the second calendar it is
    // computed there.
    PLDateData dates;
    resetCalcDates(dates);
    dates.start = at(0, 8);
    dates.duration = 480;
    const PLDateTime finishOnSecond = second->calculateFinish(dates).date;
    // Both calendars must give different finishes, or the two cases below could not be told apart.
    ASSERT_NE(finishOnSecond, at(0, 17));
    struct Case
    {
        int64_t calendarIndex;
        PLDateTime finish;
        PLCalendar* calendar;
    };
    for (const Case& c : { Case { 0, at(0, 17), nullptr }, Case { 2, finishOnSecond, second.get() } }) {
        SCOPED_TRACE(c.calendarIndex);
        auto data = recurrence(QStringLiteral("C"), { at(0, 8) });
        data->setCalendarIndex(c.calendarIndex);
        PLIndexSet inserted;
        {
            // This overload reports the list indexes it filled. The flag is raised only around the
            // call and lowered again before the results are read.
            project.setMultipleTasks(true);
            ASSERT_TRUE(project.addRecurringTasks(data, 0, inserted, nullptr));
            project.setMultipleTasks(false);
        }
        ASSERT_EQ(inserted.count(), 2u);
        // The summary has the first of the two indexes and its only occurrence the last.
        const auto occurrence = project.taskAtIndex(int64_t(inserted.lastIndex()));
        EXPECT_EQ(occurrence->finish(), c.finish);
        // On the project calendar the occurrence has no calendar object of its own, so null is
        // expected for index 0.
        EXPECT_EQ(occurrence->calendarObject().get(), c.calendar);
        // Takes both tasks out again so that the second case starts from the same list.
        project.removeTasksAtIndexes(inserted);
    }
}

TEST_F(ProjectRecurringTasks, APlainRepetitionInsertsEqualTasksAtTheSameStart)
{
    // Manually scheduled, as new tasks are by default: they keep the start given.
    project.setNewTaskMode(PLTaskMode::Manual);
    const QVariantMap before = state();
    ASSERT_TRUE(project.addRecurringTasks(repetition(QStringLiteral("P"), 3), 2));
    EXPECT_EQ(rowNames(project), QStringList({ "A", "A1", "P-1", "P-2", "P-3", "B" }));
    for (int64_t row = 2; row <= 4; ++row) {
        const auto task = project.taskAtRow(row);
        EXPECT_EQ(task->start(), at(1, 8));
        EXPECT_EQ(task->duration(), 960);
        EXPECT_FALSE(task->recurring());
        // The row after A1 belongs to A.
        EXPECT_EQ(task->summaryTask(), a.get());
    }
    expectUndoAndRedo(before, "PLUndoActionInsertTasks");

    // None at all still leaves its step, and changes nothing.
    undo()->removeAllActions();
    // The state of before is still the right one to compare with, since the check above ended on
    // an undo.
    ASSERT_TRUE(project.addRecurringTasks(repetition(QStringLiteral("None"), 0), 1));
    EXPECT_SAME_STATE(before, state());
    EXPECT_EQ(undo()->undoActionName(), actionName("PLUndoActionInsertTasks"));
}

TEST_F(ProjectRecurringTasks, ChangingARecurrenceKeepsItsPlaceAndOneUndoBringsTheOldTasksBack)
{
    // The row after A1 puts the recurrence under A.
    ASSERT_TRUE(project.addRecurringTasks(recurrence(QStringLiteral("Old"), { at(0, 8), at(7, 8) }), 2));
    const auto old = project.taskAtRow(2);
    ASSERT_TRUE(old->recurringSummary());
    ASSERT_EQ(old->summaryTask(), a.get());
    undo()->removeAllActions();
    // The index counts hidden tasks too, unlike a row, so it still names the place once A is
    // collapsed. Here it is 3: project, A, A1, Old.
    const uint64_t index = project.indexOfTask(old.get());
    const QVariantMap before = state();

    const auto data = recurrence(QStringLiteral("New"), { at(1, 8), at(8, 8), at(15, 8) });
    ASSERT_TRUE(project.updateRecurringTask(*old, data));
    const auto replacement = project.taskAtIndex(int64_t(index));
    EXPECT_EQ(replacement->name(), QStringLiteral("New"));
    EXPECT_EQ(replacement->summaryTask(), a.get());
    EXPECT_EQ(replacement->childTasks().size(), 3);
    // The old summary object is taken out of the list and not reused for the new recurrence.
    EXPECT_EQ(project.indexOfTask(old.get()), PLNotFound);
    EXPECT_EQ(rowNames(project), QStringList({ "A", "A1", "New", "New-1", "New-2", "New-3", "B" }));
    expectUndoAndRedo(before, "PLUndoActionChangeRecurringTask");

    // Hidden under a collapsed summary, the change lands at the same place.
    a->setIsExpanded(false);
    project.applyTaskFilter();
    // The undo at the end of the check above put the old summary back in the list, so it can be
    // changed a second time.
    ASSERT_TRUE(project.updateRecurringTask(*old, repetition(QStringLiteral("Flat"), 2)));
    EXPECT_EQ(project.taskAtIndex(int64_t(index))->name(), QStringLiteral("Flat-1"));
    EXPECT_EQ(project.taskAtIndex(int64_t(index))->summaryTask(), a.get());
    // Old and its two occurrences give way to two flat tasks at index and index + 1, so B follows
    // at index + 2, or 5.
    EXPECT_EQ(project.taskAtIndex(int64_t(index + 2)), b);
}

TEST_F(ProjectRecurringTasks, OrdinaryTasksAndDatesThatAreNoDatesChangeNothing)
{
    const QVariantMap before = state();
    EXPECT_FALSE(project.updateRecurringTask(*b, recurrence(QStringLiteral("X"), { at(0, 8) })));
    auto noStart = recurrence(QStringLiteral("Y"), { at(0, 8) });
    // The list of dates stays valid, so it is the missing start alone that has the call refused.
    noStart->setStart(PLNoDate);
    EXPECT_FALSE(project.addRecurringTasks(noStart, 0));
    EXPECT_SAME_STATE(before, state());
    // A refused call leaves no step behind, whereas a repetition of zero tasks succeeds and does
    // leave one.
    EXPECT_FALSE(undo()->canUndo());
}
