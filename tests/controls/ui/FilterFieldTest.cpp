/*
 * Checks when the filter field reports its text and how it makes room for the clear button. Typed
 * keys start a timer and are reported together when it fires, while clearing reports at once and
 * cancels the timer. Text set in code changes the button but reports nothing.
 */
#include "controls/PLFilterFieldCell.h"
#include "controls/ui/PLFilterField.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The fixed size of 200 by 22 is what the rectangles and click points in the tests are based on.
struct FilterFieldWindow
{
    QWidget window;
    PLFilterField* field = new PLFilterField(&window);
    FilterFieldWindow()
    {
        field->setGeometry(0, 0, 200, 22);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        field->setFocus();
    }
};

} // namespace

TEST(FilterField, SeveralKeysGiveOneReportAfterTheTimer)
{
    FilterFieldWindow w;
    QStringList reports;
    w.field->setAction([&](const QString& text) { reports << text; });
    QTest::keyClicks(w.field, "des");
    EXPECT_EQ(reports.count(), 0);
    EXPECT_TRUE(w.field->typingTimer().isActive());
    EXPECT_EQ(w.field->typingTimer().interval(), 800);
    // Calling the slot directly saves waiting 800 ms. The slot itself has to stop the timer, as
    // the last check shows.
    w.field->onTypingTimer(); // the timer fires
    ASSERT_EQ(reports.count(), 1);
    EXPECT_EQ(reports.front(), "des");
    EXPECT_FALSE(w.field->typingTimer().isActive());
}

// Each way of clearing gets a new window, so no text or timer carries over from the first pass.
TEST(FilterField, ClearReportsAtOnceAndDropsThePendingReport)
{
    for (const bool byEscape : { false, true }) {
        FilterFieldWindow w;
        QStringList reports;
        w.field->setAction([&](const QString& text) { reports << text; });
        QTest::keyClicks(w.field, "ab");
        EXPECT_TRUE(w.field->clearButtonVisible());
        EXPECT_TRUE(w.field->magnifierOn());
        if (byEscape) {
            QTest::keyClick(w.field, Qt::Key_Escape);
        } else {
            // The click point comes from the cell's own geometry, so it follows the button if the
            // layout changes.
            const QPoint clear = PLFilterFieldCell::clearButtonRectForFrame(QRectF(w.field->rect())).center().toPoint();
            QTest::mouseClick(w.field, Qt::LeftButton, {}, clear);
        }
        ASSERT_EQ(reports.count(), 1) << byEscape;
        EXPECT_TRUE(reports.front().isEmpty());
        EXPECT_TRUE(w.field->text().isEmpty());
        EXPECT_FALSE(w.field->clearButtonVisible());
        EXPECT_FALSE(w.field->typingTimer().isActive()); // no second report of the same empty text
    }
}

// Clearing needs the press and the release on the button; a release at x = 60 lies in the text.
// The later click at x = 8 falls in the 16 wide strip left of the text.
TEST(FilterField, PressOnClearReleasedOutsideClearsNothing)
{
    FilterFieldWindow w;
    w.field->setText("abc");
    QStringList reports;
    w.field->setAction([&](const QString& text) { reports << text; });
    const QPoint clear = PLFilterFieldCell::clearButtonRectForFrame(QRectF(w.field->rect())).center().toPoint();
    QTest::mousePress(w.field, Qt::LeftButton, {}, clear);
    QTest::mouseRelease(w.field, Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_EQ(w.field->text(), "abc");
    EXPECT_EQ(reports.count(), 0);
    // The magnifier does nothing.
    QTest::mouseClick(w.field, Qt::LeftButton, {}, QPoint(8, 11));
    EXPECT_EQ(w.field->text(), "abc");
    EXPECT_EQ(reports.count(), 0);
}

TEST(FilterField, ValueSetInCodeShowsTheButtonWithoutReporting)
{
    FilterFieldWindow w;
    QStringList reports;
    w.field->setAction([&](const QString& text) { reports << text; });
    w.field->setText("Design");
    EXPECT_TRUE(w.field->clearButtonVisible());
    EXPECT_FALSE(w.field->typingTimer().isActive());
    w.field->setText(QString());
    EXPECT_FALSE(w.field->clearButtonVisible());
    EXPECT_EQ(reports.count(), 0);
    EXPECT_EQ(w.field->sizeHint().height(), 22);
}

// Empty, the text gets 200 − 16 = 184. With text, 15 more go to the button, which leaves 169. The
// line edit's margins must match these numbers, or typed text would run under the button.
TEST(FilterField, TextStopsBeforeTheClearButton)
{
    FilterFieldWindow w;
    EXPECT_EQ(w.field->textRect(), QRectF(16, 1, 184, 20));
    w.field->setText("x");
    EXPECT_EQ(w.field->textRect(), QRectF(16, 1, 169, 20));
    EXPECT_EQ(w.field->textMargins().right(), 15);
    EXPECT_EQ(w.field->textMargins().left(), 16);
}
