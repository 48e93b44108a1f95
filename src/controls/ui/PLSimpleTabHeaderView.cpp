/*
 * Runs a row of flat title buttons as a tab header and paints the selection mark and the separator
 * behind them. Buttons are known by their index, which also keys the set of visible ones. A click
 * first asks the delegate, then selects the tab, runs the action and reports to the delegate;
 * setSelectedButton called from code only changes the selection and its look. tile places the
 * buttons again after one is added, shown or hidden and after a resize.
 */
#include "controls/ui/PLSimpleTabHeaderView.h"

#include "controls/PLTabHeaderLayout.h"
#include "document/PLProcessValues.h"
#include "platform/PLFontManager.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr double kSmallSystemFontSize = 11.0;

QFont tabTitleFont(bool bold)
{
    return bold ? boldSystemFontOfSize(kSmallSystemFontSize) : systemFontOfSize(kSmallSystemFontSize);
}

} // namespace

PLSimpleTabHeaderView::PLSimpleTabHeaderView(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

PLSimpleTabHeaderView::~PLSimpleTabHeaderView() = default;

QPushButton* PLSimpleTabHeaderView::createButton(const QRectF& rect, const QString& tooltip, const QString& title)
{
    auto* button = new QPushButton(title, this);
    button->setGeometry(rect.toRect());
    // The selection is kept in m_selectedIndex, not in the button, so a click must not toggle
    // anything here.
    button->setCheckable(false);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(tooltip);
    button->setFont(tabTitleFont(false));
    // The button draws only its title; the view draws the selection mark behind it.
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; }"));
    return button;
}

void PLSimpleTabHeaderView::applyTitleStyle(int index, bool selected)
{
    QPushButton* button = buttonAtIndex(index);
    if (!button)
        return;
    button->setFont(tabTitleFont(selected));
    QPalette pal = button->palette();
    const QColor color = selected ? QColor(Qt::white) : QApplication::palette(this).color(QPalette::WindowText);
    pal.setColor(QPalette::ButtonText, color);
    pal.setColor(QPalette::WindowText, color);
    button->setPalette(pal);
    // This replaces the style sheet given in createButton, so the border, background and padding
    // must be repeated along with the colour. White is written as #ffffff.
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; color: %1; }")
            .arg(color.name()));
    // The mark behind the button is painted by this view, so the view's own area must be repainted
    // too.
    update(button->geometry());
}

void PLSimpleTabHeaderView::addButtonWithTitle(const QString& title)
{
    // Measured in bold although the title starts out regular: a selected title turns bold and must
    // still fit, without the other tabs moving.
    const double width = PLTabHeaderLayout::buttonWidth(QFontMetricsF(tabTitleFont(true)).horizontalAdvance(title));
    QPushButton* button = createButton(QRectF(0, 0, width, height()), QString(), title);
    // Taken before push_back and captured by the click handler. It stays right because buttons are
    // never removed singly, only all together.
    const int index = int(m_buttons.size());
    connect(button, &QPushButton::clicked, this, [this, index] { onButtonClicked(index); });
    m_buttons.push_back(button);
    m_visibleButtons.insert(index);
    m_enabledButtons.insert(index);
    applyTitleStyle(index, false);
    button->show();
    // The button was created at x = 0; only this gives it its place in the row.
    tile();
}

void PLSimpleTabHeaderView::removeAllButtons()
{
    for (QPushButton* button : m_buttons)
        delete button;
    m_buttons.clear();
    m_visibleButtons.clear();
    m_enabledButtons.clear();
    update();
}

QPushButton* PLSimpleTabHeaderView::buttonAtIndex(int index) const
{
    return index >= 0 && size_t(index) < m_buttons.size() ? m_buttons[size_t(index)] : nullptr;
}

void PLSimpleTabHeaderView::tile()
{
    QList<double> widths, previous;
    QList<bool> visible;
    // Hidden buttons are listed too, so that a position in each list is the button's index.
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        widths.append(m_buttons[i]->width());
        previous.append(m_buttons[i]->x());
        visible.append(m_visibleButtons.count(int(i)) > 0);
    }
    const QList<double> xs = PLTabHeaderLayout::tile(widths, visible, width(), previous);
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        // Hidden buttons keep their old geometry. The cast drops fractions of a position: 10.7
        // becomes 10.
        if (visible[qsizetype(i)])
            m_buttons[i]->setGeometry(int(xs[qsizetype(i)]), 0, int(widths[qsizetype(i)]), height());
    }
    update();
}

void PLSimpleTabHeaderView::setSelectedButton(int index)
{
    // The former tab loses its bold white title first, so selecting the same tab again still ends
    // with the selected look. An index of -1 clears the selection.
    if (buttonAtIndex(m_selectedIndex))
        applyTitleStyle(m_selectedIndex, false);
    m_selectedIndex = index;
    if (index >= 0)
        m_visibleButtons.insert(index);
    if (buttonAtIndex(index))
        applyTitleStyle(index, true);
    update();
}

void PLSimpleTabHeaderView::setVisible(bool visible, int buttonAtIndex)
{
    if (visible)
        m_visibleButtons.insert(buttonAtIndex);
    else
        m_visibleButtons.erase(buttonAtIndex);
    // The parameter has the same name as the method and hides it, hence the explicit this.
    if (QPushButton* button = this->buttonAtIndex(buttonAtIndex))
        button->setVisible(visible);
    tile();
}

void PLSimpleTabHeaderView::setEnabled(bool enabled, int buttonAtIndex)
{
    if (enabled)
        m_enabledButtons.insert(buttonAtIndex);
    else
        m_enabledButtons.erase(buttonAtIndex);
}

void PLSimpleTabHeaderView::setDrawSeparatorAsGradient(bool gradient)
{
    m_drawSeparatorAsGradient = gradient;
    update();
}

void PLSimpleTabHeaderView::onButtonClicked(int index)
{
    // A refusal leaves the selection as it was and runs neither the action nor the second delegate
    // call. Without a delegate each click is accepted.
    if (m_delegate && !m_delegate->tabHeaderViewShouldSelectTab(this, index))
        return;
    setSelectedButton(index);
    // Runs after the selection has changed, so the action can already read the new tab, and before
    // the delegate is told.
    if (m_action)
        m_action();
    if (m_delegate)
        m_delegate->tabHeaderViewDidSelectTab(this, index);
}

void PLSimpleTabHeaderView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // tile sets the geometry of visible buttons only; this loop gives the hidden ones the new
    // height as well, ready for when they are shown.
    for (QPushButton* button : m_buttons)
        button->resize(button->width(), height());
    tile();
}

void PLSimpleTabHeaderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Stays empty when the selected index matches no button, so no tab is passed on as selected.
    std::optional<QRectF> selected;
    if (QPushButton* button = buttonAtIndex(m_selectedIndex))
        selected = QRectF(button->geometry());
    // Made at the first painting that needs it and then kept for later ones.
    if (m_drawSeparatorAsGradient && !m_separatorGradient)
        m_separatorGradient = std::make_unique<PLSeparatorGradient>();
    QColor line = processValues()->separatorLineColor;
    if (!line.isValid())
        line = palette().color(QPalette::Mid);
    // The Active group is named explicitly, so the mark keeps its highlight colour when the window
    // is inactive.
    PLTabHeaderLayout::drawDecorations(painter, QRectF(rect()), selected,
        palette().color(QPalette::Active, QPalette::Highlight),
        m_drawSeparatorAsGradient ? m_separatorGradient.get() : nullptr, line);
}
