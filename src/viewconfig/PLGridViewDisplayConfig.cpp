/*
 * Keeps an ordered list of column descriptions per table name and turns edits of those lists, and
 * of three display flags, into undoable, announced changes. Identifiers are resolved through the
 * catalogue that a subclass returns from gridColumns(), so that catalogue must be reachable when
 * initWithName fills the standard tables. The public column edits change m_tableColumns, register
 * an inverse step aimed at an undo... method, and post only if notify() allows it. The undo...
 * methods apply the opposite change, register their own inverse with registerUndoStepAlways and
 * post without asking notify(), so undo and redo keep alternating between them.
 */
#include "viewconfig/PLGridViewDisplayConfig.h"

#include "foundation/PLImage.h"
#include "grid/columns/PLGridColumn.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyleTypes.h"

PLGridViewDisplayConfig::PLGridViewDisplayConfig() = default;

PLGridViewDisplayConfig::~PLGridViewDisplayConfig()
{
    // Registration goes off while the members still exist; they and the base class are torn down
    // only after this body.
    setRegisterUndo(false);
}

void PLGridViewDisplayConfig::initWithName(const QString& name, PLProject* project)
{
    PLContentViewDisplayConfig::initWithName(name, project);
    // The guard lives until the function returns, so it also spans the setCurrentTableName call at
    // the end.
    Silently silently(*this);
    setCanHaveCustomTable(true);
    m_drawsHorizontalTableGridLines = m_drawsVerticalTableGridLines = m_showIndents = true;
    m_customTableNames.clear();
    // Must be empty before addMissingStandardTables, which fills in only absent names; a leftover
    // table would keep its old columns.
    m_tableColumns.clear();
    m_selectedCells.clear();
    m_selectedRows.clear();
    m_selectedCols.clear();
    m_currentCell = m_focusedCell = m_clickedCell = PLGridCoord {};
    m_focusedRow = -1;
    makeDefaultHeaderStyles(
        project && !project->fontFamily().isEmpty() ? project->fontFamily() : interfaceFontFamily());
    addMissingStandardTables();
    const QString first = firstTableName();
    if (!first.isEmpty())
        setCurrentTableName(first);
}

// Builds new style objects instead of changing the present ones, so a pointer taken earlier from
// headerStyle() no longer refers to the style in use.
void PLGridViewDisplayConfig::makeDefaultHeaderStyles(const QString& fontFamily)
{
    m_headerStyles.clear();
    for (const QString& theme : themeNames()) {
        auto style = PLCellStyle::defaultStyleForEntryType(PLHeaderStyleType, theme, fontFamily);
        style->setProject(project());
        m_headerStyles.insert(theme, style);
    }
}

const PLGridColumnClass& PLGridViewDisplayConfig::gridColumnsClass() const
{
    return PLGridColumn::gridClass();
}

PLColumnDescriptionPtr PLGridViewDisplayConfig::columnDescriptionForColumnWithName(const QString& identifier) const
{
    // gridColumns() is virtual and null in this class, so no identifier resolves until a subclass
    // supplies a catalogue.
    PLGridColumn* catalogue = gridColumns();
    return catalogue ? catalogue->columnWithIdentifier(identifier) : nullptr;
}

QStringList PLGridViewDisplayConfig::standardTableNames() const
{
    return gridColumnsClass().tables();
}

QStringList PLGridViewDisplayConfig::standardColumnNamesForTableWithName(const QString& table) const
{
    return gridColumnsClass().columnNamesForTable(table);
}

QStringList PLGridViewDisplayConfig::defaultCustomTableColumnNames() const
{
    return gridColumnsClass().defaultCustomTableColumnNames();
}

// Unresolved identifiers are left out, not stored as null, because the searches by identifier
// dereference each entry. The result can be shorter than the input: three identifiers of which one
// is unknown give two columns, in the same order.
QList<PLColumnDescriptionPtr> PLGridViewDisplayConfig::descriptionsForIdentifiers(const QStringList& identifiers) const
{
    QList<PLColumnDescriptionPtr> columns;
    columns.reserve(identifiers.size());
    for (const QString& identifier : identifiers) {
        if (PLColumnDescriptionPtr column = columnDescriptionForColumnWithName(identifier))
            columns.append(column);
    }
    return columns;
}

