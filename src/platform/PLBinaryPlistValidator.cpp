#include "platform/PLBinaryPlistValidator.h"

#include <cstdint>
#include <vector>

namespace {

struct Trailer
{
    unsigned offsetSize = 0;
    unsigned refSize = 0;
    uint64_t objectCount = 0;
    uint64_t topObject = 0;
    uint64_t offsetTableOffset = 0;
};

// One parsed object: its marker and, for containers, where its references start and how many there are.
struct ObjectInfo
{
    uint8_t type = 0; // high nibble of the marker
    uint64_t refsStart = 0;
    uint64_t refCount = 0; // key and value references together for dictionaries
    uint64_t keyCount = 0; // dictionaries: the first keyCount references are keys
};

class Validator
{
public:
    explicit Validator(const QByteArray& data)
        : m_bytes(reinterpret_cast<const uint8_t*>(data.constData()))
        , m_size(uint64_t(data.size()))
    { }

    bool run() { return readTrailer() && walk(); }

    QString reason;

private:
    bool fail(const char* why)
    {
        reason = QString::fromLatin1(why);
        return false;
    }

    uint64_t readBigEndian(uint64_t at, unsigned width) const
    {
        uint64_t value = 0;
        for (unsigned i = 0; i < width; ++i)
            value = (value << 8) | m_bytes[at + i];
        return value;
    }

    bool readTrailer()
    {
        static const char magic[] = "bplist00";
        if (m_size < 8 + 1 + 32)
            return fail("too short");
        for (int i = 0; i < 8; ++i)
            if (m_bytes[i] != uint8_t(magic[i]))
                return fail("not a binary property list");
        const uint64_t t = m_size - 32;
        m_trailer.offsetSize = m_bytes[t + 6];
        m_trailer.refSize = m_bytes[t + 7];
        m_trailer.objectCount = readBigEndian(t + 8, 8);
        m_trailer.topObject = readBigEndian(t + 16, 8);
        m_trailer.offsetTableOffset = readBigEndian(t + 24, 8);
        if (m_trailer.offsetSize < 1 || m_trailer.offsetSize > 8 || m_trailer.refSize < 1 || m_trailer.refSize > 8)
            return fail("bad integer sizes in trailer");
        if (m_trailer.objectCount == 0 || m_trailer.topObject >= m_trailer.objectCount)
            return fail("bad object count or top object");
        if (m_trailer.offsetTableOffset < 9 || m_trailer.offsetTableOffset > t)
            return fail("offset table outside the data");
        if (m_trailer.objectCount > (t - m_trailer.offsetTableOffset) / m_trailer.offsetSize)
            return fail("offset table larger than the data");
        return true;
    }

    uint64_t objectOffset(uint64_t index) const
    {
        return readBigEndian(m_trailer.offsetTableOffset + index * m_trailer.offsetSize, m_trailer.offsetSize);
    }

    // Objects live between the header and the offset table.
    bool fits(uint64_t at, uint64_t length) const
    {
        const uint64_t end = m_trailer.offsetTableOffset;
        return at >= 8 && at <= end && length <= end - at;
    }

    // Reads the element count that follows a marker with low nibble 0xF.
    bool readCount(uint64_t& at, uint8_t low, uint64_t& count)
    {
        if (low != 0xF) {
            count = low;
            return true;
        }
        if (!fits(at, 1))
            return fail("count marker outside the data");
        const uint8_t marker = m_bytes[at];
        if ((marker & 0xF0) != 0x10 || (marker & 0x0F) > 3)
            return fail("bad count marker");
        const unsigned width = 1u << (marker & 0x0F);
        if (!fits(at + 1, width))
            return fail("count outside the data");
        count = readBigEndian(at + 1, width);
        at += 1 + width;
        return true;
    }

