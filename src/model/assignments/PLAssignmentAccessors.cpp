// The assignment's derived values, the values it keeps in its task, resource and baseline 0, its earned
// value up to the status date, and its indicators and findings for the project's lists.

#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "foundation/PLLocalizedNames.h"
#include "foundation/PLTimescale.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLEntryStateInfoData.h"
#include "model/entries/PLWorkArithmetic.h"
#include "model/project/PLProject.h"
#include "model/project/PLProjectStateEntry.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"

#include <algorithm>
#include <cmath>

namespace {

/// A difference of dates in which every whole calendar day counts as one working day of the project.
PLDuration workingDayVariance(PLDateTime date, PLDateTime baseDate, bool elapsed, const PLProject* project)
{
    // Without both dates there is nothing to compare, so the variance is 0, the same answer as for
    // an assignment exactly on plan.
    if (baseDate == PLNoDate || date == PLNoDate)
        return 0;
    const PLDuration difference = date - baseDate;
    if (elapsed)
        return difference;
    const int64_t minutesPerDay = project ? project->minutesPerDay() : 480;
    // Each whole calendar day in the difference is swapped for a working day, and the rest of less
    // than a day is kept in full. With 480 minutes per day, 2 days and 1 hour (2940) become 2940 -
    // 960 * 2 = 1020, which is 2 * 480 + 60. The division cuts toward zero, so an early date gives
    // the same amount with a minus sign.
    return difference + (minutesPerDay - PLMinutesPerDay) * (difference / PLMinutesPerDay);
}

} // namespace

// The id is looked up from the assignment's place in the project at each call and isn't stored, so
// it can change when the project's assignments do.
uint64_t PLAssignment::assignmentId() const
{
    const PLProject* owner = project();
    return owner ? owner->indexOfAssignment(this) : 0;
}

// The type belongs to the task: setting it here changes it for the task as a whole, and without a
// task the call has no effect.
void PLAssignment::setTaskType(PLTaskType type)
{
    if (m_task)
        m_task->setTaskType(type);
}

void PLAssignment::setDurationEnumerated(bool enumerated)
{
    if (m_task)
        m_task->setDurationEnumerated(enumerated);
}

void PLAssignment::setDelay(PLDuration delay)
{
    m_delay = delay;
    // The assignment's own start stays where it is. The task start kept here is found by counting
    // the delay back from it, so m_start must be set before the delay.
    m_taskStart = startForDate(m_start, -delay);
}

QString PLAssignment::caption() const
{
    // Both names go into one arg() call, which fills the two places together; a name that itself
    // contains "%2" is therefore not replaced again, as it would be with chained calls.
    return QStringLiteral("%1 -> %2")
        .arg(m_task ? m_task->name() : QString(), m_resource ? m_resource->name() : QString());
}

// Names the resource with the amount that matters for its type: the cost for a cost resource, the
// units for the others. Without a resource the text is empty.
QString PLAssignment::description() const
{
    if (!m_resource)
        return QString();
    const QString name = m_resource->name();
    switch (m_resource->type()) {
    case PLResourceType::Cost: {
        const PLProject* owner = project();
        const QString cost
            = owner ? owner->sharedCurrencyFormatter().stringFromNumber(m_cost) : QString::number(m_cost);
        return QStringLiteral("%1 (%2)").arg(name, cost);
    }
    case PLResourceType::Work:
        // Full units of 1.0 are the normal case and are left out. The comparison is made in whole
        // percent, so 0.996 (99.6, rounded to 100) also shows the name alone.
        if (std::round(m_units * 100.0) == 100.0)
            return name;
        return QStringLiteral("%1 (%2)").arg(name, unitString());
    case PLResourceType::Material:
        return QStringLiteral("%1 (%2)").arg(name, unitString());
    }
    return name;
}

double PLAssignment::costPerUse() const
{
    return m_resource ? m_resource->costPerUse() : 0.0;
}

PLWorkContour PLAssignment::workContour() const
{
    // Without timephased data the work counts as evenly spread, and the setter below has nowhere
    // to keep another contour.
    return m_timephasedData ? m_timephasedData->workContour() : PLWorkContour::Flat;
}

void PLAssignment::setWorkContour(PLWorkContour contour)
{
    if (m_timephasedData)
        m_timephasedData->setWorkContour(contour);
}

// For a material, this is the work per minute of m_taskDuration, which calculateTaskDuration()
// must have set: work of 960 over 480 minutes gives 2.0. Other resource types answer their plain
// units.
double PLAssignment::derivedUnits() const
{
    if (resourceType() != PLResourceType::Material)
        return m_units;
    // A task without duration gives no finite rate: the answer is 0 rather than an infinity.
    return m_taskDuration == 0 ? 0.0 : m_work / double(m_taskDuration);
}

