/*
 * Checks how the check box, column header and fixed vertical cells lay themselves out and paint,
 * how they answer input, and that the factory makes them by class name. Geometry tests give a cell
 * a frame and compare the returned rectangles with exact values. Drawing tests set the cell's
 * state, paint it into a white image with a painter that ends before the pixels are read, then
 * look at chosen points and areas. Input tests hand points and key strings straight to the cell
 * and follow what its value handler receives.
 */
#include "grid/cells/PLCheckBoxGridCell.h"
#include "grid/cells/PLFixedVerticalCell.h"
#include "grid/cells/PLGridCellFactory.h"
#include "grid/cells/PLHeaderGridCell.h"
#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "support/PixelChecks.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

const QColor kMarkColor(30, 30, 200);
const QColor kWhite(Qt::white);
// The background expected both in a selected header and in a focused fixed vertical cell.
const QColor kFocusFill(220, 230, 245);

QImage whiteImage(int width, int height)
{
    // A new QImage holds uninitialised pixels, so without the fill the checks for untouched white
    // areas would be meaningless.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(kWhite);
    return image;
}

// Holds the latest value only; the call count is what shows that a refused click or key sent
// nothing, since an equal value would look the same.
struct SentValue
{
    int calls = 0;
    QVariant value;
};

TEST(CheckBoxGridCell, BoxGeometryByHeightScaleAndAlignment)
{
    struct Case
    {
        double scale;
        QRectF cell;
        Qt::Alignment alignment;
        QRectF box;
    };
    // The expected side is the smaller of 9 × scale and the cell height − 6: at scale 2 a height
    // of 30 gives 18, while a height of 20 gives 14. The cell's origin is rounded down before the
    // box is placed, so the cell at (10.5, 20.5) has its centred box at x 10 + 20 − 4.5 = 25.5 and
    // y 20 + 4 = 24.
    const Case cases[] = {
        { 1, { 0, 0, 40, 16 }, Qt::AlignLeft, { 3, 4, 9, 9 } },
        { 1, { 0, 0, 40, 12 }, Qt::AlignLeft, { 3, 4, 6, 6 } },
        { 2, { 0, 0, 40, 30 }, Qt::AlignLeft, { 3, 4, 18, 18 } },
        { 2, { 0, 0, 40, 20 }, Qt::AlignLeft, { 3, 4, 14, 14 } },
        { 1, { 10.5, 20.5, 40, 16 }, Qt::AlignHCenter, { 10 + 20 - 4.5, 24, 9, 9 } },
        { 1, { 10, 20, 40, 16 }, Qt::AlignRight, { 10 + 40 - 3 - 9, 24, 9, 9 } },
    };
    for (const Case& c : cases) {
        PLCheckBoxGridCell cell;
        cell.setScaleFactor(c.scale);
        cell.setParagraphStyle({ c.alignment, PLLineBreakMode::Clipping, 0 });
        EXPECT_EQ(cell.buttonRectForCellRect(c.cell), c.box) << c.scale << " " << c.cell.height();
    }
}

