/*
 * Checks that projects keep their values when they pass from one file format to another. A project
 * is loaded from an MPP sample, exported as XML and loaded again, and each side is then flattened
 * into labelled lines of text that are compared in order. Because the comparison is by position,
 * the order of tasks, resources and assignments counts as much as their values. Some tests go
 * further: they save and reopen the import, recalculate both sides, move the start date, edit one
 * day, or take the path through PLDocument. The helper functions only read the projects; loading,
 * editing and recalculating happen in the loading helpers and in the tests themselves.
 */
#include "MppTestSupport.h"
#include "document/PLDocument.h"
#include "document/PLDocumentTypes.h"
#include "exchange/PLExportDispatch.h"
#include "exchange/PLExportOptions.h"
#include "exchange/PLProjectMSPDI.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLStoredEnum.h"
#include "foundation/PLTimescale.h"
#include "foundation/PLXMLValues.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/resources/PLResourceAvailabilityItem.h"
#include "model/resources/PLResourceCostRateTableItem.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimePhasedDataItem.h"
#include "model/timephased/PLTimephasedData.h"
#include "model/timephased/PLUsageDetailIdentifiers.h"
#include "mpp/PLProjectMPP.h"
#include "platform/PLError.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

// An MPP file read, exported as Microsoft Project XML and that export read again: every value of tasks,
// resources and assignments that both formats hold comes back, and so does the work of every day.

