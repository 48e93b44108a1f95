// Microsoft Project XML documents imported and kept in the native format: the input is read into a project
// as opening it does, saved as a native file and opened again, which must always work and give the same
// entries; saved once more, the reopened project must open with them again.

#include "FuzzModel.h"
#include "FuzzSupport.h"
#include "exchange/PLProjectMSPDI.h"
#include "model/project/PLProject.h"
#include "platform/PLError.h"

namespace {

void checkSameEntries(const PLProject& expected, const PLProject& actual)
{
    PL_FUZZ_CHECK(actual.tasks().size() == expected.tasks().size());
    PL_FUZZ_CHECK(actual.resources().size() == expected.resources().size());
    PL_FUZZ_CHECK(actual.assignments().size() == expected.assignments().size());
    PL_FUZZ_CHECK(actual.links().size() == expected.links().size());
    PL_FUZZ_CHECK(actual.calendars().size() == expected.calendars().size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    PLProject imported;
    PLError error;
    if (!loadXMLFile(imported, fuzzBytes(data, size), &error)) {
        PL_FUZZ_CHECK(error.code() == PLFileRefusedErrorCode);
        return 0;
    }
    const QByteArray saved = imported.exportPLPFileAsTemplate(false);
    PL_FUZZ_CHECK(!saved.isEmpty());
    PLProject reopened;
    PL_FUZZ_CHECK(reopened.loadPLPFile(saved, false, &error));
    checkSameEntries(imported, reopened);

    const QByteArray savedAgain = reopened.exportPLPFileAsTemplate(false);
    PLProject third;
    PL_FUZZ_CHECK(third.loadPLPFile(savedAgain, false, &error));
    checkSameEntries(reopened, third);
    return 0;
}
