/*
 * Checks a project as a whole: the values a new one starts with, the built-in templates, clearing,
 * loading through a replaceable loader, the counter for task UIDs, and the date and duration
 * options. Most tests use a bare project; a document comes in where notifications or a controller
 * have to be observed. Dates count minutes, so expected values are written as a day plus hours
 * times 60. The loader is shared by all projects, and the test that installs one takes it out
 * again at its end.
 */
#include "ModelSnapshot.h"
#include "ProjectTestSupport.h"
#include "foundation/PLCalendar.h"
#include "model/entries/PLModelNotifications.h"
#include "platform/PLError.h"
#include "support/NotificationRecorder.h"
#include "support/TestWindowController.h"

#include <gtest/gtest.h>

namespace {

// Midnight of the Saturday in the week of kMonday, a day off in the standard calendar, so a date
// that has to move to working time visibly does so.
constexpr PLDateTime kSaturday = dateTimeFromYearMonthDay(2025, 3, 8);

} // namespace

TEST(Project, NewProjectHoldsOnlyTheProjectSummaryTask)
{
    PLProject project;
    ASSERT_EQ(project.numberOfTasks(), 1);
    const auto summary = project.projectTask();
    EXPECT_EQ(summary->outlineLevel(), 0);
    EXPECT_EQ(summary->outlineNumber(), QStringLiteral("0"));
    // The summary task carries the project's title from the start, not just after setTitle().
    EXPECT_EQ(summary->name(), project.title());
    EXPECT_FALSE(project.title().isEmpty());
    EXPECT_TRUE(summary->isNull());
    EXPECT_TRUE(summary->summary());
    EXPECT_TRUE(summary->isExpanded());
    EXPECT_EQ(summary->uid(), 0);
    // The summary task took UID 0; new tasks continue from 1.
    EXPECT_EQ(project.newTaskUID(), 1u);
    EXPECT_EQ(project.controller(), nullptr);

    // The order counts: the template test below picks the expected calendar by its place in this
    // list.
    ASSERT_EQ(project.calendars().size(), 3);
    EXPECT_EQ(project.calendars()[0]->identifier(), PLStandardCalendarName);
    EXPECT_EQ(project.calendars()[1]->identifier(), PL24HoursCalendarName);
    EXPECT_EQ(project.calendars()[2]->identifier(), PLNightShiftCalendarName);
    EXPECT_EQ(project.projectCalendar(), project.calendars()[0]);

    // The factors fit together: 480 minutes are eight hours, 2400 are five such days, and 20 days
    // are four weeks of five.
    EXPECT_EQ(project.minutesPerDay(), 480);
    EXPECT_EQ(project.minutesPerWeek(), 2400);
    EXPECT_EQ(project.daysPerMonth(), 20);
    EXPECT_EQ(project.durationFormat(), PLDurationFormat::Days);
    EXPECT_EQ(project.newTaskMode(), PLTaskMode::Manual);
    EXPECT_EQ(project.newTaskType(), PLTaskType::FixedUnits);
    EXPECT_EQ(project.defaultFixedCostAccrual(), PLCostAccrual::Prorated);
    EXPECT_TRUE(project.scheduleFromStart());
    EXPECT_EQ(project.statusDate(), PLNoDate);
    EXPECT_TRUE(project.registerUndo());
    EXPECT_TRUE(project.notify());
    EXPECT_TRUE(project.showDeleteWarning());
    EXPECT_EQ(project.currentViewName(), QStringLiteral("PLTaskGantt"));
    EXPECT_EQ(project.baselineSaveDate(10), PLNoDate);
    EXPECT_TRUE(project.isEmptyBaseline(0));
}

TEST(Project, NewProjectRunsOneWorkingDayFromEightOnTheCreationDay)
{
    PLProject project;
    // A project made on a weekend starts on the next Monday of the standard calendar.
    const PLDateTime day = startOfDay(project.creationDate());
    // Monday counts as 0, so 5 and 6 are the weekend.
    const int64_t weekday = mondayBasedWeekday(day);
    // A Saturday gives 7 - 5 = 2 days to add and a Sunday 7 - 6 = 1; both reach Monday. The day
    // comes from the project's own creation date, so the test holds on whatever day it runs.
    const PLDateTime workday = weekday < 5 ? day : day + (7 - weekday) * PLMinutesPerDay;
    EXPECT_EQ(project.startDate(), workday + 8 * 60);
    // From 8:00 to 17:00 is nine hours on the clock for a working day of 480 minutes; the
    // remaining hour is not working time.
    EXPECT_EQ(project.finishDate(), workday + 17 * 60);
    EXPECT_EQ(project.defaultTaskStartDate(), project.startDate());
    // The current date stays on the day of creation, even at a weekend when the start moves on.
    EXPECT_EQ(project.currentDate(), day + 8 * 60);
}

