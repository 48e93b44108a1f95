/*
 * Measures and draws a cell's text through one reused text layout. setPaintOptions or updateValues
 * fill the cell; on the way applyCellStyle derives the editing, display and placeholder attributes
 * from the style, and setScaleFactor then puts the scaled font into them, keeping the unscaled one
 * in m_originalFont. Measuring and drawing both go through layOut, which overwrites m_layout, so
 * its lines belong to the latest call only. Measured sizes are cached in the cell, plain advances
 * for the whole process.
 */
#include "grid/cells/PLTextGridCell.h"

#include "grid/columns/PLColumnDescription.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLFontManager.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "styles/PLStyleManager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLine>
#include <QThread>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// Text wider than this leaves a last visible line free enough for the ellipsis after its last character.
constexpr double kEllipsisFreeWidth = 17.0;
constexpr double kButtonSide = 13.0;
// Height of the box the measuring lays text out in; any text is shorter.
constexpr double kUnboundedHeight = 10000000.0;
// The size cache is dropped as a whole when it grows past this many texts.
constexpr int kSizeCacheLimit = 20000;
// Fonts whose measured sizes a cell keeps at once.
constexpr int kSizeCacheFontLimit = 16;
// A text whose advance comes this close to the width is laid out to learn its line count.
constexpr double kOneLineMargin = 1.0;

// Shaped advances of texts by font, kept for the process: a sheet made again (each view switch makes one)
// measures every text it saw before without shaping it. Fonts are found by comparison, not by their costly
// hash; the lists are dropped whole when they grow past their limits. Main thread only.
struct TextGridCellAdvances
{
    QFont font;
    QHash<QString, double> advances;
};
constexpr size_t kAdvanceCacheFontLimit = 16;
constexpr qsizetype kAdvanceCacheTextLimit = 200000;

// The shared lists have no lock, so another thread, or a call without an application object,
// measures directly and leaves them alone.
double textGridCellAdvance(const QFont& font, const QString& text)
{
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return QFontMetricsF(font).horizontalAdvance(text);
    // Never destroyed: fonts must not outlive the application's font cache at exit.
    static auto* caches = new std::vector<TextGridCellAdvances>();
    auto it = std::find_if(
        caches->begin(), caches->end(), [&](const TextGridCellAdvances& cache) { return cache.font == font; });
    if (it == caches->end()) {
        if (caches->size() >= kAdvanceCacheFontLimit)
            caches->clear();
        caches->push_back({ font, {} });
        // Adding an element may move the others, and clearing removes them, so the iterator is
        // taken again.
        it = caches->end() - 1;
    }
    if (const auto known = it->advances.constFind(text); known != it->advances.constEnd())
        return *known;
    // Only the texts of this font are dropped; the other fonts keep theirs.
    if (it->advances.size() >= kAdvanceCacheTextLimit)
        it->advances.clear();
    const double advance = QFontMetricsF(font).horizontalAdvance(text);
    it->advances.insert(text, advance);
    return advance;
}

QString layoutTextOf(const QString& text)
{
    // The layout breaks lines at line separators only.
    QString laidOut = text;
    // One character replaces one character, so positions in the layout are also positions in the
    // text. The ellipsis and rectsForGlyphRange rely on that.
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return laidOut;
}

QImage downArrowImage(bool white)
{
    static const QImage black = QImage(QStringLiteral(":/images/chevron.down.svg"));
    static const QImage whiteImage = [] {
        QImage image = black.convertToFormat(QImage::Format_ARGB32);
        // The white arrow is the black one repainted: SourceIn keeps the alpha of each pixel and
        // replaces its colour.
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), Qt::white);
        return image;
    }();
    return white ? whiteImage : black;
}

} // namespace

Qt::Alignment PLCellAlignmentFromStored(PLTextAlignment alignment)
{
    switch (alignment) {
    case PLTextAlignment::Right:
        return Qt::AlignRight;
    case PLTextAlignment::Center:
        return Qt::AlignHCenter;
    case PLTextAlignment::Justified:
        return Qt::AlignJustify;
    case PLTextAlignment::Left:
        break;
    }
    // Left ends here, and so would a stored number outside the enumeration.
    return Qt::AlignLeft;
}

