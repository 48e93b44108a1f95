#include "views/kanban/PLKanbanColumnCaption.h"

#include "platform/PLLocalizedString.h"

QString kanbanColumnCaption(int64_t percentComplete)
{
    const QString unit
        = PLLocalizedString(QStringLiteral("PLUpdateTaskSheetStrings"), QStringLiteral("PercentComplete"));
    // A column between the ends holds every task from its percentage up to the next column's.
    const bool lowerBound = percentComplete > 0 && percentComplete < 100;
    return (lowerBound ? QStringLiteral(">= %1%2") : QStringLiteral("%1%2")).arg(percentComplete).arg(unit);
}
