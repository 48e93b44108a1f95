/*
 * Sets up a content view around a single board and turns what that board shows into a print view.
 * The board comes from the registry by name and may be missing, so both parts check for it.
 */
#include "views/kanban/ui/PLContentViewKanbanView.h"

#include "document/PLDocument.h"
#include "printing/views/PLPrintKanbanView.h"
#include "shell/ui/PLViewRegistry.h"
#include "views/kanban/ui/PLKanbanTableViewController.h"
#include "views/kanban/ui/PLKanbanView.h"

PLContentViewKanbanView::PLContentViewKanbanView(
    PLDocumentInterface* document, PLContentViewDisplayConfig* config, QWidget* parent)
    : PLContentView(document, config, parent)
{
    PLContentClientView* board = PLViewRegistry::makeClientView(QStringLiteral("PLKanbanView"), document, nullptr);
    if (board) {
        // The board learns its content view and takes its place before initViews runs; it is made
        // active only afterwards.
        board->setContentView(this);
        setLeftView(board);
    }
    initViews();
    if (board)
        setActiveView(board);
}

std::unique_ptr<PLPrintView> PLContentViewKanbanView::printView() const
{
    auto* board = dynamic_cast<PLKanbanView*>(leftView());
    auto* document = dynamic_cast<PLDocument*>(this->document());
    // Printing needs the concrete board and document types as well as a configuration; if one is
    // missing, the caller gets null and must handle it.
    if (!board || !document || !board->sharedDisplayConfig())
        return nullptr;
    // The columns as the board shows them, in its order, each with its cards as its table lists them.
    auto columns = std::make_shared<PLPrintKanbanView::Board>();
    for (const PLKanbanTableViewController* controller : board->splitViewItems()) {
        if (controller && controller->kanbanColumn())
            columns->push_back({ controller->kanbanColumn(), controller->tasks() });
    }
    return std::make_unique<PLPrintKanbanView>(
        document, board->sharedDisplayConfig(), std::move(columns), board->resourceTintColors());
}
