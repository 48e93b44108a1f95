#pragma once

#include "platform/PLCoding.h"
#include "platform/PLError.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <type_traits>

struct PLArchivedField;
struct PLArchivedRecordPattern;

/// Reads a keyed archive in the system's format (see PLArchiveWriter).
///
/// The whole binary property list is checked before anything is decoded: offsets, counts and nesting
/// must fit the data, references must stay inside `$objects`. A damaged archive, a wrong value type under
/// a key, a class outside the allowed list or a reference loop between values makes the reader fail: it
/// keeps the first error, and every decode call after it answers nothing, so that callers can decode
/// straight on and check `isValid()` at the end.
///
/// Standard classes decode to the QVariant types listed at PLArchiveWriter; registered program classes
/// are made by their factory, others become PLArchivedObject records.
///
/// A program object is known to the reader before its keys are decoded, so objects may refer to each other
/// in cycles. A reference back to an object that is still being decoded (an owner, seen from what it owns)
/// answers a PLCodingBackReference, which does not own it: hold it as a plain back-pointer. Every other
/// reference answers the finished object itself, so objects decoded from any archive never own each other
/// in a cycle.
class PLArchiveReader
{
public:
    /// Opens an archive; on failure `error()` says why and every decode answers nothing.
    explicit PLArchiveReader(const QByteArray& data);
    virtual ~PLArchiveReader();
    PLArchiveReader(const PLArchiveReader&) = delete;
    PLArchiveReader& operator=(const PLArchiveReader&) = delete;

    /// True while the archive is open and nothing has failed.
    bool isValid() const;
    const PLError& error() const;
    /// Records a failure (the first one stays); later decodes answer nothing.
    void failWithError(const PLError& error);
    void failWithReason(const QString& reason);

    /// Restricts the classes that may be decoded (secure coding): an object whose class chain names none
    /// of them fails the archive. Plain strings, numbers and data count as NSString, NSNumber and NSData.
    void setAllowedClasses(const QStringList& classNames);
    /// Back to decoding every class.
    void clearAllowedClasses();
    bool requiresSecureCoding() const;

    bool containsValueForKey(const QString& key) const;
    /// Keys of the record being decoded, in stored order (without `$class`).
    QStringList allKeys() const;

    // Missing keys answer 0, false or nil. Booleans and integers read as each other; integers read across
    // widths (a value that does not fit fails); reals read as integers are truncated.
    bool decodeBool(const QString& key);
    int32_t decodeInt32(const QString& key);
    int64_t decodeInt64(const QString& key);
    int64_t decodeInteger(const QString& key) { return decodeInt64(key); }
    float decodeFloat(const QString& key);
    double decodeDouble(const QString& key);

    /// The object under `key`: a QVariant of a standard type, a PLCodingPtr, or invalid for nil.
    QVariant decodeObject(const QString& key);

    /// The object under `key` when it is a T; nil stays null; any other value fails the archive.
    template <class T>
    requires std::is_base_of_v<PLCoding, T> std::shared_ptr<T> decodeObjectOfClass(const QString& key)
    {
        QVariant value = decodeObject(key);
        if (!value.isValid())
            return nullptr;
        auto object = codingObject<T>(value);
        if (!object)
            failWrongType(key);
        return object;
    }

    /// An array of T under `key`; missing or nil is an empty list; a non-array or an element of another
    /// class fails the archive.
    template <class T>
    requires std::is_base_of_v<PLCoding, T> QList<std::shared_ptr<T>> decodeArrayOfObjects(const QString& key)
    {
        QList<std::shared_ptr<T>> result;
        const QVariantList list = decodeArray(key);
        result.reserve(list.size());
        for (const QVariant& element : list) {
            auto object = codingObject<T>(element);
            if (!object) {
                failWrongType(key);
                return {};
            }
            result.append(std::move(object));
        }
        return result;
    }

    /// Whether the array under `key` holds exactly `count` records that encodeRecordCopies writes from the
    /// pattern, compared where they lie: nothing is decoded or made, and the reader is left as it was. Any
    /// difference (another class, key, type or value, a record reached before) answers false, and the caller
    /// then decodes the array as usual. The reader knows the pattern by its address: one pattern stays the same
    /// for as long as the reader reads.
    bool holdsRecordCopies(const QString& key, const PLArchivedRecordPattern& pattern, int64_t count);

    /// A string, or a null QString for nil or a missing key; another type fails the archive.
    QString decodeString(const QString& key);
    /// An array (NSArray, NSSet elements not included); nil or missing is empty; another type fails.
    QVariantList decodeArray(const QString& key);
    /// A dictionary; nil or missing is empty; another type fails.
    QVariantMap decodeDictionary(const QString& key);
    /// Raw bytes written by encodeBytes (or plain data); empty when missing.
    QByteArray decodeBytes(const QString& key);

    /// The value under `key` as an opaque record keeps it (used by PLArchivedObject).
    PLArchivedField decodeField(const QString& key);

    /// The object of a one-object archive (key "root").
    QVariant decodeRootObject() { return decodeObject(QStringLiteral("root")); }

    /// Ends decoding; decode calls after it answer nothing.
    void finishDecoding();

    /// Decodes the root object of a one-object archive; invalid with the error set on failure.
    static QVariant unarchivedObject(
        const QByteArray& data, PLError* error = nullptr, const QStringList* allowedClasses = nullptr);

    /// Deepest nesting of objects inside objects that the reader accepts. Decoding recurses (an object
    /// decodes the objects it refers to), a few kilobytes of stack per level; project archives nest a few
    /// dozen levels at most, and documents are read on worker threads.
    static constexpr int maximumDepth = 200;

    struct Private;

protected:
    void failWrongType(const QString& key);

private:
    std::unique_ptr<Private> d;
};
