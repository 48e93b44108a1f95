#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

/// A custom-field item of a file: a value that var-data fields refer to by id. The import makes none (its
/// table stays empty), so every reference reads as nothing; the type is there for the references' sake.
class PLMppCustomFieldItem
{
public:
    explicit PLMppCustomFieldItem(int32_t uniqueID)
        : m_uniqueID(uniqueID)
    { }

    int32_t uniqueID() const { return m_uniqueID; }
    const QByteArray& value() const { return m_value; }
    int32_t valueSize() const { return int32_t(m_value.size()); }
    void setValue(const QByteArray& value) { m_value = value; }
    const QByteArray& unknown() const { return m_unknown; }
    int32_t unknownSize() const { return int32_t(m_unknown.size()); }
    void setUnknown(const QByteArray& unknown) { m_unknown = unknown; }
    const QString& description() const { return m_description; }
    void setDescription(const QString& description) { m_description = description; }
    int32_t parent() const { return m_parentId; }
    void setParent(int32_t parentId) { m_parentId = parentId; }

private:
    int32_t m_uniqueID = 0;
    QByteArray m_value;
    QByteArray m_unknown;
    QString m_description;
    int32_t m_parentId = 0;
};
