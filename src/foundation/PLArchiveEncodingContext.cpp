/*
 * Finds a writer's encoding context by a run-time cast to it.
 */
#include "foundation/PLArchiveEncodingContext.h"

#include "platform/PLArchiveWriter.h"

PLArchiveEncodingContext* PLArchiveEncodingContext::fromCoder(PLArchiveWriter& coder)
{
    return dynamic_cast<PLArchiveEncodingContext*>(&coder);
}
