/*
 * Supplies the default class chain of archivable objects and unwraps the two pointer forms in
 * which a QVariant can hold one.
 */
#include "platform/PLCoding.h"

QStringList PLCoding::archiveClassHierarchy() const
{
    return { archiveClassName(), QStringLiteral("NSObject") };
}

PLCodingPtr codingObject(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<PLCodingPtr>())
        return value.value<PLCodingPtr>();
    if (value.metaType() == QMetaType::fromType<PLCodingBackReference>()) {
        // Aliasing an empty shared_ptr gives a non-null pointer with a use count of 0, so the
        // caller must not keep it beyond the object's life.
        if (const PLCodingPtr object = value.value<PLCodingBackReference>().object.lock())
            return PLCodingPtr(PLCodingPtr(), object.get());
    }
    return nullptr;
}