TEST(CheckBoxGridCell, DrawsBoxAndMarkOnlyForATrueValueInADataRow)
{
    // The test owns the style and the cell gets a raw pointer, so the style is declared first and
    // outlives the cell.
    auto style = std::make_shared<PLCellStyle>();
    style->setFontColor(PLColor::colorWithColor(kMarkColor));
    PLCheckBoxGridCell cell;
    cell.setCellStyle(style.get());
    cell.setScaleFactor(2);
    const QRectF frame(0, 0, 40, 30);
    const QRectF box = cell.buttonRectForCellRect(frame); // (3, 4, 18, 18)
    // A point on the mark's lower vertex, where its two strokes meet.
    const QPoint markPoint(int(box.x() + box.width() / 2), int(box.bottom() - 2 * 2) - 1);

    struct Case
    {
        const char* label;
        QVariant value;
        bool pastData;
        bool empty;
        bool box;
        bool mark;
    };
    // The number 1 counts as true, but the text "yes" does not, although QVariant::toBool would
    // turn it into true. A plain toBool in the cell would therefore fail the "text" case.
    const Case cases[] = {
        { "true", true, false, false, true, true },
        { "one", 1, false, false, true, true },
        { "false", false, false, false, true, false },
        { "none", QVariant(), false, false, true, false },
        { "text", QStringLiteral("yes"), false, false, true, false },
        { "past the data", true, true, false, false, false },
        { "empty", true, false, true, false, false },
    };
    // One cell serves all cases, so each round sets both flags again; a past-data flag left on
    // would blank the "empty" case for the wrong reason.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        cell.setObjectValue(c.value);
        cell.setIsPastLastData(c.pastData);
        cell.setIsEmpty(c.empty);
        QImage image = whiteImage(40, 30);
        {
            QPainter painter(&image);
            cell.drawWithFrame(painter, frame, PLDrawContext::screen());
        }
        const QString name = QStringLiteral("checkbox-%1").arg(QLatin1String(c.label));
        if (c.box)
            // The box's hairline, tinted by the style's colour.
            EXPECT_TRUE(
                areaHoldsDrawing(image, QRect(box.topLeft().toPoint(), QSize(int(box.width()), 1)), kWhite, 20, name));
        else
            EXPECT_TRUE(areaIsFilledWith(image, image.rect(), kWhite, 0, name));
        // For the box (3, 4, 18, 18) the mark point is x 3 + 9 = 12, y 22 − 4 − 1 = 17, and the 3
        // × 3 square around it must hold drawing. Without a mark the box inset by 2, (5, 6, 14,
        // 14), must stay white; the inset keeps the outline out of the check.
        if (c.mark)
            EXPECT_TRUE(areaHoldsDrawing(image, QRect(markPoint - QPoint(1, 1), QSize(3, 3)), kWhite, 60, name));
        else
            EXPECT_TRUE(areaIsFilledWith(image, box.toRect().adjusted(2, 2, -2, -2), kWhite, 0, name));
    }
}

TEST(CheckBoxGridCell, ClicksAndKeysToggleAndHandTheValueToTheGrid)
{
    PLCheckBoxGridCell cell;
    SentValue sent;
    cell.setValueHandler([&sent](const QVariant& value, const QRectF&) {
        ++sent.calls;
        sent.value = value;
    });
    const QRectF frame(0, 0, 40, 16);
    // Lies in the box (3, 4, 9, 9) that a 16-point high cell has at scale 1.
    const QPointF inBox(6, 8);

    // A click on none sets YES; a click outside the box does nothing.
    EXPECT_FALSE(cell.trackMouse(QPointF(30, 8), frame));
    EXPECT_EQ(sent.calls, 0);
    EXPECT_TRUE(cell.trackMouse(inBox, frame));
    EXPECT_EQ(sent.value, QVariant(true));
    EXPECT_EQ(cell.objectValue(), QVariant(true));
    EXPECT_TRUE(cell.trackMouse(inBox, frame));
    EXPECT_EQ(sent.value, QVariant(false));

    // Space on none sends NO and leaves the cell's own value none; a key with a space among letters toggles.
    cell.setObjectValue(QVariant());
    EXPECT_TRUE(cell.keyDown(QStringLiteral(" "), frame));
    EXPECT_EQ(sent.value, QVariant(false));
    EXPECT_FALSE(cell.objectValue().isValid());
    cell.setObjectValue(false);
    EXPECT_TRUE(cell.keyDown(QStringLiteral("a "), frame));
    EXPECT_EQ(sent.value, QVariant(true));
    EXPECT_EQ(cell.objectValue(), QVariant(true));
    for (const QString& key : { QStringLiteral("\r"), QStringLiteral("\n"), QString(QChar(3)) })
        EXPECT_TRUE(cell.keyDown(key, frame));
    const int before = sent.calls;
    EXPECT_FALSE(cell.keyDown(QStringLiteral("x"), frame));
    EXPECT_EQ(sent.calls, before);

    // Disabled, read-only, empty or past-data cells take neither.
    const std::function<void(PLCheckBoxGridCell&, bool)> refusals[] = {
        [](PLCheckBoxGridCell& c, bool on) { c.setIsEnabled(!on); },
        [](PLCheckBoxGridCell& c, bool on) { c.setIsReadonly(on); },
        [](PLCheckBoxGridCell& c, bool on) { c.setIsEmpty(on); },
        [](PLCheckBoxGridCell& c, bool on) { c.setIsPastLastData(on); },
    };
    // Each state is switched on alone and off again, so every refusal is down to that one state.
    // The first entry inverts its argument because there true has to mean disabled.
    for (const auto& refuse : refusals) {
        refuse(cell, true);
        const QVariant value = cell.objectValue();
        EXPECT_FALSE(cell.trackMouse(inBox, frame));
        EXPECT_FALSE(cell.keyDown(QStringLiteral(" "), frame));
        EXPECT_EQ(cell.objectValue(), value);
        refuse(cell, false);
    }
    EXPECT_EQ(sent.calls, before);
    // The cell is enabled and writable again here, so these answers belong to the cell type and
    // not to a refusing state.
    EXPECT_FALSE(cell.isEditable());
    EXPECT_FALSE(cell.isSearchable());
}

