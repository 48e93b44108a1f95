/*
 * Adds the options of the Gantt chart to the inherited timeline configuration: critical path,
 * progress, baseline and link layout. Setters register an undo step and notify, while reset,
 * import and undo arrive through overridden hooks that set the fields directly, because the base
 * class registers one step for the whole change. Each override calls the inherited method first.
 * An option that is added has to appear in all the hooks and in both archive methods, or it is
 * lost on one of these paths.
 */
#include "viewconfig/PLGanttViewDisplayConfig.h"

#include "grid/columns/PLGridTaskColumns.h"
#include "model/project/PLProject.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "styles/PLStyleTypes.h"

namespace {

// Archives from this version on hold a link layout number; lower ones hold just a flag for links
// shown or hidden.
constexpr int64_t ganttVersion = 40;

const QString versionKey = QStringLiteral("PLGanttViewDisplayConfigObjectVersion");
const QString criticalPathKey = QStringLiteral("PLDisplayConfigDrawsCriticalPath");
const QString progressKey = QStringLiteral("PLDisplayConfigDrawsProgress");
const QString baselineKey = QStringLiteral("PLDisplayConfigDrawsBaseLine");
const QString linkLayoutKey = QStringLiteral("PLDisplayConfigLinkLayoutType");
const QString drawsLinksKey = QStringLiteral("PLDisplayConfigDrawsLinks");

} // namespace

void PLGanttViewDisplayConfig::initWithName(const QString& name, PLProject* project)
{
    // The inherited part is set up first. The fields are then assigned directly, not through the
    // setters, so a new view starts without undo steps for its defaults.
    PLTimelineClientDisplayConfig::initWithName(name, project);
    m_drawsCriticalPath = false;
    m_drawsProgress = true;
    m_drawsBaseline = false;
    m_defaultLinkLayoutType = 2;
    m_linkLayoutType = 2;
}

void PLGanttViewDisplayConfig::setGanttOption(
    bool& field, bool value, void (PLGanttViewDisplayConfig::*setter)(bool), const QString& actionKey)
{
    // An unchanged value leaves neither an undo step nor a notification behind.
    if (field == value)
        return;
    // The old value is copied because field refers to the member that is about to change. The step
    // calls the public setter, which registers the opposite step in turn: switching from false to
    // true stores false, and undoing that stores true for the redo.
    const bool old = field;
    registerUndoStep(
        as<PLGanttViewDisplayConfig>([setter, old](PLGanttViewDisplayConfig& c) { (c.*setter)(old); }), actionKey);
    field = value;
    postIfNotifying(PLDisplayConfigDidChanged);
}

void PLGanttViewDisplayConfig::setDrawsCriticalPath(bool draws)
{
    setGanttOption(m_drawsCriticalPath, draws, &PLGanttViewDisplayConfig::setDrawsCriticalPath,
        QStringLiteral("PLUndoActionSetDrawCriticalPath"));
}

void PLGanttViewDisplayConfig::setDrawsProgress(bool draws)
{
    setGanttOption(m_drawsProgress, draws, &PLGanttViewDisplayConfig::setDrawsProgress,
        QStringLiteral("PLUndoActionSetDrawProgress"));
}

void PLGanttViewDisplayConfig::setDrawsBaseline(bool draws)
{
    setGanttOption(m_drawsBaseline, draws, &PLGanttViewDisplayConfig::setDrawsBaseline,
        QStringLiteral("PLUndoActionSetDrawBaseline"));
}

void PLGanttViewDisplayConfig::setLinkLayoutType(int32_t type)
{
    // Follows the same order as setGanttOption, which handles only bool fields.
    if (type == m_linkLayoutType)
        return;
    const int32_t old = m_linkLayoutType;
    registerUndoStep(as<PLGanttViewDisplayConfig>([old](PLGanttViewDisplayConfig& c) { c.setLinkLayoutType(old); }),
        QStringLiteral("PLUndoActionSetDrawLinks"));
    m_linkLayoutType = type;
    postIfNotifying(PLDisplayConfigDidChanged);
}

bool PLGanttViewDisplayConfig::isCustomSort() const
{
    return isCustomSortWithIdentityColumn(QStringLiteral("PLTaskId"));
}

QStringList PLGanttViewDisplayConfig::displayTypes() const
{
    return taskStyleTypes();
}

const PLGridColumnClass& PLGanttViewDisplayConfig::gridColumnsClass() const
{
    return PLGridTaskColumns::gridClass();
}

PLGridColumn* PLGanttViewDisplayConfig::gridColumns() const
{
    // Null without a project, so callers have to check. The pointer is a plain one and does not
    // keep the columns alive.
    return project() ? project()->taskColumns().get() : nullptr;
}

