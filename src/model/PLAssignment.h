#pragma once

#include "model/PLEntry.h"

#include <memory>

class PLResource;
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

    /// A value copy of the assignment (same GUID and UID, same task and resource).
    std::shared_ptr<PLAssignment> copy() const;
    /// Takes the values of a copy back.
    void updateValues(const PLAssignment& other);
    /// The same object, or an assignment of the same task and resource.
    bool isEqual(const PLAssignment& other) const;

    PLEntryType entryType() const override { return PLEntryType::Assignment; }
    QString entryTypeString() const override { return QStringLiteral("PLAssignmentType"); }

    /// The task and resource of the assignment (not owned).
    PLTask* task() const { return m_task; }
    void setTask(PLTask* task) { m_task = task; }
    PLResource* resource() const { return m_resource; }
    void setResource(PLResource* resource) { m_resource = resource; }

    PLTimephasedData* timephasedData() const override { return m_timephasedData.get(); }
    const std::shared_ptr<PLTimephasedData>& timephasedDataObject() const { return m_timephasedData; }

    // PLTimephasedDataParent
    PLTimephasedOwnerKind timephasedOwnerKind() const override { return PLTimephasedOwnerKind::Assignment; }
    /// The resource's type; material without a resource.
    PLResourceType resourceType() const override;
    bool shouldAdjustWork() const override { return resourceType() == PLResourceType::Work; }
    bool shouldRoundWork() const override { return resourceType() == PLResourceType::Work; }

private:
    PLTask* m_task = nullptr;
    PLResource* m_resource = nullptr;
    std::shared_ptr<PLTimephasedData> m_timephasedData;
};
