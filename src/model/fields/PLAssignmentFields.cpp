/*
 * Answers what an assignment row shows in a column. valueForColumn turns the identifier into a key
 * through one shared hash table; an identifier the table lacks goes to the custom values or yields
 * an empty QVariant. A known field then passes two stages: fieldValue answers identity and earned
 * value and drops what a budget row hides, and plainFieldValue formats the rest from the members,
 * the linked objects and the dialog values. An empty QVariant stands for nothing to show, so
 * either stage can end the read with one.
 */
#include "model/fields/PLAssignmentFields.h"

#include "foundation/PLImage.h"
#include "foundation/PLStoredEnum.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLOutlineName.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/fields/PLResourceFields.h"
#include "model/fields/PLTaskFieldValues.h"
#include "model/fields/PLTaskFields.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"

#include <QDateTime>
#include <QHash>

// Reading an assignment field by column identifier. Assignment rows sit in the usage views under their task
// or their resource, where the grid asks them for the task's and the resource's identifiers: every such
// identifier is resolved to the assignment's field once, when the table is built, so a read is one look-up.

namespace {

using A = PLAssignmentField;

// Enters each listed field under three spellings that share one key: PLAssignmentWork, PLTaskWork
// and PLResourceWork all yield the field Work with the column PLAssignmentWork. A new field needs
// just one row here.
QHash<QString, PLAssignmentFieldKey> buildAssignmentFieldKeys()
{
    // The strings are matched letter for letter. Two rows may name one field: PLAssignmentStop and
    // PLAssignmentCompleteTrought both read Stop, yet each keeps its own string as the column of
    // its key.
    const std::pair<const char*, A> identifiers[] = {
        { "PLAssignmentId", A::Id },
        { "PLAssignmentUid", A::Uid },
        { "PLAssignmentInfo", A::Info },
        { "PLAssignmentName", A::Name },
        { "PLAssignmentNameForDisclosure", A::NameForDisclosure },
        { "PLAssignmentTaskName", A::TaskName },
        { "PLAssignmentResourceName", A::ResourceName },
        { "PLAssignmentGuid", A::Guid },
        { "PLAssignmentProjectGuid", A::ProjectGuid },
        { "PLAssignmentTaskGuid", A::TaskGuid },
        { "PLAssignmentResourceGuid", A::ResourceGuid },
        { "PLAssignmentActualCost", A::ActualCost },
        { "PLAssignmentActualFinish", A::ActualFinish },
        { "PLAssignmentActualOvertimeCost", A::ActualOvertimeCost },
        { "PLAssignmentActualOvertimeWork", A::ActualOvertimeWork },
        { "PLAssignmentActualStart", A::ActualStart },
        { "PLAssignmentActualWork", A::ActualWork },
        { "PLAssignmentBaseCost", A::BaseCost },
        { "PLAssignmentBaseFinish", A::BaseFinish },
        { "PLAssignmentBaseStart", A::BaseStart },
        { "PLAssignmentBaseWork", A::BaseWork },
        { "PLAssignmentBaseWorkBudget", A::BaseWorkBudget },
        { "PLAssignmentBaseCostBudget", A::BaseCostBudget },
        { "PLAssignmentCost", A::Cost },
        { "PLAssignmentCostPerUse", A::CostPerUse },
        { "PLAssignmentCostRateTable", A::CostRateTable },
        { "PLAssignmentCostVariance", A::CostVariance },
        { "PLAssignmentDurationString", A::DurationString },
        { "PLAssignmentFinish", A::Finish },
        { "PLAssignmentFinishVariance", A::FinishVariance },
        { "PLAssignmentOverAllocated", A::OverAllocated },
        { "PLAssignmentOvertimeCost", A::OvertimeCost },
        { "PLAssignmentOvertimeWork", A::OvertimeWork },
        { "PLAssignmentPeakUnits", A::PeakUnits },
        { "PLAssignmentPercentWorkComplete", A::PercentWorkComplete },
        { "PLAssignmentRegularWork", A::RegularWork },
        { "PLAssignmentRemainingCost", A::RemainingCost },
        { "PLAssignmentRemainingOvertimeCost", A::RemainingOvertimeCost },
        { "PLAssignmentRemainingOvertimeWork", A::RemainingOvertimeWork },
        { "PLAssignmentRemainingWork", A::RemainingWork },
        { "PLAssignmentResume", A::Resume },
        { "PLAssignmentStart", A::Start },
        { "PLAssignmentStop", A::Stop },
        { "PLAssignmentCompleteTrought", A::Stop },
        { "PLAssignmentStartVariance", A::StartVariance },
        { "PLAssignmentUnits", A::Units },
        { "PLAssignmentUnitAccrual", A::UnitAccrual },
        { "PLAssignmentWork", A::Work },
        { "PLAssignmentWorkVariance", A::WorkVariance },
        { "PLAssignmentWorkContour", A::WorkContour },
        { "PLAssignmentNotes", A::Notes },
        { "PLAssignmentImage", A::Image },
        { "PLAssignmentTags", A::Tags },
        { "PLAssignmentType", A::Type },
        { "PLAssignmentWorkBudget", A::WorkBudget },
        { "PLAssignmentCostBudget", A::CostBudget },
        { "PLAssignmentACWP", A::ACWP },
        { "PLAssignmentBCWP", A::BCWP },
        { "PLAssignmentBCWS", A::BCWS },
        { "PLAssignmentCPI", A::CPI },
        { "PLAssignmentCV", A::CV },
        { "PLAssignmentCVPercent", A::CVPercent },
        { "PLAssignmentEAC", A::EAC },
        { "PLAssignmentSPI", A::SPI },
        { "PLAssignmentSV", A::SV },
        { "PLAssignmentSVPercent", A::SVPercent },
        { "PLAssignmentTCPI", A::TCPI },
        { "PLAssignmentVAC", A::VAC },
        { "PLAssignmentDefaultResourceName", A::DefaultResourceName },
        { "PLAssignmentDefaultStart", A::DefaultStart },
        { "PLAssignmentDefaultFinish", A::DefaultFinish },
        { "PLAssignmentDefaultWork", A::DefaultWork },
        { "PLAssignmentDefaultOvertimeWork", A::DefaultOvertimeWork },
        { "PLAssignmentDefaultUnits", A::DefaultUnits },
        { "PLAssignmentDefaultCost", A::DefaultCost },
        { "PLAssignmentEditedResourceName", A::EditedResourceName },
        { "PLAssignmentEditedStart", A::EditedStart },
        { "PLAssignmentEditedFinish", A::EditedFinish },
        { "PLAssignmentEditedWork", A::EditedWork },
        { "PLAssignmentEditedOvertimeWork", A::EditedOvertimeWork },
        { "PLAssignmentEditedRemainingWork", A::EditedRemainingWork },
        { "PLAssignmentEditedUnits", A::EditedUnits },
        { "PLAssignmentEditedCost", A::EditedCost },
    };
    QHash<QString, PLAssignmentFieldKey> keys;
    // Three spellings per row plus the three Entry identifiers below, reserved up front so that
    // the hash need not grow while it is filled.
    keys.reserve(int(std::size(identifiers)) * 3 + 3);
    const QString assignmentPrefix = QStringLiteral("PLAssignment");
    for (const auto& [identifier, field] : identifiers) {
        const QString column = QLatin1String(identifier);
        keys.insert(column, { field, column });
        // The task's and the resource's identifiers of the field: read with "PLAssignment" in their place.
        QString taskColumn = column;
        // The prefix stands once in each row, so one replacement is enough. PLAssignmentTaskGuid
        // becomes PLTaskTaskGuid; PLTaskGuid comes from PLAssignmentGuid and therefore reads the
        // assignment's own guid, not the task's.
        taskColumn.replace(assignmentPrefix, QStringLiteral("PLTask"));
        keys.insert(taskColumn, { field, column });
        QString resourceColumn = column;
        resourceColumn.replace(assignmentPrefix, QStringLiteral("PLResource"));
        keys.insert(resourceColumn, { field, column });
    }
    // Without the PLAssignment prefix the loop could not derive these, so they keep their own
    // names as columns. EntryNotes reads the same field as PLAssignmentNotes, but under a
    // different column name.
    keys.insert(QStringLiteral("EntryId"), { A::EntryId, QStringLiteral("EntryId") });
    keys.insert(QStringLiteral("EntryNotes"), { A::Notes, QStringLiteral("EntryNotes") });
    keys.insert(QStringLiteral("EntryImage"), { A::Image, QStringLiteral("EntryImage") });
    return keys;
}

QVariant assignmentDateValue(PLDateTime date)
{
    // The test has to come before the conversion, or the marker for no date would be converted
    // like a real point in time.
    return isNoDate(date) ? QVariant() : QVariant(nsDateFromDateTime(date));
}

QVariant assignmentTextValue(const QString& text)
{
    // A null string means no value, while an empty but non-null one is kept as text. Where both
    // should count as nothing, the caller tests isEmpty itself, as the Notes case does.
    return text.isNull() ? QVariant() : QVariant(text);
}

/// The fields a budget resource's row still shows; the identifiers and earned values are answered before.
bool budgetRowShows(PLAssignmentField field)
{
    // Lists what passes, so a field added to the enum stays hidden on budget rows until it is
    // named here. Passing does not promise a value: TaskName and ResourceName get through and
    // still end in the default branch of plainFieldValue.
    switch (field) {
    case A::Info:
    case A::TaskName:
    case A::ResourceName:
    case A::NameForDisclosure:
    case A::Name:
    case A::WorkBudget:
    case A::CostBudget:
    case A::BaseWorkBudget:
    case A::BaseCostBudget:
    case A::EditedResourceName:
    case A::EditedStart:
    case A::EditedFinish:
    case A::DefaultResourceName:
    case A::DefaultStart:
    case A::DefaultFinish:
    case A::DefaultUnits:
        return true;
    default:
        return false;
    }
}

} // namespace

