#pragma once

#include "inspectors/PLAssignmentInspectorValues.h"
#include "inspectors/ui/PLInspectorChildViewController.h"

#include <QList>

#include <cstdint>

class PLAssignment;
class PLCollapseableHeaderViewController;
class PLDatePicker;
class PLInspectorCustomFieldsView;
class PLInspectorOutlineView;
class PLInspectorStepper;
class PLResource;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

/// The inspector page of the selected assignments: one general section with the values they share (mixed
/// values marked), each edit applied to all of them as one undoable step (entries of another kind in the
/// selection are passed over). Which controls are enabled follows the resource type and the budget flag.
class PLAssignmentInspectorController : public PLInspectorChildViewController
{
public:
    /// The typing marks of the text controls.
    enum ChangeFlag : uint32_t {
        AssignmentResource = 1,
        AssignmentUnits = 2,
        AssignmentWork = 4,
        AssignmentOvertimeWork = 8,
        AssignmentCost = 16,
        AssignmentStart = 32,
        AssignmentFinish = 64,
        AssignmentComplete = 128,
    };
    /// The tag of a popup's "Multiple" item, which writes nothing.
    static constexpr int64_t MixedTag = -1;

    explicit PLAssignmentInspectorController(QWidget* parent = nullptr);
    ~PLAssignmentInspectorController() override;

    void initView() override;
    void setDocument(PLDocumentInterface* document, PLInspectorWindowInterface* window) override;
    void viewDidShow() override;
    void viewWillHide() override;
    void updateData() override;
    void clearData() override;
    bool viewShouldHide() override { return areEntriesValid(); }
    bool isValidValue(const QVariant& value, QWidget* control) override;
    bool areEntriesValid() override;
    QWidget* initialFirstResponder() const override;

    /// Applies the value to the selected assignments through the common edit path.
    void setValue(const QVariant& value, const QString& column);
    /// The resources of the type and budget flag that the current assignment's task does not use otherwise.
    void updateResourceList(PLResourceType type, bool budget);
    void numberOfResourcesDidChange();

    void onResourceChanged();
    void onWorkContourChanged();
    void onCostRateTableChanged();
    void onCompleteChanged();
    void onEditNotesButtonClicked();

    PLAssignment* currentAssignment() const { return m_currentAssignment; }
    uint32_t didChangeFlags() const { return m_didChangeFlags; }
    const PLAssignmentSelectionValues& values() const { return m_values; }
    const QList<PLResource*>& resources() const { return m_resources; }

    QComboBox* resourceBox() const { return m_cbResource; }
    QLineEdit* unitsField() const { return m_edtUnits; }
    PLInspectorStepper* unitsStepper() const { return m_stUnits; }
    QLineEdit* workField() const { return m_edtWork; }
    PLInspectorStepper* workStepper() const { return m_stWork; }
    QLineEdit* overtimeField() const { return m_edtOvertimeWork; }
    PLInspectorStepper* overtimeStepper() const { return m_stOvertimeWork; }
    QComboBox* contourPopup() const { return m_pbWorkContour; }
    QComboBox* costRateTablePopup() const { return m_pbCostRateTable; }
    QLineEdit* costField() const { return m_edtCost; }
    PLInspectorStepper* costStepper() const { return m_stCost; }
    PLDatePicker* startPicker() const { return m_dpStart; }
    PLDatePicker* finishPicker() const { return m_dpFinish; }
    QCheckBox* completeBox() const { return m_cbComplete; }
    QLineEdit* percentField() const { return m_edtPercentComplete; }
    PLInspectorStepper* percentStepper() const { return m_stPercentComplete; }
    QPushButton* notesButton() const { return m_btnEditNotes; }
    PLCollapseableHeaderViewController* section() const { return m_section; }
    PLCollapseableHeaderViewController* customFieldsSection() const { return m_customFieldsSection; }
    PLInspectorCustomFieldsView* customFieldsView() const { return m_customFields; }
    QList<QWidget*> keyLoop() const;

private:
    void buildControls();
    void connectControls();
    void showValues();
    void applyEnabling();
    void removeMarks();
    uint32_t flagOfControl(const QObject* control) const;
    QString columnOfControl(const QObject* control) const;
    QVariant valueOfTextControl(QWidget* control, const QString& text) const;
    void commitTextControl(QWidget* control);
    void writePopup(QComboBox* popup, const char* column);

    PLAssignment* m_currentAssignment = nullptr;
    QList<PLResource*> m_resources;
    uint32_t m_didChangeFlags = 0;
    PLAssignmentSelectionValues m_values;
    bool m_filling = false;

    PLCollapseableHeaderViewController* m_section = nullptr;
    PLInspectorOutlineView* m_rows = nullptr;
    PLCollapseableHeaderViewController* m_customFieldsSection = nullptr;
    PLInspectorCustomFieldsView* m_customFields = nullptr;
    QComboBox* m_cbResource = nullptr;
    QLineEdit* m_edtUnits = nullptr;
    PLInspectorStepper* m_stUnits = nullptr;
    QLineEdit* m_edtWork = nullptr;
    PLInspectorStepper* m_stWork = nullptr;
    QLineEdit* m_edtOvertimeWork = nullptr;
    PLInspectorStepper* m_stOvertimeWork = nullptr;
    QComboBox* m_pbWorkContour = nullptr;
    QComboBox* m_pbCostRateTable = nullptr;
    QLineEdit* m_edtCost = nullptr;
    PLInspectorStepper* m_stCost = nullptr;
    PLDatePicker* m_dpStart = nullptr;
    PLDatePicker* m_dpFinish = nullptr;
    QCheckBox* m_cbComplete = nullptr;
    QLineEdit* m_edtPercentComplete = nullptr;
    PLInspectorStepper* m_stPercentComplete = nullptr;
    QPushButton* m_btnEditNotes = nullptr;
};