double PLAssignment::overtimeWorkRatio() const
{
    // Written as a negated comparison so that a NaN also ends here with 0.
    if (!(m_overtimeWork > 0))
        return 0;
    const double regular = regularWork();
    // This is overtime relative to regular work, not to the total: 60 minutes beside 480 regular
    // ones give 0.125. Without regular work the divisor counts as 1.
    return regular > 0 ? m_overtimeWork / regular : m_overtimeWork;
}

void PLAssignment::setUnitString(const QString& text)
{
    if (text.isEmpty())
        return;
    // The parser gets the present accrual and may replace it through the pointer, since the text
    // can carry a period as well as a number. It is compared with the member afterwards.
    int32_t accrual = m_unitAccrual;
    const PLResourceType type = m_resource ? m_resource->type() : PLResourceType::Work;
    const QString label = m_resource ? m_resource->materialLabel() : QString();
    const double units = unitFromStringValue(text, &accrual, type, label);
    if (units != m_units) {
        // The former units are kept only when the value really changes, so entering the same text
        // again doesn't overwrite m_oldUnits with the current units.
        m_oldUnits = m_units;
        m_units = units;
    }
    if (accrual != m_unitAccrual)
        m_unitAccrual = accrual;
}

QString PLAssignment::workText(double work) const
{
    // Without a resource the work is formatted as a material with an empty label, whereas
    // setUnitString() falls back to the work type.
    return workStringValue(work, project(), m_resource ? m_resource->type() : PLResourceType::Material,
        m_resource ? m_resource->materialLabel() : QString());
}

QString PLAssignment::workString() const
{
    return workText(m_work);
}

QString PLAssignment::overtimeWorkString() const
{
    // Overtime is shown for work resources only; the others get an empty text rather than a zero
    // amount.
    if (!m_resource || m_resource->type() != PLResourceType::Work)
        return QString();
    return workText(m_overtimeWork);
}

// Baseline 0

PLBaseline* PLAssignment::baselineZero() const
{
    // The getters below all read through this pointer and answer PLNoDate or 0 when it is null.
    // The setters use baselineAtIndex(0) instead and drop the value if that gives nothing.
    return madeBaselineAtIndex(0);
}

PLDateTime PLAssignment::baseStart() const
{
    const PLBaseline* baseline = baselineZero();
    return baseline ? baseline->start() : PLNoDate;
}

void PLAssignment::setBaseStart(PLDateTime date)
{
    if (const auto baseline = baselineAtIndex(0))
        baseline->setStart(date);
}

PLDateTime PLAssignment::baseFinish() const
{
    const PLBaseline* baseline = baselineZero();
    return baseline ? baseline->finish() : PLNoDate;
}

void PLAssignment::setBaseFinish(PLDateTime date)
{
    if (const auto baseline = baselineAtIndex(0))
        baseline->setFinish(date);
}

double PLAssignment::baseWork() const
{
    const PLBaseline* baseline = baselineZero();
    return baseline ? baseline->baselineWork() : 0.0;
}

void PLAssignment::setBaseWork(double work)
{
    if (const auto baseline = baselineAtIndex(0))
        baseline->setBaselineWork(work);
}

double PLAssignment::baseWorkBudget() const
{
    const PLBaseline* baseline = baselineZero();
    return baseline ? baseline->workBudget() : 0.0;
}

void PLAssignment::setBaseWorkBudget(double budget)
{
    if (const auto baseline = baselineAtIndex(0))
        baseline->setWorkBudget(budget);
}

double PLAssignment::baseCost() const
{
    const PLBaseline* baseline = baselineZero();
    return baseline ? baseline->cost() : 0.0;
}

void PLAssignment::setBaseCost(double cost)
{
    if (const auto baseline = baselineAtIndex(0))
        baseline->setCost(cost);
}

double PLAssignment::baseCostBudget() const
{
    const PLBaseline* baseline = baselineZero();
    return baseline ? baseline->costBudget() : 0.0;
}

void PLAssignment::setBaseCostBudget(double budget)
{
    if (const auto baseline = baselineAtIndex(0))
        baseline->setCostBudget(budget);
}

// Positive when the assignment starts later than its baseline, negative when earlier. An
// enumerated duration counts as elapsed time, so its days aren't converted to working days.
PLDuration PLAssignment::startVariance() const
{
    return workingDayVariance(m_start, baseStart(), durationEnumerated(), project());
}

