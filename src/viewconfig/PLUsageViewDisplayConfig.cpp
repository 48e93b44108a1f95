#include "viewconfig/PLUsageViewDisplayConfig.h"

#include "grid/columns/PLGridAssignmentColumns.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridResourceUsageColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "grid/columns/PLGridTaskUsageColumns.h"
#include "model/PLProject.h"
#include "model/PLUsageDetailIdentifiers.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "styles/PLStyleTypes.h"

namespace {

const QString versionKey = QStringLiteral("PLUsageViewDisplayConfigVersion");
const QString showAssignmentsKey = QStringLiteral("PLDisplayConfigShowAssignments");
const QString detailColumnsKey = QStringLiteral("PLDisplayConfigDetailColumns");
const QString formatChangeAction = QStringLiteral("PLUndoActionFormatChange");

constexpr int64_t usageVersion = 1;
constexpr int64_t usageDetailColumnWidth = 50;

bool hasPrefixOf(const QString& identifier, const PLGridColumnClass& kind)
{
    const QString prefix = kind.columnPrefix();
    return !prefix.isEmpty() && identifier.startsWith(prefix);
}

} // namespace

void PLUsageViewDisplayConfig::initWithName(const QString& name, PLProject* project)
{
    PLTimelineClientDisplayConfig::initWithName(name, project);
    Silently silently(*this);
    makeDefaultDetails();
    setDrawsHorizontalGridLines(true);
    setDrawsVerticalGridLines(true);
    setDrawsWorkfreeIndicator(true);
    setDrawsTodayIndicator(false);
    setDetailColumnWidth(usageDetailColumnWidth);
}

void PLUsageViewDisplayConfig::makeDefaultDetails()
{
    m_detailColumns = { PLUsageDetailWork };
    m_showAssignments = true;
}

void PLUsageViewDisplayConfig::setDetailColumns(const QStringList& columns)
{
    if (columns == m_detailColumns)
        return;
    const QStringList old = m_detailColumns;
    registerUndoStep(as<PLUsageViewDisplayConfig>([old](PLUsageViewDisplayConfig& c) { c.setDetailColumns(old); }),
        formatChangeAction);
    m_detailColumns = columns;
    postIfNotifying(PLDisplayConfigDidChanged);
}

void PLUsageViewDisplayConfig::setShowAssignments(bool show)
{
    if (show == m_showAssignments)
        return;
    registerUndoStep(as<PLUsageViewDisplayConfig>([show](PLUsageViewDisplayConfig& c) { c.setShowAssignments(!show); }),
        formatChangeAction);
    m_showAssignments = show;
    postIfNotifying(PLDisplayConfigDidChanged);
}

PLColumnDescriptionPtr PLUsageViewDisplayConfig::columnDescriptionForColumnWithName(const QString& identifier) const
{
    PLProject* project = this->project();
    if (!project)
        return nullptr;
    // The prefixes of the three kinds do not overlap: the first match is the only one.
    if (hasPrefixOf(identifier, PLGridAssignmentColumns::gridClass()) && project->assignmentColumns())
        return project->assignmentColumns()->columnWithIdentifier(identifier);
    if (hasPrefixOf(identifier, PLGridTaskColumns::gridClass()) && project->taskColumns())
        return project->taskColumns()->columnWithIdentifier(identifier);
    if (hasPrefixOf(identifier, PLGridResourceColumns::gridClass()) && project->resourceColumns())
        return project->resourceColumns()->columnWithIdentifier(identifier);
    return PLTimelineClientDisplayConfig::columnDescriptionForColumnWithName(identifier);
}

void PLUsageViewDisplayConfig::initResetUndoDict()
{
    PLTimelineClientDisplayConfig::initResetUndoDict();
    m_resetUndoDict.insert(showAssignmentsKey, m_showAssignments);
    m_resetUndoDict.insert(detailColumnsKey, m_detailColumns);
}

void PLUsageViewDisplayConfig::resetOptions()
{
    PLTimelineClientDisplayConfig::resetOptions();
    makeDefaultDetails();
}

void PLUsageViewDisplayConfig::undoResetOptions(const QVariantMap& snapshot)
{
    PLTimelineClientDisplayConfig::undoResetOptions(snapshot);
    m_showAssignments = snapshot.value(showAssignmentsKey, m_showAssignments).toBool();
    m_detailColumns = snapshot.value(detailColumnsKey, m_detailColumns).toStringList();
}

void PLUsageViewDisplayConfig::encodeWithCoder(PLArchiveWriter& coder) const
{
    PLTimelineClientDisplayConfig::encodeWithCoder(coder);
    coder.encodeInteger(usageVersion, versionKey);
    coder.encodeBool(m_showAssignments, showAssignmentsKey);
    coder.encodeObject(QVariant(m_detailColumns), detailColumnsKey);
}

bool PLUsageViewDisplayConfig::initWithCoder(PLArchiveReader& coder)
{
    if (!PLTimelineClientDisplayConfig::initWithCoder(coder))
        return false;
    m_showAssignments = coder.containsValueForKey(showAssignmentsKey) ? coder.decodeBool(showAssignmentsKey) : true;
    m_detailColumns.clear();
    for (const QVariant& column : coder.decodeArray(detailColumnsKey)) {
        if (column.metaType() == QMetaType::fromType<QString>())
            m_detailColumns.append(column.toString());
    }
    if (!coder.containsValueForKey(detailColumnsKey))
        m_detailColumns = { PLUsageDetailWork };
    return true;
}

// Task usage

bool PLTaskUsageViewDisplayConfig::isCustomSort() const
{
    return isCustomSortWithIdentityColumn(QStringLiteral("PLTaskId"));
}

QStringList PLTaskUsageViewDisplayConfig::displayTypes() const
{
    return { PLTaskTypeNormal, PLTaskTypeMilestone, PLTaskTypeSummary, PLTaskTypeProjectSummary, PLAssignmentType };
}

bool PLTaskUsageViewDisplayConfig::canInsertColumnWithName(const QString& identifier) const
{
    return hasPrefixOf(identifier, gridColumnsClass()) || hasPrefixOf(identifier, PLGridAssignmentColumns::gridClass());
}

const PLGridColumnClass& PLTaskUsageViewDisplayConfig::gridColumnsClass() const
{
    return PLGridTaskUsageColumns::gridClass();
}

PLGridColumn* PLTaskUsageViewDisplayConfig::gridColumns() const
{
    return project() ? project()->taskUsageColumns().get() : nullptr;
}

void PLTaskUsageViewDisplayConfig::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLTaskUsageViewDisplayConfig>(className());
}

// Resource usage

bool PLResourceUsageDisplayConfig::isCustomSort() const
{
    return isCustomSortWithIdentityColumn(QStringLiteral("PLResourceId"));
}

QStringList PLResourceUsageDisplayConfig::displayTypes() const
{
    return { PLResourceTypeWork, PLResourceTypeMaterial, PLResourceTypeCost, PLAssignmentType };
}

bool PLResourceUsageDisplayConfig::canInsertColumnWithName(const QString& identifier) const
{
    return hasPrefixOf(identifier, gridColumnsClass()) || hasPrefixOf(identifier, PLGridAssignmentColumns::gridClass());
}

const PLGridColumnClass& PLResourceUsageDisplayConfig::gridColumnsClass() const
{
    return PLGridResourceUsageColumns::gridClass();
}

PLGridColumn* PLResourceUsageDisplayConfig::gridColumns() const
{
    return project() ? project()->resourceUsageColumns().get() : nullptr;
}

void PLResourceUsageDisplayConfig::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLResourceUsageDisplayConfig>(className());
}
