#pragma once

#include "model/PLAssignment.h"
#include "model/PLProject.h"
#include "model/PLResource.h"
#include "model/PLTask.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

/// The project's hash maps from UID and GUID to entries and from entries to their positions. Each map is
/// rebuilt on first use after the list or an entry's identity changed, so a run of look-ups costs one walk
/// of the list; "first in list order" decides between equal keys, as a walk of the list would.
struct PLProject::Lookups
{
    template <class T> struct Identities
    {
        QHash<int64_t, std::shared_ptr<T>> byUid;
        QHash<QString, std::shared_ptr<T>> byGuid;
        bool valid = false;

        void invalidate()
        {
            valid = false;
            byUid.clear();
            byGuid.clear();
        }

        const Identities& ensure(const QList<std::shared_ptr<T>>& list)
        {
            if (valid)
                return *this;
            byUid.reserve(list.size());
            byGuid.reserve(list.size());
            for (const auto& entry : list) {
                if (!byUid.contains(entry->uid()))
                    byUid.insert(entry->uid(), entry);
                if (!byGuid.contains(entry->guid()))
                    byGuid.insert(entry->guid(), entry);
            }
            valid = true;
            return *this;
        }
    };

    template <class T> struct Positions
    {
        QHash<const T*, qsizetype> index;
        bool valid = false;

        void invalidate()
        {
            valid = false;
            index.clear();
        }

        /// The position of that very object, -1 when it is not in the list.
        qsizetype find(const QList<std::shared_ptr<T>>& list, const T* object)
        {
            if (!valid) {
                index.reserve(list.size());
                for (qsizetype position = 0; position < list.size(); ++position) {
                    if (!index.contains(list[position].get()))
                        index.insert(list[position].get(), position);
                }
                valid = true;
            }
            return index.value(object, -1);
        }
    };

    Identities<PLTask> tasks;
    Identities<PLResource> resources;
    Identities<PLAssignment> assignments;
    Positions<PLTask> taskPositions;
    Positions<PLTask> rowPositions;
    Positions<PLAssignment> assignmentPositions;

    void invalidateIdentities()
    {
        tasks.invalidate();
        resources.invalidate();
        assignments.invalidate();
    }
};
