// Work contours: the remaining work redistributed as segments of fixed shares and levels.

#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLTimephasedDataParent.h"
#include "model/timephased/PLTimephasedDataWorkingTime.h"

#include <iterator>

namespace {

// One contour's shape and its average level. The mean must equal the sum of share times level over
// the segments, because applyContour divides by it to keep the amount of work unchanged. A changed
// table therefore needs its mean worked out again.
struct ContourTable
{
    const PLContourSegment* segments;
    uint64_t count;
    double mean;
};

// The first number is the level, the second the share of the span, and the shares of each table
// add up to 1. Here the products 0.01, 0.015, 0.025, 0.1, 0.15 and 0.3 give the mean of 0.6.
constexpr PLContourSegment BackLoaded[]
    = { { 0.1, 0.1 }, { 0.15, 0.1 }, { 0.25, 0.1 }, { 0.5, 0.2 }, { 0.75, 0.2 }, { 1.0, 0.3 } };
constexpr PLContourSegment FrontLoaded[]
    = { { 1.0, 0.3 }, { 0.75, 0.2 }, { 0.5, 0.2 }, { 0.25, 0.1 }, { 0.15, 0.1 }, { 0.1, 0.1 } };
constexpr PLContourSegment DoublePeak[] = { { 0.25, 0.1 }, { 0.5, 0.1 }, { 1.0, 0.1 }, { 0.5, 0.1 }, { 0.25, 0.2 },
    { 0.5, 0.1 }, { 1.0, 0.1 }, { 0.5, 0.1 }, { 0.25, 0.1 } };
constexpr PLContourSegment EarlyPeak[] = { { 0.25, 0.1 }, { 0.5, 0.1 }, { 1.0, 0.2 }, { 0.75, 0.1 }, { 0.5, 0.2 },
    { 0.25, 0.1 }, { 0.15, 0.1 }, { 0.1, 0.1 } };
constexpr PLContourSegment LatePeak[] = { { 0.1, 0.1 }, { 0.15, 0.1 }, { 0.25, 0.1 }, { 0.5, 0.2 }, { 0.75, 0.1 },
    { 1.0, 0.2 }, { 0.5, 0.1 }, { 0.25, 0.1 } };
constexpr PLContourSegment Bell[] = { { 0.1, 0.1 }, { 0.2, 0.1 }, { 0.4, 0.1 }, { 0.8, 0.1 }, { 1.0, 0.2 },
    { 0.8, 0.1 }, { 0.4, 0.1 }, { 0.2, 0.1 }, { 0.1, 0.1 } };
constexpr PLContourSegment Turtle[]
    = { { 0.25, 0.1 }, { 0.5, 0.1 }, { 0.75, 0.1 }, { 1.0, 0.4 }, { 0.75, 0.1 }, { 0.5, 0.1 }, { 0.25, 0.1 } };

// Indexed by the contour value 1...7.
constexpr ContourTable ContourTables[] = {
    { BackLoaded, std::size(BackLoaded), 0.6 },
    { FrontLoaded, std::size(FrontLoaded), 0.6 },
    { DoublePeak, std::size(DoublePeak), 0.5 },
    { EarlyPeak, std::size(EarlyPeak), 0.5 },
    { LatePeak, std::size(LatePeak), 0.5 },
    { Bell, std::size(Bell), 0.5 },
    { Turtle, std::size(Turtle), 0.7 },
};

} // namespace

// Setting the contour already in place does nothing, so the periods are not laid again.
// workContourDidChange does that regardless.
void PLTimephasedData::setWorkContour(PLWorkContour workContour)
{
    if (workContour == m_workContour)
        return;
    m_workContour = workContour;
    workContourDidChange();
}

// A custom contour matches neither branch and leaves the periods as they were edited.
void PLTimephasedData::workContourDidChange()
{
    if (m_workContour == PLWorkContour::Flat) {
        removeAllItems();
        return;
    }
    if (m_workContour >= PLWorkContour::BackLoaded && m_workContour <= PLWorkContour::Turtle) {
        // The range test above keeps the index inside the table: the stored value 1 reads entry 0.
        const ContourTable& table = ContourTables[storedValue(m_workContour) - 1];
        applyContour(table.segments, table.count, table.mean);
    }
}

void PLTimephasedData::applyContour(const PLContourSegment* table, uint64_t count, double mean)
{
    const PLDuration remaining = remainingDuration();
    if (remaining <= 0 || !m_parent || !table || count == 0 || !(mean > 0))
        return;

    const double actualWork = m_actualWork;
    const double remainingWorkBefore = remainingWork();
    // Taken before the done part is cut off: the cut leaves only done periods to measure overtime by.
    const double overtimeRatio = remainingOvertimeWork() > 0 ? m_remainingOvertimeRatio : 0.0;
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    PLDateTime cursor = time.startFor(m_completeThrough);
    const bool workResource = m_parent->resourceType() == PLResourceType::Work;
    const double units = m_parent->units();

    // Cutting at the start would leave no periods and bring back the flat one, so without progress
    // the list is emptied directly.
    if (m_completeThrough > m_start)
        removeAllItemsSince(m_completeThrough);
    else
        m_data.clear();

    // The work left keeps its amount and takes the contour's shape. A work resource works at its units at the
    // contour's peak, so its span stretches to hold that work (the work over the units over the contour's mean
    // level); a material keeps its span.
    const double remainingRegular = remainingWorkBefore / (1.0 + overtimeRatio);
    // With 600 of regular work, units of 1 and a mean of 0.6 the span becomes 1000 minutes. The
    // last back loaded segment then takes 300 minutes and 300 of work, which is full units; the
    // first takes 100 minutes and 10 of work.
    const double scale = workResource && units > 0 ? remainingRegular / units / mean : double(remaining);
    double cumulative = actualWork;
    PLDuration previousDuration = 0;
    for (uint64_t i = 0; i < count; ++i) {
        const PLContourSegment& segment = table[i];
        // Each start is counted from the previous segment's start plus its duration in working
        // time, so segments follow on without overlap across nights and weekends.
        const PLDateTime start = time.startFor(cursor, previousDuration);
        const PLDuration duration = PLDuration(roundWorkMinutes(segment.share * scale));
        // Only the durations are rounded. The work is left exact, so the segments still add up to
        // the remaining regular work.
        const double regular = finiteOrZero(remainingRegular * segment.share * segment.level / mean);
        const double overtime = workResource ? regular * overtimeRatio : 0.0;
        cumulative += regular + overtime;
        m_data.append(PLTimePhasedDataItem({
            .start = start,
            .finish = time.finish(start, duration),
            .duration = duration,
            .regularWork = regular,
            .overtimeWork = overtime,
            .cummulativeWork = cumulative,
        }));
        cursor = start;
        previousDuration = duration;
    }
    // There is a last period here because a count of 0 was turned away at the top.
    m_finish = m_data.last().finish();
    updateSummaries();
}
