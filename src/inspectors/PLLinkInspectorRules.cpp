#include "inspectors/PLLinkInspectorRules.h"

#include "model/PLProject.h"

#include <algorithm>

int64_t steppedLinkLag(int64_t lag, PLDurationFormat lagFormat, int64_t steps, const PLProject& project)
{
    const std::optional<PLDurationUnit> unit = durationUnitOf(lagFormat);
    if (!unit)
        return lag;
    int64_t minutes = 0;
    switch (*unit) {
    case PLDurationUnit::Minutes:
        minutes = 1;
        break;
    case PLDurationUnit::Hours:
        minutes = 60;
        break;
    case PLDurationUnit::Days:
        minutes = project.minutesPerDay();
        break;
    case PLDurationUnit::Weeks:
        minutes = project.minutesPerWeek();
        break;
    case PLDurationUnit::Months:
        minutes = project.minutesPerDay() * project.daysPerMonth();
        break;
    }
    return lag + steps * minutes;
}

PLLinkTableHeights linkTableHeightsForRows(int64_t rows)
{
    const double content = rows < 1 ? 36.0 : 22.0 * double(rows) + 16.0;
    const double table = std::min(220.0, content) + 25.0 + 2.0;
    return { content, table, table + 16.0 };
}
