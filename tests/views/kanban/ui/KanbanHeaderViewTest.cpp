/*
 * Shows a header off screen, grabs it to check its fill colour, and sends it double clicks to see
 * that the handler runs for the left button alone.
 */
#include "support/PixelChecks.h"
#include "views/kanban/ui/PLKanbanHeaderView.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

TEST(KanbanHeaderView, FillsWithItsColourAndHandsOnDoubleClicks)
{
    PLKanbanHeaderView header;
    // The widget counts as shown, and can be laid out and grabbed, without a window appearing.
    header.setAttribute(Qt::WA_DontShowOnScreen);
    header.resize(200, 40);
    header.show();
    header.setBackgroundColor(QColor(200, 120, 40));
    QImage image = header.grab().toImage();
    EXPECT_TRUE(pixelIs(image, { 100, 20 }, QColor(200, 120, 40), 0, QStringLiteral("kanban-header")));

    int doubleClicks = 0;
    header.setDoubleClickHandler([&] { ++doubleClicks; });
    const auto send = [&](Qt::MouseButton button) {
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(10, 10), header.mapToGlobal(QPointF(10, 10)), button,
            button, Qt::NoModifier);
        QCoreApplication::sendEvent(&header, &event);
    };
    send(Qt::LeftButton);
    send(Qt::RightButton);
    // Two events and one count: the right button's double click must not reach the handler.
    EXPECT_EQ(doubleClicks, 1);
}

} // namespace
