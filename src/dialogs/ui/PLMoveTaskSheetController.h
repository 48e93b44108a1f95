#pragma once

#include "controls/ui/PLSheet.h"
#include "platform/PLIndexSet.h"

#include <cstdint>

class PLProject;
class PLStepper;
class QLabel;
class QLineEdit;
class QPushButton;

/// The move-task sheet: a number of working days by which the selected tasks move forward (type 0) or back
/// (type 1). OK with a positive number moves them as one undo step; 0 or less closes without a change; a
/// text that is no whole number is refused at the field.
class PLMoveTaskSheetController : public PLSheet
{
public:
    /// Opens the sheet; nothing without a project or a window.
    static PLMoveTaskSheetController* runModalSheetWithProject(
        PLProject* project, int32_t moveType, const PLIndexSet& selectedRows, QWidget* onWindow);

    PLMoveTaskSheetController(PLProject* project, int32_t moveType, const PLIndexSet& selectedRows, QWidget* onWindow);

    void initSheet();
    void peformUpdates();
    void onEditDaysChanged();
    void onStepperDaysClicked();
    void onBtnOkClicked();
    /// The check of a typed number of days.
    bool validateDays(const QString& text);

    PLProject* project() const { return m_project; }
    int32_t moveType() const { return m_moveType; }
    const PLIndexSet& selectedRows() const { return m_selectedRows; }
    QLabel* directionLabel() const { return m_lblMoveTasks; }
    QLineEdit* daysField() const { return m_edtDays; }
    PLStepper* daysStepper() const { return m_stDays; }
    QPushButton* okButton() const { return m_btnOk; }
    QPushButton* cancelButton() const { return m_btnCancel; }

private:
    void buildControls();

    PLProject* m_project;
    int32_t m_moveType;
    PLIndexSet m_selectedRows;
    QLabel* m_lblSheetTitle = nullptr;
    QLabel* m_lblMoveTasks = nullptr;
    QLabel* m_lblWorkingDays = nullptr;
    QLineEdit* m_edtDays = nullptr;
    PLStepper* m_stDays = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
