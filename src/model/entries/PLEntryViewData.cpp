/*
 * Keeps an entry's display data per view in nested dictionaries: row heights go by view and table,
 * cell styles by view, table and column. The style and height setters can register an undo step
 * that calls back with the former values, and can post a notification. When a view, table or
 * column is removed, the willRemove method has to run first, since it copies values into an undo
 * record before didRemove drops them; didAdd puts a record back. View, table and column records
 * nest their values differently, so a record only fits the didAdd method of its own kind.
 */
#include "model/entries/PLEntry.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "styles/PLCellStyle.h"
#include "styles/PLStyle.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QStringList>

namespace {

const QString PLUndoActionChangeHeightOfRow = QStringLiteral("PLUndoActionChangeHeightOfRow");
const QString PLUndoActionChangeEntryStyle = QStringLiteral("PLUndoActionChangeEntryStyle");

/// dictionary[outer][inner]; an invalid value when either level is missing.
QVariant nestedValue(const QVariantMap& dictionary, const QString& outer, const QString& inner)
{
    const auto it = dictionary.constFind(outer);
    if (it == dictionary.constEnd())
        return {};
    // A missing inner key gives an invalid variant too, which the height getters turn into 0.
    return it->toMap().value(inner);
}

/// Stores value at dictionary[outer][inner], creating the inner dictionary; an invalid value removes the
/// inner key and then an inner dictionary that became empty.
void setNestedValue(QVariantMap& dictionary, const QString& outer, const QString& inner, const QVariant& value)
{
    // This is a copy, empty when the outer key is missing, so the change only takes effect through
    // the write-back below. Removing from a missing outer key leaves the dictionary as it was.
    QVariantMap innerMap = dictionary.value(outer).toMap();
    if (value.isValid())
        innerMap.insert(inner, value);
    else
        innerMap.remove(inner);
    if (innerMap.isEmpty())
        dictionary.remove(outer);
    else
        dictionary.insert(outer, innerMap);
}

/// Moves the value under oldKey to newKey; nothing when oldKey is absent.
void moveKey(QVariantMap& dictionary, const QString& oldKey, const QString& newKey)
{
    const auto it = dictionary.constFind(oldKey);
    if (it == dictionary.constEnd())
        return;
    // The value is copied out first because the removal invalidates the iterator. A value already
    // stored under newKey is overwritten.
    const QVariant value = *it;
    dictionary.remove(oldKey);
    dictionary.insert(newKey, value);
}

// Copies one value between dictionaries under a different key, and leaves the record alone when
// the source lacks it. The willRemove methods use it from member to undo record, the didAdd
// methods in the opposite direction.
void insertIfPresent(QVariantMap& record, const QString& key, const QVariantMap& source, const QString& sourceKey)
{
    const auto it = source.constFind(sourceKey);
    if (it != source.constEnd())
        record.insert(key, *it);
}

/// Stores value at dictionary[view][table][column], creating the two inner dictionaries when missing.
void addValue(
    QVariantMap& dictionary, const QString& view, const QString& table, const QString& column, const QVariant& value)
{
    // Both inner maps are copies, so they are written back from the inside out; other tables and
    // columns already stored there survive.
    QVariantMap tables = dictionary.value(view).toMap();
    QVariantMap columns = tables.value(table).toMap();
    columns.insert(column, value);
    tables.insert(table, columns);
    dictionary.insert(view, tables);
}

} // namespace

// Styles per view

void PLEntry::setCustomStyleName(const QString& name, const QString& forView, bool notify, bool registerUndo)
{
    // Read before the change, so that the undo step can restore it.
    const QVariant previous = m_customStyles.value(forView);
    // Trimming only decides whether the name is blank; a blank name removes the view's key, so
    // that the view falls back to the configured style.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        m_customStyles.remove(forView);
    else
        m_customStyles.insert(forView, name);
    if (registerUndo) {
        const QString previousName = previous.toString();
        // The captures are copies because the step runs after the parameters are gone. With no
        // earlier style previousName is empty, so undoing removes the key again. The replayed call
        // registers its own inverse, which provides redo.
        registerUndoStep(
            [previousName, forView](PLEntry& entry) { entry.setCustomStyleName(previousName, forView, true, true); },
            PLUndoActionChangeEntryStyle);
    }
    if (notify)
        postEntryNotification(PLEntryStyleDidChange);
}

