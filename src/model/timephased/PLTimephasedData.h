#pragma once

#include "foundation/PLDateData.h"
#include "foundation/PLDateTime.h"
#include "model/entries/PLModelTypes.h"
#include "model/timephased/PLTimePhasedBaselineCostDataItem.h"
#include "model/timephased/PLTimePhasedDataItem.h"
#include "model/timephased/PLUsageDetailValues.h"
#include "platform/PLCoding.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

class PLCalendar;
class PLTimephasedDataParent;
class PLBaseUsageDetailValue;
class PLTimephasedWorkingTime;
class PLTimephasedXMLRecords;
class PLXMLTimephaseDataItem;
struct PLMppTimephasedWorkDataItem;
struct PLMppTimephasedCostDataItem;
struct PLTimephasedXMLContext;
enum class PLTimelineUnitType : int32_t;

/// What the TimephasedData elements of a distribution stand for: the owner's own work, or the baseline of a
/// task, resource or assignment. The numbers are those the exchange writers have always passed.
enum class PLTimephasedXMLKind : int32_t {
    OwnData = 2,
    TaskBaseline = 3,
    ResourceBaseline = 4,
    AssignmentBaseline = 5
};

/// One segment of a contour table: its level of work per minute and its share of the remaining duration.
struct PLContourSegment
{
    double level;
    double share;
};

/// The work of one owner (task, resource, assignment, baseline) laid out over time as an ordered list of
/// periods, with the totals of those periods and the per-day usage records built from them. The owner is
/// reached through PLTimephasedDataParent and owns this object; the object points back without owning and
/// never writes to it, except to report a start or finish moved by an edit of a usage cell.
///
/// All dates are PLDateTime minutes; work is in minutes; durations and offsets are working minutes of the
/// owner's calculation calendar. Ranges are half-open [from, toDate).
class PLTimephasedData : public PLCoding
{
public:
    // Construction, copies and undo

    /// An empty distribution without owner: no dates, no periods, contour flat.
    PLTimephasedData();
    /// A distribution of the owner with one flat period from the owner's values.
    explicit PLTimephasedData(PLTimephasedDataParent* parent);
    ~PLTimephasedData() override;
    PLTimephasedData(const PLTimephasedData&) = delete;
    PLTimephasedData& operator=(const PLTimephasedData&) = delete;

    static std::shared_ptr<PLTimephasedData> createWithParent(PLTimephasedDataParent* parent);
    /// A distribution of parent that continues the remaining work of a replaced assignment's data. The
    /// replaced data is cut at its completeThrough on the way.
    static std::shared_ptr<PLTimephasedData> createWithParent(
        PLTimephasedDataParent* parent, PLTimephasedData& replacedAssignmentData);
    /// An owner-less copy whose periods are copies; no baseline cost periods.
    std::shared_ptr<PLTimephasedData> copy() const;
    /// Takes the contour, dates, periods (copied), totals and days of other; nothing when other is null.
    void updateValues(const PLTimephasedData* other);
    /// {"PLTimephasedData": copy of the periods}.
    QVariantMap undoDictionary() const;
    /// Restores the periods of an undo dictionary and recomputes the totals; the contour stays.
    void setUndoDictionary(const QVariantMap& dictionary);

    PLTimephasedDataParent* parent() const { return m_parent; }
    void setParent(PLTimephasedDataParent* parent) { m_parent = parent; }

    // Periods

    const PLTimePhasedDataItemList& data() const { return m_data; }
    /// Replaces the periods (importers and tests); callers follow with updateSummaries or normalizeData.
    void setData(const PLTimePhasedDataItemList& data) { m_data = data; }
    const QList<std::shared_ptr<PLTimePhasedBaselineCostDataItem>>& baselineCostData() const
    {
        return m_baselineCostData;
    }
    /// The days' costs from the start to the finish as cost periods, one over each run of days that spreads
    /// its cost at one rate over its working time (a day without working time keeps its cost to itself): a
    /// baseline keeps the costs of the days it was saved with. None where the days hold no cost.
    QList<std::shared_ptr<PLTimePhasedBaselineCostDataItem>> baselineCostPeriodsOfDays() const;
    void setBaselineCostData(const QList<std::shared_ptr<PLTimePhasedBaselineCostDataItem>>& data)
    {
        m_baselineCostData = data;
    }

