/*
 * Checks how a project's options become the indexes and texts of a form, and how that form becomes
 * option values again. The tests for the form fill it with projectOptionsForm, change some fields,
 * and pass it to projectOptionsDictionary, which gives a map from option keys to values. That map
 * is read directly or handed to projectOptionsChange, which tells whether it differs from the
 * project. Two further tests call the helpers beneath: the conversion of hours to minutes, and the
 * check of one field's typed text. Nothing here opens a window.
 */
#include "dialogs/PLProjectOptionsValues.h"
#include "model/ProjectTestSupport.h"
#include "model/project/PLProject.h"
#include "model/project/PLProjectKeys.h"
#include "model/resources/PLResource.h"
#include "platform/PLLocalizedString.h"

#include <gtest/gtest.h>

namespace {

class ProjectOptionsValues : public ::testing::Test
{
protected:
    // The document has to be declared before the reference below, because members are initialised
    // in this order and the project is reached through the document.
    PLDocument document;
    PLProject& project = *document.project();
};

TEST_F(ProjectOptionsValues, FormFollowsTheProjectsOptions)
{
    project.setOptionsDurationFormat(1);
    project.setWorkFormat(2);
    project.setDefaultFixedCostAccrual(PLCostAccrual::End);
    project.setFiscalYearStartMonth(4);
    project.setMinutesPerDay(480);
    project.setDaysPerMonth(20);
    const PLProjectOptionsForm form = projectOptionsForm(project);
    // A duration format of hours (1) is the second duration item; a work format of hours (2) the second work item.
    EXPECT_EQ(form.durationFormatIndex, 1);
    EXPECT_EQ(form.workFormatIndex, 1);
    // The lists count from 0, so month 4 stands at index 3. The 480 minutes of a day are shown in
    // hours, 480 / 60 = 8, without a decimal part.
    EXPECT_EQ(form.costAccrualIndex, 2);
    EXPECT_EQ(form.fiscalYearStartIndex, 3);
    EXPECT_EQ(form.hoursPerDayText, QStringLiteral("8"));
    EXPECT_EQ(form.daysPerMonthText, QStringLiteral("20"));
}

TEST_F(ProjectOptionsValues, DictionaryHoldsTheSheetsKeysWithTheirMappings)
{
    // The form starts from the project's own values, so the fields that are not set below still
    // hold texts the dictionary can be built from.
    PLProjectOptionsForm form = projectOptionsForm(project);
    form.durationFormatIndex = 2;
    form.workFormatIndex = 1;
    form.costAccrualIndex = 1;
    form.fiscalYearStartIndex = 3;
    form.hoursPerDayText = QStringLiteral("7.5");
    form.hoursPerWeekText = QStringLiteral("37.5");
    form.daysPerMonthText = QStringLiteral("21");
    form.criticalSlackLimitText = QStringLiteral("2");
    form.honorConstraints = true;
    const QVariantMap options = projectOptionsDictionary(form, project);
    // The exact count guards the whole set of keys: an option added to or dropped from the
    // dictionary fails here even if it is not in the table below.
    EXPECT_EQ(options.size(), 22);
    EXPECT_FALSE(options.contains(PLProjectShowSchedulingMessagesKey));
    EXPECT_FALSE(options.contains(PLProjectSplitInProgressTasksKey));
    // The two format lists are numbered differently: duration index 2 gives 2, while work index 1
    // gives 2. Accrual index 1 gives 2 and month index 3 gives 4. Hours become minutes, 7.5 * 60 =
    // 450 and 37.5 * 60 = 2250.
    const std::pair<QString, double> expected[] = {
        { PLProjectDurationFormatKey, 2 },
        { PLProjectWorkFormatKey, 2 },
        { PLProjectDefaultFixedCostAccrualKey, 2 },
        { PLProjectFiscalYearStartMonthKey, 4 },
        { PLProjectMinutesPerDayKey, 450 },
        { PLProjectMinutesPerWeekKey, 2250 },
        { PLProjectDaysPerMonthKey, 21 },
        { PLProjectCriticalSlackLimitKey, 2 },
        { PLProjectHonorConstraintsKey, 1 },
    };
    // Reading each value as a double lets one loop compare numbers and the switch for constraints,
    // which counts as 1 when it is on.
    for (const auto& [key, value] : expected)
        EXPECT_EQ(options.value(key).toDouble(), value) << key.toStdString();
}

TEST_F(ProjectOptionsValues, HoursBecomeMinutesRoundedHalfAwayFromZero)
{
    // The pairs lie on both sides of half a minute: 0.0083 hours are 0.498 minutes and give 0,
    // 0.0084 are 0.504 and give 1. Likewise 7.991666 gives 479.49996 and so 479, but 7.9917 gives
    // 479.502 and so 480.
    const std::pair<double, int64_t> cases[] = { { 7.5, 450 }, { 8, 480 }, { 0.0083, 0 }, { 0.0084, 1 },
        { 7.991666, 479 }, { 7.9917, 480 }, { -0.0084, -1 } };
    for (const auto& [hours, minutes] : cases)
        EXPECT_EQ(minutesFromHours(hours), minutes) << hours;
}

TEST_F(ProjectOptionsValues, RatesAreReadWithTheFormatTheyName)
{
    PLProjectOptionsForm form = projectOptionsForm(project);
    form.standardRateText = QStringLiteral("480/d");
    form.overtimeRateText = QString();
    const QVariantMap options = projectOptionsDictionary(form, project);
    PLRateFormat dayFormat = PLRateFormat::PerHour;
    const double perMinute
        = PLResource::rateFromStringValue(QStringLiteral("480/d"), &dayFormat, PLResourceType::Work, &project);
    EXPECT_EQ(options.value(PLProjectStandardRateFormatKey).toInt(), int(PLRateFormat::PerDay));
    EXPECT_DOUBLE_EQ(options.value(PLProjectDefaultStandardRateKey).toDouble(), perMinute);
    // Comparing with the parser alone would pass if both sides were wrong in the same way, so the
    // number is fixed too: 480 a day over a day of 480 minutes is 1 a minute.
    EXPECT_DOUBLE_EQ(perMinute, 1.0);
    // An empty rate stays 0, in hours.
    EXPECT_EQ(options.value(PLProjectDefaultOvertimeRateKey).toDouble(), 0.0);
    EXPECT_EQ(options.value(PLProjectOvertimeRateFormatKey).toInt(), int(PLRateFormat::PerHour));
}

TEST_F(ProjectOptionsValues, FieldChecksRefuseFactorsThatWouldBreakTheCalendar)
{
    // The expected errors come from the same string table as the messages, so the comparison does
    // not depend on the language.
    const QString table = QStringLiteral("PLErrorStrings");
    const QString notNumber = PLLocalizedString(table, QStringLiteral("ValueNotNumber"));
    const QString aboveZero = PLLocalizedString(table, QStringLiteral("ValueGreaterThanZero"));
    const QString notNegative = PLLocalizedString(table, QStringLiteral("ValueGreaterOrEqualThanZero"));
    const QString atMost = PLLocalizedString(table, QStringLiteral("ValueSmallerThanOrEqualValue"));
    using Field = PLProjectOptionsField;
    // An empty error means that the text is accepted. Each upper limit is tried at and above its
    // edge: 24 passes and 24.5 does not, 168 (7 * 24) passes and 169 does not. An empty rate is
    // allowed, while an empty number of hours is not.
    const struct
    {
        Field field;
        const char* text;
        QString error;
    } cases[] = {
        { Field::HoursPerDay, "8", QString() },
        { Field::HoursPerDay, "7.5", QString() },
        { Field::HoursPerDay, "24", QString() },
        { Field::HoursPerDay, "", notNumber },
        { Field::HoursPerDay, "eight", notNumber },
        { Field::HoursPerDay, "0", aboveZero },
        { Field::HoursPerDay, "-2", aboveZero },
        { Field::HoursPerDay, "24.5", atMost.arg(QStringLiteral("24")) },
        { Field::HoursPerWeek, "168", QString() },
        { Field::HoursPerWeek, "169", atMost.arg(QStringLiteral("168")) },
        { Field::HoursPerWeek, "0", aboveZero },
        { Field::DaysPerMonth, "1", QString() },
        { Field::DaysPerMonth, "0", aboveZero },
        { Field::DaysPerMonth, "x", notNumber },
        { Field::StandardRate, "", QString() },
        { Field::StandardRate, "40/h", QString() },
        { Field::StandardRate, "/h", notNumber },
        { Field::StandardRate, "-5/h", notNegative },
        { Field::CriticalSlackLimit, "0", QString() },
        { Field::CriticalSlackLimit, "none", notNumber },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(projectOptionsFieldError(c.field, QString::fromLatin1(c.text), project), c.error)
            << int(c.field) << " " << c.text;
    }
}

TEST_F(ProjectOptionsValues, AnUnchangedFormChangesNothing)
{
    const PLProjectOptionsForm form = projectOptionsForm(project);
    // A round trip through the texts must lose nothing, or confirming an untouched form would
    // count as an edit.
    EXPECT_FALSE(projectOptionsChange(projectOptionsDictionary(form, project), project));
    PLProjectOptionsForm changed = form;
    // Inverting the value makes it differ from the project whatever the default is.
    changed.multipleCriticalPaths = !form.multipleCriticalPaths;
    EXPECT_TRUE(projectOptionsChange(projectOptionsDictionary(changed, project), project));
}

} // namespace
