#include "ModelSnapshot.h"
#include "NativeFileTestSupport.h"
#include "ProjectTestSupport.h"
#include "exchange/PLProjectMSPDI.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProjectKeys.h"
#include "model/timephased/PLTimePhasedDataItem.h"
#include "model/timephased/PLTimephasedData.h"
#include "platform/PLUndoManager.h"

#include <gtest/gtest.h>

#include <initializer_list>

// A change of calendar reschedules what remains of a task; what was recorded as done stays as it was.

namespace {

#define EXPECT_SAME_STATE(expected, actual)                                                                            \
    EXPECT_TRUE((expected) == (actual)) << describeSnapshotDifference(expected, actual).toStdString()

/// The recorded progress of a task and of its assignment (when it has one), with where it ends.
struct Progress
{
    PLDateTime actualStart = PLNoDate;
    PLDateTime actualFinish = PLNoDate;
    double actualWork = 0;
    PLDuration actualDuration = 0;
    int64_t percentComplete = 0;
    double work = 0;
    PLDateTime completeThrough = PLNoDate;
    PLDateTime assignmentActualStart = PLNoDate;
    PLDateTime assignmentActualFinish = PLNoDate;
    double assignmentActualWork = 0;
    double assignmentWork = 0;
    int64_t assignmentPercent = 0;
    PLDateTime finish = PLNoDate;
    PLDuration duration = 0;

    static Progress of(const PLTask& task)
    {
        Progress p { task.actualStart(), task.actualFinish(), task.actualWork(), task.actualDuration(),
            task.percentComplete(), task.work(), task.completeThrough() };
        if (!task.assignments().isEmpty()) {
            const PLAssignment& assignment = *task.assignments().front();
            p.assignmentActualStart = assignment.actualStart();
            p.assignmentActualFinish = assignment.actualFinish();
            p.assignmentActualWork = assignment.actualWork();
            p.assignmentWork = assignment.work();
            p.assignmentPercent = assignment.percentWorkComplete();
        }
        p.finish = task.finish();
        p.duration = task.duration();
        return p;
    }
};

/// Everything recorded is the same; where the task ends and how long it takes are checked by the caller.
void expectSameRecord(const Progress& before, const Progress& after)
{
    EXPECT_EQ(after.actualStart, before.actualStart);
    EXPECT_EQ(after.actualFinish, before.actualFinish);
    EXPECT_EQ(after.actualWork, before.actualWork);
    EXPECT_EQ(after.actualDuration, before.actualDuration);
    EXPECT_EQ(after.work, before.work);
    EXPECT_EQ(after.completeThrough, before.completeThrough);
    EXPECT_EQ(after.assignmentActualStart, before.assignmentActualStart);
    EXPECT_EQ(after.assignmentActualFinish, before.assignmentActualFinish);
    EXPECT_DOUBLE_EQ(after.assignmentActualWork, before.assignmentActualWork);
    EXPECT_DOUBLE_EQ(after.assignmentWork, before.assignmentWork);
    EXPECT_EQ(after.assignmentPercent, before.assignmentPercent);
}

void expectSameProgress(const Progress& before, const Progress& after)
{
    expectSameRecord(before, after);
    EXPECT_EQ(after.percentComplete, before.percentComplete);
    EXPECT_EQ(after.finish, before.finish);
    EXPECT_EQ(after.duration, before.duration);
}

/// Compares the progress of the project's first tasks (after the project summary task) with the expected.
void expectEachTask(const PLProject& project, const QList<Progress>& expected,
    void (*expect)(const Progress& before, const Progress& after))
{
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const PLTask* task = project.tasks().value(i + 1).get();
        ASSERT_TRUE(task);
        SCOPED_TRACE(task->name().toStdString());
        expect(expected[i], Progress::of(*task));
    }
}

