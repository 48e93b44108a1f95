#pragma once

#include <QLineF>
#include <QList>
#include <QWidget>

#include <cstdint>

/// A cell of an inspector row. From the second row of a section on (rowIndex 2 or more) it draws a
/// separator line at its top: in the label column (a cell starting left of x = 50) from 10 points in to
/// its right edge, in the data column from its left edge to 8 points before its right edge.
class PLInspectorCellView : public QWidget
{
public:
    explicit PLInspectorCellView(QWidget* parent = nullptr);
    int64_t rowIndex() const { return m_rowIndex; }
    void setRowIndex(int64_t index);
    /// The separator's span in the cell's coordinates; empty for the first row.
    QLineF separatorLine() const;
    /// The controls of the cell, top-most first (then left-most).
    QList<QWidget*> sortedControls() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int64_t m_rowIndex = 1;
};
