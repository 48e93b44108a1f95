/*
 * Holds the display settings of the usage grids and keeps them undoable, stored in archives and in
 * step with the views. The detail lines are an ordered subset of a shared catalogue: the paths
 * that replace, add, read or restore lines put them into catalogue order, and Work stands in when
 * a replaced or decoded list comes out empty. A user's change registers its undo step first, then
 * alters the field, then posts a change notification. Overrides of the timeline base class call
 * the base first and then add the usage part. The task and resource variants differ in their row
 * types, column sets and identity column.
 */
#include "viewconfig/PLUsageViewDisplayConfig.h"

#include "grid/columns/PLGridAssignmentColumns.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridResourceUsageColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "grid/columns/PLGridTaskUsageColumns.h"
#include "model/project/PLProject.h"
#include "model/timephased/PLUsageDetailIdentifiers.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "styles/PLStyleTypes.h"

#include <algorithm>

namespace {

// The key strings name values in stored archives, so changing one makes existing files fall back
// to the default for that value. Two have a second use: showAssignmentsKey in the reset snapshot,
// and detailColumnsKey as the changed value named in notifications.
const QString versionKey = QStringLiteral("PLUsageViewDisplayConfigVersion");
const QString showAssignmentsKey = QStringLiteral("PLDisplayConfigShowAssignments");
const QString detailColumnsKey = QStringLiteral("PLDisplayConfigDetailColumns");
const QString selectedUsageCellsKey = QStringLiteral("DisplayConfigSelectedUsageCells");
const QString selectedUsageRowsKey = QStringLiteral("DisplayConfigSelectedUsageRows");
const QString formatChangeAction = QStringLiteral("PLUndoActionFormatChange");
const QString detailColumnsAction = QStringLiteral("PLUndoActionUsageDetailColumns");
const QString showAssignmentsAction = QStringLiteral("PLUndoActionToggleShowAssignments");

constexpr int64_t usageVersion = 2;
constexpr int64_t usageDetailColumnWidth = 50;

// The test for an empty prefix is needed because startsWith is true for an empty string: a class
// without a prefix would otherwise claim every identifier.
bool hasPrefixOf(const QString& identifier, const PLGridColumnClass& kind)
{
    const QString prefix = kind.columnPrefix();
    return !prefix.isEmpty() && identifier.startsWith(prefix);
}

/// The position of a detail line in the catalogue's order; past the end for an unknown one.
qsizetype catalogueIndex(const QString& identifier)
{
    static const QStringList names = PLGridAssignmentColumns::detailUsageColumnNames();
    const qsizetype index = names.indexOf(identifier);
    // With 12 names in the catalogue, known lines rank 0 to 11 and an unknown one 12. That sorts
    // it last, and addDetailColumn recognises it by a rank not below the number of names.
    return index < 0 ? names.size() : index;
}

// The name is placed inside the key: "Current" yields PLDisplayConfigCurrentUsageCellX and
// PLDisplayConfigCurrentUsageCellY. decodeUsageCoord builds the same two keys, so both functions
// must change together.
void encodeUsageCoord(PLArchiveWriter& coder, const PLGridCoord& cell, const QString& name)
{
    coder.encodeInteger(cell.x, QStringLiteral("PLDisplayConfig%1UsageCellX").arg(name));
    coder.encodeInteger(cell.y, QStringLiteral("PLDisplayConfig%1UsageCellY").arg(name));
}

/// A stored coordinate; none when the file lacks it.
PLGridCoord decodeUsageCoord(PLArchiveReader& coder, const QString& name)
{
    const QString x = QStringLiteral("PLDisplayConfig%1UsageCellX").arg(name);
    const QString y = QStringLiteral("PLDisplayConfig%1UsageCellY").arg(name);
    if (!coder.containsValueForKey(x) || !coder.containsValueForKey(y))
        return {};
    // Anything below -1 is raised to -1, so a stored pair of -7 and 4 is read as -1 and 4.
    return { std::max<int64_t>(coder.decodeInteger(x), -1), std::max<int64_t>(coder.decodeInteger(y), -1) };
}

// A missing value or one of another type gives an empty set, so a damaged selection does not make
// the whole configuration unreadable.
PLIndexSet decodeIndexSet(PLArchiveReader& coder, const QString& key)
{
    const QVariant value = coder.decodeObject(key);
    return value.canConvert<PLIndexSet>() ? value.value<PLIndexSet>() : PLIndexSet();
}

} // namespace

