#include "platform/PLArchiveReader.h"

#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchivedColor.h"
#include "platform/PLArchivedDate.h"
#include "platform/PLArchivedFont.h"
#include "platform/PLArchivedObject.h"
#include "platform/PLArchivedRecordPattern.h"
#include "platform/PLArchivedSet.h"
#include "platform/PLBinaryPlist.h"
#include "platform/PLBinaryPlistValidator.h"
#include "platform/PLIndexSet.h"
#include "platform/PLLog.h"
#include "platform/PLNull.h"
#include "platform/PLVarint.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// The reader decodes straight from the bytes of the property list, after the validator has walked them:
// objects are parsed where they lie when a reference reaches them, and each archived object is decoded once.

namespace {

using Type = PLBinaryPlist::Type;
using Object = PLBinaryPlist::Object;

// Colour components as the system writes them: numbers separated by blanks, ended by a NUL.
std::optional<QList<double>> parseComponents(const QByteArray& text)
{
    QList<double> components;
    const QByteArray trimmed = text.left(text.indexOf('\0') >= 0 ? text.indexOf('\0') : text.size()).simplified();
    if (trimmed.isEmpty())
        return components;
    const QList<QByteArray> parts = trimmed.split(' ');
    if (parts.size() > 8)
        return std::nullopt;
    for (const QByteArray& part : parts) {
        bool ok = false;
        const double value = part.toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return std::nullopt;
        components.append(value);
    }
    return components;
}

// How the objects of a class record are decoded: as a standard class, by a registered program class, or
// kept as an opaque record.
enum class Decoding : uint8_t {
    String,
    Data,
    Date,
    Array,
    Set,
    MutableSet,
    Dictionary,
    Null,
    IndexSet,
    Color,
    Font,
    Program,
    Opaque,
};

std::optional<Decoding> standardDecoding(const QString& name)
{
    static const QHash<QString, Decoding> decodings = {
        { QStringLiteral("NSString"), Decoding::String },
        { QStringLiteral("NSMutableString"), Decoding::String },
        { QStringLiteral("NSData"), Decoding::Data },
        { QStringLiteral("NSMutableData"), Decoding::Data },
        { QStringLiteral("NSDate"), Decoding::Date },
        { QStringLiteral("NSArray"), Decoding::Array },
        { QStringLiteral("NSMutableArray"), Decoding::Array },
        { QStringLiteral("NSSet"), Decoding::Set },
        { QStringLiteral("NSMutableSet"), Decoding::MutableSet },
        { QStringLiteral("NSDictionary"), Decoding::Dictionary },
        { QStringLiteral("NSMutableDictionary"), Decoding::Dictionary },
        { QStringLiteral("NSNull"), Decoding::Null },
        { QStringLiteral("NSIndexSet"), Decoding::IndexSet },
        { QStringLiteral("NSMutableIndexSet"), Decoding::IndexSet },
        { QStringLiteral("NSColor"), Decoding::Color },
        { QStringLiteral("NSFont"), Decoding::Font },
    };
    auto it = decodings.constFind(name);
    if (it == decodings.constEnd())
        return std::nullopt;
    return *it;
}

// The values of the archived objects reached, in blocks that never move: growing copies nothing and
// leaves no spare half behind.
class ValueStore
{
public:
    uint32_t add()
    {
        if (!m_free.empty()) {
            const uint32_t index = m_free.back();
            m_free.pop_back();
            return index;
        }
        if ((m_size >> blockBits) == m_blocks.size())
            m_blocks.push_back(std::make_unique<QVariant[]>(size_t(1) << blockBits));
        return m_size++;
    }
    /// Lets go of the value at `index` and gives its place to the next value added.
    void release(uint32_t index)
    {
        (*this)[index] = QVariant();
        m_free.push_back(index);
    }
    QVariant& operator[](uint32_t index) { return m_blocks[index >> blockBits][index & ((1u << blockBits) - 1)]; }

private:
    static constexpr unsigned blockBits = 12;
    std::vector<std::unique_ptr<QVariant[]>> m_blocks;
    std::vector<uint32_t> m_free;
    uint32_t m_size = 0;
};

} // namespace

struct PLArchiveReader::Private
{
    enum State : uint8_t { Unread = 0, Reading = 1, Read = 2, Released = 3 };

    struct ClassInfo
    {
        bool valid = false;
        QString name;
        QStringList classes;
        Decoding decoding = Decoding::Opaque;
        PLArchiveClassRegistry::Factory factory;
        // Whether the class may be decoded under the allowed list of `allowedGeneration`.
        int allowedGeneration = -1;
        bool allowed = false;
    };

    struct KeyLayout;

    // A record being decoded; `hint` is where the next key is looked for first, since records are mostly
    // read in the order they were written.
    struct Record
    {
        Object dict;
        uint64_t hint = 0;
        // Where this record's entries in `toRelease` begin.
        size_t releaseMark = 0;
        // The index of its keys, looked for once a key is not where the hint points.
        const KeyLayout* layout = nullptr;
        bool layoutLooked = false;
    };

