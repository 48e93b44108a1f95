/*
 * Finds the text for a column identifier in stages. The identifier is first mapped to a task
 * column, then looked up in the field table; identity fields are answered at once, blank rows end
 * with no text, and identifiers outside the table are tried as two flags and then as custom
 * columns. Table fields are worded by their own cases where the raw value would not read well, and
 * the rest by the type of the variant that fieldValue returns. The project supplies the
 * formatters, with general ones standing in when the task has no project.
 */
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarFormat.h"
#include "foundation/PLDateTime.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/PLProject.h"
#include "model/PLTask.h"
#include "model/PLTaskFields.h"
#include "platform/PLLocalizedString.h"

#include <QDateTime>

#include <cmath>

// A task field as text, by column identifier: the value the sheet reads for the identifier, put into words
// the way the sheet shows it. Bar labels and copied rows read through here.

namespace {

using F = PLTaskField;

QString yesNo(bool flag)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), flag ? QStringLiteral("Yes") : QStringLiteral("No"));
}

QString wholePercent(double fraction)
{
    // Rounds to the nearest whole, halves away from zero: 0.125 is 12.5 and gives 13%.
    return QString::number(std::llround(fraction * 100.0)) + QLatin1Char('%');
}

/// Assignment columns on a task row read the task's field; the name columns all read the name.
QString textColumn(const QString& column)
{
    static const QString assignmentPrefix = QStringLiteral("PLAssignment");
    if (column == QLatin1String("PLTaskNameForDisclosure") || column == QLatin1String("PLTaskTaskName")
        || column == QLatin1String("PLTaskResourceName"))
        return QStringLiteral("PLTaskName");
    // Swaps the prefix and keeps the rest, so "PLAssignmentCost" is read as "PLTaskCost".
    if (column.startsWith(assignmentPrefix))
        return QStringLiteral("PLTask") + column.mid(assignmentPrefix.size());
    return column;
}

bool isCostField(F field)
{
    switch (field) {
    case F::Cost:
    case F::ActualCost:
    case F::RemainingCost:
    case F::OvertimeCost:
    case F::ActualOvertimeCost:
    case F::RemainingOvertimeCost:
    case F::FixedCost:
    case F::CostVariance:
    case F::ACWP:
    case F::BCWP:
    case F::BCWS:
    case F::CV:
    case F::EAC:
    case F::SV:
    case F::VAC:
    case F::BaseCost:
    case F::CostBudget:
    case F::BaseCostBudget:
    case F::EditedCost:
        return true;
    default:
        return false;
    }
}

} // namespace

QString PLTask::stringValueForColumn(const QString& forColumn, uint64_t options) const
{
    (void)options;
    const QString column = textColumn(forColumn);
    const PLTaskFieldKey* key = taskFieldKeyForColumn(column);
    // These three come before the blank-row test because a blank row still has an id, uid and guid
    // to show.
    if (key && (key->field == F::Guid || key->field == F::Id || key->field == F::Uid)) {
        const QVariant value = fieldValue(*key);
        return key->field == F::Guid ? value.toString() : QString::number(value.toLongLong());
    }
    if (m_isNull)
        return {};
    const PLProject* project = this->project();
    // Shared by custom and table fields, so both show dates alike; PLNoDate must be caught first
    // to give an empty text instead of a formatted date.
    const auto dateText = [project](PLDateTime date) {
        if (date == PLNoDate)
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

    if (!key) {
        if (column == QLatin1String("PLTaskResumeValid"))
            return yesNo(m_resumeValid);
        if (column == QLatin1String("PLTaskIsExpanded"))
            return yesNo(m_isExpanded);
        if (!isTaskCustomColumn(column))
            return {};
        const QVariant value = customColumnValueForKey(column);
        const PLGridTaskColumns* columns = project ? project->taskColumns().get() : nullptr;
        const PLColumnDescriptionPtr description = columns ? columns->columnWithIdentifier(column) : nullptr;
        // Without a project there are no columns and so no description, which means the project is
        // not null in the cases below.
        if (!value.isValid() || !description)
            return {};
        switch (description->cellType()) {
        case PLCustomCellType::Text:
            return value.toString();
        case PLCustomCellType::Date:
            return dateText(dateTimeFromNSDate(value));
        case PLCustomCellType::Duration:
            // A custom duration can be held as text, which is shown as it is; only a number goes
            // through the task's own duration format.
            if (value.typeId() == QMetaType::QString)
                return value.toString();
            return durationStringValue(value.toLongLong(), m_durationFormat, project);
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

    // Fields whose sheet value is a code, a fraction or an index read as words here.
    switch (key->field) {
    case F::Type:
        return localizedTaskTypeString();
    case F::Status:
        return localizedTaskStatusString();
    case F::ConstraintType:
        return localizedConstraintTypeString();
    case F::FixedCostAccrual:
        return localizedCostAccrualString();
    case F::Calendar:
        // A calendar name appears only with an index above 0; otherwise the field stays empty even
        // if m_calendar is set.
        return calendarIndex() > 0 && m_calendar ? m_calendar->name() : QString();
    case F::PercentComplete:
    case F::PercentWorkComplete:
    case F::CVPercent:
    case F::SVPercent:
        // These fields hold fractions, so the generic Double case would print 0.5 where 50% is
        // meant.
        return wholePercent(fieldValue(*key).toDouble());
    default:
        break;
    }
    const QVariant value = fieldValue(*key);
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QDateTime:
        return dateText(dateTimeFromNSDate(value.toDateTime()));
    case QMetaType::Bool:
        return yesNo(value.toBool());
    case QMetaType::Double:
        // A double says nothing of being money, so isCostField decides; a new cost field has to be
        // added there or it prints as a plain number.
        return isCostField(key->field) ? currencyText(value.toDouble()) : decimalText(value.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    default:
        // Images, tags and information markers have no text.
        return {};
    }
}
