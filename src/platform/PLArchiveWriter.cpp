#include "platform/PLArchiveWriter.h"

#include "platform/PLArchivedColor.h"
#include "platform/PLArchivedDate.h"
#include "platform/PLArchivedFont.h"
#include "platform/PLArchivedObject.h"
#include "platform/PLArchivedRecordPattern.h"
#include "platform/PLArchivedSet.h"
#include "platform/PLBinaryPlistWriter.h"
#include "platform/PLChunkedTable.h"
#include "platform/PLIndexSet.h"
#include "platform/PLLog.h"
#include "platform/PLNull.h"
#include "platform/PLReusableMemory.h"
#include "platform/PLSlicedRun.h"
#include "platform/PLVarint.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <new>
#include <sys/mman.h>
#include <utility>
#include <vector>

namespace {

const QString nullMarker = QStringLiteral("$null");

QByteArray formatComponents(const QList<double>& components)
{
    // The system stores colour components as text with a trailing NUL.
    QByteArray text;
    for (qsizetype i = 0; i < components.size(); ++i) {
        if (i)
            text += ' ';
        text += QByteArray::number(components.at(i), 'g', 17);
    }
    text += '\0';
    return text;
}

// The UIDs of the program objects written, by address: open addressing, one memory access per look-up.
// A full table grows into one twice its size a few slots per look-up, and the larger table is new memory
// whose pages are first touched as entries reach them: a table of a million objects neither copies itself
// nor takes tens of megabytes of new pages at once, which would pause a snapshot made in slices.
class ObjectUids
{
public:
    ObjectUids() = default;
    ~ObjectUids() { release(); }
    ObjectUids(const ObjectUids&) = delete;
    ObjectUids& operator=(const ObjectUids&) = delete;

    /// Forgets every object and lets go of the tables.
    void release()
    {
        m_slots = Table();
        m_old = Table();
        m_count = 0;
        m_moved = 0;
    }

    /// The UID of `object`, 0 (the UID of "$null", never an object's) for an object not written yet; the
    /// reference stays valid until the next object is added.
    uint64_t& operator[](const PLCoding* object)
    {
        if (m_old.size())
            move(stepSize);
        if ((m_count + 1) * 2 > m_slots.size())
            grow();
        Slot& slot = m_slots[find(m_slots, object)];
        if (!slot.object) {
            slot.object = object;
            // An object of the smaller table not moved yet comes over with its UID.
            const Slot* earlier = m_old.size() ? &m_old[find(m_old, object)] : nullptr;
            if (earlier && earlier->object) {
                slot.uid = earlier->uid;
            } else {
                slot.uid = 0;
                ++m_count;
            }
        }
        return slot.uid;
    }
    uint64_t value(const PLCoding* object) const
    {
        if (!m_slots.size())
            return 0;
        const Slot& slot = m_slots[find(m_slots, object)];
        if (slot.object || !m_old.size())
            return slot.uid;
        return m_old[find(m_old, object)].uid;
    }

private:
    struct Slot
    {
        const PLCoding* object = nullptr;
        uint64_t uid = 0;
    };
    // Slots in zeroed memory of the system, touched page by page as they are used (an empty slot is zeros).
    class Table
    {
    public:
        Table() = default;
        explicit Table(size_t size)
        {
            void* memory
                = mmap(nullptr, size * sizeof(Slot), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (memory == MAP_FAILED)
                throw std::bad_alloc();
            m_slots = static_cast<Slot*>(memory);
            m_size = size;
        }
        ~Table()
        {
            if (m_slots)
                munmap(m_slots, m_size * sizeof(Slot));
        }
        Table(Table&& other) noexcept
            : m_slots(std::exchange(other.m_slots, nullptr))
            , m_size(std::exchange(other.m_size, 0))
        { }
        Table& operator=(Table&& other) noexcept
        {
            std::swap(m_slots, other.m_slots);
            std::swap(m_size, other.m_size);
            return *this;
        }
        size_t size() const { return m_size; }
        Slot& operator[](size_t i) { return m_slots[i]; }
        const Slot& operator[](size_t i) const { return m_slots[i]; }

    private:
        Slot* m_slots = nullptr;
        size_t m_size = 0;
    };

