#include "platform/PLArchiveReader.h"

#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchivedColor.h"
#include "platform/PLArchivedFont.h"
#include "platform/PLArchivedObject.h"
#include "platform/PLArchivedSet.h"
#include "platform/PLBinaryPlistValidator.h"
#include "platform/PLIndexSet.h"
#include "platform/PLLog.h"
#include "platform/PLNull.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <plist/plist.h>
#include <unordered_map>
#include <vector>

namespace {

constexpr qint64 referenceDateOffsetMSecs = 978307200000LL;

QString stringOf(plist_t node)
{
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    return text ? QString::fromUtf8(text, qsizetype(length)) : QString();
}

QByteArray dataOf(plist_t node)
{
    uint64_t length = 0;
    const char* bytes = plist_get_data_ptr(node, &length);
    return bytes ? QByteArray(bytes, qsizetype(length)) : QByteArray();
}

uint64_t uidOf(plist_t node)
{
    uint64_t value = 0;
    plist_get_uid_val(node, &value);
    return value;
}

// Calls `f` with each element of a plist array; the iterator walks the list once.
template <class F> void forEachItem(plist_t array, F&& f)
{
    plist_array_iter iter = nullptr;
    plist_array_new_iter(array, &iter);
    if (!iter)
        return;
    for (;;) {
        plist_t item = nullptr;
        plist_array_next_item(array, iter, &item);
        if (!item || !f(item))
            break;
    }
    std::free(iter);
}

// Calls `f` with each key and value of a plist dictionary.
template <class F> void forEachEntry(plist_t dict, F&& f)
{
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(dict, &iter);
    if (!iter)
        return;
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(dict, iter, &key, &value);
        if (!key)
            break;
        const bool more = f(QString::fromUtf8(key), value);
        std::free(key);
        if (!more)
            break;
    }
    std::free(iter);
}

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

bool readVarint(const QByteArray& bytes, qsizetype& at, uint64_t& value)
{
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (at >= bytes.size())
            return false;
        const uint8_t byte = uint8_t(bytes.at(at++));
        value |= uint64_t(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return true;
    }
    return false;
}

} // namespace

struct PLArchiveReader::Private
{
    enum State : uint8_t { Unread = 0, Reading = 1, Read = 2 };

    struct ClassInfo
    {
        bool valid = false;
        QString name;
        QStringList classes;
    };

    PLArchiveReader* q = nullptr;
    plist_t root = nullptr;
    std::vector<plist_t> objects;
    std::vector<plist_t> records; // records being decoded, innermost last; [0] is $top
    std::vector<uint8_t> state;
    std::vector<QVariant> cache;
    std::unordered_map<uint64_t, ClassInfo> classInfos;
    std::optional<QSet<QString>> allowed;
    PLError error;
    bool failed = false;
    bool finished = false;
    int depth = 0;

    ~Private()
    {
        if (root)
            plist_free(root);
    }

    bool active() const { return !failed && !finished && !records.empty(); }

    void fail(const QString& reason)
    {
        if (failed)
            return;
        failed = true;
        qCWarning(plLog) << "Keyed archive refused:" << reason;
        error = PLError::plenko(PLCoderReadCorruptError,
            QStringLiteral("The data couldn't be read because it isn't in the correct format."), reason);
    }

    void open(const QByteArray& data)
    {
        QString reason;
        if (!PLBinaryPlistValidator::validate(data, &reason))
            return fail(QStringLiteral("damaged property list: ") + reason);
        if (data.size() > qsizetype(std::numeric_limits<uint32_t>::max()))
            return fail(QStringLiteral("archive larger than 4 GB"));
        plist_from_bin(data.constData(), uint32_t(data.size()), &root);
        if (!root || plist_get_node_type(root) != PLIST_DICT)
            return fail(QStringLiteral("the property list is not an archive"));
        plist_t list = plist_dict_get_item(root, "$objects");
        plist_t top = plist_dict_get_item(root, "$top");
        if (!list || plist_get_node_type(list) != PLIST_ARRAY || !top || plist_get_node_type(top) != PLIST_DICT)
            return fail(QStringLiteral("no $objects or $top"));
        plist_t version = plist_dict_get_item(root, "$version");
        if (version && plist_get_node_type(version) != PLIST_UINT)
            return fail(QStringLiteral("$version is not a number"));
        objects.reserve(plist_array_get_size(list));
        forEachItem(list, [&](plist_t item) {
            objects.push_back(item);
            return true;
        });
        state.assign(objects.size(), Unread);
        cache.resize(objects.size());
        records.push_back(top);
    }

    plist_t lookup(const QString& key) const
    {
        if (records.empty())
            return nullptr;
        return plist_dict_get_item(records.back(), key.toUtf8().constData());
    }

