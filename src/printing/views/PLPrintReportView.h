#pragma once

#include "printing/views/PLPrintView.h"

class PLReportViewDisplayConfig;

/// The printable report: the page frame (header, footer, borders) of one page around an empty content area.
class PLPrintReportView : public PLPrintView
{
public:
    PLPrintReportView(PLDocument* document, PLReportViewDisplayConfig* config);

    std::unique_ptr<PLPrintView> printViewForPrinting() const override;
    PLReportViewDisplayConfig* reportViewDisplayConfig() const { return m_config; }

private:
    PLReportViewDisplayConfig* m_config = nullptr;
};
