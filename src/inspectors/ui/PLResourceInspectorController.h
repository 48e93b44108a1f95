/*
 * Holds the state and controls of a page that edits several resources at once. The text fields are
 * tied to a typing flag and a column through one table, while popups are written with their column
 * given directly; both kinds of edit have setValue as the shared way to the resources. Beside the
 * widgets the page keeps a set of collected values, an enabling record and a bit mask of typing
 * marks. The checks for a single value and for all entries belong to the same flow, because the
 * page answers the question whether it may hide with the result of the second.
 */
#pragma once

#include "inspectors/PLResourceInspectorValues.h"
#include "inspectors/ui/PLInspectorChildViewController.h"

#include <cstdint>
#include <optional>

// Forward declarations are enough because this header only stores and returns pointers to these
// classes. A source file that calls a member through one of the accessors needs the full header of
// that class itself.
class PLCollapseableHeaderViewController;
class PLInspectorCustomFieldsView;
class PLInspectorOutlineView;
class PLInspectorStepper;
class PLResource;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

/// The inspector page of the selected resources: their shared values (mixed values marked), each edit
/// applied to all of them as one undoable step; which controls are enabled follows the type, the budget
/// flag and whether the resources have assignments.
class PLResourceInspectorController : public PLInspectorChildViewController
{
public:
    /// The typing marks of the text fields.
    enum ChangeFlag : uint32_t {
        // Each value is a separate power of two, so several marks fit into one mask: name and
        // e-mail together give 1 + 256 = 257. A further field needs the next free bit, 32768, and
        // not the next number.
        ResName = 1,
        ResMaterialLabel = 2,
        ResMaxUnits = 4,
        ResStandardRate = 8,
        ResOvertimeRate = 16,
        ResCostPerUse = 32,
        ResInitials = 64,
        ResCode = 128,
        ResEmail = 256,
        ResPhone = 512,
        ResState = 1024,
        ResCountry = 2048,
        ResZip = 4096,
        ResCity = 8192,
        ResStreet = 16384,
    };

    explicit PLResourceInspectorController(QWidget* parent = nullptr);
    ~PLResourceInspectorController() override;

    void initView() override;
    void setDocument(PLDocumentInterface* document, PLInspectorWindowInterface* window) override;
    void viewDidShow() override;
    void viewWillHide() override;
    void updateData() override;
    void clearData() override;
    // A single invalid entry is enough to answer false, which is the page's objection to being
    // hidden.
    bool viewShouldHide() override { return areEntriesValid(); }
    bool isValidValue(const QVariant& value, QWidget* control) override;
    bool areEntriesValid() override;
    QWidget* initialFirstResponder() const override;

    /// Applies the value to the selected resources through the common edit path.
    void setValue(const QVariant& value, const QString& column);
    void updateCalendars();
    void initLabelWidth();

    void onResourceTypeChanged();
    void onBudgetChanged();
    void onStepperMaxUnitsClicked();
    void onCalendarChanged();
    void onBtnEditWorkingTimeClicked();
    void onStepperStandardRateClicked();
    void onStepperOvertimeRateClicked();
    void onStepperCostPerUseClicked();
    void onCostAccrualChanged();
    void onCostRateTableBtnClicked();
    void onButtonEditNotesClicked();

    PLResource* currentResource() const { return m_currentResource; }
    uint32_t didChangeFlags() const { return m_didChangeFlags; }
    // Returns a reference to the member, not a snapshot. A caller that needs the values after the
    // page has been refreshed has to copy them.
    const PLResourceSelectionValues& values() const { return m_values; }

