#pragma once

#include "model/entries/PLEntry.h"
#include "model/resources/PLResourceCostRateTableItem.h"
#include "model/timephased/PLTimephasedOwnerLinks.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class PLColor;
class PLAssignment;
enum class PLArchivedNumbers;
class PLBaseline;
class PLCalendar;
class PLImage;
class PLResourceAvailabilityItem;
enum class PLResourceField : uint8_t;
class PLTimephasedData;
class PLXMLElementHandler;
struct PLMSPDIReadContext;

/// A resource of the project: a person or machine that does work (work resource), a consumable counted in
/// its own unit (material resource) or a pure cost item (cost resource). It carries identity and contact
/// data, maximum units, rates with five cost-rate tables, a resource calendar derived from a base
/// calendar, an availability list, eleven baselines, its own distribution, and the totals of work and cost
/// gathered from its assignments. The project owns its resources and their assignments; the resource
/// lists its assignments without owning them. Its ID is its index in the project's resource list.
///
/// Rates are held per minute of work (per unit of quantity for a material), work in minutes; a material
/// quantity is held as quantity * 60 minutes.
class PLResource : public PLEntry, public PLTimephasedOwnerLinks
{
public:
    static constexpr int64_t NumberOfCostRateTables = 5;

    /// A work resource without project: the defaults of a new resource and a calendar of its own.
    PLResource();
    /// A new work resource of the project (see resourceWithProject); a null calendar makes one derived
    /// from the project calendar.
    explicit PLResource(PLProject* project, std::shared_ptr<PLCalendar> calendar = nullptr);
    ~PLResource() override;

    /// A new work resource of the project with a new UID and GUID and a calendar derived from the
    /// project calendar; table A carries the project's default rates.
    static std::shared_ptr<PLResource> resourceWithProject(PLProject* project);
    /// The same with the given calendar as the resource's calendar (the file importers).
    static std::shared_ptr<PLResource> resourceWithProject(PLProject* project, std::shared_ptr<PLCalendar> calendar);

    /// A value copy of the same project with the same GUID, UID and ID.
    std::shared_ptr<PLResource> copy() const;
    /// Takes the values of the source (not its GUID, null flag, duration format, assignments, custom
    /// fields and styles); the calendar, distribution, baselines and tables become copies of the source's.
    void updateValues(const PLResource& source);

    // Keyed archive (the native project file)
    static QString className() { return QStringLiteral("PLResource"); }
    static void registerArchiveClass();
    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    /// Reads either layout; every read gives the resource a new UID from the project.
    bool initWithCoder(PLArchiveReader& coder) override;

    // Identity and text

    /// The entry's UID; the calendar keeps the same resource UID.
    void setUid(int64_t uid);
    int64_t resourceId() const { return ID(); }
    /// Also renumbers the calendar's calendar ID.
    void setResourceId(int64_t resourceId);
    /// "Name #3" for the resource with ID 2.
    QString stringValue() const;
    QString description() const { return m_name; }
    QString caption() const override { return m_name.isNull() ? QString(QLatin1String("")) : m_name; }
    const QString& name() const { return m_name; }
    /// Stores the name; a non-empty name also replaces the initials.
    void setName(const QString& name);
    /// Case-insensitive order of the names: -1, 0 or 1.
    int compareName(const PLResource& other) const;

    // vCard

    /// The resource as a vCard 3.0: name, e-mail and postal address, lines ending in CR LF, "END:VCARD"
    /// without a line break.
    QString vCardRepresentation() const;
    /// A new resource of the project from vCard text (name, e-mail, telephone, address; escapes undone,
    /// folded lines joined); null for text that is no vCard or is far too long for one.
    static std::shared_ptr<PLResource> resourceWithProjectVCardData(PLProject* project, const QString& vCardData);

    // Field access by column identifier