PLDuration PLAssignment::finishVariance() const
{
    return workingDayVariance(m_finish, baseFinish(), durationEnumerated(), project());
}

// Dates record

void PLAssignment::getDates(PLDateData* dates) const
{
    if (!dates)
        return;
    dates->start = m_start;
    dates->finish = m_finish;
    dates->duration = m_duration;
    dates->constraintType = m_task ? m_task->constraintType() : PLConstraintType::AsSoonAsPossible;
    dates->constraintDate = m_task ? m_task->constraintDate() : PLNoDate;
    // The early and late dates are cleared explicitly, so a record that is used again can't carry
    // those of another entry.
    dates->earlyStart = PLNoDate;
    dates->lateStart = PLNoDate;
    dates->earlyFinish = PLNoDate;
    dates->lateFinish = PLNoDate;
    dates->durationEnumerated = durationEnumerated();
}

void PLAssignment::setDates(const PLDateData& dates)
{
    setStart(dates.start);
    setFinish(dates.finish);
    setDuration(dates.duration);
    // Duration times units gives the regular work only, so the overtime is added on top: 960
    // minutes at 0.5 units with 60 minutes of overtime give 540. The constraint and the early and
    // late dates in the record are not taken over.
    setWork(double(dates.duration) * m_units + m_overtimeWork);
}

// Earned value

void PLAssignment::calculateEVValues()
{
    // All three values are cleared first, so that each early return below leaves zeros and not the
    // results of an earlier status date.
    setAcwp(0);
    setBcwp(0);
    setBcws(0);
    const PLProject* owner = project();
    if (!owner)
        return;
    const PLDateTime statusDate = owner->effectiveStatusDate();
    const PLDateTime start = m_start;
    // An assignment that starts on or after the status date has neither spent nor earned anything
    // yet.
    if (start == PLNoDate || !(start < statusDate))
        return;
    setAcwp(usageDetailValuesFromDate(start, statusDate, PLTimelineUnitType::Day).actualCost);

    PLBaseline* baseline = baselineZero();
    if (baseline && !baseline->isEmpty()) {
        // The range begins at the earlier of the planned and the current start, so planned cost
        // isn't cut off when the assignment began later than planned.
        const PLDateTime baseStart = std::min(baseline->start(), start);
        if (m_percentWorkComplete > 0 && baseline->start() < statusDate) {
            if (m_percentWorkComplete >= 100) {
                // Done: earned is what was planned by the status date, the same sum as BCWS below.
                setBcwp(baseUsageDetailValuesFromDate(baseStart, statusDate, PLTimelineUnitType::Day).cost);
                setBcws(bcwp());
            } else {
                // The planned cost of as much working time as was done, counted from the baseline start.
                const PLDuration done
                    = statusDate < m_completeThrough ? calendarDuration(start, statusDate, 0) : m_actualDuration;
                // An assignment's baseline keeps no duration of its own when saved; without one it would
                // answer no cost for any range, and the work done would earn nothing.
                baseline->fillMissingDuration();
                // The work done is laid out from the baseline's start: the calendar turns start
                // and duration into a finish, and the baseline's cost up to that finish is what
                // was earned. Without a calendar, BCWP stays 0.
                PLCalendar* calendar = baseline->calcCalendar();
                PLDateData dates;
                dates.start = baseline->start();
                dates.duration = done;
                dates.durationEnumerated = durationEnumerated();
                if (calendar) {
                    calendar->calculateFinish(dates);
                    setBcwp(baseline->costFromDate(dates.start, dates.finish, calendar));
                }
            }
        }
        // The second condition leaves out exactly the finished case above, which has already set
        // BCWS. A finished assignment whose baseline starts on or after the status date still gets
        // its value here.
        if (baseStart < statusDate && !(m_percentWorkComplete >= 100 && baseline->start() < statusDate))
            setBcws(baseUsageDetailValuesFromDate(baseStart, statusDate, PLTimelineUnitType::Day).cost);
    }
    if (m_resource) {
        // The resource's sums are added to, not replaced. They must be reset before a pass over
        // the assignments, and a second call for the same assignment would count it twice.
        m_resource->setAcwp(m_resource->acwp() + acwp());
        m_resource->setBcwp(m_resource->bcwp() + bcwp());
    }
}

// Earned divided by actual cost, rounded to two decimals: 500 earned for 600 spent gives 0.83. No
// actual cost gives 0, which eac() then has to treat separately.
double PLAssignment::cpi() const
{
    return acwp() == 0 ? 0.0 : roundedToCents(bcwp() / acwp());
}

