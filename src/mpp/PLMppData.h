#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

class PLMppStream;

/// The base of the MPP block classes: readers at a stream's position that raise "PLEOFException" when the
/// stream ends early. A block reads the stream it is given completely in its constructor.
class PLMppData
{
public:
    virtual ~PLMppData() = default;

    static int readByte(PLMppStream& stream);
    static int readShort(PLMppStream& stream);
    static int32_t readInt(PLMppStream& stream);
    /// size bytes, or nothing (and no exception) when the stream holds fewer.
    static std::optional<QByteArray> readByteArray(PLMppStream& stream, int64_t size);

protected:
    PLMppData() = default;
};

/// The FADFADBA mark at the head of the meta streams (bytes BA AD DF FA).
inline constexpr uint32_t PLMppMagicNumber = 0xFADFADBA;
