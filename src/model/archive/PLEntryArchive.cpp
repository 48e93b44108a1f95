/*
 * Writes and reads the parts of an entry's archive record that different kinds of entry share:
 * identity, style dictionaries, baselines, and work and cost totals. Most of the functions come in
 * encode and decode pairs that must agree on key and number type, with the caller's prefix setting
 * one kind's keys apart from another's. Decoding puts a default in place of values of the wrong
 * type, and the decoders taking PLArchivedNumbers read early files through narrower number types.
 * Baselines take a shortcut: an entry that has made none is written and recognised as copies of
 * one record pattern, cached per class and thread.
 */
#include "model/archive/PLEntryArchive.h"

#include "foundation/PLStringExtensions.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLEntry.h"
#include "platform/PLArchivedRecordPattern.h"

#include <algorithm>
#include <optional>
#include <typeindex>
#include <unordered_map>

namespace {

const QString ICalIdentifiersKey = QStringLiteral("PLiCalIdentifiers");
const QString ICalIdentifierKey = QStringLiteral("PLIcalIdentifier");

// A key that decoders look up, put together on the stack: an entity reads dozens of keys, and a QString
// built for each would go to the allocator every time. The reader only compares keys, it keeps none; the
// text must not outlive this object, so it is never handed to a writer.
class EntryArchiveLookupKey
{
public:
    // Joins prefix and name in m_buffer and lets m_text point at it without copying. A
    // 10-character prefix with "CustomColumnValues" (18) takes 28 of the 96 units; a joined key of
    // more than 96 becomes an ordinary QString instead, so length costs speed but never cuts a key
    // short.
    EntryArchiveLookupKey(QStringView prefix, QLatin1StringView name)
    {
        const qsizetype length = prefix.size() + name.size();
        if (length > capacity) {
            m_text = prefix.toString() + name;
            return;
        }
        std::copy(prefix.utf16(), prefix.utf16() + prefix.size(), m_buffer);
        // Names are Latin-1, so each byte widens to one UTF-16 unit. The cast through uchar keeps
        // bytes above 127 from being sign-extended into other characters.
        for (qsizetype i = 0; i < name.size(); ++i)
            m_buffer[prefix.size() + i] = char16_t(uchar(name[i].toLatin1()));
        m_text = QString::fromRawData(reinterpret_cast<const QChar*>(m_buffer), length);
    }
    explicit EntryArchiveLookupKey(const char* name)
        : EntryArchiveLookupKey(QStringView(), QLatin1StringView(name))
    { }
    // A copy's m_text would still point into the buffer of the object it was copied from, and
    // dangle once that one is gone.
    EntryArchiveLookupKey(const EntryArchiveLookupKey&) = delete;
    EntryArchiveLookupKey& operator=(const EntryArchiveLookupKey&) = delete;

    // Lets a temporary key stand directly in a decode call: it lives until the end of the full
    // expression, which covers the call. Binding the result to a longer-lived reference would
    // leave it dangling.
    operator const QString&() const { return m_text; }

private:
    static constexpr qsizetype capacity = 96;
    char16_t m_buffer[capacity];
    QString m_text;
};

} // namespace

QVariantMap iCalIdentifiersObject(const QMap<QString, QStringList>& identifiers)
{
    QVariantMap result;
    for (auto it = identifiers.begin(); it != identifiers.end(); ++it)
        result.insert(it.key(), it.value());
    return result;
}

