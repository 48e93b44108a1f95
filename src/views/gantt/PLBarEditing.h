#pragma once

#include "foundation/PLDateData.h"
#include "foundation/PLDateTime.h"
#include "model/entries/PLModelTypes.h"

#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <functional>

class PLGanttBarLayout;
class PLBarStyle;
class PLTask;
class PLTimelineGeometry;
struct PLBarLayout;

// The arithmetic of editing bars with the mouse: which zone of a bar a press or the pointer is in, what the
// pointer's place proposes for the task, where a drag scrolls and what kind of link a drag draws. Rectangles
// and points are in one coordinate system (a row's layout and the point relative to the same row top).

/// What a press on a bar starts.
enum class PLBarHitArea { None, Progress, MoveOrLink, Duration };

/// The pointer shapes of bar editing.
enum class PLBarCursor {
    Arrow,
    Move,
    Link,
    TrackLeft,
    TrackRight,
    TrackLeftRight,
    ResizeLeftRight,
    ResizeRight,
    ResizeUpDown
};

/// How far the pointer must travel on one axis before a press on a bar becomes a move or a link.
inline constexpr double barDragThreshold = 3;
/// The hover area reaches this far right of the bar, so that its duration strip is easy to catch.
inline constexpr double barHoverExtension = 18;

/// The bar's tracking rectangle widened to the right: where the pointer counts as over the bar.
QRectF barHoverArea(const PLBarLayout& layout);
/// What a press at the point starts: progress (when the task lasts), move-or-link (also anywhere over a
/// milestone's hover area), duration, or nothing; nothing outside the hover area.
PLBarHitArea barHitAreaForPoint(const PLBarLayout& layout, const PLTask& task, const QPointF& point);
/// The pointer shape over the bar at the point.
PLBarCursor barHoverCursor(const PLBarLayout& layout, const PLTask& task, const QPointF& point);
/// The cursor progress tracking starts with: track right at 0 %, track left at 100 % and above.
PLBarCursor progressCursorForPercent(int64_t percent);

/// The decision of the first stage of a press on the move-or-link zone.
enum class PLBarPressDecision { Undecided, Link, Move, Nothing };
/// Undecided until the pointer is more than the threshold away on an axis; vertical travel (also when both
/// axes pass it at once) draws a link, horizontal travel moves the bar (not a summary's). A release before
/// that, or a summary moved sideways, does nothing.
PLBarPressDecision barPressDecision(const QPointF& press, const QPointF& now, bool isSummary, bool released);

/// The date a drag at x proposes: the timescale's date, cut to the whole hour unless the bottom tier counts
/// minutes.
PLDateTime barDragDateForX(const PLTimelineGeometry& timeline, double x);

/// One step of horizontal autoscrolling during a bar drag.
struct PLBarAutoscrollStep
{
    double dx = 0;
    /// The chart grows by one timescale column before scrolling (dx is then one column).
    bool widen = false;
    bool operator==(const PLBarAutoscrollStep&) const = default;
};
/// Inside the bounds half the overshoot past the visible edge; past the right end of the bounds (when the
/// drag may widen the chart) one column.
PLBarAutoscrollStep barAutoscrollStep(double x, double visibleLeft, double visibleRight, double boundsLeft,
    double boundsRight, bool mayWiden, double columnWidth);
/// The autoscroll of a link drag on both axes: half the overshoot past the visible edges while the pointer is
/// inside the bounds, an eighth of it outside them.
QPointF linkAutoscrollStep(const QPointF& point, const QRectF& visible, const QRectF& bounds);

/// The type of the link a drag draws: each end is the start when its point lies in the left half of its
/// task's rectangle; without a target the source end alone decides (start-to-start or finish-to-start).
PLLinkType linkTypeForDrag(const QPointF& sourcePoint, const QRectF& sourceRect, bool hasTarget,
    const QPointF& targetPoint, const QRectF& targetRect);
/// Whether a task can take a link drawn to the point: a real task, not the project summary, showing its bar,
/// and the point inside its tracking rectangle.
bool acceptsLinkTarget(const PLTask* task, const QRectF& trackingRect, const QPointF& point);

/// The chart's split command takes one task that is no summary and lasts more than 3 minutes.
bool taskCanBeSplit(const PLTask* task);
/// Removing splits needs a task that is no summary and has a split duration.
bool taskHasSplits(const PLTask* task);

/// The percent complete of an actual duration of a duration, rounded half away from zero (67 for 2 of 3).
int64_t percentCompleteForDurations(PLDuration actual, PLDuration duration);

/// One bar drag on a task's temporary state: the task's values are saved at the start, each pointer position
/// proposes new values that are written into the task (without notification or recalculation) and laid out
/// again in the chart's geometry, and the drag ends by restoring the task — either to give up, or before the
/// one checked edit that commits the proposal.
class PLBarDrag
{
public:
    enum class Kind { Move, Resize, Progress };

    /// The chart geometry the drag lays its task out in: the layouts, the row rectangle (as the layouts keep
    /// it) and the bar style.
    struct Place
    {
        PLGanttBarLayout* bars = nullptr;
        QRectF rowRect;
        PLBarStyle* style = nullptr;
    };

    /// Starts a drag of the task from a press at pressX. False (nothing changed) when the task cannot be
    /// dragged that way (moving or resizing a hammock task, a task without layout).
    bool begin(Kind kind, PLTask& task, const Place& place, const PLTimelineGeometry& timeline, double pressX,
        PLDateTime projectStart);
    bool isActive() const { return m_task != nullptr; }
    Kind kind() const { return m_kind; }
    PLTask* task() const { return m_task; }
    /// The proposal so far (no dates before the first pointer position of a section move).
    const PLDateData& proposal() const { return m_proposal; }
    /// The section a remaining-part move drags, or -1 for a whole move.
    int64_t sectionIndex() const { return m_sectionIndex; }
    /// The cursor the last position asked for.
    PLBarCursor cursor() const { return m_cursor; }

    /// Applies the pointer at x; answers whether the task changed.
    bool dragTo(double x);
    /// Restores the task exactly and lays it out again; the drag is over.
    void cancel();
    /// Restores the task and hands the proposal to the model as one checked, undoable edit. The handler is
    /// told whether the model took it; on refusal the task is as before the drag. A drag that never moved
    /// commits nothing (handler false).
    void commit(const std::function<void(bool)>& handler);

private:
    void relayout();
    void applyMove(PLDateTime date);
    void applyResize(PLDateTime date);
    bool applyProgress(PLDateTime date);
    void finish();

    Kind m_kind = Kind::Move;
    PLTask* m_task = nullptr;
    Place m_place;
    const PLTimelineGeometry* m_timeline = nullptr;
    double m_grabOffset = 0;
    PLDateTime m_lowerLimit = PLNoDate;
    /// The duration a resize writes into the task to end it where the proposal shows.
    PLDuration m_resizeDuration = 0;
    PLDateData m_proposal;
    int64_t m_sectionIndex = -1;
    PLBarCursor m_cursor = PLBarCursor::Arrow;
    bool m_moved = false;
    // Progress: the task's span and the last date applied.
    PLDateTime m_progressStart = PLNoDate;
    PLDateTime m_progressFinish = PLNoDate;
    PLDateTime m_lastProgressDate = PLNoDate;
};
