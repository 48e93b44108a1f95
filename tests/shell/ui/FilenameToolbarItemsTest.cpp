/*
 * Sends made-up enter and leave events to two toolbar widgets, so hover behaviour is checked
 * without a real pointer. Each test parents its widget to a window on the stack, shows that
 * window, and compares the widget's state before the enter, between the two events and after the
 * leave.
 */
#include "document/PLDocument.h"
#include "shell/ui/PLFilenameToolbarItems.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

void sendFilenameItemEnter(QWidget* widget)
{
    // The event wants one point in widget, window and global coordinates, so all three are mapped
    // from (2, 2).
    QEnterEvent event(
        QPointF(2, 2), widget->mapTo(widget->window(), QPointF(2, 2)), widget->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(widget, &event);
}

void sendFilenameItemLeave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

} // namespace

TEST(FilenameToolbarItems, TheButtonShowsOnlyWhileThePointerIsOverTheItem)
{
    QWidget window;
    auto* item = new PLFilenameToolbarItemViewController(&window);
    PLDocument document;
    document.setDisplayName(QStringLiteral("Roadmap"));
    item->setDocument(&document);
    window.show();

    EXPECT_EQ(item->textField()->text(), QStringLiteral("Roadmap"));
    EXPECT_EQ(item->document(), &document);
    // isHidden() reads the widget's own hidden flag, so the result does not depend on the window
    // being exposed on screen.
    EXPECT_TRUE(item->button()->isHidden());
    sendFilenameItemEnter(item);
    EXPECT_FALSE(item->button()->isHidden());
    // Linux windows have no document title menu: the button does nothing beyond its log line.
    item->button()->click();
    sendFilenameItemLeave(item);
    EXPECT_TRUE(item->button()->isHidden());
}

TEST(FilenameToolbarItems, TheLabelWidensItsMarginsWhileThePointerIsOverIt)
{
    QWidget window;
    auto* label = new PLToolbarFilenameViewController(&window);
    // The margins are compared straight after each event, with no event loop run in between for an
    // animation to advance.
    label->setAnimates(false);
    label->setFileName(QStringLiteral("Roadmap.plp"));
    window.show();

    EXPECT_EQ(label->fileName(), QStringLiteral("Roadmap.plp"));
    EXPECT_EQ(label->labelLeftMargin(), 0);
    sendFilenameItemEnter(label);
    EXPECT_EQ(label->labelLeftMargin(), PLToolbarFilenameViewController::hoverMargin);
    EXPECT_EQ(label->labelRightMargin(), PLToolbarFilenameViewController::hoverMargin);
    sendFilenameItemLeave(label);
    EXPECT_EQ(label->labelLeftMargin(), 0);
    EXPECT_EQ(label->labelRightMargin(), 0);
}
