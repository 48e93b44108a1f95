/*
 * Reads, checks and writes single project values by key, through one table whose rows pair a key
 * with a kind and two functions. A read takes the stored value through its row and turns it into
 * its travelling form. A write is checked by isValidValue, converted to the row's kind and dropped
 * if it equals the stored value; otherwise it is stored and then, if asked, given an undo step and
 * announced. Undo takes the same path with the previous value. A step set from outside and shared
 * by all projects runs after a title change.
 */
#include "foundation/PLDurationFormat.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "model/project/PLProjectKeys.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNull.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QVariant>

#include <functional>

// The project inspector's access to single fields by the keys of the option and information dictionaries.

namespace {

// The kind governs conversion, comparison and the travelling form. A new kind needs a case in
// projectFieldValue and isSameProjectFieldValue; without one its values convert to an invalid
// QVariant and count as changed every time.
enum class ProjectFieldKind { Integer, Bool, Double, Text, Date };

// One row of the table below. The two functions capture nothing and get the project passed in, so
// one table serves all projects. The key is held by reference, so the row depends on the key
// constant staying alive.
struct ProjectField
{
    const QString& key;
    ProjectFieldKind kind;
    /// The undo action key; null for the generic one.
    const char* actionKey;
    /// The present value: qlonglong, bool, double, QString (null for none) or the PLDateTime as qlonglong.
    QVariant (*present)(const PLProject&);
    /// Takes the value converted to the field's kind.
    void (*write)(PLProject&, const QVariant&);
    /// The reader answers none whatever is stored.
    bool hidden = false;
};

// The cast gives every integer row the same type, qlonglong, whatever integer type the getter has.
QVariant integerField(int64_t value)
{
    return QVariant(qlonglong(value));
}

// The present value also fixes E, so the rows need not name the enum type.
template <class E> E projectFieldEnum(const QVariant& value, E present)
{
    return enumFromStored<E>(value.toLongLong(), present);
}

// The order in which the keys are tested.
const ProjectField projectFields[] = {
    { PLProjectNewTaskStartDateKey, ProjectFieldKind::Integer, nullptr,
        [](const PLProject& p) { return integerField(p.newTasksStartDate()); },
        [](PLProject& p, const QVariant& v) { p.setNewTasksStartDate(int32_t(v.toLongLong())); } },
    { PLProjectDefaultTaskTypeKey, ProjectFieldKind::Integer, nullptr,
        [](const PLProject& p) { return integerField(int64_t(p.newTaskType())); },
        [](PLProject& p, const QVariant& v) { p.setNewTaskType(projectFieldEnum(v, p.newTaskType())); } },
    { PLProjectDurationFormatKey, ProjectFieldKind::Integer, nullptr,
        [](const PLProject& p) { return integerField(storedValue(p.durationFormat())); },
        [](PLProject& p, const QVariant& v) {
            p.setDurationFormat(durationFormatFromStored(v.toLongLong(), p.durationFormat()));
        } },
    { PLProjectWorkFormatKey, ProjectFieldKind::Integer, nullptr,
        [](const PLProject& p) { return integerField(p.workFormat()); },
        [](PLProject& p, const QVariant& v) { p.setWorkFormat(int32_t(v.toLongLong())); } },
    { PLProjectShowSchedulingMessagesKey, ProjectFieldKind::Bool, nullptr,
        [](const PLProject& p) { return QVariant(p.showSchedulingMessages()); },
        [](PLProject& p, const QVariant& v) { p.setShowSchedulingMessages(v.toBool()); } },
    { PLProjectSplitInProgressTasksKey, ProjectFieldKind::Bool, nullptr,
        [](const PLProject& p) { return QVariant(p.splitInProgressTasks()); },
        [](PLProject& p, const QVariant& v) { p.setSplitInProgressTasks(v.toBool()); } },
    { PLProjectHonorConstraintsKey, ProjectFieldKind::Bool, nullptr,
        [](const PLProject& p) { return QVariant(p.honorConstraints()); },
        [](PLProject& p, const QVariant& v) { p.setHonorConstraints(v.toBool()); } },
    { PLProjectNewTaskEstimatedKey, ProjectFieldKind::Bool, nullptr,
        [](const PLProject& p) { return QVariant(p.newTasksEstimated()); },
        [](PLProject& p, const QVariant& v) { p.setNewTasksEstimated(v.toBool()); } },
    { PLProjectIndicateEstimatedKey, ProjectFieldKind::Bool, nullptr,
        [](const PLProject& p) { return QVariant(p.indicateEstimated()); },
        [](PLProject& p, const QVariant& v) { p.setIndicateEstimated(v.toBool()); } },
    { PLProjectDefaultFixedCostAccrualKey, ProjectFieldKind::Integer, nullptr,
        [](const PLProject& p) { return integerField(int64_t(p.defaultFixedCostAccrual())); },
        [](PLProject& p, const QVariant& v) {
            p.setDefaultFixedCostAccrual(projectFieldEnum(v, p.defaultFixedCostAccrual()));
        } },
    { PLProjectCriticalSlackLimitKey, ProjectFieldKind::Integer, nullptr,
        [](const PLProject& p) { return integerField(p.criticalSlackLimit()); },
        [](PLProject& p, const QVariant& v) { p.setCriticalSlackLimit(v.toLongLong()); } },
    { PLProjectDefaultStandardRateKey, ProjectFieldKind::Double, nullptr,
        [](const PLProject& p) { return QVariant(p.defaultStandardRate()); },
        [](PLProject& p, const QVariant& v) { p.setDefaultStandardRate(v.toDouble()); } },
    { PLProjectDefaultOvertimeRateKey, ProjectFieldKind::Double, nullptr,
        [](const PLProject& p) { return QVariant(p.defaultOvertimeRate()); },
        [](PLProject& p, const QVariant& v) { p.setDefaultOvertimeRate(v.toDouble()); } },
    { PLProjectStandardRateFormatKey, ProjectFieldKind::Integer, nullptr,
        [](const PLProject& p) { return integerField(p.standardRateFormat()); },
        [](PLProject& p, const QVariant& v) { p.setStandardRateFormat(int32_t(v.toLongLong())); } },
    { PLProjectOvertimeRateFormatKey, ProjectFieldKind::Integer, nullptr,
        [](const PLProject& p) { return integerField(p.overtimeRateFormat()); },
        [](PLProject& p, const QVariant& v) { p.setOvertimeRateFormat(int32_t(v.toLongLong())); } },
    { PLProjectCurrencySymbolKey, ProjectFieldKind::Text, "PLUndoActionProjectCurrencySymbol",
        [](const PLProject& p) { return QVariant(p.currencySymbol()); },
        [](PLProject& p, const QVariant& v) { p.setCurrencySymbol(v.toString()); } },
    { PLProjectMinutesPerDayKey, ProjectFieldKind::Integer, nullptr,
        [](const PLProject& p) { return integerField(p.minutesPerDay()); },
        [](PLProject& p, const QVariant& v) { p.setMinutesPerDay(v.toLongLong()); } },
    { PLProjectMinutesPerWeekKey, ProjectFieldKind::Integer, nullptr,
        [](const PLProject& p) { return integerField(p.minutesPerWeek()); },
        [](PLProject& p, const QVariant& v) { p.setMinutesPerWeek(v.toLongLong()); } },
    { PLProjectDaysPerMonthKey, ProjectFieldKind::Integer, nullptr,
        [](const PLProject& p) { return integerField(p.daysPerMonth()); },
        [](PLProject& p, const QVariant& v) { p.setDaysPerMonth(v.toLongLong()); } },
    { PLProjectFiscalYearStartMonthKey, ProjectFieldKind::Integer, nullptr,
        [](const PLProject& p) { return integerField(p.fiscalYearStartMonth()); },
        [](PLProject& p, const QVariant& v) { p.setFiscalYearStartMonth(v.toLongLong()); } },
    { PLProjectNameKey, ProjectFieldKind::Text, nullptr, [](const PLProject& p) { return QVariant(p.name()); },
        [](PLProject& p, const QVariant& v) { p.setName(v.toString()); } },
    { PLProjectTitleKey, ProjectFieldKind::Text, "PLUndoActionProjectTitle",
        [](const PLProject& p) { return QVariant(p.title()); },
        [](PLProject& p, const QVariant& v) { p.setTitle(v.toString()); } },
    { PLProjectSubjectKey, ProjectFieldKind::Text, "PLUndoActionProjectSubject",
        [](const PLProject& p) { return QVariant(p.subject()); },
        [](PLProject& p, const QVariant& v) { p.setSubject(v.toString()); } },
    { PLProjectKeywordsKey, ProjectFieldKind::Text, "PLUndoActionProjectKeywords",
        [](const PLProject& p) { return QVariant(p.keywords()); },
        [](PLProject& p, const QVariant& v) { p.setKeywords(v.toString()); } },
    { PLProjectCommentsKey, ProjectFieldKind::Text, "PLUndoActionProjectComments",
        [](const PLProject& p) { return QVariant(p.comments()); },
        [](PLProject& p, const QVariant& v) { p.setComments(v.toString()); } },
    { PLProjectCompanyKey, ProjectFieldKind::Text, "PLUndoActionProjectCompany",
        [](const PLProject& p) { return QVariant(p.company()); },
        [](PLProject& p, const QVariant& v) { p.setCompany(v.toString()); } },
    { PLProjectManagerKey, ProjectFieldKind::Text, "PLUndoActionProjectManager",
        [](const PLProject& p) { return QVariant(p.manager()); },
        [](PLProject& p, const QVariant& v) { p.setManager(v.toString()); } },
    { PLProjectAuthorKey, ProjectFieldKind::Text, "PLUndoActionProjectAuthor",
        [](const PLProject& p) { return QVariant(p.author()); },
        [](PLProject& p, const QVariant& v) { p.setAuthor(v.toString()); } },
    { PLProjectPasswordKey, ProjectFieldKind::Text, "PLUndoActionProjectPassword",
        [](const PLProject& p) { return QVariant(p.password()); },
        [](PLProject& p, const QVariant& v) { p.setPassword(v.toString()); }, true },
    { PLProjectPasswordHintKey, ProjectFieldKind::Text, "PLUndoActionProjectPassword",
        [](const PLProject& p) { return QVariant(p.passwordHint()); },
        [](PLProject& p, const QVariant& v) { p.setPasswordHint(v.toString()); }, true },
    { PLProjectScheduleFromStartKey, ProjectFieldKind::Bool, "PLUndoActionProjectScheduleFromStart",
        [](const PLProject& p) { return QVariant(p.scheduleFromStart()); },
        [](PLProject& p, const QVariant& v) { p.setScheduleFromStart(v.toBool()); } },
    { PLProjectStartDateKey, ProjectFieldKind::Date, "PLUndoActionProjectStartDate",
        [](const PLProject& p) { return integerField(p.startDate()); },
        [](PLProject& p, const QVariant& v) { p.setStartDate(v.toLongLong()); } },
    { PLProjectFinishDateKey, ProjectFieldKind::Date, "PLUndoActionProjectFinishDate",
        [](const PLProject& p) { return integerField(p.finishDate()); },
        [](PLProject& p, const QVariant& v) { p.setFinishDate(v.toLongLong()); } },
    { PLProjectCurrentDateKey, ProjectFieldKind::Date, "PLUndoActionProjectCurrentDate",
        [](const PLProject& p) { return integerField(p.currentDate()); },
        [](PLProject& p, const QVariant& v) { p.setCurrentDate(v.toLongLong()); } },
    { PLProjectStatusDateKey, ProjectFieldKind::Date, "PLUndoActionProjectStatusDate",
        [](const PLProject& p) { return integerField(p.statusDate()); },
        [](PLProject& p, const QVariant& v) { p.setStatusDate(v.toLongLong()); } },
    { PLProjectCalendarUIDKey, ProjectFieldKind::Integer, "PLUndoActionProjectCalendarIndex",
        [](const PLProject& p) { return integerField(int64_t(p.projectCalendarIndex())); },
        [](PLProject& p, const QVariant& v) { p.setProjectCalendarIndex(v.toLongLong()); } },
    { PLProjectBudgetKey, ProjectFieldKind::Double, "PLUndoActionProjectCostBudget",
        [](const PLProject& p) { return QVariant(p.costBudget()); },
        [](PLProject& p, const QVariant& v) { p.setCostBudget(v.toDouble()); } },
    { PLProjectWorkBudgetKey, ProjectFieldKind::Double, "PLUndoActionProjectWorkBudget",
        [](const PLProject& p) { return QVariant(p.workBudget()); },
        [](PLProject& p, const QVariant& v) { p.setWorkBudget(v.toDouble()); } },
    { PLProjectDatesHaveKey, ProjectFieldKind::Bool, "PLUndoActionDatesHaveTime",
        [](const PLProject& p) { return QVariant(p.datesHaveTime()); },
        [](PLProject& p, const QVariant& v) { p.setDatesHaveTime(v.toBool()); } },
};

// The hash is built on the first call and points into projectFields, which lives as long as the
// program. Because the search goes through the hash, the order of the rows would matter only if a
// key appeared twice: the later row would replace the earlier one.
const ProjectField* projectFieldForKey(const QString& key)
{
    static const QHash<QString, const ProjectField*> byKey = [] {
        QHash<QString, const ProjectField*> fields;
        for (const ProjectField& field : projectFields)
            fields.insert(field.key, &field);
        return fields;
    }();
    return byKey.value(key);
}

/// Nothing, the null object or a date that is no date.
bool isNoValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull() || PLNull::isNull(value))
        return true;
    // A QVariant holding an invalid QDateTime is itself valid, so it needs a test of its own.
    return value.metaType() == QMetaType::fromType<QDateTime>() && !value.toDateTime().isValid();
}

