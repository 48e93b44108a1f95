/*
 * Checks how durations and work amounts turn into text and back, and how a task's dates react to
 * edits. The text tests run tables of inputs through the conversions, which take their unit
 * lengths and default units from a project. The date tests share a fixture whose task runs three
 * working days from the project start, with an empty undo stack. They change dates, baselines,
 * splits and attachments, compare the stored fields, and go back and forth through the document's
 * undo manager.
 */
#include "ProjectTestSupport.h"
#include "foundation/PLDateData.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLFileLink.h"
#include "model/entries/PLModelNotifications.h"
#include "model/timephased/PLTimephasedData.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(DurationText, WritesEveryFormat)
{
    PLProject project;
    struct Case
    {
        int64_t minutes;
        int32_t format;
        QString text;
    };
    // A working day is 480 minutes, so 2400 is 5 d, while an elapsed day is 1440, so the same 2400
    // is 1.67 ed. A working week is 2400 minutes, a working month 9600 and an elapsed month 43200.
    // From 3 to 12 the even codes count elapsed time; adding 32 marks the value as estimated, as 7
    // and 39 show.
    const QList<Case> cases {
        { 90, 3, QStringLiteral("90 min") },
        { 1500, 3, QStringLiteral("1,500 min") },
        { 90, 4, QStringLiteral("90 emin") },
        { 90, 5, QStringLiteral("1.5 h") },
        { 90, 6, QStringLiteral("1.5 eh") },
        { 2400, 7, QStringLiteral("5 d") },
        { -480, 7, QStringLiteral("-1 d") },
        { 2400, 8, QStringLiteral("1.67 ed") },
        { 4800, 9, QStringLiteral("2 w") },
        { 10080, 10, QStringLiteral("1 ew") },
        { 9600, 11, QStringLiteral("1 mo") },
        { 43200, 12, QStringLiteral("1 emo") },
        { 2400, 39, QStringLiteral("5 d?") },
        { 2880, 40, QStringLiteral("2 ed?") },
        { 100, 19, QString() },
        { 100, 2, QString() },
        { 100, 53, QString() },
    };
    for (const Case& c : cases) {
        // A number that names no format never becomes one: it has no text either.
        const std::optional<PLDurationFormat> format = durationFormatFromStored(c.format);
        if (!format) {
            EXPECT_TRUE(c.text.isEmpty()) << c.format;
            continue;
        }
        EXPECT_EQ(PLTask::durationStringValue(c.minutes, *format, &project), c.text) << c.minutes << " " << c.format;
    }
    // The question mark depends on this project setting: without it, 2400 in estimated days reads
    // 5 d.
    project.setIndicateEstimated(false);
    EXPECT_EQ(PLTask::durationStringValue(2400, PLDurationFormat::EstimatedDays, &project), QStringLiteral("5 d"));
    EXPECT_EQ(PLTask::durationStringValue(2400, PLDurationFormat::Days, nullptr), QString());
    // A project whose conversions were damaged to zero writes nothing instead of dividing by zero.
    project.setMinutesPerDay(0);
    EXPECT_EQ(PLTask::durationStringValue(2400, PLDurationFormat::Days, &project), QString());
}

