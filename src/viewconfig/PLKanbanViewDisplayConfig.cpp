/*
 * Holds the Kanban board's three display switches and, per theme, the header style, card style and
 * card border colour. Defaults come from makeDefaults for a new or reset configuration, and from
 * the archive or the project's standard styles when one is read. Changes of switches and colours
 * register their own undo step and then notify, while a reset is undone from a snapshot that uses
 * the same keys as the archive. The style maps must never hold null, as several methods call into
 * each style unchecked.
 */
#include "viewconfig/PLKanbanViewDisplayConfig.h"

#include "foundation/PLImage.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLProject.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLScopedSwitches.h"
#include "styles/PLStyle.h"
#include "styles/PLStyleManager.h"
#include "styles/PLStyleTypes.h"

namespace {

// These strings name the values in archives and, except for the version, also in the reset
// snapshot. Changing one makes existing archives lose that value on reading.
const QString versionKey = QStringLiteral("PLKanbanViewDisplayConfigObjectVersion");
const QString percentKey = QStringLiteral("PLDisplayConfigKanbanShowPercentCompleteMappings");
const QString notesKey = QStringLiteral("PLDisplayConfigKanbanShowNotes");
const QString resourcesKey = QStringLiteral("PLDisplayConfigKanbanShowResources");
const QString headerStylesKey = QStringLiteral("PLDisplayConfigKanbanHeaderStyles");
const QString boxStylesKey = QStringLiteral("PLDisplayConfigKanbanBoxStyles");
const QString borderColorsKey = QStringLiteral("PLDisplayConfigKanbanBoxBorderColors");
const QString formatChangeAction = QStringLiteral("PLUndoActionFormatChange");

constexpr int64_t kanbanVersion = 100;

// An opaque blue: the components are given as fractions, so 29, 155 and 246 of 255 become about
// 0.11, 0.61 and 0.96.
PLColorPtr defaultBorderColor()
{
    return PLColor::colorWithColor(QColor::fromRgbF(29 / 255.0f, 155 / 255.0f, 246 / 255.0f, 1));
}

// Gives an independent style with the same values, or null for null, so callers need not check
// first.
PLCellStylePtr clone(const PLCellStylePtr& style)
{
    if (!style)
        return nullptr;
    PLCellStylePtr copy = style->copy();
    copy->updateValues(*style);
    return copy;
}

template <class T> QVariantMap encoded(const QMap<QString, std::shared_ptr<T>>& map)
{
    QVariantMap result;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        result.insert(it.key(), codingVariant(it.value()));
    return result;
}

// Entries that do not decode to a T are dropped, so the result holds no null pointers. The style
// maps read by initWithCoder rely on this.
template <class T> QMap<QString, std::shared_ptr<T>> decoded(const QVariantMap& map)
{
    QMap<QString, std::shared_ptr<T>> result;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (auto value = codingObject<T>(*it))
            result.insert(it.key(), value);
    }
    return result;
}

// Deep copies for snapshots: later changes of the live styles must not reach them.
QVariantMap copiedStyles(const PLKanbanViewDisplayConfig::CellStyles& styles)
{
    // The layout matches that of encoded, which lets undoResetOptions read the snapshot back with
    // decoded.
    QVariantMap result;
    for (auto it = styles.cbegin(); it != styles.cend(); ++it)
        result.insert(it.key(), codingVariant(clone(it.value())));
    return result;
}

// A null colour keeps its theme as a key with an invalid variant, while a real colour is copied so
// that the snapshot does not share it.
QVariantMap copiedColors(const QMap<QString, PLColorPtr>& colors)
{
    QVariantMap result;
    for (auto it = colors.cbegin(); it != colors.cend(); ++it)
        result.insert(it.key(), it.value() ? codingVariant(it.value()->copy()) : QVariant());
    return result;
}

// Keeps the style in a PLQuietScope just while body runs; the scope ends on return, also when body
// throws.
template <class Body> void silently(PLCellStyle& style, Body body)
{
    PLQuietScope quiet(style);
    body(style);
}

} // namespace

void PLKanbanViewDisplayConfig::initWithName(const QString& name, PLProject* project)
{
    PLContentViewDisplayConfig::initWithName(name, project);
    // From here on the setters neither register undo nor notify, since filling in a new
    // configuration is no change to be undone.
    Silently silently(*this);
    setIndicateCriticalTasks(false);
    // The project's font family wins; without a project, or when its family is empty, the
    // interface font is used.
    makeDefaults(project && !project->fontFamily().isEmpty() ? project->fontFamily() : interfaceFontFamily());
}

