/*
 * Works out how tall the three text lines of a bar style are and, from them, the least height of a
 * row. Fonts, colours and shadows are first turned into text attributes, the line heights are
 * measured from those, and the row height is their sum plus a margin, so the updates have to run
 * in that order. Values at scale 1 are stored; those at other scales are computed on demand and
 * kept in a per-scale cache and a one-entry memo.
 */
#include "foundation/PLTextGeometrics.h"
#include "platform/PLFontManager.h"
#include "styles/PLBarStyle.h"
#include "styles/PLStyle.h"

#include <algorithm>
#include <cmath>

namespace {

// Margin of a bar row around its three text lines.
constexpr double rowMargin = 7.0;
// The bar line is never lower than this at scale 1.
constexpr int64_t minimumBarLine = 8;
// Scales at which fonts are measured are few (the zoom steps and print scales); beyond this many the
// cache starts afresh.
constexpr qsizetype maximumCachedScales = 16;

// Height of one line of the font: floor(ascender - descender).
double fontHeight(const QFont& font)
{
    return std::floor(fontMetrics(font).height());
}

// A positive even height grows by one, so that texts centre on whole pixels.
double odd(double height)
{
    // A height of 14 becomes 15, while 15 and 0 stay as they are: an absent line must not gain a
    // pixel.
    return height > 0 && std::fmod(height, 2.0) == 0.0 ? height + 1 : height;
}

double positive(double value)
{
    return value > 0 ? value : 0;
}

bool usableScale(double scaleFactor)
{
    return std::isfinite(scaleFactor) && scaleFactor > 0;
}

} // namespace

void PLBarStyle::updateTextAttributes()
{
    for (Text& t : m_texts.edit()) {
        if (hasFont(t.font))
            t.attributes.setFont(t.font->font());
        else
            t.attributes.character.clearProperty(QTextFormat::FontFamilies);
        t.attributes.setForegroundColor(t.color ? t.color->color() : QColor());
        t.attributes.setShadow(t.shadow);
    }
    m_scaledFontHeights.clear();
    updateLineHeights();
}

void PLBarStyle::updateLineHeights()
{
    // The font height of a position as its attributes carry it; a position counts only with a format.
    auto height = [this](PLBarTextPosition position) -> int64_t {
        const Text& t = text(position);
        return t.attributes.hasFont() ? int64_t(fontHeight(t.attributes.font())) : 0;
    };
    auto lineOf = [&](PLBarTextPosition position) -> int64_t {
        return text(position).counts() ? int64_t(odd(double(height(position)))) : 0;
    };
    m_lineHeight[0] = lineOf(PLBarTextPosition::Top);
    m_lineHeight[2] = lineOf(PLBarTextPosition::Bottom);
    int64_t middle = minimumBarLine;
    for (PLBarTextPosition position :
        { PLBarTextPosition::Inside, PLBarTextPosition::Left, PLBarTextPosition::Right }) {
        if (text(position).counts())
            middle = std::max(middle, height(position));
    }
    // Setting the low bit makes the height odd: without a counting text 8 gives 9, a font of 14
    // gives 15, and 15 stays.
    m_lineHeight[1] = middle | 1;
    m_scaledFontHeights.clear();
}

// Reads the line heights, so updateLineHeights has to run first, directly or through
// updateTextAttributes. With the bar line at its least and no other line, the result is 0 + 9 + 0
// + 7 = 16.
void PLBarStyle::updateMinimumRowHeight()
{
    // A stored height of 0 marks the memo as empty, so the next scaled request is computed anew.
    m_lastScaleFactor = 0;
    m_lastScaledMinimumRowHeight = 0;
    m_minimumRowHeight = positive(double(m_lineHeight[0])) + positive(double(m_lineHeight[1]))
        + positive(double(m_lineHeight[2])) + rowMargin;
    if (m_parent)
        m_parent->updateMinimumRowHeight();
}

void PLBarStyle::updateEffectiveBgColor()
{
    m_effectiveBackgroundColor = effectiveColorOverView(backgroundColor());
}

double PLBarStyle::heightForLine(int64_t line) const
{
    if (line < 1 || line > 3)
        return 0;
    return double(m_lineHeight[size_t(line - 1)]);
}

// Measures the fonts once per scale, whether or not their position has a format; heightForLine
// applies that test. The reference points into the hash, so use it before the next call, which may
// clear or rehash it.
const std::array<double, 5>& PLBarStyle::scaledFontHeights(double scaleFactor) const
{
    auto found = m_scaledFontHeights.constFind(scaleFactor);
    if (found != m_scaledFontHeights.constEnd())
        return *found;
    if (m_scaledFontHeights.size() >= maximumCachedScales)
        m_scaledFontHeights.clear();
    std::array<double, 5> heights {};
    for (size_t i = 0; i < m_texts.size(); ++i) {
        const PLTextAttributes& attributes = m_texts[i].attributes;
        if (attributes.hasFont()) {
            const QFont font = attributes.font();
            heights[i] = fontHeight(convertFontToSize(font, fontSize(font) * scaleFactor));
        }
    }
    return *m_scaledFontHeights.insert(scaleFactor, heights);
}