double PLAssignment::spi() const
{
    return bcws() == 0 ? 0.0 : roundedToCents(bcwp() / bcws());
}

double PLAssignment::cvPercent() const
{
    if (m_percentWorkComplete == 0)
        return 0;
    // With nothing earned the base is 1, so the result is 1 - ACWP and there is no division by
    // zero. Otherwise it is a fraction, not a number up to 100: 500 earned for 600 spent gives
    // -0.2.
    const double base = bcwp() == 0 ? 1.0 : bcwp();
    return roundedToCents((base - acwp()) / base);
}

double PLAssignment::svPercent() const
{
    return bcws() == 0 ? 0.0 : roundedToCents(sv() / bcws());
}

double PLAssignment::eac() const
{
    const PLProject* owner = project();
    // Work planned wholly after the status date has no performance to project from, so its current
    // cost stands as the estimate.
    if (owner && m_start > owner->effectiveStatusDate())
        return m_cost;
    const double budgetAtCompletion = baseCost();
    if (m_actualDuration == 0 && m_actualWork == 0)
        return budgetAtCompletion;
    // An index of 0 means that nothing was spent or earned so far; it counts as 1 to keep the
    // division valid.
    const double index = cpi() == 0 ? 1.0 : cpi();
    return roundedToCents((budgetAtCompletion - bcwp() + acwp()) / index);
}

double PLAssignment::tcpi() const
{
    const double budgetAtCompletion = baseCost();
    // Both differences are rounded before the test for 0, so a tiny floating-point remainder can't
    // act as a divisor and yield a huge index.
    const double remainingEarned = roundedToCents(budgetAtCompletion - bcwp());
    const double remainingBudget = roundedToCents(budgetAtCompletion - acwp());
    return remainingBudget == 0 ? 0.0 : roundedToCents(remainingEarned / remainingBudget);
}

// Indicators and project state

QList<std::shared_ptr<PLEntryStateInfoData>> PLAssignment::entryStateInfos() const
{
    QList<std::shared_ptr<PLEntryStateInfoData>> infos;
    // The checks below append in a fixed order, which is the order of the returned list. Several
    // of them can apply to one assignment.
    const auto add = [&infos](int32_t type, const char* key) {
        auto info = std::make_shared<PLEntryStateInfoData>();
        info->setType(type);
        info->setInfoString(localizedString(QLatin1String(key)));
        infos.append(info);
    };
    if (m_hadCalendarError)
        add(PLEntryStateInfoData::Error, "PLAssignmentCalendarError");
    // Overallocation is no longer reported once the work is complete; updateProjectState() uses
    // the same limit, and the two should stay alike.
    if (m_overAllocated && m_percentWorkComplete <= 99)
        add(PLEntryStateInfoData::Warning, "PLAssignmentOverAllocatedMessage");
    if (m_timephasedData && m_timephasedData->workContour() == PLWorkContour::Custom)
        add(PLEntryStateInfoData::CustomWorkingTime, "PLAssignmentCustomWorkingTimeMessage");
    if (m_percentWorkComplete == 100)
        add(PLEntryStateInfoData::CheckMark, "PLAssignmentCompleteMessage");
    if (!notes().isEmpty())
        add(PLEntryStateInfoData::Notes, "PLAssignmentHasNoteMessage");
    const PLProject* owner = project();
    // The style is looked up for the view the project currently shows, so the same assignment can
    // give a different list after a change of view.
    if (owner && !customStyleNameForView(owner->currentViewName()).isEmpty())
        add(PLEntryStateInfoData::CustomStyle, "PLEntryCustomStyleMessage");
    return infos;
}

void PLAssignment::updateProjectState()
{
    PLProject* owner = project();
    if (!owner)
        return;
    // The project's entries take a shared pointer to this assignment. If no shared pointer owns
    // it, lock() gives null and nothing is reported.
    const std::shared_ptr<PLEntry> self = weak_from_this().lock();
    if (!self)
        return;
    const auto entry = [&self](const char* key) {
        return std::make_shared<PLProjectStateEntry>(self, localizedString(QLatin1String(key)));
    };
    // Findings are only appended. The project's lists must be emptied before a new pass, or the
    // same finding appears again.
    if (m_hadCalendarError)
        owner->errors().append(entry("PLAssignmentCalendarError"));
    if (m_overAllocated && m_percentWorkComplete <= 99)
        owner->warnings().append(entry("PLAssignmentOverAllocatedMessage"));
    if (m_task && m_start < m_task->start())
        owner->errors().append(entry("PLAssignmentStartBeforeTaskStartMessage"));
}
