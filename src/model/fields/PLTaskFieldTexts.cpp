/*
 * Builds display text for a task's columns. An identifier is first mapped to a task column, then
 * looked up as a field key; from there control passes through identity fields, the blank-row exit,
 * custom columns and finally the switch over built-in fields, and that order decides what a blank
 * row still shows. Formatting goes through a few lambdas that take their settings from the
 * project, or from fallbacks when the task has none. The text reading in PLTask::setStringValue
 * uses the same identifier mapping, so both directions resolve an alias to the same field.
 */
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarFormat.h"
#include "foundation/PLDateTime.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/entries/PLBaseline.h"
#include "model/fields/PLTaskFields.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"

#include <QDateTime>

#include <cmath>

// A task field as text, by column identifier: the value the sheet reads for the identifier, put into words
// the way the sheet shows it. Bar labels and copied rows read through here.

namespace {

using F = PLTaskField;

// The word comes from the localized strings, so callers must not compare the result with a literal
// "Yes" or "No".
QString yesNo(bool flag)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), flag ? QStringLiteral("Yes") : QStringLiteral("No"));
}

// Takes a fraction, not a percentage: 0.456 becomes 45.6, rounds to 46 and reads "46%". Halves
// round away from zero, so -0.125 reads "-13%".
QString wholePercent(double fraction)
{
    // llround has no defined result for NaN or infinity, so a ratio that could not be computed
    // reads as zero percent.
    if (!std::isfinite(fraction))
        return QStringLiteral("0%");
    return QString::number(std::llround(fraction * 100.0)) + QLatin1Char('%');
}

} // namespace

// Maps the name aliases and the assignment columns to the task column that holds the same field.
// Reading and writing text both start here, so an alias added for one direction takes effect in
// the other.
QString taskTextColumn(const QString& column)
{
    static const QString assignmentPrefix = QStringLiteral("PLAssignment");
    if (column == QLatin1String("PLTaskNameForDisclosure") || column == QLatin1String("PLTaskTaskName")
        || column == QLatin1String("PLTaskResourceName"))
        return QStringLiteral("PLTaskName");
    // Swaps only the prefix and keeps the rest: "PLAssignmentWork" becomes "PLTaskWork". Whether
    // the resulting column exists is left to the key lookup that follows.
    if (column.startsWith(assignmentPrefix))
        return QStringLiteral("PLTask") + column.mid(assignmentPrefix.size());
    return column;
}

