#pragma once

#include <QColor>
#include <QRectF>
#include <QSizeF>

class PLProject;
class PLReportViewDisplayConfig;
class QPainter;

/// The size of an A4 sheet upright, in points: the page of a report without print settings.
inline constexpr QSizeF reportA4PageSize { 595, 842 };

/// The paper of a report's document in points, as the print settings have it (the view's own, else the
/// project's), in their orientation; an A4 page without settings.
QSizeF reportPaperSize(PLProject* project, const PLReportViewDisplayConfig* config);
/// The report page at the view's scale, each side rounded down.
QSizeF reportScaledContentSize(double scaleFactor, const QSizeF& paperSize = reportA4PageSize);
/// The report page's background for a rectangle: the page colour (white unless given), with the dashed
/// dark-grey edge of the page (1 point, 2 on and 2 off, not smoothed) at x = the page width, from the
/// rectangle's top to its bottom.
void drawReportPageBackground(
    QPainter& painter, const QRectF& rect, const QSizeF& scaledContentSize, const QColor& page = Qt::white);
