/*
 * Checks that a project's figures agree with each other and reports every contradiction it finds
 * as a breach with the rule, the entry concerned, the expected value and the found one. For a
 * single state, planBreaches hands each task that is not blank to one Checker, which looks at the
 * task's assignments, then its recurrence, then either its summary totals or its own sums, and
 * gathers all breaches in one list. For a change, the caller takes planFigures before it and
 * passes them with the changed project to changeBreaches, which pairs the entries by guid. Where a
 * rule does not hold by design, both ways ask excused(), which reads the table of
 * integrityExceptions.
 */
#include "PlanIntegrity.h"

#include "foundation/PLCalendar.h"
#include "foundation/PLDateTime.h"
#include "model/assignments/PLAssignment.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// The rules' names.
const QString kPercentWorkComplete = QStringLiteral("task % work complete follows its actual work");
// These texts are more than labels: the patterns in integrityExceptions are matched against them,
// so a reworded rule needs its pattern reworded too, or its exceptions no longer excuse it.
const QString kDoneWithWorkLeft = QStringLiteral("task with work left is not 100 %");
const QString kTaskWork = QStringLiteral("task work sums its assignments");
const QString kTaskActualWork = QStringLiteral("task actual work sums its assignments");
const QString kAssignmentDays = QStringLiteral("assignment days sum to its work");
const QString kAssignmentActualDays = QStringLiteral("assignment days sum to its actual work");
const QString kTaskDays = QStringLiteral("task days sum to its work");
const QString kActualWithinWork = QStringLiteral("actual work within work");
const QString kStartBeforeFinish = QStringLiteral("start before finish");
const QString kWithinTask = QStringLiteral("assignment within its task");
const QString kSummarySpan = QStringLiteral("summary spans its children");
const QString kSummaryWork = QStringLiteral("summary sums its children's work");
const QString kRecurringOccurrences = QStringLiteral("recurring task holds its occurrences alone");
// This rule and the two after it compare two states of a plan, so changeBreaches tests them and
// Checker does not.
const QString kContourKeepsWork = QStringLiteral("contour change keeps the work");
const QString kCalendarKeepsActuals = QStringLiteral("resource calendar change keeps actual work");
const QString kDeletionKeepsOthers = QStringLiteral("resource deletion keeps the other assignments");

/// Work minutes are kept whole: a sum of n parts may be off by a minute each, and a sum of days by rounding.
bool sameWork(double expected, double found, qsizetype parts = 1)
{
    // For 480 expected minutes and one part the tolerance is 0.5 + 1 + 0.00048, so 481.5 passes
    // and 482 does not; with four parts 484.5 still passes. A count of 0 is taken as 1. The last
    // term grows with the work, for rounding in large sums.
    return std::abs(expected - found) <= 0.5 + double(std::max<qsizetype>(parts, 1)) + 1e-6 * std::abs(expected);
}

QString minutes(double work)
{
    return QString::number(work, 'f', 2) + QStringLiteral(" min");
}

QString dateText(PLDateTime date)
{
    // The date is written as its plain number, so two dates that differ by little still read
    // differently in a breach.
    return isNoDate(date) ? QStringLiteral("none") : QString::number(date);
}

QString taskEntry(const PLTask& task)
{
    return QStringLiteral("task \"%1\"").arg(task.name());
}

QString assignmentEntry(const PLAssignment& assignment)
{
    // An assignment may lack its resource or its task; its name is then left empty instead of
    // being read through a null pointer.
    return QStringLiteral("assignment \"%1\" on \"%2\"")
        .arg(assignment.resource() ? assignment.resource()->name() : QString(),
            assignment.task() ? assignment.task()->name() : QString());
}

/// Whether the named exception excuses the rule where it applies; the name must be in the table.
bool excused(const QString& rule, const char* exception, bool applies)
{
    // The name is looked up only once the exception applies, so a misspelled name at a call goes
    // unnoticed until a plan meets that condition.
    if (!applies)
        return false;
    // The first entry with the name decides: if its pattern does not match the rule, the answer is
    // false and the rule is enforced although the condition applies.
    for (const IntegrityException& entry : integrityExceptions()) {
        if (qstrcmp(entry.name, exception) == 0)
            return QRegularExpression(QLatin1String(entry.rules)).match(rule).hasMatch();
    }
    // qFatal ends the program, which is why no value is returned after it.
    qFatal("no integrity exception named %s", exception);
}

