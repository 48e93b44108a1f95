/*
 * Plays the owner side of a timephased distribution, with public members behind the interface so
 * that a test can set each value directly. The owner holds its distribution in `data`, which reads
 * dates, work and units back through the owner's getters. Days arriving from other owners pass the
 * m_onAdd hook first and then, for a task or a resource, go into that distribution. Setters store
 * single values and derive nothing, so a changed start or duration needs updateFinish() before
 * build(). Archiving covers a small part of the state, and decoding restores the dates before the
 * distribution adopts its owner.
 */
#pragma once

#include "foundation/PLCalendar.h"
#include "foundation/PLDateData.h"
#include "foundation/PLDateTime.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLTimephasedDataParent.h"
#include "model/timephased/PLTimephasedOwnerLinks.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLCoding.h"

#include <QList>

#include <functional>
#include <memory>

/// The standard calendar of a new project: Monday to Friday 8-12 and 13-17.
inline std::shared_ptr<PLCalendar> timephasedStandardCalendar()
{
    // Each call creates a new set of calendars without a project and keeps the first. The returned
    // pointer holds that calendar after the list is gone.
    QList<std::shared_ptr<PLCalendar>> calendars;
    PLCalendar::createStandardCalendarsForProject(nullptr, calendars);
    return calendars[0];
}

/// The one fake owner of timephased data, shared by the tests and the benchmarks: plain values for
/// everything a distribution asks of its owner, the standard calendar, the links of a real entry (a task or
/// resource hands the days it receives to its own distribution, an assignment names its task and resource)
/// and an archive of its dates, work and distribution.
class TestTimephasedOwner : public PLTimephasedDataParent, public PLTimephasedOwnerLinks, public PLCoding
{
public:
    // Creates a calendar for this owner alone; the constructor below avoids that cost when many
    // owners are built.
    TestTimephasedOwner()
        : m_calendar(timephasedStandardCalendar())
    { }
    /// An owner on a calendar that many owners share.
    explicit TestTimephasedOwner(std::shared_ptr<PLCalendar> calendar)
        : m_calendar(std::move(calendar))
    { }

    /// An owner from start over duration working minutes with work (the finish from the calendar).
    static std::shared_ptr<TestTimephasedOwner> make(PLDateTime start, PLDuration duration, double work,
        PLTimephasedOwnerKind kind = PLTimephasedOwnerKind::Assignment,
        PLResourceType resourceType = PLResourceType::Work)
    {
        // Fills in the kind, dates and work first, because the units and the finish are derived
        // from them. Split and elapsed settings are still at their defaults here, so a test that
        // changes them afterwards has to call updateFinish() itself.
        auto owner = std::make_shared<TestTimephasedOwner>();
        owner->m_kind = kind;
        owner->m_resourceType = resourceType;
        // Rounding is on for work resources and off for other types; a test may override it later,
        // independently of shouldAdjustWork().
        owner->m_roundWork = resourceType == PLResourceType::Work;
        owner->m_start = start;
        owner->m_duration = duration;
        owner->m_work = work;
        // Units are work divided by duration: 480 minutes of work over 960 minutes give 0.5. A
        // zero duration gets 1.0 instead of a division by zero.
        owner->m_units = duration > 0 ? work / double(duration) : 1.0;
        owner->updateFinish();
        // Progress that reaches just to the start means that nothing is done yet.
        owner->m_completeThrough = start;
        return owner;
    }

    /// A task or resource with an empty per-day array for [start, finish) that collects the days of others.
    static std::shared_ptr<TestTimephasedOwner> makeCollector(
        PLDateTime start, PLDateTime finish, PLTimephasedOwnerKind kind)
    {
        // Takes the finish as given and asks no calendar, so m_duration stays 0 and a later
        // updateFinish() would replace the finish with one for that zero duration.
        auto owner = std::make_shared<TestTimephasedOwner>();
        owner->m_kind = kind;
        owner->m_start = start;
        owner->m_finish = finish;
        owner->m_completeThrough = start;
        owner->data = std::make_shared<PLTimephasedData>();
        // The distribution gets a plain pointer while the owner shares ownership of the
        // distribution, so the owner has to outlive any use of it.
        owner->data->setParent(owner.get());
        owner->data->setStart(start);
        owner->data->setFinish(finish);
        // Comes after the start and finish, which set the range of days that the array covers.
        owner->data->initUsageDetailValues();
        return owner;
    }

