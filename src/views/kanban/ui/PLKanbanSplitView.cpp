#include "views/kanban/ui/PLKanbanSplitView.h"

#include <QMouseEvent>
#include <QSplitterHandle>

namespace {

/// A divider that hands its drags to the board instead of moving its neighbours' edges.
class PLKanbanSplitHandle : public QSplitterHandle
{
public:
    PLKanbanSplitHandle(Qt::Orientation orientation, PLKanbanSplitView* parent)
        : QSplitterHandle(orientation, parent)
        , m_view(parent)
    { }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            m_pressOffset = event->position().x();
            m_dragging = true;
        }
        event->accept();
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!m_dragging)
            return;
        // The handle sits before the widget of its index: it is the divider after the column before it.
        const int column = m_view->indexOf(this) - 1;
        const double position = mapToParent(event->position()).x() - m_pressOffset;
        if (column >= 0)
            m_view->dividerDragged(column, position);
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        m_dragging = false;
        event->accept();
    }

private:
    PLKanbanSplitView* m_view;
    double m_pressOffset = 0;
    bool m_dragging = false;
};

} // namespace

PLKanbanSplitView::PLKanbanSplitView(QWidget* parent)
    : QSplitter(Qt::Horizontal, parent)
{
    setHandleWidth(1);
    setChildrenCollapsible(false);
    setOpaqueResize(true);
}

void PLKanbanSplitView::dividerDragged(int column, double position)
{
    if (m_dividerDragged)
        m_dividerDragged(column, position);
}

QSplitterHandle* PLKanbanSplitView::createHandle()
{
    return new PLKanbanSplitHandle(orientation(), this);
}
