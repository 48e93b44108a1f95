// Microsoft Project XML documents: the input is read into a new project as opening a file does and, when
// it is read, written and read again; a document the program wrote itself must always be read, and what is
// written stays in proportion to the document.

#include "FuzzModel.h"
#include "FuzzSupport.h"
#include "exchange/PLProjectMSPDI.h"
#include "model/project/PLProject.h"
#include "platform/PLError.h"

namespace {

/// What the export of a document may take: twenty times the document, and a fixed share for the project and
/// for every entry and calendar, whose elements a document may give in a few bytes ("<Task><UID>1</UID></Task>"
/// is written with all the values of a task and a progress assignment). An export that grows with the spans
/// or numbers a document names, not with what it holds, goes beyond.
qsizetype writtenBound(const PLProject& project, size_t documentSize)
{
    const qsizetype entries = project.tasks().size() + project.resources().size() + project.assignments().size()
        + project.calendars().size();
    return 20 * qsizetype(documentSize) + 64 * 1024 + 8 * 1024 * entries;
}

} // namespace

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
    PL_FUZZ_CHECK(written.size() <= writtenBound(project, size));
    PL_FUZZ_CHECK(isWellFormedXML(QString::fromUtf8(written)));
    PLProject reread;
    PL_FUZZ_CHECK(loadXMLFile(reread, written, &error));
    PL_FUZZ_CHECK(reread.numberOfTasks() == project.numberOfTasks());
    return 0;
}
