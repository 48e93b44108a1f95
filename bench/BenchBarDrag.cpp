/*
 * Measures dragging and hovering in the bar view by sending it mouse events and, for drags,
 * painting the changed region into an image. The benchmarks share one DragFrame, built on first
 * use, so each has to leave it without a drag under way: the step benchmarks cancel theirs, the
 * commit benchmark releases and undoes it. A step benchmark takes a point from the layout of one
 * row, begins a drag there, checks which stage the view entered and then times runDragSteps().
 */
#include "document/PLDocument.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLUndoManager.h"
#include "support/GeneratedPlan.h"
#include "support/TestPartnerSheet.h"
#include "support/TestSchedulingMessages.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "views/gantt/ui/PLBarView.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

// The chart and the image share this size, so one paint from the origin covers all that the chart
// shows.
constexpr int dragChartWidth = 1280;
constexpr int dragChartHeight = 800;

// Bars dragged in the chart of a generated plan of 50,000 tasks with about 1.5 links per task, beside its
// sheet, scrolled to the middle. One step is one mouse event as the window delivers it, with the repaint of
// the region the step marked dirty.
struct DragFrame
{
    DragFrame()
    {
        host.resize(300 + dragChartWidth, dragChartHeight);
        sheet.setParent(&host);
        sheet.setGeometry(0, 0, 300, dragChartHeight);
        bar.setParent(&host);
        bar.setGeometry(300, 0, dragChartWidth, dragChartHeight);
        sheet.setPartnerView(&bar);
        bar.setTableView(&sheet);
        sheet.reloadData();
        host.show();
        QCoreApplication::processEvents();
        // A leaf task in the middle of the rows, its bar near the left edge.
        row = sheet.entryCount() / 2;
        // Stops at the first entry that is a PLTask and not a summary; the cast gives null for
        // other kinds of entry, which are passed over.
        while (row < sheet.entryCount()) {
            auto* task = dynamic_cast<PLTask*>(sheet.entryAtIndex(row));
            if (task && !task->summary())
                break;
            ++row;
        }
        const QRectF bar = this->bar.chartLayout().barRectForRow(row);
        // Puts the bar 200 from the left edge and its row 300 below the top. A bar at x 1000 gives
        // an origin x of 800; one at 150 gives 0, not -50.
        origin = QPointF(std::max(0.0, bar.x() - 200), double(sheet.rowInfos()[row].rowOriginY) - 300);
        this->bar.setDocumentOrigin(origin);
        image = QImage(dragChartWidth, dragChartHeight, QImage::Format_ARGB32_Premultiplied);
        // A full paint before any timing lays out the visible rows, so that the first step does
        // not pay for it.
        paint(QRectF(origin, QSizeF(dragChartWidth, dragChartHeight)));
        document.undoManager()->removeAllActions();
    }

    static bool makePlan(PLProject& project)
    {
        fillGeneratedPlan(project, 50000);
        addGeneratedCrossLinks(project);
        project.sortVisibleTasks();
        if (auto* gantt = dynamic_cast<PLGanttViewDisplayConfig*>(project.currentConfig()))
            gantt->updateTimelineRange();
        // The result only lets the call serve as the initialiser of `planned`.
        return true;
    }

    void paint(const QRectF& rect)
    {
        if (rect.isEmpty())
            return;
        QPainter painter(&image);
        // The document point at `origin` lands on pixel (0, 0): with origin (800, 5000), the point
        // (1000, 5300) is drawn at (200, 300). The clip is set after the translation, so `rect`
        // stays in document coordinates.
        painter.translate(-origin);
        painter.setClipRect(rect);
        bar.drawContentInRect(painter, rect, PLDrawContext::screen());
    }

    /// The middle task's layout, laid out by a paint of the view when a change forgot it.
    const PLBarLayout& rowLayout()
    {
        if (!bar.chartLayout().layoutForRow(row))
            paint(QRectF(origin, QSizeF(dragChartWidth, dragChartHeight)));
        return *bar.chartLayout().layoutForRow(row);
    }

    /// A point of the middle task's layout zone in widget coordinates.
    QPoint point(const QRectF& zone, double fraction) const
    {
        // A zone's y counts from the top of its row, its x from the document's left edge. A zone
        // at x 1000, 40 wide, with its centre at y 10 in a row starting at 5300, gives (1020,
        // 5310) for a fraction of 0.5.
        const double top = double(sheet.rowInfos()[row].rowOriginY);
        const QPointF document(zone.x() + zone.width() * fraction, zone.center().y() + top);
        return bar.widgetPointFromDocument(document).toPoint();
    }

