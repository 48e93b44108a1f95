/*
 * Presents the sheet's calendar rows to a Qt view without keeping a copy of them. Each query reads
 * the sheet's list directly, so a change to that list has to run inside reset(), insert() or
 * remove(), which wrap it in the notifications Qt expects. Name edits travel the other way, from
 * setData() to the sheet.
 */
#include "calendar_editors/ui/PLCalendarListModel.h"

#include "calendar_editors/ui/PLCalendarTableCellView.h"
#include "calendar_editors/ui/PLManageCalendarsWindowController.h"
#include "foundation/PLCalendar.h"

PLCalendarListModel::PLCalendarListModel(PLManageCalendarsWindowController* sheet)
    : QAbstractListModel(sheet)
    , m_sheet(sheet)
{ }

int PLCalendarListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : int(m_sheet->calendars().size());
}

QVariant PLCalendarListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_sheet->calendars().size())
        return {};
    const PLCalendarTableEntry& entry = m_sheet->calendars()[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return entry.caption;
    case PLCalendarTableCellView::IsGroupRole:
        return entry.isGroup;
    case PLCalendarTableCellView::IsProjectCalendarRole:
        // The null test keeps an entry without a calendar from matching when the project calendar
        // is null too.
        return !entry.isGroup && entry.calendar && entry.calendar == m_sheet->projectCalendar();
    default:
        return {};
    }
}

Qt::ItemFlags PLCalendarListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= m_sheet->calendars().size())
        return Qt::NoItemFlags;
    const PLCalendarTableEntry& entry = m_sheet->calendars()[index.row()];
    // Enabled without being selectable, so a heading is not greyed out as a disabled row would be.
    if (entry.isGroup)
        return Qt::ItemIsEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (entry.calendar && entry.calendar->isBaseCalendar() && !entry.calendar->isStandardCalendar())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool PLCalendarListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // Only the text is passed on, not the row, and no dataChanged is emitted here; the sheet
    // decides what becomes of the name.
    m_sheet->onCalendarNameChanged(value.toString());
    return true;
}

void PLCalendarListModel::reset(const std::function<void()>& change)
{
    beginResetModel();
    change();
    endResetModel();
}

void PLCalendarListModel::insert(int row, const std::function<void()>& change)
{
    // `row` is the position the new row will have, and `change` must add exactly one row there, or
    // the view's count no longer matches rowCount().
    beginInsertRows({}, row, row);
    change();
    endInsertRows();
}

void PLCalendarListModel::remove(int row, const std::function<void()>& change)
{
    // Announced while the row still exists, because views may read it before it goes; `change`
    // then removes just this one.
    beginRemoveRows({}, row, row);
    change();
    endRemoveRows();
}

void PLCalendarListModel::refresh()
{
    // An empty list has no first or last index to report.
    if (rowCount({}) > 0)
        Q_EMIT dataChanged(index(0), index(rowCount({}) - 1));
}
