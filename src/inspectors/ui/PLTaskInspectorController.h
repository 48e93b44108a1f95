/*
 * Shows the common properties of the selected tasks in one panel and carries the user's edits back
 * to them. The shared values are kept in one PLTaskSelectionValues member, and the show helpers
 * take them as optionals, so a missing common value can be told from a real one. Edits come in
 * through the on... handlers and the text commit path, and setValue applies a value to the
 * selection under a column name. Bits in one mask mark the text controls with typed input, and the
 * page agrees to be hidden only while its entries are valid. Two table models, one per link
 * direction, serve the two link tables.
 */
#pragma once

#include "inspectors/PLTaskInspectorValues.h"
#include "inspectors/ui/PLInspectorChildViewController.h"

#include <QAbstractTableModel>
#include <QTableView>

#include <cstdint>
#include <optional>

// The header holds only pointers to these classes, so forward declarations are enough here. Code
// that calls into a control, or passes it on as a QWidget, must include that control's own header
// first.
class PLCollapseableHeaderViewController;
class PLDatePicker;
class PLDatePicker2;
class PLInspectorCustomFieldsView;
class PLInspectorOutlineView;
class PLInspectorStepper;
class PLLink;
class PLTask;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

/// A link table of the task page: the scroll wheel scrolls the inspector, not the small table.
class PLLinksTableView : public QTableView
{
public:
    explicit PLLinksTableView(QWidget* parent = nullptr);

protected:
    // Qt passes a wheel event on to the parent widget only when the event is left ignored. The
    // stock table view can use it up for its own scrolling, which would stop the page from moving
    // while the pointer is over a table.
    void wheelEvent(QWheelEvent* event) override;
};

/// The rows of a link table: the predecessor or successor links of one task, with the other task's ID,
/// "(ID) name" and the link's type and lag.
class PLLinksTableModel : public QAbstractTableModel
{
public:
    // The values are the model's section numbers, so they must stay contiguous from 0 and agree
    // with columnCount, data and headerData. For example, index.column() == 2 is the LinkLag cell.
    enum Column { TaskId = 0, TaskName = 1, LinkLag = 2 };
    // The direction is given once here and has no setter, so a page showing both directions needs
    // two models.
    PLLinksTableModel(bool predecessors, QObject* parent);
    // The model keeps the bare pointer. It is not cleared when the task is deleted, so another
    // task or null must be set before that happens.
    void setTask(PLTask* task);
    PLTask* task() const { return m_task; }
    /// The link at a row, or null.
    std::shared_ptr<PLLink> linkAtRow(int row) const;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // No default role is declared here, so a call through this type must name one, while a call
    // through QAbstractItemModel still gets Qt's display role. The class overrides neither flags
    // nor setData, so its cells are not editable in place.
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    /// Rebuilds from the task's links.
    void reload();

private:
    bool m_predecessors;
    PLTask* m_task = nullptr;
};

/// The inspector page of the selected tasks: their shared values (mixed values marked), edited for all of
/// them as one undoable step each; with one task, its predecessor and successor links.
class PLTaskInspectorController : public PLInspectorChildViewController
{
public:
    /// The typing marks of the text controls.
    enum ChangeFlag : uint32_t {
        // Each value is a single bit, so marks for several controls fit in one mask: a typed name
        // and a typed deadline give 1 | 16 = 17. A new flag must take the next free power of two,
        // 256. Inside the controller, TaskName means this bit; the link table's column is
        // PLLinksTableModel::TaskName.
        TaskName = 1,
        TaskDuration = 2,
        TaskStart = 4,
        TaskFinish = 8,
        TaskDeadline = 16,
        TaskConstraintDate = 32,
        TaskFixedCost = 64,
        TaskPercentComplete = 128,
    };

    explicit PLTaskInspectorController(QWidget* parent = nullptr);
    ~PLTaskInspectorController() override;

    void initView() override;
    void setDocument(PLDocumentInterface* document, PLInspectorWindowInterface* window) override;
    void viewDidShow() override;
    void viewWillHide() override;
    void updateData() override;
    void clearData() override;
    // Hiding is refused while an entry is invalid, so a bad typed value keeps the user on the
    // page.
    bool viewShouldHide() override { return areEntriesValid(); }
    bool isValidValue(const QVariant& value, QWidget* control) override;
    bool areEntriesValid() override;
    QWidget* initialFirstResponder() const override;

    /// Applies the value to the selected tasks through the common edit path.
    void setValue(const QVariant& value, const QString& column);
    void updateCalendars();
    void initLabelWidth();
    void initLinks();