// The base runs first because the setters below replace the grid line, indicator and width values
// it may have set. The detail lines and the assignment switch are assigned to their fields
// directly, which registers no undo step for a new configuration.
void PLUsageViewDisplayConfig::initWithName(const QString& name, PLProject* project)
{
    PLTimelineClientDisplayConfig::initWithName(name, project);
    Silently silently(*this);
    m_detailColumns = detailColumnsForIdentifiers({ PLUsageDetailWork });
    m_showAssignments = true;
    setDrawsHorizontalGridLines(true);
    setDrawsVerticalGridLines(true);
    setDrawsWorkfreeIndicator(true);
    setDrawsTodayIndicator(false);
    setDetailColumnWidth(usageDetailColumnWidth);
}

// The loop walks the catalogue rather than the argument, and that gives the order and drops
// duplicates and unknown names in one pass. If the catalogue lists A, B, C, the identifiers C, X,
// A, C come out as A, C. Callers may therefore pass raw input from a file or a window.
QList<PLColumnDescriptionPtr> PLUsageViewDisplayConfig::detailColumnsForIdentifiers(const QStringList& identifiers)
{
    const PLColumnDescriptionMap& catalogue = PLGridAssignmentColumns::detailUsageColumns();
    QList<PLColumnDescriptionPtr> columns;
    // Files of other versions may name lines this one does not know, or one line twice.
    for (const QString& name : PLGridAssignmentColumns::detailUsageColumnNames()) {
        if (identifiers.contains(name)) {
            if (PLColumnDescriptionPtr column = catalogue.value(name))
                columns.append(column);
        }
    }
    if (columns.isEmpty()) {
        // The usage grid divides its rows among the lines: there is always one.
        if (PLColumnDescriptionPtr work = catalogue.value(PLUsageDetailWork))
            columns.append(work);
    }
    return columns;
}

QStringList PLUsageViewDisplayConfig::detailColumnIdentifiers() const
{
    QStringList identifiers;
    identifiers.reserve(m_detailColumns.size());
    for (const PLColumnDescriptionPtr& column : m_detailColumns)
        identifiers.append(column->identifier());
    return identifiers;
}

// Works on the normalised list, so the same lines in another order or with repeats count as no
// change and leave no undo step. The undo calls this same method with the old identifiers, and
// that call in turn registers the redo.
void PLUsageViewDisplayConfig::setDetailColumns(const QStringList& identifiers)
{
    const QList<PLColumnDescriptionPtr> columns = detailColumnsForIdentifiers(identifiers);
    // This compares description pointers, which works because both lists take their descriptions
    // from the one shared catalogue.
    if (columns == m_detailColumns)
        return;
    // Taken before the assignment below; afterwards the old lines could no longer be named.
    const QStringList old = detailColumnIdentifiers();
    registerUndoStep(as<PLUsageViewDisplayConfig>([old](PLUsageViewDisplayConfig& c) { c.setDetailColumns(old); }),
        formatChangeAction);
    m_detailColumns = columns;
    if (notify())
        postDetailColumnsChange();
}

// With lines of rank 0 and 3 shown, a line of rank 1 goes in front of the 3, and a line of rank 5
// finds nothing greater and goes to the end. The list must already be in catalogue order.
// Duplicates are not checked here: callers rule them out or take the line out first.
void PLUsageViewDisplayConfig::insertDetailColumn(const PLColumnDescriptionPtr& column)
{
    const qsizetype index = catalogueIndex(column->identifier());
    const auto after = std::find_if(m_detailColumns.begin(), m_detailColumns.end(),
        [index](const PLColumnDescriptionPtr& shown) { return catalogueIndex(shown->identifier()) > index; });
    m_detailColumns.insert(after, column);
}

