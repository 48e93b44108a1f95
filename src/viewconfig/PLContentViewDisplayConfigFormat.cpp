/*
 * Resets, imports, undoes and archives the settings of a view. Reset and import first store the
 * present values in m_resetUndoDict, then change the fields and register an undo step with its own
 * copy of that map. undoReset puts such a map back and registers the opposite step, so undo and
 * redo run through one method. The hooks initResetUndoDict, resetOptions, importOptions and
 * undoResetOptions let subclasses carry their own options through the same path. Decoding replaces
 * unusable values by defaults and also accepts the colour layout from before themes.
 */
#include "foundation/PLArchiveDecodingContext.h"
#include "foundation/PLStringExtensions.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLProject.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLUserDefaults.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <cmath>

namespace {

// These strings are the names under which archives store the values, so a changed string no longer
// finds what older archives hold. Some of them also serve as the keys of the reset snapshot.
const QString identifierKey = QStringLiteral("PLDisplayConfigIdentifier");
const QString nameKey = QStringLiteral("PLDisplayConfigName");
const QString standardViewNameKey = QStringLiteral("PLDisplayConfigStandardViewName");
const QString themeKey = QStringLiteral("PLDisplayConfigTheme");
const QString isCustomViewKey = QStringLiteral("PLDisplayConfigIsCustomView");
const QString canHaveCustomViewKey = QStringLiteral("PLDisplayConfigCanHaveCustomView");
const QString canHaveCustomTableKey = QStringLiteral("PLDisplayConfigCanHaveCustomTable");
const QString scaleFactorKey = QStringLiteral("PLDisplayConfigScaleFactor");
const QString splitterPosKey = QStringLiteral("PLDisplayConfigSplitterPos");
const QString currentTableKey = QStringLiteral("PLDisplayConfigCurrentTableName");
const QString currentFilterKey = QStringLiteral("PLDisplayConfigCurrentFilterName");
const QString orderByKey = QStringLiteral("PLDisplayConfigOrderBy");
const QString showProjectSummaryKey = QStringLiteral("PLDisplayConfigShowProjectSummary");
const QString showDatesWithTimeKey = QStringLiteral("PLDisplayConfigShowDatesWithTime");
const QString indicateCriticalKey = QStringLiteral("PLDisplayConfigIndicateCriticalTasks");
const QString indicateOverallocatedKey = QStringLiteral("PLDisplayConfigIndicateOverallocated");
const QString formatPropsKey = QStringLiteral("PLDisplayConfigFormatProps");
const QString printInfoKey = QStringLiteral("PLDisplayConfigPrintInfo");

// The colour sets as a snapshot holds them: copies, so that later changes of the live sets stay out.
QVariantMap colorsSnapshot(const QMap<QString, PLFormatPropsPtr>& colors)
{
    QVariantMap snapshot;
    for (auto it = colors.cbegin(); it != colors.cend(); ++it) {
        // A null set is left out, so its theme is absent from the snapshot.
        if (it.value())
            snapshot.insert(it.key(), codingVariant(it.value()->copy()));
    }
    return snapshot;
}

// Copies a second time on the way back, so the live sets are never the objects a snapshot holds;
// otherwise a later colour change would reach into a stored undo step. Values that are no colour
// sets are skipped.
QMap<QString, PLFormatPropsPtr> colorsFromSnapshot(const QVariantMap& snapshot)
{
    QMap<QString, PLFormatPropsPtr> colors;
    for (auto it = snapshot.cbegin(); it != snapshot.cend(); ++it) {
        if (auto props = codingObject<PLFormatProps>(it.value()))
            colors.insert(it.key(), props->copy());
    }
    return colors;
}

} // namespace

void PLContentViewDisplayConfig::initResetUndoDict()
{
    // Clearing comes first so that nothing of an earlier snapshot survives. An override has to
    // call the inherited method before it inserts its own keys, or they are wiped here.
    m_resetUndoDict.clear();
    m_resetUndoDict.insert(scaleFactorKey, m_scaleFactor);
    m_resetUndoDict.insert(showProjectSummaryKey, m_showsProjectSummary);
    m_resetUndoDict.insert(showDatesWithTimeKey, m_showsDatesWithTime);
    m_resetUndoDict.insert(indicateCriticalKey, m_indicateCriticalTasks);
    m_resetUndoDict.insert(indicateOverallocatedKey, m_indicateOverallocatedEntries);
    m_resetUndoDict.insert(formatPropsKey, colorsSnapshot(m_colors));
}

