/*
 * Pins down how a project judges typed values, answers reads and writes by key, finds column
 * descriptions and announces timeline changes. The typed-value tests run a table of inputs through
 * the project's checks and compare both the verdict and the localized error text. The keyed tests
 * go through a document, because they also look at its undo manager or depend on its project's
 * state. The column tests compare lookups by identifier and by field id with the column sets the
 * project itself holds. The timeline test counts notifications while it switches the loading state
 * and the custom range.
 */
#include "ModelSnapshot.h"
#include "ProjectTestSupport.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/entries/PLModelNotifications.h"
#include "model/entries/PLWBSMask.h"
#include "model/project/PLProjectKeys.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNull.h"
#include "platform/PLUndoManager.h"
#include "support/DefaultLocale.h"
#include "support/NotificationRecorder.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"

#include <gtest/gtest.h>

namespace {

// A null key gives a null string, which Qt compares as equal to an empty one. A passing case can
// therefore be compared with the untouched error text in the same way as a failing one.
QString errorText(const char* key)
{
    return key ? PLLocalizedString(QStringLiteral("PLErrorStrings"), QLatin1String(key)) : QString();
}

enum class Check { Duration, Work, Currency, Rate };

// Maps a table row to one of the four checks, so that a single loop can run them all. The error
// pointer is handed on as it is, null included. The final return is reached only by a value
// outside the enumerators.
bool runCheck(const PLProject& project, Check check, const QVariant& value, QString* error)
{
    switch (check) {
    case Check::Duration:
        return project.isValidDurationValue(value, error);
    case Check::Work:
        return project.isValidWorkValue(value, error);
    case Check::Currency:
        return project.isValidCurrencyValue(value, error);
    case Check::Rate:
        return project.isValidRateValue(value, error);
    }
    return false;
}

} // namespace

TEST(ProjectTypedValues, ChecksInAnEnglishAndAGermanLocale)
{
    struct Case
    {
        QLocale::Language language;
        Check check;
        QVariant value;
        const char* error; // null: the value passes
    };
    const auto en = QLocale::English;
    const auto de = QLocale::German;
    // The checks differ in the variant types they take. Duration and rate want text, so the number
    // 5 or 12 counts as empty; currency wants a number, so the text "12" counts as empty; work
    // takes both. A rate may be negative, while a duration or work may not. The German rows swap
    // the separators: "1.000h" passes with the point as group separator, and "1,5t" with the comma
    // as decimal separator.
    const Case cases[] = {
        { en, Check::Duration, QStringLiteral("1.5d"), nullptr },
        { en, Check::Duration, QStringLiteral("3 days"), nullptr },
        { en, Check::Duration, QStringLiteral("-2"), "ValueGreaterOrEqualThanZero" },
        { en, Check::Duration, QStringLiteral("abc"), "ValueNotNumber" },
        { en, Check::Duration, QString(), "ValueNotEmpty" },
        { en, Check::Duration, 5, "ValueNotEmpty" },
        { en, Check::Duration, QVariant(), "ValueNotEmpty" },
        { de, Check::Duration, QStringLiteral("1,5t"), nullptr },
        { de, Check::Duration, QStringLiteral("-0,5"), "ValueGreaterOrEqualThanZero" },
        { en, Check::Work, -1, "ValueGreaterOrEqualThanZero" },
        { en, Check::Work, 0.0, nullptr },
        { en, Check::Work, QStringLiteral("1,000"), nullptr },
        { de, Check::Work, QStringLiteral("1.000h"), nullptr },
        { en, Check::Work, QString(), "ValueNotEmpty" },
        { en, Check::Work, PLNull::variant(), "ValueNotEmpty" },
        { en, Check::Work, QStringLiteral("h"), "ValueNotNumber" },
        { en, Check::Currency, 12, nullptr },
        { en, Check::Currency, 12.5, nullptr },
        { en, Check::Currency, QStringLiteral("12"), "ValueNotEmpty" },
        { en, Check::Currency, QVariant(), "ValueNotEmpty" },
        { en, Check::Rate, QStringLiteral("€ 12.50"), nullptr },
        { en, Check::Rate, QStringLiteral("12/h"), nullptr },
        { en, Check::Rate, QStringLiteral("-4"), nullptr },
        { en, Check::Rate, QStringLiteral("1,250.00€/h"), nullptr },
        { de, Check::Rate, QStringLiteral("1.250,50 €/h"), nullptr },
        { en, Check::Rate, QStringLiteral("€"), "ValueNotNumber" },
        { en, Check::Rate, QStringLiteral("per hour"), "ValueNotNumber" },
        { en, Check::Rate, QString(), "ValueNotEmpty" },
        { en, Check::Rate, 12, "ValueNotEmpty" },
    };
    for (const Case& c : cases) {
        // Declared before the project, so it exists before the project is built and is destroyed
        // after it. Swapping the two declarations would build the project under the locale of
        // whoever runs the test.
        const DefaultLocale locale(QLocale(c.language, c.language == en ? QLocale::UnitedStates : QLocale::Germany));
        PLProject project;
        project.setCurrencySymbol(QStringLiteral("€"));
        // A fresh string for each row: a passing check must leave it empty, and text left over
        // from the row before would spoil that comparison.
        QString error;
        const bool valid = runCheck(project, c.check, c.value, &error);
        EXPECT_EQ(valid, c.error == nullptr) << int(c.check) << " " << c.value.toString().toStdString();
        EXPECT_EQ(error, errorText(c.error)) << int(c.check) << " " << c.value.toString().toStdString();
        // Without a place for the text the answer is the same.
        EXPECT_EQ(runCheck(project, c.check, c.value, nullptr), valid);
    }
}

