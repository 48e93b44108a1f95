#pragma once

#include "foundation/PLDateTime.h"
#include "model/entries/PLWorkArithmetic.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>

class PLBaseline;
struct PLArchivedRecordPattern;
class PLCalendar;
class PLEntry;

// What the archives of tasks, resources and assignments share: the entry's own collections, the
// calendar-event identifiers, lenient lists and the repairs of damaged numbers.

/// The elements of class T in the array under key; anything else in it is passed over.
template <class T> QList<std::shared_ptr<T>> decodeObjectsLeniently(PLArchiveReader& coder, const QString& key)
{
    QList<std::shared_ptr<T>> result;
    const QVariant value = coder.decodeObject(key);
    if (value.typeId() != QMetaType::QVariantList)
        return result;
    const QVariantList list = value.toList();
    result.reserve(list.size());
    for (const QVariant& element : list) {
        if (auto object = codingObject<T>(element))
            result.append(std::move(object));
    }
    return result;
}

/// The elements of class T in the array under key, nil elements left out (a record that could not be made
/// from the archive). Anything else under the key, or an element of another class, fails the archive: a
/// project's lists hold nothing but their entities.
template <class T> QList<std::shared_ptr<T>> decodeEntityArray(PLArchiveReader& coder, const QString& key)
{
    QList<std::shared_ptr<T>> result;
    const QVariant value = coder.decodeObject(key);
    if (!value.isValid())
        return result;
    if (value.typeId() != QMetaType::QVariantList) {
        coder.failWithReason(QStringLiteral("\"%1\" holds no array").arg(key));
        return result;
    }
    const QVariantList list = value.toList();
    result.reserve(list.size());
    for (const QVariant& element : list) {
        if (!element.isValid())
            continue;
        auto object = codingObject<T>(element);
        if (!object) {
            coder.failWithReason(QStringLiteral("\"%1\" holds an element of another class").arg(key));
            return {};
        }
        result.append(std::move(object));
    }
    return result;
}

/// A reference to an object that the archive does not own through this key (conditional references).
inline PLCodingPtr unownedCodingPointer(const PLCoding* object)
{
    return object ? PLCodingPtr(PLCodingPtr(), const_cast<PLCoding*>(object)) : PLCodingPtr();
}

/// A string value, or nil for a null string.
inline QVariant stringObject(const QString& text)
{
    return text.isNull() ? QVariant() : QVariant(text);
}

/// An amount that is negative or not a number becomes 0.
inline double nonNegativeOrZero(double value)
{
    return std::isfinite(value) && value >= 0 ? value : 0.0;
}

/// Durations and work minutes are never negative.
inline int64_t nonNegativeMinutes(int64_t value)
{
    return value < 0 ? 0 : value;
}

/// Percentages are whole numbers from 0 to 100.
inline int64_t checkedPercent(int64_t value)
{
    return value < 0 ? 0 : (value > 100 ? 100 : value);
}

/// The dictionary of calendar-event identifiers as the archive holds it.
QVariantMap iCalIdentifiersObject(const QMap<QString, QStringList>& identifiers);
/// Adds the stored identifiers (a dictionary of string arrays) to the entry's.
void mergeICalIdentifiers(PLEntry& entry, const QVariant& stored);

/// Writes the head of the kind's record: the save version and the GUID under the kind's prefix
/// ("PLTaskSaveVersion", "PLTaskGuid"), then the calendar-event identifiers under "PLiCalIdentifiers" when
/// there are any.
void encodeEntryIdentity(const PLEntry& entry, PLArchiveWriter& coder, const QString& prefix, int64_t saveVersion);
/// Reads the entry's identity: a template gives a new GUID and no identifiers, a project the stored ones.
void decodeEntryIdentity(PLEntry& entry, PLArchiveReader& coder, const QString& guidKey, bool isTemplate);

/// The strings of the array under key; other elements are passed over.
QStringList decodeStringList(PLArchiveReader& coder, const QString& key);
/// The notes under key (empty text for anything but a string).
QString decodeNotes(PLArchiveReader& coder, const QString& key);