// Tells the assignments whose work counts towards their task from those of other resource types,
// which the task sums and the check of finished tasks leave out.
bool isWork(const PLAssignment& assignment)
{
    return assignment.resourceType() == PLResourceType::Work;
}

struct DaySums
{
    double work = 0;
    double actualWork = 0;
};

DaySums daySums(const PLTimephasedData* data)
{
    DaySums sums;
    // Missing day data counts as zero work: an assignment without work passes then, while one with
    // 480 minutes is reported as 480 expected and 0 found.
    if (!data)
        return sums;
    for (const PLUsageDetailValue& day : data->usageDetailValues()) {
        sums.work += day.work;
        sums.actualWork += day.actualWork;
    }
    return sums;
}

class Checker
{
public:
    QList<PlanBreach> breaches;

    // `parts` is the number of rounded values that went into the expected sum; it widens the
    // tolerance of sameWork and does not change the values reported.
    void expectWork(const QString& rule, const QString& entry, double expected, double found, qsizetype parts = 1)
    {
        if (!sameWork(expected, found, parts))
            breaches.append({ rule, entry, minutes(expected), minutes(found) });
    }

    void checkAssignment(const PLTask& task, const PLAssignment& assignment)
    {
        const QString entry = assignmentEntry(assignment);
        // Only cost resources are let off the day sums below; assignments of the other types must
        // match their days, whether or not their work counts for the task.
        const bool cost = assignment.resourceType() == PLResourceType::Cost;
        const DaySums days = daySums(assignment.timephasedData());
        if (!excused(kAssignmentDays, "cost resource", cost))
            expectWork(kAssignmentDays, entry, assignment.work(), days.work);
        if (!excused(kAssignmentActualDays, "cost resource", cost))
            expectWork(kAssignmentActualDays, entry, assignment.actualWork(), days.actualWork);
        // Half a minute of slack keeps rounding from being reported: 480.4 done of 480 passes, 481
        // does not.
        if (assignment.actualWork() > assignment.work() + 0.5)
            breaches.append({ kActualWithinWork, entry, QStringLiteral("at most ") + minutes(assignment.work()),
                minutes(assignment.actualWork()) });
        if (!isNoDate(assignment.start()) && !isNoDate(assignment.finish()) && assignment.start() > assignment.finish())
            breaches.append({ kStartBeforeFinish, entry,
                QStringLiteral("finish at or after ") + dateText(assignment.start()), dateText(assignment.finish()) });
        const bool manual = task.taskMode() == PLTaskMode::Manual;
        const bool hammock = task.taskMode() == PLTaskMode::Hammock;
        // Summaries are left out here, as their dates are checked against their children in
        // checkSummary. The task needs both dates, since an open end gives no span to lie within.
        // Unlike work, dates have no tolerance.
        if (!task.summary() && !excused(kWithinTask, "manually scheduled task", manual)
            && !excused(kWithinTask, "hammock task", hammock) && !isNoDate(task.start()) && !isNoDate(task.finish())
            && (assignment.start() < task.start() || assignment.finish() > task.finish()))
            breaches.append({ kWithinTask, entry,
                QStringLiteral("within %1 to %2").arg(dateText(task.start()), dateText(task.finish())),
                QStringLiteral("%1 to %2").arg(dateText(assignment.start()), dateText(assignment.finish())) });
    }

