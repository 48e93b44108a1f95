#include "MSPDITestSupport.h"
#include "foundation/PLCalendar.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/NativeFileTestSupport.h"
#include "model/ProjectTestSupport.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLBaseline.h"
#include "model/entries/PLWBSMask.h"
#include "model/resources/PLResource.h"
#include "model/resources/PLResourceCostRateTableItem.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"

namespace {

class MSPDIScalingFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PLError error;
        project = importMSPDI(mspdiFixture(QStringLiteral("scaling.xml")), &error);
        ASSERT_NE(project, nullptr) << error.localizedFailureReason().toStdString();
    }
    std::unique_ptr<PLProject> project;
};

} // namespace

TEST_F(MSPDIScalingFixture, ProjectFieldsAndCalendars)
{
    EXPECT_EQ(project->name(), QStringLiteral("Scaling"));
    EXPECT_EQ(project->title(), QStringLiteral("Bridge & Tunnel"));
    EXPECT_EQ(project->currencySymbol(), QStringLiteral("€"));
    // 1984-01-01 stands for no date.
    EXPECT_EQ(project->creationDate(), PLNoDate);
    EXPECT_EQ(project->defaultFixedCostAccrual(), PLCostAccrual::End);
    EXPECT_DOUBLE_EQ(project->defaultStandardRate(), 1.0);
    EXPECT_DOUBLE_EQ(project->defaultOvertimeRate(), 1.5);
    EXPECT_EQ(project->newTaskMode(), PLTaskMode::Automatic);

    // Two base calendars named alike: the second takes its UID into its name; the project calendar is the
    // one the header names; the calendar that is no base calendar belongs to the resource.
    ASSERT_EQ(project->calendars().size(), 2);
    EXPECT_EQ(project->calendars()[0]->name(), QStringLiteral("Office"));
    EXPECT_EQ(project->calendars()[1]->name(), QStringLiteral("office 7"));
    EXPECT_EQ(project->projectCalendar(), project->calendars()[1]);
    EXPECT_GE(project->lastCalendarUID(), 10u);
}

TEST_F(MSPDIScalingFixture, TasksTakeTheirScaledValuesAndTheOutline)
{
    // Tasks come in ID order; the file's project summary task adds only its baselines.
    ASSERT_EQ(project->tasks().size(), 4);
    const auto foundations = taskNamed(*project, QStringLiteral("Foundations"));
    const auto pour = taskNamed(*project, QStringLiteral("Pour <concrete> & cure"));
    const auto inspection = taskNamed(*project, QStringLiteral("Inspection"));
    ASSERT_TRUE(foundations && pour && inspection);
    EXPECT_EQ(project->tasks()[1], foundations);
    EXPECT_EQ(project->tasks()[2], pour);
    EXPECT_EQ(pour->summaryTask(), foundations.get());
    EXPECT_TRUE(foundations->summary());
    // Marked summary without children: a normal task again.
    EXPECT_FALSE(inspection->summary());
    EXPECT_EQ(project->lastTaskUID(), 14u);

    EXPECT_EQ(pour->levelingDelay(), 480);
    EXPECT_DOUBLE_EQ(pour->fixedCost(), 123.45);
    EXPECT_EQ(pour->fixedCostAccrual(), PLCostAccrual::End);
    EXPECT_EQ(pour->durationFormat(), PLDurationFormat::Days);
    EXPECT_EQ(pour->deadline(), PLNoDate);
    EXPECT_EQ(pour->constraintType(), PLConstraintType::StartNoEarlierThan);
    EXPECT_EQ(pour->calendarObject(), project->calendars()[0]);
    EXPECT_EQ(foundations->notes(), QStringLiteral("Soil report ]]> pending"));

    EXPECT_EQ(inspection->taskMode(), PLTaskMode::Manual);
    EXPECT_EQ(inspection->manualStart(), at(7, 9));
    EXPECT_EQ(inspection->manualDuration(), 120);
    EXPECT_EQ(inspection->manualFinishText(), QStringLiteral("before the handover"));

    // Baseline 2 of the file's project summary task went to the project summary task.
    const auto baseline = project->projectTask()->baselineAtIndex(2);
    EXPECT_EQ(baseline->start(), at(0, 8));
    EXPECT_DOUBLE_EQ(baseline->cost(), 500);
}