// Puts new style objects into the maps for each known theme, replacing those already there. A
// style pointer fetched before a reset therefore no longer belongs to this configuration
// afterwards. Callers hold a Silently scope around it.
void PLKanbanViewDisplayConfig::makeDefaults(const QString& fontFamily)
{
    m_showPercentCompleteMappings = m_showNotes = m_showResources = true;
    for (const QString& theme : themeNames()) {
        PLCellStylePtr header = PLCellStyle::defaultStyleForEntryType(PLKanbanHeaderStyleType, theme, fontFamily);
        header->setProject(project());
        m_headerStyles.insert(theme, header);
        PLCellStylePtr box = PLCellStyle::defaultStyleForEntryType(PLKanbanBoxStyleType, theme, fontFamily);
        box->setProject(project());
        m_boxStyles.insert(theme, box);
        m_borderColors.insert(theme, defaultBorderColor());
    }
}

void PLKanbanViewDisplayConfig::resetOptions()
{
    Silently silently(*this);
    setIndicateCriticalTasks(false);
    makeDefaults(interfaceFontFamily());
}

// Takes the snapshot that undoResetOptions reads. It has to be taken before resetOptions, and the
// styles and colours are copied so that later edits cannot alter it.
void PLKanbanViewDisplayConfig::initResetUndoDict()
{
    PLContentViewDisplayConfig::initResetUndoDict();
    m_resetUndoDict.insert(percentKey, m_showPercentCompleteMappings);
    m_resetUndoDict.insert(notesKey, m_showNotes);
    m_resetUndoDict.insert(resourcesKey, m_showResources);
    m_resetUndoDict.insert(headerStylesKey, copiedStyles(m_headerStyles));
    m_resetUndoDict.insert(boxStylesKey, copiedStyles(m_boxStyles));
    m_resetUndoDict.insert(borderColorsKey, copiedColors(m_borderColors));
}

void PLKanbanViewDisplayConfig::undoResetOptions(const QVariantMap& snapshot)
{
    m_showPercentCompleteMappings = snapshot.value(percentKey).toBool();
    m_showNotes = snapshot.value(notesKey).toBool();
    m_showResources = snapshot.value(resourcesKey).toBool();
    const CellStyles headers = decoded<PLCellStyle>(snapshot.value(headerStylesKey).toMap());
    const CellStyles boxes = decoded<PLCellStyle>(snapshot.value(boxStylesKey).toMap());
    const QVariantMap borders = snapshot.value(borderColorsKey).toMap();
    for (const QString& theme : themeNames()) {
        // Values are written into the existing style objects instead of replacing them, so
        // pointers to the live styles stay valid. A theme missing on either side keeps its style
        // as it is.
        if (const PLCellStylePtr header = headers.value(theme); header && m_headerStyles.value(theme))
            m_headerStyles.value(theme)->updateValues(*header);
        if (const PLCellStylePtr box = boxes.value(theme); box && m_boxStyles.value(theme))
            m_boxStyles.value(theme)->updateValues(*box);
        m_borderColors.insert(theme, PLColor::colorWithColor(borders.value(theme)));
    }
}

// Shared by the three switches. The undo step calls the public setter with the old value, and that
// call registers the opposite step, which becomes the redo. For example, setShowNotes(false) on a
// true switch registers setShowNotes(true). Setting the value it already has registers nothing and
// sends no notification.
void PLKanbanViewDisplayConfig::setSwitch(bool& slot, bool value, void (PLKanbanViewDisplayConfig::*setter)(bool))
{
    if (slot == value)
        return;
    const bool old = slot;
    // The lambda captures the old value and the setter, not slot, because the step is applied to
    // the configuration it is handed.
    registerUndoStep(as<PLKanbanViewDisplayConfig>([old, setter](PLKanbanViewDisplayConfig& c) { (c.*setter)(old); }),
        formatChangeAction);
    slot = value;
    postIfNotifying(PLDisplayConfigDidChanged);
}

void PLKanbanViewDisplayConfig::setShowPercentCompleteMappings(bool show)
{
    setSwitch(m_showPercentCompleteMappings, show, &PLKanbanViewDisplayConfig::setShowPercentCompleteMappings);
}

void PLKanbanViewDisplayConfig::setShowNotes(bool show)
{
    setSwitch(m_showNotes, show, &PLKanbanViewDisplayConfig::setShowNotes);
}

void PLKanbanViewDisplayConfig::setShowResources(bool show)
{
    setSwitch(m_showResources, show, &PLKanbanViewDisplayConfig::setShowResources);
}