    // Where each key lies in records that share their key objects in order, as every record one class writes
    // alike does: records of many keys that are read out of their written order find a key, or that it is
    // missing, in one look-up instead of a walk over their keys.
    struct KeyLayout
    {
        Object keys; // a record with this layout
        std::vector<QString> texts;
        QHash<QStringView, uint64_t> positions; // views of `texts`
    };
    static constexpr uint64_t indexedKeyCount = 16;
    // Bounds the memory that the indexes of one archive take, whatever it holds.
    static constexpr size_t maximumIndexedKeys = size_t(1) << 18;
    std::vector<std::unique_ptr<KeyLayout>> layouts;
    // The text of each key object indexed, shared by the layouts that hold it: the texts take no more memory
    // than the strings of the list, however many layouts refer to them.
    QHash<uint64_t, QString> keyTexts;
    QMultiHash<size_t, const KeyLayout*> layoutsByHash;
    size_t indexedKeys = 0;

    PLArchiveReader* q = nullptr;
    PLBinaryPlist plist;
    Object objectsArray;
    uint64_t uidCount = 0;
    // Per archived object (UID): its state and, once reached, where its value is kept in `values`.
    std::vector<uint8_t> state;
    std::vector<uint32_t> slot;
    ValueStore values;
    // Objects referenced once in the whole archive are let go of (by the reader) when the record that refers
    // to them is done: whoever decoded the record holds what it kept, and the rest is freed at once, so that
    // the memory is used again while the archive is read. Where containers are shared, every value stays.
    PLBinaryPlistValidator::UidReferences references;
    bool releasesSingles = false;
    std::vector<uint64_t> toRelease;
    std::vector<Record> records; // records being decoded, innermost last; [0] is $top
    QHash<uint64_t, ClassInfo> classInfos;
    std::optional<QSet<QString>> allowed;
    int allowedGeneration = 0;
    bool stringsAllowed = true;
    bool numbersAllowed = true;
    bool dataAllowed = true;
    PLError error;
    bool failed = false;
    bool finished = false;
    int depth = 0;

    bool active() const { return !failed && !finished && !records.empty(); }

    void fail(const QString& reason)
    {
        if (failed)
            return;
        failed = true;
        qCWarning(plLog) << "Keyed archive refused:" << reason;
        error = PLError::damagedFile(reason,
            QStringLiteral("The data couldn't be read because it isn't in the correct format."), {},
            PLCoderReadCorruptError);
    }

    void open(const QByteArray& data)
    {
        const char* why = nullptr;
        if (!plist.open(data, &why))
            return fail(QStringLiteral("damaged property list: ") + QLatin1String(why));
        QString reason;
        // A UID names an entry of $objects, which has no more entries than the list has objects.
        if (!PLBinaryPlistValidator::validate(plist, plist.objectCount(), &references, &reason))
            return fail(QStringLiteral("damaged property list: ") + reason);
        releasesSingles = !references.sharedContainers;
        Record root { plist.object(plist.topObject()) };
        if (root.dict.type != Type::Dictionary)
            return fail(QStringLiteral("the property list is not an archive"));
        objectsArray = lookupIn(root, QLatin1StringView("$objects"));
        const Object top = lookupIn(root, QLatin1StringView("$top"));
        if (objectsArray.type != Type::Array || top.type != Type::Dictionary)
            return fail(QStringLiteral("no $objects or $top"));
        const Object version = lookupIn(root, QLatin1StringView("$version"));
        if (version.isValid() && version.type != Type::Integer)
            return fail(QStringLiteral("$version is not a number"));
        uidCount = objectsArray.count;
        state.assign(uidCount, Unread);
        slot.assign(uidCount, 0);
        records.push_back(Record { top });
    }

    // The value under `key` of a record, or an invalid object. Keys are compared where they lie.
    template <class Key> Object lookupIn(Record& record, Key key) const
    {
        const uint64_t count = record.dict.count;
        for (uint64_t k = 0, i = record.hint; k < count; ++k, ++i) {
            if (i >= count)
                i = 0;
            if (plist.isString(plist.reference(record.dict, i), key)) {
                record.hint = i + 1;
                return plist.object(plist.reference(record.dict, count + i));
            }
        }
        return {};
    }

    Object lookup(QStringView key)
    {
        if (records.empty())
            return {};
        Record& record = records.back();
        if (record.dict.count < indexedKeyCount)
            return lookupIn(record, key);
        // Records are mostly read in the order they were written: the key after the last one read comes first.
        const uint64_t count = record.dict.count;
        const uint64_t next = record.hint < count ? record.hint : 0;
        if (plist.isString(plist.reference(record.dict, next), key)) {
            record.hint = next + 1;
            return plist.object(plist.reference(record.dict, count + next));
        }
        if (!record.layoutLooked) {
            record.layout = keyLayout(record.dict);
            record.layoutLooked = true;
        }
        if (!record.layout)
            return lookupIn(record, key);
        const auto it = record.layout->positions.constFind(key);
        if (it == record.layout->positions.constEnd())
            return {};
        record.hint = *it + 1;
        return plist.object(plist.reference(record.dict, count + *it));
    }

    // The index of the dictionary's keys, made when no record before had the same key objects; none once the
    // indexes of the archive hold too many keys.
    const KeyLayout* keyLayout(const Object& dict)
    {
        size_t hash = size_t(dict.count);
        for (uint64_t i = 0; i < dict.count; ++i)
            hash = hash * 1000003u ^ size_t(plist.reference(dict, i));
        for (auto it = layoutsByHash.constFind(hash); it != layoutsByHash.constEnd() && it.key() == hash; ++it) {
            if (sameKeys(dict, it.value()->keys))
                return it.value();
        }
        if (indexedKeys + dict.count > maximumIndexedKeys)
            return nullptr;
        indexedKeys += dict.count;
        auto layout = std::make_unique<KeyLayout>();
        layout->keys = dict;
        layout->texts.reserve(size_t(dict.count));
        for (uint64_t i = 0; i < dict.count; ++i) {
            const uint64_t keyObject = plist.reference(dict, i);
            const Object key = plist.object(keyObject);
            if (!key.isString())
                continue;
            QString& shared = keyTexts[keyObject];
            if (shared.isNull())
                shared = plist.stringValue(key);
            // Texts do not move when the vector grows: views of them stay valid.
            layout->texts.push_back(shared);
            const QStringView text = layout->texts.back();
            // Of keys stored twice, the first is the one found.
            if (!layout->positions.contains(text))
                layout->positions.insert(text, i);
        }
        const KeyLayout* made = layout.get();
        layouts.push_back(std::move(layout));
        layoutsByHash.insert(hash, made);
        return made;
    }