    // Slots of the smaller table moved per look-up: it is empty long before the larger one fills.
    static constexpr size_t stepSize = 16;

    static size_t find(const Table& table, const PLCoding* object)
    {
        const size_t mask = table.size() - 1;
        size_t i = size_t((uint64_t(reinterpret_cast<uintptr_t>(object)) * 0x9E3779B97F4A7C15ULL) >> 20) & mask;
        while (table[i].object && table[i].object != object)
            i = (i + 1) & mask;
        return i;
    }
    // Moves up to `count` slots of the smaller table; an object already in the larger one keeps its place.
    void move(size_t count)
    {
        for (const size_t end = std::min(m_old.size(), m_moved + count); m_moved < end; ++m_moved) {
            const Slot& slot = m_old[m_moved];
            if (!slot.object)
                continue;
            Slot& target = m_slots[find(m_slots, slot.object)];
            if (!target.object)
                target = slot;
        }
        if (m_moved == m_old.size()) {
            m_old = Table();
            m_moved = 0;
        }
    }
    void grow()
    {
        if (m_old.size())
            move(m_old.size());
        m_old = std::exchange(m_slots, Table(std::max<size_t>(1024, m_slots.size() * 2)));
        m_moved = 0;
        if (!m_count)
            m_old = Table();
    }

    Table m_slots;
    Table m_old; // the table being moved into m_slots, from slot m_moved on
    size_t m_count = 0;
    size_t m_moved = 0;
};

} // namespace

struct PLArchiveWriter::Private
{
    using Ref = PLBinaryPlistWriter::Ref;
    /// The objects written between two calls of the pause point: a few microseconds of work.
    static constexpr uint32_t PauseInterval = 64;

    // A reference written before it is known whether its object will be in the archive.
    struct Conditional
    {
        PLBinaryPlistWriter::UidSlot slot;
        PLCodingPtr object;
    };

    PLBinaryPlistWriter plist;
    PLChunkedTable<Ref> objects; // index is the UID; a slot is filled when its object is complete
    ObjectUids uidByObject;
    // Keeps addresses unique until the archive is finished; in small pieces, so that it never moves a million
    // objects' pointers at once.
    std::deque<PLCodingPtr> retained;
    QHash<QString, uint64_t> classUids;
    // The class chain written last: objects of one class mostly come in runs.
    QStringList lastHierarchy;
    uint64_t lastClassUid = 0;
    uint64_t nullTextUid = 0;
    // Empty immutable arrays and dictionaries are written once and shared, as the system's own empty
    // singletons are; a project holds tens of thousands of them.
    uint64_t emptyArrayUid = 0;
    uint64_t emptyDictionaryUid = 0;
    std::vector<Conditional> conditionals;
    uint32_t recordsSincePause = 0;
    bool finished = false;
    QByteArray data;

    Private()
    {
        objects.push_back(plist.string(nullMarker));
        plist.beginDictionary(); // $top, the innermost container while no object is being written
    }

    Ref key(const QString& key) { return plist.string(key); }

    void set(const QString& key, Ref value)
    {
        if (!finished)
            plist.set(plist.string(key), value);
    }

    ~Private() = default;
    Private(const Private&) = delete;
    Private& operator=(const Private&) = delete;

    uint64_t reserve()
    {
        objects.push_back(0);
        return objects.size() - 1;
    }

    uint64_t appendObject(Ref value)
    {
        objects.push_back(value);
        return objects.size() - 1;
    }

    // Closes $top, settles the conditional references and answers the root of the list.
    Ref finishList();
    // The tables of the objects written go back for the next writer; encoding is over.
    void releaseTables();

    uint64_t classUid(const QStringList& hierarchy)
    {
        if (!classUids.isEmpty() && hierarchy == lastHierarchy)
            return lastClassUid;
        const QString name = hierarchy.join(QLatin1Char('\n'));
        auto it = classUids.constFind(name);
        uint64_t uid = 0;
        if (it != classUids.constEnd()) {
            uid = *it;
        } else {
            plist.beginArray();
            for (const QString& className : hierarchy)
                plist.append(plist.string(className));
            const Ref classes = plist.end();
            plist.beginDictionary();
            plist.insert(key(QStringLiteral("$classname")), plist.string(hierarchy.value(0)));
            plist.insert(key(QStringLiteral("$classes")), classes);
            uid = appendObject(plist.end());
            classUids.insert(name, uid);
        }
        lastHierarchy = hierarchy;
        lastClassUid = uid;
        return uid;
    }

