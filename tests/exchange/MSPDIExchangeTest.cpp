// What Microsoft Project needs of our documents (the schema's element order) and what a document carries both
// ways: nothing lost when written, nothing changed when read, the same model after a round trip.

#include "MSPDITestSupport.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLMSPDIElementOrder.h"
#include "foundation/PLXMLValues.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/NativeFileTestSupport.h"
#include "model/ProjectTestSupport.h"
#include "model/ResourceTestSupport.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
#include "model/resources/PLResource.h"
#include "model/resources/PLResourceAvailabilityItem.h"
#include "model/resources/PLResourceCostRateTableItem.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <optional>
#include <set>
#include <string>

namespace {

// The order of Microsoft Project's own documents

/// The children of one element as Microsoft Project writes them: the names in order, and the neighbours
/// whose order its documents leave open (marked "?").
struct SchemaOrder
{
    // Position in this list is the rank that allows() compares.
    QStringList names;
    // Each pair is stored as (listed earlier, listed later), so a lookup has to name them in that
    // order.
    std::set<std::pair<QString, QString>> open;

    qsizetype indexOf(const QString& name) const { return names.indexOf(name); }

    /// Whether a child named first may stand before one named second.
    bool allows(const QString& first, const QString& second) const
    {
        // With the list "A, B ? C" the open pair is (B, C). C before B passes, as their indexes 2
        // and 1 are neighbours and the pair is open; C before A fails, as (A, C) is not open.
        const qsizetype a = indexOf(first);
        const qsizetype b = indexOf(second);
        // A name the list lacks has index -1 and passes, since nothing is known about its place.
        // Equal indexes pass too, so an element may repeat.
        if (a < 0 || b < 0 || a <= b)
            return true;
        return open.count({ second, first }) > 0 && a == b + 1;
    }
};

/// The shared list of element orders, kept beside the source tree (or beside a work tree's parent).
std::optional<QHash<QString, SchemaOrder>> sharedElementOrders()
{
    // The test data folder lies two levels below the source root, hence the two steps up.
    const QDir source(QStringLiteral(PLENKO_TEST_DATA_DIR "/../.."));
    // The first folder whose file opens is used; the second is tried only when the first gives
    // nothing.
    for (const QString& folder : { QStringLiteral("../shared"), QStringLiteral("../../shared") }) {
        QFile file(source.absoluteFilePath(folder + QStringLiteral("/mspdi-element-order.md")));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QHash<QString, SchemaOrder> orders;
        // Matches list lines such as "- `Project/Tasks`: Task", capturing the path and then the
        // names. Headings and prose in the file do not match and are skipped.
        const QRegularExpression line(QStringLiteral("^- `([^`]+)`: (.*)$"));
        for (const QString& text : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch match = line.match(text.trimmed());
            if (!match.hasMatch())
                continue;
            SchemaOrder order;
            // The " ? " marks split the names into runs of fixed order. "A, B ? C, D" gives the
            // runs A, B and C, D, and the open pair (B, C) where they meet.
            for (const QString& run : match.captured(2).split(QStringLiteral(" ? "))) {
                const QStringList names = run.split(QStringLiteral(", "));
                // This has to come before the run's names are appended: until then last() is still
                // the end of the previous run. The first run has no predecessor and adds no pair.
                if (!order.names.isEmpty())
                    order.open.insert({ order.names.last(), names.first().trimmed() });
                for (const QString& name : names)
                    order.names.append(name.trimmed());
            }
            // A path listed twice keeps its later entry, as insert replaces the value of an
            // existing key.
            orders.insert(match.captured(1), order);
        }
        return orders;
    }
    // No file at all is told apart from a file without usable lines, which returns an empty hash.
    // Callers skip their comparison on the first.
    return std::nullopt;
}

/// The children of every element of a document, by the element's path ("Project/Tasks/Task"), one list per
/// element.
QHash<QString, QList<QStringList>> childrenByPath(const QByteArray& document)
{
    // Two stacks move together: path holds the names of the elements now open, and open holds the
    // child names gathered so far for each of them. For a Project with one empty Tasks,
    // "Project/Tasks" ends with one empty list and "Project" with one list naming Tasks.
    QHash<QString, QList<QStringList>> children;
    QXmlStreamReader reader(document);
    QStringList path;
    QList<QStringList> open;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // The name goes to the parent's list before the element's own list is pushed;
            // afterwards last() would be the element itself. The root has no parent to report to.
            if (!open.isEmpty())
                open.last().append(reader.name().toString());
            path.append(reader.name().toString());
            open.append(QStringList());
        } else if (reader.isEndElement()) {
            // The key is joined while the closing element is still on the path, so the name is
            // removed only afterwards.
            children[path.join(QLatin1Char('/'))].append(open.takeLast());
            path.removeLast();
        }
    }
    // The loop also ends on a parse error, since atEnd() is then true. Without this check a
    // document cut short would pass with the few children read so far.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return children;
}

/// The path of the shared list that an element of ours follows: attributes and records of resources and
/// assignments are listed under tasks where their own are missing.
QString sharedPathOf(const QString& path, const QHash<QString, SchemaOrder>& orders)
{
    if (orders.contains(path))
        return path;
    const QString last = path.section(QLatin1Char('/'), -1);
    // For example, "Project/Resources/Resource/ExtendedAttribute", when not listed itself, is
    // checked against "Project/Tasks/Task/ExtendedAttribute".
    if (last == QLatin1String("ExtendedAttribute") || last == QLatin1String("TimephasedData"))
        return QStringLiteral("Project/Tasks/Task/") + last;
    // A time period is held to the weekday's order wherever it occurs, under a calendar exception
    // for instance.
    if (last == QLatin1String("TimePeriod"))
        return QStringLiteral("Project/Calendars/Calendar/WeekDays/WeekDay/TimePeriod");
    if (last == QLatin1String("WorkingTime"))
        return QStringLiteral("Project/Calendars/Calendar/WeekDays/WeekDay/WorkingTimes/WorkingTime");
    // An empty path tells the caller that there is no order to check the element against.
    return QString();
}

