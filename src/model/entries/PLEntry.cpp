/*
 * Implements what tasks, resources and assignments share: identity, notes, custom column values,
 * baselines, calendar-event identifiers, undo steps and notifications. Calls that need the
 * document go from the entry through its project, and do nothing when either is absent. Baselines
 * are made lazily: the list is either empty or has eleven slots, and a null slot stands for a new
 * baseline, so code here must choose between looking at a slot and making its baseline. The kinds
 * supply their part through virtual calls such as makeBaseline, baselinePlan and valueForColumn.
 * The field and usage-detail methods near the end are neutral defaults that store nothing.
 */
#include "model/entries/PLEntry.h"

#include "foundation/PLComparisons.h"
#include "foundation/PLDateTime.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/timephased/PLTimephasedData.h"
#include "platform/PLAssert.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNull.h"
#include "platform/PLNumber.h"
#include "platform/PLUndoManager.h"

#include <QDateTime>
#include <QTextDocument>

#include <typeinfo>

PLEntry::PLEntry() = default;

// The header only forward-declares QTextDocument, so the unique_ptr to it can be destroyed only
// where the full type is known, as it is here.
PLEntry::~PLEntry() = default;

PLDocumentInterface* PLEntry::document() const
{
    return m_project ? m_project->document() : nullptr;
}

PLUndoManager* PLEntry::undoManager() const
{
    PLDocumentInterface* doc = document();
    return doc ? doc->undoManager() : nullptr;
}

void PLEntry::setUid(int64_t uid)
{
    // An unchanged UID returns early, which spares the project a needless identity update.
    if (uid == m_UID)
        return;
    m_UID = uid;
    identityDidChange();
}

void PLEntry::setGuid(const QString& guid)
{
    if (guid == m_guid)
        return;
    m_guid = guid;
    identityDidChange();
}

void PLEntry::identityDidChange()
{
    // An entry outside the project's lists changes its identity without telling the project, which
    // has no lookup to update for it.
    if (m_indexedByProject && m_project)
        m_project->entryIdentityDidChange();
}

// Notes and image

QString PLEntry::notes() const
{
    // Once the text document exists it is the authority, since a bound view edits it directly and
    // m_notes does not follow those edits.
    return m_notesTextStorage ? m_notesTextStorage->toPlainText() : m_notes;
}

void PLEntry::setNotes(const QString& notes)
{
    // A null string is stored as an empty, non-null one.
    m_notes = notes.isNull() ? QString(QLatin1String("")) : notes;
    // An existing document is refilled instead of replaced, so pointers handed out by
    // notesTextStorage stay valid.
    if (m_notesTextStorage)
        m_notesTextStorage->setPlainText(m_notes);
}

QTextDocument* PLEntry::notesTextStorage()
{
    if (!m_notesTextStorage) {
        m_notesTextStorage = std::make_unique<QTextDocument>();
        m_notesTextStorage->setPlainText(m_notes);
    }
    return m_notesTextStorage.get();
}

void PLEntry::setCustomColumnValue(const QVariant& value, const QString& forKey)
{
    // The list kept by customColumnsWithValues is out of date after any change here, so each
    // setter of the values must drop this flag.
    m_customColumnsWithValuesKnown = false;
    if (value.isValid())
        m_customColumnValues.insert(forKey, value);
    else
        m_customColumnValues.remove(forKey);
}

void PLEntry::setCustomColumnValues(const QVariantMap& values)
{
    m_customColumnsWithValuesKnown = false;
    m_customColumnValues = values;
}

bool PLEntry::isCustomColumnValueSet(const QVariant& value)
{
    if (!value.isValid())
        return false;
    if (value.typeId() == QMetaType::QString)
        return !value.toString().isEmpty();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // Numbers count as set even when they are 0. With the values "", false and 0 under A, B and C,
    // only C is listed.
    return true;
}

