/*
 * Checks the task model through direct calls, without the undo path of column edits: what a new
 * task takes from its project, how copies, outline changes and baselines behave, and how baseline
 * elements are read from XML. The project fixture fixes the start, so expected dates can be worked
 * out by hand. Where a whole task must stay unchanged or come back, snapshots from snapshotOfTask
 * are compared instead of single fields. For XML, the parser reports to TaskBaselineReader, which
 * hands each baseline element to a handler of its own and keeps the results for the test.
 */
#include "ModelSnapshot.h"
#include "ProjectTestSupport.h"
#include "foundation/PLCalendar.h"
#include "model/entries/PLBaseline.h"
#include "model/tasks/PLTaskBaseline.h"
#include "model/timephased/PLTimephasedData.h"
#include "platform/PLXMLDocumentReader.h"
#include "platform/PLXMLEventParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

/// A project that starts Monday 2025-03-03 at 08:00.
class TaskInProject : public ::testing::Test
{
protected:
    // The first argument of at() counts days from this Monday and the second is the hour, so at(4,
    // 13) is Friday 13:00 and at(7, 12) is noon on the Monday after.
    void SetUp() override { project.setStartDate(at(0, 8)); }

    PLProject project;
};

/// The task's part of a document reader: each Baseline element is read by a new baseline's own handler.
class TaskBaselineReader : public PLXMLDocumentReader
{
public:
    // Keeps a plain pointer without owning the task, so the task has to outlive the reader.
    explicit TaskBaselineReader(PLTask* task)
        : m_task(task)
    { }

    void didStartElement(PLXMLDocumentReader& reader, const QString& name, const PLXMLAttributes&) override
    {
        // The comparison ignores case, which is why the test's lower-case baseline element is read
        // as well.
        if (!isXMLElement(name, QLatin1String("Baseline")))
            return;
        baselines.append(std::make_shared<PLTaskBaseline>(m_task));
        // From here the pushed handler receives what is inside the element, so its Number, Start
        // and other values do not arrive at this reader. The baseline is in the list before the
        // push, which keeps it available to the test afterwards.
        reader.push(PLBaseline::xmlElementHandler(baselines.last()));
    }
    void didEndElement(PLXMLDocumentReader& reader, const QString& name) override
    {
        // The values are complete when the handler has gone and the element's end reaches the task.
        if (isXMLElement(name, QLatin1String("Baseline")))
            depthsAtEnd.append(reader.depth());
    }

    QList<std::shared_ptr<PLBaseline>> baselines;
    // The handler depth at the end of each baseline element. Zero shows that the pushed handler
    // was gone before the end arrived here.
    QList<size_t> depthsAtEnd;

private:
    PLTask* m_task;
};

} // namespace

TEST_F(TaskInProject, NewRowTakesTheProjectsDefaults)
{
    project.setDurationFormat(PLDurationFormat::Days);
    project.setNewTasksEstimated(true);
    // Read before the task is made, because the new task takes exactly this value as its UID.
    const uint64_t nextUid = project.lastTaskUID();
    const auto task = PLTask::taskWithProject(&project);
    EXPECT_EQ(task->uid(), int64_t(nextUid));
    EXPECT_EQ(task->project(), &project);
    EXPECT_TRUE(task->isNull());
    EXPECT_TRUE(task->name().isNull());
    EXPECT_TRUE(task->isExpanded());
    // The project's format is plain days; the estimated setting turns it into the estimated form
    // of the same unit.
    EXPECT_EQ(task->durationFormat(), PLDurationFormat::EstimatedDays);
    EXPECT_EQ(task->duration(), 480);
    EXPECT_EQ(task->start(), at(0, 8));
    // 480 working minutes span nine hours on the clock, because the calendar has an hour's break
    // at noon.
    EXPECT_EQ(task->finish(), at(0, 17));
    EXPECT_EQ(task->earlyFinish(), task->finish());
    EXPECT_EQ(task->lateStart(), task->start());
    EXPECT_EQ(task->manualDuration(), 480);
    EXPECT_EQ(task->constraintType(), PLConstraintType::AsSoonAsPossible);
    EXPECT_EQ(task->constraintDate(), PLNoDate);
    EXPECT_TRUE(task->critical());
    EXPECT_TRUE(task->needsTaskValuesCalculation());
    EXPECT_EQ(task->fixedCostAccrual(), PLCostAccrual::Prorated);
    EXPECT_EQ(task->calcCalendar()->identifier(), QStringLiteral("TaskCalcCalendar"));
    // One for each of the indices 0 to 10, present before anything has been saved.
    EXPECT_EQ(task->baselines().size(), 11);
    EXPECT_EQ(task->timephasedData()->start(), task->start());
    EXPECT_EQ(task->timephasedData()->finish(), task->finish());
    EXPECT_EQ(task->timephasedData()->duration(), 480);

    // A manually scheduled task is of fixed units and not effort-driven, whatever the defaults say.
    project.setNewTaskType(PLTaskType::FixedWork);
    project.setNewTaskEffortDriven(true);
    const auto manual = PLTask::taskWithProject(&project);
    EXPECT_EQ(manual->taskMode(), PLTaskMode::Manual);
    EXPECT_EQ(manual->taskType(), PLTaskType::FixedUnits);
    EXPECT_FALSE(manual->effortDriven());

    // Only the mode changes. The fixed-work and effort-driven defaults set above are still in
    // place and now take effect.
    project.setNewTaskMode(PLTaskMode::Automatic);
    const auto automatic = PLTask::taskWithProject(&project);
    EXPECT_EQ(automatic->taskType(), PLTaskType::FixedWork);
    EXPECT_TRUE(automatic->effortDriven());
}

