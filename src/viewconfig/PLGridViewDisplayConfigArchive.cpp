/*
 * Saves and loads the grid configuration, and handles its header styles in bulk for resets,
 * imports and font changes. Tables are archived as lists of column identifiers and turned back
 * into descriptions through the catalogue on loading, so the catalogue must be reachable before
 * initWithCoder runs. A reset relies on initResetUndoDict having captured the old values before
 * resetOptions replaces them; undoResetOptions then reads them back under the same keys. Restoring
 * and importing copy values into the existing style objects, whereas resetting and loading put new
 * objects in their place.
 */
#include "model/project/PLApplicationValues.h"
#include "model/project/PLProject.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyleTypes.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

namespace {

// Written with each archive; loading compares the stored number only with 101, to decide about
// indents.
constexpr int64_t gridVersion = 102;

// These strings are the stored format: a changed key no longer finds the value in existing
// archives. The grid line, indent and header style keys also name the entries of the reset
// snapshot.
const QString versionKey = QStringLiteral("PLGridViewDisplayConfigObjectVersion");
const QString customTablesKey = QStringLiteral("PLDisplayConfigCustomTableNames");
const QString horizontalKey = QStringLiteral("PLDisplayConfigDrawsHorizontalTableGridLines");
const QString verticalKey = QStringLiteral("PLDisplayConfigDrawsVerticalTableGridLines");
const QString indentsKey = QStringLiteral("PLDisplayConfigShowIndents");
const QString selectedCellsKey = QStringLiteral("PLDisplayConfigSelectedCells");
const QString selectedRowsKey = QStringLiteral("PLDisplayConfigSelectedRows");
const QString selectedColsKey = QStringLiteral("PLDisplayConfigSelectedCols");
const QString headerStylesKey = QStringLiteral("PLDisplayConfigHeaderStyles");
const QString tableColumnsKey = QStringLiteral("PLDisplayConfigTableColumns");

// Each coordinate becomes two integers; "CurrentCell" gives PLDisplayConfigCurrentCellX and
// PLDisplayConfigCurrentCellY.
void encodeCoord(PLArchiveWriter& coder, const PLGridCoord& cell, const QString& name)
{
    coder.encodeInteger(cell.x, QStringLiteral("PLDisplayConfig%1X").arg(name));
    coder.encodeInteger(cell.y, QStringLiteral("PLDisplayConfig%1Y").arg(name));
}

} // namespace

// The style must not be null. Project and parent are set separately from the values taken over by
// updateValues.
std::shared_ptr<PLCellStyle> PLGridViewDisplayConfig::duplicateStyle(const std::shared_ptr<PLCellStyle>& style)
{
    auto copy = std::make_shared<PLCellStyle>();
    copy->updateValues(*style);
    copy->setProject(style->project());
    copy->setParent(style->parent());
    return copy;
}

// Holds duplicates because the live styles are changed in place; storing the same pointers would
// let later edits alter the snapshot.
QVariantMap PLGridViewDisplayConfig::stylesSnapshot(const CellStyleMap& styles)
{
    QVariantMap snapshot;
    for (auto it = styles.cbegin(); it != styles.cend(); ++it)
        snapshot.insert(it.key(), codingVariant(duplicateStyle(it.value())));
    return snapshot;
}

// Writes into the live objects, so pointers already given out by headerStyle() see the restored
// values. A theme without a usable saved style keeps its present values.
void PLGridViewDisplayConfig::restoreStyles(const CellStyleMap& styles, const QVariantMap& snapshot)
{
    for (auto it = styles.cbegin(); it != styles.cend(); ++it) {
        if (auto saved = codingObject<PLCellStyle>(snapshot.value(it.key())))
            it.value()->updateValues(*saved);
    }
}

void PLGridViewDisplayConfig::takeStyleValues(const CellStyleMap& styles, const CellStyleMap& source)
{
    // The styles stay this configuration's own objects.
    for (auto it = styles.cbegin(); it != styles.cend(); ++it) {
        if (const auto theirs = source.value(it.key()))
            it.value()->updateValues(*theirs);
    }
}

// The result is nested: theme name first, then that style's own undo values, the shape
// setFontFamilyUndoValues expects.
QVariantMap PLGridViewDisplayConfig::fontFamilyUndoValues(const CellStyleMap& styles)
{
    QVariantMap values;
    for (auto it = styles.cbegin(); it != styles.cend(); ++it)
        values.insert(it.key(), it.value()->undoValuesForChangeFontFamily());
    return values;
}

