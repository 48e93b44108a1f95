#pragma once

#include "controls/ui/PLPopover.h"
#include "platform/PLNotificationCenter.h"

#include <QList>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>

class PLColumnDescription;
class PLGridViewDisplayConfig;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QToolButton;

using PLManagedColumns = QList<std::shared_ptr<PLColumnDescription>>;

/// A list of columns: Return and Enter run `onEnter`, Delete and Backspace `onDelete`; rows are dragged
/// with their columns' identifiers, and a drag that ends outside every list of columns runs
/// `onDraggedOut`. Drops between rows go to `onDrop` (a drop onto a row is refused).
class PLColumnsListView : public QListView
{
public:
    explicit PLColumnsListView(QWidget* parent = nullptr);

    /// The row a drop at a point goes before (between rows only), or -1 when it would land on a row.
    int dropRowAt(const QPoint& position) const;

    std::function<void()> onEnter;
    std::function<void()> onDelete;
    /// The drag of these rows starts.
    std::function<void(const QList<int>& rows)> onDragStarted;
    /// The rows were dragged out of every list.
    std::function<void()> onDraggedOut;
    /// The drag ended (dropped, out or cancelled).
    std::function<void()> onDragEnded;
    /// A drop before a row; answers whether it was taken. The source is the list the drag came from.
    std::function<bool(int row, QObject* source)> onDrop;
    /// Whether the list takes drops at all.
    bool acceptsColumnDrops = false;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

/// Draws a list row's drop frame: the row inset by 1.5 points, a 1.5-point line in the selection colour.
/// The field-mapping list of the text import shares it.
class PLColumnsTableRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    /// The row that shows the frame (-1: none).
    int dropTargetRow = -1;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

/// The one popover of the process that chooses the columns of a sheet's current table and their order: the
/// available columns of the view's catalogue (narrowed by a search) beside the table's columns. Columns move
/// by the buttons, Return and Delete, double clicks and drags; every change is the table's whole new column
/// list written to the configuration as one undoable step, and the lists follow every change of the table's
/// columns while the popover is open.
class PLManageColumnsPopoverController : public PLPopoverDelegate
{
public:
    static PLManageColumnsPopoverController* sharedController();

    /// Opens for the configuration's current table below the rectangle of the view.
    void showRelativeToRect(const QRectF& rect, QWidget* view, PLGridViewDisplayConfig* config);
    void close();
    bool popoverVisible() const;
    PLGridViewDisplayConfig* displayConfig() const { return m_config; }

    const PLManagedColumns& availableColumns() const { return m_available; }
    const PLManagedColumns& assignedColumns() const { return m_assigned; }
    PLColumnsListView* availableList() const { return m_availableList; }
    PLColumnsListView* assignedList() const { return m_assignedList; }
    QLineEdit* searchField() const { return m_searchField; }
    QLabel* headingLabel() const { return m_lblTitle; }
    QPushButton* assignButton() const { return m_btnAssign; }
    QPushButton* removeButton() const { return m_btnRemove; }
    QPushButton* lookupTableButton() const { return m_btnLookupTable; }

    // The actions (public for tests).
    void onBtnAssignColumnClicked();
    void onBtnRemoveColumnClicked();
    void onBtnResetColumnsClicked();
    void onBtnDoneClicked();
    /// Closes the popover and opens the lookup-table sheet of the one selected outline code column.
    void onBtnLookupTableClicked();
    /// Opens the properties of the first selected column of a list beside its row.
    void showColumnPropsForList(PLColumnsListView* list);
    /// Drops the dragged columns before row r of the assigned list (from the available list: inserted;
    /// from the assigned list: moved, r counting the rows before the drag).
    void dropColumnsAtRow(const PLManagedColumns& dragged, bool fromAssigned, int row);
    /// The dragged columns left every list: they are removed from the table.
    void removeDraggedColumns(const PLManagedColumns& dragged);
    /// Selects rows of a list alone (the selection a user makes).
    void selectRows(PLColumnsListView* list, const QList<int>& rows);
    QList<int> selectedRows(PLColumnsListView* list) const;

    void popoverDidClose(PLPopover* popover) override;

private:
    PLManageColumnsPopoverController();
    void initControls();
    void filterAvailableColumns();
    void updateAvailableColumns();
    void reloadLists();
    void updateButtons();
    void writeColumns();
    void observe();
    void stopObserving();
    PLManagedColumns catalogueColumns() const;
    /// The one selected column of the assigned list, else of the available list; null when none is.
    std::shared_ptr<PLColumnDescription> singleSelectedColumn() const;

    QWidget* m_view;
    QLabel* m_lblTitle;
    QLineEdit* m_searchField;
    PLColumnsListView* m_availableList;
    PLColumnsListView* m_assignedList;
    QStandardItemModel* m_availableModel;
    QStandardItemModel* m_assignedModel;
    QPushButton* m_btnAssign;
    QPushButton* m_btnRemove;
    QPushButton* m_btnReset;
    QPushButton* m_btnLookupTable;
    QPushButton* m_btnDone;
    QToolButton* m_btnInfoAvailable;
    QToolButton* m_btnInfoAssigned;
    PLPopover* m_popover;
    PLGridViewDisplayConfig* m_config = nullptr;
    PLManagedColumns m_available;
    PLManagedColumns m_assigned;
    PLManagedColumns m_dragColumns;
    bool m_dragFromAssigned = false;
    bool m_inInit = false;
    QPointer<QWidget> m_anchor;
    PLObserverToken m_columnsObserver;
    PLObserverToken m_numberObserver;
};
