/*
 * Checks the geometry, drawing and key handling of several small controls: a filter field, a blue
 * button, a cell with image and text, and a list whose rows can be deleted. The functions called
 * are static or free, so a test passes in a frame, key or point and compares the answer without
 * building a control. Bodies are painted on white images and sampled at single pixels.
 */
#include "controls/PLBlueButtonCell.h"
#include "controls/PLDeletingListKeys.h"
#include "controls/PLFilterFieldCell.h"
#include "controls/PLImageAndTextCellGeometry.h"
#include "support/PixelChecks.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

TEST(FilterFieldCell, RectanglesOfA22PointField)
{
    // The clear button starts 15 points before the right end, which is the same 15 the text gives
    // up: 184 - 15 = 169.
    const QRectF frame(0, 0, 200, 22);
    EXPECT_EQ(PLFilterFieldCell::buttonRectForFrame(frame), QRectF(0, 1, 20, 20));
    EXPECT_EQ(PLFilterFieldCell::clearButtonRectForFrame(frame), QRectF(185, 6, 11, 11));
    EXPECT_EQ(PLFilterFieldCell::textRectForFrame(frame, false), QRectF(16, 1, 184, 20));
    // The text ends 15 points earlier while the clear button shows.
    EXPECT_EQ(PLFilterFieldCell::textRectForFrame(frame, true), QRectF(16, 1, 169, 20));
}

TEST(FilterFieldCell, BodyIsStrokedAndFilled)
{
    QImage image(100, 22, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PLFilterFieldCell::drawBody(painter, QRectF(0, 0, 100, 22), QColor(0, 255, 0));
    }
    EXPECT_TRUE(pixelIs(image, { 50, 11 }, QColor(0, 255, 0), 2, "filter-body"));
    // The wide tolerance on the outline and the corner leaves room for antialiasing, which mixes
    // the edge with the white behind it.
    EXPECT_TRUE(pixelIs(image, { 50, 0 }, PLFilterFieldCell::strokeColor(), 40, "filter-body"));
    EXPECT_TRUE(pixelIs(image, { 0, 0 }, Qt::white, 40, "filter-body")); // the rounded corner
}

TEST(BlueButtonCell, BodyGradientAndDimmedWhenDisabled)
{
    // The bezel leaves one point free at the low y end and two at the high one: 24 - 3 = 21.
    EXPECT_EQ(PLBlueButtonCell::bezelRect(QRectF(0, 0, 80, 24)), QRectF(0, 1, 80, 21));
    QImage image(80, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PLBlueButtonCell::drawBezel(painter, QRectF(0, 0, 80, 24), true);
    }
    // Lighter blue low, darker blue high.
    EXPECT_TRUE(pixelIs(image, { 40, 20 }, QColor(77, 116, 252), 20, "blue-button"));
    EXPECT_TRUE(pixelIs(image, { 40, 3 }, QColor(42, 60, 222), 20, "blue-button"));
    QImage dimmed(80, 24, QImage::Format_ARGB32_Premultiplied);
    dimmed.fill(Qt::white);
    {
        QPainter painter(&dimmed);
        PLBlueButtonCell::drawBezel(painter, QRectF(0, 0, 80, 24), false);
    }
    // Disabled drawing has half the strength. Midway between the two colours above is about (60,
    // 88, 237), and half of that with half of white gives about (157, 172, 246).
    EXPECT_TRUE(pixelIs(dimmed, { 40, 12 }, QColor(157, 172, 246), 25, "blue-button-disabled"));
}

