// iCalendar and vCalendar files imported as tasks. A file that reads is put into a project, exported as
// iCalendar and read again: the export must read back with one event per task.

#include "FuzzSupport.h"
#include "exchange/PLProjectICalendar.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    PLProject project;
    QList<std::shared_ptr<PLTask>> tasks;
    PLError error;
    if (!loadICalTasks(project, fuzzBytes(data, size), tasks, &error))
        return 0;
    for (const auto& task : tasks) {
        project.appendTask(task);
        project.projectTask()->addChildTask(task);
    }
    const QByteArray exported = exportICalFileWithOptions(project, {});
    QList<std::shared_ptr<PLTask>> again;
    PL_FUZZ_CHECK(loadICalTasks(project, exported, again, &error));
    PL_FUZZ_CHECK(again.size() == tasks.size());
    return 0;
}
