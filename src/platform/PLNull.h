#pragma once

#include <QMetaType>
#include <QVariant>

/// The null object that collections hold where a value is missing but a slot must stay (NSNull).
/// Distinct from an invalid QVariant, which stands for nil.
struct PLNull
{
    bool operator==(const PLNull&) const { return true; }
    bool operator!=(const PLNull&) const { return false; }

    /// A QVariant holding the null object.
    static QVariant variant();
    static bool isNull(const QVariant& value);
};

Q_DECLARE_METATYPE(PLNull)

// Defined after the metatype declaration: using the type in a QVariant first would instantiate
// Qt's generic QMetaTypeId and make the declaration above a redefinition.
inline QVariant PLNull::variant()
{
    return QVariant::fromValue(PLNull {});
}

inline bool PLNull::isNull(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<PLNull>();
}