TEST_F(MSPDIScalingFixture, LinksResourcesAndAssignments)
{
    const auto inspection = taskNamed(*project, QStringLiteral("Inspection"));
    const auto pour = taskNamed(*project, QStringLiteral("Pour <concrete> & cure"));
    // The lag is in tenths of minutes; the link to a task the file does not hold is gone.
    ASSERT_EQ(project->links().size(), 1);
    const auto& link = project->links().first();
    EXPECT_EQ(link->predecessor(), inspection.get());
    EXPECT_EQ(link->successor(), pour.get());
    EXPECT_EQ(link->type(), PLLinkType::StartToStart);
    EXPECT_EQ(link->lag(), 480);

    // UID 0 and IsNull resources are dropped; the file's UIDs count from 1.
    ASSERT_EQ(project->resources().size(), 2);
    const auto crew = project->resources()[0];
    EXPECT_EQ(crew->uid(), 0);
    EXPECT_EQ(crew->name(), QStringLiteral("Crew"));
    EXPECT_DOUBLE_EQ(crew->standardRate(), 1.0);
    EXPECT_EQ(crew->calendarObject()->baseCalendar(), project->calendars()[0]);
    ASSERT_EQ(crew->costRateTableAtIndex(1)->size(), 1);
    const auto& rate = crew->costRateTableAtIndex(1)->first();
    EXPECT_DOUBLE_EQ(rate->standardRate(), 60);
    EXPECT_DOUBLE_EQ(rate->overtimeRate(), 0.75);
    EXPECT_DOUBLE_EQ(rate->costPerUse(), 12.5);
    for (int64_t table = 2; table < 5; ++table)
        EXPECT_EQ(crew->costRateTableAtIndex(table)->size(), 1) << table;
    const auto permit = project->resources()[1];
    EXPECT_EQ(permit->uid(), 3);
    EXPECT_EQ(permit->type(), PLResourceType::Cost);
    EXPECT_EQ(permit->name(), QStringLiteral("Permit [city]"));

    // The second assignment of the same resource and the one without resource are dropped.
    ASSERT_EQ(project->assignments().size(), 1);
    const auto& assignment = project->assignments().first();
    // The UID as the document gives it.
    EXPECT_EQ(assignment->uid(), 8);
    EXPECT_EQ(assignment->task(), pour.get());
    EXPECT_EQ(assignment->resource(), crew.get());
    EXPECT_EQ(assignment->delay(), 1);
}

