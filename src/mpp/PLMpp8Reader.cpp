#include "mpp/PLMpp8Reader.h"

#include "foundation/PLException.h"
#include "mpp/PLMppProps.h"

namespace {

constexpr int64_t headerSize = 16;
constexpr int64_t itemHeadSize = 12;

} // namespace

void PLMpp8Reader::read()
{
    processPropertyData();
    processCalendarData();
    processResourceData();
    processTaskData();
    processConstraintData();
    processAssignmentData();
}

void PLMpp8Reader::processPropertyData()
{
    const std::optional<PLMppStream> stream = openStream(m_file, "/   1", "Props");
    if (!stream)
        throw PLException(QStringLiteral("PLMSOleFileError"), QStringLiteral("Error opening \"/  1/Props   0\""));
    const PLMppBytes bytes = stream->bytes();
    // The count is the 16-bit value at offset 12; the two bytes after it hold other data.
    const int count = getShort(bytes, 12);
    int64_t position = headerSize;
    for (int i = 0; i < count && bytes.contains(position, itemHeadSize); ++i) {
        const uint32_t key = getInt(bytes, position + 4);
        const int64_t size
            = PLMppProps8::valueSize(int32_t(getInt(bytes, position)), key, int32_t(getInt(bytes, position + 8)));
        const int64_t valueAt = position + itemHeadSize;
        // A value that ends exactly at the end of the stream is still whole.
        if (size <= 0 || !bytes.contains(valueAt, size))
            break;
        if (isMpp8PropertyKey(key))
            applyProperty(key, copyByteArray(bytes, valueAt, size));
        position = valueAt + size + (size & 1);
    }
}