    Object lookup(QLatin1StringView key) { return records.empty() ? Object() : lookupIn(records.back(), key); }

    Object archivedObject(uint64_t uid) const { return plist.object(plist.reference(objectsArray, uid)); }

    bool isAllowed(const QStringList& classes) const
    {
        if (!allowed)
            return true;
        for (const QString& name : classes)
            if (allowed->contains(name))
                return true;
        return false;
    }

    void setAllowed(std::optional<QSet<QString>> classNames)
    {
        allowed = std::move(classNames);
        ++allowedGeneration;
        stringsAllowed = isAllowed({ QStringLiteral("NSString") });
        numbersAllowed = isAllowed({ QStringLiteral("NSNumber") });
        dataAllowed = isAllowed({ QStringLiteral("NSData") });
    }

    bool checkAllowed(bool isAllowed, const char* implicitClass)
    {
        if (!isAllowed)
            fail(QStringLiteral("class %1 is not allowed here").arg(QLatin1String(implicitClass)));
        return isAllowed;
    }

    const ClassInfo* classInfo(uint64_t uid)
    {
        auto it = classInfos.find(uid);
        if (it == classInfos.end())
            it = classInfos.insert(uid, readClassInfo(uid));
        ClassInfo& info = *it;
        if (!info.valid)
            return nullptr;
        if (info.allowedGeneration != allowedGeneration) {
            info.allowed = isAllowed(info.classes);
            info.allowedGeneration = allowedGeneration;
        }
        return &info;
    }

    ClassInfo readClassInfo(uint64_t uid)
    {
        ClassInfo info;
        Record record { uid < uidCount ? archivedObject(uid) : Object() };
        if (record.dict.type != Type::Dictionary)
            return info;
        const Object name = lookupIn(record, QLatin1StringView("$classname"));
        const Object classes = lookupIn(record, QLatin1StringView("$classes"));
        if (!name.isString())
            return info;
        info.name = plist.stringValue(name);
        info.valid = !info.name.isEmpty();
        if (classes.type == Type::Array) {
            for (uint64_t i = 0; i < classes.count; ++i) {
                const Object item = plist.object(plist.reference(classes, i));
                if (!item.isString()) {
                    info.valid = false;
                    break;
                }
                info.classes.append(plist.stringValue(item));
            }
        } else if (classes.isValid()) {
            info.valid = false;
        }
        if (info.classes.isEmpty() || info.classes.first() != info.name)
            info.classes.prepend(info.name);
        // The class name first, then the fallbacks that the class record lists.
        for (const QString& candidate : std::as_const(info.classes)) {
            if (candidate == QLatin1String("NSObject"))
                continue;
            if (std::optional<Decoding> standard = standardDecoding(candidate)) {
                info.decoding = *standard;
                return info;
            }
            if (PLArchiveClassRegistry::Factory factory = PLArchiveClassRegistry::factory(candidate)) {
                info.decoding = Decoding::Program;
                info.factory = std::move(factory);
                return info;
            }
        }
        return info;
    }

    // --- references ---

    QVariant reference(uint64_t uid)
    {
        if (failed)
            return {};
        if (uid >= uidCount) {
            fail(QStringLiteral("reference %1 outside $objects").arg(uid));
            return {};
        }
        if (state[uid] == Read)
            return values[slot[uid]];
        if (state[uid] == Reading) {
            // Program objects are registered before their contents, so a cycle through them is allowed; the
            // reference back does not own the object, so that no archive can build objects owning each other.
            const QVariant& value = values[slot[uid]];
            if (value.metaType() == QMetaType::fromType<PLCodingPtr>())
                return QVariant::fromValue(PLCodingBackReference { value.value<PLCodingPtr>() });
            fail(QStringLiteral("reference loop at object %1").arg(uid));
            return {};
        }
        if (state[uid] == Released) {
            // Only possible when the counts were wrong; refuse rather than make the object twice.
            fail(QStringLiteral("object %1 referenced more often than the archive says").arg(uid));
            return {};
        }
        slot[uid] = values.add();
        QVariant value = decodeNode(uid);
        if (failed)
            return {};
        state[uid] = Read;
        values[slot[uid]] = value;
        if (releasesSingles && records.size() > 1 && uid < references.counts.size() && references.counts[uid] == 1)
            toRelease.push_back(uid);
        return value;
    }

    // Ends the innermost record: the objects that only it referred to are let go of.
    void popRecord()
    {
        const size_t mark = records.back().releaseMark;
        records.pop_back();
        for (size_t i = mark; i < toRelease.size(); ++i) {
            const uint64_t uid = toRelease[i];
            values.release(slot[uid]);
            state[uid] = Released;
        }
        toRelease.resize(mark);
    }

