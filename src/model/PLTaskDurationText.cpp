/*
 * Turns minutes into text and typed text back into minutes, for durations and for work. Both
 * directions go through PLDurationUnit and the project's working minutes per unit, so the same
 * text can mean different minutes in projects with different day lengths. Writing a duration
 * splits its format code into unit, elapsed and estimated; reading builds the code again from the
 * marks and unit found, and falls back on the given or the project's format when the text names no
 * unit. A missing project gives empty text or zero.
 */
#include "foundation/PLCalendarFormat.h"
#include "foundation/PLDateTime.h"
#include "foundation/PLDurationFormat.h"
#include "foundation/PLLocalizedNames.h"
#include "foundation/PLStringExtensions.h"
#include "model/PLProject.h"
#include "model/PLTask.h"
#include "model/PLValueText.h"
#include "platform/PLLocalizedString.h"

#include <QLocale>

// Durations and work as text: a number, a unit word and, for durations, the elapsed and estimated marks.
// Duration formats are the codes of the exchange format: 3 minutes to 12 elapsed months in steps of
// working and elapsed unit, each 32 higher when estimated.

namespace {

constexpr int32_t EstimatedOffset = 32;

// String tables never change once read: the marks are looked up once.
const QString& elapsedMarker()
{
    static const QString marker
        = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLEnumeratedIndicator"));
    return marker;
}

const QString& estimatedMarker()
{
    static const QString marker
        = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLEstimatedIndicator"));
    return marker;
}

/// The working duration code of a unit (3 minutes, 5 hours, 7 days, 9 weeks, 11 months).
int32_t workingFormatOfUnit(PLDurationUnit unit)
{
    return 3 + 2 * int32_t(unit);
}

/// Minutes per unit of a duration format; nothing for the formats that count no minutes.
std::optional<double> minutesPerFormatUnit(int32_t format, const PLProject& project)
{
    switch (format) {
    case 3:
    case 4:
    case 19:
    case 20:
    case 21:
    case 35:
    case 36:
    case 51:
    case 52:
    case 53:
        return 1;
    case 5:
    case 6:
    case 37:
    case 38:
        return 60;
    case 7:
    case 39:
        return workingMinutesPerUnit(PLDurationUnit::Days, project);
    case 8:
    case 40:
        return 1440;
    case 9:
    case 41:
        return workingMinutesPerUnit(PLDurationUnit::Weeks, project);
    case 10:
    case 42:
        return 10080;
    case 11:
    case 43:
        return workingMinutesPerUnit(PLDurationUnit::Months, project);
    case 12:
    case 44:
        return 43200;
    default:
        return std::nullopt;
    }
}

} // namespace

QString PLTask::durationStringValue(int64_t minutes, int32_t format, const PLProject* project)
{
    if (!project)
        return QLatin1String("");
    const bool estimated = format > 34;
    const int32_t plain = estimated ? format - EstimatedOffset : format;
    if (plain < 3 || plain > 12)
        return QLatin1String("");
    // Each unit has a pair of codes, odd for working and even for elapsed time: 7 and 8 both give
    // (plain - 3) / 2 = 2, days, and 40 comes down to 8 first, as estimated elapsed days.
    const auto unit = PLDurationUnit((plain - 3) / 2);
    const bool elapsed = (plain % 2) == 0;
    const QString marker = elapsed ? elapsedMarker() : QString();
    QString number;
    if (unit == PLDurationUnit::Minutes) {
        number = QLocale().toString(qlonglong(minutes));
    } else {
        const double perUnit = elapsed ? elapsedMinutesPerUnit(unit) : workingMinutesPerUnit(unit, *project);
        // A project whose conversions were damaged to zero has no text for these units.
        if (perUnit <= 0)
            return QLatin1String("");
        number = project->sharedDezimalNumberFormatter().stringFromNumber(double(minutes) / perUnit);
    }
    QString text = number + QLatin1Char(' ') + marker + shortDurationUnitText(unit);
    if (estimated && project->indicateEstimated())
        text += QLatin1Char('?');
    return text;
}

// The format is both input and output: the caller's code serves when the text has no unit, and the
// code that was used is written back. A null text or project returns before it is touched.
int64_t PLTask::durationFromStringValue(const QString& text, int32_t* durationFormat, const PLProject* project)
{
    if (text.isNull() || !project)
        return 0;
    int32_t scratch = 0;
    int32_t& format = durationFormat ? *durationFormat : scratch;
    // A duration without a number counts as one, so a bare unit word for days means one day; work
    // without a number is zero.
    const double number = leadingNumberOfText(text).value_or(1.0);
    const bool estimated = text.contains(estimatedMarker());
    const qsizetype elapsedAt = text.indexOf(elapsedMarker());

    if (const auto unit = durationUnitInText(text)) {
        const int32_t working = workingFormatOfUnit(unit->unit);
        format = working + (estimated ? EstimatedOffset : 0);
        // Elapsed counts only with the mark starting one character before the unit. The test for 0
        // or more is needed because a missing mark is -1, and so is position - 1 for a unit at the
        // very start.
        if (elapsedAt >= 0 && elapsedAt == unit->position - 1) {
            format += 1;
            return truncatedTextMinutes(number * elapsedMinutesPerUnit(unit->unit));
        }
        return truncatedTextMinutes(number * workingMinutesPerUnit(unit->unit, *project));
    }

    if (format < 2)
        format = project->durationFormat();
    // The text's marks win over the format in hand: with 39 and no estimated mark the code becomes
    // 7, and an elapsed mark then makes it 8.
    if (!estimated && isEstimatedDurationFormat(format))
        format -= EstimatedOffset;
    else if (estimated && !isEstimatedDurationFormat(format))
        format += EstimatedOffset;
    if (elapsedAt >= 0 && !isElapsedDurationFormat(format))
        format += 1;
    const auto perUnit = minutesPerFormatUnit(format, *project);
    return perUnit ? truncatedTextMinutes(number * *perUnit) : 0;
}

QString PLTask::workStringValue(double work, const PLProject* project)
{
    if (!project)
        return QLatin1String("");
    const int32_t workFormat = project->workFormat();
    if (workFormat < 1 || workFormat > 5)
        return QLatin1String("");
    const auto unit = PLDurationUnit(workFormat - 1);
    QString number;
    if (unit == PLDurationUnit::Minutes) {
        // The cast cuts what is left after rounding to one decimal: 90.96 becomes 91 and prints as
        // 91, 90.94 becomes 90.9 and prints as 90.
        number = QLocale().toString(qlonglong(roundedToOneDecimal(work)));
    } else {
        const double perUnit = workingMinutesPerUnit(unit, *project);
        if (perUnit <= 0)
            return QLatin1String("");
        number = project->sharedDezimalNumberFormatter().stringFromNumber(roundedToOneDecimal(work / perUnit));
    }
    return number + QLatin1Char(' ') + shortDurationUnitText(unit);
}

double PLTask::workFromStringValue(const QString& text, const PLProject* project)
{
    if (text.isNull() || !project)
        return 0;
    const double number = leadingNumberOfText(text).value_or(0.0);
    // Stays 0, and so does the result, when the text has no unit and the project's work format is
    // outside 1 to 5.
    double perUnit = 0;
    if (const auto unit = durationUnitInText(text)) {
        perUnit = workingMinutesPerUnit(unit->unit, *project);
    } else {
        const int32_t workFormat = project->workFormat();
        if (workFormat >= 1 && workFormat <= 5)
            perUnit = workingMinutesPerUnit(PLDurationUnit(workFormat - 1), *project);
    }
    return double(truncatedTextMinutes(number * perUnit));
}
