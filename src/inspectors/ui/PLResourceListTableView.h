#pragma once

#include "shell/ui/PLLibraryTableView.h"

#include <functional>

class PLResourceListDelegate;
class PLResourceListModel;
class QMimeData;

/// The list of the resource library. A click into the units of the selected row, or a letter or digit typed
/// on it, opens the row's units field (the typed character replacing its text); the delete keys send
/// "delete:" to the page; the arrows move the selection. It starts the drags of resource rows and hands
/// drops to the page.
class PLResourceListTableView : public PLLibraryTableView
{
public:
    /// The page's handling of drags and drops.
    std::function<void(const QModelIndexList& rows)> startDragForRows;
    /// The operation a drag over the list would get (ignore or copy).
    std::function<Qt::DropAction(const QMimeData* data, QObject* source)> validateDrop;
    std::function<bool(const QMimeData* data)> acceptDrop;

    PLResourceListTableView(PLResourceListModel* model, PLResourceListDelegate* delegate, QWidget* parent = nullptr);

    PLResourceListModel* listModel() const { return m_model; }
    PLResourceListDelegate* listDelegate() const { return m_delegate; }

    /// Opens the units field of the row (the selected one) selecting its text; false when it cannot be edited.
    bool editUnitsOfRow(int row);
    /// Moves the selection one row up or down, as the arrow keys do.
    void moveUp();
    void moveDown();
    /// The first selected row, or -1.
    int selectedRow() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    PLResourceListModel* m_model;
    PLResourceListDelegate* m_delegate;
};
