/*
 * Shows a list of state infos in a popover while the pointer rests over a grid cell.
 * setCurrentInfo takes the pointer reports and closes the popover, moves it, or restarts the
 * display timer. When that timer fires, the popover opens at the stored rectangle and the hide
 * timer takes over. The list view measures its lines in tile and paints them with the line
 * rectangles, so the two must change together.
 */
#include "grid/cells/ui/PLTaskInfoPopover.h"

#include "foundation/PLImage.h"
#include "model/entries/PLEntryStateInfoData.h"
#include "platform/PLFontManager.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kInfoSmallSystemFontSize = 11;

} // namespace

// The list view

PLTaskInfoView::PLTaskInfoView(QWidget* parent)
    : QWidget(parent)
    , m_font(systemFontOfSize(kInfoSmallSystemFontSize))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    m_textHeight = QFontMetricsF(m_font).height();
    tile();
}

void PLTaskInfoView::setInfos(const InfoList& infos)
{
    m_infos = infos;
    tile();
}

// Two infos give 16 + 6 + 16 + 8 = 46 in height. A null info still takes a line, and an empty list
// leaves a view 8 high.
void PLTaskInfoView::tile()
{
    const QFontMetricsF metrics(m_font);
    double height = 0;
    m_textWidth = 0;
    for (qsizetype i = 0; i < m_infos.size(); ++i) {
        if (i > 0)
            height += LineGap;
        height += LineHeight;
        const QString text = m_infos[i] ? m_infos[i]->infoString() : QString();
        m_textWidth = std::max(m_textWidth, metrics.horizontalAdvance(text));
    }
    resize(int(std::ceil(m_textWidth + TextLeft + 8)), int(height + 8));
    update();
}

QRectF PLTaskInfoView::imageRectOfLine(int line) const
{
    return QRectF(Margin, Margin + line * (LineHeight + LineGap), 16, 16);
}

QRectF PLTaskInfoView::textRectOfLine(int line) const
{
    const double top = std::floor((LineHeight - m_textHeight) / 2) + Margin;
    return QRectF(TextLeft, top + line * (LineHeight + LineGap), m_textWidth, m_textHeight);
}

void PLTaskInfoView::paintInfos(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(m_font);
    for (qsizetype i = 0; i < m_infos.size(); ++i) {
        const auto& info = m_infos[i];
        // Nothing is drawn, but the line keeps its place because tile counted it.
        if (!info)
            continue;
        const std::shared_ptr<PLImage> icon = info->image();
        if (icon && !icon->image().isNull()) {
            const QRectF imageRect = imageRectOfLine(int(i));
            QPainterPath square;
            // The square reaches 2 beyond the icon on each side, so it is 20 high and leaves a gap
            // of 2 to the next one, 22 further down.
            square.addRoundedRect(imageRect.adjusted(-2, -2, 2, 2), 3, 3);
            painter.fillPath(square, Qt::white);
            painter.drawImage(imageRect, icon->image());
        }
        painter.setPen(Qt::white);
        painter.drawText(
            textRectOfLine(int(i)), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, info->infoString());
    }
    painter.restore();
}

void PLTaskInfoView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintInfos(painter);
}

// The popover

PLTaskInfoPopover::PLTaskInfoPopover()
    : PLPopover(new PLTaskInfoView)
    , m_taskInfoView(static_cast<PLTaskInfoView*>(contentView()))
    , m_displayTimer(new QTimer(this))
    , m_hideTimer(new QTimer(this))
{
    setPopoverAppearance(1);
    setBehavior(ApplicationDefined);
    m_displayTimer->setSingleShot(true);
    m_displayTimer->setInterval(DisplayDelay);
    m_displayTimer->callOnTimeout([this] { onDisplayTooltip(); });
    m_hideTimer->setSingleShot(true);
    m_hideTimer->setInterval(HideDelay);
    m_hideTimer->callOnTimeout([this] { onHideTooltip(); });
}

PLTaskInfoPopover::~PLTaskInfoPopover() = default;

PLTaskInfoPopover* PLTaskInfoPopover::sharedPopover()
{
    // Lives as long as the application; made on the main thread by the first grid that hovers.
    static QPointer<PLTaskInfoPopover> shared;
    // The QPointer clears itself if the popover is destroyed, and the next call then makes a new
    // one.
    if (!shared)
        shared = new PLTaskInfoPopover;
    return shared;
}

void PLTaskInfoPopover::setCurrentInfo(const InfoList& infos, const QRectF& rect, QWidget* view)
{
    if (infos.isEmpty() || !view) {
        // Both timers stop, so a pending show cannot open the popover after the pointer has left.
        m_displayTimer->stop();
        m_hideTimer->stop();
        if (isShown())
            close();
        m_currentDisplayRect = QRectF();
        m_currentDisplayView = nullptr;
        return;
    }
    // The list is resized before the popover is placed, so that placing it can use the new size.
    m_taskInfoView->setInfos(infos);
    m_currentDisplayRect = rect;
    m_currentDisplayView = view;
    if (isShown()) {
        // Shown already: it moves to the new row at once and stays another full period.
        m_hideTimer->stop();
        showRelativeToRect(m_currentDisplayRect, view, 1);
        startHideTimer();
        return;
    }
    // Every move restarts the wait: only a resting pointer opens the popover.
    m_displayTimer->start();
}

void PLTaskInfoPopover::onDisplayTooltip()
{
    m_displayTimer->stop();
    m_hideTimer->stop();
    // If the grid was destroyed during the wait, the QPointer is null and nothing is shown; the
    // hide countdown then finds nothing to close.
    if (m_currentDisplayView)
        showRelativeToRect(m_currentDisplayRect, m_currentDisplayView, 1);
    startHideTimer();
}

void PLTaskInfoPopover::onHideTooltip()
{
    m_hideTimer->stop();
    if (isShown())
        close();
}

void PLTaskInfoPopover::startHideTimer()
{
    m_hideTimer->start();
}
