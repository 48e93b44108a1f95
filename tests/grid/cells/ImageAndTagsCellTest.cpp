#include "foundation/PLImage.h"
#include "grid/cells/PLGridCellFactory.h"
#include "grid/cells/PLImageGridCell.h"
#include "grid/cells/PLTagsGridCell.h"
#include "grid/cells/ui/PLTagsMenu.h"
#include "model/fields/PLTaskFieldValues.h"
#include "styles/PLColor.h"
#include "support/PixelChecks.h"

#include <QAction>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

QImage blankImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

QVariant tagsValue(std::initializer_list<QColor> colours)
{
    PLTagList tags;
    for (const QColor& colour : colours)
        tags.append(PLColor::colorWithColor(colour));
    return QVariant::fromValue(tags);
}

QList<QColor> coloursOf(const PLTagList& tags)
{
    QList<QColor> colours;
    for (const auto& tag : tags)
        colours.append(tag->color());
    return colours;
}

const QColor kRed = PLTagsGridCell::tagColor(0);
const QColor kBlue = PLTagsGridCell::tagColor(4);

} // namespace

TEST(ImageGridCell, ButtonAndPictureGeometryByScale)
{
    struct Case
    {
        double scale;
        QRectF cell;
        QRectF button;
        QRectF text;
    };
    const Case cases[] = {
        // 15 × 0.5 = 7.5 rounds away from zero to 8.
        { 0.5, { 10, 20, 100, 10 }, { 10 + 100 - 9, 21, 8, 8 }, { 10, 20, 91, 10 } },
        { 1, { 10, 20, 100, 20 }, { 10 + 100 - 16, 21, 15, 15 }, { 10, 20, 84, 20 } },
        { 1.25, { 0, 0, 100, 20 }, { 84, 1, 15, 15 }, { 0, 0, 84, 20 } },
        { 1.5, { 0, 0, 100, 30 }, { 84, 2, 15, 15 }, { 0, 0, 84, 30 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        PLImageGridCell cell;
        cell.setScaleFactor(c.scale);
        EXPECT_EQ(cell.buttonRectForCellRect(c.cell), c.button);
        EXPECT_EQ(cell.textRectForCellRect(c.cell), c.text);
        EXPECT_EQ(cell.cellRectForTextRect(c.text), c.cell);
    }
    // A 400 × 100 picture in a cell 20 high is drawn 80 × 20 from the left edge.
    EXPECT_EQ(PLImageGridCell::pictureRectForCellRect({ 5, 7, 60, 20 }, { 400, 100 }), QRectF(5, 7, 80, 20));
    EXPECT_EQ(PLGridCellFactory::cellWithClassName(QStringLiteral("PLImageGridCell"))->className(),
        QStringLiteral("PLImageGridCell"));
}

TEST(ImageGridCell, DrawsThePictureClippedAndTheButtonOnlyWhenFocused)
{
    QImage picture(400, 100, QImage::Format_ARGB32);
    picture.fill(QColor(0, 160, 0));
    // The right half blue, to see where the picture ends.
    QPainter(&picture).fillRect(QRect(200, 0, 200, 100), QColor(0, 0, 200));
    PLImageGridCell cell;
    cell.setObjectValue(QVariant::fromValue(std::make_shared<PLImage>(picture)));
    QImage image = blankImage(120, 40);
    {
        QPainter painter(&image);
        cell.drawWithFrame(painter, QRectF(10, 10, 60, 20), PLDrawContext());
    }
    const QString name = QStringLiteral("image-cell-picture");
    // 80 wide: green for the first 40 points, blue after, cut at the cell's right edge (x 70).
    EXPECT_TRUE(pixelIs(image, { 30, 20 }, QColor(0, 160, 0), 30, name));
    EXPECT_TRUE(pixelIs(image, { 60, 20 }, QColor(0, 0, 200), 30, name));
    EXPECT_TRUE(pixelIs(image, { 75, 20 }, Qt::white, 5, name));
    EXPECT_TRUE(pixelIs(image, { 30, 35 }, Qt::white, 5, name));

    // No picture: nothing but, in the focused cell, the button.
    PLImageGridCell empty;
    QImage unfocused = blankImage(120, 40);
    {
        QPainter painter(&unfocused);
        empty.drawWithFrame(painter, QRectF(10, 10, 60, 20), PLDrawContext());
    }
    EXPECT_TRUE(areaIsFilledWith(unfocused, QRect(10, 10, 60, 20), Qt::white, 0, QStringLiteral("image-cell-empty")));
    empty.setFocused(true);
    QImage focused = blankImage(120, 40);
    {
        QPainter painter(&focused);
        empty.drawWithFrame(painter, QRectF(10, 10, 60, 20), PLDrawContext());
    }
    const QRectF button = empty.buttonRectForCellRect(QRectF(10, 10, 60, 20));
    EXPECT_TRUE(areaHoldsDrawing(focused, button.toRect(), Qt::white, 20, QStringLiteral("image-cell-button")));
    EXPECT_TRUE(areaIsFilledWith(focused, QRect(12, 14, 30, 10), Qt::white, 0, QStringLiteral("image-cell-button")));
    // Past the data rows nothing at all.
    empty.setIsPastLastData(true);
    QImage past = blankImage(120, 40);
    {
        QPainter painter(&past);
        empty.drawWithFrame(painter, QRectF(10, 10, 60, 20), PLDrawContext());
    }
    EXPECT_TRUE(areaIsFilledWith(past, QRect(0, 0, 120, 40), Qt::white, 0, QStringLiteral("image-cell-past")));
}

TEST(ImageGridCell, ClicksAndKeys)
{
    PLImageGridCell cell;
    int picks = 0;
    QList<QRectF> shown;
    cell.setPickFileHandler([&picks](const QRectF&) { ++picks; });
    cell.setShowImageHandler([&shown](const QImage&, const QRectF& from) { shown << from; });
    const QRectF frame(0, 0, 100, 20);
    const QPointF onPicture(10, 10);
    const QPointF onButton = cell.buttonRectForCellRect(frame).center();

    // A single click on the picture is the grid's; a double click previews it; without a picture nothing.
    cell.setClickCount(1);
    EXPECT_FALSE(cell.trackMouse(onPicture, frame));
    cell.setClickCount(2);
    EXPECT_FALSE(cell.trackMouse(onPicture, frame));
    EXPECT_TRUE(shown.isEmpty());
    QImage wide(400, 100, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    cell.setObjectValue(QVariant::fromValue(std::make_shared<PLImage>(wide)));
    EXPECT_TRUE(cell.trackMouse(onPicture, frame));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], QRectF(0, 0, 80, 20));

    // A press on the button picks a file only when released on it.
    cell.setClickCount(1);
    EXPECT_TRUE(cell.trackMouse(onButton, frame));
    EXPECT_TRUE(cell.tracksButtonRelease());
    EXPECT_TRUE(cell.buttonReleaseAt(QPointF(50, 50)));
    EXPECT_EQ(picks, 0);
    EXPECT_TRUE(cell.trackMouse(onButton, frame));
    EXPECT_TRUE(cell.buttonReleaseAt(onButton));
    EXPECT_EQ(picks, 1);
    EXPECT_FALSE(cell.tracksButtonRelease());

    // Space or Return pick a file; other keys are the grid's.
    EXPECT_TRUE(cell.keyDown(QStringLiteral(" "), frame));
    EXPECT_TRUE(cell.keyDown(QStringLiteral("\r"), frame));
    EXPECT_FALSE(cell.keyDown(QStringLiteral("a"), frame));
    EXPECT_FALSE(cell.keyDown(QString(QChar(0x7F)), frame));
    EXPECT_EQ(picks, 3);
    cell.setIsEnabled(false);
    EXPECT_FALSE(cell.keyDown(QStringLiteral(" "), frame));
    EXPECT_FALSE(cell.trackMouse(onButton, frame));
}

TEST(TagsGridCell, DotGeometryByScaleHeightAndTarget)
{
    struct Case
    {
        const char* name;
        double scale;
        QRectF cell;
        Qt::Alignment alignment;
        bool printing;
        QRectF firstDot;
    };
    const Case cases[] = {
        { "scale 1, left", 1, { 0, 0, 60, 17 }, Qt::AlignLeft, false, { 3, 3, 8, 8 } },
        // The diameter 9 is floored to a radius of 4.
        { "scale 1, centred", 1, { 0, 0, 60, 17 }, Qt::AlignHCenter, false, { 26, 3, 8, 8 } },
        { "scale 1, right", 1, { 0, 0, 60, 17 }, Qt::AlignRight, false, { 49, 3, 8, 8 } },
        // 8 points high: 8 − 6 = 2 across, radius 1.
        { "an 8-point cell", 1, { 0, 0, 60, 8 }, Qt::AlignLeft, false, { 3, 3, 2, 2 } },
        { "scale 0.5", 0.5, { 0, 0, 60, 17 }, Qt::AlignLeft, false, { 3, 3, 4, 4 } },
        // On paper: round(5 × 0.5) = 3 (2.5 away from zero), + 1 below scale 1.
        { "scale 0.5 on paper", 0.5, { 0, 0, 60, 17 }, Qt::AlignLeft, true, { 3, 4, 4, 4 } },
        { "scale 1.5 on paper", 1.5, { 0, 0, 60, 26 }, Qt::AlignLeft, true, { 3, 8, 14, 14 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QRectF> dots = PLTagsGridCell::dotRects(c.cell, c.alignment, c.scale, c.printing, 3);
        ASSERT_EQ(dots.size(), 3);
        EXPECT_EQ(dots[0], c.firstDot);
        // Each dot overlaps the one before by half.
        EXPECT_DOUBLE_EQ(dots[1].x() - dots[0].x(), dots[0].width() / 2);
        EXPECT_DOUBLE_EQ(dots[2].x() - dots[1].x(), dots[0].width() / 2);
    }
    EXPECT_DOUBLE_EQ(PLTagsGridCell::tagButtonSideForScale(0.5), 6.5);
    PLTagsGridCell cell;
    cell.setScaleFactor(0.5);
    EXPECT_EQ(cell.buttonRectForCellRect({ 0, 0, 60, 17 }), QRectF(53.5, 10.5, 6.5, 6.5));
}

TEST(TagsGridCell, DrawsTheTagColoursAndPlacesDotsByTheDrawTarget)
{
    PLTagsGridCell cell;
    cell.setObjectValue(tagsValue({ kRed, kBlue }));
    const QRectF frame(10, 10, 60, 17);
    QImage screen = blankImage(100, 40);
    {
        QPainter painter(&screen);
        cell.drawWithFrame(painter, frame, PLDrawContext());
    }
    const QList<QRectF> dots = PLTagsGridCell::dotRects(frame, Qt::AlignLeft, 1, false, 2);
    const QString name = QStringLiteral("tags-cell-screen");
    // The first dot's left part is red; the second, drawn over it, is blue at its centre.
    EXPECT_TRUE(pixelIs(screen, (dots[0].center() - QPointF(2, 0)).toPoint(), kRed, 30, name));
    EXPECT_TRUE(pixelIs(screen, dots[1].center().toPoint() + QPoint(1, 0), kBlue, 30, name));
    EXPECT_TRUE(pixelIs(screen, { 60, 20 }, Qt::white, 5, name));

    // The print preview and paper put the dots lower at scale 1 (5 points instead of 3).
    PLDrawContext paper;
    paper.target = PLDrawTarget::Paper;
    QImage printed = blankImage(100, 40);
    {
        QPainter painter(&printed);
        cell.drawWithFrame(painter, frame, paper);
    }
    const QList<QRectF> printedDots = PLTagsGridCell::dotRects(frame, Qt::AlignLeft, 1, true, 2);
    EXPECT_DOUBLE_EQ(printedDots[0].y(), frame.y() + 5);
    EXPECT_TRUE(pixelIs(printed, QPoint(int(printedDots[0].x()) + 2, int(printedDots[0].bottom()) - 1), kRed, 40,
        QStringLiteral("tags-cell-paper")));
    EXPECT_TRUE(pixelIs(screen, QPoint(int(printedDots[0].x()) + 2, int(printedDots[0].bottom()) + 1), Qt::white, 5,
        QStringLiteral("tags-cell-screen-below")));
}

TEST(TagsGridCell, TheMenuSwitchesTagsInMenuOrderAndKeepsForeignColours)
{
    // Red, blue and red again: the menu shows red and blue on.
    const QList<bool> shown = PLTagsGridCell::checkedItemsForValue(tagsValue({ kRed, kBlue, kRed }));
    EXPECT_EQ(shown, (QList<bool> { true, false, false, false, true, false, false }));
    PLTagsMenu menu;
    ASSERT_EQ(menu.actions().size(), PLTagsGridCell::TagCount);
    menu.setCheckedItems(shown);
    EXPECT_EQ(menu.checkedItems(), shown);
    EXPECT_EQ(menu.actions().at(0)->text(), QStringLiteral("Red"));
    EXPECT_EQ(menu.actions().at(0)->icon().pixmap(16, 16).toImage().pixelColor(8, 8), kRed);

    // Choosing red in a cell tagged blue stores red, blue (menu order); blue again then red alone.
    const PLTagList redBlue = PLTagsGridCell::toggledTags(tagsValue({ kBlue }), 0);
    EXPECT_EQ(coloursOf(redBlue), (QList<QColor> { kRed, kBlue }));
    EXPECT_EQ(coloursOf(PLTagsGridCell::toggledTags(QVariant::fromValue(redBlue), 4)), QList<QColor> { kRed });

    // Stored colours rebuilt from components match within 1/255; a colour of no item stays at the end.
    const QColor storedRed = QColor::fromRgbF(kRed.redF() - 0.003f, kRed.greenF() + 0.002f, kRed.blueF(), 1);
    const QColor teal(0, 128, 128);
    const QVariant stored = tagsValue({ teal, storedRed });
    EXPECT_EQ(PLTagsGridCell::checkedItemsForValue(stored).at(0), true);
    EXPECT_EQ(
        coloursOf(PLTagsGridCell::toggledTags(stored, 3)), (QList<QColor> { kRed, PLTagsGridCell::tagColor(3), teal }));
    EXPECT_EQ(PLTagsGridCell::menuIndexOfTag(QColor(0, 128, 128)), -1);
}

TEST(TagsGridCell, KeysOpenTheMenuOrClearTheTags)
{
    PLTagsGridCell cell;
    QList<QVariant> stored;
    int menus = 0;
    cell.setValueHandler([&stored](const QVariant& value, const QRectF&) { stored << value; });
    cell.setMenuHandler([&menus](const QRectF&, const QVariant&) { ++menus; });
    cell.setObjectValue(tagsValue({ kBlue }));
    const QRectF frame(0, 0, 60, 17);
    EXPECT_TRUE(cell.keyDown(QStringLiteral(" "), frame));
    EXPECT_EQ(menus, 1);
    EXPECT_TRUE(cell.keyDown(QString(QChar(0x7F)), frame));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(stored[0].value<PLTagList>().isEmpty());
    EXPECT_FALSE(cell.keyDown(QStringLiteral("x"), frame));
    // A click in the dots is the grid's; a press on the button opens the menu on its release there.
    EXPECT_FALSE(cell.trackMouse(QPointF(5, 5), frame));
    const QPointF button = cell.buttonRectForCellRect(frame).center();
    EXPECT_TRUE(cell.trackMouse(button, frame));
    EXPECT_TRUE(cell.buttonReleaseAt(QPointF(-5, -5)));
    EXPECT_EQ(menus, 1);
    EXPECT_TRUE(cell.trackMouse(button, frame));
    EXPECT_TRUE(cell.buttonReleaseAt(button));
    EXPECT_EQ(menus, 2);
    // The cell's own click stores the list in menu order.
    cell.setObjectValue(tagsValue({ kBlue }));
    cell.onMenuItemClicked(0);
    EXPECT_EQ(coloursOf(stored.last().value<PLTagList>()), (QList<QColor> { kRed, kBlue }));
}