    // The controls' actions.
    void onTaskNameChanged();
    void onDurationChanged();
    void onStepperDurationClicked();
    void onDurationFormatChanged();
    void onTaskModusChanged();
    void onConstraintTypeChanged();
    void onTaskTypeChanged();
    void onCalendarChanged();
    void onFixedCostChanged();
    void onFixedCostStepperClicked();
    void onFixedCostAccrualChanged();
    void onCbCompleteChanged();
    void onPercentCompleteChanged();
    void onStepperPercentCompleteClicked();
    void onButtonEditNotesClicked();
    void onPredesessorBtnAddClicked();
    void onSuccessorBtnAddClicked();
    void onPredesessorBtnRemoveClicked();
    void onSuccessorBtnRemoveClicked();
    // One handler serves both link tables; the argument tells it which table, and so which link
    // direction, was double-clicked.
    void onLinksTableDblClick(PLLinksTableView* table);

    // Null until a task has been set, so callers must check it.
    PLTask* currentTask() const { return m_currentTask; }
    // Test a control with a bitwise and, such as flags & TaskDeadline, since comparing for
    // equality fails as soon as a second control is marked.
    uint32_t didChangeFlags() const { return m_didChangeFlags; }
    // This refers to the controller's own member. A caller that needs the old values after an
    // update must copy them first.
    const PLTaskSelectionValues& values() const { return m_values; }

    // Controls, for the window's key loop and for tests.
    QLineEdit* nameField() const { return m_edtTaskName; }
    QComboBox* modePopup() const { return m_pbTaskModus; }
    QLineEdit* durationField() const { return m_edtDuration; }
    PLInspectorStepper* durationStepper() const { return m_stDuration; }
    QComboBox* durationFormatPopup() const { return m_pbDurationFormat; }
    QCheckBox* elapsedBox() const { return m_cbElapsed; }
    QCheckBox* estimatedBox() const { return m_cbEstimated; }
    PLDatePicker2* startPicker() const { return m_dpStart; }
    PLDatePicker2* finishPicker() const { return m_dpFinish; }
    PLDatePicker* deadlinePicker() const { return m_dpDeadline; }
    QComboBox* constraintTypePopup() const { return m_pbConstraintType; }
    PLDatePicker* constraintDatePicker() const { return m_dpConstraintDate; }
    QComboBox* taskTypePopup() const { return m_pbTaskType; }
    QCheckBox* effortDrivenBox() const { return m_cbEffortDriven; }
    QCheckBox* inactiveBox() const { return m_cbInactive; }
    QComboBox* calendarPopup() const { return m_pbCalendar; }
    QCheckBox* ignoreResourceCalendarBox() const { return m_cbIgnoreResourceCalendar; }
    QLineEdit* fixedCostField() const { return m_edtFixedCost; }
    PLInspectorStepper* fixedCostStepper() const { return m_stFixedCost; }
    QComboBox* fixedCostAccrualPopup() const { return m_pbFixedCostAccrual; }
    QCheckBox* milestoneBox() const { return m_cbShowAsMilestone; }
    QCheckBox* hideBarBox() const { return m_cbHideBar; }
    QCheckBox* rollupBox() const { return m_cbShowRollup; }
    QCheckBox* completeBox() const { return m_cbComplete; }
    QLineEdit* percentField() const { return m_edtPercentComplete; }
    PLInspectorStepper* percentStepper() const { return m_stPercentComplete; }
    QPushButton* notesButton() const { return m_btnNotes; }
    PLLinksTableView* predecessorTable() const { return m_predesessorTable; }
    PLLinksTableView* successorTable() const { return m_succsessorTable; }
    QPushButton* predecessorAddButton() const { return m_predesessorBtnAdd; }
    QPushButton* successorAddButton() const { return m_succsessorBtnAdd; }
    QPushButton* predecessorRemoveButton() const { return m_predesessorBtnRemove; }
    QPushButton* successorRemoveButton() const { return m_succsessorBtnRemove; }
    // The index is not checked and must be from 0 to 4.
    PLCollapseableHeaderViewController* section(int index) const { return m_sections[index]; }
    PLCollapseableHeaderViewController* customFieldsSection() const { return m_customFieldsSection; }
    PLInspectorCustomFieldsView* customFieldsView() const { return m_customFields; }
    /// The key loop of the page's controls, in order.
    QList<QWidget*> keyLoop() const;

protected:
    // Returning true keeps the event from the watched control; returning false lets the control
    // handle it as usual. Only objects that this filter was installed on are seen here.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QWidget* buildSection(int index, const char* titleKey, const char* defaultsKey, PLInspectorOutlineView* rows);
    void connectControls();
    void showValues();
    void applyEnabling();
    void resetPopups();
    void setPopupItems(QComboBox* popup, const QList<PLInspectorPopupItem>& items);
    // The index is optional because several tasks may have no common value. Test it with
    // has_value(), since 0 is a real value and must not be taken for a missing one. The mixed tag
    // is -1 unless the caller passes another.
    void showPopupValue(QComboBox* popup, const std::optional<int64_t>& index, int64_t mixedTag = -1);
    static bool hasMixedItem(const QComboBox* popup);
    // There are three cases, not two: true, false and no common value. Reducing the optional to a
    // bool would show a mixed selection as unchecked.
    void showCheckBox(QCheckBox* box, const std::optional<bool>& value);
    /// The text control's flag bit, or 0.
    uint32_t flagOfControl(const QObject* control) const;
    /// Ends the editing of a text control: validates a typed text and writes it; false when refused.
    bool commitTextControl(QWidget* control);
    // The text is passed in separately, so a text can be converted without first being put into
    // the control.
    QVariant valueOfTextControl(QWidget* control, const QString& text) const;
    QString columnOfControl(const QWidget* control) const;
    void refuse(QWidget* control, const QString& message);
    void writePopup(QComboBox* popup, const QString& column);
    void updateLinkTableHeights();
    void scheduleUpdate();
    // Shared by both remove buttons; the flag must match the table passed, as it states the link
    // direction.
    void removeSelectedLinks(PLLinksTableView* table, bool predecessors);

