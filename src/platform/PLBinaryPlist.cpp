/*
 * Reads the objects of a binary property list straight from its bytes, parsing one when it is
 * asked for. A successful open() must come first: it checks header and trailer and sets the
 * integer widths, object count and table offset that object() and the accessors share. object()
 * turns an object number into a type, a count and a payload offset, and refuses an object that
 * does not end before the offset table. The value and comparison methods rely on that extent, so
 * they must be given an Object parsed from the list that is open now.
 */
#include "platform/PLBinaryPlist.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr uint64_t trailerSize = 32;

// Returns false so that a check can report and leave in one statement; reason may be null when the
// caller wants no text.
bool failWith(const char** reason, const char* why)
{
    if (reason)
        *reason = why;
    return false;
}

} // namespace

bool PLBinaryPlist::open(const QByteArray& data, const char** reason)
{
    m_data = data;
    m_bytes = reinterpret_cast<const uint8_t*>(m_data.constData());
    m_size = uint64_t(m_data.size());
    // The count stays zero when a check below fails, so object() then refuses every index instead
    // of reading through half-set fields.
    m_objectCount = 0;
    // The header takes 8 bytes, the smallest object 1 and the trailer 32, 41 in all. The test also
    // keeps the subtraction for t from wrapping.
    if (m_size < 8 + 1 + trailerSize)
        return failWith(reason, "too short");
    if (std::memcmp(m_bytes, "bplist00", 8) != 0)
        return failWith(reason, "not a binary property list");
    const uint64_t t = m_size - trailerSize;
    m_offsetSize = m_bytes[t + 6];
    m_refSize = m_bytes[t + 7];
    const uint64_t objectCount = readBigEndian(t + 8, 8);
    m_topObject = readBigEndian(t + 16, 8);
    m_offsetTableOffset = readBigEndian(t + 24, 8);
    if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8)
        return failWith(reason, "bad integer sizes in trailer");
    if (objectCount == 0 || m_topObject >= objectCount)
        return failWith(reason, "bad object count or top object");
    // One object byte at least follows the header, so the table starts at 9 or later, and at the
    // latest where the trailer begins.
    if (m_offsetTableOffset < 9 || m_offsetTableOffset > t)
        return failWith(reason, "offset table outside the data");
    // Dividing the room avoids the overflow that multiplying a huge count could bring. With 100
    // bytes of room and 2-byte offsets, 50 objects pass and 51 do not. object() relies on this to
    // read table entries without a check of its own.
    if (objectCount > (t - m_offsetTableOffset) / m_offsetSize)
        return failWith(reason, "offset table larger than the data");
    m_objectCount = objectCount;
    return true;
}

// Reads the element count that follows a marker with low nibble 0xF.
bool PLBinaryPlist::readCount(uint64_t& at, uint8_t low, uint64_t& count, const char** reason) const
{
    // Below 15 the nibble is the count itself, and the payload starts where at already points.
    if (low != 0xF) {
        count = low;
        return true;
    }
    if (!fits(at, 1))
        return failWith(reason, "count marker outside the data");
    const uint8_t marker = m_bytes[at];
    if ((marker & 0xF0) != 0x10 || (marker & 0x0F) > 3)
        return failWith(reason, "bad count marker");
    // The low nibble is a power of two: the bytes 11 01 2C give a width of 2 and a count of 300,
    // and at moves on by 3.
    const unsigned width = 1u << (marker & 0x0F);
    if (!fits(at + 1, width))
        return failWith(reason, "count outside the data");
    count = readBigEndian(at + 1, width);
    at += 1 + width;
    return true;
}

PLBinaryPlist::Object PLBinaryPlist::object(uint64_t index, const char** reason) const
{
    Object invalid;
    if (index >= m_objectCount) {
        failWith(reason, "reference outside the object table");
        return invalid;
    }
    uint64_t at = readBigEndian(m_offsetTableOffset + index * m_offsetSize, m_offsetSize);
    if (!fits(at, 1)) {
        failWith(reason, "object offset outside the data");
        return invalid;
    }
    const uint8_t marker = m_bytes[at++];
    const uint8_t low = marker & 0x0F;
    Object result;
    // Right for payloads that directly follow the marker. readCount may move at further, so
    // strings, data and containers set result.at again.
    result.at = at;
    switch (marker >> 4) {
    case 0x0:
        if (low == 0x0 || low == 0xF) {
            result.type = Type::Null;
            return result;
        }
        if (low == 0x8 || low == 0x9) {
            result.type = Type::Boolean;
            result.count = low == 0x9 ? 1 : 0;
            return result;
        }
        failWith(reason, "unknown simple object");
        return invalid;
    case 0x1:
        // A nibble of 4 means 16 bytes, which integerValue() cuts to the low eight.
        if (low > 4 || !fits(at, 1u << low)) {
            failWith(reason, "bad integer");
            return invalid;
        }
        result.type = Type::Integer;
        result.count = 1u << low;
        return result;
    case 0x2:
        if ((low != 2 && low != 3) || !fits(at, 1u << low)) {
            failWith(reason, "bad real");
            return invalid;
        }
        result.type = Type::Real;
        result.count = 1u << low;
        return result;
    case 0x3:
        if (low != 3 || !fits(at, 8)) {
            failWith(reason, "bad date");
            return invalid;
        }
        result.type = Type::Date;
        result.count = 8;
        return result;
    case 0x4:
    case 0x5:
        // When readCount fails it has already set the reason.
        if (!readCount(at, low, result.count, reason))
            return invalid;
        if (!fits(at, result.count)) {
            failWith(reason, "data or string longer than the data");
            return invalid;
        }
        result.type = marker >> 4 == 0x4 ? Type::Data : Type::AsciiString;
        result.at = at;
        return result;
    case 0x6:
        if (!readCount(at, low, result.count, reason))
            return invalid;
        // The bound on count is tested first so that doubling it cannot overflow.
        if (result.count > m_size / 2 || !fits(at, result.count * 2)) {
            failWith(reason, "string longer than the data");
            return invalid;
        }
        result.type = Type::Utf16String;
        result.at = at;
        return result;
    case 0x8:
        if (low > 7 || !fits(at, uint64_t(low) + 1)) {
            failWith(reason, "bad UID");
            return invalid;
        }
        result.type = Type::Uid;
        result.count = uint64_t(low) + 1;
        return result;
    case 0xA:
    case 0xD: {
        if (!readCount(at, low, result.count, reason))
            return invalid;
        const bool dictionary = marker >> 4 == 0xD;
        // The doubling may wrap for a huge count, but the first test below refuses such a count
        // before refs is looked at. The second test keeps refs * m_refSize from overflowing.
        const uint64_t refs = dictionary ? result.count * 2 : result.count;
        if (result.count > m_size || refs > m_offsetTableOffset / m_refSize || !fits(at, refs * m_refSize)) {
            failWith(reason, "container longer than the data");
            return invalid;
        }
        result.type = dictionary ? Type::Dictionary : Type::Array;
        result.at = at;
        return result;
    }
    default:
        failWith(reason, "unknown object type");
        return invalid;
    }
}

