/*
 * Times and places the shared bubble that shows a graph's values for one period. A request first
 * fills the PLGraphValueView, whose result decides whether the bubble is hidden, moved at once or
 * opened after the display delay. Two single-shot timers drive the rest, one opening the bubble
 * and the other closing it, and closing empties the view.
 */
#include "views/gantt/ui/PLGraphValuePopover.h"

#include "views/gantt/ui/PLGraphValueView.h"
#include "views/gantt/ui/PLGraphView.h"

PLGraphValuePopover& PLGraphValuePopover::sharedPopover()
{
    // The object is held by a plain pointer and not deleted at exit, so no static destructor tears
    // down a widget after the QApplication is gone.
    static PLGraphValuePopover* popover = new PLGraphValuePopover();
    return *popover;
}

PLGraphValuePopover::PLGraphValuePopover()
    : PLPopover(new PLGraphValueView())
{
    m_graphValueView = static_cast<PLGraphValueView*>(contentView());
    setPopoverAppearance(1);
    setBehavior(ApplicationDefined);
    setDelegate(this);
    setAnimates(false);
    m_displayTimer.setSingleShot(true);
    m_displayTimer.setInterval(displayDelay);
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(hideDelay);
    QObject::connect(&m_displayTimer, &QTimer::timeout, this, [this] { onDisplayTooltip(); });
    QObject::connect(&m_hideTimer, &QTimer::timeout, this, [this] { onHideTooltip(); });
}

void PLGraphValuePopover::showValuesOfSummaryGraph(const std::shared_ptr<PLSummaryGraph>& graph, PLDateTime date,
    const QRectF& rect, PLGraphView* graphView, uint64_t column)
{
    // This must come first: haveValues, cellRect and newFrameSize below all report the result of
    // this call.
    m_graphValueView->showValuesOfSummaryGraph(graph, date, graphView, column, rect);
    if (!graph || !m_graphValueView->haveValues()) {
        hideValues();
        return;
    }
    m_currentDisplayRect = m_graphValueView->cellRect();
    m_graphView = graphView;
    const QSizeF size = m_graphValueView->newFrameSize();
    m_graphValueView->resize(int(std::ceil(size.width())), int(std::ceil(size.height())));
    setContentSize(size);
    m_graphValueView->update();
    if (isShown()) {
        m_hideTimer.stop();
        if (m_graphView)
            showRelativeToRect(m_graphView->widgetRectFromDocument(m_currentDisplayRect), m_graphView, 1);
        m_hideTimer.start();
    } else {
        // Starting a running timer restarts it, so each request made before the bubble opens
        // begins the full delay again.
        m_displayTimer.start();
    }
}

void PLGraphValuePopover::hideValues()
{
    m_displayTimer.stop();
    m_hideTimer.stop();
    if (isShown())
        close();
    m_currentDisplayRect = QRectF();
    m_graphView = nullptr;
}

void PLGraphValuePopover::onDisplayTooltip()
{
    m_hideTimer.stop();
    m_graphValueView->update();
    // The graph view may have been deleted during the delay; nothing opens then, and the later
    // hide timeout finds nothing to close.
    if (m_graphView)
        showRelativeToRect(m_graphView->widgetRectFromDocument(m_currentDisplayRect), m_graphView, 1);
    m_hideTimer.start();
}

void PLGraphValuePopover::onHideTooltip()
{
    if (isShown())
        close();
}

void PLGraphValuePopover::popoverDidClose(PLPopover*)
{
    m_graphValueView->showValuesOfSummaryGraph(nullptr, PLNoDate, nullptr, UINT64_MAX, QRectF());
}
