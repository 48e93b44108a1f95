#pragma once

#include "calendar_editors/PLDayCell.h"
#include "calendar_editors/PLDayMatrixGeometry.h"

#include <QList>
#include <QWidget>

#include <functional>

class PLDayMatrixDelegate;

/// A grid of day cells in one widget. The cells fill the widget (PLDayMatrixLayout::fitting); a press
/// selects the cell under it (Ctrl toggles a cell, Shift extends from the last pressed cell), after the
/// delegate has allowed the change, and then sends the action. The selection may hold several cells or none
/// and is read in row order. The matrix has no keyboard handling of its own.
class PLDayMatrix : public QWidget
{
public:
    PLDayMatrix(int rows, int columns, QWidget* parent = nullptr);

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    int cellCount() const { return int(m_cells.size()); }
    /// The cell at a row and column, or at an index in row order.
    PLDayCell& cell(int row, int column) { return m_cells[row * m_columns + column]; }
    PLDayCell& cell(int index) { return m_cells[index]; }
    const PLDayCell& cell(int index) const { return m_cells.at(index); }
    void putCell(const PLDayCell& cell, int row, int column);
    const QList<PLDayCell>& cells() const { return m_cells; }

    /// The spacing between cells (the month grid's -1 by -1 makes neighbouring frames one line).
    QSizeF intercellSpacing() const { return m_spacing; }
    void setIntercellSpacing(const QSizeF& spacing);
    QSizeF preferredCellSize() const { return m_preferredCellSize; }
    void setPreferredCellSize(const QSizeF& size);
    /// The layout of the cells in the widget as it is now.
    PLDayMatrixLayout layout() const;

    // Selection
    /// The indexes of the selected cells in row order.
    QList<int> selectedIndexes() const;
    bool isSelected(int index) const { return index >= 0 && index < m_selected.size() && m_selected[index]; }
    void selectCell(int row, int column);
    void setSelected(int index, bool selected);
    void deselectAllCells();
    bool allowsEmptySelection() const { return m_allowsEmptySelection; }
    void setAllowsEmptySelection(bool allows) { m_allowsEmptySelection = allows; }

    PLDayMatrixDelegate* delegate() const { return m_delegate; }
    void setDelegate(PLDayMatrixDelegate* delegate) { m_delegate = delegate; }
    /// Sent after a press changed (or kept) the selection.
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    void setDoubleAction(std::function<void()> action) { m_doubleAction = std::move(action); }
    /// The index of the cell last pressed, -1 before any press.
    int clickedIndex() const { return m_clickedIndex; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    int m_rows;
    int m_columns;
    QList<PLDayCell> m_cells;
    QList<bool> m_selected;
    QSizeF m_spacing { 0, 0 };
    QSizeF m_preferredCellSize { 36, 24 };
    bool m_allowsEmptySelection = true;
    int m_clickedIndex = -1;
    int m_anchorIndex = -1;
    PLDayMatrixDelegate* m_delegate = nullptr;
    std::function<void()> m_action;
    std::function<void()> m_doubleAction;
};
