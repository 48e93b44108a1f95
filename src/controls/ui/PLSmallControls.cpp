/*
 * Draws a row of clickable segments, a crossed-out label and list rows with a filled group
 * background. Painting, clicks and tooltips of the segments all take their geometry from
 * segmentRect, so what is drawn and what is hit agree. A click changes the selection and then runs
 * the action; the setters never run it.
 */
#include "controls/ui/PLSmallControls.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

PLSegmentedControl::PLSegmentedControl(QWidget* parent)
    : QWidget(parent)
{ }

// The selection and the action are not taken over: the copy starts with nothing selected and needs
// its own action.
PLSegmentedControl* PLSegmentedControl::copyOf(const PLSegmentedControl& other, QWidget* parent)
{
    auto* copy = new PLSegmentedControl(parent);
    copy->m_tracking = other.m_tracking;
    copy->m_bordered = other.m_bordered;
    // The values must follow the field order of Segment; the false is its selected flag.
    for (const Segment& segment : other.m_segments)
        copy->m_segments.append({ segment.image, segment.toolTip, segment.width, false, segment.label, segment.tag });
    copy->resize(other.size());
    return copy;
}

void PLSegmentedControl::setSegmentCount(int count)
{
    // Growing appends default segments, shrinking drops the last ones, and a negative count
    // empties the control.
    m_segments.resize(std::max(0, count));
    update();
}

void PLSegmentedControl::setImage(const QIcon& image, int index)
{
    if (index >= 0 && index < segmentCount()) {
        m_segments[index].image = image;
        update();
    }
}

void PLSegmentedControl::setToolTip(const QString& toolTip, int index)
{
    if (index >= 0 && index < segmentCount())
        m_segments[index].toolTip = toolTip;
}

void PLSegmentedControl::setWidth(int width, int index)
{
    if (index >= 0 && index < segmentCount()) {
        m_segments[index].width = width;
        update();
    }
}

void PLSegmentedControl::setLabel(const QString& label, int index)
{
    if (index >= 0 && index < segmentCount()) {
        m_segments[index].label = label;
        update();
    }
}

void PLSegmentedControl::setTag(int tag, int index)
{
    if (index >= 0 && index < segmentCount())
        m_segments[index].tag = tag;
}

void PLSegmentedControl::setSelected(bool selected, int index)
{
    if (index < 0 || index >= segmentCount())
        return;
    // Deselecting touches only the given segment, so even in the select-one mode the program can
    // leave none selected.
    if (selected && m_tracking != Tracking::SelectAny) {
        for (Segment& segment : m_segments)
            segment.selected = false;
    }
    m_segments[index].selected = selected;
    update();
}

void PLSegmentedControl::setBordered(bool bordered)
{
    m_bordered = bordered;
    update();
}

QRect PLSegmentedControl::segmentRect(int index) const
{
    if (index < 0 || index >= segmentCount())
        return {};
    // In a control 200 wide with widths 50, 0 and 0, fixed is 50 and share is 150 / 2 = 75, so the
    // segments start at 0, 50 and 125. The division drops any remainder, which stays empty at the
    // right; when the fixed widths fill the control, share is 0.
    int fixed = 0;
    int flexible = 0;
    for (const Segment& segment : m_segments) {
        fixed += segment.width;
        flexible += segment.width == 0 ? 1 : 0;
    }
    const int share = flexible ? std::max(0, width() - fixed) / flexible : 0;
    int x = 0;
    for (int i = 0; i < index; ++i)
        x += m_segments[i].width ? m_segments[i].width : share;
    return { x, 0, m_segments[index].width ? m_segments[index].width : share, height() };
}

void PLSegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int i = 0; i < segmentCount(); ++i) {
        const QRect r = segmentRect(i);
        if (m_segments[i].selected)
            painter.fillRect(r, palette().color(QPalette::Highlight));
        if (m_bordered) {
            painter.setPen(palette().color(QPalette::Mid));
            // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle, so
            // it is shrunk to keep them within the segment.
            painter.drawRect(r.adjusted(0, 0, -1, -1));
        }
        // The icon is a square with two pixels of room on each side; in a segment too small for
        // that, the label is tried instead.
        const int side = std::min(r.width(), r.height()) - 4;
        if (!m_segments[i].image.isNull() && side > 0) {
            m_segments[i].image.paint(&painter, QRect(r.center() - QPoint(side / 2, side / 2), QSize(side, side)));
        } else if (!m_segments[i].label.isEmpty()) {
            painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                m_segments[i].selected ? QPalette::HighlightedText : QPalette::ButtonText));
            painter.drawText(r, Qt::AlignCenter, m_segments[i].label);
        }
    }
}

void PLSegmentedControl::mousePressEvent(QMouseEvent* event)
{
    for (int i = 0; i < segmentCount(); ++i) {
        if (!segmentRect(i).contains(event->position().toPoint()))
            continue;
        // Any-mode toggles the clicked segment alone. Otherwise all flags are rewritten:
        // select-one leaves just the clicked segment on, momentary leaves none.
        if (m_tracking == Tracking::SelectAny) {
            m_segments[i].selected = !m_segments[i].selected;
        } else {
            for (int j = 0; j < segmentCount(); ++j)
                m_segments[j].selected = j == i && m_tracking == Tracking::SelectOne;
        }
        update();
        // Runs after the flags are updated, so the callback already reads the new selection. It
        // also runs when the click hit a segment that was selected before.
        if (m_action)
            m_action(i);
        return;
    }
}

bool PLSegmentedControl::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        for (int i = 0; i < segmentCount(); ++i) {
            // A segment without a tooltip falls through to QWidget, which can show the tooltip of
            // the whole control.
            if (segmentRect(i).contains(help->pos()) && !m_segments[i].toolTip.isEmpty()) {
                QToolTip::showText(help->globalPos(), m_segments[i].toolTip, this);
                return true;
            }
        }
    }
    return QWidget::event(event);
}

void PLStrikeThroughLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QRect r = contentsRect();
    // The ends are built from width and height because QRect's right() and bottom() lie one pixel
    // short of the true edge.
    painter.drawLine(QPointF(r.left(), r.top() + r.height()), QPointF(r.left() + r.width(), r.top()));
}

void PLSimpleRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.data(GroupRowRole).toBool()) {
        QColor background = option.palette.color(QPalette::Base);
        // The fill comes before the base class paints, or it would cover the text; a tenth of what
        // lies below shows through.
        background.setAlphaF(0.9f);
        painter->fillRect(option.rect, background);
    }
    QStyledItemDelegate::paint(painter, option, index);
}
