/*
 * Shows one filter rule as a field title, an operator and a value control, and turns the control's
 * content back into a QVariant. The data type of the rule's column decides which page is shown,
 * how the start value is filled in, how typed text is checked and how value() reads the result, so
 * the switches over that type must stay in step. The row only reads its rule; the parameter sheet
 * writes value() back. Without a rule or a column the type is None, which hides the value control
 * and yields an invalid QVariant.
 */
#include "dialogs/ui/PLFilterParamTableCellViewController.h"

#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLSheet.h"
#include "controls/ui/PLValidatingField.h"
#include "dialogs/ui/PLFilterRuleTableCellViewController.h"
#include "filters/PLFilterRuleItem.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>

#include <cmath>

namespace {

QString paramErrorText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLErrorStrings"), QLatin1String(key));
}

bool isNumberType(PLFilterDataType type)
{
    return type == PLFilterDataType::Integer || type == PLFilterDataType::Decimal;
}

// Display, checking and reading back all take their formatter from here, so a number shown by
// initValue() is read by the same rules in checkText() and value().
const PLNumberFormatter& formatterOfType(const PLProject& project, PLFilterDataType type)
{
    return type == PLFilterDataType::Integer ? project.sharedIntegerNumberFormatter()
                                             : project.sharedDezimalNumberFormatter();
}

} // namespace