// A colour that is not set leaves its key out. undoBorderColor reads a missing border key as "no
// border colour for this theme".
QVariantMap PLKanbanViewDisplayConfig::borderColorRecord() const
{
    QVariantMap record;
    if (const PLColorPtr border = borderColor())
        record.insert(QStringLiteral("BorderColor"), codingVariant(border));
    const PLCellStylePtr box = boxStyle();
    if (box && box->cellColor())
        record.insert(QStringLiteral("FillColor"), codingVariant(box->cellColor()));
    return record;
}

void PLKanbanViewDisplayConfig::setBorderColor(const PLColorPtr& color)
{
    // Both colours are recorded before either changes, since one undo step has to bring back the
    // border and the fill together.
    const QVariantMap record = borderColorRecord();
    m_borderColors.insert(currentTheme(), color);
    if (const PLCellStylePtr box = boxStyle())
        silently(*box, [&color](PLCellStyle& style) { style.setCellColor(defaultFillColor(color)); });
    registerUndoStep(
        as<PLKanbanViewDisplayConfig>([record](PLKanbanViewDisplayConfig& c) { c.undoBorderColor(record); }),
        formatChangeAction);
    postIfNotifying(PLDisplayConfigDidChanged);
}

void PLKanbanViewDisplayConfig::undoBorderColor(const QVariantMap& record)
{
    // The present colours are recorded first and become the redo, which runs through this same
    // method.
    const QVariantMap current = borderColorRecord();
    const PLColorPtr border = PLColor::colorWithColor(record.value(QStringLiteral("BorderColor")));
    // Removing the entry, instead of storing null, restores the state in which the theme had no
    // border colour.
    if (border)
        m_borderColors.insert(currentTheme(), border);
    else
        m_borderColors.remove(currentTheme());
    if (const PLCellStylePtr box = boxStyle()) {
        const PLColorPtr fill = PLColor::colorWithColor(record.value(QStringLiteral("FillColor")));
        silently(*box, [&fill](PLCellStyle& style) { style.setCellColor(fill); });
    }
    registerUndoStepAlways(
        as<PLKanbanViewDisplayConfig>([current](PLKanbanViewDisplayConfig& c) { c.undoBorderColor(current); }),
        formatChangeAction);
    post(PLDisplayConfigDidChanged);
}

void PLKanbanViewDisplayConfig::setCurrentTheme(const QString& theme)
{
    // The base class switches the theme first, so the styles work out their effective background
    // with the new theme already set. Styles of all themes are refreshed, not only those of the
    // current one.
    PLContentViewDisplayConfig::setCurrentTheme(theme);
    for (const CellStyles* styles : { &m_headerStyles, &m_boxStyles }) {
        for (const PLCellStylePtr& style : *styles)
            style->updateEffectiveBgColor();
    }
}

void PLKanbanViewDisplayConfig::changeFontFamily(const QString& family)
{
    for (const CellStyles* styles : { &m_headerStyles, &m_boxStyles }) {
        for (const PLCellStylePtr& style : *styles)
            style->changeFontFamily(family);
    }
}

// The result is nested: the header or box key leads to a map by theme, and each theme to the
// values its style returned. setUndoValuesForChangeFontFamily expects exactly this shape.
QVariantMap PLKanbanViewDisplayConfig::undoValuesForChangeFontFamily() const
{
    QVariantMap values;
    const auto collect = [](const CellStyles& styles) {
        QVariantMap byTheme;
        for (auto it = styles.cbegin(); it != styles.cend(); ++it)
            byTheme.insert(it.key(), it.value()->undoValuesForChangeFontFamily());
        return byTheme;
    };
    values.insert(headerStylesKey, collect(m_headerStyles));
    values.insert(boxStylesKey, collect(m_boxStyles));
    return values;
}

void PLKanbanViewDisplayConfig::setUndoValuesForChangeFontFamily(const QVariantMap& values)
{
    const auto restore = [](const CellStyles& styles, const QVariantMap& byTheme) {
        for (auto it = styles.cbegin(); it != styles.cend(); ++it) {
            // A theme without recorded values keeps its present font instead of being given an
            // empty map.
            if (byTheme.contains(it.key()))
                it.value()->setUndoValuesForChangeFontFamily(byTheme.value(it.key()).toMap());
        }
    };
    restore(m_headerStyles, values.value(headerStylesKey).toMap());
    restore(m_boxStyles, values.value(boxStylesKey).toMap());
}

bool PLKanbanViewDisplayConfig::isCustomSort() const
{
    return isCustomSortWithIdentityColumn(QStringLiteral("PLTaskId"));
}