// A project that holds every case of the exchange

/// The rich project with what a document must carry besides: a manually scheduled task, a baseline with
/// values but no dates, a resource baseline, availability periods, rates that need more than two decimals,
/// a turtle assignment, custom values of both kinds, a deadline and a constraint.
class FullMSPDIProject : public RichProject
{
protected:
    void SetUp() override
    {
        // The base fixture goes first: the document and the tasks and resources used below, such
        // as design, review and crew, are set up there.
        RichProject::SetUp();
        PLProject& p = *document.project();
        sketch = appendTask(p, QStringLiteral("Sketch"));
        sketch->setTaskMode(PLTaskMode::Manual);
        // at() counts days from Monday 3 March 2025, so this is 4 March at 08:00 and the finish 5
        // March at 17:00. WritesWhatTheModelHolds expects exactly these dates as text.
        sketch->setManualStart(at(1, 8));
        sketch->setManualFinish(at(2, 17));
        // Durations are in minutes: 960 is two days of eight hours and is written as PT16H0M0S.
        sketch->setManualDuration(960);
        survey = appendTask(p, QStringLiteral("Survey"));
        survey->setTaskMode(PLTaskMode::Automatic);
        survey->setDuration(5 * 480);
        survey->setDeadline(at(14, 17));
        review->setConstraintType(PLConstraintType::StartNoEarlierThan);
        review->setConstraintDate(at(7, 8));
        rebuildProject(p);

        // A baseline taken from another tool: values, no dates.
        const auto undated = design->baselineAtIndex(1);
        // WritesWhatTheModelHolds looks for these values in the file's units: the cost of 125.5 as
        // 12550, the 600 minutes of work as PT10H0M0S and the duration as PT16H0M0S.
        undated->setCost(125.5);
        undated->setBaselineWork(600);
        undated->setDuration(960);
        const auto resourceBaseline = crew->baselineAtIndex(0);
        resourceBaseline->setBaselineWork(480);
        resourceBaseline->setCost(99);

        auto half = std::make_shared<PLResourceAvailabilityItem>();
        // No start is set, so the period is open towards the past, and the next one, without an
        // end, is open towards the future. They cover the two cases of a missing date in an
        // availability period.
        half->setTo(at(4, 17));
        half->setUnits(0.5);
        auto full = std::make_shared<PLResourceAvailabilityItem>();
        full->setFrom(at(7, 8));
        full->setUnits(1.25);
        crew->addAvailabilityItems({ half, full });
        // 1.375 and 0.04087 an hour: two decimals would make them 1.38 and 0.04.
        crew->addCostRateItems({ rateRow(PLDistantFutureDateTime, 1.375 / 60, 0.04087 / 60) }, 2);

        surveyor = appendResource(p, QStringLiteral("Surveyor"), PLResourceType::Work);
        auto turtle = PLAssignment::assignmentWithProject(&p, survey.get(), surveyor.get(), 1.0);
        // This has to stay the last assignment added, because ReadsBackWhatItWrote finds it with
        // assignments().last().
        p.addAssignment(turtle);
        turtle->workContourDidChange(PLWorkContour::Turtle, false);
        turtle->setConfirmed(true);
        // A text field takes a string and a number field a float, so both kinds of value pass
        // through the exchange.
        design->setCustomColumnValue(QStringLiteral("north"), QStringLiteral("PLTaskCustomColumnText1"));
        crew->setCustomColumnValue(float(12.5), QStringLiteral("PLResourceCustomColumnNumber1"));
        // Outline codes: a task's from its field's lookup table, a resource's typed without one.
        PLOutlineCodeTable phases;
        phases.setLevels({ { PLOutlineCodeLevelType::UppercaseLetters, 0, QStringLiteral("-") } });
        // The second value names the first as its parent by number. Joined with the level's "-"
        // they give DES-Draft, the code assigned to design below.
        phases.setValues({ { 1, 0, QStringLiteral("DES"), QStringLiteral("Design") },
            { 2, 1, QStringLiteral("Draft"), QString() } });
        p.taskColumns()
            ->columnWithIdentifier(QStringLiteral("PLTaskCustomColumnOutlineCode1"))
            ->setOutlineCodeTable(phases);
        design->setCustomColumnValue(QStringLiteral("DES-Draft"), QStringLiteral("PLTaskCustomColumnOutlineCode1"));
        // This field gets no lookup table, so the code has to travel as plain text with its dot.
        crew->setCustomColumnValue(QStringLiteral("Plant.Yard"), QStringLiteral("PLResourceCustomColumnOutlineCode2"));
        // Rebuilt again because assignments, the deadline's task and outline codes were completed
        // after the first rebuild.
        rebuildProject(p);
    }

    // Exports the project as it stands at the call; nothing is cached, so a test that changes the
    // model first sees its change in the result.
    QByteArray written() { return exportXMLFileWithOptions(*document.project()); }

    // Kept so that tests can compare a document with the live objects it was written from.
    std::shared_ptr<PLTask> sketch, survey;
    std::shared_ptr<PLResource> surveyor;
};

// Returns the first resource of that name, or null when there is none, so a caller has to check
// the result before using it.
std::shared_ptr<PLResource> resourceNamed(const PLProject& project, const QString& name)
{
    for (const auto& resource : project.resources()) {
        if (resource->name() == name)
            return resource;
    }
    return nullptr;
}

// Comparison of two read models, value by value