    bool isAllowed(const QStringList& classes) const
    {
        if (!allowed)
            return true;
        for (const QString& name : classes)
            if (allowed->contains(name))
                return true;
        return false;
    }

    bool checkAllowed(const QString& implicitClass)
    {
        if (isAllowed({ implicitClass }))
            return true;
        fail(QStringLiteral("class %1 is not allowed here").arg(implicitClass));
        return false;
    }

    const ClassInfo* classInfo(uint64_t uid)
    {
        auto it = classInfos.find(uid);
        if (it != classInfos.end())
            return it->second.valid ? &it->second : nullptr;
        ClassInfo info;
        plist_t node = uid < objects.size() ? objects[uid] : nullptr;
        if (node && plist_get_node_type(node) == PLIST_DICT) {
            plist_t name = plist_dict_get_item(node, "$classname");
            plist_t classes = plist_dict_get_item(node, "$classes");
            if (name && plist_get_node_type(name) == PLIST_STRING) {
                info.name = stringOf(name);
                info.valid = !info.name.isEmpty();
                if (classes && plist_get_node_type(classes) == PLIST_ARRAY) {
                    forEachItem(classes, [&](plist_t item) {
                        if (plist_get_node_type(item) != PLIST_STRING) {
                            info.valid = false;
                            return false;
                        }
                        info.classes.append(stringOf(item));
                        return true;
                    });
                } else if (classes) {
                    info.valid = false;
                }
                if (info.classes.isEmpty() || info.classes.first() != info.name)
                    info.classes.prepend(info.name);
            }
        }
        auto& stored = classInfos[uid] = info;
        return stored.valid ? &stored : nullptr;
    }

    // --- references ---

    QVariant reference(uint64_t uid)
    {
        if (failed)
            return {};
        if (uid >= objects.size()) {
            fail(QStringLiteral("reference %1 outside $objects").arg(uid));
            return {};
        }
        if (state[uid] == Read)
            return cache[uid];
        if (state[uid] == Reading) {
            // Program objects are registered before their contents: a cycle through them is allowed.
            if (cache[uid].metaType() == QMetaType::fromType<PLCodingPtr>())
                return cache[uid];
            fail(QStringLiteral("reference loop at object %1").arg(uid));
            return {};
        }
        QVariant value = decodeNode(uid);
        if (failed)
            return {};
        state[uid] = Read;
        cache[uid] = value;
        return value;
    }

    QVariant decodeNode(uint64_t uid)
    {
        plist_t node = objects[uid];
        switch (plist_get_node_type(node)) {
        case PLIST_STRING: {
            QString text = stringOf(node);
            if (text == QLatin1String("$null"))
                return {};
            if (!checkAllowed(QStringLiteral("NSString")))
                return {};
            return text;
        }
        case PLIST_BOOLEAN: {
            if (!checkAllowed(QStringLiteral("NSNumber")))
                return {};
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return bool(b);
        }
        case PLIST_UINT: {
            if (!checkAllowed(QStringLiteral("NSNumber")))
                return {};
            uint64_t v = 0;
            plist_get_uint_val(node, &v);
            return qint64(v);
        }
        case PLIST_REAL: {
            if (!checkAllowed(QStringLiteral("NSNumber")))
                return {};
            double v = 0;
            plist_get_real_val(node, &v);
            return v;
        }
        case PLIST_DATA:
            if (!checkAllowed(QStringLiteral("NSData")))
                return {};
            return dataOf(node);
        case PLIST_DICT:
            return decodeRecord(uid, node);
        default:
            fail(QStringLiteral("object %1 is not an archived object").arg(uid));
            return {};
        }
    }

    QVariant decodeRecord(uint64_t uid, plist_t node)
    {
        plist_t classRef = plist_dict_get_item(node, "$class");
        if (!classRef || plist_get_node_type(classRef) != PLIST_UID) {
            fail(QStringLiteral("object %1 has no class").arg(uid));
            return {};
        }
        const ClassInfo* info = classInfo(uidOf(classRef));
        if (!info) {
            fail(QStringLiteral("$class of object %1 is not a class record").arg(uid));
            return {};
        }
        if (!isAllowed(info->classes)) {
            fail(QStringLiteral("class %1 is not allowed here").arg(info->name));
            return {};
        }
        if (depth >= PLArchiveReader::maximumDepth) {
            fail(QStringLiteral("objects nested too deeply"));
            return {};
        }
        const QString name = info->name;
        const QStringList classes = info->classes;
        state[uid] = Reading;
        ++depth;
        records.push_back(node);
        QVariant value = decodeClass(uid, name, classes);
        records.pop_back();
        --depth;
        return value;
    }

