// The assignment in the keyed archive of the native project file.

#include "foundation/PLArchiveDecodingContext.h"
#include "foundation/PLArchiveEncodingContext.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "foundation/PLDurationFormat.h"
#include "foundation/PLImage.h"
#include "foundation/PLStringExtensions.h"
#include "model/archive/PLEntryArchive.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLScopedSwitches.h"

#include <cmath>
#include <limits>

namespace {

// Loading branches on this number: up to 32 takes initPre3AssignmentWithCoder(), and 33 has its
// splits converted at the end of initWithCoder().
constexpr int64_t AssignmentSaveVersion = 34;
/// A cost resource calculates with these fixed units.
constexpr double CostResourceUnits = 0.006;

// Compares exactly, without a tolerance. A NaN or infinity on either side counts as a difference,
// even two equal infinities, so that settleOnTaskAfterLoad() discards a distribution with such
// totals.
bool differs(double left, double right)
{
    return !std::isfinite(left) || !std::isfinite(right) || left != right;
}

/// The archived distribution, adopted by the assignment that decodes it; without one, the assignment's own
/// distribution takes the archived contour.
void decodeDistribution(
    PLArchiveReader& coder, PLAssignment& owner, std::shared_ptr<PLTimephasedData>& distribution, PLWorkContour contour)
{
    // An archived distribution wins, and the contour argument is then ignored.
    if (auto archived
        = codingObject<PLTimephasedData>(coder.decodeObject(QStringLiteral("PLAssignmentTimephasedData")))) {
        distribution = std::move(archived);
        distribution->adoptAfterDecoding(&owner);
        return;
    }
    distribution->setParent(&owner);
    if (contour != PLWorkContour::Flat)
        distribution->setWorkContour(contour);
}

} // namespace

void PLAssignment::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLAssignment>(className());
}

