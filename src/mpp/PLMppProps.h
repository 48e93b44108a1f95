#pragma once

#include "foundation/PLDateTime.h"
#include "mpp/PLMppData.h"

#include <QList>
#include <QString>

class PLMppStream;

/// One Props stream of an MPP file parsed into items under 32-bit keys, answering typed questions by key.
/// Keys may repeat: the accessors answer from the first item of a key, items() lists every one.
class PLMppProps : public PLMppData
{
public:
    struct Item
    {
        uint32_t key = 0;
        QByteArray value;
    };

    qsizetype count() const { return m_items.size(); }
    const QList<Item>& items() const { return m_items; }
    QList<uint32_t> keys() const;
    /// Whether every item the header announced was read.
    bool isComplete() const { return m_complete; }

    // A key that is missing, or whose value is narrower than the accessor, answers the missing result.
    int byteValueOfType(uint32_t key) const;
    int shortValueOfType(uint32_t key) const;
    int32_t intValueOfType(uint32_t key) const;
    double doubleValueOfType(uint32_t key) const;
    /// Tenths of a minute as whole minutes.
    int64_t timeValueOfType(uint32_t key) const;
    PLDateTime dateValueOfType(uint32_t key) const;
    PLDateTime dateTimeValueOfType(uint32_t key) const;
    bool boolValueOfType(uint32_t key) const;
    /// UTF-16 text up to the first zero unit; empty when the key is missing.
    QString unicodeStringValueOfType(uint32_t key) const;
    /// The value's bytes, owned by the block; null when the key is missing.
    const QByteArray* byteArrayValueOfType(uint32_t key) const;

    QString stringValue() const;

protected:
    PLMppProps() = default;
    /// The first value of the key when it holds at least width bytes.
    const QByteArray* valueOfWidth(uint32_t key, qsizetype width) const;

    QList<Item> m_items;
    bool m_complete = true;
};

/// The Props layout of MPP 9, 12 and 14; items are taken only when they lie wholly inside the stream.
class PLMppProps9 : public PLMppProps
{
public:
    explicit PLMppProps9(PLMppStream stream);
};

class PLMppProps12 : public PLMppProps9
{
public:
    using PLMppProps9::PLMppProps9;
};

class PLMppProps14 : public PLMppProps9
{
public:
    using PLMppProps9::PLMppProps9;
};

/// The Props layout of MPP 8, whose item heads carry the value size in one of two words.
class PLMppProps8 : public PLMppProps
{
public:
    explicit PLMppProps8(PLMppStream stream);

    /// The value size of an MPP 8 item head: A when the key's type byte is 0x40, else B; 4 when B is 0x10000.
    static int64_t valueSize(int32_t a, uint32_t key, int32_t b);
};
