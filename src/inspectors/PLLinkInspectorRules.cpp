#include "inspectors/PLLinkInspectorRules.h"

#include "model/PLProject.h"

#include <algorithm>

int64_t steppedLinkLag(int64_t lag, int32_t lagFormat, int64_t steps, const PLProject& project)
{
    const int32_t plain = lagFormat > 34 ? lagFormat - 32 : lagFormat;
    int64_t unit = 0;
    switch (plain) {
    case 3:
    case 4:
        unit = 1;
        break;
    case 5:
    case 6:
        unit = 60;
        break;
    case 7:
    case 8:
        unit = project.minutesPerDay();
        break;
    case 9:
    case 10:
        unit = project.minutesPerWeek();
        break;
    case 11:
    case 12:
        unit = project.minutesPerDay() * project.daysPerMonth();
        break;
    default:
        return lag;
    }
    return lag + steps * unit;
}

PLLinkTableHeights linkTableHeightsForRows(int64_t rows)
{
    const double content = rows < 1 ? 36.0 : 22.0 * double(rows) + 16.0;
    const double table = std::min(220.0, content) + 25.0 + 2.0;
    return { content, table, table + 16.0 };
}
