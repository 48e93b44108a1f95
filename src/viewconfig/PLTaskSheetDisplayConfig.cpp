/*
 * Ties the task sheet to the task side of the project: it supplies the task style types, the task
 * grid class and the project's task columns, and names PLTaskId as the identity column for the
 * custom sort test.
 */
#include "viewconfig/PLTaskSheetDisplayConfig.h"

#include "grid/columns/PLGridTaskColumns.h"
#include "model/project/PLProject.h"
#include "platform/PLArchiveClassRegistry.h"
#include "styles/PLStyleTypes.h"

QStringList PLTaskSheetDisplayConfig::displayTypes() const
{
    return taskStyleTypes();
}

const PLGridColumnClass& PLTaskSheetDisplayConfig::gridColumnsClass() const
{
    return PLGridTaskColumns::gridClass();
}

PLGridColumn* PLTaskSheetDisplayConfig::gridColumns() const
{
    // Null without a project; the plain pointer passes on no ownership.
    return project() ? project()->taskColumns().get() : nullptr;
}

bool PLTaskSheetDisplayConfig::isCustomSort() const
{
    return isCustomSortWithIdentityColumn(QStringLiteral("PLTaskId"));
}

void PLTaskSheetDisplayConfig::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLTaskSheetDisplayConfig>(className());
}
