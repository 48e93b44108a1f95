/*
 * Sets up a content view around the network diagram and builds the view that prints it. The
 * constructor gives the diagram its configuration and content view before initViews, and activates
 * and loads it afterwards, so that the load finds both in place.
 */
#include "views/network/ui/PLContentViewNetworkView.h"

#include "document/PLDocument.h"
#include "printing/views/PLPrintNetworkView.h"
#include "shell/ui/PLViewRegistry.h"
#include "viewconfig/PLNetworkViewDisplayConfig.h"
#include "views/network/ui/PLNetworkView.h"

PLContentViewNetworkView::PLContentViewNetworkView(
    PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent)
    : PLContentView(document, config, parent)
{
    // The diagram is made by its registered name and may be null, so each later step checks it.
    PLContentClientView* diagram = PLViewRegistry::makeClientView(QStringLiteral("PLNetworkView"), document, nullptr);
    // A configuration of another class is passed on as null by the cast.
    if (auto* network = dynamic_cast<PLNetworkView*>(diagram))
        network->setDisplayConfig(dynamic_cast<PLNetworkViewDisplayConfig*>(config));
    if (diagram) {
        diagram->setContentView(this);
        setLeftView(diagram);
    }
    initViews();
    if (diagram) {
        setActiveView(diagram);
        diagram->reloadData();
    }
}

std::unique_ptr<PLPrintView> PLContentViewNetworkView::printView() const
{
    auto* diagram = dynamic_cast<PLNetworkView*>(leftView());
    auto* document = dynamic_cast<PLDocument*>(this->document());
    // Printing needs the diagram, a full document and a display configuration; if one is missing
    // there is no print view.
    if (!diagram || !document || !diagram->displayConfig())
        return nullptr;
    // The print view keeps a grid of its own: the diagram may lay itself out again while a preview is open.
    auto layout = std::make_shared<PLNetworkLayout>();
    // The layout is filled before it is handed over, because the move leaves the local pointer
    // empty.
    layout->rebuild(document->project(), diagram->displayConfig());
    return std::make_unique<PLPrintNetworkView>(document, std::move(layout), diagram->displayConfig());
}
