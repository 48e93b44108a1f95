/*
 * Links one card's item, its view and the chooser that owns the item. The chooser is looked up
 * through the item on each use, so deletion, double clicks and selection reports do nothing there
 * while no item is set. Renaming works directly on the templates folder.
 */
#include "document/ui/PLTemplatePreviewItemController.h"

#include "document/PLUserTemplates.h"
#include "document/ui/PLTemplateChooserViewController.h"
#include "document/ui/PLTemplatePreviewItemView.h"
#include "platform/PLNotificationCenter.h"

PLTemplatePreviewItemController::PLTemplatePreviewItemController(PLTemplatePreviewItemView* view)
    : m_view(view)
{ }

PLTemplateChooserViewController* PLTemplatePreviewItemController::chooser() const
{
    return m_item ? dynamic_cast<PLTemplateChooserViewController*>(m_item->controller.data()) : nullptr;
}

void PLTemplatePreviewItemController::setRepresentedObject(const PLCollectionItemPtr& item)
{
    m_item = item;
    if (!item)
        return;
    m_view->setCaption(item->caption);
    m_view->setImage(item->image);
    m_view->setIsEditable(item->type == PLCollectionItem::UserTemplate);
}

void PLTemplatePreviewItemController::setSelected(bool selected)
{
    // Setting the current state again is silent, with no report and no notification.
    if (m_selected == selected)
        return;
    // Stored before the reports, so that listeners asking isSelected() get the new state.
    m_selected = selected;
    m_view->setIsSelected(selected);
    if (PLTemplateChooserViewController* owner = chooser())
        owner->cardSelectionDidChange(this);
    PLNotificationCenter::defaultCenter().post(PLCollectionViewSelectionDidChange, this);
}

bool PLTemplatePreviewItemController::changeCaption(const QString& caption)
{
    if (!m_item || caption.isEmpty())
        return false;
    if (caption == m_item->caption)
        return true;
    const QString folder = PLTemplateChooserViewController::templatesFolder();
    // The rename on disk comes first, so a failure leaves the item unchanged.
    if (!renameUserTemplate(folder, m_item->caption, caption))
        return false;
    // These three change together: renaming "Letter" to "Memo" makes caption and identifier "Memo"
    // and rebuilds the path from it.
    m_item->caption = caption;
    m_item->identifier = caption;
    m_item->representedObject = templateFilePath(folder, caption, QStringLiteral("plt6"));
    return true;
}

void PLTemplatePreviewItemController::deleteItem()
{
    if (PLTemplateChooserViewController* owner = chooser())
        owner->deleteItem(m_item);
}

void PLTemplatePreviewItemController::doubleClickedItem()
{
    if (PLTemplateChooserViewController* owner = chooser())
        owner->selectItem(m_item);
}
