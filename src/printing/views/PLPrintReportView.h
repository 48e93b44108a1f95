#pragma once

#include "printing/views/PLPrintView.h"

#include <QSizeF>

#include <memory>

class PLReportDrawer;
class PLReportViewDisplayConfig;

/// The printable report: the configuration's current report laid out on the content area of the pages
/// (at the settings' content scaling), one page down per report page, inside the page frame (header,
/// footer, borders). Each layout builds the report again from the project, so a printout shows the project
/// as it is when printed; the pages are drawn by the screen's report renderer.
class PLPrintReportView : public PLPrintView
{
public:
    PLPrintReportView(PLDocument* document, PLReportViewDisplayConfig* config);
    ~PLPrintReportView() override;

    std::unique_ptr<PLPrintView> printViewForPrinting() const override;
    PLReportViewDisplayConfig* reportViewDisplayConfig() const { return m_config; }

    bool canHaveOuterBorders() const override { return true; }
    void prepareData() override;
    uint64_t calculateHorizontalPages() override { return 1; }
    uint64_t calculateVerticalPages() override;
    void drawContentInRect(QPainter& painter, const PLDrawContext& context, const QRectF& rect, uint64_t horizontal,
        uint64_t vertical) override;

    /// The size a page's report is laid out in: the content area at scale 1.
    QSizeF reportPageSize() const;

private:
    PLReportViewDisplayConfig* m_config = nullptr;
    std::unique_ptr<PLReportDrawer> m_drawer;
};
