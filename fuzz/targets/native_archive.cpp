// The project archive inside native files: the input is the uncompressed keyed archive, put into a native
// file as saving does and opened as a project. Through native_document a fuzzer's mutations of the archive
// stop at the digest and the compression; here every one reaches the project's own decoding. A project
// that opens is saved and opened again.

#include "FuzzModel.h"
#include "FuzzSupport.h"
#include "model/PLProject.h"
#include "platform/PLError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    PLProject project;
    PLError error;
    if (!project.loadPLPFile(nativeFileWithArchive(fuzzBytes(data, size)), false, &error)) {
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