    QVariant decodeClass(uint64_t uid, const QString& name, const QStringList& classes)
    {
        // The class name first, then the fallbacks that the class record lists.
        for (const QString& candidate : classes) {
            if (candidate == QLatin1String("NSObject"))
                continue;
            if (std::optional<QVariant> standard = decodeStandard(candidate))
                return *standard;
            if (PLArchiveClassRegistry::Factory factory = PLArchiveClassRegistry::factory(candidate))
                return decodeProgramObject(uid, factory());
        }
        return decodeProgramObject(uid, std::make_shared<PLArchivedObject>(name, classes));
    }

    QVariant decodeProgramObject(uint64_t uid, PLCodingPtr object)
    {
        if (!object) {
            fail(QStringLiteral("no object made for object %1").arg(uid));
            return {};
        }
        cache[uid] = QVariant::fromValue(object);
        const bool made = object->initWithCoder(*q);
        if (failed || !made)
            return {};
        return QVariant::fromValue(object);
    }

    // --- standard classes, decoded from the current record ---

    std::optional<QVariant> decodeStandard(const QString& name)
    {
        if (name == QLatin1String("NSString") || name == QLatin1String("NSMutableString"))
            return decodeStringRecord();
        if (name == QLatin1String("NSData") || name == QLatin1String("NSMutableData"))
            return decodeDataRecord();
        if (name == QLatin1String("NSDate"))
            return decodeDate();
        if (name == QLatin1String("NSArray") || name == QLatin1String("NSMutableArray"))
            return QVariant(decodeElements());
        if (name == QLatin1String("NSSet") || name == QLatin1String("NSMutableSet")) {
            PLArchivedSet set;
            set.objects = decodeElements();
            set.isMutable = name == QLatin1String("NSMutableSet");
            return QVariant::fromValue(set);
        }
        if (name == QLatin1String("NSDictionary") || name == QLatin1String("NSMutableDictionary"))
            return decodeMap();
        if (name == QLatin1String("NSNull"))
            return PLNull::variant();
        if (name == QLatin1String("NSIndexSet") || name == QLatin1String("NSMutableIndexSet"))
            return decodeIndexSet();
        if (name == QLatin1String("NSColor"))
            return decodeColor();
        if (name == QLatin1String("NSFont"))
            return decodeFont();
        return std::nullopt;
    }

    QVariant decodeStringRecord()
    {
        plist_t node = lookup(QStringLiteral("NS.string"));
        if (node && plist_get_node_type(node) == PLIST_STRING)
            return stringOf(node);
        if (node && plist_get_node_type(node) == PLIST_UID) {
            QVariant value = reference(uidOf(node));
            if (value.metaType().id() == QMetaType::QString)
                return value;
        }
        plist_t bytes = lookup(QStringLiteral("NS.bytes"));
        if (!node && bytes && plist_get_node_type(bytes) == PLIST_DATA)
            return QString::fromUtf8(dataOf(bytes));
        fail(QStringLiteral("string record without text"));
        return {};
    }

    QVariant decodeDataRecord()
    {
        plist_t node = lookup(QStringLiteral("NS.data"));
        if (!node)
            return QByteArray();
        if (plist_get_node_type(node) == PLIST_DATA)
            return dataOf(node);
        if (plist_get_node_type(node) == PLIST_UID) {
            QVariant value = reference(uidOf(node));
            if (value.metaType().id() == QMetaType::QByteArray || !value.isValid())
                return value.isValid() ? value : QVariant(QByteArray());
        }
        fail(QStringLiteral("data record with a wrong value"));
        return {};
    }

    QVariant decodeDate()
    {
        plist_t node = lookup(QStringLiteral("NS.time"));
        double seconds = 0;
        if (node && plist_get_node_type(node) == PLIST_REAL)
            plist_get_real_val(node, &seconds);
        else if (node && plist_get_node_type(node) == PLIST_UINT)
            seconds = double(q->decodeInt64(QStringLiteral("NS.time")));
        else if (node) {
            fail(QStringLiteral("date record with a wrong value"));
            return {};
        }
        // About 300,000 years either way: far beyond any plan, well inside QDateTime.
        if (!std::isfinite(seconds) || std::fabs(seconds) > 1e13) {
            fail(QStringLiteral("date out of range"));
            return {};
        }
        const qint64 msecs = qint64(std::llround(seconds * 1000.0)) + referenceDateOffsetMSecs;
        return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
    }

