/*
 * Exercises the plain text cell from value to pixels: formatting, geometry, fonts, measuring,
 * drawing, search rectangles and copying, and then the factory that makes cells by name. A style
 * and a scale give the cell its display, placeholder and editing attributes; measuring and drawing
 * work with those fonts, so the tests set the style before they measure or draw. Drawing tests
 * paint on a white image and then look for ink inside an area or for its absence outside. Cells
 * take a bare pointer to their style, which the test has to keep alive.
 */
#include "grid/cells/PLGridCellFactory.h"
#include "grid/cells/PLPredecessorsTextGridCell.h"
#include "grid/cells/PLTextGridCell.h"
#include "platform/PLFontManager.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "styles/PLFont.h"
#include "support/LogCapture.h"
#include "support/PixelChecks.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// Prints numbers with a unit and refuses what it cannot format.
class UnitFormatter : public PLCellFormatter
{
public:
    // Both a failed conversion and an invalid value give a null string, which the cell is expected
    // to show as an empty text. A 3 becomes "3 u".
    QString stringForObjectValue(const QVariant& value) const override
    {
        bool ok = false;
        const double number = value.toDouble(&ok);
        return ok && value.isValid() ? QString::number(number) + QStringLiteral(" u") : QString();
    }
    // Hands the typed text back unparsed and leaves the error alone, so it accepts whatever is
    // typed. The value pointer must not be null.
    bool getObjectValue(QVariant* value, const QString& text, QString*) const override
    {
        *value = text;
        return true;
    }
};

// A strong red whose red part exceeds its green by 180, which lets the placeholder test tell it
// from a grey.
const QColor kTextColor(200, 20, 20);
const QColor kBackground(Qt::white);

// The caller must hold on to the returned pointer for as long as a cell uses the style, because
// the cells are given style.get().
std::shared_ptr<PLCellStyle> styleOfSize(double size)
{
    auto style = std::make_shared<PLCellStyle>();
    QFont font = systemFontOfSize(size);
    style->setFont(PLFont::fontWithFont(font));
    style->setFontColor(PLColor::colorWithColor(kTextColor));
    return style;
}

QImage blankImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(kBackground);
    return image;
}

TEST(TextGridCell, ValuesBecomeTexts)
{
    PLTextGridCell cell;
    const struct
    {
        QVariant value;
        QString text;
    } cases[] = {
        { QVariant(), QString() },
        { QStringLiteral("Design"), QStringLiteral("Design") },
        { 42, QStringLiteral("42") },
        { 2.5, QStringLiteral("2.5") },
    };
    for (const auto& c : cases) {
        cell.setObjectValue(c.value);
        EXPECT_EQ(cell.stringValue(), c.text);
        // Qt treats a null and an empty string as equal, so the comparison above would let a null
        // one through; this check does not.
        EXPECT_FALSE(cell.stringValue().isNull()) << "an empty value reads as the empty string";
    }
    // A value with no text of its own shows its description.
    cell.setObjectValue(QVariant::fromValue(QSizeF(3, 4)));
    EXPECT_FALSE(cell.stringValue().isEmpty());

    // The cell still holds the size's description from the step above, so a text that is not empty
    // proves that the null string changed nothing.
    cell.setStringValue(QString());
    EXPECT_FALSE(cell.stringValue().isEmpty()) << "a null string is ignored";

    cell.setFormatter(std::make_shared<UnitFormatter>());
    // The value is set after the formatter because setting it is what produces the text; the copy
    // test below shows a formatter that arrives after the value having no effect yet.
    cell.setObjectValue(3);
    EXPECT_EQ(cell.stringValue(), QStringLiteral("3 u"));
    cell.setObjectValue(QVariant());
    EXPECT_EQ(cell.stringValue(), QString()) << "what the formatter cannot format is empty";
}

