#pragma once

#include "controls/ui/PLSheet.h"

#include <cstdint>

class PLProject;
class PLTask;
class PLTaskComboBox;
class QLabel;
class QPushButton;

/// The hammock task sheet: creates a hammock task at a row, or changes the start and finish tasks of one,
/// each picked in a combo box that narrows the project's tasks as the user types. A bound must be a task
/// of the project that neither is the hammock nor contains it (for a new one: nor the summaries of its row).
class PLCreateHammockTaskSheetController : public PLSheet
{
public:
    /// Opens the sheet for a new hammock task at the row; nothing without a project or a window.
    static PLCreateHammockTaskSheetController* runModalSheetWithProject(
        PLProject* project, uint64_t rowIndex, QWidget* onWindow);
    /// Opens the sheet for the tasks of a hammock task; nothing without a task, its project or a window.
    static PLCreateHammockTaskSheetController* runModalSheetWithTask(PLTask* task, QWidget* onWindow);

    PLCreateHammockTaskSheetController(PLProject* project, PLTask* task, QWidget* onWindow);

    void initSheet();
    void initTaskList();
    /// The tasks the two fields name; null where a field names none.
    PLTask* startTask() const;
    PLTask* finishTask() const;
    /// A field without a task shows "ValueNotEmpty" there.
    bool isValidValue(PLTask* value, PLTaskComboBox* control);
    bool validateFields();
    void onBtnOKClicked();
    void cancelSheet() override;
    /// The check when a field's edit ends.
    bool textShouldEndEditing(PLTaskComboBox* control, const QString& text);

    PLProject* project() const { return m_project; }
    PLTask* task() const { return m_task; }
    QLabel* titleLabel() const { return m_lblTitle; }
    PLTaskComboBox* startField() const { return m_cbTaskForStart; }
    PLTaskComboBox* finishField() const { return m_cbTaskForFinish; }
    QPushButton* okButton() const { return m_btnOK; }
    QPushButton* cancelButton() const { return m_btnCancel; }

private:
    void buildControls();

    PLProject* m_project;
    PLTask* m_task;
    /// For a new hammock: the summary its row puts it under.
    const PLTask* m_newTaskParent = nullptr;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblTaskForStart = nullptr;
    QLabel* m_lblTaskForFinish = nullptr;
    PLTaskComboBox* m_cbTaskForStart = nullptr;
    PLTaskComboBox* m_cbTaskForFinish = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
