#pragma once

#include "styles/PLStyle.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class PLContentViewDisplayConfig;

/// The kinds of rows of the format window's outline, with their stored numbers.
enum class PLFormatTreeItemType : int32_t {
    ViewsGroup = 0,
    StandardView = 2,
    CustomView = 3,
    UsedStyle = 4,
    CustomStylesGroup = 5,
    CustomStyle = 6,
    UsedStylesLabel = 7,
    Separator = 8,
};

class PLFormatTreeItem;
using PLFormatTreeItemPtr = std::shared_ptr<PLFormatTreeItem>;

/// One row of the format window's outline: a group, a view, a style, a label or a separator, with the
/// configuration and style it edits. Owns its children and knows its parent, so that a model over the
/// outline finds an item's row without a search from the root.
class PLFormatTreeItem
{
public:
    explicit PLFormatTreeItem(PLFormatTreeItemType type = PLFormatTreeItemType::ViewsGroup);

    const std::vector<PLFormatTreeItemPtr>& childs() const { return m_childs; }
    PLFormatTreeItem* parent() const { return m_parent; }
    /// The item's index among its parent's children; -1 for the root.
    int row() const;
    PLFormatTreeItem* child(int index) const;
    int childCount() const { return int(m_childs.size()); }
    int indexOfChild(const PLFormatTreeItem* item) const;
    void appendChild(const PLFormatTreeItemPtr& child);
    void insertChild(int index, const PLFormatTreeItemPtr& child);
    /// Takes the child out; null for an index out of range.
    PLFormatTreeItemPtr takeChild(int index);
    void removeAllChildren();
    /// Sorts the children from `first` on with the comparison (negative: a before b).
    void sortChildren(int first, int (*compare)(const PLFormatTreeItem&, const PLFormatTreeItem&));

    bool isNewItem() const { return m_isNewItem; }
    void setIsNewItem(bool isNew) { m_isNewItem = isNew; }
    PLFormatTreeItemType itemType() const { return m_itemType; }
    void setItemType(PLFormatTreeItemType type) { m_itemType = type; }
    const QString& caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }
    /// A custom style item's style key.
    const QString& identifier() const { return m_identifier; }
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }
    /// The name of the row's image in the interface images.
    const QString& icon() const { return m_icon; }
    void setIcon(const QString& icon) { m_icon = icon; }
    const std::shared_ptr<PLContentViewDisplayConfig>& displayConfig() const { return m_displayConfig; }
    void setDisplayConfig(const std::shared_ptr<PLContentViewDisplayConfig>& config) { m_displayConfig = config; }
    const PLStylePtr& style() const { return m_style; }
    void setStyle(const PLStylePtr& style) { m_style = style; }

    bool isSelectable() const
    {
        return m_itemType != PLFormatTreeItemType::UsedStylesLabel && m_itemType != PLFormatTreeItemType::Separator;
    }
    bool isDeletable() const
    {
        return m_itemType == PLFormatTreeItemType::CustomView || m_itemType == PLFormatTreeItemType::CustomStyle;
    }
    bool isView() const
    {
        return m_itemType == PLFormatTreeItemType::StandardView || m_itemType == PLFormatTreeItemType::CustomView;
    }
    bool isStyle() const
    {
        return m_itemType == PLFormatTreeItemType::UsedStyle || m_itemType == PLFormatTreeItemType::CustomStyle;
    }

    // Orders for sorting: localized and case-insensitive.
    static int compareStyleName(const PLFormatTreeItem& a, const PLFormatTreeItem& b);
    static int compareViewName(const PLFormatTreeItem& a, const PLFormatTreeItem& b);
    static int compareCaption(const PLFormatTreeItem& a, const PLFormatTreeItem& b);

private:
    std::vector<PLFormatTreeItemPtr> m_childs;
    PLFormatTreeItem* m_parent = nullptr;
    bool m_isNewItem = false;
    PLFormatTreeItemType m_itemType;
    QString m_caption;
    QString m_identifier;
    QString m_icon;
    std::shared_ptr<PLContentViewDisplayConfig> m_displayConfig;
    PLStylePtr m_style;
};