TEST(TextGridCell, GeometryOfTextCellAndButton)
{
    PLTextGridCell cell;
    // The text rectangle is inset by 2 on the left and right, 3 at the top and 1 at the bottom:
    // 100 × 17 becomes 96 × 13.
    EXPECT_EQ(cell.textRectForCellRect(QRectF(10, 20, 100, 17)), QRectF(12, 23, 96, 13));
    cell.setMinimumLineHeight(20);
    // The way back is no exact inverse in height. A text 15 high gets the minimum of 20, while one
    // 16 high gets 16 + 6 = 22, although the text rectangle takes off just 4. The position and the
    // width do return to their old values.
    EXPECT_EQ(cell.cellRectForTextRect(QRectF(12, 23, 96, 15)), QRectF(10, 20, 100, 20));
    EXPECT_EQ(cell.cellRectForTextRect(QRectF(12, 23, 96, 16)), QRectF(10, 20, 100, 22));

    // The button shrinks with the scale but does not grow past 13: 0.5 gives 6.5, and 1.5 and 4
    // both give 13.
    const struct
    {
        double scale;
        double side;
    } sides[] = { { 0.5, 6.5 }, { 0.8, 13 * 0.8 }, { 1, 13 }, { 1.5, 13 }, { 4, 13 } };
    for (const auto& c : sides) {
        cell.setScaleFactor(c.scale);
        EXPECT_DOUBLE_EQ(cell.buttonSide(), c.side) << c.scale;
    }
    cell.setScaleFactor(1);
    cell.setMinimumLineHeight(17);
    // The button sits at the right edge, 80 − 13 = 67, and (17 − 13) / 2 = 2 below the top.
    // Centring it in the whole cell would put it at 113.5.
    EXPECT_EQ(cell.buttonRectForCellRect(QRectF(0, 100, 80, 40)), QRectF(67, 102, 13, 13))
        << "centred in the first line, not the cell";
    // The area that reacts to the mouse runs the full height of the cell, although the button is
    // drawn in the first line alone.
    EXPECT_EQ(cell.buttonTrackingRectForCellRect(QRectF(0, 100, 80, 40)), QRectF(67, 100, 13, 40));
    // A line lower than the button would centre it at (5 − 13) / 2 = −4, above the cell, so its
    // top is held at the cell's own.
    cell.setMinimumLineHeight(5);
    EXPECT_EQ(cell.buttonRectForCellRect(QRectF(0, 100, 80, 40)).y(), 100.0);
}

TEST(TextGridCell, FontsFollowStyleAndScale)
{
    const auto style = styleOfSize(11);
    PLTextGridCell cell;
    cell.setCellStyle(style.get());
    EXPECT_DOUBLE_EQ(fontSize(cell.displayAttributes()->font), 11);
    EXPECT_EQ(cell.placeholderAttributes()->foregroundColor, PLTextGridCell::disabledTextColor());
    EXPECT_EQ(cell.displayAttributes()->foregroundColor, kTextColor);

    // The grid sets the style, then the scale: the font is floor(size × scale).
    cell.setScaleFactor(0.8);
    // 11 × 0.8 = 8.8 is cut to 8, and 11 × 1.5 = 16.5 below is cut to 16.
    EXPECT_DOUBLE_EQ(fontSize(cell.displayAttributes()->font), 8);
    cell.setScaleFactor(1.5);
    EXPECT_DOUBLE_EQ(fontSize(cell.displayAttributes()->font), 16);
    // A style set at a scale takes the exact product.
    cell.setCellStyle(style.get());
    EXPECT_DOUBLE_EQ(fontSize(cell.editingAttributes()->font), 16.5);
    // The scale is already 1.5, yet setting it again must bring the size from 16.5 back to 16.
    // Returning early for an unchanged scale would break this.
    cell.setScaleFactor(1.5);
    EXPECT_DOUBLE_EQ(fontSize(cell.displayAttributes()->font), 16);

    PLTextGridCell disabled;
    disabled.setIsEnabled(false);
    disabled.setCellStyle(style.get());
    EXPECT_EQ(disabled.displayAttributes()->foregroundColor, PLTextGridCell::disabledTextColor());
    // A disabled cell greys the text it displays, but its editing attributes keep the style's
    // colour.
    EXPECT_EQ(disabled.editingAttributes()->foregroundColor, kTextColor);
}

