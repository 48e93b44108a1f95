#pragma once

#include "foundation/PLDateTime.h"
#include "foundation/PLDurationFormat.h"
#include "foundation/PLTimescale.h"
#include "model/entries/PLModelTypes.h"
#include "model/timephased/PLTimephasedDataParent.h"
#include "model/timephased/PLUsageDetailValue.h"
#include "platform/PLCoding.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class PLBaseline;
class PLCalendar;
class PLContentViewDisplayConfig;
class PLDocumentInterface;
class PLEntry;
class PLEntryStateInfoData;
class PLError;
class PLImage;
class PLProject;
class PLStyle;
class PLTextReadOptions;
class PLTimephasedData;
class PLUndoManager;
class QMimeData;
class QTextDocument;

/// Called by column setters with true when the value was applied and false when it was refused.
using PLCompletion = std::function<void(bool applied)>;

// Keys of the records that keep an entry's per-view data while a view, table or column is removed.
inline const QString PLEntryUndoCustomStyle = QStringLiteral("CustomStyle");
inline const QString PLEntryUndoCellStyles = QStringLiteral("CellStyles");
inline const QString PLEntryUndoBarStyle = QStringLiteral("BarStyle");
inline const QString PLEntryUndoBoxStyle = QStringLiteral("BoxStyle");
inline const QString PLEntryUndoRowHeights = QStringLiteral("RowHeights");
inline const QString PLEntryUndoCustomColumnValue = QStringLiteral("PLCustomColumnValue");

/// The data an entry had for a view, table or column that is being removed ("PLEntry" is the entry, the
/// values are keyed as above). Undo gives the values back through the matching didAdd operation.
struct PLEntryUndoRecord
{
    std::shared_ptr<PLEntry> entry;
    QVariantMap values;
};

/// The common base of the three kinds of row: tasks, resources and assignments. It holds identity, the
/// back pointer to the project, notes, image, custom column values (the only storage of custom fields),
/// the per-view custom style and per-view, per-table row heights, the earned-value base values and the
/// calendar-event identifiers. Everything else is an overridable interface with neutral answers, so that
/// callers need not know which kind of entry they talk to. Entries are created with std::make_shared;
/// undo steps and notifications refer to them through that ownership.
class PLEntry : public std::enable_shared_from_this<PLEntry>, public PLTimephasedDataParent, public PLCoding
{
public:
    ~PLEntry() override;
    PLEntry(const PLEntry&) = delete;
    PLEntry& operator=(const PLEntry&) = delete;

    // Identity, ownership and context

    PLProject* project() const { return m_project; }
    void setProject(PLProject* project) { m_project = project; }
    /// The project's document, or null.
    PLDocumentInterface* document() const;
    /// The document's undo manager, or null.
    PLUndoManager* undoManager() const;

    int64_t uid() const { return m_UID; }
    void setUid(int64_t uid);
    const QString& guid() const { return m_guid; }
    void setGuid(const QString& guid);
    /// Task ID, resource ID or assignment ID, as the kind numbers it.
    int64_t ID() const { return m_ID; }
    void setID(int64_t ID) { m_ID = ID; }

    virtual PLEntryType entryType() const = 0;
    /// The style display type of the entry ("PLTaskTypeNormal", "PLResourceTypeWork", ...).
    virtual QString entryTypeString() const { return QString(); }
    virtual QString caption() const { return QString(); }

    // PLCoding: tasks, resources and assignments archive themselves; a bare entry writes nothing.
    QString archiveClassName() const override { return QStringLiteral("PLEntry"); }
    void encodeWithCoder(PLArchiveWriter& coder) const override { (void)coder; }
    bool initWithCoder(PLArchiveReader& coder) override
    {
        (void)coder;
        return false;
    }

    /// The project keeps its lookups of UIDs and GUIDs in step with the entries that are in its lists.
    bool isIndexedByProject() const { return m_indexedByProject; }
    void setIndexedByProject(bool indexed) { m_indexedByProject = indexed; }

