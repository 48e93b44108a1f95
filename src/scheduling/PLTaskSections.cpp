/*
 * Builds and keeps the ordered, non-overlapping row in m_taskSections. A rebuild collects
 * stretches with work from the assignments or, when they give none, the whole span cut by the
 * splits of the task's own distribution. addSection lays each piece over the row, and the
 * normalizing pass then closes holes with splits and merges neighbours of one kind. Offsets and
 * durations carry the layout and dates are derived from them, so the task's start, finish and
 * durations must be set before a rebuild or a re-dating. Imported timephased work sets those
 * values first and then takes the same path.
 */
#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "foundation/PLDateTime.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLWorkArithmetic.h"
#include "model/exchange/PLTimephasedMPPRecords.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "scheduling/PLTaskPropagationSteps.h"

#include <algorithm>

// The row of sections a task bar is drawn from: working stretches and splits laid on the working time of
// the task's calculation calendar, counted from the task's start. Drawing, hit testing and printing only
// read the row; everything that moves the task rebuilds or re-dates it.

namespace {

using SectionPtr = std::shared_ptr<PLTaskSection>;

// The end is exclusive: offset 480 with duration 240 ends at 720, where the next section may begin
// without overlapping.
PLDuration sectionEnd(const PLTaskSection& section)
{
    return PLDuration(section.offset() + section.duration());
}

} // namespace

// Positions on the task's working-time axis

PLDateTime PLTask::sectionStartAtOffset(PLDuration offset) const
{
    // Without a calculation calendar the axis is plain clock time, so offsets are added as
    // minutes; sectionDurationBetween falls back the same way, which keeps the two consistent.
    if (!m_calcCalendar)
        return addMinutesToDate(start(), offset);
    return walked(m_calcCalendar->startForDate(start(), offset, false, durationEnumerated()));
}

PLDateTime PLTask::sectionFinishAfter(PLDateTime start, PLDuration duration) const
{
    return calcCalendarFinish(start, duration, 0);
}

PLDuration PLTask::sectionDurationBetween(PLDateTime start, PLDateTime finish) const
{
    // Missing, equal or reversed dates measure as 0, so callers may pass a date before the task's
    // start and still get a usable offset.
    if (isNoDate(start) || isNoDate(finish) || finish <= start)
        return 0;
    PLDateData dates;
    dates.start = start;
    dates.finish = finish;
    dates.durationEnumerated = durationEnumerated();
    if (!m_calcCalendar)
        return minutesBetweenDates(start, finish);
    m_calcCalendar->calculateDuration(dates);
    return std::max<PLDuration>(dates.duration, 0);
}

// Negative offsets and durations are raised to 0 before the cast, since -1 as uint64_t would
// become a huge length. The dates are stored as given: the caller must pass dates that agree with
// offset and duration.
std::shared_ptr<PLTaskSection> PLTask::makeSection(
    PLDuration offset, PLDuration duration, PLDateTime start, PLDateTime finish, bool split)
{
    auto section = std::make_shared<PLTaskSection>();
    section->setTask(this);
    section->setOffset(uint64_t(std::max<PLDuration>(offset, 0)));
    section->setDuration(uint64_t(std::max<PLDuration>(duration, 0)));
    section->setStart(start);
    section->setFinish(finish);
    section->setIsSplit(split);
    return section;
}

// Building the row

