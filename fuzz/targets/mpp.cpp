// Microsoft Project MPP files: the input is read as a whole compound document into a new project, as
// opening a file does, and what was read is written as an exchange document, which must be well-formed and
// read back into a project with as many tasks, resources, assignments and links as the user saw.

#include "FuzzModel.h"
#include "FuzzSupport.h"
#include "exchange/PLProjectMSPDI.h"
#include "model/project/PLProject.h"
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
    const QByteArray exported = exportXMLFileWithOptions(project);
    PL_FUZZ_CHECK(!exported.isEmpty());
    PL_FUZZ_CHECK(isWellFormedXML(QString::fromUtf8(exported)));
    PLProject again;
    PLError readError;
    PL_FUZZ_CHECK(loadXMLFile(again, exported, &readError));
    PL_FUZZ_CHECK(again.tasks().size() == project.tasks().size());
    PL_FUZZ_CHECK(again.resources().size() == project.resources().size());
    PL_FUZZ_CHECK(again.assignments().size() == project.assignments().size());
    PL_FUZZ_CHECK(again.links().size() == project.links().size());
    return 0;
}
