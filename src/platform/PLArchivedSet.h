#pragma once

#include <QMetaType>
#include <QVariant>
#include <QVariantList>

/// An unordered collection of archived objects (NSSet, NSMutableSet). The archive keeps the elements in
/// the order they were written; equality ignores that order only for values QVariant can compare.
struct PLArchivedSet
{
    QVariantList objects;
    bool isMutable = false;

    bool contains(const QVariant& value) const { return objects.contains(value); }
    qsizetype count() const { return objects.size(); }
    bool operator==(const PLArchivedSet& other) const = default;
};

Q_DECLARE_METATYPE(PLArchivedSet)