    QVariant decodeNode(uint64_t uid)
    {
        const Object node = archivedObject(uid);
        switch (node.type) {
        case Type::AsciiString:
        case Type::Utf16String:
            if (plist.stringEquals(node, QLatin1StringView("$null")))
                return {};
            if (!checkAllowed(stringsAllowed, "NSString"))
                return {};
            return plist.stringValue(node);
        case Type::Boolean:
            if (!checkAllowed(numbersAllowed, "NSNumber"))
                return {};
            return bool(node.count);
        case Type::Integer:
            if (!checkAllowed(numbersAllowed, "NSNumber"))
                return {};
            return qint64(plist.integerValue(node));
        case Type::Real:
            if (!checkAllowed(numbersAllowed, "NSNumber"))
                return {};
            return plist.realValue(node);
        case Type::Data:
            if (!checkAllowed(dataAllowed, "NSData"))
                return {};
            return plist.dataValue(node);
        case Type::Dictionary:
            return decodeRecord(uid, node);
        default:
            fail(QStringLiteral("object %1 is not an archived object").arg(uid));
            return {};
        }
    }

    QVariant decodeRecord(uint64_t uid, const Object& node)
    {
        // Writers put the class last (ours) or first; look from the end, then read the keys from the start.
        Record record { node, node.count ? node.count - 1 : 0 };
        const Object classRef = lookupIn(record, QLatin1StringView("$class"));
        record.hint = 0;
        if (classRef.type != Type::Uid) {
            fail(QStringLiteral("object %1 has no class").arg(uid));
            return {};
        }
        const ClassInfo* info = classInfo(plist.uidValue(classRef));
        if (!info) {
            fail(QStringLiteral("$class of object %1 is not a class record").arg(uid));
            return {};
        }
        if (!info->allowed) {
            fail(QStringLiteral("class %1 is not allowed here").arg(info->name));
            return {};
        }
        if (depth >= PLArchiveReader::maximumDepth) {
            fail(QStringLiteral("objects nested too deeply"));
            return {};
        }
        // The info lives in a hash that nested records may grow: take what is needed now.
        const Decoding decoding = info->decoding;
        PLCodingPtr object;
        if (decoding == Decoding::Program) {
            object = info->factory();
            if (!object) {
                fail(QStringLiteral("no object made for object %1").arg(uid));
                return {};
            }
        } else if (decoding == Decoding::Opaque) {
            object = std::make_shared<PLArchivedObject>(info->name, info->classes);
        }
        state[uid] = Reading;
        ++depth;
        record.releaseMark = toRelease.size();
        records.push_back(record);
        QVariant value = object ? decodeProgramObject(uid, std::move(object)) : decodeStandard(decoding);
        popRecord();
        --depth;
        return value;
    }

    QVariant decodeProgramObject(uint64_t uid, PLCodingPtr object)
    {
        values[slot[uid]] = QVariant::fromValue(object);
        const bool made = object->initWithCoder(*q);
        if (failed || !made)
            return {};
        return QVariant::fromValue(std::move(object));
    }

    // --- standard classes, decoded from the current record ---

    QVariant decodeStandard(Decoding decoding)
    {
        switch (decoding) {
        case Decoding::String:
            return decodeStringRecord();
        case Decoding::Data:
            return decodeDataRecord();
        case Decoding::Date:
            return decodeDate();
        case Decoding::Array:
            return QVariant(decodeElements());
        case Decoding::Set:
        case Decoding::MutableSet: {
            PLArchivedSet set;
            set.objects = decodeElements();
            set.isMutable = decoding == Decoding::MutableSet;
            return QVariant::fromValue(set);
        }
        case Decoding::Dictionary:
            return decodeMap();
        case Decoding::Null:
            return PLNull::variant();
        case Decoding::IndexSet:
            return decodeIndexSet();
        case Decoding::Color:
            return decodeColor();
        case Decoding::Font:
            return decodeFont();
        case Decoding::Program:
        case Decoding::Opaque:
            break;
        }
        return {};
    }

    QVariant decodeStringRecord()
    {
        const Object node = lookup(QLatin1StringView("NS.string"));
        if (node.isString())
            return plist.stringValue(node);
        if (node.type == Type::Uid) {
            QVariant value = reference(plist.uidValue(node));
            if (value.metaType().id() == QMetaType::QString)
                return value;
        }
        const Object bytes = lookup(QLatin1StringView("NS.bytes"));
        if (!node.isValid() && bytes.type == Type::Data)
            return QString::fromUtf8(plist.dataValue(bytes));
        fail(QStringLiteral("string record without text"));
        return {};
    }

    QVariant decodeDataRecord()
    {
        const Object node = lookup(QLatin1StringView("NS.data"));
        if (!node.isValid())
            return QByteArray();
        if (node.type == Type::Data)
            return plist.dataValue(node);
        if (node.type == Type::Uid) {
            QVariant value = reference(plist.uidValue(node));
            if (value.metaType().id() == QMetaType::QByteArray)
                return value;
            if (!value.isValid() && !failed)
                return QByteArray();
        }
        fail(QStringLiteral("data record with a wrong value"));
        return {};
    }

    QVariant decodeDate()
    {
        const Object node = lookup(QLatin1StringView("NS.time"));
        double seconds = 0;
        if (node.type == Type::Real)
            seconds = plist.realValue(node);
        else if (node.type == Type::Integer)
            seconds = double(plist.integerValue(node));
        else if (node.isValid()) {
            fail(QStringLiteral("date record with a wrong value"));
            return {};
        }
        const std::optional<QDateTime> date = dateFromArchivedTime(seconds);
        if (!date) {
            fail(QStringLiteral("date out of range"));
            return {};
        }
        return *date;
    }