TEST(TextGridCell, LineBreakingOfTheThreeSets)
{
    const auto style = styleOfSize(11);
    PLTextGridCell plain;
    plain.setCellStyle(style.get());
    EXPECT_EQ(plain.displayAttributes()->paragraph->lineBreakMode, PLLineBreakMode::TruncateTail);
    EXPECT_EQ(plain.editingAttributes()->paragraph->lineBreakMode, PLLineBreakMode::Clipping);
    // The paragraphs are compared as pointers: display and placeholder share one object, whereas
    // editing needs its own because it clips instead of truncating.
    EXPECT_EQ(plain.displayAttributes()->paragraph, plain.placeholderAttributes()->paragraph);

    PLTextGridCell wrapping;
    wrapping.setWraps(true);
    wrapping.setCellStyle(style.get());
    EXPECT_EQ(wrapping.displayAttributes()->paragraph->lineBreakMode, PLLineBreakMode::WordWrap);
    // Once the cell wraps, editing breaks lines as the display does, so both use the same
    // paragraph object.
    EXPECT_EQ(wrapping.editingAttributes()->paragraph, wrapping.displayAttributes()->paragraph);
}

TEST(TextGridCell, MeasuringTexts)
{
    const auto style = styleOfSize(11);
    PLTextGridCell cell;
    cell.setCellStyle(style.get());
    cell.setWidth(400);
    // A default QSizeF is the invalid size (−1, −1), so an empty cell reports no size and not a
    // size of zero. The needed width is a plain 0 instead.
    EXPECT_EQ(cell.naturalSize(), QSizeF()) << "no text, no size";
    EXPECT_EQ(cell.neededWidth(), 0.0);

    const QString text = QStringLiteral("Foundation works");
    cell.setObjectValue(text);
    const QFont font = cell.displayAttributes()->font;
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    // The needed width is the text's advance plus the 2 points of margin on either side; the
    // tolerance of 1 leaves room for rounding to whole points.
    EXPECT_NEAR(cell.neededWidth(), width + 4, 1.0);
    const double oneLine = QFontMetricsF(font).height();
    EXPECT_NEAR(cell.naturalSize().height(), oneLine + 6, 0.01);

    // Measuring unscaled leaves the scaled fonts in place.
    cell.setScaleFactor(2);
    const double scaledSize = fontSize(cell.displayAttributes()->font);
    // neededWidth answers for scale 1 even while the cell is at scale 2, hence the same number as
    // before. The checks after it make sure that measuring has not left another font or scale
    // behind.
    EXPECT_NEAR(cell.neededWidth(), width + 4, 1.0);
    EXPECT_GT(cell.scaledNeededWidth(), 2 * width - 2);
    EXPECT_EQ(fontSize(cell.displayAttributes()->font), scaledSize);
    EXPECT_EQ(cell.scaleFactor(), 2.0);

    // A wrapping cell grows a line at a time.
    PLTextGridCell wrapping;
    wrapping.setWraps(true);
    wrapping.setCellStyle(style.get());
    wrapping.setObjectValue(QStringLiteral("one two three four five six seven eight nine ten"));
    wrapping.setWidth(60);
    const QSizeF tall = wrapping.naturalSize();
    // The ten words are far wider than 60, so they must break into more than three lines, and no
    // line may stick out of the given width.
    EXPECT_GT(tall.height(), 3 * oneLine);
    EXPECT_LE(tall.width(), 60.0);
    EXPECT_EQ(wrapping.scaledNaturalSize(), tall) << "at scale 1 both agree";

    PLTextGridCell predecessors;
    EXPECT_TRUE(predecessors.isSearchable());
}

