// Native project files (version 6): the input is opened as a project and, when it opens, saved and opened
// again; a file the program wrote itself must always open.

#include "FuzzSupport.h"
#include "model/PLProject.h"
#include "platform/PLError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    const QByteArray bytes = fuzzBytes(data, size);

    PLProject project;
    PLError error;
    if (!project.loadPLPFile(bytes, false, &error)) {
        PL_FUZZ_CHECK(error.code() == 2);
        return 0;
    }
    const QByteArray saved = project.exportPLPFileAsTemplate(false);
    PL_FUZZ_CHECK(!saved.isEmpty());
    PLProject reopened;
    PL_FUZZ_CHECK(reopened.loadPLPFile(saved, false, &error));
    PL_FUZZ_CHECK(reopened.numberOfTasks() == project.numberOfTasks());
    return 0;
}
