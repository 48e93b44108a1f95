#pragma once

#include "foundation/PLCollectionExtensions.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>

/// The project's hash maps from UID and GUID to entries and from entries to their positions. Each map is
/// rebuilt on first use after the list or an entry's identity changed, so a run of look-ups costs one walk
/// of the list; "first in list order" decides between equal keys, as a walk of the list would.
struct PLProject::Lookups
{
    /// One map from a key of the elements of a list (KeyOf gives it) to the element's position. Every change
    /// of the list goes through the project, which invalidates the map or tells it of an append or of the
    /// removal of the last element, so a position is good until the next rebuild.
    template <class T, class Key, class KeyOf> struct PositionMap
    {
        QHash<Key, qsizetype> positions;
        bool valid = false;

        void invalidate()
        {
            valid = false;
            positions.clear();
        }

        /// The position of the first element in list order with the key, -1 when none has it.
        qsizetype find(const QList<std::shared_ptr<T>>& list, const Key& key)
        {
            if (!valid) {
                positions.reserve(list.size());
                for (qsizetype position = 0; position < list.size(); ++position)
                    keepFirst(KeyOf()(*list.at(position)), position);
                valid = true;
            }
            return positions.value(key, -1);
        }

        /// The last element of the list was just appended.
        void appended(const QList<std::shared_ptr<T>>& list)
        {
            if (valid)
                keepFirst(KeyOf()(*list.constLast()), list.size() - 1);
        }

        /// The elements from the position to the end were just appended.
        void appendedFrom(const QList<std::shared_ptr<T>>& list, qsizetype first)
        {
            for (qsizetype position = first; valid && position < list.size(); ++position)
                keepFirst(KeyOf()(*list.at(position)), position);
        }

        /// The last element of the list, removed, was just taken off.
        void removedLast(const QList<std::shared_ptr<T>>& list, const T& removed)
        {
            const Key key = KeyOf()(removed);
            if (valid && positions.value(key, -1) == list.size())
                positions.remove(key);
        }

    private:
        // An earlier element with the same key keeps its place: the first in list order wins.
        void keepFirst(const Key& key, qsizetype position)
        {
            if (!positions.contains(key))
                positions.insert(key, position);
        }
    };

    struct UidOf
    {
        int64_t operator()(const PLEntry& entry) const { return entry.uid(); }
    };
    struct GuidOf
    {
        QString operator()(const PLEntry& entry) const { return entry.guid(); }
    };
    template <class T> struct ObjectOf
    {
        const T* operator()(const T& entry) const { return &entry; }
    };

    /// Entries by UID and by GUID, built apart: undo replay asks only for UIDs.
    template <class T> struct Identities
    {
        PositionMap<T, int64_t, UidOf> byUid;
        PositionMap<T, QString, GuidOf> byGuid;

        void invalidate()
        {
            byUid.invalidate();
            byGuid.invalidate();
        }
        void appended(const QList<std::shared_ptr<T>>& list)
        {
            byUid.appended(list);
            byGuid.appended(list);
        }
        void appendedFrom(const QList<std::shared_ptr<T>>& list, qsizetype first)
        {
            byUid.appendedFrom(list, first);
            byGuid.appendedFrom(list, first);
        }
        void removedLast(const QList<std::shared_ptr<T>>& list, const T& removed)
        {
            byUid.removedLast(list, removed);
            byGuid.removedLast(list, removed);
        }
        std::shared_ptr<T> withUid(const QList<std::shared_ptr<T>>& list, int64_t uid)
        {
            return elementAt(list, byUid.find(list, uid));
        }
        std::shared_ptr<T> withGuid(const QList<std::shared_ptr<T>>& list, const QString& guid)
        {
            return elementAt(list, byGuid.find(list, guid));
        }

    private:
        static std::shared_ptr<T> elementAt(const QList<std::shared_ptr<T>>& list, qsizetype position)
        {
            return position >= 0 ? list.at(position) : nullptr;
        }
    };

