#pragma once

#include <QStyledItemDelegate>

/// How a row of the manage calendars list is drawn and edited: a group row shows its heading; a calendar row
/// its name and, on the project calendar's row, the project marker after it. The name editor (a line edit
/// named "CalendarNameEdit") does not let editing end while its text is blank: it shows "ValueNotEmpty" and
/// beeps; typing closes the message.
class PLCalendarTableCellView : public QStyledItemDelegate
{
public:
    /// The model's roles the rows are drawn from.
    static constexpr int IsGroupRole = Qt::UserRole + 1;
    static constexpr int IsProjectCalendarRole = Qt::UserRole + 2;

    using QStyledItemDelegate::QStyledItemDelegate;

    /// The text of the project marker ("PLProjectStandartCalendarSuffix").
    static QString projectMarker();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
};
