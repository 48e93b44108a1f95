#pragma once

#include "model/PLEntry.h"

#include <QString>

#include <cstdint>
#include <memory>

class PLResource;

/// The units of every assignment of a cost resource; its work is its cost times these units.
inline constexpr double PLCostResourceUnits = 0.006;

/// What one entry of a resources text names.
struct PLResourceStringValues
{
    int64_t resourceId = INT64_MAX;
    PLResource* resource = nullptr;
    double units = 1.0;
    int32_t accrual = 0;
    double cost = 0.0;
};

class PLTask;
class PLTimephasedData;

/// The work of one resource on one task.
class PLAssignment : public PLEntry
{
public:
    PLAssignment();
    ~PLAssignment() override;

    /// A new assignment of the resource to the task with new UID and GUID and its own distribution.
    static std::shared_ptr<PLAssignment> assignmentWithProject(PLProject* project, PLTask* task, PLResource* resource);
    /// The same with the units given; a cost resource calculates with its fixed units 0.006.
    static std::shared_ptr<PLAssignment> assignmentWithProject(
        PLProject* project, PLTask* task, PLResource* resource, double units);

    // Assignments and values from text (one entry of a task's resources text: "name (units)")

    /// Reads "name" or "name (units)"; false with the reason appended to the message.
    static bool parseResourceString(
        const QString& text, PLProject* project, PLResourceStringValues* resultValues, QString* errorDescription);
    /// A new assignment (not yet added anywhere) of the named resource to the task; null with the reason
    /// appended to the message.
    static std::shared_ptr<PLAssignment> assignmentWithProject(
        PLProject* project, PLTask* task, const QString& resourceString, QString* errorDescription);
    /// Work from text: a material quantity (times 60) or work in the unit the text names.
    static double workFromStringValue(const QString& text, const PLProject* project, PLResourceType type);
    /// Units of a work resource as a percentage; a material quantity with its label and accrual unit.
    static QString unitStringValue(
        double units, int32_t accrual, PLResourceType type, const QString& label, const PLProject* project);
    /// Units from text; a material text with "/" names its accrual unit. Empty text gives 0.
    static double unitFromStringValue(const QString& text, int32_t* accrual, PLResourceType type, const QString& label);

    /// A value copy of the assignment (same GUID and UID, same task and resource).
    std::shared_ptr<PLAssignment> copy() const;
    /// Takes the values of a copy back.
    void updateValues(const PLAssignment& other);
    /// Work (minutes) as text, rounded to one decimal: a quantity with the material label for a material,
    /// otherwise in the project's work unit ("1.5 h"); empty for a cost resource or an unknown work format.
    static QString workStringValue(
        double work, const PLProject* project, PLResourceType resourceType, const QString& label);

    /// The same object, or an assignment of the same task and resource.
    bool isEqual(const PLAssignment& other) const;

    PLEntryType entryType() const override { return PLEntryType::Assignment; }
    QString entryTypeString() const override { return QStringLiteral("PLAssignmentType"); }

    /// The task and resource of the assignment (not owned).
    PLTask* task() const { return m_task; }
    void setTask(PLTask* task) { m_task = task; }
    PLResource* resource() const { return m_resource; }
    void setResource(PLResource* resource) { m_resource = resource; }

    // The values and reactions a resource reads and sends. The assignment's own calculation keeps them.

    PLDateTime start() const override { return m_start; }
    void setStart(PLDateTime start) override { m_start = start; }
    PLDateTime finish() const override { return m_finish; }
    void setFinish(PLDateTime finish) override { m_finish = finish; }
    PLDuration duration() const override { return m_duration; }
    void setDuration(PLDuration duration) override { m_duration = duration; }
    double work() const override { return m_work; }
    void setWork(double work) override { m_work = work; }
    double actualWork() const override { return m_actualWork; }
    void setActualWork(double work) override { m_actualWork = work; }
    double overtimeWork() const override { return m_overtimeWork; }
    void setOvertimeWork(double work) override { m_overtimeWork = work; }
    double actualOvertimeWork() const override { return m_actualOvertimeWork; }
    void setActualOvertimeWork(double work) override { m_actualOvertimeWork = work; }
    /// Work less overtime work.
    double regularWork() const { return m_work - m_overtimeWork; }
    double cost() const { return m_cost; }
    void setCost(double cost) { m_cost = cost; }
    double actualCost() const { return m_actualCost; }
    void setActualCost(double cost) { m_actualCost = cost; }
    double overtimeCost() const { return m_overtimeCost; }
    void setOvertimeCost(double cost) { m_overtimeCost = cost; }
    double actualOvertimeCost() const { return m_actualOvertimeCost; }
    void setActualOvertimeCost(double cost) { m_actualOvertimeCost = cost; }
    bool overAllocated() const override { return m_overAllocated; }
    void setOverAllocated(bool overAllocated) override { m_overAllocated = overAllocated; }

    /// The resource's maximum units changed: over-allocated exactly when a work resource's maximum units
    /// cannot hold the regular work within the duration.
    void resourceMaxUnitsDidChange();
    /// The resource's calendar changed.
    void resourceCalendarDidChange();
    /// The resource's accrual, rates, cost per use or rate tables changed.
    void resourceCostsDidChange();

    double units() const override { return m_units; }
    void setUnits(double units) override { m_units = units; }
    double calcUnits() const override { return m_calcUnits; }
    void setCalcUnits(double units) { m_calcUnits = units; }
    /// The time unit a material quantity is consumed per: 0 none, 1 minute ... 5 month.
    int32_t unitAccrual() const { return m_unitAccrual; }
    void setUnitAccrual(int32_t accrual) { m_unitAccrual = accrual; }
    double workBudget() const override { return m_workBudget; }
    void setWorkBudget(double budget) override { m_workBudget = budget; }
    double costBudget() const override { return m_costBudget; }
    void setCostBudget(double budget) override { m_costBudget = budget; }
    /// The calendar of resource and task had no working time in common.
    bool calendarError() const { return m_hadCalendarError; }
    void setCalendarError(bool error) { m_hadCalendarError = error; }
    /// The units as text for the resource's type.
    QString unitString() const;

    PLTimephasedData* timephasedData() const override { return m_timephasedData.get(); }
    const std::shared_ptr<PLTimephasedData>& timephasedDataObject() const { return m_timephasedData; }

    // PLTimephasedDataParent
    PLTimephasedOwnerKind timephasedOwnerKind() const override { return PLTimephasedOwnerKind::Assignment; }
    /// The resource's type; material without a resource.
    PLResourceType resourceType() const override;
    bool shouldAdjustWork() const override { return resourceType() == PLResourceType::Work; }
    bool shouldRoundWork() const override { return resourceType() == PLResourceType::Work; }

private:
    double m_units = 1.0;
    double m_calcUnits = 0;
    int32_t m_unitAccrual = 0;
    double m_workBudget = 0;
    double m_costBudget = 0;
    bool m_hadCalendarError = false;
    PLTask* m_task = nullptr;
    PLResource* m_resource = nullptr;
    std::shared_ptr<PLTimephasedData> m_timephasedData;
    PLDateTime m_start = PLNoDate;
    PLDateTime m_finish = PLNoDate;
    PLDuration m_duration = 0;
    double m_work = 0;
    double m_actualWork = 0;
    double m_overtimeWork = 0;
    double m_actualOvertimeWork = 0;
    double m_cost = 0;
    double m_actualCost = 0;
    double m_overtimeCost = 0;
    double m_actualOvertimeCost = 0;
    bool m_overAllocated = false;
};