TEST(MSPDIReader, RefusesWhatIsNotSuchADocument)
{
    const QByteArray valid = mspdiDocument(QStringLiteral("<Name>x</Name>\r\n"));
    QByteArray late = valid;
    late.insert(late.indexOf("<Project"), "<!--" + QByteArray(1000, ' ') + "-->\r\n");
    const struct
    {
        const char* what;
        QByteArray data;
        const char* reason;
    } cases[] = {
        { "no namespace", "<Project><Name>x</Name></Project>", "corrupt" },
        { "namespace after the head", late, "corrupt" },
        { "not well formed", mspdiDocument(QStringLiteral("<Name>x</Title>\r\n")), " at line 3" },
        { "entity declaration",
            "<?xml version=\"1.0\"?><!DOCTYPE Project [<!ENTITY a \"aaaa\">]>"
            "<Project xmlns=\"http://schemas.microsoft.com/project\"><Name>&a;</Name></Project>",
            "Entity" },
        { "deep nesting",
            mspdiDocument(
                QString(QStringLiteral("<Tasks>")).repeated(300) + QString(QStringLiteral("</Tasks>")).repeated(300)),
            "depth" },
        { "external task",
            mspdiDocument(QStringLiteral("<Tasks><Task><UID>1</UID><Name>x</Name><ExternalTask>1</ExternalTask></Task>"
                                         "<Task><UID>2</UID><Name>y</Name></Task></Tasks>")),
            "external tasks" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        PLError error;
        EXPECT_EQ(importMSPDI(row.data, &error), nullptr);
        EXPECT_EQ(error.domain(), PlenkoErrorDomain);
        EXPECT_EQ(error.code(), 2);
        EXPECT_TRUE(error.localizedFailureReason().contains(QLatin1String(row.reason)))
            << error.localizedFailureReason().toStdString();
    }
    EXPECT_NE(importMSPDI(valid), nullptr);
}

TEST(MSPDIReader, HostileValuesAreBoundedOrLeftOut)
{
    const QByteArray data = mspdiDocument(QStringLiteral(R"(  <StartDate>2025-03-03T08:00:00</StartDate>
  <MinutesPerDay>0</MinutesPerDay>
  <Tasks>
    <Task><UID>1</UID><ID>1</ID><Name>A</Name><Start>2025-03-03T08:00:00</Start>
      <Duration>PT99999999999999999999H0M0S</Duration><FixedCost>1e400</FixedCost>
      <PercentComplete>-5</PercentComplete><Work>PT-5H0M0S</Work>
      <PredecessorLink><PredecessorUID>1</PredecessorUID></PredecessorLink>
      <PredecessorLink><PredecessorUID>2</PredecessorUID></PredecessorLink>
    </Task>
    <Task><UID>2</UID><ID>2</ID><Name>B</Name><Start>9999-03-03T08:00:00</Start>
      <PredecessorLink><PredecessorUID>1</PredecessorUID></PredecessorLink>
    </Task>
    <Task><UID>2</UID><ID>3</ID><Name>C</Name></Task>
    <Task><ID>4</ID><Name>No UID</Name></Task>
  </Tasks>
)"));
    PLError error;
    // A duration beyond any bound is cut to the longest a file may hold, which still carries the task past
    // the last date Microsoft Project keeps: the document is refused as damaged.
    EXPECT_EQ(importMSPDI(data, &error), nullptr);
    EXPECT_TRUE(error.localizedFailureReason().contains(QStringLiteral("2149")))
        << error.localizedFailureReason().toStdString();
    QByteArray bounded = data;
    bounded.replace("PT99999999999999999999H0M0S", "PT16H0M0S");
    const auto project = importMSPDI(bounded, &error);
    ASSERT_NE(project, nullptr) << error.localizedFailureReason().toStdString();
    EXPECT_EQ(project->minutesPerDay(), 1);
    const auto a = taskNamed(*project, QStringLiteral("A"));
    const auto c = taskNamed(*project, QStringLiteral("C"));
    ASSERT_TRUE(a && c);
    EXPECT_LE(a->duration(), PLMaxFileDuration);
    EXPECT_GE(a->duration(), 0);
    EXPECT_DOUBLE_EQ(a->fixedCost(), 0);
    EXPECT_EQ(a->percentComplete(), 0);
    EXPECT_GE(a->work(), 0);
    // A repeated or missing UID gets a new one, above every UID read.
    EXPECT_EQ(c->uid(), 3);
    ASSERT_NE(taskNamed(*project, QStringLiteral("No UID")), nullptr);
    EXPECT_EQ(taskNamed(*project, QStringLiteral("No UID"))->uid(), 4);
    EXPECT_EQ(project->lastTaskUID(), 5u);
    // The link of A to itself is left out; A and B link both ways: a cycle, reported, not followed.
    for (const auto& link : project->links())
        EXPECT_NE(link->predecessor(), link->successor());
    EXPECT_EQ(project->links().size(), 2);
    EXPECT_TRUE(project->haveCircularReference());
}

TEST(MSPDIReader, DurationFormatsOutsideTheKnownOnesAreDays)
{
    // Read on a task that is no summary: a summary's estimate follows its children at the recalculation.
    const struct
    {
        int file;
        int32_t expected;
    } cases[] = { { 7, 7 }, { 21, 7 }, { 35, 35 }, { 53, 39 }, { 60, 7 }, { 2, 7 }, { -1, 7 } };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.file);
        const auto project = importMSPDI(mspdiDocument(
            QStringLiteral("<StartDate>2025-03-03T08:00:00</StartDate>\r\n<Tasks><Task><UID>1</UID><ID>1</ID>"
                           "<Name>T</Name><Start>2025-03-03T08:00:00</Start><Duration>PT8H0M0S</Duration>"
                           "<DurationFormat>%1</DurationFormat></Task></Tasks>\r\n")
                .arg(row.file)));
        ASSERT_NE(project, nullptr);
        const auto task = taskNamed(*project, QStringLiteral("T"));
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(storedValue(task->durationFormat()), row.expected);
    }
}