    /// The value of the field the identifier names: texts, numbers, dates, work and rates as texts, the
    /// accrual as an index 0 to 2, percent work complete as a fraction; nil for a field the resource's type
    /// does not have. A blank row answers only its GUID, ID (position + 1) and UID.
    QVariant valueForColumn(const QString& column) const override;
    /// This resource's field against a value as another resource's valueForColumn or a filter gives it
    /// (assignment identifiers compare the resource's field); a blank row orders last, and a field that
    /// is not compared answers 1.
    int compareValue(const QVariant& value, const QString& column) const override;
    /// By up to three sort keys "column|asc" or "column|desc" (no direction: ascending); compares the two
    /// resources' stored figures, so that percentages and work compare as figures.
    int compareColumnNames(const QStringList& sortKeys, const PLResource& other) const;
    /// The field as text for the text export and resource cells; never null (a missing value is empty).
    QString stringValueForColumn(const QString& column, uint64_t options) const override;
    /// Reads the field from imported text and stores it silently (no undo, notification or
    /// recalculation); false when the text does not read as the field's type (a value the resource has
    /// already reads too).
    bool setStringValue(const QString& value, const QString& forColumn, const PLTextReadOptions& options) override;

    // Field edits by column identifier (the sheet, the inspector and the grid)

    /// Whether the cell of the identifier may be edited for this resource's type, budget state and assignments.
    bool isFieldEditable(const QString& column) const override;
    /// Refuses what isFieldEditable refuses (without a message) and what the static form refuses, and a name
    /// another resource of the project has in any case.
    bool isValidValue(const QVariant& value, const QString& forColumn, QString* errorDescription) const override;
    /// The validation of a value for several resources at once (no resource to ask).
    static bool isValidValue(
        const QVariant& value, const QString& forColumn, QString* errorDescription, const PLProject* project);
    /// Validates (not while an undo is replayed; a refusal beeps), applies the value to the field, makes a blank
    /// row a resource, registers the inverse, tells the project and posts PLResourceDidChange. The handler is
    /// called exactly once, before the return, with the result. False when refused or unchanged.
    bool setValue(const QVariant& value, const QString& forColumn, bool notify, bool registerUndo,
        PLCompletion completionHandler) override;
    /// Applies an undo record of a field edit without validation and registers the redo.
    void setValueForUndo(const QVariantMap& record);
    /// The grid's entry: the value without its own undo, then on success the new row height, one undo record for
    /// both (its undo puts the old height back too) and the notification.
    void setValueRowHeight(const QVariant& value, int64_t rowHeight, const QString& forColumn, const QString& ofTable,
        const QString& inView, bool notify, bool registerUndo);
    /// What an edit of the column changes, taken before it (a QVariantMap): the old value, and for the edits that
    /// change more than their field (name, type, rates, calendar) what puts that back too.
    QVariant undoValuesForColumn(const QString& column) const override;
    /// The undo value of one identifier: its stored value (also on a blank row), or the null object.
    QVariant valueForUndoDictionaryAndColumn(const QString& column) const;

    const QString& initials() const { return m_initials; }
    void setInitials(const QString& initials) { m_initials = initials; }
    const QString& materialLabel() const { return m_materialLabel; }
    void setMaterialLabel(const QString& label) { m_materialLabel = label; }
    const QString& code() const { return m_code; }
    void setCode(const QString& code) { m_code = code; }
    const QString& emailAddress() const { return m_emailAddress; }
    void setEmailAddress(const QString& address) { m_emailAddress = address; }
    const QString& group() const { return m_group; }
    void setGroup(const QString& group) { m_group = group; }
    const QString& phone() const { return m_phone; }
    void setPhone(const QString& phone) { m_phone = phone; }
    const QString& state() const { return m_state; }
    void setState(const QString& state) { m_state = state; }
    const QString& country() const { return m_country; }
    void setCountry(const QString& country) { m_country = country; }
    const QString& zip() const { return m_zip; }
    void setZip(const QString& zip) { m_zip = zip; }
    const QString& city() const { return m_city; }
    void setCity(const QString& city) { m_city = city; }
    const QString& street() const { return m_street; }
    void setStreet(const QString& street) { m_street = street; }
    /// The colour tags, in the order the tag menu stored them.
    const QList<std::shared_ptr<PLColor>>& tags() const { return m_tags; }
    void setTags(const QList<std::shared_ptr<PLColor>>& tags) { m_tags = tags; }

