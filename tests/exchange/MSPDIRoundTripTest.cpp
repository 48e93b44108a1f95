#include "MSPDITestSupport.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLXMLValues.h"
#include "model/NativeFileTestSupport.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "platform/PLXMLDirectReader.h"
#include "platform/XMLEventLog.h"

#include <algorithm>
#include <string>

namespace {

std::shared_ptr<PLTask> taskWithName(const PLProject& project, const QString& name)
{
    for (const auto& task : project.tasks()) {
        if (task->name() == name)
            return task;
    }
    return nullptr;
}

/// The rich project with a note that holds the end of a CDATA section and custom values of both kinds.
class RichMSPDIProject : public RichProject
{
protected:
    QByteArray writtenWithNotesAndCustomValues()
    {
        design->setNotes(QStringLiteral("Notes with ]]> inside"));
        design->setCustomColumnValue(QStringLiteral("north"), QStringLiteral("PLTaskCustomColumnText1"));
        crew->setCustomColumnValue(float(12.5), QStringLiteral("PLResourceCustomColumnNumber1"));
        // A baseline that holds only its dates (a milestone's, or one saved before durations were set).
        const std::shared_ptr<PLBaseline> datesOnly = build->baselineAtIndex(3);
        datesOnly->setStart(build->start());
        datesOnly->setFinish(build->start());
        datesOnly->setDuration(0);
        datesOnly->setBaselineWork(0);
        datesOnly->setCost(0);
        return exportXMLFileWithOptions(*document.project());
    }
};

} // namespace

