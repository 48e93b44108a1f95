/*
 * Lays out a row of toggling tabs and keeps at most one of them on. Tabs enter through addTab,
 * which connects their clicks to onButtonClicked; there the delegate may refuse a change before
 * the stored index moves, and is told afterwards. setSelectedIndex changes the same state from
 * code without asking or telling the delegate. Adding a tab or resizing the bar runs setupRects,
 * which places the tabs again.
 */
#include "controls/ui/PLTabBarView.h"

#include "controls/PLToolbarGeometry.h"
#include "document/PLProcessValues.h"

#include <QApplication>
#include <QPainter>
#include <QToolButton>

PLTabBarButton::PLTabBarButton(QWidget* parent)
    : QPushButton(parent)
{
    setCheckable(true);
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
}

void PLTabBarButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Decides both the background and the text colour, so a selected tab loses its white text as
    // soon as its window is inactive.
    const bool emphasized = isChecked() && window() && window()->isActiveWindow();
    if (isChecked()) {
        const QColor selected
            = palette().color(emphasized ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(selected);
        // The inset of 5 on each side turns a 100 x 30 button into a 90 x 20 background.
        painter.drawRoundedRect(QRectF(rect()).adjusted(5, 5, -5, -5), 4, 4);
    }
    painter.setPen(emphasized ? QColor(Qt::white) : palette().color(QPalette::ButtonText));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

PLTabBarView::PLTabBarView(QWidget* parent)
    : PLMiniToolbarView(parent)
{ }

QList<QAbstractButton*> PLTabBarView::tabs() const
{
    return m_tabs;
}

void PLTabBarView::addTab(QAbstractButton* tab)
{
    // Appended before setupRects runs, because the frames depend on the number of tabs.
    m_tabs.append(tab);
    QObject::connect(tab, &QAbstractButton::clicked, this, [this, tab] { onButtonClicked(tab); });
    // Qt leaves a child hidden when it is added to a parent that is already visible, so it is
    // shown explicitly.
    tab->show();
    setupRects();
}

QAbstractButton* PLTabBarView::addTabItem(const QString& text, const QString& toolTip)
{
    auto* tab = new PLTabBarButton(this);
    tab->setText(text);
    tab->setToolTip(toolTip);
    addTab(tab);
    return tab;
}

QAbstractButton* PLTabBarView::addTabItemWithImage(const QImage& image, const QString& toolTip)
{
    auto* tab = new QToolButton(this);
    tab->setCheckable(true);
    tab->setAutoRaise(true);
    tab->setFocusPolicy(Qt::NoFocus);
    tab->setIcon(QIcon(QPixmap::fromImage(image)));
    tab->setToolTip(toolTip);
    addTab(tab);
    return tab;
}

void PLTabBarView::setSelectedIndex(int index)
{
    // Stored even when out of range; with -1, for example, no tab is on and a click on any tab
    // counts as a change.
    m_selectedIndex = index;
    const bool inRange = index >= 0 && index < m_tabs.size();
    for (qsizetype i = 0; i < m_tabs.size(); ++i)
        m_tabs[i]->setChecked(inRange && i == index);
}

void PLTabBarView::onButtonClicked(QAbstractButton* tab)
{
    // A checkable button has already flipped its own state when clicked arrives, so the branches
    // below correct the check marks rather than start from the old ones.
    const int index = int(m_tabs.indexOf(tab));
    if (index < 0)
        return;
    if (index == m_selectedIndex) {
        // A click must not switch the selected tab off.
        tab->setChecked(true);
        return;
    }
    // The old tab is still on here, so a refusal only has to switch the clicked one off again.
    if (m_delegate && !m_delegate->tabBarViewSelectedIndexShouldChange(this, index)) {
        tab->setChecked(false);
        return;
    }
    for (QAbstractButton* other : std::as_const(m_tabs)) {
        if (other != tab)
            other->setChecked(false);
    }
    tab->setChecked(true);
    // Updated before the delegate is told, so that selectedIndex() already gives the new tab
    // inside the callback.
    m_selectedIndex = index;
    if (m_delegate)
        m_delegate->tabBarViewSelectedIndexDidChange(this, index);
}

void PLTabBarView::setupRects()
{
    // Frames and tabs are paired by index, so one frame is needed for each tab.
    const QList<QRectF> frames = PLToolbarGeometry::tabFrames(QRectF(rect()), int(m_tabs.size()));
    for (qsizetype i = 0; i < m_tabs.size(); ++i) {
        m_tabs[i]->setGeometry(frames[i].toRect());
        if (auto* button = dynamic_cast<PLTabBarButton*>(m_tabs[i]))
            button->leftBorder = i > 0 && m_tabs.size() >= 2;
    }
}

void PLTabBarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor separator = processValues()->separatorLineColor;
    if (!separator.isValid())
        separator = QApplication::palette().color(QPalette::Mid);
    // The half-pixel offsets below centre the one-pixel line within a pixel row.
    painter.setPen(QPen(separator, 1));
    if (drawTopBorder())
        painter.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
    if (drawBottomBorder())
        painter.drawLine(QPointF(0, QWidget::height() - 0.5), QPointF(width(), QWidget::height() - 0.5));
}

void PLTabBarView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    setupRects();
}
