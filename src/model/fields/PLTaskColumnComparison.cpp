#include "foundation/PLComparisons.h"
#include "foundation/PLDateTime.h"
#include "model/fields/PLTaskFields.h"
#include "model/fields/PLValueText.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLNull.h"
#include "platform/PLNumber.h"

#include <QDateTime>

#include <cmath>

// Comparing a task's field, named by its column identifier, with a value as the column reads it: the task
// sort hands over the other task's value, the filters a rule's constant or another field of the same task.
// Durations and work are read back from their text, so the answers follow what the cells show.

/// One side of a column comparison: how the column compares and the task's value in that way.
struct PLTaskColumnOperand
{
    enum class Way : uint8_t {
        Integer,
        Double,
        Date,
        /// A date that compares only with a system date; anything else answers 1.
        StartOrFinish,
        Duration,
        Work,
        Bool,
        Text,
        ExactText,
        /// The comparison answers `answer` whatever the value.
        Answer,
        /// Read as another task's value: the stored values do not tell what its text reads as, so the
        /// comparison goes through the text.
        ThroughText,
    };
    Way way = Way::Answer;
    /// Integers, dates, duration minutes and flags.
    int64_t integer = 0;
    /// Doubles and work minutes.
    double number = 0;
    /// The text ways; a null text is a task without the text.
    QString text;
    int answer = 1;
    /// Read as another task's value: it holds no system date (nothing, or a text).
    bool notADate = false;
};