/// Non-working exceptions on the given days (counted from Monday 2025-03-03).
void addDaysOff(PLCalendar& calendar, std::initializer_list<int64_t> days)
{
    for (const int64_t day : days) {
        auto off = PLCalendarException::createWithCalendar(&calendar);
        off->setName(QStringLiteral("Off"));
        off->setStart(at(day, 0));
        off->setFinish(at(day, 0));
        calendar.addException(off);
    }
}

/// How the calendar of the work changes.
enum class Change {
    ResourceCalendarEdited, // the resource calendar sheet adds the exceptions to the resource's calendar
    ResourceBaseCalendar, // the resource sheet gives the resource a base calendar with the exceptions
    TaskCalendar, // each task but Alone gets a calendar with the exceptions
    ProjectCalendar, // the project information takes a calendar with the exceptions as project calendar
    ProjectCalendarEdited, // the calendar sheet adds the exceptions to the project calendar in use
};

const char* nameOf(Change change)
{
    switch (change) {
    case Change::ResourceCalendarEdited:
        return "resource calendar edited";
    case Change::ResourceBaseCalendar:
        return "resource base calendar";
    case Change::TaskCalendar:
        return "task calendar";
    case Change::ProjectCalendar:
        return "project calendar";
    case Change::ProjectCalendarEdited:
        return "project calendar edited";
    }
    return "";
}

/// Automatically scheduled tasks from Monday 8:00 on the standard calendar, three of them worked by Anna:
/// Done (2 days, finished Tuesday 17:00), Half (5 days, 40 %: Monday and Tuesday done), Begun (10 days,
/// 10 %: Monday done); and without a resource Done alone (2 days, finished Tuesday 17:00) and Alone (5 days,
/// 40 %). A plan per case, since every case
/// changes the calendars for good.
class Plan
{
public:
    Plan()
    {
        project.setStartDate(at(0, 8));
        project.setCurrentDate(at(0, 8));
        anna = appendResource(project, QStringLiteral("Anna"), PLResourceType::Work);
        done = add(QStringLiteral("Done"), 2);
        half = add(QStringLiteral("Half"), 5);
        begun = add(QStringLiteral("Begun"), 10);
        doneAlone = add(QStringLiteral("Done alone"), 2);
        alone = add(QStringLiteral("Alone"), 5);
        rebuildProject(project);
        project.assignResourcesToTasks({ QStringLiteral("Anna") }, { done, half, begun });
        settleProject(project);
        setPercent(*done, 1.0);
        setPercent(*half, 0.4);
        setPercent(*begun, 0.1);
        setPercent(*doneAlone, 1.0);
        setPercent(*alone, 0.4);
        undo()->removeAllActions();
    }

    /// The tasks Anna works on.
    QList<PLTask*> tasks() const { return { done.get(), half.get(), begun.get() }; }
    QList<PLTask*> allTasks() const { return { done.get(), half.get(), begun.get(), doneAlone.get(), alone.get() }; }
    QList<Progress> progress() const
    {
        QList<Progress> result;
        for (const PLTask* task : allTasks())
            result.append(Progress::of(*task));
        return result;
    }
    PLUndoManager* undo() { return document.undoManager(); }
    QVariantMap state()
    {
        settleProject(project);
        return snapshotOfProjectWithoutEditScratch(project);
    }

    /// Adds the base calendar with the days off that the changes to another calendar take, as a step of its
    /// own before the change.
    void prepare(std::initializer_list<int64_t> days)
    {
        holidays = PLCalendar::createWithProject(&project, QStringLiteral("Holidays"));
        addDaysOff(*holidays, days);
        project.setRegisterUndo(false);
        project.addCalendar(holidays);
        project.setRegisterUndo(true);
    }

