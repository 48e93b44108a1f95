#pragma once

#include "shell/ui/PLContentView.h"

/// The Kanban board's content view: the board alone (made by the class registered as "PLKanbanView").
class PLContentViewKanbanView : public PLContentView
{
public:
    PLContentViewKanbanView(
        PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent = nullptr);
    QString viewName() const override { return QStringLiteral("PLKanbanView"); }
    /// The board printed: its columns with the cards they show now, under the board's configuration.
    std::unique_ptr<PLPrintView> printView() const override;
};