PLTextGridCell::PLTextGridCell()
    : m_paragraphStyle(std::make_shared<PLCellParagraph>())
{
    // Without the cache the layout drops most of its data in endLayout, and the drawing that
    // follows would have to work it out again.
    m_layout.setCacheEnabled(true);
}

PLTextGridCell::~PLTextGridCell() = default;

std::unique_ptr<PLTextGridCell> PLTextGridCell::copy() const
{
    // newCell decides the class of the copy and updateValues carries the state over, so a subclass
    // with settings of its own has to pass them on in its newCell.
    std::unique_ptr<PLTextGridCell> cell = newCell();
    cell->updateValues(*this);
    return cell;
}

void PLTextGridCell::setStringValue(const QString& text)
{
    // A null string leaves the present value in place, while an empty but non-null one replaces
    // it.
    if (!text.isNull())
        setObjectValue(text);
}

QString PLTextGridCell::textForValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    if (value.canConvert<QString>())
        return value.toString();
    // Anything else shows as its description.
    QString description;
    // The stream is a temporary: it is destroyed at the end of the statement, and by then all its
    // output has reached the string.
    QDebug(&description).noquote().nospace() << value;
    return description;
}

void PLTextGridCell::setObjectValue(const QVariant& value)
{
    // The text is made once, here, and kept beside the value, so that measuring and drawing do not
    // format it again.
    m_objectValue = value;
    m_contents = m_formatter ? m_formatter->stringForObjectValue(value) : textForValue(value);
}

// Geometry

QRectF PLTextGridCell::textRectForCellRect(const QRectF& cellRect) const
{
    // Leaves 2 free at the left and right, 3 above and 1 below: a cell of 100 × 20 has a text area
    // of 96 × 16.
    return QRectF(cellRect.x() + 2, cellRect.y() + 3, cellRect.width() - 4, cellRect.height() - 4);
}

QRectF PLTextGridCell::cellRectForTextRect(const QRectF& textRect) const
{
    // Not an exact inverse of textRectForCellRect in height. With a minimum line height of 17, a
    // text 12 high gives 16, which is raised to 17, while a text 16 high gives 20, which passes
    // the test and becomes 22.
    const double height = textRect.height() + 4;
    return QRectF(textRect.x() - 2, textRect.y() - 3, textRect.width() + 4,
        height < double(m_minimumLineHeight) ? double(m_minimumLineHeight) : textRect.height() + 6);
}

double PLTextGridCell::buttonSide() const
{
    return m_scaleFactor >= 1.0 ? kButtonSide : kButtonSide * m_scaleFactor;
}

QRectF PLTextGridCell::buttonRectForCellRect(const QRectF& cellRect) const
{
    const double side = buttonSide();
    // Centred in the minimum line height, not in the cell, so the button stays beside the first
    // line of a tall cell: side 13 in a line of 17 starts 2 below the top. A button higher than
    // the line starts at the top.
    const double top = std::max(0.0, (double(m_minimumLineHeight) - side) / 2);
    return QRectF(cellRect.x() + cellRect.width() - side, cellRect.y() + top, side, side);
}

QRectF PLTextGridCell::buttonTrackingRectForCellRect(const QRectF& cellRect) const
{
    const double side = buttonSide();
    // Clicks count over the full height of the cell, not just on the drawn button.
    return QRectF(cellRect.x() + cellRect.width() - side, cellRect.y(), side, cellRect.height());
}

// Hooks

void PLTextGridCell::currentLocaleDidChange()
{
    if (m_formatter)
        m_formatter->currentLocaleDidChange();
}

void PLTextGridCell::currentThemeDidChange()
{
    // Goes past setCellStyle, which would drop the attention colour. The attributes are copies of
    // the style's values, so they have to be made again.
    applyCellStyle(m_cellStyle);
}

bool PLTextGridCell::trackMouse(const QPointF&, const QRectF& cellRect)
{
    // Recorded even though the base handles no click, so overrides that need the frame later call
    // this first.
    m_lastValidFrame = cellRect;
    return false;
}

bool PLTextGridCell::keyDown(const QString&, const QRectF& cellRect)
{
    m_lastValidFrame = cellRect;
    return false;
}

// Attributes

QColor PLTextGridCell::disabledTextColor()
{
    return QColor::fromRgbF(0, 0, 0, 0.25);
}

