#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>

class PLAssignment;
class PLProject;
class PLResource;

/// One row of the resource library: the header of the assigned section, a group header, the separator under
/// the assigned section, a status text, a resource assigned to the selected tasks, or a resource.
class PLResourceListItem
{
public:
    enum ItemType : uint64_t {
        Header = 0,
        Group = 1,
        Separator = 2,
        Status = 3,
        AssignedResource = 4,
        Resource = 5,
    };

    PLResourceListItem() = default;
    static std::shared_ptr<PLResourceListItem> separatorItem();

    bool isEntry() const { return m_itemType == AssignedResource || m_itemType == Resource; }

    /// Adds an assignment of the row's resource and keeps the common units (or cost) of all of them; rows
    /// whose assignments differ show no value and say "Multiple".
    void addAssignment(const std::shared_ptr<PLAssignment>& assignment);
    /// "Cost" for a cost resource, else "Units".
    QString unitsPlaceholderString() const;
    /// Whether the edited units text may be applied to the row: an empty text on a resource row assigns
    /// nothing; an assigned row checks it as an assignment's units or cost.
    bool unitsValid(const QString& text, QString* errorDescription) const;
    /// Writes the value to every assignment of the row as one undo step with one recalculation; `finished`
    /// gets the number of changed assignments once the last one is done (later when the user is asked).
    void setAssignmentValue(const QVariant& value, std::function<void(int changeCount)> finished = {});
    /// The value a units text stands for: a cost resource's text read as an amount (in the project's
    /// currency format or as a plain number), else the text itself.
    QVariant unitsValueForText(const QString& text) const;
    /// The column an edit of the row's units writes: the cost of a cost resource, else the units.
    QString unitsColumn() const;

    bool unitsMultiple() const { return m_unitsMultiple; }
    void setUnitsMultiple(bool multiple) { m_unitsMultiple = multiple; }
    int32_t resourceType() const { return m_resourceType; }
    void setResourceType(int32_t type) { m_resourceType = type; }
    const QList<std::shared_ptr<PLAssignment>>& assignments() const { return m_assignments; }
    const QString& identifier() const { return m_identifier; }
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }
    const QString& caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }
    const QImage& image() const { return m_image; }
    void setImage(const QImage& image) { m_image = image; }
    const QColor& imageTintColor() const { return m_imageTintColor; }
    void setImageTintColor(const QColor& color) { m_imageTintColor = color; }
    uint64_t itemType() const { return m_itemType; }
    void setItemType(uint64_t type) { m_itemType = type; }
    const QString& taskName() const { return m_taskName; }
    void setTaskName(const QString& name) { m_taskName = name; }
    const std::shared_ptr<PLResource>& resource() const { return m_resource; }
    void setResource(const std::shared_ptr<PLResource>& resource) { m_resource = resource; }
    uint64_t lastChangeType() const { return m_lastChangeType; }
    void setLastChangeType(uint64_t type) { m_lastChangeType = type; }
    /// The common units text, or for a cost resource the common cost (a double); invalid when they differ.
    const QVariant& units() const { return m_units; }
    void setUnits(const QVariant& units) { m_units = units; }

private:
    bool isCostRow() const;

    bool m_unitsMultiple = false;
    int32_t m_resourceType = 1;
    QList<std::shared_ptr<PLAssignment>> m_assignments;
    QString m_identifier;
    QString m_caption;
    QImage m_image;
    QColor m_imageTintColor;
    uint64_t m_itemType = Resource;
    QString m_taskName;
    std::shared_ptr<PLResource> m_resource;
    uint64_t m_lastChangeType = 0;
    QVariant m_units;
};