TEST(Project, BuiltInTemplatesPresetCalendarAndConversionFactors)
{
    struct Case
    {
        QString name;
        // Position in project.calendars(): 1 is the 24-hour calendar, 2 the night shift.
        qsizetype calendar;
        // For 24 hours a week is 7 x 1440 = 10080 minutes and a month 4 x 7 = 28 days; for the
        // night shift, 5 x 480 = 2400 and 4 x 5 = 20.
        int64_t minutesPerDay, minutesPerWeek, daysPerMonth;
        PLDateTime start, finish;
    };
    // Created on a Saturday at 10:30: the 24-hour and night-shift presets start at midnight of that day.
    const QList<Case> cases {
        { PLTemplate24Hours, 1, 1440, 10080, 28, kSaturday, kSaturday + PLMinutesPerDay },
        // Saturday 00-03 and 04-08 give 420 minutes, Sunday 23-24 the last 60.
        { PLTemplateNightShift, 2, 480, 2400, 20, kSaturday, kSaturday + 2 * PLMinutesPerDay },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        PLProject project;
        // This has to come before the template is applied: the preset dates are worked out from
        // the creation date, and the constructor set that to the real time. The 10:30 is dropped,
        // since both presets start at midnight.
        project.setCreationDate(kSaturday + 10 * 60 + 30);
        project.initValuesForStandardTemplate(c.name);
        EXPECT_EQ(project.projectCalendar(), project.calendars()[c.calendar]);
        EXPECT_EQ(project.minutesPerDay(), c.minutesPerDay);
        EXPECT_EQ(project.minutesPerWeek(), c.minutesPerWeek);
        EXPECT_EQ(project.daysPerMonth(), c.daysPerMonth);
        EXPECT_EQ(project.startDate(), c.start);
        // The finish is the end of one working day in the preset's calendar: 1440 minutes without
        // a break end at the next midnight, while the 480 of the night shift reach the end of
        // Sunday.
        EXPECT_EQ(project.finishDate(), c.finish);
        EXPECT_EQ(project.currentDate(), c.start);
        EXPECT_EQ(project.effectivStartDate(), c.start);
        EXPECT_EQ(project.effectivFinishDate(), c.finish);
        // The default times must come from the calendar just chosen and not stay those of the
        // standard one.
        EXPECT_EQ(project.defaultTaskStartTime(), project.projectCalendar()->defaultTaskStartTime());
        EXPECT_EQ(project.defaultTaskFinishTime(), project.projectCalendar()->defaultTaskFinishTime());
        EXPECT_EQ(project.newTaskMode(), PLTaskMode::Manual);
    }
}

TEST(Project, StandardTemplatesChangeOnlyTheTaskMode)
{
    PLProject automatic;
    const QVariantMap before = snapshotOfProject(automatic);
    automatic.initValuesForStandardTemplate(PLTemplateStandardAutomatical);
    EXPECT_EQ(automatic.newTaskMode(), PLTaskMode::Automatic);
    QVariantMap after = snapshotOfProject(automatic);
    // The task mode appears twice in a snapshot, at the top level and among the options. Both are
    // set back to the old value, so that any other difference fails the comparison.
    after.insert(QStringLiteral("newTaskMode"), before.value(QStringLiteral("newTaskMode")));
    QVariantMap options = after.value(QStringLiteral("options")).toMap();
    options.insert(QStringLiteral("PLProjectDefaultTaskMode"),
        before.value(QStringLiteral("options")).toMap().value(QStringLiteral("PLProjectDefaultTaskMode")));
    after.insert(QStringLiteral("options"), options);
    EXPECT_TRUE(after == before) << describeSnapshotDifference(before, after).toStdString();

    // The plain standard template and a name that is not built in both leave a new project exactly
    // as it was.
    for (const QString& name : { PLTemplateStandard, QStringLiteral("MyOwnTemplate") }) {
        PLProject project;
        const QVariantMap unchanged = snapshotOfProject(project);
        project.initValuesForStandardTemplate(name);
        const QVariantMap after = snapshotOfProject(project);
        EXPECT_TRUE(after == unchanged) << name.toStdString()
                                        << describeSnapshotDifference(unchanged, after).toStdString();
    }
}

