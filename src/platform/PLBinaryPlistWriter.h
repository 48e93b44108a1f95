#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

/// Builds a property list in memory and writes it as a binary property list (`bplist00`) in time and
/// space linear in its size. Equal strings, numbers and UIDs are stored once; dictionaries and arrays
/// are written as they are. (A general plist tree costs about a kilobyte per archived object and its
/// serialiser grows quadratically with the number of objects; projects of many thousand entries are
/// saved often.)
class PLBinaryPlistWriter
{
public:
    enum class Kind : uint8_t { Bool, Integer, Real, Uid, String, Data, Array, Dict };

    /// A node: scalars hold their value, strings/data/containers the id this writer gave them.
    struct Value
    {
        Kind kind = Kind::Integer;
        uint64_t bits = 0;

        static Value boolean(bool b) { return { Kind::Bool, b ? 1u : 0u }; }
        static Value integer(int64_t v) { return { Kind::Integer, uint64_t(v) }; }
        static Value real(double v);
        static Value uid(uint64_t v) { return { Kind::Uid, v }; }
    };

    PLBinaryPlistWriter() = default;

    Value string(const QString& text);
    Value data(const QByteArray& bytes);
    Value newArray();
    Value newDict();

    void append(Value array, Value item);
    /// Sets `key` of a dictionary, replacing an earlier value of the same key.
    void set(Value dict, const QString& key, Value value);
    /// The value of `key`, or null when the dictionary has none.
    Value* find(Value dict, const QString& key);

    /// The binary property list with `root` as its top object.
    QByteArray write(Value root);

private:
    struct Container
    {
        std::vector<Value> values;
        std::vector<uint32_t> keys; // string ids, dictionaries only
    };

    uint32_t stringId(const QString& text);
    uint64_t assign(Value value);
    uint64_t indexOf(Value value) const;
    void writeObject(Value value, std::string& out, unsigned refSize) const;

    std::vector<QString> m_strings;
    QHash<QString, uint32_t> m_stringIds;
    std::vector<QByteArray> m_data;
    std::vector<Container> m_containers;

    // Object numbers of the output, filled by write().
    std::vector<Value> m_order;
    std::vector<uint32_t> m_stringIndex;
    std::vector<uint32_t> m_dataIndex;
    std::vector<uint32_t> m_containerIndex;
    QHash<uint64_t, uint32_t> m_integerIndex;
    QHash<uint64_t, uint32_t> m_realIndex;
    std::vector<uint32_t> m_uidIndex; // UIDs are dense: 0 ..< number of archived objects
    uint32_t m_boolIndex[2] = { UINT32_MAX, UINT32_MAX };
};
