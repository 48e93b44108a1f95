#pragma once

#include "foundation/PLDateTime.h"

#include <cstdint>

/// One work record of an MPP timephased block, as the MPP reader decodes it: a stretch of working time
/// (offset and duration in working minutes from the owner's start) with its work in minutes.
struct PLMppTimephasedWorkDataItem
{
    int32_t offset = 0;
    int32_t duration = 0;
    double cummulativeWork = 0;
    double regularWork = 0;
    double actualRegularWork = 0;
    double actualOvertimeWork = 0;
    uint8_t modified = 0;
};

/// One baseline cost record of an MPP timephased block.
struct PLMppTimephasedCostDataItem
{
    PLDateTime start = PLNoDate;
    PLDateTime finish = PLNoDate;
    int32_t offset = 0;
    int32_t duration = 0;
    double cummulativeCost = 0;
    double cost = 0;
    uint8_t modified = 0;
};
