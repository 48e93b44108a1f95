#include "views/kanban/ui/PLContentViewKanbanView.h"

#include "shell/ui/PLViewRegistry.h"

PLContentViewKanbanView::PLContentViewKanbanView(
    PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent)
    : PLContentView(document, config, parent)
{
    PLContentClientView* board = PLViewRegistry::makeClientView(QStringLiteral("PLKanbanView"), document, nullptr);
    if (board) {
        board->setContentView(this);
        setLeftView(board);
    }
    initViews();
    if (board)
        setActiveView(board);
}
