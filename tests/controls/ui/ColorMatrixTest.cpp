/*
 * Drives the colour matrix with simulated mouse and keys and checks what it picks. Swatch
 * positions and colours come from PLColorMatrixGeometry, so the tests name swatches by index, not
 * by pixel. A pick sets the selected index and colour and runs the action, which the fixture
 * counts.
 */
#include "controls/PLColorMatrixGeometry.h"
#include "controls/ui/PLColorMatrix.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QPoint swatchCentre(int index)
{
    return PLColorMatrixGeometry::swatchRect(index).center().toPoint();
}

// The action captures this, so the tests build the object in place and do not copy it.
struct ShownMatrix
{
    PLColorMatrix matrix;
    int picks = 0;
    ShownMatrix()
    {
        matrix.setAction([this](PLColorMatrix*) { ++picks; });
        matrix.resize(400, 400); // the size is fixed whatever is asked
        matrix.show();
        matrix.activateWindow();
        (void)QTest::qWaitForWindowActive(&matrix);
    }
};

} // namespace

TEST(ColorMatrix, ClickPicksOnlyWhenReleasedOnTheSameSwatch)
{
    ShownMatrix m;
    EXPECT_EQ(m.matrix.size(), QSize(145, 205));
    QTest::mouseClick(&m.matrix, Qt::LeftButton, {}, swatchCentre(17));
    EXPECT_EQ(m.picks, 1);
    EXPECT_EQ(m.matrix.selectedIndex(), 17);
    // Compares the colours themselves, not the two pointers.
    EXPECT_TRUE(*m.matrix.selectedColor() == *PLColorMatrixGeometry::colorAtIndex(17));
    QTest::mousePress(&m.matrix, Qt::LeftButton, {}, swatchCentre(20));
    // Press and release fall on neighbouring swatches, so the count stays at 1.
    QTest::mouseRelease(&m.matrix, Qt::LeftButton, {}, swatchCentre(21));
    EXPECT_EQ(m.picks, 1);
    QTest::mouseClick(&m.matrix, Qt::LeftButton, {}, QPoint(2, 100)); // the border strip
    EXPECT_EQ(m.picks, 1);
    // The no-colour swatch picks the clear colour.
    QTest::mouseClick(&m.matrix, Qt::LeftButton, {}, swatchCentre(0));
    EXPECT_TRUE(*m.matrix.selectedColor() == *PLColor::clearColor());
}

TEST(ColorMatrix, KeysMoveTheFocusAndReturnPicks)
{
    ShownMatrix m;
    m.matrix.setFocus();
    QTest::keyClick(&m.matrix, Qt::Key_Left);
    // Left from the first swatch wraps to the last, 116, and Right wraps back to 0.
    EXPECT_EQ(m.matrix.focusedIndex(), 116);
    QTest::keyClick(&m.matrix, Qt::Key_Right);
    EXPECT_EQ(m.matrix.focusedIndex(), 0);
    QTest::keyClick(&m.matrix, Qt::Key_Down);
    // A row holds nine swatches, so Down from 0 lands on 9.
    EXPECT_EQ(m.matrix.focusedIndex(), 9);
    EXPECT_EQ(m.picks, 0); // arrows never pick
    QTest::keyClick(&m.matrix, Qt::Key_Return);
    EXPECT_EQ(m.picks, 1);
    EXPECT_EQ(m.matrix.selectedIndex(), 9);
}

TEST(ColorMatrix, ShowingAgainForgetsThePick)
{
    ShownMatrix m;
    QTest::mouseClick(&m.matrix, Qt::LeftButton, {}, swatchCentre(30));
    // Makes sure there was a pick to forget; otherwise the null check after showing again would
    // pass by itself.
    ASSERT_NE(m.matrix.selectedColor(), nullptr);
    m.matrix.hide();
    m.matrix.show();
    EXPECT_EQ(m.matrix.selectedColor(), nullptr);
    EXPECT_EQ(m.matrix.selectedIndex(), -1);
}