TEST(HeaderGridCell, GeometryAndHoverArrow)
{
    PLHeaderGridCell header;
    EXPECT_TRUE(header.wraps());
    const QRectF frame(0, 0, 100, 30);
    // The button's side is 13, shrinking below scale 1 but not growing above it, and it ends 2
    // points above the cell's bottom: 32 − 2 − 13 = 17 here, 30 − 2 − 6.5 = 21.5 at scale 0.5.
    EXPECT_EQ(header.buttonRectForCellRect(frame.translated(0, 2)), QRectF(87, 17, 13, 13));
    header.setScaleFactor(0.5);
    EXPECT_EQ(header.buttonRectForCellRect(frame), QRectF(93.5, 21.5, 6.5, 6.5));
    header.setScaleFactor(2);
    EXPECT_EQ(header.buttonRectForCellRect(frame), QRectF(87, 15, 13, 13));

    PLTextGridCell plain;
    // The header reserves the button's 13 points beside its text, and the reverse conversion must
    // add them back. When printing, that room returns to the text.
    EXPECT_EQ(header.textRectForCellRect(frame).width(), plain.textRectForCellRect(frame).width() - 13);
    EXPECT_EQ(header.cellRectForTextRect(frame).width(), plain.cellRectForTextRect(frame).width() + 13);
    header.setPrinting(true);
    EXPECT_EQ(header.textRectForCellRect(frame), plain.textRectForCellRect(frame));

    EXPECT_FALSE(header.trackMouse(QPointF(5, 5), frame));
}

TEST(HeaderGridCell, DrawsFocusFillAndArrow)
{
    PLHeaderGridCell header;
    const QRectF frame(0, 0, 100, 30);
    // This is 2 points lower than buttonRectForCellRect gives for the same frame, (87, 15, 13,
    // 13); it matches the button of the frame moved down by 2.
    const QRect arrow(87, 17, 13, 13);
    for (const bool selected : { false, true }) {
        for (const bool hovered : { false, true }) {
            header.setSelected(selected);
            header.setMouseInButton(hovered);
            QImage image = whiteImage(100, 32);
            {
                QPainter painter(&image);
                header.drawWithFrame(painter, frame, PLDrawContext::screen());
            }
            const QString name = QStringLiteral("header-%1-%2").arg(selected).arg(hovered);
            const QColor fill = selected ? kFocusFill : kWhite;
            EXPECT_TRUE(pixelIs(image, QPoint(2, 2), fill, 0, name));
            if (hovered)
                EXPECT_TRUE(areaHoldsDrawing(image, arrow, fill, 60, name));
            else
                EXPECT_TRUE(areaIsFilledWith(image, arrow, fill, 0, name));
        }
    }
}

