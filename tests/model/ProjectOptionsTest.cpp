/*
 * Checks how a project's options and information are read, changed, undone and redone. Changes go
 * in by three routes: a dictionary of options, a dictionary of information, and setValue for a
 * single key. The usual pattern takes a snapshot of the project, makes a change, and then compares
 * further snapshots after undo and redo, so a side effect on some other field shows up too.
 * Further tests cover values out of range, a project without a document, and whether a dictionary
 * gives the same result as the separate setters.
 */
#include "ModelSnapshot.h"
#include "ProjectTestSupport.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProjectKeys.h"
#include "platform/PLError.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNull.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// A macro rather than a function, so that a failure is reported at the line of the test. The
// difference is worked out only on failure, and the arguments are then evaluated a second time, so
// they must not change the project.
#define EXPECT_SAME_STATE(expected, actual)                                                                            \
    EXPECT_TRUE((expected) == (actual)) << describeSnapshotDifference(expected, actual).toStdString()

QString undoName(const QString& key)
{
    return PLLocalizedString(QStringLiteral("PLUndoActionStrings"), key);
}

// The date keys are written and read through setValue and valueForKey as QDateTime, while the
// project's own setters take PLDateTime. This converts the one to the other for the table of keys.
QDateTime systemDate(PLDateTime date)
{
    return nsDateFromDateTime(date);
}

// A document with two automatic tasks, Build linked behind Design, so that a change of dates or
// options has a schedule to act on.
class ProjectOptions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project.setStartDate(kMonday + 480);
        project.setCurrentDate(kMonday + 480);
        auto design = appendTask(project, QStringLiteral("Design"));
        auto build = appendTask(project, QStringLiteral("Build"));
        // The qualified call runs PLEntry's own setTaskMode and not one that the task class may
        // put in its place. The rebuild that follows the loop brings the schedule up to date.
        for (const auto& task : { design, build })
            task->PLEntry::setTaskMode(PLTaskMode::Automatic);
        rebuildProject(project);
        project.createLinkWithPredecessor(design.get(), build.get());
        rebuildProject(project);
        // Setting up may leave steps on the undo stack. Emptying it last means that the first undo
        // in a test takes back that test's own change.
        undo()->removeAllActions();
    }

    PLUndoManager* undo() { return document.undoManager(); }
    // The edit scratch is left out of the comparison, so only the remaining state has to come back
    // after undo and redo.
    QVariantMap state() { return snapshotOfProjectWithoutEditScratch(project); }

    PLDocument document;
    // Bound to the document's project, so it has to be declared after document, which must exist
    // first.
    PLProject& project = *document.project();
};

/// Every option the options sheet edits, each different from a new project's value.
QVariantMap changedOptions()
{
    // The values must also be in range, or the project would keep its old ones and the change test
    // would fail. Against a new project, for example, days per month goes from 20 to 22, minutes
    // per day from 480 to 420 and the fiscal month from 1 to 4.
    return {
        { PLProjectNewTaskStartDateKey, 1 },
        { PLProjectDefaultTaskTypeKey, 2 },
        { PLProjectDefaultTaskModeKey, 1 },
        { PLProjectDurationFormatKey, 1 },
        { PLProjectWorkFormatKey, 3 },
        { PLProjectNewTasksEffortDrivenKey, false },
        { PLProjectHonorConstraintsKey, false },
        { PLProjectNewTaskEstimatedKey, false },
        { PLProjectIndicateEstimatedKey, false },
        { PLProjectUpdateDatesOfManalTasksKey, false },
        { PLProjectKeepDatesWhenChangedTaskModeKey, true },
        { PLProjectDefaultFixedCostAccrualKey, 3 },
        { PLProjectCriticalSlackLimitKey, 2 },
        { PLProjectMultipleCriticalPathsKey, true },
        { PLProjectDefaultStandardRateKey, 42.5 },
        { PLProjectDefaultOvertimeRateKey, 63.75 },
        { PLProjectStandardRateFormatKey, 3 },
        { PLProjectOvertimeRateFormatKey, 4 },
        { PLProjectMinutesPerDayKey, 420 },
        { PLProjectMinutesPerWeekKey, 2100 },
        { PLProjectDaysPerMonthKey, 22 },
        { PLProjectFiscalYearStartMonthKey, 4 },
    };
}

} // namespace

