#include "grid/ui/PLTableCornerView.h"

#include "grid/ui/PLGridView.h"

#include <QPainter>

PLTableCornerView::PLTableCornerView(PLGridView* tableView, QWidget* parent)
    : QWidget(parent)
    , m_tableView(tableView)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PLTableCornerView::~PLTableCornerView()
{
    m_tableView = nullptr;
}

void PLTableCornerView::paintEvent(QPaintEvent*)
{
    if (!m_tableView)
        return;
    QPainter painter(this);
    m_tableView->drawCornerInRect(painter, QRectF(rect()), PLDrawContext::screen(m_tableView->scaleFactor()));
}