namespace {

// Fixed notation makes equal amounts equal text: 480 becomes "480.0000", and a difference that
// vanishes in rounding to the fourth decimal does not fail a test. baselines() compares against a
// literal with this many decimals, so the two must change together.
QString number(double value)
{
    // Four decimals of a minute or of a currency unit: a file holds no finer amount.
    return QString::number(value, 'f', 4);
}

// PLNoDate is a marker and not a point in time, so it is printed as "-" and never reaches the XML
// formatter. The text for an empty baseline in baselines() relies on this dash.
QString date(PLDateTime value)
{
    return value == PLNoDate ? QStringLiteral("-") : xmlStringFromDateTime(value);
}

/// The days of a distribution that hold work: "day work/actual".
QString days(const PLTimephasedData* data)
{
    // No data, no days and no start all give an empty text, the same as a distribution whose days
    // are all zero. A project that holds an empty distribution therefore compares equal to one
    // that holds none.
    if (!data || data->usageDetailValuesCount() == 0 || data->start() == PLNoDate)
        return QString();
    QStringList list;
    // Days are counted from the midnight before the start, because date-times are added up in
    // minutes here. With a start on Monday at 08:00, i = 2 gives Wednesday 00:00; counting from
    // 08:00 instead would ask for values at 08:00 of each day.
    const PLDateTime first = startOfDay(data->start());
    for (uint64_t i = 0; i < data->usageDetailValuesCount(); ++i) {
        const PLDateTime day = first + PLDateTime(i) * PLMinutesPerDay;
        // Days without work are left out, so two distributions that differ only in the number of
        // empty days at their end give the same text. The date is cut to its first ten characters:
        // "2011-02-11T00:00:00" becomes "2011-02-11".
        const PLUsageDetailValue value = data->usageDetailValueForDate(day);
        if (value.work != 0 || value.actualWork != 0)
            list.append(date(day).left(10) + QLatin1Char(' ') + number(value.work) + QLatin1Char('/')
                + number(value.actualWork));
    }
    return list.join(QLatin1String(", "));
}

// Gives "key=value" pairs separated by spaces, in the order in which the container yields them.
// Only values of type bool are dropped when false; a number 0 or an empty text stays in the list
// and must come back as well.
QString customValues(const PLEntry& entry)
{
    QStringList list;
    for (auto it = entry.customColumnValues().cbegin(); it != entry.customColumnValues().cend(); ++it) {
        // The flags that are not set are the same as none.
        if (it.value().typeId() == QMetaType::Bool && !it.value().toBool())
            continue;
        list.append(it.key() + QLatin1Char('=') + it.value().toString());
    }
    return list.join(QLatin1Char(' '));
}

QString baselines(const PLEntry& entry)
{
    QStringList list;
    // The indexes 0 to 10 are asked for one by one, and a null result means that there is no
    // baseline at that index. The index is printed as b0 to b10, so a baseline that comes back
    // under another number is noticed.
    for (int64_t k = 0; k <= 10; ++k) {
        const PLBaseline* baseline = entry.madeBaselineAtIndex(k);
        if (!baseline)
            continue;
        // The scalar values are put together first, so that one comparison with the text of an
        // empty baseline decides whether it is listed. A baseline with no dates and only zeros
        // counts as none, and its daily distribution is then not looked at. A new value added here
        // must be added to that literal too, or empty baselines would start to appear.
        const QString values = date(baseline->start()) + QLatin1Char(' ') + date(baseline->finish()) + QLatin1Char(' ')
            + QString::number(baseline->duration()) + QLatin1Char(' ') + number(baseline->baselineWork())
            + QLatin1Char(' ') + number(baseline->cost()) + QLatin1Char(' ') + number(baseline->fixedCost());
        if (values != QStringLiteral("- - 0 0.0000 0.0000 0.0000"))
            list.append(QStringLiteral("b%1 %2 [%3]").arg(k).arg(values, days(baseline->timephasedData())));
    }
    return list.join(QLatin1String("; "));
}

/// One line per value: "task 3 finish 2011-02-11T17:00:00".
QStringList projectValues(const PLProject& project)
{
    // The lines are appended in a fixed sequence: tasks, resources, outline code tables,
    // assignments. Most values get a line even when they are empty, which keeps the two lists
    // aligned and limits a difference to its own line.
    QStringList lines;
    // The entry and the name of the value stand in front of each value, so a failed comparison of
    // two lines already tells what differs and where.
    const auto add = [&lines](const QString& entry, const char* name, const QString& value) {
        lines.append(entry + QLatin1Char(' ') + QLatin1String(name) + QLatin1Char(' ') + value);
    };
    for (const auto& task : project.tasks()) {
        // The name is filled in last, so a percent sign in a task's name is not taken for a place
        // marker by a later arg().
        const QString t = QStringLiteral("task %1 \"%2\"").arg(task->uid()).arg(task->name());
        add(t, "row",
            QStringLiteral("%1 level %2 null %3 summary %4")
                .arg(task->ID())
                .arg(task->outlineLevel())
                .arg(task->isNull())
                .arg(task->summary()));
        // Enumerations are compared by the number storedValue() gives for them, so a failure shows
        // numbers and not names.
        add(t, "mode type",
            QStringLiteral("%1 %2").arg(storedValue(task->taskMode())).arg(storedValue(task->taskType())));
        add(t, "dates", date(task->calcStart()) + QLatin1Char(' ') + date(task->calcFinish()));
        add(t, "duration", QStringLiteral("%1 %2").arg(task->calcDuration()).arg(storedValue(task->durationFormat())));
        // An automatically scheduled task's manual dates are none of the document's values.
        if (task->taskMode() == PLTaskMode::Manual)
            add(t, "manual",
                date(task->manualStart()) + QLatin1Char(' ') + date(task->manualFinish()) + QLatin1Char(' ')
                    + QString::number(task->manualDuration()) + QLatin1Char(' ') + task->manualStartText()
                    + QLatin1Char('|') + task->manualFinishText() + QLatin1Char('|') + task->manualDurationText());
        add(t, "work",
            number(task->work()) + QLatin1Char('/') + number(task->actualWork()) + QLatin1Char(' ')
                + number(task->overtimeWork()) + QLatin1Char('/') + number(task->actualOvertimeWork()));
        // A percent sign without a digit after it is left alone by arg(), so "%1%/%2%" with 50 and
        // 25 becomes "50%/25%". The four dates go in through one call, which fills the markers %4
        // to %7 together.
        add(t, "progress",
            QStringLiteral("%1%/%2% actual %3 %4-%5 stop %6 resume %7")
                .arg(task->percentComplete())
                .arg(task->percentWorkComplete())
                .arg(task->actualDuration())
                .arg(date(task->actualStart()), date(task->actualFinish()), date(task->completeThrough()),
                    date(task->resume())));
        add(t, "cost",
            number(task->cost()) + QLatin1Char('/') + number(task->actualCost()) + QLatin1String(" fixed ")
                + number(task->fixedCost()) + QLatin1Char(' ')
                + QString::number(storedValue(task->fixedCostAccrual())));
        add(t, "constraint",
            QStringLiteral("%1 %2 deadline %3")
                .arg(storedValue(task->constraintType()))
                .arg(date(task->constraintDate()), date(task->deadline())));
        // Each arg() call takes the lowest markers still open: the four dates fill %1 to %4, the
        // four slacks %5 to %8 and the critical flag %9. Moving a call without renumbering the
        // text would put values under the wrong label.
        add(t, "schedule",
            QStringLiteral("early %1-%2 late %3-%4 slack %5/%6/%7/%8 critical %9")
                .arg(date(task->earlyStart()), date(task->earlyFinish()), date(task->lateStart()),
                    date(task->lateFinish()))
                .arg(task->startSlack())
                .arg(task->finishSlack())
                .arg(task->freeSlack())
                .arg(task->totalSlack())
                .arg(task->critical()));
        // A task without a calendar of its own prints "-", which keeps it apart from a task whose
        // calendar has a name.
        add(t, "fields",
            QStringLiteral("priority %1 contact %2 wbs %3 calendar %4 delay %5 %6")
                .arg(task->priority())
                .arg(
                    task->contact(), task->wbsCode(), task->calendar() ? task->calendar()->name() : QStringLiteral("-"))
                .arg(task->levelingDelay())
                .arg(storedValue(task->levelingDelayFormat())));
        add(t, "flags",
            QStringLiteral("effort %1 estimated %2 milestone %3 hide %4 rollup %5 ignore %6")
                .arg(task->effortDriven())
                .arg(task->estimated())
                .arg(task->milestone())
                .arg(task->hideBar())
                .arg(task->drawRollup())
                .arg(task->ignoreResourceCalendar()));
        add(t, "notes", task->notes());
        add(t, "custom", customValues(*task));
        QStringList links;
        // The links are listed in the order the task holds them, so a changed order counts as a
        // difference. A link without a predecessor prints -1 in place of the uid.
        for (const auto& link : task->predecessorLinks())
            links.append(QStringLiteral("%1 %2 %3")
                             .arg(link->predecessor() ? link->predecessor()->uid() : -1)
                             .arg(storedValue(link->type()))
                             .arg(link->lag()));
        add(t, "links", links.join(QLatin1String(", ")));
        add(t, "baselines", baselines(*task));
        add(t, "days", days(task->timephasedData()));
    }
    // Resources are labelled by name and not by uid, unlike tasks. A resource that comes back with
    // another uid is therefore no difference here, but one at another position in the list is.
    for (const auto& resource : project.resources()) {
        const QString r = QStringLiteral("resource \"%1\"").arg(resource->name());
        add(r, "kind",
            QStringLiteral("%1 generic %2 budget %3")
                .arg(storedValue(resource->type()))
                .arg(resource->generic())
                .arg(resource->budget()));
        // Empty texts keep their place between the bars, so a value that moved from one field to
        // another shows up: "a||" and "|a|" are different.
        add(r, "texts",
            QStringList { resource->initials(), resource->code(), resource->group(), resource->emailAddress(),
                resource->materialLabel() }
                .join(QLatin1Char('|')));
        add(r, "rates",
            QStringLiteral("%1 %2/%3 %4/%5 use %6 accrue %7")
                .arg(number(resource->maxUnits()), number(resource->standardRate()))
                .arg(storedValue(resource->standardRateFormat()))
                .arg(number(resource->overtimeRate()))
                .arg(storedValue(resource->overtimeRateFormat()))
                .arg(number(resource->costPerUse()))
                .arg(storedValue(resource->accrueAt())));
        QStringList tables;
        // One text per table, with an empty one for a table without rows. The position between the
        // " | " marks thus identifies the table, and rows that end up in another table are
        // noticed.
        for (const auto& table : resource->costRateTables()) {
            QStringList rows;
            for (const auto& row : table)
                rows.append(QStringLiteral("%1-%2 %3 %4 %5")
                                .arg(date(row->startDate()), date(row->endDate()), number(row->standardRate()),
                                    number(row->overtimeRate()), number(row->costPerUse())));
            tables.append(rows.join(QLatin1String(", ")));
        }
        add(r, "cost rate tables", tables.join(QLatin1String(" | ")));
        // A row that is open at both ends prints a dash for each date and one between them: with 1
        // unit it reads "--- 1.0000".
        QStringList availability;
        for (const auto& row : resource->availability())
            availability.append(
                date(row->from()) + QLatin1Char('-') + date(row->to()) + QLatin1Char(' ') + number(row->units()));
        add(r, "availability", availability.join(QLatin1String(", ")));
        add(r, "notes", resource->notes());
        add(r, "custom", customValues(*resource));
        add(r, "baselines", baselines(*resource));
    }
    // The outline code fields' lookup tables and masks.
    for (const PLGridColumn* catalogue : { static_cast<const PLGridColumn*>(project.taskColumns().get()),
             static_cast<const PLGridColumn*>(project.resourceColumns().get()) }) {
        // Task columns come first, then resource columns. Only a column with a filled table adds a
        // line, so a table lost on the way makes the list shorter and is first reported as a
        // difference in size.
        for (const auto& column : catalogue->sortedCustomColumns()) {
            const PLOutlineCodeTable& table = column->outlineCodeTable();
            if (table.isEmpty())
                continue;
            QStringList levels;
            // A level is printed as type/length/separator. The codes follow after the bar in the
            // table's own order, so both the mask and the sequence of the codes have to survive.
            for (const PLOutlineCodeMaskLevel& level : table.levels())
                levels.append(
                    QStringLiteral("%1/%2/%3").arg(storedValue(level.type)).arg(level.length).arg(level.separator));
            add(column->identifier(), "outline code table",
                levels.join(QLatin1Char(' ')) + QLatin1String(" | ") + table.codes().join(QLatin1String(", ")));
        }
    }
    for (const auto& assignment : project.assignments()) {
        // An assignment has no label of its own and is named by its task's uid and its resource's
        // name. A missing task gives -1 and a missing resource an empty name, so such assignments
        // are compared like the others.
        const QString a = QStringLiteral("assignment %1/\"%2\"")
                              .arg(assignment->task() ? assignment->task()->uid() : -1)
                              .arg(assignment->resource() ? assignment->resource()->name() : QString());
        add(a, "units", number(assignment->units()));
        add(a, "dates",
            date(assignment->start()) + QLatin1Char(' ') + date(assignment->finish()) + QLatin1Char(' ')
                + QString::number(assignment->duration()) + QLatin1String(" delay ")
                + QString::number(assignment->delay()) + QLatin1Char(' ')
                + QString::number(assignment->levelingDelay()));
        add(a, "work",
            number(assignment->work()) + QLatin1Char('/') + number(assignment->actualWork()) + QLatin1Char(' ')
                + number(assignment->overtimeWork()) + QLatin1Char('/') + number(assignment->actualOvertimeWork()));
        add(a, "progress",
            QStringLiteral("%1% %2-%3 stop %4 resume %5")
                .arg(assignment->percentWorkComplete())
                .arg(date(assignment->actualStart()), date(assignment->actualFinish()),
                    date(assignment->completeThrough()), date(assignment->resume())));
        add(a, "cost",
            number(assignment->cost()) + QLatin1Char('/') + number(assignment->actualCost()) + QLatin1String(" table ")
                + QString::number(assignment->costRateTable()));
        add(a, "budget", number(assignment->workBudget()) + QLatin1Char(' ') + number(assignment->costBudget()));
        add(a, "contour", QString::number(storedValue(assignment->workContour())));
        add(a, "notes", assignment->notes());
        add(a, "custom", customValues(*assignment));
        add(a, "baselines", baselines(*assignment));
        add(a, "days", days(assignment->timephasedData()));
    }
    return lines;
}

/// The sample files of Microsoft Project 2000 and later beside the checkout.
QStringList sampleFiles()
{
    QStringList files;
    QDirIterator it(mppSamplesFolder(), { QStringLiteral("*.mpp") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // The tests below look at the whole path and not only at the file name, so a folder whose
        // name contains "mpp8" or "password" excludes everything in it.
        const QString file = it.next();
        // Project 98 files and the password-protected file are not read here.
        if (!file.contains(QLatin1String("password")) && !file.contains(QLatin1String("mpp8"))
            && !file.endsWith(QLatin1String("sample98.mpp")))
            files.append(file);
    }
    // A directory iterator promises no order; sorting makes the samples run in the same sequence
    // each time.
    files.sort();
    return files;
}

/// Reads an MPP file and its export as Microsoft Project XML.
void readAndExchange(const QString& file, PLProject& read, PLProject& exchanged)
{
    // A failed ASSERT leaves only this function, not the test that called it. Callers therefore
    // wrap the call in ASSERT_NO_FATAL_FAILURE, without which they would go on to compare projects
    // that were never loaded.
    PLError error;
    ASSERT_TRUE(loadMPPFile(read, file, &error)) << qPrintable(error.localizedFailureReason());
    // The export is handed to the reader in memory, so no file is written. It is made right after
    // loading, with no calculation asked for in between, and so starts from the values the MPP
    // reader left.
    ASSERT_TRUE(loadXMLFile(exchanged, exportXMLFileWithOptions(read), &error))
        << qPrintable(error.localizedFailureReason());
}

// Reports differences without ending the test, so that the remaining samples still run.
void expectSameValues(const QStringList& before, const QStringList& after)
{
    EXPECT_EQ(before.size(), after.size());
    // The common part is compared even when the sizes differ. One extra or missing line shifts all
    // that follow, so in such a case the first reported pair is the one to look at. The conversion
    // to std::string lets the test framework print readable text.
    for (qsizetype i = 0; i < std::min(before.size(), after.size()); ++i)
        EXPECT_EQ(before[i].toStdString(), after[i].toStdString());
}

TEST(MppExchangeRoundTrip, EverySampleComesBackFromItsExchangeFile)
{
    PL_REQUIRE_MPP_SAMPLES();
    const QStringList files = sampleFiles();
    // Without this check an empty list would let the loop run zero times and the test pass with
    // nothing compared.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        // Adds the sample's relative path to each failure reported inside the loop, which the
        // compared lines alone would not tell.
        SCOPED_TRACE(qPrintable(QDir(mppSamplesFolder()).relativeFilePath(file)));
        PLProject read;
        PLProject exchanged;
        ASSERT_NO_FATAL_FAILURE(readAndExchange(file, read, exchanged));
        expectSameValues(projectValues(read), projectValues(exchanged));
    }
}

// The expected side is the project imported from XML and not the one read from the MPP file. What
// the exchange itself loses is the concern of the test before; here only the save and the reopen
// count.
TEST(MppExchangeRoundTrip, AnImportedExchangeFileOpensAsItWasSaved)
{
    PL_REQUIRE_MPP_SAMPLES();
    // The values an import keeps from the document and those of the first calculation after the reopen agree.
    for (const QString& file : sampleFiles()) {
        SCOPED_TRACE(qPrintable(QDir(mppSamplesFolder()).relativeFilePath(file)));
        PLProject read;
        PLProject imported;
        ASSERT_NO_FATAL_FAILURE(readAndExchange(file, read, imported));
        PLError error;
        PLProject opened;
        ASSERT_TRUE(opened.loadPLPFile(imported.exportPLPFileAsTemplate(false), false, &error))
            << qPrintable(error.localizedFailureReason());
        expectSameValues(projectValues(imported), projectValues(opened));
    }
}

} // namespace