const QStringList& PLEntry::customColumnsWithValues() const
{
    if (!m_customColumnsWithValuesKnown) {
        m_customColumnsWithValues.clear();
        // The map iterates in ascending key order, which gives the list its order.
        for (auto it = m_customColumnValues.cbegin(); it != m_customColumnValues.cend(); ++it) {
            if (isCustomColumnValueSet(it.value()))
                m_customColumnsWithValues.append(it.key());
        }
        // A separate flag is needed because an empty list is also a valid result and would
        // otherwise be worked out again on every call.
        m_customColumnsWithValuesKnown = true;
    }
    return m_customColumnsWithValues;
}

// Baselines

void PLEntry::copyBaseline(int64_t fromIndex, int64_t toBaseline)
{
    const auto source = baselineAtIndex(fromIndex);
    const auto target = baselineAtIndex(toBaseline);
    // Either one is null for an index outside 0 to 10 or for a kind that makes no baselines.
    PL_ASSERT(source && target, return );
    target->copyValues(*source);
}

void PLEntry::setBaselineValues(const PLBaseline& baseline, int64_t atIndex)
{
    const auto target = baselineAtIndex(atIndex);
    PL_ASSERT(target, return );
    target->takeValuesOf(baseline);
}

QList<std::shared_ptr<PLBaseline>> PLEntry::makeBaselineSet() const
{
    QList<std::shared_ptr<PLBaseline>> made;
    for (int64_t index = 0; index < NumberOfBaselines; ++index) {
        std::shared_ptr<PLBaseline> baseline = makeBaseline();
        // A kind that makes none answers null on the first pass, so the result is empty and
        // nothing has been reserved.
        if (!baseline)
            return {};
        if (made.isEmpty())
            made.reserve(NumberOfBaselines);
        made.append(std::move(baseline));
    }
    return made;
}

QList<std::shared_ptr<PLBaseline>> PLEntry::newBaselines() const
{
    QList<std::shared_ptr<PLBaseline>> made = makeBaselineSet();
    // Kinds may override makeBaselineSet, so the count is checked before the loop below indexes
    // eleven elements.
    if (made.size() != NumberOfBaselines)
        return {};
    for (int64_t index = 0; index < NumberOfBaselines; ++index) {
        made[index]->setEntry(const_cast<PLEntry*>(this));
        made[index]->setID(uint64_t(index));
    }
    return made;
}

// The index is not checked here; the callers pass only 0 to 10.
std::shared_ptr<PLBaseline> PLEntry::newBaselineAtIndex(int64_t index) const
{
    std::shared_ptr<PLBaseline> baseline = makeBaseline();
    if (baseline) {
        baseline->setEntry(const_cast<PLEntry*>(this));
        baseline->setID(uint64_t(index));
    }
    return baseline;
}

const QList<std::shared_ptr<PLBaseline>>& PLEntry::baselines() const
{
    // With nothing made yet, the whole set comes from makeBaselineSet, which lets a kind allocate
    // it as one block. Otherwise only the null slots are filled, and baselines already handed out
    // keep their identity.
    if (m_baselines.isEmpty()) {
        m_baselines = newBaselines();
        return m_baselines;
    }
    for (int64_t index = 0; index < m_baselines.size(); ++index) {
        if (!m_baselines[index])
            m_baselines[index] = newBaselineAtIndex(index);
    }
    return m_baselines;
}

std::shared_ptr<PLBaseline> PLEntry::baselineAtIndex(int64_t index) const
{
    if (index < 0 || index >= NumberOfBaselines)
        return nullptr;
    if (m_baselines.isEmpty()) {
        // The baseline is made before the list is resized, so that an entry whose kind makes none
        // keeps an empty list rather than eleven null slots.
        std::shared_ptr<PLBaseline> made = newBaselineAtIndex(index);
        if (!made)
            return nullptr;
        m_baselines.resize(NumberOfBaselines);
        m_baselines[index] = made;
        return made;
    }
    std::shared_ptr<PLBaseline>& slot = m_baselines[index];
    if (!slot)
        slot = newBaselineAtIndex(index);
    return slot;
}