    void apply(Change change, std::initializer_list<int64_t> days)
    {
        if (!holidays)
            prepare(days);
        const qint64 holidaysIndex = qint64(project.indexOfCalendar(holidays.get()));
        switch (change) {
        case Change::ResourceCalendarEdited: {
            auto edited = anna->calendarObject()->copy();
            addDaysOff(*edited, days);
            anna->restoreCalendar(edited);
            break;
        }
        case Change::ResourceBaseCalendar:
            EXPECT_TRUE(anna->setValue(holidaysIndex, QStringLiteral("PLResourceCalendar"), true, true, {}));
            break;
        case Change::TaskCalendar:
            for (PLTask* task : { done.get(), half.get(), begun.get(), doneAlone.get() })
                EXPECT_TRUE(task->setValue(holidaysIndex + 1, QStringLiteral("PLTaskCalendar"), true, true, {}));
            break;
        case Change::ProjectCalendar:
            project.setProjectInfoDictionary({ { PLProjectCalendarUIDKey, holidaysIndex } });
            EXPECT_EQ(project.projectCalendar(), holidays);
            break;
        case Change::ProjectCalendarEdited: {
            QList<std::shared_ptr<PLCalendar>> copies;
            for (const auto& calendar : project.calendars()) {
                auto copy = calendar->copy();
                copy->setWasProjectCal(calendar == project.projectCalendar());
                if (calendar == project.projectCalendar())
                    addDaysOff(*copy, days);
                copies.append(copy);
            }
            project.updateCalendarsWithCalandarsInArray(copies);
            break;
        }
        }
        settleProject(project);
    }

    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLResource> anna;
    std::shared_ptr<PLTask> done;
    std::shared_ptr<PLTask> half;
    std::shared_ptr<PLTask> begun;
    std::shared_ptr<PLTask> doneAlone;
    std::shared_ptr<PLTask> alone;
    /// A base calendar like the standard one with the days off.
    std::shared_ptr<PLCalendar> holidays;

private:
    std::shared_ptr<PLTask> add(const QString& name, int64_t days)
    {
        auto task = PLTask::taskWithProject(&project, name, at(0, 8), days * 480);
        task->PLEntry::setTaskMode(PLTaskMode::Automatic);
        project.appendTask(task);
        project.projectTask()->addChildTask(task);
        return task;
    }

    void setPercent(PLTask& task, double fraction)
    {
        EXPECT_TRUE(task.setValue(fraction, QStringLiteral("PLTaskPercentComplete"), false, false, {}));
        settleProject(project);
    }
};

constexpr Change kChanges[] = { Change::ResourceCalendarEdited, Change::ResourceBaseCalendar, Change::TaskCalendar,
    Change::ProjectCalendar, Change::ProjectCalendarEdited };

} // namespace

// Days off on Monday, where every task has done work and where it started: nothing recorded changes, and
// nothing that remains moves.
TEST(CalendarChangeKeepsProgress, DaysOffOnDoneWorkChangeNothing)
{
    for (const Change change : kChanges) {
        SCOPED_TRACE(nameOf(change));
        Plan plan;
        const QList<Progress> before = plan.progress();
        // Done until Tuesday 17:00 (Done, Half, Done alone, Alone) and Monday 17:00 (Begun).
        ASSERT_EQ(before[0].actualFinish, at(1, 17));
        ASSERT_EQ(before[0].percentComplete, 100);
        ASSERT_EQ(before[1].completeThrough, at(1, 17));
        ASSERT_EQ(before[1].percentComplete, 40);
        ASSERT_EQ(before[2].completeThrough, at(0, 17));
        ASSERT_EQ(before[2].percentComplete, 10);
        ASSERT_EQ(before[3].actualFinish, at(1, 17));
        ASSERT_EQ(before[4].completeThrough, at(1, 17));
        plan.apply(change, { 0 });
        const QList<Progress> after = plan.progress();
        for (qsizetype i = 0; i < before.size(); ++i) {
            SCOPED_TRACE(plan.allTasks()[i]->name().toStdString());
            expectSameProgress(before[i], after[i]);
        }
    }
}

