#include "views/kanban/ui/PLKanbanTableView.h"

#include "styles/PLColor.h"
#include "viewconfig/PLKanbanViewDisplayConfig.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

PLKanbanTableView::PLKanbanTableView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, true);
    verticalScrollBar()->setSingleStep(20);
}

void PLKanbanTableView::cardsDidChange()
{
    layoutVisibleCards();
    viewport()->update();
}

void PLKanbanTableView::setSelectedRows(const QSet<int64_t>& rows)
{
    if (m_selectedRows == rows)
        return;
    m_selectedRows = rows;
    viewport()->update();
}

int64_t PLKanbanTableView::rowAt(const QPoint& point) const
{
    return m_cards.layout().rowAtY(verticalScrollBar()->value() + point.y());
}

void PLKanbanTableView::scrollRowToVisible(int64_t row)
{
    if (row < 0 || row >= m_cards.rowCount())
        return;
    m_cards.setWidth(viewport()->width());
    const double viewHeight = viewport()->height();
    double offset = verticalScrollBar()->value();
    const QRectF rect = m_cards.layout().rectOfRow(row, m_cards.width());
    if (rect.top() < offset)
        offset = rect.top();
    else if (rect.bottom() > offset + viewHeight)
        offset = rect.bottom() - viewHeight;
    // The row's own height may differ from its estimate: measure at the new place, then align again.
    m_cards.measureVisibleCards(offset, viewHeight);
    const QRectF measured = m_cards.layout().rectOfRow(row, m_cards.width());
    if (measured.top() < offset || measured.height() > viewHeight)
        offset = measured.top();
    else if (measured.bottom() > offset + viewHeight)
        offset = measured.bottom() - viewHeight;
    m_adjustingScrollBar = true;
    verticalScrollBar()->setRange(0, int(std::ceil(std::max(0.0, m_cards.layout().totalHeight() - viewHeight))));
    verticalScrollBar()->setValue(int(std::lround(offset)));
    m_adjustingScrollBar = false;
    cardsDidChange();
}

void PLKanbanTableView::layoutVisibleCards()
{
    m_cards.setWidth(viewport()->width());
    const double viewHeight = viewport()->height();
    const double offset = m_cards.measureVisibleCards(verticalScrollBar()->value(), viewHeight);
    m_adjustingScrollBar = true;
    verticalScrollBar()->setPageStep(std::max(1, int(viewHeight)));
    verticalScrollBar()->setRange(0, int(std::ceil(std::max(0.0, m_cards.layout().totalHeight() - viewHeight))));
    verticalScrollBar()->setValue(int(std::lround(offset)));
    m_adjustingScrollBar = false;
}

void PLKanbanTableView::paintEvent(QPaintEvent* event)
{
    layoutVisibleCards();
    QPainter painter(viewport());
    const auto config = m_cards.displayConfig();
    const PLColorPtr background = config ? config->effectiveBackgroundColor() : nullptr;
    painter.fillRect(event->rect(), background ? background->color() : palette().color(QPalette::Base));
    const double scale = config && config->scaleFactor() > 0 ? config->scaleFactor() : 1.0;
    m_cards.paint(
        painter, verticalScrollBar()->value(), event->rect(), m_selectedRows, -1, PLDrawContext::screen(scale));
}

void PLKanbanTableView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    layoutVisibleCards();
}

void PLKanbanTableView::scrollContentsBy(int dx, int dy)
{
    (void)dx;
    (void)dy;
    if (!m_adjustingScrollBar)
        viewport()->update();
}

void PLKanbanTableView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const int64_t row = rowAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    QSet<int64_t> rows = m_selectedRows;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    if (modifiers == Qt::NoModifier) {
        // A plain click selects the card alone; a click beside the cards clears the selection.
        rows.clear();
        if (row >= 0)
            rows.insert(row);
    } else if (row >= 0) {
        if (rows.contains(row))
            rows.remove(row);
        else
            rows.insert(row);
    }
    if (rows != m_selectedRows) {
        setSelectedRows(rows);
        if (m_selectionDidChange)
            m_selectionDidChange();
    }
    event->accept();
}

void PLKanbanTableView::wheelEvent(QWheelEvent* event)
{
    if ((event->modifiers() & Qt::ShiftModifier) && m_horizontalTarget) {
        // Shift turns the wheel sideways over the board; the board's scroll area takes it whole.
        QScrollBar* bar = m_horizontalTarget->horizontalScrollBar();
        const QPoint delta = event->angleDelta();
        const int steps = delta.y() != 0 ? delta.y() : delta.x();
        bar->setValue(bar->value() - steps * bar->singleStep() / 120);
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}