    /// Holds nothing a reader could see: no periods, no baseline cost items, no days, no dates and the flat
    /// contour.
    bool isBare() const
    {
        return m_data.isEmpty() && m_baselineCostData.isEmpty() && m_days.isEmpty() && isNoDate(m_start)
            && isNoDate(m_finish) && m_workContour == PLWorkContour::Flat;
    }

    // Dates and totals

    PLDateTime start() const { return m_start; }
    void setStart(PLDateTime start) { m_start = start; }
    PLDateTime finish() const { return m_finish; }
    void setFinish(PLDateTime finish) { m_finish = finish; }
    /// The date through which work is done; the start when nothing is done.
    PLDateTime completeThrough() const { return m_completeThrough; }
    void setCompleteThrough(PLDateTime date) { m_completeThrough = date; }
    /// Where the remaining work continues.
    PLDateTime resume() const { return m_resume; }
    void setResume(PLDateTime date) { m_resume = date; }

    double regularWork() const { return m_regularWork; }
    double overtimeWork() const { return m_overtimeWork; }
    double actualWork() const { return m_actualWork; }
    double actualOvertimeWork() const { return m_actualOvertimeWork; }
    double work() const { return m_regularWork + m_overtimeWork; }
    double remainingWork() const { return work() - m_actualWork; }
    double remainingOvertimeWork() const { return m_overtimeWork - m_actualOvertimeWork; }
    /// Some period holds done work: a change of calendar keeps the dates it was done on and lays out only
    /// what remains.
    bool holdsDoneWork() const;
    /// Working minutes of the periods that are not splits.
    PLDuration duration() const { return m_duration; }
    PLDuration splitDuration() const { return m_splitDuration; }
    PLDuration actualDuration() const { return m_actualDuration; }
    PLDuration remainingDuration() const { return m_duration - m_actualDuration; }

    // Working figures for spreading overtime over days

    double actualRegularWork() const { return m_actualRegularWork; }
    double remainingRegularWork() const { return m_remainingRegularWork; }
    double actualOvertimeRatio() const { return m_actualOvertimeRatio; }
    double remainingOvertimeRatio() const { return m_remainingOvertimeRatio; }
    double overtimeWorkRatio() const { return m_overtimeWorkRatio; }

    // Building the periods from the owner

    /// One flat period from the owner's values (none when the owner has no start).
    void removeAllItems();
    /// No periods: contour flat, totals 0, all dates the owner's start.
    void clear();
    /// Rebuilds one flat period when there are no periods (none when the owner has neither time nor work);
    /// answers whether the distribution had no periods.
    bool checkEmptyData();
    /// Takes the splits (onlySplits) or the custom shape of another distribution at the units given.
    void initItemsWithTaskTimephasedData(const PLTimephasedData& source, double calcUnits, bool onlySplits);
    /// Marks periods without work as splits (documents of old versions stored splits that way).
    void convertSplits();
    /// Keeps the work before date; the finish becomes date.
    void removeAllItemsSince(PLDateTime date);
    /// Keeps the work from date on, laid back to back from date.
    void removeAllItemsUntil(PLDateTime date);

    // Contours

    PLWorkContour workContour() const { return m_workContour; }
    /// Stores a different contour and redistributes the remaining work; an equal value does nothing.
    void setWorkContour(PLWorkContour workContour);
    void workContourDidChange();
    /// Replaces the undone periods by one segment per table entry.
    void applyContour(const PLContourSegment* table, uint64_t count, double mean);

    // Summaries and the normal form of the periods

    /// Recomputes offsets, cumulative work, totals, completeThrough and resume from the periods.
    void updateSummaries();
    /// Drops empty periods, merges neighbours of equal rates and lays the periods back to back from the start.
    void normalizeData();
    /// Closes gaps in the offsets with work at the owner's units, then updates the summaries.
    void fillHolesAndUpdateSummariesWithCalendar(PLCalendar* calendar);

    // Range calculations