TEST(DurationText, ReadsNumberUnitAndMarks)
{
    PLProject project;
    struct Case
    {
        QString text;
        int32_t startFormat;
        int64_t minutes;
        int32_t format;
    };
    // A unit alone counts as one, so d is 480. An e means elapsed time when it touches the unit: 2
    // ed is 2 x 1440 = 2880, but 2 e d stays 2 x 480 = 960. Reading ends at the first unit, so 2
    // mo 3 min is 2 x 9600 = 19200. For a bare number the marks act on the starting format: 2e
    // from days gives elapsed days, 2? from hours gives code 37, and a start of 37 without the
    // question mark falls back to 5.
    const QList<Case> cases {
        { QStringLiteral("d"), 0, 480, 7 },
        { QStringLiteral("2 d"), 0, 960, 7 },
        { QStringLiteral("2 D"), 0, 960, 7 },
        { QStringLiteral("2 ed"), 0, 2880, 8 },
        { QStringLiteral("2 e d"), 0, 960, 7 },
        { QStringLiteral("2 d?"), 0, 960, 39 },
        { QStringLiteral("2 ed?"), 0, 2880, 40 },
        { QStringLiteral("1.5 h"), 0, 90, 5 },
        { QStringLiteral("1.5 w"), 0, 3600, 9 },
        { QStringLiteral("2 emo"), 0, 86400, 12 },
        { QStringLiteral("2 mo 3 min"), 0, 19200, 11 },
        { QStringLiteral("1,000 min"), 0, 1000, 3 },
        { QStringLiteral("0.7 h"), 0, 42, 5 },
        // A bare number counts in the starting format, or the project's without one (0 and 1 name none).
        { QStringLiteral("2"), 0, 960, 7 },
        { QStringLiteral("2"), 1, 960, 7 },
        { QStringLiteral("2"), 5, 120, 5 },
        { QStringLiteral("2?"), 5, 120, 37 },
        { QStringLiteral("2"), 37, 120, 5 },
        { QStringLiteral("2e"), 7, 2880, 8 },
        { QStringLiteral("2"), 21, 2, 21 },
        // A number that names no format starts from the project's.
        { QStringLiteral("2"), 13, 960, 7 },
    };
    for (const Case& c : cases) {
        // The format goes in as the unit for a bare number and comes out as the unit that was
        // read. Codes 0, 1 and 13 name none, so 2 is taken in the project's days: 2 x 480 = 960.
        PLDurationFormat format = durationFormatFromStored(c.startFormat).value_or(project.durationFormat());
        EXPECT_EQ(PLTask::durationFromStringValue(c.text, &format, &project), c.minutes) << c.text.toStdString();
        EXPECT_EQ(storedValue(format), c.format) << c.text.toStdString();
        // A null format pointer falls back to the project's format. Rows with a valid format of
        // their own are skipped, since 2 starting from hours is expected to give 120 but would
        // give 960 here.
        if (!durationFormatFromStored(c.startFormat)) {
            EXPECT_EQ(PLTask::durationFromStringValue(c.text, nullptr, &project), c.minutes) << c.text.toStdString();
        }
    }
    PLDurationFormat format = PLDurationFormat::Weeks;
    EXPECT_EQ(PLTask::durationFromStringValue(QString(), &format, &project), 0);
    EXPECT_EQ(PLTask::durationFromStringValue(QStringLiteral("2 d"), &format, nullptr), 0);
    EXPECT_EQ(format, PLDurationFormat::Weeks) << "nothing to read leaves the format alone";
    // What is written reads back (604800 minutes are whole numbers of every unit).
    for (const int32_t written : { 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 39 }) {
        const PLDurationFormat format = *durationFormatFromStored(written);
        PLDurationFormat read = project.durationFormat();
        EXPECT_EQ(
            PLTask::durationFromStringValue(PLTask::durationStringValue(604800, format, &project), &read, &project),
            604800)
            << written;
        EXPECT_EQ(read, format);
    }
}

TEST(WorkText, WritesAndReadsInTheProjectsUnit)
{
    PLProject project;
    struct WriteCase
    {
        int32_t workFormat;
        double work;
        QString text;
    };
    // Larger units show one decimal: 100 / 60 = 1.67 becomes 1.7 h and 3000 / 2400 = 1.25 becomes
    // 1.3 w. Minutes are whole: 59.94 gives 59 but 59.96 gives 60, as rounding to one decimal and
    // then cutting would. Work format 9 gives no text.
    const QList<WriteCase> writes {
        { 2, 90, QStringLiteral("1.5 h") },
        { 2, 100, QStringLiteral("1.7 h") },
        { 1, 59.94, QStringLiteral("59 min") },
        { 1, 59.96, QStringLiteral("60 min") },
        { 3, 960, QStringLiteral("2 d") },
        { 4, 3000, QStringLiteral("1.3 w") },
        { 5, 9600, QStringLiteral("1 mo") },
        { 9, 60, QString() },
    };
    for (const WriteCase& c : writes) {
        project.setWorkFormat(c.workFormat);
        EXPECT_EQ(PLTask::workStringValue(c.work, &project), c.text) << c.work;
    }
    EXPECT_EQ(PLTask::workStringValue(60, nullptr), QString());

    struct ReadCase
    {
        int32_t workFormat;
        QString text;
        double work;
    };
    // Work reads differently from durations: h alone is 0, not one hour, and an elapsed mark is
    // dropped, so 2 ed? counts as two working days, 960. A bare number takes the project's unit,
    // and in minutes the fraction is cut, 2.9 to 2.
    const QList<ReadCase> reads {
        { 2, QStringLiteral("2"), 120 },
        { 2, QStringLiteral("2 d"), 960 },
        { 2, QStringLiteral("1.5 h"), 90 },
        { 2, QStringLiteral("3 w"), 7200 },
        { 2, QStringLiteral("h"), 0 },
        { 2, QStringLiteral("2 ed?"), 960 },
        { 9, QStringLiteral("2"), 0 },
        { 1, QStringLiteral("2.9"), 2 },
    };
    for (const ReadCase& c : reads) {
        project.setWorkFormat(c.workFormat);
        EXPECT_EQ(PLTask::workFromStringValue(c.text, &project), c.work) << c.text.toStdString();
    }
    EXPECT_EQ(PLTask::workFromStringValue(QString(), &project), 0);
}