PLBaseline* PLEntry::madeBaselineAtIndex(int64_t index) const
{
    // Tested against the list's size, not NumberOfBaselines, because the list may still be empty.
    // The entry keeps ownership of the result.
    if (index < 0 || index >= m_baselines.size())
        return nullptr;
    return m_baselines[index].get();
}

void PLEntry::placeNewBaseline(int64_t index, std::shared_ptr<PLBaseline> baseline)
{
    // A baseline already made for the index wins, and the one passed in is dropped.
    if (!baseline || index < 0 || index >= NumberOfBaselines || madeBaselineAtIndex(index))
        return;
    baseline->setEntry(this);
    baseline->setID(uint64_t(index));
    if (m_baselines.isEmpty())
        m_baselines.resize(NumberOfBaselines);
    m_baselines[index] = std::move(baseline);
}

void PLEntry::adoptBaselines(QList<std::shared_ptr<PLBaseline>> baselines)
{
    // Cleared before the count is checked, so a list of the wrong length leaves the entry with new
    // baselines.
    m_baselines.clear();
    if (baselines.size() != NumberOfBaselines)
        return;
    // A baseline of another class than the kind makes would be written back as the kind's: it is kept.
    const std::shared_ptr<PLBaseline> probe = makeBaseline();
    // Without a probe nothing can be judged new, so the baselines read are kept.
    bool allNew = probe != nullptr;
    const std::type_info* probeType = nullptr;
    if (probe) {
        const PLBaseline& probeValue = *probe;
        probeType = &typeid(probeValue);
    }
    for (int64_t index = 0; index < NumberOfBaselines; ++index) {
        // Each element must be non-null. The loop runs to the end even after allNew turns false,
        // because all eleven need their ID and entry if they are kept. One baseline with a saved
        // date is enough to keep the whole set.
        PLBaseline& baseline = *baselines[index];
        baseline.setID(uint64_t(index));
        baseline.setEntry(this);
        // Testing allNew first also guards probeType, which is null when there is no probe.
        allNew = allNew && typeid(baseline) == *probeType && baseline.holdsNewValues();
    }
    if (!allNew)
        m_baselines = std::move(baselines);
}

QList<std::shared_ptr<PLBaseline>> PLEntry::archivedBaselines() const
{
    if (m_baselines.isEmpty())
        return newBaselines();
    // The slots not made yet hold a new baseline's values: fresh ones are written in their place.
    QList<std::shared_ptr<PLBaseline>> archived = m_baselines;
    // The copied list shares the made baselines, but filling its slots detaches it, so the entry's
    // own null slots stay null.
    for (int64_t index = 0; index < archived.size(); ++index) {
        if (!archived[index])
            archived[index] = newBaselineAtIndex(index);
    }
    return archived;
}

void PLEntry::saveBaseline(int64_t index)
{
    const auto baseline = baselineAtIndex(index);
    if (!baseline)
        return;
    // The kind supplies the values; the default plan has no dates and zero amounts.
    const BaselinePlan plan = baselinePlan();
    baseline->setSaved(currentDateTime());
    baseline->setStart(plan.start);
    baseline->setFinish(plan.finish);
    baseline->setBaselineWork(plan.work);
    baseline->setCost(plan.cost);
    saveBaselineExtras(*baseline);
    // Without a distribution in the entry, one left from an earlier save is emptied, or its old
    // days would stand beside the new dates.
    if (const PLTimephasedData* data = timephasedData()) {
        PLTimephasedData* own = baseline->ownTimephasedData();
        // Has to come before the cost periods, which are worked out from the days copied here.
        own->updateValues(data);
        // The days' costs as they accrue, which a later build of the days and the earned value take.
        own->setBaselineCostData(own->baselineCostPeriodsOfDays());
    } else if (baseline->hasTimephasedData())
        baseline->ownTimephasedData()->removeAllItems();
}

