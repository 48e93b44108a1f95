#pragma once

#include "mpp/PLMppReader.h"

/// Reads the files of the MPP 12 format (storage "/   112").
class PLMpp12Reader : public PLMppReader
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