void expectSameBaselines(const PLEntry& expected, const PLEntry& actual)
{
    // Index 0 is the plain baseline and 1 to 10 the numbered ones, hence the inclusive bound.
    for (int64_t index = 0; index <= 10; ++index) {
        SCOPED_TRACE(index);
        const auto a = expected.baselineAtIndex(index);
        const auto b = actual.baselineAtIndex(index);
        // A failed ASSERT leaves this function alone and not the calling test, so comparisons made
        // by the callers still run and report.
        ASSERT_TRUE(a && b);
        EXPECT_EQ(b->start(), a->start());
        EXPECT_EQ(b->finish(), a->finish());
        EXPECT_EQ(b->duration(), a->duration());
        EXPECT_DOUBLE_EQ(b->baselineWork(), a->baselineWork());
        EXPECT_DOUBLE_EQ(b->cost(), a->cost());
    }
}

// Calendars are compared by content because the two belong to different projects. Base calendars
// and the calendars of resources both come through here.
void expectSameCalendar(PLCalendar& expected, PLCalendar& actual)
{
    EXPECT_EQ(actual.name(), expected.name());
    EXPECT_EQ(actual.isBaseCalendar(), expected.isBaseCalendar());
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(actual.exceptionDefs().size(), expected.exceptionDefs().size());
    for (qsizetype index = 0; index < expected.exceptionDefs().size(); ++index) {
        EXPECT_EQ(actual.exceptionDefs()[index]->name(), expected.exceptionDefs()[index]->name());
        EXPECT_EQ(actual.exceptionDefs()[index]->start(), expected.exceptionDefs()[index]->start());
        EXPECT_EQ(actual.exceptionDefs()[index]->finish(), expected.exceptionDefs()[index]->finish());
    }
    EXPECT_EQ(actual.workWeeks().size(), expected.workWeeks().size());
    // A single total over 120 days, 1 February to 1 June 2025, stands in for comparing weekdays,
    // working times and exceptions one by one: a shift or a day off lost in that span changes the
    // number of minutes.
    EXPECT_EQ(actual.workingTimeInMinutesFromDate(at(-30, 0), at(90, 0)),
        expected.workingTimeInMinutesFromDate(at(-30, 0), at(90, 0)));
}

// The trace adds the task's name to each failure below, which would otherwise show two values
// without saying whose they are.
void expectSameTask(const PLTask& expected, const PLTask& actual)
{
    SCOPED_TRACE(expected.name().toStdString());
    EXPECT_EQ(actual.name(), expected.name());
    EXPECT_EQ(actual.uid(), expected.uid());
    EXPECT_EQ(actual.ID(), expected.ID());
    EXPECT_EQ(actual.outlineNumber(), expected.outlineNumber());
    EXPECT_EQ(actual.taskMode(), expected.taskMode());
    EXPECT_EQ(actual.isNull(), expected.isNull());
    EXPECT_EQ(actual.summary(), expected.summary());
    EXPECT_EQ(actual.start(), expected.start());
    EXPECT_EQ(actual.finish(), expected.finish());
    EXPECT_EQ(actual.duration(), expected.duration());
    // An automatically scheduled task's manual values are its scheduled ones whenever it is read.
    if (expected.taskMode() == PLTaskMode::Manual) {
        EXPECT_EQ(actual.manualStart(), expected.manualStart());
        EXPECT_EQ(actual.manualFinish(), expected.manualFinish());
        EXPECT_EQ(actual.manualDuration(), expected.manualDuration());
    }
    EXPECT_EQ(actual.durationFormat(), expected.durationFormat());
    EXPECT_DOUBLE_EQ(actual.work(), expected.work());
    EXPECT_DOUBLE_EQ(actual.actualWork(), expected.actualWork());
    EXPECT_DOUBLE_EQ(actual.cost(), expected.cost());
    EXPECT_DOUBLE_EQ(actual.fixedCost(), expected.fixedCost());
    EXPECT_EQ(actual.percentComplete(), expected.percentComplete());
    EXPECT_EQ(actual.actualStart(), expected.actualStart());
    EXPECT_EQ(actual.actualFinish(), expected.actualFinish());
    EXPECT_EQ(actual.constraintType(), expected.constraintType());
    EXPECT_EQ(actual.constraintDate(), expected.constraintDate());
    EXPECT_EQ(actual.deadline(), expected.deadline());
    EXPECT_EQ(actual.priority(), expected.priority());
    EXPECT_EQ(actual.notes(), expected.notes());
    EXPECT_EQ(actual.customColumnValues(), expected.customColumnValues());
    // The name stands for the calendar, as each project has its own calendar objects. A task
    // without one counts as an empty name, so a calendar gained or lost shows as a difference.
    EXPECT_EQ(actual.calendar() ? actual.calendar()->name() : QString(),
        expected.calendar() ? expected.calendar()->name() : QString());
    // Stops here on different counts, since the loop reads both lists at the same index.
    ASSERT_EQ(actual.predecessorLinks().size(), expected.predecessorLinks().size());
    for (qsizetype index = 0; index < expected.predecessorLinks().size(); ++index) {
        const PLLink& a = *expected.predecessorLinks()[index];
        const PLLink& b = *actual.predecessorLinks()[index];
        // A link points to a task of its own project, so the pointers differ by nature and the
        // UIDs are compared. A link without a predecessor gives -1 on either side.
        EXPECT_EQ(b.predecessor() ? b.predecessor()->uid() : -1, a.predecessor() ? a.predecessor()->uid() : -1);
        EXPECT_EQ(b.type(), a.type());
        EXPECT_EQ(b.lag(), a.lag());
    }
    // Of the time-phased data the contour and the number of records are compared, not the single
    // records.
    EXPECT_EQ(actual.timephasedData()->workContour(), expected.timephasedData()->workContour());
    EXPECT_EQ(actual.timephasedData()->data().size(), expected.timephasedData()->data().size());
    expectSameBaselines(expected, actual);
}