TEST_F(TaskInProject, NewAutomaticTasksCanStartAtTheCurrentDate)
{
    project.setNewTaskMode(PLTaskMode::Automatic);
    // With this setting at 1 a new automatic task starts on Wednesday 10:00, the current date,
    // instead of the project start. A constraint on the same date holds it there.
    project.setNewTasksStartDate(1);
    project.setCurrentDate(at(2, 10));
    const auto forward = PLTask::taskWithProject(&project);
    EXPECT_EQ(forward->start(), at(2, 10));
    EXPECT_EQ(forward->constraintType(), PLConstraintType::StartNoEarlierThan);
    EXPECT_EQ(forward->constraintDate(), at(2, 10));

    // Scheduling from the project's end turns the constraint round: the current date becomes the
    // latest start instead of the earliest.
    project.setScheduleFromStart(false);
    const auto backward = PLTask::taskWithProject(&project);
    EXPECT_EQ(backward->constraintType(), PLConstraintType::StartNoLaterThan);
}

TEST_F(TaskInProject, NamedTaskFinishesAfterItsDurationOnTheCalendar)
{
    const auto task = PLTask::taskWithProject(&project, QStringLiteral("Pour"), at(4, 13), 480);
    EXPECT_FALSE(task->isNull());
    // Friday 13:00 to 17:00 gives 240 minutes. The other 240 come after the weekend, from Monday
    // 8:00 to 12:00.
    EXPECT_EQ(task->finish(), at(7, 12));
    EXPECT_EQ(task->earlyFinish(), at(7, 12));
    // Nothing is done yet, so the complete-through date equals the start.
    EXPECT_EQ(task->completeThrough(), at(4, 13));
    // Manual texts are none for a manually scheduled task made this way.
    EXPECT_TRUE(task->manualStartText().isNull());

    const auto unnamed = PLTask::taskWithProject(&project, QString(""), at(0, 8), 60);
    EXPECT_TRUE(unnamed->isNull());
    EXPECT_EQ(unnamed->finish(), at(0, 9));

    project.setScheduleFromStart(false);
    const auto late = PLTask::taskWithProject(&project, QStringLiteral("Late"), at(0, 8), 60);
    EXPECT_EQ(late->constraintType(), PLConstraintType::AsLateAsPossible);
}