    /// Work minutes that fall into the range.
    double workingTimeInMinutesFromDate(PLDateTime from, PLDateTime toDate, PLCalendar* calendar) const;
    /// Working minutes of the range within the data less the split minutes in it, never below 0.
    PLDuration durationInMinutesFromDate(PLDateTime from, PLDateTime toDate, PLCalendar* calendar) const;
    /// Working minutes that the wholly done periods took but that calendar no longer has between their
    /// dates (a day with done work made a day off); 0 while it is the calendar they were done in.
    PLDuration doneMinutesOutsideCalendar(PLCalendar* calendar, bool elapsed) const;
    /// Working minutes of split periods in the range.
    PLDuration splitDurationInMinutesFromDate(PLDateTime from, PLDateTime toDate, PLCalendar* calendar) const;
    /// Working minutes the periods need to hold regularWork; splitDuration is not written.
    PLDuration durationInMinutesForRegularWork(double regularWork, PLDuration* splitDuration) const;
    /// The working start at or after date.
    PLDateTime calculateNextStartDateForDate(PLDateTime date, PLCalendar* calendar) const;
    /// The finish of duration working minutes from start, the splits on the way added.
    PLDateTime calculateFinishForDuration(PLDuration duration, PLDateTime start, PLCalendar* calendar) const;
    /// Fills the finish and split duration of the record from its start and duration.
    void calculateFinish(PLDateData* data, PLCalendar* calendar) const;
    /// The date at which work minutes are done.
    PLDateTime calculateFinishForWork(PLCalendar* calendar, double work) const;
    void calculateStart(PLDateData* data, PLCalendar* calendar) const;
    void calculateDuration(PLDateData* data, PLCalendar* calendar) const;
    /// Working minutes of the period before completeThrough.
    double actualDurationOfItem(const PLTimePhasedDataItem& item) const;
    /// A summary period of the range.
    PLTimePhasedDataItem timephasedDataFromDate(PLDateTime from, PLDateTime toDate, PLCalendar* calendar) const;
    /// A period for the range as a flat distribution at the owner's units.
    PLTimePhasedDataItem defaultTimephasedDataFromDate(PLDateTime from, PLDateTime toDate, PLCalendar* calendar) const;
    /// Fills the record of the day that starts at date; its cumulative work grows by the day's work.
    void calcWorkAndDuration(PLUsageDetailValue* value, PLDateTime forDate, PLCalendar* calendar) const;
    /// Fills the record of the range [fromDate, toDate).
    void calcWorkAndDuration(
        PLUsageDetailValue* value, PLDateTime fromDate, PLDateTime toDate, PLCalendar* calendar) const;

    // Per-day usage records

    uint64_t usageDetailValuesCount() const { return m_days.count(); }
    /// Every day's record, copied out.
    std::vector<PLUsageDetailValue> usageDetailValues() const { return m_days.days(); }
    /// The highest daily units met while the per-day array was built.
    double peakUnits() const { return m_days.peakUnits(); }
    /// Frees the per-day array; count 0, peak units 0.
    void clearUsageDetailValues() { m_days.clear(); }
    /// A zeroed per-day array from the day of the start through the day of the finish.
    void initUsageDetailValues();
    /// Builds the per-day array for [start, finish) from the periods and hands every day to the task,
    /// resource or summary task the owner reports to.
    void updateUsageDetailValuesWithStart(PLDateTime start, PLDateTime finish, PLCalendar* calendar);
    /// Adds one day record of another entry into the day of forDate; dates without a record are ignored.
    void addUsageDetailValue(PLUsageDetailValue value, PLDateTime forDate, PLResourceType resourceType);
    /// The same for count consecutive days from firstDay (a midnight) on.
    void addUsageDetailValues(
        const PLUsageDetailValue* values, size_t count, PLDateTime firstDay, PLResourceType resourceType);
    /// Recomputes the cumulative work of every day from the days' work. Entries call it once all
    /// assignments have added their days, since a later assignment may work on earlier days.
    void updateUsageCumulativeWork() { m_days.updateCumulativeWork(); }
    /// Adds a task's fixed cost to its days and hands the days to its summary task.
    void calculateTaskFixedCostUsageDetailValuesAndUpdateSummary();
    /// The record of the day that contains date; a zero record outside the array.
    PLUsageDetailValue usageDetailValueForDate(PLDateTime date) const { return m_days.valueForDate(date); }
    /// The per-day records of the days stepped through from from (1440 minutes each) before to, summed.
    PLUsageDetailValue usageDetailValueOfDays(PLDateTime from, PLDateTime to) const
    {
        return m_days.sumOfDays(from, to);
    }
    /// A record computed for any range [from, toDate).
    PLUsageDetailValue usageDetailValueFromDate(PLDateTime from, PLDateTime toDate) const;
    /// Replaces the contents of values by the duration, work and cost of every day; nothing for null.
    void saveBaseUsageValues(QList<std::shared_ptr<PLBaseUsageDetailValue>>* values) const;
    /// A zeroed array for the current dates with the saved days put back; nothing for null.
    void loadBaseUsageValues(const QList<std::shared_ptr<PLBaseUsageDetailValue>>* values);
    void createBaseUsageValues() { }

