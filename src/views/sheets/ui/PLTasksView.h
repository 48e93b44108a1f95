#pragma once

#include "grid/ui/PLTableView.h"
#include "platform/PLNotificationCenter.h"

#include <QPointer>
#include <QString>

class PLAlternateMenu;
template <class Responder> class PLCommandTable;
class PLMiniToolbarButton;
class PLProject;
class PLTask;
class QAction;
class QMimeData;

/// The task sheet: the left-hand grid of the Gantt chart, the tracking Gantt chart and the task-sheet
/// view. Row i holds the project's visible task i; 100 empty rows follow, where typing creates tasks. In a
/// Gantt view its partner is the bar chart, which it drives row by row.
class PLTasksView : public PLTableView
{
public:
    explicit PLTasksView(PLDocumentInterface* document, QWidget* parent = nullptr);
    ~PLTasksView() override;

    void setToolbarView(PLMiniToolbarView* toolbarView) override;
    void reloadData() override;

    void didClickInButtonOfCell(PLTextGridCell* cell, uint64_t row, uint64_t column) override;
    void doubleClickedRow(uint64_t row) override;
    bool addEntries(uint64_t count, uint64_t row) override;
    bool removeEntryAtRows(const PLIndexSet& rows) override;
    QString entryIdIdentifier() const override { return QStringLiteral("PLTaskId"); }
    PLIndexSet selectedTasks() const override { return selectedEntries(); }
    uint64_t rowIndexForInsertTasks() const override;
    PLIndexSet selectedTaskIDs() const override;

    /// The sheet's commands, each with its enabling rule, and with its action where the sheet carries it out
    /// already; built once.
    static const PLCommandTable<PLTasksView>& commandTable();
    /// The enabling rules of the sheet's commands; a command the sheet cannot perform yet is disabled.
    bool validateCommand(PLCommandId command, QObject* sender) const override;
    /// The rules alone, without asking whether the command is built: what the menus will show once every
    /// command has its implementation.
    bool taskCommandRuleAllows(PLCommandId command, QObject* sender, bool* decided) const;
    /// The commands the sheet carries out so far, besides the table's.
    bool canPerformCommand(PLCommandId command) const override;
    /// Performs a command of the context menu or the mini toolbar (the sender gives its tag); a disabled
    /// one beeps.
    void performCommand(PLCommandId command, QObject* sender = nullptr) override;

    /// Sets the scheduling mode of new tasks from a switcher item (tag 0 manual, 1 automatic).
    void setNewTasksMode(int tag);
    PLMiniToolbarButton* taskModeSwitcher() const { return m_taskModeSwitcher; }
    PLAlternateMenu* contextMenu() const;
    bool firstReloadDone() const { return m_firstReloadDone; }

    /// The title of the new-task mode switcher for a mode title: "New Tasks: Manually Scheduled".
    static QString newTasksTitle(const QString& modeTitle);

    /// Answers the clipboard's contents for the paste rule; the system clipboard when unset (tests set it).
    std::function<const QMimeData*()> clipboardData;

private:
    /// What the rules read of the selection.
    struct RuleSelection
    {
        PLIndexSet rows;
        uint64_t count = 0;
        PLTask* first = nullptr;
        bool firstInUse = false;
    };
    RuleSelection ruleSelection() const;
    PLProject* project() const;
    PLTask* taskAtRow(uint64_t row) const;
    void buildContextMenu();
    void onTaskModeDidChange();
    void updateSwitcherTitle(int tag);
    bool pasteAllowed() const;

    QPointer<PLMiniToolbarButton> m_taskModeSwitcher;
    PLAlternateMenu* m_switcherMenu = nullptr;
    bool m_firstReloadDone = false;
    PLObserverToken m_taskModeObserver;
};