void PLContentViewDisplayConfig::reset()
{
    // The snapshot has to be taken before the first assignment, because the undo step below needs
    // the old values.
    initResetUndoDict();
    m_scaleFactor = defaultScaleFactor();
    // The project filters again only when the summary was really shown, and the flag is already
    // false by then.
    if (m_showsProjectSummary) {
        m_showsProjectSummary = false;
        if (m_project)
            m_project->applyTaskFilter();
    }
    m_showsDatesWithTime = true;
    m_indicateCriticalTasks = false;
    m_indicateOverallocatedEntries = true;
    defaultColors();
    updateClippingGradient();
    resetOptions();
    // The step gets its own copy, because the next reset, import or undo fills m_resetUndoDict
    // anew while the step may run much later.
    const QVariantMap snapshot = m_resetUndoDict;
    registerUndoStep([snapshot](PLContentViewDisplayConfig& config) { config.undoReset(snapshot); },
        QStringLiteral("PLUndoActionResetFormats"));
    // Posted last, so a listener that reads the configuration finds all values in place.
    postIfNotifying(PLDisplayConfigDidChanged);
}

// Takes over display flags, colours and the options of the subclass, but not the zoom, the name or
// the identifier of the source.
void PLContentViewDisplayConfig::importValues(const PLContentViewDisplayConfig& source)
{
    initResetUndoDict();
    // The comparison has to happen before the assignment; afterwards both sides would be equal and
    // the filter would not run.
    const bool projectSummaryChanged = m_showsProjectSummary != source.m_showsProjectSummary;
    m_showsProjectSummary = source.m_showsProjectSummary;
    m_showsDatesWithTime = source.m_showsDatesWithTime;
    m_indicateCriticalTasks = source.m_indicateCriticalTasks;
    m_indicateOverallocatedEntries = source.m_indicateOverallocatedEntries;
    if (projectSummaryChanged && m_project)
        m_project->applyTaskFilter();
    // Copies: the source may be another view (or another project's), whose colours change on their own.
    for (const QString& theme : themeNames()) {
        // A theme for which the source has no set keeps the colours it has here.
        if (const PLFormatPropsPtr props = source.formatPropsForTheme(theme))
            m_colors.insert(theme, props->copy());
    }
    updateClippingGradient();
    importOptions(source);
    const QVariantMap snapshot = m_resetUndoDict;
    registerUndoStep([snapshot](PLContentViewDisplayConfig& config) { config.undoReset(snapshot); },
        QStringLiteral("PLUndoActionFormatChange"));
    postIfNotifying(PLDisplayConfigDidChanged);
}

void PLContentViewDisplayConfig::undoReset(const QVariantMap& snapshot)
{
    // Works in both directions. If critical tasks were marked, reset stores true and sets false;
    // undo stores false for the redo and puts true back. The present state is therefore captured
    // before any field changes.
    initResetUndoDict();
    const QVariantMap present = m_resetUndoDict;
    registerUndoStepAlways([present](PLContentViewDisplayConfig& config) { config.undoReset(present); },
        QStringLiteral("PLUndoActionSetDocumentBackgroundColor"));

    // Without a stored zoom the present one stays. The flags below have no such fallback: a
    // missing key reads as false.
    m_scaleFactor = snapshot.value(scaleFactorKey, m_scaleFactor).toDouble();
    const bool showsProjectSummary = snapshot.value(showProjectSummaryKey).toBool();
    const bool projectSummaryChanged = showsProjectSummary != m_showsProjectSummary;
    m_showsProjectSummary = showsProjectSummary;
    m_showsDatesWithTime = snapshot.value(showDatesWithTimeKey).toBool();
    m_indicateCriticalTasks = snapshot.value(indicateCriticalKey).toBool();
    m_indicateOverallocatedEntries = snapshot.value(indicateOverallocatedKey).toBool();
    // The whole map is replaced, so a theme that the snapshot lacks has no set afterwards.
    m_colors = colorsFromSnapshot(snapshot.value(formatPropsKey).toMap());
    if (projectSummaryChanged && m_project)
        m_project->applyTaskFilter();
    updateClippingGradient();
    undoResetOptions(snapshot);
    post(PLDisplayConfigDidChanged);
}

void PLContentViewDisplayConfig::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeObject(QVariant(m_identifier), identifierKey);
    coder.encodeObject(QVariant(m_name), nameKey);
    coder.encodeObject(QVariant(m_standardViewName), standardViewNameKey);
    coder.encodeObject(QVariant(m_currentTheme), themeKey);
    coder.encodeBool(m_isCustomView, isCustomViewKey);
    coder.encodeBool(m_canHaveCustomView, canHaveCustomViewKey);
    coder.encodeBool(m_canHaveCustomTable, canHaveCustomTableKey);
    coder.encodeDouble(m_scaleFactor, scaleFactorKey);
    coder.encodeDouble(m_splitterPos, splitterPosKey);
    // The name is written, but initWithCoder clears the current table instead of taking it from
    // here.
    coder.encodeObject(QVariant(m_currentTableName), currentTableKey);
    coder.encodeObject(QVariant(m_currentFilterName), currentFilterKey);
    coder.encodeObject(QVariant(m_orderByColumnNames), orderByKey);
    coder.encodeBool(m_showsProjectSummary, showProjectSummaryKey);
    coder.encodeBool(m_showsDatesWithTime, showDatesWithTimeKey);
    coder.encodeBool(m_indicateCriticalTasks, indicateCriticalKey);
    coder.encodeBool(m_indicateOverallocatedEntries, indicateOverallocatedKey);
    QVariantMap colors;
    for (auto it = m_colors.cbegin(); it != m_colors.cend(); ++it)
        colors.insert(it.key(), codingVariant(it.value()));
    coder.encodeObject(colors, formatPropsKey);
    // Without print info the key is left out of the archive altogether.
    if (m_printInfo)
        coder.encodeObject(codingVariant(m_printInfo), printInfoKey);
}

