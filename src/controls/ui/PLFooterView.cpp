/*
 * Draws a bar of fixed height whose buttons are switched off while text is edited, and gives a
 * scroll area room for a footer at its bottom. Begin and end notifications drive the button states
 * through a saved property on each button. In source list or visual effect mode the buttons move
 * once onto a child widget, and m_buttonParent tells the handlers where they are. In the scroll
 * area, setting, taking and resizing end in tile(), which places the footer and keeps the viewport
 * clear of it.
 */
#include "controls/ui/PLFooterView.h"

#include "controls/ui/PLTextEditingMonitor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QPaintEvent>
#include <QPainter>

PLFooterView::PLFooterView(QWidget* parent)
    : QWidget(parent)
    , m_buttonParent(this)
    , m_backgroundColor(QApplication::palette().color(QPalette::Window))
{
    // A footer is 29 points high whatever it is given.
    setFixedHeight(standardHeight());
    auto& center = PLNotificationCenter::defaultCenter();
    m_beginObserver = center.observe(
        PLTextDidBeginEditingNotification, nullptr, [this](const PLNotification&) { textDidBeginEditing(); });
    m_endObserver = center.observe(
        PLTextDidEndEditingNotification, nullptr, [this](const PLNotification&) { textDidEndEditing(); });
}

void PLFooterView::setDrawBorderLine(bool draw)
{
    m_drawBorderLine = draw;
    adjustBackgroundView();
    update();
}

void PLFooterView::setDrawBackground(bool draw)
{
    m_drawBackground = draw;
    update();
}

void PLFooterView::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

void PLFooterView::setIsSourceList(bool sourceList)
{
    m_isSourceList = sourceList;
    if (sourceList)
        moveButtonsOntoBackground();
}

void PLFooterView::setUseVisualEffectView(bool use)
{
    // Has to be set before the move, because adjustBackgroundView() does nothing while both mode
    // flags are off.
    m_useVisualEffectView = use;
    if (use)
        moveButtonsOntoBackground();
}

bool PLFooterView::isOpaqueFooter() const
{
    return m_drawBackground && m_backgroundColor.isValid() && !m_isSourceList && !m_useVisualEffectView;
}

void PLFooterView::moveButtonsOntoBackground()
{
    if (m_backgroundView)
        return;
    // Collected before the background exists, or the background would be in the list and be made
    // its own parent.
    const QList<QWidget*> buttons = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    auto* background = new QWidget(this);
    background->setAutoFillBackground(false);
    for (QWidget* button : buttons) {
        // setParent() hides the widget, so its state is saved first. isHidden() also works while
        // the footer itself is not on screen yet, when isVisible() is false for every button.
        const bool visible = !button->isHidden();
        button->setParent(background);
        button->setVisible(visible);
    }
    m_backgroundView = background;
    m_buttonParent = background;
    adjustBackgroundView();
    background->show();
}

void PLFooterView::adjustBackgroundView()
{
    if (!(m_isSourceList || m_useVisualEffectView) || !m_backgroundView)
        return;
    // With the border line the top row stays free for the line.
    const int top = m_drawBorderLine ? 1 : 0;
    m_backgroundView->setGeometry(0, top, width(), height() - top);
    m_backgroundView->update();
}

bool PLFooterView::windowIsMainWithoutSheet() const
{
    const QWidget* w = window();
    return w && w->isActiveWindow() && !QApplication::activeModalWidget();
}

void PLFooterView::textDidBeginEditing()
{
    // A second begin must not get past m_hadBegin: it would save the already disabled state, and
    // the end would then restore every button as disabled.
    if (!windowIsMainWithoutSheet() || m_hadBegin || !m_buttonParent)
        return;
    m_hadBegin = true;
    const QList<QWidget*> buttons = m_buttonParent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        QWidget* button = *it;
        button->setProperty("plFooterWasEnabled", button->isEnabled());
        button->setEnabled(false);
    }
}

void PLFooterView::textDidEndEditing()
{
    if (!windowIsMainWithoutSheet() || !m_hadBegin || !m_buttonParent)
        return;
    m_hadBegin = false;
    // Each button gets back the state it had: one disabled for want of a selection stays disabled.
    const QList<QWidget*> buttons = m_buttonParent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* button : buttons) {
        const QVariant was = button->property("plFooterWasEnabled");
        // A button added during editing has no saved state and becomes enabled. The invalid
        // variant below removes the property, so the next begin starts afresh.
        button->setEnabled(was.isValid() ? was.toBool() : true);
        button->setProperty("plFooterWasEnabled", QVariant());
    }
}

void PLFooterView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (isOpaqueFooter())
        painter.fillRect(event->rect(), m_backgroundColor);
    if (m_drawBorderLine) {
        painter.setPen(QPen(QApplication::palette().color(QPalette::Mid), 1));
        // A pen 1 wide centred on 0.5 covers exactly row 0.
        painter.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
    }
}

void PLFooterView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    adjustBackgroundView();
}

void PLFooterView::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    if (event->type() == QEvent::ChildAdded && event->child()->isWidgetType())
        static_cast<QWidget*>(event->child())->setFocusPolicy(Qt::NoFocus);
}

void PLFooterView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        update();
}

// ---- scroll view ----

PLFooterScrollView::PLFooterScrollView(QWidget* parent)
    : QScrollArea(parent)
{ }

int PLFooterScrollView::reservedHeight() const
{
    return m_footerView ? m_footerView->height() + 1 : 0;
}

QRect PLFooterScrollView::footerFrame() const
{
    if (!m_footerView)
        return {};
    const int h = m_footerView->height();
    // In a 200 by 100 view a 29-high footer gets x 1, y 70 and width 198: rows 70 to 98, with one
    // pixel left free at the sides and bottom. The extra 1 in reservedHeight() stands for that
    // bottom row.
    return { 1, height() - 1 - h, width() - 2, h };
}

void PLFooterScrollView::setFooterView(QWidget* footer)
{
    if (m_footerView) {
        m_footerView->hide();
        m_footerView->setParent(nullptr);
        // Deferred, since the call may come from a signal of a control inside the old footer.
        m_footerView->deleteLater();
        m_footerView = nullptr;
    }
    if (footer) {
        m_footerView = footer;
        footer->setParent(this);
        footer->show();
        footer->raise();
    }
    tile();
}

QWidget* PLFooterScrollView::takeFooterView()
{
    QWidget* footer = m_footerView;
    if (footer) {
        m_footerView = nullptr;
        footer->hide();
        // Without a parent the footer now belongs to the caller, hidden but alive, unlike the one
        // setFooterView() replaces.
        footer->setParent(nullptr);
        tile();
    }
    return footer;
}

void PLFooterScrollView::tile()
{
    setViewportMargins(0, 0, 0, reservedHeight());
    if (m_footerView)
        m_footerView->setGeometry(footerFrame());
}

void PLFooterScrollView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    tile();
}
