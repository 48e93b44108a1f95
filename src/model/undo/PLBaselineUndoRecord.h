#pragma once

#include "foundation/PLDateTime.h"

#include <QList>

#include <cstdint>
#include <memory>

class PLBaseline;
class PLEntry;

/// The undo record of one baseline index of the project: a copy of that baseline of every task, resource
/// and assignment in list order, and the index's save date. A copy shares its distribution with the entry's
/// baseline until either changes it, so a record of a large plan costs little more than the copies' fields.
struct PLBaselineUndoRecord
{
    struct Saved
    {
        /// The entry the values go back to; a record never keeps an entry alive.
        std::weak_ptr<PLEntry> entry;
        /// The copy; null while the entry's baseline held a never-saved baseline's values.
        std::shared_ptr<PLBaseline> baseline;
    };

    QList<Saved> taskBaselines;
    QList<Saved> resourceBaselines;
    QList<Saved> assignmentBaselines;
    PLDateTime baselineSaveDate = PLNoDate;
    uint64_t baselineIndex = 0;
};
