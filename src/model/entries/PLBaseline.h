#pragma once

#include "foundation/PLDateTime.h"
#include "foundation/PLDurationFormat.h"
#include "model/entries/PLModelTypes.h"
#include "model/timephased/PLTimephasedDataParent.h"
#include "model/timephased/PLTimephasedOwnerLinks.h"
#include "platform/PLCoding.h"

#include <QString>

#include <cstdint>
#include <memory>

class PLCalendar;
class PLEntry;
class PLTimephasedData;
class PLTimephasedXMLRecords;
class PLXMLElementHandler;
struct PLMppTimephasedCostDataItem;
struct PLMppTimephasedWorkDataItem;
struct PLTimephasedXMLContext;

/// A saved copy of the plan values of one entry: when it was saved, start, finish, duration, work, cost,
/// budgets and fixed cost, and the work and cost over time. Every entry owns eleven, indexed 0 to 10.
///
/// Toward its distribution and the usage views a baseline stands in for an entry: dates, duration and
/// budgets are its own, while actual duration, work, units and calendar are its owner's. The stored work is
/// baselineWork(); work() answers the owner's. Amounts are kept as doubles and archived in single precision.
///
/// Most baselines are never saved, so the distribution is made when it is first asked for: until then the
/// baseline holds none, which reads as an empty distribution, and is archived as nil.
class PLBaseline : public PLCoding, public PLTimephasedDataParent, public PLTimephasedOwnerLinks
{
public:
    /// A baseline of the entry (not owned); nothing saved, no distribution made yet.
    explicit PLBaseline(PLEntry* entry = nullptr);
    ~PLBaseline() override;
    PLBaseline(const PLBaseline&) = delete;
    PLBaseline& operator=(const PLBaseline&) = delete;

    static QString className() { return QStringLiteral("PLBaseline"); }
    static void registerArchiveClasses();

    /// A new baseline of the same kind and entry with every stored value of this one (the snapshot of undo
    /// records). The copy shares the distribution until either side changes it (copy on write), so that a
    /// record of every entry's baseline costs no copy of the periods and days.
    std::shared_ptr<PLBaseline> copy() const;
    /// Takes the other's index, saved date, dates, duration and format, amounts and accrual, and the values
    /// of its distribution.
    void updateValues(const PLBaseline& other);
    /// Takes every stored value of the other (the replay of an undo record), sharing its distribution until
    /// either side changes it.
    void takeValuesOf(const PLBaseline& other);
    /// Holds a never-saved baseline's values again, without distribution; the index stays.
    void resetToNewValues();
    /// As updateValues, but keeps its own index and is saved now.
    void copyValues(const PLBaseline& other);

    PLEntry* entry() const { return m_entry; }
    void setEntry(PLEntry* entry) { m_entry = entry; }
    /// Never saved: no start or no finish.
    bool isEmpty() const { return m_start == PLNoDate || m_finish == PLNoDate; }
    /// Every value (the ID and entry aside) is a new baseline's, bit for bit, and no distribution was made.
    bool holdsNewValues() const;
    /// The baseline, or one holding a new baseline's values (no entry) for reading in its place.
    static const PLBaseline& valuesOf(const PLBaseline* baseline);
    /// The position of this very baseline in its entry's list; -1 without entry.
    int32_t baselineIndex() const override;
    /// "Baseline", "Baseline 3", with the save date or "unknown" when the baseline holds dates.
    QString localizedName() const;
    QString description() const;

    // The stored fields

    uint64_t ID() const { return m_ID; }
    void setID(uint64_t ID) { m_ID = ID; }
    PLDateTime saved() const { return m_saved; }
    void setSaved(PLDateTime saved) { m_saved = saved; }
    PLDateTime estimatedStart() const { return m_estimatedStart; }
    void setEstimatedStart(PLDateTime date) { m_estimatedStart = date; }
    PLDateTime estimatedFinish() const { return m_estimatedFinish; }
    void setEstimatedFinish(PLDateTime date) { m_estimatedFinish = date; }
    PLDuration estimatedDuration() const { return m_estimatedDuration; }
    void setEstimatedDuration(PLDuration duration) { m_estimatedDuration = duration; }
    double baselineWork() const { return m_work; }
    void setBaselineWork(double work) { m_work = work; }
    double cost() const override { return m_cost; }
    void setCost(double cost) { m_cost = cost; }
    double fixedCost() const override { return m_fixedCost; }
    void setFixedCost(double cost) { m_fixedCost = cost; }
    PLCostAccrual fixedCostAccrual() const { return m_fixedCostAccrual; }
    void setFixedCostAccrual(PLCostAccrual accrual) { m_fixedCostAccrual = accrual; }
    double workBudget() const { return m_workBudget; }
    void setWorkBudget(double budget) { m_workBudget = budget; }
    double costBudget() const { return m_costBudget; }
    void setCostBudget(double budget) { m_costBudget = budget; }
    PLDurationFormat durationFormat() const { return m_durationFormat; }
    void setDurationFormat(PLDurationFormat format) { m_durationFormat = format; }
    /// The duration format is an estimated one.
    bool estimated() const { return isEstimated(m_durationFormat); }
    /// The distribution for reading, made (empty, without dates) on first use. It may be shared with a
    /// copy: changes go through ownTimephasedData.
    PLTimephasedData* timephasedData() const { return timephasedDataObject().get(); }
    /// The distribution for changing: made on first use, and first copied when a copy shares it.
    PLTimephasedData* ownTimephasedData();
    const std::shared_ptr<PLTimephasedData>& timephasedDataObject() const;
    /// Whether the distribution has been made; without one the baseline has no periods and no days.
    bool hasTimephasedData() const { return m_timephasedData != nullptr; }