// Days off on Tuesday and Wednesday: Tuesday holds done work of Done and Half (Done's last day), the rest
// is still to do. The done part stays as recorded; what remains moves past the days off.
TEST(CalendarChangeKeepsProgress, DaysOffOnDoneAndRemainingWorkMoveOnlyWhatRemains)
{
    struct Case
    {
        Change change;
        bool workMoves; // Anna's remaining work moves past the days off
        bool aloneMoves; // the task without a resource follows the project calendar
        bool taskCalendarWorks; // the tasks' calculation calendars still work on the days off
    };
    // A task's calculation calendar unites its calendar with its resources' calendars: a day off of the
    // resource alone, or of the task's calendar alone, leaves the task's working days as they were.
    const Case cases[] = {
        { Change::ResourceCalendarEdited, true, false, true },
        { Change::ResourceBaseCalendar, true, false, true },
        { Change::TaskCalendar, true, false, true },
        { Change::ProjectCalendar, false, true, true },
        { Change::ProjectCalendarEdited, true, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.change));
        Plan plan;
        const QList<Progress> before = plan.progress();
        plan.apply(c.change, { 1, 2 });
        const QList<Progress> after = plan.progress();
        for (qsizetype i = 0; i < before.size(); ++i) {
            SCOPED_TRACE(plan.allTasks()[i]->name().toStdString());
            expectSameRecord(before[i], after[i]);
        }
        const Progress& done = after[0];
        const Progress& half = after[1];
        const Progress& begun = after[2];
        const Progress& doneAlone = after[3];
        const Progress& alone = after[4];
        EXPECT_EQ(done.finish, at(1, 17));
        EXPECT_EQ(done.duration, 960);
        EXPECT_EQ(done.percentComplete, 100);
        EXPECT_EQ(doneAlone.finish, at(1, 17));
        EXPECT_EQ(doneAlone.duration, 960);
        EXPECT_EQ(doneAlone.percentComplete, 100);
        // Half: Wednesday to Friday go to Thursday, Friday and Monday; Begun's nine days to do from Tuesday
        // end two days later.
        EXPECT_EQ(half.finish, c.workMoves ? at(7, 17) : at(4, 17));
        EXPECT_EQ(begun.finish, c.workMoves ? at(15, 17) : at(11, 17));
        EXPECT_EQ(alone.finish, c.aloneMoves ? at(7, 17) : at(4, 17));
        EXPECT_EQ(alone.percentComplete, 40);
        if (c.workMoves && c.taskCalendarWorks) {
            // The rest takes a day (Half) or two (Begun) more of the task's working days: the same done
            // part is a smaller share of the longer task.
            EXPECT_EQ(half.duration, 6 * 480);
            EXPECT_EQ(half.percentComplete, 33);
            EXPECT_EQ(begun.duration, 12 * 480);
            EXPECT_EQ(begun.percentComplete, 8);
        } else {
            EXPECT_EQ(half.duration, 5 * 480);
            EXPECT_EQ(half.percentComplete, 40);
            EXPECT_EQ(begun.duration, 10 * 480);
            EXPECT_EQ(begun.percentComplete, 10);
        }
    }
}

/// The state without the period list of the task without a resource: its one partly done period is cut at
/// the complete-through date where a calendar change moves its rest, and the undo leaves the two halves
/// (with the same dates, work and progress, which the caller compares).
QVariantMap stateWithoutPlainPeriods(Plan& plan)
{
    QVariantMap state = plan.state();
    QVariantList tasks = state.value(QStringLiteral("tasks")).toList();
    QVariantMap alone = tasks.last().toMap();
    QVariantMap data = alone.value(QStringLiteral("timephasedData")).toMap();
    data.remove(QStringLiteral("periods"));
    alone.insert(QStringLiteral("timephasedData"), data);
    tasks.last() = alone;
    state.insert(QStringLiteral("tasks"), tasks);
    return state;
}