// An empty string stands alike for an unknown column, a missing value and a blank row, so a caller
// cannot tell these apart from the text.
QString PLTask::stringValueForColumn(const QString& forColumn, uint64_t options) const
{
    (void)options;
    const QString column = taskTextColumn(forColumn);
    const PLTaskFieldKey* key = taskFieldKeyForColumn(column);
    // Identity fields are answered ahead of the blank-row test below, because a blank row has to
    // keep showing its id. Moving this block under that test would empty those cells.
    if (key && (key->field == F::Guid || key->field == F::Id || key->field == F::Uid)) {
        const QVariant value = fieldValueForColumn(column, false);
        return key->field == F::Guid ? value.toString() : QString::number(value.toLongLong());
    }
    // From here on a blank row has no text, custom columns included, whatever values its members
    // still hold.
    if (m_isNull)
        return {};
    const PLProject* project = this->project();
    // A missing date gives an empty string before any formatter sees it. The project's setting
    // then chooses between its long form with the time and the plain form, which also serves tasks
    // without a project.
    const auto dateText = [project](PLDateTime date) {
        if (isNoDate(date))
            return QString();
        if (project && project->showsDatesWithTime())
            return project->longDateString(date);
        return stringFromDateTime(date, QString(), project ? &project->localeDictionary() : nullptr);
    };
    const auto currencyText = [project](double amount) {
        return project ? project->sharedCurrencyFormatter().stringFromNumber(amount)
                       : PLNumberFormatter(PLNumberFormatter::Style::Currency).stringFromNumber(amount);
    };
    const auto decimalText = [project](double number) {
        return project ? project->sharedDezimalNumberFormatter().stringFromNumber(number)
                       : PLNumberFormatter::decimalFormatter().stringFromNumber(number);
    };
    // Uses the task's own duration format, so slack and variance columns appear in the same unit
    // as the task's duration. Durations that carry another format call durationStringValue
    // directly instead.
    const auto durationText
        = [this, project](int64_t minutes) { return durationStringValue(minutes, m_durationFormat, project); };
    const auto workText = [project](double work) { return workStringValue(work, project); };

    // Columns without a field key: two plain flags first, then the stored custom values.
    if (!key) {
        if (column == QLatin1String("PLTaskResumeValid"))
            return yesNo(m_resumeValid);
        if (column == QLatin1String("PLTaskIsExpanded"))
            return yesNo(m_isExpanded);
        // Values under this prefix are returned as stored text, without asking for a column
        // description or a cell type.
        if (column.startsWith(QLatin1String("CustomColumn")))
            return customColumnValueForKey(column).toString();
        if (!isTaskCustomColumn(column))
            return {};
        const QVariant value = customColumnValueForKey(column);
        const PLGridTaskColumns* columns = project ? project->taskColumns().get() : nullptr;
        const PLColumnDescriptionPtr description = columns ? columns->columnWithIdentifier(column) : nullptr;
        // Stops an unset cell from being converted: an invalid QVariant would turn into 0 or false
        // and show as a zero amount or a "No" nobody entered.
        if (!value.isValid() || !description)
            return {};
        switch (description->cellType()) {
        case PLCustomCellType::Text:
            return value.toString();
        case PLCustomCellType::Date:
            return dateText(dateTimeFromNSDate(value));
        case PLCustomCellType::Duration:
            // Text import stores custom cells as strings, so a duration may arrive as "3 days".
            // Converting that to a number would give 0; the text is shown as it stands, and only
            // numeric values are formatted as minutes.
            if (value.typeId() == QMetaType::QString)
                return value.toString();
            return durationText(value.toLongLong());
        case PLCustomCellType::Cost:
            return currencyText(value.toDouble());
        case PLCustomCellType::Number:
            return decimalText(value.toDouble());
        case PLCustomCellType::Flag:
            return yesNo(value.toBool());
        default:
            return {};
        }
    }

    // The key carries the baseline number, so one set of Base cases below serves the columns of
    // each baseline. Writing from text is narrower and accepts baseline 0 only.
    const PLBaseline& baseline = PLBaseline::valuesOf(madeBaselineAtIndex(key->baseline));
    switch (key->field) {
    case F::Name:
        return m_name;
    case F::Type:
        return localizedTaskTypeString();
    case F::Status:
        return localizedTaskStatusString();
    case F::CreateDate:
        return dateText(m_createDate);
    case F::Contact:
        return m_contact.isNull() ? QString() : m_contact;
    case F::OutlineLevel:
        return QString::number(m_outlineLevel);
    case F::OutlineNumber:
        return m_outlineNumber.isNull() ? QString() : m_outlineNumber;
    case F::WBSCode:
        return m_wbsCode.isNull() ? QString() : m_wbsCode;
    case F::Priority:
        return QString::number(m_priority);
    case F::Start:
        return dateText(start());
    case F::Finish:
        return dateText(finish());
    case F::ActualStart:
        return dateText(m_actualStart);
    case F::ActualFinish:
        return dateText(m_actualFinish);
    case F::BaseStart:
        return dateText(baseline.start());
    case F::BaseFinish:
        return dateText(baseline.finish());
    case F::Duration:
        // The bare count of minutes, with no unit: 480 reads "480". DurationString puts the same
        // value into the task's duration format.
        return QString::number(duration());
    case F::DurationString:
        return durationText(duration());
    case F::ActualDuration:
        return QString::number(m_actualDuration);
    case F::ActualDurationString:
        return durationText(m_actualDuration);
    case F::BaseDuration:
        return QString::number(baseline.duration());
    case F::BaseDurationString:
        // Formatted with the baseline's own format, which may differ from the one the task uses
        // now.
        return durationStringValue(baseline.duration(), baseline.durationFormat(), project);
    case F::Work:
        return workText(work());
    case F::ActualWork:
        return workText(actualWork());
    case F::RemainingWork:
        return workText(remainingWork());
    case F::RegularWork:
        return workText(regularWork());
    case F::OvertimeWork:
        return workText(overtimeWork());
    case F::ActualOvertimeWork:
        return workText(actualOvertimeWork());
    case F::RemainingOvertimeWork:
        return workText(remainingOvertimeWork());
    case F::WorkVariance:
        return workText(double(workVariance()));
    case F::BaseWork:
        return workText(baseline.baselineWork());
    case F::Cost:
        return currencyText(m_cost);
    case F::ActualCost:
        return currencyText(m_actualCost);
    case F::RemainingCost:
        return currencyText(remainingCost());
    case F::OvertimeCost:
        return currencyText(m_overtimeCost);
    case F::ActualOvertimeCost:
        return currencyText(m_actualOvertimeCost);
    case F::RemainingOvertimeCost:
        return currencyText(remainingOvertimeCost());
    case F::FixedCost:
        return currencyText(m_fixedCost);
    case F::CostVariance:
        return currencyText(costVariance());
    case F::ACWP:
        return currencyText(acwp());
    case F::BCWP:
        return currencyText(bcwp());
    case F::BCWS:
        return currencyText(bcws());
    case F::CV:
        return currencyText(cv());
    case F::EAC:
        return currencyText(eac());
    case F::SV:
        return currencyText(sv());
    case F::VAC:
        return currencyText(vac());
    case F::BaseCost:
        return currencyText(baseline.cost());
    case F::CPI:
        return decimalText(cpi());
    case F::SPI:
        return decimalText(spi());
    case F::TCPI:
        return decimalText(tcpi());
    case F::CVPercent:
        // This value is a fraction and needs scaling, unlike the completion percentages below.
        return wholePercent(cvPercent());
    case F::SVPercent:
        return wholePercent(svPercent());
    case F::PercentComplete:
        // Already held as a whole number from 0 to 100, so 45 only gains its sign; wholePercent
        // would make it "4500%".
        return QString::number(m_percentComplete) + QLatin1Char('%');
    case F::PercentWorkComplete:
        return QString::number(m_percentWorkComplete) + QLatin1Char('%');
    case F::FixedCostAccrual:
        return localizedCostAccrualString();
    case F::ConstraintType:
        return localizedConstraintTypeString();
    case F::ConstraintDate:
        return dateText(m_constraintDate);
    case F::EarlyStart:
        return dateText(m_earlyStart);
    case F::EarlyFinish:
        return dateText(m_earlyFinish);
    case F::LateStart:
        return dateText(m_lateStart);
    case F::LateFinish:
        return dateText(m_lateFinish);
    case F::StartVariance:
        return durationText(startVariance());
    case F::FinishVariance:
        return durationText(finishVariance());
    case F::DurationVariance:
        return durationText(durationVariance());
    case F::StartSlack:
        return durationText(m_startSlack);
    case F::FinishSlack:
        return durationText(m_finishSlack);
    case F::FreeSlack:
        return durationText(m_freeSlack);
    case F::TotalSlack:
        return durationText(m_totalSlack);
    case F::EffortDriven:
        return yesNo(m_effortDriven);
    case F::OverAllocated:
        return yesNo(overAllocated());
    case F::Estimated:
        return yesNo(estimated());
    case F::Milestone:
        return yesNo(m_milestone);
    case F::Summary:
        return yesNo(m_summary);
    case F::Critical:
        return yesNo(critical());
    case F::HideBar:
        return yesNo(m_hideBar);
    case F::DrawRollup:
        return yesNo(m_drawRollup);
    case F::AutoScheduled:
        return yesNo(taskMode() == PLTaskMode::Automatic);
    case F::Calendar:
        // Both conditions must hold: with index 0 the cell stays empty even if a calendar is set.
        return calendarIndex() > 0 && m_calendar ? m_calendar->name() : QString();
    case F::Predecessors:
        return predecessors();
    case F::Successors:
        return successors();
    case F::Notes:
        return notes();
    case F::ResourceNames:
        return resourceNames();
    case F::CalendarDays:
        return QString::number(calendarDays());

    // Columns the sheet shows without a text form of their own read as their siblings do.
    case F::Deadline:
        return dateText(m_deadline);
    case F::CompleteThrough:
    case F::Resume:
    case F::ScheduledStart:
    case F::ScheduledFinish:
        // These dates come through the generic field value and are converted back to PLDateTime,
        // so that dateText treats them, and a missing date, like the others.
        return dateText(dateTimeFromNSDate(fieldValue(*key)));
    case F::RemainingDuration:
        return QString::number(remainingDuration());
    case F::RemainingDurationString:
        return durationText(remainingDuration());
    case F::ScheduledDurationString:
        // Reads the stored schedule duration directly; a manual task keeps its typed duration
        // apart from this member.
        return durationText(m_duration);
    case F::LevelingDelayString:
        // The delay has a format of its own, so changing the task's duration unit leaves this text
        // alone.
        return durationStringValue(m_levelingDelay, m_levelingDelayFormat, project);
    case F::WorkBudget:
    case F::BaseWorkBudget:
        return fieldValue(*key).toString();
    case F::CostBudget:
    case F::BaseCostBudget: {
        const QVariant budget = fieldValue(*key);
        // Without this test a task with no budget would show a zero amount, as if a budget of 0
        // had been set.
        return budget.isValid() ? currencyText(budget.toDouble()) : QString();
    }
    default:
        // Images, tags, information markers, formats and modes have no text.
        return {};
    }
}