void PLEntry::didRemoveCustomStyle(const QString& styleName)
{
    // Keys are gathered first because removing from the map during the walk would invalidate the
    // iterator.
    QStringList views;
    for (auto it = m_customStyles.constBegin(); it != m_customStyles.constEnd(); ++it) {
        if (it->toString() == styleName)
            views.append(it.key());
    }
    for (const QString& view : views)
        m_customStyles.remove(view);
}

// The entry's own style for the view wins over the one the configuration gives for its entry type.
// The table plays no part: a custom style holds for the whole view.
QString PLEntry::styleNameForView(
    const QString& view, const QString& table, const PLContentViewDisplayConfig& config) const
{
    (void)table;
    const QString custom = customStyleNameForView(view);
    return custom.isEmpty() ? config.displayTypeForEntryType(entryTypeString()) : custom;
}

bool PLEntry::acceptStyleDrop(const PLStyle* style) const
{
    const PLContentViewDisplayConfig* config = m_project ? m_project->currentConfig() : nullptr;
    if (!style || !config)
        return false;
    // Dropping the style already in effect is refused, whether it comes from the entry itself or
    // from the configuration's default.
    return styleNameForView(config->name(), config->currentTableName(), *config) != style->key();
}

// Row heights

int64_t PLEntry::rowHeightForTable(const QString& table, const QString& inView) const
{
    // A height of 0 means that none is stored, because the setters remove the key instead of
    // storing 0.
    return nestedValue(m_rowHeights, inView, table).toLongLong();
}

int64_t PLEntry::customRowHeightForTable(const QString& table, const QString& inView) const
{
    return nestedValue(m_customRowHeights, inView, table).toLongLong();
}

void PLEntry::setRowHeight(
    int64_t height, const QString& forTable, const QString& inView, bool notify, bool registerUndo)
{
    const int64_t previous = rowHeightForTable(forTable, inView);
    // Height 0 becomes an invalid variant, which removes the table's key and also the view's key
    // once no other table has a height there.
    setNestedValue(m_rowHeights, inView, forTable, height != 0 ? QVariant::fromValue<qint64>(height) : QVariant());
    if (registerUndo) {
        registerUndoStep([previous, forTable, inView](
                             PLEntry& entry) { entry.setRowHeight(previous, forTable, inView, true, true); },
            PLUndoActionChangeHeightOfRow);
    }
    if (notify)
        postEntryNotification(PLTableRowHeightDidChanged);
}

// Sets the custom height and clears the plain row height of the same table. With plain 20 and no
// custom height, setting 35 leaves custom 35 and plain 0, and undo brings back custom 0 and plain
// 20.
void PLEntry::setCustomRowHeight(
    int64_t height, const QString& forTable, const QString& inView, bool notify, bool registerUndo)
{
    // Both heights are read before the next call clears the plain one, as the undo step needs the
    // pair.
    const int64_t previousCustom = customRowHeightForTable(forTable, inView);
    const int64_t previousRow = rowHeightForTable(forTable, inView);
    // Runs silently, so the whole change makes one undo step and at most one notification.
    setRowHeight(0, forTable, inView, false, false);
    setNestedValue(
        m_customRowHeights, inView, forTable, height != 0 ? QVariant::fromValue<qint64>(height) : QVariant());
    if (registerUndo) {
        registerUndoStep(
            [previousCustom, previousRow, forTable, inView](
                PLEntry& entry) { entry.undoCustomRowHeight(previousCustom, previousRow, forTable, inView); },
            PLUndoActionChangeHeightOfRow);
    }
    if (notify)
        postEntryNotification(PLTableRowHeightDidChanged);
}