TEST_F(RichMSPDIProject, ExportedAndImportedKeepsItsEntriesAndWritesTheSameText)
{
    PLProject& original = *document.project();
    const QByteArray first = writtenWithNotesAndCustomValues();

    PLError error;
    const auto imported = importMSPDI(first, &error);
    ASSERT_NE(imported, nullptr) << error.localizedFailureReason().toStdString();

    // Every task comes back in outline order with its dates, work and mode.
    ASSERT_EQ(imported->tasks().size(), original.tasks().size());
    for (qsizetype index = 1; index < original.tasks().size(); ++index) {
        const PLTask& expected = *original.tasks()[index];
        const PLTask& actual = *imported->tasks()[index];
        SCOPED_TRACE(expected.name().toStdString());
        EXPECT_EQ(actual.name(), expected.name());
        EXPECT_EQ(actual.uid(), expected.uid());
        EXPECT_EQ(actual.outlineNumber(), expected.outlineNumber());
        EXPECT_EQ(actual.outlineLevel(), expected.outlineLevel());
        EXPECT_EQ(actual.taskMode(), expected.taskMode());
        EXPECT_EQ(actual.start(), expected.start());
        EXPECT_EQ(actual.finish(), expected.finish());
        EXPECT_EQ(actual.duration(), expected.duration());
        EXPECT_EQ(actual.work(), expected.work());
        EXPECT_EQ(actual.actualWork(), expected.actualWork());
        EXPECT_EQ(actual.notes(), expected.notes());
    }
    const auto design = taskWithName(*imported, QStringLiteral("Design"));
    const auto build = taskWithName(*imported, QStringLiteral("Build"));
    ASSERT_TRUE(design && build);
    EXPECT_EQ(design->customColumnValueForKey(QStringLiteral("PLTaskCustomColumnText1")), QStringLiteral("north"));
    EXPECT_EQ(design->baselineAtIndex(0)->start(), this->design->baselineAtIndex(0)->start());
    EXPECT_EQ(design->baselineAtIndex(0)->finish(), this->design->baselineAtIndex(0)->finish());
    const auto datesOnly = build->baselineAtIndex(3);
    ASSERT_TRUE(datesOnly);
    EXPECT_EQ(datesOnly->start(), this->build->start());
    EXPECT_EQ(datesOnly->finish(), this->build->start());
    ASSERT_EQ(build->predecessorLinks().size(), 1);
    EXPECT_EQ(build->predecessorLinks().first()->predecessor(), design.get());
    EXPECT_EQ(build->predecessorLinks().first()->lag(), 60);
    EXPECT_EQ(imported->links().size(), 2);

    ASSERT_EQ(imported->resources().size(), 3);
    const auto& crew = imported->resources()[0];
    EXPECT_EQ(crew->name(), QStringLiteral("Crew"));
    EXPECT_EQ(crew->uid(), this->crew->uid());
    EXPECT_DOUBLE_EQ(crew->costRateTableAtIndex(0)->first()->costPerUse(), 10);
    EXPECT_EQ(crew->costRateTableAtIndex(1)->size(), 2);
    EXPECT_FLOAT_EQ(crew->customColumnValueForKey(QStringLiteral("PLResourceCustomColumnNumber1")).toFloat(), 12.5f);
    EXPECT_EQ(imported->resources()[1]->materialLabel(), QStringLiteral("t"));
    EXPECT_EQ(imported->resources()[2]->type(), PLResourceType::Cost);

    ASSERT_EQ(imported->assignments().size(), 3);
    for (qsizetype index = 0; index < 3; ++index) {
        const PLAssignment& expected = *original.assignments()[index];
        const PLAssignment& actual = *imported->assignments()[index];
        EXPECT_EQ(actual.uid(), expected.uid());
        EXPECT_EQ(actual.task()->uid(), expected.task()->uid());
        EXPECT_EQ(actual.resource()->uid(), expected.resource()->uid());
        // A cost resource's assignment calculates with the fixed units of cost resources.
        if (expected.resource()->type() != PLResourceType::Cost) {
            EXPECT_DOUBLE_EQ(actual.units(), expected.units());
        }
    }
    EXPECT_EQ(imported->assignments()[0]->timephasedData()->workContour(), PLWorkContour::BackLoaded);
    // The task sums its assignments again; the split task keeps its own distribution.
    EXPECT_EQ(build->actualStart(), this->build->actualStart());
    EXPECT_DOUBLE_EQ(build->cost(), this->build->cost());
    EXPECT_DOUBLE_EQ(build->actualCost(), this->build->actualCost());
    EXPECT_EQ(design->timephasedData()->workContour(), this->design->timephasedData()->workContour());
    EXPECT_EQ(design->timephasedData()->data().size(), this->design->timephasedData()->data().size());
    EXPECT_EQ(design->timephasedData()->splitDuration(), this->design->timephasedData()->splitDuration());
    EXPECT_DOUBLE_EQ(imported->assignments()[0]->actualWork(), 240);

    ASSERT_FALSE(imported->projectCalendar()->exceptionDefs().isEmpty());
    EXPECT_EQ(imported->projectCalendar()->exceptionDefs().first()->name(), QStringLiteral("Works holiday"));
    EXPECT_EQ(design->notes(), QStringLiteral("Notes with ]]> inside"));

    // Written again, read again and written once more: the same text.
    const QByteArray second = exportXMLFileWithOptions(*imported);
    const auto reimported = importMSPDI(second, &error);
    ASSERT_NE(reimported, nullptr) << error.localizedFailureReason().toStdString();
    const QByteArray third = exportXMLFileWithOptions(*reimported);
    EXPECT_EQ(QString::fromUtf8(third).toStdString(), QString::fromUtf8(second).toStdString());
    const auto kept = taskWithName(*reimported, QStringLiteral("Build"));
    ASSERT_TRUE(kept && kept->baselineAtIndex(3));
    EXPECT_EQ(kept->baselineAtIndex(3)->start(), this->build->start());
}

namespace {

/// The first line where two documents part, with its neighbours, for a failure message.
std::string firstDifference(const QByteArray& expected, const QByteArray& actual)
{
    const QList<QByteArray> left = expected.split('\n');
    const QList<QByteArray> right = actual.split('\n');
    for (qsizetype line = 0; line < std::max(left.size(), right.size()); ++line) {
        if (left.value(line) == right.value(line))
            continue;
        QByteArray context;
        for (qsizetype around = std::max<qsizetype>(line - 3, 0); around < line; ++around)
            context += "  " + left.value(around).trimmed() + '\n';
        return QStringLiteral("line %1:\n%2- %3\n+ %4")
            .arg(line + 1)
            .arg(QString::fromUtf8(context), QString::fromUtf8(left.value(line).trimmed()),
                QString::fromUtf8(right.value(line).trimmed()))
            .toStdString();
    }
    return {};
}

} // namespace

