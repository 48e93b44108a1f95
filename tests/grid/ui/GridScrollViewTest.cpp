#include "document/PLDocument.h"
#include "grid/ui/PLClipView.h"
#include "grid/ui/PLScrollView.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "support/PixelChecks.h"
#include "support/TestImages.h"
#include "support/TestSheet.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

/// A sheet of named tasks with its header, strip and corner, inside a scroll view.
struct ScrolledSheet
{
    PLDocument document;
    PLScrollView scrollView;
    TestSheet* sheet = nullptr;

    explicit ScrolledSheet(int tasks, bool companions = true)
    {
        document.project()->createTasks(tasks, 0);
        for (const auto& task : document.project()->visibleTasks()) {
            task->setIsNull(false);
            task->setName(QStringLiteral("Scrolled task %1").arg(task->taskId()));
        }
        sheet = new TestSheet(&document);
        sheet->setDrawsHorizontalLine(true);
        sheet->setDrawsVerticalLine(true);
        if (companions)
            sheet->makeCompanionViews();
        sheet->reloadData();
        scrollView.resize(500, 300);
        scrollView.setDocumentView(sheet);
    }
};

TEST(GridScrollView, TheCompanionsSurroundTheContent)
{
    ScrolledSheet s(30);
    const PLScrollViewTiles& tiles = s.scrollView.tiles();
    ASSERT_TRUE(s.scrollView.hasHeaderView());
    ASSERT_TRUE(s.scrollView.hasIndikatorView());
    ASSERT_TRUE(s.scrollView.hasCornerView());
    EXPECT_EQ(tiles.header.height(), s.sheet->scaledHeaderHeight());
    EXPECT_EQ(tiles.indikator.width(), s.sheet->scaledIndikatorWidth());
    EXPECT_EQ(tiles.corner, QRectF(0, 0, tiles.indikator.width(), tiles.header.height()));
    // The viewport lies where the tiling put the content, and the sheet fills it.
    EXPECT_EQ(QRectF(s.scrollView.viewport()->geometry()), tiles.content);
    EXPECT_EQ(s.sheet->geometry(), s.scrollView.viewport()->rect());
    EXPECT_EQ(QRectF(s.scrollView.headerClipView()->geometry()), tiles.header);
    EXPECT_EQ(QRectF(s.scrollView.indikatorClipView()->geometry()), tiles.indikator);
    EXPECT_EQ(QRectF(s.scrollView.cornerView()->geometry()), tiles.corner);
    // The header is as wide as the grid's columns, the strip as tall as its rows.
    EXPECT_EQ(s.scrollView.headerClipView()->documentSize().width(), s.sheet->documentSize().width());
    EXPECT_EQ(s.scrollView.indikatorClipView()->documentSize().height(), s.sheet->documentSize().height());

    // Shown and resized, the regions follow the new size.
    s.scrollView.show();
    s.scrollView.resize(700, 420);
    EXPECT_EQ(s.scrollView.headerClipView()->width(), s.scrollView.viewport()->width());
    EXPECT_EQ(s.scrollView.indikatorClipView()->height(), s.scrollView.viewport()->height());
    EXPECT_EQ(s.scrollView.headerClipView()->documentVisibleRect().width(), double(s.scrollView.viewport()->width()));

    // A view without companions takes the whole area; the header's clip view goes.
    auto* plain = new TestSheet(&s.document);
    plain->reloadData();
    s.scrollView.setDocumentView(plain);
    EXPECT_FALSE(s.scrollView.hasHeaderView());
    EXPECT_FALSE(s.scrollView.headerClipView()->isVisibleTo(&s.scrollView));
    EXPECT_EQ(s.scrollView.tiles().content.topLeft(), QPointF(0, 0));
    EXPECT_EQ(s.scrollView.viewport()->geometry().topLeft(), QPoint(0, 0));
    delete s.sheet;
}

TEST(GridScrollView, ScrollingMovesTheDocumentAndItsCompanionsInStep)
{
    ScrolledSheet s(60);
    QScrollBar* vertical = s.scrollView.verticalScrollBar();
    QScrollBar* horizontal = s.scrollView.horizontalScrollBar();
    EXPECT_EQ(
        vertical->maximum(), int(std::ceil(s.sheet->documentSize().height() - s.scrollView.viewport()->height())));
    vertical->setValue(120);
    horizontal->setValue(40);
    EXPECT_EQ(s.scrollView.documentOrigin(), QPointF(40, 120));
    EXPECT_EQ(s.sheet->documentOrigin(), QPointF(40, 120));
    EXPECT_EQ(s.scrollView.headerClipView()->boundsOrigin(), QPointF(40, 0));
    EXPECT_EQ(s.scrollView.indikatorClipView()->boundsOrigin(), QPointF(0, 120));
    EXPECT_EQ(s.sheet->firstVisibleRowIndex(), s.sheet->rowIndexAtY(121));

    // The grid scrolled by its own code (a row brought into view): the scroll bars follow.
    s.sheet->setDocumentOrigin(QPointF(0, s.sheet->rectForRow(20).top()));
    EXPECT_EQ(vertical->value(), int(s.sheet->rectForRow(20).top()));
    EXPECT_EQ(horizontal->value(), 0);
    EXPECT_EQ(s.scrollView.indikatorClipView()->boundsOrigin().y(), s.sheet->rectForRow(20).top());

    // Positions past the document are pulled back to its end.
    s.scrollView.scrollToDocumentPoint(QPointF(-50, 1e9));
    EXPECT_EQ(s.scrollView.documentOrigin().x(), 0.0);
    EXPECT_EQ(s.scrollView.documentVisibleRect().bottom(), s.sheet->documentSize().height());
}