    // Edit switches: the entry's own edit operations register undo and post notifications only while set.

    bool registerUndo() const { return m_registerUndo; }
    void setRegisterUndo(bool registerUndo) { m_registerUndo = registerUndo; }
    bool notify() const { return m_notify; }
    void setNotify(bool notify) { m_notify = notify; }

    // Notes and image

    /// The plain text of the notes.
    QString notes() const;
    /// Replaces the whole notes text; a null string empties it.
    void setNotes(const QString& notes);
    /// The notes as a text document for a text view bound to them; made on first use (main thread).
    QTextDocument* notesTextStorage();
    /// The notes' text document when one was made, else null.
    const QTextDocument* notesTextStorageIfMade() const { return m_notesTextStorage.get(); }
    const std::shared_ptr<PLImage>& image() const { return m_image; }
    void setImage(const std::shared_ptr<PLImage>& image) { m_image = image; }

    // Custom column values, keyed by custom column identifier

    /// Stores the value; an invalid value removes the key.
    void setCustomColumnValue(const QVariant& value, const QString& forKey);
    QVariant customColumnValueForKey(const QString& key) const { return m_customColumnValues.value(key); }
    const QVariantMap& customColumnValues() const { return m_customColumnValues; }
    void setCustomColumnValues(const QVariantMap& values);
    /// Whether a stored custom value says something: an empty text or a cleared flag is what a field
    /// without a value shows (files set every flag of every row).
    static bool isCustomColumnValueSet(const QVariant& value);
    /// The custom columns whose value here says something, in key order; kept until the values change, so
    /// that asking every entry which fields it uses does not look at every value each time.
    const QStringList& customColumnsWithValues() const;

    // Styles per view

    /// A null or blank name removes the view's custom style.
    void setCustomStyleName(const QString& name, const QString& forView, bool notify, bool registerUndo);
    QString customStyleNameForView(const QString& view) const { return m_customStyles.value(view).toString(); }
    /// The custom style names by view (a copy).
    QVariantMap customStyleUndoDict() const { return m_customStyles; }
    /// Drops every view's custom style of that name.
    void didRemoveCustomStyle(const QString& styleName);
    void didUndoCustomStyles(const QVariantMap& customStyles) { m_customStyles = customStyles; }
    /// The entry's custom style of the view, else the style the configuration gives the entry's type. The
    /// table takes no part.
    QString styleNameForView(const QString& view, const QString& table, const PLContentViewDisplayConfig& config) const;
    /// Whether dropping the style on the entry would change its style in the project's current view (false
    /// without a style or a current view).
    bool acceptStyleDrop(const PLStyle* style) const;
    /// The style types of the kind (none for the base).
    static QStringList entryStyles() { return {}; }

    // Row heights per view and table (points; 0: none set)

    void setRowHeight(int64_t height, const QString& forTable, const QString& inView, bool notify, bool registerUndo);
    int64_t rowHeightForTable(const QString& table, const QString& inView) const;
    /// A height set explicitly by the user; clears the ordinary height of the table.
    void setCustomRowHeight(
        int64_t height, const QString& forTable, const QString& inView, bool notify, bool registerUndo);
    int64_t customRowHeightForTable(const QString& table, const QString& inView) const;
    /// Restores both heights and registers the opposite step (undo and redo of a custom height).
    void undoCustomRowHeight(int64_t customHeight, int64_t rowHeight, const QString& forTable, const QString& inView);

    // Bookkeeping of custom views, tables and columns

