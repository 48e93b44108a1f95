#include "foundation/PLDurationFormat.h"
#include "foundation/PLXMLValues.h"
#include "model/archive/PLEntryArchive.h"
#include "model/assignments/PLAssignmentBaseline.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLEntry.h"
#include "model/entries/PLWorkArithmetic.h"
#include "model/exchange/PLTimephasedXMLRecords.h"
#include "model/resources/PLResourceBaseline.h"
#include "model/tasks/PLTaskBaseline.h"
#include "model/timephased/PLBaseUsageDetailValue.h"
#include "model/timephased/PLTimephasedData.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLArchivedRecordPattern.h"
#include "platform/PLXMLElementHandler.h"

#include <cmath>

namespace {

const QString EntryKey = QStringLiteral("PLBaselineEntry");
const QString IDKey = QStringLiteral("PLBaselineID");
const QString SavedKey = QStringLiteral("PLBaselineSaved");
const QString StartKey = QStringLiteral("PLBaselineStart");
const QString FinishKey = QStringLiteral("PLBaselineFinish");
const QString DurationKey = QStringLiteral("PLBaselineDuration");
const QString DurationFormatKey = QStringLiteral("PLBaselineDurationFormat");
const QString WorkKey = QStringLiteral("PLBaselineWork");
const QString CostKey = QStringLiteral("PLBaselineCost");
const QString WorkBudgetKey = QStringLiteral("PLBaselineWorkBudget");
const QString CostBudgetKey = QStringLiteral("PLBaselineCostBudget");
const QString FixedCostKey = QStringLiteral("PLBaselineFixedCost");
const QString FixedCostAccrualKey = QStringLiteral("PLBaselineFixedCostAccrual");
const QString TimephasedDataKey = QStringLiteral("PLBaselineTimephasedData");
const QString UsageDetailValuesKey = QStringLiteral("PLBaselineUsageDetailValues");

constexpr int64_t MaxBaselineIndex = 10;

/// A number that names no duration format reads as days.
PLDurationFormat checkedDurationFormat(int64_t format)
{
    return durationFormatFromStored(format, PLDurationFormat::Days);
}

/// Work is never negative and never more than a file may hold.
double checkedWork(double work)
{
    return std::max(checkedFileWork(work), 0.0);
}

double checkedAmount(double amount)
{
    return std::isfinite(amount) ? amount : 0.0;
}

/// A stored 0 stands for no date.
PLDateTime checkedDate(int64_t date)
{
    return date == 0 ? PLNoDate : checkedFileDate(date);
}

} // namespace

QStringList PLBaseline::archiveClassHierarchy() const
{
    return { className(), QStringLiteral("NSObject") };
}

void PLBaseline::encodeWithCoder(PLArchiveWriter& coder) const
{
    // The entry is referred to, not owned: it is written only when it is archived elsewhere too.
    if (auto* entry = dynamic_cast<PLCoding*>(m_entry))
        coder.encodeConditionalObject(PLCodingPtr(PLCodingPtr(), entry), EntryKey);
    coder.encodeObject(QVariant::fromValue<quint64>(m_ID), IDKey);
    coder.encodeInt64(m_saved, SavedKey);
    coder.encodeInt64(m_start, StartKey);
    coder.encodeInt64(m_finish, FinishKey);
    coder.encodeInteger(m_duration, DurationKey);
    coder.encodeInteger(storedValue(m_durationFormat), DurationFormatKey);
    // The file format keeps the amounts in single precision; the model computes with doubles.
    coder.encodeFloat(float(m_work), WorkKey);
    coder.encodeFloat(float(m_cost), CostKey);
    coder.encodeFloat(float(m_workBudget), WorkBudgetKey);
    coder.encodeFloat(float(m_costBudget), CostBudgetKey);
    coder.encodeFloat(float(m_fixedCost), FixedCostKey);
    coder.encodeInt32(storedValue(m_fixedCostAccrual), FixedCostAccrualKey);
    // A baseline whose distribution holds nothing (or that never made one) writes nil, which readers take as
    // an empty one, and no days. One with dates and days but no periods writes its days and nil as well:
    // the reader gives it its dates again, whereas a distribution written without periods reads as one flat
    // period, and the file would change at each save and open.
    const bool holdsData = m_timephasedData && !m_timephasedData->isBare();
    const bool holdsPeriods
        = holdsData && (!m_timephasedData->data().isEmpty() || !m_timephasedData->baselineCostData().isEmpty());
    coder.encodeObject(holdsPeriods ? m_timephasedData : std::shared_ptr<PLTimephasedData>(), TimephasedDataKey);
    QList<std::shared_ptr<PLBaseUsageDetailValue>> days;
    if (holdsData) {
        days.reserve(qsizetype(m_timephasedData->usageDetailValuesCount()));
        m_timephasedData->saveBaseUsageValues(&days);
    }
    coder.encodeObjects(days, UsageDetailValuesKey);
}

