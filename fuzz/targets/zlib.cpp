// The zlib container of native documents (zlib data followed by the inflated length): the input is opened
// as a container and, when it opens, saved again; the input is also saved as a payload and reopened.
// Both round trips must give back exactly what went in.

#include "FuzzSupport.h"
#include "foundation/PLDataExtensions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    const QByteArray bytes = fuzzBytes(data, size);

    const QByteArray opened = zlibDecompressed(bytes);
    if (!opened.isNull()) {
        const QByteArray saved = zlibCompressed(opened);
        PL_FUZZ_CHECK(!saved.isNull());
        PL_FUZZ_CHECK(zlibDecompressed(saved) == opened);
    }

    const QByteArray packed = zlibCompressed(bytes);
    PL_FUZZ_CHECK(!packed.isNull());
    PL_FUZZ_CHECK(zlibDecompressed(packed) == bytes);
    return 0;
}
