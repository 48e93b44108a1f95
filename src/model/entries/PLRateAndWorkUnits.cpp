/*
 * Turns display units into minutes and recognises unit names in typed text. Day, week and month
 * lengths come from the project passed in, so a factor must not be kept after its options change
 * or used for another project. Unknown codes give an empty optional, which has to be tested before
 * use.
 */
#include "model/entries/PLRateAndWorkUnits.h"

#include "foundation/PLLocalizedNames.h"
#include "model/project/PLProject.h"

#include <QLocale>

#include <array>

std::optional<double> minutesPerRateUnit(const PLProject& project, PLRateFormat format)
{
    switch (format) {
    case PLRateFormat::PerMinute:
    case PLRateFormat::WithoutTimeUnit:
        return 1.0;
    case PLRateFormat::PerHour:
        return 60.0;
    case PLRateFormat::PerDay:
        return double(project.minutesPerDay());
    case PLRateFormat::PerWeek:
        return double(project.minutesPerWeek());
    case PLRateFormat::PerMonth:
        // With 480 minutes per day and 20 days per month this gives 9600.
        return double(project.minutesPerDay()) * double(project.daysPerMonth());
    case PLRateFormat::PerYear:
        return double(project.minutesPerWeek()) * 52.0;
    case PLRateFormat::Unused:
        break;
    }
    return std::nullopt;
}

std::optional<double> minutesPerWorkUnit(const PLProject& project, int32_t workFormat)
{
    switch (workFormat) {
    case 1:
        return 1.0;
    case 2:
        return 60.0;
    case 3:
        return double(project.minutesPerDay());
    case 4:
        return double(project.minutesPerWeek());
    case 5:
        return double(project.minutesPerDay()) * double(project.daysPerMonth());
    default:
        return std::nullopt;
    }
}

double quotientOrUnchanged(double value, double divisor)
{
    return divisor != 0 ? value / divisor : value;
}

QString shortDurationUnitName(int32_t unit)
{
    if (unit == 7)
        return localizedString(QStringLiteral("PLShortDurationYearsDesc"));
    return localizedDurationUnitName(unit);
}

int32_t durationUnitNamedInText(const QString& text, qsizetype from, bool withYears)
{
    // The first name found wins wherever it stands in the text, so the order decides when one name
    // contains another: were the names "mo" and "m", "2 mo" would give 5 because months come
    // before minutes.
    constexpr std::array<int32_t, 6> order { 5, 1, 2, 3, 4, 7 };
    for (const int32_t unit : order) {
        if (unit == 7 && !withYears)
            break;
        const QString name = shortDurationUnitName(unit);
        // An empty name would match at once, so it is skipped.
        if (!name.isEmpty() && text.indexOf(name, from, Qt::CaseInsensitive) >= 0)
            return unit;
    }
    return 0;
}

QString withoutGroupSeparators(const QString& text)
{
    QString result = text;
    // The separator may hold several characters; each is removed by itself.
    for (const QChar c : QLocale().groupSeparator())
        result.remove(c);
    return result;
}
