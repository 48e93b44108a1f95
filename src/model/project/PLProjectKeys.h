/*
 * Defines the string keys that name a project's options and information wherever they pass between
 * code by name instead of by member. Each constant is an inline variable, so every source file
 * that includes the header shares one object. Each name is its string plus the suffix Key:
 * PLProjectTitleKey holds "PLProjectTitle". The compiler catches a misspelled constant, but it
 * can't notice that a string was changed on one side of an exchange, so code should use the
 * constants and not retype the text.
 */
#pragma once

#include <QString>

// The keys under which the project's options and information travel: in the option and information
// dictionaries of the dialogs and in the field-by-key access of the project inspector. Their spellings are
// part of the interface.

inline const QString PLProjectNewTaskStartDateKey = QStringLiteral("PLProjectNewTaskStartDate");
// No type is attached to a key. Whoever writes a value under it and whoever reads it back must
// agree on the type by themselves.
inline const QString PLProjectDefaultTaskTypeKey = QStringLiteral("PLProjectDefaultTaskType");
inline const QString PLProjectDefaultTaskModeKey = QStringLiteral("PLProjectDefaultTaskMode");
inline const QString PLProjectDurationFormatKey = QStringLiteral("PLProjectDurationFormat");
inline const QString PLProjectWorkFormatKey = QStringLiteral("PLProjectWorkFormat");
inline const QString PLProjectShowSchedulingMessagesKey = QStringLiteral("PLProjectShowSchedulingMessages");
inline const QString PLProjectNewTasksEffortDrivenKey = QStringLiteral("PLProjectNewTasksEffortDriven");
inline const QString PLProjectSplitInProgressTasksKey = QStringLiteral("PLProjectSplitInProgressTasks");
inline const QString PLProjectHonorConstraintsKey = QStringLiteral("PLProjectHonorConstraints");
inline const QString PLProjectNewTaskEstimatedKey = QStringLiteral("PLProjectNewTaskEstimated");
inline const QString PLProjectIndicateEstimatedKey = QStringLiteral("PLProjectIndicateEstimated");
// The constant and its string share the spelling "Manal". Lookups compare the whole text, so a
// string spelled otherwise would be a different key and the value stored under this one would not
// be found.
inline const QString PLProjectUpdateDatesOfManalTasksKey = QStringLiteral("PLProjectUpdateDatesOfManalTasks");
inline const QString PLProjectKeepDatesWhenChangedTaskModeKey = QStringLiteral("PLProjectKeepDatesWhenChangedTaskMode");
inline const QString PLProjectDefaultFixedCostAccrualKey = QStringLiteral("PLProjectDefaultFixedCostAccrual");
inline const QString PLProjectCriticalSlackLimitKey = QStringLiteral("PLProjectCriticalSlackLimit");
inline const QString PLProjectMultipleCriticalPathsKey = QStringLiteral("PLProjectMultipleCriticalPaths");
inline const QString PLProjectDefaultStandardRateKey = QStringLiteral("PLProjectDefaultStandardRate");
inline const QString PLProjectDefaultOvertimeRateKey = QStringLiteral("PLProjectDefaultOvertimeRate");
inline const QString PLProjectStandardRateFormatKey = QStringLiteral("PLProjectStandardRateFormat");
inline const QString PLProjectOvertimeRateFormatKey = QStringLiteral("PLProjectOvertimeRateFormat");
inline const QString PLProjectMinutesPerDayKey = QStringLiteral("PLProjectMinutesPerDay");
inline const QString PLProjectMinutesPerWeekKey = QStringLiteral("PLProjectMinutesPerWeek");
inline const QString PLProjectDaysPerMonthKey = QStringLiteral("PLProjectDaysPerMonth");
inline const QString PLProjectFiscalYearStartMonthKey = QStringLiteral("PLProjectFiscalYearStartMonth");

// The strings of this second group differ from all those of the first, so entries of both could
// share one dictionary without overwriting each other. A new key must keep that up and take a
// string not yet used in the header.
inline const QString PLProjectNameKey = QStringLiteral("PLProjectName");
inline const QString PLProjectTitleKey = QStringLiteral("PLProjectTitle");
inline const QString PLProjectSubjectKey = QStringLiteral("PLProjectSubject");
inline const QString PLProjectKeywordsKey = QStringLiteral("PLProjectKeywords");
inline const QString PLProjectCommentsKey = QStringLiteral("PLProjectComments");
inline const QString PLProjectCompanyKey = QStringLiteral("PLProjectCompany");
inline const QString PLProjectManagerKey = QStringLiteral("PLProjectManager");
inline const QString PLProjectAuthorKey = QStringLiteral("PLProjectAuthor");
inline const QString PLProjectCurrencySymbolKey = QStringLiteral("PLProjectCurrencySymbol");
inline const QString PLProjectScheduleFromStartKey = QStringLiteral("PLProjectScheduleFromStart");
// Not to be confused with PLProjectNewTaskStartDate above: the two strings are separate keys, and
// setting one leaves the other untouched.
inline const QString PLProjectStartDateKey = QStringLiteral("PLProjectStartDate");
inline const QString PLProjectFinishDateKey = QStringLiteral("PLProjectFinishDate");
inline const QString PLProjectCurrentDateKey = QStringLiteral("PLProjectCurrentDate");
inline const QString PLProjectStatusDateKey = QStringLiteral("PLProjectStatusDate");
inline const QString PLProjectCalendarUIDKey = QStringLiteral("PLProjectCalendarUID");
inline const QString PLProjectBudgetKey = QStringLiteral("PLProjectBudget");
inline const QString PLProjectWorkBudgetKey = QStringLiteral("PLProjectWorkBudget");
inline const QString PLProjectPasswordKey = QStringLiteral("PLProjectPassword");
inline const QString PLProjectPasswordHintKey = QStringLiteral("PLProjectPasswordHint");
inline const QString PLProjectDatesHaveKey = QStringLiteral("PLProjectDatesHave");
