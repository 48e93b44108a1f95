/*
 * Runs the process-wide template chooser window and turns its outcome into a call on the shared
 * document controller. Showing it brings the window to the front, then has the view controller
 * rebuild its lists. OK closes the window and then reads the selected card, while Cancel closes it
 * and reports that to the document controller.
 */
#include "document/ui/PLTemplateChooserWindowController.h"

#include "document/ui/PLDocumentController.h"
#include "document/ui/PLTemplateChooserViewController.h"

#include <QPointer>
#include <QScrollArea>

namespace {

QPointer<PLTemplateChooserWindowController> s_sharedChooserWindow;

} // namespace

PLTemplateChooserWindowController* PLTemplateChooserWindowController::sharedController()
{
    // The QPointer turns null when the window object is destroyed, so the next call makes a new
    // one instead of returning a dangling pointer.
    if (!s_sharedChooserWindow)
        s_sharedChooserWindow = new PLTemplateChooserWindowController;
    return s_sharedChooserWindow;
}

PLTemplateChooserWindowController* PLTemplateChooserWindowController::existingController()
{
    return s_sharedChooserWindow;
}

PLTemplateChooserWindowController::PLTemplateChooserWindowController()
{
    // It lives as long as the process: a widget may not outlive the application object, so it is never
    // torn down at exit.
    window()->setWindowModality(Qt::NonModal);
}

void PLTemplateChooserWindowController::showWindow()
{
    viewController()->setIsHeaderVisible(true);
    window()->show();
    window()->raise();
    window()->activateWindow();
    viewController()->initData();
    // The keyboard starts on the cards: an arrow chooses one, Return takes it.
    viewController()->collectionView()->setFocus(Qt::OtherFocusReason);
}

bool PLTemplateChooserWindowController::isVisible() const
{
    return window() && window()->isVisible();
}

void PLTemplateChooserWindowController::onOkButtonClicked()
{
    closeWindow();
    const PLCollectionItemPtr item = viewController()->selectedItem();
    PLDocumentController* controller = PLDocumentController::sharedDocumentController();
    // With no card selected the window is already closed and nothing opens.
    if (!item || !controller)
        return;
    // A recent file is opened by its represented object, a template by its identifier.
    if (item->type == PLCollectionItem::RecentFile)
        controller->openDocumentWithContentsOfURL(item->representedObject, true);
    else
        controller->newDocumentWithTemplate(item->identifier);
}

void PLTemplateChooserWindowController::onCancelButtonClicked()
{
    closeWindow();
    if (PLDocumentController* controller = PLDocumentController::sharedDocumentController())
        controller->templateChooserDidClose();
}