TEST(Project, ClearAllDataLeavesANewProjectAndPostsOnce)
{
    PLDocument document;
    PLProject& project = *document.project();
    const auto task = appendTask(project, QStringLiteral("A"));
    appendTask(project, QStringLiteral("A1"), task.get());
    project.setTitle(QStringLiteral("Renamed"));
    project.setMinutesPerDay(600);
    const QString oldGuid = project.guid();
    // Read before clearing, to show afterwards that the lookup by UID has forgotten the old task.
    const int64_t oldUid = task->uid();

    NotificationRecorder recorder(PLNumberOfTasksDidChange, &document);
    project.clearAllData();
    // Two tasks vanish and the project is set up anew, yet observers hear of it once.
    EXPECT_EQ(recorder.count(), 1);
    ASSERT_EQ(project.numberOfTasks(), 1);
    EXPECT_EQ(project.projectTask()->outlineLevel(), 0);
    EXPECT_NE(project.title(), QStringLiteral("Renamed"));
    EXPECT_EQ(project.minutesPerDay(), 480);
    EXPECT_EQ(project.calendars().size(), 3);
    // The cleared project counts as a different one and gets a new identifier, but it stays
    // attached to its document.
    EXPECT_NE(project.guid(), oldGuid);
    EXPECT_EQ(project.taskWithUID(uint64_t(oldUid)), nullptr);
    EXPECT_EQ(project.document(), &document);

    project.setNotify(false);
    project.clearAllData();
    // The count is still 1: with notifications off, the second clearing posts nothing.
    EXPECT_EQ(recorder.count(), 1);
}

TEST(Project, LoadingInitialisersNeverAnswerAHalfLoadedProject)
{
    PLError error;
    // An empty loader stands for no loader at all; creation then fails with a null project and an
    // error of its own.
    PLProject::setNativeLoader({});
    EXPECT_EQ(PLProject::createWithData(nullptr, QByteArray("data"), &error), nullptr);
    EXPECT_EQ(error.domain(), PlenkoErrorDomain);
    EXPECT_EQ(error.code(), 2);

    // A reader that fails after it filled part of the project.
    PLProject::setNativeLoader([](PLProject& project, const QByteArray&, bool, PLError* failure) {
        appendTask(project, QStringLiteral("read before the damage"));
        *failure = PLError::plenko(7, QStringLiteral("damaged task"));
        // The return value decides: on false the caller gets null and the loader's error, and the
        // project with its one task already read is not handed out.
        return false;
    });
    // Reset, so that the code checked next can only come from this call.
    error = PLError();
    EXPECT_EQ(PLProject::createWithTemplate(nullptr, QByteArray("data"), &error), nullptr);
    EXPECT_EQ(error.code(), 7);

    // This loader writes what it was given into the name, so the test can see that the data and
    // the template flag arrive.
    PLProject::setNativeLoader([](PLProject& project, const QByteArray& data, bool isTemplate, PLError*) {
        project.setName(QString::fromUtf8(data) + (isTemplate ? QStringLiteral(" template") : QString()));
        return true;
    });
    const auto fromTemplate = PLProject::createWithTemplate(nullptr, QByteArray("plan"), &error);
    ASSERT_NE(fromTemplate, nullptr);
    EXPECT_EQ(fromTemplate->name(), QStringLiteral("plan template"));
    EXPECT_TRUE(fromTemplate->hasTemplate());
    const auto fromData = PLProject::createWithData(nullptr, QByteArray("plan"), &error);
    ASSERT_NE(fromData, nullptr);
    EXPECT_FALSE(fromData->hasTemplate());
    // The loader belongs to the class and would otherwise stay in place for the tests that follow.
    PLProject::setNativeLoader({});
}

TEST(Project, LoadedTasksKeepTheTaskCounterAboveTheirUIDs)
{
    PLProject project;
    project.setLastTaskUID(7);
    PLTask five;
    five.setUid(5);
    PLTask twelve;
    twelve.setUid(12);
    PLTask damaged;
    // Converted to unsigned, a negative UID would be a huge number and push the counter far up; it
    // has to be passed over.
    damaged.setUid(-3);
    project.taskDidLoad(five);
    // 5 lies below the counter, which therefore stays at 7.
    EXPECT_EQ(project.lastTaskUID(), 7u);
    project.taskDidLoad(twelve);
    project.taskDidLoad(damaged);
    // Loading 12 moves the counter to 13. It holds the next UID to give out, as the two calls
    // below show: 13 first, then 14.
    EXPECT_EQ(project.lastTaskUID(), 13u);
    EXPECT_EQ(project.newTaskUID(), 13u);
    EXPECT_EQ(project.newTaskUID(), 14u);
}