    // The references of a record's `key` array, each decoded.
    QVariantList referencesIn(const QString& key)
    {
        QVariantList list;
        plist_t node = lookup(key);
        if (!node)
            return list;
        if (plist_get_node_type(node) != PLIST_ARRAY) {
            fail(QStringLiteral("%1 is not an array").arg(key));
            return list;
        }
        list.reserve(qsizetype(plist_array_get_size(node)));
        forEachItem(node, [&](plist_t item) {
            if (plist_get_node_type(item) != PLIST_UID) {
                fail(QStringLiteral("%1 holds a value that is not a reference").arg(key));
                return false;
            }
            list.append(reference(uidOf(item)));
            return !failed;
        });
        return list;
    }

    QVariantList decodeElements()
    {
        QVariantList list = referencesIn(QStringLiteral("NS.objects"));
        // A collection cannot hold nil: an element whose object declined to be made is left out.
        list.removeIf([](const QVariant& element) { return !element.isValid(); });
        return failed ? QVariantList() : list;
    }

    QVariant decodeMap()
    {
        const QVariantList keys = referencesIn(QStringLiteral("NS.keys"));
        const QVariantList values = referencesIn(QStringLiteral("NS.objects"));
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

    // --- fields of opaque records ---

    PLArchivedField field(plist_t node)
    {
        PLArchivedField result;
        switch (plist_get_node_type(node)) {
        case PLIST_UID: {
            result.kind = PLArchivedField::Kind::Reference;
            const uint64_t uid = uidOf(node);
            if (uid < objects.size() && state[uid] == Reading
                && cache[uid].metaType() == QMetaType::fromType<PLCodingPtr>())
                result.backReference = cache[uid].value<PLCodingPtr>();
            else
                result.value = reference(uid);
            break;
        }
        case PLIST_ARRAY:
            result.kind = PLArchivedField::Kind::Array;
            forEachItem(node, [&](plist_t item) {
                result.items.append(field(item));
                return !failed;
            });
            break;
        case PLIST_DICT:
            result.kind = PLArchivedField::Kind::Dictionary;
            forEachEntry(node, [&](const QString& key, plist_t value) {
                result.keys.append(key);
                result.items.append(field(value));
                return !failed;
            });
            break;
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            result.value = bool(b);
            break;
        }
        case PLIST_UINT: {
            uint64_t v = 0;
            plist_get_uint_val(node, &v);
            result.value = qint64(v);
            break;
        }
        case PLIST_REAL: {
            double v = 0;
            plist_get_real_val(node, &v);
            result.value = v;
            break;
        }
        case PLIST_STRING:
            result.value = stringOf(node);
            break;
        case PLIST_DATA:
            result.value = dataOf(node);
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
    d->allowed = QSet<QString>(classNames.begin(), classNames.end());
}

void PLArchiveReader::clearAllowedClasses()
{
    d->allowed.reset();
}

bool PLArchiveReader::requiresSecureCoding() const
{
    return d->allowed.has_value();
}

bool PLArchiveReader::containsValueForKey(const QString& key) const
{
    return d->active() && d->lookup(key) != nullptr;
}

QStringList PLArchiveReader::allKeys() const
{
    QStringList keys;
    if (!d->active())
        return keys;
    forEachEntry(d->records.back(), [&](const QString& key, plist_t) {
        if (key != QLatin1String("$class"))
            keys.append(key);
        return true;
    });
    return keys;
}

bool PLArchiveReader::decodeBool(const QString& key)
{
    plist_t node = d->active() ? d->lookup(key) : nullptr;
    if (!node)
        return false;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return b != 0;
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        return v != 0;
    }
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        return v != 0.0;
    }
    default:
        failWrongType(key);
        return false;
    }
}

int64_t PLArchiveReader::decodeInt64(const QString& key)
{
    plist_t node = d->active() ? d->lookup(key) : nullptr;
    if (!node)
        return 0;
    switch (plist_get_node_type(node)) {
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        return int64_t(v);
    }
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return b ? 1 : 0;
    }
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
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
    plist_t node = d->active() ? d->lookup(key) : nullptr;
    if (!node)
        return 0.0;
    switch (plist_get_node_type(node)) {
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        return v;
    }
    case PLIST_UINT:
    case PLIST_BOOLEAN:
        return double(decodeInt64(key));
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
    plist_t node = d->active() ? d->lookup(key) : nullptr;
    if (!node)
        return {};
    if (plist_get_node_type(node) != PLIST_UID) {
        failWrongType(key);
        return {};
    }
    return d->reference(uidOf(node));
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
    plist_t node = d->active() ? d->lookup(key) : nullptr;
    if (!node)
        return {};
    if (plist_get_node_type(node) != PLIST_DATA) {
        failWrongType(key);
        return {};
    }
    return dataOf(node);
}

PLArchivedField PLArchiveReader::decodeField(const QString& key)
{
    plist_t node = d->active() ? d->lookup(key) : nullptr;
    if (!node)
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
