// Native files of versions 4 and 3, read by their own readers. A file that opens is saved as version 6,
// which must open again with the same entries; a refused one reports the corrupt-file code.

#include "FuzzSupport.h"
#include "model/project/PLProject.h"
#include "platform/PLError.h"

namespace {

void checkOlderNativeRead(bool read, PLProject& project, const PLError& error)
{
    if (!read) {
        PL_FUZZ_CHECK(error.code() == PLFileRefusedErrorCode);
        return;
    }
    const QByteArray saved = project.exportPLPFileAsTemplate(false);
    PL_FUZZ_CHECK(!saved.isEmpty());
    PLProject reopened;
    PLError again;
    PL_FUZZ_CHECK(reopened.loadPLPFile(saved, false, &again));
    PL_FUZZ_CHECK(reopened.tasks().size() == project.tasks().size());
    PL_FUZZ_CHECK(reopened.resources().size() == project.resources().size());
    PL_FUZZ_CHECK(reopened.assignments().size() == project.assignments().size());
    // An older file never carries its password over.
    PL_FUZZ_CHECK(project.password().isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        PLProject project;
        PLError error;
        const bool read = project.loadPLP4File(bytes, false, &error);
        checkOlderNativeRead(read, project, error);
    }
    {
        PLProject project;
        PLError error;
        const bool read = project.loadPLP3File(bytes, false, &error);
        checkOlderNativeRead(read, project, error);
    }
    return 0;
}