QString PLGridViewDisplayConfig::firstTableName() const
{
    const QStringList tables = isCustomView() ? m_customTableNames : standardTableNames();
    return tables.isEmpty() ? QString() : tables.constFirst();
}

// Presence of the name decides, not the number of columns: a standard table that the user has
// emptied keeps its empty list. For the same reason, a table filled while the catalogue was null
// stays empty on later calls.
void PLGridViewDisplayConfig::addMissingStandardTables()
{
    for (const QString& table : standardTableNames()) {
        if (!m_tableColumns.contains(table))
            m_tableColumns.insert(table, descriptionsForIdentifiers(standardColumnNamesForTableWithName(table)));
    }
}

QList<PLColumnDescriptionPtr> PLGridViewDisplayConfig::columnsForTableWithName(const QString& table) const
{
    return m_tableColumns.value(table);
}

bool PLGridViewDisplayConfig::tableWithNameContainsColumnWithName(const QString& table, const QString& identifier) const
{
    const auto found = m_tableColumns.constFind(table);
    if (found == m_tableColumns.constEnd())
        return false;
    return std::any_of(found->cbegin(), found->cend(),
        [&identifier](const PLColumnDescriptionPtr& column) { return column->identifier() == identifier; });
}

bool PLGridViewDisplayConfig::currentTableContainsColumnWithName(const QString& identifier) const
{
    return tableWithNameContainsColumnWithName(currentTableName(), identifier);
}

bool PLGridViewDisplayConfig::canInsertColumnWithName(const QString& identifier) const
{
    const QString prefix = gridColumnsClass().columnPrefix();
    // Any string starts with an empty prefix, so without the first test a catalogue class that has
    // no prefix would accept every column.
    return !prefix.isEmpty() && identifier.startsWith(prefix);
}

QString PLGridViewDisplayConfig::localizedNameForTableWithName(const QString& name) const
{
    return PLLocalizedString(QStringLiteral("PLViewsStrings"), name);
}

std::shared_ptr<PLImage> PLGridViewDisplayConfig::tableImageForTable(const QString& name) const
{
    return PLImage::imageNamed(m_customTableNames.contains(name) ? QStringLiteral("PLNavigationViewCustomTemplate")
                                                                 : QStringLiteral("PLNavigationViewTableTemplate"));
}

// `setter` is the public setter of the same flag, so undoing comes back through this function and
// registers the redo. Changing true to false registers setter(true); running that finds false,
// registers setter(false) and restores true. Setting the present value again leaves no undo step
// and posts nothing.
void PLGridViewDisplayConfig::setTableBool(
    bool& flag, bool value, void (PLGridViewDisplayConfig::*setter)(bool), const QString& actionKey)
{
    if (flag == value)
        return;
    // Copied because `flag` refers to the live member, which is overwritten before the undo step
    // can run.
    const bool old = flag;
    registerUndoStep(
        as<PLGridViewDisplayConfig>([setter, old](PLGridViewDisplayConfig& c) { (c.*setter)(old); }), actionKey);
    flag = value;
    postIfNotifying(PLDisplayConfigDidChanged);
}

void PLGridViewDisplayConfig::setDrawsHorizontalTableGridLines(bool draws)
{
    setTableBool(m_drawsHorizontalTableGridLines, draws, &PLGridViewDisplayConfig::setDrawsHorizontalTableGridLines,
        QStringLiteral("PLUndoActionSetLeftDrawHorizontalGridLines"));
}

void PLGridViewDisplayConfig::setDrawsVerticalTableGridLines(bool draws)
{
    setTableBool(m_drawsVerticalTableGridLines, draws, &PLGridViewDisplayConfig::setDrawsVerticalTableGridLines,
        QStringLiteral("PLUndoActionSetLeftViewDrawVerticalGridLines"));
}

void PLGridViewDisplayConfig::setShowIndents(bool show)
{
    setTableBool(m_showIndents, show, &PLGridViewDisplayConfig::setShowIndents,
        QStringLiteral("PLUndoActionSetLeftViewShowIndents"));
}