    PLTask* m_currentTask = nullptr;
    // Holds noIndex while there is no remembered calendar, so compare with that before using it as
    // a position.
    uint64_t m_lastSelectedCalendarIndex = noIndex;
    uint32_t m_didChangeFlags = 0;
    PLTaskSelectionValues m_values;
    // Qt signals such as toggled and currentIndexChanged also fire when code changes a control, so
    // filling the page can look like a user's edit; this flag is there to tell the two apart.
    bool m_filling = false;

    PLCollapseableHeaderViewController* m_sections[5] = {};
    // Shorter than m_sections: valid positions are 0 to 2 here but 0 to 4 there, so one loop bound
    // must not be used for both.
    PLInspectorOutlineView* m_sectionRows[3] = {};
    PLCollapseableHeaderViewController* m_customFieldsSection = nullptr;
    PLInspectorCustomFieldsView* m_customFields = nullptr;
    QLineEdit* m_edtTaskName = nullptr;
    QComboBox* m_pbTaskModus = nullptr;
    QLineEdit* m_edtDuration = nullptr;
    PLInspectorStepper* m_stDuration = nullptr;
    QComboBox* m_pbDurationFormat = nullptr;
    QCheckBox* m_cbElapsed = nullptr;
    QCheckBox* m_cbEstimated = nullptr;
    PLDatePicker2* m_dpStart = nullptr;
    PLDatePicker2* m_dpFinish = nullptr;
    PLDatePicker* m_dpDeadline = nullptr;
    QComboBox* m_pbConstraintType = nullptr;
    PLDatePicker* m_dpConstraintDate = nullptr;
    QComboBox* m_pbTaskType = nullptr;
    QCheckBox* m_cbEffortDriven = nullptr;
    QCheckBox* m_cbInactive = nullptr;
    QComboBox* m_pbCalendar = nullptr;
    QCheckBox* m_cbIgnoreResourceCalendar = nullptr;
    QLineEdit* m_edtFixedCost = nullptr;
    PLInspectorStepper* m_stFixedCost = nullptr;
    QComboBox* m_pbFixedCostAccrual = nullptr;
    QCheckBox* m_cbShowAsMilestone = nullptr;
    QCheckBox* m_cbHideBar = nullptr;
    QCheckBox* m_cbShowRollup = nullptr;
    QCheckBox* m_cbComplete = nullptr;
    QLineEdit* m_edtPercentComplete = nullptr;
    PLInspectorStepper* m_stPercentComplete = nullptr;
    QPushButton* m_btnNotes = nullptr;
    PLLinksTableView* m_predesessorTable = nullptr;
    PLLinksTableView* m_succsessorTable = nullptr;
    PLLinksTableModel* m_predecessorModel = nullptr;
    PLLinksTableModel* m_successorModel = nullptr;
    QPushButton* m_predesessorBtnAdd = nullptr;
    QPushButton* m_predesessorBtnRemove = nullptr;
    QPushButton* m_succsessorBtnAdd = nullptr;
    QPushButton* m_succsessorBtnRemove = nullptr;
};
