#pragma once

#include "platform/PLCoding.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <type_traits>

class PLDeflateStream;
struct PLArchivedField;
struct PLArchivedRecordPattern;

/// Writes a keyed archive in the system's format: a binary property list with `$archiver`
/// "NSKeyedArchiver", `$version` 100000, `$top` and `$objects` (UID 0 is "$null").
///
/// Keys written outside any object go straight into `$top`. Objects are kept once per identity (program
/// objects by address, strings by value) and may refer to each other in cycles.
///
/// Values of QVariant map to the standard classes: QString -> NSString, bool/integers/doubles -> NSNumber,
/// QByteArray -> NSData, QDateTime -> NSDate, QVariantList/QStringList -> NSArray, QVariantMap ->
/// NSDictionary, PLArchivedSet -> NSSet, PLNull -> NSNull, PLIndexSet -> NSIndexSet, PLArchivedColor and
/// QColor -> NSColor, PLArchivedFont and QFont -> NSFont, PLCodingPtr -> the object's own class.
class PLArchiveWriter
{
public:
    PLArchiveWriter();
    virtual ~PLArchiveWriter();
    PLArchiveWriter(const PLArchiveWriter&) = delete;
    PLArchiveWriter& operator=(const PLArchiveWriter&) = delete;

    void encodeBool(bool value, const QString& key);
    void encodeInt32(int32_t value, const QString& key);
    void encodeInt64(int64_t value, const QString& key);
    /// The coder's native integer (64 bits).
    void encodeInteger(int64_t value, const QString& key) { encodeInt64(value, key); }
    /// Stored as a real; reads back as the float widened to double.
    void encodeFloat(float value, const QString& key);
    void encodeDouble(double value, const QString& key);

    /// Writes an object reference; an invalid QVariant writes nil.
    void encodeObject(const QVariant& object, const QString& key);
    template <class T>
    requires std::is_base_of_v<PLCoding, T>
    void encodeObject(const std::shared_ptr<T>& object, const QString& key)
    {
        encodeObject(codingVariant(object), key);
    }

    /// Writes a reference that stays only when the object is also written unconditionally somewhere in
    /// the archive; otherwise the key reads back as nil.
    void encodeConditionalObject(const PLCodingPtr& object, const QString& key);
    template <class T>
    requires std::is_base_of_v<PLCoding, T>
    void encodeConditionalObject(const std::shared_ptr<T>& object, const QString& key)
    {
        encodeConditionalObject(PLCodingPtr(object), key);
    }

    /// Writes an array of program objects.
    template <class T>
    requires std::is_base_of_v<PLCoding, T>
    void encodeObjects(const QList<std::shared_ptr<T>>& objects, const QString& key)
    {
        QVariantList list;
        list.reserve(objects.size());
        for (const auto& object : objects)
            list.append(codingVariant(object));
        encodeObject(list, key);
    }

    /// Writes an array of `count` records of the pattern, each an object of its own, byte for byte as an array
    /// of objects that encode those fields would be written, but without making the objects: Owner fields
    /// refer to `owner` conditionally (left out without an owner), Index fields to the record's position.
    void encodeRecordCopies(
        const PLArchivedRecordPattern& pattern, int64_t count, const PLCodingPtr& owner, const QString& key);

    /// Writes raw bytes as a value of the record itself (not an object).
    void encodeBytes(const QByteArray& bytes, const QString& key);

    /// Writes a field of an opaque record back as it was read (added as it is, without replacing an earlier
    /// value of the same key).
    void encodeField(const PLArchivedField& field, const QString& key);

    /// Writes `object` under "root", the key of the one-object archives.
    void encodeRootObject(const QVariant& object);

    /// Completes the archive and answers the binary property list. Later calls answer the same data;
    /// encoding after it is ignored.
    QByteArray finishEncoding();

    /// Deflates the archive into `stream` while it is written: its parts that are final go to other threads
    /// while the rest is encoded. Call before encoding anything, and complete with finishEncodingDeflated.
    void deflateInto(PLDeflateStream* stream);
    /// Completes the archive into the stream of deflateInto and answers the stream's zlib data, the archive's
    /// bytes deflated (nothing when writing or deflating fails).
    QByteArray finishEncodingDeflated();
    /// Completes the archive into the stream of deflateInto, which has an output: the archive's bytes go out
    /// deflated as they are made, and neither they nor the stream are held whole. False when writing,
    /// deflating or the output fails.
    bool finishEncodingStreamed();

    /// A one-object archive of `rootObject` under "root".
    static QByteArray archivedData(const QVariant& rootObject);

    struct Private;

private:
    std::unique_ptr<Private> d;
};
