/*
 * Answers the text finder's questions from the network view and its layout, keeping no text or
 * ranges of its own. Along the way it converts between the finder's signed ranges and the view's
 * unsigned ones, and between document and widget coordinates.
 */
#include "views/network/ui/PLNetworkFindClient.h"

#include "views/network/ui/PLNetworkView.h"

#include <QPainter>

namespace {

PLRange networkRange(const PLTextRange& range)
{
    // Negative values are raised to 0 before the cast, since -1 would otherwise turn into the
    // largest 64-bit number.
    return { uint64_t(std::max<qsizetype>(range.location, 0)), uint64_t(std::max<qsizetype>(range.length, 0)) };
}

} // namespace

uint64_t PLNetworkFindClient::stringLength() const
{
    return m_view.stringLength();
}

QString PLNetworkFindClient::stringAtIndex(
    uint64_t index, PLTextRange* effectiveRange, bool* endsWithSearchBoundary) const
{
    // An index that belongs to no box gives an empty string and leaves both output parameters
    // untouched.
    if (!m_view.layout().boxForCharacterIndex(index))
        return {};
    PLRange range;
    QString text = m_view.stringAtIndex(index, &range);
    if (effectiveRange)
        *effectiveRange = { qsizetype(range.location), qsizetype(range.length) };
    // A match never joins the end of one box's text to the start of the next.
    if (endsWithSearchBoundary)
        *endsWithSearchBoundary = true;
    return text;
}

std::vector<PLTextRange> PLNetworkFindClient::visibleCharacterRanges() const
{
    std::vector<PLTextRange> ranges;
    for (const PLRange& range : m_view.layout().visibleTextRanges(m_view.visibleDocumentRect()))
        ranges.push_back({ qsizetype(range.location), qsizetype(range.length) });
    return ranges;
}

std::vector<QRectF> PLNetworkFindClient::rectsForCharacterRange(const PLTextRange& range) const
{
    std::vector<QRectF> rects;
    if (range.location < 0 || range.length <= 0)
        return rects;
    // The view answers in document coordinates while the finder gets widget coordinates; moving
    // the corner is enough because the size is the same in both.
    for (const QRectF& rect : m_view.rectsForCharacterRange(networkRange(range)))
        rects.emplace_back(m_view.widgetPointFromDocument(rect.topLeft()), rect.size());
    return rects;
}

void PLNetworkFindClient::drawCharactersInRange(const PLTextRange& range, QPainter& painter)
{
    if (range.location < 0 || range.length <= 0)
        return;
    // What holds the range is drawn as the view draws it, clipped to the range's own rectangles.
    for (const QRectF& rect : m_view.rectsForCharacterRange(networkRange(range))) {
        // Saving and restoring for each rectangle keeps shifts and clips from adding up over the
        // loop.
        painter.save();
        // Shifts document coordinates into the widget: with the origin at y 300, a rectangle at y
        // 340 is drawn at 40. The clip is set after this because its rectangle is in document
        // coordinates too.
        painter.translate(-m_view.documentOrigin());
        // Intersecting keeps a clip that the caller has already set on the painter.
        painter.setClipRect(rect, Qt::IntersectClip);
        m_view.drawContentInRect(painter, rect, m_view.screenDrawContext());
        painter.restore();
    }
}

void PLNetworkFindClient::scrollRangeToVisible(const PLTextRange& range)
{
    // An empty range is passed on here, unlike in drawing, since it still has a place to scroll
    // to.
    if (range.location >= 0)
        m_view.scrollRangeToVisible(networkRange(range));
}

QWidget* PLNetworkFindClient::finderContentView()
{
    return &m_view;
}