TEST_F(ProjectOptions, TheOptionsDictionaryHoldsTwentyThreeOptions)
{
    const QVariantMap options = project.projectOptionsDictionary();
    EXPECT_EQ(options.size(), 23);
    // The setter takes this option but the getter omits it. That explains the two counts: 23
    // options read, plus this one, less the two that the sheet does not edit, makes 22 keys sent.
    EXPECT_FALSE(options.contains(PLProjectMultipleCriticalPathsKey));
    EXPECT_EQ(options.value(PLProjectFiscalYearStartMonthKey).toLongLong(), 1);
    EXPECT_EQ(options.value(PLProjectDaysPerMonthKey).toLongLong(), 20);
    EXPECT_EQ(options.value(PLProjectMinutesPerDayKey).toLongLong(), 480);
    EXPECT_EQ(options.value(PLProjectDurationFormatKey).toLongLong(), 2);
    // The type is checked and not just the value, since the toLongLong calls above would accept a
    // number stored under another type.
    EXPECT_EQ(options.value(PLProjectShowSchedulingMessagesKey).typeId(), QMetaType::Bool);
    EXPECT_EQ(options.value(PLProjectDefaultStandardRateKey).typeId(), QMetaType::Double);
    // The sheet sends every option but the two it does not edit: 22 keys.
    EXPECT_EQ(changedOptions().size(), 22);
}

TEST_F(ProjectOptions, AnOptionsChangeIsOneStepThatUndoAndRedoReplay)
{
    const QVariantMap before = state();
    // The recorder gets no name, so that one recorder can be asked for counts of different
    // notifications.
    NotificationRecorder recorder(QString(), &document);
    project.setProjectOptionsDictionary(changedOptions());
    const QVariantMap after = state();

    EXPECT_EQ(project.fiscalYearStartMonth(), 4);
    EXPECT_EQ(project.daysPerMonth(), 22);
    EXPECT_EQ(project.durationFormat(), PLDurationFormat::Hours);
    EXPECT_EQ(project.newTaskType(), PLTaskType::FixedWork);
    EXPECT_EQ(project.defaultFixedCostAccrual(), PLCostAccrual::End);
    EXPECT_TRUE(project.multipleCriticalPaths());
    EXPECT_EQ(project.defaultOvertimeRate(), 63.75);
    EXPECT_EQ(recorder.count(PLProjectOptionsDidChange), 1);
    // Though 22 options change together, the timeline range may be announced once at most, not
    // once per option.
    EXPECT_LE(recorder.count(PLTimelineRangeDidChanged), 1);
    EXPECT_EQ(undo()->undoActionName(), undoName(QStringLiteral("PLUndoActionProjectOption")));

    // Undo restores every option, also the one the getter leaves out.
    undo()->undo();
    EXPECT_SAME_STATE(before, state());
    EXPECT_FALSE(project.multipleCriticalPaths());
    EXPECT_EQ(undo()->redoActionName(), undoName(QStringLiteral("PLUndoActionProjectOption")));
    undo()->redo();
    EXPECT_SAME_STATE(after, state());
    // A second undo after the redo proves that redo registers a complete step of its own,
    // including the option that the getter omits.
    undo()->undo();
    EXPECT_SAME_STATE(before, state());
}

