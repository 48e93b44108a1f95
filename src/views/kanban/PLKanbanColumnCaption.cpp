#include "views/kanban/PLKanbanColumnCaption.h"

#include "platform/PLLocalizedString.h"

#include <cmath>

QString kanbanColumnCaption(int64_t percentComplete)
{
    const QString unit
        = PLLocalizedString(QStringLiteral("PLUpdateTaskSheetStrings"), QStringLiteral("PercentComplete"));
    // A column between the ends holds every task from its percentage up to the next column's.
    const bool lowerBound = percentComplete > 0 && percentComplete < 100;
    return (lowerBound ? QStringLiteral(">= %1%2") : QStringLiteral("%1%2")).arg(percentComplete).arg(unit);
}

int64_t kanbanPercentFromFraction(double fraction)
{
    if (!std::isfinite(fraction))
        return 0;
    const double percent = std::round(fraction * 100 * 1e8) / 1e8;
    return int64_t(std::ceil(percent));
}
