/*
 * Tests the previews of a style: the large one made of cell, bar and box parts, the small one
 * inside a menu item, and the popover that shows a style beside a view. Layouts are computed apart
 * from drawing, so part positions are checked as plain numbers and the drawing is checked by
 * reading pixels of an image. The menu preview is tested both with its real timer and by calling
 * its tick directly. The popover is a shared object, so its test removes what it adds and closes
 * it at the end.
 */
#include "controls/ui/PLValidatingField.h"
#include "document/PLDocument.h"
#include "format/PLStylePreviewLayout.h"
#include "format/PLStylePreviewRenderer.h"
#include "format/ui/PLMenuStylePreviewView.h"
#include "format/ui/PLStylePreviewController.h"
#include "format/ui/PLStylePreviewView.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "styles/PLBarStyle.h"
#include "styles/PLBoxStyle.h"
#include "styles/PLStyleManager.h"
#include "support/PixelChecks.h"
#include "support/Waiting.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWidgetAction>

#include <gtest/gtest.h>

namespace {

class StylePreviewTest : public ::testing::Test
{
protected:
    PLProject& project() { return *document.project(); }
    // Returns the project's own style object, so a change made through it reaches whatever else
    // uses that style in this document.
    PLStylePtr style(const char* type)
    {
        return project().styleManager()->standardStyleWithName(QString::fromLatin1(type));
    }
    std::shared_ptr<PLContentViewDisplayConfig> view(const char* name)
    {
        return project().displayConfigForViewWithName(QString::fromLatin1(name));
    }