/// The value in the field's kind: a text none stays a null text, a date becomes its PLDateTime.
QVariant projectFieldValue(const QVariant& value, ProjectFieldKind kind)
{
    // A text that is no number becomes 0 in the integer and double cases, so "abc" is stored as 0
    // where isValidValue sets no lower limit.
    switch (kind) {
    case ProjectFieldKind::Integer:
        return QVariant(value.toLongLong());
    case ProjectFieldKind::Bool:
        return QVariant(value.toBool());
    case ProjectFieldKind::Double:
        return QVariant(value.toDouble());
    case ProjectFieldKind::Text:
        // An unset text must stay a null QString, because only that is read back as none; an empty
        // but non-null text is kept as a value of its own.
        return QVariant(isNoValue(value) ? QString() : value.toString());
    case ProjectFieldKind::Date:
        // PLNoDate stands for a cleared date, so that clearing can be compared and stored like any
        // other date.
        return QVariant(qlonglong(isNoValue(value) ? PLNoDate : dateTimeFromNSDate(value.toDateTime())));
    }
    return {};
}

bool isSameProjectFieldValue(const QVariant& converted, const QVariant& present, ProjectFieldKind kind)
{
    // Doubles are compared exactly, so the smallest difference counts as a change, and a NaN,
    // being unequal to itself, is never taken as unchanged.
    switch (kind) {
    case ProjectFieldKind::Integer:
    case ProjectFieldKind::Date:
        return converted.toLongLong() == present.toLongLong();
    case ProjectFieldKind::Bool:
        return converted.toBool() == present.toBool();
    case ProjectFieldKind::Double:
        return converted.toDouble() == present.toDouble();
    // Clearing a text that was never set counts as a change, while clearing one stored as empty
    // but not null does not, since Qt compares null and empty strings as equal.
    case ProjectFieldKind::Text:
        // A field without text differs from every value.
        return !present.toString().isNull() && converted.toString() == present.toString();
    }
    return false;
}