namespace {

class TaskDates : public ::testing::Test
{
protected:
    // The finish is calculated from the duration, 1440 minutes or three working days, which gives
    // day 2 at 17:00. Timephased items are cleared before the rebuild so that none remain from
    // earlier dates. The undo stack is emptied last, after the setup's own changes.
    void SetUp() override
    {
        project.setStartDate(at(0, 8));
        task = appendTask(project, QStringLiteral("T"));
        task->PLEntry::setTaskMode(PLTaskMode::Automatic);
        task->setDuration(1440);
        PLDateData dates;
        task->getScheduledDates(dates);
        task->calculateFinish(dates);
        task->setFinish(dates.finish);
        task->timephasedData()->removeAllItems();
        rebuildProject(project);
        undo()->removeAllActions();
    }

    PLUndoManager* undo() { return document.undoManager(); }

    PLDocument document;
    // Refers to the project inside document, so document must stay declared first.
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> task;
};

} // namespace

TEST_F(TaskDates, DatesRecordMovesActualsWithIt)
{
    task->setActualStart(at(0, 8));
    task->setActualDuration(960);
    PLDateData dates;
    task->getDates(dates);
    EXPECT_EQ(dates.start, at(0, 8));
    EXPECT_EQ(dates.duration, 1440);
    // The new duration of 240 is shorter than the 960 already done, which forces the actual
    // duration down to 240. The actual start follows the start to day 1.
    dates.start = at(1, 8);
    dates.finish = at(1, 12);
    dates.duration = 240;
    dates.constraintType = PLConstraintType::StartNoEarlierThan;
    dates.constraintDate = at(1, 8);
    // With this flag set the task's format turns into its elapsed counterpart, while the estimated
    // mark stays.
    dates.durationEnumerated = true;
    task->setDates(dates);
    EXPECT_EQ(task->start(), at(1, 8));
    EXPECT_EQ(task->oldStart(), at(0, 8));
    EXPECT_EQ(task->oldDuration(), 1440);
    EXPECT_EQ(task->actualStart(), at(1, 8));
    EXPECT_EQ(task->actualFinish(), PLNoDate) << "a task without actual finish gets none";
    EXPECT_EQ(task->actualDuration(), 240) << "cut to the new duration";
    EXPECT_EQ(task->constraintType(), PLConstraintType::StartNoEarlierThan);
    EXPECT_EQ(task->durationFormat(), PLDurationFormat::EstimatedElapsedDays)
        << "estimated days become estimated elapsed days";

    // A manual task's record reports its manual values.
    task->PLEntry::setTaskMode(PLTaskMode::Manual);
    task->setManualStart(at(2, 9));
    task->setManualDuration(60);
    task->getDates(dates);
    EXPECT_EQ(dates.start, at(2, 9));
    EXPECT_EQ(dates.duration, 60);
    task->getScheduledDates(dates);
    EXPECT_EQ(dates.start, at(1, 8));
}

TEST_F(TaskDates, VariancesAgainstBaselineZero)
{
    EXPECT_EQ(task->startVariance(), 0) << "no baseline";
    task->setWork(100);
    task->setCost(70);
    task->saveBaseline(0);
    EXPECT_EQ(task->baseStart(), task->start());
    EXPECT_EQ(task->baseDuration(), 1440);
    // The saved baseline is overwritten with values that give the variances different results. A
    // variance is current minus baseline: the duration gives 1440 - 960 = 480, and the work 100 -
    // 40.6 = 59.4, which comes out as 59.
    task->setBaseStart(at(1, 8));
    task->setBaseFinish(at(3, 12));
    task->setBaseWork(40.6);
    task->setBaseCost(100);
    task->setBaseDuration(960);
    EXPECT_EQ(task->startVariance(), -480) << "the task starts a working day before its baseline";
    // Working time counts: between day 2 at 17:00 and day 3 at 12:00 lie just the four morning
    // hours, 240 minutes.
    EXPECT_EQ(task->finishVariance(), -240);
    EXPECT_EQ(task->durationVariance(), 480);
    EXPECT_EQ(task->workVariance(), 59);
    EXPECT_DOUBLE_EQ(task->costVariance(), -30);
    task->setStart(at(2, 8));
    EXPECT_EQ(task->startVariance(), 480);
    // The base values are those of baseline 0, whatever baseline is shown.
    task->baselineAtIndex(1)->setStart(at(9, 8));
    EXPECT_EQ(task->baseStart(), at(1, 8));
}