void PLGridViewDisplayConfig::setFontFamilyUndoValues(const CellStyleMap& styles, const QVariantMap& values)
{
    for (auto it = styles.cbegin(); it != styles.cend(); ++it) {
        // Without this test a theme missing from the values would be handed an empty map instead
        // of being left alone.
        if (values.contains(it.key()))
            it.value()->setUndoValuesForChangeFontFamily(values.value(it.key()).toMap());
    }
}

void PLGridViewDisplayConfig::setCurrentTheme(const QString& theme)
{
    PLContentViewDisplayConfig::setCurrentTheme(theme);
    // Styles of all themes are refreshed, not just the one that became current. as_const keeps the
    // loop from detaching the shared map.
    for (const auto& style : std::as_const(m_headerStyles))
        style->updateEffectiveBgColor();
}

void PLGridViewDisplayConfig::changeFontFamily(const QString& family)
{
    for (const auto& style : std::as_const(m_headerStyles))
        style->changeFontFamily(family);
}

QVariantMap PLGridViewDisplayConfig::undoValuesForChangeFontFamily() const
{
    return fontFamilyUndoValues(m_headerStyles);
}

void PLGridViewDisplayConfig::setUndoValuesForChangeFontFamily(const QVariantMap& values)
{
    setFontFamilyUndoValues(m_headerStyles, values);
}

// Has to run before the options are reset, while the members still hold the values to return to.
void PLGridViewDisplayConfig::initResetUndoDict()
{
    PLContentViewDisplayConfig::initResetUndoDict();
    m_resetUndoDict.insert(horizontalKey, m_drawsHorizontalTableGridLines);
    m_resetUndoDict.insert(verticalKey, m_drawsVerticalTableGridLines);
    m_resetUndoDict.insert(indentsKey, m_showIndents);
    m_resetUndoDict.insert(headerStylesKey, stylesSnapshot(m_headerStyles));
}

// Takes the interface font even when the project has its own, unlike initWithName. Tables and
// their columns are not touched here.
void PLGridViewDisplayConfig::resetOptions()
{
    PLContentViewDisplayConfig::resetOptions();
    m_drawsHorizontalTableGridLines = m_drawsVerticalTableGridLines = m_showIndents = true;
    makeDefaultHeaderStyles(interfaceFontFamily());
}

void PLGridViewDisplayConfig::undoResetOptions(const QVariantMap& snapshot)
{
    PLContentViewDisplayConfig::undoResetOptions(snapshot);
    // A key missing from the snapshot reads as false, so this set of keys must match what
    // initResetUndoDict inserts.
    m_drawsHorizontalTableGridLines = snapshot.value(horizontalKey).toBool();
    m_drawsVerticalTableGridLines = snapshot.value(verticalKey).toBool();
    m_showIndents = snapshot.value(indentsKey).toBool();
    restoreStyles(m_headerStyles, snapshot.value(headerStylesKey).toMap());
}

void PLGridViewDisplayConfig::importOptions(const PLContentViewDisplayConfig& source)
{
    PLContentViewDisplayConfig::importOptions(source);
    // A source that is not a grid configuration contributes only what the base class imports.
    const auto* grid = dynamic_cast<const PLGridViewDisplayConfig*>(&source);
    if (!grid)
        return;
    m_drawsHorizontalTableGridLines = grid->m_drawsHorizontalTableGridLines;
    m_drawsVerticalTableGridLines = grid->m_drawsVerticalTableGridLines;
    m_showIndents = grid->m_showIndents;
    takeStyleValues(m_headerStyles, grid->m_headerStyles);
}

