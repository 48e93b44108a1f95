/*
 * Builds a two-column grid of labels inside a popover and places it beside a rectangle of a chart.
 * Rows are added from top to bottom through one shared row counter, and showAt() then sizes the
 * popover to them, so rows belong before showing. An observer token lasts until close().
 */
#include "views/gantt/ui/PLBarInfoPopover.h"

#include "controls/ui/PLPopover.h"
#include "views/gantt/ui/PLBarView.h"

#include <QGridLayout>
#include <QLabel>
#include <QWidget>

PLBarInfoPopover::PLBarInfoPopover()
{
    m_content = new QWidget;
    m_grid = new QGridLayout(m_content);
    m_grid->setContentsMargins(10, 8, 10, 8);
    m_grid->setHorizontalSpacing(6);
    m_grid->setVerticalSpacing(2);
    m_popover = new PLPopover(m_content, this);
    m_popover->setBehavior(PLPopover::ApplicationDefined);
    m_popover->setPopoverAppearance(1);
    m_popover->setAnimates(false);
    // The drag keeps the keyboard; the popover only shows.
    m_popover->setCanBecomeKey(false);
}

PLBarInfoPopover::~PLBarInfoPopover() = default;

bool PLBarInfoPopover::isShown() const
{
    return m_popover->isShown();
}

QLabel* PLBarInfoPopover::addRow(const QString& caption, QLabel** captionLabel)
{
    auto* title = new QLabel(caption, m_content);
    auto* value = new QLabel(m_content);
    for (QLabel* label : { title, value })
        label->setStyleSheet(QStringLiteral("color: white"));
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_grid->addWidget(title, m_rows, 0);
    m_grid->addWidget(value, m_rows, 1);
    ++m_rows;
    if (captionLabel)
        *captionLabel = title;
    return value;
}

QLabel* PLBarInfoPopover::addLine()
{
    auto* label = new QLabel(m_content);
    label->setStyleSheet(QStringLiteral("color: white"));
    m_grid->addWidget(label, m_rows++, 0, 1, 2);
    return label;
}

void PLBarInfoPopover::showAt(PLBarView* chart, const QRectF& documentRect)
{
    m_onView = chart;
    if (!chart)
        return;
    m_content->adjustSize();
    m_popover->setContentSize(m_content->sizeHint());
    // The rectangle comes in document points while the popover is placed in the chart's own, so
    // the scroll origin is taken off.
    m_popover->showRelativeToRect(documentRect.translated(-chart->documentOrigin()), chart, 0);
}

void PLBarInfoPopover::observe(const QString& name, PLNotificationCallback callback)
{
    m_observer = PLNotificationCenter::defaultCenter().observe(name, nullptr, std::move(callback));
}

void PLBarInfoPopover::close()
{
    // Observing ends first, so that a notification sent during the closing no longer reaches the
    // callback.
    m_observer.reset();
    m_popover->close();
    m_onView = nullptr;
}

QRectF PLBarInfoPopover::taskRectInChart(PLBarView* chart, uint64_t row)
{
    // No chart, or a row without a layout, gives an empty rectangle.
    const PLBarLayout* layout = chart ? chart->chartLayout().layoutForRow(row) : nullptr;
    if (!layout)
        return {};
    QRectF rect = layout->trackingRect.translated(0, chart->chartLayout().rowRect(row).y());
    const double left = chart->visibleDocumentRect().x();
    if (rect.x() < left)
        rect.moveLeft(left);
    return rect;
}
