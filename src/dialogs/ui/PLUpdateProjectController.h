#pragma once

#include "controls/ui/PLSheet.h"
#include "foundation/PLDateTime.h"
#include "platform/PLIndexSet.h"

class PLDatePicker;
class PLProject;
class QPushButton;
class QRadioButton;

/// The update-project sheet: brings the progress of the whole project, or of the selected tasks, up to a
/// date — either as work complete through the date or by rescheduling the uncompleted work to start
/// after it.
class PLUpdateProjectController : public PLSheet
{
public:
    /// Opens the sheet over the window; nothing without a project or a window.
    static PLUpdateProjectController* runModalSheetWithProject(
        PLProject* project, const PLIndexSet& selectedRows, QWidget* onWindow);

    PLUpdateProjectController(PLProject* project, const PLIndexSet& selectedRows, QWidget* onWindow);

    PLProject* project() const { return m_project; }
    void initSheet();
    /// The checks of a typed date; shows the refusal at the date field.
    bool validateDate(const QString& text);
    void peformUpdates();
    void onButtonOKClicked();
    void cancelSheet() override;

    PLDatePicker* datePicker() const { return m_dpDate; }
    QRadioButton* action1Button() const { return m_rbAction1; }
    QRadioButton* action2Button() const { return m_rbAction2; }
    QRadioButton* entireProjectButton() const { return m_rbUpdateEntireProject; }
    QRadioButton* selectedTasksButton() const { return m_rbUpdateSelectedTasks; }
    QPushButton* okButton() const { return m_btnOk; }
    QPushButton* cancelButton() const { return m_btnCancel; }

private:
    void buildControls();

    PLProject* m_project;
    PLIndexSet m_selectedRows;
    PLDatePicker* m_dpDate = nullptr;
    QRadioButton* m_rbAction1 = nullptr;
    QRadioButton* m_rbAction2 = nullptr;
    QRadioButton* m_rbUpdateEntireProject = nullptr;
    QRadioButton* m_rbUpdateSelectedTasks = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