std::shared_ptr<PLImage> PLKanbanViewDisplayConfig::tableImageForTable(const QString&) const
{
    return PLImage::imageNamed(QStringLiteral("PLNavigationViewKanbanTemplate"));
}

// The class is registered under the same string that archiveClassName returns, so the two must
// stay equal.
void PLKanbanViewDisplayConfig::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLKanbanViewDisplayConfig>(className());
}

void PLKanbanViewDisplayConfig::encodeWithCoder(PLArchiveWriter& coder) const
{
    PLContentViewDisplayConfig::encodeWithCoder(coder);
    // The reader only checks that this number is above zero, which tells it that the three
    // switches below were written.
    coder.encodeInteger(kanbanVersion, versionKey);
    coder.encodeBool(m_showPercentCompleteMappings, percentKey);
    coder.encodeBool(m_showNotes, notesKey);
    coder.encodeBool(m_showResources, resourcesKey);
    coder.encodeObject(encoded(m_headerStyles), headerStylesKey);
    coder.encodeObject(encoded(m_boxStyles), boxStylesKey);
    coder.encodeObject(encoded(m_borderColors), borderColorsKey);
}

// Hands out a style of its own in every case: a clone of the project's standard style, so that
// editing it leaves the standard one alone, or else new defaults for the type. The result is never
// null, which readStyles needs when it fills the maps.
PLCellStylePtr PLKanbanViewDisplayConfig::standardCellStyle(const QString& type, const QString& theme) const
{
    PLCellStylePtr style;
    const auto& manager = project() ? project()->styleManager() : nullptr;
    if (const PLStylePtr standard = manager ? manager->standardStyleWithName(type, theme) : nullptr)
        style = clone(standard->cellStyle());
    // A read document no longer keeps these types among its standard styles.
    if (!style) {
        const QString family
            = project() && !project()->fontFamily().isEmpty() ? project()->fontFamily() : interfaceFontFamily();
        style = PLCellStyle::defaultStyleForEntryType(type, theme, family);
    }
    // The style stands alone in this configuration, so it is detached from any parent the cloned
    // style had and tied to this project.
    style->setParent(nullptr);
    style->setProject(project());
    return style;
}

bool PLKanbanViewDisplayConfig::initWithCoder(PLArchiveReader& coder)
{
    if (!PLContentViewDisplayConfig::initWithCoder(coder))
        return false;
    Silently silently(*this);
    // With the written version of 100 the stored switches are read. Without a positive version all
    // three are turned on, as in a new configuration.
    if (coder.decodeInteger(versionKey) > 0) {
        m_showPercentCompleteMappings = coder.decodeBool(percentKey);
        m_showNotes = coder.decodeBool(notesKey);
        m_showResources = coder.decodeBool(resourcesKey);
    } else {
        setIndicateCriticalTasks(false);
        m_showPercentCompleteMappings = m_showNotes = m_showResources = true;
    }
    // Headers and boxes are decided separately: a key that is present is decoded, a missing one is
    // filled from the standard styles for each known theme. Decoded styles still need their
    // project, which is set for both cases at the end.
    const auto readStyles = [&](const QString& key, const QString& type) {
        CellStyles styles;
        if (coder.containsValueForKey(key)) {
            styles = decoded<PLCellStyle>(coder.decodeDictionary(key));
        } else {
            for (const QString& theme : themeNames())
                styles.insert(theme, standardCellStyle(type, theme));
        }
        for (const PLCellStylePtr& style : std::as_const(styles))
            style->setProject(project());
        return styles;
    };
    m_headerStyles = readStyles(headerStylesKey, PLKanbanHeaderStyleType);
    m_boxStyles = readStyles(boxStylesKey, PLKanbanBoxStyleType);
    if (coder.containsValueForKey(borderColorsKey)) {
        // Colours may come back in the system's own archived form.
        const QVariantMap colors = coder.decodeDictionary(borderColorsKey);
        m_borderColors.clear();
        for (auto it = colors.cbegin(); it != colors.cend(); ++it)
            m_borderColors.insert(it.key(), PLColor::colorWithColor(*it));
    } else {
        // An archive without border colours gets them from the card fills, so the box styles must
        // have been read by now. A card without a fill gets a null border colour under its theme.
        for (auto it = m_boxStyles.cbegin(); it != m_boxStyles.cend(); ++it) {
            const PLColorPtr fill = it.value()->cellColor();
            m_borderColors.insert(it.key(), fill ? PLColor::colorWithColor(fill->color()) : nullptr);
        }
    }
    return true;
}