    // Type

    PLResourceType type() const { return m_type; }
    /// Only stores; typeDidChange brings the other fields in line.
    void setType(PLResourceType type) { m_type = type; }
    PLEntryType entryType() const override { return PLEntryType::Resource; }
    QString entryTypeString() const override;
    /// The style types of resources: work, material, cost.
    static QStringList entryTypes();
    static QStringList entryStyles() { return entryTypes(); }
    QString localizedResourceTypeString() const;
    QString localizedCostAccrualTypeString() const;
    /// Never reported: the stored flag (set until the first edit) is for the archive and the column setter.
    bool isNull() const { return false; }
    bool storedIsNull() const { return m_isNull; }
    void setIsNull(bool isNull) { m_isNull = isNull; }
    bool useAttentionColor() const { return m_overAllocated; }

    // Plain values

    /// Maximum units as a fraction (1.0 = 100 %).
    double maxUnits() const override { return m_maxUnits; }
    void setMaxUnits(double units) { m_maxUnits = units; }
    bool generic() const { return m_generic; }
    void setGeneric(bool generic) { m_generic = generic; }
    bool budget() const { return m_budget; }
    void setBudget(bool budget) { m_budget = budget; }
    PLCostAccrual accrueAt() const { return m_accrueAt; }
    void setAccrueAt(PLCostAccrual accrual) { m_accrueAt = accrual; }
    int64_t percentWorkComplete() const { return m_percentWorkComplete; }
    void setPercentWorkComplete(int64_t percent) { m_percentWorkComplete = percent; }
    double standardRate() const { return m_standardRate; }
    void setStandardRate(double rate) { m_standardRate = rate; }
    double overtimeRate() const { return m_overtimeRate; }
    void setOvertimeRate(double rate) { m_overtimeRate = rate; }
    PLRateFormat standardRateFormat() const { return m_standardRateFormat; }
    void setStandardRateFormat(PLRateFormat format) { m_standardRateFormat = format; }
    PLRateFormat overtimeRateFormat() const { return m_overtimeRateFormat; }
    void setOvertimeRateFormat(PLRateFormat format) { m_overtimeRateFormat = format; }
    double costPerUse() const { return m_costPerUse; }
    void setCostPerUse(double cost) { m_costPerUse = cost; }
    double cost() const override { return m_cost; }
    void setCost(double cost) { m_cost = cost; }
    double actualCost() const { return m_actualCost; }
    void setActualCost(double cost) { m_actualCost = cost; }
    double overtimeCost() const { return m_overtimeCost; }
    void setOvertimeCost(double cost) { m_overtimeCost = cost; }
    double actualOvertimeCost() const { return m_actualOvertimeCost; }
    void setActualOvertimeCost(double cost) { m_actualOvertimeCost = cost; }
    /// The calendar UID read from an exchange file.
    uint64_t calendarUID() const { return m_calendarUID; }
    void setCalendarUID(uint64_t uid) { m_calendarUID = uid; }
    int64_t preDeleteIndexForUndo() const { return m_preDeleteIndexForUndo; }
    void setPreDeleteIndexForUndo(int64_t index) { m_preDeleteIndexForUndo = index; }
    /// Set by the column setter while it applies an undo.
    bool isUndo() const { return m_isUndo; }
    void setIsUndo(bool isUndo) { m_isUndo = isUndo; }

    // Totals over the assignments (derived values beside them)

