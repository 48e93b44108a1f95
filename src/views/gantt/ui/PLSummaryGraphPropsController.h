#pragma once

#include "controls/ui/PLPopover.h"
#include "platform/PLNotificationCenter.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class PLPopUpButton;
class PLSummaryGraph;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

/// The popover that edits a task-summary or resource-summary graph: title, type, summary task or resource,
/// period, range and its series (column, operation, display, label, colour). Every control writes through the
/// graph's or series' undoable setter; the controls follow the model's notifications. One per process.
class PLSummaryGraphPropsController : public QObject, public PLPopoverDelegate
{
public:
    static PLSummaryGraphPropsController& sharedController();
    PLSummaryGraphPropsController();
    ~PLSummaryGraphPropsController() override;

    /// Edits the graph and opens the popover at the rectangle of the view.
    void showRelativeToRect(const QRectF& rect, QWidget* view, const std::shared_ptr<PLSummaryGraph>& graph);
    /// Edits the graph without showing the popover (the popover's content is the same).
    void editGraph(const std::shared_ptr<PLSummaryGraph>& graph);
    void hidePopover();
    bool popoverVisible() const;
    void initControls();
    std::shared_ptr<PLSummaryGraph> currentGraph() const { return m_graph; }
    QWidget* view() const { return m_view; }

    // Control actions.
    void onTitleChanged();
    void onSummaryTypeChanged(int type);
    void onSummaryTaskChanged(int index);
    void onResourceChanged(int index);
    void onUnitsChanged(int index);
    void onRangeChanged(bool limit);
    void changeColumnName(int row, int index);
    void changeOperation(int row, int index);
    void changeDisplayType(int row, int index);
    void changeShowLabels(int row, bool show);
    void changeColor(int row, const QVariant& color);
    void onBtnAddValueClicked();
    void onBtnRemoveValueClicked();
    void onBtnDoneClicked();

    // The controls, for the popover's tests.
    QLineEdit* titleField() const { return m_edtTitle; }
    QRadioButton* taskRadio() const { return m_rbTypeTask; }
    QRadioButton* resourceRadio() const { return m_rbTypeResource; }
    QRadioButton* wholeProjectRadio() const { return m_rbWholeProject; }
    QRadioButton* limitRangeRadio() const { return m_rbLimitRange; }
    PLPopUpButton* summaryTaskPopUp() const { return m_pbSummaryTask; }
    PLPopUpButton* resourcePopUp() const { return m_pbResource; }
    PLPopUpButton* unitsPopUp() const { return m_pbUnits; }
    QTableWidget* valuesTable() const { return m_tableValues; }
    QPushButton* removeButton() const { return m_btnRemoveValue; }
    /// The pop-up of a table cell: column 0 column name, 1 operation, 2 display.
    PLPopUpButton* cellPopUp(int row, int column) const;

    bool popoverShouldClose(PLPopover*) override;
    void popoverDidClose(PLPopover*) override;

private:
    void fillTaskList();
    void fillResourceList();
    void reloadTable();
    void updateRemoveButton();
    void observe();
    void detach();

    std::shared_ptr<PLSummaryGraph> m_graph;
    QWidget* m_view = nullptr;
    PLNonVibrantPopover* m_popover = nullptr;
    QLineEdit* m_edtTitle = nullptr;
    QRadioButton* m_rbTypeTask = nullptr;
    QRadioButton* m_rbTypeResource = nullptr;
    PLPopUpButton* m_pbSummaryTask = nullptr;
    PLPopUpButton* m_pbResource = nullptr;
    PLPopUpButton* m_pbUnits = nullptr;
    QRadioButton* m_rbWholeProject = nullptr;
    QRadioButton* m_rbLimitRange = nullptr;
    QTableWidget* m_tableValues = nullptr;
    QPushButton* m_btnAddValue = nullptr;
    QPushButton* m_btnRemoveValue = nullptr;
    QPushButton* m_btnDone = nullptr;
    std::vector<PLObserverToken> m_observers;
    bool m_loading = false;
};
