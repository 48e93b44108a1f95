/*
 * Keeps the stored values of a project in protected fields and gives outside code inline access to
 * them. Values with a setter here can be changed by any holder of the project, while those with
 * only a getter are left to the derived class, which writes the field directly. No setter checks
 * its argument, recalculates or notifies, so a caller that needs new dates, rows or graphs
 * afterwards has to ask the project for them. The UID calls are the exception to plain storage:
 * taking a number also advances its counter. A fresh object has no dates, counters at zero and the
 * default options given beside the fields.
 */
#pragma once

#include "foundation/PLDateTime.h"
#include "foundation/PLDurationFormat.h"
#include "foundation/PLLocaleDictionary.h"
#include "model/entries/PLModelTypes.h"
#include "platform/PLDateFormatter.h"
#include "platform/PLNumberFormatter.h"

#include <QString>

#include <cstdint>

/// The values of a project with their plain accessors: the document information, the dates, the options,
/// the locale's formatters and the UID counters. PLProject inherits them; the setters that do more than
/// store (the title, the project dates, the start of new tasks, the new task mode, the critical slack limit,
/// the dates-have-time switch) and every operation on these values stay with the project.
class PLProjectSettings
{
public:
    // UID counters

    uint64_t newTaskUID() { return m_lastTaskUID++; }
    // The post-increment returns the stored value and then advances it: with the counter at 7 the
    // call returns 7 and leaves 8. Each call uses up a number, even if the caller drops the
    // result.
    uint64_t newResourceUID() { return m_lastResourceUID++; }
    // Assignments count on their own, so an assignment and a resource can carry the same number; a
    // UID identifies an entry only together with its kind.
    uint64_t newAssignmentUID() { return m_lastAssignmentUID++; }
    // Despite the name this is the next UID to be handed out, not the last one given. Reading it
    // does not reserve it: a newTaskUID() call that follows returns the same number.
    uint64_t lastTaskUID() const { return m_lastTaskUID; }
    // Stores the number without comparing it with the present one. To continue after existing
    // tasks, pass one more than their highest UID: with 41 in use, 42 makes newTaskUID() return
    // 42, whereas 41 would be given out a second time.
    void setLastTaskUID(uint64_t uid) { m_lastTaskUID = uid; }
    uint64_t lastResourceUID() const { return m_lastResourceUID; }
    void setLastResourceUID(uint64_t uid) { m_lastResourceUID = uid; }
    uint64_t lastAssignmentUID() const { return m_lastAssignmentUID; }
    void setLastAssignmentUID(uint64_t uid) { m_lastAssignmentUID = uid; }
    // Unlike the other three kinds, calendars have no call in this class that takes a number and
    // advances the counter. Code that uses this value for a new calendar must also store the next
    // one, or the following calendar gets the same UID.
    uint64_t lastCalendarUID() const { return m_lastCalendarUID; }
    void setLastCalendarUID(uint64_t uid) { m_lastCalendarUID = uid; }

    // Information

    const QString& guid() const { return m_guid; }
    void setGuid(const QString& guid) { m_guid = guid; }
    // The text getters return a reference to the field, not a copy. A reference held across
    // setName() shows the new text, so copy the string first where the old one is still needed,
    // for example for undo.
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    const QString& title() const { return m_title; }
    const QString& subject() const { return m_subject; }
    void setSubject(const QString& subject) { m_subject = subject; }
    const QString& keywords() const { return m_keywords; }
    void setKeywords(const QString& keywords) { m_keywords = keywords; }
    const QString& comments() const { return m_comments; }
    void setComments(const QString& comments) { m_comments = comments; }
    const QString& company() const { return m_company; }
    void setCompany(const QString& company) { m_company = company; }
    const QString& manager() const { return m_manager; }
    void setManager(const QString& manager) { m_manager = manager; }
    const QString& author() const { return m_author; }
    void setAuthor(const QString& author) { m_author = author; }
    // Holds PLNoDate until a date is set, as do the other dates of this class; test with
    // isNoDate() before calculating with it.
    PLDateTime creationDate() const { return m_creationDate; }
    void setCreationDate(PLDateTime date) { m_creationDate = date; }
    PLDateTime lastSave() const { return m_lastSaved; }
    void setLastSave(PLDateTime date) { m_lastSaved = date; }
    int64_t revision() const { return m_revison; }
    void setRevision(int64_t revision) { m_revison = revision; }
    const QString& password() const { return m_password; }
    void setPassword(const QString& password) { m_password = password; }
    const QString& passwordHint() const { return m_passwordHint; }
    void setPasswordHint(const QString& hint) { m_passwordHint = hint; }
    bool rememberPasswordInKeyChain() const { return m_rememberPasswordInKeyChain; }
    // Records the choice only. The setter neither writes nor removes a key chain entry, and it
    // leaves the password field as it is.
    void setRememberPasswordInKeyChain(bool remember) { m_rememberPasswordInKeyChain = remember; }