PLArchivedRecordPattern baselineRecordPattern(const PLBaseline& baseline)
{
    // The fields of encodeWithCoder, in its order, for a baseline without distribution.
    using Kind = PLArchivedRecordPattern::Kind;
    PLArchivedRecordPattern pattern;
    pattern.classes = baseline.archiveClassHierarchy();
    pattern.add(EntryKey, Kind::Owner);
    pattern.add(IDKey, Kind::Index);
    pattern.addInteger(SavedKey, baseline.saved());
    pattern.addInteger(StartKey, baseline.start());
    pattern.addInteger(FinishKey, baseline.finish());
    pattern.addInteger(DurationKey, baseline.duration());
    pattern.addInteger(DurationFormatKey, storedValue(baseline.durationFormat()));
    pattern.addReal(WorkKey, double(float(baseline.baselineWork())));
    pattern.addReal(CostKey, double(float(baseline.cost())));
    pattern.addReal(WorkBudgetKey, double(float(baseline.workBudget())));
    pattern.addReal(CostBudgetKey, double(float(baseline.costBudget())));
    pattern.addReal(FixedCostKey, double(float(baseline.fixedCost())));
    pattern.addInteger(FixedCostAccrualKey, storedValue(baseline.fixedCostAccrual()));
    pattern.add(TimephasedDataKey, Kind::Nil);
    pattern.add(UsageDetailValuesKey, Kind::EmptyArray);
    return pattern;
}

bool PLBaseline::initWithCoder(PLArchiveReader& coder)
{
    // The stored entry reference is not followed: an object reached only through it dies with the reader.
    // The entry that decodes its baselines sets itself (setEntry).
    m_entry = nullptr;
    const QVariant identifier = coder.decodeObject(IDKey);
    const qulonglong ID = identifier.toULongLong();
    m_ID = ID <= uint64_t(MaxBaselineIndex) ? ID : 0;
    m_saved = checkedDate(coder.decodeInt64(SavedKey));
    m_start = checkedDate(coder.decodeInt64(StartKey));
    m_finish = checkedDate(coder.decodeInt64(FinishKey));
    m_duration = checkedFileDuration(coder.decodeInteger(DurationKey));
    m_durationFormat = checkedDurationFormat(coder.decodeInteger(DurationFormatKey));
    m_work = checkedWork(coder.decodeDouble(WorkKey));
    m_cost = checkedAmount(coder.decodeDouble(CostKey));
    m_workBudget = checkedAmount(coder.decodeDouble(WorkBudgetKey));
    m_costBudget = checkedAmount(coder.decodeDouble(CostBudgetKey));
    m_fixedCost = checkedAmount(coder.decodeDouble(FixedCostKey));
    m_fixedCostAccrual = enumFromStored<PLCostAccrual>(coder.decodeInt32(FixedCostAccrualKey), PLCostAccrual::Start);

    const auto data = coder.decodeObjectOfClass<PLTimephasedData>(TimephasedDataKey);
    // Written with its periods, the distribution keeps its own span, which may differ from the baseline's dates
    // (a night shift's starts the next day; Microsoft Project's files give baselines other dates).
    const bool ownSpan = data && !data->data().isEmpty();
    if (data) {
        if (m_timephasedData && m_timephasedData->parent() == this)
            m_timephasedData->setParent(nullptr);
        m_timephasedData = data;
        m_timephasedData->adoptAfterDecoding(this);
    }

    QList<std::shared_ptr<PLBaseUsageDetailValue>> days;
    const QVariantList stored = coder.decodeObject(UsageDetailValuesKey).toList();
    days.reserve(stored.size());
    for (const QVariant& value : stored) {
        if (auto day = codingObject<PLBaseUsageDetailValue>(value))
            days.append(day);
    }
    // A baseline without days or periods needs no distribution, whatever its dates: files written with an
    // empty one for every baseline open without making them, and a dated baseline reads as the exchange
    // reader and the editor leave it (a distribution made with its dates would be written and read back as
    // one flat period).
    if (!days.isEmpty() || (m_timephasedData && !m_timephasedData->isBare())) {
        PLTimephasedData* distribution = ownTimephasedData();
        distribution->setParent(this);
        if (!ownSpan) {
            distribution->setStart(m_start);
            distribution->setFinish(m_finish);
        }
        distribution->loadBaseUsageValues(&days);
    } else if (m_timephasedData) {
        m_timephasedData->setParent(nullptr);
        m_timephasedData.reset();
    }
    return true;
}

