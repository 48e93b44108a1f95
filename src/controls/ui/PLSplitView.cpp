/*
 * A splitter with dividers one pixel wide, each painted by its own handle class in a flat colour
 * that is looked up at every paint.
 */
#include "controls/ui/PLSplitView.h"

#include "document/PLProcessValues.h"

#include <QPainter>
#include <QSplitterHandle>

namespace {

class PLSplitViewHandle : public QSplitterHandle
{
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), PLSplitView::dividerColor());
    }
};

} // namespace

PLSplitView::PLSplitView(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent)
{
    setHandleWidth(1);
    // Keeps the user from dragging a panel down to nothing.
    setChildrenCollapsible(false);
}

QColor PLSplitView::dividerColor()
{
    return processValues()->separatorLineColor;
}

QSplitterHandle* PLSplitView::createHandle()
{
    return new PLSplitViewHandle(orientation(), this);
}