TEST_F(TaskInProject, CopyIsASnapshotThatSharesNoMutablePart)
{
    const auto summary = appendTask(project, QStringLiteral("S"));
    const auto task = appendTask(project, QStringLiteral("T"), summary.get());
    const auto child = appendTask(project, QStringLiteral("C"));
    rebuildProject(project);
    // Puts a value into several parts that a shallow copy would share: custom columns, calendar
    // identifiers, row heights and a baseline.
    task->setCustomColumnValue(5, QStringLiteral("PLTaskCustomColumn1"));
    task->iCalIdentifiers().insert(QStringLiteral("calendar"), { QStringLiteral("event") });
    task->setCustomRowHeight(30, QStringLiteral("Table"), QStringLiteral("View"), false, false);
    task->saveBaseline(2);
    task->setNotes(QStringLiteral("notes"));
    // Taken once the task is fully set up. It is compared twice: with the copy, and at the end
    // with the task after the copy has been edited.
    const QVariantMap original = snapshotOfTask(*task);

    const auto copy = task->copy();
    EXPECT_EQ(copy->guid(), task->guid());
    EXPECT_EQ(copy->uid(), task->uid());
    EXPECT_EQ(copy->ID(), task->ID());
    EXPECT_NE(copy->baselineAtIndex(2), task->baselineAtIndex(2));
    EXPECT_NE(copy->timephasedData(), task->timephasedData());
    // The copied time-phased data has to point to the copy; with the old parent it would still
    // belong to the original task.
    EXPECT_EQ(copy->timephasedData()->parent(), copy.get());
    // Calculation calendars are never edited: tasks share them, and so does a snapshot.
    EXPECT_EQ(copy->calcCalendar(), task->calcCalendar());
    EXPECT_EQ(copy->summaryTask(), summary.get());
    // Custom row heights stay with the entry they were set on.
    QVariantMap expected = original;
    expected.insert(QStringLiteral("customRowHeights"), QVariantMap());
    const QVariantMap copied = snapshotOfTask(*copy);
    EXPECT_TRUE(copied == expected) << describeSnapshotDifference(expected, copied).toStdString();

    // All these edits go to the copy, each to a different part. A part still shared with the task
    // would show up in the final snapshot.
    copy->baselineAtIndex(2)->setBaselineWork(999);
    copy->timephasedData()->removeAllItems();
    copy->setDuration(2400);
    copy->timephasedData()->removeAllItems();
    copy->addChildTask(child);
    copy->setCustomColumnValue(6, QStringLiteral("PLTaskCustomColumn1"));
    copy->iCalIdentifiers()[QStringLiteral("calendar")].append(QStringLiteral("second"));
    copy->setCustomStyleName(QStringLiteral("Bold"), QStringLiteral("View"), false, false);
    copy->setRowHeight(44, QStringLiteral("Table"), QStringLiteral("View"), false, false);
    const QVariantMap after = snapshotOfTask(*task);
    EXPECT_TRUE(after == original) << describeSnapshotDifference(original, after).toStdString();
}

TEST_F(TaskInProject, UpdateValuesRestoresATaskFromItsSnapshot)
{
    const auto task = appendTask(project, QStringLiteral("T"));
    rebuildProject(project);
    const auto snapshot = task->copy();
    const QVariantMap before = snapshotOfTask(*task);
    const QString guid = task->guid();

    task->setName(QStringLiteral("changed"));
    task->setPercentComplete(50);
    task->setDeadline(at(9, 17));
    // Changes a baseline too, so the restore has to reach the objects the task holds and not just
    // its own fields.
    task->baselineAtIndex(0)->setCost(12);
    // Writes the values back into the existing task, so pointers to it stay valid.
    task->updateValues(*snapshot);
    const QVariantMap restored = snapshotOfTask(*task);
    EXPECT_TRUE(restored == before) << describeSnapshotDifference(before, restored).toStdString();
    EXPECT_EQ(task->guid(), guid);
}

TEST_F(TaskInProject, LoadCompleteTurnsAChildlessSummaryIntoAnOrdinaryTask)
{
    const auto summary = appendTask(project, QStringLiteral("S"));
    const auto child = appendTask(project, QStringLiteral("C"), summary.get());
    summary->removeChildTask(child.get());
    // Removing the last child already ends the summary state, without loadComplete().
    EXPECT_FALSE(summary->summary());
    // A file can still mark a task without children as a summary.
    const auto marked = appendTask(project, QStringLiteral("M"));
    // Sets the mark directly with no child behind it, the state that loadComplete() has to
    // correct.
    marked->setSummary(true);
    marked->loadComplete();
    EXPECT_FALSE(marked->summary());

    // The project's own summary task is exempt and keeps its state through the same call.
    project.projectTask()->loadComplete();
    EXPECT_TRUE(project.projectTask()->summary());

    const auto hammock = appendTask(project, QStringLiteral("H"));
    hammock->setTaskMode(PLTaskMode::Hammock);
    hammock->setHammockTaskStart(summary.get());
    hammock->setHammockTaskFinish(marked.get());
    // The hammock itself holds just its two end tasks. This call enters it in their lists, in the
    // start list of one and the finish list of the other.
    hammock->loadComplete();
    ASSERT_EQ(summary->hammockChildTasksStart().size(), 1);
    EXPECT_EQ(summary->hammockChildTasksStart().first(), hammock);
    EXPECT_EQ(marked->hammockChildTasksFinish().first(), hammock);
    // A second call finds the hammock already entered and adds no duplicate.
    hammock->loadComplete();
    EXPECT_EQ(summary->hammockChildTasksStart().size(), 1);
}

