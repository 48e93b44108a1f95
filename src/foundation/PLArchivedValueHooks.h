#pragma once

#include <cstdint>

/// Hooks through which archived integers of column descriptions and timescale configurations pass.
inline int64_t decodedValuePassThrough(int64_t value)
{
    return value;
}
inline int64_t encodedValuePassThrough(int64_t value)
{
    return value;
}
