/*
 * Draws a style on sample content in two stages: a layout computed from width, style, visible
 * parts and sample bar width is stored, and painting reads it. Changing the style only repaints,
 * so tile() must follow when sizes may differ, while changing the visible parts calls it directly.
 */
#include "format/ui/PLStylePreviewView.h"

#include "controls/ui/PLCollapseableSections.h"
#include "format/PLStylePreviewRenderer.h"
#include "model/tasks/PLTask.h"
#include "model/tasks/PLTaskSection.h"
#include "platform/PLLocalizedString.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QPainter>
#include <QPalette>
#include <QResizeEvent>

#include <cmath>

double plDemoBarWidth(const PLTask& task)
{
    // A task with no sections, or a null first one, counts as 150 wide; a first section 80 wide
    // gives 80.
    const auto& sections = task.taskSections();
    return sections.isEmpty() || !sections.first() ? 150 : sections.first()->rect().width();
}

PLStylePreviewView::PLStylePreviewView(QWidget* parent)
    : QWidget(parent)
    , m_demoTask(PLTask::taskWithDemoData())
    , m_sampleString(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Sample text")))
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setFixedHeight(int(m_layout.height));
}

PLStylePreviewView::~PLStylePreviewView()
{
    // The sample task never belonged to the project; it only borrowed it for its formatters.
    m_demoTask->setProject(nullptr);
}

void PLStylePreviewView::setStyle(const PLStylePtr& style)
{
    m_style = style;
    m_demoTask->setProject(style ? style->project() : nullptr);
    update();
}

void PLStylePreviewView::setDisplayConfig(const std::shared_ptr<PLContentViewDisplayConfig>& config)
{
    m_displayConfig = config;
    update();
}

void PLStylePreviewView::setVisibleParts(uint64_t parts)
{
    m_visibleParts = parts;
    tile();
    update();
}

void PLStylePreviewView::layoutParts()
{
    m_layout = plTileStylePreview(QRectF(rect()), m_style.get(), m_visibleParts, plDemoBarWidth(*m_demoTask));
}

void PLStylePreviewView::tile()
{
    layoutParts();
    // Rounded up so a fractional layout is not cut off: 120.4 gives a view 121 high, while the
    // panel below gets the unrounded 144.4.
    setFixedHeight(int(std::ceil(m_layout.height)));
    if (m_cpc)
        m_cpc->setContentHeight(m_layout.height + 24);
    update();
}

void PLStylePreviewView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width moves the parts; the height stays what the last layout asked for.
    if (event->size().width() != event->oldSize().width())
        layoutParts();
}

void PLStylePreviewView::render(QPainter& painter) const
{
    // The raw pointers are borrowed from this view's shared pointers for the paint call; style and
    // config may be null.
    PLStylePreviewPaint paint;
    paint.style = m_style.get();
    paint.config = m_displayConfig.get();
    paint.demoTask = m_demoTask.get();
    paint.sampleString = m_sampleString;
    paint.visibleParts = m_visibleParts;
    paint.separatorColor = palette().color(QPalette::Mid);
    paint.controlBackgroundColor = palette().color(QPalette::Base);
    plPaintStylePreview(painter, QRectF(rect()), m_layout, paint);
}

void PLStylePreviewView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    render(painter);
}