    // The references of a record's `key` array, each decoded.
    QVariantList referencesIn(QLatin1StringView key)
    {
        QVariantList list;
        const Object node = lookup(key);
        if (!node.isValid())
            return list;
        if (node.type != Type::Array) {
            fail(QStringLiteral("%1 is not an array").arg(key));
            return list;
        }
        list.reserve(qsizetype(node.count));
        for (uint64_t i = 0; i < node.count && !failed; ++i) {
            const Object item = plist.object(plist.reference(node, i));
            if (item.type != Type::Uid) {
                fail(QStringLiteral("%1 holds a value that is not a reference").arg(key));
                break;
            }
            list.append(reference(plist.uidValue(item)));
        }
        return list;
    }

    QVariantList decodeElements()
    {
        QVariantList list = referencesIn(QLatin1StringView("NS.objects"));
        // A collection cannot hold nil: an element whose object declined to be made is left out.
        list.removeIf([](const QVariant& element) { return !element.isValid(); });
        return failed ? QVariantList() : list;
    }

    QVariant decodeMap()
    {
        const QVariantList keys = referencesIn(QLatin1StringView("NS.keys"));
        const QVariantList values = referencesIn(QLatin1StringView("NS.objects"));
        if (failed)
            return {};
        if (keys.size() != values.size()) {
            fail(QStringLiteral("dictionary with %1 keys and %2 values").arg(keys.size()).arg(values.size()));
            return {};
        }
        QVariantMap map;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const QVariant& key = keys.at(i);
            if (!key.isValid())
                continue;
            const int type = key.metaType().id();
            if (type != QMetaType::QString && type != QMetaType::LongLong && type != QMetaType::Double
                && type != QMetaType::Bool) {
                fail(QStringLiteral("dictionary key that is not a string"));
                return {};
            }
            if (values.at(i).isValid())
                map.insert(key.toString(), values.at(i));
        }
        return map;
    }

    QVariant decodeIndexSet()
    {
        const int64_t rangeCount = q->decodeInt64(QStringLiteral("NSRangeCount"));
        PLIndexSet set;
        if (rangeCount < 0) {
            fail(QStringLiteral("negative range count"));
            return {};
        }
        if (rangeCount == 1) {
            const int64_t location = q->decodeInt64(QStringLiteral("NSLocation"));
            const int64_t length = q->decodeInt64(QStringLiteral("NSLength"));
            if (location < 0 || length < 0) {
                fail(QStringLiteral("negative index range"));
                return {};
            }
            set.addRange(uint64_t(location), uint64_t(length));
        } else if (rangeCount > 1) {
            const QByteArray bytes = q->decodeBytes(QStringLiteral("NSRangeData"));
            // Each range takes at least two bytes, so the count cannot exceed what the data holds.
            if (rangeCount > bytes.size() / 2) {
                fail(QStringLiteral("range count larger than the range data"));
                return {};
            }
            qsizetype at = 0;
            for (int64_t i = 0; i < rangeCount; ++i) {
                uint64_t location = 0;
                uint64_t length = 0;
                if (!readVarint(bytes, at, location) || !readVarint(bytes, at, length)) {
                    fail(QStringLiteral("damaged range data"));
                    return {};
                }
                set.addRange(location, length);
            }
        }
        return failed ? QVariant() : QVariant::fromValue(set);
    }

    std::optional<QList<double>> componentsIn(const char* key)
    {
        const QByteArray text = q->decodeBytes(QString::fromLatin1(key));
        std::optional<QList<double>> components = parseComponents(text);
        if (!components)
            fail(QStringLiteral("damaged colour components"));
        return components;
    }

    QVariant decodeColor()
    {
        const int64_t space = q->decodeInt64(QStringLiteral("NSColorSpace"));
        if (failed)
            return {};
        PLArchivedColor color;
        if (space == PLArchivedColor::Catalog) {
            const QString catalog = q->decodeString(QStringLiteral("NSCatalogName"));
            const QString colorName = q->decodeString(QStringLiteral("NSColorName"));
            const QVariant fallback = q->decodeObject(QStringLiteral("NSColor"));
            if (fallback.isValid() && fallback.metaType() != QMetaType::fromType<PLArchivedColor>()) {
                fail(QStringLiteral("catalogue colour with a fallback that is not a colour"));
                return {};
            }
            color = PLArchivedColor::catalog(catalog, colorName, fallback.value<PLArchivedColor>());
        } else {
            const char* key = nullptr;
            switch (space) {
            case PLArchivedColor::CalibratedRGB:
            case PLArchivedColor::DeviceRGB:
                key = "NSRGB";
                break;
            case PLArchivedColor::CalibratedWhite:
            case PLArchivedColor::DeviceWhite:
                key = "NSWhite";
                break;
            case PLArchivedColor::DeviceCMYK:
                key = "NSCYMK";
                break;
            case PLArchivedColor::ComponentBased:
                // Colours of generic spaces may carry only the RGB or white form besides their space.
                key = q->containsValueForKey(QStringLiteral("NSComponents")) ? "NSComponents"
                    : q->containsValueForKey(QStringLiteral("NSRGB"))        ? "NSRGB"
                                                                             : "NSWhite";
                break;
            default:
                break;
            }
            color.setSpace(int(std::clamp<int64_t>(space, 0, 1000)));
            if (key) {
                std::optional<QList<double>> components = componentsIn(key);
                if (!components)
                    return {};
                // The alpha is left out of opaque colours; keep it explicit in memory.
                const bool rgb = space == PLArchivedColor::CalibratedRGB || space == PLArchivedColor::DeviceRGB;
                const bool gray = space == PLArchivedColor::CalibratedWhite || space == PLArchivedColor::DeviceWhite;
                if ((rgb && components->size() == 3) || (gray && components->size() == 1))
                    components->append(1.0);
                color.setComponents(*components);
            }
        }
        return failed ? QVariant() : QVariant::fromValue(color);
    }

    QVariant decodeFont()
    {
        PLArchivedFont font;
        font.name = q->decodeString(QStringLiteral("NSName"));
        font.size = q->decodeDouble(QStringLiteral("NSSize"));
        font.flags = q->decodeInt64(QStringLiteral("NSfFlags"));
        return failed ? QVariant() : QVariant::fromValue(font);
    }

    // --- records compared without decoding them ---

    // The class of a record (uid < uidCount), when it is one that may be decoded here.
    const ClassInfo* recordClass(Record& record)
    {
        record.hint = record.dict.count ? record.dict.count - 1 : 0;
        const Object classRef = lookupIn(record, QLatin1StringView("$class"));
        record.hint = 0;
        if (classRef.type != Type::Uid)
            return nullptr;
        const ClassInfo* info = classInfo(plist.uidValue(classRef));
        return info && info->allowed ? info : nullptr;
    }

    // Whether `uid` is an array object with no elements, as decoding it would answer.
    bool isEmptyArray(uint64_t uid)
    {
        if (uid >= uidCount)
            return false;
        if (state[uid] == Read) {
            const QVariant& value = values[slot[uid]];
            return value.metaType().id() == QMetaType::QVariantList && value.toList().isEmpty();
        }
        Record record { archivedObject(uid) };
        if (state[uid] != Unread || record.dict.type != Type::Dictionary)
            return false;
        const ClassInfo* info = recordClass(record);
        if (!info || info->decoding != Decoding::Array)
            return false;
        const Object elements = lookupIn(record, QLatin1StringView("NS.objects"));
        return elements.type == Type::Array && elements.count == 0;
    }

    bool holdsField(const Object& value, const PLArchivedRecordPattern::Field& field, int64_t index)
    {
        using Kind = PLArchivedRecordPattern::Kind;
        switch (field.kind) {
        case Kind::Owner:
            return true;
        case Kind::Integer:
            return value.type == Type::Integer && plist.integerValue(value) == field.integer;
        case Kind::Real:
            return value.type == Type::Real
                && std::bit_cast<uint64_t>(plist.realValue(value)) == std::bit_cast<uint64_t>(field.real);
        case Kind::Index:
        case Kind::Nil:
        case Kind::EmptyArray:
            break;
        }
        if (value.type != Type::Uid)
            return false;
        const uint64_t uid = plist.uidValue(value);
        if (uid >= uidCount || state[uid] == Reading || state[uid] == Released)
            return false;
        if (field.kind == Kind::EmptyArray)
            return isEmptyArray(uid);
        const Object object = archivedObject(uid);
        if (field.kind == Kind::Nil)
            return object.isString() && plist.stringEquals(object, QLatin1StringView("$null"));
        return numbersAllowed && object.type == Type::Integer && plist.integerValue(object) == index;
    }

    bool holdsRecordCopies(QStringView key, const PLArchivedRecordPattern& pattern, int64_t count)
    {
        // The decoding this stands in for nests two levels: the array and its records.
        if (!active() || count <= 0 || pattern.classes.isEmpty() || depth + 2 > PLArchiveReader::maximumDepth)
            return false;
        Record array;
        const ClassInfo* arrayClass = unreadRecord(lookup(key), array);
        if (!arrayClass || arrayClass->decoding != Decoding::Array)
            return false;
        const Object elements = lookupIn(array, QLatin1StringView("NS.objects"));
        if (elements.type != Type::Array || elements.count != uint64_t(count))
            return false;
        // The last record found to hold the pattern, of this array or of one before: one writer writes the
        // records of every owner alike, with the same key objects and mostly the same value objects.
        CheckedRecord& checked = checkedRecords[&pattern];
        for (int64_t index = 0; index < count; ++index) {
            Record record;
            if (!unreadDictionary(plist.object(plist.reference(elements, uint64_t(index))), record))
                return false;
            // The same key objects in the same order put $class where it was; the same class object there is
            // the same class, allowed as before while the allowed classes stayed.
            const bool known = sameKeys(record.dict, checked.keys) && checked.allowedGeneration == allowedGeneration
                && plist.reference(record.dict, record.dict.count + checked.classAt)
                    == plist.reference(checked.keys, checked.keys.count + checked.classAt);
            if (!known) {
                checked.keys = Object();
                if (!checkRecordKeys(record, pattern, checked))
                    return false;
            }
            for (qsizetype f = 0; f < pattern.fields.size(); ++f) {
                const uint64_t at = checked.positions[size_t(f)];
                if (at == CheckedRecord::absent)
                    continue;
                // The very value object of a record checked before holds what the pattern says.
                const uint64_t value = plist.reference(record.dict, record.dict.count + at);
                if (known && value == plist.reference(checked.keys, checked.keys.count + at)
                    && pattern.fields[f].kind != PLArchivedRecordPattern::Kind::Index)
                    continue;
                if (!holdsField(plist.object(value), pattern.fields[f], index))
                    return false;
            }
            checked.keys = record.dict;
        }
        return true;
    }

    // A record that held a pattern: its dictionary, where its $class and each field of the pattern lie, and
    // the allowed classes it was checked under.
    struct CheckedRecord
    {
        static constexpr uint64_t absent = UINT64_MAX;
        Object keys;
        uint64_t classAt = 0;
        std::vector<uint64_t> positions;
        int allowedGeneration = -1;
    };
    // By the pattern's address: a caller keeps one pattern for as long as it reads.
    std::unordered_map<const PLArchivedRecordPattern*, CheckedRecord> checkedRecords;

    // Whether the record is of the pattern's class and has the pattern's keys and no other; `checked` takes
    // where they lie.
    bool checkRecordKeys(Record& record, const PLArchivedRecordPattern& pattern, CheckedRecord& checked)
    {
        const ClassInfo* info = recordClass(record);
        if (!info || info->decoding != Decoding::Program || info->name != pattern.classes.first())
            return false;
        record.hint = record.dict.count ? record.dict.count - 1 : 0;
        lookupIn(record, QLatin1StringView("$class"));
        checked.classAt = record.hint - 1;
        checked.allowedGeneration = allowedGeneration;
        checked.positions.assign(size_t(pattern.fields.size()), CheckedRecord::absent);
        uint64_t keys = 1; // $class
        for (qsizetype f = 0; f < pattern.fields.size(); ++f) {
            const PLArchivedRecordPattern::Field& field = pattern.fields[f];
            if (lookupIn(record, QStringView(field.key)).isValid()) {
                checked.positions[size_t(f)] = record.hint - 1;
                ++keys;
            } else if (field.kind != PLArchivedRecordPattern::Kind::Owner) {
                return false;
            }
        }
        // A key the pattern does not name is something else.
        return record.dict.count == keys;
    }

    // The record that `reference` (a UID) refers to, when no decoding has reached it yet, and its class.
    const ClassInfo* unreadRecord(const Object& reference, Record& record)
    {
        return unreadDictionary(reference, record) ? recordClass(record) : nullptr;
    }

    // Whether `reference` (a UID) refers to a dictionary that no decoding has reached yet, which `record` takes.
    bool unreadDictionary(const Object& reference, Record& record)
    {
        if (reference.type != Type::Uid)
            return false;
        const uint64_t uid = plist.uidValue(reference);
        if (uid >= uidCount || state[uid] != Unread)
            return false;
        record = Record { archivedObject(uid) };
        return record.dict.type == Type::Dictionary;
    }

    // Whether two dictionaries have the same key objects in the same order.
    bool sameKeys(const Object& dict, const Object& other) const
    {
        if (!other.isValid() || dict.count != other.count)
            return false;
        for (uint64_t i = 0; i < dict.count; ++i) {
            if (plist.reference(dict, i) != plist.reference(other, i))
                return false;
        }
        return true;
    }

    // --- fields of opaque records ---

    PLArchivedField field(const Object& node)
    {
        PLArchivedField result;
        switch (node.type) {
        case Type::Uid:
            result.kind = PLArchivedField::Kind::Reference;
            result.value = reference(plist.uidValue(node));
            break;
        case Type::Array:
            result.kind = PLArchivedField::Kind::Array;
            result.items.reserve(qsizetype(node.count));
            for (uint64_t i = 0; i < node.count && !failed; ++i)
                result.items.append(field(plist.object(plist.reference(node, i))));
            break;
        case Type::Dictionary:
            result.kind = PLArchivedField::Kind::Dictionary;
            result.keys.reserve(qsizetype(node.count));
            result.items.reserve(qsizetype(node.count));
            for (uint64_t i = 0; i < node.count && !failed; ++i) {
                result.keys.append(plist.stringValue(plist.object(plist.reference(node, i))));
                result.items.append(field(plist.object(plist.reference(node, node.count + i))));
            }
            break;
        case Type::Boolean:
            result.value = bool(node.count);
            break;
        case Type::Integer:
            result.value = qint64(plist.integerValue(node));
            break;
        case Type::Real:
            result.value = plist.realValue(node);
            break;
        case Type::AsciiString:
        case Type::Utf16String:
            result.value = plist.stringValue(node);
            break;
        case Type::Data:
            result.value = plist.dataValue(node);
            break;
        default:
            fail(QStringLiteral("value of a kind an archive does not hold"));
            break;
        }
        return result;
    }
};