// Microsoft Project may end a task at the start of the next working time; the calculation ends it at the end of
// the working time before, and did so once a command moved the task: a command and its Undo moved the finish of a
// task they never touched from 08:00 to 17:00 of the day before. A read gives the calculation's form.
TEST(MSPDIReader, AFinishAtTheStartOfTheNextWorkingTimeIsTheEndOfTheWorkingTimeBefore)
{
    const auto project = importMSPDI(mspdiDocument(QStringLiteral(R"(<StartDate>2025-03-03T08:00:00</StartDate>
<Tasks>
  <Task><UID>1</UID><ID>1</ID><Name>Next morning</Name><Start>2025-03-03T08:00:00</Start>
    <Finish>2025-03-04T08:00:00</Finish><Duration>PT8H0M0S</Duration></Task>
  <Task><UID>2</UID><ID>2</ID><Name>Over the weekend</Name><Start>2025-03-07T08:00:00</Start>
    <Finish>2025-03-10T08:00:00</Finish><Duration>PT8H0M0S</Duration><ConstraintType>4</ConstraintType>
    <ConstraintDate>2025-03-07T08:00:00</ConstraintDate></Task>
</Tasks>
)")));
    ASSERT_NE(project, nullptr);
    struct Case
    {
        const char* name;
        PLDateTime finish;
    };
    for (const Case& c : { Case { "Next morning", at(0, 17) }, Case { "Over the weekend", at(4, 17) } }) {
        SCOPED_TRACE(c.name);
        const auto task = taskNamed(*project, QLatin1String(c.name));
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->finish(), c.finish);
        EXPECT_EQ(task->duration(), 480);
    }
}

TEST(MSPDIReader, StartWithFinishGivesTheDurationAndStartWithDurationTheFinish)
{
    const auto project = importMSPDI(mspdiDocument(QStringLiteral(R"(<StartDate>2025-03-03T08:00:00</StartDate>
<Tasks>
  <Task><UID>1</UID><ID>1</ID><Name>Dates</Name><Start>2025-03-03T08:00:00</Start><Finish>2025-03-04T17:00:00</Finish>
    <Duration>PT1H0M0S</Duration></Task>
  <Task><UID>2</UID><ID>2</ID><Name>Length</Name><Start>2025-03-03T08:00:00</Start><Duration>PT16H0M0S</Duration></Task>
  <Task><UID>3</UID><ID>3</ID><Name>Marked</Name><Summary>1</Summary><Start>2025-03-05T08:00:00</Start>
    <Duration>PT16H0M0S</Duration><DurationFormat>5</DurationFormat></Task>
</Tasks>
)")));
    ASSERT_NE(project, nullptr);
    const auto dates = taskNamed(*project, QStringLiteral("Dates"));
    const auto length = taskNamed(*project, QStringLiteral("Length"));
    const auto marked = taskNamed(*project, QStringLiteral("Marked"));
    ASSERT_TRUE(dates && length && marked);
    // Two working days of the standard calendar, whatever the element's duration said.
    EXPECT_EQ(dates->duration(), 960);
    EXPECT_EQ(length->finish(), at(1, 17));
    // Marked summary without children: a plain task that keeps the duration of the file.
    EXPECT_FALSE(marked->summary());
    EXPECT_EQ(marked->duration(), 960);
    EXPECT_EQ(marked->durationFormat(), PLDurationFormat::Hours);
}

// A document that names no title or author leaves them empty: the reader does not fill in a new project's own
// ("Untitled Project", the user's name).
TEST(MSPDIReader, TitleAndAuthorAreTheDocumentsOwnOrNone)
{
    struct Case
    {
        QString children;
        QString title;
        QString author;
    };
    for (const Case& c : {
             Case { QString(), QString(), QString() },
             Case { QStringLiteral("<Title>Bridge</Title>\r\n"), QStringLiteral("Bridge"), QString() },
             Case { QStringLiteral("<Author>Ada</Author>\r\n"), QString(), QStringLiteral("Ada") },
             Case { QStringLiteral("<Title></Title>\r\n<Author></Author>\r\n"), QString(), QString() },
         }) {
        SCOPED_TRACE(c.children.toStdString());
        const auto project = importMSPDI(mspdiDocument(c.children));
        ASSERT_NE(project, nullptr);
        EXPECT_EQ(project->title(), c.title);
        EXPECT_EQ(project->author(), c.author);
    }
}

TEST(MSPDIReader, WithoutCalendarsTheProjectKeepsItsOwn)
{
    PLProject reference;
    const auto project = importMSPDI(mspdiDocument(QStringLiteral("<CalendarUID>99</CalendarUID>\r\n")));
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->calendars().size(), reference.calendars().size());

    // Named calendar missing: the first one; an empty list: the standard calendars first.
    const auto empty
        = importMSPDI(mspdiDocument(QStringLiteral("<CalendarUID>99</CalendarUID>\r\n<Calendars></Calendars>\r\n")));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->calendars().size(), reference.calendars().size());
    EXPECT_EQ(empty->projectCalendar(), empty->calendars().first());
}

TEST(MSPDIReader, WBSMaskSeparators)
{
    const auto project = importMSPDI(mspdiDocument(QStringLiteral(R"(<WBSMasks>
  <GenerateCodes>0</GenerateCodes><Prefix>BR-</Prefix>
  <WBSMask><Level>1</Level><Type>3</Type><Length>2</Length></WBSMask>
  <WBSMask><Level>2</Level><Separator>-</Separator></WBSMask>
  <WBSMask><Level>3</Level><Separator>*</Separator></WBSMask>
</WBSMasks>
<NewTasksAreManual>1</NewTasksAreManual>
)")));
    ASSERT_NE(project, nullptr);
    const auto& items = project->wbsMask()->items();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->separator(), 0);
    EXPECT_EQ(items[0]->type(), 3);
    EXPECT_EQ(items[0]->length(), 2);
    EXPECT_EQ(items[1]->separator(), 2);
    EXPECT_EQ(items[2]->separator(), 1);
    EXPECT_EQ(project->wbsMask()->prefix(), QStringLiteral("BR-"));
    EXPECT_FALSE(project->wbsMask()->generateCodes());
    EXPECT_EQ(project->newTaskMode(), PLTaskMode::Manual);
}

TEST(MSPDIReader, ResourcesNamingOneCalendarGetOneEach)
{
    const auto project = importMSPDI(mspdiDocument(QStringLiteral(R"(<Calendars>
  <Calendar><UID>1</UID><Name>Base</Name><IsBaseCalendar>1</IsBaseCalendar></Calendar>
  <Calendar><UID>2</UID><Name>Shared</Name><IsBaseCalendar>0</IsBaseCalendar><BaseCalendarUID>1</BaseCalendarUID></Calendar>
</Calendars>
<Resources>
  <Resource><UID>1</UID><Name>Ann</Name><CalendarUID>2</CalendarUID></Resource>
  <Resource><UID>2</UID><Name>Bob</Name><CalendarUID>2</CalendarUID></Resource>
</Resources>
)")));
    ASSERT_NE(project, nullptr);
    ASSERT_EQ(project->resources().size(), 2);
    const auto& ann = project->resources()[0]->calendarObject();
    const auto& bob = project->resources()[1]->calendarObject();
    EXPECT_NE(ann, bob);
    EXPECT_EQ(ann->resource(), project->resources()[0].get());
    EXPECT_EQ(bob->resource(), project->resources()[1].get());
}

// Codes that do not follow the outline (a task moved in Microsoft Project keeps its code) stay as the document
// gives them, whether or not the document's mask would generate codes.
TEST(MSPDIReader, TasksKeepTheDocumentsWbsCodes)
{
    const QString tasks = QStringLiteral(R"(<Tasks>
<Task><UID>0</UID><ID>0</ID><Name>P</Name><OutlineNumber>0</OutlineNumber><OutlineLevel>0</OutlineLevel><WBS>0</WBS></Task>
<Task><UID>1</UID><ID>1</ID><Name>A</Name><OutlineNumber>1</OutlineNumber><OutlineLevel>1</OutlineLevel><WBS>1</WBS></Task>
<Task><UID>2</UID><ID>2</ID><Name>B</Name><OutlineNumber>1.1</OutlineNumber><OutlineLevel>2</OutlineLevel><WBS>1.3</WBS></Task>
<Task><UID>3</UID><ID>3</ID><Name>C</Name><OutlineNumber>1.2</OutlineNumber><OutlineLevel>2</OutlineLevel><WBS>1.1</WBS></Task>
<Task><UID>4</UID><ID>4</ID><Name>D</Name><OutlineNumber>2</OutlineNumber><OutlineLevel>1</OutlineLevel><WBS>X-9</WBS></Task>
</Tasks>
)");
    const QString generating = QStringLiteral(R"(<WBSMasks>
  <VerifyUniqueCodes>0</VerifyUniqueCodes><GenerateCodes>1</GenerateCodes><Prefix></Prefix>
  <WBSMask><Level>1</Level><Type>0</Type><Length>0</Length><Separator>.</Separator></WBSMask>
  <WBSMask><Level>2</Level><Type>0</Type><Length>0</Length><Separator>.</Separator></WBSMask>
</WBSMasks>
)");
    for (const QString& mask : { QString(), generating }) {
        SCOPED_TRACE(mask.isEmpty() ? "no mask" : "a mask that generates codes");
        const auto project = importMSPDI(mspdiDocument(mask + tasks));
        ASSERT_NE(project, nullptr);
        QStringList codes;
        for (const auto& task : project->tasks()) {
            if (task != project->projectTask())
                codes.append(task->name() + QLatin1Char('=') + task->wbsCode());
        }
        EXPECT_EQ(codes.join(QLatin1Char(' ')).toStdString(), "A=1 B=1.3 C=1.1 D=X-9");
    }
}

// A custom duration keeps its minutes in the unit the document names: an hour in days is 0.125 d, which reads
// and writes back as the hour, where two decimals (0.13 d) would make it 62 minutes. Tasks and assignments alike.
TEST(MSPDIReader, CustomDurationsKeepTheirMinutes)
{
    PLProject catalogues;
    const auto taskColumn
        = catalogues.taskColumns()->columnWithIdentifier(QStringLiteral("PLTaskCustomColumnDuration1"));
    const auto assignmentColumn
        = catalogues.resourceColumns()->columnWithIdentifier(QStringLiteral("PLResourceCustomColumnDuration1"));
    ASSERT_TRUE(taskColumn && assignmentColumn);
    struct Case
    {
        const char* value;
        int format;
        int64_t minutes;
    };
    const Case cases[] = {
        { "PT1H0M0S", 7, 60 },
        { "PT0H1M0S", 7, 1 },
        { "PT8H0M0S", 7, 480 },
        { "PT1H0M0S", 9, 60 },
        { "PT1H0M0S", 11, 60 },
        { "PT25H0M0S", 8, 1500 },
        { "PT0H30M0S", 5, 30 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " in format " + std::to_string(c.format));
        const auto attribute = [&c](uint64_t fieldId) {
            return QStringLiteral("<ExtendedAttribute><FieldID>%1</FieldID><Value>%2</Value>"
                                  "<DurationFormat>%3</DurationFormat></ExtendedAttribute>")
                .arg(fieldId)
                .arg(QLatin1String(c.value))
                .arg(c.format);
        };
        const auto project = importMSPDI(mspdiDocument(
            QStringLiteral("<Tasks><Task><UID>1</UID><ID>1</ID><Name>T</Name><OutlineNumber>1</OutlineNumber>"
                           "<OutlineLevel>1</OutlineLevel>%1</Task></Tasks>\r\n"
                           "<Resources><Resource><UID>1</UID><ID>1</ID><Name>R</Name></Resource></Resources>\r\n"
                           "<Assignments><Assignment><UID>1</UID><TaskUID>1</TaskUID><ResourceUID>1</ResourceUID>"
                           "%2</Assignment></Assignments>\r\n")
                .arg(attribute(taskColumn->fieldId()), attribute(assignmentColumn->secondaryFieldId()))));
        ASSERT_NE(project, nullptr);
        const auto task = project->taskWithUID(1);
        ASSERT_TRUE(task);
        ASSERT_EQ(project->assignments().size(), 1);
        for (const PLEntry* entry : { static_cast<const PLEntry*>(task.get()),
                 static_cast<const PLEntry*>(project->assignments().first().get()) }) {
            const QString text
                = entry->customColumnValues()
                      .value(entry == task.get() ? taskColumn->identifier() : assignmentColumn->identifier())
                      .toString();
            SCOPED_TRACE(text.toStdString());
            PLDurationFormat format = PLDurationFormat::Days;
            EXPECT_EQ(PLTask::durationFromStringValue(text, &format, project.get()), c.minutes);
        }
        // Written back, the document holds the minutes it gave, for both.
        const QStringList written = mspdiValues(exportMSPDI(*project), QStringLiteral("Value"));
        EXPECT_EQ(written.count(QLatin1String(c.value)), 2) << written.join(QLatin1Char(' ')).toStdString();
    }
}
