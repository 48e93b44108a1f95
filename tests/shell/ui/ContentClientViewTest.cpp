#include "grid/ui/PLScrollView.h"
#include "shell/ui/PLContentClientView.h"
#include "support/PixelChecks.h"
#include "support/Waiting.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Keeps the calls in the order they arrive without merging repeats, so a view that reports itself
// twice shows up as two entries.
class RecordingHost : public PLContentViewInterface
{
public:
    void setActiveView(PLContentClientView* view) override { activeViews.append(view); }
    void selectionDidChange(PLContentClientView* view) override { changes.append(view); }
    QList<PLContentClientView*> activeViews;
    QList<PLContentClientView*> changes;
};

// Plays both roles at once: a client view that can be installed as another view's auxiliary view.
// The corner widget is a plain member, so the pointer handed out is valid only as long as this
// object lives.
class TestAuxView : public PLContentClientView, public PLAuxView
{
public:
    TestAuxView()
        : PLContentClientView(nullptr)
    { }
    QWidget* auxCornerView() override { return &corner; }
    void reloadData() override { ++reloads; }
    QWidget corner;
    int reloads = 0;
};

/// Fills the document with a colour per quarter, so that a painted image shows the translation.
class QuarterView : public PLContentClientView
{
public:
    QuarterView()
        : PLContentClientView(nullptr)
    { }
    void drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context) override
    {
        // The requested rectangle is only recorded; the fills below use fixed document
        // coordinates, so where a colour lands in the image depends on the painter's translation
        // alone.
        lastRect = rect;
        lastContext = context;
        painter.fillRect(QRectF(0, 0, 100, 100), Qt::red);
        painter.fillRect(QRectF(100, 0, 100, 100), Qt::green);
        painter.fillRect(QRectF(0, 100, 200, 100), Qt::blue);
    }
    QRectF lastRect;
    PLDrawContext lastContext;
};

TEST(ContentClientView, AViewThatOverridesNothingAnswersTheHarmlessDefaults)
{
    PLContentClientView view(nullptr);
    EXPECT_TRUE(view.selectedRows().isEmpty());
    EXPECT_TRUE(view.selectedCols().isEmpty());
    EXPECT_TRUE(view.selectedCells().isEmpty());
    EXPECT_TRUE(view.selectedEntries().isEmpty());
    EXPECT_TRUE(view.selectedTasks().isEmpty());
    EXPECT_TRUE(view.selectedResources().isEmpty());
    EXPECT_TRUE(view.selectedAssignments().isEmpty());
    EXPECT_TRUE(view.selectedTaskIDs().isEmpty());
    EXPECT_TRUE(view.selectedResourceIDs().isEmpty());
    EXPECT_EQ(view.numberOfEntries(), 0u);
    EXPECT_EQ(view.rowIndexForInsertTasks(), 0u);
    EXPECT_EQ(view.entryAtIndex(0), nullptr);
    EXPECT_TRUE(view.selectedColumn().isEmpty());
    // Validation answers true by default, so a subclass has to override it to have a command
    // disabled.
    EXPECT_TRUE(view.validateCommand(PLCommandId::DeleteItem, nullptr));
    EXPECT_TRUE(view.validateUserInterfaceItem(PLCommandId::TasksIndent, nullptr));
    EXPECT_TRUE(view.willChangeActiveView(nullptr));
    EXPECT_TRUE(view.needsScrollView());
    EXPECT_FALSE(view.isEditing());
    EXPECT_EQ(view.viewForPopover(), nullptr);
    EXPECT_EQ(view.rectForPopover(), QRectF());
    EXPECT_TRUE(view.viewState().isEmpty());
    EXPECT_EQ(view.minViewSize(), QSizeF(0, 0));
}

TEST(ContentClientView, WithoutAuxViewTheAuxAreaIsAbsentAndItsCommandsDoNothing)
{
    PLScrollView scrollView;
    auto* view = new PLContentClientView(nullptr);
    scrollView.setDocumentView(view);
    EXPECT_FALSE(view->hasAuxView());
    EXPECT_FALSE(view->isAuxViewVisible());
    EXPECT_EQ(view->auxCornerView(), nullptr);
    view->showAuxView();
    EXPECT_FALSE(scrollView.isAuxViewVisible());
    view->hideAuxView();
    EXPECT_FALSE(scrollView.isAuxViewVisible());
}

TEST(ContentClientView, TheAuxAreaIsVisibleOnlyInsideAScrollViewThatShowsIt)
{
    PLContentClientView loose(nullptr);
    auto* aux = new TestAuxView;
    loose.setAuxView(aux);
    EXPECT_TRUE(loose.hasAuxView());
    EXPECT_EQ(loose.auxCornerView(), &aux->corner);
    loose.showAuxView();
    EXPECT_FALSE(loose.isAuxViewVisible()) << "not inside a scroll view";

    PLScrollView scrollView;
    auto* view = new PLContentClientView(nullptr);
    // The scroll view takes the auxiliary view the document view has when it is installed.
    view->setAuxView(new TestAuxView);
    scrollView.setDocumentView(view);
    EXPECT_FALSE(view->isAuxViewVisible());
    view->showAuxView();
    EXPECT_TRUE(view->isAuxViewVisible());
    // Lets the opening animation finish, so that the hide below starts from an area at rest.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !scrollView.isAuxAreaAnimating(); }, TestWaitBoundMs));
    view->hideAuxView();
    // The animated hide keeps the area until its last step.
    EXPECT_TRUE(view->isAuxViewVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view->isAuxViewVisible(); }, TestWaitBoundMs));
}

