/*
 * Sets up a content view around a single PLReportView and answers print, image and PDF requests
 * from it. The constructor wires that view once, and the other methods find it again through
 * leftView(). Both exports take their size from imagePictureSize() and paint through
 * drawPicture().
 */
#include "views/report/ui/PLContentViewReportView.h"

#include "document/PLDocument.h"
#include "exchange/ui/PLImageExportView.h"
#include "foundation/PLDrawContext.h"
#include "printing/views/PLPrintReportView.h"
#include "viewconfig/PLReportViewDisplayConfig.h"
#include "views/report/ui/PLReportView.h"

PLContentViewReportView::PLContentViewReportView(
    PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent)
    : PLContentView(document, config, parent)
{
    // Created without a document, the view observes nothing until setDocument() below, which runs
    // after initViews().
    auto* report = new PLReportView(nullptr);
    report->setContentView(this);
    setLeftView(report);
    initViews();
    report->setDocument(document);
    // setDocument() has already taken the project's current configuration if that is a report one;
    // config only fills in when none was taken.
    if (auto* reportConfig = dynamic_cast<PLReportViewDisplayConfig*>(config); reportConfig && !report->displayConfig())
        report->setDisplayConfig(reportConfig);
    setActiveView(report);
}

std::unique_ptr<PLPrintView> PLContentViewReportView::printView() const
{
    auto* report = dynamic_cast<PLReportView*>(leftView());
    auto* document = dynamic_cast<PLDocument*>(this->document());
    if (!report || !document)
        return nullptr;
    return std::make_unique<PLPrintReportView>(document, report->displayConfig());
}

QSizeF PLContentViewReportView::imagePictureSize() const
{
    auto* report = dynamic_cast<PLReportView*>(leftView());
    return report ? report->pictureSize() : QSizeF();
}

QImage PLContentViewReportView::imageRepresentationAtScale(double scale, QString* error) const
{
    auto* report = dynamic_cast<PLReportView*>(leftView());
    // drawPicture() uses this context as given, without themedContext(), so a dark project theme
    // does not reach the picture.
    return exportPictureAtScale(imagePictureSize(), scale, error,
        [report](QPainter& painter) { report->drawPicture(painter, PLDrawContext::exportImage()); });
}

QByteArray PLContentViewReportView::pdfRepresentation() const
{
    auto* report = dynamic_cast<PLReportView*>(leftView());
    return exportPictureAsPdf(imagePictureSize(),
        [report](QPainter& painter) { report->drawPicture(painter, PLDrawContext::exportImage()); });
}
