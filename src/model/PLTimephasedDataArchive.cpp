// Keyed archives of the distribution and its period records, the repairs made while decoding, and the
// registration of the classes.

#include "model/PLBaseUsageDetailValue.h"
#include "model/PLEntryArchive.h"
#include "model/PLTimephasedData.h"
#include "model/PLTimephasedDataParent.h"
#include "model/PLTimephasedDataWorkingTime.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"

#include <algorithm>
#include <cmath>

namespace {

// These strings are the stored names of the fields. A changed one would no longer find its value
// in existing archives.
const QString EntryKey = QStringLiteral("PLTimephasedDataEntry");
const QString StartKey = QStringLiteral("PLTimephasedDataStart");
const QString FinishKey = QStringLiteral("PLTimephasedDataFinish");
const QString DataKey = QStringLiteral("PLTimephasedDataDataArray");
const QString BaselineCostKey = QStringLiteral("PLTimephasedDataBaselineCostDataArray");
const QString ContourKey = QStringLiteral("PLTimephasedDataWorkContour");

// Builds the key of a period field, so "Start" becomes PLTimephasedDataItemStart. The prefix has a
// small p in "phased" while the archived class name has a capital one; both spellings are part of
// the format.
QString itemKey(const char* field)
{
    return QStringLiteral("PLTimephasedDataItem") + QLatin1String(field);
}

// The same difference in spelling holds between this prefix and the class name of the baseline
// cost periods.
QString baselineCostKey(const char* field)
{
    return QStringLiteral("PLTimephasedBaselineCostDataItem") + QLatin1String(field);
}

QString baseUsageKey(const char* field)
{
    return QStringLiteral("PLBaseUsageDetailValue") + QLatin1String(field);
}

// Work and cost read from a file: a value that is not a number reads as 0.
double decodeFiniteDouble(PLArchiveReader& coder, const QString& key)
{
    return finiteOrZero(coder.decodeDouble(key));
}

// Durations and offsets are never negative.
PLDuration decodeMinutes(PLArchiveReader& coder, const QString& key)
{
    // A negative stored number is raised to 0, so -30 reads as 0.
    return std::max<int64_t>(coder.decodeInt64(key), 0);
}

} // namespace

// Periods

QString PLTimePhasedDataItem::archiveClassName() const
{
    return QStringLiteral("PLTimePhasedDataItem");
}

// Writes all fields of a period, including the cumulative work and the modified and split marks.
// Each key must match the one used in initWithCoder.
void PLTimePhasedDataItem::encodeWithCoder(PLArchiveWriter& coder) const
{
    const PLTimePhasedDataItemValues& v = m_values;
    coder.encodeInt64(v.start, itemKey("Start"));
    coder.encodeInt64(v.finish, itemKey("Finish"));
    coder.encodeInteger(v.offset, itemKey("Offset"));
    coder.encodeInteger(v.duration, itemKey("Duration"));
    // The key says Work, but the value is the regular work alone; overtime has its own key.
    coder.encodeDouble(v.regularWork, itemKey("Work"));
    coder.encodeDouble(v.overtimeWork, itemKey("OvertimeWork"));
    coder.encodeDouble(v.actualWork, itemKey("ActualWork"));
    coder.encodeDouble(v.actualOvertimeWork, itemKey("ActualOvertimeWork"));
    coder.encodeDouble(v.cummulativeWork, itemKey("CummulativeWork"));
    coder.encodeBool(v.modified, itemKey("Modified"));
    coder.encodeBool(v.isSplit, itemKey("IsSplit"));
}

// Replaces all values at once, so nothing of the period's earlier state survives. Bad numbers are
// corrected rather than refused, and the result is always true.
bool PLTimePhasedDataItem::initWithCoder(PLArchiveReader& coder)
{
    m_values = {
        .start = coder.decodeInt64(itemKey("Start")),
        .finish = coder.decodeInt64(itemKey("Finish")),
        .offset = decodeMinutes(coder, itemKey("Offset")),
        .duration = decodeMinutes(coder, itemKey("Duration")),
        .regularWork = decodeFiniteDouble(coder, itemKey("Work")),
        .overtimeWork = decodeFiniteDouble(coder, itemKey("OvertimeWork")),
        .cummulativeWork = decodeFiniteDouble(coder, itemKey("CummulativeWork")),
        .modified = coder.decodeBool(itemKey("Modified")),
        .isSplit = coder.decodeBool(itemKey("IsSplit")),
        .actualWork = decodeFiniteDouble(coder, itemKey("ActualWork")),
        .actualOvertimeWork = decodeFiniteDouble(coder, itemKey("ActualOvertimeWork")),
    };
    return true;
}