// The pointer refers into a table that lives until the program ends and is not altered once built,
// so callers may keep it and must not delete it.
const PLAssignmentFieldKey* assignmentFieldKeyForColumn(const QString& column)
{
    // Built by the first call; C++ makes concurrent first calls wait until that one build is done.
    static const QHash<QString, PLAssignmentFieldKey> keys = buildAssignmentFieldKeys();
    const auto it = keys.constFind(column);
    return it == keys.constEnd() ? nullptr : &it.value();
}

bool isAssignmentCustomColumn(const QString& column)
{
    return isTaskCustomColumn(column) || isResourceCustomColumn(column);
}

QStringList PLAssignment::readableTypesForPasteboard()
{
    return { PLAssignmentPBoardType };
}

// Decides in plainFieldValue whether overtime and regular work are shown or left empty.
bool PLAssignment::isWorkResourceRow() const
{
    return resourceType() == PLResourceType::Work;
}

// An assignment without a task counts as not being on the project task, which leaves WorkBudget
// and CostBudget empty.
bool PLAssignment::isOnProjectTask() const
{
    return m_task && m_task->isProjectTask();
}

QVariant PLAssignment::valueForColumn(const QString& column) const
{
    const PLAssignmentFieldKey* key = assignmentFieldKeyForColumn(column);
    // Custom columns have no key, so a null key is their normal path and not an error.
    if (!key)
        return isAssignmentCustomColumn(column) ? customColumnValueForKey(column) : QVariant();
    return fieldValue(key->field);
}