    PLDateTime start() const override { return m_start; }
    void setStart(PLDateTime start) override { m_start = start; }
    PLDateTime finish() const override { return m_finish; }
    void setFinish(PLDateTime finish) override { m_finish = finish; }
    PLDateTime calcStart() const { return m_start; }
    void setCalcStart(PLDateTime start) { m_start = start; }
    PLDateTime calcFinish() const { return m_finish; }
    void setCalcFinish(PLDateTime finish) { m_finish = finish; }
    double work() const override { return m_work; }
    void setWork(double work) override { m_work = work; }
    double actualWork() const override { return m_actualWork; }
    void setActualWork(double work) override { m_actualWork = work; }
    double overtimeWork() const override { return m_overtimeWork; }
    void setOvertimeWork(double work) override { m_overtimeWork = work; }
    double actualOvertimeWork() const override { return m_actualOvertimeWork; }
    void setActualOvertimeWork(double work) override { m_actualOvertimeWork = work; }
    double regularWork() const { return m_work - m_overtimeWork; }
    double remainingWork() const override { return m_work - m_actualWork; }
    double remainingOvertimeWork() const override { return m_overtimeWork - m_actualOvertimeWork; }
    double remainingCost() const { return m_cost - m_actualCost; }
    double remainingOvertimeCost() const { return m_overtimeCost - m_actualOvertimeCost; }
    /// The peak units met while the per-day values were built.
    double peakUnits() const override;
    void setPeakUnits(double units) override { m_peakUnits = units; }
    bool overAllocated() const override { return m_overAllocated; }
    void setOverAllocated(bool overAllocated) override { m_overAllocated = overAllocated; }
    /// Stores 39 for 53 and 7 for 21, every other code as it is.
    void setDurationFormat(PLDurationFormat format) override;
    PLDurationFormat durationFormat() const override { return m_durationFormat; }

    // Baselines (0 to 10; 0 is the current one)

    /// Work and cost of baseline 0.
    double baseWork() const;
    void setBaseWork(double work);
    double baseCost() const;
    void setBaseCost(double cost);
    double workVariance() const { return m_work - baseWork(); }
    double costVariance() const { return m_cost - baseCost(); }

    // Calendar

    /// The resource calendar; never null.
    PLCalendar* calendar() const override { return m_calendar.get(); }
    PLCalendar* calcCalendar() const override { return m_calendar.get(); }
    const std::shared_ptr<PLCalendar>& calendarObject() const { return m_calendar; }
    const std::shared_ptr<PLCalendar>& baseCalendar() const;
    void setBaseCalendar(const std::shared_ptr<PLCalendar>& calendar);
    /// The project's index of the base calendar; -1 without one.
    int64_t baseCalendarIndex() const;
    /// Sets the project's calendar at the index as base when it differs from the current base.
    void setBaseCalendarIndex(int64_t index);
    /// Resets the resource calendar to its base.
    void rebuildCalendar();
    /// The project's calendars changed.
    void projectCalendarsDidChange() { calendarDidChange(true); }
    /// Undoable replacement of the calendar's content by the given calendar's.
    void restoreCalendar(const std::shared_ptr<PLCalendar>& calendar);

    // Assignments (ordered by start, those that start together by their tasks' rows; not owned)

    const QList<std::shared_ptr<PLAssignment>>& assignments() const { return m_assignments; }
    /// Adds that very assignment unless it is there, then sorts by start; while a file is read, appends it and
    /// leaves the check and the order to sortAssignments.
    void addAssignment(const std::shared_ptr<PLAssignment>& assignment);
    /// Adds the assignments as addAssignment does one after another, with one sort of the list for all.
    void addAssignments(const QList<std::shared_ptr<PLAssignment>>& assignments);
    /// Puts that very assignment back at the index (undo), when the list lacks it and the place keeps the
    /// list ordered by start; otherwise adds it as addAssignment does.
    void insertAssignment(const std::shared_ptr<PLAssignment>& assignment, qsizetype index);
    /// The place of that very assignment in the list; -1 when it is not there.
    qsizetype indexOfAssignment(const PLAssignment* assignment) const;
    void setAssignments(const QList<std::shared_ptr<PLAssignment>>& assignments);
    void sortAssignments();
    /// Takes that very assignment out; without assignments left, work and overtime work become 0.
    void removeAssignment(const PLAssignment* assignment);
    void removeAllAssignments();

    // Cost-rate tables and availability

