#pragma once

#include "shell/ui/PLContentView.h"

/// The network diagram's content view: the diagram alone (made by the class registered as "PLNetworkView").
class PLContentViewNetworkView : public PLContentView
{
public:
    PLContentViewNetworkView(
        PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent = nullptr);
    QString viewName() const override { return QStringLiteral("PLTaskNetworkDiagram"); }
};
