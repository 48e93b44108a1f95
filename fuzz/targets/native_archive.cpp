// The project archive inside native files: the input is the uncompressed keyed archive, put into a native
// file as saving does and opened as a project. Through native_document a fuzzer's mutations of the archive
// stop at the digest and the compression; here every one reaches the project's own decoding. A project
// that opens is saved and opened again.

#include "FuzzModel.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    openNativeFile(nativeFileWithArchive(fuzzBytes(data, size)));
    return 0;
}
