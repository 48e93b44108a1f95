#include "document/PLTwoLineCaptionLayout.h"

#include <cmath>

namespace {

/// An arc as the drawing of the caption describes it: y runs down, an angle θ names the point
/// (cx + r cos θ, cy + r sin θ), and an arc that is not clockwise runs towards growing angles. Qt's arcs run
/// counter-clockwise in a y-up sense, so its angle is −θ; a line joins the current point to the arc's start.
void appendCaptionArc(QPainterPath& path, const QPointF& center, double r, double start, double end, bool clockwise)
{
    double sweep = clockwise ? -std::fmod(start - end + 720.0, 360.0) : std::fmod(end - start + 720.0, 360.0);
    if (sweep == 0)
        sweep = clockwise ? -360.0 : 360.0;
    const QRectF box(center.x() - r, center.y() - r, 2 * r, 2 * r);
    if (path.elementCount() == 0)
        path.arcMoveTo(box, -start);
    path.arcTo(box, -start, -sweep);
}

} // namespace

PLTwoLineCaptionLayout::PLTwoLineCaptionLayout(const QRectF& bounds, double lineHeight, Measure measure)
    : m_bounds(bounds)
    , m_lineHeight(lineHeight)
    , m_measure(std::move(measure))
{ }

int PLTwoLineCaptionLayout::maximumLengthOfFirstLine(const QString& caption, double width, const Measure& measure)
{
    // The longest fitting prefix by halving the range between the last length that fits and the first that
    // does not (the whole caption does not fit, or it would take one line).
    int fits = 0;
    int tooLong = int(caption.size());
    if (tooLong == 0)
        return 0;
    if (measure(caption) < width)
        return tooLong;
    while (tooLong - fits > 1) {
        const int probe = fits + (tooLong - fits) / 2;
        if (measure(caption.left(probe)) < width)
            fits = probe;
        else
            tooLong = probe;
    }
    return fits;
}

void PLTwoLineCaptionLayout::setObjectValue(const QVariant& value)
{
    firstLine.clear();
    secondLine = QString();
    firstLineRect = QRectF();
    secondLineRect = QRectF();
    selectionPath = QPainterPath();
    if (value.typeId() != QMetaType::QString || !m_measure)
        return;
    const QString caption = value.toString();
    const double W = m_bounds.width();
    const double H = m_lineHeight;
    const double captionWidth = m_measure(caption);
    if (captionWidth <= W) {
        firstLine = caption;
        firstLineRect = QRectF(m_bounds.x() + (W - captionWidth) / 2, m_bounds.y(), captionWidth, H + 1);
        selectionPath.addRoundedRect(firstLineRect.translated(0, 1), radius, radius);
        return;
    }

    const int n = maximumLengthOfFirstLine(caption, W, m_measure);
    int breakAt = n;
    for (int i = n - 1; i >= 0; --i) {
        if (!caption.at(i).isLetterOrNumber()) {
            breakAt = i + 1;
            break;
        }
    }
    firstLine = caption.left(breakAt).trimmed();
    secondLine = caption.mid(breakAt).trimmed();

    double secondWidth = m_measure(secondLine);
    if (secondWidth > W && secondLine.size() >= 3) {
        const qsizetype length = secondLine.size();
        const qsizetype middle = (length - 1) / 2;
        for (qsizetype p = middle - 1, s = middle + 1; p >= 0 && s <= length; --p, ++s) {
            const QString candidate = secondLine.left(p) + QChar(0x2026) + secondLine.mid(s);
            const double candidateWidth = m_measure(candidate);
            if (candidateWidth <= W) {
                secondLine = candidate;
                secondWidth = candidateWidth;
                break;
            }
        }
    }

    const double firstWidth = m_measure(firstLine);
    firstLineRect = QRectF(m_bounds.x() + (W - firstWidth) / 2, m_bounds.y(), firstWidth, H);
    secondLineRect = QRectF(m_bounds.x() + (W - secondWidth) / 2, m_bounds.y() + H, secondWidth, H);
    makeSelectionPath(firstLineRect.translated(0, 1), secondLineRect.translated(0, 1));
    // The second line is drawn a point closer to the first.
    secondLineRect.translate(0, -1);
}

void PLTwoLineCaptionLayout::makeSelectionPath(const QRectF& r1, const QRectF& r2)
{
    const double r = radius;
    const double w1 = r1.width();
    const double w2 = r2.width();
    QPainterPath path;
    if (std::abs(w1 - w2) <= stepThreshold) {
        path.addRoundedRect(r1.united(r2), r, r);
        selectionPath = path;
        return;
    }
    appendCaptionArc(path, { r1.x() + r, r1.y() + r }, r, 180, 270, false);
    appendCaptionArc(path, { r1.x() + w1 - r, r1.y() + r }, r, 270, 360, false);
    if (w1 > w2) {
        appendCaptionArc(path, { r1.x() + w1 - r, r1.y() + r1.height() - r }, r, 360, 90, false);
        appendCaptionArc(path, { r2.x() + w2 + r, r2.y() + r }, r, 270, 180, true);
        appendCaptionArc(path, { r2.x() + w2 - r, r2.y() + r2.height() - r }, r, 360, 90, false);
        appendCaptionArc(path, { r2.x() + r, r2.y() + r2.height() - r }, r, 90, 180, false);
        appendCaptionArc(path, { r2.x() - r, r2.y() + r }, r, 360, 270, true);
        appendCaptionArc(path, { r1.x() + r, r2.y() - r }, r, 90, 180, false);
    } else {
        appendCaptionArc(path, { r1.x() + w1 + r, r1.y() + r1.height() - r }, r, 180, 90, true);
        appendCaptionArc(path, { r2.x() + w2 - r, r2.y() + r }, r, 270, 360, false);
        appendCaptionArc(path, { r2.x() + w2 - r, r2.y() + r2.height() - r }, r, 360, 90, false);
        appendCaptionArc(path, { r2.x() + r, r2.y() + r2.height() - r }, r, 90, 180, false);
        appendCaptionArc(path, { r2.x() + r, r2.y() + r }, r, 180, 270, false);
        appendCaptionArc(path, { r1.x() - r, r2.y() - r }, r, 90, 360, true);
    }
    path.closeSubpath();
    selectionPath = path;
}