TEST_F(RichMSPDIProject, WrittenReadAndWrittenAgainGivesTheSameBytes)
{
    const QByteArray first = writtenWithNotesAndCustomValues();
    PLError error;
    const auto imported = importMSPDI(first, &error);
    ASSERT_NE(imported, nullptr) << error.localizedFailureReason().toStdString();
    const QByteArray second = exportXMLFileWithOptions(*imported);
    EXPECT_EQ(firstDifference(first, second), std::string());
    EXPECT_EQ(first.size(), second.size());
}

// The clock is an input of a read in two places only: a read makes its tasks then (the file's creation dates
// are not read), and the current date follows today (at the project start's time of day). A document read a
// day and a minute after it was written differs from it there alone, and names the time of the read.
TEST_F(RichMSPDIProject, ReadADayAndAMinuteLaterOnlyTheCreationAndCurrentDatesFollowTheClock)
{
    const QByteArray first = writtenWithNotesAndCustomValues();
    clock.advance(PLMinutesPerDay + 1);
    PLError error;
    const auto imported = importMSPDI(first, &error);
    ASSERT_NE(imported, nullptr) << error.localizedFailureReason().toStdString();
    const QByteArray second = exportXMLFileWithOptions(*imported);

    const QList<QByteArray> written = first.split('\n');
    const QList<QByteArray> rewritten = second.split('\n');
    ASSERT_EQ(written.size(), rewritten.size()) << firstDifference(first, second);
    const std::string readAt = "<CreateDate>" + xmlStringFromDateTime(clock.now()).toStdString() + "</CreateDate>";
    const std::string today = "<CurrentDate>"
        + xmlStringFromDateTime(todayDateTime() + minuteOfDay(imported->startDate())).toStdString() + "</CurrentDate>";
    int creationDates = 0;
    int currentDates = 0;
    for (qsizetype line = 0; line < written.size(); ++line) {
        if (written[line] == rewritten[line])
            continue;
        const std::string was = written[line].trimmed().toStdString();
        const std::string is = rewritten[line].trimmed().toStdString();
        if (written[line].contains("<CreateDate>")) {
            EXPECT_EQ(is, readAt) << "line " << line + 1;
            ++creationDates;
        } else if (written[line].contains("<CurrentDate>")) {
            EXPECT_EQ(is, today) << "line " << line + 1;
            ++currentDates;
        } else {
            ADD_FAILURE() << "line " << line + 1 << ": " << was << " became " << is;
        }
    }
    EXPECT_EQ(creationDates, first.count("<CreateDate>")) << "every task's";
    EXPECT_EQ(currentDates, 1);
}

// A baseline saved into one slot makes that slot alone; the document is the same once all eleven are made.
TEST_F(RichMSPDIProject, OneSavedBaselineIsWrittenAsIfAllElevenWereMade)
{
    PLProject& p = *document.project();
    p.saveBaseline(2);
    ASSERT_NE(build->madeBaselineAtIndex(2), nullptr);
    EXPECT_EQ(build->madeBaselineAtIndex(1), nullptr);
    const QByteArray partly = exportXMLFileWithOptions(p);
    for (const auto& task : p.tasks())
        task->baselines();
    for (const auto& resource : p.resources())
        resource->baselines();
    for (const auto& assignment : p.assignments())
        assignment->baselines();
    EXPECT_EQ(firstDifference(partly, exportXMLFileWithOptions(p)), std::string());

    PLError error;
    const auto imported = importMSPDI(partly, &error);
    ASSERT_NE(imported, nullptr) << error.localizedFailureReason().toStdString();
    const auto read = taskWithName(*imported, build->name());
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->madeBaselineAtIndex(2), nullptr);
    EXPECT_EQ(read->madeBaselineAtIndex(2)->start(), build->start());
    EXPECT_EQ(read->madeBaselineAtIndex(2)->baselineWork(), double(build->work()));
}

