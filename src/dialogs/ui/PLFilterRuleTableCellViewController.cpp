/*
 * Edits one filter rule in a row of widgets: a field pop-up, a stack of five value pages and the
 * buttons to remove or add a rule. Construction builds the controls, lists the controller's
 * filterable columns and shows the rule. From then on user edits pass through the change handlers
 * straight into the shared rule item, while `updateValues` and `initValue` carry the rule back
 * into the controls. `m_updating` keeps the two directions apart: while it is set, the handlers
 * return without writing. Pop-ups that list columns have a parallel column list, and both must be
 * filled together because a selection is resolved by position.
 */
#include "dialogs/ui/PLFilterRuleTableCellViewController.h"

#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLSheet.h"
#include "controls/ui/PLValidatingField.h"
#include "dialogs/ui/PLFilterEditSheetController.h"
#include "filters/PLFilterRuleItem.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

QString ruleRowText(const QString& key)
{
    return PLLocalizedString(QStringLiteral("PLFilterEditSheetStrings"), key);
}

QString ruleRowCommonText(const char* key)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QLatin1String(key));
}

/// The text keys of the operators by code.
const QStringList& operatorKeys()
{
    // The position in this list is the operator's code, so 0 is `OperatorIsEqual` and 7 is
    // `OperatorContains`. Inserting or reordering entries would give existing codes another text.
    static const QStringList keys { QStringLiteral("OperatorIsEqual"), QStringLiteral("OperatorIsNotEqual"),
        QStringLiteral("OperatorIsGreatherThan"), QStringLiteral("OperatorIsGreatherThanOrEqualTo"),
        QStringLiteral("OperatorIsLessThan"), QStringLiteral("OperatorIsLessThanOrEqualTo"),
        QStringLiteral("OperatorBeginsWith"), QStringLiteral("OperatorContains") };
    return keys;
}

// Item position and operator code can differ, so each item carries its code as data. With the text
// codes 0, 1, 6, 7 the third item sits at index 2 but stands for code 6. Codes must lie between 0
// and 7, the range of the key list.
QComboBox* operatorPopupWith(QWidget* parent, const QList<int32_t>& codes)
{
    auto* popup = new QComboBox(parent);
    for (int32_t code : codes) {
        popup->addItem(ruleRowText(operatorKeys().at(code)));
        popup->setItemData(popup->count() - 1, code, PLFilterRuleTableCellViewController::OperatorRole);
    }
    return popup;
}

/// The number a typed text reads as through the formatter of the field's type, if any.
std::optional<double> typedNumber(const PLProject* project, PLFilterDataType type, const QString& text)
{
    // The formatters belong to the project, so without one no text reads as a number:
    // `checkTypedValue` then refuses a filled number field and `onValueChanged` stores an empty
    // value.
    if (!project)
        return std::nullopt;
    // Any type but Integer falls to the decimal formatter, so callers should ask only for Integer
    // or Decimal.
    const PLNumberFormatter& formatter = type == PLFilterDataType::Integer ? project->sharedIntegerNumberFormatter()
                                                                           : project->sharedDezimalNumberFormatter();
    return formatter.numberFromString(text.trimmed());
}

} // namespace

// The order of the three calls matters: the pop-ups must exist before the columns are listed, and
// `updateValues` looks up the rule's column in the list that `fillFieldPopup` has built.
PLFilterRuleTableCellViewController::PLFilterRuleTableCellViewController(
    PLFilterEditSheetController* controller, const std::shared_ptr<PLFilterRuleItem>& ruleItem)
    : m_controller(controller)
    , m_ruleItem(ruleItem)
{
    setFixedHeight(RowHeight);
    buildControls();
    fillFieldPopup();
    updateValues();
}

