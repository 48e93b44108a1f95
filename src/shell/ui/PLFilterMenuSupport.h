#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class PLFilterDescription;
class PLProject;
class QMenu;
class QWidget;

/// What the window's filter pop-up and its Filter menu share: the items they list and what choosing one
/// does. A filter that asks for values opens the parameter sheet instead of being applied at once;
/// "Manage" opens the filter editor. `didEnd` runs when the work is over (at once, or when the sheet ends),
/// so that the caller can show the filter in force again.
namespace PLFilterMenuSupport {

/// The items' tags, stored with the items.
enum Tag : qint64 { NoneTag = 0, FilterTag = 1, ManageTag = 2, ReapplyTag = 3 };

/// The filters of the current view's kind: the standard ones, then the custom ones, each in title order.
void filtersOfCurrentView(const PLProject* project, QList<std::shared_ptr<PLFilterDescription>>* standard,
    QList<std::shared_ptr<PLFilterDescription>>* custom);

/// Fills the menu with the items of the filter menu: "No Filter", the standard filters, the custom filters
/// when there are any, "Reapply" and "Manage". Each carries the command onFilterClicked: with its tag; a
/// filter item carries the filter's name as represented object. The current filter's item is checked.
void fillFilterMenu(QMenu* menu, const PLProject* project);

/// Applies the filter to the current view, asking its values first when it needs them.
void applyFilter(PLProject* project, const std::shared_ptr<PLFilterDescription>& filter, QWidget* window,
    const std::function<void()>& didEnd = {});
/// Applies the current view's filter again (asking its values again when it needs them).
void reapplyFilter(PLProject* project, QWidget* window, const std::function<void()>& didEnd = {});
/// Opens the filter editor.
void manageFilters(PLProject* project, QWidget* window, const std::function<void()>& didEnd = {});
/// Acts as choosing the item of the tag (and, for a filter item, the filter of that name) does.
void performTag(PLProject* project, qint64 tag, const QString& filterName, QWidget* window,
    const std::function<void()>& didEnd = {});

} // namespace PLFilterMenuSupport