TEST(Task, DemoTaskForPreviews)
{
    const auto task = PLTask::taskWithDemoData();
    EXPECT_FALSE(task->isNull());
    EXPECT_EQ(task->name(), QStringLiteral("Task1"));
    EXPECT_EQ(task->duration(), 2400);
    EXPECT_EQ(task->actualDuration(), 720);
    // 720 of 2400 minutes are done, which is 30 %.
    EXPECT_EQ(task->percentComplete(), 30);
    EXPECT_EQ(task->taskMode(), PLTaskMode::Automatic);
    EXPECT_EQ(task->start(), todayDateTime() + 480);
    // The start follows the current day, so the finish has no fixed value and only its order is
    // checked.
    EXPECT_GT(task->finish(), task->start());
    ASSERT_FALSE(task->taskSections().isEmpty());
    EXPECT_EQ(task->taskSections().first()->rect(), QRectF(0, 0, 150, 17));
}

TEST(Task, WorkIsKeptInWholeMinutes)
{
    PLTask task;
    // The fraction is cut towards zero, so -1.7 becomes -1 where rounding down would give -2. A
    // value that is not a finite number is stored as 0.
    const QList<std::pair<double, double>> cases { { 29.5, 29 }, { 29.99, 29 }, { -0.5, 0 }, { -1.7, -1 },
        { std::numeric_limits<double>::quiet_NaN(), 0 }, { std::numeric_limits<double>::infinity(), 0 } };
    for (const auto& [value, stored] : cases) {
        task.setWork(value);
        EXPECT_EQ(task.work(), stored) << value;
    }
    task.setWork(960);
    task.setOvertimeWork(480);
    task.setDuration(480);
    // Overtime is taken off before dividing by the duration: (960 - 480) / 480 = 1. Without
    // overtime it is 960 / 480 = 2.
    EXPECT_DOUBLE_EQ(task.units(), 1.0);
    task.setOvertimeWork(0);
    EXPECT_DOUBLE_EQ(task.units(), 2.0);
    // A milestone carries work but no working time.
    task.setDuration(0);
    // With a duration of zero there is nothing to divide by, and the units are 1.
    EXPECT_DOUBLE_EQ(task.units(), 1.0);
}

TEST(Task, EstimatedAndElapsedMarksLiveInTheDurationFormat)
{
    PLTask task;
    task.setDurationFormat(PLDurationFormat::Days);
    task.setEstimated(true);
    EXPECT_EQ(task.durationFormat(), PLDurationFormat::EstimatedDays);
    EXPECT_TRUE(task.estimated());
    task.setPercentComplete(100);
    // A finished task cannot be estimated, so here the same call with true removes the mark that
    // it set before.
    task.setEstimated(true);
    EXPECT_EQ(task.durationFormat(), PLDurationFormat::Days);
    task.setDurationEnumerated(true);
    EXPECT_EQ(task.durationFormat(), PLDurationFormat::ElapsedDays);
    // The format from before the switch is kept beside the elapsed one.
    EXPECT_EQ(task.oldDurationFormat(), PLDurationFormat::Days);
    EXPECT_TRUE(task.durationEnumerated());
    task.setDurationEnumerated(true);
    EXPECT_EQ(task.durationFormat(), PLDurationFormat::ElapsedDays);
}

