#include "platform/PLBinaryPlistWriter.h"

#include <bit>
#include <string>

namespace {

unsigned bytesFor(uint64_t value)
{
    if (value < (1ULL << 8))
        return 1;
    if (value < (1ULL << 16))
        return 2;
    if (value < (1ULL << 32))
        return 4;
    return 8;
}

void appendBigEndian(std::string& out, uint64_t value, unsigned width)
{
    for (unsigned i = width; i > 0; --i)
        out.push_back(char((value >> (8 * (i - 1))) & 0xFF));
}

void appendInteger(std::string& out, uint64_t value)
{
    // One, two and four bytes are unsigned; eight bytes are signed, so negative values take eight.
    const unsigned width = int64_t(value) < 0 ? 8 : bytesFor(value);
    out.push_back(char(0x10 | std::countr_zero(width)));
    appendBigEndian(out, value, width);
}

void appendMarker(std::string& out, uint8_t type, uint64_t count)
{
    if (count < 15) {
        out.push_back(char((type << 4) | count));
        return;
    }
    out.push_back(char((type << 4) | 0x0F));
    appendInteger(out, count);
}

} // namespace

PLBinaryPlistWriter::Value PLBinaryPlistWriter::Value::real(double v)
{
    return { Kind::Real, std::bit_cast<uint64_t>(v) };
}

uint32_t PLBinaryPlistWriter::stringId(const QString& text)
{
    auto it = m_stringIds.constFind(text);
    if (it != m_stringIds.constEnd())
        return *it;
    const uint32_t id = uint32_t(m_strings.size());
    m_strings.push_back(text);
    m_stringIds.insert(text, id);
    return id;
}

PLBinaryPlistWriter::Value PLBinaryPlistWriter::string(const QString& text)
{
    return { Kind::String, stringId(text) };
}

PLBinaryPlistWriter::Value PLBinaryPlistWriter::data(const QByteArray& bytes)
{
    m_data.push_back(bytes);
    return { Kind::Data, m_data.size() - 1 };
}

PLBinaryPlistWriter::Value PLBinaryPlistWriter::newArray()
{
    m_containers.emplace_back();
    return { Kind::Array, m_containers.size() - 1 };
}

PLBinaryPlistWriter::Value PLBinaryPlistWriter::newDict()
{
    m_containers.emplace_back();
    return { Kind::Dict, m_containers.size() - 1 };
}

void PLBinaryPlistWriter::append(Value array, Value item)
{
    m_containers[array.bits].values.push_back(item);
}

PLBinaryPlistWriter::Value* PLBinaryPlistWriter::find(Value dict, const QString& key)
{
    Container& c = m_containers[dict.bits];
    auto it = m_stringIds.constFind(key);
    if (it == m_stringIds.constEnd())
        return nullptr;
    for (size_t i = 0; i < c.keys.size(); ++i)
        if (c.keys[i] == *it)
            return &c.values[i];
    return nullptr;
}

void PLBinaryPlistWriter::set(Value dict, const QString& key, Value value)
{
    if (Value* existing = find(dict, key)) {
        *existing = value;
        return;
    }
    const uint32_t keyId = stringId(key);
    Container& c = m_containers[dict.bits];
    c.keys.push_back(keyId);
    c.values.push_back(value);
}

// Gives `value` its object number in the output (once per unique scalar), numbering containers before
// their contents.
uint64_t PLBinaryPlistWriter::assign(Value value)
{
    auto number = [&](uint32_t& slot) {
        if (slot == UINT32_MAX) {
            slot = uint32_t(m_order.size());
            m_order.push_back(value);
        }
        return uint64_t(slot);
    };
    auto numberIn = [&](QHash<uint64_t, uint32_t>& map) {
        auto it = map.constFind(value.bits);
        if (it != map.constEnd())
            return uint64_t(*it);
        const uint32_t slot = uint32_t(m_order.size());
        map.insert(value.bits, slot);
        m_order.push_back(value);
        return uint64_t(slot);
    };
    switch (value.kind) {
    case Kind::Bool:
        return number(m_boolIndex[value.bits ? 1 : 0]);
    case Kind::Integer:
        return numberIn(m_integerIndex);
    case Kind::Real:
        return numberIn(m_realIndex);
    case Kind::Uid:
        if (value.bits >= m_uidIndex.size())
            m_uidIndex.resize(size_t(value.bits) + 1, UINT32_MAX);
        return number(m_uidIndex[value.bits]);
    case Kind::String:
        return number(m_stringIndex[value.bits]);
    case Kind::Data:
        return number(m_dataIndex[value.bits]);
    case Kind::Array:
    case Kind::Dict: {
        if (m_containerIndex[value.bits] != UINT32_MAX)
            return m_containerIndex[value.bits];
        const uint64_t own = number(m_containerIndex[value.bits]);
        // Copy the ids out: assigning may not grow containers, but keep the loop independent of that.
        const Container& c = m_containers[value.bits];
        for (uint32_t key : c.keys)
            assign(Value { Kind::String, key });
        for (size_t i = 0; i < c.values.size(); ++i)
            assign(m_containers[value.bits].values[i]);
        return own;
    }
    }
    return 0;
}