    // Reactions to the owner's values. The owner sets its own value first and reads its dates, durations
    // and work back afterwards.

    /// Takes the owner's new start and finish and lays the periods out from there.
    void entryDidChangeStart();
    /// Makes the periods end at the owner's new finish.
    void entryDidChangeFinish();
    /// Makes the periods end at the owner's new finish, every period wholly done.
    void entryDidChangeActualFinish();
    /// Spreads a change of the owner's regular work over the periods not started.
    void entryDidChangeWork();
    /// Marks work done up to the owner's actual duration (tasks without work).
    void entryDidChangeActualDuration();
    /// Follows the owner's actual work: cleared, lowered or raised.
    void entryDidChangeActualWork();
    /// Redistributes the owner's new overtime; the total work stays.
    void entryDidChangeOvertimeWork();
    /// Follows the owner's new actual overtime work.
    void entryDidChangeActualOvertimeWork();
    /// Follows the owner's units: periods keep their work (fixed units or work, automatic) or their durations.
    void entryDidChangeUnits();
    /// Lays the periods out again in the owner's (new) calculation calendar. Periods that hold done work
    /// keep their dates and durations: only the remaining work is laid out again, after the done part.
    void entryDidChangeCalendar();
    /// Measures the periods again in the owner's (new) calculation calendar: they keep their dates and work and
    /// take the working minutes of those dates as their durations.
    void measurePeriodsInCalendar();
    /// Lays the periods out again one after another from the start, keeping durations and work.
    void startDidChange();
    /// Cuts the periods at completeThrough so each is wholly done or wholly remaining, and gives the
    /// remaining periods their share of overtime.
    void saveActualsAndSpreadRemainingOvertimeWork(double overtimeWork);
    /// Gives the remaining overtime to the remaining periods without cutting any period.
    void spreadRemainingOvertimeWork(double overtimeWork);

    // Values typed into a usage cell. Insert: the range lies before the first period; append: after the
    // last; set: it overlaps the data. Values are work minutes; unitType is the cell's timescale unit,
    // which does not change the result. Every call answers true.

    bool insertWork(double value, PLDateTime fromDate, PLDateTime toDate, PLCalendar* calendar);
    bool insertRegularWork(double value, PLDateTime fromDate, PLDateTime toDate, PLCalendar* calendar);
    bool insertActualWork(double value, PLDateTime fromDate, PLDateTime toDate, PLCalendar* calendar);
    bool insertActualOvertimeWork(double value, PLDateTime fromDate, PLDateTime toDate, PLCalendar* calendar);
    bool appendWork(double value, PLDateTime fromDate, PLDateTime toDate, PLCalendar* calendar);
    bool appendRegularWork(double value, PLDateTime fromDate, PLDateTime toDate, PLCalendar* calendar);
    bool appendActualWork(double value, PLDateTime fromDate, PLDateTime toDate, PLCalendar* calendar);
    bool appendActualOvertimeWork(double value, PLDateTime fromDate, PLDateTime toDate, PLCalendar* calendar);
    /// Total work of the range; 0 at either end of the data cuts the data there and tells the owner.
    bool setWork(
        double value, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType, PLCalendar* calendar);
    bool setRegularWork(
        double value, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType, PLCalendar* calendar);
    bool setActualWork(
        double value, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType, PLCalendar* calendar);
    bool setActualOvertimeWork(
        double value, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType, PLCalendar* calendar);

    // Splits and inserted periods