// The order matters: the first switch returns before the budget test, so a budget row answers Uid
// or CPI although budgetRowShows does not list them. Moving such a case into plainFieldValue would
// blank it on budget rows.
QVariant PLAssignment::fieldValue(PLAssignmentField field) const
{
    // Identity and earned value are answered on every row, budget rows included.
    switch (field) {
    case A::Id:
        // Zero on every row, so this field cannot tell assignments apart.
        return QVariant::fromValue<qlonglong>(0);
    case A::Uid:
        return QVariant::fromValue<qlonglong>(uid());
    case A::ACWP:
        return acwp();
    case A::BCWP:
        return bcwp();
    case A::BCWS:
        return bcws();
    case A::CPI:
        return cpi();
    case A::CV:
        return cv();
    case A::CVPercent:
        return cvPercent();
    case A::EAC:
        return eac();
    case A::SPI:
        return spi();
    case A::SV:
        return sv();
    case A::SVPercent:
        return svPercent();
    case A::TCPI:
        return tcpi();
    case A::VAC:
        return vac();
    default:
        break;
    }
    // On a budget assignment Cost stops here and comes back empty, while CostBudget goes on to
    // plainFieldValue.
    if (isBudgetAssignment() && !budgetRowShows(field))
        return {};
    return plainFieldValue(field);
}