void PLGridViewDisplayConfig::encodeWithCoder(PLArchiveWriter& coder) const
{
    PLContentViewDisplayConfig::encodeWithCoder(coder);
    coder.encodeInteger(gridVersion, versionKey);
    coder.encodeObject(QVariant(m_customTableNames), customTablesKey);
    coder.encodeBool(m_drawsHorizontalTableGridLines, horizontalKey);
    coder.encodeBool(m_drawsVerticalTableGridLines, verticalKey);
    coder.encodeBool(m_showIndents, indentsKey);
    coder.encodeObject(QVariant::fromValue(m_selectedCells), selectedCellsKey);
    coder.encodeObject(QVariant::fromValue(m_selectedRows), selectedRowsKey);
    coder.encodeObject(QVariant::fromValue(m_selectedCols), selectedColsKey);
    QVariantMap headers;
    for (auto it = m_headerStyles.cbegin(); it != m_headerStyles.cend(); ++it)
        headers.insert(it.key(), codingVariant(it.value()));
    coder.encodeObject(headers, headerStylesKey);
    encodeCoord(coder, m_currentCell, QStringLiteral("CurrentCell"));
    encodeCoord(coder, m_focusedCell, QStringLiteral("FocusedCell"));
    encodeCoord(coder, m_clickedCell, QStringLiteral("ClickedCell"));
    coder.encodeInteger(m_focusedRow, QStringLiteral("DisplayConfigFocusedRow"));
    // The map is sorted by name, so neither hash order nor table order is recorded; the order of
    // custom tables lives in m_customTableNames, and column order in each identifier list.
    QVariantMap tables;
    for (auto it = m_tableColumns.cbegin(); it != m_tableColumns.cend(); ++it) {
        QStringList identifiers;
        identifiers.reserve(it->size());
        for (const PLColumnDescriptionPtr& column : *it)
            identifiers.append(column->identifier());
        tables.insert(it.key(), identifiers);
    }
    coder.encodeObject(tables, tableColumnsKey);
}

bool PLGridViewDisplayConfig::initWithCoder(PLArchiveReader& coder)
{
    if (!PLContentViewDisplayConfig::initWithCoder(coder))
        return false;
    Silently silently(*this);
    const int64_t version = coder.decodeInteger(versionKey);
    m_customTableNames.clear();
    for (const QVariant& name : coder.decodeArray(customTablesKey)) {
        const QString table = name.toString();
        // toString() would also turn a number into text, hence the type check. Of repeated names
        // the first is kept, so each custom table is listed once.
        if (name.metaType().id() == QMetaType::QString && !table.isEmpty() && !m_customTableNames.contains(table))
            m_customTableNames.append(table);
    }
    m_drawsHorizontalTableGridLines = coder.decodeBool(horizontalKey);
    m_drawsVerticalTableGridLines = coder.decodeBool(verticalKey);
    // Indents came with version 101; older views always showed them.
    m_showIndents = version < 101 ? true : coder.decodeBool(indentsKey);
    // The selection is the grid's to set again.
    m_selectedCells.clear();
    m_selectedRows.clear();
    m_selectedCols.clear();
    m_currentCell = m_focusedCell = m_clickedCell = PLGridCoord {};
    m_focusedRow = -1;

    m_headerStyles.clear();
    const QVariantMap headers = coder.decodeDictionary(headerStylesKey);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        if (auto style = codingObject<PLCellStyle>(it.value()))
            m_headerStyles.insert(it.key(), style);
    }
    // Older views keep no header styles: every theme takes the header defaults.
    for (const QString& theme : themeNames()) {
        // Catches both an absent theme and a null entry, so each name in themeNames() is given a
        // style.
        if (m_headerStyles.value(theme))
            continue;
        const QString family
            = project() && !project()->fontFamily().isEmpty() ? project()->fontFamily() : interfaceFontFamily();
        auto style = PLCellStyle::defaultStyleForEntryType(PLHeaderStyleType, theme, family);
        style->setProject(project());
        m_headerStyles.insert(theme, style);
    }

    m_tableColumns.clear();
    const QVariantMap tables = coder.decodeDictionary(tableColumnsKey);
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        QStringList identifiers;
        // A value that is not a list yields no identifiers, and the table is then stored empty.
        for (const QVariant& identifier : it.value().toList())
            identifiers.append(identifier.toString());
        // Identifiers that the catalogue no longer has are dropped.
        m_tableColumns.insert(it.key(), descriptionsForIdentifiers(identifiers));
    }
    // Comes after the saved tables so that their layouts win; a standard table saved with no
    // columns counts as present and stays empty.
    addMissingStandardTables();
    for (const QString& table : std::as_const(m_customTableNames)) {
        // A listed custom table without saved columns still needs an entry, because the column
        // edits refuse names that m_tableColumns lacks.
        if (!m_tableColumns.contains(table))
            m_tableColumns.insert(table, {});
    }
    // Depends on the custom names read above. A custom view without any gets an empty current
    // name.
    setCurrentTableName(firstTableName());
    // Asked last, to cover the reads above; on false the members have already been overwritten, so
    // the caller must not rely on this object.
    return coder.isValid();
}