void PLTask::rebuildSections()
{
    m_taskSections.clear();
    const PLDateTime taskStart = start();
    const PLDateTime taskFinish = finish();
    // Summaries and hammocks get one unsplit section over their whole span, so neither assignments
    // nor gaps are looked at.
    if (m_summary || taskMode() == PLTaskMode::Hammock) {
        m_taskSections.append(makeSection(0, duration(), taskStart, taskFinish, false));
        return;
    }

    const bool elapsed = durationEnumerated();
    // True when the task has no work assignments: then assignments of other resource types may
    // shape the row too. As soon as one work assignment exists, only work resources count.
    const bool anyAssignment = m_workAssignmentsCount == 0;
    for (const auto& assignment : std::as_const(m_assignments)) {
        if (!anyAssignment && assignment->resourceType() != PLResourceType::Work)
            continue;
        const PLTimephasedData* data = assignment->timephasedData();
        if (!data)
            continue;
        // Only periods that carry work become sections. The splits and empty periods skipped here
        // leave holes, which the normalizing pass at the end turns into splits.
        for (const PLTimePhasedDataItem& period : data->data()) {
            if (period.isSplit() || !(period.work() > 0))
                continue;
            const bool durationNull = period.duration() == 0;
            PLDateTime sectionStart = period.start();
            PLDateTime sectionFinish = period.finish();
            if (m_calcCalendar) {
                sectionStart = walked(m_calcCalendar->startForDate(period.start(), 0, durationNull, elapsed));
                sectionFinish = walked(m_calcCalendar->finishForDate(period.finish(), 0, durationNull, elapsed));
            }
            // A period that starts before the task gets offset 0 as well, because reversed dates
            // measure as 0.
            const PLDuration offset = sectionStart == taskStart ? 0 : sectionDurationBetween(taskStart, sectionStart);
            addSection(makeSection(
                offset, sectionDurationBetween(sectionStart, sectionFinish), sectionStart, sectionFinish, false));
        }
    }

    // Reached without assignments, and also when none of their periods holds work.
    if (m_taskSections.isEmpty()) {
        // The working section covers the whole span, the task's splits included, so that the work behind a
        // split keeps its place when the split cuts the section.
        addSection(makeSection(0, sectionDurationBetween(taskStart, taskFinish), taskStart, taskFinish, false));
        for (const PLTimePhasedDataItem& period : m_timephasedData->data()) {
            // A gap of no length is no gap: a milestone's single empty period leaves its section alone.
            if ((!period.isSplit() && period.work() > 0) || period.duration() <= 0)
                continue;
            // Laying the split over the full section cuts it: with a span of 1440 minutes and a
            // split at 480 lasting 480, addSection leaves work 0-480, split 480-960 and work
            // 960-1440.
            const PLDateTime splitStart = sectionStartAtOffset(period.offset());
            addSection(makeSection(period.offset(), period.duration(), splitStart,
                sectionFinishAfter(splitStart, period.duration()), true));
        }
    }

    // One section that already matches the task's span has no holes to fill and keeps its dates
    // untouched.
    const bool singleSpan = m_taskSections.size() == 1 && m_taskSections.first()->start() == taskStart
        && m_taskSections.first()->finish() == taskFinish;
    if (!singleSpan)
        fillHolesWithSplitsAndNormalizeSections();
}