// Bundles a style, a cell using it and a white image to draw on. Successive draws add to the same
// image, so a test that needs a clean one makes a new object or replaces the image.
struct DrawnCell
{
    // Declared before the cell so that it is destroyed after it; the cell works with the bare
    // pointer taken in the constructor.
    std::shared_ptr<PLCellStyle> style = styleOfSize(12);
    PLTextGridCell cell;
    QImage image = blankImage(200, 60);

    DrawnCell()
    {
        cell.setCellStyle(style.get());
        cell.setMinimumLineHeight(17);
    }
    void draw(const QRectF& frame)
    {
        // The painter lives for this call alone and finishes with it, so the image can be read or
        // replaced as soon as draw returns.
        QPainter painter(&image);
        cell.drawWithFrame(painter, frame, PLDrawContext::screen());
    }
};

TEST(TextGridCell, TheOneLineShortcutAndTheLayoutAgreeOnHeights)
{
    // Every cell width around the one where the text just fits, at three scales, wrapping and not: the
    // height measured without a layout is the laid-out one.
    const std::shared_ptr<PLCellStyle> style = styleOfSize(12);
    const QStringList texts = { QStringLiteral("Short"), QStringLiteral("Two words"), QStringLiteral("Unbreakable"),
        QStringLiteral("Trailing space "), QStringLiteral("Line one\nline two"), QStringLiteral("Tab\tstop"),
        QStringLiteral("one two three four five six seven eight") };
    for (const double scale : { 0.5, 1.0, 2.0 }) {
        for (const bool wraps : { true, false }) {
            for (const QString& text : texts) {
                PLTextGridCell cell;
                cell.setWraps(wraps);
                cell.setCellStyle(style.get());
                cell.setScaleFactor(scale);
                cell.setObjectValue(text);
                const double advance = QFontMetricsF(cell.displayAttributes()->font).horizontalAdvance(text);
                // Works out the text width from the cell's own geometry, with the scaled cell
                // width cut to a whole number first: width 81 at scale 0.5 is 40.5 and counts as
                // 40 before the margins come off.
                const auto textWidth = [&](uint64_t width) {
                    return cell.textRectForCellRect(QRectF(0, 0, std::floor(double(width) * scale), 100)).width();
                };
                int near = 0;
                for (uint64_t width = 1; width < 1200; ++width) {
                    // The two ways of measuring could differ where the text just fits, so widths
                    // more than 6 away from the advance are skipped.
                    if (std::abs(textWidth(width) - advance) > 6)
                        continue;
                    ++near;
                    cell.setWidth(width);
                    // The heights must be exactly equal, with no tolerance: the first may skip the
                    // layout, the second is the height of the full size.
                    EXPECT_EQ(cell.scaledNaturalHeight(), cell.scaledNaturalSize().height())
                        << text.toStdString() << " scale " << scale << " wraps " << wraps << " text width "
                        << textWidth(width) << " advance " << advance;
                }
                // Guards the loop itself: had no width come near the advance, nothing would have
                // been compared and the test would pass for no reason.
                EXPECT_GT(near, 0) << text.toStdString() << " scale " << scale;
            }
        }
    }
}

TEST(TextGridCell, OnlyATextThatSurelyFitsIsOneLineWithoutALayout)
{
    const QFont font = systemFontOfSize(12);
    const QFontMetricsF metrics(font);
    const QString text = QStringLiteral("Two words");
    const double advance = metrics.horizontalAdvance(text);
    // The answer true promises a single line, while false means no more than "ask the layout".
    // That is why a tab is refused at width 1000, and why a text with a line break is refused even
    // without wrapping.
    const struct
    {
        QString text;
        double width;
        bool wraps;
        bool oneLine;
    } cases[] = {
        { text, advance + 20, true, true },
        { text, std::ceil(advance) + 1, true, true },
        { text, advance, true, false }, // exactly as wide: left to the layout
        { text, advance - 1, true, false }, // one pixel short
        { text, advance - 1, false, true }, // no wrapping: one line at any width
        { text, 0, true, true }, // no width: unbounded
        { QStringLiteral("Line one\nline two"), 1000, true, false },
        { QStringLiteral("Line one\nline two"), 1000, false, false },
        { QStringLiteral("Line") + QChar(QChar::LineSeparator) + QStringLiteral("two"), 1000, true, false },
        { QStringLiteral("Tab\tstop"), 1000, true, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PLTextGridCell::fitsOneLine(c.text, font, c.width, c.wraps), c.oneLine)
            << c.text.toStdString() << " width " << c.width << " wraps " << c.wraps;
    }
}

