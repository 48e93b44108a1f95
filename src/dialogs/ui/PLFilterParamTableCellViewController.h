#pragma once

#include "grid/columns/PLColumnDescription.h"

#include <QVariant>
#include <QWidget>

#include <memory>

class PLDatePicker;
class PLFilterRuleItem;
class PLProject;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;

/// One row of the filter parameter sheet: the rule's field and operator as labels and a control for the
/// value the filter is applied with: page 0 a text field (text, duration, work, number, currency), 1 a date
/// field, 2 a list, 3 a check box.
class PLFilterParamTableCellViewController : public QWidget
{
public:
    static constexpr int RowHeight = 24;

    PLFilterParamTableCellViewController(PLProject* project, const std::shared_ptr<PLFilterRuleItem>& ruleItem);
    ~PLFilterParamTableCellViewController() override;

    const std::shared_ptr<PLFilterRuleItem>& ruleItem() const { return m_ruleItem; }
    /// The value the row's control holds (nothing for an empty field).
    QVariant value() const;
    /// The operator's text; empty for an unknown code.
    static QString stringForOperator(int32_t code, PLFilterDataType dataType);
    /// Checks a typed text as the field's type reads it: refuses blanks and, in number fields, what does not
    /// read as a number; shows the message at the field.
    bool checkText(QWidget* control, const QString& text);

    QLabel* fieldLabel() const { return m_lblField; }
    QLabel* operatorLabel() const { return m_lblOperator; }
    QStackedWidget* valuePages() const { return m_tvValue; }
    QLineEdit* valueField() const { return m_edtValue; }
    PLDatePicker* dateField() const { return m_dpValue; }
    QComboBox* listPopup() const { return m_pbValue; }
    QCheckBox* flagBox() const { return m_cbValue; }
    /// The control that takes the value on the shown page.
    QWidget* valueControl() const;

private:
    PLFilterDataType dataType() const;
    void initValue(PLFilterDataType type);
    void initListValue(PLFilterDataType type);

    PLProject* m_project;
    std::shared_ptr<PLFilterRuleItem> m_ruleItem;
    QLabel* m_lblField = nullptr;
    QLabel* m_lblOperator = nullptr;
    QStackedWidget* m_tvValue = nullptr;
    QLineEdit* m_edtValue = nullptr;
    PLDatePicker* m_dpValue = nullptr;
    QComboBox* m_pbValue = nullptr;
    QCheckBox* m_cbValue = nullptr;
};
