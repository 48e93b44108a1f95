/*
 * Each reaction first brings the dependent fields or the cost rate table into line and then, where
 * a recalculation is asked for, goes through recostAssignments. That passes the change to the
 * assignments, then to their tasks, and last rebuilds the totals from the assignments. The methods
 * further down read those totals: the over-allocation flag feeds the state infos and the project
 * warnings, and the start date limits bcws. Their answers are therefore as fresh as the last
 * calculation.
 */
#include "foundation/PLCalendar.h"
#include "foundation/PLLocalizedNames.h"
#include "foundation/PLPointerArray.h"
#include "foundation/PLTimescale.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLEntryStateInfoData.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/project/PLProjectStateEntry.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"

#include <algorithm>
#include <cmath>
#include <limits>

// How a resource reacts to edits of the fields its assignments depend on, its totals over the
// assignments, the undoable replacement of its calendar, its project state and its earned value.

PLRateFormat PLResource::projectStandardRateFormat() const
{
    // A resource without a project falls back to hourly rates. typeDidChange uses this format for
    // the overtime rate as well as the standard rate.
    const PLProject* owner = project();
    return owner ? rateFormatFromStored(owner->standardRateFormat()) : PLRateFormat::PerHour;
}

void PLResource::typeDidChange(bool recalculate)
{
    // Assignments are re-costed by the recalculation that follows the edit.
    (void)recalculate;
    // Every case sets both rates to zero, because an amount entered for one type has no meaning in
    // the unit of another. Material rates carry no time unit, while cost and work take the
    // project's format. Work leaves the email address, the maximum units and the calendar as they
    // are; the other two cases reset them.
    switch (m_type) {
    case PLResourceType::Material:
        m_emailAddress = QString();
        m_maxUnits = 1.0;
        m_standardRate = 0;
        m_standardRateFormat = PLRateFormat::WithoutTimeUnit;
        m_overtimeRate = 0;
        m_overtimeRateFormat = PLRateFormat::WithoutTimeUnit;
        rebuildCalendar();
        break;
    case PLResourceType::Cost:
        m_materialLabel = QString();
        m_emailAddress = QString();
        m_maxUnits = 1.0;
        m_standardRate = 0;
        m_standardRateFormat = projectStandardRateFormat();
        m_overtimeRate = 0;
        m_overtimeRateFormat = projectStandardRateFormat();
        rebuildCalendar();
        break;
    case PLResourceType::Work:
        m_materialLabel = QString();
        m_standardRate = 0;
        m_standardRateFormat = projectStandardRateFormat();
        m_overtimeRate = 0;
        m_overtimeRateFormat = projectStandardRateFormat();
        break;
    }
}

void PLResource::recostAssignments(void (PLAssignment::*reaction)())
{
    // A task with two assignments of this resource is told twice, as each assignment changed.
    PLPointerArray<PLTask> tasks(10);
    // The order matters: the assignments take in the change first, their tasks are told next, and
    // the totals come last because they are sums of the assignments' new values. An assignment
    // without a task still reacts but adds nothing to the list.
    for (const auto& assignment : std::as_const(m_assignments)) {
        (assignment.get()->*reaction)();
        if (PLTask* task = assignment->task())
            tasks.addObject(task);
    }
    tasks.makeObjectsPerformSelector(&PLTask::assignmentsDidChange, false);
    calculateCostsAndWorkValues();
}

void PLResource::maxUnitsDidChange(bool recalculate)
{
    if (recalculate)
        recostAssignments(&PLAssignment::resourceMaxUnitsDidChange);
}

void PLResource::calendarDidChange(bool recalculate)
{
    if (recalculate)
        recostAssignments(&PLAssignment::resourceCalendarDidChange);
}

void PLResource::costValueDidChange(bool recalculate)
{
    // Runs even when no recalculation is asked for, and before any recalculation, so that the
    // assignments react to a table that is already up to date.
    updateCostRateTable();
    if (recalculate)
        recostAssignments(&PLAssignment::resourceCostsDidChange);
}

void PLResource::costAccrualDidChange(bool recalculate)
{
    costValueDidChange(recalculate);
}

void PLResource::standardRateDidChange(bool recalculate)
{
    costValueDidChange(recalculate);
}

void PLResource::overtimeRateDidChange(bool recalculate)
{
    costValueDidChange(recalculate);
}

void PLResource::costPerUseDidChange(bool recalculate)
{
    costValueDidChange(recalculate);
}

void PLResource::costRateTableDidChange(bool recalculate)
{
    // The opposite direction to costValueDidChange: here the row in effect overwrites the
    // resource's own rates. The method calls recostAssignments itself, since the way through
    // costValueDidChange would update the table again. Without a row the present rates stay.
    if (const auto row = effectiveCostRateTableItem()) {
        m_standardRate = row->standardRate();
        m_standardRateFormat = row->standardRateFormat();
        m_overtimeRate = row->overtimeRate();
        m_overtimeRateFormat = row->overtimeRateFormat();
        m_costPerUse = row->costPerUse();
    }
    if (recalculate)
        recostAssignments(&PLAssignment::resourceCostsDidChange);
}

// Totals

void PLResource::clearProgressValues()
{
    m_peakUnits = 0;
    m_overAllocated = false;
    m_start = PLNoDate;
    m_finish = PLNoDate;
    m_work = 0;
    m_actualWork = 0;
    m_overtimeWork = 0;
    m_actualOvertimeWork = 0;
    m_percentWorkComplete = 0;
    m_cost = 0;
    m_actualCost = 0;
    m_overtimeCost = 0;
    m_actualOvertimeCost = 0;
}

