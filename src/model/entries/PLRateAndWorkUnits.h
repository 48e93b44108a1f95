#pragma once

#include "model/entries/PLModelTypes.h"

#include <QString>

#include <cstdint>
#include <optional>

class PLProject;

// The units in which rates and work are shown and entered, converted through the project's options
// (minutes per day and week, days per month).

/// Minutes in one unit of a rate format: 1 per minute and without time unit, 60 per hour, a day, a week, a
/// month of days per month, a year of 52 weeks; nothing for any other code.
std::optional<double> minutesPerRateUnit(const PLProject& project, PLRateFormat format);
/// Minutes in one unit of a work format (1 minutes, 2 hours, 3 days, 4 weeks, 5 months); nothing for any
/// other code.
std::optional<double> minutesPerWorkUnit(const PLProject& project, int32_t workFormat);
/// value / divisor, or value itself when the divisor is 0: a damaged option never yields infinity or NaN.
double quotientOrUnchanged(double value, double divisor);
/// The short localized name of a duration unit: 1 minutes, 2 hours, 3 days, 4 weeks, 5 months, 7 years;
/// empty for any other code.
QString shortDurationUnitName(int32_t unit);
/// The first unit whose short localized name occurs in text from the position on, ignoring case, tried in
/// the order months, minutes, hours, days, weeks and, when asked, years (5, 1, 2, 3, 4, 7); 0 when none.
int32_t durationUnitNamedInText(const QString& text, qsizetype from, bool withYears);
/// The text without the characters of the default locale's grouping separator.
QString withoutGroupSeparators(const QString& text);
