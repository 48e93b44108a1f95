// Native project files opened as the application opens them: written to disk and read through a document.
// A file that opens is recalculated, exported as Microsoft Project XML and saved through the document; the
// saved file must open again with the same entries.

#include "FuzzModel.h"
#include "FuzzSupport.h"
#include "document/PLDocument.h"
#include "exchange/PLProjectMSPDI.h"
#include "model/project/PLProject.h"
#include "platform/PLError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QString temporaryPath(const char* name)
{
    // One folder for the whole run; every input overwrites the same files.
    static QTemporaryDir s_folder;
    return QDir(s_folder.path()).filePath(QLatin1String(name));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    const QString input = temporaryPath("input.plp6");
    {
        QFile file(input);
        PL_FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        PL_FUZZ_CHECK(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    PLDocument document;
    PLError error;
    if (!document.readFromFile(input, false, &error)) {
        PL_FUZZ_CHECK(error.code() == PLFileRefusedErrorCode);
        return 0;
    }
    PLProject& project = *document.project();
    project.setNeedsRebuild(true);
    project.setNeedsRecalc(true);
    project.recalcProject();
    PL_FUZZ_CHECK(isWellFormedXML(QString::fromUtf8(exportXMLFileWithOptions(project))));

    const QString saved = temporaryPath("saved.plp6");
    PL_FUZZ_CHECK(document.writeToFile(saved, &error));
    PLDocument reopened;
    PL_FUZZ_CHECK(reopened.readFromFile(saved, false, &error));
    const PLProject& again = *reopened.project();
    PL_FUZZ_CHECK(again.tasks().size() == project.tasks().size());
    PL_FUZZ_CHECK(again.resources().size() == project.resources().size());
    PL_FUZZ_CHECK(again.assignments().size() == project.assignments().size());
    PL_FUZZ_CHECK(again.links().size() == project.links().size());
    return 0;
}