    /// The live table 0 to 4 (A to E); an index outside gives null.
    PLCostRateTable* costRateTableAtIndex(int64_t index);
    const PLCostRateTable* costRateTableAtIndex(int64_t index) const;
    PLCostRateTable& costRateTableA() { return m_costRateTables[0]; }
    PLCostRateTable& costRateTableB() { return m_costRateTables[1]; }
    PLCostRateTable& costRateTableC() { return m_costRateTables[2]; }
    PLCostRateTable& costRateTableD() { return m_costRateTables[3]; }
    PLCostRateTable& costRateTableE() { return m_costRateTables[4]; }
    const std::array<PLCostRateTable, NumberOfCostRateTables>& costRateTables() const { return m_costRateTables; }
    /// Replaces the rows of a table by the given ones (an empty list changes nothing); table A then
    /// gives its effective row to the resource. An index outside 0 to 4 is ignored.
    void addCostRateItems(const PLCostRateTable& rows, int64_t toTableAtIndex);
    /// The edit of the table editors: up to five tables (missing ones get one new row each), with undo,
    /// then the resource takes table A's effective row and re-costs its assignments.
    void setCostRateTables(const QList<PLCostRateTable>& tables, bool registerUndo, bool notify);
    /// The row of table A in effect at the project's current date; null when none (or no project).
    std::shared_ptr<PLResourceCostRateTableItem> effectiveCostRateTableItem() const;
    /// Writes the resource's rates, formats and cost per use into table A's effective row.
    void updateCostRateTable();
    const QList<std::shared_ptr<PLResourceAvailabilityItem>>& availability() const { return m_availability; }
    void addAvailabilityItems(const QList<std::shared_ptr<PLResourceAvailabilityItem>>& items);

    // Rates and work as numbers and text (the project gives the units and formatters)

    /// A rate in the format's unit as a rate per minute; 0 for an unknown format or without project.
    static double convertRate(double rate, PLRateFormat format, const PLProject* project);
    /// A rate per minute in the format's unit; 0 for an unknown format or without project.
    static double rateValueWithRate(double rate, PLRateFormat format, const PLProject* project);
    /// "$45.00/h"; a null string without project or for an unknown format of a work resource.
    static QString rateStringValueWithRate(
        double rate, PLRateFormat format, PLResourceType resourceType, const PLProject* project);
    /// The rate per minute of a text; format becomes the unit the text names after a "/". A work rate without
    /// a unit keeps the format given (the project's standard rate format when none is) and is read in it;
    /// the rate of a material or cost resource is a plain amount in format 8.
    static double rateFromStringValue(
        const QString& text, PLRateFormat* format, PLResourceType resourceType, const PLProject* project);
    /// "2 d", or a quantity with the material label; a null string for negative work or without project.
    static QString workStringValueWithWork(double work, const PLProject* project, const PLResource* resource);
    static double workFromStringValue(const QString& text, const PLProject* project, const PLResource* resource);

    // Reactions to edits (the switch asks for the assignments to be re-costed)

    void typeDidChange(bool recalculate);
    void maxUnitsDidChange(bool recalculate);
    void calendarDidChange(bool recalculate);
    void costAccrualDidChange(bool recalculate);
    void standardRateDidChange(bool recalculate);
    void overtimeRateDidChange(bool recalculate);
    void costPerUseDidChange(bool recalculate);
    /// Takes table A's effective row into the resource first.
    void costRateTableDidChange(bool recalculate);

    // Totals

    /// Recomputes dates, work, costs, percent work complete and over-allocation from the assignments.
    void calculateCostsAndWorkValues();
    /// Totals, dates, peak units and over-allocation back to their empty values.
    void clearProgressValues();

    // Project state, earned value and budgets

    QList<std::shared_ptr<PLEntryStateInfoData>> entryStateInfos() const override;
    void updateProjectState() override;
    /// The cost of the current baseline's values from its start to the status date.
    double bcws() const override;
    double cv() const override { return bcwp() - acwp(); }
    double sv() const override { return bcwp() - bcws(); }
    double vac() const override { return baseCost() - m_cost; }
    /// A budget resource answers its first assignment's budgets; others 0.
    double workBudget() const override;
    double costBudget() const override;

    // Images

