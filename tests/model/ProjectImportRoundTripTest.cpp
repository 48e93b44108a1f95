#include "ModelSnapshot.h"
#include "NativeFileTestSupport.h"
#include "ProjectTestSupport.h"
#include "exchange/PLProjectMSPDI.h"
#include "model/entries/PLBaseline.h"
#include "model/tasks/PLRecurringTaskData.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray fixture(const char* path)
{
    QFile file(QStringLiteral(PLENKO_TEST_DATA_DIR "/") + QLatin1String(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray mspdiDocumentWith(const QString& children)
{
    return (
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Project "
                       "xmlns=\"http://schemas.microsoft.com/project\">\n<StartDate>2025-03-03T08:00:00</StartDate>\n")
        + children + QStringLiteral("</Project>\n"))
        .toUtf8();
}

/// A budget resource assigned to the project summary task over other dates than the task's, beside a task
/// with actual work that starts after the project: the budget assignment once read back with all the
/// summary task's span as work done, and changed again at every save and open.
QByteArray budgetDocument()
{
    return mspdiDocumentWith(QStringLiteral(
        "<Tasks><Task><UID>0</UID><ID>0</ID><Name>P</Name><OutlineLevel>0</OutlineLevel><Summary>1</Summary></Task>"
        "<Task><UID>1</UID><ID>1</ID><Name>T</Name><OutlineLevel>1</OutlineLevel><Start>2025-03-05T08:00:00</Start>"
        "<Duration>PT80H0M0S</Duration><ConstraintType>4</ConstraintType>"
        "<ConstraintDate>2025-03-05T08:00:00</ConstraintDate></Task></Tasks>"
        "<Resources><Resource><UID>1</UID><ID>1</ID><Name>Crew</Name><Type>1</Type><MaxUnits>1</MaxUnits></Resource>"
        "<Resource><UID>2</UID><ID>2</ID><Name>Budget</Name><Type>1</Type><IsBudget>1</IsBudget></Resource>"
        "</Resources><Assignments><Assignment><UID>1</UID><TaskUID>1</TaskUID><ResourceUID>1</ResourceUID>"
        "<Work>PT40H0M0S</Work><ActualWork>PT7H0M0S</ActualWork><Units>1</Units></Assignment><Assignment>"
        "<UID>2</UID><TaskUID>0</TaskUID><ResourceUID>2</ResourceUID><Start>2025-03-01T08:00:00</Start>"
        "<Finish>2025-09-14T17:00:00</Finish><Work>PT0H0M0S</Work><BudgetWork>PT97H0M0S</BudgetWork>"
        "<Units>1</Units></Assignment></Assignments>"));
}

/// What the snapshot of the project leaves out of resources and assignments: their values and distributions.
QVariantMap snapshotOfEntries(const PLProject& project)
{
    QVariantMap s = snapshotOfProjectWithoutEditScratch(project);
    QVariantList assignments;
    for (const auto& a : project.assignments()) {
        assignments.append(QVariantMap {
            { QStringLiteral("guid"), a->guid() },
            { QStringLiteral("task"), a->task() ? a->task()->guid() : QString() },
            { QStringLiteral("resource"), a->resource() ? a->resource()->guid() : QString() },
            { QStringLiteral("start"), qlonglong(a->start()) },
            { QStringLiteral("finish"), qlonglong(a->finish()) },
            { QStringLiteral("duration"), qlonglong(a->duration()) },
            { QStringLiteral("work"), a->work() },
            { QStringLiteral("actualWork"), a->actualWork() },
            { QStringLiteral("percentWorkComplete"), qlonglong(a->percentWorkComplete()) },
            { QStringLiteral("workBudget"), a->workBudget() },
            { QStringLiteral("cost"), a->cost() },
            { QStringLiteral("timephasedData"),
                a->timephasedData() ? snapshotOfTimephasedData(*a->timephasedData()) : QVariantMap() },
        });
    }
    s.insert(QStringLiteral("assignmentValues"), assignments);
    QVariantList resources;
    for (const auto& r : project.resources()) {
        resources.append(QVariantMap { { QStringLiteral("guid"), r->guid() }, { QStringLiteral("name"), r->name() },
            { QStringLiteral("work"), r->work() }, { QStringLiteral("actualWork"), r->actualWork() },
            { QStringLiteral("cost"), r->cost() } });
    }
    s.insert(QStringLiteral("resourceValues"), resources);
    return s;
}

/// The values every read renews, which may change on the first reopen of an import only: the current date
/// (today at the project's start time), the week start (the locale's), the UIDs of resources and assignments
/// (handed out anew at every read) and the row numbers and outline numbers that follow from them.
void dropValuesRenewedByEveryRead(QVariantMap& snapshot)
{
    snapshot.remove(QStringLiteral("currentDate"));
    QVariantList tasks = snapshot.value(QStringLiteral("tasks")).toList();
    for (QVariant& task : tasks) {
        QVariantMap values = task.toMap();
        values.remove(QStringLiteral("uid"));
        values.remove(QStringLiteral("ID"));
        values.remove(QStringLiteral("outlineNumber"));
        // What a read notes of itself for the next calculation: the row it was read at, and the sums of the
        // assignments the import has not calculated from yet.
        values.remove(QStringLiteral("loadedId"));
        values.remove(QStringLiteral("needsTaskValuesCalculation"));
        values.remove(QStringLiteral("assignmentTotals"));
        task = values;
    }
    snapshot.insert(QStringLiteral("tasks"), tasks);
    // A read numbers resources and their calendars anew (the rows renumber the resources when the window shows
    // them); the file keeps the rates of the cost-rate tables as single-precision figures.
    QVariantList resources = snapshot.value(QStringLiteral("resources")).toList();
    for (QVariant& resource : resources) {
        QVariantMap values = resource.toMap();
        for (const char* key : { "uid", "ID", "calendar", "costRateTableA" })
            values.remove(QLatin1String(key));
        resource = values;
    }
    snapshot.insert(QStringLiteral("resources"), resources);
    QVariantList assignments = snapshot.value(QStringLiteral("assignments")).toList();
    for (QVariant& assignment : assignments) {
        QVariantMap values = assignment.toMap();
        values.remove(QStringLiteral("uid"));
        assignment = values;
    }
    snapshot.insert(QStringLiteral("assignments"), assignments);
}

struct RoundTrip
{
    std::unique_ptr<PLProject> imported, opened, reopened;
    QByteArray firstSave, secondSave, thirdSave;
};

/// Import, save, open, save, open and save.
RoundTrip roundTrip(const QByteArray& document)
{
    RoundTrip trip;
    PLError error;
    trip.imported = std::make_unique<PLProject>();
    if (!loadXMLFile(*trip.imported, document, &error)) {
        ADD_FAILURE() << "import refused: " << error.localizedFailureReason().toStdString();
        return trip;
    }
    trip.firstSave = trip.imported->exportPLPFileAsTemplate(false);
    trip.opened = openNativeFile(trip.firstSave, &error);
    if (!trip.opened) {
        ADD_FAILURE() << "first save refused: " << error.localizedFailureReason().toStdString();
        return trip;
    }
    trip.secondSave = trip.opened->exportPLPFileAsTemplate(false);
    trip.reopened = openNativeFile(trip.secondSave, &error);
    if (!trip.reopened) {
        ADD_FAILURE() << "second save refused: " << error.localizedFailureReason().toStdString();
        return trip;
    }
    trip.thirdSave = trip.reopened->exportPLPFileAsTemplate(false);
    return trip;
}

void expectSameModel(const PLProject& expected, const PLProject& actual, bool renewed)
{
    QVariantMap left = snapshotOfEntries(expected);
    QVariantMap right = snapshotOfEntries(actual);
    if (renewed) {
        dropValuesRenewedByEveryRead(left);
        dropValuesRenewedByEveryRead(right);
    }
    EXPECT_TRUE(left == right) << describeSnapshotDifference(left, right).toStdString();
}

class ImportedProjectRoundTrip : public RichProject
{
};

TEST_F(ImportedProjectRoundTrip, ImportSaveOpenAndSaveKeepTheModelAndFromTheFirstReopenTheBytes)
{
    struct Case
    {
        const char* name;
        QByteArray document;
    };
    const Case cases[] = {
        { "a rich project of our own", exportXMLFileWithOptions(*document.project()) },
        { "the scaling fixture", fixture("mspdi/scaling.xml") },
        // 2 h 0 min 5.07 s of actual work once gained a period on the way through the native file.
        { "actual work of odd seconds", fixture("fuzz/mspdi_native/mspdi-native-roundtrip-adds-period.xml") },
        { "a dated baseline without periods",
            mspdiDocumentWith(QStringLiteral(
                "<Tasks><Task><UID>0</UID><ID>0</ID><Name>P</Name><OutlineLevel>0</OutlineLevel><Summary>1</Summary>"
                "</Task><Task><UID>1</UID><ID>1</ID><Name>T</Name><OutlineLevel>1</OutlineLevel>"
                "<Start>2025-03-03T08:00:00</Start><Duration>PT16H0M0S</Duration><Baseline><Number>0</Number>"
                "<Start>2025-03-04T08:00:00</Start><Finish>2025-03-05T17:00:00</Finish><Duration>PT16H0M0S</Duration>"
                "<Work>PT0H0M0S</Work></Baseline></Task></Tasks>")) },
        { "a budget resource on the project summary task", budgetDocument() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.document.isEmpty());
        const RoundTrip trip = roundTrip(c.document);
        if (!trip.reopened)
            continue;
        expectSameModel(*trip.imported, *trip.opened, true);
        expectSameModel(*trip.opened, *trip.reopened, false);
        EXPECT_TRUE(trip.thirdSave == trip.secondSave);
    }
}

TEST(ImportRoundTripRules, ABudgetAssignmentKeepsItsBudgetAndGainsNoActualWork)
{
    const QByteArray document = budgetDocument();
    const RoundTrip trip = roundTrip(document);
    ASSERT_NE(trip.reopened, nullptr);
    for (const PLProject* project : { trip.imported.get(), trip.opened.get(), trip.reopened.get() }) {
        ASSERT_EQ(project->assignments().size(), 2);
        const PLAssignment& budget = *project->assignments().last();
        EXPECT_DOUBLE_EQ(budget.workBudget(), 97 * 60);
        EXPECT_DOUBLE_EQ(budget.actualWork(), 0);
        EXPECT_EQ(budget.percentWorkComplete(), 0);
        EXPECT_DOUBLE_EQ(budget.work(), 0);
        EXPECT_DOUBLE_EQ(project->projectTask()->actualWork(), 7 * 60);
        EXPECT_DOUBLE_EQ(project->projectTask()->work(), 40 * 60);
    }
}

// Values that Microsoft Project XML carries once came back otherwise from an export read again: the duration
// format of a baseline never saved (Microsoft Project's files give days, a new task estimated days), and the
// mark of a recurring task.
TEST_F(ImportedProjectRoundTrip, AnExportReadAgainKeepsBaselineFormatsAndRecurringTasks)
{
    PLProject& p = *document.project();
    review->baselineAtIndex(0)->setDurationFormat(PLDurationFormat::Days);
    design->baselineAtIndex(3)->setDurationFormat(PLDurationFormat::Weeks);
    auto meeting = std::make_shared<PLRecurringTaskData>();
    meeting->setName(QStringLiteral("Weekly meeting"));
    meeting->setRecurrenceType(PLRecurrenceType::Weekly);
    meeting->setStart(at(0, 9));
    meeting->setDuration(60);
    meeting->setDurationFormat(PLDurationFormat::Hours);
    meeting->startDates() = { at(0, 9), at(7, 9) };
    ASSERT_TRUE(p.addRecurringTasks(meeting, uint64_t(p.numberOfVisibleTasks())));
    rebuildProject(p);

    PLError error;
    const auto read = std::make_unique<PLProject>();
    ASSERT_TRUE(loadXMLFile(*read, exportXMLFileWithOptions(p), &error))
        << error.localizedFailureReason().toStdString();
    struct BaselineCase
    {
        const char* task;
        int64_t index;
        PLDurationFormat format;
        const char* shown;
    };
    const BaselineCase baselines[] = {
        { "Review", 0, PLDurationFormat::Days, "0 d" },
        { "Design", 3, PLDurationFormat::Weeks, nullptr },
        // Saved, with a duration: as it was.
        { "Design", 0, design->baselineAtIndex(0)->durationFormat(), nullptr },
        // Never saved, never changed: a new task's.
        { "Build", 0, PLDurationFormat::EstimatedDays, "0 d?" },
    };
    for (const BaselineCase& c : baselines) {
        SCOPED_TRACE(std::string(c.task) + " baseline " + std::to_string(c.index));
        const auto task = taskNamed(*read, QLatin1String(c.task));
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->baselineAtIndex(c.index)->durationFormat(), c.format);
        if (c.shown) {
            EXPECT_EQ(
                task->valueForColumn(QStringLiteral("PLTaskBaseDurationString")).toString(), QLatin1String(c.shown));
        }
    }
    const auto summary = taskNamed(*read, QStringLiteral("Weekly meeting"));
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->recurringSummary());
    ASSERT_EQ(summary->childTasks().size(), 2);
    for (const auto& occurrence : summary->childTasks())
        EXPECT_FALSE(occurrence->recurringSummary());
    EXPECT_FALSE(taskNamed(*read, QStringLiteral("Build"))->recurringSummary());
}

} // namespace

