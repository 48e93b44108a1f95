#include "mpp/PLMpp14Reader.h"

#include "mpp/PLMppProps.h"

void PLMpp14Reader::read()
{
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