/// The stored value as it travels: texts as strings (none for none), dates as UTC QDateTime.
QVariant travellingProjectFieldValue(const QVariant& present, ProjectFieldKind kind)
{
    // A null text and a missing date both become an invalid QVariant, which projectFieldValue
    // turns back into a null text or PLNoDate, so the undo step can hand the previous value to the
    // setter again.
    if (kind == ProjectFieldKind::Text)
        return present.toString().isNull() ? QVariant() : present;
    if (kind == ProjectFieldKind::Date) {
        const PLDateTime date = present.toLongLong();
        return isNoDate(date) ? QVariant() : QVariant(nsDateFromDateTime(date));
    }
    return present;
}

bool refuseProjectValue(QString* errorDescription, const QString& key, const QString& argument = QString())
{
    if (errorDescription) {
        const QString text = PLLocalizedString(QStringLiteral("PLErrorStrings"), key);
        *errorDescription = argument.isEmpty() ? text : text.arg(argument);
    }
    return false;
}

} // namespace

// A refusal carries a message only where a number is out of range; a missing value is refused
// without one. A key without a rule, even an unknown one, passes with any value that is not none,
// and an unknown key is turned away later by setValueRestoring.
bool PLProject::isValidValue(const QVariant& value, const QString& forKey, QString* errorDescription) const
{
    // These keys accept being cleared, and they accept any other value too, as the return comes
    // before the remaining checks. Undo goes through here as well, so a previous value of none can
    // be put back only for a key in this set.
    static const QSet<QString> optional { PLProjectNameKey, PLProjectTitleKey, PLProjectSubjectKey,
        PLProjectKeywordsKey, PLProjectCommentsKey, PLProjectCompanyKey, PLProjectManagerKey, PLProjectAuthorKey,
        PLProjectStatusDateKey, PLProjectPasswordKey, PLProjectPasswordHintKey };
    if (optional.contains(forKey))
        return true;
    if (isNoValue(value))
        return false;
    // Durations, work and rates divide by the conversion factors; the fiscal year needs a month.
    if (forKey == PLProjectMinutesPerDayKey || forKey == PLProjectMinutesPerWeekKey
        || forKey == PLProjectDaysPerMonthKey) {
        // These are divisors, so 0 must not get through; a text that is no number also reads as 0
        // and is refused.
        if (value.toLongLong() <= 0)
            return refuseProjectValue(errorDescription, QStringLiteral("ValueGreaterThanZero"));
    } else if (forKey == PLProjectFiscalYearStartMonthKey) {
        // Months run from 1 to 12: 0 is refused as not above zero, 13 with 12 as the named limit.
        if (value.toLongLong() < 1)
            return refuseProjectValue(errorDescription, QStringLiteral("ValueGreaterThanZero"));
        if (value.toLongLong() > 12)
            return refuseProjectValue(
                errorDescription, QStringLiteral("ValueSmallerThanOrEqualValue"), QStringLiteral("12"));
    }
    return true;
}