TEST(Project, DateSettersRecalculateOnlyWhenTheyChangeSomething)
{
    PLDocument document;
    TestWindowController controller;
    document.setController(&controller);
    PLProject& project = *document.project();
    // Calculations are counted by the working statuses that reach the controller.
    const auto calculations = [&controller] { return controller.statusesOfType(PLStatusKind::Working).size(); };

    // The start date it already has: no calculation.
    project.setStartDate(project.startDate());
    EXPECT_EQ(calculations(), 0);
    project.setStatusDate(project.statusDate());
    // The status date setter does calculate here, although it is handed the current value.
    EXPECT_EQ(calculations(), 1);
    // While a file is being loaded, even a start date that differs must not set off a calculation.
    project.setInFileLoad(true);
    project.setStartDate(kMonday);
    EXPECT_EQ(calculations(), 1);
    project.setInFileLoad(false);
    project.setFinishDate(kMonday + 17 * 60);
    EXPECT_EQ(calculations(), 2);
    EXPECT_TRUE(project.finishChanged());
}

TEST(Project, DefaultStartOfNewTasksFollowsTheOptions)
{
    PLProject project;
    project.setStartDate(kMonday + 8 * 60);
    EXPECT_EQ(project.defaultTaskStartDate(), kMonday + 8 * 60);

    // New tasks at the current date: a Saturday gives the next working morning.
    project.setNewTasksStartDate(1);
    // Noon on Saturday is not working time, so the default moves to 8:00 on the Monday after,
    // seven days past kMonday.
    project.setCurrentDate(kSaturday + 12 * 60);
    EXPECT_EQ(project.defaultTaskStartDate(), kMonday + 7 * PLMinutesPerDay + 8 * 60);

    // Scheduled backwards: new tasks start on the day of the project finish and are as late as possible.
    // (The finish is the user's only once the project is scheduled from it: before, the calculation sets it.)
    project.setNewTasksStartDate(0);
    project.setScheduleFromStart(false);
    project.setFinishDate(kMonday + 2 * PLMinutesPerDay + 17 * 60);
    EXPECT_EQ(project.defaultConstraintType(), PLConstraintType::AsLateAsPossible);
    // The finish is at 17:00 on Wednesday; the default start keeps that day but takes its morning,
    // 8:00.
    EXPECT_EQ(project.defaultTaskStartDate(), kMonday + 2 * PLMinutesPerDay + 8 * 60);

    project.setCurrentDate(kMonday + 2 * PLMinutesPerDay + 10 * 60);
    // Without a status date the current date stands in, moved from 10:00 to the end of that
    // working day, 17:00. Once a status date is set, it is used as it is, midnight included.
    EXPECT_EQ(project.effectiveStatusDate(), kMonday + 2 * PLMinutesPerDay + 17 * 60);
    project.setStatusDate(kMonday);
    EXPECT_EQ(project.effectiveStatusDate(), kMonday);
}

TEST(Project, OptionsDurationUnitMapsFormatCodes)
{
    PLProject project;
    // Several stored codes share one index of the options, for example 7, 40 and 21 all give 2, so
    // reading the index loses which code it was.
    const QList<std::pair<int32_t, int64_t>> shown { { 3, 0 }, { 36, 0 }, { 5, 1 }, { 38, 1 }, { 7, 2 }, { 40, 2 },
        { 9, 3 }, { 42, 3 }, { 11, 4 }, { 44, 4 }, { 21, 2 } };
    for (const auto& [format, index] : shown) {
        project.setDurationFormat(*durationFormatFromStored(format));
        EXPECT_EQ(project.optionsDurationFormat(), index) << format;
    }
    // The way back gives a single code per index, so 40 read as 2 would be stored as 7. Indexes
    // outside 0 to 4, here 5 and -1, also give 7, the same as index 2.
    const QList<std::pair<int64_t, int32_t>> stored { { 0, 3 }, { 1, 5 }, { 2, 7 }, { 3, 9 }, { 4, 11 }, { 5, 7 },
        { -1, 7 } };
    for (const auto& [index, format] : stored) {
        project.setOptionsDurationFormat(index);
        EXPECT_EQ(storedValue(project.durationFormat()), format) << index;
    }
}

TEST(Project, TitleNamesTheProjectSummaryTask)
{
    PLProject project;
    project.setTitle(QStringLiteral("Bridge"));
    // The name follows the title at once, without a calculation or rebuild in between.
    EXPECT_EQ(project.projectTask()->name(), QStringLiteral("Bridge"));
}