// Baseline cost periods

QString PLTimePhasedBaselineCostDataItem::archiveClassName() const
{
    return QStringLiteral("PLTimePhasedBaselineCostDataItem");
}

// Cost takes the place of work here; the dates, offset and duration are stored in the same way as
// for a period.
void PLTimePhasedBaselineCostDataItem::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeInt64(m_start, baselineCostKey("Start"));
    coder.encodeInt64(m_finish, baselineCostKey("Finish"));
    coder.encodeInteger(m_offset, baselineCostKey("Offset"));
    coder.encodeInteger(m_duration, baselineCostKey("Duration"));
    coder.encodeDouble(m_cost, baselineCostKey("Cost"));
    coder.encodeDouble(m_cummulativeCost, baselineCostKey("CummulativeCost"));
}

bool PLTimePhasedBaselineCostDataItem::initWithCoder(PLArchiveReader& coder)
{
    m_start = coder.decodeInt64(baselineCostKey("Start"));
    m_finish = coder.decodeInt64(baselineCostKey("Finish"));
    m_offset = decodeMinutes(coder, baselineCostKey("Offset"));
    m_duration = decodeMinutes(coder, baselineCostKey("Duration"));
    // Costs are held to a stricter rule than work: a negative one also reads as 0, so -5 becomes
    // 0.
    const auto cost = [&](const char* field) {
        const double value = coder.decodeDouble(baselineCostKey(field));
        return std::isnan(value) || value < 0 ? 0.0 : finiteOrZero(value);
    };
    m_cost = cost("Cost");
    m_cummulativeCost = cost("CummulativeCost");
    return true;
}

// Baseline days

QString PLBaseUsageDetailValue::description() const
{
    return QString::asprintf(
        "Duration: %lu, Work: %f, Cost: %f", static_cast<unsigned long>(m_duration), m_baseWork, m_baseCost);
}

QString PLBaseUsageDetailValue::archiveClassName() const
{
    return QStringLiteral("PLBaseUsageDetailValue");
}

// Only the duration, work and cost are stored. The value has no date, so its day has to be known
// from elsewhere.
void PLBaseUsageDetailValue::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeInteger(m_duration, baseUsageKey("Duration"));
    coder.encodeDouble(m_baseWork, baseUsageKey("Work"));
    coder.encodeDouble(m_baseCost, baseUsageKey("Cost"));
}

// Uses the same lenient readers as the periods: a negative duration becomes 0, as does work or
// cost that is not a number.
bool PLBaseUsageDetailValue::initWithCoder(PLArchiveReader& coder)
{
    m_duration = decodeMinutes(coder, baseUsageKey("Duration"));
    m_baseWork = decodeFiniteDouble(coder, baseUsageKey("Work"));
    m_baseCost = decodeFiniteDouble(coder, baseUsageKey("Cost"));
    return true;
}

// The distribution

QString PLTimephasedData::archiveClassName() const
{
    return QStringLiteral("PLTimephasedData");
}

// Writes the dates, periods, baseline costs and contour. Completed duration, actual work and
// completeThrough are not stored as such. The owner is passed in a shared pointer that has no
// ownership, so releasing it never deletes the owner.
void PLTimephasedData::encodeWithCoder(PLArchiveWriter& coder) const
{
    // The owner is referred to, not owned: it is written only when the owner itself is in the archive.
    if (auto* owner = dynamic_cast<PLCoding*>(m_parent))
        coder.encodeConditionalObject(PLCodingPtr(PLCodingPtr(), owner), EntryKey);
    coder.encodeInt64(m_start, StartKey);
    coder.encodeInt64(m_finish, FinishKey);
    QVariantList periods;
    periods.reserve(m_data.size());
    // Each period is a plain value, so it is copied into a shared object of its own for the
    // writer.
    for (const PLTimePhasedDataItem& item : m_data)
        periods.append(codingVariant(std::make_shared<PLTimePhasedDataItem>(item)));
    coder.encodeObject(periods, DataKey);
    coder.encodeObjects(m_baselineCostData, BaselineCostKey);
    // The contour is stored as a number, and its counterpart is enumFromStored in initWithCoder.
    coder.encodeInt32(storedValue(m_workContour), ContourKey);
}

