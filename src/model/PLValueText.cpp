/*
 * Turns typed text into numbers and duration units, and units into minutes. A number and its unit
 * are found independently in the same text; the minutes per unit come either from the project's
 * working time or from the clock.
 */
#include "model/PLValueText.h"

#include "foundation/PLCommonHelpers.h"
#include "model/PLProject.h"
#include "model/PLTimephasedDataWorkingTime.h"
#include "platform/PLScanner.h"

#include <QLocale>

#include <cmath>
#include <limits>

std::optional<double> leadingNumberOfText(const QString& text)
{
    QString plain = text;
    const QString grouping = QLocale().groupSeparator();
    if (!grouping.isEmpty())
        plain.remove(grouping);
    PLScanner scanner = PLScanner::localizedScannerWithString(plain);
    double value = 0;
    if (!scanner.scanDouble(&value) || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString shortDurationUnitText(PLDurationUnit unit)
{
    return localizedDurationUnitName(int32_t(unit) + 1);
}

// The order of this list decides, not the position in the text, and a match inside a longer word
// counts.
std::optional<PLUnitInText> durationUnitInText(const QString& text)
{
    // Months come before minutes, so that a text naming both reads as months.
    for (const PLDurationUnit unit : { PLDurationUnit::Months, PLDurationUnit::Minutes, PLDurationUnit::Hours,
             PLDurationUnit::Days, PLDurationUnit::Weeks }) {
        const QString word = shortDurationUnitText(unit);
        // An empty word would be found at position 0 of any text.
        if (word.isEmpty())
            continue;
        const qsizetype position = text.indexOf(word, 0, Qt::CaseInsensitive);
        if (position >= 0)
            return PLUnitInText { unit, position };
    }
    return std::nullopt;
}

double workingMinutesPerUnit(PLDurationUnit unit, const PLProject& project)
{
    switch (unit) {
    case PLDurationUnit::Minutes:
        return 1;
    case PLDurationUnit::Hours:
        return 60;
    case PLDurationUnit::Days:
        return double(project.minutesPerDay());
    case PLDurationUnit::Weeks:
        return double(project.minutesPerWeek());
    case PLDurationUnit::Months:
        // With 480 minutes a day and 20 days a month this gives 9600.
        return double(project.minutesPerDay()) * double(project.daysPerMonth());
    }
    return 0;
}

double elapsedMinutesPerUnit(PLDurationUnit unit)
{
    switch (unit) {
    case PLDurationUnit::Minutes:
        return 1;
    case PLDurationUnit::Hours:
        return 60;
    case PLDurationUnit::Days:
        return 1440;
    case PLDurationUnit::Weeks:
        return 10080;
    case PLDurationUnit::Months:
        // Thirty days of 1440 minutes.
        return 43200;
    }
    return 0;
}

int64_t truncatedTextMinutes(double minutes)
{
    if (!std::isfinite(minutes))
        return 0;
    // Lies below the int64 maximum of about 9.22e18, so values that pass both tests fit the
    // integer type. NaN and infinities have already become 0.
    constexpr double limit = 9.0e18;
    if (minutes >= limit)
        return std::numeric_limits<int64_t>::max();
    if (minutes <= -limit)
        return std::numeric_limits<int64_t>::min() + 1;
    return truncatedWorkMinutes(minutes);
}

double roundedToOneDecimal(double value)
{
    // Narrowing to float absorbs tiny errors of the double: 0.24999999999 becomes 2.5, rounds to 3
    // and gives 0.3.
    return double(std::round(float(value * 10))) / 10;
}