// The key strings are the file format: the decoding methods below look the values up by the same
// spelling, PLAssignmentCompleteTrought included, so a key changed on one side alone loses its
// value.
void PLAssignment::encodeWithCoder(PLArchiveWriter& coder) const
{
    encodeEntryIdentity(*this, coder, className(), AssignmentSaveVersion);
    // initWithCoder() refuses an assignment when either of these two links does not decode.
    coder.encodeConditionalObject(unownedCodingPointer(m_task), QStringLiteral("PLAssignmentTaskGuid"));
    coder.encodeConditionalObject(unownedCodingPointer(m_resource), QStringLiteral("PLAssignmentResourceGuid"));
    coder.encodeObject(notes(), QStringLiteral("PLAssignmentNotes"));
    coder.encodeObject(image(), QStringLiteral("PLAssignmentImage"));
    coder.encodeObject(m_tags, QStringLiteral("PLAssignmentTags"));
    // Equal calculation calendars of a project are written once; readers share the one they decode.
    PLArchiveEncodingContext* context = PLArchiveEncodingContext::fromCoder(coder);
    // Without an encoding context the assignment's own calendar is written.
    coder.encodeObject(context ? context->sharedCalcCalendar(m_calcCalendar) : m_calcCalendar,
        QStringLiteral("AssignmentCalcCalendar"));
    coder.encodeObject(m_timephasedData, QStringLiteral("PLAssignmentTimephasedData"));
    encodeBaselines(*this, coder, QStringLiteral("PLAssignmentBaselines"));
    encodeEntryDictionaries(*this, coder, className(), true);
    coder.encodeInt64(m_taskStart, QStringLiteral("PLAssignmentTaskStart"));
    coder.encodeInt64(m_start, QStringLiteral("PLAssignmentStart"));
    coder.encodeInt64(m_actualStart, QStringLiteral("PLAssignmentActualStart"));
    coder.encodeInt64(m_finish, QStringLiteral("PLAssignmentFinish"));
    coder.encodeInt64(m_actualFinish, QStringLiteral("PLAssignmentActualFinish"));
    coder.encodeInt64(m_completeThrough, QStringLiteral("PLAssignmentCompleteTrought"));
    coder.encodeInt64(m_resume, QStringLiteral("PLAssignmentResume"));
    coder.encodeInteger(m_delay, QStringLiteral("PLAssignmentDelay"));
    coder.encodeInteger(m_levelingDelay, QStringLiteral("PLAssignmentLevelingDelay"));
    coder.encodeInteger(m_duration, QStringLiteral("PLAssignmentDuration"));
    coder.encodeInteger(m_actualDuration, QStringLiteral("PLAssignmentActualDuration"));
    coder.encodeInteger(m_splitDuration, QStringLiteral("PLAssignmentSplitDuration"));
    coder.encodeInteger(m_taskDuration, QStringLiteral("PLAssignmentTaskDuration"));
    coder.encodeInteger(storedValue(m_levelingDelayFormat), QStringLiteral("PLAssignmentLevelingDelayFormat"));
    coder.encodeInteger(m_percentWorkComplete, QStringLiteral("PLAssignmentPercentWorkComplete"));
    encodeWorkTotals(coder, className(), { m_work, m_actualWork, m_overtimeWork, m_actualOvertimeWork });
    coder.encodeDouble(m_cost, QStringLiteral("PLAssignmentCost"));
    coder.encodeDouble(m_actualCost, QStringLiteral("PLAssignmentActualCost"));
    coder.encodeDouble(m_remainingCost, QStringLiteral("PLAssignmentRemainingCost"));
    coder.encodeDouble(m_overtimeCost, QStringLiteral("PLAssignmentOvertimeCost"));
    coder.encodeDouble(m_actualOvertimeCost, QStringLiteral("PLAssignmentActualOvertimeCost"));
    coder.encodeDouble(m_remainingOvertimeCost, QStringLiteral("PLAssignmentRemainingOvertimeCost"));
    coder.encodeInteger(int64_t(m_costRateTable), QStringLiteral("PLAssignmentCostRateTable"));
    // The calculated units are stored under the name of peak units, and initWithCoder() reads them
    // back from there.
    coder.encodeDouble(m_calcUnits, QStringLiteral("PLAssignmentPeakUnits"));
    coder.encodeDouble(m_units, QStringLiteral("PLAssignmentUnits"));
    coder.encodeInteger(m_unitAccrual, QStringLiteral("PLAssignmentUnitAccrual"));
    // Written beside the distribution for readers that find none; decodeDistribution() applies it
    // only in that case.
    coder.encodeInteger(storedValue(m_timephasedData->workContour()), QStringLiteral("PLAssignmentWorkContour"));
    coder.encodeDouble(m_workBudget, QStringLiteral("PLAssignmentWorkBudget"));
    coder.encodeDouble(m_costBudget, QStringLiteral("PLAssignmentCostBudget"));
    coder.encodeBool(m_overAllocated, QStringLiteral("PLAssignmentOverAllocated"));
    coder.encodeBool(m_confirmed, QStringLiteral("PLAssignmentConfirmed"));
    coder.encodeBool(m_responsePending, QStringLiteral("PLAssignmentResponsePending"));
    coder.encodeBool(m_updateNeeded, QStringLiteral("PLAssignmentUpdatesNeeded"));
    coder.encodeBool(m_hadCalendarError, QStringLiteral("PLAssignmentHadCalendarError"));
    coder.encodeBool(m_haveCustomFinish, QStringLiteral("PLAssignmentHaveCustomFinish"));
}

