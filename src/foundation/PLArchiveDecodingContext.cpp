/*
 * Finds a reader's decoding context by a run-time cast to it.
 */
#include "foundation/PLArchiveDecodingContext.h"

#include "platform/PLArchiveReader.h"

PLArchiveDecodingContext* PLArchiveDecodingContext::fromCoder(PLArchiveReader& coder)
{
    return dynamic_cast<PLArchiveDecodingContext*>(&coder);
}
