#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

/// The form of a record that many objects archive alike, field for field: its class chain and, in the order
/// they are written, its keys with the value each holds. PLArchiveWriter::encodeRecordCopies writes arrays of
/// such records without making an object per record, and PLArchiveReader::holdsRecordCopies tells whether an
/// array holds nothing else, without decoding it.
struct PLArchivedRecordPattern
{
    enum class Kind : uint8_t {
        /// A conditional reference to the object that owns the array; not compared when read.
        Owner,
        /// A number object holding the record's position in the array.
        Index,
        /// An integer of the record itself.
        Integer,
        /// A real of the record itself, compared bit for bit.
        Real,
        /// Nil.
        Nil,
        /// An empty array object.
        EmptyArray,
    };

    struct Field
    {
        QString key;
        Kind kind = Kind::Nil;
        int64_t integer = 0;
        double real = 0;
    };

    /// Most derived class first, as PLCoding::archiveClassHierarchy answers it.
    QStringList classes;
    QList<Field> fields;

    void add(const QString& key, Kind kind) { fields.append(Field { key, kind, 0, 0 }); }
    void addInteger(const QString& key, int64_t value) { fields.append(Field { key, Kind::Integer, value, 0 }); }
    void addReal(const QString& key, double value) { fields.append(Field { key, Kind::Real, 0, value }); }
};