// Restores both heights together and registers itself with the pair it replaces, so undo and redo
// alternate through this one method. Undoing the 35 above writes custom 0 and plain 20, and
// registers custom 35 and plain 0.
void PLEntry::undoCustomRowHeight(
    int64_t customHeight, int64_t rowHeight, const QString& forTable, const QString& inView)
{
    // The present pair has to be read before either write, or redo would restore the values just
    // written.
    const int64_t presentCustom = customRowHeightForTable(forTable, inView);
    const int64_t presentRow = rowHeightForTable(forTable, inView);
    setNestedValue(m_customRowHeights, inView, forTable,
        customHeight != 0 ? QVariant::fromValue<qint64>(customHeight) : QVariant());
    setRowHeight(rowHeight, forTable, inView, false, false);
    registerUndoStep([presentCustom, presentRow, forTable, inView](
                         PLEntry& entry) { entry.undoCustomRowHeight(presentCustom, presentRow, forTable, inView); });
    postEntryNotification(PLTableRowHeightDidChanged);
}

// Custom views

void PLEntry::willRemoveCustomView(const QString& view, QList<PLEntryUndoRecord>& entryArray)
{
    // Holds the view's whole inner value for each kind of data, without the view name;
    // didAddCustomView supplies that name again.
    QVariantMap values;
    insertIfPresent(values, PLEntryUndoCustomStyle, m_customStyles, view);
    insertIfPresent(values, PLEntryUndoCellStyles, m_cellStyles, view);
    insertIfPresent(values, PLEntryUndoBarStyle, m_barStyles, view);
    insertIfPresent(values, PLEntryUndoBoxStyle, m_boxStyles, view);
    insertIfPresent(values, PLEntryUndoRowHeights, m_rowHeights, view);
    // An entry with nothing stored for the view adds no record. shared_from_this needs the entry
    // to be owned by a shared_ptr already, here and in the other methods that append records.
    if (!values.isEmpty())
        entryArray.append(PLEntryUndoRecord { shared_from_this(), values });
}

void PLEntry::didRemoveCustomView(const QString& view)
{
    m_customStyles.remove(view);
    m_cellStyles.remove(view);
    m_barStyles.remove(view);
    m_boxStyles.remove(view);
    m_rowHeights.remove(view);
}

// Puts back what willRemoveCustomView recorded, under the given view name. Kinds missing from the
// record leave the entry's dictionaries untouched.
void PLEntry::didAddCustomView(const QString& view, const QVariantMap& undoDictionary)
{
    insertIfPresent(m_customStyles, view, undoDictionary, PLEntryUndoCustomStyle);
    insertIfPresent(m_cellStyles, view, undoDictionary, PLEntryUndoCellStyles);
    insertIfPresent(m_barStyles, view, undoDictionary, PLEntryUndoBarStyle);
    insertIfPresent(m_boxStyles, view, undoDictionary, PLEntryUndoBoxStyle);
    insertIfPresent(m_rowHeights, view, undoDictionary, PLEntryUndoRowHeights);
}

// Only the outer key changes; the tables and columns nested below move along with it unchanged.
void PLEntry::didRenameCustomView(const QString& view, const QString& newName)
{
    moveKey(m_customStyles, view, newName);
    moveKey(m_cellStyles, view, newName);
    moveKey(m_barStyles, view, newName);
    moveKey(m_boxStyles, view, newName);
    moveKey(m_rowHeights, view, newName);
}

// Custom tables

void PLEntry::willRemoveCustomTable(const QString& table, const QString& ofView, QList<PLEntryUndoRecord>& entryArray)
{
    QVariantMap values;
    // For a table the record holds the level below it: the map of columns to styles for cells, and
    // the single height for rows. Neither the view nor the table name is stored, so
    // didAddCustomTable must be given both.
    const QVariant cells = nestedValue(m_cellStyles, ofView, table);
    if (cells.isValid())
        values.insert(PLEntryUndoCellStyles, cells);
    const QVariant heights = nestedValue(m_rowHeights, ofView, table);
    if (heights.isValid())
        values.insert(PLEntryUndoRowHeights, heights);
    if (!values.isEmpty())
        entryArray.append(PLEntryUndoRecord { shared_from_this(), values });
}

