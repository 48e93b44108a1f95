/*
 * Turns minutes into text and typed text back into minutes, for durations and for work. Writing
 * divides by the minutes per unit and reading multiplies by them, so both directions depend on the
 * same project conversions. Durations carry a format that names the unit and the elapsed and
 * estimated states, while work takes its unit from the project's work format. Elapsed units have
 * their own conversion, independent of the project's working time.
 */
#include "foundation/PLCalendarFormat.h"
#include "foundation/PLDateTime.h"
#include "foundation/PLDurationFormat.h"
#include "foundation/PLLocalizedNames.h"
#include "foundation/PLStringExtensions.h"
#include "model/fields/PLValueText.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"

#include <QLocale>

// Durations and work as text: a number, a unit word and, for durations, the elapsed and estimated marks.

namespace {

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

/// Minutes per unit of a duration format: a bare number in percent or None counts minutes.
double minutesPerFormatUnit(PLDurationFormat format, const PLProject& project)
{
    const std::optional<PLDurationUnit> unit = durationUnitOf(format);
    if (!unit)
        return 1;
    return isElapsed(format) ? elapsedMinutesPerUnit(*unit) : workingMinutesPerUnit(*unit, project);
}

/// The text of a duration with its number written by the formatter.
QString durationTextWithNumbers(
    int64_t minutes, PLDurationFormat format, const PLProject& project, const PLNumberFormatter& numbers)
{
    const std::optional<PLDurationUnit> unit = durationUnitOf(format);
    if (!unit)
        return QLatin1String("");
    const bool elapsed = isElapsed(format);
    const QString marker = elapsed ? elapsedMarker() : QString();
    QString number;
    if (*unit == PLDurationUnit::Minutes) {
        // Whole minutes need no fraction, so the formatter and its decimals play no part for this
        // unit.
        number = QLocale().toString(qlonglong(minutes));
    } else {
        const double perUnit = elapsed ? elapsedMinutesPerUnit(*unit) : workingMinutesPerUnit(*unit, project);
        // A project whose conversions were damaged to zero has no text for these units.
        if (perUnit <= 0)
            return QLatin1String("");
        // With 480 working minutes to a day, 720 minutes become 1.5.
        number = numbers.stringFromNumber(double(minutes) / perUnit);
    }
    // The elapsed mark stands directly before the unit word, which is where
    // durationFromStringValue looks for it.
    QString text = number + QLatin1Char(' ') + marker + shortDurationUnitText(*unit);
    if (isEstimated(format) && project.indicateEstimated())
        text += QLatin1Char('?');
    return text;
}

} // namespace

QString PLTask::durationStringValue(int64_t minutes, PLDurationFormat format, const PLProject* project)
{
    if (!project)
        return QLatin1String("");
    return durationTextWithNumbers(minutes, format, *project, project->sharedDezimalNumberFormatter());
}

// Reads its own text back and adds decimals until the minutes match. With 480-minute days, 50
// minutes cut to 0.1 would read back as 48, so more digits are needed.
QString minutePreciseDurationText(int64_t minutes, PLDurationFormat format, const PLProject& project)
{
    PLNumberFormatter numbers = project.sharedDezimalNumberFormatter();
    QString text = durationTextWithNumbers(minutes, format, project, numbers);
    // A minute is a ten-thousandth of a month of 20 days or less: eight decimals always tell the minutes.
    for (int decimals = numbers.maximumFractionDigits() + 1; decimals <= 8; ++decimals) {
        // Set afresh on each pass, because reading the text overwrites the format it is given.
        PLDurationFormat read = format;
        // An empty text means the format has no unit or no usable conversion, and more decimals
        // would not change that.
        if (text.isEmpty() || PLTask::durationFromStringValue(text, &read, &project) == minutes)
            break;
        numbers.setFractionDigits(numbers.minimumFractionDigits(), decimals);
        text = durationTextWithNumbers(minutes, format, project, numbers);
    }
    return text;
}

// The format is both input and output: it supplies the unit when the text names none, and receives
// the format that was read. A null text or project returns 0 and leaves it untouched.
int64_t PLTask::durationFromStringValue(const QString& text, PLDurationFormat* durationFormat, const PLProject* project)
{
    if (text.isNull() || !project)
        return 0;
    PLDurationFormat scratch = project->durationFormat();
    PLDurationFormat& format = durationFormat ? *durationFormat : scratch;
    // A text without a number counts as one, so a unit word alone means one of that unit.
    const double number = leadingNumberOfText(text).value_or(1.0);
    const bool estimated = text.contains(estimatedMarker());
    const qsizetype elapsedAt = text.indexOf(elapsedMarker());

    if (const auto unit = durationUnitInText(text)) {
        // The mark counts only in the position just before the unit word; elsewhere the unit is
        // read as working time.
        const bool elapsed = elapsedAt >= 0 && elapsedAt == unit->position - 1;
        format = durationFormatOfUnit(unit->unit, elapsed, estimated);
        if (elapsed)
            return truncatedTextMinutes(number * elapsedMinutesPerUnit(unit->unit));
        return truncatedTextMinutes(number * workingMinutesPerUnit(unit->unit, *project));
    }

    // Without a unit word the estimated state follows the text both ways, but the elapsed state is
    // only ever switched on: a bare number in an elapsed format stays elapsed.
    format = withEstimated(format, estimated);
    if (elapsedAt >= 0)
        format = withElapsed(format, true);
    return truncatedTextMinutes(number * minutesPerFormatUnit(format, *project));
}

QString PLTask::workStringValue(double work, const PLProject* project)
{
    if (!project)
        return QLatin1String("");
    const int32_t workFormat = project->workFormat();
    if (workFormat < 1 || workFormat > 5)
        return QLatin1String("");
    // Work formats run from 1 to 5 and the units from 0, so format 2 is the unit with value 1.
    const auto unit = PLDurationUnit(workFormat - 1);
    QString number;
    if (unit == PLDurationUnit::Minutes) {
        // The cast drops any fraction left after rounding, so minutes of work show as a whole
        // number.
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
    // Unlike a duration, work without a number is 0, not one unit.
    const double number = leadingNumberOfText(text).value_or(0.0);
    // Stays 0 when the text names no unit and the project's work format is outside 1 to 5, which
    // makes the result 0 whatever the number.
    double perUnit = 0;
    if (const auto unit = durationUnitInText(text)) {
        // Work is converted with working minutes even if the text carries an elapsed mark.
        perUnit = workingMinutesPerUnit(unit->unit, *project);
    } else {
        const int32_t workFormat = project->workFormat();
        if (workFormat >= 1 && workFormat <= 5)
            perUnit = workingMinutesPerUnit(PLDurationUnit(workFormat - 1), *project);
    }
    return double(truncatedTextMinutes(number * perUnit));
}