PLFilterParamTableCellViewController::PLFilterParamTableCellViewController(
    PLProject* project, const std::shared_ptr<PLFilterRuleItem>& ruleItem)
    : m_project(project)
    , m_ruleItem(ruleItem)
{
    setFixedHeight(RowHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    m_lblField = new QLabel(this);
    m_lblField->setMinimumWidth(140);
    m_lblOperator = new QLabel(this);
    m_lblOperator->setMinimumWidth(140);
    m_tvValue = new QStackedWidget(this);
    m_edtValue = new QLineEdit(m_tvValue);
    m_dpValue = new PLDatePicker(m_tvValue);
    m_pbValue = new QComboBox(m_tvValue);
    m_cbValue = new QCheckBox(m_tvValue);
    // The order of this list fixes the page indexes that the switch below passes to
    // setCurrentIndex(): text field 0, date 1, list 2, check box 3.
    for (QWidget* page : std::initializer_list<QWidget*> { m_edtValue, m_dpValue, m_pbValue, m_cbValue })
        m_tvValue->addWidget(page);
    layout->addWidget(m_lblField);
    layout->addWidget(m_lblOperator);
    layout->addWidget(m_tvValue, 1);

    PLValidatingField* validating = PLValidatingField::attach(m_edtValue);
    // Both callbacks capture this row, which is why the destructor replaces them with empty ones.
    validating->setTextShouldEndEditing([this](const QString& text) { return checkText(m_edtValue, text); });
    m_dpValue->setTextShouldEndEditing([this](const QString& text) { return checkText(m_dpValue, text); });

    // The conditional produces a temporary pointer, and binding it to a const reference keeps it
    // alive until the constructor ends.
    const PLColumnDescriptionPtr& column = ruleItem ? ruleItem->columnDescription() : nullptr;
    m_lblField->setText(column ? column->localizedTitle() : QString());
    const PLFilterDataType type = dataType();
    // Without a rule the code is -1, which stringForOperator() turns into an empty label.
    m_lblOperator->setText(stringForOperator(ruleItem ? ruleItem->operatorCode() : -1, type));
    switch (type) {
    case PLFilterDataType::Text:
    // Durations and work amounts are handled as plain text: they are stored as typed, and
    // checkText() refuses them only when blank.
    case PLFilterDataType::Duration:
    case PLFilterDataType::Work:
    case PLFilterDataType::Integer:
    case PLFilterDataType::Decimal:
        m_tvValue->setCurrentIndex(0);
        initValue(type);
        break;
    case PLFilterDataType::Date:
        m_tvValue->setCurrentIndex(1);
        initValue(type);
        break;
    case PLFilterDataType::Flag:
        m_tvValue->setCurrentIndex(3);
        initValue(type);
        break;
    case PLFilterDataType::TaskType:
    case PLFilterDataType::ConstraintType:
    case PLFilterDataType::ResourceType:
    case PLFilterDataType::CostAccrual:
        m_tvValue->setCurrentIndex(2);
        initListValue(type);
        break;
    case PLFilterDataType::None:
        m_tvValue->hide();
        break;
    }
}

// The child controls still exist in this body; QWidget's destructor deletes them later, when this
// class's own members are already gone.
PLFilterParamTableCellViewController::~PLFilterParamTableCellViewController()
{
    // A field that loses the focus as it goes must not check its text against a row that is already going.
    if (PLValidatingField* validating = PLValidatingField::of(m_edtValue)) {
        validating->discardEditing();
        validating->setTextShouldEndEditing({});
    }
    m_dpValue->setTextShouldEndEditing({});
}

PLFilterDataType PLFilterParamTableCellViewController::dataType() const
{
    const PLColumnDescriptionPtr& column = m_ruleItem ? m_ruleItem->columnDescription() : nullptr;
    return column ? column->filterDataType() : PLFilterDataType::None;
}

QString PLFilterParamTableCellViewController::stringForOperator(int32_t code, PLFilterDataType)
{
    // The operator code is the index into this table, so the order must not change: code 0 gives
    // OperatorIsEqual and code 7 OperatorContains. A new entry also needs the range test below
    // raised.
    static const char* const keys[]
        = { "OperatorIsEqual", "OperatorIsNotEqual", "OperatorIsGreatherThan", "OperatorIsGreatherThanOrEqualTo",
              "OperatorIsLessThan", "OperatorIsLessThanOrEqualTo", "OperatorBeginsWith", "OperatorContains" };
    if (code < 0 || code > 7)
        return QString();
    return PLLocalizedString(QStringLiteral("PLFilterEditSheetStrings"), QLatin1String(keys[code]));
}

void PLFilterParamTableCellViewController::initValue(PLFilterDataType type)
{
    // A rule without a constant value gives an invalid QVariant, which leaves text fields empty
    // and the check box cleared.
    const QVariant value = m_ruleItem->hasConstantValue() ? m_ruleItem->value() : QVariant();
    switch (type) {
    case PLFilterDataType::Integer:
    case PLFilterDataType::Decimal:
        m_edtValue->setText(value.isValid() && m_project
                ? formatterOfType(*m_project, type).stringFromNumber(value.toDouble())
                : QString());
        break;
    case PLFilterDataType::Date:
        m_dpValue->setDefaultDate(nsDateFromDateTime(todayDateTime()));
        // Only a QDateTime is passed on; a value of another type, such as text, starts the field
        // without a date.
        m_dpValue->setObjectValue(value.typeId() == QMetaType::QDateTime ? value : QVariant());
        break;
    case PLFilterDataType::Flag:
        m_cbValue->setChecked(value.toBool());
        break;
    default:
        m_edtValue->setText(value.toString());
        break;
    }
}

void PLFilterParamTableCellViewController::initListValue(PLFilterDataType type)
{
    m_pbValue->clear();
    m_pbValue->addItems(PLFilterRuleTableCellViewController::listTitles(type));
    const QVariant value = m_ruleItem->hasConstantValue() ? m_ruleItem->value() : QVariant();
    // The stored value is the position in listTitles(), so reordering those titles would change
    // what stored filters mean. A value of 2 selects the third title, and -1 leaves the list
    // without a selection.
    m_pbValue->setCurrentIndex(value.isValid() ? value.toInt() : -1);
}

QWidget* PLFilterParamTableCellViewController::valueControl() const
{
    return m_tvValue->currentWidget();
}

bool PLFilterParamTableCellViewController::checkText(QWidget* control, const QString& text)
{
    QString message;
    // Date text is judged by readSheetDate(), which also supplies the message. Other controls are
    // treated as text fields, where blanks are tested before numbers so that an empty number field
    // gets the message about missing input.
    if (control == m_dpValue) {
        if (!PLSheet::readSheetDate(m_dpValue, text, nullptr, &message)) {
            PLValidatingField::refuse(control, message);
            return false;
        }
    } else if (text.trimmed().isEmpty()) {
        PLValidatingField::refuse(control, paramErrorText("ValueNotEmpty"));
        return false;
    } else if (isNumberType(dataType()) && m_project
        && !formatterOfType(*m_project, dataType()).numberFromString(text.trimmed())) {
        // A filter must never be applied with a number the user did not mean.
        PLValidatingField::refuse(control, paramErrorText("ValueNotNumber"));
        return false;
    }
    PLValidatingField::accept();
    return true;
}

QVariant PLFilterParamTableCellViewController::value() const
{
    const PLFilterDataType type = dataType();
    switch (type) {
    case PLFilterDataType::Text:
    case PLFilterDataType::Duration:
    case PLFilterDataType::Work:
        // The text is returned untrimmed, so spaces around a search text stay part of the value.
        return m_edtValue->text().isEmpty() ? QVariant() : QVariant(m_edtValue->text());
    case PLFilterDataType::Integer:
    case PLFilterDataType::Decimal: {
        // The text is trimmed just as in checkText(), so input accepted there, such as a number
        // followed by a space, is also read here.
        const std::optional<double> number = m_project
            ? formatterOfType(*m_project, type).numberFromString(m_edtValue->text().trimmed())
            : std::nullopt;
        // Unreadable text gives an invalid QVariant rather than 0, which would be a real value to
        // compare with.
        if (!number)
            return QVariant();
        // llround() rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
        return type == PLFilterDataType::Integer ? QVariant(qint64(std::llround(*number))) : QVariant(*number);
    }
    case PLFilterDataType::Date:
        return m_dpValue->objectValue();
    case PLFilterDataType::Flag:
        // A check box has no empty state, so an untouched one counts as false.
        return m_cbValue->isChecked();
    case PLFilterDataType::TaskType:
    case PLFilterDataType::ConstraintType:
    case PLFilterDataType::ResourceType:
    case PLFilterDataType::CostAccrual:
        // This is the inverse of initListValue(): the third title is returned as 2, and no
        // selection (-1) as an invalid QVariant.
        return m_pbValue->currentIndex() >= 0 ? QVariant(qint64(m_pbValue->currentIndex())) : QVariant();
    case PLFilterDataType::None:
        break;
    }
    return QVariant();
}
