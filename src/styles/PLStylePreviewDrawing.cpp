/*
 * Paints a sample task for style previews in two ways: as a chart bar with progress and end
 * symbols, and as a network box with four lines of text. Geometry is kept apart from painting: the
 * shape functions turn a shape number and a frame into a rectangle or path without touching a
 * painter, and the two draw functions ask the style for shapes and colours and paint the result.
 * For the bar, the sections come first and the end symbols last, because the symbols have to cover
 * the bar's ends. Both draw functions save the painter's state on entry and restore it on return.
 */
#include "styles/PLStylePreviewDrawing.h"

#include "foundation/PLCalendarFormat.h"
#include "foundation/PLDateTime.h"
#include "foundation/PLLocaleDictionary.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "styles/PLBarStyle.h"
#include "styles/PLBoxStyle.h"
#include "styles/PLColor.h"
#include "styles/PLStyleTypes.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

// v, or v − 1 when v is even: thin bands keep a middle line.
double oddValue(double v)
{
    // Zero counts as even and gives −1, so a caller has to cope with a negative result;
    // previewBarRectForShape raises it to 1.
    return std::fmod(v, 2) == 0 ? v - 1 : v;
}

// Joins the points in the order given, so they must run around the outline. Closing the subpath
// adds the last edge, which a stroke would otherwise leave open.
QPainterPath polygonPath(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

// The same shape upside down inside the band [top, bottom].
QPainterPath mirrored(const QPainterPath& path, double top, double bottom)
{
    // QTransform applies the call made last to the points first: y becomes −y, then moves by top +
    // bottom. In a band from 10 to 20, y = 12 ends at 18, and the two edges change places.
    QTransform flip;
    flip.translate(0, top + bottom);
    flip.scale(1, -1);
    return flip.map(path);
}

// The up arrow of a ring with an arrow: tip, wings and a shaft, around the ring's centre column.
QPainterPath ringArrow(double centerX, double top, double radius, double bottom, double shaft)
{
    // The wings stop 2.5 short of the radius, which keeps them inside the ring: with radius 8 they
    // reach 5.5 to each side. The shaft argument is half the shaft's width.
    const double wing = radius - 2.5;
    return polygonPath({ { centerX, top + 1.5 }, { centerX + wing, top + radius + 0.5 },
        { centerX + shaft, top + radius + 0.5 }, { centerX + shaft, bottom - 2.5 }, { centerX - shaft, bottom - 2.5 },
        { centerX - shaft, top + radius + 0.5 }, { centerX - wing, top + radius + 0.5 } });
}

// For these shapes drawLineEnding lays a filled circle under the symbol; the path itself holds
// only the symbol inside the circle.
bool isRingShape(int64_t shape)
{
    return shape == 4 || shape == 13 || shape == 14;
}

// Endings that replace the end of the bar instead of standing outside it.
bool replacesStart(int64_t shape)
{
    return shape == 7 || shape == 8 || shape == 10;
}

// Differs from replacesStart in the half discs: shape 9 bulges to the right and so finishes a bar,
// while shape 10 bulges to the left and opens one.
bool replacesEnd(int64_t shape)
{
    return shape == 7 || shape == 8 || shape == 9;
}

// The flags stand apart from the colours because a colour may be set and yet not be drawn. A line
// width of 0 makes a cosmetic pen, one pixel wide at any zoom.
struct BarPaint
{
    bool fill = false;
    QColor fillColor;
    bool stroke = false;
    QColor strokeColor;
    double lineWidth = 0;
};

// One bar rectangle, its ends cut where the line endings replace them, filled and outlined.
void drawBarSection(
    QPainter& painter, QRectF rect, const BarPaint& paint, double halfLineHeight, int64_t startShape, int64_t endShape)
{
    // Half a point right and up, to bring the edges onto the pixel grid; drawLineEnding moves its
    // frame up by the same half point.
    rect.translate(0.5, -0.5);
    const double inset = halfLineHeight - 1;
    // Cuts are made only when both fit. With a half line height of 8 each cut takes 7, so the
    // narrowest bar that is cut, 16 wide, still keeps 2 points between its symbols.
    if (rect.width() >= 2 * halfLineHeight) {
        if (replacesStart(startShape))
            rect.setLeft(rect.left() + inset);
        if (replacesEnd(endShape))
            rect.setWidth(rect.width() - inset);
    }
    // A negative width passed in, as from a progress rectangle, becomes zero instead of a
    // rectangle drawn to the left.
    rect.setWidth(std::max(0.0, rect.width()));
    if (paint.fill)
        painter.fillRect(rect, paint.fillColor);
    // A bar that is only filled is outlined too, in its fill colour: drawRect reaches one pixel
    // further right and down than fillRect, so filled and stroked bars keep the same size.
    if (paint.stroke || paint.fill) {
        painter.setPen(QPen(paint.stroke ? paint.strokeColor : paint.fillColor, paint.lineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
    }
}

// Paints in layers: for ring shapes first the circle and its rim, then for every shape the symbol
// on white, its fill and its stroke.
void drawLineEnding(QPainter& painter, int64_t shape, QRectF frame, int side, const BarPaint& paint,
    const QColor& background, const QColor& documentColor)
{
    frame.translate(0, -0.5);
    const QPainterPath path = previewLineEndingPath(shape, frame, side, 1);
    // Shape 0, unknown shapes and endings with neither fill nor stroke leave before the ring is
    // painted, so no bare circle appears.
    if (path.isEmpty() || (!paint.fill && !paint.stroke))
        return;
    const QPen pen(paint.strokeColor, paint.lineWidth);
    if (isRingShape(shape)) {
        // The ring covers what lies below it before its symbol is drawn.
        const double radius = shape == 4 ? std::floor(frame.width()) / 2 : (frame.width() - 0.5) / 2;
        // The radius follows the sizes in previewLineEndingPath, so ring and symbol share a
        // centre. A frame 16 wide gives 8 for shape 4 and 7.75 for shapes 13 and 14.
        const QPointF center(frame.x() + radius, frame.y() + radius);
        QPainterPath ring;
        ring.addEllipse(center, radius, radius);
        // A missing or translucent background would let the bar show through the ring, so the
        // document colour, or white, goes below it.
        if (!background.isValid() || background.alpha() < 255)
            painter.fillPath(ring, documentColor.isValid() ? documentColor : QColor(Qt::white));
        if (background.isValid())
            painter.fillPath(ring, background);
        if (paint.stroke)
            painter.strokePath(ring, QPen(paint.strokeColor, 0));
    }
    // White under the symbol keeps a translucent fill from mixing with the bar beneath. An
    // unfilled symbol then takes the background colour and looks hollow.
    painter.fillPath(path, Qt::white);
    painter.fillPath(path, paint.fill ? paint.fillColor : background);
    if (paint.stroke)
        painter.strokePath(path, pen);
}

} // namespace

QRectF previewBarRectForShape(int64_t shape, const QRectF& rect, double scaleFactor)
{
    // Tested before the shape, so an empty rectangle comes back as it was, even for shape 0.
    if (rect.isEmpty())
        return rect;
    const double h = rect.height();
    double height = h;
    double y = rect.y();
    switch (shape) {
    case 0:
        return {};
    case 2:
        height = std::floor(h / 2);
        break;
    case 3:
        // Rounded down first, then made odd: scale 1.5 gives 7.5, 7 and stays 7, while scale 0.8
        // gives 4 and then 3.
        height = oddValue(std::floor(5 * scaleFactor));
        break;
    case 4:
        height = std::floor(h / 2);
        break;
    case 5:
    case 6:
    case 7:
        height = oddValue(std::floor(3 * scaleFactor));
        break;
    default:
        return rect;
    }
    // Catches a 1-point bar halved to 0 and the −1 that oddValue makes of 0 at small scales, so a
    // bar with a shape stays visible.
    if (height <= 0)
        height = 1;
    // Centred bands round their offset down: a 5-point band in 16 points starts 5 below the top.
    // Shapes 2 and 5 keep the top edge, shapes 4 and 7 are moved to the bottom.
    if (shape == 3 || shape == 6)
        y += std::floor((h - height) / 2);
    else if (shape == 4 || shape == 7)
        y = rect.bottom() - height;
    return { rect.x(), y, rect.width(), height };
}

// Most coordinates start at the frame's top left. Flipped shapes call this function again for
// their upright partner and mirror the result, so a change to shapes 1, 11 or 15 also changes 2,
// 12 or 16. The side matters to the half discs 9 and 10 alone.
QPainterPath previewLineEndingPath(int64_t shape, const QRectF& frame, int side, double scaleFactor, bool printing)
{
    const double x = frame.x();
    const double y = frame.y();
    const double w = frame.width();
    const double h = frame.height();
    // Symbols built on W are square and of whole size even in a frame of fractional width. H can
    // still end in a half: W = 15 gives 7.5.
    const double W = std::floor(w);
    const double H = W / 2;
    const double t3 = std::floor(3 * scaleFactor);
    const double t2 = std::floor(2 * scaleFactor);
    const double cx = x + H;
    const double halfHeight = std::floor(h / 2);
    switch (shape) {
    case 1:
        // A house with its tip at the top. In a 16 by 16 frame the shoulders lie 16 − 8 = 8 below
        // the tip.
        return polygonPath(
            { { cx, y }, { x + W, y + W - halfHeight }, { x + W, y + W }, { x, y + W }, { x, y + W - halfHeight } });
    case 2:
        return mirrored(previewLineEndingPath(1, frame, side, scaleFactor, printing), y, y + W);
    case 3: {
        // On screen the tips always land on a half coordinate: a centre of 18 and one of 18.5 both
        // give 18.5.
        const double column = std::floor(cx) + (printing ? 0 : 0.5);
        return polygonPath({ { column, y }, { x + W, y + H }, { column, y + W }, { x, y + H } });
    }
    case 4:
        return polygonPath({ { cx, y + t3 }, { x + W - t3, y + H }, { cx, y + W - t3 }, { x + t3, y + H } });
    case 5: {
        const double base = y + W - (printing ? 0 : 0.5);
        return polygonPath({ { cx, y }, { x + W, base }, { x, base } });
    }
    case 6:
        return polygonPath({ { x, y }, { x + W, y }, { cx, y + W } });
    case 7:
        return polygonPath({ { x, y }, { x + W, y + H }, { x, y + W } });
    case 8: {
        const double right = x + w;
        // Measured from the right edge, so with a fractional width the rounding gap falls on the
        // left, away from the flat side.
        return polygonPath({ { right, y }, { right - W, y + H }, { right, y + W } });
    }
    case 9: {
        const double r = (w - 0.5) / 2;
        // At the end of a bar the flat side has to meet the cut made by drawBarSection. For a bar
        // 16 high that ends at 200, the cut is at 193, the frame starts at 193.5, and x − 0.5 is
        // 193 again.
        const QPointF center(side == 0 ? x - 0.5 + r : x - 0.5, y + r);
        QPainterPath path(center);
        // Qt counts angles counterclockwise from three o'clock, so 90 with a sweep of −180 runs
        // from the top over the right side to the bottom. Shape 10 sweeps +180 and takes the left
        // side.
        path.arcTo(QRectF(center.x() - r, center.y() - r, 2 * r, 2 * r), 90, -180);
        path.closeSubpath();
        return path;
    }
    case 10: {
        // In a frame 16 wide the flat side lies on the right edge at the start of a bar, and 7
        // points left of that edge at its end.
        const QPointF center(side == 0 ? x + w : x + w - (H - 1), y + H);
        QPainterPath path(center);
        path.arcTo(QRectF(center.x() - H, center.y() - H, 2 * H, 2 * H), 90, 180);
        path.closeSubpath();
        return path;
    }
    case 11:
        return polygonPath({ { cx, y }, { x + W, y + H + 1 }, { cx + t2, y + H + 1 }, { cx + t2, y + W },
            { cx - t2, y + W }, { cx - t2, y + H + 1 }, { x, y + H + 1 } });
    case 12:
        // Turned over within the frame's height less half a point, where shape 2 uses the width.
        return mirrored(previewLineEndingPath(11, frame, side, scaleFactor, printing), y, y + h - 0.5);
    case 13: {
        const double r = (w - 0.5) / 2;
        return ringArrow(x + r, y, r, y + w, std::floor(scaleFactor));
    }
    case 14: {
        const double r = (w - 0.5) / 2;
        // Mirrored within the ring's diameter, not the frame's height, so that the arrow stays in
        // its circle.
        return mirrored(ringArrow(x + r, y, r, y + w, std::floor(scaleFactor)), y, y + 2 * r);
    }
    case 15: {
        // Sized by the scale factor and not by the frame: 8 wide and 7 deep at scale 1. Shape 15
        // hangs from the frame's top; shape 16 is its mirror image at the bottom.
        const double half = 4 * scaleFactor;
        const double shoulder = y + oddValue(t3);
        return polygonPath({ { cx - half, y }, { cx + half, y }, { cx + half, shoulder }, { cx, y + 7 * scaleFactor },
            { cx - half, shoulder } });
    }
    case 16:
        return mirrored(previewLineEndingPath(15, frame, side, scaleFactor, printing), y, y + h);
    case 17: {
        QPainterPath path;
        if (printing)
            path.addRect(QRectF(cx - t2, y, 2 * t2, W));
        else
            path.addRect(QRectF(cx - t2, y - 0.5, 2 * t2, W - 1));
        return path;
    }
    case 18: {
        QPainterPath path;
        // A square of 6 points at scale 1, its centre one point right of the frame's centre.
        path.addRect(QRectF(frame.center().x() + 1 - t3, frame.center().y() - t3, 2 * t3, 2 * t3));
        return path;
    }
    case 19: {
        QPainterPath path;
        path.addEllipse(QPointF(cx, y + H), H, H);
        return path;
    }
    case 20: {
        QPainterPath path;
        // The star is a single line that crosses itself. The default odd-even rule would leave its
        // middle unfilled; the winding rule fills it.
        path.setFillRule(Qt::WindingFill);
        path.addPolygon(QPolygonF(
            { { cx, y }, { cx + H, y + W }, { cx - H, y + h / 3 }, { cx + H, y + h / 3 }, { cx - H, y + W } }));
        path.closeSubpath();
        return path;
    }
    default:
        return {};
    }
}

QPainterPath previewBoxOutline(int32_t shapeType, const QRectF& frame)
{
    // Half the height is the horizontal run of the slanted sides: a frame 40 high has hexagon
    // points 20 deep. The frame should be at least as wide as it is high, or the hexagon's corners
    // cross.
    const double k = frame.height() / 2;
    switch (shapeType) {
    case PLBoxStyleShapeTypeSummary:
        return polygonPath({ frame.bottomLeft(), { frame.left() + k, frame.top() }, frame.topRight(),
            { frame.right() - k, frame.bottom() } });
    case PLBoxStyleShapeTypeMilestone:
        return polygonPath({ { frame.left(), frame.top() + k }, { frame.left() + k, frame.top() },
            { frame.right() - k, frame.top() }, { frame.right(), frame.top() + k },
            { frame.right() - k, frame.bottom() }, { frame.left() + k, frame.bottom() } });
    default: {
        QPainterPath path;
        path.addRect(frame);
        return path;
    }
    }
}

QRectF previewBoxTextArea(int32_t shapeType, const QRectF& frame)
{
    // Slanted shapes give up the full run of their slopes on both sides. A rectangle 65 high is
    // inset by 20 on each side.
    const double inset = shapeType == PLBoxStyleShapeTypeSummary || shapeType == PLBoxStyleShapeTypeMilestone
        ? frame.height() / 2
        : frame.height() / 3.25;
    return frame.adjusted(inset, 0, -inset, 0);
}

namespace {

// A date as the box shows it: in the short date form of the project's locale dictionary, with its time
// form when the box shows times. Without a project the process-wide locale decides.
QString boxDateText(PLDateTime date, bool datesHaveTime, const PLProject* project)
{
    // Held in a local so that the dictionary behind the reference below lives until the text is
    // made.
    const std::shared_ptr<const PLLocaleDictionary> shared = project ? nullptr : sharedLocaleDictionary();
    const PLLocaleDictionary& dictionary = project ? project->localeDictionary() : *shared;
    // Trimming removes the joining space when one of the two formats is empty.
    const QString format = datesHaveTime
        ? (dictionary.shortDateCalendarFormat() + QLatin1Char(' ') + dictionary.timeCalendarFormat()).trimmed()
        : QString();
    return stringFromDateTime(date, format, &dictionary);
}

} // namespace

QString previewBoxString(const PLTask& task, bool datesHaveTime, const PLProject* project)
{
    const auto label
        = [](const char* key) { return PLLocalizedString(QStringLiteral("LocalizableStrings"), QLatin1String(key)); };
    // The project passed in wins over the task's own. If both are missing, boxDateText falls back
    // to the shared dictionary.
    if (!project)
        project = task.project();
    // A manually scheduled date given as text shows the text; other dates are formatted here, not taken
    // from the column's text, which follows the current view rather than the box.
    const auto date = [&](const QString& column, const QString& manualText) {
        if (task.taskMode() == PLTaskMode::Manual && !manualText.isEmpty())
            return manualText;
        const QVariant value = task.valueForColumn(column);
        // Values that are not dates appear as their own text, and an absent value as an empty
        // string.
        if (value.typeId() == QMetaType::QDateTime)
            return boxDateText(dateTimeFromNSDate(value.toDateTime()), datesHaveTime, project);
        return value.toString();
    };
    const QString start = date(QStringLiteral("PLTaskStart"), task.manualStartText());
    const QString finish = date(QStringLiteral("PLTaskFinish"), task.manualFinishText());
    // Passing all values to one arg call keeps a "%1" inside a task name from being replaced in
    // turn. The line breaks matter: drawPreviewBox splits the text at them.
    return QStringLiteral("(%1) %2\n").arg(QString::number(task.ID()), task.name())
        + QStringLiteral("%1: %2 / %3\n")
              .arg(label("Start"), start, task.stringValueForColumn(QStringLiteral("PLTaskDurationString"), 0))
        + QStringLiteral("%1: %2\n").arg(label("Finish"), finish)
        + QStringLiteral("%1: %2").arg(label("Res"), task.resourceNames());
}

void drawPreviewBar(QPainter& painter, const PLTask& task, const QRectF& bar, const QRectF& progressRect,
    const PLBarStyle& style, const PLColorPtr& background, const PLColorPtr& documentColor)
{
    painter.save();
    // Off for the rectangles, to keep their edges sharp; switched on again below for the slanted
    // and round end symbols.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const double barHeight = bar.height();
    const double halfLineHeight = std::ceil(barHeight / 2);
    // Both frames are as wide as the bar is high and straddle its ends. A bar from 100 to 200 and
    // 16 high gets a start frame from 93 to 109 and an end frame from 193.5 to 209.5.
    const QRectF startFrame(bar.x() - halfLineHeight + 1, bar.y(), barHeight, bar.height());
    QRectF endFrame(bar.x() + bar.width() - halfLineHeight + 1.5, bar.y(), barHeight, bar.height());
    const int64_t startShape = style.startLineEndingShapeStyle();
    const int64_t endShape = style.endLineEndingShapeStyle();
    const int64_t normalShape = style.barShapeStyleForBarType(PLBarTypeNormal);
    const QRectF shaped = previewBarRectForShape(normalShape, bar, 1);
    // On a bar one point wide both symbols should coincide. With x = 100 and height 16 the start
    // frame begins at 93 and the end frame at 94.5, which this moves to 92.5.
    if ((task.milestone() || endShape == 3) && shaped.width() == 1)
        endFrame.translate(-2, 0);

    const auto barPaint = [&style](int32_t type) {
        return BarPaint { style.drawBarFillForBarType(type),
            colorOrFallback(style.barFillColorForBarType(type), QColor()), style.drawBarStokeForBarType(type),
            colorOrFallback(style.barStrokeColorForBarType(type), QColor()), 0 };
    };
    if (normalShape != 0)
        drawBarSection(painter, shaped, barPaint(PLBarTypeNormal), halfLineHeight, startShape, endShape);
    const int64_t progressShape = style.barShapeStyleForBarType(PLBarTypeProgress);
    // Progress appears only once work has begun, and lies over the normal bar. It is held to the
    // bar's width.
    if (task.actualDuration() > 0 && progressShape != 0) {
        QRectF progress = progressRect;
        progress.setWidth(std::min(progress.width(), bar.width()));
        // Partial progress stops inside the bar, so its right end is not cut for the end symbol;
        // shape 0 says so.
        drawBarSection(painter, previewBarRectForShape(progressShape, progress, 1), barPaint(PLBarTypeProgress),
            halfLineHeight, startShape, progress.width() < bar.width() ? 0 : endShape);
    }

    painter.setRenderHint(QPainter::Antialiasing, true);
    // The style's own background comes before that of the view.
    const QColor ground = colorOrFallback(style.backgroundColor(), colorOrFallback(background, QColor()));
    const QColor document = colorOrFallback(documentColor, QColor());
    // A bar no wider than it is high has no room for symbols and goes without. Milestones and
    // styles without a normal bar keep them, since the symbols may be all there is to see.
    const bool showsEndings = task.milestone() || shaped.width() > shaped.height() || normalShape == 0;
    if (startShape != 0 && (style.drawStartLineEndingStroke() || style.drawStartLineEndingFill()) && showsEndings) {
        drawLineEnding(painter, startShape, startFrame, 0,
            { style.drawStartLineEndingFill(), colorOrFallback(style.startLineEndingFillColor(), QColor()),
                style.drawStartLineEndingStroke(), colorOrFallback(style.startLineEndingStrokeColor(), QColor()), 0 },
            ground, document);
    }
    if (endShape != 0 && (style.drawEndLineEndingStroke() || style.drawEndLineEndingFill()) && showsEndings) {
        drawLineEnding(painter, endShape, endFrame, 1,
            { style.drawEndLineEndingFill(), colorOrFallback(style.endLineEndingFillColor(), QColor()),
                style.drawEndLineEndingStroke(), colorOrFallback(style.endLineEndingStrokeColor(), QColor()), 0 },
            ground, document);
    }
    painter.restore();
}

// Paints from back to front: outline, progress marks, three rules, then the text, each over the
// one before.
void drawPreviewBox(QPainter& painter, const PLTask& task, const QRectF& frame, const PLBoxStyle& style)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPainterPath outline = previewBoxOutline(style.boxShapeType(), frame);
    const PLColorPtr fill = style.fillColor();
    if (fill && style.drawFill())
        painter.fillPath(outline, fill->color());
    const PLColorPtr stroke = style.strokeColor();
    if (stroke && style.drawStroke()) {
        // Mitred joins keep the corners of the slanted shapes pointed. The pen is centred on the
        // outline, so 0.85 of its width falls outside the frame.
        QPen pen(stroke->color(), 1.7);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.strokePath(outline, pen);
    }
    QRectF text = previewBoxTextArea(style.boxShapeType(), frame);
    // The marks need the stroke colour but not the stroke switch: a box drawn without an outline
    // still shows them.
    if (stroke && task.actualDuration() > 0) {
        // Begun: one diagonal; finished: a cross.
        painter.setPen(QPen(stroke->color(), 2));
        painter.drawLine(text.topLeft(), text.bottomRight());
        if (task.percentComplete() >= 100)
            painter.drawLine(text.topRight(), text.bottomLeft());
    }

    painter.setRenderHint(QPainter::Antialiasing, false);
    text.setHeight(text.height() - 1);
    // Three rules make four rows: 61 points of height become 60, with rules at 15, 30 and 45.
    const double quarter = text.height() / 4;
    painter.setClipRect(text);
    painter.setPen(QPen(Qt::black, 0.5));
    for (int line = 1; line <= 3; ++line)
        painter.drawLine(
            QPointF(text.left(), text.top() + line * quarter), QPointF(text.right(), text.top() + line * quarter));

    painter.setRenderHint(QPainter::Antialiasing, true);
    // The text starts 2 points below the first row's top. The clip keeps its full height, so it
    // ends 2 points lower as well.
    const QRectF lines(text.x(), text.top() + 2, text.width(), 4 * quarter);
    painter.setClipRect(lines);
    const QStringList boxLines
        = previewBoxString(task, style.datesHaveTime(), style.project()).split(QLatin1Char('\n'));
    double y = lines.top();
    for (qsizetype i = 0; i < boxLines.size(); ++i) {
        const PLTextAttributes& attributes = i == 0 ? style.titleTextAttributes() : style.textAttributes();
        const QFont font = attributes.font();
        painter.setFont(font);
        painter.setPen(attributes.foregroundColor());
        const QFontMetricsF metrics(font);
        // drawText takes the baseline, so the ascent is added to keep y at the top of the line.
        // Lines too long for the area end in an ellipsis.
        painter.drawText(QPointF(lines.x(), y + metrics.ascent()),
            metrics.elidedText(boxLines.at(i), Qt::ElideRight, lines.width()));
        // Lines advance by their own font height plus 5, not by the row height; with large fonts
        // the last lines run into the clip.
        y += metrics.height() + 5;
    }
    painter.restore();
}