double PLBarStyle::heightForLine(int64_t line, double scaleFactor) const
{
    if (scaleFactor == 1.0)
        return heightForLine(line);
    if (line < 1 || line > 3 || !usableScale(scaleFactor))
        return 0;
    const std::array<double, 5>& heights = scaledFontHeights(scaleFactor);
    auto height = [&](PLBarTextPosition position) { return heights[size_t(position)]; };
    auto counting = [&](PLBarTextPosition position) { return text(position).counts() ? height(position) : 0.0; };
    double result = 0;
    if (line == 1) {
        result = counting(PLBarTextPosition::Top);
    } else if (line == 3) {
        result = counting(PLBarTextPosition::Bottom);
    } else {
        result = std::max({ counting(PLBarTextPosition::Inside), counting(PLBarTextPosition::Left),
            counting(PLBarTextPosition::Right) });
        // Without a counting text the bar line takes the height of the Inside font, not the fixed
        // minimum used at scale 1.
        if (result == 0)
            result = height(PLBarTextPosition::Inside);
    }
    return odd(result);
}

double PLBarStyle::scaledLinesHeight(double scaleFactor) const
{
    return positive(heightForLine(1, scaleFactor)) + positive(heightForLine(2, scaleFactor))
        + positive(heightForLine(3, scaleFactor));
}

double PLBarStyle::minimumRowHeightForScaleFactor(double scaleFactor) const
{
    if (scaleFactor == 1.0)
        return m_minimumRowHeight;
    if (scaleFactor == m_lastScaleFactor && m_lastScaledMinimumRowHeight > 0)
        return m_lastScaledMinimumRowHeight;
    const double height = scaledLinesHeight(scaleFactor) + rowMargin;
    m_lastScaleFactor = scaleFactor;
    m_lastScaledMinimumRowHeight = height;
    return height;
}

double PLBarStyle::minimumPrintRowHeightForScaleFactor(double scaleFactor) const
{
    if (scaleFactor == 1.0)
        return m_minimumRowHeight - 2;
    // The screen margin less 2, scaled, even and at least 2.
    double margin = usableScale(scaleFactor) ? std::floor((rowMargin - 2) * scaleFactor) : 2;
    // At scale 2 the margin is 10; at 1.5 it is 7.5, floored to 7 and lowered to 6; at 0.3 it
    // drops to 0 and is raised to 2 below.
    if (std::fmod(margin, 2.0) != 0.0)
        margin -= 1;
    margin = std::max(margin, 2.0);
    return scaledLinesHeight(scaleFactor) + margin;
}

// A row no taller than the unscaled minimum gets the minimum measured for the scale; a taller one
// is multiplied and rounded up, 21 at 1.5 giving 31.5 and thus 32.
double PLBarStyle::calcScaledRowHeight(double height, double scaleFactor) const
{
    if (m_minimumRowHeight >= height)
        return minimumRowHeightForScaleFactor(scaleFactor);
    return std::ceil(height * scaleFactor);
}

// The opposite direction rounds down: 32 at 1.5 gives 21. A result under the minimum is replaced
// by the whole part of the minimum, and an unusable scale divides by 1.
double PLBarStyle::calcUnScaledRowHeight(double height, double scaleFactor) const
{
    const double n = std::floor(height / (usableScale(scaleFactor) ? scaleFactor : 1.0));
    const double minimum = std::trunc(m_minimumRowHeight);
    return m_minimumRowHeight > n ? minimum : n;
}

// Measures sample text in the attributes of each position, so a position without a format gets
// room as well. Sizes go up to an odd number: 14.2 gives 15, 15.2 gives 17.
double PLBarStyle::editHeightForLine(int64_t line) const
{
    auto sample = [this](PLBarTextPosition position) {
        const QSizeF size = sizeForWidth(QStringLiteral("Aj"), 0, 0, text(position).attributes.character);
        return double(int64_t(std::ceil(size.height())) | 1);
    };
    switch (line) {
    case 1:
        return sample(PLBarTextPosition::Top);
    case 2:
        return double(int64_t(std::max({ sample(PLBarTextPosition::Left), sample(PLBarTextPosition::Inside),
                          sample(PLBarTextPosition::Right) }))
            | 1);
    case 3:
        return sample(PLBarTextPosition::Bottom);
    default:
        return 1;
    }
}