    // Dates

    bool scheduleFromStart() const { return m_scheduleFromStart; }
    PLDateTime startDate() const { return m_startDate; }
    PLDateTime finishDate() const { return m_finishDate; }
    bool finishChanged() const { return m_finishChanged; }
    PLDateTime statusDate() const { return m_statusDate; }
    PLDateTime currentDate() const { return m_currentDate; }
    // Kept in a field apart from startDate(), so changing one does not move the other; the derived
    // class has to bring them in line.
    PLDateTime effectivStartDate() const { return m_effectiveStartDate; }
    PLDateTime effectivFinishDate() const { return m_effectiveFinishDate; }
    /// The start a new task gets (see calculateDefaultTaskStartDate).
    PLDateTime defaultTaskStartDate() const { return m_defaultTaskStartDate; }
    int64_t defaultTaskStartTime() const { return m_defaultTaskStartTime; }
    // Counted in minutes. The start and finish times are stored independently, and nothing here
    // keeps the start before the finish.
    void setDefaultTaskStartTime(int64_t minute) { m_defaultTaskStartTime = minute; }
    int64_t defaultTaskFinishTime() const { return m_defaultTaskFinishTime; }
    void setDefaultTaskFinishTime(int64_t minute) { m_defaultTaskFinishTime = minute; }
    int64_t defaultTime() const { return m_defaultTime; }
    void setDefaultTime(int64_t time) { m_defaultTime = time; }

    // Options