namespace {

/// The assignments of the project that start after their task.
QList<const PLAssignment*> assignmentsStartingLater(const PLProject& project)
{
    // The list holds plain pointers to assignments that the project owns. They are usable only as
    // long as the project lives and keeps these objects.
    QList<const PLAssignment*> list;
    for (const auto& assignment : project.assignments()) {
        const PLTask* task = assignment->task();
        // Both the task and the resource must exist, which startingLater() relies on when it reads
        // their names without a check. An assignment that starts exactly with its task is not
        // listed.
        if (task && assignment->resource() && assignment->start() > task->start())
            list.append(assignment.get());
    }
    return list;
}

/// "task/resource delay: task start -> assignment start" of each.
std::vector<std::string> startingLater(const PLProject& project)
{
    std::vector<std::string> lines;
    for (const PLAssignment* assignment : assignmentsStartingLater(project))
        lines.push_back(QStringLiteral("%1/%2 %3: %4 -> %5")
                            .arg(assignment->task()->name(), assignment->resource()->name())
                            .arg(assignment->delay())
                            .arg(date(assignment->task()->start()), date(assignment->start()))
                            .toStdString());
    return lines;
}

} // namespace

// The samples' assignments that start after their task, by a delay or by their resource's calendar (a night
// shift), come back from the exchange file with the same delay; when the project moves a week on, each keeps
// its delay and its task its duration.
TEST(MppExchangeRoundTrip, AssignmentsStartingAfterTheirTaskKeepTheirDelay)
{
    if (mppSamplesFolder().isEmpty())
        GTEST_SKIP() << "The MPP samples are not beside the checkout (../shared/mpp-samples); set PLENKO_MPP_SAMPLES.";
    // The two kinds differ in the delay. From 08:00 to 08:55 is 55 minutes, and the delay is 55;
    // from 08:00 to 23:00 is 15 hours with a delay of 0, since there the resource's calendar moves
    // the start.
    const struct
    {
        const char* file;
        std::vector<std::string> assignments;
    } cases[] = {
        { "legacy/sample.mpp", { "Second Task/Second Resource 0: 2003-01-07T08:00:00 -> 2003-01-07T23:00:00" } },
        { "mpp9assignmentfields.mpp", { "Task One/Resource Two 55: 2011-07-06T08:00:00 -> 2011-07-06T08:55:00" } },
        { "mpp12assignmentfields.mpp", { "Task One/Resource Two 55: 2011-07-06T08:00:00 -> 2011-07-06T08:55:00" } },
        { "mpp14assignmentfields.mpp", { "Task One/Resource Two 55: 2011-07-06T08:00:00 -> 2011-07-06T08:55:00" } },
        { "mpp9resource.mpp", { "Task A/Brian Leach 0: 2006-08-25T08:00:00 -> 2006-08-25T23:00:00" } },
        { "mpp14resource.mpp", { "Task A/Brian Leach 0: 2006-08-25T08:00:00 -> 2006-08-25T23:00:00" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        PLProject read;
        PLProject exchanged;
        ASSERT_NO_FATAL_FAILURE(
            readAndExchange(QDir(mppSamplesFolder()).filePath(QLatin1String(c.file)), read, exchanged));
        // Both projects are held against fixed texts, so an error that the MPP reader and the
        // exchange have in common would still be found. The lists must be equal as a whole: one
        // more assignment that starts late fails too.
        EXPECT_EQ(startingLater(read), c.assignments);
        EXPECT_EQ(startingLater(exchanged), c.assignments);
        const QList<const PLAssignment*> later = assignmentsStartingLater(exchanged);
        // Delay and duration are copied before the calculation, because it works on the same
        // objects that the pointers refer to.
        QList<std::pair<PLDuration, PLDuration>> before;
        for (const PLAssignment* assignment : later)
            before.append({ assignment->delay(), assignment->task()->duration() });
        // A whole week keeps every date on its weekday, so a weekly pattern of working hours
        // applies as before. The new start date is set ahead of the calculation, which is then
        // asked for through the two flags.
        exchanged.setStartDate(exchanged.startDate() + 7 * PLMinutesPerDay);
        exchanged.setNeedsRebuild(true);
        exchanged.setNeedsRecalc(true);
        exchanged.recalcProject();
        // The pointers from before the calculation are used again, which requires that
        // recalcProject() keeps the assignment objects and does not create new ones.
        for (qsizetype i = 0; i < later.size(); ++i) {
            EXPECT_EQ(later[i]->delay(), before[i].first);
            EXPECT_EQ(later[i]->task()->duration(), before[i].second);
        }
    }
}

// Every assignment of every sample starts where it started after the exchange file is read back, also once
// both projects are calculated again; Project 98 files count too.
TEST(MppExchangeRoundTrip, AssignmentsStartWhereTheyStarted)
{
    PL_REQUIRE_MPP_SAMPLES();
    QStringList files = sampleFiles();
    // Adds back two files that sampleFiles() leaves out by name. They are named here one by one,
    // so further files of that kind are not picked up on their own.
    for (const char* file : { "legacy/sample98.mpp", "mpp8recurring.mpp" })
        files.append(QDir(mppSamplesFolder()).filePath(QLatin1String(file)));
    // Names, start and finish only: this comparison is narrower than projectValues() and so can
    // include files whose other values are not compared here.
    const auto starts = [](const PLProject& project) {
        std::vector<std::string> lines;
        for (const auto& assignment : project.assignments())
            lines.push_back(QStringLiteral("%1/%2 %3 %4")
                                .arg(assignment->task() ? assignment->task()->name() : QString(),
                                    assignment->resource() ? assignment->resource()->name() : QString(),
                                    date(assignment->start()), date(assignment->finish()))
                                .toStdString());
        return lines;
    };
    for (const QString& file : std::as_const(files)) {
        SCOPED_TRACE(qPrintable(QDir(mppSamplesFolder()).relativeFilePath(file)));
        PLProject read;
        PLProject exchanged;
        ASSERT_NO_FATAL_FAILURE(readAndExchange(file, read, exchanged));
        // This first comparison looks at the values as loaded, before this test asks for a
        // calculation.
        EXPECT_EQ(starts(exchanged), starts(read));
        // The loop runs over pointers so that the two projects themselves are calculated and not
        // copies of them.
        for (PLProject* project : { &read, &exchanged }) {
            project->setNeedsRebuild(true);
            project->setNeedsRecalc(true);
            project->recalcProject();
        }
        // Now two calculated projects are compared with each other, not with the starts as first
        // loaded. A shift that the calculation brings to both alike does not fail here.
        EXPECT_EQ(starts(exchanged), starts(read));
    }
}

namespace {

/// Each assignment as Task Usage and the assignment inspector show it, with its periods.
std::vector<std::string> assignmentTimes(const PLProject& project)
{
    std::vector<std::string> lines;
    for (const auto& assignment : project.assignments()) {
        const PLTask* task = assignment->task();
        // The first arg() call fills %1 to %6, the next the delay and the last the two column
        // texts. Those texts are asked for with the task columns' identifiers, so the displayed
        // dates are checked beside the stored ones.
        QString line
            = QStringLiteral("%1/%2 %3 %4 work %5/%6 delay %7 shown %8 %9")
                  .arg(task ? task->name() : QString(),
                      assignment->resource() ? assignment->resource()->name() : QString(), date(assignment->start()),
                      date(assignment->finish()), number(assignment->work()), number(assignment->actualWork()))
                  .arg(assignment->delay())
                  .arg(assignment->stringValueForColumn(QStringLiteral("PLTaskStart"), 0),
                      assignment->stringValueForColumn(QStringLiteral("PLTaskFinish"), 0));
        // The periods are listed as they are stored, with their bounds. The same work cut into
        // other periods is a difference here, while days() would see only equal sums per day. The
        // assignment must have timephased data, as the pointer is used directly.
        for (const PLTimePhasedDataItem& item : assignment->timephasedData()->data())
            line += QStringLiteral(" [%1 %2 %3 %4/%5]")
                        .arg(date(item.start()), date(item.finish()))
                        .arg(item.duration())
                        .arg(number(item.work()), number(item.actualWork()));
        lines.push_back(line.toStdString());
    }
    return lines;
}

/// What File > Open does with the file: the document reads it on a worker thread.
void openAsDocument(PLDocument& document, const QString& path, const QString& type)
{
    PLError error;
    // result() waits for the worker to finish. The lambda's references to the local error and to
    // the arguments therefore stay valid, and the error is complete when the next line reads it.
    const bool read = QtConcurrent::run([&] { return document.readFromURL(path, type, &error); }).result();
    ASSERT_TRUE(read) << qPrintable(error.localizedFailureReason());
}

} // namespace

// The user's way: File > Open of the MPP file, File > Export as Microsoft Project XML, File > Open of that
// export. Every assignment starts, ends and holds its work where it did, also one that starts outside
// working time (the Saturday start of a completed task in the resource samples).
TEST(MppExchangeRoundTrip, AssignmentsKeepTheirTimesThroughExportAndReopen)
{
    PL_REQUIRE_MPP_SAMPLES();
    // The readers are set on the class and not on one document, so they must be in place before
    // the first document opens a file. The XML loader takes the file's content, which is why its
    // reader opens the file first; the MPP loader takes the path itself.
    PLDocument::setReaderForType(PLXMLType, [](PLProject& project, const QString& path, PLError* error) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && loadXMLFile(project, file.readAll(), error);
    });
    PLDocument::setReaderForType(PLMPPType,
        [](PLProject& project, const QString& path, PLError* error) { return loadMPPFile(project, path, error); });
    // The options the export sheet's Microsoft Project XML page gives.
    const QVariantMap sheetOptions { { PLExportOptionExportType, 0 }, { PLExportOptionEntryType, 0 },
        { PLExportOptionFileFormat, 0 }, { PLExportOptionFileExtension, QStringLiteral("xml") } };
    QTemporaryDir folder;
    // One path serves all samples. Each pass reopens the export it has just written before the
    // next pass uses the path again.
    const QString exported = folder.filePath(QStringLiteral("exported.xml"));
    // Remembers whether the samples contain the special case at all; it says nothing about whether
    // that case came back correctly.
    bool startOutsideWorkingTime = false;
    // Walks the folder itself because sampleFiles() leaves out the Project 98 files, which this
    // test includes. Only paths with "password" are skipped, and the order is whatever the
    // iterator gives.
    QDirIterator it(mppSamplesFolder(), { QStringLiteral("*.mpp") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (file.contains(QLatin1String("password")))
            continue;
        SCOPED_TRACE(qPrintable(QDir(mppSamplesFolder()).relativeFilePath(file)));
        PLDocument opened;
        ASSERT_NO_FATAL_FAILURE(openAsDocument(opened, file, PLMPPType));
        PLError error;
        ASSERT_TRUE(exportDataWithUrl(*opened.project(), exported, sheetOptions, &error, nullptr))
            << qPrintable(error.localizedFailureReason());
        PLDocument reopened;
        ASSERT_NO_FATAL_FAILURE(openAsDocument(reopened, exported, PLXMLType));
        // The expected side is read after the export, from the same opened document, so a change
        // the export made to its own project would be part of the expected values.
        EXPECT_EQ(assignmentTimes(*reopened.project()), assignmentTimes(*opened.project()));
        for (const auto& assignment : opened.project()->assignments()) {
            // The calendar and the start are checked before isWorkingTime() is asked, since an
            // assignment may lack either. Once one such start is found, the later ones are no
            // longer evaluated.
            PLCalendar* calendar = assignment->calcCalendar();
            startOutsideWorkingTime = startOutsideWorkingTime
                || (calendar && assignment->start() != PLNoDate && !calendar->isWorkingTime(assignment->start()));
        }
    }
    // If the samples no longer held a start outside working time, the comparisons above could all
    // pass without covering it; this line fails in that case.
    EXPECT_TRUE(startOutsideWorkingTime);
    // The readers belong to the class and would outlast this test, so empty ones are put in their
    // place.
    PLDocument::setReaderForType(PLXMLType, {});
    PLDocument::setReaderForType(PLMPPType, {});
}

// A day set to no work between two days of done work (Task Usage, 0 h on the Tuesday of Task Three, done on
// Monday and Wednesday morning) is a day of the done part: read back, the remaining work still follows the
// done part at once, and the distribution ends where the assignment does.
TEST(MppExchangeRoundTrip, ADayWithoutWorkInsideTheDonePartStaysThere)
{
    PL_REQUIRE_MPP_SAMPLES();
    PLProject project;
    PLError error;
    ASSERT_TRUE(
        loadMPPFile(project, QDir(mppSamplesFolder()).filePath(QStringLiteral("mpp14timephasedsegments.mpp")), &error));
    // The loop does not stop at a match, so if several assignments belong to a task of this name,
    // the last one is edited.
    PLAssignment* edited = nullptr;
    for (const auto& assignment : project.assignments()) {
        if (assignment->task() && assignment->task()->name() == QLatin1String("Task Three"))
            edited = assignment.get();
    }
    ASSERT_TRUE(edited);
    // The edited day has to lie within work already done. Without actual work the assignment would
    // have no done part and the test would check something else.
    ASSERT_GT(edited->actualWork(), 0);
    // The midnight before the start plus one day: a start on Monday at any hour gives Tuesday
    // 00:00, and the edited range ends at Wednesday 00:00. This holds only as long as the sample's
    // assignment starts on the Monday.
    const PLDateTime tuesday = startOfDay(edited->start()) + PLMinutesPerDay;
    ASSERT_TRUE(edited->setUsageDetailValue(QStringLiteral("0 h"), PLUsageDetailWork, tuesday,
        tuesday + PLMinutesPerDay, PLTimelineUnitType::Day, true, true));
    // The edit is followed by a calculation before the export, so the file and the expected values
    // both come from the calculated state.
    project.setNeedsRecalc(true);
    project.recalcProject();
    PLProject read;
    ASSERT_TRUE(loadXMLFile(read, exportXMLFileWithOptions(project), &error))
        << qPrintable(error.localizedFailureReason());
    // Compares all assignments of the project, not only the edited one. The period list shows
    // where the done part ends and the remaining work begins, which the sums per day would not.
    EXPECT_EQ(assignmentTimes(read), assignmentTimes(project));
}