void expectSameRates(const PLResource& expected, const PLResource& actual)
{
    // Tables 0 to 4 are the five rate tables of a resource; the fixture fills table 2 with rates
    // that need many decimals.
    for (int64_t table = 0; table < 5; ++table) {
        SCOPED_TRACE(table);
        const PLCostRateTable* a = expected.costRateTableAtIndex(table);
        const PLCostRateTable* b = actual.costRateTableAtIndex(table);
        // Both pointers and then both row counts are settled before any row is dereferenced.
        ASSERT_TRUE(a && b);
        ASSERT_EQ(b->size(), a->size());
        for (qsizetype row = 0; row < a->size(); ++row) {
            // The period of each row is compared as well as its rates, since a right rate under a
            // wrong date would give wrong costs.
            EXPECT_EQ((*b)[row]->startDate(), (*a)[row]->startDate());
            EXPECT_EQ((*b)[row]->endDate(), (*a)[row]->endDate());
            EXPECT_DOUBLE_EQ((*b)[row]->standardRate(), (*a)[row]->standardRate());
            EXPECT_DOUBLE_EQ((*b)[row]->overtimeRate(), (*a)[row]->overtimeRate());
            EXPECT_DOUBLE_EQ((*b)[row]->costPerUse(), (*a)[row]->costPerUse());
        }
    }
}

void expectSameResource(const PLResource& expected, const PLResource& actual)
{
    SCOPED_TRACE(expected.name().toStdString());
    EXPECT_EQ(actual.name(), expected.name());
    EXPECT_EQ(actual.uid(), expected.uid());
    EXPECT_EQ(actual.type(), expected.type());
    EXPECT_EQ(actual.initials(), expected.initials());
    EXPECT_EQ(actual.group(), expected.group());
    EXPECT_EQ(actual.materialLabel(), expected.materialLabel());
    EXPECT_DOUBLE_EQ(actual.maxUnits(), expected.maxUnits());
    EXPECT_DOUBLE_EQ(actual.standardRate(), expected.standardRate());
    EXPECT_DOUBLE_EQ(actual.overtimeRate(), expected.overtimeRate());
    EXPECT_DOUBLE_EQ(actual.costPerUse(), expected.costPerUse());
    EXPECT_DOUBLE_EQ(actual.work(), expected.work());
    EXPECT_DOUBLE_EQ(actual.cost(), expected.cost());
    EXPECT_EQ(actual.customColumnValues(), expected.customColumnValues());
    expectSameRates(expected, actual);
    // Periods are matched by position, so a change in their order counts as a difference.
    ASSERT_EQ(actual.availability().size(), expected.availability().size());
    for (qsizetype index = 0; index < expected.availability().size(); ++index) {
        EXPECT_EQ(actual.availability()[index]->from(), expected.availability()[index]->from());
        EXPECT_EQ(actual.availability()[index]->to(), expected.availability()[index]->to());
        EXPECT_DOUBLE_EQ(actual.availability()[index]->units(), expected.availability()[index]->units());
    }
    // Once both sides are known to have a calendar or to lack one, testing the expected side alone
    // is enough to dereference both.
    ASSERT_EQ(bool(actual.calendar()), bool(expected.calendar()));
    if (expected.calendar())
        expectSameCalendar(*expected.calendar(), *actual.calendar());
    // For a resource's baselines work and cost are compared; expectSameBaselines, used for tasks
    // and assignments, checks dates and duration too.
    for (int64_t index = 0; index <= 10; ++index) {
        SCOPED_TRACE(index);
        EXPECT_DOUBLE_EQ(
            actual.baselineAtIndex(index)->baselineWork(), expected.baselineAtIndex(index)->baselineWork());
        EXPECT_DOUBLE_EQ(actual.baselineAtIndex(index)->cost(), expected.baselineAtIndex(index)->cost());
    }
}

void expectSameAssignment(const PLAssignment& expected, const PLAssignment& actual)
{
    SCOPED_TRACE(expected.uid());
    EXPECT_EQ(actual.uid(), expected.uid());
    // An assignment needs both its ends before their UIDs can be read, on the expected side as
    // well as on the actual one.
    ASSERT_TRUE(actual.task() && expected.task() && actual.resource() && expected.resource());
    EXPECT_EQ(actual.task()->uid(), expected.task()->uid());
    EXPECT_EQ(actual.resource()->uid(), expected.resource()->uid());
    EXPECT_DOUBLE_EQ(actual.units(), expected.units());
    EXPECT_DOUBLE_EQ(actual.work(), expected.work());
    EXPECT_DOUBLE_EQ(actual.actualWork(), expected.actualWork());
    EXPECT_DOUBLE_EQ(actual.cost(), expected.cost());
    EXPECT_EQ(actual.start(), expected.start());
    EXPECT_EQ(actual.finish(), expected.finish());
    EXPECT_EQ(actual.delay(), expected.delay());
    EXPECT_EQ(actual.timephasedData()->workContour(), expected.timephasedData()->workContour());
    EXPECT_EQ(actual.timephasedData()->data().size(), expected.timephasedData()->data().size());
    expectSameBaselines(expected, actual);
}

