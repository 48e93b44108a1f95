// Keyed archives of the distribution and its period records, the repairs made while decoding, and the
// registration of the classes.

#include "model/archive/PLEntryArchive.h"
#include "model/entries/PLWorkArithmetic.h"
#include "model/timephased/PLBaseUsageDetailValue.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLTimephasedDataParent.h"
#include "model/timephased/PLTimephasedDataWorkingTime.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"

#include <algorithm>
#include <cmath>

namespace {

const QString EntryKey = QStringLiteral("PLTimephasedDataEntry");
const QString StartKey = QStringLiteral("PLTimephasedDataStart");
const QString FinishKey = QStringLiteral("PLTimephasedDataFinish");
const QString DataKey = QStringLiteral("PLTimephasedDataDataArray");
const QString BaselineCostKey = QStringLiteral("PLTimephasedDataBaselineCostDataArray");
const QString ContourKey = QStringLiteral("PLTimephasedDataWorkContour");

// Work and cost read from a file: a value that is not a number reads as 0.
double decodeFiniteDouble(PLArchiveReader& coder, const QString& key)
{
    return finiteOrZero(coder.decodeDouble(key));
}

// Work: as above, and no more than any real plan holds.
double decodeWork(PLArchiveReader& coder, const QString& key)
{
    return checkedFileWork(coder.decodeDouble(key));
}

// Durations and offsets are never negative, and reach no further than the periods read may.
PLDuration decodeMinutes(PLArchiveReader& coder, const QString& key)
{
    return std::min(checkedFileDuration(coder.decodeInt64(key)), PLTimephasedReadReach);
}

PLDateTime decodeDate(PLArchiveReader& coder, const QString& key)
{
    return checkedFileDate(coder.decodeInt64(key));
}

} // namespace

// Periods

QString PLTimePhasedDataItem::archiveClassName() const
{
    return QStringLiteral("PLTimePhasedDataItem");
}

void PLTimePhasedDataItem::encodeWithCoder(PLArchiveWriter& coder) const
{
    const PLTimePhasedDataItemValues& v = m_values;
    coder.encodeInt64(v.start, QStringLiteral("PLTimephasedDataItemStart"));
    coder.encodeInt64(v.finish, QStringLiteral("PLTimephasedDataItemFinish"));
    coder.encodeInteger(v.offset, QStringLiteral("PLTimephasedDataItemOffset"));
    coder.encodeInteger(v.duration, QStringLiteral("PLTimephasedDataItemDuration"));
    coder.encodeDouble(v.regularWork, QStringLiteral("PLTimephasedDataItemWork"));
    coder.encodeDouble(v.overtimeWork, QStringLiteral("PLTimephasedDataItemOvertimeWork"));
    coder.encodeDouble(v.actualWork, QStringLiteral("PLTimephasedDataItemActualWork"));
    coder.encodeDouble(v.actualOvertimeWork, QStringLiteral("PLTimephasedDataItemActualOvertimeWork"));
    coder.encodeDouble(v.cummulativeWork, QStringLiteral("PLTimephasedDataItemCummulativeWork"));
    coder.encodeBool(v.modified, QStringLiteral("PLTimephasedDataItemModified"));
    coder.encodeBool(v.isSplit, QStringLiteral("PLTimephasedDataItemIsSplit"));
}

bool PLTimePhasedDataItem::initWithCoder(PLArchiveReader& coder)
{
    m_values = {
        .start = decodeDate(coder, QStringLiteral("PLTimephasedDataItemStart")),
        .finish = decodeDate(coder, QStringLiteral("PLTimephasedDataItemFinish")),
        .offset = decodeMinutes(coder, QStringLiteral("PLTimephasedDataItemOffset")),
        .duration = decodeMinutes(coder, QStringLiteral("PLTimephasedDataItemDuration")),
        .regularWork = decodeWork(coder, QStringLiteral("PLTimephasedDataItemWork")),
        .overtimeWork = decodeWork(coder, QStringLiteral("PLTimephasedDataItemOvertimeWork")),
        .cummulativeWork = decodeWork(coder, QStringLiteral("PLTimephasedDataItemCummulativeWork")),
        .modified = coder.decodeBool(QStringLiteral("PLTimephasedDataItemModified")),
        .isSplit = coder.decodeBool(QStringLiteral("PLTimephasedDataItemIsSplit")),
        .actualWork = decodeWork(coder, QStringLiteral("PLTimephasedDataItemActualWork")),
        .actualOvertimeWork = decodeWork(coder, QStringLiteral("PLTimephasedDataItemActualOvertimeWork")),
    };
    return true;
}