// Loads in stages that build on each other: the fields and dates, then the distribution, then the
// agreement with the task, then the move of a template's dates, and last the links from task and
// resource. Answers false when the task or the resource is missing; the current format then adds
// the assignment to neither.
bool PLAssignment::initWithCoder(PLArchiveReader& coder)
{
    PLArchiveDecodingContext* context = PLArchiveDecodingContext::fromCoder(coder);
    PLProject* owner = context ? context->project() : nullptr;
    const bool isTemplate = context && context->isTemplate();
    const int64_t offset = context ? context->offset() : 0;
    const PLDateTime oldStart = context ? context->oldStart() : PLNoDate;
    // Stays in force while the fields are filled. The path for early versions runs entirely inside
    // it; the current one ends it with restore() before linking.
    PLQuietScope quiet(*this, PLSwitchesOnAtEnd {});
    const int64_t version = coder.decodeInteger(QStringLiteral("PLAssignmentSaveVersion"));
    setProject(owner);
    setUid(owner ? int64_t(owner->newAssignmentUID()) : 0);
    if (version <= 32)
        return initPre3AssignmentWithCoder(coder);

    decodeEntryIdentity(*this, coder, QStringLiteral("PLAssignmentGuid"), isTemplate);
    decodeArchivedFields(coder, PLArchivedNumbers::Current);
    setNotes(decodeNotes(coder, QStringLiteral("PLAssignmentNotes")));
    setImage(codingObject<PLImage>(coder.decodeObject(QStringLiteral("PLAssignmentImage"))));
    m_tags = decodeStringList(coder, QStringLiteral("PLAssignmentTags"));
    m_calcCalendar = codingObject<PLCalendar>(coder.decodeObject(QStringLiteral("AssignmentCalcCalendar")));
    // The date calculations below are skipped while there is no calendar, so one is sought before
    // them.
    if (!m_calcCalendar)
        applyCalendarRule();
    // A project made from a template does not take over the template's baselines.
    if (isTemplate)
        resetBaselines();
    else
        decodeBaselines(coder, QStringLiteral("PLAssignmentBaselines"), *this);

    decodeEntryDictionaries(*this, coder, className(), true);

    decodeArchivedDates(coder, PLArchivedNumbers::Current);
    // These two dates, like the leveling delay and task duration below, are read here and not in
    // the shared helpers, because the early path does not read them from its archive.
    decodeDates(coder, { { "PLAssignmentTaskStart", &m_taskStart }, { "PLAssignmentResume", &m_resume } });
    decodeDurations(coder, PLArchivedNumbers::Current,
        { { "PLAssignmentLevelingDelay", &m_levelingDelay }, { "PLAssignmentTaskDuration", &m_taskDuration } });
    const int64_t delayFormat = coder.decodeInteger(QStringLiteral("PLAssignmentLevelingDelayFormat"));
    m_levelingDelayFormat = durationFormatFromStored(delayFormat, PLDurationFormat::ElapsedDays);
    const int64_t rateTable = coder.decodeInteger(QStringLiteral("PLAssignmentCostRateTable"));
    // Checked while still signed: -1 cast to uint64_t would become a huge table index. Anything
    // out of range selects table 0.
    m_costRateTable = rateTable >= 0 && rateTable < PLResource::NumberOfCostRateTables ? uint64_t(rateTable) : 0;
    m_calcUnits = nonNegativeOrZero(coder.decodeDouble(QStringLiteral("PLAssignmentPeakUnits")));
    m_units = nonNegativeOrZero(coder.decodeDouble(QStringLiteral("PLAssignmentUnits")));
    const PLWorkContour contour = enumFromStored(
        decodeWholeNumber(coder, QStringLiteral("PLAssignmentWorkContour"), PLArchivedNumbers::Current),
        PLWorkContour::Flat);
    // Budgets may be negative, unlike the units above; only non-finite values become 0.
    m_workBudget = finiteOrZero(coder.decodeDouble(QStringLiteral("PLAssignmentWorkBudget")));
    m_costBudget = finiteOrZero(coder.decodeDouble(QStringLiteral("PLAssignmentCostBudget")));
    m_hadCalendarError = coder.decodeBool(QStringLiteral("PLAssignmentHadCalendarError"));

    // The largest int64 is no usable finish, so the finish is worked out again from the start, the
    // duration and the splits.
    if (m_finish == std::numeric_limits<int64_t>::max() && m_calcCalendar)
        m_finish = calendarFinish(m_start, m_duration, m_splitDuration);

    // Has to precede the settling, which compares the distribution's work and duration with the
    // assignment's and empties it when they disagree.
    decodeDistribution(coder, *this, m_timephasedData, contour);
    settleOnTaskAfterLoad();

    const bool elapsed = durationEnumerated();
    // Moves an assignment that had already started in the template. Its distance from the old
    // project start is measured in calendar time and applied to the new start: 480 working minutes
    // after the old start become 480 working minutes after the new one.
    if (isTemplate && m_actualStart != PLNoDate && offset > 0 && m_calcCalendar && owner) {
        const PLDuration fromStart = calendarDuration(oldStart, m_actualStart, 0);
        m_actualStart = m_calcCalendar->startForDate(owner->startDate(), fromStart, m_duration == 0, elapsed);
        m_start = m_actualStart;
        m_finish = calendarFinish(m_start, m_duration, m_splitDuration);
        // Follows the new finish only if the assignment was finished; otherwise it stays without a
        // date.
        if (m_actualFinish != PLNoDate)
            m_actualFinish = m_finish;
        // The distribution is told of the move, and its own start and finish then replace the ones
        // computed above.
        m_timephasedData->entryDidChangeStart();
        m_start = m_timephasedData->start();
        m_finish = m_timephasedData->finish();
    }
    // These replace the decoded values, and are taken only now because settling and moving can
    // change the distribution.
    m_completeThrough = m_timephasedData->completeThrough();
    m_resume = m_timephasedData->resume();

    quiet.restore();
    if (!m_task || !m_resource)
        return false;
    // shared_from_this() needs an assignment that a shared_ptr already owns; otherwise it throws
    // std::bad_weak_ptr.
    const auto self = std::static_pointer_cast<PLAssignment>(shared_from_this());
    m_task->addAssignment(self);
    m_resource->addAssignment(self);
    // In effect this is version 33 alone, since older ones have returned through the early path.
    if (version <= 33 && m_splitDuration > 0)
        m_timephasedData->convertSplits();
    return true;
}

