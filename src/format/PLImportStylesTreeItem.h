#pragma once

#include "styles/PLStyle.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class PLContentViewDisplayConfig;
class PLProject;

/// The kinds of rows of the style import's outline, with their stored numbers.
enum class PLImportStylesItemType : int32_t {
    ViewsGroup = 1,
    StandardView = 2,
    CustomView = 4,
    StylesGroup = 5,
    StandardStyle = 6,
    CustomStylesGroup = 7,
    CustomStyle = 8,
};

class PLImportStylesTreeItem;
using PLImportStylesTreeItemPtr = std::shared_ptr<PLImportStylesTreeItem>;

/// One row of the style import's outline: a group, or a view or style of the file being imported, with a
/// check box that decides whether it is taken over. Rows start checked.
class PLImportStylesTreeItem
{
public:
    explicit PLImportStylesTreeItem(PLImportStylesItemType type = PLImportStylesItemType::ViewsGroup);

    const std::vector<PLImportStylesTreeItemPtr>& childs() const { return m_childs; }
    PLImportStylesTreeItem* parent() const { return m_parent; }
    PLImportStylesTreeItem* child(int index) const;
    int childCount() const { return int(m_childs.size()); }
    /// The item's index among its parent's children; -1 for the root.
    int row() const;
    void appendChild(const PLImportStylesTreeItemPtr& child);

    bool checked() const { return m_checked; }
    void setChecked(bool checked) { m_checked = checked; }
    bool haveStyles() const { return m_haveStyles; }
    void setHaveStyles(bool haveStyles) { m_haveStyles = haveStyles; }
    PLImportStylesItemType itemType() const { return m_itemType; }
    bool isGroup() const;
    const QString& caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }
    /// A style's key.
    const QString& identifier() const { return m_identifier; }
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }
    const QString& icon() const { return m_icon; }
    void setIcon(const QString& icon) { m_icon = icon; }
    const std::shared_ptr<PLContentViewDisplayConfig>& displayConfig() const { return m_displayConfig; }
    void setDisplayConfig(const std::shared_ptr<PLContentViewDisplayConfig>& config) { m_displayConfig = config; }
    const PLStylePtr& style() const { return m_style; }
    void setStyle(const PLStylePtr& style) { m_style = style; }

    // Orders for sorting: localized and case-insensitive.
    static int compareStyleName(const PLImportStylesTreeItem& a, const PLImportStylesTreeItem& b);
    static int compareViewName(const PLImportStylesTreeItem& a, const PLImportStylesTreeItem& b);
    static int compareCaption(const PLImportStylesTreeItem& a, const PLImportStylesTreeItem& b);

private:
    std::vector<PLImportStylesTreeItemPtr> m_childs;
    PLImportStylesTreeItem* m_parent = nullptr;
    bool m_checked = true;
    bool m_haveStyles = false;
    PLImportStylesItemType m_itemType;
    QString m_caption;
    QString m_identifier;
    QString m_icon;
    std::shared_ptr<PLContentViewDisplayConfig> m_displayConfig;
    PLStylePtr m_style;
};

/// The outline of what a project file offers to the style import: its standard views, its custom views,
/// its standard styles (of the light theme) and its custom styles, in groups; groups without rows are left
/// out but the standard groups, which every project fills.
class PLImportStylesTree
{
public:
    PLImportStylesTree();

    void initWithProject(const PLProject& project);
    PLImportStylesTreeItem* root() const { return m_root.get(); }
    PLImportStylesTreeItem* viewsItem() const { return m_viewsItem; }
    PLImportStylesTreeItem* customViewsItem() const { return m_customViewsItem; }
    PLImportStylesTreeItem* stylesItem() const { return m_stylesItem; }
    PLImportStylesTreeItem* customStylesItem() const { return m_customStylesItem; }

    /// A click on an item's box: a group flips and gives its children its new value, a row flips alone (its
    /// group keeps its own box). Answers the items whose box changed.
    std::vector<PLImportStylesTreeItem*> toggleChecked(PLImportStylesTreeItem* item);

private:
    PLImportStylesTreeItemPtr m_root;
    PLImportStylesTreeItem* m_viewsItem = nullptr;
    PLImportStylesTreeItem* m_customViewsItem = nullptr;
    PLImportStylesTreeItem* m_stylesItem = nullptr;
    PLImportStylesTreeItem* m_customStylesItem = nullptr;
};