PLArchiveReader::PLArchiveReader(const QByteArray& data)
    : d(std::make_unique<Private>())
{
    d->q = this;
    d->open(data);
}

PLArchiveReader::~PLArchiveReader() = default;

bool PLArchiveReader::isValid() const
{
    return !d->failed;
}

const PLError& PLArchiveReader::error() const
{
    return d->error;
}

void PLArchiveReader::failWithError(const PLError& error)
{
    if (d->failed)
        return;
    d->failed = true;
    d->error = error;
}

void PLArchiveReader::failWithReason(const QString& reason)
{
    d->fail(reason);
}

void PLArchiveReader::failWrongType(const QString& key)
{
    d->fail(QStringLiteral("wrong type of value under key %1").arg(key));
}

void PLArchiveReader::setAllowedClasses(const QStringList& classNames)
{
    d->setAllowed(QSet<QString>(classNames.begin(), classNames.end()));
}

void PLArchiveReader::clearAllowedClasses()
{
    d->setAllowed(std::nullopt);
}

bool PLArchiveReader::requiresSecureCoding() const
{
    return d->allowed.has_value();
}

bool PLArchiveReader::containsValueForKey(const QString& key) const
{
    return d->active() && d->lookup(key).isValid();
}

QStringList PLArchiveReader::allKeys() const
{
    QStringList keys;
    if (!d->active())
        return keys;
    const Object& dict = d->records.back().dict;
    keys.reserve(qsizetype(dict.count));
    for (uint64_t i = 0; i < dict.count; ++i) {
        const Object key = d->plist.object(d->plist.reference(dict, i));
        if (!d->plist.stringEquals(key, QLatin1StringView("$class")))
            keys.append(d->plist.stringValue(key));
    }
    return keys;
}

