#pragma once

#include "foundation/PLStoredEnum.h"
#include "grid/columns/PLColumnDescription.h"
#include "platform/PLCoding.h"

#include <QVariant>

#include <cstdint>
#include <memory>

class PLEntry;

/// How a filter rule compares the entry's field with its value.
enum class PLFilterOperator : int32_t {
    IsEqual = 0,
    IsNotEqual = 1,
    IsGreatherThan = 2,
    IsGreatherThanOrEqualTo = 3,
    IsLessThan = 4,
    IsLessThanOrEqualTo = 5,
    BeginsWith = 6,
    Contains = 7,
};

template <> struct PLStoredRange<PLFilterOperator>
{
    static constexpr int32_t min = 0, max = 7;
};

class PLFilterRuleItem;
using PLFilterRuleItemPtr = std::shared_ptr<PLFilterRuleItem>;

/// One rule of a filter: a field (by its column description), an operator and the value the field is
/// compared with: nothing yet (a value asked when the filter is applied), a constant, or another column
/// description, in which case the rule compares two fields of the same entry.
class PLFilterRuleItem : public PLCoding
{
public:
    PLFilterRuleItem() = default;
    PLFilterRuleItem(const PLColumnDescriptionPtr& column, PLFilterOperator filterOperator, const QVariant& value);

    /// A new rule with this rule's data.
    PLFilterRuleItemPtr copy() const;
    /// Takes over the other rule's column description (the same object), operator and value.
    void updateData(const PLFilterRuleItem& other);

    const PLColumnDescriptionPtr& columnDescription() const { return m_columnDescription; }
    void setColumnDescription(const PLColumnDescriptionPtr& column) { m_columnDescription = column; }
    /// The stored operator code; codes a file may hold beyond the known operators are kept as they are.
    int32_t operatorCode() const { return m_operator; }
    void setOperator(PLFilterOperator filterOperator) { m_operator = storedValue(filterOperator); }
    const QVariant& value() const { return m_value; }
    void setValue(const QVariant& value) { m_value = value; }
    /// The column description the rule compares with, or null when the value is a constant or nothing.
    PLColumnDescriptionPtr valueColumn() const;
    /// Whether the value is a constant (neither nothing nor another field).
    bool hasConstantValue() const;

    /// Whether the entry meets the rule. An unknown operator is never met.
    bool isMetByEntry(const PLEntry& entry) const;

    static QString className() { return QStringLiteral("PLFilterRuleItem"); }
    static void registerArchiveClass();
    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

private:
    PLColumnDescriptionPtr m_columnDescription;
    int32_t m_operator = 0;
    QVariant m_value;
};