    /// Interrupts the work between the dates; nothing when the range holds no work.
    void addSplitFromDate(PLDateTime fromDate, PLDateTime toDate, PLCalendar* calendar);
    void addAssignmentSplitFromDate(PLDateTime fromDate, PLDateTime toDate, PLCalendar* calendar);
    /// Inserts a prepared period at its offset, cutting the period it falls into and pushing later ones back.
    void insertItem(const PLTimePhasedDataItem& item, PLCalendar* calendar);
    /// Drops every split; the work closes up towards the start.
    void removeAllSplits();
    /// Puts the owner's default work back into the range (how a single split is removed).
    void removeValuesFromDate(PLDateTime fromDate, PLDateTime toDate, PLCalendar* calendar);
    /// Adds copies of another distribution's periods to this one.
    void addAssignmentTimephasedData(const PLTimephasedData* other);

    // Fitting an edited period into the periods

    /// Later periods stay where they are.
    void addItemAndKeepDuration(
        const PLTimePhasedDataItem& item, const PLTimePhasedDataItem* oldItem, PLCalendar* calendar);
    /// Restores the totals that oldItem implies at the end of the work.
    void addItemAndKeepWork(
        const PLTimePhasedDataItem& item, const PLTimePhasedDataItem* oldItem, PLCalendar* calendar);
    /// A period of a quantity (material): the quantity stays.
    void addItemForMaterial(
        const PLTimePhasedDataItem& item, const PLTimePhasedDataItem* oldItem, PLCalendar* calendar);

    // Exchange files

    /// The TimephasedData elements of the periods. A null string for a task without work and without splits.
    QString xmlRepresentationWithIndentation(const QString& indentation, uint64_t parentUID, PLTimephasedXMLKind kind);
    /// Appends the elements of the periods, one over each period with the period's amount of the type.
    void processItems(const PLTimePhasedDataItemList& items, int64_t type, uint64_t uid, const QString& indentation,
        QString& string) const;
    /// Appends the baseline cost records of type, one over each cost period.
    void processBaselineCosts(int64_t type, uint64_t uid, const QString& indentation, QString& string) const;
    /// Appends one element; the Value line only when value is not null.
    static void addXmlDataItemOfType(uint64_t type, uint64_t uid, PLDateTime start, PLDateTime finish, uint64_t unit,
        const QString& value, const QString& indentation, QString& string);
    /// Turns the records read for this distribution into periods and baseline cost periods; context gives
    /// the project's minutes per day, minutes per week and days per month of the document being read.
    void normalizeXMLItems(const PLTimephasedXMLRecords& records, const PLTimephasedXMLContext& context);
    /// Where the calendar read with the records no longer has the working time their done work took (a day
    /// made a day off since), or the done work went at other units than the owner has now, takes the done
    /// part as they hold it, on its own dates, and the remaining work after it; answers whether it did. Work
    /// done is history: neither the calendar nor the units of today move it. doneDuration is the working
    /// time the done part took as the file gives it (the task's actual duration), 0 where unknown.
    bool keepDoneWorkOfXMLRecords(const PLTimephasedXMLRecords& records, PLDuration doneDuration);
    /// The same for a distribution the file gives no records for (a task without work): the file's
    /// complete-through date is where its done part ends. Where the calendar has fewer working minutes from
    /// the start to that date than the done part took, takes that part on those dates and the rest after it;
    /// answers whether it did.
    bool keepDoneTimeThroughXMLDate(PLDateTime completeThrough);
    /// Lays one block of actual overtime over the periods (offset and duration in working minutes).
    void addXMLActualOvertimeWork(double overtimeWork, uint64_t offset, uint64_t duration);
    /// Rebuilds the work periods from the records of an MPP file.
    void addMppTimephasedWork(const QList<PLMppTimephasedWorkDataItem>& items);
    /// Replaces the baseline cost periods when there are at least two records.
    void addMppTimephasedCost(const QList<PLMppTimephasedCostDataItem>& items);

    // Archive

