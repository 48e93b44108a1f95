/*
 * Draws a bold title, two points larger than the label's default font, above a rule along the
 * bottom edge.
 */
#include "document/ui/PLTemplateHeaderView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

PLTemplateHeaderView::PLTemplateHeaderView(QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 4, 20, 4);
    QFont bold = m_title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() + 2);
    m_title->setFont(bold);
    layout->addWidget(m_title);
}

QLabel* PLTemplateHeaderView::titleTextField() const
{
    return findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
}

void PLTemplateHeaderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Without antialiasing the rule stays crisp instead of blurring over two pixel rows.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(m_title->palette().color(QPalette::WindowText));
    // Along the bottom edge, under the title.
    const double y = height() - 1;
    // At 400 by 30 the rule runs from x 20 to 380 at y 29.
    painter.drawLine(QPointF(20, y), QPointF(rect().x() + width() - 20, y));
}