    // An archive made in slices (a recovery copy) gives the thread back between two objects now and then.
    void pauseNowAndThen()
    {
        if (++recordsSincePause >= PauseInterval) {
            recordsSincePause = 0;
            PLSlicedRun::pauseIfSliced();
        }
    }

    // Starts the record of an object; its keys go into it until closeRecord.
    void openRecord() { plist.beginDictionary(); }

    uint64_t closeRecord(uint64_t uid, const QStringList& hierarchy)
    {
        // The class record is written while this record is still the innermost open one; it nests cleanly.
        const Ref classRef = plist.uid(classUid(hierarchy));
        plist.set(key(QStringLiteral("$class")), classRef);
        objects[uid] = plist.end();
        pauseNowAndThen();
        return uid;
    }

    uint64_t encodeString(const QString& string)
    {
        if (string == nullMarker) {
            // A plain "$null" would read back as nil; a mutable string record keeps the text.
            if (!nullTextUid) {
                nullTextUid = reserve();
                openRecord();
                plist.insert(key(QStringLiteral("NS.string")), plist.string(string));
                closeRecord(nullTextUid,
                    { QStringLiteral("NSMutableString"), QStringLiteral("NSString"), QStringLiteral("NSObject") });
            }
            return nullTextUid;
        }
        uint32_t* uid = nullptr;
        const Ref ref = plist.string(string, &uid);
        if (!*uid)
            *uid = uint32_t(appendObject(ref));
        return *uid;
    }

    uint64_t encodeCoding(const PLCodingPtr& object, PLArchiveWriter& writer)
    {
        // One probe of the map: a new entry reads 0, which is never an object's UID ("$null" has it).
        uint64_t& known = uidByObject[object.get()];
        if (known)
            return known;
        // Registered before its contents, so that references back to it (cycles) find it.
        const uint64_t uid = known = reserve();
        retained.push_back(object);
        openRecord();
        object->encodeWithCoder(writer);
        return closeRecord(uid, object->archiveClassHierarchy());
    }

    // An array of references, made after its elements (which may open records of their own).
    template <class Uids> Ref uidArray(const Uids& uids)
    {
        plist.beginArray();
        for (uint64_t uid : uids)
            plist.append(plist.uid(uid));
        return plist.end();
    }

    uint64_t encodeList(const QVariantList& list, const QStringList& hierarchy, PLArchiveWriter& writer)
    {
        const bool sharedEmpty
            = list.isEmpty() && hierarchy.size() == 2 && hierarchy.first() == QLatin1String("NSArray");
        if (sharedEmpty && emptyArrayUid)
            return emptyArrayUid;
        const uint64_t uid = reserve();
        if (sharedEmpty)
            emptyArrayUid = uid;
        PLReusableVector<uint64_t> elements = PLReusableVectors<uint64_t>::takeEmpty(size_t(list.size()));
        for (const QVariant& element : list) {
            elements.push_back(encodeValue(element, writer));
            // A list of many strings or numbers makes no record of its own between them.
            pauseNowAndThen();
        }
        const Ref array = uidArray(elements);
        PLReusableVectors<uint64_t>::giveBack(std::move(elements));
        openRecord();
        plist.insert(key(QStringLiteral("NS.objects")), array);
        return closeRecord(uid, hierarchy);
    }

    uint64_t encodeMap(const QVariantMap& map, PLArchiveWriter& writer)
    {
        if (map.isEmpty() && emptyDictionaryUid)
            return emptyDictionaryUid;
        const uint64_t uid = reserve();
        if (map.isEmpty())
            emptyDictionaryUid = uid;
        std::vector<uint64_t> keys;
        std::vector<uint64_t> values;
        keys.reserve(size_t(map.size()));
        values.reserve(size_t(map.size()));
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            keys.push_back(encodeString(it.key()));
            values.push_back(encodeValue(it.value(), writer));
        }
        const Ref keyArray = uidArray(keys);
        const Ref valueArray = uidArray(values);
        openRecord();
        plist.insert(key(QStringLiteral("NS.keys")), keyArray);
        plist.insert(key(QStringLiteral("NS.objects")), valueArray);
        return closeRecord(uid, { QStringLiteral("NSDictionary"), QStringLiteral("NSObject") });
    }

