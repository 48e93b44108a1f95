/*
 * Translates a project's options into the values of an options form and back. `projectOptionsForm`
 * reads the project into indexes, flags and texts; `projectOptionsFieldError` judges one typed
 * text; `projectOptionsDictionary` turns the form into stored units, and `projectOptionsChange`
 * compares such a dictionary with the project. The check and the conversion read texts through the
 * same helpers, so both see the same value. Nothing here keeps state or writes to the project. The
 * check has to come before the conversion, which turns an unreadable number into 0.
 */
#include "dialogs/PLProjectOptionsValues.h"

#include "model/project/PLProject.h"
#include "model/project/PLProjectKeys.h"
#include "model/resources/PLResource.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNumberFormatter.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

QString optionsErrorText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLErrorStrings"), QString::fromLatin1(key));
}

// Brings a stored value into 0 to count - 1 so that it can serve as an index: with a count of 3, a
// stored 7 gives 2 and a stored -1 gives 0. The count must be at least 1, because std::clamp needs
// a lower bound that is not above the upper one.
int clampedIndex(int64_t value, int count)
{
    return int(std::clamp<int64_t>(value, 0, count - 1));
}

/// The factor's whole value as the integer fields read it (the fraction cut off).
int64_t wholeNumber(const QString& text)
{
    // The cut goes toward zero, so 2.9 gives 2 and -0.5 gives 0. An unreadable text gives 0 as
    // well, which is why the field check asks `projectOptionsNumber` before it looks at the whole
    // value.
    const std::optional<double> number = projectOptionsNumber(text);
    return number ? int64_t(std::trunc(*number)) : 0;
}

} // namespace

std::optional<double> projectOptionsNumber(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<double> number = PLNumberFormatter::decimalFormatter().numberFromString(text);
    // Infinity and NaN count as unreadable, because the rounding and truncation done with the
    // result have no integer to give for them.
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    return number;
}

double projectOptionsRate(const QString& text, int32_t* format, const PLProject& project)
{
    auto rateFormat = PLRateFormat::PerHour;
    const double rate = text.trimmed().isEmpty()
        ? 0.0
        : PLResource::rateFromStringValue(text, &rateFormat, PLResourceType::Work, &project);
    // A caller that needs just the rate passes null here, as the field check does.
    if (format)
        *format = int32_t(rateFormat);
    return rate;
}

PLProjectOptionsForm projectOptionsForm(const PLProject& project)
{
    PLProjectOptionsForm form;
    const PLNumberFormatter decimal = PLNumberFormatter::decimalFormatter();
    const PLNumberFormatter integer = PLNumberFormatter::integerFormatter();
    form.newTasksStartIndex = clampedIndex(project.newTasksStartDate(), 2);
    form.taskModeIndex = clampedIndex(int64_t(project.newTaskMode()), 2);
    form.taskTypeIndex = clampedIndex(int64_t(project.newTaskType()), 3);
    form.durationFormatIndex = clampedIndex(project.optionsDurationFormat(), 5);
    // The stored work format counts from 1 and the index from 0: a stored 3 selects index 2. The
    // cost accrual and the fiscal year's month below are shifted the same way, and
    // `projectOptionsDictionary` adds the 1 again.
    form.workFormatIndex = clampedIndex(int64_t(project.workFormat()) - 1, 5);
    form.newTasksEffortDriven = project.newTaskEffortDriven();
    form.indicateEstimated = project.indicateEstimated();
    form.newTasksEstimated = project.newTasksEstimated();
    form.honorConstraints = project.honorConstraints();
    form.updateDatesOfManualTasks = project.updateDatesOfManualTasks();
    form.keepDatesWhenChangedTaskMode = project.keepDatesWhenSwitchingToAutoScheduled();
    form.costAccrualIndex = clampedIndex(int64_t(project.defaultFixedCostAccrual()) - 1, 3);
    form.standardRateText = PLResource::rateStringValueWithRate(
        project.defaultStandardRate(), PLRateFormat(project.standardRateFormat()), PLResourceType::Work, &project);
    form.overtimeRateText = PLResource::rateStringValueWithRate(
        project.defaultOvertimeRate(), PLRateFormat(project.overtimeRateFormat()), PLResourceType::Work, &project);
    form.criticalSlackLimitText = integer.stringFromNumber(double(project.criticalSlackLimit()));
    form.multipleCriticalPaths = project.multipleCriticalPaths();
    // The project keeps minutes while the form shows hours: 450 minutes become 7.5.
    form.hoursPerDayText = decimal.stringFromNumber(double(project.minutesPerDay()) / 60.0);
    form.hoursPerWeekText = decimal.stringFromNumber(double(project.minutesPerWeek()) / 60.0);
    form.daysPerMonthText = integer.stringFromNumber(double(project.daysPerMonth()));
    form.fiscalYearStartIndex = clampedIndex(project.fiscalYearStartMonth() - 1, 12);
    return form;
}

int64_t minutesFromHours(double hours)
{
    // Rounding finds the minutes again from an hours text with few decimals: 7.33 h is 439.8
    // minutes and gives 440, where cutting would give 439.
    return int64_t(std::round(hours * 60.0));
}

