// Pictures dropped or chosen for entries and print areas: image files of every kind the plugins read and PDF
// documents (their first page). A picture either reads within the decoding limit or is refused with an error.

#include "FuzzSupport.h"
#include "platform/PLError.h"
#include "platform/PLImageFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    PLError error;
    const QImage image = readImageData(bytes, &error);
    if (image.isNull()) {
        PL_FUZZ_CHECK(!error.isNull());
        return 0;
    }
    PL_FUZZ_CHECK(image.sizeInBytes() <= qsizetype(PLImageFileAllocationLimitMB) * 1024 * 1024);
    return 0;
}
