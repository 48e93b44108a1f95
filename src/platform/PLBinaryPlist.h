#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <QtEndian>

#include <cstdint>

/// Read access to the objects of a binary property list (`bplist00`) where they lie in the data, without
/// building a tree: an object is parsed from its offset when it is asked for, and strings and data are
/// copied out only when their value is wanted. Every accessor checks what it reads against the data, so it
/// is safe on any bytes; PLBinaryPlistValidator walks the whole tree with it before a reader decodes, so
/// that readers meet no loops, no excessive nesting and no expansion beyond the data.
class PLBinaryPlist
{
public:
    enum class Type : uint8_t {
        Invalid,
        Null,
        Boolean,
        Integer,
        Real,
        Date,
        Data,
        AsciiString,
        Utf16String,
        Uid,
        Array,
        Dictionary,
    };

    /// One parsed object: its type and where its payload lies.
    struct Object
    {
        Type type = Type::Invalid;
        /// Booleans: the value. Integers, reals, dates and UIDs: the payload's width in bytes. Data and ASCII
        /// strings: bytes. UTF-16 strings: code units. Arrays: elements. Dictionaries: entries.
        uint64_t count = 0;
        /// Offset of the payload; for containers, of the first reference.
        uint64_t at = 0;

        bool isValid() const { return type != Type::Invalid; }
        bool isString() const { return type == Type::AsciiString || type == Type::Utf16String; }
        bool isContainer() const { return type == Type::Array || type == Type::Dictionary; }
        /// References of a container: the elements, or for a dictionary its keys followed by its values.
        uint64_t referenceCount() const
        {
            return type == Type::Dictionary ? count * 2 : (type == Type::Array ? count : 0);
        }
    };

    PLBinaryPlist() = default;

    /// Reads the header and trailer of `data` (which it keeps a shallow copy of); false with a short reason
    /// when they do not fit the data.
    bool open(const QByteArray& data, const char** reason = nullptr);

    uint64_t dataSize() const { return m_size; }
    uint64_t objectCount() const { return m_objectCount; }
    uint64_t topObject() const { return m_topObject; }

    /// Parses object `index`; an invalid object (with a short reason) when the index or the object's extent
    /// does not fit the data.
    Object object(uint64_t index, const char** reason = nullptr) const;

    /// The object number of reference `i` of a container (`i < referenceCount()`).
    uint64_t reference(const Object& container, uint64_t i) const
    {
        return readBigEndian(container.at + i * m_refSize, m_refSize);
    }

    /// An integer's value; eight-byte integers are signed, wider ones keep their low 64 bits.
    int64_t integerValue(const Object& object) const;
    /// A real's or a date's value.
    double realValue(const Object& object) const;
    uint64_t uidValue(const Object& object) const;
    QString stringValue(const Object& object) const;
    QByteArray dataValue(const Object& object) const;
    /// True when a string object holds exactly `text` (compared in place, without copying it out).
    bool stringEquals(const Object& object, QStringView text) const;
    bool stringEquals(const Object& object, QLatin1StringView text) const;
    /// True when object `index` is a string holding exactly `text`; ASCII strings of up to 255 characters
    /// (dictionary keys) are compared without parsing the whole object, by their length and last character
    /// first: the keys of a record mostly share their beginning.
    template <class Text> bool isString(uint64_t index, Text text) const
    {
        if (index < m_objectCount) {
            const uint64_t at = readBigEndian(m_offsetTableOffset + index * m_offsetSize, m_offsetSize);
            if (fits(at, 1) && (m_bytes[at] & 0xF0) == 0x50) {
                uint64_t count = m_bytes[at] & 0x0F;
                uint64_t start = at + 1;
                // Fifteen characters and more: the count follows as a one-byte integer.
                if (count == 0x0F && fits(at, 3) && m_bytes[at + 1] == 0x10) {
                    count = m_bytes[at + 2];
                    start = at + 3;
                }
                if (count != 0x0F || start != at + 1) {
                    if (count != uint64_t(text.size()) || !fits(start, count))
                        return false;
                    if (count > 0 && m_bytes[start + count - 1] != uint16_t(text[qsizetype(count - 1)].unicode()))
                        return false;
                    return stringEquals(Object { Type::AsciiString, count, start }, text);
                }
            }
        }
        return stringEquals(object(index), text);
    }

private:
    Q_ALWAYS_INLINE uint64_t readBigEndian(uint64_t at, unsigned width) const
    {
        // References and offsets take one to four bytes in nearly every list: those widths are read whole.
        switch (width) {
        case 1:
            return m_bytes[at];
        case 2:
            return qFromBigEndian<quint16>(m_bytes + at);
        case 4:
            return qFromBigEndian<quint32>(m_bytes + at);
        default:
            break;
        }
        uint64_t value = 0;
        for (unsigned i = 0; i < width; ++i)
            value = (value << 8) | m_bytes[at + i];
        return value;
    }
    // Objects live between the header and the offset table.
    bool fits(uint64_t at, uint64_t length) const
    {
        return at >= 8 && at <= m_offsetTableOffset && length <= m_offsetTableOffset - at;
    }
    bool readCount(uint64_t& at, uint8_t low, uint64_t& count, const char** reason) const;

    QByteArray m_data;
    const uint8_t* m_bytes = nullptr;
    uint64_t m_size = 0;
    unsigned m_offsetSize = 0;
    unsigned m_refSize = 0;
    uint64_t m_objectCount = 0;
    uint64_t m_topObject = 0;
    uint64_t m_offsetTableOffset = 0;
};
