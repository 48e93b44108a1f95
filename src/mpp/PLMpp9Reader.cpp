/*
 * Loads an MPP 9 project by running the shared PLMppReader steps in a fixed order on the storage
 * "/   19".
 */
#include "mpp/PLMpp9Reader.h"

#include "mpp/PLMppProps.h"

void PLMpp9Reader::read()
{
    m_loadedTasks.clear();
    m_loadedTasks.reserve(100);
    processPropertyData();
    processSubProjectData();
    processCalendarData();
    processResourceData();
    processTaskData();
    processConstraintData();
    // Must follow the task and resource steps, since it looks both up in the project: a record
    // whose task is not found is dropped.
    processAssignmentData();
    m_loadedTasks.clear();
}

void PLMpp9Reader::processPropertyData()
{
    processPropertyDataOf<PLMppProps9>("/   19", "Props9");
}

void PLMpp9Reader::processTaskData()
{
    processTaskDataOf("/   19", PLMppCalendarLayout::Mpp9);
}

void PLMpp9Reader::processCalendarData()
{
    processCalendarDataOf("/   19", PLMppCalendarLayout::Mpp9);
}

void PLMpp9Reader::processResourceData()
{
    processResourceDataOf("/   19", PLMppCalendarLayout::Mpp9);
}

void PLMpp9Reader::processConstraintData()
{
    processConstraintDataOf("/   19", PLMppCalendarLayout::Mpp9);
}

void PLMpp9Reader::processAssignmentData()
{
    // With this layout the fixed data is cut into 142-byte records, or by the meta when the two
    // item counts differ.
    processAssignmentDataOf("/   19", PLMppCalendarLayout::Mpp9);
}
