/*
 * Creates resources and keeps each one's assignments in order of start.
 */
#include "model/PLResource.h"

#include "foundation/PLStringExtensions.h"
#include "model/PLAssignment.h"
#include "model/PLProject.h"

#include <algorithm>

PLResource::PLResource()
{
    setGuid(newUUIDString());
}

PLResource::~PLResource() = default;

std::shared_ptr<PLResource> PLResource::resourceWithProject(PLProject* project)
{
    auto resource = std::make_shared<PLResource>();
    resource->setProject(project);
    // Without a project no UID is drawn and the resource keeps the one it was constructed with.
    if (project)
        resource->setUid(int64_t(project->newResourceUID()));
    resource->setRegisterUndo(true);
    resource->setNotify(true);
    return resource;
}

QString PLResource::entryTypeString() const
{
    switch (m_type) {
    case PLResourceType::Material:
        return QStringLiteral("PLResourceTypeMaterial");
    case PLResourceType::Cost:
        return QStringLiteral("PLResourceTypeCost");
    case PLResourceType::Work:
        break;
    }
    // Work leaves the switch to arrive here, so a value outside the enumeration also yields the
    // work text.
    return QStringLiteral("PLResourceTypeWork");
}

void PLResource::addAssignment(const std::shared_ptr<PLAssignment>& assignment)
{
    if (!assignment || m_assignments.contains(assignment))
        return;
    // The search relies on the list being sorted already. An equal start goes behind the existing
    // ones: adding 9 to 8, 9, 10 places it between 9 and 10.
    const auto at = std::upper_bound(m_assignments.begin(), m_assignments.end(), assignment,
        [](const auto& a, const auto& b) { return a->start() < b->start(); });
    m_assignments.insert(at, assignment);
}

void PLResource::removeAssignment(const PLAssignment* assignment)
{
    // An assignment that is not in the list leaves it unchanged.
    m_assignments.removeIf([assignment](const auto& element) { return element.get() == assignment; });
}
