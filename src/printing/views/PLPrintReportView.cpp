#include "printing/views/PLPrintReportView.h"

PLPrintReportView::PLPrintReportView(PLDocument* document, PLReportViewDisplayConfig* config)
    : PLPrintView(document)
    , m_config(config)
{ }

std::unique_ptr<PLPrintView> PLPrintReportView::printViewForPrinting() const
{
    auto view = std::make_unique<PLPrintReportView>(document(), m_config);
    view->setPrintOperationActive(true);
    return view;
}