    // Lets the calendar work out the finish from start, duration, splits and the elapsed flag. On
    // the standard calendar 960 minutes from Monday 8:00 end on Tuesday at 17:00, since a day
    // holds 480. None of the setters calls this.
    void updateFinish()
    {
        PLDateData dates;
        dates.start = m_start;
        dates.duration = m_duration;
        dates.splitDuration = m_splitDuration;
        dates.durationEnumerated = m_elapsed;
        m_calendar->calculateFinish(dates);
        m_finish = dates.finish;
    }

    /// Builds the owner's distribution from its current values.
    PLTimephasedData& build()
    {
        // Replaces the former distribution, so a reference from an earlier build may no longer be
        // valid afterwards.
        data = PLTimephasedData::createWithParent(this);
        return *data;
    }

    std::shared_ptr<PLTimephasedData> data;

    // Values the tests set directly.
    PLTimephasedOwnerKind m_kind = PLTimephasedOwnerKind::Assignment;
    PLResourceType m_resourceType = PLResourceType::Work;
    bool m_roundWork = true;
    bool m_elapsed = false;
    PLDateTime m_start = PLNoDate;
    PLDateTime m_finish = PLNoDate;
    PLDateTime m_completeThrough = PLNoDate;
    PLDuration m_duration = 0;
    PLDuration m_splitDuration = 0;
    PLDuration m_actualDuration = 0;
    double m_work = 0;
    double m_actualWork = 0;
    double m_overtimeWork = 0;
    double m_actualOvertimeWork = 0;
    double m_peakUnits = 1.0;
    double m_units = 1.0;
    double m_calcUnits = -1; // below 0: the units
    double m_overtimeRatio = 0;
    double m_maxWorkPerDay = 0;
    PLDuration m_assignmentDuration = 0;
    PLTaskMode m_taskMode = PLTaskMode::Automatic;
    PLTaskType m_taskType = PLTaskType::FixedUnits;
    std::shared_ptr<PLCalendar> m_calendar;

    // Links the tests set directly.
    PLTimephasedDataParent* m_taskTarget = nullptr;
    // Both targets are plain pointers without ownership, and null means no link; whoever sets them
    // keeps the objects alive.
    PLTimephasedDataParent* m_resourceTarget = nullptr;
    double m_maxUnits = 1.0;
    bool m_overAllocated = false;
    double m_fixedCost = 0;
    // Added once for each calculateFixedCosts call, whatever dates it gets.
    double m_fixedCostPerDay = 0;
    double m_cost = 0;
    /// Cost of a minute of work, and the same for actual work.
    double m_costPerMinute = 0;
    int32_t m_baselineIndex = 0;
    /// Called for every day received (tests make it throw).
    std::function<void(PLDateTime)> m_onAdd;

    // PLTimephasedDataParent

