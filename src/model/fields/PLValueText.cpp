/*
 * Supplies the number, unit and rounding steps from which texts of durations and work are read and
 * written. A reader takes the leading number, finds the unit word, and multiplies by the working
 * or elapsed minutes of that unit before cutting to whole minutes.
 */
#include "model/fields/PLValueText.h"

#include "foundation/PLDateTime.h"
#include "foundation/PLStringExtensions.h"
#include "model/entries/PLRateAndWorkUnits.h"
#include "model/project/PLProject.h"
#include "model/timephased/PLTimephasedDataWorkingTime.h"
#include "platform/PLScanner.h"

#include <QLocale>

#include <array>
#include <cmath>
#include <limits>

std::optional<double> leadingNumberOfText(const QString& text)
{
    PLScanner scanner = PLScanner::localizedScannerWithString(withoutGroupSeparators(text));
    double value = 0;
    if (!scanner.scanDouble(&value) || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The name table counts from one and the enumeration from zero: the unit with value 3 is kept in
// words[3] but looked up as number 4.
QString shortDurationUnitText(PLDurationUnit unit)
{
    // String tables never change once read: the five words are looked up once.
    static const std::array<QString, 5> words = [] {
        std::array<QString, 5> names;
        for (int32_t index = 0; index < 5; ++index)
            names[size_t(index)] = shortDurationUnitName(index + 1);
        return names;
    }();
    const auto index = int32_t(unit);
    if (index < 0 || index >= int32_t(words.size()))
        return shortDurationUnitName(index + 1);
    return words[size_t(index)];
}

std::optional<PLUnitInText> durationUnitInText(const QString& text)
{
    // Months come before minutes, so that a text naming both reads as months.
    for (const PLDurationUnit unit : { PLDurationUnit::Months, PLDurationUnit::Minutes, PLDurationUnit::Hours,
             PLDurationUnit::Days, PLDurationUnit::Weeks }) {
        const QString word = shortDurationUnitText(unit);
        // An empty word would be found at position 0 of every text and decide the unit.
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
    // A unit without a conversion gives 0, so a caller that divides by the result has to test it.
    return minutesPerWorkUnit(project, int32_t(unit) + 1).value_or(0);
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
        return 43200;
    }
    return 0;
}

int64_t truncatedTextMinutes(double minutes)
{
    if (!std::isfinite(minutes))
        return 0;
    // Stays below 2^63, about 9.22e18, because converting a larger double to 64 bits is undefined.
    // The lower bound is the minimum plus one, so that the result can still be negated.
    constexpr double limit = 9.0e18;
    if (minutes >= limit)
        return std::numeric_limits<int64_t>::max();
    if (minutes <= -limit)
        return std::numeric_limits<int64_t>::min() + 1;
    return truncatedWorkMinutes(minutes);
}

double roundedToOneDecimal(double value)
{
    // Single precision absorbs noise just under a half: 1.44999999999 times 10 becomes 14.5,
    // rounds to 15 and gives 1.5.
    return double(std::round(float(value * 10))) / 10;
}