// Expects to be reached through fieldValue. Called directly it would bypass the budget filter, and
// Id, Uid and the earned value fields would fall to the default branch and come back empty.
QVariant PLAssignment::plainFieldValue(PLAssignmentField field) const
{
    const PLProject* project = this->project();
    const bool work = isWorkResourceRow();
    const auto workValue = [this](double minutes) { return QVariant(workText(minutes)); };
    // Adds the resource type as a condition: ActualWork is given as text for each type,
    // ActualOvertimeWork for work resources alone.
    const auto workOnly = [&](double minutes) { return work ? workValue(minutes) : QVariant(); };
    const QString label = m_resource ? m_resource->materialLabel() : QString();
    // Comes from the dialog values, not from the assigned resource. The default work and units are
    // written by this type, while the flag and the label above follow the resource the row has
    // now.
    const PLResourceType defaultType
        = enumFromStored<PLResourceType>(m_dialogValues.defaultResourceType, PLResourceType::Work);
    switch (field) {
    case A::Info:
        return QVariant::fromValue(entryStateInfos());
    case A::Name:
        // For a task named Design the result is PLN1001Design; without a task it is PLN1001.
        return QStringLiteral("PLN") + QString::number(1001) + (m_task ? m_task->name() : QString());
    case A::NameForDisclosure:
        // The level comes from the task, the name from the resource. A missing task gives level 0,
        // a missing resource a null name.
        return PLEncodedOutlineName(
            QLatin1Char('N'), m_task ? m_task->outlineLevel() : 0, m_resource ? m_resource->name() : QString());
    case A::Guid:
        return assignmentTextValue(guid());
    case A::ProjectGuid:
        return project ? assignmentTextValue(project->guid()) : QVariant();
    case A::TaskGuid:
        return m_task ? assignmentTextValue(m_task->guid()) : QVariant();
    case A::ResourceGuid:
        return m_resource ? assignmentTextValue(m_resource->guid()) : QVariant();
    case A::ActualCost:
        return m_actualCost;
    case A::ActualFinish:
        return assignmentDateValue(m_actualFinish);
    case A::ActualOvertimeCost:
        return m_actualOvertimeCost;
    case A::ActualOvertimeWork:
        return workOnly(m_actualOvertimeWork);
    case A::ActualStart:
        return assignmentDateValue(m_actualStart);
    case A::ActualWork:
        return workValue(m_actualWork);
    case A::BaseCost:
        return baseCost();
    case A::BaseFinish:
        return assignmentDateValue(baseFinish());
    case A::BaseStart:
        return assignmentDateValue(baseStart());
    case A::BaseWork:
        return workValue(baseWork());
    case A::BaseWorkBudget:
        return workValue(baseWorkBudget());
    case A::BaseCostBudget:
        return baseCostBudget();
    case A::Cost:
        return m_cost;
    case A::CostPerUse:
        return costPerUse();
    case A::CostRateTable:
        return QVariant::fromValue<qulonglong>(m_costRateTable);
    case A::CostVariance:
        return costVariance();
    case A::Finish:
        return assignmentDateValue(m_finish);
    case A::FinishVariance:
        return PLTask::durationStringValue(finishVariance(), PLDurationFormat::Days, project);
    case A::OverAllocated:
        return m_overAllocated;
    case A::OvertimeCost:
        return m_overtimeCost;
    case A::OvertimeWork:
        return workOnly(m_overtimeWork);
    case A::PeakUnits:
        // Formats m_calcUnits, where the Units case formats m_units through unitString.
        return unitStringValue(m_calcUnits, m_unitAccrual, resourceType(), label, project);
    case A::PercentWorkComplete:
        // Delivered as a fraction: a stored 45 is returned as 0.45.
        return double(m_percentWorkComplete) / 100.0;
    case A::RegularWork:
        return workOnly(regularWork());
    case A::RemainingCost:
        return m_remainingCost;
    case A::RemainingOvertimeCost:
        return m_remainingOvertimeCost;
    case A::RemainingOvertimeWork:
        return workOnly(remainingOvertimeWork());
    case A::RemainingWork:
        return workValue(remainingWork());
    case A::Resume:
        // Empty until some actual work is recorded, whatever m_resume holds. Stop follows the same
        // rule with m_completeThrough.
        return m_actualWork > 0 ? assignmentDateValue(m_resume) : QVariant();
    case A::Start:
        return assignmentDateValue(m_start);
    case A::Stop:
        return m_actualWork > 0 ? assignmentDateValue(m_completeThrough) : QVariant();
    case A::StartVariance:
        return PLTask::durationStringValue(startVariance(), PLDurationFormat::Days, project);
    case A::Units:
        return unitString();
    case A::Work:
        return workValue(m_work);
    case A::WorkVariance:
        return workValue(workVariance());
    case A::WorkContour:
        return QVariant::fromValue<qlonglong>(int64_t(workContour()));
    case A::Notes: {
        const QString text = notes();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case A::Image:
        return image() ? QVariant::fromValue(image()) : QVariant();
    case A::Tags:
        return m_tags;
    case A::WorkBudget:
        // The two budgets exclude each other: on the project task a cost resource answers
        // CostBudget and other resources answer WorkBudget.
        return isOnProjectTask() && resourceType() != PLResourceType::Cost ? workValue(m_workBudget) : QVariant();
    case A::CostBudget:
        return isOnProjectTask() && resourceType() == PLResourceType::Cost ? QVariant(m_costBudget) : QVariant();
    case A::DefaultResourceName:
        return PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("EnterOrSelectResource"));
    case A::DefaultStart:
        // Default dates are finished text in the project's long format and so need a project; the
        // edited dates further down are returned as date values instead.
        return project ? QVariant(project->longDateString(m_dialogValues.defaultStart)) : QVariant();
    case A::DefaultFinish:
        return project ? QVariant(project->longDateString(m_dialogValues.defaultFinish)) : QVariant();
    case A::DefaultWork:
        return workStringValue(m_dialogValues.defaultWork, project, defaultType, label);
    case A::DefaultOvertimeWork:
        // The row's own resource decides whether anything is shown, the dialog's default type how
        // it is written.
        return work ? QVariant(workStringValue(m_dialogValues.defaultOvertimeWork, project, defaultType, label))
                    : QVariant();
    case A::DefaultUnits:
        return unitStringValue(
            m_dialogValues.defaultUnits, m_dialogValues.defaultUnitAccrual, defaultType, label, project);
    case A::DefaultCost:
        return project ? QVariant(project->sharedCurrencyFormatter().stringFromNumber(m_dialogValues.defaultCost))
                       : QVariant();
    case A::EditedResourceName:
        // Read from the assigned resource, unlike the other edited fields, which come from the
        // dialog values.
        return m_resource ? assignmentTextValue(m_resource->name()) : QVariant();
    case A::EditedStart:
        return assignmentDateValue(m_dialogValues.editedStart);
    case A::EditedFinish:
        return assignmentDateValue(m_dialogValues.editedFinish);
    case A::EditedWork:
    case A::EditedOvertimeWork:
    case A::EditedRemainingWork:
    case A::EditedUnits: {
        // For a cost resource these four stay empty even when the dialog values hold a text.
        if (resourceType() == PLResourceType::Cost)
            return {};
        // The last arm serves EditedUnits without testing for it, so a case label added to this
        // group needs its own arm or it would read the units.
        const QString& text = field == A::EditedWork ? m_dialogValues.editedWork
            : field == A::EditedOvertimeWork         ? m_dialogValues.editedOvertimeWork
            : field == A::EditedRemainingWork        ? m_dialogValues.editedRemainingWork
                                                     : m_dialogValues.editedUnits;
        return assignmentTextValue(text);
    }
    case A::EditedCost:
        return m_dialogValues.editedCost;
    default:
        // The duration text, the type, the task and resource name columns and the entry ID answer nothing.
        return {};
    }
}
