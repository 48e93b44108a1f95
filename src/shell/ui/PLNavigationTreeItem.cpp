/*
 * Builds the sidebar's tree: a parent shares ownership of its children, while each child refers
 * back through a plain pointer that owns nothing.
 */
#include "shell/ui/PLNavigationTreeItem.h"

PLNavigationTreeItem::PLNavigationTreeItem()
{
    childs.reserve(10);
}

std::shared_ptr<PLNavigationTreeItem> PLNavigationTreeItem::separatorItem()
{
    auto item = std::make_shared<PLNavigationTreeItem>();
    item->itemType = ItemType::Separator;
    return item;
}

void PLNavigationTreeItem::addChild(const std::shared_ptr<PLNavigationTreeItem>& child)
{
    child->parent = this;
    childs.append(child);
}