    uint64_t encodeDate(const QDateTime& date)
    {
        const uint64_t uid = reserve();
        openRecord();
        plist.insert(key(QStringLiteral("NS.time")), plist.real(archivedTimeFromDate(date)));
        return closeRecord(uid, { QStringLiteral("NSDate"), QStringLiteral("NSObject") });
    }

    uint64_t encodeIndexSet(const PLIndexSet& set)
    {
        const uint64_t uid = reserve();
        openRecord();
        const auto& ranges = set.ranges();
        plist.insert(key(QStringLiteral("NSRangeCount")), plist.integer(ranges.size()));
        if (ranges.size() == 1) {
            plist.insert(key(QStringLiteral("NSLocation")), plist.integer(int64_t(ranges.first().location)));
            plist.insert(key(QStringLiteral("NSLength")), plist.integer(int64_t(ranges.first().length)));
        } else if (ranges.size() > 1) {
            QByteArray bytes;
            for (const auto& range : ranges) {
                appendVarint(bytes, range.location);
                appendVarint(bytes, range.length);
            }
            plist.insert(key(QStringLiteral("NSRangeData")), plist.data(bytes));
        }
        return closeRecord(uid, { QStringLiteral("NSIndexSet"), QStringLiteral("NSObject") });
    }

    uint64_t encodeColor(const PLArchivedColor& color)
    {
        const uint64_t uid = reserve();
        uint64_t fallbackUid = 0;
        uint64_t catalogUid = 0;
        uint64_t nameUid = 0;
        if (color.space() == PLArchivedColor::Catalog) {
            catalogUid = encodeString(color.catalogName());
            nameUid = encodeString(color.colorName());
            if (color.fallback())
                fallbackUid = encodeColor(*color.fallback());
        }
        openRecord();
        plist.insert(key(QStringLiteral("NSColorSpace")), plist.integer(color.space()));
        QList<double> components = color.components();
        auto put = [&](const QString& name) { plist.insert(key(name), plist.data(formatComponents(components))); };
        switch (color.space()) {
        case PLArchivedColor::CalibratedRGB:
        case PLArchivedColor::DeviceRGB:
            // Opaque colours leave the alpha out, as the system does.
            if (components.size() == 4 && components.last() == 1.0)
                components.removeLast();
            put(QStringLiteral("NSRGB"));
            break;
        case PLArchivedColor::CalibratedWhite:
        case PLArchivedColor::DeviceWhite:
            if (components.size() == 2 && components.last() == 1.0)
                components.removeLast();
            put(QStringLiteral("NSWhite"));
            break;
        case PLArchivedColor::DeviceCMYK:
            put(QStringLiteral("NSCYMK"));
            break;
        case PLArchivedColor::Catalog:
            plist.insert(key(QStringLiteral("NSCatalogName")), plist.uid(catalogUid));
            plist.insert(key(QStringLiteral("NSColorName")), plist.uid(nameUid));
            if (fallbackUid)
                plist.insert(key(QStringLiteral("NSColor")), plist.uid(fallbackUid));
            break;
        case PLArchivedColor::ComponentBased:
            put(QStringLiteral("NSComponents"));
            break;
        default:
            break;
        }
        return closeRecord(uid, { QStringLiteral("NSColor"), QStringLiteral("NSObject") });
    }

    uint64_t encodeFont(const PLArchivedFont& font)
    {
        const uint64_t uid = reserve();
        const uint64_t nameUid = encodeString(font.name);
        openRecord();
        plist.insert(key(QStringLiteral("NSName")), plist.uid(nameUid));
        plist.insert(key(QStringLiteral("NSSize")), plist.real(font.size));
        plist.insert(key(QStringLiteral("NSfFlags")), plist.integer(font.flags));
        return closeRecord(uid, { QStringLiteral("NSFont"), QStringLiteral("NSObject") });
    }

