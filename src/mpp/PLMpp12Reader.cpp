/*
 * Reads an MPP 12 project by running the shared PLMppReader steps on the storage "/   112" with
 * the Mpp12 layout. read() fixes their order: properties, subprojects, calendars, resources,
 * tasks, links, assignments.
 */
#include "mpp/PLMpp12Reader.h"

#include "mpp/PLMppFieldMap.h"
#include "mpp/PLMppProps.h"

void PLMpp12Reader::read()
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

void PLMpp12Reader::processPropertyData()
{
    processPropertyDataOf<PLMppProps12>("/   112", "Props12");
}

void PLMpp12Reader::processTaskData()
{
    processTaskDataOf("/   112", PLMppCalendarLayout::Mpp12);
}

void PLMpp12Reader::processCalendarData()
{
    processCalendarDataOf("/   112", PLMppCalendarLayout::Mpp12);
}

void PLMpp12Reader::processResourceData()
{
    processResourceDataOf("/   112", PLMppCalendarLayout::Mpp12);
}

void PLMpp12Reader::processConstraintData()
{
    processConstraintDataOf("/   112", PLMppCalendarLayout::Mpp12);
}

void PLMpp12Reader::processAssignmentData()
{
    processAssignmentDataOf("/   112", PLMppCalendarLayout::Mpp12);
}