bool PLContentViewDisplayConfig::initWithCoder(PLArchiveReader& coder)
{
    // Undo and notification stay off until the fields are filled; both come back on just before
    // the gradient is updated.
    m_registerUndo = m_notify = false;
    // The project comes from the decoding context. Without a context it is null, and a missing
    // theme then becomes the light one.
    PLArchiveDecodingContext* unarchiver = PLArchiveDecodingContext::fromCoder(coder);
    m_project = unarchiver ? unarchiver->project() : nullptr;

    m_identifier = coder.decodeString(identifierKey);
    // A configuration always leaves here with an identifier. If the archive has none, each reading
    // of it makes a different one.
    if (m_identifier.isEmpty())
        m_identifier = newUUIDString();
    m_name = coder.decodeString(nameKey);
    m_standardViewName = coder.decodeString(standardViewNameKey);
    m_currentTheme = coder.decodeString(themeKey);
    // The test is for null, not for empty: a stored empty theme name stays as it is.
    if (m_currentTheme.isNull())
        m_currentTheme = m_project ? m_project->currentTheme() : PLThemeLight;
    m_savedTheme.clear();
    m_isCustomView = coder.decodeBool(isCustomViewKey);
    m_canHaveCustomView = coder.decodeBool(canHaveCustomViewKey);
    m_canHaveCustomTable = coder.decodeBool(canHaveCustomTableKey);

    // A missing or damaged zoom would make every view divide by zero: it reads as the default zoom.
    m_scaleFactor = coder.decodeDouble(scaleFactorKey);
    // Both tests are needed: NaN <= 0 is false, so the comparison alone would let NaN through.
    if (!std::isfinite(m_scaleFactor) || m_scaleFactor <= 0)
        m_scaleFactor = defaultScaleFactor();
    m_splitterPos = coder.decodeDouble(splitterPosKey);
    // Unlike the zoom, the splitter may be 0: -3 or infinity becomes 0, while 0 and 250 stay.
    if (!std::isfinite(m_splitterPos) || m_splitterPos < 0)
        m_splitterPos = 0;
    // The current table comes back with the window's state, not from here.
    m_currentTableName.clear();
    m_currentFilterName = coder.decodeString(currentFilterKey);
    m_orderByColumnNames.clear();
    for (const QVariant& item : coder.decodeArray(orderByKey)) {
        // Items of another type are dropped one by one, so a damaged item does not cost the rest
        // of the sort order.
        if (item.metaType().id() == QMetaType::QString)
            m_orderByColumnNames.append(item.toString());
    }
    m_showsProjectSummary = coder.decodeBool(showProjectSummaryKey);
    m_showsDatesWithTime = coder.decodeBool(showDatesWithTimeKey);
    m_indicateCriticalTasks = coder.decodeBool(indicateCriticalKey);
    m_indicateOverallocatedEntries = coder.decodeBool(indicateOverallocatedKey);

    m_colors.clear();
    // The presence of the key decides, not its content. An empty dictionary does not lead to the
    // legacy reading; its themes get their default colours further down.
    if (coder.containsValueForKey(formatPropsKey)) {
        const QVariantMap colors = coder.decodeDictionary(formatPropsKey);
        for (auto it = colors.cbegin(); it != colors.cend(); ++it) {
            if (auto props = codingObject<PLFormatProps>(it.value()))
                m_colors.insert(it.key(), props);
        }
    } else {
        readLegacyColors(coder);
    }
    // Every theme has a colour set, whatever the archive held.
    for (const QString& theme : themeNames()) {
        // After a legacy reading only the light set is there, so any other theme gets its defaults
        // here. Sets that were read are not touched.
        if (!m_colors.value(theme))
            m_colors.insert(theme, PLFormatProps::formatPropsWithTheme(theme));
    }
    m_printInfo = codingObject(coder.decodeObject(printInfoKey));
    m_resetUndoDict.clear();
    m_registerUndo = m_notify = true;
    updateClippingGradient();
    return true;
}

void PLContentViewDisplayConfig::readLegacyColors(PLArchiveReader& coder)
{
    // Before themes, the colours stood flat in the configuration's own record: they are the light set.
    auto light = std::make_shared<PLFormatProps>();
    light->readFromCoder(coder);
    // This has to follow the reading: a colour set and a configuration store their theme under the
    // same key, so readFromCoder may have picked up the configuration's current theme as that of
    // the set.
    light->setTheme(PLThemeLight);
    m_colors.insert(PLThemeLight, light);
}
