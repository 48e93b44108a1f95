#pragma once

#include "foundation/PLDrawContext.h"
#include "styles/PLColor.h"

#include <QPainterPath>
#include <QRectF>

#include <cstdint>
#include <vector>

class PLBarStyle;
class PLTask;
class QPainter;
struct PLBarLayout;

/// What one bar drawing shows and over what it is drawn.
struct PLBarDrawOptions
{
    bool drawText = true;
    bool drawProgress = true;
    bool drawBaseline = false;
    /// The row's bar-style background; null for none.
    PLColorPtr backgroundColor;
    /// The view's background.
    PLColorPtr documentColor;
    /// The bar is drawn highlighted (its line endings stand out).
    bool highlighted = false;
};

/// How one group of bar rectangles is painted.
struct PLBarSectionPaint
{
    bool fill = false;
    QColor fillColor;
    bool stroke = false;
    QColor strokeColor;
    double lineWidth = 0;
};

/// The colour a bar or box that calls for attention is drawn in: the context's, red when it carries none.
PLColorPtr drawingAttentionColor(const PLDrawContext& context);

/// The rectangle a bar shape style fills inside a bar rectangle.
QRectF barRectForBarShape(int64_t shape, const QRectF& rect, double scaleFactor);

/// The path of rectangles the bar of one bar type is painted with: the sections (or the bar itself when
/// it has none) cut at the bar's right edge, the ends given up to line endings that replace them, nudged
/// onto the pixel grid for the screen or onto whole points for print.
QPainterPath barSectionsPath(const std::vector<QRectF>& sections, const std::vector<bool>& splits, QRectF barRect,
    int64_t startShape, int64_t endShape, double halfLineHeight, bool printing);

/// Paints a task's bar from its layout: the sections of the normal bar, the progress and baseline bars,
/// the line endings, the fades of manually scheduled dates given as text, a shadow under the whole group
/// and the texts. `rollupBar` is the bar of the summary on whose row a rolled-up child is drawn, else
/// null. Nothing is drawn without a bar style.
void drawTaskBar(QPainter& painter, const PLTask& task, const PLBarLayout& layout, const PLDrawContext& context,
    const PLBarDrawOptions& options, const QRectF* rollupBar = nullptr);

/// Paints the bars a collapsed summary rolls up, at the summary's bar height and position, each with its
/// own style and texts (children that are summaries themselves are not drawn).
void drawRollupBars(
    QPainter& painter, const PLBarLayout& summaryLayout, const PLDrawContext& context, const PLBarDrawOptions& options);

/// Paints the deadline marker of a layout: a down arrow filled light amber, outlined black.
void drawDeadlineIndicator(QPainter& painter, const PLBarLayout& layout, const PLDrawContext& context);

/// The sample bar of a style preview: the task's first section is the bar, the texts show the formats'
/// captions where the task has no values, progress and baseline are on, at scale 1; with a valid attention
/// colour the bar is drawn as a critical task's.
void drawDemoBar(QPainter& painter, const PLTask& task, PLBarStyle* style, const QRectF& barRect,
    const QRectF& progressRect, bool drawText, const PLColorPtr& backgroundColor, const PLColorPtr& documentColor,
    const QColor& attentionColor = QColor());