    void checkTask(const PLTask& task)
    {
        const QString entry = taskEntry(task);
        const auto& assignments = task.assignments();
        for (const auto& assignment : assignments)
            checkAssignment(task, *assignment);

        // The test for work above 0 also guards the division below.
        if (task.work() > 0 && !excused(kPercentWorkComplete, "milestone", task.duration() == 0)) {
            // With 160 of 480 minutes done the quotient 33.33 rounds to 33, and a stored 32, 33 or
            // 34 passes. The clamp keeps more actual work than work at 100, so that such a task is
            // reported by the rule on actual work within work and not for its percentage as well.
            const int64_t expected = int64_t(std::clamp(std::round(task.actualWork() / task.work() * 100), 0.0, 100.0));
            if (std::abs(expected - task.percentWorkComplete()) > 1)
                breaches.append({ kPercentWorkComplete, entry, QString::number(expected) + QStringLiteral(" %"),
                    QString::number(task.percentWorkComplete()) + QStringLiteral(" %") });
        }
        if (task.percentComplete() >= 100) {
            for (const auto& assignment : assignments) {
                // With 120 minutes left, all of them overtime, the difference is 0 and the
                // exception applies; with only 60 of them overtime, 60 minutes of regular work
                // remain and the assignment is reported.
                const bool overtimeAlone = assignment->remainingWork() - assignment->remainingOvertimeWork() <= 0.5;
                if (isWork(*assignment) && assignment->remainingWork() > 0.5
                    && !excused(kDoneWithWorkLeft, "overtime left alone", overtimeAlone))
                    breaches.append({ kDoneWithWorkLeft, entry, QStringLiteral("below 100 %"),
                        QStringLiteral("100 % with %1 left on %2")
                            .arg(minutes(assignment->remainingWork()), assignmentEntry(*assignment)) });
            }
        }
        if (task.actualWork() > task.work() + 0.5)
            breaches.append({ kActualWithinWork, entry, QStringLiteral("at most ") + minutes(task.work()),
                minutes(task.actualWork()) });
        if (!isNoDate(task.start()) && !isNoDate(task.finish()) && task.start() > task.finish())
            breaches.append({ kStartBeforeFinish, entry, QStringLiteral("finish at or after ") + dateText(task.start()),
                dateText(task.finish()) });

        // Summed before the branch for summaries, because a summary may have assignments of its
        // own, whose work checkSummary adds to that of its children.
        double work = 0;
        double actualWork = 0;
        qsizetype workAssignments = 0;
        for (const auto& assignment : assignments) {
            if (!isWork(*assignment))
                continue;
            work += assignment->work();
            actualWork += assignment->actualWork();
            ++workAssignments;
        }
        // Must come before the return for summaries: a recurring task is itself a summary, while
        // its occurrences are not, and both sides of the rule are tested there.
        checkRecurrence(task);
        if (task.summary()) {
            checkSummary(task, work, workAssignments);
            return;
        }
        const bool hammock = task.taskMode() == PLTaskMode::Hammock;
        // One question covers both sums, as the hammock entry's pattern matches the rule for work
        // and the one for actual work. Without work assignments there is no sum to hold the task's
        // work against.
        if (workAssignments > 0 && !excused(kTaskWork, "hammock task", hammock)) {
            expectWork(kTaskWork, entry, work, task.work(), workAssignments);
            expectWork(kTaskActualWork, entry, actualWork, task.actualWork(), workAssignments);
        }
        // Asked for assignments of every type, not just work ones: the days are compared with the
        // task's own work, not with the sum above.
        if (!assignments.isEmpty() && !excused(kTaskDays, "hammock task", hammock))
            expectWork(kTaskDays, entry, task.work(), daySums(task.timephasedData()).work, workAssignments);
    }

    /// A recurring task's children are its occurrences, which a change of the recurrence replaces as a whole: a
    /// task among them would go with them, and an occurrence anywhere else would stay behind. The occurrences the
    /// program makes carry their mark; a file's recurring task may hold unmarked ones, whose place is not checked.
    void checkRecurrence(const PLTask& task)
    {
        const auto isOccurrence = [](const PLTask& candidate) { return candidate.recurring() && !candidate.summary(); };
        const auto holdsOccurrences = [&](const PLTask& candidate) {
            const auto& children = candidate.childTasks();
            return std::any_of(
                children.begin(), children.end(), [&](const auto& child) { return child && isOccurrence(*child); });
        };
        // Project 98 marks the recurring task itself, without its recurrence, and not its occurrences.
        const auto isRecurringTask = [&](const PLTask& candidate) {
            // The second half accepts a summary that carries the recurring mark but has no marked
            // task directly below it.
            return candidate.recurringSummary()
                || (candidate.recurring() && candidate.summary() && !holdsOccurrences(candidate));
        };
        if (task.recurringSummary() && holdsOccurrences(task)) {
            for (const auto& child : task.childTasks()) {
                // Blank rows among the occurrences are allowed. A summary there is reported even
                // if it is marked as recurring, since an occurrence has no subtasks.
                if (child && !child->isNull() && !isOccurrence(*child))
                    breaches.append({ kRecurringOccurrences, taskEntry(task), QStringLiteral("occurrences"),
                        QStringLiteral("also ") + taskEntry(*child) });
            }
        }
        const PLTask* parent = task.summaryTask();
        // The reverse of the test above: a marked task without subtasks is reported when it has no
        // parent or its parent is not a recurring task.
        if (isOccurrence(task) && !(parent && isRecurringTask(*parent)))
            breaches.append({ kRecurringOccurrences, taskEntry(task), QStringLiteral("under its recurring task"),
                parent ? QStringLiteral("under ") + taskEntry(*parent) : QStringLiteral("at the top") });
    }

