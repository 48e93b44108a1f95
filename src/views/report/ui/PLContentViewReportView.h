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

    // The exported picture: the report's pages one under the other, at the paper's size.
    QSizeF imagePictureSize() const override;
    bool composesPicture() const override { return true; }
    QImage imageRepresentationAtScale(double scale, QString* error = nullptr) const override;
    QByteArray pdfRepresentation() const override;
    bool exportsPages() const override { return true; }
};