/// The entry's own dictionaries under the kind's prefix ("PLResource", "PLAssignment", "PLTask"):
/// custom column values, custom styles, the legacy cell formats (withCellStyles), row heights and custom
/// row heights.
void encodeEntryDictionaries(const PLEntry& entry, PLArchiveWriter& coder, const QString& prefix, bool withCellStyles);
/// Reads them back into the entry; the legacy bar and box formats are emptied.
void decodeEntryDictionaries(PLEntry& entry, PLArchiveReader& coder, const QString& prefix, bool withCellStyles);

/// A dictionary of the archive, or empty for anything else.
QVariantMap decodeMapLeniently(PLArchiveReader& coder, const QString& key);

/// The record that the baseline writes while it holds no distribution (see PLBaseline::encodeWithCoder).
PLArchivedRecordPattern baselineRecordPattern(const PLBaseline& baseline);

/// The entry's baselines under key: those it made, or, while it holds only new ones, eleven records of a new
/// baseline of its kind, written without making the baselines.
void encodeBaselines(const PLEntry& entry, PLArchiveWriter& coder, const QString& key);
/// The archived baselines under key, adopted by the entry (PLEntry::adoptBaselines); eleven records of a new
/// baseline are recognised without being decoded.
void decodeBaselines(PLArchiveReader& coder, const QString& key, PLEntry& entry);

// The totals that tasks, resources and assignments archive alike, each under the kind's class name and the
// total's name ("PLResourceWork", "PLTaskActualOvertimeCost"). The present format holds 64-bit integers and
// doubles; the files before it 32-bit integers and floats.

enum class PLArchivedNumbers {
    Current,
    Early,
};

/// An amount: a double, or in the earliest layout a float.
double decodeAmount(PLArchiveReader& coder, const QString& key, PLArchivedNumbers numbers);
/// A whole number: a 64-bit integer, or in the earliest layout a 32-bit one.
int64_t decodeWholeNumber(PLArchiveReader& coder, const QString& key, PLArchivedNumbers numbers);

/// A member and the key it is archived under, for reading runs of like fields from a table.
template <class T> struct PLArchivedMember
{
    const char* key;
    T* member;
};

/// Reads each text of the table (null when there is none).
void decodeTexts(PLArchiveReader& coder, std::initializer_list<PLArchivedMember<QString>> members);
/// Reads each flag of the table.
void decodeFlags(PLArchiveReader& coder, std::initializer_list<PLArchivedMember<bool>> members);
/// Reads each date of the table as stored (a PLDateTime).
void decodeDates(PLArchiveReader& coder, std::initializer_list<PLArchivedMember<PLDateTime>> members);
/// Reads each duration of the table: minutes, never negative.
void decodeDurations(
    PLArchiveReader& coder, PLArchivedNumbers numbers, std::initializer_list<PLArchivedMember<int64_t>> members);

/// Work, ActualWork, OvertimeWork and ActualOvertimeWork (minutes, never negative); the decoders store
/// them into the members given, in that order.
void encodeWorkTotals(PLArchiveWriter& coder, const QString& prefix, const std::array<double, 4>& totals);
void decodeWorkTotals(
    PLArchiveReader& coder, const QString& prefix, PLArchivedNumbers numbers, const std::array<double*, 4>& totals);
/// The work totals as whole minutes (tasks).
void encodeWorkMinutes(PLArchiveWriter& coder, const QString& prefix, const std::array<int64_t, 4>& totals);
void decodeWorkMinutes(
    PLArchiveReader& coder, const QString& prefix, PLArchivedNumbers numbers, const std::array<int64_t*, 4>& totals);
/// Cost and ActualCost (any finite amount), OvertimeCost and ActualOvertimeCost (never negative).
void encodeCostTotals(PLArchiveWriter& coder, const QString& prefix, const std::array<double, 4>& totals);
void decodeCostTotals(
    PLArchiveReader& coder, const QString& prefix, PLArchivedNumbers numbers, const std::array<double*, 4>& totals);

/// Files before the present format keep the GUID (a new one is made when there is none) and the notes under
/// the kind's prefix, as "PLTaskGuid" and "PLTaskNotes".
void decodeEarlyEntry(PLEntry& entry, PLArchiveReader& coder, const QString& prefix);

/// Files before the present format keep only the first baseline's work and cost, as "BaseWork" and "BaseCost"
/// after the prefix: the entry's baselines are new ones, the first with those and the dates given.
void decodeEarlyBaselines(
    PLArchiveReader& coder, const QString& prefix, PLEntry& entry, PLDateTime start, PLDateTime finish);