PLFilterRuleTableCellViewController::~PLFilterRuleTableCellViewController()
{
    // A field that loses the focus as it goes must not write into a row that is already going.
    for (QLineEdit* field : { m_edtStringsValue, m_edtScalarValue }) {
        // The lookup can give null for a line edit without a validator, hence the test.
        if (PLValidatingField* validating = PLValidatingField::of(field)) {
            validating->discardEditing();
            validating->setAction({});
            validating->setTextShouldEndEditing({});
        }
    }
    // These callbacks capture the row and use its members. The child widgets are destroyed by the
    // QWidget base only after those members are gone, so the callbacks are taken off here.
    m_dpDateValue->setAction({});
    m_dpDateValue->setTextShouldEndEditing({});
}

void PLFilterRuleTableCellViewController::setRuleItem(const std::shared_ptr<PLFilterRuleItem>& ruleItem)
{
    // Only the values are refreshed; the field pop-up keeps the columns listed at construction.
    // With a null rule `updateValues` returns early and the controls keep what they showed.
    m_ruleItem = ruleItem;
    updateValues();
}

// Controls

PLFilterRuleTableCellViewController::Kind PLFilterRuleTableCellViewController::buildKind(
    QWidget* page, QWidget* constant, const QList<int32_t>& operators)
{
    // Builds one page of the form operator, value type, value. The page numbers inside `pages`
    // match the items of the value-type pop-up: 0 is the constant and 1 the other field, so the
    // two insertions further down must stay in this order.
    Kind kind;
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    kind.operators = operatorPopupWith(page, operators);
    kind.valueType = new QComboBox(page);
    kind.valueType->addItems(
        { ruleRowText(QStringLiteral("ValueTypeConstant")), ruleRowText(QStringLiteral("ValueTypeFieldValue")) });
    kind.pages = new QStackedWidget(page);
    kind.valueField = new QComboBox(page);
    // `buildControls` creates the constant's widget without a parent; from here on the stack owns
    // it.
    constant->setParent(kind.pages);
    kind.pages->addWidget(constant);
    kind.pages->addWidget(kind.valueField);
    layout->addWidget(kind.operators);
    layout->addWidget(kind.valueType);
    layout->addWidget(kind.pages, 1);
    // The lambdas outlive the local `kind`, which is returned by value, so they capture copies of
    // the widget pointers rather than a reference to it.
    QComboBox* operatorsPopup = kind.operators;
    QComboBox* typePopup = kind.valueType;
    QComboBox* fieldPopup = kind.valueField;
    // `activated` fires for a choice by the user and not for `setCurrentIndex`, so filling the
    // pop-ups from the rule does not reach these handlers.
    connect(operatorsPopup, &QComboBox::activated, this, [this, operatorsPopup] { onOperatorChanged(operatorsPopup); });
    connect(typePopup, &QComboBox::activated, this, [this, typePopup] { onValueTypeChanged(typePopup); });
    connect(fieldPopup, &QComboBox::activated, this, [this, fieldPopup] { onValueFieldChanged(fieldPopup); });
    return kind;
}

