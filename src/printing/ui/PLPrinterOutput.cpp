/*
 * Sends a view to a printer in a fixed order: make and check a fresh view, set up the printer,
 * then paint the chosen pages. Problems found before painting return early with a message, if the
 * caller wants one.
 */
#include "printing/ui/PLPrinterOutput.h"

#include "printing/PLPrintInfo.h"
#include "printing/views/PLPrintOutput.h"
#include "printing/views/PLPrintView.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

bool printOnPrinter(const PLPrintView& shown, QPrinter& printer, QString* errorMessage)
{
    if (!shown.config()) {
        if (errorMessage)
            *errorMessage = QStringLiteral("There is nothing to print.");
        return false;
    }
    const PLPrintInfo& settings = *shown.config();
    const std::unique_ptr<PLPrintView> view = shown.printViewForPrinting();
    // The fresh view gets the shown view's settings before it is asked for errors and pages.
    view->setConfig(shown.config());
    if (view->hadError() || view->pageCount() == 0) {
        if (errorMessage)
            *errorMessage = view->hadError() ? view->errorMsg() : QStringLiteral("There is no page to print.");
        return false;
    }
    // The settings' printer when it is installed; otherwise the one the print dialog chose.
    if (printer.outputFormat() == QPrinter::NativeFormat && !settings.printerName().isEmpty()
        && !QPrinterInfo::printerInfo(settings.printerName()).isNull())
        printer.setPrinterName(settings.printerName());
    // The view draws the margins itself.
    printer.setFullPage(true);
    printer.setPageLayout(printPageLayout(settings));
    uint64_t from = 1;
    uint64_t to = view->pageCount();
    // A first page of 0 means that no range was set, so all pages stay chosen.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = uint64_t(printer.fromPage());
        // A last page before the first is raised to it: 5 to 3 prints page 5 alone.
        to = uint64_t(std::max(printer.toPage(), printer.fromPage()));
    }
    QPainter painter;
    // Comes after the choice of printer, which cannot be changed while painting is active.
    if (!painter.begin(&printer)) {
        if (errorMessage)
            *errorMessage = QStringLiteral("The printer could not be started.");
        return false;
    }
    // Converts points to device dots: at 600 dots per inch, one point is about 8.33 dots.
    const double pointScale = printer.resolution() / 72.0;
    painter.scale(pointScale, pointScale);
    const bool printed = printPages(*view, printer, painter, from, to, errorMessage);
    painter.end();
    return printed;
}
