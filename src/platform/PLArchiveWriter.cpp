#include "platform/PLArchiveWriter.h"

#include "platform/PLArchivedColor.h"
#include "platform/PLArchivedFont.h"
#include "platform/PLArchivedObject.h"
#include "platform/PLArchivedSet.h"
#include "platform/PLBinaryPlistWriter.h"
#include "platform/PLIndexSet.h"
#include "platform/PLLog.h"
#include "platform/PLNull.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QStringList>

#include <unordered_map>
#include <vector>

namespace {

// Seconds between 1970-01-01 and 2001-01-01, the reference date of archived dates.
constexpr qint64 referenceDateOffsetMSecs = 978307200000LL;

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

// A varint as the index set's range data stores it: 7 bits per byte, low bits first.
void appendVarint(QByteArray& out, uint64_t value)
{
    do {
        uint8_t byte = value & 0x7F;
        value >>= 7;
        if (value)
            byte |= 0x80;
        out.append(char(byte));
    } while (value);
}

} // namespace

struct PLArchiveWriter::Private
{
    using Value = PLBinaryPlistWriter::Value;

    struct Conditional
    {
        Value record;
        QString key;
        PLCodingPtr object;
    };

    PLBinaryPlistWriter plist;
    std::vector<Value> objects; // index is the UID; a slot is filled when its object is complete
    Value top;
    std::vector<Value> records; // records being written, innermost last
    std::unordered_map<const PLCoding*, uint64_t> uidByObject;
    std::vector<PLCodingPtr> retained; // keeps addresses unique until the archive is finished
    QHash<QString, uint64_t> stringUids;
    QHash<QString, uint64_t> classUids;
    std::vector<Conditional> conditionals;
    bool finished = false;
    QByteArray data;

    Private()
    {
        objects.push_back(plist.string(nullMarker));
        top = plist.newDict();
        records.push_back(top);
    }

    Value current() const { return records.back(); }

    void set(const QString& key, Value value)
    {
        if (!finished)
            plist.set(current(), key, value);
    }

    uint64_t reserve()
    {
        objects.push_back(Value {});
        return objects.size() - 1;
    }

    uint64_t appendObject(Value value)
    {
        objects.push_back(value);
        return objects.size() - 1;
    }

    uint64_t classUid(const QStringList& hierarchy)
    {
        const QString key = hierarchy.join(QLatin1Char('\n'));
        auto it = classUids.constFind(key);
        if (it != classUids.constEnd())
            return *it;
        const Value record = plist.newDict();
        plist.set(record, QStringLiteral("$classname"), plist.string(hierarchy.value(0)));
        const Value classes = plist.newArray();
        for (const QString& name : hierarchy)
            plist.append(classes, plist.string(name));
        plist.set(record, QStringLiteral("$classes"), classes);
        const uint64_t uid = appendObject(record);
        classUids.insert(key, uid);
        return uid;
    }

    // Starts the record of an object; its keys go into it until closeRecord.
    Value openRecord()
    {
        const Value record = plist.newDict();
        records.push_back(record);
        return record;
    }

    uint64_t closeRecord(uint64_t uid, const QStringList& hierarchy)
    {
        const Value record = records.back();
        records.pop_back();
        plist.set(record, QStringLiteral("$class"), Value::uid(classUid(hierarchy)));
        objects[uid] = record;
        return uid;
    }

    uint64_t encodeString(const QString& string)
    {
        auto it = stringUids.constFind(string);
        if (it != stringUids.constEnd())
            return *it;
        uint64_t uid;
        if (string == nullMarker) {
            // A plain "$null" would read back as nil; a mutable string record keeps the text.
            uid = reserve();
            const Value record = openRecord();
            plist.set(record, QStringLiteral("NS.string"), plist.string(string));
            closeRecord(
                uid, { QStringLiteral("NSMutableString"), QStringLiteral("NSString"), QStringLiteral("NSObject") });
        } else {
            uid = appendObject(plist.string(string));
        }
        stringUids.insert(string, uid);
        return uid;
    }

    uint64_t encodeCoding(const PLCodingPtr& object, PLArchiveWriter& writer)
    {
        auto it = uidByObject.find(object.get());
        if (it != uidByObject.end())
            return it->second;
        // Registered before its contents, so that references back to it (cycles) find it.
        const uint64_t uid = reserve();
        uidByObject.emplace(object.get(), uid);
        retained.push_back(object);
        openRecord();
        object->encodeWithCoder(writer);
        return closeRecord(uid, object->archiveClassHierarchy());
    }