void PLFilterRuleTableCellViewController::buildControls()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    m_bpField = new QComboBox(this);
    m_bpField->setMinimumWidth(140);
    layout->addWidget(m_bpField);
    m_tvValue = new QStackedWidget(this);
    layout->addWidget(m_tvValue, 1);

    m_edtStringsValue = new QLineEdit;
    m_edtScalarValue = new QLineEdit;
    m_dpDateValue = new PLDatePicker;
    // The six comparison codes, the same set `operatorsForType` gives for the numeric and date
    // types, as these two pages serve values that can be ordered.
    const QList<int32_t> scalar { 0, 1, 2, 3, 4, 5 };
    auto* textPage = new QWidget(m_tvValue);
    // The index in `m_kinds` has to equal both the result of `kindOfType` and the page's position
    // in `m_tvValue`, because one number is used for all three.
    m_kinds[0] = buildKind(textPage, m_edtStringsValue, operatorsForType(PLFilterDataType::Text));
    auto* scalarPage = new QWidget(m_tvValue);
    m_kinds[1] = buildKind(scalarPage, m_edtScalarValue, scalar);
    auto* datePage = new QWidget(m_tvValue);
    m_kinds[2] = buildKind(datePage, m_dpDateValue, scalar);

    auto* flagPage = new QWidget(m_tvValue);
    auto* flagLayout = new QHBoxLayout(flagPage);
    flagLayout->setContentsMargins(0, 0, 0, 0);
    m_cbBoolValue = new QCheckBox(flagPage);
    flagLayout->addWidget(m_cbBoolValue);
    flagLayout->addStretch(1);

    auto* listPage = new QWidget(m_tvValue);
    auto* listLayout = new QHBoxLayout(listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    // The four list types share this page and one operator pop-up, which works because
    // `operatorsForType` returns the same codes, 0 and 1, for each of them.
    m_bpListOperator = operatorPopupWith(listPage, operatorsForType(PLFilterDataType::TaskType));
    m_bpListValue = new QComboBox(listPage);
    listLayout->addWidget(m_bpListOperator);
    listLayout->addWidget(m_bpListValue, 1);

    // The order of this list fixes the page numbers used elsewhere: 0 text, 1 scalar, 2 date, 3
    // flag, 4 list.
    for (QWidget* page : { textPage, scalarPage, datePage, flagPage, listPage })
        m_tvValue->addWidget(page);

    m_btnDeleteRule = new QToolButton(this);
    m_btnDeleteRule->setText(ruleRowText(QStringLiteral("RemoveRuleButton")));
    m_btnDeleteRule->setToolTip(ruleRowText(QStringLiteral("RemoveRuleTooltip")));
    m_btnAddRule = new QToolButton(this);
    m_btnAddRule->setText(ruleRowText(QStringLiteral("AddRuleButton")));
    m_btnAddRule->setToolTip(ruleRowText(QStringLiteral("AddRuleTooltip")));
    layout->addWidget(m_btnDeleteRule);
    layout->addWidget(m_btnAddRule);

    connect(m_bpField, &QComboBox::activated, this, [this] { onFieldChanged(); });
    connect(m_bpListOperator, &QComboBox::activated, this, [this] { onOperatorChanged(m_bpListOperator); });
    connect(m_bpListValue, &QComboBox::activated, this, [this] { onValueChanged(); });
    // Unlike `activated`, `toggled` also fires when code calls `setChecked`, so a refill must be
    // told apart from a click by `m_updating`.
    connect(m_cbBoolValue, &QCheckBox::toggled, this, [this] {
        if (!m_updating)
            onValueChanged();
    });
    for (QLineEdit* field : { m_edtStringsValue, m_edtScalarValue }) {
        PLValidatingField* validating = PLValidatingField::attach(field);
        // The check decides whether the typed text is accepted; writing it into the rule is left
        // to the action below.
        validating->setTextShouldEndEditing(
            [this, field](const QString& text) { return checkTypedValue(field, text); });
        validating->setAction([this] { onValueChanged(); });
    }
    m_dpDateValue->setTextShouldEndEditing([this](const QString& text) {
        QString message;
        // Only the verdict and the message are used here. The date itself is taken later, when
        // `onValueChanged` reads the picker's `objectValue`.
        if (PLSheet::readSheetDate(m_dpDateValue, text, nullptr, &message)) {
            PLValidatingField::accept();
            return true;
        }
        PLValidatingField::refuse(m_dpDateValue, message);
        return false;
    });
    m_dpDateValue->setAction([this] {
        if (!m_updating)
            onValueChanged();
    });
    // The row does not add or remove anything itself; it passes itself to the controller so that
    // the controller knows which row was meant.
    connect(m_btnDeleteRule, &QToolButton::clicked, this, [this] {
        if (m_controller)
            m_controller->onBtnDeleteRuleClicked(this);
    });
    connect(m_btnAddRule, &QToolButton::clicked, this, [this] {
        if (m_controller)
            m_controller->onBtnAddRule2Clicked(this);
    });
}

