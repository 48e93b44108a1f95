#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class PLArchiveReader;
class PLArchiveWriter;

/// An object that archives itself into a keyed archive by key (the keyed-coding protocol).
/// Program classes derive from it, register a factory with PLArchiveClassRegistry and are then
/// found by their archived class name when an archive is read.
class PLCoding
{
public:
    virtual ~PLCoding() = default;

    /// The class name stored in the archive's class record (`$classname`).
    virtual QString archiveClassName() const = 0;

    /// The class chain stored in the class record (`$classes`), most derived first.
    /// The default is the class name followed by "NSObject".
    virtual QStringList archiveClassHierarchy() const;

    /// Writes the object's keys. Objects it refers to are written through the coder, which keeps one
    /// copy of each object however often it is referenced.
    virtual void encodeWithCoder(PLArchiveWriter& coder) const = 0;

    /// Reads the object's keys into a freshly made object. Answers false when the object cannot be made
    /// from what the archive holds; the reference then decodes as nil (not an error of the archive).
    /// A damaged archive is reported with `coder.failWithError()` or by the coder itself on a wrong type.
    virtual bool initWithCoder(PLArchiveReader& coder) = 0;
};

using PLCodingPtr = std::shared_ptr<PLCoding>;

/// A reference to an archivable object that does not keep it alive. A reader answers it for a reference
/// back to an object that is still being read: owners hold what they own by shared_ptr and refer back by
/// plain pointers, and an archive, whatever it holds, must not make objects own each other in a cycle.
struct PLCodingBackReference
{
    std::weak_ptr<PLCoding> object;

    bool operator==(const PLCodingBackReference& other) const
    {
        return !object.owner_before(other.object) && !other.object.owner_before(object);
    }
};

// Both are a pair of pointers that may be moved bytewise: a QVariant then holds them in place, without an
// allocation per object.
Q_DECLARE_TYPEINFO(PLCodingPtr, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(PLCodingBackReference, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(PLCodingPtr)
Q_DECLARE_METATYPE(PLCodingBackReference)

/// Wraps an archivable object into a QVariant, as arrays and dictionaries of the archive hold it.
template <class T> QVariant codingVariant(const std::shared_ptr<T>& object)
{
    if (!object)
        return {};
    return QVariant::fromValue(PLCodingPtr(std::static_pointer_cast<PLCoding>(object)));
}

/// The archivable object held by a QVariant, or null. A back reference answers its object without
/// ownership (a plain pointer in shared_ptr form) while the object lives, and null after it died.
PLCodingPtr codingObject(const QVariant& value);

/// The archivable object held by a QVariant when it is of class T, or null.
template <class T> std::shared_ptr<T> codingObject(const QVariant& value)
{
    return std::dynamic_pointer_cast<T>(codingObject(value));
}