    PLDocument document;
};

TEST_F(StylePreviewTest, PartsFollowOneAnotherAndThePreviewIsAtLeastThirtyHigh)
{
    const PLStylePtr normal = style("PLTaskTypeNormal");
    ASSERT_TRUE(normal && normal->barStyle() && normal->boxStyle());
    const QRectF bounds(0, 0, 400, 50);
    // A cell or bar part is the style's minimum row height plus 10. A box part uses the box
    // style's own height without that addition.
    const double row = normal->minimumRowHeight() + 10;
    const double box = normal->boxStyle()->minimumRowHeight();
    const double line1 = normal->barStyle()->heightForLine(1);
    const double line2 = normal->barStyle()->heightForLine(2);
    struct Case
    {
        // A bit mask: 2 is the cell, 4 the bar and 8 the box, so 6 asks for cell and bar and 14
        // for all three.
        uint64_t parts;
        // Parts start at 1 and are 6 apart. With a row of 30 and mask 14 the cell is at 1, the bar
        // at 1 + 30 + 6 = 37 and the box at 37 + 30 + 6 = 73; the height is 73 plus the box.
        double cellTop, barTop, boxTop, height;
    };
    // -1: the part is not placed.
    const Case cases[] = {
        { 2, 1, -1, -1, std::max(30.0, 1 + row) },
        { 4, -1, 1, -1, std::max(30.0, 1 + row) },
        { 8, -1, -1, 1, std::max(30.0, 1 + box) },
        { 6, 1, row + 7, -1, row + 7 + row },
        { 14, 1, row + 7, row + 7 + row + 6, row + 7 + row + 6 + box },
        { 0, -1, -1, -1, 48 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parts);
        const PLStylePreviewLayout layout = plTileStylePreview(bounds, normal.get(), c.parts, 150);
        const auto checkPart = [&](const QRectF& rect, double top, double height) {
            if (top < 0) {
                EXPECT_TRUE(rect.isNull());
                return;
            }
            // Parts leave 1 point free on either side, so bounds 400 wide give a width of 398.
            EXPECT_EQ(rect, QRectF(1, top, 398, height));
        };
        checkPart(layout.cellRect, c.cellTop, row);
        checkPart(layout.barRect, c.barTop, row);
        checkPart(layout.boxRect, c.boxTop, box);
        EXPECT_DOUBLE_EQ(layout.height, c.height);
        if (c.barTop >= 0) {
            // The sample bar is centred in its part: 1 + (398 - 150) / 2 = 125. It sits below the
            // first text line and is as high as the second.
            EXPECT_EQ(layout.demoBarRect, QRectF(1 + (398 - 150) / 2.0, c.barTop + 8 + line1, 150, line2));
            EXPECT_EQ(layout.demoProgressRect, QRectF(layout.demoBarRect.x(), layout.demoBarRect.y(), 50, line2));
        }
    }
    // Without a style nothing can be measured; the height is then 100, although the bounds are 50
    // high and three parts were asked for.
    EXPECT_DOUBLE_EQ(plTileStylePreview(bounds, nullptr, 14, 150).height, 100);
    // A box part wider than 200 points draws its box 200 wide in its middle, inset by 5.
    EXPECT_EQ(plStylePreviewBoxDrawFrame(QRectF(1, 10, 400, 60)), QRectF(101 + 5, 15, 190, 50));
    // At 120 wide the box is below the limit of 200, so only the inset applies: x is 1 + 5 and the
    // width 120 - 10.
    EXPECT_EQ(plStylePreviewBoxDrawFrame(QRectF(1, 10, 120, 60)), QRectF(6, 15, 110, 50));
}

TEST_F(StylePreviewTest, ThePreviewDrawsTheBarInItsColourAndTheBoxOnTheViewBackground)
{
    const PLStylePtr normal = style("PLTaskTypeNormal");
    normal->changeBarColor(PLColor::colorWithColor(QColor(200, 0, 0)));
    PLStylePreviewView preview;
    preview.resize(400, 100);
    preview.setDisplayConfig(view("PLTaskGantt"));
    preview.setStyle(normal);
    preview.setVisibleParts(14);
    const PLStylePreviewLayout& layout = preview.previewLayout();
    // The image is taller than the layout, so its last row lies below the parts. A height of 120.5
    // gives 122 rows, and row 121 must stay untouched.
    QImage image(preview.width(), int(layout.height) + 2, QImage::Format_ARGB32_Premultiplied);
    // Magenta marks pixels that nothing has drawn on.
    image.fill(Qt::magenta);
    {
        // The block ends the painter before the image's pixels are read.
        QPainter painter(&image);
        preview.render(painter);
    }
    const QColor background = view("PLTaskGantt")->effectiveBackgroundColor()->color();
    // The normal bar right of the progress: the colour blended 0.8 toward white.
    const QRectF bar = layout.demoBarRect;
    const QPoint fill(int(bar.right() - 20), int(bar.center().y()));
    EXPECT_TRUE(pixelIsNot(image, fill, background, 10, QStringLiteral("preview-bar")));
    // By that blend red goes from 200 to 244 and green from 0 to 204. The gap of 40 is well above
    // the 20 asked for, which leaves room for rounding.
    EXPECT_GT(image.pixelColor(fill).red(), image.pixelColor(fill).green() + 20);
    // The box: drawn inside its frame, the part's background just outside it.
    const QRectF boxFrame = plStylePreviewBoxDrawFrame(layout.boxRect);
    EXPECT_TRUE(areaHoldsDrawing(image, boxFrame.toRect(), background, 10, QStringLiteral("preview-box")));
    // Three pixels left of the frame is still within the box part, because the frame is inset by
    // 5.
    EXPECT_TRUE(pixelIs(image, QPoint(int(boxFrame.left()) - 3, int(boxFrame.center().y())), background, 2,
        QStringLiteral("preview-box")));
    // Nothing outside the parts was touched.
    EXPECT_TRUE(pixelIs(image, QPoint(5, image.height() - 1), Qt::magenta, 0, QStringLiteral("preview-box")));

    // The sample task only borrowed the project: the project's tasks did not change.
    EXPECT_EQ(preview.demoTask()->project(), &project());
    EXPECT_FALSE(project().tasks().contains(preview.demoTask()));

    // Without a view, a plain white area.
    preview.setDisplayConfig(nullptr);
    // Filled again so that neither the earlier drawing nor a render that does nothing could pass
    // for the white area.
    image.fill(Qt::magenta);
    {
        QPainter painter(&image);
        preview.render(painter);
    }
    EXPECT_TRUE(areaIsFilledWith(
        image, QRect(0, 0, preview.width(), int(layout.height)), Qt::white, 0, QStringLiteral("preview-white")));
}

TEST_F(StylePreviewTest, MenuPreviewsShowTextForTablesAndABarForCharts)
{
    const PLStylePtr normal = style("PLTaskTypeNormal");
    struct Case
    {
        const char* view;
        bool text;
        bool bar;
    };
    // The Gantt view has a table and a chart, the sheet only a table, and the network diagram
    // neither, so its menu item shows just the caption.
    for (const Case& c : { Case { "PLTaskGantt", true, true }, Case { "PLTaskSheet", true, false },
             Case { "PLTaskNetworkDiagram", false, false } }) {
        SCOPED_TRACE(c.view);
        PLMenuStylePreviewView preview(QStringLiteral("Caption"), normal, view(c.view), nullptr);
        const PLMenuStylePreviewLayout& layout = preview.previewLayout();
        EXPECT_EQ(layout.captionRect.topLeft(), QPointF(17, 2));
        EXPECT_EQ(!layout.textRect.isNull(), c.text);
        EXPECT_EQ(!layout.barRect.isNull(), c.bar);
        EXPECT_EQ(preview.height(), 21);
        if (c.bar) {
            EXPECT_EQ(layout.barRect.width(), 100);
            EXPECT_EQ(layout.demoBarRect.width(), 80);
            // The sample bar is 80 of the part's 100 wide and shares its vertical centre.
            EXPECT_DOUBLE_EQ(layout.demoBarRect.center().y(), layout.barRect.center().y());
            EXPECT_EQ(layout.previewRect, layout.textRect.united(layout.barRect));
        }
        // The widget's width is a whole number, so it is rounded up; rounding 150.2 down to 150
        // would cut off the layout's edge.
        EXPECT_DOUBLE_EQ(preview.width(), std::ceil(layout.width));
    }
}

TEST_F(StylePreviewTest, AChosenMenuPreviewBlinksThreeTimesAndSendsItsActionOnTheFourthTick)
{
    QMenu menu;
    auto* action = new QWidgetAction(&menu);
    auto* preview
        = new PLMenuStylePreviewView(QStringLiteral("Normal"), style("PLTaskTypeNormal"), view("PLTaskGantt"), action);
    // The action takes ownership of the preview and the menu owns the action, so neither is
    // deleted here.
    action->setDefaultWidget(preview);
    menu.addAction(action);
    QSignalSpy sent(action, &QAction::triggered);
    // popup returns at once, whereas exec would hold the test until the menu closes.
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QElapsedTimer clock;
    // Started before the release, so the time measured covers the whole wait for four ticks.
    clock.start();
    const bool before = preview->isSelected();
    QTest::mouseRelease(preview, Qt::LeftButton, {}, QPoint(5, 5));
    // The release flips the highlight at once; the action waits for the fourth tick.
    EXPECT_NE(preview->isSelected(), before);
    EXPECT_EQ(sent.count(), 0);
    ASSERT_TRUE(waitUntil([&sent] { return sent.count() == 1; }, "the action at the fourth tick"));
    // The 10 ms allow for a timer that fires slightly early.
    EXPECT_GE(clock.elapsed(), 4 * PLMenuStylePreviewView::TickMs - 10);
    EXPECT_EQ(preview->fireTimes(), 4);
    EXPECT_FALSE(menu.isVisible());
    // A timer still running after the action was sent would trigger it a second time within these
    // three ticks.
    ASSERT_TRUE(waitForTimersDueWithin(3 * PLMenuStylePreviewView::TickMs, "ticks that would follow"));
    EXPECT_EQ(sent.count(), 1);

    // Tick by tick: three flips of the highlight, then the action.
    QAction item(QStringLiteral("Item"));
    QSignalSpy chosen(&item, &QAction::triggered);
    // This preview is in no menu and gets no click, so the test alone moves it on. It is declared
    // after its action and therefore destroyed before it.
    PLMenuStylePreviewView ticking(QStringLiteral("Normal"), style("PLTaskTypeNormal"), view("PLTaskGantt"), &item);
    bool selected = ticking.isSelected();
    for (int tick = 0; tick < 3; ++tick) {
        ticking.animateDismiss();
        EXPECT_NE(ticking.isSelected(), selected) << tick;
        selected = ticking.isSelected();
        EXPECT_EQ(chosen.count(), 0);
    }
    ticking.animateDismiss();
    // The fourth call sends the action and leaves the highlight as the third flip set it.
    EXPECT_EQ(ticking.isSelected(), selected);
    EXPECT_EQ(chosen.count(), 1);
}

TEST_F(StylePreviewTest, ThePopoverFollowsRenamesAndStaysWhileAFieldRefusesToEndItsEdit)
{
    QWidget anchor;
    anchor.resize(200, 100);
    anchor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&anchor));
    const PLStylePtr custom = project().styleManager()->addNewCustomStyle();
    PLStylePreviewController* popover = PLStylePreviewController::sharedController();
    ASSERT_TRUE(popover->showWithRect(QRectF(10, 10, 20, 20), &anchor, custom));
    EXPECT_TRUE(popover->popoverVisible());
    EXPECT_EQ(popover->currentView(), &anchor);
    EXPECT_EQ(popover->lblTitle()->text(), custom->name().toUpper());
    // The popover is not shown again between the rename and the check, so the title has to follow
    // the style by itself.
    custom->setName(QStringLiteral("Milestones in red"));
    EXPECT_EQ(popover->lblTitle()->text(), QStringLiteral("MILESTONES IN RED"));

    // A field in the popover that refuses its text keeps the popover on its style.
    auto* field = new QLineEdit(popover);
    PLValidatingField* validating = PLValidatingField::attach(field);
    // The field refuses to end its edit while it is empty.
    validating->setTextShouldEndEditing([](const QString& text) { return !text.isEmpty(); });
    field->show();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("x"));
    // Typing and deleting one character leaves the field empty in the middle of an edit, the state
    // in which it refuses.
    QTest::keyClick(field, Qt::Key_Backspace);
    const PLStylePtr other = style("PLTaskTypeMilestone");
    EXPECT_FALSE(popover->showWithRect(QRectF(0, 0, 5, 5), &anchor, other));
    EXPECT_EQ(popover->currentStyle(), custom);
    EXPECT_TRUE(popover->popoverVisible());
    // With text in the field the edit may end, so the same call that failed before now changes the
    // style.
    QTest::keyClicks(field, QStringLiteral("ok"));
    EXPECT_TRUE(popover->showWithRect(QRectF(0, 0, 5, 5), &anchor, other));
    EXPECT_EQ(popover->currentStyle(), other);
    // The popover is shared and outlives this test, so the added field must not stay behind in it.
    delete field;
    // Done closes it and forgets the view.
    popover->onButtonDoneClicked();
    EXPECT_TRUE(waitUntil([popover] { return !popover->popoverVisible(); }, "Done closes the popover"));
    EXPECT_TRUE(waitUntil([popover] { return popover->currentView() == nullptr; }, "the popover forgets the view"));
}

} // namespace