TEST(ImageAndTextCellGeometry, Rectangles)
{
    const QRectF frame(10, 20, 200, 24);
    // The image starts 3 points in and is centred vertically, rounded down: a height of 15 gives
    // 20 + 4.5, which becomes 24.
    EXPECT_EQ(PLImageAndTextCellGeometry::imageFrameForCellFrame(frame, QSizeF(16, 16)), QRectF(13, 24, 16, 16));
    EXPECT_EQ(PLImageAndTextCellGeometry::imageFrameForCellFrame(frame, QSizeF(16, 15)), QRectF(13, 24, 16, 15));
    // A default QSizeF is invalid and stands for a cell without an image.
    EXPECT_TRUE(PLImageAndTextCellGeometry::imageFrameForCellFrame(frame, QSizeF()).isNull());
    // The slice is the image width plus the 3 point margin, 16 + 3 = 19, so the text starts at 29.
    EXPECT_EQ(PLImageAndTextCellGeometry::textAreaAfterSlice(frame, QSizeF(16, 16), false), QRectF(29, 20, 181, 24));
    // An indicator wins over an image.
    EXPECT_EQ(PLImageAndTextCellGeometry::textAreaAfterSlice(frame, QSizeF(16, 16), true), QRectF(29, 20, 181, 24));
    // Only this size tells the two apart: the indicator's slice stays 19, whereas a 30 point image
    // would take 33 and start the text at 43.
    EXPECT_EQ(PLImageAndTextCellGeometry::textAreaAfterSlice(frame, QSizeF(30, 16), true), QRectF(29, 20, 181, 24));
    EXPECT_EQ(PLImageAndTextCellGeometry::textBand(frame), QRectF(10, 25, 200, 14));
    EXPECT_EQ(PLImageAndTextCellGeometry::separatorGradientRect(frame), QRectF(10, 40, 200, 1));
    EXPECT_EQ(PLImageAndTextCellGeometry::paddedFrame(frame, 15), QRectF(25, 20, 185, 24));
    EXPECT_EQ(PLImageAndTextCellGeometry::editingFrame(frame, QSizeF(16, 16)), QRectF(29, 20, 181, 24));
}

TEST(DeletingListKeys, KeyTable)
{
    using PLKeys::Modifiers;
    struct Case
    {
        QString key;
        Modifiers modifiers;
        bool selected;
        PLListKeyCommand command;
    };
    const QString ret(QChar(PLKeys::Return));
    const QString enter(QChar(PLKeys::Enter));
    const QString lineFeed(QChar(PLKeys::LineFeed));
    // Modifiers are filled by position: Shift is first, Option third and Control fourth.
    // Reordering those fields would silently change what this table tests.
    const Modifiers none;
    const Modifiers option { false, false, true, false };
    const Modifiers optionShift { true, false, true, false };
    // Ctrl (Command in the key mapping) is Option's Linux form.
    const Modifiers ctrl { false, false, false, true };
    const Modifiers ctrlShift { true, false, false, true };
    // Return and Enter insert when Option or Control is held. Shift turns that into inserting
    // before, but only with a selection, as there is otherwise no row to insert before. Without
    // modifiers, Return acts on the selected row and falls to the default if there is none. The
    // four delete codes likewise need a selection, and an empty key string is accepted and gives
    // the default.
    const Case cases[] = {
        { ret, ctrl, true, PLListKeyCommand::InsertAfter },
        { ret, ctrlShift, true, PLListKeyCommand::InsertBefore },
        { ret, option, false, PLListKeyCommand::InsertAfter }, // Option-Return without a selection
        { ret, optionShift, true, PLListKeyCommand::InsertBefore },
        { ret, optionShift, false, PLListKeyCommand::InsertAfter },
        { enter, option, true, PLListKeyCommand::InsertAfter },
        { ret, none, true, PLListKeyCommand::PerformEnter },
        { lineFeed, none, true, PLListKeyCommand::PerformEnter },
        { ret, none, false, PLListKeyCommand::Default },
        { QString(QChar(PLKeys::Delete)), none, true, PLListKeyCommand::Delete },
        { QString(QChar(PLKeys::Backspace)), none, true, PLListKeyCommand::Delete },
        { QString(QChar(PLKeys::ForwardDelete)), none, true, PLListKeyCommand::Delete },
        { QString(QChar(PLKeys::DeleteCharacter)), none, true, PLListKeyCommand::Delete },
        { QString(QChar(PLKeys::Delete)), none, false, PLListKeyCommand::Default },
        { "a", none, true, PLListKeyCommand::Default },
        { QString(), none, true, PLListKeyCommand::Default },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PLDeletingListKeys::commandForKey(c.key, c.modifiers, c.selected), c.command)
            << c.key.toStdString() << " " << c.selected;
}

TEST(DeletingListKeys, DragOutRemovesOnlyOutsideTheBounds)
{
    const QRect bounds(0, 0, 200, 300);
    // A drop exactly on the top left corner still counts as inside; one point above the top edge
    // already removes the rows.
    EXPECT_FALSE(PLDeletingListKeys::dragEndRemovesRows({ 100, 100 }, bounds));
    EXPECT_FALSE(PLDeletingListKeys::dragEndRemovesRows({ 0, 0 }, bounds));
    EXPECT_TRUE(PLDeletingListKeys::dragEndRemovesRows({ 250, 100 }, bounds));
    EXPECT_TRUE(PLDeletingListKeys::dragEndRemovesRows({ 100, -1 }, bounds));
}
