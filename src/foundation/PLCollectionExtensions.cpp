/*
 * Copies nested variant values and compares or finds variants. The deepCopy overloads call one
 * another: the one for a variant picks by stored type and hands lists and maps to theirs, which
 * return to it for each element, so the recursion goes as deep as the nesting.
 */
#include "foundation/PLCollectionExtensions.h"

#include <QVariantHash>

QVariant deepCopy(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::QVariantList:
        return deepCopy(value.toList());
    case QMetaType::QVariantMap:
        return deepCopy(value.toMap());
    // Hashes have no overload of their own, so their values are copied here.
    case QMetaType::QVariantHash: {
        QVariantHash copy;
        const QVariantHash hash = value.toHash();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            copy.insert(it.key(), deepCopy(it.value()));
        return copy;
    }
    case QMetaType::QString: {
        // A string is copied, not shared, as every value that supports copying.
        const QString text = value.toString();
        // A null string's constData() is not a null pointer, so without the check the copy would
        // be empty but no longer null.
        return text.isNull() ? QString() : QString(text.constData(), text.size());
    }
    default:
        return value;
    }
}

QVariantList deepCopy(const QVariantList& list)
{
    QVariantList copy;
    copy.reserve(list.size());
    for (const QVariant& element : list)
        copy.append(deepCopy(element));
    return copy;
}

QVariantMap deepCopy(const QVariantMap& map)
{
    QVariantMap copy;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        copy.insert(it.key(), deepCopy(it.value()));
    return copy;
}

QString containsObject(const QVariantMap& map, const QVariant& object)
{
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.value() == object)
            return it.key();
    }
    return {};
}

bool areObjectsEqual(const QVariant& object, const QVariant& other)
{
    if (!object.isValid() || !other.isValid())
        return !object.isValid() && !other.isValid();
    return object == other;
}
