#pragma once

#include "foundation/PLDurationFormat.h"

#include <QString>

#include <cstdint>
#include <optional>

class PLProject;

// The pieces shared by the texts of durations, work, units and lags: the number at the start of a text,
// the unit words, and the conversions of the project.

/// The number at the start of a text, read in the current locale after its grouping separators are taken
/// out; nothing when the text does not begin with a number.
std::optional<double> leadingNumberOfText(const QString& text);

/// The localized short word of a unit ("d").
QString shortDurationUnitText(PLDurationUnit unit);

/// The unit a text names and where its word starts: the words are searched, ignoring case, in the order
/// months, minutes, hours, days, weeks, and the first one found decides.
struct PLUnitInText
{
    PLDurationUnit unit;
    qsizetype position;
};
std::optional<PLUnitInText> durationUnitInText(const QString& text);

/// The text of a duration in the format's unit that reads back as the same whole minutes: the project's two
/// decimals where they are enough, else as many more as the minutes need (a file's hour in days is 0.125 d,
/// not 0.13 d, which reads back as 62 minutes). Empty where the format has no text.
QString minutePreciseDurationText(int64_t minutes, PLDurationFormat format, const PLProject& project);

/// Working minutes per unit by the project's conversions (minutes per day and week, days per month).
double workingMinutesPerUnit(PLDurationUnit unit, const PLProject& project);
/// Calendar minutes per unit: 1, 60, 1440, 10080 and 43200.
double elapsedMinutesPerUnit(PLDurationUnit unit);

/// Whole minutes of a product, cut toward zero (rounding noise such as 0.7 × 60 = 41.99999 counts as the
/// whole number); 0 for a value that is not finite, the limits of 64 bits beyond them.
int64_t truncatedTextMinutes(double minutes);

/// The value rounded to one decimal: times 10 in single precision, halves away from zero, divided by 10.
double roundedToOneDecimal(double value);