// A column title wraps between its words, never inside one: a narrow "Duration" stays one line (cut at the
// edge), "Early Start" takes two; a data cell still breaks a word that does not fit.
TEST(HeaderGridCell, TitlesWrapOnlyBetweenWords)
{
    auto style = std::make_shared<PLCellStyle>();
    PLHeaderGridCell header;
    header.setCellStyle(style.get());
    PLTextGridCell data;
    data.setWraps(true);
    data.setCellStyle(style.get());
    const QFont font = header.displayAttributes()->font;
    const double oneLine = QFontMetricsF(font).height();
    const double word = QFontMetricsF(font).horizontalAdvance(QStringLiteral("Duration"));
    // Narrower than the word by a few letters, in text width: the header's text is 13 points narrower.
    const double textWidth = std::floor(word * 0.8);
    // Each cell's width comes from its own reverse conversion, so both get the same text width,
    // less than a point lost to the integer, although the header cell is wider.
    header.setWidth(int64_t(header.cellRectForTextRect(QRectF(0, 0, textWidth, 10)).width()));
    data.setWidth(int64_t(data.cellRectForTextRect(QRectF(0, 0, textWidth, 10)).width()));
    header.setObjectValue(QStringLiteral("Duration"));
    data.setObjectValue(QStringLiteral("Duration"));
    const double headerOneLine = header.naturalSize().height();
    // With a line height of 16, say, the header must stay under 32 and the data cell exceed 31.
    // The two-line title is measured against the header's own one-line height, so any padding
    // cancels out.
    EXPECT_LT(headerOneLine, 2 * oneLine);
    EXPECT_GT(data.naturalSize().height(), 2 * oneLine - 1);
    header.setObjectValue(QStringLiteral("Early Start"));
    EXPECT_GT(header.naturalSize().height(), headerOneLine + oneLine - 1);
}

TEST(FixedVerticalCell, GeometryAndSmartTag)
{
    PLFixedVerticalCell cell;
    EXPECT_FALSE(cell.wraps());
    const QRectF frame(10, 20, 60, 18);
    // Unlike the header's, this button touches the cell's bottom: 38 − 13 = 25. It keeps its size
    // at scale 2, the scale at which the drawing below runs.
    EXPECT_EQ(cell.buttonRectForCellRect(frame), QRectF(57, 25, 13, 13));
    EXPECT_EQ(cell.smartTagRectForCellRect(frame), QRectF(40, 22, 16, 16));
    cell.setScaleFactor(2);
    EXPECT_EQ(cell.buttonRectForCellRect(frame), QRectF(57, 25, 13, 13));

    // The arrow is expected with and without focus; only the fill behind it changes. The point at
    // x 8 lies left of the frame and must stay white.
    for (const bool focused : { false, true }) {
        cell.setFocused(focused);
        cell.setShowSmartTag(true);
        QImage image = whiteImage(80, 40);
        {
            QPainter painter(&image);
            cell.drawWithFrame(painter, frame, PLDrawContext::screen());
        }
        const QString name = QStringLiteral("fixed-%1").arg(focused);
        EXPECT_TRUE(pixelIs(image, QPoint(12, 21), focused ? kFocusFill : kWhite, 0, name));
        // The orange icon sits 30 points from the right edge, the arrow 13.
        EXPECT_TRUE(pixelIs(image, QPoint(43, 30), QColor(255, 149, 0), 30, name));
        EXPECT_TRUE(areaHoldsDrawing(image, QRect(57, 25, 13, 13), focused ? kFocusFill : kWhite, 60, name));
        EXPECT_TRUE(pixelIs(image, QPoint(8, 30), kWhite, 0, name));
    }
}

TEST(GridCellFactory, MakesTheLabelAndCheckBoxCells)
{
    for (const char* name : { "PLCheckBoxGridCell", "PLHeaderGridCell", "PLFixedVerticalCell" }) {
        const auto cell = PLGridCellFactory::cellWithClassName(QLatin1String(name));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->className(), QLatin1String(name));
        // A copy must keep the concrete class, not fall back to a base cell.
        EXPECT_EQ(cell->copy()->className(), QLatin1String(name));
    }
}

} // namespace