void PLFilterRuleTableCellViewController::fillFieldPopup()
{
    // Pop-up and `m_fieldColumns` are cleared and filled in step, since `onFieldChanged` uses the
    // item index in the column list. Skipped columns shift the positions: if the controller's
    // first column has type None, its second becomes item 0 here.
    m_bpField->clear();
    m_fieldColumns.clear();
    if (!m_controller)
        return;
    for (const PLColumnDescriptionPtr& column : m_controller->columns()) {
        if (!column || column->filterDataType() == PLFilterDataType::None)
            continue;
        m_bpField->addItem(column->localizedTitle());
        m_fieldColumns.append(column);
    }
}

// The order of the titles carries meaning, because `onValueChanged` stores the item index.
// Choosing `PLFixedWork` stores 2, so reordering the keys would make existing rules show another
// title.
QStringList PLFilterRuleTableCellViewController::listTitles(PLFilterDataType type)
{
    const auto titles = [](std::initializer_list<const char*> keys) {
        QStringList list;
        for (const char* key : keys)
            list.append(ruleRowCommonText(key));
        return list;
    };
    switch (type) {
    case PLFilterDataType::TaskType:
        return titles({ "PLFixedUnits", "PLFixedDuration", "PLFixedWork" });
    case PLFilterDataType::ConstraintType:
        return titles({ "PLAsSoonAsPossible", "PLAsLateAsPossible", "PLMustStartOn", "PLMustFinishOn",
            "PLStartNoEarlierThan", "PLStartNoLaterThan", "PLFinishNoEarlierThan", "PLFinishNoLaterThan" });
    case PLFilterDataType::ResourceType:
        return titles({ "PLResourceTypeMaterial", "PLResourceTypeWork", "PLResourceTypeCost" });
    case PLFilterDataType::CostAccrual:
        return titles({ "PLCostAccrualStart", "PLCostAccrualProrated", "PLCostAccrualEnd" });
    default:
        return {};
    }
}

// Each list that is not empty starts with code 0, the equality operator. `onFieldChanged` relies
// on that when it selects item 0 and sets the rule to `IsEqual`. Flag has only this code and its
// page shows no operator pop-up.
QList<int32_t> PLFilterRuleTableCellViewController::operatorsForType(PLFilterDataType type)
{
    switch (type) {
    case PLFilterDataType::Text:
        return { 0, 1, 6, 7 };
    case PLFilterDataType::Duration:
    case PLFilterDataType::Work:
    case PLFilterDataType::Integer:
    case PLFilterDataType::Decimal:
    case PLFilterDataType::Date:
        return { 0, 1, 2, 3, 4, 5 };
    case PLFilterDataType::Flag:
        return { 0 };
    case PLFilterDataType::TaskType:
    case PLFilterDataType::ConstraintType:
    case PLFilterDataType::ResourceType:
    case PLFilterDataType::CostAccrual:
        return { 0, 1 };
    case PLFilterDataType::None:
        break;
    }
    return {};
}

// Reading the rule

PLFilterDataType PLFilterRuleTableCellViewController::fieldType() const
{
    // The conditional yields a temporary pointer, and binding it to a const reference keeps it
    // alive until the function ends. The type comes from the rule and not from the pop-up, so a
    // new column must be in the rule before this is asked.
    const PLColumnDescriptionPtr& column = m_ruleItem ? m_ruleItem->columnDescription() : nullptr;
    return column ? column->filterDataType() : PLFilterDataType::None;
}

// Callers must test for a negative result before indexing `m_kinds`, because flag, list and None
// types have no entry there.
int PLFilterRuleTableCellViewController::kindOfType(PLFilterDataType type)
{
    switch (type) {
    case PLFilterDataType::Text:
        return 0;
    case PLFilterDataType::Duration:
    case PLFilterDataType::Work:
    case PLFilterDataType::Integer:
    case PLFilterDataType::Decimal:
        return 1;
    case PLFilterDataType::Date:
        return 2;
    default:
        return -1;
    }
}