void PLBaseline::registerArchiveClasses()
{
    PLArchiveClassRegistry::registerClass<PLBaseline>(PLBaseline::className());
    PLArchiveClassRegistry::registerClass<PLTaskBaseline>(PLTaskBaseline::className());
    PLArchiveClassRegistry::registerClass<PLResourceBaseline>(PLResourceBaseline::className());
    PLArchiveClassRegistry::registerClass<PLAssignmentBaseline>(PLAssignmentBaseline::className());
}

// The Baseline element of Microsoft Project XML

struct PLBaseline::XMLHandler : PLXMLElementHandler
{
    std::shared_ptr<PLBaseline> baseline;
    QString text;

    void foundCharacters(const QString& string) override { text += string; }

    void didEndElement(PLXMLDocumentReader&, const QString& name) override
    {
        if (isXMLElement(name, QLatin1String("TimephasedData")))
            return; // the collected text stays for the next element
        const QString value = text.trimmed();
        text.clear();
        PLBaseline& read = *baseline;
        if (isXMLElement(name, QLatin1String("Number")))
            read.m_ID = uint64_t(std::max<qlonglong>(value.toLongLong(), 0));
        else if (isXMLElement(name, QLatin1String("Start")))
            read.m_start = dateTimeFromXMLString(value);
        else if (isXMLElement(name, QLatin1String("Finish")))
            read.m_finish = dateTimeFromXMLString(value);
        else if (isXMLElement(name, QLatin1String("Duration")))
            read.m_duration = minutesFromXMLDuration(value);
        else if (isXMLElement(name, QLatin1String("DurationFormat")))
            read.m_durationFormat = checkedDurationFormat(value.toLongLong());
        else if (isXMLElement(name, QLatin1String("Work")))
            read.m_work = checkedWork(fractionalMinutesFromXMLDuration(value));
        else if (isXMLElement(name, QLatin1String("Cost")))
            read.m_cost = checkedAmount(value.toDouble() / 100.0);
        else if (isXMLElement(name, QLatin1String("FixedCost")))
            read.m_fixedCost = checkedAmount(value.toDouble() / 100.0);
    }

    void didEndOwnElement(PLXMLDocumentReader&, const QString&) override
    {
        // An entry that takes its calendar at its own end (an assignment) fills the duration then.
        if (baseline->calcCalendar())
            baseline->fillMissingDuration();
    }
};

std::unique_ptr<PLXMLElementHandler> PLBaseline::xmlElementHandler(std::shared_ptr<PLBaseline> baseline)
{
    auto handler = std::make_unique<XMLHandler>();
    handler->baseline = std::move(baseline);
    return handler;
}

void PLBaseline::takeXMLRecords(const PLTimephasedXMLRecords& records, const PLTimephasedXMLContext& context)
{
    if (records.workItems().isEmpty() && records.costItems().isEmpty())
        return;
    PLTimephasedData* data = ownTimephasedData();
    data->normalizeXMLItems(records, context);
    if (m_start == PLNoDate)
        m_start = data->start();
    if (m_finish == PLNoDate)
        m_finish = data->finish();
}
