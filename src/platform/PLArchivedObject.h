#pragma once

#include "platform/PLCoding.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

/// One value stored under a key of an archived record: a plain value, a reference to another archived
/// object, or a nested array or dictionary of such values (as `NS.objects` holds references).
struct PLArchivedField
{
    enum class Kind { Value, Reference, Array, Dictionary };

    Kind kind = Kind::Value;
    /// Value: bool, qint64, double, QString or QByteArray. Reference: the object (nil when invalid), a
    /// PLCodingBackReference when it points back to an object that was still being read.
    QVariant value;
    /// Array elements, or dictionary values in the order of `keys`.
    QList<PLArchivedField> items;
    QStringList keys;
};

/// An object of a class that no one registered: its class record and keys are kept as they were read
/// and written back unchanged, so that opening and saving a file never drops what it holds.
class PLArchivedObject : public PLCoding
{
public:
    PLArchivedObject() = default;
    PLArchivedObject(QString className, QStringList classHierarchy);

    QString archiveClassName() const override { return m_className; }
    QStringList archiveClassHierarchy() const override { return m_classHierarchy; }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

    /// Keys in stored order (without `$class`).
    QStringList keys() const;
    /// The field of a key, or null.
    const PLArchivedField* field(const QString& key) const;
    void setField(const QString& key, const PLArchivedField& field);

private:
    QString m_className;
    QStringList m_classHierarchy;
    QList<std::pair<QString, PLArchivedField>> m_fields;
};
