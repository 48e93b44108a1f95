#pragma once

#include "controls/ui/PLSheet.h"
#include "dialogs/PLNewAssignmentsModel.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>

class PLAssignmentTableView;
class PLFilteringMenu;
class PLResource;
class PLResourceAssignmentsDisplayConfig;
class PLScrollView;
class PLTask;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

/// The assign-resources dialog: a sheet with the task and its work assignments as they will be, and one
/// table each for new work, material and cost assignments. Its arithmetic is `PLNewAssignmentsModel`'s; the
/// sheet shows the model's rows, builds the resource menus and hands the rows over on OK, as one undo step.
class PLNewAssignmentsController : public PLSheet
{
public:
    /// Opens the dialog over the window for the task with a row for each resource; nothing without a
    /// project or a window. The window of the task's document comes to the front first.
    static PLNewAssignmentsController* showForTask(
        PLTask* task, const QList<PLResource*>& resourcesToAdd, QWidget* onWindow);

    PLNewAssignmentsController(PLTask* task, const QList<PLResource*>& resourcesToAdd, QWidget* onWindow);
    ~PLNewAssignmentsController() override;

    PLNewAssignmentsModel& model() { return *m_model; }
    PLProject* project() const { return m_model->project(); }
    PLTask* task() const { return m_model->task(); }

    void onBtnOkClicked();
    void cancelSheet() override;
    void onTaskTypeChanged();
    void onEffortDrivenChanged();
    /// An add button: the menu of its resource type pops up at the button.
    void onBtnAddResourceClicked(PLResourceType type);
    void onBtnRemoveResourceClicked(PLResourceType type);
    /// Rebuilds the menu with the resources of the type that are free for the task and match the text.
    void buildResourcesMenu(PLResourceType type, const QString& searchString);
    /// Rebuilds the menu for another text (the type from the menu's last item); the same text does nothing.
    void filterResourceMenu(const QString& searchString);
    void onAddResource(PLResource* resource);
    void onNewResource(PLResourceType type);
    void onAppearanceDidChange();

    PLFilteringMenu* resourceMenu() const { return m_newAssignmentMenu; }
    PLAssignmentTableView* assignmentsTable() const { return m_tables[0]; }
    /// The table of the new rows of a resource type.
    PLAssignmentTableView* tableForType(PLResourceType type) const;
    QLabel* titleLabel() const { return m_lblTitle; }
    QComboBox* taskTypePopup() const { return m_pbTaskType; }
    QCheckBox* effortDrivenBox() const { return m_cbEffortDriven; }
    QLineEdit* completeThroughField() const { return m_edtCompleteThrought; }
    QPushButton* addButton(PLResourceType type) const;
    QPushButton* removeButton(PLResourceType type) const;
    QPushButton* okButton() const { return m_btnOK; }
    QPushButton* cancelButton() const { return m_btnCancel; }

private:
    void buildControls();
    void initSheet();
    void reloadTables();
    static int tableIndex(PLResourceType type);

    std::unique_ptr<PLNewAssignmentsModel> m_model;
    QList<PLResource*> m_resourcesToAdd;
    QString m_lastSearchString;
    std::array<std::shared_ptr<PLResourceAssignmentsDisplayConfig>, 4> m_configs;
    std::array<PLAssignmentTableView*, 4> m_tables {};
    std::array<PLScrollView*, 4> m_scrollViews {};
    std::array<QPushButton*, 3> m_addButtons {};
    std::array<QPushButton*, 3> m_removeButtons {};
    PLFilteringMenu* m_newAssignmentMenu = nullptr;
    QLineEdit* m_menuSearchField = nullptr;
    QLabel* m_lblTitle = nullptr;
    QComboBox* m_pbTaskType = nullptr;
    QCheckBox* m_cbEffortDriven = nullptr;
    QLineEdit* m_edtCompleteThrought = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
    uint64_t m_appearanceObserver = 0;
};
