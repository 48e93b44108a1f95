#pragma once

#include "platform/PLAssert.h"
#include "platform/PLIndexSet.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace PLCollectionDetail {
template <typename P> const void* address(const P& element)
{
    if constexpr (requires { element.get(); })
        return element.get();
    else
        return element;
}
} // namespace PLCollectionDetail

/// True when the list holds this very object (plain or shared pointers).
template <typename P, typename T> bool containsObjectIdenticalTo(const QList<P>& list, const T* object)
{
    return std::any_of(list.begin(), list.end(), [object](const P& element) {
        return PLCollectionDetail::address(element) == static_cast<const void*>(object);
    });
}

/// The place of the first occurrence of this very object (plain or shared pointers); -1 when none.
template <typename P, typename T> qsizetype indexOfObjectIdenticalTo(const QList<P>& list, const T* object)
{
    const auto found = std::find_if(list.begin(), list.end(), [object](const P& element) {
        return PLCollectionDetail::address(element) == static_cast<const void*>(object);
    });
    return found == list.end() ? -1 : qsizetype(found - list.begin());
}

/// Removes every occurrence of this very object (plain or shared pointers).
template <typename P, typename T> void removeObjectIdenticalTo(QList<P>& list, const T* object)
{
    list.removeIf([object](const P& element) {
        return PLCollectionDetail::address(element) == static_cast<const void*>(object);
    });
}

/// True when an element's uid() equals the value.
template <typename P> bool containsObjectWithUID(const QList<P>& list, std::uint64_t uid)
{
    return std::any_of(
        list.begin(), list.end(), [uid](const P& element) { return element && std::uint64_t(element->uid()) == uid; });
}

/// Calls the member function with the (scalar) arguments on every element, from the last to the first.
template <typename P, typename R, typename Class, typename... Params, typename... Args>
void makeObjectsPerformSelector(const QList<P>& list, R (Class::*selector)(Params...), Args&&... args)
{
    for (qsizetype i = list.size(); i > 0; --i)
        ((*list.at(i - 1)).*selector)(args...);
}

/// A copy in which nested lists and maps are copied too, all the way down; other values are shared.
QVariantList deepCopy(const QVariantList& list);
QVariantMap deepCopy(const QVariantMap& map);
QVariant deepCopy(const QVariant& value);

/// The first key (in key order) whose value equals the object, or a null string when none does.
QString containsObject(const QVariantMap& map, const QVariant& object);

/// Removes the element at from and inserts it at to, counted in the list after the removal. An index out
/// of range is a caller's mistake: a soft assertion, and the list stays as it is.
template <typename T> void moveObjectAtIndex(QList<T>& list, qsizetype from, qsizetype toIndex)
{
    PL_ASSERT(from >= 0 && from < list.size() && toIndex >= 0 && toIndex < list.size(), return );
    T object = list.takeAt(from);
    list.insert(toIndex, std::move(object));
}

/// Removes the elements at the indexes and inserts them as one block, in their old order, at toIndex
/// less the number of moved indexes below it. Indexes out of range leave the list as it is (a soft
/// assertion).
template <typename T> void moveObjectsAtIndexes(QList<T>& list, QList<qsizetype> indexes, qsizetype toIndex)
{
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    if (indexes.isEmpty())
        return;
    PL_ASSERT(indexes.first() >= 0 && indexes.last() < list.size() && toIndex >= 0 && toIndex <= list.size(), return );
    QList<T> moved;
    moved.reserve(indexes.size());
    for (qsizetype index : indexes)
        moved.append(list.at(index));
    qsizetype below = 0;
    for (qsizetype i = indexes.size(); i > 0; --i) {
        if (indexes.at(i - 1) < toIndex)
            ++below;
        list.removeAt(indexes.at(i - 1));
    }
    const qsizetype at = std::min(toIndex - below, list.size());
    for (qsizetype i = 0; i < moved.size(); ++i)
        list.insert(at + i, moved.at(i));
}

template <typename T> void moveObjectsAtIndexes(QList<T>& list, const PLIndexSet& indexes, qsizetype toIndex)
{
    QList<qsizetype> positions;
    for (const uint64_t index : indexes.indexes()) {
        PL_ASSERT(index < uint64_t(list.size()), return );
        positions.append(qsizetype(index));
    }
    moveObjectsAtIndexes(list, positions, toIndex);
}

/// True when both are nil, false when only one is, else the first one's equality with the second.
bool areObjectsEqual(const QVariant& object, const QVariant& other);
