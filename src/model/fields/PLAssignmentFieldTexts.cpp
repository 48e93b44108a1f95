/*
 * Turns one column identifier into display text by looking up the field key and switching on the
 * field it holds. Each branch reads a member or calls a getter and passes the result through one
 * of a few small lambdas for money, plain decimals, dates or overtime work, which take the
 * project's formatters when the assignment has a project and fall back to general ones when it has
 * none. The assignment is not changed. An empty text stands for an unknown column, a field without
 * text here, or a value that does not apply to this assignment.
 */
#include "foundation/PLCalendarFormat.h"
#include "foundation/PLDateTime.h"
#include "model/assignments/PLAssignment.h"
#include "model/fields/PLAssignmentFields.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNumberFormatter.h"

#include <QLocale>

#include <cmath>

// An assignment field as text, for the text export and copied rows of the usage views: the task's and the
// resource's identifiers of a field give the assignment's text of it.

namespace {

using A = PLAssignmentField;

QString assignmentYesNo(bool flag)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), flag ? QStringLiteral("Yes") : QStringLiteral("No"));
}

// Takes a percent that is already whole, so 45 becomes "45%"; fractions go through
// wholePercentOfFraction() first.
QString assignmentPercentText(int64_t percent)
{
    return QString::number(percent) + QLatin1Char('%');
}

/// The whole percent of a fraction, cut toward zero; 0 for a fraction that is no number.
int64_t wholePercentOfFraction(double fraction)
{
    // 0.999 gives 99.9 and is cut to 99, while -0.259 gives -25.9 and is cut to -25, so a value
    // short of 100% does not show as 100%.
    const double percent = std::trunc(fraction * 100.0);
    // The bound keeps the conversion inside the range of int64_t, where a larger double would be
    // undefined behaviour; a magnitude of 1e15 or more therefore also gives 0.
    return std::isfinite(percent) && std::abs(percent) < 1e15 ? int64_t(percent) : 0;
}

} // namespace