namespace {

using Way = PLTaskColumnOperand::Way;
using F = PLTaskField;

PLTaskColumnOperand operandOf(Way way, int64_t integer)
{
    PLTaskColumnOperand operand;
    operand.way = way;
    operand.integer = integer;
    return operand;
}

PLTaskColumnOperand wayOperand(Way way)
{
    PLTaskColumnOperand operand;
    operand.way = way;
    return operand;
}

PLTaskColumnOperand numberOperand(Way way, double number)
{
    PLTaskColumnOperand operand;
    operand.way = way;
    operand.number = number;
    return operand;
}

PLTaskColumnOperand textOperand(Way way, const QString& text)
{
    PLTaskColumnOperand operand;
    operand.way = way;
    operand.text = text;
    return operand;
}

PLTaskColumnOperand answerOperand(int answer)
{
    PLTaskColumnOperand operand;
    operand.way = Way::Answer;
    operand.answer = answer;
    return operand;
}

bool isMissingColumnValue(const QVariant& value)
{
    return !value.isValid() || PLNull::isNull(value);
}

bool isTextValue(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<QString>();
}

/// The value's text: texts as they are, other values as their text, nothing as no text.
QString columnValueText(const QVariant& value)
{
    return isMissingColumnValue(value) ? QString() : value.toString();
}

/// The value read as an integer: numbers truncated toward zero, texts by their leading number.
int64_t columnValueInteger(const QVariant& value)
{
    if (isMissingColumnValue(value))
        return 0;
    double number = 0;
    if (isTextValue(value))
        number = leadingNumberOfText(value.toString()).value_or(0.0);
    else if (isNumber(value))
        number = value.toDouble();
    else
        return 0;
    if (!std::isfinite(number))
        return 0;
    // Clamped before the conversion, which is undefined outside the range.
    return int64_t(std::clamp(std::trunc(number), -9.2e18, 9.2e18));
}

double columnValueDouble(const QVariant& value)
{
    if (isMissingColumnValue(value))
        return 0;
    if (isTextValue(value))
        return leadingNumberOfText(value.toString()).value_or(0.0);
    return isNumber(value) ? value.toDouble() : 0;
}

bool columnValueBool(const QVariant& value)
{
    if (isTextValue(value))
        return value.toBool();
    return isNumber(value) && value.toDouble() != 0;
}

int compareTextsIgnoringCase(const QString& own, const QString& other)
{
    return compareIntegerValues(own.compare(other, Qt::CaseInsensitive), 0);
}

/// Two texts of ASCII characters only, ignoring case: what compareTextsIgnoringCase answers for them,
/// without folding through the Unicode tables.
int compareAsciiTextsIgnoringCase(const QString& own, const QString& other)
{
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    const qsizetype length = std::min(own.size(), other.size());
    const char16_t* a = reinterpret_cast<const char16_t*>(own.constData());
    const char16_t* b = reinterpret_cast<const char16_t*>(other.constData());
    for (qsizetype index = 0; index < length; ++index) {
        const char16_t x = lower(a[index]);
        const char16_t y = lower(b[index]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return compareIntegerValues(int64_t(own.size()), int64_t(other.size()));
}

int compareTextsExactly(const QString& own, const QString& other)
{
    return compareIntegerValues(own.compare(other, Qt::CaseSensitive), 0);
}

/// Two stored values of a custom field by their own ordering: dates as dates, numbers as numbers, anything
/// else as text.
int compareCustomValues(const QVariant& own, const QVariant& value)
{
    const QMetaType dateType = QMetaType::fromType<QDateTime>();
    if (own.metaType() == dateType && value.metaType() == dateType)
        return compareIntegerValues(dateTimeFromNSDate(own), dateTimeFromNSDate(value));
    if (isNumber(own) && isNumber(value))
        return compareDoubleValues(own.toDouble(), value.toDouble());
    if (isNumber(own))
        return compareDoubleValues(own.toDouble(), columnValueDouble(value));
    return compareTextsExactly(own.toString(), columnValueText(value));
}

/// The date as another task's column value reads back: no date for the dates a system date cannot hold.
/// Empty when the value is an unusual date best left to the text path.
std::optional<PLDateTime> dateAsColumnValue(PLDateTime date)
{
    if (isNoDate(date))
        return PLNoDate;
    // About 190,000 years either side of the epoch: every date a system date holds exactly.
    constexpr int64_t OrdinaryMinutes = 100'000'000'000;
    if (date > OrdinaryMinutes || date < -OrdinaryMinutes)
        return std::nullopt;
    return date;
}

/// The identifiers that compare, among those the field table resolves to the same field as another.
bool isComparedIdentifier(const PLTaskFieldKey& key, const QString& column)
{
    switch (key.field) {
    case F::Duration:
        return column != QLatin1String("PLTaskScheduledDuration");
    case F::CompleteThrough:
        return column == QLatin1String("PLTaskStop");
    case F::Notes:
        return column == QLatin1String("PLTaskNotes");
    case F::BaseStart:
    case F::BaseFinish:
    case F::BaseDuration:
    case F::BaseDurationString:
    case F::BaseWork:
    case F::BaseCost:
        // Only the current baseline compares.
        return key.baseline == 0;
    default:
        return true;
    }
}

const QString AssignmentPrefix = QStringLiteral("PLAssignment");
const QString TaskPrefix = QStringLiteral("PLTask");

/// The field a compared identifier names: the field table's, and the task name for the name columns of the
/// usage views' task rows.
const PLTaskFieldKey* comparedFieldKey(const QString& column)
{
    static const PLTaskFieldKey nameKey { PLTaskField::Name, 0 };
    if (column == QLatin1String("PLTaskTaskName") || column == QLatin1String("PLTaskResourceName"))
        return &nameKey;
    return taskFieldKeyForColumn(column);
}

/// Assignment columns shown on the task rows of the usage view compare as the task's own field.
QString taskColumnOfIdentifier(const QString& column)
{
    if (!column.startsWith(AssignmentPrefix))
        return column;
    return TaskPrefix + column.mid(AssignmentPrefix.size());
}

} // namespace

PLTaskColumnOperand PLTask::columnOperand(const PLTaskFieldKey& key, const QString& column, bool asOtherTask) const
{
    if (!isComparedIdentifier(key, column))
        return answerOperand(1);
    const bool manual = taskMode() == PLTaskMode::Manual;
    const auto date = [asOtherTask](PLDateTime value) {
        if (!asOtherTask)
            return operandOf(Way::Date, value);
        const std::optional<PLDateTime> read = dateAsColumnValue(value);
        if (!read)
            return wayOperand(Way::ThroughText);
        return operandOf(Way::Date, *read);
    };
    const auto startOrFinish = [&](PLDateTime scheduled, PLDateTime manualDate, const QString& manualText) {
        if (!asOtherTask)
            return operandOf(Way::StartOrFinish, manual ? manualDate : scheduled);
        PLTaskColumnOperand operand = wayOperand(Way::StartOrFinish);
        if (manual && !manualText.isNull()) {
            operand.notADate = true;
            return operand;
        }
        const PLDateTime value = manual ? manualDate : scheduled;
        const std::optional<PLDateTime> read = dateAsColumnValue(value);
        if (!read)
            return wayOperand(Way::ThroughText);
        operand.notADate = isNoDate(*read);
        operand.integer = *read;
        return operand;
    };
    const auto stopOrResume = [&](PLDateTime value) {
        if (!asOtherTask && m_percentComplete <= 0)
            return answerOperand(-1);
        // Another task that has not started reads no date.
        return date(m_percentComplete >= 1 ? value : PLNoDate);
    };
    const auto duration = [](int64_t minutes) { return operandOf(Way::Duration, minutes); };
    const auto workMinutes = [](double minutes) { return numberOperand(Way::Work, minutes); };
    const auto flag = [](bool value) { return operandOf(Way::Bool, value ? 1 : 0); };
    const auto integer = [](int64_t value) { return operandOf(Way::Integer, value); };
    const auto number = [](double value) { return numberOperand(Way::Double, value); };

    switch (key.field) {
    case F::Guid:
        return textOperand(Way::ExactText, guid());
    case F::Id:
        return integer(int64_t(taskId()));
    case F::Uid:
        return integer(uid());
    case F::Name:
        return textOperand(Way::Text, m_name);
    case F::NameForDisclosure:
        // The other task's cell reads the outline text that the disclosure column draws from.
        return textOperand(Way::Text, asOtherTask ? outlineTextForDisclosure() : m_name);
    case F::DurationString:
        if (asOtherTask && manual) {
            // The other task's cell shows its manual duration, or the text typed for it.
            if (!m_manualDurationText.isNull())
                return wayOperand(Way::ThroughText);
            return duration(m_manualDuration);
        }
        return duration(m_duration);
    case F::ActualDurationString:
    case F::ActualDuration:
        return duration(m_actualDuration);
    case F::BaseDurationString:
    case F::BaseDuration:
        return duration(baseDuration());
    case F::RemainingDurationString:
    case F::RemainingDuration:
        return duration(remainingDuration());
    case F::Duration:
        // The column hands over the stored minutes as a number.
        return duration(asOtherTask ? m_duration : this->duration());
    case F::Estimated:
        return flag(estimated());
    case F::Start:
        return startOrFinish(m_start, m_manualStart, m_manualStartText);
    case F::Finish:
        return startOrFinish(m_finish, m_manualFinish, m_manualFinishText);
    case F::ActualStart:
        return date(m_actualStart);
    case F::BaseStart:
        return date(baseStart());
    case F::ActualFinish:
        return date(m_actualFinish);
    case F::BaseFinish:
        return date(baseFinish());
    case F::CreateDate:
        return date(m_createDate);
    case F::EarlyStart:
        return date(m_earlyStart);
    case F::EarlyFinish:
        return date(m_earlyFinish);
    case F::LateStart:
        return date(m_lateStart);
    case F::LateFinish:
        return date(m_lateFinish);
    case F::Deadline:
        return date(m_deadline);
    case F::CompleteThrough:
        return stopOrResume(m_completeThrough);
    case F::Resume:
        return stopOrResume(m_resume);
    case F::LevelingDelayString:
    case F::LevelingDelay:
        return duration(m_levelingDelay);
    case F::StartVariance:
        return duration(startVariance());
    case F::FinishVariance:
        return duration(finishVariance());
    case F::WorkVariance:
        return workMinutes(double(workVariance()));
    case F::DurationVariance:
        return duration(durationVariance());
    case F::CostVariance:
        return number(costVariance());
    case F::StartSlack:
        return duration(m_startSlack);
    case F::FinishSlack:
        return duration(m_finishSlack);
    case F::TotalSlack:
        return duration(m_totalSlack);
    case F::FreeSlack:
        return duration(m_freeSlack);
    case F::CalendarDays: {
        // The other task's cell counts its days as it shows them.
        if (asOtherTask)
            return integer(calendarDays());
        // The scheduled dates, also of a manual task; a task a damaged file left without dates counts none.
        if (isNoDate(m_start) || isNoDate(m_finish))
            return integer(0);
        const int64_t minutes = saturatingSubtract(startOfDay(m_finish), startOfDay(m_start));
        return integer(saturatingAdd(minutes, PLMinutesPerDay) / PLMinutesPerDay);
    }
    case F::Milestone:
        return flag(m_milestone);
    case F::Contact:
        return textOperand(Way::Text, m_contact);
    case F::Priority:
        return integer(m_priority);
    case F::Work:
        return workMinutes(work());
    case F::ActualWork:
        return workMinutes(actualWork());
    case F::BaseWork:
        return workMinutes(baseWork());
    case F::RemainingWork:
        return workMinutes(remainingWork());
    case F::RegularWork:
        return workMinutes(regularWork());
    case F::OvertimeWork:
        return workMinutes(overtimeWork());
    case F::ActualOvertimeWork:
        return workMinutes(actualOvertimeWork());
    case F::RemainingOvertimeWork:
        return workMinutes(remainingOvertimeWork());
    case F::Cost:
        return number(m_cost);
    case F::ActualCost:
        return number(m_actualCost);
    case F::BaseCost:
        return number(baseCost());
    case F::RemainingCost:
        return number(remainingCost());
    case F::OvertimeCost:
        return number(m_overtimeCost);
    case F::ActualOvertimeCost:
        return number(m_actualOvertimeCost);
    case F::RemainingOvertimeCost:
        return number(remainingOvertimeCost());
    case F::FixedCost:
        return number(m_fixedCost);
    case F::FixedCostAccrual:
        return integer(int64_t(m_fixedCostAccrual) - 1);
    case F::PercentComplete:
        return integer(m_percentComplete);
    case F::PercentWorkComplete:
        return integer(m_percentWorkComplete);
    case F::ConstraintType:
        return integer(storedValue(m_constraintType));
    case F::ConstraintDate:
        return date(m_constraintDate);
    case F::Type:
        return integer(int64_t(m_type));
    case F::Status:
        return integer(m_status);
    case F::ResourceNames:
        return textOperand(Way::Text, resourceNames());
    case F::Notes: {
        // Notes that were cleared are stored as an empty text: no notes.
        const QString text = notes();
        return textOperand(Way::Text, text.isEmpty() ? QString() : text);
    }
    case F::OverAllocated:
        return flag(overAllocated());
    case F::EffortDriven:
        return flag(m_effortDriven);
    case F::IgnoreResourceCalendar:
        return flag(m_ignoreResourceCalendar);
    case F::HideBar:
        return flag(m_hideBar);
    case F::DrawRollup:
        return flag(m_drawRollup);
    case F::OutlineLevel:
        return integer(m_outlineLevel);
    case F::OutlineNumber:
        return textOperand(Way::ExactText, m_outlineNumber);
    case F::WBSCode: {
        if (!asOtherTask && m_wbsCode.isEmpty())
            return answerOperand(1);
        return textOperand(Way::ExactText, m_wbsCode);
    }
    case F::Summary:
        return flag(m_summary);
    case F::Critical:
        return flag(critical());
    default:
        return answerOperand(1);
    }
}

int PLTask::compareCustomColumnValue(const QVariant& value, const QString& column) const
{
    const auto hasPrefix = [&column](const char* kind) {
        return column.startsWith(QLatin1String("PLTaskCustomColumn"))
            && QStringView(column).mid(18).startsWith(QLatin1String(kind));
    };
    const QVariant own = customColumnValueForKey(column);
    const bool ownMissing = isMissingColumnValue(own);
    const bool valueMissing = isMissingColumnValue(value);
    // Outline codes hold texts.
    const bool text = hasPrefix("Text") || hasPrefix("OutlineCode");
    if (text || hasPrefix("Cost") || hasPrefix("Date") || hasPrefix("Duration") || hasPrefix("Start")
        || hasPrefix("Finish")) {
        if (ownMissing || valueMissing)
            return 1;
        if (text || hasPrefix("Duration"))
            return compareTextsIgnoringCase(own.toString(), value.toString());
        return compareCustomValues(own, value);
    }
    if (hasPrefix("Number")) {
        if (valueMissing || ownMissing || !isNumber(own))
            return 1;
        return compareDoubleValues(own.toDouble(), columnValueDouble(value));
    }
    if (hasPrefix("Flag")) {
        if (valueMissing)
            return 1;
        const bool ownFlag = !ownMissing && columnValueBool(own);
        return compareIntegerValues(int64_t(ownFlag), int64_t(columnValueBool(value)));
    }
    return 1;
}

int PLTask::compareValue(const QVariant& value, const QString& identifier) const
{
    const QString column = taskColumnOfIdentifier(identifier);
    const PLTaskFieldKey* key = comparedFieldKey(column);
    const bool identity = key && (key->field == F::Guid || key->field == F::Id || key->field == F::Uid);
    // A blank row orders after every task.
    if (m_isNull && !identity)
        return 1;
    if (!key)
        return isTaskCustomColumn(column) ? compareCustomColumnValue(value, column) : 1;

    const PLTaskColumnOperand own = columnOperand(*key, column, false);
    switch (own.way) {
    case Way::Answer:
    case Way::ThroughText:
        return own.answer;
    case Way::Integer:
        return compareIntegerValues(own.integer, columnValueInteger(value));
    case Way::Double:
        return compareDoubleValues(own.number, columnValueDouble(value));
    case Way::Date:
        return compareIntegerValues(own.integer, dateTimeFromNSDate(value));
    case Way::StartOrFinish:
        if (value.metaType() != QMetaType::fromType<QDateTime>())
            return 1;
        return compareIntegerValues(own.integer, dateTimeFromNSDate(value));
    case Way::Duration: {
        // A number is already minutes (the number columns hand those over).
        if (!isTextValue(value) && isNumber(value))
            return compareIntegerValues(own.integer, columnValueInteger(value));
        PLDurationFormat format = m_durationFormat;
        const QString text = isTextValue(value) ? value.toString() : QString();
        return compareIntegerValues(own.integer, durationFromStringValue(text, &format, project()));
    }
    case Way::Work: {
        if (!isTextValue(value) && isNumber(value))
            return compareDoubleValues(own.number, value.toDouble());
        const QString text = isTextValue(value) ? value.toString() : QString();
        return compareDoubleValues(own.number, workFromStringValue(text, project()));
    }
    case Way::Bool:
        if (isMissingColumnValue(value))
            return 1;
        return compareIntegerValues(own.integer, int64_t(columnValueBool(value)));
    case Way::Text:
        if (own.text.isNull())
            return 1;
        return compareTextsIgnoringCase(own.text, columnValueText(value));
    case Way::ExactText:
        return compareTextsExactly(own.text, columnValueText(value));
    }
    return 1;
}

int PLTask::compareColumnWithTask(const QString& identifier, const PLTask& other) const
{
    const QString column = taskColumnOfIdentifier(identifier);
    const PLTaskFieldKey* key = comparedFieldKey(column);
    const bool identity = key && (key->field == F::Guid || key->field == F::Id || key->field == F::Uid);
    if (m_isNull && !identity)
        return 1;
    // Custom fields and the other task's blank row go through the value its cell reads.
    if (!key || (other.m_isNull && !identity))
        return compareValue(other.valueForColumn(column), column);

    const PLTaskColumnOperand own = columnOperand(*key, column, false);
    if (own.way == Way::Answer)
        return own.answer;
    return compareOperands(own, other.columnOperand(*key, column, true), other, column);
}

int PLTask::compareOperands(
    const PLTaskColumnOperand& own, const PLTaskColumnOperand& theirs, const PLTask& other, const QString& column) const
{
    if (theirs.way == Way::ThroughText || theirs.way != own.way)
        return compareValue(other.valueForColumn(column), column);
    switch (own.way) {
    case Way::Integer:
    case Way::Date:
    case Way::Duration:
        return compareIntegerValues(own.integer, theirs.integer);
    case Way::StartOrFinish:
        return theirs.notADate ? 1 : compareIntegerValues(own.integer, theirs.integer);
    case Way::Double:
    case Way::Work:
        return compareDoubleValues(own.number, theirs.number);
    case Way::Bool:
        return compareIntegerValues(own.integer, theirs.integer);
    case Way::Text:
        return own.text.isNull() ? 1 : compareTextsIgnoringCase(own.text, theirs.text);
    case Way::ExactText:
        return compareTextsExactly(own.text, theirs.text);
    case Way::Answer:
    case Way::ThroughText:
        break;
    }
    return compareValue(other.valueForColumn(column), column);
}

void PLTask::sortTasksBySortKeys(QList<std::shared_ptr<PLTask>>& tasks, const QList<SortKey>& sortKeys)
{
    // Each task's operands are read once for the whole sort, both as the task compared and as the other
    // task; a comparison then gives what compareSortKeys gives, without reading a field again.
    struct ResolvedKey
    {
        QString column;
        const PLTaskFieldKey* key = nullptr;
        bool identity = false;
        bool descending = false;
    };
    QList<ResolvedKey> keys;
    keys.reserve(sortKeys.size());
    for (const SortKey& sortKey : sortKeys) {
        ResolvedKey resolved;
        resolved.column = taskColumnOfIdentifier(sortKey.column);
        resolved.key = comparedFieldKey(resolved.column);
        resolved.identity = resolved.key
            && (resolved.key->field == F::Guid || resolved.key->field == F::Id || resolved.key->field == F::Uid);
        resolved.descending = sortKey.descending;
        keys.append(resolved);
    }
    const size_t count = size_t(tasks.size());
    const size_t stride = size_t(keys.size()) * 2;
    // Per task and key: the operand as the compared task, then as the other task; for a text of ASCII
    // characters only, its lower case, which compares as the text ignoring case does.
    std::vector<PLTaskColumnOperand> operands(count * stride);
    std::vector<char> asciiText(count * stride);
    // The first eight characters of an ASCII text in lower case, one per byte: most comparisons end there,
    // without reading the texts themselves.
    std::vector<uint64_t> asciiPrefix(count * stride);
    std::vector<char> projectTask(count);
    std::vector<char> blankRow(count);
    const auto isAscii = [](const QString& text) {
        return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    };
    for (size_t row = 0; row < count; ++row) {
        const PLTask& task = *tasks[qsizetype(row)];
        projectTask[row] = task.isProjectTask();
        blankRow[row] = task.m_isNull;
        for (size_t index = 0; index < size_t(keys.size()); ++index) {
            const ResolvedKey& key = keys[qsizetype(index)];
            if (!key.key || (task.m_isNull && !key.identity))
                continue;
            for (const bool asOtherTask : { false, true }) {
                const size_t slot = row * stride + 2 * index + (asOtherTask ? 1 : 0);
                operands[slot] = task.columnOperand(*key.key, key.column, asOtherTask);
                if (operands[slot].way == Way::Text && !operands[slot].text.isNull())
                    asciiText[slot] = isAscii(operands[slot].text);
                if (asciiText[slot]) {
                    uint64_t prefix = 0;
                    const QString& text = operands[slot].text;
                    for (qsizetype at = 0; at < 8; ++at) {
                        const char16_t c = at < text.size() ? text[at].unicode() : u'\0';
                        prefix = (prefix << 8) | uint64_t(c >= u'A' && c <= u'Z' ? c + 32 : c);
                    }
                    asciiPrefix[slot] = prefix;
                }
            }
        }
    }
    const auto compareKey = [&](size_t a, size_t b, size_t index) {
        const ResolvedKey& key = keys[qsizetype(index)];
        if (blankRow[a] && !key.identity)
            return 1;
        const PLTask& own = *tasks[qsizetype(a)];
        const PLTask& other = *tasks[qsizetype(b)];
        if (!key.key || (blankRow[b] && !key.identity))
            return own.compareValue(other.valueForColumn(key.column), key.column);
        const size_t ownSlot = a * stride + 2 * index;
        const size_t otherSlot = b * stride + 2 * index + 1;
        const PLTaskColumnOperand& operand = operands[ownSlot];
        if (operand.way == Way::Answer)
            return operand.answer;
        const PLTaskColumnOperand& theirs = operands[otherSlot];
        if (operand.way == Way::Text && theirs.way == Way::Text && !operand.text.isNull() && asciiText[ownSlot]
            && asciiText[otherSlot]) {
            if (asciiPrefix[ownSlot] != asciiPrefix[otherSlot])
                return asciiPrefix[ownSlot] < asciiPrefix[otherSlot] ? -1 : 1;
            return compareAsciiTextsIgnoringCase(operand.text, theirs.text);
        }
        return own.compareOperands(operand, theirs, other, key.column);
    };
    std::vector<size_t> order(count);
    for (size_t row = 0; row < count; ++row)
        order[row] = row;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (projectTask[a])
            return false;
        for (size_t index = 0; index < size_t(keys.size()); ++index) {
            const int result = compareKey(a, b, index);
            if (result == 0)
                continue;
            return keys[qsizetype(index)].descending ? result != -1 : result == -1;
        }
        return false;
    });
    QList<std::shared_ptr<PLTask>> sorted;
    sorted.reserve(tasks.size());
    for (const size_t row : order)
        sorted.append(tasks[qsizetype(row)]);
    tasks = std::move(sorted);
}