QString projectOptionsFieldError(PLProjectOptionsField field, const QString& text, const PLProject& project)
{
    switch (field) {
    case PLProjectOptionsField::StandardRate:
    case PLProjectOptionsField::OvertimeRate: {
        if (text.trimmed().isEmpty())
            return QString();
        static const QRegularExpression digit(QStringLiteral("\\d"));
        // The rate reader hands back a plain number, so a text without any digit, such as "abc",
        // is caught before it is read.
        if (!text.contains(digit))
            return optionsErrorText("ValueNotNumber");
        if (projectOptionsRate(text, nullptr, project) < 0)
            return optionsErrorText("ValueGreaterOrEqualThanZero");
        return QString();
    }
    case PLProjectOptionsField::CriticalSlackLimit:
        // Any finite number passes, a negative one too; the fraction is cut off when the
        // dictionary is built.
        return projectOptionsNumber(text) ? QString() : optionsErrorText("ValueNotNumber");
    case PLProjectOptionsField::HoursPerDay:
    case PLProjectOptionsField::HoursPerWeek: {
        // The lower bound is tested on the rounded minutes, the upper one on the typed hours.
        // 0.005 h is 0.3 minutes, rounds to 0 and is refused; 0.01 h is 0.6 minutes, rounds to 1
        // and passes.
        const std::optional<double> hours = projectOptionsNumber(text);
        if (!hours)
            return optionsErrorText("ValueNotNumber");
        // Below a minute the factor would be 0 minutes, which durations, work and rates are divided by.
        if (minutesFromHours(*hours) <= 0)
            return optionsErrorText("ValueGreaterThanZero");
        const double limit = field == PLProjectOptionsField::HoursPerDay ? 24 : 168;
        if (*hours > limit)
            return optionsErrorText("ValueSmallerThanOrEqualValue")
                .arg(PLNumberFormatter::decimalFormatter().stringFromNumber(limit));
        return QString();
    }
    case PLProjectOptionsField::DaysPerMonth: {
        if (!projectOptionsNumber(text))
            return optionsErrorText("ValueNotNumber");
        // Tested after the cut, since that is the value the dictionary gets: 0.9 becomes 0 and is
        // refused, 1.5 becomes 1 and passes.
        if (wholeNumber(text) < 1)
            return optionsErrorText("ValueGreaterThanZero");
        return QString();
    }
    }
    // Reached only by a value outside the enumerators, as each case above returns.
    return QString();
}

QVariantMap projectOptionsDictionary(const PLProjectOptionsForm& form, const PLProject& project)
{
    int32_t standardFormat = 0;
    int32_t overtimeFormat = 0;
    // The rate and its format come from one reading of the text, so the two entries written for
    // them belong together.
    const double standardRate = projectOptionsRate(form.standardRateText, &standardFormat, project);
    const double overtimeRate = projectOptionsRate(form.overtimeRateText, &overtimeFormat, project);
    // The integers are cast to qlonglong because int64_t is `long` on some platforms, a type for
    // which QVariant has no constructor of its own.
    return {
        { PLProjectNewTaskStartDateKey, form.newTasksStartIndex },
        { PLProjectDefaultTaskModeKey, form.taskModeIndex },
        { PLProjectDefaultTaskTypeKey, form.taskTypeIndex },
        { PLProjectDurationFormatKey, form.durationFormatIndex },
        { PLProjectWorkFormatKey, form.workFormatIndex + 1 },
        { PLProjectNewTasksEffortDrivenKey, form.newTasksEffortDriven },
        { PLProjectIndicateEstimatedKey, form.indicateEstimated },
        { PLProjectNewTaskEstimatedKey, form.newTasksEstimated },
        { PLProjectHonorConstraintsKey, form.honorConstraints },
        { PLProjectUpdateDatesOfManalTasksKey, form.updateDatesOfManualTasks },
        { PLProjectKeepDatesWhenChangedTaskModeKey, form.keepDatesWhenChangedTaskMode },
        { PLProjectDefaultFixedCostAccrualKey, form.costAccrualIndex + 1 },
        { PLProjectDefaultStandardRateKey, standardRate },
        { PLProjectStandardRateFormatKey, standardFormat },
        { PLProjectDefaultOvertimeRateKey, overtimeRate },
        { PLProjectOvertimeRateFormatKey, overtimeFormat },
        { PLProjectCriticalSlackLimitKey, qlonglong(wholeNumber(form.criticalSlackLimitText)) },
        { PLProjectMultipleCriticalPathsKey, form.multipleCriticalPaths },
        { PLProjectMinutesPerDayKey,
            qlonglong(minutesFromHours(projectOptionsNumber(form.hoursPerDayText).value_or(0))) },
        { PLProjectMinutesPerWeekKey,
            qlonglong(minutesFromHours(projectOptionsNumber(form.hoursPerWeekText).value_or(0))) },
        { PLProjectDaysPerMonthKey, qlonglong(wholeNumber(form.daysPerMonthText)) },
        { PLProjectFiscalYearStartMonthKey, form.fiscalYearStartIndex + 1 },
    };
}

bool projectOptionsChange(const QVariantMap& options, const PLProject& project)
{
    QVariantMap current = project.projectOptionsDictionary();
    // Taken from its own getter, so that this key has a present value whatever the project's
    // dictionary holds; a key without one would count as a change below.
    current.insert(PLProjectMultipleCriticalPathsKey, project.multipleCriticalPaths());
    for (auto option = options.constBegin(); option != options.constEnd(); ++option) {
        // Both sides are compared as doubles, so a bool, an int and a qlonglong of the same value
        // match. Keys that only the project reports are not looked at.
        const QVariant present = current.value(option.key());
        if (!present.isValid() || present.toDouble() != option.value().toDouble())
            return true;
    }
    return false;
}
