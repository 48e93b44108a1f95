/*
 * Shows four small controls together in one window, steps the time with a key press and compares a
 * grab of the screen with the positions the controls report. The expected coordinates are fixed
 * numbers that follow from the geometries set at the start, so changing a size there means working
 * them out again. The window has to be active and the time field focused before the key is sent,
 * and the grab comes only after the stepped text is drawn.
 */
#include "ScreenTestSupport.h"
#include "controls/PLTokenItemRepresentedObject.h"
#include "controls/ui/PLSideBar.h"
#include "controls/ui/PLSimpleTabHeaderView.h"
#include "controls/ui/PLTimePicker.h"
#include "controls/ui/PLTokenField.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The least a token needs: its title is the given name, and the null image leaves the token with
// text only.
struct ScreenToken : PLTokenItemRepresentedObject
{
    QString name;
    explicit ScreenToken(QString n)
        : name(std::move(n))
    { }
    QString tokenTitle() const override { return name; }
    QImage tokenImage() const override { return {}; }
};

// A window with the navigation strips and the small fields: a side bar, a tab header, a token field whose
// tokens wrap into two rows, and a time picker being edited.
TEST(ControlsStripScreen, TokensSideBarTabsAndTimePicker)
{
    PL_REQUIRE_X_SERVER();
    QWidget window;
    window.setGeometry(100, 100, 520, 320);
    // The selector matches the object name set below, so only the window turns white and the child
    // controls keep their own colours.
    window.setStyleSheet(QStringLiteral("QWidget#window { background: white; }"));
    window.setObjectName(QStringLiteral("window"));

    auto* bar = new PLSideBar(&window);
    bar->setGeometry(0, 0, 80, 320);
    for (const char* title : { "Tasks", "Resources", "Reports" })
        bar->addButtonWithTitle(QString::fromLatin1(title));
    bar->selectButtonAtRow(1);

    auto* tabs = new PLSimpleTabHeaderView(&window);
    tabs->setGeometry(90, 10, 420, 30);
    for (const char* title : { "General", "Advanced", "Notes" })
        tabs->addButtonWithTitle(QString::fromLatin1(title));
    tabs->setSelectedButton(1);

    auto* area = new QScrollArea(&window);
    area->setGeometry(100, 60, 260, 80);
    area->setFrameShape(QFrame::NoFrame);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because the scroll area takes ownership in setWidget().
    auto* tokens = new PLTokenField;
    area->setWidget(tokens);
    // The vector owns the objects while the list holds plain pointers to them. Those pointers stay
    // valid when the vector grows, since only the unique_ptrs move and not the objects.
    std::vector<std::unique_ptr<ScreenToken>> objects;
    QList<PLTokenItemRepresentedObject*> list;
    for (const char* name : { "plan.pdf", "budget.xlsx", "photo.png", "minutes.txt", "map.svg" }) {
        objects.push_back(std::make_unique<ScreenToken>(QString::fromLatin1(name)));
        list.append(objects.back().get());
    }
    tokens->setObjectValue(list);

    auto* time = new PLTimePicker(&window);
    time->setGeometry(100, 170, 160, 24);
    time->setObjectValue(510);

    window.show();
    ASSERT_TRUE(waitForWindowShown(&window));
    // A widget gets the keyboard focus only in an active window, so the activation is awaited
    // before setFocus().
    window.activateWindow();
    ASSERT_TRUE(waitUntil([&window] { return window.isActiveWindow(); }, "the window is active"));
    time->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitForDeferredWork("the time field takes the focus"));
    ASSERT_TRUE(time->isEditing());
    QTest::keyClick(time, Qt::Key_Up);
    // The value 510 is 8 h 30 min in minutes. One Up key adds a full hour, so the hour is the part
    // being edited after the focus arrives.
    EXPECT_EQ(time->text(), QStringLiteral("09:30 AM"));
    ASSERT_TRUE(waitForDeferredWork("the stepped time is drawn"));

    const QImage grabbed = window.screen()->grabWindow(0).toImage();
    saveTestImage(grabbed, QStringLiteral("screen-controls-strips"));
    const qreal ratio = grabbed.devicePixelRatio();
    // Turns a point inside a widget into a pixel of the grab: global position first, then the
    // device pixel ratio.
    const auto global = [&](QWidget* widget, QPointF point) { return (widget->mapToGlobal(point.toPoint()) * ratio); };

    // The tokens wrap into a second row, each drawn where the flow layout put it.
    const auto& items = tokens->items();
    ASSERT_EQ(items.size(), 5u);
    // The first token is in the row at 2 and the last in the row at 21, so the rows are 19 points
    // apart.
    EXPECT_EQ(items.front()->itemRect().y(), 2);
    EXPECT_EQ(items.back()->itemRect().y(), 21);
    for (const auto& item : items) {
        // Close to the left edge at half height, to hit the token's fill and not its title.
        const QPointF inside(item->itemRect().left() + 3, item->itemRect().center().y());
        EXPECT_TRUE(pixelIs(grabbed, global(tokens, inside),
            PLTokenItem::tokenFillColorForDrawingMode(PLTokenItem::Normal, tokens->palette()), 24,
            QStringLiteral("screen-controls-strips")));
    }

    // The triangle stands beside the selected side-bar button, its light face 19 points below the top.
    const QRectF triangle = bar->selectionImageFrame();
    // 68 + 12 = 80, so the triangle ends flush with the right edge of the 80-point bar. The sample
    // below is taken at (77, 90), 3 points in from that edge at half height.
    EXPECT_EQ(triangle, QRectF(68, 79, 12, 22));
    EXPECT_TRUE(pixelIs(grabbed, global(bar, QPointF(triangle.right() - 3, triangle.center().y())),
        QColor(252, 252, 252), 12, QStringLiteral("screen-controls-strips")));
    EXPECT_TRUE(pixelIs(
        grabbed, global(bar, QPointF(10, 150)), QColor(65, 65, 65), 4, QStringLiteral("screen-controls-strips")));

    // The selected tab carries its mark; the time field shows the stepped text.
    const QRect tab = tabs->buttonAtIndex(1)->geometry();
    EXPECT_TRUE(pixelIs(grabbed, global(tabs, QPointF(tab.left() + 7, tab.center().y())),
        tabs->palette().color(QPalette::Active, QPalette::Highlight), 24, QStringLiteral("screen-controls-strips")));
    // Only the size is scaled here, as global() already returns pixels. The 60 by 16 area starts
    // at (2, 4), which keeps it inside the 24-point-high field and off its border.
    EXPECT_TRUE(areaHoldsDrawing(grabbed, QRect(global(time, QPointF(2, 4)), QSize(60, 16) * ratio),
        time->palette().color(QPalette::Base), 60, QStringLiteral("screen-controls-strips")));
}

} // namespace
