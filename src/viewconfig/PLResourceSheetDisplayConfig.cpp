/*
 * Supplies the resource sheet with its style types, its sort test and its columns, which it
 * borrows from the project.
 */
#include "viewconfig/PLResourceSheetDisplayConfig.h"

#include "grid/columns/PLGridResourceColumns.h"
#include "model/project/PLProject.h"
#include "platform/PLArchiveClassRegistry.h"
#include "styles/PLStyleTypes.h"

QStringList PLResourceSheetDisplayConfig::displayTypes() const
{
    return { PLResourceTypeWork, PLResourceTypeMaterial, PLResourceTypeCost };
}

const PLGridColumnClass& PLResourceSheetDisplayConfig::gridColumnsClass() const
{
    return PLGridResourceColumns::gridClass();
}

PLGridColumn* PLResourceSheetDisplayConfig::gridColumns() const
{
    // Null without a project. The catalogue is not held here, so the pointer must not outlive the
    // project's own.
    return project() ? project()->resourceColumns().get() : nullptr;
}

bool PLResourceSheetDisplayConfig::isCustomSort() const
{
    return isCustomSortWithIdentityColumn(QStringLiteral("PLResourceId"));
}

void PLResourceSheetDisplayConfig::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLResourceSheetDisplayConfig>(className());
}