// A null column or an empty action leaves its key out of the info, so receivers must test for the
// key: removals send no column, and moves send no action.
void PLGridViewDisplayConfig::postColumnChange(
    const QString& name, const PLColumnDescriptionPtr& column, const QString& action) const
{
    QVariantMap info;
    if (column)
        info.insert(PLColumnDescriptionKey, codingVariant(column));
    if (!action.isEmpty())
        info.insert(PLActionKey, action);
    post(name, info);
}

// operator[] would create an entry for an unknown table, and the list accepts only 0 to its size,
// so callers check both before coming here.
void PLGridViewDisplayConfig::insertColumn(const PLColumnDescriptionPtr& column, int64_t index, const QString& table)
{
    m_tableColumns[table].insert(qsizetype(index), column);
}

void PLGridViewDisplayConfig::addColumn(const PLColumnDescriptionPtr& column)
{
    if (!column)
        return;
    // If the current table is unknown, value() gives an empty list and index 0, and the overload
    // then refuses because it finds no such table.
    addColumn(column, m_tableColumns.value(currentTableName()).size(), currentTableName());
}

// An index equal to the count appends. The undo step holds the identifier and not the index, so it
// still finds the column after other columns have shifted.
bool PLGridViewDisplayConfig::addColumn(const PLColumnDescriptionPtr& column, int64_t index, const QString& table)
{
    const auto found = m_tableColumns.constFind(table);
    if (!column || found == m_tableColumns.constEnd() || index < 0 || index > found->size())
        return false;
    // Inserting may detach the hash and leave `found` invalid, so the iterator is not used after
    // this.
    insertColumn(column, index, table);
    const QString identifier = column->identifier();
    registerUndoStep(as<PLGridViewDisplayConfig>([identifier, table](PLGridViewDisplayConfig& c) {
        c.undoRemoveColumnWithName(identifier, table);
    }),
        QStringLiteral("PLUndoActionShowColumn"));
    if (notify())
        postColumnChange(PLNumberOfColumnsDidChange, column, QStringLiteral("add"));
    return true;
}

bool PLGridViewDisplayConfig::hideColumnWithName(const QString& identifier, const QString& table)
{
    const auto found = m_tableColumns.find(table);
    if (found == m_tableColumns.end())
        return false;
    for (qsizetype index = found->size() - 1; index >= 0; --index) {
        // A copy, not a reference: the undo step needs the description after removeAt has dropped
        // the list's entry.
        const PLColumnDescriptionPtr column = found->at(index);
        if (column->identifier() != identifier)
            continue;
        // The index is the position before removal, which is where undo has to insert. Hiding B in
        // A, B, C records 1 and leaves A, C; inserting at 1 gives A, B, C again.
        registerUndoStep(as<PLGridViewDisplayConfig>([column, index, table](PLGridViewDisplayConfig& c) {
            c.undoAddColumn(column, index, table);
        }),
            QStringLiteral("PLUndoActionHideColumn"));
        found->removeAt(index);
        if (notify())
            postColumnChange(PLNumberOfColumnsDidChange, nullptr, QStringLiteral("delete"));
        return true;
    }
    return false;
}

// `to` is applied after the column has been taken out, so it must stay below the count and
// swapping the two indexes is an exact inverse. In A, B, C, D a move from 0 to 2 takes A and
// inserts it at 2 of B, C, D, giving B, C, A, D; moving from 2 to 0 restores the order.
bool PLGridViewDisplayConfig::moveColumnAtIndex(int64_t from, int64_t to, const QString& table)
{
    const auto found = m_tableColumns.find(table);
    if (found == m_tableColumns.end() || from < 0 || from >= found->size() || to < 0 || to >= found->size())
        return false;
    registerUndoStep(as<PLGridViewDisplayConfig>(
                         [from, to, table](PLGridViewDisplayConfig& c) { c.undoMoveColumnAtIndex(to, from, table); }),
        QStringLiteral("PLUndoActionMoveColumn"));
    const PLColumnDescriptionPtr column = found->takeAt(qsizetype(from));
    found->insert(qsizetype(to), column);
    if (notify())
        postColumnChange(PLOrderOfColumnsDidChange, column, QString());
    return true;
}