/// Two models read from documents hold the same values.
void expectSameModel(const PLProject& expected, const PLProject& actual)
{
    EXPECT_EQ(actual.title(), expected.title());
    EXPECT_EQ(actual.startDate(), expected.startDate());
    EXPECT_EQ(actual.finishDate(), expected.finishDate());
    EXPECT_DOUBLE_EQ(actual.defaultStandardRate(), expected.defaultStandardRate());
    EXPECT_EQ(actual.newTaskMode(), expected.newTaskMode());
    // Every list is matched by position, so a document that keeps all its items but changes their
    // order fails too. A different count ends the whole comparison here, leaving the later lists
    // unchecked.
    ASSERT_EQ(actual.calendars().size(), expected.calendars().size());
    for (qsizetype index = 0; index < expected.calendars().size(); ++index)
        expectSameCalendar(*expected.calendars()[index], *actual.calendars()[index]);
    ASSERT_EQ(actual.tasks().size(), expected.tasks().size());
    for (qsizetype index = 0; index < expected.tasks().size(); ++index)
        expectSameTask(*expected.tasks()[index], *actual.tasks()[index]);
    // The count is enough here: expectSameTask has already compared each task's predecessor links
    // in detail.
    EXPECT_EQ(actual.links().size(), expected.links().size());
    ASSERT_EQ(actual.resources().size(), expected.resources().size());
    for (qsizetype index = 0; index < expected.resources().size(); ++index)
        expectSameResource(*expected.resources()[index], *actual.resources()[index]);
    ASSERT_EQ(actual.assignments().size(), expected.assignments().size());
    for (qsizetype index = 0; index < expected.assignments().size(); ++index)
        expectSameAssignment(*expected.assignments()[index], *actual.assignments()[index]);
}

} // namespace

// The schema's order

TEST(MSPDIElementOrder, OurTablesAgreeWithTheOrderOfMicrosoftProjectsDocuments)
{
    const auto orders = sharedElementOrders();
    if (!orders)
        GTEST_SKIP() << "mspdi-element-order.md is not in ../shared beside the source tree";
    // A list whose lines no longer match the pattern would leave every check below without an
    // order to use and let the test pass for nothing.
    ASSERT_FALSE(orders->isEmpty());
    for (const PLMSPDIElement kind : mspdiElementKinds()) {
        const QString path = mspdiElementPath(kind);
        SCOPED_TRACE(path.toStdString());
        const QString shared = sharedPathOf(path, *orders);
        if (shared.isEmpty())
            continue;
        // Indexing a const QHash returns a value and inserts nothing, and the reference keeps that
        // value alive for the loops. A path missing from the hash gives an order without names,
        // which allows every pair.
        const SchemaOrder& order = (*orders)[shared];
        const auto table = mspdiElementOrder(kind);
        // Every pair is checked, not just neighbours. If the list has B before C and the table
        // reads C, X, B with X unknown to the list, both neighbouring pairs pass and only C before
        // B shows the fault.
        for (size_t first = 0; first < table.size(); ++first) {
            for (size_t second = first + 1; second < table.size(); ++second) {
                EXPECT_TRUE(order.allows(QString(table[first]), QString(table[second])))
                    << QString(table[first]).toStdString() << " before " << QString(table[second]).toStdString();
            }
        }
    }
}

TEST_F(FullMSPDIProject, EveryElementOfAnExportComesInTheSchemasOrder)
{
    // The capture has to exist before the export, because the writer's complaints are logged while
    // it writes.
    LogCapture log;
    const QByteArray document = written();
    // The writer holds every element it writes against its own tables.
    EXPECT_EQ(log.count(QStringLiteral("out of the schema's order")), 0) << log.messages().join('\n').toStdString();

    // The check of the writer's log comes before this point, so it runs even where the shared list
    // is not at hand.
    const auto orders = sharedElementOrders();
    if (!orders)
        GTEST_SKIP() << "mspdi-element-order.md is not in ../shared beside the source tree";
    const auto children = childrenByPath(document);
    // The cases the document must show for the check to mean something.
    for (const char* path : { "Project", "Project/Tasks/Task", "Project/Tasks/Task/Baseline",
             "Project/Tasks/Task/PredecessorLink", "Project/Tasks/Task/ExtendedAttribute", "Project/Resources/Resource",
             "Project/Resources/Resource/Rates/Rate", "Project/Resources/Resource/Baseline",
             "Project/Resources/Resource/AvailabilityPeriods/AvailabilityPeriod", "Project/Assignments/Assignment",
             "Project/Assignments/Assignment/TimephasedData", "Project/Calendars/Calendar",
             "Project/Calendars/Calendar/Exceptions/Exception", "Project/OutlineCodes/OutlineCode",
             "Project/OutlineCodes/OutlineCode/Masks/Mask", "Project/OutlineCodes/OutlineCode/Values/Value",
             "Project/Tasks/Task/OutlineCode", "Project/Resources/Resource/OutlineCode" })
        EXPECT_TRUE(children.contains(QLatin1String(path))) << path;
    // Goes through the element paths found in the document, and for each through every single
    // occurrence, since two tasks may carry different children.
    for (auto it = children.constBegin(); it != children.constEnd(); ++it) {
        const QString shared = sharedPathOf(it.key(), *orders);
        if (shared.isEmpty())
            continue;
        const SchemaOrder& order = (*orders)[shared];
        for (const QStringList& names : it.value()) {
            // Pairs of the same name pass, but repeated children must stand together: in Baseline,
            // X, Baseline one of the pairs is the wrong way round whichever of the two is listed
            // first, unless their order is open.
            for (qsizetype first = 0; first < names.size(); ++first) {
                for (qsizetype second = first + 1; second < names.size(); ++second) {
                    EXPECT_TRUE(order.allows(names[first], names[second]))
                        << it.key().toStdString() << ": " << names[first].toStdString() << " before "
                        << names[second].toStdString();
                }
            }
        }
    }
}

// Nothing lost on the way out