bool PLArchiveReader::decodeBool(const QString& key)
{
    const Object node = d->active() ? d->lookup(key) : Object();
    switch (node.type) {
    case Type::Invalid:
        return false;
    case Type::Boolean:
        return node.count != 0;
    case Type::Integer:
        return d->plist.integerValue(node) != 0;
    case Type::Real:
        return d->plist.realValue(node) != 0.0;
    default:
        failWrongType(key);
        return false;
    }
}

int64_t PLArchiveReader::decodeInt64(const QString& key)
{
    const Object node = d->active() ? d->lookup(key) : Object();
    switch (node.type) {
    case Type::Invalid:
        return 0;
    case Type::Integer:
        return d->plist.integerValue(node);
    case Type::Boolean:
        return node.count ? 1 : 0;
    case Type::Real: {
        const double v = d->plist.realValue(node);
        // Converting an out-of-range real is undefined; such a value is damage.
        if (!std::isfinite(v) || v >= 9.2233720368547758e18 || v < -9.2233720368547758e18) {
            d->fail(QStringLiteral("value under key %1 does not fit an integer").arg(key));
            return 0;
        }
        return int64_t(v);
    }
    default:
        failWrongType(key);
        return 0;
    }
}

int32_t PLArchiveReader::decodeInt32(const QString& key)
{
    const int64_t value = decodeInt64(key);
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        d->fail(QStringLiteral("value under key %1 too large for a 32-bit integer").arg(key));
        return 0;
    }
    return int32_t(value);
}