    void checkSummary(const PLTask& summary, double ownWork, qsizetype ownAssignments)
    {
        const QString entry = taskEntry(summary);
        double work = ownWork;
        qsizetype parts = ownAssignments;
        PLDateTime start = PLNoDate;
        PLDateTime finish = PLNoDate;
        for (const auto& child : summary.childTasks()) {
            // Skipping the child here keeps its dates out of the span as well as its work out of
            // the sum.
            if (!child || child->isNull() || excused(kSummaryWork, "inactive task", child->inactive()))
                continue;
            // Only direct children are added: a child that is a summary brings its own total,
            // which is checked when planBreaches reaches that child.
            work += child->work();
            ++parts;
            // A manually scheduled row with its dates left empty holds defaults for the first date typed: no span.
            if (child->hasNoDates() || isNoDate(child->start()) || isNoDate(child->finish()))
                continue;
            // The first child with dates sets both ends and later ones widen them: children from
            // 10 to 20 and from 15 to 30 give 10 to 30.
            start = isNoDate(start) ? child->start() : std::min(start, child->start());
            finish = isNoDate(finish) ? child->finish() : std::max(finish, child->finish());
        }
        // With no part counted there is nothing to compare, so a summary of blank or inactive rows
        // may hold any work.
        if (parts > 0)
            expectWork(kSummaryWork, entry, work, summary.work(), parts);
        // Start and finish are set together, so testing the start is enough to know that no child
        // gave a span. The exception covers every mode but automatic, hammocks included.
        if (isNoDate(start)
            || excused(kSummarySpan, "manually scheduled task", summary.taskMode() != PLTaskMode::Automatic))
            return;
        if (summary.start() != start || summary.finish() != finish)
            breaches.append({ kSummarySpan, entry, QStringLiteral("%1 to %2").arg(dateText(start), dateText(finish)),
                QStringLiteral("%1 to %2").arg(dateText(summary.start()), dateText(summary.finish())) });
    }
};

} // namespace

QString PlanBreach::line() const
{
    // All four values go into one arg() call, which replaces the markers in a single pass; in
    // chained calls, a task name holding text such as "%2" would itself be filled in.
    return QStringLiteral("\"integrity.%1\" : %2: expected %3, found %4").arg(rule, entry, expected, found);
}

const QList<IntegrityException>& integrityExceptions()
{
    // Each entry holds the name that the checks pass to excused(), a pattern for the rules it
    // lifts, and the reason. The patterns need ^ and $, as match() also accepts a hit inside a
    // longer text.
    static const QList<IntegrityException> table = {
        { "cost resource", "^assignment days sum to its (actual )?work$",
            "a cost resource's assignment carries a cost and no work: its days hold the cost, its work is 0" },
        { "manually scheduled task", "^(assignment within its task|summary spans its children)$",
            "a manually scheduled task keeps the dates typed into it: its assignments may work beyond them, and a "
            "manual summary does not follow its children" },
        { "milestone", "^task % work complete follows its actual work$",
            "a task without duration takes its % work complete from its % complete, as its progress is one mark" },
        { "overtime left alone", "^task with work left is not 100 %$",
            "% complete measures duration: work left as overtime alone takes no working time, so a task whose "
            "assignments have nothing else left is done by its duration while its % work complete stays below "
            "100 %, as Microsoft Project counts it (the assignment files' Task One once Resource One is deleted)" },
        { "hammock task",
            "^(task (actual )?work sums its assignments|task days sum to its work|assignment within its task)$",
            "a hammock has no work of its own and takes its assignments' costs alone, not their work: its work stays "
            "none beside theirs while its days hold theirs within its span. A work assignment on it is sized as the "
            "first one of a task without work, its units over the hammock's duration, and laid from the hammock's "
            "start in its own calendar, so that it may run past the finish that the hammock's end tasks fix" },
        { "assignment without length", "^contour change keeps the work$",
            "an assignment that spans no time holds no work and the flat contour: a command that takes its length "
            "away (its task made a summary over rows without dates, which spans no time at the project's start) "
            "takes its contour and work with it, and one that gives the length back gives back both" },
        { "inactive task", "^summary sums its children's work$",
            "an inactive task adds no work or cost to its summary" },
    };
    return table;
}