    /// Appends the entry's data for the view (styles, cell formats, row heights) when it has any.
    void willRemoveCustomView(const QString& view, QList<PLEntryUndoRecord>& entryArray);
    void didRemoveCustomView(const QString& view);
    void didAddCustomView(const QString& view, const QVariantMap& undoDictionary);
    void didRenameCustomView(const QString& view, const QString& newName);
    void willRemoveCustomTable(const QString& table, const QString& ofView, QList<PLEntryUndoRecord>& entryArray);
    void didRemoveCustomTable(const QString& table, const QString& ofView);
    void didAddCustomTable(const QString& table, const QString& ofView, const QVariantMap& undoDictionary);
    void didRenameCustomTable(const QString& table, const QString& newName, const QString& ofView);
    void willRemoveCustomColumn(const QString& column, QList<PLEntryUndoRecord>& entryArray);
    void didRemoveCustomColumn(const QString& column);
    void didAddCustomColumn(const QString& column, const QVariantMap& undoDictionary);
    void willChangeTypeOfCustomColumn(const QString& column, QList<PLEntryUndoRecord>& entryArray);
    void didChangeTypeOfCustomColumn(const QString& column);
    void didUndoChangeTypeOfCustomColumn(const QString& column, const QVariantMap& undoDictionary);

    /// Legacy per-cell formats: view -> table -> column -> format (only carried along, never created).
    const QVariantMap& cellStyles() const { return m_cellStyles; }
    void setCellStyles(const QVariantMap& styles) { m_cellStyles = styles; }
    /// Takes over the other entry's cell styles in place: a style object both have keeps its identity and
    /// takes the other's look; a missing one is added as a copy; keys the other lacks go, at every level.
    void mergeCellStyles(const QVariantMap& other);
    /// Legacy bar and box formats by view.
    const QVariantMap& barStyles() const { return m_barStyles; }
    void setBarStyles(const QVariantMap& styles) { m_barStyles = styles; }
    const QVariantMap& boxStyles() const { return m_boxStyles; }
    void setBoxStyles(const QVariantMap& styles) { m_boxStyles = styles; }
    /// Custom style name by view.
    const QVariantMap& customStyles() const { return m_customStyles; }
    void setCustomStyles(const QVariantMap& styles) { m_customStyles = styles; }
    /// view -> table -> height.
    const QVariantMap& rowHeights() const { return m_rowHeights; }
    void setRowHeights(const QVariantMap& heights) { m_rowHeights = heights; }
    const QVariantMap& customRowHeights() const { return m_customRowHeights; }
    void setCustomRowHeights(const QVariantMap& heights) { m_customRowHeights = heights; }

    // Baselines (0 to 10; 0 is the current one). Tasks, resources and assignments have eleven each, each made
    // when first asked for: most entries never have a baseline saved, and most that have use one or two of
    // the eleven. A bare entry has none.

    static constexpr int64_t NumberOfBaselines = 11;
    int64_t currentBaselineIndex() const { return 0; }
    std::shared_ptr<PLBaseline> currentBaseline() const { return baselineAtIndex(0); }
    /// The target baseline takes the source's values and today's save date.
    void copyBaseline(int64_t fromIndex, int64_t toBaseline);
    /// The baseline at the index takes every value of the given one, sharing its distribution until either
    /// changes it (undo of baseline changes).
    void setBaselineValues(const PLBaseline& baseline, int64_t atIndex);
    /// The eleven baselines of the kind, those not made yet made now.
    const QList<std::shared_ptr<PLBaseline>>& baselines() const;
    /// The baseline of the index, made on first use (the others are not); null outside 0 to 10.
    std::shared_ptr<PLBaseline> baselineAtIndex(int64_t index) const;
    /// The baselines as far as they have been made: none while the entry holds only new ones (no dates,
    /// amounts or distribution), else eleven slots, null where that baseline was never made (it holds a new
    /// baseline's values), which readers that pass over unsaved baselines need not make.
    const QList<std::shared_ptr<PLBaseline>>& madeBaselines() const { return m_baselines; }
    /// The baseline of the index among madeBaselines(); null outside them.
    PLBaseline* madeBaselineAtIndex(int64_t index) const;
    /// Takes a new baseline of the kind made elsewhere as the one of the index, giving it the entry and the
    /// index as ID, while the entry has not made that one (a save over many entries makes theirs in one
    /// allocation); otherwise, or outside 0 to 10, nothing changes.
    void placeNewBaseline(int64_t index, std::shared_ptr<PLBaseline> baseline);
    /// Takes eleven baselines read from a file, giving each the entry and its index as ID; keeps none while
    /// all hold a new baseline's values bit for bit, so that they are made again on first use. Any other
    /// count leaves the entry with new baselines.
    void adoptBaselines(QList<std::shared_ptr<PLBaseline>> baselines);
    /// The entry again holds eleven new baselines, made on first use.
    void resetBaselines() { m_baselines.clear(); }
    /// The baselines as a file holds them: the entry's own, with new ones made for the writing in the slots
    /// the entry has not made, so that the stored form never depends on whether they were made.
    QList<std::shared_ptr<PLBaseline>> archivedBaselines() const;
    /// The baseline of the index takes the plan values (baselinePlan and saveBaselineExtras) and a copy of
    /// the distribution; saved now.
    void saveBaseline(int64_t index);
    /// Saved date and dates to none, work and cost to 0, no distribution periods; the kind resets its own
    /// values in clearBaselineExtras.
    void clearBaseline(int64_t index);
    virtual void clearAllBaselines();

