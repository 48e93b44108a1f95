#pragma once

#include "model/PLEntry.h"

#include <QList>
#include <QString>

#include <memory>

class PLAssignment;

/// A resource of the project: a person or machine (work), a material, or a cost. Its ID is its index in
/// the project's resource list.
class PLResource : public PLEntry
{
public:
    PLResource();
    ~PLResource() override;

    /// A new work resource of the project with a new UID and GUID.
    static std::shared_ptr<PLResource> resourceWithProject(PLProject* project);

    PLEntryType entryType() const override { return PLEntryType::Resource; }
    QString entryTypeString() const override;
    QString caption() const override { return m_name; }

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    PLResourceType type() const { return m_type; }
    void setType(PLResourceType type) { m_type = type; }
    int64_t resourceId() const { return ID(); }
    void setResourceId(int64_t resourceId) { setID(resourceId); }
    bool isNull() const { return m_isNull; }
    void setIsNull(bool isNull) { m_isNull = isNull; }

    /// The resource's assignments, ordered by start.
    const QList<std::shared_ptr<PLAssignment>>& assignments() const { return m_assignments; }
    /// Adds that very assignment unless it is there, keeping the order by start.
    void addAssignment(const std::shared_ptr<PLAssignment>& assignment);
    void removeAssignment(const PLAssignment* assignment);

    // PLTimephasedDataParent
    PLTimephasedOwnerKind timephasedOwnerKind() const override { return PLTimephasedOwnerKind::Resource; }
    PLResourceType resourceType() const override { return m_type; }
    bool shouldAdjustWork() const override { return m_type == PLResourceType::Work; }
    bool shouldRoundWork() const override { return m_type == PLResourceType::Work; }
    PLTaskMode taskMode() const override { return PLTaskMode::Automatic; }

private:
    QString m_name;
    PLResourceType m_type = PLResourceType::Work;
    bool m_isNull = false;
    QList<std::shared_ptr<PLAssignment>> m_assignments;
};
