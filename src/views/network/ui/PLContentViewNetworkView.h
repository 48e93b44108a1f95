#pragma once

#include "shell/ui/PLContentView.h"

/// The network diagram's content view: the diagram alone (made by the class registered as "PLNetworkView").
class PLContentViewNetworkView : public PLContentView
{
public:
    PLContentViewNetworkView(
        PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent = nullptr);
    QString viewName() const override { return QStringLiteral("PLTaskNetworkDiagram"); }
    /// The diagram printed: its grid laid out afresh from the project and the diagram's configuration.
    std::unique_ptr<PLPrintView> printView() const override;
};