    void timephasedStartDidChange(PLDateTime date) override { m_start = date; }
    // Both callbacks store the reported date and leave duration and work alone.
    void timephasedFinishDidChange(PLDateTime date) override { m_finish = date; }
    // One limit serves for every date.
    double maxWorkInMinutesForDate(PLDateTime) override { return m_maxWorkPerDay; }
    // Tasks and resources hand received days to their own distribution; a baseline would pass them on to
    // its assignment's resource, which the tests leave out.
    void addUsageDetailValue(PLUsageDetailValue value, PLDateTime forDate, PLResourceType resourceType) override
    {
        // The hook runs before the value is passed on, so when it throws, this value has not
        // reached the distribution.
        if (m_onAdd)
            m_onAdd(forDate);
        // Assignments and baselines drop the value here, even when they have a distribution of
        // their own.
        if (data && (m_kind == PLTimephasedOwnerKind::Task || m_kind == PLTimephasedOwnerKind::Resource))
            data->addUsageDetailValue(value, forDate, resourceType);
    }
    void addUsageDetailValues(
        const PLUsageDetailValue* values, size_t count, PLDateTime firstDay, PLResourceType resourceType) override
    {
        // Reports each day of the block first: day 2 is firstDay plus twice PLMinutesPerDay. A
        // throw on any day therefore leaves the whole block out of the distribution, not just the
        // rest of it.
        if (m_onAdd) {
            for (size_t i = 0; i < count; ++i)
                m_onAdd(firstDay + PLDateTime(i) * PLMinutesPerDay);
        }
        if (data && (m_kind == PLTimephasedOwnerKind::Task || m_kind == PLTimephasedOwnerKind::Resource))
            data->addUsageDetailValues(values, count, firstDay, resourceType);
    }
    // Adds to the costs already in the value instead of replacing them, so a second call on the
    // same value counts twice. At 0.5 a minute, 480 minutes of work add 240.
    void calculateCosts(PLUsageDetailValue* value, PLDateTime, PLDateTime) override
    {
        value->cost += m_costPerMinute * value->work;
        value->actualCost += m_costPerMinute * value->actualWork;
    }
    // Leaves the value as it came, so progress in the tests does not depend on the owner.
    void calculateProgress(PLUsageDetailValue*, PLDateTime, PLDateTime) override { }
    bool durationEnumerated() const override { return m_elapsed; }
    PLDateTime start() const override { return m_start; }
    void setStart(PLDateTime start) override { m_start = start; }
    PLDateTime finish() const override { return m_finish; }
    void setFinish(PLDateTime finish) override { m_finish = finish; }
    PLDateTime completeThrough() const override { return m_completeThrough; }
    void setCompleteThrough(PLDateTime date) override { m_completeThrough = date; }
    PLDuration duration() const override { return m_duration; }
    void setDuration(PLDuration duration) override { m_duration = duration; }
    PLDuration splitDuration() const override { return m_splitDuration; }
    void setSplitDuration(PLDuration duration) override { m_splitDuration = duration; }
    PLDuration actualDuration() const override { return m_actualDuration; }
    void setActualDuration(PLDuration duration) override { m_actualDuration = duration; }
    // Derived at each call and not limited at zero: an actual duration above the duration gives a
    // negative rest. Remaining work and overtime behave alike.
    PLDuration remainingDuration() const override { return m_duration - m_actualDuration; }
    PLTaskMode taskMode() const override { return m_taskMode; }
    void setTaskMode(PLTaskMode mode) override { m_taskMode = mode; }
    double work() const override { return m_work; }
    void setWork(double work) override { m_work = work; }
    double actualWork() const override { return m_actualWork; }
    void setActualWork(double work) override { m_actualWork = work; }
    double remainingWork() const override { return m_work - m_actualWork; }
    double overtimeWork() const override { return m_overtimeWork; }
    void setOvertimeWork(double work) override { m_overtimeWork = work; }
    double actualOvertimeWork() const override { return m_actualOvertimeWork; }
    void setActualOvertimeWork(double work) override { m_actualOvertimeWork = work; }
    double remainingOvertimeWork() const override { return m_overtimeWork - m_actualOvertimeWork; }
    double peakUnits() const override { return m_peakUnits; }
    void setPeakUnits(double units) override { m_peakUnits = units; }
    double units() const override { return m_units; }
    // Zero is a real setting here; a negative m_calcUnits is what falls back to m_units.
    double calcUnits() const override { return m_calcUnits >= 0 ? m_calcUnits : m_units; }
    double overtimeWorkRatio() const override { return m_overtimeRatio; }
    PLCalendar* calcCalendar() const override { return m_calendar.get(); }
    PLTaskType taskType() const override { return m_taskType; }
    void setTaskType(PLTaskType type) override { m_taskType = type; }
    PLResourceType resourceType() const override { return m_resourceType; }
    bool shouldAdjustWork() const override { return m_resourceType == PLResourceType::Work; }
    bool shouldRoundWork() const override { return m_roundWork; }
    PLTimephasedOwnerKind timephasedOwnerKind() const override { return m_kind; }
    // Ignores both dates and returns the value a test has set.
    PLDuration assignmentDurationFromDate(PLDateTime, PLDateTime) const override { return m_assignmentDuration; }
    // The owner is its own set of links, so link queries read the members of this same object.
    PLTimephasedOwnerLinks* timephasedOwnerLinks() override { return this; }

