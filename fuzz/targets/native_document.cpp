// Native project files (version 6): the input is opened as a project and, when it opens, saved and opened
// again; a file the program wrote itself must always open.

#include "FuzzModel.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    openNativeFile(fuzzBytes(data, size));
    return 0;
}