// A value out of range must be dropped without stopping the other entries in the same dictionary.
// The cases cover zero, a negative number, months on both sides of 1 to 12, and a text that is no
// number.
TEST_F(ProjectOptions, ConversionFactorsAndTheFiscalMonthKeepTheirRanges)
{
    struct Case
    {
        const QString& key;
        QVariant value;
    };
    for (const Case& c : { Case { PLProjectMinutesPerDayKey, 0 }, Case { PLProjectMinutesPerWeekKey, -60 },
             Case { PLProjectDaysPerMonthKey, 0 }, Case { PLProjectFiscalYearStartMonthKey, 13 },
             Case { PLProjectFiscalYearStartMonthKey, 0 }, Case { PLProjectMinutesPerDayKey, QStringLiteral("x") } }) {
        const QVariantMap before = project.projectOptionsDictionary();
        // The work format travels with the bad value and is expected to arrive, so the expected
        // dictionary is the old one with that single entry replaced.
        project.setProjectOptionsDictionary({ { c.key, c.value }, { PLProjectWorkFormatKey, 4 } });
        QVariantMap expected = before;
        expected.insert(PLProjectWorkFormatKey, 4);
        EXPECT_EQ(project.projectOptionsDictionary(), expected) << c.key.toStdString();
        // Moves the work format off 4 again, so that in the next case its arrival is once more a
        // real change.
        project.setWorkFormat(2);

        QString error;
        EXPECT_FALSE(project.isValidValue(c.value, c.key, &error)) << c.key.toStdString();
        // setValue also answers false when a value is merely unchanged, so the isValidValue check
        // before it is what shows that the value itself is refused.
        EXPECT_FALSE(project.setValue(c.value, c.key, true, true));
    }
    QString error;
    EXPECT_FALSE(project.isValidValue(0, PLProjectMinutesPerDayKey, &error));
    EXPECT_EQ(error, PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("ValueGreaterThanZero")));
    // The upper end of the range: 12 is accepted where 13 was refused above.
    EXPECT_TRUE(project.isValidValue(12, PLProjectFiscalYearStartMonthKey, &error));
}

TEST_F(ProjectOptions, TheInformationDictionaryTurnsEmptyTextsIntoNone)
{
    project.setTitle(QString());
    project.setCurrencySymbol(QString());
    const QVariantMap info = project.projectInfoDictionary();
    // The keys of the options sheet's information, with the keywords and the comments.
    EXPECT_EQ(info.size(), 16);
    EXPECT_EQ(info.value(PLProjectKeywordsKey).toString(), QString(QLatin1String("")));
    EXPECT_EQ(info.value(PLProjectTitleKey).toString(), QString(QLatin1String("")));
    // QString treats a null and an empty string as equal, so the comparison above would pass for
    // either. Only isNull shows that the dictionary carries an empty text and not a missing one.
    EXPECT_FALSE(info.value(PLProjectTitleKey).toString().isNull());
    // A missing currency symbol is the exception: it reads as a dollar sign instead of an empty
    // text.
    EXPECT_EQ(info.value(PLProjectCurrencySymbolKey).toString(), QStringLiteral("$"));
    EXPECT_EQ(info.value(PLProjectCalendarUIDKey).toLongLong(), 0);
    EXPECT_EQ(info.value(PLProjectStartDateKey).toLongLong(), project.startDate());

    // Writing the same dictionary back closes the circle. Its empty texts become null strings in
    // the project again, so opening and confirming the sheet does not leave empty texts behind.
    project.setProjectInfoDictionary(info);
    EXPECT_TRUE(project.title().isNull());
    EXPECT_TRUE(project.subject().isNull());
    EXPECT_TRUE(project.keywords().isNull());
    EXPECT_TRUE(project.comments().isNull());
    EXPECT_EQ(project.currencySymbol(), QStringLiteral("$"));
    EXPECT_EQ(project.sharedCurrencyFormatter().currencySymbol(), QStringLiteral("$"));
}