TEST_F(FullMSPDIProject, WritesWhatTheModelHolds)
{
    const QString text = QString::fromUtf8(written());
    // Cut down to the Tasks block first, so that a resource or calendar of the same name cannot be
    // taken for a task.
    const QString tasks = mspdiBlock(text, QStringLiteral("Tasks"));
    const auto taskElement = [&tasks](const QString& name) {
        for (const QString& task : mspdiValues(tasks, QStringLiteral("Task"))) {
            // The first Name in the element is the task's own. value(0) gives an empty string
            // where there is none, so such a task is passed over.
            if (mspdiValues(task, QStringLiteral("Name")).value(0) == name)
                return task;
        }
        // With no match the caller gets empty text, and the table below then fails with the
        // missing content in its message.
        return QString();
    };
    // Takes the first resource, which the assertion after it confirms to be Crew.
    const QString crewElement
        = mspdiValues(mspdiBlock(text, QStringLiteral("Resources")), QStringLiteral("Resource")).value(0);
    ASSERT_TRUE(crewElement.contains(QStringLiteral("<Name>Crew</Name>")));

    // One expectation per row: what is looked for, the element searched and the text it must
    // contain. The first is printed when a row fails.
    struct Case
    {
        const char* what;
        QString element;
        QString expected;
    };
    // Compared without the line ends and indentation.
    const auto compact
        = [](QString element) { return element.remove(QRegularExpression(QStringLiteral("\\s*\r\n\\s*"))); };
    // The baselines are joined with a bar so that an expected text cannot match across the end of
    // one and the start of the next.
    const QString designBaselines
        = compact(mspdiValues(taskElement(QStringLiteral("Design")), QStringLiteral("Baseline")).join('|'));
    const QString sketchElement = compact(taskElement(QStringLiteral("Sketch")));
    const QString crew = compact(crewElement);
    // A baseline without dates shows in Duration following Number directly, with no Start or
    // Finish between them. Baseline costs appear a hundredfold, 99 as 9900, and minutes as
    // durations, 480 as PT8H0M0S. The manual task's scheduled dates are taken from the live task,
    // while its manual ones are spelled out.
    const Case cases[] = {
        { "a baseline without dates", designBaselines,
            QStringLiteral("<Number>1</Number><Duration>PT16H0M0S</Duration>") },
        { "its work and cost", designBaselines, QStringLiteral("<Work>PT10H0M0S</Work><Cost>12550</Cost>") },
        { "a resource baseline", crew,
            QStringLiteral("<Baseline><Number>0</Number><Work>PT8H0M0S</Work><Cost>9900</Cost></Baseline>") },
        { "an availability period", crew,
            QStringLiteral("<AvailabilityPeriod><AvailableTo>2025-03-07T17:00:00</AvailableTo>"
                           "<AvailableUnits>0.50</AvailableUnits></AvailabilityPeriod>") },
        { "one from a date", crew,
            QStringLiteral("<AvailabilityPeriod><AvailableFrom>2025-03-10T08:00:00</AvailableFrom>"
                           "<AvailableUnits>1.25</AvailableUnits></AvailabilityPeriod>") },
        { "a standard rate of three decimals", crew, QStringLiteral("<StandardRate>1.375</StandardRate>") },
        { "an overtime rate of five decimals", crew, QStringLiteral("<OvertimeRate>0.04087</OvertimeRate>") },
        { "a manual task's dates", sketchElement,
            QStringLiteral("<Start>%1</Start><Finish>%2</Finish><Duration>%3</Duration>")
                .arg(xmlStringFromDateTime(sketch->start()), xmlStringFromDateTime(sketch->finish()),
                    xmlDurationFromMinutes(sketch->duration())) },
        { "its manual ones", sketchElement,
            QStringLiteral("<ManualStart>2025-03-04T08:00:00</ManualStart><ManualFinish>2025-03-05T17:00:00"
                           "</ManualFinish><ManualDuration>PT16H0M0S</ManualDuration>") },
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.element.contains(c.expected)) << c.what << "\n"
                                                    << c.expected.toStdString() << "\n"
                                                    << c.element.toStdString();

    // A missing date leaves its element out: an empty one is not a date.
    const QRegularExpression empty(QStringLiteral("<(\\w+)></\\1>"));
    // The back reference finds an opening tag followed at once by its own closing tag, anywhere in
    // the document and not just among dates.
    const QRegularExpressionMatch match = empty.match(text);
    EXPECT_FALSE(match.hasMatch()) << match.captured(0).toStdString();
}

TEST_F(FullMSPDIProject, ReadsBackWhatItWrote)
{
    PLError error;
    const auto imported = importMSPDI(written(), &error);
    ASSERT_NE(imported, nullptr) << error.localizedFailureReason().toStdString();
    const auto readDesign = taskNamed(*imported, QStringLiteral("Design"));
    const auto readSketch = taskNamed(*imported, QStringLiteral("Sketch"));
    const auto readCrew = resourceNamed(*imported, QStringLiteral("Crew"));
    // The lookups return null for a name they do not find, so all three are checked before the
    // first is dereferenced.
    ASSERT_TRUE(readDesign && readSketch && readCrew);
    EXPECT_DOUBLE_EQ(readDesign->baselineAtIndex(1)->cost(), 125.5);
    EXPECT_DOUBLE_EQ(readDesign->baselineAtIndex(1)->baselineWork(), 600);
    EXPECT_EQ(readDesign->baselineAtIndex(1)->duration(), 960);
    EXPECT_DOUBLE_EQ(readCrew->baselineAtIndex(0)->baselineWork(), 480);
    EXPECT_DOUBLE_EQ(readCrew->baselineAtIndex(0)->cost(), 99);
    ASSERT_EQ(readCrew->availability().size(), 2);
    // The first period was written without AvailableFrom; it must come back as no date and not as
    // some default day.
    EXPECT_EQ(readCrew->availability()[0]->from(), PLNoDate);
    EXPECT_EQ(readCrew->availability()[0]->to(), at(4, 17));
    EXPECT_DOUBLE_EQ(readCrew->availability()[1]->units(), 1.25);
    // Rates are held per minute and written per hour, so they are multiplied by 60 to be compared
    // with the figures of the fixture.
    EXPECT_DOUBLE_EQ(readCrew->costRateTableAtIndex(2)->first()->standardRate() * 60, 1.375);
    EXPECT_DOUBLE_EQ(readCrew->costRateTableAtIndex(2)->first()->overtimeRate() * 60, 0.04087);
    EXPECT_EQ(readSketch->taskMode(), PLTaskMode::Manual);
    // Compared with the live task rather than fixed dates, because the scheduled values come from
    // the fixture's rebuild.
    EXPECT_EQ(readSketch->start(), sketch->start());
    EXPECT_EQ(readSketch->finish(), sketch->finish());
    EXPECT_EQ(readSketch->duration(), sketch->duration());
    // SetUp adds the turtle assignment last, and reading keeps the order of the document.
    const auto turtle = imported->assignments().last();
    EXPECT_EQ(turtle->timephasedData()->workContour(), PLWorkContour::Turtle);
    // The contour alone could survive while its work was recomputed, so the total is compared with
    // the project's own.
    EXPECT_DOUBLE_EQ(turtle->work(), document.project()->assignments().last()->work());
    // The resource's answer: confirmed, no response pending.
    EXPECT_TRUE(turtle->confirmed());
    EXPECT_FALSE(turtle->responsePending());
}