// A resource's Baseline element holds no dates: the read resource's baseline spans those of its assignments,
// as it did when it was saved (without dates it counts as empty: no budgeted cost of work scheduled).
TEST_F(RichMSPDIProject, ResourceBaselinesTakeTheSpanOfTheirAssignmentsBaselines)
{
    PLProject& p = *document.project();
    p.saveBaseline(0);
    PLError error;
    const auto imported = importMSPDI(exportXMLFileWithOptions(p), &error);
    ASSERT_NE(imported, nullptr) << error.localizedFailureReason().toStdString();
    int compared = 0;
    for (const auto& resource : p.resources()) {
        const auto saved = resource->madeBaselineAtIndex(0);
        // A baseline of nothing comes back without dates, as the resources' baselines of MPP files are.
        if (!saved || saved->isEmpty() || resource->assignments().isEmpty()
            || (saved->baselineWork() == 0.0 && saved->cost() == 0.0))
            continue;
        const auto read = imported->resourceWithName(resource->name());
        ASSERT_NE(read, nullptr);
        SCOPED_TRACE(resource->name().toStdString());
        const auto baseline = read->madeBaselineAtIndex(0);
        ASSERT_NE(baseline, nullptr);
        EXPECT_EQ(baseline->start(), saved->start());
        EXPECT_EQ(baseline->finish(), saved->finish());
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

// The budgeted cost of work scheduled of a read resource comes from its baseline's days, which are those of its
// assignments' baselines: a flat material assignment's baseline cost is spread as it was saved, and the
// resource's total is what its assignments budget.
TEST_F(RichMSPDIProject, ResourcesKeepTheBudgetedCostOfTheirAssignmentsBaselines)
{
    PLProject& p = *document.project();
    p.saveBaseline(0);
    p.setStatusDate(at(2, 12));
    rebuildProject(p);
    ASSERT_GT(steel->bcws(), 0);
    PLError error;
    const auto imported = importMSPDI(exportXMLFileWithOptions(p), &error);
    ASSERT_NE(imported, nullptr) << error.localizedFailureReason().toStdString();
    const auto readSteel = imported->resourceWithName(steel->name());
    ASSERT_NE(readSteel, nullptr);
    EXPECT_DOUBLE_EQ(readSteel->bcws(), steel->bcws());
    EXPECT_DOUBLE_EQ(readSteel->sv(), steel->sv());
    for (const auto& resource : imported->resources()) {
        SCOPED_TRACE(resource->name().toStdString());
        double assigned = 0;
        for (const auto& assignment : resource->assignments())
            assigned += assignment->bcws();
        EXPECT_NEAR(resource->bcws(), assigned, 0.005);
    }
}

TEST_F(RichMSPDIProject, DocumentsAreReadStraightFromTheirBytesWithTheGeneralReadersEvents)
{
    const QByteArray documents[] = { writtenWithNotesAndCustomValues(), mspdiFixture(QStringLiteral("scaling.xml")) };
    for (const QByteArray& document : documents) {
        EXPECT_TRUE(PLXMLDirectReader(document, PLXMLEventParser::DefaultMaximumDepth).accepts());
        const QStringList direct = xmlEventLog(document, true);
        EXPECT_EQ(direct, xmlEventLog(document, false));
        EXPECT_EQ(direct.last(), "parsed");
    }
}

TEST(MSPDIRoundTripRules, ResourceIDsAreTheirRowsCountedFromOne)
{
    // Resources put into the list without a filter pass have no ID of their own yet; the document numbers
    // them by row all the same, and a read document gives them the same rows again.
    // A read task is created when it is read: the clock stands still, so that a minute ending between the
    // writing and the reading cannot tell the two documents apart.
    FixedClock clock;
    struct Case
    {
        const char* name;
        qsizetype insertAt;
    };
    for (const Case& c : { Case { "appended", 2 }, Case { "inserted at the head", 0 } }) {
        SCOPED_TRACE(c.name);
        PLDocument document;
        PLProject& project = *document.project();
        appendTask(project, QStringLiteral("Pour"))->setTaskMode(PLTaskMode::Automatic);
        appendResource(project, QStringLiteral("First"), PLResourceType::Work);
        appendResource(project, QStringLiteral("Second"), PLResourceType::Material);
        auto third = PLResource::resourceWithProject(&project);
        third->setName(QStringLiteral("Third"));
        project.insertResourceAtIndex(third, c.insertAt);
        rebuildProject(project);

        const QByteArray first = exportXMLFileWithOptions(project);
        const QString resources = mspdiBlock(QString::fromUtf8(first), QStringLiteral("Resources"));
        QStringList ids;
        for (const QString& resource : mspdiValues(resources, QStringLiteral("Resource")))
            ids.append(mspdiValues(resource, QStringLiteral("ID")).first());
        EXPECT_EQ(ids, (QStringList { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") }));
        const auto imported = importMSPDI(first);
        ASSERT_NE(imported, nullptr);
        EXPECT_EQ(firstDifference(first, exportXMLFileWithOptions(*imported)), std::string());
    }
}

TEST_F(RichProject, AnAssignmentResumesNoEarlierThanItsWorkStopped)
{
    // A started assignment whose task moves takes its complete-through date along; the resume goes with it.
    const auto work = document.project()->assignments().first();
    ASSERT_GT(work->actualWork(), 0);
    for (const int64_t lag : { int64_t(0), int64_t(600), int64_t(2400) }) {
        SCOPED_TRACE(lag);
        build->predecessorLinks().first()->setLag(lag);
        rebuildProject(*document.project());
        const PLTimephasedData& data = *work->timephasedData();
        EXPECT_GE(work->resume(), work->completeThrough());
        EXPECT_EQ(data.resume(), data.calculateNextStartDateForDate(data.completeThrough(), work->calcCalendar()));
        const QString element = mspdiBlock(
            mspdiBlock(exportMSPDI(*document.project()), QStringLiteral("Assignments")), QStringLiteral("Assignment"));
        EXPECT_GE(mspdiValues(element, QStringLiteral("Resume")).value(0),
            mspdiValues(element, QStringLiteral("Stop")).value(0));
    }
}

TEST_F(RichProject, AStartedTaskKeepsTheLateFinishOfTheDocument)
{
    // Once started, a task's late finish is the one of its last calculation before it started, which only
    // the document still holds; a task not started calculates its own.
    ASSERT_NE(build->actualStart(), PLNoDate);
    ASSERT_EQ(review->actualStart(), PLNoDate);
    const PLDateTime written = at(20, 17);
    struct Case
    {
        QString name;
        bool kept;
    };
    for (const Case& c : { Case { QStringLiteral("Build"), true }, Case { QStringLiteral("Review"), false } }) {
        SCOPED_TRACE(c.name.toStdString());
        QString text = exportMSPDI(*document.project());
        const qsizetype task = text.indexOf(QStringLiteral("<Name>%1</Name>").arg(c.name));
        const qsizetype from = text.indexOf(QStringLiteral("<LateFinish>"), task) + 12;
        const qsizetype to = text.indexOf(QStringLiteral("</LateFinish>"), from);
        ASSERT_GT(from, task);
        text.replace(from, to - from, xmlStringFromDateTime(written));
        const auto imported = importMSPDI(text.toUtf8());
        ASSERT_NE(imported, nullptr);
        const auto read = taskWithName(*imported, c.name);
        ASSERT_NE(read, nullptr);
        if (c.kept)
            EXPECT_EQ(read->lateFinish(), written);
        else
            EXPECT_LT(read->lateFinish(), written);
    }
}

TEST(MSPDIRoundTripRules, AssignmentsWithoutWorkAreNotFinishedByTheRead)
{
    // Material without units and a cost resource without cost read as no work and no actual work, which
    // must not look like all work done.
    for (const PLResourceType type : { PLResourceType::Material, PLResourceType::Cost }) {
        SCOPED_TRACE(int(type));
        PLDocument document;
        PLProject& project = *document.project();
        project.setStartDate(at(0, 8));
        auto task = appendTask(project, QStringLiteral("Pour"));
        task->setTaskMode(PLTaskMode::Automatic);
        auto resource = appendResource(project, QStringLiteral("Supply"), type);
        rebuildProject(project);
        project.addAssignment(PLAssignment::assignmentWithProject(
            &project, task.get(), resource.get(), type == PLResourceType::Material ? 0.0 : 1.0));
        rebuildProject(project);

        const QByteArray first = exportXMLFileWithOptions(project);
        const auto imported = importMSPDI(first);
        ASSERT_NE(imported, nullptr);
        ASSERT_EQ(imported->assignments().size(), 1);
        EXPECT_EQ(imported->assignments().first()->actualFinish(), PLNoDate);
        EXPECT_EQ(imported->assignments().first()->percentWorkComplete(), 0);
        EXPECT_FALSE(mspdiBlock(QString::fromUtf8(exportXMLFileWithOptions(*imported)), QStringLiteral("Assignments"))
                         .contains(QStringLiteral("<ActualFinish>")));
    }
}

TEST_F(RichMSPDIProject, TextsComeBackWithTheBlanksAroundThem)
{
    // Blanks and a non-breaking space at either end are the value's own, in every text the document holds.
    const QString padded = QStringLiteral("  Pour the slab") + QChar(0x00A0);
    PLProject& original = *document.project();
    original.setTitle(QStringLiteral(" Slab ") + QChar(0x00A0));
    original.setCompany(QStringLiteral(" Builders "));
    design->setName(padded);
    design->setNotes(QStringLiteral(" a note "));
    design->setContact(QStringLiteral(" Ann "));
    design->setCustomColumnValue(QStringLiteral(" north "), QStringLiteral("PLTaskCustomColumnText1"));
    crew->setGroup(QStringLiteral(" Site "));
    crew->setCode(QStringLiteral(" C1 "));
    crew->setNotes(QStringLiteral("\u00A0resource note "));

    PLError error;
    const auto imported = importMSPDI(exportXMLFileWithOptions(original), &error);
    ASSERT_NE(imported, nullptr) << error.localizedFailureReason().toStdString();
    EXPECT_EQ(imported->title(), QStringLiteral(" Slab ") + QChar(0x00A0));
    EXPECT_EQ(imported->company(), QStringLiteral(" Builders "));
    const auto task = taskWithName(*imported, padded);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->notes(), QStringLiteral(" a note "));
    EXPECT_EQ(task->contact(), QStringLiteral(" Ann "));
    EXPECT_EQ(
        task->customColumnValueForKey(QStringLiteral("PLTaskCustomColumnText1")).toString(), QStringLiteral(" north "));
    std::shared_ptr<PLResource> resource;
    for (const auto& candidate : imported->resources()) {
        if (candidate->name() == crew->name())
            resource = candidate;
    }
    ASSERT_TRUE(resource);
    EXPECT_EQ(resource->group(), QStringLiteral(" Site "));
    EXPECT_EQ(resource->code(), QStringLiteral(" C1 "));
    EXPECT_EQ(resource->notes(), QStringLiteral("\u00A0resource note "));

    // Numbers, dates and flags read alike with blanks around them.
    const QString document
        = QStringLiteral("<Tasks><Task><UID> 1 </UID><ID>1</ID><Name> Dig </Name><OutlineLevel> 1 </OutlineLevel>"
                         "<Start> 2025-03-03T08:00:00 </Start><Duration> PT16H0M0S </Duration></Task></Tasks>");
    const auto read = importMSPDI(mspdiDocument(document), &error);
    ASSERT_NE(read, nullptr) << error.localizedFailureReason().toStdString();
    ASSERT_EQ(read->tasks().size(), 2);
    EXPECT_EQ(read->tasks().last()->name(), QStringLiteral(" Dig "));
    EXPECT_EQ(read->tasks().last()->uid(), 1);
    EXPECT_EQ(read->tasks().last()->calcDuration(), 960);
}

namespace {

/// Each row below the project summary task: "name null level parent".
QStringList outlineRows(const PLProject& project)
{
    QStringList rows;
    for (const auto& task : project.tasks()) {
        if (task->isProjectTask())
            continue;
        const PLTask* parent = task->summaryTask();
        rows.append(QStringLiteral("%1 %2 %3 %4")
                        .arg(task->name())
                        .arg(task->isNull())
                        .arg(task->outlineLevel())
                        .arg(parent && !parent->isProjectTask() ? parent->name() : QStringLiteral("-")));
    }
    return rows;
}

} // namespace

TEST_F(RichMSPDIProject, BlankRowsAreWrittenAsNullTasksAndReadBackAsBlankRows)
{
    // A blank row under a summary between two of its tasks, and two at the end of the sheet.
    PLProject& original = *document.project();
    ASSERT_TRUE(original.createTasks(1, 2));
    ASSERT_TRUE(original.createTasks(2, 40));
    const QStringList rows = outlineRows(original);
    ASSERT_EQ(rows.size(), 7);
    ASSERT_EQ(rows.count(QStringLiteral(" 1 2 Phase")) + rows.count(QStringLiteral(" 1 1 -")), 3);

    const QString text = exportMSPDI(original);
    const QStringList tasks = mspdiValues(text, QStringLiteral("Task"));
    QStringList nullTasks;
    for (const QString& task : tasks) {
        if (mspdiValues(task, QStringLiteral("IsNull")).value(0) == QStringLiteral("1"))
            nullTasks.append(task);
    }
    ASSERT_EQ(nullTasks.size(), 3);
    for (const QString& task : nullTasks) {
        // Without a name: a reader that takes names shows nothing, not a name of its own.
        EXPECT_FALSE(task.contains(QStringLiteral("<Name>"))) << task.toStdString();
        EXPECT_FALSE(task.contains(QStringLiteral("<PredecessorLink>"))) << task.toStdString();
    }

    PLError error;
    const auto imported = importMSPDI(text.toUtf8(), &error);
    ASSERT_NE(imported, nullptr) << error.localizedFailureReason().toStdString();
    EXPECT_EQ(outlineRows(*imported), rows);
    // The blank rows stay blank rows on the next round too.
    const auto again = importMSPDI(exportXMLFileWithOptions(*imported), &error);
    ASSERT_NE(again, nullptr) << error.localizedFailureReason().toStdString();
    EXPECT_EQ(outlineRows(*again), rows);
}

TEST(MSPDIRoundTripRules, MicrosoftProjectsNullTasksAreBlankRowsThatKeepTheOutline)
{
    // Microsoft Project writes a blank row as a null task with little more than its identifiers.
    const QString tasks = QStringLiteral(
        "<Tasks>"
        "<Task><UID>1</UID><ID>1</ID><Name>Phase</Name><OutlineNumber>1</OutlineNumber><OutlineLevel>1</OutlineLevel>"
        "<Summary>1</Summary></Task>"
        "<Task><UID>2</UID><ID>2</ID><Name>Design</Name><OutlineNumber>1.1</OutlineNumber>"
        "<OutlineLevel>2</OutlineLevel><Duration>PT8H0M0S</Duration></Task>"
        "<Task><UID>3</UID><ID>3</ID><IsNull>1</IsNull></Task>"
        "<Task><UID>4</UID><ID>4</ID><Name>Build</Name><OutlineNumber>1.2</OutlineNumber>"
        "<OutlineLevel>2</OutlineLevel><Duration>PT8H0M0S</Duration></Task>"
        "<Task><UID>5</UID><ID>5</ID><IsNull>1</IsNull></Task>"
        "<Task><UID>6</UID><ID>6</ID><Name>Review</Name><OutlineNumber>2</OutlineNumber>"
        "<OutlineLevel>1</OutlineLevel><Duration>PT8H0M0S</Duration></Task>"
        "</Tasks>");
    PLError error;
    const auto project = importMSPDI(mspdiDocument(tasks), &error);
    ASSERT_NE(project, nullptr) << error.localizedFailureReason().toStdString();
    const QStringList rows = outlineRows(*project);
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0], QStringLiteral("Phase 0 1 -"));
    EXPECT_EQ(rows[1], QStringLiteral("Design 0 2 Phase"));
    EXPECT_TRUE(rows[2].startsWith(QStringLiteral(" 1 "))) << rows[2].toStdString();
    EXPECT_EQ(rows[3], QStringLiteral("Build 0 2 Phase"));
    EXPECT_TRUE(rows[4].startsWith(QStringLiteral(" 1 "))) << rows[4].toStdString();
    EXPECT_EQ(rows[5], QStringLiteral("Review 0 1 -"));
    EXPECT_EQ(project->taskWithUID(3)->ID(), 3);
}

// An assignment that starts a working day after its task: by its delay, by a delay the model lost (as an import
// that took the start but not the delay left it), or by a levelling delay that a file keeps apart. The export
// writes the delay its start shows, less the levelling delay written apart; the read takes the delay from the
// start, so that when the task moves the assignment keeps its day and the task its duration.
TEST(MSPDIRoundTripRules, AnAssignmentStartingAfterItsTaskKeepsItsDelay)
{
    const struct
    {
        const char* label;
        PLDuration delay;
        PLDuration levelingDelay; // elapsed minutes
        const char* written;
    } cases[] = {
        { "a delay", 480, 0, "4800" },
        { "a lost delay", 0, 0, "4800" },
        { "a levelling delay", 0, 1440, "0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PLDocument document;
        PLProject& project = *document.project();
        project.setStartDate(at(0, 8));
        auto build = PLTask::taskWithProject(&project, QStringLiteral("Build"), project.startDate(), 3 * 480);
        project.appendTask(build);
        build->setTaskMode(PLTaskMode::Automatic);
        rebuildProject(project);
        auto crew = PLAssignment::assignmentWithProject(
            &project, build.get(), appendResource(project, QStringLiteral("Crew"), PLResourceType::Work).get(), 1.0);
        project.addAssignment(crew);
        auto ben = PLAssignment::assignmentWithProject(
            &project, build.get(), appendResource(project, QStringLiteral("Ben"), PLResourceType::Work).get(), 1.0);
        project.addAssignment(ben);
        rebuildProject(project);
        // Ben works three days from the second day of the task.
        ben->setStart(at(1, 8));
        ben->setFinish(at(3, 17));
        ben->setTaskStart(build->start());
        ben->calculateDuration();
        ben->timephasedData()->removeAllItems();
        ben->calculateAllValuesAfterLoad();
        ben->setDelay(c.delay);
        ben->setLevelingDelay(c.levelingDelay);
        ben->setLevelingDelayFormat(PLDurationFormat::ElapsedDays);
        build->calculateAllValuesFromAssignments();
        rebuildProject(project);
        ASSERT_EQ(build->duration(), 4 * 480);

        const QString text = exportMSPDI(project);
        const QString element
            = mspdiBlock(mspdiBlock(text, QStringLiteral("Assignments")), QStringLiteral("Assignment"), 1);
        EXPECT_EQ(mspdiValues(element, QStringLiteral("Delay")).value(0), QLatin1String(c.written));
        EXPECT_EQ(
            mspdiValues(element, QStringLiteral("LevelingDelay")).value(0), QString::number(c.levelingDelay * 10));

        PLError error;
        const auto imported = importMSPDI(text.toUtf8(), &error);
        ASSERT_NE(imported, nullptr) << error.localizedFailureReason().toStdString();
        const auto task = taskWithName(*imported, QStringLiteral("Build"));
        ASSERT_NE(task, nullptr);
        ASSERT_EQ(task->assignments().size(), 2);
        const auto& late = task->assignments()[1];
        EXPECT_EQ(late->start(), at(1, 8));
        EXPECT_EQ(late->delay(), 480);
        EXPECT_EQ(task->duration(), 4 * 480);
        // The project starts a week later: the task moves whole.
        imported->setStartDate(at(7, 8));
        rebuildProject(*imported);
        EXPECT_EQ(task->start(), at(7, 8));
        EXPECT_EQ(late->start(), at(8, 8));
        EXPECT_EQ(task->duration(), 4 * 480);
        EXPECT_EQ(task->finish(), at(10, 17));
    }
}
