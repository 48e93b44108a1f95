#pragma once

#include "mpp/PLMppReader.h"

/// Reads the files of the MPP 14 format (storage "/   114").
class PLMpp14Reader : public PLMppReader
{
public:
    using PLMppReader::PLMppReader;

    void read() override;

    void processPropertyData();
    void processCalendarData();
    void processResourceData();
    void processTaskData();
    void processConstraintData();
    void processAssignmentData();
};