void PLGridViewDisplayConfig::setColumns(const QList<PLColumnDescriptionPtr>& columns, const QString& table)
{
    // Read before the list is replaced, since the undo step has to carry the previous columns.
    const QList<PLColumnDescriptionPtr> old = m_tableColumns.value(table);
    const auto found = m_tableColumns.find(table);
    // find() is used so that an unknown name does not create a table. The new list is stored
    // unchecked and must hold no null entries, as the searches by identifier dereference them.
    if (found != m_tableColumns.end())
        *found = columns;
    registerUndoStep(
        as<PLGridViewDisplayConfig>([old, table](PLGridViewDisplayConfig& c) { c.undoSetColumns(old, table); }),
        QStringLiteral("PLUndoActionChangeColumns"));
    if (notify())
        postColumnChange(PLNumberOfColumnsDidChange, nullptr, QString());
}

// Repeats the checks of addColumn because the table can have changed since the step was
// registered. When they fail, no inverse is registered either, so there is nothing to redo.
void PLGridViewDisplayConfig::undoAddColumn(const PLColumnDescriptionPtr& column, int64_t index, const QString& table)
{
    const auto found = m_tableColumns.constFind(table);
    if (!column || found == m_tableColumns.constEnd() || index < 0 || index > found->size())
        return;
    const QString identifier = column->identifier();
    registerUndoStepAlways(as<PLGridViewDisplayConfig>([identifier, table](PLGridViewDisplayConfig& c) {
        c.undoRemoveColumnWithName(identifier, table);
    }),
        QStringLiteral("PLUndoActionShowColumn"));
    insertColumn(column, index, table);
    postColumnChange(PLNumberOfColumnsDidChange, column, QStringLiteral("add"));
}

// Searches from the end as hideColumnWithName does, and records the index it found, so
// undoAddColumn can put the column back in the same place.
void PLGridViewDisplayConfig::undoRemoveColumnWithName(const QString& identifier, const QString& table)
{
    const auto found = m_tableColumns.find(table);
    if (found == m_tableColumns.end())
        return;
    for (qsizetype index = found->size() - 1; index >= 0; --index) {
        const PLColumnDescriptionPtr column = found->at(index);
        if (column->identifier() != identifier)
            continue;
        registerUndoStepAlways(as<PLGridViewDisplayConfig>([column, index, table](PLGridViewDisplayConfig& c) {
            c.undoAddColumn(column, index, table);
        }),
            QStringLiteral("PLUndoActionHideColumn"));
        found->removeAt(index);
        postColumnChange(PLNumberOfColumnsDidChange, nullptr, QStringLiteral("delete"));
        return;
    }
}

// Registers itself with the indexes swapped; running it twice in succession returns the column to
// its starting position.
void PLGridViewDisplayConfig::undoMoveColumnAtIndex(int64_t from, int64_t to, const QString& table)
{
    const auto found = m_tableColumns.find(table);
    if (found == m_tableColumns.end() || from < 0 || from >= found->size() || to < 0 || to >= found->size())
        return;
    registerUndoStepAlways(as<PLGridViewDisplayConfig>([from, to, table](PLGridViewDisplayConfig& c) {
        c.undoMoveColumnAtIndex(to, from, table);
    }),
        QStringLiteral("PLUndoActionMoveColumn"));
    const PLColumnDescriptionPtr column = found->takeAt(qsizetype(from));
    found->insert(qsizetype(to), column);
    postColumnChange(PLOrderOfColumnsDidChange, column, QString());
}

void PLGridViewDisplayConfig::undoSetColumns(const QList<PLColumnDescriptionPtr>& columns, const QString& table)
{
    // The present list becomes the argument of the next undoSetColumns, so each run exchanges the
    // two lists.
    const QList<PLColumnDescriptionPtr> current = m_tableColumns.value(table);
    registerUndoStepAlways(
        as<PLGridViewDisplayConfig>([current, table](PLGridViewDisplayConfig& c) { c.undoSetColumns(current, table); }),
        QStringLiteral("PLUndoActionChangeColumns"));
    const auto found = m_tableColumns.find(table);
    if (found != m_tableColumns.end())
        *found = columns;
    postColumnChange(PLNumberOfColumnsDidChange, nullptr, QString());
}