void PLGanttViewDisplayConfig::initResetUndoDict()
{
    // The inherited call has to come first, since PLContentViewDisplayConfig clears the dictionary
    // in its part and would remove keys inserted earlier.
    PLTimelineClientDisplayConfig::initResetUndoDict();
    m_resetUndoDict.insert(criticalPathKey, m_drawsCriticalPath);
    m_resetUndoDict.insert(progressKey, m_drawsProgress);
    m_resetUndoDict.insert(baselineKey, m_drawsBaseline);
    m_resetUndoDict.insert(linkLayoutKey, m_linkLayoutType);
}

void PLGanttViewDisplayConfig::resetOptions()
{
    PLTimelineClientDisplayConfig::resetOptions();
    m_drawsCriticalPath = false;
    m_drawsProgress = true;
    m_drawsBaseline = false;
    // Returns to the default of this view, not to a fixed 2: a view read from an archive older
    // than the layouts goes back to 1.
    m_linkLayoutType = m_defaultLinkLayoutType;
}

void PLGanttViewDisplayConfig::undoResetOptions(const QVariantMap& snapshot)
{
    PLTimelineClientDisplayConfig::undoResetOptions(snapshot);
    // Reads the keys that initResetUndoDict inserts. A key absent from the snapshot gives false,
    // or 0 for the layout, which hides the links.
    m_drawsCriticalPath = snapshot.value(criticalPathKey).toBool();
    m_drawsProgress = snapshot.value(progressKey).toBool();
    m_drawsBaseline = snapshot.value(baselineKey).toBool();
    m_linkLayoutType = snapshot.value(linkLayoutKey).toInt();
}

void PLGanttViewDisplayConfig::importOptions(const PLContentViewDisplayConfig& source)
{
    PLTimelineClientDisplayConfig::importOptions(source);
    // The source may be a view of another class. It then has none of these options, and the four
    // fields here keep their values.
    const auto* gantt = dynamic_cast<const PLGanttViewDisplayConfig*>(&source);
    if (!gantt)
        return;
    m_drawsCriticalPath = gantt->m_drawsCriticalPath;
    m_drawsProgress = gantt->m_drawsProgress;
    m_drawsBaseline = gantt->m_drawsBaseline;
    // The default layout is not taken over, so a later reset still follows this view's own
    // default.
    m_linkLayoutType = gantt->m_linkLayoutType;
}

void PLGanttViewDisplayConfig::encodeWithCoder(PLArchiveWriter& coder) const
{
    PLTimelineClientDisplayConfig::encodeWithCoder(coder);
    coder.encodeInteger(ganttVersion, versionKey);
    coder.encodeBool(m_drawsCriticalPath, criticalPathKey);
    coder.encodeBool(m_drawsProgress, progressKey);
    coder.encodeBool(m_drawsBaseline, baselineKey);
    // The default layout is not archived; initWithCoder derives it from the version.
    coder.encodeInt32(m_linkLayoutType, linkLayoutKey);
}

bool PLGanttViewDisplayConfig::initWithCoder(PLArchiveReader& coder)
{
    // When the inherited part fails, the Gantt fields are left untouched and the failure is passed
    // on.
    if (!PLTimelineClientDisplayConfig::initWithCoder(coder))
        return false;
    m_drawsCriticalPath = coder.decodeBool(criticalPathKey);
    m_drawsProgress = coder.decodeBool(progressKey);
    m_drawsBaseline = coder.decodeBool(baselineKey);
    if (coder.decodeInteger(versionKey) >= ganttVersion) {
        // Layouts 0, 1 and 2 pass unchanged, while -1 or 7 becomes 2.
        const int32_t layout = coder.decodeInt32(linkLayoutKey);
        // The link drawing knows three layouts; anything else is damage and shows the default.
        m_linkLayoutType = layout >= 0 && layout <= 2 ? layout : 2;
        m_defaultLinkLayoutType = 2;
    } else {
        // Before the layouts, links were only shown or hidden, in the first layout.
        m_linkLayoutType = coder.decodeBool(drawsLinksKey) ? 1 : 0;
        // A reset then brings back the layout such a view used for its links, not the newer one.
        m_defaultLinkLayoutType = 1;
    }
    // Asked after the last read, so the answer covers the Gantt values as well as the inherited
    // ones.
    return coder.isValid();
}

void PLGanttViewDisplayConfig::registerArchiveClass()
{
    // The registered name is the same one archiveClassName gives, which ties a stored record to
    // this class.
    PLArchiveClassRegistry::registerClass<PLGanttViewDisplayConfig>(className());
}
