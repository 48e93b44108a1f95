#pragma once

#include <QSplitter>

#include <functional>

/// The board's row of columns: the column views side by side (Qt's horizontal splitter), then the filler.
/// The splitter does not share space between neighbours when a divider is dragged: the handle reports the
/// position the pointer proposes for it, and the board widens or narrows that one column (within its
/// limits) and grows or shrinks with it.
class PLKanbanSplitView : public QSplitter
{
public:
    explicit PLKanbanSplitView(QWidget* parent = nullptr);

    double maxColumnWidth() const { return m_maxColumnWidth; }
    void setMaxColumnWidth(double width) { m_maxColumnWidth = width; }

    /// Told of a drag of the divider after the column at the index, with the proposed x of the divider in
    /// the split view's coordinates.
    void setDividerDragHandler(std::function<void(int column, double position)> handler)
    {
        m_dividerDragged = std::move(handler);
    }
    void dividerDragged(int column, double position);

protected:
    QSplitterHandle* createHandle() override;

private:
    double m_maxColumnWidth = 400;
    std::function<void(int, double)> m_dividerDragged;
};