void PLTextGridCell::putFont(const QFont& font)
{
    // Sets that do not exist yet are skipped; applyCellStyle makes them.
    for (auto* set : { &m_editingAttr, &m_displayAttr, &m_placeHolderAttr }) {
        if (*set)
            (*set)->font = font;
    }
}

// The order matters. The attention colour has to be there before applyCellStyle reads it, and
// setCellStyle may not be used here because it clears that colour. The scale factor follows the
// style, since it scales the fonts the style has just put in.
void PLTextGridCell::setPaintOptions(const PLCellPaintOptions& options)
{
    setDocument(options.document);
    setRowInfo(options.row);
    setPrinting(options.printing);
    m_attentionTextColor = options.attentionTextColor;
    applyCellStyle(options.style);
    setScaleFactor(options.scaleFactor);
    setMinimumLineHeight(options.minimumLineHeight);
    setFocused(options.focused);
    setSelected(options.selected);
    setIsEnabled(options.enabled);
    setIsPastLastData(options.pastLastData);
    setIsEmpty(options.empty);
    setManualMode(options.manualMode);
    setObjectValue(options.value);
}

void PLTextGridCell::setCellStyle(const PLCellStyle* style)
{
    // A style set this way comes without an attention colour, so one left from an earlier painting
    // must not tint the text.
    m_attentionTextColor = QColor();
    applyCellStyle(style);
}

void PLTextGridCell::applyCellStyle(const PLCellStyle* style)
{
    m_cellStyle = style;
    if (!m_editingAttr)
        m_editingAttr.emplace();
    // Display and placeholder share this paragraph object, so a change to it reaches both at once.
    m_paragraphStyle->lineBreakMode = m_wraps ? PLLineBreakMode::WordWrap : PLLineBreakMode::TruncateTail;
    PLCellTextAttributes editing;
    if (style) {
        const PLTextAttributes& attributes = style->textAttributes();
        editing.font = attributes.font();
        // The attention colour wins over the style's own text colour. With neither, the colour
        // stays invalid and the text is drawn black.
        if (m_attentionTextColor.isValid())
            editing.foregroundColor = m_attentionTextColor;
        else if (attributes.hasForegroundColor())
            editing.foregroundColor = attributes.foregroundColor();
        editing.shadow = attributes.shadow();
    }
    editing.paragraph = m_paragraphStyle;
    *m_editingAttr = editing;
    m_displayAttr = editing;
    m_placeHolderAttr = editing;
    m_placeHolderAttr->foregroundColor = disabledTextColor();
    if (!m_wraps) {
        // The editing attributes get a paragraph of their own, because clipping set on the shared
        // one would also end the shortening of the displayed text.
        auto clipping = std::make_shared<PLCellParagraph>(*m_paragraphStyle);
        clipping->lineBreakMode = PLLineBreakMode::Clipping;
        m_editingAttr->paragraph = clipping;
    }
    // Only the displayed text turns pale; the editing attributes keep the full colour.
    if (!m_isEnabled)
        m_displayAttr->foregroundColor = disabledTextColor();
    // The font just taken from the style is unscaled, so the base font remembered from the former
    // style no longer applies.
    m_originalFont.reset();
    if (m_scaleFactor == 1.0)
        return;
    m_originalFont = m_editingAttr->font;
    QFont scaled = *m_originalFont;
    setFontSize(scaled, fontSize(*m_originalFont) * m_scaleFactor);
    putFont(scaled);
}

void PLTextGridCell::setScaleFactor(double factor)
{
    m_scaleFactor = factor;
    // Scaling starts from the unscaled font each time, so repeated calls do not multiply: 12 at
    // 1.5 and then at 0.8 gives 18 and then 9 (9.6 rounded down), not a size derived from 18.
    std::optional<QFont> base = m_originalFont;
    if (!base && m_editingAttr)
        base = m_editingAttr->font;
    // No attributes have been made yet. The factor is kept, and applyCellStyle uses it when a
    // style arrives.
    if (!base) {
        m_originalFont.reset();
        return;
    }
    QFont scaled = *base;
    setFontSize(scaled, std::floor(fontSize(*base) * factor));
    putFont(scaled);
    m_originalFont = base;
}

