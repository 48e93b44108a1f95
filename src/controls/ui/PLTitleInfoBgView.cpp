/*
 * Keeps a strip and its button fitted to each other: a new title sizes the button, the button's
 * width sizes the strip, and each resize puts the button back in place. The button is looked up
 * among the direct children at each call, so it must exist before a title or action is set.
 */
#include "controls/ui/PLTitleInfoBgView.h"

#include "controls/PLDecorationGeometry.h"

#include <QAbstractButton>
#include <QResizeEvent>

#include <cmath>

PLTitleInfoBgView::PLTitleInfoBgView(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(int(PLDecorationGeometry::titleInfoHeight));
    setAttribute(Qt::WA_TranslucentBackground);
}

QAbstractButton* PLTitleInfoBgView::button() const
{
    return findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
}

void PLTitleInfoBgView::setTitle(const QString& title)
{
    QAbstractButton* target = button();
    if (target == nullptr)
        return;
    m_title = title;
    target->setText(title);
    target->adjustSize();
    resize(int(PLDecorationGeometry::titleInfoWidthForButton(target->width())), height());
    // An unchanged width sends no resize event and a hidden strip gets its event late, so the
    // button is placed here as well.
    tile();
}

void PLTitleInfoBgView::setButtonToolTip(const QString& toolTip)
{
    if (QAbstractButton* target = button())
        target->setToolTip(toolTip);
}

void PLTitleInfoBgView::setAction(std::function<void()> action)
{
    QAbstractButton* target = button();
    if (target == nullptr)
        return;
    m_action = std::move(action);
    // One connection per button is enough, because the lambda reads m_action at click time;
    // connecting again would run the action twice per click.
    if (m_connectedButton != target) {
        m_connectedButton = target;
        QObject::connect(target, &QAbstractButton::clicked, this, [this] {
            if (m_action)
                m_action();
        });
    }
}

void PLTitleInfoBgView::tile()
{
    if (QAbstractButton* target = button())
        target->move(PLDecorationGeometry::titleInfoButtonOrigin(width(), target->width()).toPoint());
}

void PLTitleInfoBgView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    tile();
}