    uint64_t encodeRecordOnly(const QStringList& hierarchy)
    {
        const uint64_t uid = reserve();
        openRecord();
        return closeRecord(uid, hierarchy);
    }

    uint64_t encodeValue(const QVariant& value, PLArchiveWriter& writer)
    {
        if (!value.isValid())
            return 0;
        const QMetaType type = value.metaType();
        if (type == QMetaType::fromType<PLCodingPtr>()) {
            const PLCodingPtr object = value.value<PLCodingPtr>();
            return object ? encodeCoding(object, writer) : 0;
        }
        if (type == QMetaType::fromType<PLCodingBackReference>()) {
            // Written while the object lives (it then has its record, or gets one); nil once it died.
            const PLCodingPtr object = value.value<PLCodingBackReference>().object.lock();
            return object ? encodeCoding(object, writer) : 0;
        }
        switch (type.id()) {
        case QMetaType::QString:
            return encodeString(value.toString());
        case QMetaType::Bool:
            return appendObject(plist.boolean(value.toBool()));
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::UShort:
        case QMetaType::UChar:
            return appendObject(plist.integer(value.toLongLong()));
        case QMetaType::Double:
        case QMetaType::Float:
            return appendObject(plist.real(value.toDouble()));
        case QMetaType::QByteArray:
            return appendObject(plist.data(value.toByteArray()));
        case QMetaType::QDateTime: {
            const QDateTime date = value.toDateTime();
            return date.isValid() ? encodeDate(date) : 0;
        }
        case QMetaType::QVariantList:
        case QMetaType::QStringList:
            return encodeList(value.toList(), { QStringLiteral("NSArray"), QStringLiteral("NSObject") }, writer);
        case QMetaType::QVariantMap:
            return encodeMap(value.toMap(), writer);
        case QMetaType::QVariantHash: {
            const QVariantHash hash = value.toHash();
            QVariantMap map;
            for (auto it = hash.constBegin(); it != hash.constEnd(); ++it)
                map.insert(it.key(), it.value());
            return encodeMap(map, writer);
        }
        case QMetaType::QColor:
            return encodeColor(PLArchivedColor::fromColor(value.value<QColor>()));
        case QMetaType::QFont:
            return encodeFont(PLArchivedFont::fromFont(value.value<QFont>()));
        default:
            break;
        }
        if (type == QMetaType::fromType<PLNull>())
            return encodeRecordOnly({ QStringLiteral("NSNull"), QStringLiteral("NSObject") });
        if (type == QMetaType::fromType<PLArchivedSet>()) {
            const auto set = value.value<PLArchivedSet>();
            const QStringList hierarchy = set.isMutable
                ? QStringList { QStringLiteral("NSMutableSet"), QStringLiteral("NSSet"), QStringLiteral("NSObject") }
                : QStringList { QStringLiteral("NSSet"), QStringLiteral("NSObject") };
            return encodeList(set.objects, hierarchy, writer);
        }
        if (type == QMetaType::fromType<PLIndexSet>())
            return encodeIndexSet(value.value<PLIndexSet>());
        if (type == QMetaType::fromType<PLArchivedColor>())
            return encodeColor(value.value<PLArchivedColor>());
        if (type == QMetaType::fromType<PLArchivedFont>())
            return encodeFont(value.value<PLArchivedFont>());
        qCWarning(plLog) << "Keyed archive: no archived form for a value of type" << type.name() << "- written as nil";
        return 0;
    }

