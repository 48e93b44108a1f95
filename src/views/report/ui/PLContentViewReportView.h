#pragma once

#include "shell/ui/PLContentView.h"

/// The content view of a report configuration: the report view alone, in a scroll view.
class PLContentViewReportView : public PLContentView
{
public:
    PLContentViewReportView(
        PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent = nullptr);
    QString viewName() const override { return QStringLiteral("PLReportView"); }
    /// A printed report: one page with the page frame and an empty content area.
    std::unique_ptr<PLPrintView> printView() const override;
};
