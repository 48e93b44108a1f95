// The Kanban board's find: the text finder over the cards' titles, its bar above the columns.

#include "model/tasks/PLTask.h"
#include "views/kanban/ui/PLKanbanTableViewController.h"
#include "views/kanban/ui/PLKanbanView.h"

#include <QScrollArea>
#include <QVBoxLayout>

void PLKanbanView::performTextFinderAction(int action)
{
    // The finder and its client are made on first use. The client must be in place before the
    // first action; m_findClient owns it, while the finder is a Qt child of the view.
    if (!m_textFinder) {
        m_findClient = std::make_unique<PLKanbanFindClient>(*this);
        m_textFinder = new PLTextFinder(this);
        m_textFinder->setClient(m_findClient.get());
        m_textFinder->setFindBarContainer(this);
    }
    m_textFinder->performAction(action);
}

bool PLKanbanView::validateTextFinderAction(int action) const
{
    if (action == PLTextFinder::ShowFindInterface)
        return true;
    // Validation does not create the finder; until it exists, no other action is enabled.
    return m_textFinder && m_textFinder->validateAction(action);
}

void PLKanbanView::scrollCardToVisible(const PLTask* task)
{
    PLKanbanTableViewController* controller = task ? controllerForColumn(task->currentKanbanColumn()) : nullptr;
    if (!controller)
        return;
    // First the column is brought into the board, then the card within its column.
    m_scrollArea->ensureWidgetVisible(controller);
    controller->scrollTaskToVisible(task);
}

void PLKanbanView::setFindBarView(QWidget* view)
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (m_findBarView && m_findBarView != view) {
        column->removeWidget(m_findBarView);
        m_findBarView->hide();
    }
    m_findBarView = view;
    if (!view)
        return;
    view->setParent(this);
    column->insertWidget(0, view);
    // The visibility may have been set before the bar arrived, so the remembered value is applied.
    view->setVisible(m_findBarVisible);
}

void PLKanbanView::setFindBarVisible(bool visible)
{
    m_findBarVisible = visible;
    if (m_findBarView)
        m_findBarView->setVisible(visible);
}