TEST(GridScrollView, AHiddenVerticalScrollBarStillScrollsByTheWheel)
{
    ScrolledSheet s(60);
    s.scrollView.setHasVerticalScroller(false);
    s.scrollView.show();
    EXPECT_FALSE(s.scrollView.verticalScrollBar()->isVisible());
    // The content takes the scroll bar's width.
    EXPECT_EQ(s.scrollView.viewport()->geometry().right(), s.scrollView.width() - 1);
    const QPointF at(100, 100);
    QWheelEvent wheel(at, s.scrollView.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    // Real wheel events over the sheet reach the viewport by propagation; a synthetic one is sent there.
    QApplication::sendEvent(s.scrollView.viewport(), &wheel);
    EXPECT_GT(s.scrollView.documentOrigin().y(), 0.0);
    EXPECT_EQ(s.sheet->documentOrigin().y(), s.scrollView.documentOrigin().y());
}

TEST(GridScrollView, TheClipViewPaintsTheAreaTheDocumentLeaves)
{
    ScrolledSheet s(10, false);
    s.sheet->displayConfig()->setDrawsHorizontalTableGridLines(true);
    s.scrollView.show();
    PLClipView* clip = s.scrollView.contentClipView();
    // Scrolled above the document's top, as an elastic scroll would: the sheet covers the lower part only
    // and the grid draws bands of the default height with their lines above it.
    clip->scrollToPoint(QPointF(0, -60));
    EXPECT_EQ(s.sheet->geometry().top(), 60);
    const QImage image = clip->grab().toImage();
    saveTestImage(image, QStringLiteral("clip-view-empty-area"));
    const QColor background = s.sheet->displayConfig()->effectiveBackgroundColor()->color();
    const double band = double(s.sheet->scaledDefaultRowHeight() + 1);
    // A band line above the grid (y = -band in the document, 60 - band in the clip view).
    const int lineY = int(60 - band);
    EXPECT_TRUE(pixelIsNot(image, QPoint(5, lineY), background, 3, QStringLiteral("clip-view-empty-area")));
    EXPECT_TRUE(pixelIs(image, QPoint(5, lineY + 4), background, 3, QStringLiteral("clip-view-empty-area")));
}

/// A small document that answers for the empty area around it and counts what reaches it there.
class CountingClipClient : public QWidget, public PLClipViewClient
{
public:
    void drawClipViewBackgroundInRect(QPainter&, const QRectF&, const PLDrawContext&) override { ++paints; }
    bool mouseDownInClipView(PLClipView*, QMouseEvent*) override
    {
        ++clicks;
        return true;
    }
    bool clipViewDragEntered(QDragEnterEvent*) override
    {
        ++drags;
        return true;
    }
    int paints = 0;
    int clicks = 0;
    int drags = 0;
};

TEST(GridScrollView, TheEmptyAreaTakesClicksAndEntryDropsForItsClient)
{
    PLClipView clip;
    clip.resize(200, 100);
    auto* client = new CountingClipClient;
    client->resize(50, 40);
    clip.setDocumentView(client);
    EXPECT_EQ(clip.backgroundDrawingClient(), client);
    EXPECT_TRUE(clip.acceptDrops());
    EXPECT_EQ(client->geometry(), QRect(0, 0, 50, 40)) << "the document covers only its own part";

    QMouseEvent press(
        QEvent::MouseButtonPress, QPointF(150, 80), QPointF(150, 80), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&clip, &press);
    EXPECT_EQ(client->clicks, 1);
    EXPECT_TRUE(press.isAccepted());

    struct Drop
    {
        QString type;
        bool accepted;
    };
    for (const Drop& drop :
        { Drop { PLTaskPBoardType, true }, Drop { PLEntryMovingPBoardType, true },
            Drop { QStringLiteral("text/plain"), true }, Drop { QStringLiteral("application/octet-stream"), false } }) {
        SCOPED_TRACE(drop.type.toStdString());
        QMimeData data;
        data.setData(drop.type, QByteArray("x"));
        QDragEnterEvent enter(QPoint(150, 80), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&clip, &enter);
        EXPECT_EQ(enter.isAccepted(), drop.accepted);
    }
    EXPECT_EQ(client->drags, 3);
}

/// A document view that counts the context-menu events it hears and takes them or not.
class ContextMenuCounter : public QWidget
{
public:
    explicit ContextMenuCounter(bool takes)
        : takes(takes)
    { }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        ++menus;
        event->setAccepted(takes);
    }
    bool takes;
    int menus = 0;
};

// A right click reaches the document view once, whether it falls on the document or on the empty area, and
// whether the document view takes it or not (an ignored event goes on to the parent, the clip view, which
// must not send it back).
TEST(GridScrollView, ARightClickReachesTheDocumentViewOnceAndNeverComesBack)
{
    struct Case
    {
        bool takes;
        bool onDocument;
    };
    for (const Case& c : { Case { true, false }, Case { false, false }, Case { true, true }, Case { false, true } }) {
        SCOPED_TRACE(testing::Message() << "takes " << c.takes << " on document " << c.onDocument);
        PLClipView clip;
        clip.resize(200, 100);
        auto* view = new ContextMenuCounter(c.takes);
        view->resize(50, 40);
        clip.setDocumentView(view);
        QWidget* receiver = c.onDocument ? static_cast<QWidget*>(view) : &clip;
        const QPoint pos = c.onDocument ? QPoint(10, 10) : QPoint(150, 80);
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, clip.mapToGlobal(pos));
        QApplication::sendEvent(receiver, &event);
        EXPECT_EQ(view->menus, 1);
        EXPECT_EQ(event.isAccepted(), c.takes);
    }
}

} // namespace
