/*
 * Converts stepper clicks on a link's lag into minutes, and a row count into the heights of a link
 * table; nothing is stored between calls.
 */
#include "inspectors/PLLinkInspectorRules.h"

#include "model/project/PLProject.h"

#include <algorithm>

int64_t minutesOfDurationFormatUnit(PLDurationFormat format, const PLProject& project)
{
    const std::optional<PLDurationUnit> unit = durationUnitOf(format);
    if (!unit)
        return 0;
    switch (*unit) {
    case PLDurationUnit::Minutes:
        return 1;
    case PLDurationUnit::Hours:
        return 60;
    case PLDurationUnit::Days:
        return project.minutesPerDay();
    case PLDurationUnit::Weeks:
        return project.minutesPerWeek();
    case PLDurationUnit::Months:
        return project.minutesPerDay() * project.daysPerMonth();
    }
    return 0;
}

int64_t steppedLinkLag(int64_t lag, PLDurationFormat lagFormat, int64_t steps, const PLProject& project)
{
    return lag + steps * minutesOfDurationFormatUnit(lagFormat, project);
}

PLLinkTableHeights linkTableHeightsForRows(int64_t rows)
{
    // No rows still get 36. Three rows give content 82, table 109 and section 125; ten give 236,
    // 247 and 263, because the cap applies to the table height and not to the returned content.
    const double content = rows < 1 ? 36.0 : 22.0 * double(rows) + 16.0;
    const double table = std::min(220.0, content) + 25.0 + 2.0;
    return { content, table, table + 16.0 };
}
