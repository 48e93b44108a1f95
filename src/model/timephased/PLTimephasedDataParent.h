#pragma once

#include "foundation/PLDateTime.h"
#include "model/entries/PLModelTypes.h"
#include "model/timephased/PLUsageDetailValue.h"

#include <cstdint>

class PLCalendar;
class PLTimephasedOwnerLinks;

/// What kind of object owns a distribution; it stands in for the class checks the distribution makes
/// (a task or baseline builds its flat period from its duration, entries report their actuals).
enum class PLTimephasedOwnerKind : int32_t { Other = 0, Task = 1, Resource = 2, Assignment = 3, Baseline = 4 };

/// The owner of a PLTimephasedData: a task, resource, assignment or baseline. The distribution reads the
/// owner's dates, durations, work and calendar through it and never writes to it except through the two
/// notifications of a moved start or finish.
class PLTimephasedDataParent
{
public:
    virtual ~PLTimephasedDataParent() = default;

    /// An edit of the usage grid moved the distribution's start.
    virtual void timephasedStartDidChange(PLDateTime date) = 0;
    /// An edit of the usage grid moved the distribution's finish.
    virtual void timephasedFinishDidChange(PLDateTime date) = 0;
    /// Most work minutes of the owner on the day that begins at date.
    virtual double maxWorkInMinutesForDate(PLDateTime date) = 0;
    /// Adds one day record of an assignment into the owner's own per-day array.
    virtual void addUsageDetailValue(PLUsageDetailValue value, PLDateTime forDate, PLResourceType resourceType) = 0;
    /// Adds the records of count consecutive days, the first on firstDay (a midnight); owners that keep
    /// the days themselves take the whole run at once.
    virtual void addUsageDetailValues(
        const PLUsageDetailValue* values, size_t count, PLDateTime firstDay, PLResourceType resourceType)
    {
        for (size_t i = 0; i < count; ++i)
            addUsageDetailValue(values[i], firstDay + PLDateTime(i) * PLMinutesPerDay, resourceType);
    }
    /// Adds the cost and actual cost of [fromDate, toDate) to the record.
    virtual void calculateCosts(PLUsageDetailValue* value, PLDateTime fromDate, PLDateTime toDate) = 0;
    virtual void calculateProgress(PLUsageDetailValue* value, PLDateTime fromDate, PLDateTime toDate) = 0;
    /// The owner's duration is elapsed: the elapsed flag of every calendar computation.
    virtual bool durationEnumerated() const = 0;

    /// Whether a distribution read from a file keeps the span it was saved with, rather than moving to the
    /// owner's dates: a baseline's dates need not be its distribution's.
    virtual bool keepsSavedDistributionSpan() const { return false; }
    virtual PLDateTime start() const = 0;
    virtual void setStart(PLDateTime start) = 0;
    virtual PLDateTime finish() const = 0;
    virtual void setFinish(PLDateTime finish) = 0;
    virtual PLDateTime completeThrough() const = 0;
    virtual void setCompleteThrough(PLDateTime date) = 0;

    virtual PLDuration duration() const = 0;
    virtual void setDuration(PLDuration duration) = 0;
    virtual PLDuration splitDuration() const = 0;
    virtual void setSplitDuration(PLDuration duration) = 0;
    virtual PLDuration actualDuration() const = 0;
    virtual void setActualDuration(PLDuration duration) = 0;
    virtual PLDuration remainingDuration() const = 0;

    virtual PLTaskMode taskMode() const = 0;
    virtual void setTaskMode(PLTaskMode taskMode) = 0;

    virtual double work() const = 0;
    virtual void setWork(double work) = 0;
    virtual double actualWork() const = 0;
    virtual void setActualWork(double work) = 0;
    virtual double remainingWork() const = 0;
    virtual double overtimeWork() const = 0;
    virtual void setOvertimeWork(double work) = 0;
    virtual double actualOvertimeWork() const = 0;
    virtual void setActualOvertimeWork(double work) = 0;
    virtual double remainingOvertimeWork() const = 0;

    virtual double peakUnits() const = 0;
    virtual void setPeakUnits(double units) = 0;
    /// The assignment units as a fraction (1.0 = 100 %).
    virtual double units() const = 0;
    /// Units used to distribute work (of a material resource: work / task duration).
    virtual double calcUnits() const = 0;
    /// Overtime per minute of regular work.
    virtual double overtimeWorkRatio() const = 0;
    /// The calendar of all working-time arithmetic of the distribution.
    virtual PLCalendar* calcCalendar() const = 0;

    virtual PLTaskType taskType() const = 0;
    virtual void setTaskType(PLTaskType taskType) = 0;
    virtual PLResourceType resourceType() const = 0;
    /// Work follows the calendar (work resources).
    virtual bool shouldAdjustWork() const = 0;
    /// Distributed regular work is rounded to whole minutes (work resources).
    virtual bool shouldRoundWork() const = 0;

    // Beyond the owner's values: what the distribution asks of the kind of its owner.

    virtual PLTimephasedOwnerKind timephasedOwnerKind() const = 0;
    /// An assignment of a material resource: its task's assignment duration of [fromDate, toDate).
    virtual PLDuration assignmentDurationFromDate(PLDateTime fromDate, PLDateTime toDate) const
    {
        (void)fromDate;
        (void)toDate;
        return 0;
    }

    /// Where the owner's days go and what limits and costs it reports; null for an owner that reports to
    /// nobody and is never over-allocated.
    virtual PLTimephasedOwnerLinks* timephasedOwnerLinks() { return nullptr; }

    /// Tasks, resources and assignments.
    bool isTimephasedEntry() const
    {
        const PLTimephasedOwnerKind kind = timephasedOwnerKind();
        return kind == PLTimephasedOwnerKind::Task || kind == PLTimephasedOwnerKind::Resource
            || kind == PLTimephasedOwnerKind::Assignment;
    }
};