QList<PlanBreach> planBreaches(const PLProject& project)
{
    Checker checker;
    for (const auto& task : project.tasks()) {
        // Blank rows have no figures to check.
        if (task && !task->isNull())
            checker.checkTask(*task);
    }
    return checker.breaches;
}

PlanFigures planFigures(const PLProject& project)
{
    PlanFigures figures;
    for (const auto& assignment : project.assignments()) {
        // An assignment without a task is not recorded, so changeBreaches cannot compare it.
        if (!assignment || !assignment->task())
            continue;
        // The values are matched to the fields by position, so their order must follow that of
        // PlanFigures::Assignment.
        figures.assignments.insert(assignment->guid(),
            { assignmentEntry(*assignment), assignment->resource() ? assignment->resource()->guid() : QString(),
                assignment->work(), assignment->actualWork(), int(assignment->workContour()), assignment->duration() });
    }
    for (const auto& resource : project.resources()) {
        // A resource without a base calendar is recorded with an empty name, so that giving it a
        // named one later counts as a change.
        if (resource)
            figures.resourceCalendars.insert(
                resource->guid(), resource->baseCalendar() ? resource->baseCalendar()->name() : QString());
    }
    return figures;
}

QList<PlanBreach> changeBreaches(const PlanFigures& before, const PLProject& after)
{
    const PlanFigures now = planFigures(after);
    // Both flags hold for the whole plan: one resource with another calendar has the actual work
    // of every remaining assignment compared, not just that of its own. Resources added by the
    // change set neither flag.
    bool calendarChanged = false;
    bool resourceDeleted = false;
    for (auto it = before.resourceCalendars.cbegin(); it != before.resourceCalendars.cend(); ++it) {
        const auto found = now.resourceCalendars.constFind(it.key());
        if (found == now.resourceCalendars.cend())
            resourceDeleted = true;
        else if (found.value() != it.value())
            calendarChanged = true;
    }
    QList<PlanBreach> breaches;
    for (auto it = before.assignments.cbegin(); it != before.assignments.cend(); ++it) {
        // Assignments that went away, such as those of a deleted resource, have nothing to be
        // compared with, and new ones are not visited.
        const auto found = now.assignments.constFind(it.key());
        if (found == now.assignments.cend())
            continue;
        const PlanFigures::Assignment& was = it.value();
        const PlanFigures::Assignment& is = found.value();
        // A length of 0 on either side excuses the difference, because both losing the length and
        // getting it back change contour and work together.
        if (was.contour != is.contour && !sameWork(was.work, is.work)
            && !excused(kContourKeepsWork, "assignment without length", was.duration == 0 || is.duration == 0))
            breaches.append({ kContourKeepsWork, is.entry, minutes(was.work), minutes(is.work) });
        if (calendarChanged && !sameWork(was.actualWork, is.actualWork))
            breaches.append({ kCalendarKeepsActuals, is.entry, minutes(was.actualWork), minutes(is.actualWork) });
        // Judged only where neither a new contour nor a changed calendar could account for the
        // difference: an assignment that falls from 480 to 240 minutes with its contour kept is
        // reported, one whose contour changed as well is left to the contour rule.
        if (resourceDeleted && was.contour == is.contour && !calendarChanged
            && (!sameWork(was.work, is.work) || !sameWork(was.actualWork, is.actualWork)))
            breaches.append({ kDeletionKeepsOthers, is.entry,
                QStringLiteral("%1, %2 done").arg(minutes(was.work), minutes(was.actualWork)),
                QStringLiteral("%1, %2 done").arg(minutes(is.work), minutes(is.actualWork)) });
    }
    return breaches;
}