void PLTextGridCell::setWraps(bool wraps)
{
    m_wraps = wraps;
    // This changes the paragraph in place. For a cell that does not wrap, the next applyCellStyle
    // replaces clipping by shortening at the tail.
    m_paragraphStyle->lineBreakMode = wraps ? PLLineBreakMode::WordWrap : PLLineBreakMode::Clipping;
}

void PLTextGridCell::setParagraphStyle(const PLCellParagraph& paragraph)
{
    // A new object, so that two cells never share a paragraph through updateValues. The line
    // spacing is 1.5 whatever the given paragraph says.
    m_paragraphStyle = std::make_shared<PLCellParagraph>(paragraph);
    m_paragraphStyle->lineSpacing = 1.5;
    if (m_editingAttr) {
        if (m_wraps) {
            m_editingAttr->paragraph = m_paragraphStyle;
        } else {
            auto clipping = std::make_shared<PLCellParagraph>(*m_paragraphStyle);
            clipping->lineBreakMode = PLLineBreakMode::Clipping;
            m_editingAttr->paragraph = clipping;
        }
    }
    if (m_displayAttr)
        m_displayAttr->paragraph = m_paragraphStyle;
    if (m_placeHolderAttr)
        m_placeHolderAttr->paragraph = m_paragraphStyle;
}

// Wrapping, the enabled flag and the paragraph come before the style because applyCellStyle reads
// them, and the scale factor comes after it.
void PLTextGridCell::updateValues(const PLTextGridCell& source)
{
    setIdentifier(source.identifier());
    setPlacehoderString(source.placehoderString());
    setObjectValue(source.objectValue());
    setWraps(source.wraps());
    setIsEnabled(source.isEnabled());
    // The field is read here because a subclass may override isEditable with a fixed answer.
    setIsEditable(source.m_isEditable);
    setInEditing(source.inEditing());
    setFocused(source.focused());
    setSelected(source.selected());
    setManualMode(source.manualMode());
    setIsPastLastData(source.m_isPastLastData);
    setFormatter(source.formatter());
    setWidth(source.width());
    setPrintWidth(source.printWidth());
    setFrame(source.frame());
    setParagraphStyle(*source.paragraphStyle());
    setCellStyle(source.cellStyle());
    setScaleFactor(source.scaleFactor());
    setMinimumLineHeight(source.minimumLineHeight());
    setCurrentScaledRowHeight(source.currentScaledRowHeight());
    setColumnDescription(source.columnDescription());
    setDocument(source.document());
    setRowInfo(source.rowInfo());
    setPrinting(source.printing());
}

// Text layout

PLTextGridCell::LaidOutText PLTextGridCell::layOut(
    const QString& text, const PLCellTextAttributes& attributes, double width, bool wrap)
{
    // Attributes without a paragraph are laid out with the default one.
    const PLCellParagraph paragraph = attributes.paragraph ? *attributes.paragraph : PLCellParagraph();
    QTextOption option(paragraph.alignment);
    const QTextOption::WrapMode wrapping
        = breaksLongWords() ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WordWrap;
    option.setWrapMode(wrap ? wrapping : QTextOption::NoWrap);
    m_layout.setText(layoutTextOf(text));
    m_layout.setFont(attributes.font);
    m_layout.setTextOption(option);
    const QFontMetricsF metrics(attributes.font);
    const double lineHeight = metrics.height();
    // A width of 0 or less means no limit, so that only the line breaks in the text end a line.
    const double lineWidth = width > 0 ? width : DBL_MAX / 4;
    LaidOutText result;
    result.lineHeight = lineHeight;
    m_layout.beginLayout();
    double y = 0;
    double usedWidth = 0;
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y));
        usedWidth = std::max(usedWidth, line.naturalTextWidth());
        // Lines advance by the height of the cell's font, not by their own, so the distance stays
        // even when a line holds glyphs of another font.
        y += lineHeight + paragraph.lineSpacing;
    }
    m_layout.endLayout();
    const int lines = m_layout.lineCount();
    // Spacing counts between lines only: three lines of 14 with a spacing of 1.5 are 42 + 3 = 45
    // high.
    result.used = QSizeF(usedWidth, lines > 0 ? lines * lineHeight + (lines - 1) * paragraph.lineSpacing : 0);
    return result;
}