// Merges key by key: a stored list replaces the entry's list under the same key, and keys that are
// not stored stay. Items that are not strings are dropped, so a key can end up with an empty list.
// Anything but a map changes nothing.
void mergeICalIdentifiers(PLEntry& entry, const QVariant& stored)
{
    if (stored.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap map = stored.toMap();
    for (auto it = map.begin(); it != map.end(); ++it) {
        QStringList identifiers;
        for (const QVariant& identifier : it.value().toList()) {
            if (identifier.typeId() == QMetaType::QString)
                identifiers.append(identifier.toString());
        }
        entry.iCalIdentifiers().insert(it.key(), identifiers);
    }
}

void encodeEntryIdentity(const PLEntry& entry, PLArchiveWriter& coder, const QString& prefix, int64_t saveVersion)
{
    coder.encodeInteger(saveVersion, prefix + QLatin1String("SaveVersion"));
    coder.encodeObject(stringObject(entry.guid()), prefix + QLatin1String("Guid"));
    // This key carries no prefix and is left out when there is nothing to store;
    // mergeICalIdentifiers then finds no map and does nothing.
    if (!entry.iCalIdentifiers().isEmpty())
        coder.encodeObject(iCalIdentifiersObject(entry.iCalIdentifiers()), ICalIdentifiersKey);
}

void decodeEntryIdentity(PLEntry& entry, PLArchiveReader& coder, const QString& guidKey, bool isTemplate)
{
    // What is read from a template gets a new identity, since two entries made from the same
    // template would otherwise share GUID and calendar identifiers.
    if (isTemplate) {
        entry.setGuid(newUUIDString());
        entry.setICalIdentifiers({});
        return;
    }
    const QVariant guid = coder.decodeObject(guidKey);
    entry.setGuid(guid.typeId() == QMetaType::QString ? guid.toString() : newUUIDString());
    const QVariant identifier = coder.decodeObject(ICalIdentifierKey);
    if (identifier.typeId() == QMetaType::QString)
        entry.setICalIdentifier(identifier.toString());
    // Merged after the single identifier, so the lists of the map win wherever both use the same
    // key.
    mergeICalIdentifiers(entry, coder.decodeObject(ICalIdentifiersKey));
}

// Values that are not strings are skipped, so the result can be shorter than the stored array and
// positions need not match it.
QStringList decodeStringList(PLArchiveReader& coder, const QString& key)
{
    QStringList result;
    for (const QVariant& value : coder.decodeArray(key)) {
        if (value.typeId() == QMetaType::QString)
            result.append(value.toString());
    }
    return result;
}

QString decodeNotes(PLArchiveReader& coder, const QString& key)
{
    const QVariant notes = coder.decodeObject(key);
    return notes.typeId() == QMetaType::QString ? notes.toString() : QString();
}

void encodeEntryDictionaries(const PLEntry& entry, PLArchiveWriter& coder, const QString& prefix, bool withCellStyles)
{
    coder.encodeObject(entry.customColumnValues(), prefix + QLatin1String("CustomColumnValues"));
    coder.encodeObject(entry.customStyles(), prefix + QLatin1String("CustomStyles"));
    if (withCellStyles)
        coder.encodeObject(entry.cellStyles(), prefix + QLatin1String("CellStyles"));
    coder.encodeObject(entry.rowHeights(), prefix + QLatin1String("RowHeights"));
    coder.encodeObject(entry.customRowHeights(), prefix + QLatin1String("CustomRowHeights"));
}

// Needs the same prefix and withCellStyles as encodeEntryDictionaries. Every dictionary is set, to
// an empty map if need be, so nothing the entry held before survives. Bar and box styles are
// cleared because the encoder does not write them.
void decodeEntryDictionaries(PLEntry& entry, PLArchiveReader& coder, const QString& prefix, bool withCellStyles)
{
    entry.setCustomColumnValues(
        decodeMapLeniently(coder, EntryArchiveLookupKey(prefix, QLatin1StringView("CustomColumnValues"))));
    entry.setCustomStyles(decodeMapLeniently(coder, EntryArchiveLookupKey(prefix, QLatin1StringView("CustomStyles"))));
    entry.setCellStyles(withCellStyles
            ? decodeMapLeniently(coder, EntryArchiveLookupKey(prefix, QLatin1StringView("CellStyles")))
            : QVariantMap());
    entry.setRowHeights(decodeMapLeniently(coder, EntryArchiveLookupKey(prefix, QLatin1StringView("RowHeights"))));
    entry.setCustomRowHeights(
        decodeMapLeniently(coder, EntryArchiveLookupKey(prefix, QLatin1StringView("CustomRowHeights"))));
    entry.setBarStyles({});
    entry.setBoxStyles({});
}

QVariantMap decodeMapLeniently(PLArchiveReader& coder, const QString& key)
{
    const QVariant value = coder.decodeObject(key);
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

namespace {

/// The record of a new baseline of the entry's kind; none for an entry that has no baselines, or while the
/// entry's own are made (they need not be new) and the kind has not been seen before. The kind of baseline
/// follows from the entry's class, so the pattern is made once per class and thread.
const PLArchivedRecordPattern* newBaselinePattern(const PLEntry& entry)
{
    // Being thread-local, the map needs no lock. An unordered_map keeps its elements in place when
    // it grows, so a returned pointer stays valid while the thread runs.
    thread_local std::unordered_map<std::type_index, std::optional<PLArchivedRecordPattern>> patterns;
    auto it = patterns.find(typeid(entry));
    if (it == patterns.end()) {
        // Made baselines may hold real dates and amounts; a pattern taken from them would be
        // cached as the blank record for every entry of this class.
        if (!entry.madeBaselines().isEmpty())
            return nullptr;
        const QList<std::shared_ptr<PLBaseline>> fresh = entry.archivedBaselines();
        std::optional<PLArchivedRecordPattern> pattern;
        if (!fresh.isEmpty())
            pattern = baselineRecordPattern(*fresh.first());
        // An empty optional is stored as well, so a class without baselines is asked only once.
        it = patterns.emplace(typeid(entry), std::move(pattern)).first;
    }
    return it->second ? &*it->second : nullptr;
}

} // namespace

// An entry without made baselines is written as NumberOfBaselines copies of the pattern, with no
// baseline objects built for it. The pattern comes from baselineRecordPattern, which must list the
// same fields in the same order as PLBaseline::encodeWithCoder, or the two branches would write
// different records.
void encodeBaselines(const PLEntry& entry, PLArchiveWriter& coder, const QString& key)
{
    const PLArchivedRecordPattern* pattern = entry.madeBaselines().isEmpty() ? newBaselinePattern(entry) : nullptr;
    if (pattern)
        coder.encodeRecordCopies(*pattern, PLEntry::NumberOfBaselines, unownedCodingPointer(&entry), key);
    else
        coder.encodeObjects(entry.archivedBaselines(), key);
}

void decodeBaselines(PLArchiveReader& coder, const QString& key, PLEntry& entry)
{
    // Most entries never saved a baseline: their eleven records are compared where they lie.
    if (entry.madeBaselines().isEmpty()) {
        const PLArchivedRecordPattern* pattern = newBaselinePattern(entry);
        // Returning here leaves the entry without made baselines, so the next save can take the
        // short way in encodeBaselines too.
        if (pattern && coder.holdsRecordCopies(key, *pattern, PLEntry::NumberOfBaselines))
            return;
    }
    // The views index baselines 0 to 10 directly; a damaged list is replaced as a whole.
    entry.adoptBaselines(decodeObjectsLeniently<PLBaseline>(coder, key));
}

namespace {

// The order is a contract with the callers, whose arrays are matched by index: slot 2 is written
// under the prefix followed by "OvertimeWork".
const std::array<QLatin1StringView, 4> WorkTotalNames = { QLatin1StringView("Work"), QLatin1StringView("ActualWork"),
    QLatin1StringView("OvertimeWork"), QLatin1StringView("ActualOvertimeWork") };
// The two overtime names must stay last, as decodeCostTotals tells them apart by index.
const std::array<QLatin1StringView, 4> CostTotalNames = { QLatin1StringView("Cost"), QLatin1StringView("ActualCost"),
    QLatin1StringView("OvertimeCost"), QLatin1StringView("ActualOvertimeCost") };

} // namespace

// Early amounts are read in single precision and widened, so 0.1 arrives as about 0.100000001.
double decodeAmount(PLArchiveReader& coder, const QString& key, PLArchivedNumbers numbers)
{
    return numbers == PLArchivedNumbers::Early ? double(coder.decodeFloat(key)) : coder.decodeDouble(key);
}

int64_t decodeWholeNumber(PLArchiveReader& coder, const QString& key, PLArchivedNumbers numbers)
{
    return numbers == PLArchivedNumbers::Early ? coder.decodeInt32(key) : coder.decodeInteger(key);
}

void decodeTexts(PLArchiveReader& coder, std::initializer_list<PLArchivedMember<QString>> members)
{
    for (const auto& [key, member] : members)
        *member = coder.decodeString(EntryArchiveLookupKey(key));
}

void decodeFlags(PLArchiveReader& coder, std::initializer_list<PLArchivedMember<bool>> members)
{
    for (const auto& [key, member] : members)
        *member = coder.decodeBool(EntryArchiveLookupKey(key));
}

void decodeDates(PLArchiveReader& coder, std::initializer_list<PLArchivedMember<PLDateTime>> members)
{
    for (const auto& [key, member] : members)
        *member = coder.decodeInt64(EntryArchiveLookupKey(key));
}

// Whole minutes, read as 32-bit integers from early files, each passed through nonNegativeMinutes
// before it reaches the member.
void decodeDurations(
    PLArchiveReader& coder, PLArchivedNumbers numbers, std::initializer_list<PLArchivedMember<int64_t>> members)
{
    for (const auto& [key, member] : members)
        *member = nonNegativeMinutes(decodeWholeNumber(coder, EntryArchiveLookupKey(key), numbers));
}

void encodeWorkTotals(PLArchiveWriter& coder, const QString& prefix, const std::array<double, 4>& totals)
{
    for (size_t index = 0; index < totals.size(); ++index)
        coder.encodeDouble(totals[index], prefix + WorkTotalNames[index]);
}

void decodeWorkTotals(
    PLArchiveReader& coder, const QString& prefix, PLArchivedNumbers numbers, const std::array<double*, 4>& totals)
{
    for (size_t index = 0; index < totals.size(); ++index)
        *totals[index]
            = nonNegativeOrZero(decodeAmount(coder, EntryArchiveLookupKey(prefix, WorkTotalNames[index]), numbers));
}

// Uses the same keys as encodeWorkTotals but stores integers, so a record written here belongs
// with decodeWorkMinutes, not decodeWorkTotals.
void encodeWorkMinutes(PLArchiveWriter& coder, const QString& prefix, const std::array<int64_t, 4>& totals)
{
    for (size_t index = 0; index < totals.size(); ++index)
        coder.encodeInteger(totals[index], prefix + WorkTotalNames[index]);
}

void decodeWorkMinutes(
    PLArchiveReader& coder, const QString& prefix, PLArchivedNumbers numbers, const std::array<int64_t*, 4>& totals)
{
    for (size_t index = 0; index < totals.size(); ++index)
        *totals[index] = nonNegativeMinutes(
            decodeWholeNumber(coder, EntryArchiveLookupKey(prefix, WorkTotalNames[index]), numbers));
}

void encodeCostTotals(PLArchiveWriter& coder, const QString& prefix, const std::array<double, 4>& totals)
{
    for (size_t index = 0; index < totals.size(); ++index)
        coder.encodeDouble(totals[index], prefix + CostTotalNames[index]);
}

void decodeCostTotals(
    PLArchiveReader& coder, const QString& prefix, PLArchivedNumbers numbers, const std::array<double*, 4>& totals)
{
    for (size_t index = 0; index < totals.size(); ++index) {
        // With -50 stored throughout, Cost and ActualCost (index 0 and 1) keep -50, while the two
        // overtime costs become 0.
        const double amount = decodeAmount(coder, EntryArchiveLookupKey(prefix, CostTotalNames[index]), numbers);
        // Costs may be credits; overtime costs never are.
        *totals[index] = index < 2 ? finiteOrZero(amount) : nonNegativeOrZero(amount);
    }
}

void decodeEarlyEntry(PLEntry& entry, PLArchiveReader& coder, const QString& prefix)
{
    const QString guid = coder.decodeString(prefix + QLatin1String("Guid"));
    // Only a null string leads to a new GUID; a stored empty string is kept as it is.
    entry.setGuid(guid.isNull() ? newUUIDString() : guid);
    entry.setNotes(coder.decodeString(prefix + QLatin1String("Notes")));
}

// Early files hold one set of baseline work and cost, which goes into the first baseline; its
// dates come from the caller, not from the archive. The reset comes first so that the other
// baselines carry nothing over.
void decodeEarlyBaselines(
    PLArchiveReader& coder, const QString& prefix, PLEntry& entry, PLDateTime start, PLDateTime finish)
{
    entry.resetBaselines();
    // The list is a copy, but its pointers share the baselines, so the setters below change the
    // objects handed back at the end. The entry must supply at least one baseline here, as first()
    // needs a non-empty list.
    QList<std::shared_ptr<PLBaseline>> baselines = entry.baselines();
    PLBaseline& baseline = *baselines.first();
    baseline.setStart(start);
    baseline.setFinish(finish);
    baseline.setBaselineWork(nonNegativeOrZero(coder.decodeFloat(prefix + QLatin1String("BaseWork"))));
    baseline.setCost(finiteOrZero(coder.decodeFloat(prefix + QLatin1String("BaseCost"))));
    // Nothing stored leaves the entry with baselines made on first use, as a file of the present format does.
    entry.adoptBaselines(std::move(baselines));
}