    PLFirstWeekRule firstWeekStart() const { return m_firstWeekStart; }
    void setFirstWeekStart(PLFirstWeekRule rule) { m_firstWeekStart = rule; }
    // Changes this field only. The locale dictionary holds week settings of its own, which stay as
    // they were until the dictionary itself is replaced.
    void setWeekStartDay(int32_t day) { m_weekStartDay = day; }
    // The summary graphs use this month only when the view configuration asks for fiscal years;
    // otherwise they calculate with 1. With 4 stored and no such request, their periods still
    // start as for month 1.
    int64_t fiscalYearStartMonth() const { return m_fiscalYearStartMonth; }
    void setFiscalYearStartMonth(int64_t month) { m_fiscalYearStartMonth = month; }
    bool fiscalYearStart() const { return m_fiscalYearStart; }
    // Switch and month are separate values: turning the switch off keeps the month, so turning it
    // on again brings back the earlier choice.
    void setFiscalYearStart(bool fiscalYearStart) { m_fiscalYearStart = fiscalYearStart; }
    int64_t minutesPerDay() const { return m_minutesPerDay; }
    // This is the working time that counts as one day, not the length of a calendar day, for which
    // the summary graphs use PLMinutesPerDay. The week is not rescaled with it: going from 480 to
    // 400 leaves 2400 minutes per week, which are then 6 days instead of 5.
    void setMinutesPerDay(int64_t minutes) { m_minutesPerDay = minutes; }
    int64_t minutesPerWeek() const { return m_minutesPerWeek; }
    void setMinutesPerWeek(int64_t minutes) { m_minutesPerWeek = minutes; }
    int64_t daysPerMonth() const { return m_daysPerMonth; }
    void setDaysPerMonth(int64_t days) { m_daysPerMonth = days; }
    /// The duration-format code of new durations.
    PLDurationFormat durationFormat() const { return m_durationFormat; }
    void setDurationFormat(PLDurationFormat format) { m_durationFormat = format; }
    int32_t workFormat() const { return m_workFormat; }
    // A plain integer, where durationFormat() has a type of its own, so the compiler accepts any
    // number here, including a code meant for another setting.
    void setWorkFormat(int32_t format) { m_workFormat = format; }
    /// 0: new tasks start at the project start; otherwise at the current date.
    int32_t newTasksStartDate() const { return m_newTaskStartDate; }
    PLTaskType newTaskType() const { return m_defaultTaskType; }
    // The accessors say "new" where the field says "default", but it is one value. Setting it does
    // not touch tasks that already exist.
    void setNewTaskType(PLTaskType type) { m_defaultTaskType = type; }
    PLTaskMode newTaskMode() const { return m_defaultTaskMode; }
    bool newTaskEffortDriven() const { return m_newTasksEffortDriven; }
    void setNewTaskEffortDriven(bool effortDriven) { m_newTasksEffortDriven = effortDriven; }
    bool splitInProgressTasks() const { return m_splitsInProgressTasks; }
    void setSplitInProgressTasks(bool split) { m_splitsInProgressTasks = split; }
    bool honorConstraints() const { return m_honorConstraints; }
    void setHonorConstraints(bool honor) { m_honorConstraints = honor; }
    bool indicateEstimated() const { return m_indicateEstimated; }
    void setIndicateEstimated(bool indicate) { m_indicateEstimated = indicate; }
    bool newTasksEstimated() const { return m_newTasksEstimated; }
    void setNewTasksEstimated(bool estimated) { m_newTasksEstimated = estimated; }
    bool showSchedulingMessages() const { return m_showSchedulingMessages; }
    void setShowSchedulingMessages(bool show) { m_showSchedulingMessages = show; }
    bool autocalc() const { return m_autocalc; }
    // Only stores the switch: turning it on does not start a calculation for changes made while it
    // was off.
    void setAutocalc(bool autocalc) { m_autocalc = autocalc; }
    bool taskUpdatesResource() const { return m_taskUpdatesResource; }
    void setTaskUpdatesResource(bool update) { m_taskUpdatesResource = update; }
    bool moveCompletedEndsBack() const { return m_moveCompletedEndsBack; }
    // The four move options are independent flags; setting one neither sets nor clears another, so
    // every combination can be stored.
    void setMoveCompletedEndsBack(bool move) { m_moveCompletedEndsBack = move; }
    bool moveRemainingStartsBack() const { return m_moveRemainingStartsBack; }
    void setMoveRemainingStartsBack(bool move) { m_moveRemainingStartsBack = move; }
    bool moveRemainingStartsForward() const { return m_moveRemainingStartsForward; }
    void setMoveRemainingStartsForward(bool move) { m_moveRemainingStartsForward = move; }
    bool moveCompletedEndsForward() const { return m_moveCompletedEndsForward; }
    void setMoveCompletedEndsForward(bool move) { m_moveCompletedEndsForward = move; }
    bool spreadPercentComplete() const { return m_spreadPercentComplete; }
    void setSpreadPercentComplete(bool spread) { m_spreadPercentComplete = spread; }
    bool editableActualCosts() const { return m_editableActualCosts; }
    void setEditableActualCosts(bool editable) { m_editableActualCosts = editable; }
    bool spreadActualCost() const { return m_spreadActualCost; }
    void setSpreadActualCost(bool spread) { m_spreadActualCost = spread; }
    bool multipleCriticalPaths() const { return m_multipleCriticalPaths; }
    void setMultipleCriticalPaths(bool multiple) { m_multipleCriticalPaths = multiple; }
    bool updateDatesOfManualTasks() const { return m_updateDatesOfManualTasks; }
    void setUpdateDatesOfManualTasks(bool update) { m_updateDatesOfManualTasks = update; }
    bool keepDatesWhenSwitchingToAutoScheduled() const { return m_keepDatesWhenSwitchingToAutoScheduled; }
    void setKeepDatesWhenSwitchingToAutoScheduled(bool keep) { m_keepDatesWhenSwitchingToAutoScheduled = keep; }
    bool autoAddNewResourcesAndTasks() const { return m_autoAddNewResourcesAndTasks; }
    void setAutoAddNewResourcesAndTasks(bool add) { m_autoAddNewResourcesAndTasks = add; }
    bool autolink() const { return m_autolink; }
    void setAutolink(bool autolink) { m_autolink = autolink; }
    PLCostAccrual defaultFixedCostAccrual() const { return m_defaultFixedCostAccrual; }
    void setDefaultFixedCostAccrual(PLCostAccrual accrual) { m_defaultFixedCostAccrual = accrual; }
    /// Days of total slack up to which a task is critical.
    int64_t criticalSlackLimit() const { return m_criticalSlackLimit; }
    double defaultStandardRate() const { return m_defaultStandardRate; }
    void setDefaultStandardRate(double rate) { m_defaultStandardRate = rate; }
    double defaultOvertimeRate() const { return m_defaultOvertimeRate; }
    void setDefaultOvertimeRate(double rate) { m_defaultOvertimeRate = rate; }
    int32_t standardRateFormat() const { return m_standardRateFormat; }
    // Changes the code alone and leaves the rate as it is. Where a new format means another unit,
    // the caller has to convert the number and store it with setDefaultStandardRate().
    void setStandardRateFormat(int32_t format) { m_standardRateFormat = format; }
    int32_t overtimeRateFormat() const { return m_overtimeRateFormat; }
    void setOvertimeRateFormat(int32_t format) { m_overtimeRateFormat = format; }