QSizeF PLTextGridCell::measuredSize(
    const QString& text, const PLCellTextAttributes& attributes, double width, bool wrap)
{
    // The table of the last font is kept at hand, so the font is hashed only when it changes.
    // Clearing all tables leaves this pointer stale for a moment; it is set again right below.
    if (!m_sizeCache || attributes.font != m_sizeCacheFont) {
        if (m_sizeCaches.size() >= kSizeCacheFontLimit)
            m_sizeCaches.clear();
        m_sizeCacheFont = attributes.font;
        // Taken again after every insertion: a growing hash moves its values.
        m_sizeCache = &m_sizeCaches[attributes.font];
    }
    if (m_sizeCache->size() > kSizeCacheLimit)
        m_sizeCache->clear();
    // The letter ends the number, so digits at the start of the text cannot run into the width:
    // 96, wrapped, "5 d" becomes "96w5 d". Seventeen digits tell any two different widths apart.
    const QString key = QString::number(width, 'g', 17) + QLatin1Char(wrap ? 'w' : 'n') + text;
    // A hit leaves m_layout as it was, perhaps holding another text, so callers may use the size
    // but not the lines.
    if (auto it = m_sizeCache->constFind(key); it != m_sizeCache->constEnd())
        return *it;
    const QSizeF used = layOut(text, attributes, width, wrap).used;
    m_sizeCache->insert(key, used);
    return used;
}

bool PLTextGridCell::fitsOneLine(const QString& text, const QFont& font, double width, bool wrap)
{
    for (const QChar c : text) {
        // Line breaks, tabs (stops) and the other controls are the layout's to place.
        if (c.unicode() < 0x20 || c.unicode() == 0x85 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    }
    // An advance of 95.5 in a width of 96 is refused, because 96.5 exceeds it, and the real layout
    // decides. Unwrapped text, or text without a width limit, has one line once no control
    // character is in it.
    return !wrap || width <= 0 || textGridCellAdvance(font, text) + kOneLineMargin <= width;
}

QSizeF PLTextGridCell::measure(double width, double height, bool unscaled, bool heightOnly)
{
    // Cells that are not searchable, such as those drawing icons, have no text to measure and
    // report an empty size.
    if (!isSearchable() || !m_displayAttr)
        return {};
    const QString text = stringValue();
    if (text.isEmpty())
        return {};
    PLCellTextAttributes attributes = *m_displayAttr;
    double scale = m_scaleFactor;
    if (unscaled) {
        scale = 1.0;
        if (m_originalFont)
            attributes.font = *m_originalFont;
    }
    // The column width is unscaled and is scaled here: 100 at 0.75 gives 75, less 4 for the
    // margins, so the text has 71.
    const QRectF textRect = textRectForCellRect(QRectF(0, 0, std::floor(width * scale), height));
    // The shortcut spares the layout but leaves the text width at 0, so only the height of this
    // result may be used.
    if (heightOnly && fitsOneLine(text, attributes.font, textRect.width(), m_wraps))
        return cellRectForTextRect(QRectF(0, 0, 0, QFontMetricsF(attributes.font).height())).size();
    const QSizeF used = measuredSize(text, attributes, textRect.width(), m_wraps);
    return cellRectForTextRect(QRectF(QPointF(0, 0), used)).size();
}

QSizeF PLTextGridCell::naturalSize()
{
    return measure(double(m_width), 1000, true);
}

QSizeF PLTextGridCell::scaledNaturalSize()
{
    return measure(double(m_width), 10000, false);
}

double PLTextGridCell::scaledNaturalHeight()
{
    return measure(double(m_width), 10000, false, true).height();
}

double PLTextGridCell::measureNeededWidth(bool unscaled)
{
    if (!isSearchable() || !m_displayAttr)
        return 0;
    const QString text = stringValue();
    if (text.isEmpty())
        return 0;
    PLCellTextAttributes attributes = *m_displayAttr;
    if (unscaled && m_originalFont)
        attributes.font = *m_originalFont;
    // Laid out without a limit, so the longest line between two line breaks sets the width.
    const QSizeF used = measuredSize(text, attributes, 0, false);
    return cellRectForTextRect(QRectF(QPointF(0, 0), used)).width();
}

double PLTextGridCell::neededWidth()
{
    return measureNeededWidth(true);
}

double PLTextGridCell::scaledNeededWidth()
{
    return measureNeededWidth(false);
}

QList<QRectF> PLTextGridCell::rectsForGlyphRange(int location, int length, const QRectF& frame)
{
    QList<QRectF> rects;
    if (!isSearchable() || !m_displayAttr || length <= 0)
        return rects;
    const QString text = stringValue();
    if (text.isEmpty())
        return rects;
    const QRectF textRect = textRectForCellRect(frame);
    // Laid out anew, since m_layout may still hold another text or width after measuring.
    layOut(text, *m_displayAttr, textRect.width(), m_wraps);
    // Character positions of the shown text: each line gives the part of the range it holds.
    const int end = location + length;
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        const int lineStart = line.textStart();
        const int lineEnd = lineStart + line.textLength();
        const int from = std::max(location, lineStart);
        const int to = std::min(end, lineEnd);
        if (from >= to)
            continue;
        const double x1 = line.cursorToX(from);
        const double x2 = line.cursorToX(to);
        // In right-to-left text the end of a range lies left of its start, hence the minimum and
        // the absolute width.
        const QRectF rect(textRect.x() + std::min(x1, x2), frame.y() + 1 + line.y(), std::abs(x2 - x1), line.height());
        rects.append(QRectF(rect.toAlignedRect()));
    }
    return rects;
}