    /// The position of that very object in its list.
    template <class T> using Positions = PositionMap<T, const T*, ObjectOf<T>>;

    /// The position of each link in the project's list. Undo puts removed links back one at a time in the
    /// middle of the list, and a look-up comes between two such insertions: building the map costs several
    /// walks of the list, so the first few look-ups after a change walk it, and only a run of look-ups with
    /// no change between them builds the map, which then answers the rest at once. A position the map gives
    /// is checked against the list, so that a change the map missed costs a rebuild, not a wrong place.
    struct LinkPositions
    {
        Positions<PLLink> map;
        int walksSinceChange = 0;
        static constexpr int walksBeforeMap = 4;

        void invalidate()
        {
            map.invalidate();
            walksSinceChange = 0;
        }
        qsizetype find(const QList<std::shared_ptr<PLLink>>& list, const PLLink* link)
        {
            if (!map.valid && walksSinceChange < walksBeforeMap) {
                ++walksSinceChange;
                return indexOfObjectIdenticalTo(list, link);
            }
            const qsizetype position = map.find(list, link);
            if (position < 0 || (position < list.size() && list.at(position).get() == link))
                return position;
            map.invalidate();
            return map.find(list, link);
        }
        /// A link was put at the position: at the end it takes the next place; elsewhere it moves the rest.
        void inserted(const QList<std::shared_ptr<PLLink>>& list, qsizetype position)
        {
            if (position == list.size() - 1)
                map.appended(list);
            else
                invalidate();
        }
        void removedLast(const QList<std::shared_ptr<PLLink>>& list, const PLLink& removed)
        {
            map.removedLast(list, removed);
        }
    };

    /// How many resources have each name (case-folded; unnamed ones are left out), kept in step with the list
    /// and the renames, so that a name is checked in constant time; and, per base name, the runs of numbers n
    /// that searches for a free "base n" found taken (start → end, end not included), which hold while names
    /// are only added.
    struct ResourceNames
    {
        QHash<QString, qsizetype> counts;
        QHash<QString, QMap<int64_t, int64_t>> takenRuns;
        /// The resources counted; -1 before the first use. A list of another size is counted again.
        qsizetype counted = -1;

        static QString key(const QString& name) { return name.toCaseFolded(); }
        void ensure(const QList<std::shared_ptr<PLResource>>& list)
        {
            if (counted == list.size())
                return;
            counts.clear();
            takenRuns.clear();
            counts.reserve(list.size());
            for (const auto& resource : list)
                add(resource->name());
            counted = list.size();
        }
        bool contains(const QList<std::shared_ptr<PLResource>>& list, const QString& name)
        {
            ensure(list);
            return !name.isEmpty() && counts.contains(key(name));
        }
        void add(const QString& name)
        {
            if (!name.isEmpty())
                ++counts[key(name)];
        }
        void remove(const QString& name)
        {
            takenRuns.clear();
            if (name.isEmpty())
                return;
            const auto it = counts.find(key(name));
            if (it != counts.end() && --it.value() <= 0)
                counts.erase(it);
        }
        /// A resource of the list was added to it or taken out of it.
        void inserted(const QString& name)
        {
            if (counted < 0)
                return;
            add(name);
            ++counted;
        }
        void removed(const QString& name)
        {
            if (counted < 0)
                return;
            remove(name);
            --counted;
        }
        void renamed(const QString& from, const QString& to)
        {
            if (counted < 0)
                return;
            remove(from);
            add(to);
        }
    };

    Identities<PLTask> tasks;
    Identities<PLResource> resources;
    ResourceNames resourceNames;
    Identities<PLAssignment> assignments;
    Positions<PLTask> taskPositions;
    Positions<PLTask> rowPositions;
    Positions<PLAssignment> assignmentPositions;
    LinkPositions linkPositions;

    void invalidateIdentities()
    {
        tasks.invalidate();
        resources.invalidate();
        assignments.invalidate();
    }
};
