#pragma once

#include "platform/PLCommandId.h"
#include "platform/PLIndexSet.h"
#include "platform/PLNotificationCenter.h"
#include "views/kanban/ui/PLKanbanTableViewDelegate.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <memory>

class PLDocumentInterface;
class PLKanbanColumn;
class PLKanbanHeaderView;
class PLKanbanTableView;
class PLKanbanView;
class PLKanbanViewDisplayConfig;
class PLProject;
class PLTask;
class QFrame;
class QLabel;
class QMenu;

/// One column of the Kanban board: the header with the column's title and percentage caption above the
/// column's card table. It keeps the table in step with the column's tasks (cards in order of task ID),
/// hands the table's selection to the board, answers the column menu and the header's double click (the
/// column's properties), and moves cards between columns by drag and drop: a card dropped here takes this
/// column, and with it the column's percent complete, in one undo step. Resources dropped on a card are
/// assigned to its task.
class PLKanbanTableViewController : public QWidget, public PLKanbanTableViewDelegate
{
public:
    PLKanbanTableViewController(
        const std::shared_ptr<PLKanbanColumn>& column, PLDocumentInterface* document, QWidget* parent = nullptr);
    ~PLKanbanTableViewController() override;

    const std::shared_ptr<PLKanbanColumn>& kanbanColumn() const { return m_column; }
    PLKanbanView* kanbanView() const { return m_kanbanView; }
    /// The board, whose configuration the column shows; the cards take the column's tasks.
    void setKanbanView(PLKanbanView* board);
    PLKanbanTableView* tableView() const { return m_tableView; }
    PLKanbanHeaderView* headerView() const { return m_headerView; }
    QLabel* titleLabel() const { return m_lblTitle; }
    QLabel* captionLabel() const { return m_lblStatus; }
    QFrame* headerSeparator() const { return m_headerSeparator; }
    QMenu* headerContextMenu() const { return m_headerContextMenu; }

    /// The column's tasks, as the table shows them.
    const QList<std::shared_ptr<PLTask>>& tasks() const;
    /// The project rows of the selected cards.
    PLIndexSet selectedTasks() const;
    /// Selects the cards of the board's selection that this column shows (the first one in view); none
    /// clears the table's selection.
    void invalidateSelection();

    /// The task's card was changed: laid out again.
    void reloadTask(const PLTask* task);
    /// Puts the task's card into the column at its place by task ID; nothing when the column shows it.
    void addTask(const std::shared_ptr<PLTask>& task);
    void removeTask(const std::shared_ptr<PLTask>& task);
    void addTasks(const QList<std::shared_ptr<PLTask>>& tasks);
    void removeTasks(const QList<std::shared_ptr<PLTask>>& tasks);
    /// Takes the column's task list anew (the board collected it).
    void reloadTasks();
    void scrollTaskToVisible(const PLTask* task);
    /// The task's card in the table's coordinates; the null rectangle when the column does not show it.
    QRectF rectForTask(const PLTask* task) const;

    /// The column title and caption follow the column; the fonts and colours the configuration.
    void updateHeader();
    void displayConfigDidChange();

    // The column menu's commands.
    bool validateCommand(PLCommandId command) const;
    void performCommand(PLCommandId command);
    /// The properties popover of the column, at the header.
    void editColumn();
    /// The header was double-clicked.
    void headerDblClicked() { editColumn(); }

    // The table's delegate.
    QMenu* tableViewMenuForRow(PLKanbanTableView* table, int64_t row) override;
    void tableViewDidBecomeFirstResponder(PLKanbanTableView* table) override;
    void tableViewDoubleClicked(PLKanbanTableView* table, int64_t row) override;
    QMimeData* tableViewMimeDataForRows(PLKanbanTableView* table, const QList<int64_t>& rows) override;
    void tableViewDragDidBegin(PLKanbanTableView* table, const QList<int64_t>& rows) override;
    void tableViewDragDidEnd(PLKanbanTableView* table) override;
    Qt::DropAction tableViewValidateDrop(
        PLKanbanTableView* table, const QMimeData* data, QObject* source, int64_t row) override;
    bool tableViewAcceptDrop(PLKanbanTableView* table, const QMimeData* data, QObject* source, int64_t row) override;

    /// Puts the dragged tasks into this column (one undo step) and takes their cards from the columns that
    /// showed them; the dropped cards become the selection.
    void dropTasks(const QList<std::shared_ptr<PLTask>>& tasks);

private:
    void buildColumnMenu();
    void tableSelectionDidChange();
    void syncColumnTasks();
    PLKanbanViewDisplayConfig* displayConfig() const;

    PLDocumentInterface* m_document = nullptr;
    PLProject* m_project = nullptr;
    QPointer<PLKanbanView> m_kanbanView;
    std::shared_ptr<PLKanbanColumn> m_column;
    bool m_invalidatingSelection = false;
    QMenu* m_headerContextMenu = nullptr;
    PLKanbanTableView* m_tableView = nullptr;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblStatus = nullptr;
    PLKanbanHeaderView* m_headerView = nullptr;
    QFrame* m_headerSeparator = nullptr;
    std::vector<PLObserverToken> m_observers;
};