TEST(TextGridCellDrawing, TextLiesInsideTheTextRectangle)
{
    DrawnCell drawn;
    // Far wider than the 96 points available, so the text reaches both edges and would spill over
    // if it were not held in.
    drawn.cell.setObjectValue(QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM"));
    const QRectF frame(40, 10, 100, 20);
    drawn.draw(frame);
    // The frame at (40, 10) sized 100 × 20 gives a text rectangle at (42, 13) sized 96 × 16. The
    // empty strips checked below end at x 42 on the left and begin at 40 + 100 = 140 on the right.
    const QRect textArea = drawn.cell.textRectForCellRect(frame).toRect();
    EXPECT_TRUE(areaHoldsDrawing(drawn.image, textArea, kBackground, 40, "text-cell-text"));
    EXPECT_TRUE(areaIsFilledWith(drawn.image, QRect(0, 0, 42, 60), kBackground, 0, "text-cell-text"))
        << "nothing left of the text rectangle";
    EXPECT_TRUE(areaIsFilledWith(drawn.image, QRect(140, 0, 60, 60), kBackground, 0, "text-cell-text"))
        << "clipped to the frame";
    // Drawing also leaves the frame behind in the cell, unchanged and without the text margins.
    EXPECT_EQ(drawn.cell.lastValidFrame(), frame);
}

TEST(TextGridCellDrawing, ThePlaceholderIsDrawnInTheDisabledColour)
{
    DrawnCell drawn;
    drawn.cell.setPlacehoderString(QStringLiteral("MMMM"));
    drawn.cell.setObjectValue(QVariant());
    drawn.draw(QRectF(0, 0, 200, 30));
    // The darkest pixel is the placeholder's grey, not the style's text colour.
    int reddest = 0;
    bool inked = false;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 200; ++x) {
            const QColor c = drawn.image.pixelColor(x, y);
            if (c != kBackground) {
                inked = true;
                // The style's red would show a difference of 200 − 20 = 180, blended edges
                // somewhat less; a grey stays near 0.
                reddest = std::max(reddest, c.red() - c.green());
            }
        }
    }
    // Without any ink reddest would stay 0 and the next check would pass on a blank image.
    EXPECT_TRUE(inked);
    EXPECT_LT(reddest, 10) << "grey, not red";

    // With neither a value nor a placeholder the cell leaves the image untouched.
    DrawnCell none;
    none.cell.setObjectValue(QVariant());
    none.draw(QRectF(0, 0, 200, 30));
    EXPECT_TRUE(areaIsFilledWith(none.image, none.image.rect(), kBackground, 0, "text-cell-empty"));
}

TEST(TextGridCellDrawing, RowsPastTheDataAndTheEditedCellDrawNothing)
{
    DrawnCell past;
    past.cell.setObjectValue(QStringLiteral("Hidden"));
    past.cell.setIsPastLastData(true);
    past.draw(QRectF(0, 0, 200, 30));
    EXPECT_TRUE(areaIsFilledWith(past.image, past.image.rect(), kBackground, 0, "text-cell-past"));

    DrawnCell edited;
    edited.cell.setObjectValue(QStringLiteral("Hidden"));
    // Editing and focus are both switched on, so this covers the cell whose text an editor is
    // showing, not one that is merely in editing without focus.
    edited.cell.setInEditing(true);
    edited.cell.setFocused(true);
    edited.draw(QRectF(0, 0, 200, 30));
    EXPECT_TRUE(areaIsFilledWith(edited.image, edited.image.rect(), kBackground, 0, "text-cell-edited"));
}