    // Calendar-event identifiers: calendar identifier -> event identifiers written for this entry

    const QMap<QString, QStringList>& iCalIdentifiers() const { return m_iCalIdentifiers; }
    QMap<QString, QStringList>& iCalIdentifiers() { return m_iCalIdentifiers; }
    void setICalIdentifiers(const QMap<QString, QStringList>& identifiers) { m_iCalIdentifiers = identifiers; }
    const QStringList& oldICalIdentifiers() const { return m_oldICalIdentifiers; }
    const QString& iCalIdentifier() const { return m_iCalIdentifier; }
    void setICalIdentifier(const QString& identifier) { m_iCalIdentifier = identifier; }
    /// Opens a transaction on the calendar: its present identifiers are kept for a rollback.
    void saveICalIdentifiersWithCalendarIdentifier(const QString& calendarIdentifier);
    void commitICalIdentifiers();
    /// Puts back the identifiers kept when the transaction was opened.
    void rollbackICalIdentifiers();

    // Earned-value base values

    virtual double acwp() const { return m_acwp; }
    virtual double bcwp() const { return m_bcwp; }
    virtual double bcws() const { return m_bcws; }
    void setAcwp(double value) { m_acwp = value; }
    void setBcwp(double value) { m_bcwp = value; }
    void setBcws(double value) { m_bcws = value; }
    /// Sets the three base values to 0.
    virtual void calculateEVValues();
    virtual double cv() const { return 0; }
    virtual double sv() const { return 0; }
    virtual double vac() const { return 0; }
    virtual double cpi() const { return 0; }
    virtual double cvPercent() const { return 0; }
    virtual double eac() const { return 0; }
    virtual double spi() const { return 0; }
    virtual double svPercent() const { return 0; }
    virtual double tcpi() const { return 0; }

    // The overridable entry interface with its neutral answers