TEST_F(TaskInProject, OutlineNumbersSkipPlaceholderRows)
{
    const auto first = appendTask(project, QStringLiteral("first"));
    const auto blank = PLTask::taskWithProject(&project);
    project.appendTask(blank);
    // The blank row is a real child of the project's summary task and stands between the two named
    // ones, yet it takes no number, so the next task is 2 and not 3.
    project.projectTask()->addChildTask(blank);
    const auto second = appendTask(project, QStringLiteral("second"));
    const auto child = appendTask(project, QStringLiteral("child"), second.get());
    EXPECT_EQ(first->outlineNumber(), QStringLiteral("1"));
    EXPECT_TRUE(blank->outlineNumber().isNull());
    EXPECT_EQ(second->outlineNumber(), QStringLiteral("2"));
    EXPECT_EQ(child->outlineNumber(), QStringLiteral("2.1"));
    EXPECT_EQ(child->outlineLevel(), 2);

    // Adding the same child twice keeps one.
    second->addChildTask(child);
    EXPECT_EQ(second->childTasks().size(), 1);
    EXPECT_TRUE(child->isChildOfSummary(second.get()));
    // The relation holds across levels: the child reaches the project's summary task through
    // second. The last check shows that it does not hold in the other direction.
    EXPECT_TRUE(child->isChildOfSummary(project.projectTask().get()));
    EXPECT_FALSE(second->isChildOfSummary(child.get()));
}

TEST_F(TaskInProject, LeavingTheSummaryStateTakesTheProjectsDefaults)
{
    const auto summary = appendTask(project, QStringLiteral("S"));
    const auto child = appendTask(project, QStringLiteral("C"), summary.get());
    EXPECT_TRUE(summary->summary());
    EXPECT_EQ(summary->taskMode(), PLTaskMode::Automatic);
    EXPECT_EQ(summary->taskType(), PLTaskType::FixedDuration);
    // Differs from the default of one day, so that the reset after the last child has gone can be
    // seen.
    summary->setDuration(2400);
    summary->removeChildTask(child.get());
    EXPECT_FALSE(summary->summary());
    EXPECT_EQ(summary->duration(), project.minutesPerDay());
    // The project's format comes back with the estimated mark, as for a new row.
    EXPECT_EQ(summary->durationFormat(), withEstimated(project.durationFormat(), true));
    EXPECT_EQ(summary->start(), at(0, 8));
    EXPECT_EQ(summary->finish(), at(0, 17));

    // The project summary task stays a summary without children.
    project.projectTask()->removeChildTask(summary.get());
    EXPECT_TRUE(project.projectTask()->summary());
}

TEST_F(TaskInProject, BaselinesZeroToTenAreSavedAndCleared)
{
    const auto task = appendTask(project, QStringLiteral("T"));
    task->setCost(250);
    task->setFixedCost(40);
    task->setWork(480);
    task->timephasedData()->removeAllItems();
    for (int64_t index = 0; index <= 10; ++index) {
        task->saveBaseline(index);
        const auto baseline = task->baselineAtIndex(index);
        ASSERT_NE(baseline, nullptr) << index;
        EXPECT_EQ(baseline->ID(), uint64_t(index));
        EXPECT_EQ(baseline->baselineIndex(), index);
        EXPECT_FALSE(baseline->isEmpty());
        EXPECT_EQ(baseline->start(), task->start());
        EXPECT_EQ(baseline->finish(), task->finish());
        EXPECT_DOUBLE_EQ(baseline->baselineWork(), 480);
        EXPECT_DOUBLE_EQ(baseline->cost(), 250);
        EXPECT_DOUBLE_EQ(baseline->fixedCost(), 40);
        EXPECT_NE(baseline->saved(), PLNoDate);
        EXPECT_EQ(snapshotOfTimephasedData(*baseline->timephasedData()).value("periods"),
            snapshotOfTimephasedData(*task->timephasedData()).value("periods"));
    }
    // An index outside 0 to 10 gives a null pointer at either end.
    EXPECT_EQ(task->baselineAtIndex(11), nullptr);
    EXPECT_EQ(task->baselineAtIndex(-1), nullptr);

    // Set before clearing because a single cleared baseline takes the task's current accrual.
    // Clearing all of them gives Start instead, although the task is still set to End.
    task->setFixedCostAccrual(PLCostAccrual::End);
    task->clearBaseline(4);
    EXPECT_TRUE(task->baselineAtIndex(4)->isEmpty());
    EXPECT_EQ(task->baselineAtIndex(4)->durationFormat(), PLDurationFormat::EstimatedMinutes);
    EXPECT_EQ(task->baselineAtIndex(4)->fixedCostAccrual(), PLCostAccrual::End);
    EXPECT_TRUE(task->baselineAtIndex(4)->timephasedData()->data().isEmpty());
    task->clearAllBaselines();
    for (const auto& baseline : task->baselines()) {
        EXPECT_TRUE(baseline->isEmpty());
        EXPECT_EQ(baseline->fixedCostAccrual(), PLCostAccrual::Start);
    }

    // Copying one baseline into another keeps the target's index and saves it now.
    task->saveBaseline(1);
    task->copyBaseline(1, 6);
    EXPECT_EQ(task->baselineAtIndex(6)->ID(), 6u);
    EXPECT_EQ(task->baselineAtIndex(6)->start(), task->start());
    // The copy stands apart from the stored baseline, so its values survive the clearing and can
    // be put back through setBaselineValues().
    const auto kept = task->baselineAtIndex(6)->copy();
    task->clearBaseline(6);
    task->setBaselineValues(*kept, 6);
    EXPECT_EQ(task->baselineAtIndex(6)->start(), task->start());
}