int PLFilterRuleTableCellViewController::indexOfColumn(
    const QList<PLColumnDescriptionPtr>& columns, const PLColumnDescriptionPtr& column)
{
    // The result goes straight to `setCurrentIndex`, where −1 means that nothing is selected.
    if (!column)
        return -1;
    // Columns decoded from a file are other objects than the catalogue's: the identifier decides.
    for (int index = 0; index < columns.size(); ++index) {
        if (columns.at(index)->identifier() == column->identifier())
            return index;
    }
    return -1;
}

void PLFilterRuleTableCellViewController::selectOperator(QComboBox* popup, int32_t code)
{
    // A code the page does not offer, such as 7 on the date page, is not found and leaves the
    // pop-up without a selection. The rule keeps its code until the user picks another.
    popup->setCurrentIndex(popup->findData(code, OperatorRole));
}

bool PLFilterRuleTableCellViewController::needsParamEntry() const
{
    return m_controller && m_controller->needsParamEntry();
}

int PLFilterRuleTableCellViewController::selectedFieldIndex() const
{
    return m_bpField->currentIndex();
}

void PLFilterRuleTableCellViewController::setSelectedFieldIndex(int index)
{
    // With an empty pop-up the upper bound would be −1, below the lower bound 0, which
    // `std::clamp` does not allow. With five items, 9 becomes 4 and −3 becomes 0.
    if (m_bpField->count() == 0)
        return;
    m_bpField->setCurrentIndex(std::clamp(index, 0, m_bpField->count() - 1));
    // `setCurrentIndex` does not emit `activated`, so the change has to be handled by a direct
    // call.
    onFieldChanged();
}

void PLFilterRuleTableCellViewController::clearValueControls()
{
    m_edtStringsValue->clear();
    m_edtScalarValue->clear();
    m_dpDateValue->setObjectValue(QVariant());
    // This can emit `toggled`, so callers must have set `m_updating`; otherwise clearing the
    // controls would write a flag value into the rule.
    m_cbBoolValue->setChecked(true);
    for (QLineEdit* field : { m_edtStringsValue, m_edtScalarValue }) {
        if (PLValidatingField* validating = PLValidatingField::of(field))
            validating->discardEditing();
    }
}

void PLFilterRuleTableCellViewController::updateValues()
{
    // The rollback object restores the former value on every return path. Nested use is fine: when
    // `initValue` ends inside this method the flag goes back to true, not to false.
    const QScopedValueRollback<bool> updating(m_updating, true);
    if (!m_ruleItem)
        return;
    m_bpField->setCurrentIndex(indexOfColumn(m_fieldColumns, m_ruleItem->columnDescription()));
    clearValueControls();
    // A rule whose column is not in the pop-up is treated as having no type, which hides the value
    // pages below.
    const PLFilterDataType type = m_bpField->currentIndex() >= 0 ? fieldType() : PLFilterDataType::None;
    const PLColumnDescriptionPtr otherField = m_ruleItem->valueColumn();
    const int kind = kindOfType(type);
    m_tvValue->setVisible(type != PLFilterDataType::None);
    if (kind >= 0) {
        const Kind& controls = m_kinds[kind];
        // Must run before the other field is selected further down, since it refills the column
        // list in which that field is looked up.
        initValueField(type);
        m_tvValue->setCurrentIndex(kind);
        selectOperator(controls.operators, m_ruleItem->operatorCode());
        if (!otherField) {
            controls.valueType->setCurrentIndex(0);
            controls.pages->setCurrentIndex(0);
            initValue(type);
        } else {
            controls.valueType->setCurrentIndex(1);
            controls.pages->setCurrentIndex(1);
            controls.valueField->setCurrentIndex(indexOfColumn(controls.valueFieldColumns, otherField));
        }
    } else if (type == PLFilterDataType::Flag) {
        m_tvValue->setCurrentIndex(3);
        initValue(type);
    } else if (type != PLFilterDataType::None) {
        initListValues(type);
        m_tvValue->setCurrentIndex(4);
        selectOperator(m_bpListOperator, m_ruleItem->operatorCode());
        const QVariant value = m_ruleItem->value();
        // Adding items to an empty pop-up selects the first one, so a rule without a value needs
        // the explicit −1. Otherwise the row would show a choice the rule does not hold.
        m_bpListValue->setCurrentIndex(value.isValid() ? value.toInt() : -1);
    }
}