// Drawing

void PLTextGridCell::drawLayoutLines(QPainter& painter, const PLCellTextAttributes& attributes, const QPointF& origin,
    int lineCount, const PLDrawContext& context)
{
    // All shadows are drawn before any text, so the shadow of one line cannot cover the letters of
    // another.
    if (attributes.shadow && attributes.shadow->color.alpha() > 0) {
        // Shadow offsets are y-up, so a positive height draws above the text; a page on paper flips them.
        const QSizeF offset = attributes.shadow->offset;
        const double dy = context.target == PLDrawTarget::Paper ? offset.height() : -offset.height();
        painter.setPen(attributes.shadow->color);
        for (int i = 0; i < lineCount; ++i)
            m_layout.lineAt(i).draw(&painter, origin + QPointF(offset.width(), dy));
    }
    painter.setPen(attributes.foregroundColor.isValid() ? attributes.foregroundColor : QColor(Qt::black));
    for (int i = 0; i < lineCount; ++i)
        m_layout.lineAt(i).draw(&painter, origin);
}

void PLTextGridCell::drawWithFrame(QPainter& painter, const QRectF& frame, const PLDrawContext& context)
{
    // Recorded before the early returns, so it is up to date even when nothing is drawn.
    m_lastValidFrame = frame;
    if (isPastLastData() || (m_inEditing && m_focused))
        return;
    QString text = stringValue();
    const PLCellTextAttributes* attributes = nullptr;
    if (!text.isEmpty() && m_displayAttr) {
        attributes = &*m_displayAttr;
    } else if (!m_placeholderString.isEmpty() && m_placeHolderAttr) {
        text = m_placeholderString;
        attributes = &*m_placeHolderAttr;
    }
    if (!attributes || text.isEmpty())
        return;

    painter.save();
    // Intersecting keeps a clip the caller has set; replacing it would let the text run outside.
    painter.setClipRect(frame, Qt::IntersectClip);
    QRectF textRect = textRectForCellRect(frame);
    if (context.isPrinting() && m_scaleFactor < 1.0)
        textRect.adjust(0, -1, 0, 1);

    int visibleLines = 0;
    if (m_wraps) {
        const LaidOutText laidOut = layOut(text, *attributes, textRect.width(), true);
        const double pitch = laidOut.lineHeight + (attributes->paragraph ? attributes->paragraph->lineSpacing : 0);
        // A cell 40 high has 36 for text, and with a pitch of 14 + 1.5 that holds 2 lines. At
        // least one line is drawn, cut by the clip if need be.
        const int fitting = std::max(1, int(std::floor(textRect.height() / pitch)));
        visibleLines = std::min(fitting, m_layout.lineCount());
        if (visibleLines < m_layout.lineCount()) {
            // Mark the cut with an ellipsis on the last visible line.
            const QTextLine lastLine = m_layout.lineAt(visibleLines - 1);
            const int end = lastLine.textStart() + lastLine.textLength();
            const int last = end - 1;
            if (last > 0) {
                const double freeWidth = textRect.width() - lastLine.naturalTextWidth();
                int start = -1;
                // With room to spare the ellipsis takes the place of the last character, or of the
                // one before a line break. In a full line ending at 20 it goes to 17, which frees
                // the width it needs. A line too short for that stays unmarked.
                if (freeWidth > kEllipsisFreeWidth * m_scaleFactor)
                    start = text.at(last) == QLatin1Char('\n') ? end - 2 : last;
                else if (end - 3 > 0)
                    start = end - 3;
                if (start >= 0) {
                    // Two characters give way to the ellipsis and a line break. The break keeps
                    // the following text from moving up behind the ellipsis. Only the local copy
                    // of the text changes.
                    text.replace(start, 2, QStringLiteral("\u2026\n"));
                    layOut(text, *attributes, textRect.width(), true);
                    // The changed text may have fewer lines than before, and asking for a line
                    // beyond the last is not allowed.
                    visibleLines = std::min(visibleLines, m_layout.lineCount());
                }
            }
        }
    } else {
        // One line per paragraph, shortened at its tail when it does not fit.
        const QFontMetricsF metrics(attributes->font);
        QStringList lines = text.split(QLatin1Char('\n'));
        // Shortening is done per paragraph before the layout, because the layout itself does not
        // shorten. With clipping the lines stay whole and the frame cuts them.
        if (!attributes->paragraph || attributes->paragraph->lineBreakMode == PLLineBreakMode::TruncateTail) {
            for (QString& line : lines)
                line = metrics.elidedText(line, Qt::ElideRight, textRect.width());
        }
        layOut(lines.join(QLatin1Char('\n')), *attributes, textRect.width(), false);
        visibleLines = m_layout.lineCount();
    }
    drawLayoutLines(painter, *attributes, textRect.topLeft(), visibleLines, context);
    painter.restore();
}

