#include "platform/PLCoding.h"

QStringList PLCoding::archiveClassHierarchy() const
{
    return { archiveClassName(), QStringLiteral("NSObject") };
}

PLCodingPtr codingObject(const QVariant& value)
{
    if (value.metaType() != QMetaType::fromType<PLCodingPtr>())
        return nullptr;
    return value.value<PLCodingPtr>();
}