bool PLUsageViewDisplayConfig::takeDetailColumn(const PLColumnDescriptionPtr& column)
{
    // Matching by identifier rather than by pointer also finds the line when the caller holds a
    // different description object of the same name.
    const QString identifier = column->identifier();
    const auto it = std::find_if(m_detailColumns.begin(), m_detailColumns.end(),
        [&identifier](const PLColumnDescriptionPtr& shown) { return shown->identifier() == identifier; });
    if (it == m_detailColumns.end())
        return false;
    m_detailColumns.erase(it);
    return true;
}

void PLUsageViewDisplayConfig::postDetailColumnsChange() const
{
    post(PLDisplayConfigDidChanged, { { PLChangedValueKey, detailColumnsKey } });
}

void PLUsageViewDisplayConfig::addDetailColumn(const PLColumnDescriptionPtr& column)
{
    // Only the lines of the shared catalogue are shown, each once.
    if (!column || catalogueIndex(column->identifier()) >= PLGridAssignmentColumns::detailUsageColumnNames().size())
        return;
    const QString identifier = column->identifier();
    if (std::any_of(m_detailColumns.begin(), m_detailColumns.end(),
            [&identifier](const PLColumnDescriptionPtr& shown) { return shown->identifier() == identifier; }))
        return;
    // The step holds its own copy of the description pointer, so it can name the line later
    // whatever has happened to the list. Reaching this point means that the line is known and not
    // yet shown, so the undo removes exactly what this call adds.
    registerUndoStep(
        as<PLUsageViewDisplayConfig>([column](PLUsageViewDisplayConfig& c) { c.undoAddDeatilColumn(column); }),
        detailColumnsAction);
    insertDetailColumn(column);
    if (notify())
        postDetailColumnsChange();
}

void PLUsageViewDisplayConfig::removeDetailColumn(const PLColumnDescriptionPtr& column)
{
    // With a single line left the call does nothing, even if another line is named, which keeps
    // the list from becoming empty.
    if (!column || m_detailColumns.size() < 2)
        return;
    const QString identifier = column->identifier();
    if (std::none_of(m_detailColumns.begin(), m_detailColumns.end(),
            [&identifier](const PLColumnDescriptionPtr& shown) { return shown->identifier() == identifier; }))
        return;
    // Registered only once the line is known to be shown; otherwise undoing a removal that did
    // nothing would add a line.
    registerUndoStep(
        as<PLUsageViewDisplayConfig>([column](PLUsageViewDisplayConfig& c) { c.undoRemoveDetailColumn(column); }),
        detailColumnsAction);
    takeDetailColumn(column);
    if (notify())
        postDetailColumnsChange();
}

// Undo and redo alternate between this method and undoRemoveDetailColumn: each registers the other
// before it changes the list. Unlike addDetailColumn and removeDetailColumn, both post without
// asking notify(), so the views follow an undo even where the original change was quiet.
void PLUsageViewDisplayConfig::undoAddDeatilColumn(const PLColumnDescriptionPtr& column)
{
    if (!column)
        return;
    registerUndoStepAlways(
        as<PLUsageViewDisplayConfig>([column](PLUsageViewDisplayConfig& c) { c.undoRemoveDetailColumn(column); }),
        QString());
    takeDetailColumn(column);
    postDetailColumnsChange();
}

void PLUsageViewDisplayConfig::undoRemoveDetailColumn(const PLColumnDescriptionPtr& column)
{
    if (!column)
        return;
    registerUndoStepAlways(
        as<PLUsageViewDisplayConfig>([column](PLUsageViewDisplayConfig& c) { c.undoAddDeatilColumn(column); }),
        QString());
    // Taking the line out first keeps it from appearing twice if it is already shown; the insert
    // then finds its catalogue position again.
    takeDetailColumn(column);
    insertDetailColumn(column);
    postDetailColumnsChange();
}

