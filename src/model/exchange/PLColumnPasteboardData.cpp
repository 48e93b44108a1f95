#include "model/exchange/PLColumnPasteboardData.h"

#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"

namespace {

// "Indentifier" is the stored spelling.
const QString ColumnIdentifierKey = QStringLiteral("Indentifier");
const QString ColumnValueKey = QStringLiteral("DataValue");

} // namespace

void PLColumnPasteboardData::registerArchiveClass()
{
    PLArchiveClassRegistry::registerClass<PLColumnPasteboardData>(className());
}

void PLColumnPasteboardData::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeObject(m_columnIdentifier.isNull() ? QVariant() : QVariant(m_columnIdentifier), ColumnIdentifierKey);
    coder.encodeObject(m_value, ColumnValueKey);
}

bool PLColumnPasteboardData::initWithCoder(PLArchiveReader& coder)
{
    m_columnIdentifier = coder.decodeString(ColumnIdentifierKey);
    m_value = coder.decodeObject(ColumnValueKey);
    // A copied value is a plain value; an object of a program class under it is not ours to apply.
    if (m_value.typeId() == qMetaTypeId<PLCodingPtr>() || m_value.typeId() == qMetaTypeId<PLCodingBackReference>()) {
        coder.failWithReason(QStringLiteral("a copied value holds an object"));
        m_value = QVariant();
    }
    return true;
}