    // Locale

    const QString& currencySymbol() const { return m_currencySymbol; }
    bool datesHaveTime() const { return m_datesHaveTime; }
    /// Dates in the full date style with the short time, read leniently.
    const PLDateFormatter& sharedLongLongDateFormatter() const { return m_sharedLongLongDateFormatter; }
    /// Dates in the medium date style with the short time, read leniently.
    const PLDateFormatter& sharedLongDateFormatter() const { return m_sharedLongDateFormatter; }
    /// Dates in the short date style without time, read leniently.
    const PLDateFormatter& sharedShortDateFormatter() const { return m_sharedShortDateFormatter; }
    /// Times of day in the short time style, read leniently.
    const PLDateFormatter& sharedTimeFormatter() const { return m_sharedTimeFormatter; }
    /// Whole numbers with grouping.
    const PLNumberFormatter& sharedIntegerNumberFormatter() const { return m_sharedIntegerNumberFormatter; }
    /// Decimal numbers: grouping, at most two fraction digits.
    const PLNumberFormatter& sharedDezimalNumberFormatter() const { return m_sharedDezimalNumberFormatter; }
    /// Percentages in the locale's form: 0.45 is 45 %.
    const PLNumberFormatter& sharedPercentNumberFormatter() const { return m_sharedPercentNumberFormatter; }
    /// Lengths in centimetres, or inches where the locale does not measure in the metric system.
    const PLNumberFormatter& sharedMetricNumberFormatter() const { return m_sharedMetricNumberFormatter; }
    /// Currency amounts with the project's currency symbol and two fraction digits.
    const PLNumberFormatter& sharedCurrencyFormatter() const { return m_sharedCurrencyFormatter; }
    /// The project's own copy of the locale dictionary with its week settings and currency symbol.
    const PLLocaleDictionary& localeDictionary() const { return m_localeDictionary; }
    /// Another locale's facts (after the system locale changed); the views rebuild their labels when
    /// they are given the project again.
    void setLocaleDictionary(const PLLocaleDictionary& dictionary) { m_localeDictionary = dictionary; }

protected:
    // Constructors, assignment and destructor are protected, so the class can exist only as the
    // base of another and its values cannot be sliced off into an object of their own.
    PLProjectSettings() = default;
    // Copies every field, the GUID and the UID counters included. Two projects made this way
    // continue from the same numbers, so a copy meant as a separate document needs its own GUID.
    // Declaring the copy also suppresses the implicit move, so moving this part copies it.
    PLProjectSettings(const PLProjectSettings&) = default;
    // Assignment replaces the UID counters as well. If the target stands at 50 and the source at
    // 10, the next task UID is 10 again, so a derived class that keeps its tasks must keep its own
    // counters.
    PLProjectSettings& operator=(const PLProjectSettings&) = default;
    // Not virtual, which is sound only because it is protected: outside code cannot delete a
    // project through a pointer to this base. Making it public would allow that, with undefined
    // behaviour.
    ~PLProjectSettings() = default;

    // Document information
    QString m_guid;
    QString m_name;
    QString m_title;
    QString m_subject;
    QString m_keywords;
    QString m_comments;
    QString m_company;
    QString m_manager;
    QString m_author;
    PLDateTime m_creationDate = PLNoDate;
    PLDateTime m_lastSaved = PLNoDate;
    int64_t m_revison = 0;
    QString m_password;
    QString m_passwordHint;
    bool m_rememberPasswordInKeyChain = false;

