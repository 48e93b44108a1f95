// vCard text dropped or pasted as resources. A card that reads is written again; the written card reads
// back to a resource that writes the same card (after one round, which trims values and drops control
// characters).

#include "FuzzSupport.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    static PLProject project;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto resource = PLResource::resourceWithProjectVCardData(&project, text);
    if (!resource)
        return 0;
    const auto once = PLResource::resourceWithProjectVCardData(&project, resource->vCardRepresentation());
    PL_FUZZ_CHECK(once != nullptr);
    const QString card = once->vCardRepresentation();
    const auto twice = PLResource::resourceWithProjectVCardData(&project, card);
    PL_FUZZ_CHECK(twice != nullptr);
    PL_FUZZ_CHECK(twice->vCardRepresentation() == card);
    return 0;
}