void PLEntry::clearBaseline(int64_t index)
{
    // Clearing an index whose baseline was never made makes it first.
    const auto baseline = baselineAtIndex(index);
    if (!baseline)
        return;
    baseline->setSaved(PLNoDate);
    baseline->setStart(PLNoDate);
    baseline->setFinish(PLNoDate);
    baseline->setBaselineWork(0);
    baseline->setCost(0);
    clearBaselineExtras(*baseline);
    // A baseline that never had a distribution stays without one.
    if (baseline->hasTimephasedData())
        baseline->ownTimephasedData()->removeAllItems();
}

void PLEntry::clearAllBaselines()
{
    // Asking for baselines() makes all the missing ones. The size is 0 for a kind without
    // baselines, so the loop then does nothing.
    for (int64_t index = 0; index < baselines().size(); ++index)
        clearBaseline(index);
}

void PLEntry::takeBaselineValues(const PLEntry& other)
{
    for (int64_t index = 0; index < NumberOfBaselines; ++index) {
        // Neither has made the baseline of the index: both hold a new one.
        if (!madeBaselineAtIndex(index) && !other.madeBaselineAtIndex(index))
            continue;
        // When only one side has made the baseline, the other's is made now. If this entry has
        // baseline 2 and the other does not, baseline 2 here goes back to a new one's values.
        const std::shared_ptr<PLBaseline> own = baselineAtIndex(index);
        const std::shared_ptr<PLBaseline> theirs = other.baselineAtIndex(index);
        if (own && theirs)
            own->updateValues(*theirs);
    }
}

// Calendar-event transaction

void PLEntry::saveICalIdentifiersWithCalendarIdentifier(const QString& calendarIdentifier)
{
    m_iCalIdentifier = calendarIdentifier;
    // Keeps a copy of the calendar's list, empty if it has none. Only one transaction can be open:
    // a second call replaces what the first kept.
    m_oldICalIdentifiers = m_iCalIdentifiers.value(calendarIdentifier);
}

void PLEntry::commitICalIdentifiers()
{
    // The identifiers were changed in place in m_iCalIdentifiers, so committing only forgets the
    // kept copy.
    m_iCalIdentifier.clear();
    m_oldICalIdentifiers.clear();
}

void PLEntry::rollbackICalIdentifiers()
{
    auto it = m_iCalIdentifiers.find(m_iCalIdentifier);
    // A calendar that had no list at the start but gained one during the transaction keeps its
    // key, with an empty list.
    if (it != m_iCalIdentifiers.end())
        *it = m_oldICalIdentifiers;
    m_oldICalIdentifiers.clear();
    m_iCalIdentifier.clear();
}

void PLEntry::calculateEVValues()
{
    m_acwp = 0;
    m_bcwp = 0;
    m_bcws = 0;
}

// Neutral answers of field access and usage details

int PLEntry::compareValue(const QVariant& value, const QString& column) const
{
    const QVariant own = valueForColumn(column);
    const bool ownMissing = !own.isValid() || PLNull::isNull(own);
    const bool otherMissing = !value.isValid() || PLNull::isNull(value);
    // Two missing values are equal; a missing own value against 5 gives -1, and 5 against a
    // missing one gives 1.
    if (ownMissing || otherMissing)
        return ownMissing == otherMissing ? 0 : (ownMissing ? -1 : 1);
    // One date is enough for both sides to be compared as dates, so this test comes before the one
    // for numbers.
    if (own.metaType() == QMetaType::fromType<QDateTime>() || value.metaType() == QMetaType::fromType<QDateTime>())
        return compareIntegerValues(dateTimeFromNSDate(own), dateTimeFromNSDate(value));
    // By value 9 comes before 10; as text it would come after.
    if (isNumber(own) && isNumber(value))
        return compareDoubleValues(own.toDouble(), value.toDouble());
    // The text comparison may return any positive or negative number; comparing it with 0 reduces
    // it to -1, 0 or 1.
    return compareIntegerValues(own.toString().compare(value.toString(), Qt::CaseInsensitive), 0);
}

bool PLEntry::setValue(
    const QVariant& value, const QString& forColumn, bool notify, bool registerUndo, PLCompletion completionHandler)
{
    (void)value;
    (void)forColumn;
    (void)notify;
    (void)registerUndo;
    (void)completionHandler;
    return true;
}