    bool parseObject(uint64_t index, ObjectInfo& info)
    {
        uint64_t at = objectOffset(index);
        if (!fits(at, 1))
            return fail("object offset outside the data");
        const uint8_t marker = m_bytes[at++];
        const uint8_t type = marker >> 4;
        const uint8_t low = marker & 0x0F;
        info.type = type;
        uint64_t count = 0;
        switch (type) {
        case 0x0:
            if (low != 0x0 && low != 0x8 && low != 0x9 && low != 0xF)
                return fail("unknown simple object");
            return true;
        case 0x1:
            if (low > 4 || !fits(at, 1u << low))
                return fail("bad integer");
            return true;
        case 0x2:
            if ((low != 2 && low != 3) || !fits(at, 1u << low))
                return fail("bad real");
            return true;
        case 0x3:
            if (low != 3 || !fits(at, 8))
                return fail("bad date");
            return true;
        case 0x4:
        case 0x5:
            if (!readCount(at, low, count))
                return false;
            if (!fits(at, count))
                return fail("data or string longer than the data");
            return true;
        case 0x6:
            if (!readCount(at, low, count))
                return false;
            if (count > m_size / 2 || !fits(at, count * 2))
                return fail("string longer than the data");
            return true;
        case 0x8:
            if (low > 7 || !fits(at, uint64_t(low) + 1))
                return fail("bad UID");
            return true;
        case 0xA:
        case 0xD: {
            if (!readCount(at, low, count))
                return false;
            const uint64_t refs = type == 0xD ? count * 2 : count;
            if (count > m_size || refs > (m_trailer.offsetTableOffset / m_trailer.refSize)
                || !fits(at, refs * m_trailer.refSize))
                return fail("container longer than the data");
            info.refsStart = at;
            info.refCount = refs;
            info.keyCount = type == 0xD ? count : 0;
            return true;
        }
        default:
            return fail("unknown object type");
        }
    }

    uint64_t reference(const ObjectInfo& info, uint64_t i) const
    {
        return readBigEndian(info.refsStart + i * m_trailer.refSize, m_trailer.refSize);
    }

    // Depth-first walk from the top object with an explicit stack: rejects cycles, nesting beyond the limit
    // and trees whose expansion (shared subtrees counted each time they are referenced) outgrows the file.
    bool walk()
    {
        enum : uint8_t { Unseen = 0, Open = 1, Done = 2 };
        const uint64_t n = m_trailer.objectCount;
        std::vector<uint8_t> state(n, Unseen);
        std::vector<uint64_t> expanded(n, 0);
        std::vector<uint8_t> isString(n, 0);
        const uint64_t expansionLimit = m_size * 2 + 1024;

        struct Frame
        {
            uint64_t index;
            ObjectInfo info;
            uint64_t next = 0;
            uint64_t total = 1;
        };
        std::vector<Frame> stack;

        auto enter = [&](uint64_t index) -> bool {
            ObjectInfo info;
            if (!parseObject(index, info))
                return false;
            isString[index] = info.type == 0x5 || info.type == 0x6;
            if (info.refCount == 0) {
                state[index] = Done;
                expanded[index] = 1;
                return true;
            }
            if (stack.size() >= size_t(PLBinaryPlistValidator::maximumDepth))
                return fail("nested too deeply");
            state[index] = Open;
            stack.push_back(Frame { index, info });
            return true;
        };

        if (!enter(m_trailer.topObject))
            return false;
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next == frame.info.refCount) {
                state[frame.index] = Done;
                expanded[frame.index] = frame.total;
                const uint64_t total = frame.total;
                stack.pop_back();
                if (!stack.empty()) {
                    stack.back().total += total;
                    if (stack.back().total > expansionLimit)
                        return fail("shared subtrees expand beyond the size of the data");
                }
                continue;
            }
            const uint64_t i = frame.next++;
            const uint64_t child = reference(frame.info, i);
            if (child >= n)
                return fail("reference outside the object table");
            if (state[child] == Open)
                return fail("reference loop");
            if (state[child] == Unseen) {
                const bool needsKey = i < frame.info.keyCount;
                if (!enter(child))
                    return false;
                if (needsKey && !isString[child])
                    return fail("dictionary key is not a string");
                if (state[child] == Open)
                    continue; // its frame is on top now; its size is added when it closes
            } else if (i < frame.info.keyCount && !isString[child]) {
                return fail("dictionary key is not a string");
            }
            // `frame` may dangle after enter() grew the stack; take the top again.
            Frame& top = stack.back();
            top.total += expanded[child];
            if (top.total > expansionLimit)
                return fail("shared subtrees expand beyond the size of the data");
        }
        return true;
    }

    const uint8_t* m_bytes;
    uint64_t m_size;
    Trailer m_trailer;
};

} // namespace

bool PLBinaryPlistValidator::validate(const QByteArray& data, QString* reason)
{
    Validator validator(data);
    if (validator.run())
        return true;
    if (reason)
        *reason = validator.reason;
    return false;
}