// Brings the loaded figures into line with the resource type and the task. Apart from the fixed
// units of a cost resource, nothing happens unless task, resource and calendar are all present.
// Each case that lays out new dates or a new duration also empties the distribution, which was
// made for the old ones.
void PLAssignment::settleOnTaskAfterLoad()
{
    const PLResourceType type = m_resource ? m_resource->type() : PLResourceType::Work;
    if (m_resource && type == PLResourceType::Cost) {
        m_units = CostResourceUnits;
        m_calcUnits = CostResourceUnits;
        // A cost of 500 gives a work of 3.
        m_work = m_cost * CostResourceUnits;
    }
    const bool elapsed = durationEnumerated();
    if (m_resource && m_task && m_calcCalendar) {
        // True for every type other than work, so cost resources are included despite the name.
        const bool material = type != PLResourceType::Work;
        const bool summary = m_task->summary();
        // A budget resource's assignment holds budgets, never work, over the dates it was given: Microsoft
        // Project keeps them apart from the summary's span, and so does the file.
        const bool budget = m_resource->budget();
        // On a summary task such a row takes the summary's span. A date that already equals the
        // task's is kept as it is; the others go through the calendar, the start with the
        // assignment's delay.
        if (material && summary && !budget) {
            if (m_start != m_task->start())
                m_start = m_calcCalendar->startForDate(m_task->start(), m_delay, false, elapsed);
            if (m_finish != m_task->finish())
                m_finish = m_calcCalendar->finishForDate(m_task->finish(), 0, false, elapsed);
            m_duration = calendarDuration(m_start, m_finish, m_task->splitDuration());
            m_splitDuration = m_task->splitDuration();
            m_taskStart = m_task->start();
            m_taskFinish = m_task->finish();
            m_timephasedData->removeAllItems();
        }
        // Comes before the next case, which measures the duration with this split duration.
        if (material && m_task->splitDuration() == 0)
            m_splitDuration = 0;
        // A cost resource's row, and a budget row of a summary, lasts the span between its dates. The roll-up of
        // a read lays a budget row stored at the summary's start (with no length) out to the summary's finish
        // and leaves its length at none; measured again, the row keeps its finish when the project moves.
        if (type == PLResourceType::Cost || (budget && summary)) {
            m_duration = calendarDuration(m_start, m_finish, m_splitDuration);
            m_timephasedData->removeAllItems();
        }
        // A work resource on a summary is laid out anew only when its dates differ from the
        // task's. The delay is dropped, because the row now begins with the summary.
        if (!material && summary && !budget && (m_task->start() != m_start || m_task->finish() != m_finish)) {
            m_delay = 0;
            m_start = m_calcCalendar->startForDate(m_task->start(), 0, false, elapsed);
            m_finish = m_calcCalendar->finishForDate(m_task->finish(), 0, false, elapsed);
            m_duration = calendarDuration(m_start, m_finish, m_task->splitDuration());
            // Work follows from the new span: 2400 minutes at 0.5 units are 1200 minutes of work.
            m_work = double(m_duration) * m_units;
            m_splitDuration = m_task->splitDuration();
            m_taskStart = m_task->start();
            m_taskFinish = m_task->finish();
            m_timephasedData->removeAllItems();
        }
        // Checked last, after the cases above have settled work and duration, so that a day-by-day
        // spread with other totals does not survive the load.
        if (differs(m_timephasedData->work(), m_work) || m_timephasedData->duration() != m_duration)
            m_timephasedData->removeAllItems();
    }
}

