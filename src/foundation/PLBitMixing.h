#pragma once

#include <cstdint>

/// One full 64-bit mixing step (the MurmurHash3 finaliser): every bit of the value reaches every bit of the
/// result, and the step is a bijection, so different values never mix to the same result. For in-memory
/// digests and hash slots only; nothing stored depends on it.
constexpr uint64_t mixBits(uint64_t value)
{
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdULL;
    value ^= value >> 33;
    value *= 0xc4ceb9fe1a85ec53ULL;
    value ^= value >> 33;
    return value;
}