// Relies on the row being sorted by offset without overlaps, and leaves it that way. A null
// section changes nothing.
void PLTask::addSection(const std::shared_ptr<PLTaskSection>& section)
{
    if (!section)
        return;
    if (m_taskSections.isEmpty()) {
        m_taskSections.append(section);
        return;
    }
    // The new section wins over what it overlaps: sections it covers go, sections it cuts keep the parts
    // outside it.
    const PLTaskSection& added = *section;
    const PLDuration addedStart = PLDuration(added.offset());
    const PLDuration addedEnd = sectionEnd(added);
    // The loop reads this copy while the result is built apart. The copy shares its section
    // objects with m_taskSections, so a section that must shrink is copied or made anew, not
    // changed in place.
    const QList<SectionPtr> row = m_taskSections;
    QList<SectionPtr> result;
    result.reserve(row.size() + 2);
    bool placed = false;
    // The returns inside the loop go through here: sections from the given index on are kept as
    // they are and the new row is stored.
    auto finishWith = [&](qsizetype from) {
        for (qsizetype rest = from; rest < row.size(); ++rest)
            result.append(row[rest]);
        m_taskSections = result;
    };
    // The new section may meet several existing ones; the flag lets it enter the result only once.
    auto place = [&] {
        if (!placed)
            result.append(section);
        placed = true;
    };
    // The part behind the cut keeps its old finish and split flag, and its duration is measured
    // anew from the dates.
    auto frontCutAt = [&](const PLTaskSection& existing, PLDuration offset) {
        const PLDateTime cutStart = sectionStartAtOffset(offset);
        return makeSection(offset, sectionDurationBetween(cutStart, existing.finish()), cutStart, existing.finish(),
            existing.isSplit());
    };
    for (qsizetype index = 0; index < row.size(); ++index) {
        const SectionPtr& existing = row[index];
        const PLDuration existingStart = PLDuration(existing->offset());
        const PLDuration existingEnd = sectionEnd(*existing);
        if (index == 0 && addedEnd < existingStart) {
            place();
            return finishWith(0);
        }
        if (index == row.size() - 1 && addedStart >= existingEnd) {
            result.append(existing);
            place();
            return finishWith(row.size());
        }
        if (addedStart > existingStart) {
            if (addedStart >= existingEnd) {
                result.append(existing);
                continue;
            }
            // Starts inside: the head stays, a tail may follow the new section.
            auto head = existing->copy();
            // With an existing section 0-960 and a new one 240-480, the head becomes 0-240 and the
            // tail made below 480-960.
            head->setDuration(uint64_t(addedStart - existingStart));
            head->setFinish(sectionFinishAfter(head->start(), PLDuration(head->duration())));
            result.append(head);
            place();
            if (addedEnd < existingEnd) {
                result.append(frontCutAt(*existing, addedEnd));
                return finishWith(index + 1);
            }
            continue;
        }
        if (addedEnd <= existingStart) {
            place();
            return finishWith(index);
        }
        // Leaving the covered section out of the result is what removes it; the loop goes on, as
        // the new one may reach into the next.
        if (addedEnd >= existingEnd) {
            place();
            continue;
        }
        place();
        result.append(frontCutAt(*existing, addedEnd));
        return finishWith(index + 1);
    }
    // The loop runs out when the new section reaches to or past the end of the row, so nothing is
    // left to append behind it.
    place();
    m_taskSections = result;
}

// Walks the row by offset and lays sections end to end. Work at 0-480 and 960-1440 gets a split of
// 480 minutes at offset 480 between them. Adjacent sections of the same kind become one.
void PLTask::fillHolesWithSplitsAndNormalizeSections()
{
    const PLDateTime taskStart = start();
    const PLDateTime taskFinish = finish();
    if (m_taskSections.isEmpty())
        return;
    if (m_taskSections.size() == 1 && m_taskSections.first()->start() == taskStart
        && m_taskSections.first()->finish() == taskFinish)
        return;

    // Merging only lengthens a section, so its finish is stale until this runs, when the next
    // section begins or after the loop.
    auto refinish = [this](PLTaskSection& section) {
        section.setFinish(sectionFinishAfter(section.start(), PLDuration(section.duration())));
    };
    QList<SectionPtr> row;
    row.reserve(m_taskSections.size() * 2);
    SectionPtr current;
    PLDuration position = 0;
    for (const SectionPtr& section : std::as_const(m_taskSections)) {
        const PLDuration offset = PLDuration(section->offset());
        if (offset > position) {
            const PLDuration gap = offset - position;
            // A hole behind a split belongs to that split, so it grows instead of getting a second
            // split as neighbour.
            if (current && current->isSplit()) {
                current->setDuration(current->duration() + uint64_t(gap));
                refinish(*current);
            } else {
                if (current)
                    refinish(*current);
                const PLDateTime splitStart = sectionStartAtOffset(position);
                current = makeSection(position, gap, splitStart, sectionFinishAfter(splitStart, gap), true);
                row.append(current);
            }
            position = offset;
        }
        if (!current) {
            // Copied because later merges change its duration, and the object in the old row must
            // not change with it.
            current = section->copy();
            current->setOffset(uint64_t(position));
            row.append(current);
        } else if (section->isSplit() == current->isSplit()) {
            current->setDuration(current->duration() + section->duration());
        } else {
            refinish(*current);
            current = section->copy();
            current->setOffset(uint64_t(position));
            row.append(current);
        }
        position = saturatingAdd(position, PLDuration(section->duration()));
    }

    PLTaskSection& last = *row.last();
    // While progress is short of the duration, the last finish follows from its length. Once the
    // actual duration reaches it, the section is stretched or cut to the task's finish instead,
    // and no tail is added below.
    if (m_actualDuration < duration()) {
        refinish(last);
    } else {
        last.setFinish(taskFinish);
        last.setDuration(uint64_t(sectionDurationBetween(last.start(), taskFinish)));
    }
    if (last.finish() < taskFinish) {
        // Working time left up to the finish is a gap at the end.
        const PLDateTime tailStart = sectionStartAtOffset(sectionEnd(last));
        const PLDuration tailDuration = sectionDurationBetween(tailStart, taskFinish);
        if (last.isSplit()) {
            last.setDuration(last.duration() + uint64_t(tailDuration));
            last.setFinish(taskFinish);
        } else if (tailDuration != 0) {
            row.append(makeSection(position, tailDuration, tailStart, taskFinish, true));
        } else {
            // No working time lies between the two dates, so only the date moves and no empty
            // split is added.
            last.setFinish(taskFinish);
        }
    }
    row.first()->setStart(taskStart);
    m_taskSections = row;
}

