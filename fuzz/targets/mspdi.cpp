// Microsoft Project XML documents: the input is read into a new project as opening a file does and, when
// it is read, written and read again; a document the program wrote itself must always be read.

#include "FuzzModel.h"
#include "FuzzSupport.h"
#include "exchange/PLProjectMSPDI.h"
#include "model/project/PLProject.h"
#include "platform/PLError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    PLProject project;
    PLError error;
    if (!loadXMLFile(project, fuzzBytes(data, size), &error)) {
        PL_FUZZ_CHECK(error.code() == PLFileRefusedErrorCode);
        return 0;
    }
    const QByteArray written = exportXMLFileWithOptions(project);
    PL_FUZZ_CHECK(isWellFormedXML(QString::fromUtf8(written)));
    PLProject reread;
    PL_FUZZ_CHECK(loadXMLFile(reread, written, &error));
    PL_FUZZ_CHECK(reread.numberOfTasks() == project.numberOfTasks());
    return 0;
}
