/*
 * Drives the reading of a project file from a table with one entry per format version. The
 * constructor picks the entry for a layout, read runs the processing steps in a fixed order, and
 * each step defined here passes the entry's storage name, with its layout or root properties
 * stream, to a routine of the base reader.
 */
#include "mpp/PLMppVersionReader.h"

#include "mpp/PLMppFieldMap.h"

namespace {

// Gives the creation of different map classes one function signature, so that a table entry can
// hold a plain pointer to it.
template <class Map> std::unique_ptr<PLMppFieldMap> newMap(const PLMppCustomFieldTable* customFields)
{
    return std::make_unique<Map>(customFields);
}

const PLMppVersion versions[] = {
    { "/   19", "Props9", PLMppCalendarLayout::Mpp9, &newMap<PLMppFieldMap9> },
    { "/   112", "Props12", PLMppCalendarLayout::Mpp12, &newMap<PLMppFieldMap12> },
    { "/   114", "Props14", PLMppCalendarLayout::Mpp14, &newMap<PLMppFieldMap14> },
};

} // namespace

const PLMppVersion& PLMppVersion::ofLayout(PLMppCalendarLayout layout)
{
    for (const PLMppVersion& version : versions) {
        if (version.layout == layout)
            return version;
    }
    // A layout without an entry falls back to the MPP 14 one, which must therefore stay third.
    return versions[2];
}

PLMppVersionReader::PLMppVersionReader(PLProject& project, const PLMppStorage& file, PLMppCalendarLayout layout)
    : PLMppReader(project, file)
    , m_version(PLMppVersion::ofLayout(layout))
{ }

void PLMppVersionReader::read()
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
    // Entries do not outlast the read; should a step throw, the clear at the start covers the next
    // run.
    m_loadedTasks.clear();
}

void PLMppVersionReader::processPropertyData()
{
    processPropertyDataOf(m_version.storage, m_version.rootProps);
}

void PLMppVersionReader::processTaskData()
{
    processTaskDataOf(m_version.storage, m_version.layout);
}

void PLMppVersionReader::processCalendarData()
{
    processCalendarDataOf(m_version.storage, m_version.layout);
}

void PLMppVersionReader::processResourceData()
{
    processResourceDataOf(m_version.storage, m_version.layout);
}

void PLMppVersionReader::processConstraintData()
{
    processConstraintDataOf(m_version.storage, m_version.layout);
}

void PLMppVersionReader::processAssignmentData()
{
    processAssignmentDataOf(m_version.storage, m_version.layout);
}