TEST_F(TaskInProject, BaselineElementsAreReadByTheirOwnHandler)
{
    const auto task = appendTask(project, QStringLiteral("T"));
    // Has to be set before the parse, since the first element below carries no Duration and falls
    // back on the task's format.
    task->setDurationFormat(PLDurationFormat::ElapsedDays); // elapsed days
    TaskBaselineReader reader(task.get());
    PLXMLEventParser parser(QByteArrayLiteral(
        "<Task><UID>1</UID>"
        "<baseline><Number>3</Number>"
        "<Start>2025-03-03T08:00:00</Start><Finish>2025-03-04T17:00:00</Finish>"
        "<DurationFormat>5</DurationFormat><Work>PT16H0M0S</Work>"
        "<Cost>12550</Cost><FIXEDCOST>-300</FIXEDCOST><Other>5</Other></baseline>"
        "<Baseline><Number>-4</Number><Duration>PT8H0M0S</Duration><DurationFormat>99</DurationFormat>"
        "<Work>-PT1H0M0S</Work><Cost>nan</Cost></Baseline></Task>"));
    parser.setDelegate(&reader);
    ASSERT_TRUE(parser.parse());
    // Stops the test before the list is indexed, should an element have been missed.
    ASSERT_EQ(reader.baselines.size(), 2);
    EXPECT_EQ(reader.depthsAtEnd, QList<size_t>({ 0, 0 }));

    const PLBaseline& first = *reader.baselines[0];
    EXPECT_EQ(first.ID(), 3u);
    EXPECT_EQ(first.start(), at(0, 8));
    EXPECT_EQ(first.finish(), at(1, 17));
    // Without a Duration the minutes between the dates are taken in the task's format, here elapsed.
    EXPECT_EQ(first.duration(), 33 * 60);
    EXPECT_EQ(first.durationFormat(), PLDurationFormat::ElapsedDays);
    EXPECT_DOUBLE_EQ(first.baselineWork(), 960);
    // Costs are stored in the XML as hundredths, so 12550 is read as 125.5. The negative fixed
    // cost of -300 is accepted and gives -3.
    EXPECT_DOUBLE_EQ(first.cost(), 125.5);
    EXPECT_DOUBLE_EQ(first.fixedCost(), -3);

    // Damaged values are refused field by field; no dates leave the duration as read.
    const PLBaseline& second = *reader.baselines[1];
    // The number -4 becomes 0, the unknown format 99 becomes days, and the negative work and the
    // cost that is not a number both become 0.
    EXPECT_EQ(second.ID(), 0u);
    // Counts as empty although its duration of 480 was read, because it has no dates.
    EXPECT_TRUE(second.isEmpty());
    EXPECT_EQ(second.duration(), 480);
    EXPECT_EQ(second.durationFormat(), PLDurationFormat::Days);
    EXPECT_DOUBLE_EQ(second.baselineWork(), 0);
    EXPECT_DOUBLE_EQ(second.cost(), 0);
}
