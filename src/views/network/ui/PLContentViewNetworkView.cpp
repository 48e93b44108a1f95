#include "views/network/ui/PLContentViewNetworkView.h"

#include "shell/ui/PLViewRegistry.h"
#include "viewconfig/PLNetworkViewDisplayConfig.h"
#include "views/network/ui/PLNetworkView.h"

PLContentViewNetworkView::PLContentViewNetworkView(
    PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent)
    : PLContentView(document, config, parent)
{
    PLContentClientView* diagram = PLViewRegistry::makeClientView(QStringLiteral("PLNetworkView"), document, nullptr);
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
