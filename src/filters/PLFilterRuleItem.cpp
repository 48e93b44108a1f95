/*
 * Decides whether an entry meets one filter rule, and writes and reads such rules. A rule keeps
 * its operator as a plain number and its value as a variant; what the variant holds is worked out
 * at each use, so there is no separate flag to keep in step. The test turns the number into an
 * operator, resolves the value, then takes either a text search or the entry's own ordering.
 * Reading drops values of unexpected kinds before a test can meet them.
 */
#include "filters/PLFilterRuleItem.h"

#include "model/entries/PLEntry.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLNull.h"

namespace {

const QString ValueKey = QStringLiteral("PLFilterRuleItemValue");
const QString ColumnKey = QStringLiteral("PLFilterRuleItemColumnDesc");
const QString OperatorKey = QStringLiteral("PLFilterRuleItemOperator");

/// The text a field value or a constant is searched as: strings as they are, other values as their text,
/// nothing as the empty text.
QString searchText(const QVariant& value)
{
    if (!value.isValid() || PLNull::isNull(value))
        return QString();
    return value.toString();
}

/// Whether a value read from a file may stand as a rule's value: a string, a number, a boolean, a date or
/// another field. A damaged or foreign file must not hand the comparisons an object of any other kind.
bool isAcceptableRuleValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    // A variant can be of date type and still hold an invalid date, so the type alone does not
    // settle it.
    case QMetaType::QDateTime:
        return value.toDateTime().isValid();
    default:
        return codingObject<PLColumnDescription>(value) != nullptr;
    }
}

} // namespace

PLFilterRuleItem::PLFilterRuleItem(
    const PLColumnDescriptionPtr& column, PLFilterOperator filterOperator, const QVariant& value)
    : m_columnDescription(column)
    , m_operator(storedValue(filterOperator))
    , m_value(value)
{ }

PLFilterRuleItemPtr PLFilterRuleItem::copy() const
{
    auto rule = std::make_shared<PLFilterRuleItem>();
    rule->updateData(*this);
    return rule;
}

void PLFilterRuleItem::updateData(const PLFilterRuleItem& other)
{
    m_columnDescription = other.m_columnDescription;
    m_operator = other.m_operator;
    m_value = other.m_value;
}

PLColumnDescriptionPtr PLFilterRuleItem::valueColumn() const
{
    return codingObject<PLColumnDescription>(m_value);
}

bool PLFilterRuleItem::hasConstantValue() const
{
    return m_value.isValid() && !PLNull::isNull(m_value) && !valueColumn();
}

bool PLFilterRuleItem::isMetByEntry(const PLEntry& entry) const
{
    // The number may come from a file and lie outside 0 to 7; such a rule fails here, before the
    // entry is read.
    const std::optional<PLFilterOperator> filterOperator = enumFromStored<PLFilterOperator>(m_operator);
    if (!filterOperator)
        return false;
    const QString field = m_columnDescription ? m_columnDescription->identifier() : QString();
    const PLColumnDescriptionPtr otherField = valueColumn();
    const QVariant compared = otherField ? entry.valueForColumn(otherField->identifier()) : m_value;

    if (*filterOperator == PLFilterOperator::BeginsWith || *filterOperator == PLFilterOperator::Contains) {
        // An empty search text is found nowhere.
        const QString wanted = searchText(compared);
        if (wanted.isEmpty())
            return false;
        // Both sides are compared as text, so the constant 12 with BeginsWith matches a field
        // whose text is 120.
        const QString text = searchText(entry.valueForColumn(field));
        if (*filterOperator == PLFilterOperator::BeginsWith)
            return text.startsWith(wanted, Qt::CaseInsensitive);
        return text.contains(wanted, Qt::CaseInsensitive);
    }

    // The result is read as the field's place relative to the value: 1 when the field is greater,
    // -1 when it is less. The cases below look for exactly these numbers, so a result outside -1,
    // 0 and 1 meets IsNotEqual alone.
    const int order = entry.compareValue(compared, field);
    switch (*filterOperator) {
    case PLFilterOperator::IsEqual:
        return order == 0;
    case PLFilterOperator::IsNotEqual:
        return order != 0;
    case PLFilterOperator::IsGreatherThan:
        return order == 1;
    case PLFilterOperator::IsGreatherThanOrEqualTo:
        return order == 0 || order == 1;
    case PLFilterOperator::IsLessThan:
        return order == -1;
    case PLFilterOperator::IsLessThanOrEqualTo:
        return order == -1 || order == 0;
    // Both were answered above; naming them without a default lets the compiler report an operator
    // added later.
    case PLFilterOperator::BeginsWith:
    case PLFilterOperator::Contains:
        break;
    }
    return false;
}

// Archive

void PLFilterRuleItem::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLFilterRuleItem>(className());
}

void PLFilterRuleItem::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeObject(m_value, ValueKey);
    coder.encodeObject(m_columnDescription, ColumnKey);
    coder.encodeInt32(m_operator, OperatorKey);
}

bool PLFilterRuleItem::initWithCoder(PLArchiveReader& coder)
{
    const QVariant value = coder.decodeObject(ValueKey);
    // A rejected value becomes nothing and the rule still loads, with its field and operator.
    m_value = isAcceptableRuleValue(value) ? value : QVariant();
    m_columnDescription = coder.decodeObjectOfClass<PLColumnDescription>(ColumnKey);
    // Taken unchecked, so encodeWithCoder writes an unknown number back unchanged; isMetByEntry
    // does the range test.
    m_operator = coder.decodeInt32(OperatorKey);
    return true;
}