TEST_F(TaskDates, SplitMovesTheWorkBehindTheGapAndIsUndone)
{
    NotificationRecorder recorder(PLTaskDidChange, &document);
    const PLDateTime finish = task->finish();
    // The gap covers working day 1: day 0 keeps its 480 minutes and the other 960 move to days 2
    // and 3. That makes three sections: work, gap and work.
    task->addSplitFromDate(at(1, 8), at(2, 8));
    EXPECT_EQ(task->finish(), at(3, 17)) << "the rest of the work moved one working day";
    EXPECT_GT(task->timephasedData()->splitDuration(), 0);
    EXPECT_EQ(task->taskSections().size(), 3);
    EXPECT_EQ(recorder.count(), 1);

    undo()->undo();
    EXPECT_EQ(task->finish(), finish);
    EXPECT_EQ(task->timephasedData()->splitDuration(), 0);
    EXPECT_EQ(recorder.count(), 2);
    undo()->redo();
    EXPECT_EQ(task->finish(), at(3, 17));

    task->removeAllSplits();
    EXPECT_EQ(task->finish(), finish);
    undo()->undo();
    EXPECT_EQ(task->finish(), at(3, 17));

    // Without undo registration nothing is recorded.
    undo()->removeAllActions();
    // A split is in place here, so removing it is a real change that would otherwise register an
    // action.
    task->setRegisterUndo(false);
    task->removeAllSplits();
    EXPECT_FALSE(undo()->canUndo());
}

// A manually scheduled task keeps its dates by hand, but its scheduled finish (the column and the finish
// variance) still counts the gap: it once kept the finish from before the split until another change
// recalculated it, so that a command and its Undo moved it a day.
TEST_F(TaskDates, ASplitMovesTheScheduledFinishOfAManualTask)
{
    task->setValue(qlonglong(PLTaskMode::Manual), QStringLiteral("PLTaskMode"), true, true, {});
    undo()->removeAllActions();
    const PLDateTime finish = task->finish();
    ASSERT_EQ(task->calcFinish(), finish);
    task->addSplitFromDate(at(1, 8), at(2, 8));
    EXPECT_EQ(task->finish(), at(3, 17));
    EXPECT_EQ(task->calcFinish(), at(3, 17)) << "the scheduled finish counts the gap";
    undo()->undo();
    EXPECT_EQ(task->finish(), finish);
    EXPECT_EQ(task->calcFinish(), finish);
    // The undo above closed the gap, so the task is split again to check removal by command as
    // well.
    task->addSplitFromDate(at(1, 8), at(2, 8));
    task->removeAllSplits();
    EXPECT_EQ(task->calcFinish(), finish) << "and gives it back when the gap closes";
}

// A manually scheduled task typed to start after where the schedule would put it: until work is done its
// complete-through date is the start it shows. Taking its values from a new assignment once left it at the
// scheduled start, days before, until a later command (or its Undo) calculated the task again.
TEST_F(TaskDates, AManualTaskWithoutProgressIsCompleteThroughItsStart)
{
    task->setValue(qlonglong(PLTaskMode::Manual), QStringLiteral("PLTaskMode"), true, true, {});
    ASSERT_TRUE(task->setValue(nsDateFromDateTime(at(2, 8)), QStringLiteral("PLTaskStart"), true, true, {}));
    ASSERT_EQ(task->start(), at(2, 8));
    // The typed and the scheduled start must differ by now, or the last check could not tell which
    // of them was used.
    ASSERT_EQ(task->calcStart(), at(0, 8));
    appendResource(project, QStringLiteral("Anna"), PLResourceType::Work);
    project.assignResourcesToTasks({ QStringLiteral("Anna") }, { task });
    settleProject(project);
    ASSERT_EQ(task->assignments().size(), 1);
    EXPECT_EQ(task->start(), at(2, 8));
    EXPECT_EQ(task->percentComplete(), 0);
    EXPECT_EQ(task->completeThrough(), task->start());
}

TEST_F(TaskDates, AttachmentIsUndoneAndRedone)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plan.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("steel order");
    file.close();
    NotificationRecorder recorder(PLTaskDidChange, &document);

    task->addAttachmentFromURL(QUrl::fromLocalFile(path), true);
    ASSERT_NE(task->linkData(), nullptr);
    EXPECT_EQ(task->linkData()->data(), QByteArray("steel order"));
    EXPECT_EQ(recorder.count(), 1);
    // Kept to compare identity: undo and redo must bring back the same link object, not an equal
    // copy.
    const auto attached = task->linkData();
    undo()->undo();
    EXPECT_EQ(task->linkData(), nullptr);
    undo()->redo();
    EXPECT_EQ(task->linkData(), attached);

    task->removeAttachment();
    EXPECT_EQ(task->linkData(), nullptr);
    undo()->undo();
    EXPECT_EQ(task->linkData(), attached);
    // Attach, undo, redo, remove and undo notify once each, five in total.
    EXPECT_EQ(recorder.count(), 5);

    // A linked file keeps only its path.
    task->addAttachmentFromURL(QUrl::fromLocalFile(path), false);
    EXPECT_TRUE(task->linkData()->data().isNull());
    EXPECT_EQ(task->linkData()->path(), path);
}