TEST(CalendarChangeKeepsProgress, UndoAndRedoBringBothStatesBack)
{
    for (const Change change : kChanges) {
        SCOPED_TRACE(nameOf(change));
        Plan plan;
        plan.prepare({ 1, 2 });
        const QVariantMap before = stateWithoutPlainPeriods(plan);
        const QList<Progress> progressBefore = plan.progress();
        plan.apply(change, { 1, 2 });
        const QVariantMap after = stateWithoutPlainPeriods(plan);
        const QList<Progress> progressAfter = plan.progress();
        ASSERT_TRUE(plan.undo()->canUndo());
        plan.undo()->undo();
        EXPECT_SAME_STATE(before, stateWithoutPlainPeriods(plan));
        const QList<Progress> undone = plan.progress();
        for (qsizetype i = 0; i < undone.size(); ++i)
            expectSameProgress(progressBefore[i], undone[i]);
        plan.undo()->redo();
        EXPECT_SAME_STATE(after, stateWithoutPlainPeriods(plan));
        const QList<Progress> redone = plan.progress();
        for (qsizetype i = 0; i < redone.size(); ++i)
            expectSameProgress(progressAfter[i], redone[i]);
    }
}

TEST(CalendarChangeKeepsProgress, SaveAndReopenKeepTheRecordedAndTheMovedWork)
{
    for (const Change change : kChanges) {
        SCOPED_TRACE(nameOf(change));
        Plan plan;
        plan.apply(change, { 1, 2 });
        const QList<Progress> saved = plan.progress();
        PLError error;
        const auto reopened = openNativeFile(plan.project.exportPLPFileAsTemplate(false), &error);
        ASSERT_TRUE(reopened);
        settleProject(*reopened);
        expectEachTask(*reopened, saved, &expectSameProgress);
    }
}

/// The periods of the assignment's distribution: start, finish, working minutes, work and work done.
QList<QList<double>> periodsOf(const PLAssignment& assignment)
{
    QList<QList<double>> periods;
    for (const PLTimePhasedDataItem& item : assignment.timephasedData()->data())
        periods.append(
            { double(item.start()), double(item.finish()), double(item.duration()), item.work(), item.actualWork() });
    return periods;
}

// The exchange file holds what was done where it was done; reading it back takes that as it stands,
// whatever the calendars read with it say of those days now.
TEST(CalendarChangeKeepsProgress, ExchangeFileReadBackKeepsTheRecordedWork)
{
    for (const Change change : kChanges) {
        SCOPED_TRACE(nameOf(change));
        Plan plan;
        plan.apply(change, { 1, 2 });
        const QList<Progress> saved = plan.progress();
        // Monday and Tuesday, 16 hours done, though Tuesday is off now.
        const QList<QList<double>> savedPeriods = periodsOf(*plan.done->assignments().front());
        ASSERT_EQ(savedPeriods.size(), 1);
        ASSERT_EQ(savedPeriods[0], (QList<double> { double(at(0, 8)), double(at(1, 17)), 960, 960, 960 }));
        PLError error;
        PLProject read;
        ASSERT_TRUE(loadXMLFile(read, exportXMLFileWithOptions(plan.project), &error))
            << error.localizedFailureReason().toStdString();
        settleProject(read);
        // The tasks Anna works on: the file holds their done work day by day.
        expectEachTask(read, saved.mid(0, plan.tasks().size()), &expectSameRecord);
        const PLTask& done = *read.tasks().value(1);
        EXPECT_EQ(done.finish(), saved[0].finish);
        EXPECT_EQ(done.duration(), saved[0].duration);
        EXPECT_EQ(done.percentComplete(), 100);
        ASSERT_FALSE(done.assignments().isEmpty());
        EXPECT_EQ(periodsOf(*done.assignments().front()), savedPeriods);
        // Done alone has neither resources nor work: its dates and duration as recorded are all the file
        // holds of its progress, and they stand, also where its calendar has Tuesday off now.
        // Saved natively from there and reopened, they stay so.
        const auto reopened = openNativeFile(read.exportPLPFileAsTemplate(false), &error);
        ASSERT_TRUE(reopened);
        settleProject(*reopened);
        for (const PLProject* project : { &read, reopened.get() }) {
            for (const qsizetype k : { 3, 4 }) {
                const PLTask& task = *project->tasks().value(k + 1);
                SCOPED_TRACE(task.name().toStdString());
                expectSameProgress(saved[k], Progress::of(task));
            }
        }
    }
}