void PLUsageViewDisplayConfig::setShowAssignments(bool show)
{
    if (show == m_showAssignments)
        return;
    // Because equal values have returned already, !show is exactly the old value. The undo comes
    // back through this setter, which then registers the redo.
    registerUndoStep(as<PLUsageViewDisplayConfig>([show](PLUsageViewDisplayConfig& c) { c.setShowAssignments(!show); }),
        showAssignmentsAction);
    m_showAssignments = show;
    postIfNotifying(PLDisplayConfigDidChanged);
}

// Without a project the answer is null and the base is not asked. A matching prefix whose
// catalogue is absent does not end the search either: the remaining prefixes are tried and then
// the base.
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

// Records the switch under the key that undoResetOptions reads. A further option changed by
// resetOptions needs an entry here and a line there, or undoing a reset will not bring it back.
void PLUsageViewDisplayConfig::initResetUndoDict()
{
    PLTimelineClientDisplayConfig::initResetUndoDict();
    m_resetUndoDict.insert(showAssignmentsKey, m_showAssignments);
}

void PLUsageViewDisplayConfig::resetOptions()
{
    PLTimelineClientDisplayConfig::resetOptions();
    // The detail lines, their width and the selection are the user's and stay.
    setDrawsHorizontalGridLines(true);
    setDrawsVerticalGridLines(true);
    setDrawsWorkfreeIndicator(true);
    setDrawsTodayIndicator(false);
    // Set directly rather than through setShowAssignments, so the reset adds no separate undo step
    // for the switch; its old value comes back from the snapshot.
    m_showAssignments = true;
}

void PLUsageViewDisplayConfig::undoResetOptions(const QVariantMap& snapshot)
{
    PLTimelineClientDisplayConfig::undoResetOptions(snapshot);
    // A snapshot without the key leaves the switch as it is.
    m_showAssignments = snapshot.value(showAssignmentsKey, m_showAssignments).toBool();
}

// Only another usage configuration has the switch, so importing from any other kind leaves it
// unchanged. The detail lines are not taken over from either.
void PLUsageViewDisplayConfig::importOptions(const PLContentViewDisplayConfig& source)
{
    PLTimelineClientDisplayConfig::importOptions(source);
    if (const auto* usage = dynamic_cast<const PLUsageViewDisplayConfig*>(&source))
        m_showAssignments = usage->showAssignments();
}

void PLUsageViewDisplayConfig::encodeWithCoder(PLArchiveWriter& coder) const
{
    PLTimelineClientDisplayConfig::encodeWithCoder(coder);
    coder.encodeInteger(usageVersion, versionKey);
    // Lines are stored as identifiers, not as descriptions; on reading they are looked up again in
    // the catalogue.
    coder.encodeObject(QVariant(detailColumnIdentifiers()), detailColumnsKey);
    coder.encodeObject(QVariant::fromValue(m_selectedUsageCells), selectedUsageCellsKey);
    coder.encodeObject(QVariant::fromValue(m_selectedUsageRows), selectedUsageRowsKey);
    // The usage cell keys carry the left sheet's cells; the usage grid's own are not kept.
    encodeUsageCoord(coder, currentCell(), QStringLiteral("Current"));
    encodeUsageCoord(coder, focusedCell(), QStringLiteral("Focused"));
    encodeUsageCoord(coder, clickedCell(), QStringLiteral("Clicked"));
    coder.encodeBool(m_showAssignments, showAssignmentsKey);
}