bool PLEntry::isValidValue(const QVariant& value, const QString& forColumn, QString* errorDescription) const
{
    (void)value;
    (void)forColumn;
    (void)errorDescription;
    // Accepts any value and leaves errorDescription unwritten.
    return true;
}

bool PLEntry::setUsageDetailValue(const QVariant& value, const QString& forDetail, PLDateTime fromDate,
    PLDateTime toDate, PLTimelineUnitType unitType, bool notify, bool registerUndo)
{
    (void)value;
    (void)forDetail;
    (void)fromDate;
    (void)toDate;
    (void)unitType;
    (void)notify;
    (void)registerUndo;
    // Reports success although nothing is stored, so true from the base does not mean that a value
    // changed.
    return true;
}

bool PLEntry::removeAllUsageDetailValuesAndNotify(bool notify, bool registerUndo)
{
    (void)notify;
    (void)registerUndo;
    return true;
}

PLUsageDetailValue PLEntry::usageDetailValuesFromDate(
    PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType)
{
    (void)fromDate;
    (void)toDate;
    (void)unitType;
    return PLUsageDetailValue {};
}

PLUsageDetailValue PLEntry::baseUsageDetailValuesFromDate(
    PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType)
{
    (void)fromDate;
    (void)toDate;
    (void)unitType;
    return PLUsageDetailValue {};
}

QVariantMap PLEntry::usageDetailValuesForDetails(
    const QStringList& details, bool needsBaseline, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType)
{
    (void)details;
    (void)needsBaseline;
    (void)fromDate;
    (void)toDate;
    (void)unitType;
    // The map has no key even for the details asked for.
    return {};
}

QVariant PLEntry::usageDetailValueForDetail(
    const QString& detail, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType)
{
    (void)detail;
    (void)fromDate;
    (void)toDate;
    (void)unitType;
    return {};
}

bool PLEntry::isValidUsageDetailValue(const QVariant& value, const QString& forDetail, QString* errorDescription)
{
    (void)value;
    (void)forDetail;
    (void)errorDescription;
    return true;
}

bool PLEntry::isUsageDetailEditable(
    const QString& detail, PLDateTime fromDate, PLDateTime toDate, PLTimelineUnitType unitType)
{
    (void)detail;
    (void)fromDate;
    (void)toDate;
    (void)unitType;
    // Refuses editing even though isValidUsageDetailValue accepts any value: the two answers are
    // independent.
    return false;
}

// Undo and notifications

void PLEntry::registerUndoStep(std::function<void(PLEntry&)> step, const QString& actionKey)
{
    PLUndoManager* manager = undoManager();
    if (!manager)
        return;
    // Fails for an entry not held by a shared_ptr, which includes calls from its constructor or
    // destructor.
    std::weak_ptr<PLEntry> weak = weak_from_this();
    PL_ASSERT(!weak.expired(), return );
    // The step holds the entry weakly, so the undo stack does not keep it alive; the lock then
    // holds it while the step runs.
    manager->registerUndo(this, [weak, step = std::move(step)] {
        if (auto self = weak.lock())
            step(*self);
    });
    // An empty key leaves the manager's current action name as it is.
    if (!actionKey.isEmpty())
        manager->setActionName(PLLocalizedString(QStringLiteral("PLUndoActionStrings"), actionKey));
}

void PLEntry::postEntryNotification(const QString& name)
{
    PLDocumentInterface* doc = document();
    // Tested before ownership, so an entry without a document returns quietly instead of reaching
    // the assertion.
    if (!doc)
        return;
    const std::shared_ptr<PLEntry> self = weak_from_this().lock();
    PL_ASSERT(self, return );
    QVariantMap userInfo;
    // The notification carries a shared pointer, which keeps the entry alive as long as the map
    // exists.
    userInfo.insert(PLEntryKey, QVariant::fromValue(self));
    doc->postNotification(name, userInfo);
}