TEST_F(ProjectOptions, AnInformationChangeIsOneStepThatUndoAndRedoReplay)
{
    const QVariantMap before = state();
    QVariantMap info = project.projectInfoDictionary();
    info.insert(PLProjectTitleKey, QStringLiteral("Bridge"));
    info.insert(PLProjectCompanyKey, QStringLiteral("Works"));
    info.insert(PLProjectCurrencySymbolKey, QStringLiteral("€"));
    // Moves the start a week on, from at(0, 8) to at(7, 8). The first appended task, at index 1,
    // is automatic and has no predecessor, so it has to follow to the same time.
    info.insert(PLProjectStartDateKey, qlonglong(at(7, 8)));
    info.insert(PLProjectCurrentDateKey, qlonglong(at(8, 8)));
    info.insert(PLProjectBudgetKey, 5000.0);
    info.insert(PLProjectWorkBudgetKey, 9600.0);
    NotificationRecorder recorder(QString(), &document);
    project.setProjectInfoDictionary(info);
    const QVariantMap after = state();

    EXPECT_EQ(project.title(), QStringLiteral("Bridge"));
    // The title is kept in two places: setting it also renames the project task.
    EXPECT_EQ(project.projectTask()->name(), QStringLiteral("Bridge"));
    EXPECT_EQ(project.startDate(), at(7, 8));
    EXPECT_EQ(project.tasks()[1]->start(), at(7, 8));
    EXPECT_EQ(recorder.count(PLProjectInfoDidChange), 1);
    EXPECT_LE(recorder.count(PLTimelineRangeDidChanged), 1);
    EXPECT_EQ(undo()->undoActionName(), undoName(QStringLiteral("PLUndoActionProjectInfo")));

    // Seven fields were changed, yet a single undo has to bring them all back, together with the
    // dates of the tasks that moved.
    undo()->undo();
    EXPECT_SAME_STATE(before, state());
    undo()->redo();
    EXPECT_SAME_STATE(after, state());
}

// A project can stand alone, with no document to supply an undo manager or to post for. The three
// ways of changing it must still work then, even when setValue is called with both flags set.
TEST(ProjectInformation, WithoutADocumentNothingIsRegisteredOrPosted)
{
    PLProject project;
    NotificationRecorder recorder(QString(), nullptr);
    QVariantMap info = project.projectInfoDictionary();
    info.insert(PLProjectAuthorKey, QStringLiteral("Ada"));
    project.setProjectInfoDictionary(info);
    project.setProjectOptionsDictionary({ { PLProjectWorkFormatKey, 5 } });
    EXPECT_TRUE(project.setValue(QStringLiteral("Plan"), PLProjectNameKey, true, true));
    EXPECT_EQ(project.author(), QStringLiteral("Ada"));
    EXPECT_EQ(project.workFormat(), 5);
    EXPECT_EQ(project.name(), QStringLiteral("Plan"));
    EXPECT_EQ(recorder.count(PLProjectInfoDidChange) + recorder.count(PLProjectOptionsDidChange), 0);
}

TEST(ProjectInformation, OneCalculationGivesTheStateOfFieldByFieldSetting)
{
    PLDocument source;
    PLProject& plan = *source.project();
    plan.setStartDate(kMonday + 480);
    plan.setCurrentDate(kMonday + 480);
    auto first = appendTask(plan, QStringLiteral("First"));
    auto second = appendTask(plan, QStringLiteral("Second"));
    for (const auto& task : { first, second })
        task->PLEntry::setTaskMode(PLTaskMode::Automatic);
    rebuildProject(plan);
    plan.createLinkWithPredecessor(first.get(), second.get());
    rebuildProject(plan);
    // Both projects are loaded from these same bytes, so a difference found at the end can only
    // come from how the values were set.
    const QByteArray data = plan.exportPLPFileAsTemplate(false);

    PLProject byDictionary;
    PLProject byField;
    PLError error;
    ASSERT_TRUE(byDictionary.loadPLPFile(data, false, &error));
    ASSERT_TRUE(byField.loadPLPFile(data, false, &error));

    // A QVariantMap is sorted by key, so the order written here is lost. The result must therefore
    // not depend on it, although the setters below run in a fixed order.
    const QVariantMap info {
        { PLProjectNameKey, QStringLiteral("N") },
        { PLProjectTitleKey, QStringLiteral("T") },
        { PLProjectSubjectKey, QString() },
        { PLProjectKeywordsKey, QStringLiteral("K") },
        { PLProjectCommentsKey, QStringLiteral("C") },
        { PLProjectCurrencySymbolKey, QStringLiteral("£") },
        { PLProjectScheduleFromStartKey, false },
        { PLProjectStartDateKey, qlonglong(at(-3, 8)) },
        { PLProjectFinishDateKey, qlonglong(at(20, 17)) },
        { PLProjectCurrentDateKey, qlonglong(at(2, 9)) },
        { PLProjectCalendarUIDKey, 1 },
        { PLProjectBudgetKey, 123456789.12 },
        { PLProjectWorkBudgetKey, 4800.0 },
    };
    byDictionary.setProjectInfoDictionary(info);

    byField.setName(QStringLiteral("N"));
    byField.setTitle(QStringLiteral("T"));
    byField.setSubject(QString());
    byField.setKeywords(QStringLiteral("K"));
    byField.setComments(QStringLiteral("C"));
    byField.setCurrencySymbol(QStringLiteral("£"));
    // The direction is set before the dates, because the finish date given below is the project's
    // own only once the project is scheduled from its finish.
    byField.setScheduleFromStart(false);
    byField.setStartDate(at(-3, 8));
    byField.setFinishDate(at(20, 17));
    byField.setCurrentDate(at(2, 9));
    byField.setProjectCalendarIndex(1);
    byField.setCostBudget(123456789.12);
    byField.setWorkBudget(4800.0);

    EXPECT_SAME_STATE(snapshotOfProject(byField), snapshotOfProject(byDictionary));
    // Compares the bytes that would be saved, so a difference that the snapshot does not hold but
    // the file does is caught as well.
    EXPECT_EQ(byField.exportPLPFileAsTemplate(false), byDictionary.exportPLPFileAsTemplate(false));
    // Needs the full precision of a double: passed through a float, the amount would come out as
    // 123456792.
    EXPECT_EQ(byDictionary.costBudget(), 123456789.12);
}