    /// Sent to every entry once a whole file has been read.
    virtual void loadComplete() { }
    virtual int64_t durationInMinutesForDate(PLDateTime date)
    {
        (void)date;
        return 0;
    }
    virtual void clearUsageDetailValues() { }
    virtual void initUsageDetailValues() { }
    virtual void addBaselineUsageDetailValue(
        PLUsageDetailValue value, PLDateTime forDate, PLResourceType resourceType, int64_t baselineIndex)
    {
        (void)value;
        (void)forDate;
        (void)resourceType;
        (void)baselineIndex;
    }
    virtual bool critical() const { return false; }
    virtual void setCritical(bool critical) { (void)critical; }
    virtual bool overAllocated() const { return false; }
    virtual void setOverAllocated(bool overAllocated) { (void)overAllocated; }
    virtual PLDateTime resume() const { return start(); }
    virtual void setResume(PLDateTime date) { (void)date; }
    virtual double workBudget() const { return 0; }
    virtual void setWorkBudget(double budget) { (void)budget; }
    virtual double costBudget() const { return 0; }
    virtual void setCostBudget(double budget) { (void)budget; }
    virtual void setUnits(double units) { (void)units; }
    virtual PLDurationFormat durationFormat() const { return PLDurationFormat::EstimatedDays; }
    virtual void setDurationFormat(PLDurationFormat format) { (void)format; }
    virtual void setDurationEnumerated(bool enumerated) { (void)enumerated; }
    virtual bool estimated() const { return m_estimated; }
    /// The entry's own calendar (not the calculation calendar).
    virtual PLCalendar* calendar() const { return nullptr; }
    virtual PLTimephasedData* timephasedData() const { return nullptr; }
    /// The indicators of the entry's state.
    virtual QList<std::shared_ptr<PLEntryStateInfoData>> entryStateInfos() const { return {}; }
    /// Adds the entry's findings to the project's errors and warnings during a calculation.
    virtual void updateProjectState() { }

    // Field access by column identifier (answered by the kinds)

    virtual QVariant valueForColumn(const QString& column) const
    {
        (void)column;
        return {};
    }
    /// This entry's value of the column against a given value: -1, 0 or 1 as it is less, equal or greater.
    /// A missing value orders first; dates by time, numbers by value, anything else as text ignoring case.
    virtual int compareValue(const QVariant& value, const QString& column) const;
    /// Validates and applies one field edit with its undo and notification; the base changes nothing and
    /// answers true without calling the handler.
    virtual bool setValue(const QVariant& value, const QString& forColumn, bool notify, bool registerUndo,
        PLCompletion completionHandler);
    virtual bool isValidValue(const QVariant& value, const QString& forColumn, QString* errorDescription) const;
    virtual bool isFieldEditable(const QString& column) const
    {
        (void)column;
        return false;
    }
    virtual PLDateTime defaultDateForColumn(const QString& column) const
    {
        (void)column;
        return PLNoDate;
    }
    virtual QString stringValueForColumn(const QString& column, uint64_t options) const
    {
        (void)column;
        (void)options;
        return QString();
    }
    /// Reads the field from text and stores it silently (no validation, undo, notification or
    /// recalculation: the text import recalculates once); false when the text was not read.
    virtual bool setStringValue(const QString& value, const QString& forColumn, const PLTextReadOptions& options)
    {
        (void)value;
        (void)forColumn;
        (void)options;
        return false;
    }
    virtual QVariant undoValuesForColumn(const QString& column) const
    {
        (void)column;
        return {};
    }
    /// Applies copied values (column identifier -> value) as edits; the base applies nothing.
    virtual void setPasteboardData(const QVariantMap& data) { (void)data; }
    /// The values of the columns to copy (column identifier -> value); the base copies nothing.
    virtual QVariantMap pasteboardDataForColumns(const QStringList& columns) const
    {
        (void)columns;
        return {};
    }
    /// "project GUID|ID": names the entry across documents without holding it.
    QString pasteboardIdentifier() const;
    /// The pasteboard type the entry is written and read under: tasks, resources and assignments have
    /// their own, a bare entry the entry-moving type.
    QString pasteboardType() const;
    QStringList writableTypesForPasteboard() const { return { pasteboardType() }; }
    static QStringList readableTypesForPasteboard();
    /// The entry on a pasteboard under its one type; its keyed archive is made only when a reader asks.
    std::unique_ptr<QMimeData> pasteboardMimeData() const;
    /// The entry a pasteboard holds under the type, read back from its keyed archive; null with the error
    /// when the type is missing or its data is not an entry.
    static std::shared_ptr<PLEntry> entryFromPasteboard(const QMimeData& data, const QString& type, PLError* error);

