#pragma once

#include <QAbstractListModel>

#include <functional>

class PLManageCalendarsWindowController;

/// The rows of the manage calendars list as the sheet keeps them (PLManageCalendarsWindowController::calendars):
/// group rows cannot be selected, base calendars other than the standard ones can be renamed, and the project
/// calendar's row carries the marker. A finished name edit goes to the sheet's onCalendarNameChanged.
class PLCalendarListModel : public QAbstractListModel
{
public:
    explicit PLCalendarListModel(PLManageCalendarsWindowController* sheet);

    int rowCount(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    /// Runs a change of the sheet's rows as a reset, the insertion or the removal of one row.
    void reset(const std::function<void()>& change);
    void insert(int row, const std::function<void()>& change);
    void remove(int row, const std::function<void()>& change);
    /// Redraws every row (captions and the marker).
    void refresh();

private:
    PLManageCalendarsWindowController* m_sheet;
};