    uint64_t encodeList(const QVariantList& list, const QStringList& hierarchy, PLArchiveWriter& writer)
    {
        const uint64_t uid = reserve();
        const Value array = plist.newArray();
        for (const QVariant& element : list)
            plist.append(array, Value::uid(encodeValue(element, writer)));
        const Value record = openRecord();
        plist.set(record, QStringLiteral("NS.objects"), array);
        return closeRecord(uid, hierarchy);
    }

    uint64_t encodeMap(const QVariantMap& map, PLArchiveWriter& writer)
    {
        const uint64_t uid = reserve();
        const Value keys = plist.newArray();
        const Value values = plist.newArray();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            plist.append(keys, Value::uid(encodeString(it.key())));
            plist.append(values, Value::uid(encodeValue(it.value(), writer)));
        }
        const Value record = openRecord();
        plist.set(record, QStringLiteral("NS.keys"), keys);
        plist.set(record, QStringLiteral("NS.objects"), values);
        return closeRecord(uid, { QStringLiteral("NSDictionary"), QStringLiteral("NSObject") });
    }

    uint64_t encodeDate(const QDateTime& date)
    {
        const uint64_t uid = reserve();
        const Value record = openRecord();
        const double seconds = double(date.toMSecsSinceEpoch() - referenceDateOffsetMSecs) / 1000.0;
        plist.set(record, QStringLiteral("NS.time"), Value::real(seconds));
        return closeRecord(uid, { QStringLiteral("NSDate"), QStringLiteral("NSObject") });
    }

    uint64_t encodeIndexSet(const PLIndexSet& set)
    {
        const uint64_t uid = reserve();
        const Value record = openRecord();
        const auto& ranges = set.ranges();
        plist.set(record, QStringLiteral("NSRangeCount"), Value::integer(ranges.size()));
        if (ranges.size() == 1) {
            plist.set(record, QStringLiteral("NSLocation"), Value::integer(int64_t(ranges.first().location)));
            plist.set(record, QStringLiteral("NSLength"), Value::integer(int64_t(ranges.first().length)));
        } else if (ranges.size() > 1) {
            QByteArray bytes;
            for (const auto& range : ranges) {
                appendVarint(bytes, range.location);
                appendVarint(bytes, range.length);
            }
            plist.set(record, QStringLiteral("NSRangeData"), plist.data(bytes));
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
        const Value record = openRecord();
        plist.set(record, QStringLiteral("NSColorSpace"), Value::integer(color.space()));
        QList<double> components = color.components();
        auto put = [&](const QString& key) { plist.set(record, key, plist.data(formatComponents(components))); };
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
            plist.set(record, QStringLiteral("NSCatalogName"), Value::uid(catalogUid));
            plist.set(record, QStringLiteral("NSColorName"), Value::uid(nameUid));
            if (fallbackUid)
                plist.set(record, QStringLiteral("NSColor"), Value::uid(fallbackUid));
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
        const Value record = openRecord();
        plist.set(record, QStringLiteral("NSName"), Value::uid(nameUid));
        plist.set(record, QStringLiteral("NSSize"), Value::real(font.size));
        plist.set(record, QStringLiteral("NSfFlags"), Value::integer(font.flags));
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
        switch (type.id()) {
        case QMetaType::QString:
            return encodeString(value.toString());
        case QMetaType::Bool:
            return appendObject(Value::boolean(value.toBool()));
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
            return appendObject(Value::integer(value.toLongLong()));
        case QMetaType::Double:
        case QMetaType::Float:
            return appendObject(Value::real(value.toDouble()));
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

    Value fieldValue(const PLArchivedField& field, PLArchiveWriter& writer)
    {
        switch (field.kind) {
        case PLArchivedField::Kind::Reference: {
            if (auto back = field.backReference.lock())
                return Value::uid(encodeCoding(back, writer));
            return Value::uid(encodeValue(field.value, writer));
        }
        case PLArchivedField::Kind::Array: {
            std::vector<Value> items;
            items.reserve(size_t(field.items.size()));
            for (const PLArchivedField& item : field.items)
                items.push_back(fieldValue(item, writer));
            const Value array = plist.newArray();
            for (const Value& item : items)
                plist.append(array, item);
            return array;
        }
        case PLArchivedField::Kind::Dictionary: {
            std::vector<Value> items;
            for (qsizetype i = 0; i < field.items.size() && i < field.keys.size(); ++i)
                items.push_back(fieldValue(field.items.at(i), writer));
            const Value dict = plist.newDict();
            for (size_t i = 0; i < items.size(); ++i)
                plist.set(dict, field.keys.at(qsizetype(i)), items[i]);
            return dict;
        }
        case PLArchivedField::Kind::Value:
            break;
        }
        const QVariant& v = field.value;
        switch (v.metaType().id()) {
        case QMetaType::Bool:
            return Value::boolean(v.toBool());
        case QMetaType::Double:
        case QMetaType::Float:
            return Value::real(v.toDouble());
        case QMetaType::QString:
            return plist.string(v.toString());
        case QMetaType::QByteArray:
            return plist.data(v.toByteArray());
        default:
            return Value::integer(v.toLongLong());
        }
    }
};

PLArchiveWriter::PLArchiveWriter()
    : d(std::make_unique<Private>())
{ }

PLArchiveWriter::~PLArchiveWriter() = default;

void PLArchiveWriter::encodeBool(bool value, const QString& key)
{
    d->set(key, Private::Value::boolean(value));
}

void PLArchiveWriter::encodeInt32(int32_t value, const QString& key)
{
    d->set(key, Private::Value::integer(value));
}

void PLArchiveWriter::encodeInt64(int64_t value, const QString& key)
{
    d->set(key, Private::Value::integer(value));
}

void PLArchiveWriter::encodeFloat(float value, const QString& key)
{
    d->set(key, Private::Value::real(double(value)));
}

void PLArchiveWriter::encodeDouble(double value, const QString& key)
{
    d->set(key, Private::Value::real(value));
}

void PLArchiveWriter::encodeObject(const QVariant& object, const QString& key)
{
    if (d->finished)
        return;
    d->set(key, Private::Value::uid(d->encodeValue(object, *this)));
}

void PLArchiveWriter::encodeConditionalObject(const PLCodingPtr& object, const QString& key)
{
    if (d->finished)
        return;
    auto it = object ? d->uidByObject.find(object.get()) : d->uidByObject.end();
    if (it != d->uidByObject.end()) {
        d->set(key, Private::Value::uid(it->second));
        return;
    }
    d->set(key, Private::Value::uid(0));
    if (object)
        d->conditionals.push_back({ d->current(), key, object });
}

void PLArchiveWriter::encodeBytes(const QByteArray& bytes, const QString& key)
{
    d->set(key, d->plist.data(bytes));
}

void PLArchiveWriter::encodeField(const PLArchivedField& field, const QString& key)
{
    if (d->finished)
        return;
    d->set(key, d->fieldValue(field, *this));
}

void PLArchiveWriter::encodeRootObject(const QVariant& object)
{
    encodeObject(object, QStringLiteral("root"));
}

QByteArray PLArchiveWriter::finishEncoding()
{
    if (d->finished)
        return d->data;
    using Value = Private::Value;
    PLBinaryPlistWriter& plist = d->plist;
    // Conditional references become real ones where the object was written after all.
    for (const auto& conditional : d->conditionals) {
        auto it = d->uidByObject.find(conditional.object.get());
        if (it != d->uidByObject.end())
            if (Value* slot = plist.find(conditional.record, conditional.key))
                *slot = Value::uid(it->second);
    }
    d->conditionals.clear();

    const Value objects = plist.newArray();
    for (const Value& object : d->objects)
        plist.append(objects, object);
    const Value root = plist.newDict();
    plist.set(root, QStringLiteral("$archiver"), plist.string(QStringLiteral("NSKeyedArchiver")));
    plist.set(root, QStringLiteral("$version"), Value::integer(100000));
    plist.set(root, QStringLiteral("$top"), d->top);
    plist.set(root, QStringLiteral("$objects"), objects);
    d->data = plist.write(root);
    d->finished = true;
    d->objects.clear();
    d->records.clear();
    d->retained.clear();
    d->plist = PLBinaryPlistWriter();
    return d->data;
}

QByteArray PLArchiveWriter::archivedData(const QVariant& rootObject)
{
    PLArchiveWriter writer;
    writer.encodeRootObject(rootObject);
    return writer.finishEncoding();
}
