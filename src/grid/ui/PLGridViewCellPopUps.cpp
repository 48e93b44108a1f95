/*
 * Serves the cells' requests to their grid, converting between document, widget and screen
 * coordinates and lending a field editor only while a cell is being edited.
 */
#include "grid/cells/ui/PLGridCellPopUps.h"
#include "grid/ui/PLGridView.h"

#include <QApplication>

// What the cells with a button and a pop-up ask of their grid.

PLCellFieldEditor* PLGridView::currentFieldEditor() const
{
    if (!m_textObject || !m_currentTextCell || !m_currentTextCell->inEditing())
        return nullptr;
    // The editor is reused until the text object changes; replacing it destroys the one returned
    // earlier.
    if (!m_cellFieldEditor || m_cellFieldEditor->textView() != m_textObject)
        m_cellFieldEditor = std::make_unique<PLTextViewCellEditor>(m_textObject);
    return m_cellFieldEditor.get();
}

QRectF PLGridView::focusedCellRect() const
{
    // Cast to uint64_t, a negative index would become a huge one.
    if (m_focusedCell.x < 0 || m_focusedCell.y < 0)
        return {};
    return rectForCellAtRow(uint64_t(m_focusedCell.y), uint64_t(m_focusedCell.x));
}

void PLGridView::displayCellInFrame(PLTextGridCell*, const QRectF& frame)
{
    // Rounds outward, then adds a pixel per side: widget x 10.4 to 30.4 repaints 9 to 32.
    update(QRectF(widgetPointFromDocument(frame.topLeft()), frame.size()).toAlignedRect().adjusted(-1, -1, 1, 1));
}

void PLGridView::beep()
{
    if (beepSound)
        beepSound();
    else
        QApplication::beep();
}

QPointF PLGridView::mapDocumentPointToGlobal(const QPointF& point) const
{
    return mapToGlobal(widgetPointFromDocument(point));
}

QPointF PLGridView::mapGlobalToDocumentPoint(const QPointF& point) const
{
    return documentPointFromWidget(mapFromGlobal(point));
}
