/*
 * Reads fixed-width integers through one helper that raises when the stream ends early, while raw
 * bytes leave that check to the caller.
 */
#include "mpp/PLMppData.h"

#include "foundation/PLException.h"
#include "mpp/PLMppUtility.h"

namespace {

uint64_t readUnsigned(PLMppStream& stream, int width)
{
    const std::optional<uint64_t> value = stream.readUnsigned(width);
    if (!value)
        raiseLocalizedException(QStringLiteral("PLEOFException"));
    return *value;
}

} // namespace

int PLMppData::readByte(PLMppStream& stream)
{
    return int(readUnsigned(stream, 1));
}

int PLMppData::readShort(PLMppStream& stream)
{
    return int(readUnsigned(stream, 2));
}

int32_t PLMppData::readInt(PLMppStream& stream)
{
    // The casts keep all 32 bits, so a stored 0xFFFFFFFF comes back as -1.
    return int32_t(uint32_t(readUnsigned(stream, 4)));
}

std::optional<QByteArray> PLMppData::readByteArray(PLMppStream& stream, int64_t size)
{
    return stream.read(size);
}