    /// The library icon of the type, its budget variant for a budget resource; null when missing.
    std::shared_ptr<PLImage> libraryImage() const;
    /// The icon beside the name on a rounded selection-coloured plate, for drags.
    QImage dragImage() const;

    // Usage values of the usage views (resource cells are read-only)

    PLUsageDetailValue usageDetailValuesFromDate(
        PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType) override;
    PLUsageDetailValue baseUsageDetailValuesFromDate(
        PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType) override;
    QVariant usageDetailValueForDetail(
        const QString& detail, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType) override;
    QVariant baseUsageDetailValueForDetail(
        const QString& detail, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType);
    /// Detail identifier -> displayed value; empty when the period lies outside the resource.
    QVariantMap usageDetailValuesForDetails(const QStringList& details, bool needsBaseline, PLDateTime fromDate,
        PLDateTime toDate, PLTimelineUnitType unitType) override;
    bool isUsageDetailEditable(const QString&, PLDateTime, PLDateTime, PLTimelineUnitType) override { return false; }
    /// Changes nothing.
    bool setUsageDetailValue(
        const QVariant&, const QString&, PLDateTime, PLDateTime, PLTimelineUnitType, bool, bool) override
    {
        return false;
    }

    // Per-day values, filled by the assignments during a calculation

    void clearUsageDetailValues() override;
    void initUsageDetailValues() override;
    void addUsageDetailValue(PLUsageDetailValue value, PLDateTime forDate, PLResourceType resourceType) override;
    void addUsageDetailValues(
        const PLUsageDetailValue* values, size_t count, PLDateTime firstDay, PLResourceType resourceType) override;
    void addBaselineUsageDetailValue(
        PLUsageDetailValue value, PLDateTime forDate, PLResourceType resourceType, int64_t baselineIndex) override;

    // PLTimephasedDataParent

    PLTimephasedData* timephasedData() const override { return m_timephasedData.get(); }
    const std::shared_ptr<PLTimephasedData>& timephasedDataObject() const { return m_timephasedData; }
    PLTimephasedOwnerKind timephasedOwnerKind() const override { return PLTimephasedOwnerKind::Resource; }
    PLTimephasedOwnerLinks* timephasedOwnerLinks() override { return this; }
    PLResourceType resourceType() const override { return m_type; }
    bool shouldAdjustWork() const override { return m_type == PLResourceType::Work; }
    bool shouldRoundWork() const override { return m_type == PLResourceType::Work; }
    PLTaskMode taskMode() const override { return PLTaskMode::Automatic; }

    // Microsoft Project XML

    /// The Resource element; CalendarUID is the calendar UID the document writer set plus 1.
    QString xmlRepresentationWithIndentation(const QString& indentation) const;
    /// The reader of a Resource element into the resource (not yet in its project's lists); its calendar is
    /// looked up among the context's resource calendars.
    static std::unique_ptr<PLXMLElementHandler> xmlElementHandler(
        std::shared_ptr<PLResource> resource, PLMSPDIReadContext* context);

private:
    /// asStored: a blank row answers its stored values too (the undo values of its first edit).
    QVariant fieldValue(PLResourceField field, bool asStored = false) const;
    /// The outcome of one branch of the field setter.
    struct FieldEditResult
    {
        bool applied;
        bool needsRecalc;
    };
    FieldEditResult applyFieldValue(const QVariant& value, const QString& column);
    FieldEditResult applyRecordedState(const QVariantMap& state, PLResourceField field);
    FieldEditResult applyRate(const QVariant& value, bool standard);
    void registerFieldUndo(const QString& column, const QVariant& undoValues, bool wasNull, QVariantMap record);
    void undoFieldValueWithRowHeight(const QVariantMap& record);
    /// The fields an imported type change leaves behind.
    void cleanUpImportedType();
    /// storedValue: the value is the other resource's sortValue (figures, not texts).
    int compareField(PLResourceField field, const QVariant& value, bool storedValue) const;
    QVariant sortValue(PLResourceField field) const;
    /// The first assignment of a budget resource whose kind (cost or work and material) matches.
    std::shared_ptr<PLAssignment> budgetAssignment(bool costBudget) const;
    /// A saved baseline takes the dates, work and cost.
    BaselinePlan baselinePlan() const override
    {
        return { .start = m_start, .finish = m_finish, .work = m_work, .cost = m_cost };
    }
    std::shared_ptr<PLBaseline> makeBaseline() const override;
    QList<std::shared_ptr<PLBaseline>> makeBaselineSet() const override;

