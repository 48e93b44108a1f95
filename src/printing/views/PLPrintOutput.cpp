/*
 * Turns a laid-out print view into paged output or a picture. Each path picks a page with
 * rectForPage and then calls drawPage, so a page must be selected before it is drawn. The PDF path
 * lays out a fresh view with the shown view's settings, checks it for errors and pages, and passes
 * it to the page loop inside an atomic file write. The picture path draws one page through a
 * scaled painter instead.
 */
#include "printing/views/PLPrintOutput.h"

#include "platform/PLError.h"
#include "platform/PLSafeFile.h"
#include "printing/PLPrintInfo.h"
#include "printing/views/PLPrintView.h"

#include <QFile>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

QPageLayout printPageLayout(const PLPrintInfo& settings)
{
    const QPageSize size(settings.naturalPaperSize(), QPageSize::Point, settings.paperName(), QPageSize::FuzzyMatch);
    // The size goes in unrotated and the layout swaps its sides for landscape: 595 by 842 points
    // becomes 842 by 595. Any orientation value other than 1 gives portrait.
    const auto orientation = settings.paperOrientation() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(size, orientation, QMarginsF(), QPageLayout::Point, QMarginsF());
}

bool printPages(
    PLPrintView& view, QPagedPaintDevice& device, QPainter& painter, uint64_t from, uint64_t to, QString* errorMessage)
{
    if (view.hadError() || view.pageCount() == 0) {
        if (errorMessage)
            *errorMessage = view.hadError() ? view.errorMsg() : QStringLiteral("There is no page to print.");
        return false;
    }
    const auto [first, last] = view.knowsPageRange();
    // With pages 1 to 4, a request for 3 to 9 draws pages 3 and 4.
    from = std::max(from, first);
    to = std::min(to, last);
    for (uint64_t page = from; page <= to; ++page) {
        // Beginning the painter already opened the first device page, so a new one is started only
        // between pages; otherwise the output would begin with a blank page.
        if (page > from)
            device.newPage();
        view.rectForPage(page);
        view.drawPage(painter);
    }
    return true;
}

bool writePrintPdf(const PLPrintView& shown, const QString& path, QString* errorMessage)
{
    if (!shown.config()) {
        if (errorMessage)
            *errorMessage = QStringLiteral("There is nothing to print.");
        return false;
    }
    const std::unique_ptr<PLPrintView> view = shown.printViewForPrinting();
    view->setConfig(shown.config());
    // A failed layout writes no file at all.
    if (view->hadError() || view->pageCount() == 0) {
        if (errorMessage)
            *errorMessage = view->hadError() ? view->errorMsg() : QStringLiteral("There is no page to print.");
        return false;
    }
    // Written beside the destination and renamed over it only when every page is out: a failed export
    // leaves no half-written file and keeps any file it would have replaced.
    const auto pages = [&](QIODevice& device, QString* reason) {
        QPdfWriter writer(&device);
        // At 72 dots per inch one device unit is one point, the unit the view draws in, so the
        // painter needs no scaling.
        writer.setResolution(72);
        writer.setCreator(QStringLiteral("Plenko"));
        writer.setPageLayout(printPageLayout(*shown.config()));
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        // The result is kept so that the painter is ended even when printing failed.
        const bool printed = printPages(*view, writer, painter, 1, view->pageCount(), reason);
        // The document's last part is written when the painter ends.
        return painter.end() && printed;
    };
    PLError error;
    if (!writeFileAtomically(path, pages, &error)) {
        if (errorMessage)
            *errorMessage = error.localizedFailureReason();
        return false;
    }
    return true;
}

QImage printedPageImage(PLPrintView& view, uint64_t page, int longerSide)
{
    if (!view.config() || view.hadError() || page < 1 || page > view.pageCount() || longerSide < 1)
        return {};
    const QSizeF paper = printPageLayout(*view.config()).fullRectPoints().size();
    if (paper.isEmpty())
        return {};
    // For paper of 595 by 842 points and a longer side of 421, the scale is 0.5 and the picture is
    // 298 by 421 pixels. The lower bound of 1 keeps very narrow paper from giving an empty image.
    const double scale = double(longerSide) / std::max(paper.width(), paper.height());
    const QSize pixels(
        std::max(1, int(std::lround(paper.width() * scale))), std::max(1, int(std::lround(paper.height() * scale))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    view.rectForPage(page);
    view.drawPage(painter);
    painter.end();
    return image;
}
