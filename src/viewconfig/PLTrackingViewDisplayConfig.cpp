/*
 * Specialises the Gantt view configuration for tracking: critical tasks and the baseline are
 * switched on, and the tracking table is selected. Each override lets the base class do its work
 * first and then sets its own values on top. Style types are translated between their plain and
 * tracking forms through one table of pairs.
 */
#include "viewconfig/PLTrackingViewDisplayConfig.h"

#include "platform/PLArchiveClassRegistry.h"
#include "styles/PLStyleTypes.h"

#include <array>

namespace {

// The task style types and their tracking forms, pairwise.
const std::array<std::pair<const QString*, const QString*>, 4>& trackingPairs()
{
    // Holds addresses instead of copies, so the strings are read only when a lookup compares or
    // returns them.
    static const std::array<std::pair<const QString*, const QString*>, 4> pairs { {
        { &PLTaskTypeNormal, &PLTaskTypeTrackingNormal },
        { &PLTaskTypeMilestone, &PLTaskTypeTrackingMilestone },
        { &PLTaskTypeSummary, &PLTaskTypeTrackingSummary },
        { &PLTaskTypeProjectSummary, &PLTaskTypeTrackingProjectSummary },
    } };
    return pairs;
}

} // namespace

void PLTrackingViewDisplayConfig::initWithName(const QString& name, PLProject* project)
{
    // Has to run first, or the base initialisation could replace the values set below.
    PLGanttViewDisplayConfig::initWithName(name, project);
    Silently silently(*this);
    setIndicateCriticalTasks(true);
    setDrawsBaseline(true);
    setCurrentTableName(QStringLiteral("TaskTableTrackingColumns"));
}

bool PLTrackingViewDisplayConfig::initWithCoder(PLArchiveReader& coder)
{
    // A failed base read ends here, before any setting of this class is applied.
    if (!PLGanttViewDisplayConfig::initWithCoder(coder))
        return false;
    // A custom view made from the tracking chart keeps its first custom table.
    const QString tracking = QStringLiteral("TaskTableTrackingColumns");
    // For a standard view the tracking table replaces whichever table the archive had selected,
    // provided the view offers it.
    if (!isCustomView() && standardTableNames().contains(tracking)) {
        Silently silently(*this);
        setCurrentTableName(tracking);
    }
    return true;
}

// Restores the two drawing options on top of the base reset; this override does not choose a
// table.
void PLTrackingViewDisplayConfig::resetOptions()
{
    PLGanttViewDisplayConfig::resetOptions();
    Silently silently(*this);
    setIndicateCriticalTasks(true);
    setDrawsBaseline(true);
}

QStringList PLTrackingViewDisplayConfig::displayTypes() const
{
    return { PLTaskTypeTrackingNormal, PLTaskTypeTrackingMilestone, PLTaskTypeTrackingSummary,
        PLTaskTypeTrackingProjectSummary };
}

QString PLTrackingViewDisplayConfig::displayTypeForEntryType(const QString& entryType) const
{
    for (const auto& [plain, tracking] : trackingPairs()) {
        if (entryType == *plain)
            return *tracking;
    }
    // Types without a tracking form come back unchanged, so callers may pass any entry type.
    return entryType;
}

// Searches the same pairs from the other side, so a type from displayTypes maps back to the plain
// type it came from.
QString PLTrackingViewDisplayConfig::entryTypeForDisplayType(const QString& displayType) const
{
    for (const auto& [plain, tracking] : trackingPairs()) {
        if (displayType == *tracking)
            return *plain;
    }
    return displayType;
}

void PLTrackingViewDisplayConfig::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLTrackingViewDisplayConfig>(className());
}