    QLineEdit* nameField() const { return m_edtResourceName; }
    QComboBox* typePopup() const { return m_pbResourceType; }
    QCheckBox* budgetBox() const { return m_cbBudget; }
    QLineEdit* materialLabelField() const { return m_edtMateriallabel; }
    QLineEdit* maxUnitsField() const { return m_edtMaxUnits; }
    PLInspectorStepper* maxUnitsStepper() const { return m_stMaxUnits; }
    QComboBox* calendarPopup() const { return m_pbCalendar; }
    QPushButton* workingTimeButton() const { return m_btnEditWorkingTime; }
    QLineEdit* standardRateField() const { return m_edtStandardRate; }
    PLInspectorStepper* standardRateStepper() const { return m_stStandardRate; }
    QLineEdit* overtimeRateField() const { return m_edtOvertimeRate; }
    PLInspectorStepper* overtimeRateStepper() const { return m_stOvertimeRate; }
    QLineEdit* costPerUseField() const { return m_edtCostPerUse; }
    PLInspectorStepper* costPerUseStepper() const { return m_stCostPerUse; }
    QComboBox* accrualPopup() const { return m_pbCostAccrual; }
    QPushButton* costRateTableButton() const { return m_btnCostRateTable; }
    QPushButton* notesButton() const { return m_btnNotesEdit; }
    /// The contact fields: initials, code, e-mail, phone, state, country, ZIP, city, street.
    const QList<QLineEdit*>& contactFields() const { return m_contactFields; }
    // The index is not checked. Only 0 and 1 are valid, as the array has two places; the custom
    // fields section is not among them.
    PLCollapseableHeaderViewController* section(int index) const { return m_sections[index]; }
    PLCollapseableHeaderViewController* customFieldsSection() const { return m_customFieldsSection; }
    PLInspectorCustomFieldsView* customFieldsView() const { return m_customFields; }
    /// The key loop of the page's controls, in order.
    QList<QWidget*> keyLoop() const;

private:
    void buildControls();
    void connectControls();
    void showValues();
    void applyEnabling();
    void removeMixedItems();
    /// The text fields with their flags and columns.
    struct TextField
    {
        QLineEdit* field;
        uint32_t flag;
        // Only the pointer is kept, so the text must outlive the table entry, as a string literal
        // does.
        const char* column;
    };
    const TextField* textFieldOf(const QObject* control) const;
    QVariant valueOfTextField(QLineEdit* field, const QString& text) const;
    bool textShouldEndEditing(QLineEdit* field, const QString& text);
    void onTextFieldChanged(QLineEdit* field);
    void writePopup(QComboBox* popup, const char* column);

    PLResource* m_currentResource = nullptr;
    // Zero means that no field carries a mark. A mark is tested or cleared with its own bit, so
    // that the marks of the other fields survive.
    uint32_t m_didChangeFlags = 0;
    PLResourceSelectionValues m_values;
    PLResourceInspectorEnabling m_enabling;

    // These pointers and the control pointers below start as null, so the accessors return null
    // until the controls have been created. Being raw pointers, they delete nothing when the
    // controller goes.
    PLCollapseableHeaderViewController* m_sections[2] = {};
    PLInspectorOutlineView* m_sectionRows[2] = {};
    PLCollapseableHeaderViewController* m_customFieldsSection = nullptr;
    PLInspectorCustomFieldsView* m_customFields = nullptr;
    QLineEdit* m_edtResourceName = nullptr;
    QComboBox* m_pbResourceType = nullptr;
    QCheckBox* m_cbBudget = nullptr;
    QLineEdit* m_edtMateriallabel = nullptr;
    QLineEdit* m_edtMaxUnits = nullptr;
    PLInspectorStepper* m_stMaxUnits = nullptr;
    QComboBox* m_pbCalendar = nullptr;
    QPushButton* m_btnEditWorkingTime = nullptr;
    QLineEdit* m_edtStandardRate = nullptr;
    PLInspectorStepper* m_stStandardRate = nullptr;
    QLineEdit* m_edtOvertimeRate = nullptr;
    PLInspectorStepper* m_stOvertimeRate = nullptr;
    QLineEdit* m_edtCostPerUse = nullptr;
    PLInspectorStepper* m_stCostPerUse = nullptr;
    QComboBox* m_pbCostAccrual = nullptr;
    QPushButton* m_btnCostRateTable = nullptr;
    QPushButton* m_btnNotesEdit = nullptr;
    // The position carries the meaning, so the order must stay as documented at contactFields().
    // It runs parallel to the flags from ResInitials on: position 0 goes with 64, and position 8,
    // the street, with 64 shifted left by 8, which is 16384.
    QList<QLineEdit*> m_contactFields;
    QList<TextField> m_textFields;
};
