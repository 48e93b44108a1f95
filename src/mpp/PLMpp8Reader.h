#pragma once

#include "mpp/PLMppReader.h"

/// Reads the files of Project 98 (storage "/   1"), whose tables are chained records rather than blocks.
class PLMpp8Reader : public PLMppReader
{
public:
    using PLMppReader::PLMppReader;

    void read() override;

    /// Walks "Props" of "/   1" and applies the keys that Project 98 files carry.
    void processPropertyData();
    void processCalendarData() { }
    void processResourceData() { }
    void processTaskData() { }
    void processConstraintData() { }
    void processAssignmentData() { }
};
