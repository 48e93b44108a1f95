#pragma once

#include "document/PLTemplateChooserItems.h"

#include <QPointer>
#include <QString>

/// Posted by a card's controller (object: the controller) when its selection changed.
inline const QString PLCollectionViewSelectionDidChange = QStringLiteral("PLCollectionViewSelectionDidChange");

class PLTemplateChooserViewController;
class PLTemplatePreviewItemView;

/// The controller of one card: it hands the card's item to its view, renames and deletes user templates
/// through the chooser, and turns a double click into the chooser's OK.
class PLTemplatePreviewItemController
{
public:
    explicit PLTemplatePreviewItemController(PLTemplatePreviewItemView* view);

    PLTemplatePreviewItemView* view() const { return m_view; }
    const PLCollectionItemPtr& representedObject() const { return m_item; }
    /// Shows the item: caption, picture, and renaming only for user templates.
    void setRepresentedObject(const PLCollectionItemPtr& item);
    bool isSelected() const { return m_selected; }
    /// Marks the card (and its view) selected; the chooser hears of it.
    void setSelected(bool selected);

    /// Renames a user template: refused for an empty caption or a failed move; the same caption is kept.
    bool changeCaption(const QString& caption);
    void deleteItem();
    void doubleClickedItem();

private:
    PLTemplateChooserViewController* chooser() const;

    PLTemplatePreviewItemView* m_view;
    PLCollectionItemPtr m_item;
    bool m_selected = false;
};
