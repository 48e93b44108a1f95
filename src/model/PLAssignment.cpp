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
    if (m_timephasedData && m_timephasedData->parent() == this)
        m_timephasedData->setParent(nullptr);
}

std::shared_ptr<PLAssignment> PLAssignment::assignmentWithProject(
    PLProject* project, PLTask* task, PLResource* resource)
{
    auto assignment = std::make_shared<PLAssignment>();
    assignment->setProject(project);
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
    assignment->setGuid(guid());
    assignment->updateValues(*this);
    return assignment;
}

std::shared_ptr<PLAssignment> PLAssignment::assignmentWithProject(
    PLProject* project, PLTask* task, PLResource* resource, double units)
{
    auto assignment = assignmentWithProject(project, task, resource);
    assignment->m_units = units;
    if (resource && resource->type() == PLResourceType::Cost)
        assignment->m_calcUnits = PLCostResourceUnits;
    return assignment;
}

void PLAssignment::updateValues(const PLAssignment& other)
{
    setUid(other.uid());
    setID(other.ID());
    m_task = other.m_task;
    m_resource = other.m_resource;
    m_units = other.m_units;
    m_calcUnits = other.m_calcUnits;
    m_unitAccrual = other.m_unitAccrual;
    m_work = other.m_work;
    m_cost = other.m_cost;
    m_workBudget = other.m_workBudget;
    m_costBudget = other.m_costBudget;
    m_overAllocated = other.m_overAllocated;
    m_hadCalendarError = other.m_hadCalendarError;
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