QString PLAssignment::stringValueForColumn(const QString& column, uint64_t options) const
{
    (void)options;
    const PLAssignmentFieldKey* key = assignmentFieldKeyForColumn(column);
    if (!key)
        return QLatin1String("");
    const PLProject* owner = project();
    // Costs follow the currency settings of the owning project; without a project a plain currency
    // formatter is built for the call.
    const auto currency = [owner](double amount) {
        return owner ? owner->sharedCurrencyFormatter().stringFromNumber(amount)
                     : PLNumberFormatter(PLNumberFormatter::Style::Currency).stringFromNumber(amount);
    };
    const auto decimal = [owner](double number) {
        return owner ? owner->sharedDezimalNumberFormatter().stringFromNumber(number)
                     : PLNumberFormatter::decimalFormatter().stringFromNumber(number);
    };
    // The missing date is tested first so that it yields an empty text rather than a formatted
    // placeholder. After that the project decides between the long form with time and the short
    // one.
    const auto date = [owner](PLDateTime value) {
        if (isNoDate(value))
            return QString(QLatin1String(""));
        if (!owner)
            return stringFromDateTime(value);
        return owner->showsDatesWithTime() ? owner->longDateString(value) : owner->shortDateString(value);
    };
    const bool workResource = isWorkResourceRow();
    // Used for the overtime and regular work fields, which stay empty unless this is a work
    // resource's row. Total, actual and remaining work call workText() directly and so show for
    // other resource types too.
    const auto workOnly = [&](double minutes) { return workResource ? workText(minutes) : QString(QLatin1String("")); };
    switch (key->field) {
    case A::Id:
    case A::EntryId:
        return QLocale().toString(0);
    case A::Uid:
        return QString::number(uid());
    case A::Name:
        // Task and resource may both be null, so each field borrowed from them tests the pointer
        // and falls back to an empty text.
        return m_task ? m_task->name() : QString(QLatin1String(""));
    case A::NameForDisclosure:
        return m_resource ? m_resource->name() : QString(QLatin1String(""));
    case A::Guid:
        return guid();
    case A::ProjectGuid:
        return owner ? owner->guid() : QString(QLatin1String(""));
    case A::TaskGuid:
        return m_task ? m_task->guid() : QString(QLatin1String(""));
    case A::ResourceGuid:
        return m_resource ? m_resource->guid() : QString(QLatin1String(""));
    case A::ActualCost:
        return currency(m_actualCost);
    case A::BaseCost:
        return currency(baseCost());
    case A::Cost:
        return currency(m_cost);
    case A::CostPerUse:
        return currency(costPerUse());
    case A::CostVariance:
        return currency(costVariance());
    case A::OvertimeCost:
        return currency(m_overtimeCost);
    case A::ActualOvertimeCost:
        return currency(m_actualOvertimeCost);
    case A::RemainingCost:
        return currency(m_remainingCost);
    case A::RemainingOvertimeCost:
        return currency(m_remainingOvertimeCost);
    case A::ACWP:
        return currency(acwp());
    case A::BCWP:
        return currency(bcwp());
    case A::BCWS:
        return currency(bcws());
    case A::CV:
        return currency(cv());
    case A::EAC:
        return currency(eac());
    case A::SV:
        return currency(sv());
    case A::VAC:
        return currency(vac());
    case A::BaseCostBudget:
        return currency(baseCostBudget());
    case A::CPI:
        // The performance indexes are ratios rather than amounts, hence the decimal formatter in
        // place of the currency one.
        return decimal(cpi());
    case A::SPI:
        return decimal(spi());
    case A::TCPI:
        return decimal(tcpi());
    case A::ActualStart:
        return date(m_actualStart);
    case A::ActualFinish:
        return date(m_actualFinish);
    case A::Start:
        return date(m_start);
    case A::Finish:
        return date(m_finish);
    case A::BaseStart:
        return date(baseStart());
    case A::BaseFinish:
        return date(baseFinish());
    case A::Resume:
        // Resume and stop dates mean something only once work has been done; with no actual work
        // both stay empty even if a date is stored.
        return m_actualWork > 0 ? date(m_resume) : QString(QLatin1String(""));
    case A::Stop:
        return m_actualWork > 0 ? date(m_completeThrough) : QString(QLatin1String(""));
    case A::ActualWork:
        return workText(m_actualWork);
    case A::BaseWork:
        return workText(baseWork());
    case A::RemainingWork:
        return workText(remainingWork());
    case A::Work:
        return workText(m_work);
    case A::WorkVariance:
        return workText(workVariance());
    case A::ActualOvertimeWork:
        return workOnly(m_actualOvertimeWork);
    case A::OvertimeWork:
        return workOnly(m_overtimeWork);
    case A::RegularWork:
        return workOnly(regularWork());
    case A::RemainingOvertimeWork:
        return workOnly(remainingOvertimeWork());
    case A::BaseWorkBudget:
        return workText(baseWorkBudget());
    case A::WorkBudget:
        // The two budgets exclude each other: on the project task a cost resource shows only the
        // cost budget and other types only the work budget. Off the project task both are empty.
        return isOnProjectTask() && resourceType() != PLResourceType::Cost ? workText(m_workBudget)
                                                                           : QString(QLatin1String(""));
    case A::CostBudget:
        return isOnProjectTask() && resourceType() == PLResourceType::Cost ? currency(m_costBudget)
                                                                           : QString(QLatin1String(""));
    case A::FinishVariance:
        // Variances are written as durations in days, with the project passed along for the
        // conversion.
        return PLTask::durationStringValue(finishVariance(), PLDurationFormat::Days, owner);
    case A::StartVariance:
        return PLTask::durationStringValue(startVariance(), PLDurationFormat::Days, owner);
    case A::OverAllocated:
        return assignmentYesNo(m_overAllocated);
    case A::PeakUnits:
        // Peak units come from the calculated units, not the assigned ones, but share the accrual
        // and material label that shape a units text.
        return unitStringValue(
            m_calcUnits, m_unitAccrual, resourceType(), m_resource ? m_resource->materialLabel() : QString(), owner);
    case A::Units:
        return unitString();
    case A::PercentWorkComplete:
        return assignmentPercentText(m_percentWorkComplete);
    case A::WorkContour:
        // The contour's number, as the column's pop-up numbers its entries.
        return QString::number(int64_t(workContour()));
    case A::Type:
        // The resource's type as the resource's own type column shows it.
        return m_resource ? m_resource->localizedResourceTypeString() : QString(QLatin1String(""));
    case A::Notes:
        return notes();
    case A::CVPercent:
        // The getter returns a fraction, unlike the stored percent complete above, so it is scaled
        // first: 0.25 shows as "25%".
        return assignmentPercentText(wholePercentOfFraction(cvPercent()));
    case A::SVPercent:
        return assignmentPercentText(wholePercentOfFraction(svPercent()));
    default:
        // Fields that have a key but no textual form end here, with the same empty answer as an
        // unknown column.
        return QLatin1String("");
    }
}