QColor PLTextGridCell::focusIndicatorColor() const
{
    const PLProject* project = m_document ? m_document->project() : nullptr;
    PLStyleManager* styles = project ? project->styleManager().get() : nullptr;
    const PLColorPtr color = styles ? styles->focusIndicatorColor() : nullptr;
    // The fixed pale blue steps in when the document, the project, its style manager or the colour
    // is missing.
    return color ? color->color() : QColor(220, 230, 245);
}

QRectF PLTextGridCell::narrowedForArrow(const QRectF& rect) const
{
    // Undone by widenedForArrow as long as the printing flag does not change in between; in print
    // mode both leave the rectangle alone.
    return m_printing ? rect : rect.adjusted(0, 0, -kButtonSide, 0);
}

QRectF PLTextGridCell::widenedForArrow(const QRectF& rect) const
{
    return m_printing ? rect : rect.adjusted(0, 0, kButtonSide, 0);
}

void PLTextGridCell::drawDownArrowInRect(QPainter& painter, const QRectF& rect)
{
    const bool dark = m_cellStyle && m_cellStyle->theme() == QLatin1String("PLThemeDark");
    drawArrowImageInRect(painter, rect, downArrowImage(dark));
}

void PLTextGridCell::drawArrowImageInRect(QPainter& painter, const QRectF& rect, const QImage& image)
{
    if (image.isNull())
        return;
    // Centred at its own size in a larger rectangle, squeezed into a smaller one; drawn a little faded.
    const QSizeF imageSize = image.deviceIndependentSize();
    // Each direction is treated on its own, so an image can be centred across and squeezed in
    // height.
    QRectF target = rect;
    if (rect.width() > imageSize.width()) {
        // setX moves the left edge and leaves the right one, so the width has to be set after it.
        // An image 8 wide in 13 starts at floor(5 / 2) = 2.
        target.setX(rect.x() + std::floor((rect.width() - imageSize.width()) / 2));
        target.setWidth(imageSize.width());
    }
    if (rect.height() > imageSize.height()) {
        target.setY(rect.y() + std::floor((rect.height() - imageSize.height()) / 2));
        target.setHeight(imageSize.height());
    }
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(0.6);
    painter.drawImage(target, image);
    painter.restore();
}