// Keeps offsets and durations and derives the dates again, with the first start and last finish
// pinned to the task's own. The row must already be built.
void PLTask::updateSectionDates()
{
    const PLDateTime taskFinish = finish();
    // Actual duration not yet used up, handed out from left to right. With work 480, split 240,
    // work 480 and 600 done, the first section uses 480, the split is passed, and the last is
    // complete through 120 minutes after its start.
    PLDuration toPlace = m_actualDuration;
    for (qsizetype index = 0; index < m_taskSections.size(); ++index) {
        PLTaskSection& section = *m_taskSections[index];
        const bool last = index == m_taskSections.size() - 1;
        section.setStart(index == 0 ? start() : sectionStartAtOffset(PLDuration(section.offset())));
        section.setFinish(last ? taskFinish : sectionFinishAfter(section.start(), PLDuration(section.duration())));
        // No work is done in a split: progress runs through it without being used up.
        if (section.isSplit()) {
            section.setActualDuration(0);
            // Progress that ends exactly where the split begins leaves nothing to place, so the
            // split gets no complete-through date.
            section.setCompleteThrough(toPlace > 0 ? section.finish() : PLNoDate);
            continue;
        }
        const PLDuration sectionDuration = PLDuration(section.duration());
        if (toPlace >= sectionDuration) {
            section.setActualDuration(uint64_t(toPlace));
            toPlace -= sectionDuration;
            section.setCompleteThrough(section.finish());
        } else if (toPlace > 0) {
            section.setActualDuration(uint64_t(toPlace));
            section.setCompleteThrough(sectionFinishAfter(section.start(), toPlace));
            toPlace = 0;
        } else {
            section.setActualDuration(0);
            section.setCompleteThrough(PLNoDate);
        }
    }
}

void PLTask::addMppTimephasedWork(const QList<PLMppTimephasedWorkDataItem>& items)
{
    m_hadMppTimephasedWork = true;
    PLTimephasedData& data = *m_timephasedData;
    data.addMppTimephasedWork(items);
    // The distribution is the source here: its values must be read before the milestone branch
    // below empties it.
    m_start = data.start();
    m_finish = data.finish();
    m_completeThrough = data.completeThrough();
    m_duration = data.duration();
    m_actualDuration = data.actualDuration();
    m_splitDuration = data.splitDuration();
    m_work = truncatedWorkMinutes(data.work());
    m_actualWork = truncatedWorkMinutes(data.actualWork());
    // Costs are cleared before calculateFixedCosts, so that amounts from before the import do not
    // stay in them.
    PLTaskPropagation::resetCosts(*this);
    if (m_duration != 0) {
        calculateProgress();
        calculateFixedCosts();
        rebuildSections();
        return;
    }
    // Work without any duration turns the task into a milestone: its finish falls on its start,
    // and distribution and sections are emptied.
    m_finish = m_start;
    data.removeAllItems();
    m_taskSections.clear();
    m_milestone = true;
    clearCalcValues();
}