    // A field of an opaque record; nested arrays and dictionaries are made after their items.
    Ref fieldValue(const PLArchivedField& field, PLArchiveWriter& writer)
    {
        switch (field.kind) {
        case PLArchivedField::Kind::Reference:
            return plist.uid(encodeValue(field.value, writer));
        case PLArchivedField::Kind::Array: {
            std::vector<Ref> items;
            items.reserve(size_t(field.items.size()));
            for (const PLArchivedField& item : field.items)
                items.push_back(fieldValue(item, writer));
            plist.beginArray();
            for (Ref item : items)
                plist.append(item);
            return plist.end();
        }
        case PLArchivedField::Kind::Dictionary: {
            std::vector<Ref> items;
            const qsizetype count = std::min(field.items.size(), field.keys.size());
            items.reserve(size_t(count));
            for (qsizetype i = 0; i < count; ++i)
                items.push_back(fieldValue(field.items.at(i), writer));
            plist.beginDictionary();
            for (qsizetype i = 0; i < count; ++i)
                plist.insert(key(field.keys.at(i)), items[size_t(i)]);
            return plist.end();
        }
        case PLArchivedField::Kind::Value:
            break;
        }
        const QVariant& v = field.value;
        switch (v.metaType().id()) {
        case QMetaType::Bool:
            return plist.boolean(v.toBool());
        case QMetaType::Double:
        case QMetaType::Float:
            return plist.real(v.toDouble());
        case QMetaType::QString:
            return plist.string(v.toString());
        case QMetaType::QByteArray:
            return plist.data(v.toByteArray());
        default:
            return plist.integer(v.toLongLong());
        }
    }
};

PLArchiveWriter::PLArchiveWriter()
    : d(std::make_unique<Private>())
{ }

PLArchiveWriter::~PLArchiveWriter() = default;

void PLArchiveWriter::encodeBool(bool value, const QString& key)
{
    d->set(key, d->plist.boolean(value));
}

void PLArchiveWriter::encodeInt32(int32_t value, const QString& key)
{
    d->set(key, d->plist.integer(value));
}

void PLArchiveWriter::encodeInt64(int64_t value, const QString& key)
{
    d->set(key, d->plist.integer(value));
}

void PLArchiveWriter::encodeFloat(float value, const QString& key)
{
    d->set(key, d->plist.real(double(value)));
}

void PLArchiveWriter::encodeDouble(double value, const QString& key)
{
    d->set(key, d->plist.real(value));
}

void PLArchiveWriter::encodeObject(const QVariant& object, const QString& key)
{
    if (d->finished)
        return;
    d->set(key, d->plist.uid(d->encodeValue(object, *this)));
}

void PLArchiveWriter::encodeConditionalObject(const PLCodingPtr& object, const QString& key)
{
    if (d->finished)
        return;
    if (const uint64_t uid = object ? d->uidByObject.value(object.get()) : 0) {
        d->set(key, d->plist.uid(uid));
        return;
    }
    if (!object) {
        d->set(key, d->plist.uid(0));
        return;
    }
    PLBinaryPlistWriter::UidSlot slot = 0;
    d->set(key, d->plist.reservedUid(&slot));
    d->conditionals.push_back({ slot, object });
}

void PLArchiveWriter::encodeRecordCopies(
    const PLArchivedRecordPattern& pattern, int64_t count, const PLCodingPtr& owner, const QString& key)
{
    if (d->finished)
        return;
    if (count <= 0) {
        encodeObject(QVariantList(), key);
        return;
    }
    using Kind = PLArchivedRecordPattern::Kind;
    using Ref = Private::Ref;
    PLBinaryPlistWriter& plist = d->plist;
    // The calls are those that encodeObject makes for a list of objects writing these fields, in the same
    // order, so that the objects of the list are numbered and laid out alike. The keys exist once the first
    // record is written and answer the same strings from then on: the later records take them as they are.
    const uint64_t arrayUid = d->reserve();
    PLReusableVector<uint64_t> elements = PLReusableVectors<uint64_t>::takeEmpty(size_t(count));
    std::vector<Ref> keys(size_t(pattern.fields.size()), UINT32_MAX);
    const auto set = [&](size_t field, Ref value) {
        if (keys[field] == UINT32_MAX)
            keys[field] = d->key(pattern.fields[qsizetype(field)].key);
        plist.set(keys[field], value);
    };
    for (int64_t index = 0; index < count; ++index) {
        const uint64_t uid = d->reserve();
        elements.push_back(uid);
        d->openRecord();
        for (size_t i = 0; i < keys.size(); ++i) {
            const PLArchivedRecordPattern::Field& field = pattern.fields[qsizetype(i)];
            switch (field.kind) {
            case Kind::Owner:
                if (owner)
                    encodeConditionalObject(owner, field.key);
                break;
            case Kind::Index:
                set(i, plist.uid(d->appendObject(plist.integer(index))));
                break;
            case Kind::Integer:
                set(i, plist.integer(field.integer));
                break;
            case Kind::Real:
                set(i, plist.real(field.real));
                break;
            case Kind::Nil:
                set(i, plist.uid(0));
                break;
            case Kind::EmptyArray:
                set(i, plist.uid(d->encodeList({}, { QStringLiteral("NSArray"), QStringLiteral("NSObject") }, *this)));
                break;
            }
        }
        d->closeRecord(uid, pattern.classes);
    }
    const Ref array = d->uidArray(elements);
    PLReusableVectors<uint64_t>::giveBack(std::move(elements));
    d->openRecord();
    plist.insert(d->key(QStringLiteral("NS.objects")), array);
    d->closeRecord(arrayUid, { QStringLiteral("NSArray"), QStringLiteral("NSObject") });
    d->set(key, plist.uid(arrayUid));
}

