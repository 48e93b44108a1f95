/*
 * Configures the network diagram by giving a new or reset view marked critical tasks and an
 * enlarged scale, and by taking its columns and style types from the project's tasks. The
 * remaining overrides answer fixed questions of the base class, such as the picture for a table.
 */
#include "viewconfig/PLNetworkViewDisplayConfig.h"

#include "foundation/PLImage.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/project/PLProject.h"
#include "platform/PLArchiveClassRegistry.h"
#include "styles/PLStyleTypes.h"

namespace {

// Shared by initWithName and resetOptions so that a reset returns to the scale a new view starts
// with.
constexpr double networkScaleFactor = 1.25;

} // namespace

void PLNetworkViewDisplayConfig::initWithName(const QString& name, PLProject* project)
{
    PLContentViewDisplayConfig::initWithName(name, project);
    Silently silently(*this);
    setIndicateCriticalTasks(true);
    setScaleFactor(networkScaleFactor);
}

void PLNetworkViewDisplayConfig::resetOptions()
{
    // Inside the reset's one undo step, without undo or notification of their own.
    Silently silently(*this);
    setIndicateCriticalTasks(true);
    setScaleFactor(networkScaleFactor);
}

QStringList PLNetworkViewDisplayConfig::displayTypes() const
{
    return taskStyleTypes();
}

PLColumnDescriptionMap PLNetworkViewDisplayConfig::columns() const
{
    // Without a project or its task columns the result is an empty map, so callers need no check
    // for null.
    return project() && project()->taskColumns() ? project()->taskColumns()->columns() : PLColumnDescriptionMap();
}

bool PLNetworkViewDisplayConfig::isCustomSort() const
{
    return isCustomSortWithIdentityColumn(QStringLiteral("PLTaskId"));
}

std::shared_ptr<PLImage> PLNetworkViewDisplayConfig::tableImageForTable(const QString&) const
{
    return PLImage::imageNamed(isCustomView() ? QStringLiteral("PLNavigationViewNetworkdiagramCustomTemplate")
                                              : QStringLiteral("PLNavigationViewNetworkdiagramTemplate"));
}

void PLNetworkViewDisplayConfig::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLNetworkViewDisplayConfig>(className());
}
