#pragma once

#include "grid/columns/PLColumnDescription.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class PLDatePicker;
class PLFilterEditSheetController;
class PLFilterRuleItem;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QStackedWidget;
class QToolButton;

/// One rule row of the filter editor: the field, the operator, whether the rule compares with a constant or
/// with another field of the same data type, and the value. Every change is written into the rule at once;
/// the controls are rebuilt from the rule by `updateValues`. The value pages follow the field's filter data
/// type: 0 text, 1 number-like (duration, work, number, currency), 2 date, 3 flag, 4 list.
class PLFilterRuleTableCellViewController : public QWidget
{
public:
    /// The item data of the operator pop-ups' items: the operator's code.
    static constexpr int OperatorRole = Qt::UserRole + 1;
    static constexpr int RowHeight = 24;

    PLFilterRuleTableCellViewController(
        PLFilterEditSheetController* controller, const std::shared_ptr<PLFilterRuleItem>& ruleItem);
    ~PLFilterRuleTableCellViewController() override;

    const std::shared_ptr<PLFilterRuleItem>& ruleItem() const { return m_ruleItem; }
    void setRuleItem(const std::shared_ptr<PLFilterRuleItem>& ruleItem);

    /// The position of the selected field in the field list, −1 when none.
    int selectedFieldIndex() const;
    /// Selects the field at the position (clamped to the last) and handles it as a field change.
    void setSelectedFieldIndex(int index);

    /// Shows the rule in the controls.
    void updateValues();
    /// Shows the rule's constant again and enables its control unless the filter asks for its values (the
    /// constant is cleared then); field comparisons stay as they are.
    void updateValueFieldStates();

    void onFieldChanged();
    void onOperatorChanged(QComboBox* popup);
    void onValueTypeChanged(QComboBox* popup);
    void onValueFieldChanged(QComboBox* popup);
    /// Writes the value of the control of the field's kind into the rule.
    void onValueChanged();

    /// The item titles of the enumeration list of the filter data type (8 to 11); the item number is the
    /// stored value.
    static QStringList listTitles(PLFilterDataType type);
    /// The operator codes a field of the type offers.
    static QList<int32_t> operatorsForType(PLFilterDataType type);

    /// The columns listed in the field pop-up, in order.
    const QList<PLColumnDescriptionPtr>& fieldColumns() const { return m_fieldColumns; }

    QComboBox* fieldPopup() const { return m_bpField; }
    QStackedWidget* valuePages() const { return m_tvValue; }
    QToolButton* deleteButton() const { return m_btnDeleteRule; }
    QToolButton* addButton() const { return m_btnAddRule; }
    /// The operator pop-up, value-type pop-up, value pages and other-field pop-up of a kind: 0 text, 1
    /// number-like, 2 date.
    QComboBox* operatorPopup(int kind) const { return m_kinds[kind].operators; }
    QComboBox* valueTypePopup(int kind) const { return m_kinds[kind].valueType; }
    QStackedWidget* constantPages(int kind) const { return m_kinds[kind].pages; }
    QComboBox* valueFieldPopup(int kind) const { return m_kinds[kind].valueField; }
    QLineEdit* textField() const { return m_edtStringsValue; }
    QLineEdit* scalarField() const { return m_edtScalarValue; }
    PLDatePicker* dateField() const { return m_dpDateValue; }
    QCheckBox* flagBox() const { return m_cbBoolValue; }
    QComboBox* listOperatorPopup() const { return m_bpListOperator; }
    QComboBox* listPopup() const { return m_bpListValue; }

private:
    /// The controls of the text, number-like and date pages.
    struct Kind
    {
        QComboBox* operators = nullptr;
        QComboBox* valueType = nullptr;
        QStackedWidget* pages = nullptr;
        QComboBox* valueField = nullptr;
        QList<PLColumnDescriptionPtr> valueFieldColumns;
    };

    void buildControls();
    Kind buildKind(QWidget* page, QWidget* constant, const QList<int32_t>& operators);
    void fillFieldPopup();
    PLFilterDataType fieldType() const;
    /// The kind (0 text, 1 number-like, 2 date) of a type, −1 for the others.
    static int kindOfType(PLFilterDataType type);
    /// Fills the other-field pop-up of the type's kind with the columns of exactly that type.
    void initValueField(PLFilterDataType type);
    /// Readies the constant control of the type and shows the rule's value in it.
    void initValue(PLFilterDataType type);
    void initListValues(PLFilterDataType type);
    static int indexOfColumn(const QList<PLColumnDescriptionPtr>& columns, const PLColumnDescriptionPtr& column);
    static void selectOperator(QComboBox* popup, int32_t code);
    bool needsParamEntry() const;
    /// Checks a typed constant: numbers must read as numbers, durations and work as such.
    bool checkTypedValue(QLineEdit* field, const QString& text);
    void clearValueControls();

    PLFilterEditSheetController* m_controller;
    std::shared_ptr<PLFilterRuleItem> m_ruleItem;
    QList<PLColumnDescriptionPtr> m_fieldColumns;
    /// Set while controls are filled from the rule: their signals write nothing.
    bool m_updating = false;

    QComboBox* m_bpField = nullptr;
    QToolButton* m_btnDeleteRule = nullptr;
    QToolButton* m_btnAddRule = nullptr;
    QStackedWidget* m_tvValue = nullptr;
    Kind m_kinds[3];
    QLineEdit* m_edtStringsValue = nullptr;
    QLineEdit* m_edtScalarValue = nullptr;
    PLDatePicker* m_dpDateValue = nullptr;
    QCheckBox* m_cbBoolValue = nullptr;
    QComboBox* m_bpListOperator = nullptr;
    QComboBox* m_bpListValue = nullptr;
};