    struct XMLHandler;
    void commonInit(PLProject* project, std::shared_ptr<PLCalendar> calendar);
    /// The layout of save versions up to 32.
    void initPre3ResourceWithCoder(PLArchiveReader& coder, int64_t version);
    /// What both layouts keep alike: texts, type, units (divided by unitScale), dates, rates and totals.
    void decodeArchivedFields(PLArchiveReader& coder, PLArchivedNumbers numbers, double unitScale);
    /// The calendar's back references to this resource.
    void adoptCalendar();
    /// The project's format for new rates; per hour without project.
    PLRateFormat projectStandardRateFormat() const;
    /// Writes the rates into table A and, when asked, re-costs the assignments.
    void costValueDidChange(bool recalculate);
    /// Sends the reaction to every assignment, tells their tasks, and recomputes the totals.
    void recostAssignments(void (PLAssignment::*reaction)());
    /// The values of a period for a detail: days summed for unit types up to a day, the whole period for
    /// hours and minutes, the over-allocation of any day.
    PLUsageDetailValue periodValues(PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType) const;
    /// Duration, work and cost of the current baseline in the period; no value outside the baseline.
    PLUsageDetailValue baselinePeriodValues(PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType) const;
    /// The period lies within the resource's dates.
    bool periodTouchesResource(PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType) const;
    /// The displayed value of a detail from the period's and the baseline's values; invalid for none.
    QVariant detailValue(const QString& detail, const PLUsageDetailValue& period, const PLUsageDetailValue& base) const;
    QString workText(double work) const;

    QString m_name;
    QString m_initials;
    QString m_materialLabel;
    QString m_code;
    QString m_emailAddress;
    QString m_group;
    QString m_phone;
    QString m_state;
    QString m_country;
    QString m_zip;
    QString m_city;
    QString m_street;
    QList<std::shared_ptr<PLColor>> m_tags;
    PLResourceType m_type = PLResourceType::Work;
    bool m_isNull = true;
    double m_maxUnits = 1.0;
    double m_peakUnits = 0;
    bool m_overAllocated = false;
    bool m_generic = false;
    bool m_budget = false;
    PLDateTime m_start = PLNoDate;
    PLDateTime m_finish = PLNoDate;
    PLCostAccrual m_accrueAt = PLCostAccrual::Prorated;
    double m_work = 0;
    double m_actualWork = 0;
    double m_overtimeWork = 0;
    double m_actualOvertimeWork = 0;
    int64_t m_percentWorkComplete = 0;
    double m_standardRate = 0;
    double m_overtimeRate = 0;
    PLRateFormat m_standardRateFormat = PLRateFormat::PerHour;
    PLRateFormat m_overtimeRateFormat = PLRateFormat::PerHour;
    double m_cost = 0;
    double m_actualCost = 0;
    double m_overtimeCost = 0;
    double m_actualOvertimeCost = 0;
    double m_costPerUse = 0;
    std::shared_ptr<PLCalendar> m_calendar;
    uint64_t m_calendarUID = 0;
    std::shared_ptr<PLTimephasedData> m_timephasedData;
    QList<std::shared_ptr<PLResourceAvailabilityItem>> m_availability;
    std::array<PLCostRateTable, NumberOfCostRateTables> m_costRateTables;
    QList<std::shared_ptr<PLAssignment>> m_assignments;
    /// Assignments were appended while a file was read, neither checked for repeats nor sorted.
    bool m_assignmentsUnchecked = false;
    PLDurationFormat m_durationFormat = PLDurationFormat::Days;
    int64_t m_preDeleteIndexForUndo = 0;
    bool m_isUndo = false;
};
