#pragma once

#include "platform/PLNotificationCenter.h"
#include "shell/ui/PLFilterMenuSupport.h"

#include <QComboBox>

#include <memory>
#include <vector>

class PLDocumentInterface;
class PLFilterDescription;
class PLProject;

/// The filter pop-up of the document toolbar: "no filter", the standard filters, the custom filters when
/// there are any, "reapply" and "manage". Choosing sets the current view's filter (undoable); it follows the
/// project's filter notifications. A filter that asks for values (and reapplying one) opens the parameter
/// sheet; "manage" opens the filter editor; the pop-up shows the filter in force again when a sheet ends.
class PLFilterPopUpButton : public QComboBox
{
public:
    /// The items' tags.
    enum Tag : qint64 {
        NoneTag = PLFilterMenuSupport::NoneTag,
        FilterTag = PLFilterMenuSupport::FilterTag,
        ManageTag = PLFilterMenuSupport::ManageTag,
        ReapplyTag = PLFilterMenuSupport::ReapplyTag
    };
    static constexpr int tagRole = Qt::UserRole + 1;

    explicit PLFilterPopUpButton(QWidget* parent = nullptr);

    /// Follows the document's project (null stops).
    void setDocument(PLDocumentInterface* document);
    PLProject* project() const;

    /// Rebuilds the items from the project's filters and selects the current filter's item.
    void updateFilterMenues();
    /// Acts on the selected item.
    void onFilterClicked();
    /// Acts on the item at the index as choosing it would.
    void performItemAtIndex(int index);
    /// Clears the current view's filter when it has one.
    void removeFilter();

    qint64 tagAt(int index) const;
    /// The filter of the item at the index, or null.
    std::shared_ptr<PLFilterDescription> filterAt(int index) const;
    bool isItemEnabled(int index) const;

private:
    void setItemEnabled(int index, bool enabled);
    void addFilterItem(const std::shared_ptr<PLFilterDescription>& filter);

    PLDocumentInterface* m_document = nullptr;
    /// The filter of each item, by position (null for the other items).
    QList<std::shared_ptr<PLFilterDescription>> m_itemFilters;
    std::vector<PLObserverToken> m_observers;
};