    void send(QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons)
    {
        // Qt reports no button as the cause of a move; the ones held down are in `buttons`. A
        // release therefore names the left button while `buttons` is already empty.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), QPointF(bar.mapToGlobal(at)), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&bar, &event);
    }

    /// Hovers and presses at the point and moves past the threshold along `direction`.
    void beginDrag(const QPoint& at, const QPoint& direction)
    {
        // The first move is one pixel off, so that the second really changes the position and the
        // hover ends on the press point.
        send(QEvent::MouseMove, at + QPoint(1, 1), Qt::NoButton);
        send(QEvent::MouseMove, at, Qt::NoButton);
        send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        send(QEvent::MouseMove, at + direction, Qt::LeftButton);
    }

    // Ends the drag without a release event, which is what the commit benchmark uses to apply a
    // move.
    void endDrag() { bar.cancelCurrentTracking(); }

    TestSchedulingMessages messages;
    PLDocument document;
    PLProject& project = *document.project();
    // Fills the plan while the members are being initialised: after the document and project,
    // which it needs, and before the sheet and the bar view, which are built on the document.
    bool planned = makePlan(project);
    // Declared before its two child widgets, so that they would be destroyed first and leave the
    // host, which would otherwise delete members it does not own.
    QWidget host;
    TestPartnerSheet sheet { &document };
    PLBarView bar { &document };
    uint64_t row = 0;
    QPointF origin;
    QImage image;
};

DragFrame& dragFrame()
{
    // Kept to the end of the process: its shown widgets must not outlive the application object's teardown.
    static DragFrame* frame = new DragFrame;
    return *frame;
}

/// One move event of a drag under way and the repaint of its dirty region.
void runDragSteps(benchmark::State& state, DragFrame& frame, const QPoint& at, const QPoint& step)
{
    int i = 0;
    for (auto _ : state) {
        // The pointer cycles through one to four steps from the press point: with a step of 24 it
        // goes to 24, 48, 72, 96 and back to 24. No event repeats the position before it, and the
        // drag stays near its row.
        const QPoint to = at + step * (1 + (i++ % 4));
        frame.send(QEvent::MouseMove, to, Qt::LeftButton);
        frame.paint(frame.bar.lastDragDirtyRect());
    }
    benchmark::DoNotOptimize(frame.image.constBits());
}

void BM_BarDragMoveStep(benchmark::State& state)
{
    DragFrame& frame = dragFrame();
    const PLBarLayout* layout = &frame.rowLayout();
    const QPoint at = frame.point(layout->moveAndLinkTrackingRect, 0.5);
    frame.beginDrag(at, QPoint(6, 0));
    // After SkipWithError the timed loop runs no iterations, so control still reaches endDrag()
    // and the shared frame is freed for the next benchmark.
    if (frame.bar.mouseDragStage() != PLBarView::MouseDragStage::Bar)
        state.SkipWithError("the move did not start");
    runDragSteps(state, frame, at, QPoint(int(frame.bar.timelineView()->columnWidth()), 0));
    frame.endDrag();
}
BENCHMARK(BM_BarDragMoveStep)->Unit(benchmark::kMillisecond);

void BM_BarDragResizeStep(benchmark::State& state)
{
    DragFrame& frame = dragFrame();
    // Differs from the move only in the zone pressed: the same six pixels sideways start a resize
    // from here.
    const PLBarLayout* layout = &frame.rowLayout();
    const QPoint at = frame.point(layout->durationTrackingRect, 0.5);
    frame.beginDrag(at, QPoint(6, 0));
    if (frame.bar.mouseDragStage() != PLBarView::MouseDragStage::Bar)
        state.SkipWithError("the resize did not start");
    runDragSteps(state, frame, at, QPoint(int(frame.bar.timelineView()->columnWidth()), 0));
    frame.endDrag();
}
BENCHMARK(BM_BarDragResizeStep)->Unit(benchmark::kMillisecond);

