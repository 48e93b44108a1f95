#pragma once

#include "mpp/PLMppReader.h"

/// Reads the files of the MPP 9 format (storage "/   19").
class PLMpp9Reader : public PLMppReader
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
