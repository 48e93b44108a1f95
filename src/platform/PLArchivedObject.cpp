/*
 * Carries a record from reader to writer as a list of key and field pairs. initWithCoder appends
 * them in the reader's key order, encodeWithCoder replays that order, and lookups scan the list.
 */
#include "platform/PLArchivedObject.h"

#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"

PLArchivedObject::PLArchivedObject(QString className, QStringList classHierarchy)
    : m_className(std::move(className))
    , m_classHierarchy(std::move(classHierarchy))
{ }

void PLArchivedObject::encodeWithCoder(PLArchiveWriter& coder) const
{
    for (const auto& [key, field] : m_fields)
        coder.encodeField(field, key);
}

bool PLArchivedObject::initWithCoder(PLArchiveReader& coder)
{
    const QStringList keys = coder.allKeys();
    m_fields.reserve(keys.size());
    for (const QString& key : keys)
        m_fields.append({ key, coder.decodeField(key) });
    return coder.isValid();
}

QStringList PLArchivedObject::keys() const
{
    QStringList result;
    result.reserve(m_fields.size());
    for (const auto& entry : m_fields)
        result.append(entry.first);
    return result;
}

// The pointer leads into m_fields; use it before the next setField, which may move the entries.
const PLArchivedField* PLArchivedObject::field(const QString& key) const
{
    for (const auto& entry : m_fields)
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}

void PLArchivedObject::setField(const QString& key, const PLArchivedField& field)
{
    // Replacing in place keeps the key's position and avoids a duplicate, which encodeField would
    // write as a second entry.
    for (auto& entry : m_fields) {
        if (entry.first == key) {
            entry.second = field;
            return;
        }
    }
    m_fields.append({ key, field });
}