    QString archiveClassName() const override;
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    /// Reads the stored dates, periods and contour. The result has no owner until one adopts it.
    bool initWithCoder(PLArchiveReader& coder) override;
    /// Called by the owner that decoded this distribution, once the owner's own dates are read: makes it
    /// the parent and repairs the distribution against it.
    void adoptAfterDecoding(PLTimephasedDataParent* parent);
    /// The repairs of decoding against the owner: missing dates and periods come from the owner, periods
    /// are moved when the owner's start differs.
    void repairAfterDecoding();
    /// Registers the classes of the distribution and its periods with the archive class registry.
    static void registerArchiveClasses();

    /// Diagnostic hooks; they write nothing.
    void dumpTimePhasedData() const { }
    void dumpUsageDetailValues() const { }

private:
    /// Whether days of an owner of the resource type add their work here: a work resource's always, a material's
    /// (its quantity) only into its resource's days.
    bool takesWorkOf(PLResourceType resourceType) const;
    enum class FitMode { KeepDuration, KeepWork, Material };
    struct FitWalk;

    // The owner

    /// The owner's calculation calendar, or null without owner.
    PLCalendar* ownerCalendar() const;
    bool elapsed() const;
    void setWorkingFigures();
    /// The working figures from the owner's values, as every build of the per-day array takes them.
    void setWorkingFiguresFromOwner();
    /// Work and durations of the totals to 0.
    void resetTotals();
    /// The owner's start, work and durations as the totals, and the finish its durations give; false (and
    /// no finish) when the owner has no start.
    bool takeOwnerTotals();

    // Range calculations

    /// The work and actuals of the periods in the range of result, a summary period of its dates.
    void summarizePeriods(PLTimePhasedDataItem& result, const PLTimephasedWorkingTime& time) const;
    /// The same for data without periods, from the owner's values.
    void summarizeOwnerValues(PLTimePhasedDataItem& result) const;

    // Per-day records

    /// Fills the record of one day like calcWorkAndDuration, starting the period walk at cursor, which it
    /// moves past the periods that end before the day.
    void calcDayWorkAndDuration(
        PLUsageDetailValue& value, PLDateTime day, const PLTimephasedWorkingTime& time, qsizetype& cursor) const;
    /// Days without work for the task from its first day to firstDay, so that its cumulative work runs on.
    static void fillTaskDaysBefore(PLTimephasedDataParent& task, PLDateTime firstDay, PLResourceType type);
    /// A day of data without periods, from the owner's values and the day's working minutes (its duration);
    /// nothing without owner.
    void addOwnerValuesToDay(PLUsageDetailValue& day, PLDateTime forDate) const;

    // Reactions

    /// The finish reactions; actualFinish also makes every period wholly done.
    void applyFinishChange(bool actualFinish);
    void applyFinishOnWorkPath(bool actualFinish);
    void applyFinishOnQuantityPath();
    /// Stretches or cuts the last period to the owner's finish; answers its old rate when it did (an edited
    /// last period is followed by a new one instead).
    std::optional<double> moveLastPeriodToFinish(bool taskWithoutWork);
    /// The recount after an actual finish, every period done; and after a finish.
    void completeEveryPeriod();
    void recountAfterFinish();
    /// Tasks and baselines spread the remaining regular work flat over the remaining working time.
    void spreadRemainingWorkFlat();
    /// The calendar reaction of data that holds done work: the periods up to the last one with done work keep
    /// their dates (that last one cut at completeThrough when it is partly done), the others follow it.
    void layOutRemainingAfterDoneWork();
    /// Joins the done part of a cut period and its rest back into one period where that loses nothing.
    static void rejoinCutPeriod(
        PLTimePhasedDataItemList& items, qsizetype doneIndex, const PLTimephasedWorkingTime& time);
    /// completeThrough found along the periods, so that done periods count with the dates they have.
    PLDateTime completeThroughAlongPeriods(PLCalendar* calendar) const;
    /// The two cases of saving actuals: nothing remains, or the periods are cut at completeThrough.
    void carveOvertimeOutOfDoneWork(double overtimeWork);
    void cutAtCompleteThroughAndSpreadOvertime(double overtimeWork);
    /// One period of zero duration at the start that holds all the work.
    void collapseToOnePeriod(double regular, double overtime, double actual, double actualOvertime);
    /// Overtime changes: all the work done, none done, part done.
    void spreadOvertimeOverDoneWork(double overtime);
    void reshapeForOvertime(double overtime);
    void reshapeForOvertimeWithProgress(double overtime);
    /// Actual overtime changes: beyond all the work, cleared, lowered, within the planned overtime, beyond it.
    void takeActualOvertimeBeyondWork(double newActualOvertime);
    void clearActualOvertime();
    void lowerActualOvertime(double newActualOvertime, double newOvertime, double newWork);
    void setActualOvertimeWithinOvertime(double newActualOvertime, double newOvertime);
    void raiseActualOvertimeBeyondOvertime(double newActualOvertime, double newOvertime, double newWork);
    /// Actual work changes: cleared, lowered, raised.
    void clearActualWork();
    void lowerActualWork(double ownerActual);
    void raiseActualWork(double ownerActual);

