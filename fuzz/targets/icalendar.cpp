// iCalendar and vCalendar files imported as tasks. A file that reads is inserted into a project as the
// import does, which recalculates it (so that tasks whose days cost the recalculation much show), exported
// as iCalendar and read again: the export must read back with one event per task. A file makes no more tasks
// than the import allows for its size, and no event written is more than 20 times the bytes of what it
// comes from (the input's share of the task: a line's worth and the task's name).

#include "FuzzSupport.h"
#include "exchange/PLICalParser.h"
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
    PL_FUZZ_CHECK(tasks.size() <= PLICalParser::maximumTasksForFileSize(int64_t(size)));
    qsizetype source = qsizetype(size) + 256;
    for (const auto& task : tasks)
        source += 64 + task->name().toUtf8().size();
    project.copyTasks(tasks, uint64_t(project.visibleTasks().size()), PLProject::TaskEntry::Made);
    project.recalcProject();
    const QByteArray exported = exportICalFileWithOptions(project, {});
    PL_FUZZ_CHECK(exported.size() <= 20 * source);
    QList<std::shared_ptr<PLTask>> again;
    PL_FUZZ_CHECK(loadICalTasks(project, exported, again, &error));
    PL_FUZZ_CHECK(again.size() == tasks.size());
    return 0;
}