    // Usage-detail values of the usage views (answered by the kinds)

    virtual bool setUsageDetailValue(const QVariant& value, const QString& forDetail, PLDateTime fromDate,
        PLDateTime toDate, PLTimelineUnitType unitType, bool notify, bool registerUndo);
    virtual bool removeAllUsageDetailValuesAndNotify(bool notify, bool registerUndo);
    virtual PLUsageDetailValue usageDetailValuesFromDate(
        PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType);
    virtual PLUsageDetailValue baseUsageDetailValuesFromDate(
        PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType);
    virtual QVariantMap usageDetailValuesForDetails(const QStringList& details, bool needsBaseline, PLDateTime fromDate,
        PLDateTime toDate, PLTimelineUnitType unitType);
    virtual QVariant usageDetailValueForDetail(
        const QString& detail, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType);
    virtual bool isValidUsageDetailValue(const QVariant& value, const QString& forDetail, QString* errorDescription);
    virtual bool isUsageDetailEditable(
        const QString& detail, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType);

    // PLTimephasedDataParent: the neutral answers of an entry

    void timephasedStartDidChange(PLDateTime date) override { (void)date; }
    void timephasedFinishDidChange(PLDateTime date) override { (void)date; }
    double maxWorkInMinutesForDate(PLDateTime date) override
    {
        (void)date;
        return 0;
    }
    void addUsageDetailValue(PLUsageDetailValue value, PLDateTime forDate, PLResourceType resourceType) override
    {
        (void)value;
        (void)forDate;
        (void)resourceType;
    }
    void calculateCosts(PLUsageDetailValue* value, PLDateTime fromDate, PLDateTime toDate) override
    {
        (void)value;
        (void)fromDate;
        (void)toDate;
    }
    void calculateProgress(PLUsageDetailValue* value, PLDateTime fromDate, PLDateTime toDate) override
    {
        (void)value;
        (void)fromDate;
        (void)toDate;
    }
    bool durationEnumerated() const override { return false; }
    PLDateTime start() const override { return PLNoDate; }
    void setStart(PLDateTime start) override { (void)start; }
    PLDateTime finish() const override { return PLNoDate; }
    void setFinish(PLDateTime finish) override { (void)finish; }
    PLDateTime completeThrough() const override { return start(); }
    void setCompleteThrough(PLDateTime date) override { (void)date; }
    PLDuration duration() const override { return 0; }
    void setDuration(PLDuration duration) override { (void)duration; }
    PLDuration splitDuration() const override { return 0; }
    void setSplitDuration(PLDuration duration) override { (void)duration; }
    PLDuration actualDuration() const override { return 0; }
    void setActualDuration(PLDuration duration) override { (void)duration; }
    PLDuration remainingDuration() const override { return 0; }
    PLTaskMode taskMode() const override { return m_taskMode; }
    void setTaskMode(PLTaskMode taskMode) override { m_taskMode = taskMode; }
    double work() const override { return 0; }
    void setWork(double work) override { (void)work; }
    double actualWork() const override { return 0; }
    void setActualWork(double work) override { (void)work; }
    double remainingWork() const override { return 0; }
    double overtimeWork() const override { return 0; }
    void setOvertimeWork(double work) override { (void)work; }
    double actualOvertimeWork() const override { return 0; }
    void setActualOvertimeWork(double work) override { (void)work; }
    double remainingOvertimeWork() const override { return 0; }
    double peakUnits() const override { return 1.0; }
    void setPeakUnits(double units) override { (void)units; }
    double units() const override { return 1.0; }
    double calcUnits() const override { return 1.0; }
    double overtimeWorkRatio() const override { return 0; }
    PLCalendar* calcCalendar() const override { return nullptr; }
    PLTaskType taskType() const override { return PLTaskType::FixedUnits; }
    void setTaskType(PLTaskType taskType) override { (void)taskType; }
    PLResourceType resourceType() const override { return PLResourceType::Work; }
    bool shouldAdjustWork() const override { return false; }
    bool shouldRoundWork() const override { return true; }

protected:
    PLEntry();

