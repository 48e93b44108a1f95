#pragma once

#include "model/tasks/PLTaskSection.h"

#include <QRectF>
#include <QString>

#include <cstdint>

class PLBoxStyle;
class PLNetworkViewRow;
class PLTask;

/// One task's box in the network diagram, with what the layout found for it: its cell, its frame (unshifted,
/// in the diagram's scaled points), its text and the range of that text within the diagram's search text.
/// Boxes belong to the grid of one view; the task and the style are not owned.
class PLBox
{
public:
    explicit PLBox(PLTask* task)
        : m_task(task)
    { }

    PLTask* task() const { return m_task; }
    PLBoxStyle* style() const { return m_style; }
    void setStyle(PLBoxStyle* style) { m_style = style; }

    /// The row that holds the box; none before it is put into a cell.
    PLNetworkViewRow* row() const { return m_row; }
    /// The index of the row, valid once the grid has numbered its rows.
    int64_t rowIndex() const;
    /// The index of the box's cell within its row.
    int64_t colIndex() const { return m_column; }
    void setCell(PLNetworkViewRow* row, int64_t column)
    {
        m_row = row;
        m_column = column;
    }

    const QRectF& frame() const { return m_frame; }
    void setFrame(const QRectF& frame) { m_frame = frame; }
    const QString& text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    PLRange textRange() const { return m_textRange; }
    void setTextRange(PLRange range) { m_textRange = range; }

private:
    PLTask* m_task = nullptr;
    PLBoxStyle* m_style = nullptr;
    PLNetworkViewRow* m_row = nullptr;
    int64_t m_column = 0;
    QRectF m_frame;
    QString m_text;
    PLRange m_textRange;
};