// States no verdict of its own for any code. It only demands that the project and its mask agree
// on the answer and on the error text, so a change to the mask's rules does not break this test as
// long as the project still follows them.
TEST(ProjectTypedValues, TheWbsCodeIsJudgedByTheMask)
{
    PLProject project;
    auto task = appendTask(project, QStringLiteral("Task"));
    rebuildProject(project);
    for (const QString& code : { QStringLiteral("1"), QStringLiteral(""), QStringLiteral("1.x.?") }) {
        QString fromProject;
        QString fromMask;
        EXPECT_EQ(project.isValidWBSCode(code, *task, &fromProject),
            project.wbsMask()->isValidWBSCode(code, *task, &fromMask))
            << code.toStdString();
        EXPECT_EQ(fromProject, fromMask);
    }
}

TEST(ProjectFieldsByKey, DatesAndKeysOutsideTheTable)
{
    PLDocument document;
    PLProject& project = *document.project();
    rebuildProject(project);
    // Kept for the comparisons below. The value counts minutes, as the sum with PLMinutesPerDay
    // shows, so the 30 seconds added further down are lost in the conversion and the start counts
    // as unchanged.
    const PLDateTime start = project.startDate();

    // The status date may be taken away; the project start may not.
    EXPECT_TRUE(project.setValue(nsDateFromDateTime(start + 3 * PLMinutesPerDay), PLProjectStatusDateKey, true, true));
    // An invalid variant stands for "no date". The field then holds PLNoDate, and reading it by
    // key gives an invalid variant again instead of some converted date.
    EXPECT_TRUE(project.setValue(QVariant(), PLProjectStatusDateKey, true, true));
    EXPECT_EQ(project.statusDate(), PLNoDate);
    // Neither setting the status date nor taking it away may leave a calculation pending.
    EXPECT_FALSE(project.needsRecalc());
    EXPECT_FALSE(project.valueForKey(PLProjectStatusDateKey).isValid());
    // Three ways to say "no date" are tried: an invalid variant, the null object and a null
    // QDateTime. Each must be refused and must leave the start where it was.
    EXPECT_FALSE(project.setValue(QVariant(), PLProjectStartDateKey, true, true));
    EXPECT_FALSE(project.setValue(PLNull::variant(), PLProjectStartDateKey, true, true));
    EXPECT_FALSE(project.setValue(QDateTime(), PLProjectStartDateKey, true, true));
    EXPECT_EQ(project.startDate(), start);

    // A date of the same minute is the same date.
    EXPECT_FALSE(project.setValue(nsDateFromDateTime(start).addSecs(30), PLProjectStartDateKey, true, true));

    // The five named keys are treated exactly like the invented one at the end: a write returns
    // false and a read gives an invalid variant. Giving one of them keyed access means taking it
    // out of this list.
    for (const QString& key : { PLProjectDefaultTaskModeKey, PLProjectNewTasksEffortDrivenKey,
             PLProjectUpdateDatesOfManalTasksKey, PLProjectKeepDatesWhenChangedTaskModeKey,
             PLProjectMultipleCriticalPathsKey, QStringLiteral("PLProjectUnknown") }) {
        EXPECT_FALSE(project.setValue(1, key, true, true)) << key.toStdString();
        EXPECT_FALSE(project.valueForKey(key).isValid()) << key.toStdString();
    }
}