    // Usage values and cost

    void clearUsageDetailValues();
    /// The per-day array over the baseline's dates; without both dates it has no days, and its values stay.
    void initUsageDetailValues();
    /// Recomputes the per-day values in the owner's calculation calendar.
    void updateUsageDetailValues();
    /// The baseline cost that falls into [from, toDate).
    double costFromDate(PLDateTime from, PLDateTime toDate, PLCalendar* calendar) const;
    void addMppTimephasedWork(const QList<PLMppTimephasedWorkDataItem>& items);
    void addMppTimephasedCost(const QList<PLMppTimephasedCostDataItem>& items);

    // PLTimephasedDataParent

    void timephasedStartDidChange(PLDateTime date) override { (void)date; }
    void timephasedFinishDidChange(PLDateTime date) override { (void)date; }
    double maxWorkInMinutesForDate(PLDateTime date) override
    {
        (void)date;
        return 0;
    }
    /// A baseline of an assignment hands the day to the assignment's resource under its index.
    void addUsageDetailValue(PLUsageDetailValue value, PLDateTime forDate, PLResourceType resourceType) override;
    /// The baseline cost of the range; no actual cost.
    void calculateCosts(PLUsageDetailValue* value, PLDateTime fromDate, PLDateTime toDate) override;
    void calculateProgress(PLUsageDetailValue* value, PLDateTime fromDate, PLDateTime toDate) override
    {
        (void)value;
        (void)fromDate;
        (void)toDate;
    }
    bool durationEnumerated() const override;
    bool keepsSavedDistributionSpan() const override { return true; }
    PLDateTime start() const override { return m_start; }
    void setStart(PLDateTime start) override { m_start = start; }
    PLDateTime finish() const override { return m_finish; }
    void setFinish(PLDateTime finish) override { m_finish = finish; }
    PLDateTime completeThrough() const override { return m_start; }
    void setCompleteThrough(PLDateTime date) override { (void)date; }
    PLDuration duration() const override { return m_duration; }
    void setDuration(PLDuration duration) override { m_duration = duration; }
    PLDuration splitDuration() const override { return 0; }
    void setSplitDuration(PLDuration duration) override { (void)duration; }
    PLDuration actualDuration() const override;
    void setActualDuration(PLDuration duration) override;
    PLDuration remainingDuration() const override;
    PLTaskMode taskMode() const override { return PLTaskMode::Automatic; }
    void setTaskMode(PLTaskMode taskMode) override { m_taskMode = taskMode; }
    double work() const override;
    void setWork(double work) override;
    double actualWork() const override { return 0; }
    void setActualWork(double work) override { (void)work; }
    double remainingWork() const override;
    double overtimeWork() const override { return 0; }
    void setOvertimeWork(double work) override { (void)work; }
    double actualOvertimeWork() const override { return 0; }
    void setActualOvertimeWork(double work) override { (void)work; }
    double remainingOvertimeWork() const override { return 0; }
    double peakUnits() const override { return 1.0; }
    void setPeakUnits(double units) override;
    double units() const override;
    double calcUnits() const override;
    double overtimeWorkRatio() const override { return 0; }
    PLCalendar* calcCalendar() const override;
    PLTaskType taskType() const override { return PLTaskType::FixedUnits; }
    void setTaskType(PLTaskType taskType) override { (void)taskType; }
    PLResourceType resourceType() const override { return PLResourceType::Work; }
    bool shouldAdjustWork() const override { return false; }
    bool shouldRoundWork() const override { return true; }
    PLTimephasedOwnerKind timephasedOwnerKind() const override { return PLTimephasedOwnerKind::Baseline; }
    PLTimephasedOwnerLinks* timephasedOwnerLinks() override { return this; }

    // Archive and Microsoft Project XML

    QString archiveClassName() const override { return className(); }
    QStringList archiveClassHierarchy() const override;
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

    /// The reader of a Baseline element into baseline. At the end tag a missing duration is filled; the
    /// owning entry's reader, which pushed the handler, then copies the values into its baseline of that
    /// number.
    static std::unique_ptr<PLXMLElementHandler> xmlElementHandler(std::shared_ptr<PLBaseline> baseline);

    /// Turns the TimephasedData records read for this baseline into its distribution; a baseline without
    /// dates takes those of the distribution.
    void takeXMLRecords(const PLTimephasedXMLRecords& records, const PLTimephasedXMLContext& context);

    /// With dates but no duration: the owner's duration format and the working minutes between the dates.
    void fillMissingDuration();

protected:
    /// Copies every stored field but the distribution.
    void takeFieldsOf(const PLBaseline& other);
    /// A new baseline of the same kind for copy().
    virtual std::shared_ptr<PLBaseline> makeEmptyCopy() const;

private:
    struct XMLHandler;

    PLEntry* m_entry = nullptr;
    // Made by timephasedDataObject() when first asked for.
    mutable std::shared_ptr<PLTimephasedData> m_timephasedData;
    uint64_t m_ID = 0;
    PLDateTime m_saved = PLNoDate;
    PLDateTime m_start = PLNoDate;
    PLDateTime m_finish = PLNoDate;
    PLDateTime m_estimatedStart = 0;
    PLDateTime m_estimatedFinish = 0;
    PLDuration m_duration = 0;
    PLDuration m_estimatedDuration = 0;
    PLDurationFormat m_durationFormat = PLDurationFormat::EstimatedDays;
    double m_workBudget = 0;
    double m_costBudget = 0;
    double m_work = 0;
    double m_cost = 0;
    double m_fixedCost = 0;
    PLCostAccrual m_fixedCostAccrual = PLCostAccrual::Start;
    PLTaskMode m_taskMode = PLTaskMode::Manual;
};
