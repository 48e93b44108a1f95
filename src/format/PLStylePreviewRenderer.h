#pragma once

#include "format/PLStylePreviewLayout.h"

#include <QColor>
#include <QString>

class PLContentViewDisplayConfig;
class PLStyle;
class PLTask;
class QPainter;

/// What a style preview paints with: the style and view, the sample task and text, and the colours the
/// platform gives outlines and empty bar backgrounds.
struct PLStylePreviewPaint
{
    const PLStyle* style = nullptr;
    const PLContentViewDisplayConfig* config = nullptr;
    const PLTask* demoTask = nullptr;
    QString sampleString;
    uint64_t visibleParts = PLStylePreviewAllParts;
    QColor separatorColor = QColor(0, 0, 0, 25);
    QColor controlBackgroundColor = Qt::white;
};

/// Paints the style preview of `layout` into any painter: white alone without a view, nothing without a
/// style; otherwise each visible part the style has on the view's background, with the part's own
/// background, an outline, the sample text, the sample bar (clipped to its part) and the sample box.
void plPaintStylePreview(
    QPainter& painter, const QRectF& bounds, const PLStylePreviewLayout& layout, const PLStylePreviewPaint& paint);

/// Paints a menu item's style preview (without the caption, which the item draws): the view's background
/// behind the sample, the sample text on the row's cell colour and, for a view with bars, the sample bar.
void plPaintMenuStylePreview(
    QPainter& painter, const PLMenuStylePreviewLayout& layout, const PLStylePreviewPaint& paint);

/// The sample text's attributes for a preview: the cell style's font and colour.
QSizeF plStylePreviewTextSize(const PLStyle& style, const QString& text);
