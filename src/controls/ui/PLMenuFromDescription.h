#pragma once

#include <memory>

class PLMenuDescription;
class QMenu;

/// Fills a menu with the items of a model-side menu description (titles, separators, submenus, checked
/// states); choosing an item performs the description's action for it.
void fillMenuFromDescription(QMenu* menu, const std::shared_ptr<PLMenuDescription>& description);