    // Edits of usage cells

    /// The first steps shared by the range edits: the working range of the cell.
    std::pair<PLDateTime, PLDateTime> editRange(PLDateTime fromDate, PLDateTime toDate, PLCalendar* calendar) const;
    bool insertPeriod(
        const PLTimePhasedDataItemValues& work, PLDateTime fromDate, PLDateTime toDate, PLCalendar* calendar);
    bool appendPeriod(const PLTimePhasedDataItemValues& work, bool countDuration, PLDateTime fromDate,
        PLDateTime toDate, PLCalendar* calendar);
    /// The working range of a cell clipped to the data.
    std::pair<PLDateTime, PLDateTime> clippedToData(PLDateTime rangeStart, PLDateTime rangeFinish) const;
    /// An empty cell at the start of the data: the work before to goes and the owner hears of the new start.
    void cutStartBefore(PLDateTime to, const PLTimephasedWorkingTime& time);
    /// The start move and overtime spreading that precede an edit of actual work; answers the working range
    /// of the cell clipped to the data as it is afterwards.
    std::pair<PLDateTime, PLDateTime> prepareActualEdit(PLDateTime fromDate, PLDateTime toDate, PLCalendar* calendar);
    /// Data without periods gets one period made from its own totals.
    void addPeriodFromTotals();
    /// The walk shared by the three fitting operations; answers the index of the placed period (-1: none).
    qsizetype fitItem(const PLTimePhasedDataItem& item, FitMode mode, PLCalendar* calendar);

    // Exchange files

    void normalizeXMLWorkItems(const QList<PLXMLTimephaseDataItem>& records, const PLTimephasedXMLContext& context);
    /// A baseline's records become back-to-back periods.
    void layBaselineRecords(const QList<PLXMLTimephaseDataItem>& records);
    /// An entry's records: actual work, actual overtime laid over it, then remaining work.
    void layEntryRecords(const QList<PLXMLTimephaseDataItem>& records, const PLTimephasedXMLContext& context);
    void layActualOvertimeRecords(const QList<PLXMLTimephaseDataItem>& records);
    /// Scales the work of the periods not done so that with the work done it is the owner's work.
    void fitRemainingWorkToOwner();
    /// Takes the periods of done and remaining work in their order, with a split over the working time between
    /// two of them, and fits the remaining work to the owner.
    void layDoneAndRemainingPeriods(const PLTimePhasedDataItemList& periods, const PLTimephasedWorkingTime& time);
    void normalizeXMLCostItems(const QList<PLXMLTimephaseDataItem>& records);

    PLTimephasedDataParent* m_parent = nullptr;
    PLWorkContour m_workContour = PLWorkContour::Flat;
    PLUsageDetailValues m_days;
    PLTimePhasedDataItemList m_data;
    QList<std::shared_ptr<PLTimePhasedBaselineCostDataItem>> m_baselineCostData;
    PLDateTime m_start = PLNoDate;
    PLDateTime m_finish = PLNoDate;
    double m_actualRegularWork = 0;
    double m_remainingRegularWork = 0;
    double m_actualOvertimeRatio = 0;
    double m_remainingOvertimeRatio = 0;
    double m_overtimeWorkRatio = 0;
    PLDateTime m_completeThrough = PLNoDate;
    PLDateTime m_resume = PLNoDate;
    double m_regularWork = 0;
    double m_overtimeWork = 0;
    double m_actualWork = 0;
    double m_actualOvertimeWork = 0;
    PLDuration m_duration = 0;
    PLDuration m_splitDuration = 0;
    PLDuration m_actualDuration = 0;
};