// Reading either password key gives nothing, so undo cannot get the old value through valueForKey.
// It has to be taken from the stored fields, otherwise undo would wipe the password instead of
// restoring it.
TEST(ProjectFieldsByKey, UndoOfThePasswordKeysBringsTheStoredValuesBack)
{
    PLDocument document;
    PLProject& project = *document.project();
    // These plain setters supply the values that undo has to bring back.
    project.setPassword(QStringLiteral("first-digest"));
    project.setPasswordHint(QStringLiteral("first hint"));
    ASSERT_TRUE(project.setValue(QStringLiteral("second-digest"), PLProjectPasswordKey, true, true));
    ASSERT_TRUE(project.setValue(QStringLiteral("second hint"), PLProjectPasswordHintKey, true, true));
    EXPECT_FALSE(project.valueForKey(PLProjectPasswordKey).isValid());
    EXPECT_FALSE(project.valueForKey(PLProjectPasswordHintKey).isValid());
    // Steps come back in reverse order: the first undo restores the hint, the second the password.
    document.undoManager()->undo();
    document.undoManager()->undo();
    EXPECT_EQ(project.password(), QStringLiteral("first-digest"));
    EXPECT_EQ(project.passwordHint(), QStringLiteral("first hint"));
    // Redo starts with the step undone last, which is the password, so one call is enough to see
    // the second digest again.
    document.undoManager()->redo();
    EXPECT_EQ(project.password(), QStringLiteral("second-digest"));
}

// Tells a missing title from an empty one: undo has to return to a null string, hence isNull at
// the end and not isEmpty.
TEST(ProjectFieldsByKey, ATitleOnAProjectWithoutOneIsUndoneToNone)
{
    PLDocument document;
    PLProject& project = *document.project();
    project.setTitle(QString());
    EXPECT_TRUE(project.setValue(QStringLiteral("Plan"), PLProjectTitleKey, true, true));
    // The title is also the name of the project summary task, so setting the one by key has to
    // change the other.
    EXPECT_EQ(project.projectTask()->name(), QStringLiteral("Plan"));
    const bool couldUndo = document.undoManager()->canUndo();
    // Setting the same title again returns false. Had it registered a step, the single undo below
    // would only go back to "Plan" and the title would not be null.
    EXPECT_FALSE(project.setValue(QStringLiteral("Plan"), PLProjectTitleKey, true, true));
    EXPECT_EQ(document.undoManager()->canUndo(), couldUndo);
    document.undoManager()->undo();
    EXPECT_TRUE(project.title().isNull());
}

TEST(ProjectColumns, DescriptionsByIdentifierAndTitles)
{
    PLProject project;
    // One identifier each with the task, resource and assignment prefix, to show that the one
    // lookup serves all three.
    for (const QString& column :
        { QStringLiteral("PLTaskStart"), QStringLiteral("PLResourceAccrueAt"), QStringLiteral("PLAssignmentUnits") }) {
        const PLColumnDescriptionPtr description = project.columnDescriptionWithColumnName(column);
        ASSERT_TRUE(description) << column.toStdString();
        EXPECT_EQ(description->identifier(), column);
        EXPECT_EQ(project.localizedNameForColumnWithName(column), description->caption());
    }
    // A name without a description gives a null pointer. Its localized name can still be found,
    // since it then comes straight from the string table under the same key.
    EXPECT_FALSE(project.columnDescriptionWithColumnName(QStringLiteral("EntryId")));
    EXPECT_FALSE(project.columnDescriptionWithColumnName(QStringLiteral("PLTaskNoSuchColumn")));
    EXPECT_EQ(project.localizedNameForColumnWithName(QStringLiteral("EntryId")),
        PLLocalizedString(QStringLiteral("PLColumnNamesStrings"), QStringLiteral("EntryId")));
    // The duration column is shown under the caption of its text counterpart,
    // PLTaskDurationString, not under one of its own.
    const PLColumnDescriptionPtr durationText
        = project.columnDescriptionWithColumnName(QStringLiteral("PLTaskDurationString"));
    ASSERT_TRUE(durationText);
    EXPECT_EQ(project.localizedNameForColumnWithName(QStringLiteral("PLTaskDuration")), durationText->caption());
}

