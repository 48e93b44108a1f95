/*
 * Draws a grid of day cells and turns mouse presses into a selection. Cells and selection flags
 * sit in two parallel lists in row order, so the cell at a row and column has the index row *
 * columns + column in both. Painting, hit testing and tooltips each ask layout() for the geometry
 * at the current widget size, so a press lands on the cell that is drawn there. A press passes the
 * delegate, the hit test and the enabled check before it changes any flag, and the action runs
 * last, when selectedIndexes() already gives the new selection.
 */
#include "calendar_editors/ui/PLDayMatrix.h"

#include "calendar_editors/PLDayMatrixRenderer.h"
#include "calendar_editors/ui/PLDayMatrixDelegate.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

PLDayMatrix::PLDayMatrix(int rows, int columns, QWidget* parent)
    : QWidget(parent)
    , m_rows(std::max(1, rows))
    , m_columns(std::max(1, columns))
{
    m_cells.resize(qsizetype(m_rows) * m_columns);
    m_selected.resize(m_cells.size());
    // Only the cells draw: no background of the widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setFocusPolicy(Qt::StrongFocus);
}

void PLDayMatrix::putCell(const PLDayCell& cell, int row, int column)
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return;
    m_cells[row * m_columns + column] = cell;
}

void PLDayMatrix::setIntercellSpacing(const QSizeF& spacing)
{
    m_spacing = spacing;
    update();
}

void PLDayMatrix::setPreferredCellSize(const QSizeF& size)
{
    m_preferredCellSize = size;
    updateGeometry();
}

PLDayMatrixLayout PLDayMatrix::layout() const
{
    return PLDayMatrixLayout::fitting(m_rows, m_columns, QSizeF(size()), m_spacing);
}

QList<int> PLDayMatrix::selectedIndexes() const
{
    QList<int> indexes;
    for (int i = 0; i < m_selected.size(); ++i) {
        if (m_selected[i])
            indexes.append(i);
    }
    return indexes;
}

void PLDayMatrix::selectCell(int row, int column)
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return;
    m_selected.fill(false);
    m_selected[row * m_columns + column] = true;
    // A later Shift press extends from this cell; setSelected() and deselectAllCells() leave the
    // anchor where it was.
    m_anchorIndex = row * m_columns + column;
    update();
}

void PLDayMatrix::setSelected(int index, bool selected)
{
    if (index < 0 || index >= m_selected.size())
        return;
    m_selected[index] = selected;
    update();
}

void PLDayMatrix::deselectAllCells()
{
    m_selected.fill(false);
    update();
}

QSize PLDayMatrix::sizeHint() const
{
    PLDayMatrixLayout preferred;
    preferred.rows = m_rows;
    preferred.columns = m_columns;
    preferred.cellSize = m_preferredCellSize;
    preferred.spacing = m_spacing;
    const QSizeF whole = preferred.size();
    return { int(std::ceil(whole.width())), int(std::ceil(whole.height())) };
}

QSize PLDayMatrix::minimumSizeHint() const
{
    return sizeHint();
}

void PLDayMatrix::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    const PLDayMatrixPaintState state { &m_cells, &m_selected, isEnabled() };
    paintDayMatrix(painter, layout(), state, PLDayCellColors::fromPalette(palette()));
}

void PLDayMatrix::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Asked before the hit test, so the delegate also hears of left presses that land between
    // cells or on a disabled one.
    if (m_delegate && !m_delegate->shouldChangeSelection(this, event))
        return;
    const std::optional<std::pair<int, int>> hit = layout().cellAt(event->position());
    if (!hit)
        return;
    const int index = hit->first * m_columns + hit->second;
    if (!m_cells[index].isEnabled())
        return;
    m_clickedIndex = index;
    // The range runs in row order, not as a rectangle: in seven columns, anchor 3 and a press on
    // 12 select 3 to 12, ten cells over two rows. The anchor stays, so another Shift press
    // measures from the same cell.
    if (event->modifiers() & Qt::ShiftModifier && m_anchorIndex >= 0) {
        m_selected.fill(false);
        for (int i = std::min(index, m_anchorIndex); i <= std::max(index, m_anchorIndex); ++i)
            m_selected[i] = true;
    } else if (event->modifiers() & Qt::ControlModifier) {
        m_selected[index] = !m_selected[index];
        // Where an empty selection is not allowed, toggling off the last selected cell puts it
        // back.
        if (!m_allowsEmptySelection && selectedIndexes().isEmpty())
            m_selected[index] = true;
        m_anchorIndex = index;
    } else {
        m_selected.fill(false);
        m_selected[index] = true;
        m_anchorIndex = index;
    }
    update();
    if (m_action)
        m_action();
}

void PLDayMatrix::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press of a double click here instead of to mousePressEvent();
    // forwarding it keeps quick repeated clicks working when no double action is set.
    if (event->button() == Qt::LeftButton && m_doubleAction && layout().cellAt(event->position()))
        m_doubleAction();
    else
        mousePressEvent(event);
}

bool PLDayMatrix::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const std::optional<std::pair<int, int>> hit = layout().cellAt(QPointF(help->pos()));
        const QString text = hit ? m_cells[hit->first * m_columns + hit->second].toolTip() : QString();
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}