// An assignment without units (a material of quantity 0 on a rate, a cost resource costing nothing) holds a
// value of its own, not one left out. A summary task's calculation once gave such a material units 1, an hour
// of work and the cost of one unit, and so did every reopen of the native file; Microsoft Project XML read its
// units of 0 as 1 on any task.
TEST(AssignmentWithoutUnitsThroughNativeAndMSPDI, KeepsNoUnitsNoWorkAndNoCost)
{
    FixedClock clock { at(0, 9) };
    PLProject project;
    project.setStartDate(at(0, 8));
    const auto phase = appendTask(project, QStringLiteral("Phase"));
    const auto pour = PLTask::taskWithProject(&project, QStringLiteral("Pour"), project.startDate(), 3 * 480);
    project.appendTask(pour);
    phase->addChildTask(pour);
    for (const auto& task : { phase, pour })
        task->setTaskMode(PLTaskMode::Automatic);
    rebuildProject(project);
    const auto gravel = appendResource(project, QStringLiteral("Gravel"), PLResourceType::Material);
    gravel->addCostRateItems({ rateRow(PLDistantFutureDateTime, 5) }, 0);
    const auto permit = appendResource(project, QStringLiteral("Permit"), PLResourceType::Cost);
    struct Case
    {
        const char* name;
        PLTask* task;
        PLResource* resource;
    };
    const Case cases[] = {
        { "a material on the project summary task", project.projectTask().get(), gravel.get() },
        { "a material on a summary task", phase.get(), gravel.get() },
        { "a material on a plain task", pour.get(), gravel.get() },
        { "a cost resource on a summary task", phase.get(), permit.get() },
        { "a cost resource on a plain task", pour.get(), permit.get() },
    };
    // A cost resource's assignment works at its fixed units whatever it costs.
    const auto units = [](PLResourceType type) { return type == PLResourceType::Cost ? PLCostResourceUnits : 0.0; };
    for (const Case& c : cases)
        project.addAssignment(
            PLAssignment::assignmentWithProject(&project, c.task, c.resource, units(c.resource->type())));
    rebuildProject(project);

    /// Each case's assignment in the project, in the order of the cases.
    const auto assignmentsOf = [&cases](const PLProject& read) {
        QList<const PLAssignment*> found;
        for (const Case& c : cases) {
            const PLAssignment* match = nullptr;
            for (const auto& a : read.assignments()) {
                if (a->task() && a->resource() && a->task()->name() == c.task->name()
                    && a->resource()->name() == c.resource->name())
                    match = a.get();
            }
            found.append(match);
        }
        return found;
    };
    PLError error;
    const std::unique_ptr<PLProject> reopened = openNativeFile(project.exportPLPFileAsTemplate(false), &error);
    ASSERT_NE(reopened, nullptr) << error.localizedFailureReason().toStdString();
    PLProject imported;
    ASSERT_TRUE(loadXMLFile(imported, exportXMLFileWithOptions(project), &error))
        << error.localizedFailureReason().toStdString();
    const std::pair<const char*, const PLProject*> reads[]
        = { { "as made", &project }, { "native file", reopened.get() }, { "MSPDI", &imported } };
    for (const auto& [way, read] : reads) {
        const QList<const PLAssignment*> found = assignmentsOf(*read);
        for (qsizetype i = 0; i < found.size(); ++i) {
            SCOPED_TRACE(std::string(way) + ", " + cases[i].name);
            ASSERT_NE(found[i], nullptr);
            EXPECT_DOUBLE_EQ(found[i]->units(), units(cases[i].resource->type()));
            EXPECT_DOUBLE_EQ(found[i]->work(), 0);
            EXPECT_DOUBLE_EQ(found[i]->cost(), 0);
        }
    }
}