    // PLTimephasedOwnerLinks

    PLTimephasedDataParent* timephasedTaskTarget() const override { return m_taskTarget; }
    PLTimephasedDataParent* timephasedResourceTarget() const override { return m_resourceTarget; }
    double maxUnits() const override { return m_maxUnits; }
    // Stores the flag so that a test can read the outcome from m_overAllocated.
    void setOverAllocated(bool flag) override { m_overAllocated = flag; }
    double fixedCost() const override { return m_fixedCost; }
    void calculateFixedCosts(PLUsageDetailValue* value, PLDateTime, PLDateTime) override
    {
        value->cost += m_fixedCostPerDay;
    }
    double cost() const override { return m_cost; }
    int32_t baselineIndex() const override { return m_baselineIndex; }

    // PLCoding: the owner's own dates first, then its distribution, as real owners decode.

    QString archiveClassName() const override { return QStringLiteral("TestTimephasedOwner"); }
    // Kind, resource type, actual values and the calendar are not written. A decoded owner has its
    // constructor's values for them, and a test that needs others must set them again.
    void encodeWithCoder(PLArchiveWriter& coder) const override
    {
        coder.encodeInt64(m_start, QStringLiteral("Start"));
        coder.encodeInt64(m_finish, QStringLiteral("Finish"));
        coder.encodeInt64(m_duration, QStringLiteral("Duration"));
        coder.encodeDouble(m_work, QStringLiteral("Work"));
        coder.encodeDouble(m_units, QStringLiteral("Units"));
        coder.encodeObject(data, QStringLiteral("Data"));
    }
    bool initWithCoder(PLArchiveReader& coder) override
    {
        m_start = coder.decodeInt64(QStringLiteral("Start"));
        m_finish = coder.decodeInt64(QStringLiteral("Finish"));
        m_duration = coder.decodeInt64(QStringLiteral("Duration"));
        m_work = coder.decodeDouble(QStringLiteral("Work"));
        m_units = coder.decodeDouble(QStringLiteral("Units"));
        // Taken from the archived start before the override applies. If the archive says day 10
        // and the override day 12, the owner starts on day 12 and is still complete through day
        // 10.
        m_completeThrough = m_start;
        if (s_startOverride != PLNoDate) {
            // Stands for an owner whose own dates moved before its distribution is read.
            m_start = s_startOverride;
            // Needs the duration decoded above, and replaces the archived finish with one that
            // fits the moved start.
            updateFinish();
        }
        // Read after the owner's dates are final, because adoptAfterDecoding gets this owner and
        // may ask for them. An archive without a distribution leaves `data` null and still counts
        // as decoded.
        data = coder.decodeObjectOfClass<PLTimephasedData>(QStringLiteral("Data"));
        if (data)
            data->adoptAfterDecoding(this);
        return true;
    }

    // Registers the distribution's classes as well, since the owner's archive contains one. The
    // name given here must equal what archiveClassName() returns.
    static void registerClasses()
    {
        PLTimephasedData::registerArchiveClasses();
        PLArchiveClassRegistry::registerClass<TestTimephasedOwner>(QStringLiteral("TestTimephasedOwner"));
    }

    // Shared by all owners, so a test that sets it must put PLNoDate back, or later decodes will
    // move their start too.
    static inline PLDateTime s_startOverride = PLNoDate;
};