void PLEntry::didRemoveCustomTable(const QString& table, const QString& ofView)
{
    // The invalid variant removes the table and also drops the view's key when this was its last
    // table.
    setNestedValue(m_cellStyles, ofView, table, QVariant());
    setNestedValue(m_rowHeights, ofView, table, QVariant());
}

void PLEntry::didAddCustomTable(const QString& table, const QString& ofView, const QVariantMap& undoDictionary)
{
    const QVariant cells = undoDictionary.value(PLEntryUndoCellStyles);
    // Without this check an invalid variant would reach setNestedValue and delete the table's
    // present styles.
    if (cells.isValid())
        setNestedValue(m_cellStyles, ofView, table, cells);
    const QVariant heights = undoDictionary.value(PLEntryUndoRowHeights);
    if (heights.isValid())
        setNestedValue(m_rowHeights, ofView, table, heights);
}

void PLEntry::didRenameCustomTable(const QString& table, const QString& newName, const QString& ofView)
{
    for (QVariantMap* dictionary : { &m_cellStyles, &m_rowHeights }) {
        auto it = dictionary->find(ofView);
        if (it == dictionary->end())
            continue;
        // toMap gives a copy, so the renamed map is assigned back through the iterator. If the
        // table is absent, moveKey does nothing and the same content is stored again.
        QVariantMap tables = it->toMap();
        moveKey(tables, table, newName);
        *it = tables;
    }
}

// Custom columns

void PLEntry::willRemoveCustomColumn(const QString& column, QList<PLEntryUndoRecord>& entryArray)
{
    // A column can have styles in several views and tables, so the record keeps the full path: a
    // style for column C in table T of view V is saved as V, then T, then C.
    QVariantMap formats;
    for (auto view = m_cellStyles.constBegin(); view != m_cellStyles.constEnd(); ++view) {
        const QVariantMap tables = view->toMap();
        for (auto table = tables.constBegin(); table != tables.constEnd(); ++table) {
            const QVariantMap columns = table->toMap();
            const auto format = columns.constFind(column);
            if (format != columns.constEnd())
                addValue(formats, view.key(), table.key(), column, *format);
        }
    }
    QVariantMap values;
    if (!formats.isEmpty())
        values.insert(PLEntryUndoCellStyles, formats);
    insertIfPresent(values, PLEntryUndoCustomColumnValue, m_customColumnValues, column);
    if (!values.isEmpty())
        entryArray.append(PLEntryUndoRecord { shared_from_this(), values });
}

// Rebuilds the cell styles without the column. If view V has table T1 with only C and table T2
// with C and D, removing C leaves V with T2 holding D; a view left without tables disappears.
void PLEntry::didRemoveCustomColumn(const QString& column)
{
    // Empty tables and views are dropped after the walk, not while walking.
    QVariantMap cleaned;
    for (auto view = m_cellStyles.constBegin(); view != m_cellStyles.constEnd(); ++view) {
        QVariantMap tables = view->toMap();
        QVariantMap keptTables;
        for (auto table = tables.constBegin(); table != tables.constEnd(); ++table) {
            QVariantMap columns = table->toMap();
            columns.remove(column);
            if (!columns.isEmpty())
                keptTables.insert(table.key(), columns);
        }
        if (!keptTables.isEmpty())
            cleaned.insert(view.key(), keptTables);
    }
    m_cellStyles = cleaned;
    // Each method here that changes m_customColumnValues also clears this flag.
    m_customColumnsWithValuesKnown = false;
    m_customColumnValues.remove(column);
}