int64_t PLBinaryPlist::integerValue(const Object& object) const
{
    if (object.type != Type::Integer)
        return 0;
    // Sixteen-byte integers hold values beyond 63 bits; the low eight bytes are what a 64-bit reader keeps.
    const unsigned width = unsigned(std::min<uint64_t>(object.count, 8));
    // Shorter integers are filled up with zeros: one byte FF gives 255, while eight bytes FF give
    // -1. For 16 bytes the read starts at payload byte 8.
    return int64_t(readBigEndian(object.at + object.count - width, width));
}

double PLBinaryPlist::realValue(const Object& object) const
{
    if (object.type != Type::Real && object.type != Type::Date)
        return 0.0;
    // object() lets through reals of 4 or 8 bytes and dates of 8, so what is left after this is a
    // double.
    if (object.count == 4)
        return double(std::bit_cast<float>(uint32_t(readBigEndian(object.at, 4))));
    return std::bit_cast<double>(readBigEndian(object.at, 8));
}

uint64_t PLBinaryPlist::uidValue(const Object& object) const
{
    return object.type == Type::Uid ? readBigEndian(object.at, unsigned(object.count)) : 0;
}

QString PLBinaryPlist::stringValue(const Object& object) const
{
    const char* text = reinterpret_cast<const char*>(m_bytes + object.at);
    if (object.type == Type::AsciiString)
        return QString::fromLatin1(text, qsizetype(object.count));
    if (object.type != Type::Utf16String)
        return {};
    // Left uninitialized because the loop below sets every code unit, joining the big-endian
    // halves: 20 AC becomes U+20AC.
    QString result(qsizetype(object.count), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    const uint8_t* in = m_bytes + object.at;
    for (uint64_t i = 0; i < object.count; ++i)
        out[i] = char16_t((in[2 * i] << 8) | in[2 * i + 1]);
    return result;
}

QByteArray PLBinaryPlist::dataValue(const Object& object) const
{
    if (object.type != Type::Data)
        return {};
    // This constructor copies the bytes, so the result may outlive the list.
    return QByteArray(reinterpret_cast<const char*>(m_bytes + object.at), qsizetype(object.count));
}

bool PLBinaryPlist::stringEquals(const Object& object, QStringView text) const
{
    // The count is in bytes for ASCII and in code units for UTF-16, so it compares with the length
    // of the text in both cases. Other types can pass too, such as a 4-byte integer against a text
    // of four characters; they are refused at the end.
    if (object.count != uint64_t(text.size()))
        return false;
    const uint8_t* in = m_bytes + object.at;
    const char16_t* chars = text.utf16();
    // Keys mostly share a long beginning: Qt compares a Latin-1 text with a UTF-16 one many characters a step.
    if (object.type == Type::AsciiString)
        return QLatin1StringView(reinterpret_cast<const char*>(in), qsizetype(object.count)) == text;
    if (object.type == Type::Utf16String) {
        for (uint64_t i = 0; i < object.count; ++i)
            if (((in[2 * i] << 8) | in[2 * i + 1]) != chars[i])
                return false;
        return true;
    }
    return false;
}

bool PLBinaryPlist::stringEquals(const Object& object, QLatin1StringView text) const
{
    if (object.count != uint64_t(text.size()))
        return false;
    const uint8_t* in = m_bytes + object.at;
    const auto* chars = reinterpret_cast<const uint8_t*>(text.data());
    if (object.type == Type::AsciiString)
        return std::memcmp(in, chars, size_t(object.count)) == 0;
    if (object.type == Type::Utf16String) {
        // A Latin-1 character has a zero high byte in UTF-16, so the character E9 matches the pair
        // 00 E9 and no other.
        for (uint64_t i = 0; i < object.count; ++i)
            if (in[2 * i] != 0 || in[2 * i + 1] != chars[i])
                return false;
        return true;
    }
    return false;
}