double PLArchiveReader::decodeDouble(const QString& key)
{
    const Object node = d->active() ? d->lookup(key) : Object();
    switch (node.type) {
    case Type::Invalid:
        return 0.0;
    case Type::Real:
        return d->plist.realValue(node);
    case Type::Integer:
        return double(d->plist.integerValue(node));
    case Type::Boolean:
        return node.count ? 1.0 : 0.0;
    default:
        failWrongType(key);
        return 0.0;
    }
}

float PLArchiveReader::decodeFloat(const QString& key)
{
    return float(decodeDouble(key));
}

QVariant PLArchiveReader::decodeObject(const QString& key)
{
    const Object node = d->active() ? d->lookup(key) : Object();
    if (!node.isValid())
        return {};
    if (node.type != Type::Uid) {
        failWrongType(key);
        return {};
    }
    return d->reference(d->plist.uidValue(node));
}

bool PLArchiveReader::holdsRecordCopies(const QString& key, const PLArchivedRecordPattern& pattern, int64_t count)
{
    return d->holdsRecordCopies(key, pattern, count);
}

QString PLArchiveReader::decodeString(const QString& key)
{
    const QVariant value = decodeObject(key);
    if (!value.isValid())
        return {};
    if (value.metaType().id() != QMetaType::QString) {
        failWrongType(key);
        return {};
    }
    return value.toString();
}

QVariantList PLArchiveReader::decodeArray(const QString& key)
{
    const QVariant value = decodeObject(key);
    if (!value.isValid())
        return {};
    if (value.metaType().id() != QMetaType::QVariantList) {
        failWrongType(key);
        return {};
    }
    return value.toList();
}

QVariantMap PLArchiveReader::decodeDictionary(const QString& key)
{
    const QVariant value = decodeObject(key);
    if (!value.isValid())
        return {};
    if (value.metaType().id() != QMetaType::QVariantMap) {
        failWrongType(key);
        return {};
    }
    return value.toMap();
}

QByteArray PLArchiveReader::decodeBytes(const QString& key)
{
    const Object node = d->active() ? d->lookup(key) : Object();
    if (!node.isValid())
        return {};
    if (node.type != Type::Data) {
        failWrongType(key);
        return {};
    }
    return d->plist.dataValue(node);
}

PLArchivedField PLArchiveReader::decodeField(const QString& key)
{
    const Object node = d->active() ? d->lookup(key) : Object();
    if (!node.isValid())
        return {};
    return d->field(node);
}

void PLArchiveReader::finishDecoding()
{
    d->finished = true;
}

QVariant PLArchiveReader::unarchivedObject(const QByteArray& data, PLError* error, const QStringList* allowedClasses)
{
    PLArchiveReader reader(data);
    if (allowedClasses)
        reader.setAllowedClasses(*allowedClasses);
    const bool hasRoot = reader.containsValueForKey(QStringLiteral("root"));
    QVariant root = reader.decodeRootObject();
    reader.finishDecoding();
    if (!reader.isValid()) {
        setError(error, reader.error());
        return {};
    }
    if (!hasRoot)
        setError(
            error, PLError::plenko(PLCoderValueNotFoundError, QStringLiteral("The archive holds no root object.")));
    return root;
}
