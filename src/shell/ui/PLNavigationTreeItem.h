#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

class PLContentViewDisplayConfig;

/// One row of the navigation sidebar: a view's section, one of its tables, or the separator between the
/// standard and the custom views.
class PLNavigationTreeItem
{
public:
    enum class ItemType : int32_t {
        StandardViewSection = 0,
        /// A standard table of a view, or the single row of a view without tables.
        StandardTable = 1,
        CustomViewSection = 2,
        CustomTable = 3,
        Separator = 4,
    };

    PLNavigationTreeItem();
    static std::shared_ptr<PLNavigationTreeItem> separatorItem();

    bool expanded = false;
    ItemType itemType = ItemType::StandardViewSection;
    /// A section's configuration identifier; a table row's table name; the single row of a view without
    /// tables: the configuration's name.
    QString identifier;
    QString caption;
    QImage image;
    /// The configuration the row belongs to; kept alive by the project, which outlives the tree's rebuild.
    std::shared_ptr<PLContentViewDisplayConfig> displayConfig;
    QList<std::shared_ptr<PLNavigationTreeItem>> childs;
    /// The section of a row; null for a section.
    PLNavigationTreeItem* parent = nullptr;

    bool isSection() const
    {
        return itemType == ItemType::StandardViewSection || itemType == ItemType::CustomViewSection;
    }
    bool isSeparator() const { return itemType == ItemType::Separator; }
    bool hasChildren() const { return !childs.isEmpty(); }
    /// Appends a row under the item.
    void addChild(const std::shared_ptr<PLNavigationTreeItem>& child);
};