void PLResource::calculateCostsAndWorkValues()
{
    // The sums below add to the fields, so without this reset a second call would double them. For
    // a resource without assignments the cleared values are the final result.
    clearProgressValues();
    if (m_assignments.isEmpty())
        return;
    // Starts at the largest date so that the first assignment's start wins the std::min. The
    // return above keeps this placeholder from staying behind when there are no assignments.
    m_start = std::numeric_limits<PLDateTime>::max();
    for (const auto& assignment : std::as_const(m_assignments)) {
        m_cost += assignment->cost();
        m_actualCost += assignment->actualCost();
        m_overtimeCost += assignment->overtimeCost();
        m_actualOvertimeCost += assignment->actualOvertimeCost();
        m_work += assignment->work();
        m_actualWork += assignment->actualWork();
        m_overtimeWork += assignment->overtimeWork();
        m_actualOvertimeWork += assignment->actualOvertimeWork();
        m_start = std::min(m_start, assignment->start());
        m_finish = std::max(m_finish, assignment->finish());
        if (assignment->overAllocated())
            m_overAllocated = true;
    }
    // Actual values may not exceed the totals: 130 actual against 120 total is cut to 120, which
    // then gives 100 percent.
    m_actualWork = std::min(m_actualWork, m_work);
    m_actualOvertimeWork = std::min(m_actualOvertimeWork, m_overtimeWork);
    // The test also keeps the division away from a total of zero; the percentage then stays at the
    // 0 set by the reset.
    if (m_work > 0 && m_actualWork > 0) {
        const double percent = std::round(m_actualWork / m_work * 100);
        m_percentWorkComplete = int64_t(std::clamp(percent, 0.0, 100.0));
    }
}

// Calendar

void PLResource::restoreCalendar(const std::shared_ptr<PLCalendar>& calendar)
{
    if (!calendar)
        return;
    // Must be copied before copyCalendar overwrites the contents. The undo step owns this copy,
    // and running it calls this method again, which records the opposite step for redo.
    const std::shared_ptr<PLCalendar> previous = m_calendar->copy();
    registerUndoStep([previous](PLEntry& entry) { static_cast<PLResource&>(entry).restoreCalendar(previous); },
        QStringLiteral("PLUndoActionResourceCalendar"));
    // Only the contents are replaced: the resource keeps its calendar object, so pointers to it
    // stay valid.
    m_calendar->copyCalendar(*calendar);
    calendarDidChange(true);
    // A resource outside a project has its calendar replaced and its assignments recalculated all
    // the same; just the messages to project and document are left out.
    PLProject* owner = project();
    if (!owner)
        return;
    owner->resourceDidChange(this, true);
    if (PLDocumentInterface* doc = owner->document())
        doc->postNotification(CalendarsDidChange);
}

// Project state

QList<std::shared_ptr<PLEntryStateInfoData>> PLResource::entryStateInfos() const
{
    QList<std::shared_ptr<PLEntryStateInfoData>> infos;
    const auto add = [&infos](int32_t type, const char* key) {
        auto info = std::make_shared<PLEntryStateInfoData>();
        info->setType(type);
        info->setInfoString(localizedString(QLatin1String(key)));
        infos.append(info);
    };
    if (m_overAllocated)
        add(PLEntryStateInfoData::Warning, "PLResourceOverAllocatedMessage");
    if (!notes().isEmpty())
        add(PLEntryStateInfoData::Notes, "PLResourceHasNoteMessage");
    // The custom style is looked up for the view the project shows at the moment, so the same
    // resource can report it in one view and not in another.
    const PLProject* owner = project();
    if (owner && !customStyleNameForView(owner->currentViewName()).isEmpty())
        add(PLEntryStateInfoData::CustomStyle, "PLEntryCustomStyleMessage");
    return infos;
}

void PLResource::updateProjectState()
{
    PLProject* owner = project();
    if (!m_overAllocated || !owner)
        return;
    // The warning entry needs shared ownership of the resource. lock() gives null for an object
    // not held by a shared_ptr, and the warning is then skipped.
    const std::shared_ptr<PLEntry> self = weak_from_this().lock();
    if (!self)
        return;
    owner->warnings().append(
        std::make_shared<PLProjectStateEntry>(self, localizedString(QStringLiteral("PLResourceOverAllocatedMessage"))));
}

// Earned value and budgets

double PLResource::bcws() const
{
    const PLBaseline* baseline = madeBaselineAtIndex(0);
    const PLProject* owner = project();
    if (!baseline || baseline->isEmpty() || !owner)
        return 0;
    // m_start comes from calculateCostsAndWorkValues, so the totals must be calculated first. A
    // status date before the start gives 0; otherwise the baseline cost is taken from the
    // baseline's start up to the status date.
    const PLDateTime statusDate = owner->effectiveStatusDate();
    if (statusDate < m_start)
        return 0;
    return baselinePeriodValues(baseline->start(), statusDate, PLTimelineUnitType::Day).cost;
}

double PLResource::workBudget() const
{
    // Read from the first assignment alone, not summed over the list as the other totals are;
    // costBudget does the same.
    return m_budget && !m_assignments.isEmpty() ? m_assignments.front()->workBudget() : 0.0;
}

double PLResource::costBudget() const
{
    return m_budget && !m_assignments.isEmpty() ? m_assignments.front()->costBudget() : 0.0;
}