// Takes the keys in the table one by one through the same round: set, read back, set again, undo,
// redo, undo. A new key needs a row with a value that differs from the project's current one, or
// the first setValue returns false and the test stops.
TEST_F(ProjectOptions, EveryKeyIsReadAndWrittenWithItsActionName)
{
    struct Case
    {
        const QString& key;
        QVariant value;
        QVariant read; // what the reader answers afterwards
        // The key of the undo name. Many options share the general one, while the texts, dates and
        // budgets of the project mostly have their own.
        const char* action;
        bool fromFinish = false; // the finish date is the project's own only when it is scheduled from it
    };
    const QDateTime start = systemDate(at(1, 8));
    const QDateTime finish = systemDate(at(30, 17));
    const QDateTime current = systemDate(at(2, 10));
    const QDateTime status = systemDate(at(3, 12));
    const Case cases[] = {
        { PLProjectNewTaskStartDateKey, 1, qlonglong(1), "PLUndoActionProjectValue" },
        { PLProjectDefaultTaskTypeKey, 1, qlonglong(1), "PLUndoActionProjectValue" },
        { PLProjectDurationFormatKey, 5, qlonglong(5), "PLUndoActionProjectValue" },
        { PLProjectWorkFormatKey, 4, qlonglong(4), "PLUndoActionProjectValue" },
        { PLProjectShowSchedulingMessagesKey, false, false, "PLUndoActionProjectValue" },
        { PLProjectSplitInProgressTasksKey, false, false, "PLUndoActionProjectValue" },
        { PLProjectHonorConstraintsKey, false, false, "PLUndoActionProjectValue" },
        { PLProjectNewTaskEstimatedKey, false, false, "PLUndoActionProjectValue" },
        { PLProjectIndicateEstimatedKey, false, false, "PLUndoActionProjectValue" },
        { PLProjectDefaultFixedCostAccrualKey, 1, qlonglong(1), "PLUndoActionProjectValue" },
        { PLProjectCriticalSlackLimitKey, 3, qlonglong(3), "PLUndoActionProjectValue" },
        { PLProjectDefaultStandardRateKey, 12.5, 12.5, "PLUndoActionProjectValue" },
        { PLProjectDefaultOvertimeRateKey, 18.75, 18.75, "PLUndoActionProjectValue" },
        { PLProjectStandardRateFormatKey, 5, qlonglong(5), "PLUndoActionProjectValue" },
        { PLProjectOvertimeRateFormatKey, 5, qlonglong(5), "PLUndoActionProjectValue" },
        { PLProjectCurrencySymbolKey, QStringLiteral("€"), QStringLiteral("€"), "PLUndoActionProjectCurrencySymbol" },
        { PLProjectMinutesPerDayKey, 450, qlonglong(450), "PLUndoActionProjectValue" },
        { PLProjectMinutesPerWeekKey, 2250, qlonglong(2250), "PLUndoActionProjectValue" },
        { PLProjectDaysPerMonthKey, 21, qlonglong(21), "PLUndoActionProjectValue" },
        { PLProjectFiscalYearStartMonthKey, 7, qlonglong(7), "PLUndoActionProjectValue" },
        { PLProjectNameKey, QStringLiteral("plan"), QStringLiteral("plan"), "PLUndoActionProjectValue" },
        { PLProjectTitleKey, QStringLiteral("Plan"), QStringLiteral("Plan"), "PLUndoActionProjectTitle" },
        { PLProjectSubjectKey, QStringLiteral("S"), QStringLiteral("S"), "PLUndoActionProjectSubject" },
        { PLProjectKeywordsKey, QStringLiteral("K"), QStringLiteral("K"), "PLUndoActionProjectKeywords" },
        { PLProjectCommentsKey, QStringLiteral("C\nD"), QStringLiteral("C\nD"), "PLUndoActionProjectComments" },
        { PLProjectCompanyKey, QStringLiteral("C"), QStringLiteral("C"), "PLUndoActionProjectCompany" },
        { PLProjectManagerKey, QStringLiteral("M"), QStringLiteral("M"), "PLUndoActionProjectManager" },
        { PLProjectAuthorKey, QStringLiteral("A"), QStringLiteral("A"), "PLUndoActionProjectAuthor" },
        { PLProjectPasswordKey, QStringLiteral("digest"), QVariant(), "PLUndoActionProjectPassword" },
        { PLProjectPasswordHintKey, QStringLiteral("hint"), QVariant(), "PLUndoActionProjectPassword" },
        { PLProjectScheduleFromStartKey, false, false, "PLUndoActionProjectScheduleFromStart" },
        { PLProjectStartDateKey, start, start, "PLUndoActionProjectStartDate" },
        { PLProjectFinishDateKey, finish, finish, "PLUndoActionProjectFinishDate", true },
        { PLProjectCurrentDateKey, current, current, "PLUndoActionProjectCurrentDate" },
        { PLProjectStatusDateKey, status, status, "PLUndoActionProjectStatusDate" },
        { PLProjectCalendarUIDKey, 2, qlonglong(2), "PLUndoActionProjectCalendarIndex" },
        { PLProjectBudgetKey, 123456789.12, 123456789.12, "PLUndoActionProjectCostBudget" },
        { PLProjectWorkBudgetKey, 960.0, 960.0, "PLUndoActionProjectWorkBudget" },
        { PLProjectDatesHaveKey, true, true, "PLUndoActionDatesHaveTime" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        // Comes before the stack is emptied and the snapshot is taken, so it does not count as
        // part of the change under test. It also puts the direction back to scheduling from the
        // start after the finish date row.
        project.setScheduleFromStart(!c.fromFinish);
        undo()->removeAllActions();
        const QVariantMap before = state();
        NotificationRecorder recorder(PLProjectInfoDidChange, &document);
        ASSERT_TRUE(project.setValue(c.value, c.key, true, true));
        // The password and its hint can be written but read as an invalid QVariant. For them, the
        // refusal of the repeated value further down is what shows that the first one was stored.
        EXPECT_EQ(project.valueForKey(c.key), c.read);
        EXPECT_EQ(recorder.count(), 1);
        EXPECT_EQ(undo()->undoActionName(), undoName(QLatin1String(c.action)));
        const QVariantMap after = state();

        // The same value again changes nothing and registers nothing.
        EXPECT_FALSE(project.setValue(c.value, c.key, true, true));
        // One undo is enough only because the repeated value registered no step; otherwise this
        // would take back that empty step and the snapshot would still differ.
        undo()->undo();
        EXPECT_SAME_STATE(before, state());
        EXPECT_EQ(undo()->redoActionName(), undoName(QLatin1String(c.action)));
        undo()->redo();
        EXPECT_SAME_STATE(after, state());
        // Leaves the project as it was before this row, so that the rows do not build on one
        // another.
        undo()->undo();
    }
    // The budget row set 123456789.12, so zero here confirms that the last undo of that row held
    // to the end of the table.
    EXPECT_EQ(project.costBudget(), 0);
}