TEST(TextGridCellDrawing, AClippedWrappedTextShowsAnEllipsisAndNoThirdLine)
{
    DrawnCell drawn;
    drawn.cell.setWraps(true);
    // The style is handed over again because the constructor did so before wrapping was on; this
    // way the attributes are built for a wrapping cell.
    drawn.cell.setCellStyle(drawn.style.get());
    drawn.cell.setObjectValue(QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota kappa"));
    const QFontMetricsF metrics(drawn.cell.displayAttributes()->font);
    // The distance from one line to the next as this test reckons it, used to find the strips of
    // the second and third lines.
    const double pitch = metrics.height() + 1.5;
    // Room for two lines in the text rectangle.
    const QRectF frame(0, 0, 80, std::ceil(2 * pitch) + 4);
    // The image reaches 40 rows below the frame, so a third line drawn past the frame would be
    // seen there.
    drawn.image = blankImage(80, int(frame.height()) + 40);
    drawn.draw(frame);
    const QRectF textRect = drawn.cell.textRectForCellRect(frame);
    EXPECT_TRUE(
        areaHoldsDrawing(drawn.image, QRectF(textRect.x(), textRect.y() + pitch, textRect.width(), pitch).toRect(),
            kBackground, 40, "text-cell-ellipsis"));
    EXPECT_TRUE(
        areaIsFilledWith(drawn.image, QRect(0, int(frame.bottom()) + 1, 80, 39), kBackground, 0, "text-cell-ellipsis"));

    // The same text drawn unclipped has a third line that the clipped one left out: the clipped one ends in
    // the ellipsis, which is the only mark right of the last whole word of its second line.
    DrawnCell tall;
    tall.cell.setWraps(true);
    tall.cell.setCellStyle(tall.style.get());
    tall.cell.setObjectValue(drawn.cell.objectValue());
    tall.image = blankImage(80, 200);
    tall.draw(QRectF(0, 0, 80, 200));
    // Proves that the text really needs a third line; otherwise the empty area below the clipped
    // cell would say nothing. The 76 is the image's 80 less the margins.
    EXPECT_TRUE(areaHoldsDrawing(tall.image, QRectF(textRect.x(), textRect.y() + 2 * pitch, 76, pitch).toRect(),
        kBackground, 40, "text-cell-unclipped"));
    // Both strips hold the second line at the same height, and text, font and width are the same,
    // so the difference comes from the clipping.
    EXPECT_NE(drawn.image.copy(0, int(textRect.y() + pitch), 80, int(pitch)),
        tall.image.copy(0, int(textRect.y() + pitch), 80, int(pitch)))
        << "the second line changed: it ends in the ellipsis";
}

TEST(TextGridCell, FindRectanglesFollowCharactersOfTheShownText)
{
    const auto style = styleOfSize(12);
    PLTextGridCell cell;
    cell.setCellStyle(style.get());
    // A character outside the basic plane is two UTF-16 units: positions count characters of the string.
    const QString text = QStringLiteral("\U0001F600 plan and plan");
    cell.setObjectValue(text);
    const QRectF frame(10, 40, 300, 20);
    // The emoji takes positions 0 and 1, so the second "plan" starts at 12. Counting whole
    // characters would give 11 and move the rectangle to the left.
    const int second = text.lastIndexOf(QStringLiteral("plan"));
    const QList<QRectF> rects = cell.rectsForGlyphRange(second, 4, frame);
    ASSERT_EQ(rects.size(), 1);
    const QFont font = cell.displayAttributes()->font;
    const double before = QFontMetricsF(font).horizontalAdvance(text.left(second));
    const double width = QFontMetricsF(font).horizontalAdvance(QStringLiteral("plan"));
    // The 12 is the frame's x of 10 plus the left margin of 2.
    EXPECT_NEAR(rects[0].x(), 12 + before, 1.5);
    EXPECT_NEAR(rects[0].width(), width, 2.0);
    // The rectangle starts 1 below the frame's top, higher than the text rectangle, which would
    // start at 43.
    EXPECT_EQ(rects[0].y(), 41.0);
    // An empty range gives no rectangle, and neither does a range in a cell without text, even
    // though its length of 4 reaches past the end.
    EXPECT_TRUE(cell.rectsForGlyphRange(0, 0, frame).isEmpty());
    cell.setObjectValue(QVariant());
    EXPECT_TRUE(cell.rectsForGlyphRange(0, 4, frame).isEmpty());
}

TEST(TextGridCell, ACopyKeepsSettingsButNotTheRowFlags)
{
    const auto style = styleOfSize(12);
    const auto formatter = std::make_shared<UnitFormatter>();
    // A derived cell is used so that the class name checked below shows the copy keeping its
    // class.
    PLPredecessorsTextGridCell cell;
    cell.setFormatter(formatter);
    cell.setFrame(QRectF(10, 0, 80, 17));
    cell.setCellStyle(style.get());
    cell.setIsReadonly(true);
    cell.setIsEmpty(true);
    cell.setObjectValue(7);
    const auto copy = cell.copy();
    EXPECT_EQ(copy->className(), QStringLiteral("PLPredecessorsTextGridCell"));
    // The copy shares the same formatter object and does not get one of its own.
    EXPECT_EQ(copy->formatter(), formatter);
    EXPECT_EQ(copy->frame(), cell.frame());
    // The value is copied before the formatter, so the copy's text is the plain one until it is set again.
    EXPECT_EQ(copy->stringValue(), QStringLiteral("7"));
    // Setting the copy's own value again looks idle, but it sends the 7 through the formatter and
    // turns "7" into "7 u".
    copy->setObjectValue(copy->objectValue());
    EXPECT_EQ(copy->stringValue(), QStringLiteral("7 u"));
    EXPECT_EQ(copy->displayAttributes()->font, cell.displayAttributes()->font);
    // Read-only and empty describe the row the cell was last used for, so the copy starts with
    // both off.
    EXPECT_FALSE(copy->isReadonly());
    EXPECT_FALSE(copy->isEmpty());
}

TEST(GridCellFactory, NamesGiveCellsAndAnUnknownNameATextCellLoggedOnce)
{
    EXPECT_EQ(PLGridCellFactory::cellWithClassName(QStringLiteral("PLTextGridCell"))->className(),
        QStringLiteral("PLTextGridCell"));
    EXPECT_EQ(PLGridCellFactory::cellWithClassName(QStringLiteral("PLPredecessorsTextGridCell"))->className(),
        QStringLiteral("PLPredecessorsTextGridCell"));
    // Capturing starts before the unknown name is first asked for; since the message comes once
    // per name, an earlier request would leave nothing to count.
    LogCapture log;
    EXPECT_EQ(PLGridCellFactory::cellWithClassName(QStringLiteral("PLNoSuchGridCell"))->className(),
        QStringLiteral("PLTextGridCell"));
    // The second request is made for its side effect alone: it must not log the name again, so the
    // count stays at 1.
    PLGridCellFactory::cellWithClassName(QStringLiteral("PLNoSuchGridCell"));
    EXPECT_EQ(log.count(QStringLiteral("PLNoSuchGridCell")), 1);

    // The name is registered through a static function and nothing here takes it back, so other
    // tests should not count on this name being unknown.
    PLGridCellFactory::registerCellClass(
        QStringLiteral("PLLaterGridCell"), [] { return std::make_unique<PLPredecessorsTextGridCell>(); });
    EXPECT_TRUE(PLGridCellFactory::isRegistered(QStringLiteral("PLLaterGridCell")));
}

} // namespace