void PLFilterRuleTableCellViewController::initValueField(PLFilterDataType type)
{
    const int kind = kindOfType(type);
    if (kind < 0)
        return;
    // The pop-up is refilled on each call because several types share a kind. A Duration rule may
    // be compared only with Duration columns, although Work uses the same page.
    Kind& controls = m_kinds[kind];
    controls.valueField->clear();
    controls.valueFieldColumns.clear();
    if (!m_controller)
        return;
    for (const PLColumnDescriptionPtr& column : m_controller->columns()) {
        if (column && column->filterDataType() == type) {
            controls.valueField->addItem(column->localizedTitle());
            controls.valueFieldColumns.append(column);
        }
    }
}

void PLFilterRuleTableCellViewController::initValue(PLFilterDataType type)
{
    // Besides filling the control this can change the rule: when the filter asks for its values,
    // the stored constant is erased here.
    const QScopedValueRollback<bool> updating(m_updating, true);
    const bool asked = needsParamEntry();
    // A filter that asks for its values keeps no constants of its own.
    if (asked && !m_ruleItem->valueColumn())
        m_ruleItem->setValue(QVariant());
    // For a comparison with another field the constant counts as empty, so the column held by the
    // rule is never shown as text.
    const QVariant value = m_ruleItem->valueColumn() ? QVariant() : m_ruleItem->value();
    const PLProject* project = m_controller ? m_controller->project() : nullptr;
    QWidget* control = nullptr;
    switch (type) {
    case PLFilterDataType::Text:
    case PLFilterDataType::Duration:
    case PLFilterDataType::Work:
        control = type == PLFilterDataType::Text ? m_edtStringsValue : m_edtScalarValue;
        static_cast<QLineEdit*>(control)->setText(value.toString());
        break;
    case PLFilterDataType::Integer:
    case PLFilterDataType::Decimal: {
        control = m_edtScalarValue;
        QString text;
        // Integer and Decimal are stored as numbers and need the project's formatter to be shown;
        // without a project the field stays empty. Text, Duration and Work are stored as strings
        // and are shown as they are.
        if (value.isValid() && project) {
            const PLNumberFormatter& formatter = type == PLFilterDataType::Integer
                ? project->sharedIntegerNumberFormatter()
                : project->sharedDezimalNumberFormatter();
            text = formatter.stringFromNumber(value.toDouble());
        }
        m_edtScalarValue->setText(text);
        break;
    }
    case PLFilterDataType::Date:
        control = m_dpDateValue;
        m_dpDateValue->setDefaultDate(nsDateFromDateTime(todayDateTime()));
        // A value of any other type is shown as an empty date instead of being converted.
        m_dpDateValue->setObjectValue(value.typeId() == QMetaType::QDateTime ? value : QVariant());
        break;
    case PLFilterDataType::Flag:
        control = m_cbBoolValue;
        // An empty value reads as false, so the box becomes unchecked even though
        // `clearValueControls` had checked it.
        m_cbBoolValue->setChecked(value.toBool());
        break;
    // List types have no constant control here; leaving now also avoids using the null `control`
    // below.
    default:
        return;
    }
    control->setEnabled(!asked);
}

void PLFilterRuleTableCellViewController::initListValues(PLFilterDataType type)
{
    m_bpListValue->clear();
    m_bpListValue->addItems(listTitles(type));
}

void PLFilterRuleTableCellViewController::updateValueFieldStates()
{
    // A rule that compares with another field has no constant to clear or enable. For the others
    // `initValue` does both, and a constant erased while the filter asked for its values does not
    // return when it stops asking.
    if (!m_ruleItem || m_ruleItem->valueColumn())
        return;
    const PLFilterDataType type = fieldType();
    if (kindOfType(type) >= 0 || type == PLFilterDataType::Flag)
        initValue(type);
}