uint64_t PLBinaryPlistWriter::indexOf(Value value) const
{
    switch (value.kind) {
    case Kind::Bool:
        return m_boolIndex[value.bits ? 1 : 0];
    case Kind::Integer:
        return m_integerIndex.value(value.bits);
    case Kind::Real:
        return m_realIndex.value(value.bits);
    case Kind::Uid:
        return m_uidIndex[value.bits];
    case Kind::String:
        return m_stringIndex[value.bits];
    case Kind::Data:
        return m_dataIndex[value.bits];
    case Kind::Array:
    case Kind::Dict:
        return m_containerIndex[value.bits];
    }
    return 0;
}

void PLBinaryPlistWriter::writeObject(Value value, std::string& out, unsigned refSize) const
{
    switch (value.kind) {
    case Kind::Bool:
        out.push_back(char(value.bits ? 0x09 : 0x08));
        break;
    case Kind::Integer:
        appendInteger(out, value.bits);
        break;
    case Kind::Real:
        out.push_back(char(0x23));
        appendBigEndian(out, value.bits, 8);
        break;
    case Kind::Uid: {
        const unsigned width = bytesFor(value.bits);
        out.push_back(char(0x80 | (width - 1)));
        appendBigEndian(out, value.bits, width);
        break;
    }
    case Kind::String: {
        const QString& text = m_strings[value.bits];
        bool ascii = true;
        for (QChar c : text)
            if (c.unicode() >= 0x80) {
                ascii = false;
                break;
            }
        appendMarker(out, ascii ? 0x5 : 0x6, uint64_t(text.size()));
        for (QChar c : text) {
            if (ascii)
                out.push_back(char(c.unicode()));
            else
                appendBigEndian(out, c.unicode(), 2);
        }
        break;
    }
    case Kind::Data: {
        const QByteArray& bytes = m_data[value.bits];
        appendMarker(out, 0x4, uint64_t(bytes.size()));
        out.append(bytes.constData(), size_t(bytes.size()));
        break;
    }
    case Kind::Array:
    case Kind::Dict: {
        const Container& c = m_containers[value.bits];
        appendMarker(out, value.kind == Kind::Array ? 0xA : 0xD, c.values.size());
        for (uint32_t key : c.keys)
            appendBigEndian(out, m_stringIndex[key], refSize);
        for (const Value& item : c.values)
            appendBigEndian(out, indexOf(item), refSize);
        break;
    }
    }
}

QByteArray PLBinaryPlistWriter::write(Value root)
{
    m_order.clear();
    m_stringIndex.assign(m_strings.size(), UINT32_MAX);
    m_dataIndex.assign(m_data.size(), UINT32_MAX);
    m_containerIndex.assign(m_containers.size(), UINT32_MAX);
    m_integerIndex.clear();
    m_realIndex.clear();
    m_uidIndex.clear();
    m_boolIndex[0] = m_boolIndex[1] = UINT32_MAX;
    assign(root);

    const unsigned refSize = bytesFor(m_order.size() - 1);
    std::vector<uint64_t> offsets;
    offsets.reserve(m_order.size());
    std::string out = "bplist00";
    for (const Value& value : m_order) {
        offsets.push_back(out.size());
        writeObject(value, out, refSize);
    }
    const uint64_t tableOffset = out.size();
    const unsigned offsetSize = bytesFor(tableOffset);
    for (uint64_t offset : offsets)
        appendBigEndian(out, offset, offsetSize);
    out.append(6, '\0');
    out.push_back(char(offsetSize));
    out.push_back(char(refSize));
    appendBigEndian(out, m_order.size(), 8);
    appendBigEndian(out, 0, 8); // the root is numbered first
    appendBigEndian(out, tableOffset, 8);
    return QByteArray(out.data(), qsizetype(out.size()));
}