void BM_BarDragProgressStep(benchmark::State& state)
{
    DragFrame& frame = dragFrame();
    const PLBarLayout* layout = &frame.rowLayout();
    const QPoint at = frame.point(layout->progressTrackingRect, 0.5);
    frame.beginDrag(at, QPoint(2, 0));
    if (frame.bar.mouseDragStage() != PLBarView::MouseDragStage::Bar)
        state.SkipWithError("progress tracking did not start");
    const QRectF bar = layout->barRect;
    // A fifth of the bar's width, but at least one pixel: a bar of 40 gives steps of 8, one of 3
    // would give 0 and the pointer would stand still.
    runDragSteps(state, frame, at, QPoint(std::max(1, int(bar.width() / 5)), 0));
    frame.endDrag();
}
BENCHMARK(BM_BarDragProgressStep)->Unit(benchmark::kMillisecond);

void BM_BarDragLinkStep(benchmark::State& state)
{
    DragFrame& frame = dragFrame();
    const PLBarLayout* layout = &frame.rowLayout();
    const QPoint at = frame.point(layout->moveAndLinkTrackingRect, 0.5);
    // Pulling down instead of sideways from the zone that also starts a move makes the view begin
    // a link.
    frame.beginDrag(at, QPoint(0, 8));
    if (frame.bar.mouseDragStage() != PLBarView::MouseDragStage::Link)
        state.SkipWithError("the link did not start");
    const int rowHeight = int(frame.sheet.rowInfos()[frame.row].scaledRowHeight);
    // Each step is one row down, so the pointer passes over the four rows below the task.
    runDragSteps(state, frame, at, QPoint(3, rowHeight));
    frame.endDrag();
}
BENCHMARK(BM_BarDragLinkStep)->Unit(benchmark::kMillisecond);

void BM_BarHoverMove(benchmark::State& state)
{
    DragFrame& frame = dragFrame();
    const PLBarLayout* layout = &frame.rowLayout();
    const QPoint at = frame.point(layout->moveAndLinkTrackingRect, 0.5);
    int i = 0;
    // Goes down from 0 to 171 pixels in steps of 9 and starts again; only the handling of the
    // event is timed, with no paint into the image.
    for (auto _ : state)
        frame.send(QEvent::MouseMove, at + QPoint(0, 9 * (i++ % 20)), Qt::NoButton);
}
BENCHMARK(BM_BarHoverMove)->Unit(benchmark::kMillisecond);

void BM_LinkHoverHitTest(benchmark::State& state)
{
    DragFrame& frame = dragFrame();
    const QRectF visible = frame.bar.visibleDocumentRect();
    int i = 0;
    for (auto _ : state) {
        // Offsets reach 1157 across and 763 down, inside the 1280 by 800 chart. The two cycles
        // differ in length, so the points repeat only after 990 tests.
        const QPointF point(visible.x() + 13 * (i % 90), visible.y() + 7 * (i % 110));
        ++i;
        benchmark::DoNotOptimize(frame.bar.chartLayout().linkAtPoint(point));
    }
}
BENCHMARK(BM_LinkHoverHitTest)->Unit(benchmark::kMillisecond);

/// A whole move from release to the redrawn chart, recalculation included, then undone outside the timing.
void BM_BarDragMoveCommit(benchmark::State& state)
{
    DragFrame& frame = dragFrame();
    for (auto _ : state) {
        state.PauseTiming();
        // Fetched anew in each iteration, since the commit and the undo before it can make the
        // chart forget its layouts.
        const PLBarLayout* layout = &frame.rowLayout();
        const QPoint at = frame.point(layout->moveAndLinkTrackingRect, 0.5);
        frame.beginDrag(at, QPoint(6, 0));
        const QPoint to = at + QPoint(int(2 * frame.bar.timelineView()->columnWidth()), 0);
        frame.send(QEvent::MouseMove, to, Qt::LeftButton);
        state.ResumeTiming();
        frame.send(QEvent::MouseButtonRelease, to, Qt::NoButton);
        // Queued events and pending notifications are worked off before the paint, so that their
        // cost counts and the image shows the moved bar.
        QCoreApplication::processEvents();
        frame.bar.flushPendingNotifications();
        frame.paint(QRectF(frame.origin, QSizeF(dragChartWidth, dragChartHeight)));
        state.PauseTiming();
        if (frame.document.undoManager()->canUndo())
            frame.document.undoManager()->undo();
        // The events the undo queued are handled while the timer is paused, or they would fall
        // into the next timed release.
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BarDragMoveCommit)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