// Nothing changed on the way in

namespace {

/// A document of one task of two weeks with one resource, whose assignments are given.
QByteArray oneTaskDocument(const QString& assignments)
{
    // Dig lasts ten working days of eight hours, 80 hours, but holds 40 hours of work. Both
    // resources are present whatever the assignments say, so a caller can refer to UID 1 or 2.
    return mspdiDocument(QStringLiteral(
        "<StartDate>2025-03-03T08:00:00</StartDate>\r\n"
        "<Tasks><Task><UID>0</UID><ID>0</ID><Name>Plan</Name><OutlineLevel>0</OutlineLevel></Task>\r\n"
        "<Task><UID>1</UID><ID>1</ID><Name>Dig</Name><OutlineNumber>1</OutlineNumber><OutlineLevel>1</OutlineLevel>"
        "<Start>2025-03-03T08:00:00</Start><Finish>2025-03-14T17:00:00</Finish><Duration>PT80H0M0S</Duration>"
        "<Work>PT40H0M0S</Work></Task></Tasks>\r\n"
        "<Resources><Resource><UID>1</UID><ID>1</ID><Name>Digger</Name><Type>1</Type></Resource>"
        "<Resource><UID>2</UID><ID>2</ID><Name>Driver</Name><Type>1</Type></Resource></Resources>\r\n"
        "<Assignments>%1</Assignments>\r\n")
                             .arg(assignments));
}

// Every assignment belongs to task 1 and has that task's dates. The optional records are extra
// child elements placed at its end, and tests use them for time-phased data as well as for the
// answers of a resource.
QString assignmentElement(int uid, int resourceUID, int contour, const QString& records = QString())
{
    // The records are filled in last: each arg() replaces the lowest marker in the text so far, so
    // a percent sign inside them is not touched by the earlier values.
    return QStringLiteral("<Assignment><UID>%1</UID><TaskUID>1</TaskUID><ResourceUID>%2</ResourceUID>"
                          "<Start>2025-03-03T08:00:00</Start><Finish>2025-03-14T17:00:00</Finish>"
                          "<Units>1</Units><Work>PT40H0M0S</Work><WorkContour>%3</WorkContour>%4</Assignment>\r\n")
        .arg(uid)
        .arg(resourceUID)
        .arg(contour)
        .arg(records);
}

/// Daily records of remaining work that leave out a few seconds a day, as Microsoft Project's do.
QString recordsShortOfTheWork()
{
    QString records;
    // Ten records of 3:59:48 make 39 hours 58 minutes, or 2398 minutes, against the 2400 in the
    // assignment's Work. The two minutes tell a reader that sums the records from one that trusts
    // the element.
    for (int day = 0; day < 10; ++day) {
        // Days 5 to 9 skip the weekend: day 4 is Friday 7 March, and day 5 becomes 7 and so Monday
        // 10 March.
        const int weekDay = day < 5 ? day : day + 2;
        // Each record runs from 08:00 to 08:00 of the next day. Day numbers are padded to two
        // digits, 3 as 03, because the date format requires it.
        records += QStringLiteral("<TimephasedData><Type>1</Type><UID>1</UID><Start>2025-03-%1T08:00:00</Start>"
                                  "<Finish>2025-03-%2T08:00:00</Finish><Unit>2</Unit><Value>PT3H59M48S</Value>"
                                  "</TimephasedData>")
                       .arg(3 + weekDay, 2, 10, QLatin1Char('0'))
                       .arg(4 + weekDay, 2, 10, QLatin1Char('0'));
    }
    return records;
}

} // namespace

TEST(MSPDIReadsAsWritten, AContouredAssignmentKeepsTheWorkOfItsElement)
{
    // Named contours are laid over the element's work; the records are its shape only when edited by hand.
    for (const PLWorkContour contour : { PLWorkContour::Turtle, PLWorkContour::BackLoaded, PLWorkContour::Bell }) {
        // The enumerator's number is what goes into WorkContour, so the enum values have to stay
        // equal to the numbers of the file format.
        SCOPED_TRACE(int(contour));
        PLError error;
        const auto project
            = importMSPDI(oneTaskDocument(assignmentElement(1, 1, int(contour), recordsShortOfTheWork())), &error);
        ASSERT_NE(project, nullptr) << error.localizedFailureReason().toStdString();
        ASSERT_EQ(project->assignments().size(), 1);
        const PLAssignment& assignment = *project->assignments().first();
        EXPECT_EQ(assignment.timephasedData()->workContour(), contour);
        // 40 hours are 2400 minutes; a sum of the records would give 2398.
        EXPECT_DOUBLE_EQ(assignment.work(), 2400);
        // The task must agree with its only assignment, so the shortfall may not come in through
        // the task's total either.
        EXPECT_DOUBLE_EQ(assignment.task()->work(), 2400);
    }
}

