#pragma once

#include "controls/ui/PLSheet.h"
#include "platform/PLIndexSet.h"

#include <cstdint>

class PLProject;
class QComboBox;
class QPushButton;
class QRadioButton;

/// The save-baseline sheet: saves the current schedule into one of the eleven baselines, for the whole
/// project or the selected rows, or copies one baseline into another. OK runs the project's operation
/// (one undo step) before the sheet ends.
class PLSaveBaselineController : public PLSheet
{
public:
    /// The item data of a baseline item: the baseline's index.
    static constexpr int BaselineIndexRole = Qt::UserRole + 1;

    /// Opens the sheet over the window; nothing without a project or a window.
    static PLSaveBaselineController* runModalSheetWithProject(
        PLProject* project, const PLIndexSet& selectedRows, QWidget* onWindow);

    PLSaveBaselineController(PLProject* project, const PLIndexSet& selectedRows, QWidget* onWindow);

    void initSheet();
    void onRadioBaselineClicked();
    void onRadioInterimPlanClicked();
    /// Rebuilds the copy-to list without the source.
    void onCopyFromChanged();
    void onButtonOKClicked();

    /// The baseline index of the popup's selected item, or −1.
    static int64_t selectedBaseline(const QComboBox* popup);
    /// The baseline indexes the popup lists, in order, with −1 for a separator.
    static QList<int64_t> listedBaselines(const QComboBox* popup);

    QRadioButton* baselineButton() const { return m_rbBaseline; }
    QRadioButton* interimPlanButton() const { return m_rbInterimPlan; }
    QComboBox* saveToPopup() const { return m_pbSaveTo; }
    QComboBox* copyFromPopup() const { return m_pbCopyFrom; }
    QComboBox* copyToPopup() const { return m_pbCopyTo; }
    QRadioButton* entireProjectButton() const { return m_rbEntireProject; }
    QRadioButton* selectedTasksButton() const { return m_rbSelectedTasks; }
    QPushButton* okButton() const { return m_btnOk; }
    QPushButton* cancelButton() const { return m_btnCancel; }

private:
    void buildControls();
    /// Fills the popup with the baselines from `first` on, leaving out `excluded`; a separator follows
    /// baseline 0 when it is listed.
    void fillPopup(QComboBox* popup, int64_t first, int64_t excluded);
    void selectScope(bool enabled);

    PLProject* m_project;
    PLIndexSet m_selectedRows;
    QRadioButton* m_rbBaseline = nullptr;
    QRadioButton* m_rbInterimPlan = nullptr;
    QComboBox* m_pbSaveTo = nullptr;
    QComboBox* m_pbCopyFrom = nullptr;
    QComboBox* m_pbCopyTo = nullptr;
    QRadioButton* m_rbEntireProject = nullptr;
    QRadioButton* m_rbSelectedTasks = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