// When the base cannot read its part, this stops before touching the fields declared in this
// class. From there on, missing values get defaults instead of failing the read.
bool PLUsageViewDisplayConfig::initWithCoder(PLArchiveReader& coder)
{
    if (!PLTimelineClientDisplayConfig::initWithCoder(coder))
        return false;
    QStringList identifiers;
    for (const QVariant& column : coder.decodeArray(detailColumnsKey)) {
        // Entries that are not strings are skipped. If none is left, the lookup below falls back
        // to Work.
        if (column.metaType() == QMetaType::fromType<QString>())
            identifiers.append(column.toString());
    }
    m_detailColumns = detailColumnsForIdentifiers(identifiers);
    coder.decodeInteger(versionKey);
    m_selectedUsageCells = decodeIndexSet(coder, selectedUsageCellsKey);
    // Selected rows are kept only together with selected cells; a file with rows but no cells is
    // read as having no selection.
    m_selectedUsageRows = m_selectedUsageCells.isEmpty() ? PLIndexSet() : decodeIndexSet(coder, selectedUsageRowsKey);
    // These come after the base has read its part, so the coordinates stored under the usage keys
    // are the ones that stand.
    setCurrentCell(decodeUsageCoord(coder, QStringLiteral("Current")));
    setFocusedCell(decodeUsageCoord(coder, QStringLiteral("Focused")));
    setClickedCell(decodeUsageCoord(coder, QStringLiteral("Clicked")));
    // Files of the first version stored the switch too: a stored choice is kept whatever the version.
    m_showAssignments = coder.containsValueForKey(showAssignmentsKey) ? coder.decodeBool(showAssignmentsKey) : true;
    return true;
}

// Task usage

bool PLTaskUsageViewDisplayConfig::isCustomSort() const
{
    return isCustomSortWithIdentityColumn(QStringLiteral("PLTaskId"));
}

QStringList PLTaskUsageViewDisplayConfig::displayTypes() const
{
    // Assignments are listed beside the task types because this view shows them as rows of their
    // own below the tasks.
    return { PLTaskTypeNormal, PLTaskTypeMilestone, PLTaskTypeSummary, PLTaskTypeProjectSummary, PLAssignmentType };
}

bool PLTaskUsageViewDisplayConfig::canInsertColumnWithName(const QString& identifier) const
{
    // Only the prefix is tested, so true does not promise that a column of that name exists.
    return hasPrefixOf(identifier, gridColumnsClass()) || hasPrefixOf(identifier, PLGridAssignmentColumns::gridClass());
}

const PLGridColumnClass& PLTaskUsageViewDisplayConfig::gridColumnsClass() const
{
    return PLGridTaskUsageColumns::gridClass();
}

PLGridColumn* PLTaskUsageViewDisplayConfig::gridColumns() const
{
    // The raw pointer carries no ownership: the caller must not delete it, and must expect null
    // when there is no project.
    return project() ? project()->taskUsageColumns().get() : nullptr;
}

void PLTaskUsageViewDisplayConfig::registerArchiveClass()
{
    // Registered under the same name that archiveClassName() reports, so that the name written to
    // an archive leads back to this class on reading.
    PLArchiveClassRegistry::registerClass<PLTaskUsageViewDisplayConfig>(className());
}

// Resource usage

bool PLResourceUsageDisplayConfig::isCustomSort() const
{
    return isCustomSortWithIdentityColumn(QStringLiteral("PLResourceId"));
}

QStringList PLResourceUsageDisplayConfig::displayTypes() const
{
    // The three resource types, plus the assignments shown below each resource.
    return { PLResourceTypeWork, PLResourceTypeMaterial, PLResourceTypeCost, PLAssignmentType };
}

bool PLResourceUsageDisplayConfig::canInsertColumnWithName(const QString& identifier) const
{
    // Resource usage columns take the place of the task ones here; assignment columns are accepted
    // by both views.
    return hasPrefixOf(identifier, gridColumnsClass()) || hasPrefixOf(identifier, PLGridAssignmentColumns::gridClass());
}

const PLGridColumnClass& PLResourceUsageDisplayConfig::gridColumnsClass() const
{
    return PLGridResourceUsageColumns::gridClass();
}

PLGridColumn* PLResourceUsageDisplayConfig::gridColumns() const
{
    // As for task usage, null without a project and not owned by the caller.
    return project() ? project()->resourceUsageColumns().get() : nullptr;
}

void PLResourceUsageDisplayConfig::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLResourceUsageDisplayConfig>(className());
}