    // Dates
    PLDateTime m_startDate = PLNoDate;
    PLDateTime m_finishDate = PLNoDate;
    PLDateTime m_effectiveStartDate = PLNoDate;
    PLDateTime m_effectiveFinishDate = PLNoDate;
    PLDateTime m_statusDate = PLNoDate;
    PLDateTime m_currentDate = PLNoDate;
    PLDateTime m_defaultTaskStartDate = PLNoDate;
    int64_t m_defaultTaskStartTime = 0;
    // 1440 is 24 times 60, the end of the day, so together with the start time of 0 the defaults
    // span the whole day.
    int64_t m_defaultTaskFinishTime = 1440;
    int64_t m_defaultTime = 0;
    bool m_scheduleFromStart = true;
    bool m_finishChanged = false;

    // Options
    int32_t m_weekStartDay = 0;
    PLFirstWeekRule m_firstWeekStart = PLFirstWeekRule::ContainsJanuaryFirst;
    int64_t m_fiscalYearStartMonth = 1;
    bool m_fiscalYearStart = false;
    int64_t m_minutesPerDay = 480;
    int64_t m_minutesPerWeek = 2400;
    // The three defaults fit together: 5 days of 480 minutes make the 2400 of a week, and 20 days
    // make 9600 minutes, or four such weeks. Change them together to keep that relation.
    int64_t m_daysPerMonth = 20;
    PLDurationFormat m_durationFormat = PLDurationFormat::Days;
    int32_t m_workFormat = 2;
    int32_t m_newTaskStartDate = 0;
    PLTaskType m_defaultTaskType = PLTaskType::FixedUnits;
    PLTaskMode m_defaultTaskMode = PLTaskMode::Manual;
    bool m_newTasksEffortDriven = true;
    bool m_splitsInProgressTasks = true;
    bool m_honorConstraints = true;
    bool m_indicateEstimated = true;
    bool m_newTasksEstimated = true;
    bool m_showSchedulingMessages = true;
    bool m_autocalc = true;
    bool m_taskUpdatesResource = true;
    bool m_moveCompletedEndsBack = false;
    bool m_moveRemainingStartsBack = false;
    bool m_moveRemainingStartsForward = false;
    bool m_moveCompletedEndsForward = false;
    bool m_spreadPercentComplete = false;
    bool m_editableActualCosts = false;
    bool m_spreadActualCost = false;
    bool m_multipleCriticalPaths = false;
    bool m_updateDatesOfManualTasks = true;
    bool m_keepDatesWhenSwitchingToAutoScheduled = false;
    bool m_autoAddNewResourcesAndTasks = true;
    bool m_autolink = true;
    PLCostAccrual m_defaultFixedCostAccrual = PLCostAccrual::Prorated;
    int64_t m_criticalSlackLimit = 0;
    double m_defaultStandardRate = 0;
    double m_defaultOvertimeRate = 0;
    int32_t m_standardRateFormat = 2;
    int32_t m_overtimeRateFormat = 2;

    // Locale
    QString m_currencySymbol;
    bool m_datesHaveTime = false;
    // setLocaleDictionary() replaces this copy alone. The currency symbol and the formatters
    // beside it keep their state, so they have to be brought up to date separately.
    PLLocaleDictionary m_localeDictionary;
    // The four date and time formatters start from the same default constructor although their
    // getters promise different styles. The derived class has to set them up before they are used.
    PLDateFormatter m_sharedLongLongDateFormatter;
    PLDateFormatter m_sharedLongDateFormatter;
    PLDateFormatter m_sharedShortDateFormatter;
    PLDateFormatter m_sharedTimeFormatter;
    PLNumberFormatter m_sharedIntegerNumberFormatter = PLNumberFormatter::integerFormatter();
    PLNumberFormatter m_sharedDezimalNumberFormatter = PLNumberFormatter::decimalFormatter();
    PLNumberFormatter m_sharedPercentNumberFormatter = PLNumberFormatter::percentFormatter();
    // Starts without a unit chosen here, because centimetres or inches depend on the locale; the
    // three formatters above come ready from their factory functions.
    PLNumberFormatter m_sharedMetricNumberFormatter;
    // Only the currency style is fixed at this point. The project's symbol lives in its own field
    // and must be handed to the formatter whenever it changes.
    PLNumberFormatter m_sharedCurrencyFormatter { PLNumberFormatter::Style::Currency };

    // UID counters: the next UID of each kind
    uint64_t m_lastCalendarUID = 0;
    // Starting from 0, the first task gets UID 0, and after three calls of newTaskUID() the field
    // holds 3.
    uint64_t m_lastTaskUID = 0;
    uint64_t m_lastResourceUID = 0;
    uint64_t m_lastAssignmentUID = 0;
};