// Reads versions up to 32. PLArchivedNumbers::Early tells the shared helpers which form the
// numbers have; what these archives do not hold is set to zero or derived from the task and the
// calendar. Answers whether both task and resource were found.
bool PLAssignment::initPre3AssignmentWithCoder(PLArchiveReader& coder)
{
    decodeEarlyEntry(*this, coder, className());
    decodeArchivedFields(coder, PLArchivedNumbers::Early);
    // These versions kept units as percentages.
    m_units = nonNegativeOrZero(coder.decodeFloat(QStringLiteral("PLAssignmentUnits")) / 100.0);
    // A stored 150 has become 1.5 units, and serves as the calculated units as well.
    m_calcUnits = m_units;
    const PLWorkContour contour
        = enumFromStored(decodeWholeNumber(coder, QStringLiteral("PLAssignmentWorkContour"), PLArchivedNumbers::Early),
            PLWorkContour::Flat);
    m_workBudget = 0;
    m_costBudget = 0;
    if (coder.containsValueForKey(QStringLiteral("PLAssignmentStart"))) {
        decodeArchivedDates(coder, PLArchivedNumbers::Early);
    } else {
        // The missing start doubles as a marker: further down it makes the method lay the
        // assignment out from its task.
        m_start = m_finish = m_actualStart = m_actualFinish = m_completeThrough = PLNoDate;
        m_delay = m_duration = m_actualDuration = m_splitDuration = 0;
    }
    m_tags.clear();
    decodeEarlyBaselines(coder, className(), *this, coder.decodeInt64(QStringLiteral("PLAssignmentBaseStart")),
        coder.decodeInt64(QStringLiteral("PLAssignmentBaseFinish")));
    // This path reads no calendar from the archive, so the rule has to supply one before any dates
    // are calculated.
    applyCalendarRule();
    const auto self = std::static_pointer_cast<PLAssignment>(shared_from_this());
    if (m_task)
        m_task->addAssignment(self);
    if (m_resource)
        m_resource->addAssignment(self);
    decodeDistribution(coder, *this, m_timephasedData, contour);

    const bool taskNull = m_task && m_task->duration() == 0;
    const bool elapsed = m_task && m_task->durationEnumerated();
    // Applies when no start was archived. The start is the task's start plus the delay, and the
    // duration is measured between the dates; a task without length gives a duration of 0.
    if (m_task && m_resource && m_start == PLNoDate && m_calcCalendar) {
        m_start = m_calcCalendar->startForDate(m_task->start(), m_delay, taskNull, elapsed);
        if (!taskNull) {
            if (m_resource->type() == PLResourceType::Work)
                m_finish = m_calcCalendar->validateFinishForDate(m_task->finish(), true, taskNull, elapsed);
            m_duration = calendarDuration(m_start, m_finish, 0);
        } else {
            m_duration = 0;
        }
        // Progress and costs come after the dates and the duration have been set.
        calculateProgress();
        calculateCosts();
    } else if (m_calcCalendar && m_completeThrough != PLNoDate) {
        // With dates from the archive, work resumes at the next working time after the point it is
        // complete through.
        m_resume = m_calcCalendar->nextStartForDate(m_completeThrough);
    }
    // Fills in actual dates from recorded progress. This has to follow the layout above, which may
    // only just have set the start.
    if (m_actualStart == PLNoDate && m_actualWork > 0)
        m_actualStart = m_start;
    if (m_actualFinish == PLNoDate && m_percentWorkComplete == 100)
        m_actualFinish = m_finish;
    // Steps back from the start by the delay to find the task start: with a delay of 480, 480
    // working minutes earlier.
    if (m_calcCalendar && m_start != PLNoDate)
        m_taskStart = m_calcCalendar->startForDate(m_start, -m_delay, m_task && taskNull, m_task && elapsed);
    return m_task && m_resource;
}

