/*
 * Supplies the texts and fractions of the project statistics, reading the project summary task
 * anew on each call and changing nothing. A cell is addressed by a column identifier from one of
 * the two lists and a row from 0 to 3, and cellText picks the figure and its formatter from that
 * pair. Row 3 is special in the date columns, where it holds a length of time and not a date.
 * Without a summary task the texts are empty and the fractions 0.
 */
#include "inspectors/PLProjectStatsValues.h"

#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"

namespace PLProjectStatsValues {

const QStringList& appointmentColumns()
{
    static const QStringList columns { QStringLiteral("Start"), QStringLiteral("Finish") };
    return columns;
}

const QStringList& statsColumns()
{
    static const QStringList columns { QStringLiteral("Duration"), QStringLiteral("Work"), QStringLiteral("Cost") };
    return columns;
}

QString rowKey(int row, bool appointments)
{
    switch (row) {
    case 0:
        return QStringLiteral("Current");
    case 1:
        return QStringLiteral("Baseline");
    case 2:
        return QStringLiteral("Actual");
    // Row 3 lands here, and so does a row outside the table, since the range is not checked.
    default:
        return appointments ? QStringLiteral("Variance") : QStringLiteral("Remaining");
    }
}

QString cellText(const PLProject& project, int row, const QString& column)
{
    const PLTask* task = project.projectTask().get();
    // The bounds are tested once here because the arrays below hold at most four values and are
    // indexed by row directly.
    if (!task || row < 0 || row > 3)
        return QString();
    const auto date
        = [&project](PLDateTime value) { return value == PLNoDate ? QString() : project.longDateString(value); };
    const auto duration = [&project, task](PLDuration minutes) {
        return PLTask::durationStringValue(minutes, task->durationFormat(), &project);
    };
    const auto work = [&project](double minutes) { return PLTask::workStringValue(minutes, &project); };
    const auto cost = [&project](double value) { return project.sharedCurrencyFormatter().stringFromNumber(value); };
    if (column == QLatin1String("Start")) {
        const PLDateTime values[] = { task->start(), task->baseStart(), task->actualStart() };
        // The array has three dates, so row 3 must branch off before it is indexed; it shows the
        // variance as a duration.
        return row < 3 ? date(values[row]) : duration(task->startVariance());
    }
    if (column == QLatin1String("Finish")) {
        const PLDateTime values[] = { task->finish(), task->baseFinish(), task->actualFinish() };
        return row < 3 ? date(values[row]) : duration(task->finishVariance());
    }
    if (column == QLatin1String("Duration")) {
        const PLDuration values[]
            = { task->duration(), task->baseDuration(), task->actualDuration(), task->remainingDuration() };
        return duration(values[row]);
    }
    if (column == QLatin1String("Work")) {
        const double values[] = { task->work(), task->baseWork(), task->actualWork(), task->remainingWork() };
        return work(values[row]);
    }
    if (column == QLatin1String("Cost")) {
        const double values[] = { task->cost(), task->baseCost(), task->actualCost(), task->remainingCost() };
        return cost(values[row]);
    }
    return QString();
}

double percentComplete(const PLProject& project)
{
    const PLTask* task = project.projectTask().get();
    // Converting before dividing keeps the fraction; in whole numbers 45 / 100 would be 0.
    return task ? double(task->percentComplete()) / 100.0 : 0.0;
}

double percentWorkComplete(const PLProject& project)
{
    const PLTask* task = project.projectTask().get();
    return task ? double(task->percentWorkComplete()) / 100.0 : 0.0;
}

} // namespace PLProjectStatsValues