TEST(ContentClientView, CheckViewSizeFillsTheVisibleAreaAndGrowsPerDimension)
{
    struct Case
    {
        QSizeF minSize;
        QSize parentSize;
        QSizeF expected;
    };
    // The expected size is the larger of minimum and parent, taken separately for width and
    // height: a minimum of 500 x 50 in a parent of 300 x 200 gives 500 x 200.
    const Case cases[] = {
        { { 0, 0 }, { 300, 200 }, { 300, 200 } },
        { { 100, 50 }, { 300, 200 }, { 300, 200 } },
        { { 500, 50 }, { 300, 200 }, { 500, 200 } },
        { { 100, 90000 }, { 300, 200 }, { 300, 90000 } },
        { { 4e7, 3e7 }, { 300, 200 }, { 4e7, 3e7 } },
    };
    for (const Case& c : cases) {
        QWidget parent;
        parent.resize(c.parentSize);
        // The parent owns the view and is destroyed at the end of each round, so no case inherits
        // a size from the one before.
        auto* view = new PLContentClientView(nullptr, &parent);
        view->setMinViewSize(c.minSize);
        view->checkViewSize();
        EXPECT_EQ(view->documentSize(), c.expected) << c.minSize.width() << " x " << c.minSize.height();
        // QWIDGETSIZE_MAX is 16777215, so the 4e7 wide document could not be represented by the
        // widget's own geometry.
        EXPECT_LE(view->height(), QWIDGETSIZE_MAX) << "the document is virtual, the widget keeps its size";
    }

    PLContentClientView alone(nullptr);
    alone.setMinViewSize({ 500, 500 });
    alone.checkViewSize();
    EXPECT_EQ(alone.documentSize(), QSizeF(0, 0)) << "a view without a parent changes nothing";
}

TEST(ContentClientView, TheDocumentSizeIsAnnouncedOnlyWhenItChanges)
{
    QWidget parent;
    parent.resize(200, 100);
    auto* view = new PLContentClientView(nullptr, &parent);
    QList<QSizeF> sizes;
    view->documentSizeChanged = [&](QSizeF size) { sizes.append(size); };
    view->checkViewSize();
    view->checkViewSize();
    view->setMinViewSize({ 1000, 10 });
    view->checkViewSize();
    // Three checks give two announcements. The second check finds 200 x 100 unchanged, and the
    // third takes the width 1000 from the minimum and the height 100 from the parent.
    EXPECT_EQ(sizes, (QList<QSizeF> { QSizeF(200, 100), QSizeF(1000, 100) }));
}

TEST(ContentClientView, FocusMakesTheViewTheActiveViewOfItsHost)
{
    QWidget window;
    RecordingHost host;
    auto* first = new PLContentClientView(nullptr, &window);
    auto* refusing = new PLContentClientView(nullptr, &window);
    // Qt gives no focus to a disabled widget, so the later setFocus must leave the host's record
    // untouched.
    refusing->setEnabled(false);
    first->setContentView(&host);
    refusing->setContentView(&host);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Focus events are delivered only in the active window; without this the first setFocus would
    // merely be remembered.
    window.activateWindow();
    first->setFocus();
    QApplication::processEvents();
    refusing->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(host.activeViews, QList<PLContentClientView*> { first });
}

TEST(ContentClientView, PaintingTranslatesToDocumentCoordinates)
{
    QuarterView view;
    view.resize(100, 100);
    // A scale other than 1 shows that the scale goes to the drawing context and does not stretch
    // the translation.
    view.setScaleFactor(1.5);
    view.setDocumentOrigin({ 50, 50 });
    const QImage image = view.grab().toImage();
    // Widget point (10, 10) plus the origin (50, 50) is document point (60, 60), in the red
    // square. In the same way (60, 10) becomes (110, 60) in green, and (10, 60) becomes (60, 110)
    // in blue.
    EXPECT_TRUE(pixelIs(image, { 10, 10 }, Qt::red, 2, "client-view-origin"));
    EXPECT_TRUE(pixelIs(image, { 60, 10 }, Qt::green, 2, "client-view-origin"));
    EXPECT_TRUE(pixelIs(image, { 10, 60 }, Qt::blue, 2, "client-view-origin"));
    EXPECT_EQ(view.lastRect, QRectF(50, 50, 100, 100));
    EXPECT_EQ(view.lastContext, PLDrawContext::screen(1.5));
    EXPECT_EQ(view.documentPointFromWidget({ 10, 20 }), QPointF(60, 70));
    EXPECT_EQ(view.widgetPointFromDocument({ 60, 70 }), QPointF(10, 20));
}

} // namespace