void PLArchiveWriter::encodeBytes(const QByteArray& bytes, const QString& key)
{
    d->set(key, d->plist.data(bytes));
}

void PLArchiveWriter::encodeField(const PLArchivedField& field, const QString& key)
{
    if (d->finished)
        return;
    // The keys of a record read back are distinct as they were stored; adding them without looking for an
    // earlier one keeps a record of many keys linear to write.
    const PLBinaryPlistWriter::Ref value = d->fieldValue(field, *this);
    d->plist.insert(d->key(key), value);
}

void PLArchiveWriter::encodeRootObject(const QVariant& object)
{
    encodeObject(object, QStringLiteral("root"));
}

void PLArchiveWriter::deflateInto(PLDeflateStream* stream)
{
    d->plist.deflateInto(stream);
}

PLBinaryPlistWriter::Ref PLArchiveWriter::Private::finishList()
{
    const Ref top = plist.end();
    // Conditional references become real ones where the object was written after all.
    for (const auto& conditional : conditionals) {
        if (const uint64_t uid = uidByObject.value(conditional.object.get()))
            plist.setUid(conditional.slot, uint32_t(uid));
    }
    conditionals.clear();

    // Millions of objects in a large plan: the array is made from the table where it lies.
    const Ref objectArray = plist.array(objects, [] { PLSlicedRun::pauseIfSliced(); });
    plist.beginDictionary();
    plist.insert(key(QStringLiteral("$archiver")), plist.string(QStringLiteral("NSKeyedArchiver")));
    plist.insert(key(QStringLiteral("$version")), plist.integer(100000));
    plist.insert(key(QStringLiteral("$top")), top);
    plist.insert(key(QStringLiteral("$objects")), objectArray);
    return plist.end();
}

void PLArchiveWriter::Private::releaseTables()
{
    finished = true;
    objects.clear();
    // Letting go of an object touches its count, somewhere in memory: a large archive made in slices lets go of
    // its objects a slice at a time.
    while (!retained.empty()) {
        retained.pop_back();
        pauseNowAndThen();
    }
    retained = {};
    uidByObject.release();
}

// The tables of the objects go before the list is completed: the rest of the writing needs none of them.
QByteArray PLArchiveWriter::finishEncoding()
{
    if (d->finished)
        return d->data;
    const PLBinaryPlistWriter::Ref root = d->finishList();
    d->releaseTables();
    d->data = d->plist.write(root);
    return d->data;
}

QByteArray PLArchiveWriter::finishEncodingDeflated()
{
    if (d->finished)
        return {};
    const PLBinaryPlistWriter::Ref root = d->finishList();
    d->releaseTables();
    return d->plist.writeDeflated(root);
}

bool PLArchiveWriter::finishEncodingStreamed()
{
    if (d->finished)
        return false;
    const PLBinaryPlistWriter::Ref root = d->finishList();
    d->releaseTables();
    return d->plist.writeStreamed(root);
}

QByteArray PLArchiveWriter::archivedData(const QVariant& rootObject)
{
    PLArchiveWriter writer;
    writer.encodeRootObject(rootObject);
    return writer.finishEncoding();
}