QVariant PLProject::valueForKey(const QString& key) const
{
    const ProjectField* field = projectFieldForKey(key);
    // A hidden field answers exactly like an unknown key, so a caller cannot tell the two apart.
    if (!field || field->hidden)
        return {};
    return travellingProjectFieldValue(field->present(*this), field->kind);
}

bool PLProject::setValue(const QVariant& value, const QString& forKey, bool notify, bool registerUndo)
{
    return setValueRestoring(value, forKey, notify, registerUndo, nullptr);
}

// False covers three cases: a refused value, an unknown key and a value equal to the stored one.
// It is therefore not always an error, and in each case nothing is written, registered, posted or
// recalculated.
bool PLProject::setValueRestoring(const QVariant& value, const QString& forKey, bool notify, bool registerUndo,
    const PLScheduledFinishes* restoredFinishes)
{
    if (!isValidValue(value, forKey, nullptr))
        return false;
    const ProjectField* field = projectFieldForKey(forKey);
    if (!field)
        return false;
    const QVariant present = field->present(*this);
    const QVariant converted = projectFieldValue(value, field->kind);
    if (isSameProjectFieldValue(converted, present, field->kind))
        return false;
    // The undo step keeps what is stored, also where the reader answers none (the password and its hint).
    const QVariant previous = travellingProjectFieldValue(present, field->kind);

    // The change of the project calendar moves the scheduled finishes of manual tasks, which the change back
    // does not give again: its undo step keeps them.
    const bool calendarChange = field->key == PLProjectCalendarUIDKey;
    // Collected before the calendar changes, because afterwards the old finishes are gone; without
    // undo the work is spared.
    const PLScheduledFinishes finishes
        = registerUndo && calendarChange ? manualTasksScheduledFinishes() : PLScheduledFinishes();
    // setProjectCalendar is called in place of the row's write function, because it also takes the
    // finishes to restore.
    if (calendarChange) {
        if (const auto calendar = calendarAtIndex(converted.toLongLong()))
            setProjectCalendar(calendar, restoredFinishes);
    } else {
        field->write(*this, converted);
    }
    // Comes after the write, so the project handed to the step already has the new title.
    if (field->key == PLProjectTitleKey)
        updateKeychainItemAfterTitleChange();

    if (registerUndo) {
        // The undo step may run long after this call has ended, so it holds copies of the key, the
        // old value and the finishes rather than references to locals.
        const QString key = field->key;
        registerInverse(
            [previous, key, finishes](PLProject& project) {
                // With registerUndo on, the step registers its own inverse, which gives redo:
                // after a change from 480 to 420 minutes per day it writes 480 and registers a
                // step that writes 420. The pointer refers to the step's own copy of the finishes
                // and is null when there are none.
                project.setValueRestoring(previous, key, true, true, finishes.isEmpty() ? nullptr : &finishes);
            },
            field->actionKey ? QString::fromLatin1(field->actionKey) : QStringLiteral("PLUndoActionProjectValue"));
    }
    // The notification does not say which key changed, so observers have to read again what they
    // show.
    if (notify)
        postNotification(PLProjectInfoDidChange);
    // Of all the keys, only the status date recalculates here, with or without notify, and after
    // the notification has been posted.
    if (field->key == PLProjectStatusDateKey)
        recalcProject();
    return true;
}

namespace {

// A function-local static is constructed on the first call, so the step can be set even while
// other globals are still being initialized. One step serves all projects of the process.
std::function<void(const PLProject&)>& titleKeychainStep()
{
    static std::function<void(const PLProject&)> step;
    return step;
}

} // namespace

// Replaces the step set before; an empty function switches it off.
void PLProject::setTitleKeychainStep(std::function<void(const PLProject& project)> step)
{
    titleKeychainStep() = std::move(step);
}

void PLProject::updateKeychainItemAfterTitleChange()
{
    // Tested first because calling an empty std::function throws std::bad_function_call.
    if (const auto& step = titleKeychainStep())
        step(*this);
}
