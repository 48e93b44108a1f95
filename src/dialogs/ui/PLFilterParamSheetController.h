#pragma once

#include "controls/ui/PLSheet.h"

#include <QList>

#include <memory>

class PLFilterDescription;
class PLFilterParamTableCellViewController;
class PLProject;
class QLabel;
class QPushButton;
class QVBoxLayout;

/// The filter parameter sheet: asks the values of a filter's constant rules before the filter is applied.
/// The rows start with the values last confirmed in the current view; OK stores the values for that view
/// and makes the filter the view's current filter (one undo step); Cancel stores nothing and leaves the
/// view's filter as it was.
class PLFilterParamSheetController : public PLSheet
{
public:
    /// Opens the sheet over the window; nothing without a project, a filter or a window.
    static PLFilterParamSheetController* runModalSheetWithProject(
        PLProject* project, const std::shared_ptr<PLFilterDescription>& filter, QWidget* onWindow);

    PLFilterParamSheetController(
        PLProject* project, const std::shared_ptr<PLFilterDescription>& filter, QWidget* onWindow);

    PLProject* project() const { return m_project; }
    const std::shared_ptr<PLFilterDescription>& filter() const { return m_filter; }
    const QList<PLFilterParamTableCellViewController*>& params() const { return m_params; }

    /// Writes every row's value into its rule.
    bool validateRules();
    void onBtnOKClicked();

    QLabel* optionLabel() const { return m_lblFilterOption; }
    QPushButton* okButton() const { return m_btnOk; }
    QPushButton* cancelButton() const { return m_btnCancel; }

    /// Starts editing in the first row.
    void beginEditingFirstRow();

private:
    void buildControls();
    /// Stores the entered values for the current view and applies the filter.
    void applyValues();

    PLProject* m_project;
    std::shared_ptr<PLFilterDescription> m_filter;
    QList<PLFilterParamTableCellViewController*> m_params;
    QVBoxLayout* m_rowsLayout = nullptr;
    QLabel* m_lblFilterOption = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
