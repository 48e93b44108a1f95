#pragma once

#include "controls/ui/PLSheet.h"
#include "platform/PLDateFormatter.h"

class PLDatePicker;
class PLProject;
class QLineEdit;
class QPushButton;

/// The move-project sheet: shows the project's start and takes a new one; confirming a different date
/// moves the whole project (the project may first ask about recorded progress).
class PLMoveProjectSheetController : public PLSheet
{
public:
    /// Opens the sheet over the window; nothing without a project or a window.
    static PLMoveProjectSheetController* runModalSheetWithProject(PLProject* project, QWidget* onWindow);

    PLMoveProjectSheetController(PLProject* project, QWidget* onWindow);

    void initSheet();
    /// The checks of a typed date (any readable date is accepted); shows the refusal at the field.
    bool validateDate(const QString& text);
    void peformUpdates();
    void onBtnOkClicked();
    void cancelSheet() override;

    QLineEdit* currentDateField() const { return m_edtCurrentDate; }
    PLDatePicker* newStartDatePicker() const { return m_dpNewStartDate; }
    QPushButton* okButton() const { return m_btnOk; }
    QPushButton* cancelButton() const { return m_btnCancel; }

private:
    void buildControls();

    PLDateFormatter m_formatter;
    PLProject* m_project;
    QLineEdit* m_edtCurrentDate = nullptr;
    PLDatePicker* m_dpNewStartDate = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
