#include "model/PLAssignment.h"

#include "foundation/PLStringExtensions.h"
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

void PLAssignment::updateValues(const PLAssignment& other)
{
    setUid(other.uid());
    setID(other.ID());
    m_task = other.m_task;
    m_resource = other.m_resource;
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