// Baseline cost periods

QString PLTimePhasedBaselineCostDataItem::archiveClassName() const
{
    return QStringLiteral("PLTimePhasedBaselineCostDataItem");
}

void PLTimePhasedBaselineCostDataItem::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeInt64(m_start, QStringLiteral("PLTimephasedBaselineCostDataItemStart"));
    coder.encodeInt64(m_finish, QStringLiteral("PLTimephasedBaselineCostDataItemFinish"));
    coder.encodeInteger(m_offset, QStringLiteral("PLTimephasedBaselineCostDataItemOffset"));
    coder.encodeInteger(m_duration, QStringLiteral("PLTimephasedBaselineCostDataItemDuration"));
    coder.encodeDouble(m_cost, QStringLiteral("PLTimephasedBaselineCostDataItemCost"));
    coder.encodeDouble(m_cummulativeCost, QStringLiteral("PLTimephasedBaselineCostDataItemCummulativeCost"));
}

bool PLTimePhasedBaselineCostDataItem::initWithCoder(PLArchiveReader& coder)
{
    m_start = decodeDate(coder, QStringLiteral("PLTimephasedBaselineCostDataItemStart"));
    m_finish = decodeDate(coder, QStringLiteral("PLTimephasedBaselineCostDataItemFinish"));
    m_offset = decodeMinutes(coder, QStringLiteral("PLTimephasedBaselineCostDataItemOffset"));
    m_duration = decodeMinutes(coder, QStringLiteral("PLTimephasedBaselineCostDataItemDuration"));
    const auto cost = [&](const QString& key) {
        const double value = coder.decodeDouble(key);
        return std::isnan(value) || value < 0 ? 0.0 : finiteOrZero(value);
    };
    m_cost = cost(QStringLiteral("PLTimephasedBaselineCostDataItemCost"));
    m_cummulativeCost = cost(QStringLiteral("PLTimephasedBaselineCostDataItemCummulativeCost"));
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

void PLBaseUsageDetailValue::encodeWithCoder(PLArchiveWriter& coder) const
{
    coder.encodeInteger(m_duration, QStringLiteral("PLBaseUsageDetailValueDuration"));
    coder.encodeDouble(m_baseWork, QStringLiteral("PLBaseUsageDetailValueWork"));
    coder.encodeDouble(m_baseCost, QStringLiteral("PLBaseUsageDetailValueCost"));
}

bool PLBaseUsageDetailValue::initWithCoder(PLArchiveReader& coder)
{
    m_duration = decodeMinutes(coder, QStringLiteral("PLBaseUsageDetailValueDuration"));
    m_baseWork = decodeWork(coder, QStringLiteral("PLBaseUsageDetailValueWork"));
    m_baseCost = decodeFiniteDouble(coder, QStringLiteral("PLBaseUsageDetailValueCost"));
    return true;
}

// The distribution

QString PLTimephasedData::archiveClassName() const
{
    return QStringLiteral("PLTimephasedData");
}

void PLTimephasedData::encodeWithCoder(PLArchiveWriter& coder) const
{
    // The owner is referred to, not owned: it is written only when the owner itself is in the archive.
    if (auto* owner = dynamic_cast<PLCoding*>(m_parent))
        coder.encodeConditionalObject(PLCodingPtr(PLCodingPtr(), owner), EntryKey);
    coder.encodeInt64(m_start, StartKey);
    coder.encodeInt64(m_finish, FinishKey);
    QVariantList periods;
    periods.reserve(m_data.size());
    for (const PLTimePhasedDataItem& item : m_data)
        periods.append(codingVariant(std::make_shared<PLTimePhasedDataItem>(item)));
    coder.encodeObject(periods, DataKey);
    coder.encodeObjects(m_baselineCostData, BaselineCostKey);
    coder.encodeInt32(storedValue(m_workContour), ContourKey);
}

bool PLTimephasedData::initWithCoder(PLArchiveReader& coder)
{
    clearUsageDetailValues();
    // The stored owner reference is not followed: an object reached through it may die with the reader,
    // and the distribution may be reached other than through its owner. The owner that decodes the
    // distribution adopts it (adoptAfterDecoding); a distribution found anywhere else has no owner.
    m_parent = nullptr;
    m_start = decodeDate(coder, StartKey);
    m_finish = decodeDate(coder, FinishKey);
    m_data.clear();
    // Together the periods reach no further either: the rest of a longer list is left empty.
    PLDuration room = PLTimephasedReadReach;
    const auto periods = decodeObjectsLeniently<PLTimePhasedDataItem>(coder, DataKey);
    m_data.reserve(periods.size());
    for (const auto& item : periods) {
        PLTimePhasedDataItem period = *item;
        // A period without both dates, or ending before it starts, is damage: it places nothing, and every
        // walk over its days would start or end at the far edge of time.
        if (isNoDate(period.start()) || isNoDate(period.finish()) || period.finish() < period.start())
            continue;
        period.setDuration(std::min(period.duration(), room));
        room -= period.duration();
        m_data.append(period);
    }
    m_baselineCostData = decodeObjectsLeniently<PLTimePhasedBaselineCostDataItem>(coder, BaselineCostKey);
    m_workContour = enumFromStored(coder.decodeInt64(ContourKey), PLWorkContour::Flat);
    return true;
}

void PLTimephasedData::adoptAfterDecoding(PLTimephasedDataParent* parent)
{
    m_parent = parent;
    repairAfterDecoding();
}

void PLTimephasedData::repairAfterDecoding()
{
    if (!m_parent)
        return;
    // The span the distribution had when it was saved, where it says: moved to the owner's start, its
    // periods keep to it (unless the owner keeps the saved span, as a baseline does).
    const bool hasOwnSpan = m_start != 0 && m_finish != 0 && !isNoDate(m_start) && !isNoDate(m_finish);
    const PLDuration ownSpan = hasOwnSpan ? std::max<int64_t>(minutesBetweenDates(m_start, m_finish), 0) : 0;
    // 0 means the key was absent; missing dates are the owner's.
    if (m_start == 0 || isNoDate(m_start))
        m_start = m_parent->start();
    if (m_finish == 0 || isNoDate(m_finish))
        m_finish = m_parent->finish();

    if (m_data.isEmpty() || isNoDate(m_start) || isNoDate(m_finish)) {
        removeAllItems();
        return;
    }
    const PLTimephasedWorkingTime time(ownerCalendar(), elapsed());
    // Periods laid out from the owner's start begin at its first working minute (startDidChange): where the owner
    // starts outside working time (an empty project's summary on a day off), that is later than the start itself.
    const PLDateTime firstStart = m_data.first().start();
    const bool laidOutFromStart
        = firstStart == m_start || firstStart == time.startFor(m_start, 0, m_data.first().duration() == 0);
    if (m_parent->keepsSavedDistributionSpan()
        || (m_start == m_parent->start() && laidOutFromStart && m_finish == m_parent->finish())) {
        updateSummaries();
        return;
    }
    m_start = m_parent->start();
    m_finish = m_parent->finish();
    m_completeThrough = m_start;
    if (firstStart != m_start) {
        // Laid out again from their durations, the periods take no more working time than the owner's span
        // or their own holds (see timephasedReadEnd); a longer list is left empty at its end.
        const PLDateTime ownEnd = addMinutesToDate(m_start, ownSpan);
        PLDuration room = time.duration(
            m_start, timephasedReadEnd(m_start, isNoDate(m_finish) ? ownEnd : std::max(m_finish, ownEnd)));
        for (PLTimePhasedDataItem& period : m_data) {
            period.setDuration(std::min(period.duration(), room));
            room -= period.duration();
        }
        // The periods' offsets and durations place them; startDidChange needs the done duration first.
        updateSummaries();
        startDidChange();
    }
    updateSummaries();
}

void PLTimephasedData::registerArchiveClasses()
{
    PLArchiveClassRegistry::registerClass<PLTimephasedData>(QStringLiteral("PLTimephasedData"));
    PLArchiveClassRegistry::registerClass<PLTimePhasedDataItem>(QStringLiteral("PLTimePhasedDataItem"));
    PLArchiveClassRegistry::registerClass<PLTimePhasedBaselineCostDataItem>(
        QStringLiteral("PLTimePhasedBaselineCostDataItem"));
    PLArchiveClassRegistry::registerClass<PLBaseUsageDetailValue>(QStringLiteral("PLBaseUsageDetailValue"));
}
