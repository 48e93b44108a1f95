/*
 * Creates, copies and compares assignments, and recalculates the over-allocation flag when a
 * resource's maximum units change. The factories and copy both start from the constructor, which
 * gives each object its own GUID and time-phased data, and then overwrite what must differ. Task
 * and resource are plain pointers that the assignment does not own.
 */
#include "model/PLAssignment.h"

#include "foundation/PLCommonHelpers.h"
#include "model/PLProject.h"
#include "model/PLResource.h"
#include "model/PLTimephasedData.h"

PLAssignment::PLAssignment()
{
    setGuid(newUUIDString());
    m_timephasedData = PLTimephasedData::createWithParent(this);
}

PLAssignment::~PLAssignment()
{
    // The data is shared and may outlive the assignment, so its pointer back is cleared; data that
    // has meanwhile been given another parent is left alone.
    if (m_timephasedData && m_timephasedData->parent() == this)
        m_timephasedData->setParent(nullptr);
}

std::shared_ptr<PLAssignment> PLAssignment::assignmentWithProject(
    PLProject* project, PLTask* task, PLResource* resource)
{
    auto assignment = std::make_shared<PLAssignment>();
    assignment->setProject(project);
    // Without a project there is no source of a new UID, so the one from construction stays.
    if (project)
        assignment->setUid(int64_t(project->newAssignmentUID()));
    assignment->m_task = task;
    assignment->m_resource = resource;
    assignment->setRegisterUndo(true);
    assignment->setNotify(true);
    return assignment;
}

std::shared_ptr<PLAssignment> PLAssignment::copy() const
{
    auto assignment = std::make_shared<PLAssignment>();
    assignment->setProject(project());
    // Replaces the GUID the constructor made, since updateValues does not carry it over.
    assignment->setGuid(guid());
    assignment->updateValues(*this);
    return assignment;
}

std::shared_ptr<PLAssignment> PLAssignment::assignmentWithProject(
    PLProject* project, PLTask* task, PLResource* resource, double units)
{
    auto assignment = assignmentWithProject(project, task, resource);
    assignment->m_units = units;
    // Only the calculating units become fixed: 1.0 given for a cost resource leaves units 1.0 and
    // calcUnits 0.006. For other types calcUnits stays 0 here.
    if (resource && resource->type() == PLResourceType::Cost)
        assignment->m_calcUnits = PLCostResourceUnits;
    return assignment;
}

// Leaves GUID and project untouched and recalculates nothing. A value field added to the class
// must be added here too, or copies lose it.
void PLAssignment::updateValues(const PLAssignment& other)
{
    setUid(other.uid());
    setID(other.ID());
    m_task = other.m_task;
    m_resource = other.m_resource;
    m_start = other.m_start;
    m_finish = other.m_finish;
    m_duration = other.m_duration;
    m_work = other.m_work;
    m_actualWork = other.m_actualWork;
    m_overtimeWork = other.m_overtimeWork;
    m_actualOvertimeWork = other.m_actualOvertimeWork;
    m_cost = other.m_cost;
    m_actualCost = other.m_actualCost;
    m_overtimeCost = other.m_overtimeCost;
    m_actualOvertimeCost = other.m_actualOvertimeCost;
    m_overAllocated = other.m_overAllocated;

    m_units = other.m_units;
    m_calcUnits = other.m_calcUnits;
    m_unitAccrual = other.m_unitAccrual;
    m_workBudget = other.m_workBudget;
    m_costBudget = other.m_costBudget;
    m_hadCalendarError = other.m_hadCalendarError;
    // Values go into this assignment's own data object, so the two assignments do not come to
    // share one.
    m_timephasedData->updateValues(other.m_timephasedData.get());
}

bool PLAssignment::isEqual(const PLAssignment& other) const
{
    return this == &other || (m_task == other.m_task && m_resource == other.m_resource);
}

PLResourceType PLAssignment::resourceType() const
{
    return m_resource ? m_resource->resourceType() : PLResourceType::Material;
}

void PLAssignment::resourceMaxUnitsDidChange()
{
    // With maximum units 1.0 and duration 480, regular work of 480 still fits and 500 does not.
    // Work of 540 with 60 overtime counts as 480.
    m_overAllocated = m_resource && m_resource->type() == PLResourceType::Work
        && regularWork() > m_resource->maxUnits() * double(m_duration);
}

void PLAssignment::resourceCalendarDidChange()
{
    // The assignment's calculation calendar and dates follow with its own calendar reaction.
}

void PLAssignment::resourceCostsDidChange()
{
    // The assignment's costs follow with its own cost calculation.
}
