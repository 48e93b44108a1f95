#include "mpp/PLMpp12Reader.h"

#include "mpp/PLMppFieldMap.h"
#include "mpp/PLMppProps.h"

void PLMpp12Reader::read()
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

void PLMpp12Reader::processPropertyData()
{
    processPropertyDataOf<PLMppProps12>("/   112", "Props12");
}

void PLMpp12Reader::processTaskData()
{
    PLMppFieldMap12 fieldMap(&customFields());
    if (m_projectProps)
        fieldMap.createTaskFieldMap(*m_projectProps);
    // The aliases come before any task is read.
    if (std::optional<PLMppStream> stream = openStream(m_file, "/   112/TBkndTask", "Props")) {
        const PLMppProps12 taskProps(std::move(*stream));
        processCustomTaskFieldNameAliases(taskProps.byteArrayValueOfType(TaskFieldAliasesKey), fieldMap);
    }
}

void PLMpp12Reader::processCalendarData()
{
    processCalendarDataOf("/   112", PLMppCalendarLayout::Mpp12);
}
