// OPML outlines imported as tasks. A document that reads is put into a project, exported as OPML and read
// again: the export must read back with the same number of tasks, and be no more than 20 times the size of
// the document (and of the head every export writes), however deep the outline.

#include "FuzzSupport.h"
#include "exchange/PLOPMLParser.h"
#include "exchange/PLProjectOPML.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    PLProject project;
    QList<std::shared_ptr<PLTask>> tasks;
    PLError error;
    PLOPMLParser parser(&project);
    if (!parser.parseData(fuzzBytes(data, size), tasks, &error))
        return 0;
    project.copyTasks(tasks, uint64_t(project.visibleTasks().size()));
    const QByteArray exported = exportOPMLFileWithOptions(project);
    PL_FUZZ_CHECK(exported.size() <= 20 * (qsizetype(size) + 256));
    QList<std::shared_ptr<PLTask>> again;
    PLOPMLParser second(&project);
    PL_FUZZ_CHECK(second.parseData(exported, again, &error));
    PL_FUZZ_CHECK(again.size() == project.numberOfTasks() - 1);
    return 0;
}
