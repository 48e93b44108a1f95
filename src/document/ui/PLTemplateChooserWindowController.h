#pragma once

#include "document/ui/PLTemplateChooserBaseController.h"

/// The shared chooser window of New and of the launch: a card makes a new document from its template, a
/// recent file opens; the window closes first, so that the document's window comes to the front.
class PLTemplateChooserWindowController : public PLTemplateChooserBaseController
{
public:
    /// The one window of the process, made on first use.
    static PLTemplateChooserWindowController* sharedController();
    /// The shared window when it was made, else null (asking makes nothing).
    static PLTemplateChooserWindowController* existingController();

    /// Shows the window with its header and rebuilds its lists.
    void showWindow();
    bool isVisible() const;
    void close() { closeWindow(); }

    void onOkButtonClicked() override;
    void onCancelButtonClicked() override;

private:
    PLTemplateChooserWindowController();
};
