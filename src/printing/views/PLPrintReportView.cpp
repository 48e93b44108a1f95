/*
 * Prints a report by handing paging and drawing to a report drawer. prepareData has to set the
 * drawer up before pages are counted, and counting and drawing both pass it the same unscaled page
 * size, so the page breaks agree.
 */
#include "printing/views/PLPrintReportView.h"

#include "document/PLDocument.h"
#include "viewconfig/PLReportViewDisplayConfig.h"
#include "views/report/PLReportDrawer.h"

PLPrintReportView::PLPrintReportView(PLDocument* document, PLReportViewDisplayConfig* config)
    : PLPrintView(document)
    , m_config(config)
{ }

PLPrintReportView::~PLPrintReportView() = default;

std::unique_ptr<PLPrintView> PLPrintReportView::printViewForPrinting() const
{
    // The new view shares the document and config but builds its own drawer when its data is
    // prepared.
    auto view = std::make_unique<PLPrintReportView>(document(), m_config);
    view->setPrintOperationActive(true);
    return view;
}

void PLPrintReportView::prepareData()
{
    if (!m_config) {
        m_drawer.reset();
        return;
    }
    if (!m_drawer)
        m_drawer = PLReportDrawer::drawerWithClassName(m_config->reportDrawerClassName(), nullptr, document());
    if (m_drawer) {
        const QString report = m_config->currentTableName();
        m_drawer->setReport(report, m_config->settingsForReport(report));
        // The drawer is kept between calls, so it is told to rebuild from the report and settings
        // just set.
        m_drawer->setNeedsRebuild();
    }
}

QSizeF PLPrintReportView::reportPageSize() const
{
    // A scale of zero or less counts as 1. At scale 0.5, a content area of 500 by 700 gives the
    // report 1000 by 1400 to fill.
    const double scale = scaleFactor() > 0 ? scaleFactor() : 1.0;
    return contentRect().size() / scale;
}

uint64_t PLPrintReportView::calculateVerticalPages()
{
    // Without a drawer there is still one page, with no report drawn on it.
    const uint64_t count = m_drawer ? uint64_t(m_drawer->pagesForSize(reportPageSize()).size()) : 1;
    for (uint64_t page = 0; page < count; ++page) {
        PLPrintPage record;
        // A report page always has content: it is never skipped as empty.
        record.isTable = true;
        record.pageRect = contentRect().translated(0, double(page) * contentRect().height());
        mutablePages().push_back(record);
    }
    return count;
}

void PLPrintReportView::drawContentInRect(
    QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t horizontal, uint64_t vertical)
{
    PLPrintView::drawContentInRect(painter, context, rect, horizontal, vertical);
    if (m_drawer)
        m_drawer->drawReportPageInRect(painter, rect, reportPageSize(), size_t(vertical), context);
}