void PLEntry::didAddCustomColumn(const QString& column, const QVariantMap& undoDictionary)
{
    const QVariantMap formats = undoDictionary.value(PLEntryUndoCellStyles).toMap();
    for (auto view = formats.constBegin(); view != formats.constEnd(); ++view) {
        const QVariantMap tables = view->toMap();
        for (auto table = tables.constBegin(); table != tables.constEnd(); ++table) {
            const QVariantMap columns = table->toMap();
            // Styles are added one cell at a time, so those of other columns in the same table
            // stay, where inserting the whole recorded table would replace them.
            for (auto cell = columns.constBegin(); cell != columns.constEnd(); ++cell)
                addValue(m_cellStyles, view.key(), table.key(), cell.key(), *cell);
        }
    }
    m_customColumnsWithValuesKnown = false;
    insertIfPresent(m_customColumnValues, column, undoDictionary, PLEntryUndoCustomColumnValue);
}

void PLEntry::willChangeTypeOfCustomColumn(const QString& column, QList<PLEntryUndoRecord>& entryArray)
{
    QVariantMap values;
    insertIfPresent(values, PLEntryUndoCustomColumnValue, m_customColumnValues, column);
    // Appended even when the column has no value, unlike the removal methods. A record without the
    // key tells didUndoChangeTypeOfCustomColumn that the entry had no value before the change.
    entryArray.append(PLEntryUndoRecord { shared_from_this(), values });
}

void PLEntry::didChangeTypeOfCustomColumn(const QString& column)
{
    m_customColumnsWithValuesKnown = false;
    m_customColumnValues.remove(column);
}

void PLEntry::didUndoChangeTypeOfCustomColumn(const QString& column, const QVariantMap& undoDictionary)
{
    m_customColumnsWithValuesKnown = false;
    // A missing key means there was no value before the type change, so one entered since then is
    // removed and not kept under the restored type.
    const auto it = undoDictionary.constFind(PLEntryUndoCustomColumnValue);
    if (it != undoDictionary.constEnd())
        m_customColumnValues.insert(column, *it);
    else
        m_customColumnValues.remove(column);
}

// Cell styles

namespace {

/// The other's style in this entry's dictionary: an object both have is updated in place, a missing one
/// is added as an independent copy, anything that is not a cell style is taken as it is.
QVariant mergedCellStyle(const QVariant& present, const QVariant& other)
{
    // Null when the variant holds no cell style; the other value then replaces the present one as
    // it is.
    const PLCellStylePtr otherStyle = codingObject<PLCellStyle>(other);
    if (!otherStyle)
        return other;
    if (const PLCellStylePtr presentStyle = codingObject<PLCellStyle>(present)) {
        // The present object is changed itself, so whoever else holds it sees the merged style.
        presentStyle->updateStyles(*otherStyle);
        return present;
    }
    PLCellStylePtr copy = otherStyle->copy();
    copy->updateValues(*otherStyle);
    return codingVariant(copy);
}

/// Merges one level of the dictionaries (view, table, column); the innermost level merges the styles.
QVariantMap mergedLevel(const QVariantMap& present, const QVariantMap& other, int levelsBelow)
{
    // Starts empty and takes its keys from other alone, so whatever only the present dictionary
    // has is dropped. With present columns A and B and other columns B and C, the result has B
    // updated in place and C as a copy, without A.
    QVariantMap merged;
    for (auto it = other.constBegin(); it != other.constEnd(); ++it) {
        // Invalid when the present side lacks the key; toMap then gives an empty map, and every
        // style below is treated as missing.
        const QVariant mine = present.value(it.key());
        merged.insert(it.key(),
            levelsBelow == 0 ? mergedCellStyle(mine, *it)
                             : QVariant(mergedLevel(mine.toMap(), it->toMap(), levelsBelow - 1)));
    }
    return merged;
}

} // namespace

void PLEntry::mergeCellStyles(const QVariantMap& other)
{
    // The 2 counts the levels below the views: views are merged at 2, tables at 1 and columns at
    // 0, where the values are the styles. An empty other therefore clears all cell styles. No undo
    // step or notification is made here.
    m_cellStyles = mergedLevel(m_cellStyles, other, 2);
}
