// Microsoft Project MPP files: the input is read as a whole compound document into a new project, as
// opening a file does, and what was read is written as an exchange document in memory.

#include "FuzzSupport.h"
#include "exchange/PLProjectMSPDI.h"
#include "model/PLProject.h"
#include "mpp/PLProjectMPP.h"
#include "platform/PLError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    PLProject project;
    PLError error;
    if (!loadMPPFile(project, fuzzBytes(data, size), &error)) {
        PL_FUZZ_CHECK(error.code() == PLFileRefusedErrorCode);
        PL_FUZZ_CHECK(!project.inFileLoad());
        return 0;
    }
    PL_FUZZ_CHECK(!exportXMLFileWithOptions(project).isEmpty());
    return 0;
}