TEST(MSPDIReadsAsWritten, AssignmentUIDsAreTakenAsTheyStand)
{
    PLError error;
    // UID 0 must not be taken for a missing number, and the gap up to 7 must not be closed by
    // renumbering.
    const auto project = importMSPDI(oneTaskDocument(assignmentElement(0, 1, 0) + assignmentElement(7, 2, 0)), &error);
    ASSERT_NE(project, nullptr) << error.localizedFailureReason().toStdString();
    ASSERT_EQ(project->assignments().size(), 2);
    EXPECT_EQ(project->assignments()[0]->uid(), 0);
    EXPECT_EQ(project->assignments()[1]->uid(), 7);
    // And written as they stand, so that the next read finds them again.
    const QStringList written
        = mspdiValues(mspdiBlock(exportMSPDI(*project), QStringLiteral("Assignments")), QStringLiteral("TaskUID"));
    const QString assignments = mspdiBlock(exportMSPDI(*project), QStringLiteral("Assignments"));
    // UID is matched together with the TaskUID that follows it, which ties the number to an
    // assignment. The line end and the six spaces are part of the match, so a change to the
    // exporter's indentation breaks it.
    EXPECT_TRUE(assignments.contains(QStringLiteral("<UID>0</UID>\r\n      <TaskUID>1</TaskUID>")));
    EXPECT_TRUE(assignments.contains(QStringLiteral("<UID>7</UID>\r\n      <TaskUID>1</TaskUID>")));
    // One TaskUID for each assignment: neither was dropped and none was added.
    EXPECT_EQ(written.size(), 2);
}

// A round trip is identity

TEST(MSPDIReadsAsWritten, TheResourcesAnswersOfAnAssignment)
{
    PLError error;
    // The first assignment gives both answers explicitly, with Confirmed as 0; the second leaves
    // ResponsePending out, which has to read as false.
    const auto project = importMSPDI(
        oneTaskDocument(
            assignmentElement(1, 1, 0, QStringLiteral("<Confirmed>0</Confirmed><ResponsePending>1</ResponsePending>"))
            + assignmentElement(2, 2, 0, QStringLiteral("<Confirmed>1</Confirmed>"))),
        &error);
    ASSERT_TRUE(project) << error.localizedFailureReason().toStdString();
    ASSERT_EQ(project->assignments().size(), 2);
    EXPECT_FALSE(project->assignments()[0]->confirmed());
    EXPECT_TRUE(project->assignments()[0]->responsePending());
    EXPECT_TRUE(project->assignments()[1]->confirmed());
    EXPECT_FALSE(project->assignments()[1]->responsePending());
    // Written back only where given.
    const QByteArray exported = exportXMLFileWithOptions(*project);
    // One of each is expected: Confirmed from the second assignment and ResponsePending from the
    // first.
    EXPECT_EQ(exported.count("<Confirmed>1</Confirmed>"), 1);
    EXPECT_EQ(exported.count("<ResponsePending>1</ResponsePending>"), 1);
    // A false answer leaves its element out instead of being written as 0, even though the
    // document read had it as 0.
    EXPECT_FALSE(exported.contains("<Confirmed>0"));
}

TEST_F(FullMSPDIProject, ARoundTripGivesTheSameModel)
{
    PLError error;
    // The first read settles whatever reading itself fills in, such as the manual values of
    // automatic tasks. The second then has to match it exactly, which shows that export and import
    // are each other's inverse.
    const auto first = importMSPDI(written(), &error);
    ASSERT_NE(first, nullptr) << error.localizedFailureReason().toStdString();
    const auto second = importMSPDI(exportXMLFileWithOptions(*first), &error);
    ASSERT_NE(second, nullptr) << error.localizedFailureReason().toStdString();
    expectSameModel(*first, *second);
    // And the read model holds what the project held.
    expectSameTask(*sketch, *taskNamed(*first, QStringLiteral("Sketch")));
    // A loss that both reads share would stay hidden in the comparison above, so the manual task
    // and the richest resource are also held against the live project.
    expectSameResource(*crew, *resourceNamed(*first, QStringLiteral("Crew")));
}

TEST(MSPDIRoundTrip, EveryFixtureReadsTheSameAfterARoundTrip)
{
    const QDir folder(QStringLiteral(PLENKO_TEST_DATA_DIR "/mspdi"));
    const QStringList fixtures = folder.entryList({ QStringLiteral("*.xml") }, QDir::Files, QDir::Name);
    // A wrong or empty folder would otherwise pass, as the loop would have nothing to check.
    ASSERT_FALSE(fixtures.isEmpty());
    for (const QString& name : fixtures) {
        // Names the fixture in every failure below, including those reported from within the
        // comparison helpers.
        SCOPED_TRACE(name.toStdString());
        PLError error;
        const auto first = importMSPDI(mspdiFixture(name), &error);
        // An unreadable fixture ends the test at once, whereas differences found by
        // expectSameModel are recorded and the remaining fixtures still run.
        ASSERT_NE(first, nullptr) << error.localizedFailureReason().toStdString();
        const auto second = importMSPDI(exportXMLFileWithOptions(*first), &error);
        ASSERT_NE(second, nullptr) << error.localizedFailureReason().toStdString();
        expectSameModel(*first, *second);
    }
}