TEST(ProjectColumns, FieldIdsFindOnlyCustomColumns)
{
    PLProject project;
    const auto& custom = project.taskColumns()->sortedCustomColumns();
    ASSERT_FALSE(custom.isEmpty());
    // Counts the ids really looked up. Without it the loop would pass even if no custom column had
    // a field id.
    int found = 0;
    for (const PLColumnDescriptionPtr& column : custom) {
        // An id of 0 means that the column has none, so there is nothing to look up.
        if (column->fieldId() != 0) {
            EXPECT_EQ(project.taskColumnDescriptionWithFieldId(int64_t(column->fieldId())), column);
            ++found;
        }
        if (column->secondaryFieldId() != 0) {
            EXPECT_EQ(project.taskColumnDescriptionWithSecondaryFieldId(int64_t(column->secondaryFieldId())), column);
            EXPECT_EQ(project.columnDescriptionWithSecondaryFieldId(int64_t(column->secondaryFieldId())), column);
        }
    }
    EXPECT_GT(found, 0);
    for (const PLColumnDescriptionPtr& column : project.resourceColumns()->sortedCustomColumns()) {
        if (column->fieldId() != 0) {
            EXPECT_EQ(project.resourceColumnDescriptionWithFieldId(int64_t(column->fieldId())), column);
        }
        // The project-wide lookup has to return the task column for an id that a custom task
        // column carries. A resource column sharing its secondary id with a task column cannot be
        // expected from it and is skipped.
        if (column->secondaryFieldId() != 0
            && !project.taskColumnDescriptionWithSecondaryFieldId(int64_t(column->secondaryFieldId()))) {
            EXPECT_EQ(project.columnDescriptionWithSecondaryFieldId(int64_t(column->secondaryFieldId())), column);
        }
    }
    // A field id that only a standard column carries is not found.
    QSet<uint64_t> customIds;
    for (const PLColumnDescriptionPtr& column : custom)
        customIds.insert(column->fieldId());
    for (const PLColumnDescriptionPtr& column : project.taskColumns()->columns()) {
        // Where a standard column shares its id with a custom one, the lookup rightly finds the
        // custom one, so only ids outside the set are expected to be missing.
        if (column->fieldId() != 0 && !customIds.contains(column->fieldId())) {
            EXPECT_FALSE(project.taskColumnDescriptionWithFieldId(int64_t(column->fieldId())))
                << column->identifier().toStdString();
        }
    }
    EXPECT_FALSE(project.taskColumnDescriptionWithFieldId(-1));
}

TEST(ProjectTimeline, OneNotificationForTheCurrentViewOnlyOnceLoaded)
{
    PLDocument document;
    PLProject& project = *document.project();
    project.setCurrentViewName(QStringLiteral("PLTaskGantt"));
    // The timeline range belongs to this kind of config, so the cast also proves that the Gantt
    // view became the current one.
    auto* current = dynamic_cast<PLTimelineClientDisplayConfig*>(project.currentConfig());
    ASSERT_TRUE(current);
    NotificationRecorder recorder(PLTimelineRangeDidChanged, &document);

    // The argument decides whether a notification is posted: true raises the count to 1 and false
    // leaves it there. notifyTimelineRangeUpdate takes no such argument and raises it to 2.
    project.updateTimelineRangeAndNotify(true);
    EXPECT_EQ(recorder.count(), 1);
    project.updateTimelineRangeAndNotify(false);
    EXPECT_EQ(recorder.count(), 1);
    project.notifyTimelineRangeUpdate();
    EXPECT_EQ(recorder.count(), 2);

    // While the document counts as still loading, both calls must stay silent, so the count
    // remains 2.
    document.setDidFinishLoading(false);
    project.updateTimelineRangeAndNotify(true);
    project.notifyTimelineRangeUpdate();
    EXPECT_EQ(recorder.count(), 2);
    // Loading is marked finished again before the next part, so that the silence there can only
    // come from the custom range.
    document.setDidFinishLoading(true);

    current->setUseCustomTimelineRange(true);
    // Drops whatever switching to the custom range may have posted; only the two calls that follow
    // are counted.
    recorder.clear();
    project.updateTimelineRangeAndNotify(true);
    project.notifyTimelineRangeUpdate();
    EXPECT_EQ(recorder.count(), 0);
}
