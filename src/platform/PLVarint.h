#pragma once

#include <QByteArray>

#include <cstdint>

// Variable-length unsigned numbers as the system's archives store run tables and range data: 7 bits per
// byte, low bits first, the high bit set on every byte but the last.

inline void appendVarint(QByteArray& out, uint64_t value)
{
    do {
        uint8_t byte = value & 0x7F;
        value >>= 7;
        if (value)
            byte |= 0x80;
        out.append(char(byte));
    } while (value);
}

/// Reads the number at `at` and moves `at` past it; false when the bytes end inside it or it is longer
/// than 64 bits.
inline bool readVarint(const QByteArray& bytes, qsizetype& at, uint64_t& value)
{
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (at >= bytes.size())
            return false;
        const auto byte = uint8_t(bytes.at(at++));
        value |= uint64_t(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return true;
    }
    return false;
}