// Edits

void PLFilterRuleTableCellViewController::onFieldChanged()
{
    if (m_updating || !m_ruleItem)
        return;
    const int index = m_bpField->currentIndex();
    if (index < 0 || index >= m_fieldColumns.size())
        return;
    // The old constant or field, and an operator such as 7 from a text column, may not suit the
    // new type. All three parts of the rule are therefore reset before the controls are filled
    // from it.
    m_ruleItem->setValue(QVariant());
    m_ruleItem->setColumnDescription(m_fieldColumns.at(index));
    m_ruleItem->setOperator(PLFilterOperator::IsEqual);
    const QScopedValueRollback<bool> updating(m_updating, true);
    clearValueControls();
    const PLFilterDataType type = fieldType();
    const int kind = kindOfType(type);
    // No test for None is needed, since `fillFieldPopup` leaves such columns out.
    m_tvValue->setVisible(true);
    if (kind >= 0) {
        Kind& controls = m_kinds[kind];
        m_tvValue->setCurrentIndex(kind);
        controls.operators->setCurrentIndex(0);
        controls.valueType->setCurrentIndex(0);
        controls.pages->setCurrentIndex(0);
        initValueField(type);
        initValue(type);
        // Page 0 holds the constant's control. `initValue` has disabled it if the filter asks for
        // its values, and then the focus stays where it is.
        QWidget* constant = controls.pages->widget(0);
        if (constant->isEnabled())
            constant->setFocus(Qt::OtherFocusReason);
    } else if (type == PLFilterDataType::Flag) {
        m_tvValue->setCurrentIndex(3);
        // A flag rule means "is set" until the user says otherwise.
        m_ruleItem->setValue(true);
        m_cbBoolValue->setChecked(true);
        m_cbBoolValue->setEnabled(true);
        m_cbBoolValue->setFocus(Qt::OtherFocusReason);
    } else {
        m_tvValue->setCurrentIndex(4);
        m_bpListOperator->setCurrentIndex(0);
        initListValues(type);
        // The value was emptied above, so no item may appear chosen until the user picks one.
        m_bpListValue->setCurrentIndex(-1);
        m_bpListValue->setFocus(Qt::OtherFocusReason);
    }
}

void PLFilterRuleTableCellViewController::onOperatorChanged(QComboBox* popup)
{
    if (m_updating || !m_ruleItem || popup->currentIndex() < 0)
        return;
    // The code comes from the item data and not from the index: on the text page the item at index
    // 2 gives operator 6.
    m_ruleItem->setOperator(PLFilterOperator(popup->currentData(OperatorRole).toInt()));
}

void PLFilterRuleTableCellViewController::onValueTypeChanged(QComboBox* popup)
{
    if (m_updating || !m_ruleItem)
        return;
    for (Kind& controls : m_kinds) {
        if (controls.valueType != popup)
            continue;
        // The rule holds either a constant or another field in the same value, so the former
        // content is dropped before the new page is set up.
        m_ruleItem->setValue(QVariant());
        const int page = popup->currentIndex() == 1 ? 1 : 0;
        controls.pages->setCurrentIndex(page);
        if (page == 1 && controls.valueField->count() > 0) {
            controls.valueField->setCurrentIndex(0);
            // The first column is written at once, so that the rule already agrees with the pop-up
            // if the user makes no further choice.
            m_ruleItem->setValue(codingVariant(controls.valueFieldColumns.first()));
        } else if (page == 0) {
            // Back at the constant, the control is emptied and `initValue` sets whether it is
            // enabled. The guard keeps the check box's signal from writing meanwhile.
            const QScopedValueRollback<bool> updating(m_updating, true);
            clearValueControls();
            initValue(fieldType());
        }
    }
}