// Reads the fields, then repairs them against the owner if there is one. Without an owner the
// dates and periods stay as they were read.
bool PLTimephasedData::initWithCoder(PLArchiveReader& coder)
{
    // Usage details are not in the archive, so those of the earlier state are cleared first.
    clearUsageDetailValues();
    const PLCodingPtr owner = codingObject(coder.decodeObject(EntryKey));
    // The cast gives null when no owner was decoded or it is of another kind. The raw pointer does
    // not keep the owner alive.
    m_parent = dynamic_cast<PLTimephasedDataParent*>(owner.get());
    m_start = coder.decodeInt64(StartKey);
    m_finish = coder.decodeInt64(FinishKey);
    m_data.clear();
    m_data.reserve(10);
    for (const auto& item : decodeObjectsLeniently<PLTimePhasedDataItem>(coder, DataKey))
        m_data.append(*item);
    m_baselineCostData = decodeObjectsLeniently<PLTimePhasedBaselineCostDataItem>(coder, BaselineCostKey);
    // Flat is handed over as the fallback for the stored number.
    m_workContour = enumFromStored(coder.decodeInt64(ContourKey), PLWorkContour::Flat);
    if (m_parent)
        repairAfterDecoding();
    return true;
}

// Makes the decoded data agree with its owner's dates: missing dates are filled in, unusable
// periods are dropped, and periods that start elsewhere are laid out again. It must run after the
// dates and periods have been read.
void PLTimephasedData::repairAfterDecoding()
{
    if (!m_parent)
        return;
    // 0 means the key was absent; missing dates are the owner's.
    if (m_start == 0 || isNoDate(m_start))
        m_start = m_parent->start();
    if (m_finish == 0 || isNoDate(m_finish))
        m_finish = m_parent->finish();

    // Without periods, or with a date that even the owner lacks, nothing can be laid out, so the
    // data is emptied.
    if (m_data.isEmpty() || isNoDate(m_start) || isNoDate(m_finish)) {
        removeAllItems();
        return;
    }
    // When both ends match the owner and the first period begins at the start, the layout is kept
    // and only the summaries are calculated.
    if (m_start == m_parent->start() && m_data.first().start() == m_start && m_finish == m_parent->finish()) {
        updateSummaries();
        return;
    }
    // In any disagreement the owner's dates win over the stored ones.
    m_start = m_parent->start();
    m_finish = m_parent->finish();
    // The decoded data may still hold an earlier completeThrough, so it goes back to the start
    // before the summaries are calculated.
    m_completeThrough = m_start;
    if (m_data.first().start() != m_start) {
        // The periods' offsets and durations place them; startDidChange needs the done duration first.
        updateSummaries();
        startDidChange();
    }
    // Needed even after the call above, because startDidChange has since moved the periods and the
    // finish. It also serves periods that already began at the right start.
    updateSummaries();
}

// Ties each stored class name to its class. The strings must equal what archiveClassName returns
// for the same class, capital letters included, or an archived object would not be matched to its
// class.
void PLTimephasedData::registerArchiveClasses()
{
    PLArchiveClassRegistry::registerClass<PLTimephasedData>(QStringLiteral("PLTimephasedData"));
    PLArchiveClassRegistry::registerClass<PLTimePhasedDataItem>(QStringLiteral("PLTimePhasedDataItem"));
    PLArchiveClassRegistry::registerClass<PLTimePhasedBaselineCostDataItem>(
        QStringLiteral("PLTimePhasedBaselineCostDataItem"));
    PLArchiveClassRegistry::registerClass<PLBaseUsageDetailValue>(QStringLiteral("PLBaseUsageDetailValue"));
}
