#pragma once

#include "foundation/PLStoredEnum.h"

#include <cstdint>

/// How a task's dates are bound, with the numbers that archives, the exchange formats and the MPP reader
/// store. Declared below the model because the dates record (PLDateData) that calendars and the checked
/// edits pass around carries one.
enum class PLConstraintType : int32_t {
    AsSoonAsPossible = 0,
    AsLateAsPossible = 1,
    MustStartOn = 2,
    MustFinishOn = 3,
    StartNoEarlierThan = 4,
    StartNoLaterThan = 5,
    FinishNoEarlierThan = 6,
    FinishNoLaterThan = 7,
};

template <> struct PLStoredRange<PLConstraintType>
{
    static constexpr int32_t min = 0, max = 7;
};

/// Every type but as soon and as late as possible binds the task to a constraint date.
constexpr bool constraintHasDate(PLConstraintType type)
{
    return type != PLConstraintType::AsSoonAsPossible && type != PLConstraintType::AsLateAsPossible;
}

/// The types whose date bounds the start (the others with a date bound the finish).
constexpr bool isStartConstraint(PLConstraintType type)
{
    return type == PLConstraintType::MustStartOn || type == PLConstraintType::StartNoEarlierThan
        || type == PLConstraintType::StartNoLaterThan;
}