// Shared by both load paths, with numbers choosing how the figures are read.
void PLAssignment::decodeArchivedFields(PLArchiveReader& coder, PLArchivedNumbers numbers)
{
    // The task and resource are kept as plain pointers, so something else has to own them while
    // the assignment lives. An object of another class becomes null, which the load methods report
    // by answering false.
    m_task = dynamic_cast<PLTask*>(codingObject(coder.decodeObject(QStringLiteral("PLAssignmentTaskGuid"))).get());
    m_resource
        = dynamic_cast<PLResource*>(codingObject(coder.decodeObject(QStringLiteral("PLAssignmentResourceGuid"))).get());
    m_percentWorkComplete
        = checkedPercent(decodeWholeNumber(coder, QStringLiteral("PLAssignmentPercentWorkComplete"), numbers));
    decodeWorkTotals(coder, className(), numbers, { &m_work, &m_actualWork, &m_overtimeWork, &m_actualOvertimeWork });
    decodeCostTotals(coder, className(), numbers, { &m_cost, &m_actualCost, &m_overtimeCost, &m_actualOvertimeCost });
    // The remaining cost may be negative, but the remaining overtime cost may not.
    m_remainingCost = finiteOrZero(decodeAmount(coder, QStringLiteral("PLAssignmentRemainingCost"), numbers));
    m_remainingOvertimeCost
        = nonNegativeOrZero(decodeAmount(coder, QStringLiteral("PLAssignmentRemainingOvertimeCost"), numbers));
    m_unitAccrual = coder.decodeInt32(QStringLiteral("PLAssignmentUnitAccrual"));
    decodeFlags(coder,
        { { "PLAssignmentOverAllocated", &m_overAllocated }, { "PLAssignmentConfirmed", &m_confirmed },
            { "PLAssignmentResponsePending", &m_responsePending }, { "PLAssignmentUpdatesNeeded", &m_updateNeeded } });
}

// Separate from the other fields because an early archive may have no dates; that path calls this
// only when the start key is present.
void PLAssignment::decodeArchivedDates(PLArchiveReader& coder, PLArchivedNumbers numbers)
{
    decodeDates(coder,
        { { "PLAssignmentStart", &m_start }, { "PLAssignmentFinish", &m_finish },
            { "PLAssignmentActualStart", &m_actualStart }, { "PLAssignmentActualFinish", &m_actualFinish },
            { "PLAssignmentCompleteTrought", &m_completeThrough } });
    m_haveCustomFinish = coder.decodeBool(QStringLiteral("PLAssignmentHaveCustomFinish"));
    m_delay = decodeWholeNumber(coder, QStringLiteral("PLAssignmentDelay"), numbers);
    decodeDurations(coder, numbers,
        { { "PLAssignmentDuration", &m_duration }, { "PLAssignmentActualDuration", &m_actualDuration },
            { "PLAssignmentSplitDuration", &m_splitDuration } });
}