void PLFilterRuleTableCellViewController::onValueFieldChanged(QComboBox* popup)
{
    if (m_updating || !m_ruleItem)
        return;
    for (const Kind& controls : m_kinds) {
        const int index = popup->currentIndex();
        // The sender is matched to its kind because each pop-up has its own column list, and the
        // index is valid only in that one.
        if (controls.valueField == popup && index >= 0 && index < controls.valueFieldColumns.size())
            m_ruleItem->setValue(codingVariant(controls.valueFieldColumns.at(index)));
    }
}

bool PLFilterRuleTableCellViewController::checkTypedValue(QLineEdit* field, const QString& text)
{
    // Only Integer and Decimal text can be refused here; text, durations and work are accepted as
    // typed.
    const PLFilterDataType type = fieldType();
    const bool number = type == PLFilterDataType::Integer || type == PLFilterDataType::Decimal;
    // An emptied constant means "no value yet"; a number must read as one.
    if (number && !text.trimmed().isEmpty()
        && !typedNumber(m_controller ? m_controller->project() : nullptr, type, text)) {
        PLValidatingField::refuse(
            field, PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("ValueNotNumber")));
        return false;
    }
    PLValidatingField::accept();
    return true;
}

void PLFilterRuleTableCellViewController::onValueChanged()
{
    if (m_updating || !m_ruleItem)
        return;
    const PLFilterDataType type = fieldType();
    const PLProject* project = m_controller ? m_controller->project() : nullptr;
    // Set before the switch because the Duration and Work case writes the normalised text back
    // into its field.
    const QScopedValueRollback<bool> updating(m_updating, true);
    switch (type) {
    case PLFilterDataType::Text:
        // An empty field is stored as an invalid value and not as an empty string. Blanks are
        // kept, as the text is not trimmed.
        m_ruleItem->setValue(m_edtStringsValue->text().isEmpty() ? QVariant() : QVariant(m_edtStringsValue->text()));
        break;
    case PLFilterDataType::Duration:
    case PLFilterDataType::Work: {
        const QString text = m_edtScalarValue->text().trimmed();
        if (text.isEmpty() || !project) {
            m_ruleItem->setValue(QVariant());
            break;
        }
        // Stored as the project writes it, so that the rule reads the same in every later session.
        QString normalised;
        if (type == PLFilterDataType::Duration) {
            // The parse gets the address of this copy and may change it, and the result is then
            // written in the format that stands afterwards. The project's own setting is not
            // touched.
            PLDurationFormat format = project->durationFormat();
            const int64_t minutes = PLTask::durationFromStringValue(text, &format, project);
            normalised = PLTask::durationStringValue(minutes, format, project);
        } else {
            normalised = PLTask::workStringValue(PLTask::workFromStringValue(text, project), project);
        }
        m_ruleItem->setValue(normalised);
        m_edtScalarValue->setText(normalised);
        break;
    }
    case PLFilterDataType::Integer:
    case PLFilterDataType::Decimal: {
        // Text that does not read as a number, including an empty field, gives no value and
        // empties the constant. Integers are rounded with halves away from zero, so 2.5 is stored
        // as 3 and −2.5 as −3.
        const std::optional<double> number = typedNumber(project, type, m_edtScalarValue->text());
        if (!number)
            m_ruleItem->setValue(QVariant());
        else if (type == PLFilterDataType::Integer)
            m_ruleItem->setValue(qint64(std::llround(*number)));
        else
            m_ruleItem->setValue(*number);
        break;
    }
    case PLFilterDataType::Date:
        m_ruleItem->setValue(m_dpDateValue->objectValue());
        break;
    case PLFilterDataType::Flag:
        m_ruleItem->setValue(m_cbBoolValue->isChecked());
        break;
    case PLFilterDataType::TaskType:
    case PLFilterDataType::ConstraintType:
    case PLFilterDataType::ResourceType:
    case PLFilterDataType::CostAccrual:
        // Index 0 is a real value, the first title, so only a negative index stands for no choice.
        m_ruleItem->setValue(
            m_bpListValue->currentIndex() >= 0 ? QVariant(qint64(m_bpListValue->currentIndex())) : QVariant());
        break;
    case PLFilterDataType::None:
        break;
    }
}