    /// Registers a step on the document's undo manager with the entry as target; the step runs only while
    /// the entry lives. Names the step from PLUndoActionStrings unless actionKey is empty. Nothing without
    /// a document.
    void registerUndoStep(std::function<void(PLEntry&)> step, const QString& actionKey = QString());
    /// Posts the notification with the document as object and {"PLEntry": the entry}; nothing without a
    /// document.
    void postEntryNotification(const QString& name);

    /// The dates, work and cost that saveBaseline writes into a baseline.
    struct BaselinePlan
    {
        PLDateTime start = PLNoDate;
        PLDateTime finish = PLNoDate;
        double work = 0;
        double cost = 0;
    };
    virtual BaselinePlan baselinePlan() const { return {}; }
    /// A new baseline of the kind (no entry, ID 0); a bare entry makes none.
    virtual std::shared_ptr<PLBaseline> makeBaseline() const { return nullptr; }
    /// All the baselines of an entry, new (no entry, ID 0); empty where the kind makes none.
    virtual QList<std::shared_ptr<PLBaseline>> makeBaselineSet() const;
    /// The set of a kind in one allocation: a large plan makes millions of baselines, and one block per entry
    /// spares the allocator most of them. Each baseline keeps the whole block alive.
    template <class Kind> static QList<std::shared_ptr<PLBaseline>> baselineBlock()
    {
        const auto block = std::make_shared<std::array<Kind, size_t(NumberOfBaselines)>>();
        QList<std::shared_ptr<PLBaseline>> set;
        set.reserve(NumberOfBaselines);
        for (Kind& baseline : *block)
            set.append(std::shared_ptr<PLBaseline>(block, &baseline));
        return set;
    }
    /// The kind's own values of a saved or cleared baseline (durations and fixed cost, budgets).
    virtual void saveBaselineExtras(PLBaseline& baseline) const { (void)baseline; }
    virtual void clearBaselineExtras(PLBaseline& baseline) const { (void)baseline; }
    /// Each baseline takes the values of the other entry's baseline of its index.
    void takeBaselineValues(const PLEntry& other);

    bool m_estimated = false;

private:
    void identityDidChange();
    /// The eleven baselines of the kind, with the entry and their indexes as IDs.
    QList<std::shared_ptr<PLBaseline>> newBaselines() const;
    /// A new baseline of the kind with the entry and the index as ID; null for a bare entry.
    std::shared_ptr<PLBaseline> newBaselineAtIndex(int64_t index) const;

    // Empty until a baseline is first asked for, then eleven slots, null until each is (see baselineAtIndex).
    mutable QList<std::shared_ptr<PLBaseline>> m_baselines;

    PLProject* m_project = nullptr;
    QString m_notes;
    std::unique_ptr<QTextDocument> m_notesTextStorage;
    std::shared_ptr<PLImage> m_image;
    QString m_iCalIdentifier;
    QMap<QString, QStringList> m_iCalIdentifiers;
    QStringList m_oldICalIdentifiers;
    QVariantMap m_customColumnValues;
    mutable QStringList m_customColumnsWithValues;
    mutable bool m_customColumnsWithValuesKnown = false;
    QVariantMap m_customStyles;
    QVariantMap m_cellStyles;
    QVariantMap m_barStyles;
    QVariantMap m_boxStyles;
    QVariantMap m_rowHeights;
    QVariantMap m_customRowHeights;
    QString m_guid;
    int64_t m_UID = 0;
    int64_t m_ID = 0;
    double m_acwp = 0;
    double m_bcwp = 0;
    double m_bcws = 0;
    bool m_registerUndo = false;
    bool m_notify = false;
    bool m_indexedByProject = false;
    PLTaskMode m_taskMode = PLTaskMode::Manual;
};
