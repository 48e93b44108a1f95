#include "views/network/NetworkTestSupport.h"
#include "views/network/ui/PLBoxMagnifierView.h"
#include "views/network/ui/PLBoxMagnifierWindow.h"

namespace {

TEST(BoxMagnifierTest, ThePanelStaysOnTheScreen)
{
    const QRect screen(0, 0, 1000, 800);
    const QSizeF box(225, 75);
    struct Case
    {
        const char* name;
        QRect frame;
        QRect expected;
    };
    const Case cases[] = {
        // Above and right of the pointer, 5 points away, with a 2-point margin.
        { "mouse in the middle", PLBoxMagnifierWindow::frameForMouse(QPointF(400, 400), box, screen),
            QRect(403, 318, 229, 79) },
        { "mouse near the right edge opens to the left",
            PLBoxMagnifierWindow::frameForMouse(QPointF(900, 400), box, screen), QRect(903 - 229, 318, 229, 79) },
        { "mouse near the top opens below", PLBoxMagnifierWindow::frameForMouse(QPointF(400, 30), box, screen),
            QRect(403, -52 + 79, 229, 79) },
        // On the box's top edge, starting 20 points before its right end, moved left by the offset.
        { "keyboard", PLBoxMagnifierWindow::frameForKeyboard(QRectF(100, 300, 225, 75), 0, box, screen),
            QRect(303, 223, 229, 79) },
        { "keyboard with the summary column hidden",
            PLBoxMagnifierWindow::frameForKeyboard(QRectF(352, 300, 225, 75), 252, box, screen),
            QRect(303, 223, 229, 79) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.frame, c.expected) << c.name;
}

TEST_F(NetworkFixture, TheMagnifiedBoxHasTheStandardSizeAtFiveQuarters)
{
    build({ {} }, {});
    layout.rebuild(&project, config.get());
    PLBoxMagnifierView view;
    EXPECT_TRUE(view.boxSize().isEmpty());
    view.setBox(layout.boxWithTask(tasks[0].get()));
    EXPECT_EQ(view.boxSize(), PLNetworkLayout::boxSizeForScale(layout.referenceBoxSize(), 1.25));
    // Odd sides, as every box of the diagram.
    EXPECT_EQ(int(view.boxSize().width()) % 2, 1);
    EXPECT_EQ(int(view.boxSize().height()) % 2, 1);
}

} // namespace
