#pragma once

#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <optional>

class PLProject;

/// What the controls of the project options sheet hold, without the widgets: popup indexes, check boxes
/// and the texts of the typed fields. Filled from the project when the sheet opens; OK turns it into the
/// options dictionary the project applies in one step.
struct PLProjectOptionsForm
{
    int newTasksStartIndex = 0;
    int taskModeIndex = 0;
    int taskTypeIndex = 0;
    int durationFormatIndex = 0;
    int workFormatIndex = 0;
    bool newTasksEffortDriven = false;
    bool indicateEstimated = false;
    bool newTasksEstimated = false;
    bool honorConstraints = false;
    bool updateDatesOfManualTasks = false;
    bool keepDatesWhenChangedTaskMode = false;
    int costAccrualIndex = 0;
    QString standardRateText;
    QString overtimeRateText;
    QString criticalSlackLimitText;
    bool multipleCriticalPaths = false;
    QString hoursPerDayText;
    QString hoursPerWeekText;
    QString daysPerMonthText;
    int fiscalYearStartIndex = 0;
};

/// The fields of the form whose text the sheet checks.
enum class PLProjectOptionsField {
    StandardRate,
    OvertimeRate,
    CriticalSlackLimit,
    HoursPerDay,
    HoursPerWeek,
    DaysPerMonth
};

/// The form as the project's options fill it.
PLProjectOptionsForm projectOptionsForm(const PLProject& project);

/// Hours as whole minutes, rounded to the nearest minute with halves away from zero (7.5 h → 450).
int64_t minutesFromHours(double hours);

/// The refusal of a field's text: a message of the error table, or an empty string when the text is
/// acceptable. Hours per day must lie above 0 and at most 24, hours per week above 0 and at most 168,
/// days per month at least 1; a rate may be empty (0) but not a text without a number or a negative
/// rate; the slack limit is a whole number of days.
QString projectOptionsFieldError(PLProjectOptionsField field, const QString& text, const PLProject& project);

/// The options dictionary of the form: exactly the sheet's 22 keys. Only meaningful for a form whose
/// fields pass `projectOptionsFieldError`.
QVariantMap projectOptionsDictionary(const PLProjectOptionsForm& form, const PLProject& project);

/// Whether applying the dictionary would change any option of the project (OK without a change writes
/// nothing and so leaves no undo step).
bool projectOptionsChange(const QVariantMap& options, const PLProject& project);

/// The number a typed field of the sheet holds ("7,5" or "7.5" as the locale reads); none when unreadable.
std::optional<double> projectOptionsNumber(const QString& text);

/// The rate per minute of a rate field's text and the format it names (the hour for an empty text or a
/// bare number, as the project's rate reading gives it).
double projectOptionsRate(const QString& text, int32_t* format, const PLProject& project);
