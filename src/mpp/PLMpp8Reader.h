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
    /// The calendars of "/   1/TBkndCal": base calendars join the project, resource calendars wait in the
    /// reader's map for the resources.
    void processCalendarData();
    /// The resources of "/   1/TBkndRsc"; without its var data the file has no resources.
    void processResourceData();
    /// The tasks of "/   1/TBkndTask" (records of 316 or 366 bytes), handed to the project in ID order.
    void processTaskData();
    /// The links of "/   1/TBkndCons".
    void processConstraintData();
    /// The assignments of "/   1/TBkndAssn" (records of 204 or 238 bytes), with flat work.
    void processAssignmentData();

    /// Whether every 238-byte record of the stream names a task or a resource of the project (true for a
    /// stream shorter than one such record).
    bool testAssignments(PLMppBytes stream) const;

private:
    /// The fixed records of a table and its chained var data; raises when a stream is missing.
    PLMppStream openMpp8Stream(const QByteArray& folder, const QByteArray& name) const;
};
