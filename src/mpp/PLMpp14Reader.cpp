/*
 * Reads an MPP 14 project by running the shared PLMppReader steps on the storage "/   114" with
 * the Mpp14 layout. read() fixes their order: properties, subprojects, calendars, resources,
 * tasks, links, assignments.
 */
#include "mpp/PLMpp14Reader.h"

#include "mpp/PLMppFieldMap.h"
#include "mpp/PLMppProps.h"

void PLMpp14Reader::read()
{
    // The task list serves one run: it is emptied here and again at the end. The 100 reserves room
    // and sets no limit.
    m_loadedTasks.clear();
    m_loadedTasks.reserve(100);
    processPropertyData();
    processSubProjectData();
    processCalendarData();
    processResourceData();
    processTaskData();
    processConstraintData();
    processAssignmentData();
    m_loadedTasks.clear();
}

void PLMpp14Reader::processPropertyData()
{
    processPropertyDataOf<PLMppProps14>("/   114", "Props14");
}

void PLMpp14Reader::processTaskData()
{
    processTaskDataOf("/   114", PLMppCalendarLayout::Mpp14);
}

void PLMpp14Reader::processCalendarData()
{
    processCalendarDataOf("/   114", PLMppCalendarLayout::Mpp14);
}

void PLMpp14Reader::processResourceData()
{
    processResourceDataOf("/   114", PLMppCalendarLayout::Mpp14);
}

void PLMpp14Reader::processConstraintData()
{
    processConstraintDataOf("/   114", PLMppCalendarLayout::Mpp14);
}

void PLMpp14Reader::processAssignmentData()
{
    processAssignmentDataOf("/   114", PLMppCalendarLayout::Mpp14);
}
