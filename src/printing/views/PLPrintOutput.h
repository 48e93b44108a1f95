#pragma once

#include <QImage>
#include <QPageLayout>
#include <QString>

#include <cstdint>

class PLPrintInfo;
class PLPrintView;
class QPagedPaintDevice;
class QPainter;

/// The page layout that printing gives the device: the settings' paper (a standard size where one
/// matches), their orientation and no margins, since the print view draws the margins itself.
QPageLayout printPageLayout(const PLPrintInfo& settings);

/// Draws printed pages `from` to `to` (counted from 1, clamped to the view's pages) of a view made for
/// printing onto a paged device whose painter already works in points, one device page each. Answers
/// false with a message when the view's layout failed or there is no page.
bool printPages(
    PLPrintView& view, QPagedPaintDevice& device, QPainter& painter, uint64_t from, uint64_t to, QString* errorMessage);

/// Writes every printed page of the shown view to a PDF file at 72 dots per inch, through a fresh view
/// made for printing, so that the shown view keeps its current page.
bool writePrintPdf(const PLPrintView& shown, const QString& path, QString* errorMessage);

/// The printed page (counted from 1) of a view made for printing, drawn on white paper into a picture whose
/// longer side has `longerSide` pixels; null when the view has no such page.
QImage printedPageImage(PLPrintView& view, uint64_t page, int longerSide);
