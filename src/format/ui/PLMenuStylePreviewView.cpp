#include "format/ui/PLMenuStylePreviewView.h"

#include "format/PLStylePreviewRenderer.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "styles/PLBarStyle.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QAction>
#include <QFontMetricsF>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace {

QFont menuPreviewCaptionFont(const QWidget& widget)
{
    QFont font = widget.font();
    font.setPointSizeF(11);
    return font;
}

} // namespace

PLMenuStylePreviewView::PLMenuStylePreviewView(const QString& caption, const PLStylePtr& style,
    const std::shared_ptr<PLContentViewDisplayConfig>& config, QAction* menuItem, QWidget* parent)
    : QWidget(parent)
    , m_demoTask(PLTask::taskWithDemoData())
    , m_sampleString(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Text")))
    , m_style(style)
    , m_displayConfig(config)
    , m_caption(caption)
    , m_menuItem(menuItem)
{
    resize(300, int(PLMenuStylePreviewLayout::Height));
    setMouseTracking(true);
    m_timer.setInterval(TickMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { animateDismiss(); });
    m_demoTask->setProject(style ? style->project() : nullptr);
    tile();
}

PLMenuStylePreviewView::~PLMenuStylePreviewView()
{
    m_demoTask->setProject(nullptr);
}

void PLMenuStylePreviewView::setCaption(const QString& caption)
{
    m_caption = caption;
    tile();
}

void PLMenuStylePreviewView::setStyle(const PLStylePtr& style)
{
    m_style = style;
    m_demoTask->setProject(style ? style->project() : nullptr);
    tile();
}

void PLMenuStylePreviewView::setDisplayConfig(const std::shared_ptr<PLContentViewDisplayConfig>& config)
{
    m_displayConfig = config;
    tile();
}

void PLMenuStylePreviewView::tile()
{
    const double captionWidth = QFontMetricsF(menuPreviewCaptionFont(*this)).horizontalAdvance(m_caption);
    const PLContentViewDisplayConfig* config = m_displayConfig.get();
    const QSizeF textSize = m_style ? plStylePreviewTextSize(*m_style, m_sampleString) : QSizeF();
    const PLBarStyle* bar = m_style ? m_style->barStyle().get() : nullptr;
    m_layout = plTileMenuStylePreview(captionWidth, textSize, config && config->hasTables(),
        config && config->hasBars(), config && config->hasBoxes(), bar ? bar->heightForLine(2) : 0);
    const QSize size(int(std::ceil(m_layout.width)), int(PLMenuStylePreviewLayout::Height));
    setMinimumSize(size);
    resize(size);
    update();
}

void PLMenuStylePreviewView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (m_isSelected)
        painter.fillRect(rect(), palette().color(QPalette::Highlight));
    painter.setFont(menuPreviewCaptionFont(*this));
    painter.setPen(palette().color(m_isSelected ? QPalette::HighlightedText : QPalette::WindowText));
    painter.drawText(m_layout.captionRect, Qt::AlignLeft | Qt::AlignVCenter, m_caption);
    if (!m_layout.previewRect.intersects(QRectF(event->rect())) && !m_layout.previewRect.isNull())
        return;
    PLStylePreviewPaint paint;
    paint.style = m_style.get();
    paint.config = m_displayConfig.get();
    paint.demoTask = m_demoTask.get();
    paint.sampleString = m_sampleString;
    paint.separatorColor = palette().color(QPalette::Mid);
    plPaintMenuStylePreview(painter, m_layout, paint);
}

void PLMenuStylePreviewView::enterEvent(QEnterEvent*)
{
    m_isSelected = true;
    update();
}

void PLMenuStylePreviewView::leaveEvent(QEvent*)
{
    if (m_timer.isActive())
        return;
    m_isSelected = false;
    update();
}

void PLMenuStylePreviewView::mouseReleaseEvent(QMouseEvent*)
{
    if (m_timer.isActive())
        return;
    m_fireTimes = 0;
    m_isSelected = !m_isSelected;
    update();
    m_timer.start();
}

void PLMenuStylePreviewView::animateDismiss()
{
    if (m_fireTimes <= 2) {
        m_isSelected = !m_isSelected;
        update();
    } else if (m_fireTimes == 3) {
        m_timer.stop();
        sendAction();
    }
    ++m_fireTimes;
}

void PLMenuStylePreviewView::sendAction()
{
    QAction* item = m_menuItem;
    // The menus close first, as a chosen item closes them, then the item's action runs.
    for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto* menu = qobject_cast<QMenu*>(widget))
            menu->close();
    }
    if (item)
        item->trigger();
}
