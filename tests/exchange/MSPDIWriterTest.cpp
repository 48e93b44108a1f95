/*
 * Builds small projects in memory, exports them as MSPDI text and checks the elements that come
 * out. A typical case creates a document, adds tasks or resources, calls rebuildProject, then sets
 * the values under test so that they are the last change before the export. The support header's
 * regular expressions cut blocks and values out of the text, so expectations are written as raw
 * markup with its entities. Where well-formedness matters, the bytes go through a real XML parser
 * and the importer instead. The last case streams to a device with limited room and compares the
 * result with the export made in memory.
 */
#include "MSPDITestSupport.h"
#include "foundation/PLXMLValues.h"
#include "model/NativeFileTestSupport.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLWBSMask.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// Sets the mode explicitly, so the expected values don't depend on the mode appendTask leaves. The
// caller still has to run rebuildProject once its tasks are in place.
std::shared_ptr<PLTask> plainTask(PLProject& project, const QString& name)
{
    auto task = appendTask(project, name);
    task->setTaskMode(PLTaskMode::Automatic);
    return task;
}

} // namespace

TEST(MSPDIWriter, LinesEndInCRLFAndNestByTwoBlanks)
{
    PLDocument document;
    PLProject& project = *document.project();
    // Both dates are cleared so that the absence of their elements can be checked further down.
    project.setCreationDate(PLNoDate);
    project.setStatusDate(PLNoDate);
    const QString text = exportMSPDI(project);

    // The text ends in a line end, so the split yields an empty last entry and the closing tag is
    // the one before it.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Stops the case here if the text is too short, because the fixed indexes below would run out
    // of range.
    ASSERT_GT(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"));
    EXPECT_EQ(lines[1], QStringLiteral("<Project xmlns=\"http://schemas.microsoft.com/project\">"));
    EXPECT_EQ(lines[2], QStringLiteral("  <SaveVersion>14</SaveVersion>"));
    EXPECT_EQ(lines.last(), QString());
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("</Project>"));
    EXPECT_FALSE(text.contains(u'\t'));
    // Each CRLF contains one LF, so the counts agree only when no LF stands alone.
    EXPECT_EQ(text.count(QStringLiteral("\n")), text.count(QStringLiteral("\r\n")));
    // Indentation follows depth: Tasks is one level inside Project and gets two blanks, Task gets
    // four and UID six.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n  <Tasks>\r\n    <Task>\r\n      <UID>0</UID>\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n    <Calendar>\r\n      <UID>1</UID>\r\n")));

    // Only the project summary task: one Task, no resources, no assignments; dates without value are left out.
    EXPECT_EQ(text.count(QStringLiteral("<Task>")), 1);
    EXPECT_FALSE(text.contains(QStringLiteral("<Resources>")));
    EXPECT_FALSE(text.contains(QStringLiteral("<Assignments>")));
    EXPECT_FALSE(text.contains(QStringLiteral("<CreationDate>")));
    EXPECT_FALSE(text.contains(QStringLiteral("<StatusDate>")));
    EXPECT_FALSE(text.contains(QStringLiteral("<ExtendedAttributes>")));
    EXPECT_FALSE(text.contains(QStringLiteral("<WBSMasks>")));
}

TEST(MSPDIWriter, ProjectHeaderScalesItsValues)
{
    PLDocument document;
    PLProject& project = *document.project();
    project.setDefaultStandardRate(0.5);
    project.setDefaultOvertimeRate(0.75);
    project.setCurrencySymbol(QStringLiteral("R&D"));
    project.setName(QStringLiteral("A<B"));
    // Takes the second calendar, so the expected UID of 2 can't be mistaken for that of the first.
    project.setProjectCalendar(project.calendars().value(1));
    project.setStartDate(PLNoDate);
    project.setFinishDate(PLNoDate);

    QString text = exportMSPDI(project);
    // The export multiplies the held rate by 60 and writes two decimals: 0.5 becomes 30.00 and
    // 0.75 becomes 45.00.
    EXPECT_EQ(mspdiValues(text, QStringLiteral("DefaultStandardRate")), QStringList { QStringLiteral("30.00") });
    EXPECT_EQ(mspdiValues(text, QStringLiteral("DefaultOvertimeRate")), QStringList { QStringLiteral("45.00") });
    // The helper returns markup as written, without decoding it, so the ampersand is expected in
    // its escaped form.
    EXPECT_EQ(mspdiValues(text, QStringLiteral("CurrencySymbol")), QStringList { QStringLiteral("R&amp;D") });
    // Other elements of the document have a Name too; first() picks the project's own because the
    // header comes before them.
    EXPECT_EQ(mspdiValues(text, QStringLiteral("Name")).first(), QStringLiteral("A&lt;B"));
    // The project calendar is named by its place in the calendar list plus one.
    EXPECT_EQ(mspdiValues(text, QStringLiteral("CalendarUID")).first(), QStringLiteral("2"));
    // Missing dates leave their elements out: an empty one is no date.
    EXPECT_FALSE(text.contains(QStringLiteral("<StartDate>")));
    EXPECT_FALSE(text.contains(QStringLiteral("<FinishDate>")));

    const struct
    {
        PLCostAccrual accrual;
        const char* written;
    } accruals[] = { { PLCostAccrual::Start, "1" }, { PLCostAccrual::End, "2" }, { PLCostAccrual::Prorated, "3" } };
    // Exports again for each row, since the text is a snapshot and doesn't follow later changes to
    // the project.
    for (const auto& row : accruals) {
        project.setDefaultFixedCostAccrual(row.accrual);
        text = exportMSPDI(project);
        EXPECT_EQ(mspdiValues(text, QStringLiteral("DefaultFixedCostAccrual")).first(), QLatin1String(row.written));
    }
}

TEST(MSPDIWriter, TaskElementScalesItsValues)
{
    PLDocument document;
    PLProject& project = *document.project();
    project.setStartDate(at(0, 8));
    auto task = plainTask(project, QStringLiteral("Pour"));
    auto manual = appendTask(project, QStringLiteral("Inspect"));
    manual->setTaskMode(PLTaskMode::Manual);
    manual->setManualStartText(QStringLiteral("after <pour>"));
    // The blank row is put in the task list and linked under the project task in two separate
    // steps, both before the rebuild.
    auto blank = PLTask::taskWithProject(&project);
    project.appendTask(blank);
    project.projectTask()->addChildTask(blank);
    rebuildProject(project);
    // Slack, cost and delay are set after the rebuild, so the export meets exactly these numbers.
    task->setTotalSlack(480);
    task->setFreeSlack(-30);
    task->setFixedCost(12.345);
    task->setDurationFormat(PLDurationFormat::None);
    task->setFixedCostAccrual(PLCostAccrual::End);
    task->setLevelingDelay(480);
    task->setNotes(QStringLiteral("check ]]> twice"));
    task->setCustomColumnValue(QStringLiteral("red"), QStringLiteral("PLTaskCustomColumnText1"));

    const QString text = exportMSPDI(project);
    // Occurrence 0 is the project summary task, so the tasks added here start at 1, in the order
    // they were appended.
    const QString pour = mspdiBlock(text, QStringLiteral("Task"), 1);
    // Slack is written at ten times its held value, and the sign survives: 480 becomes 4800 and
    // -30 becomes -300.
    EXPECT_EQ(mspdiValues(pour, QStringLiteral("TotalSlack")).first(), QStringLiteral("4800"));
    EXPECT_EQ(mspdiValues(pour, QStringLiteral("FreeSlack")).first(), QStringLiteral("-300"));
    // Cost is written times one hundred as a whole number: 12.345 gives 1234, not 1235.
    EXPECT_EQ(mspdiValues(pour, QStringLiteral("FixedCost")).first(), QStringLiteral("1234"));
    EXPECT_EQ(mspdiValues(pour, QStringLiteral("FixedCostAccrual")).first(), QStringLiteral("2"));
    // The task has no calendar of its own, which is written as -1 rather than by leaving the
    // element out.
    EXPECT_EQ(mspdiValues(pour, QStringLiteral("CalendarUID")).first(), QStringLiteral("-1"));
    EXPECT_EQ(mspdiValues(pour, QStringLiteral("Duration")).first(), QStringLiteral("PT8H0M0S"));
    // No duration format is held as days and written so.
    EXPECT_EQ(mspdiValues(pour, QStringLiteral("DurationFormat")).first(), QStringLiteral("7"));
    EXPECT_EQ(task->durationFormat(), PLDurationFormat::Days);
    // The sequence "]]>" would end a CDATA section early, so the writer splits it: the first
    // section holds "check ]]" and the second "> twice". A parser joins them back into the
    // original note.
    EXPECT_TRUE(pour.contains(QStringLiteral("<Notes><![CDATA[check ]]]]><![CDATA[> twice]]></Notes>")));
    EXPECT_TRUE(pour.contains(QStringLiteral("<ExtendedAttribute>\r\n        <FieldID>188743731</FieldID>")));

    // A manually scheduled task writes its manual dates and texts beside the scheduled ones.
    const QString inspect = mspdiBlock(text, QStringLiteral("Task"), 2);
    EXPECT_TRUE(inspect.contains(QStringLiteral("<Start>")));
    EXPECT_TRUE(inspect.contains(QStringLiteral("<Duration>")));
    EXPECT_TRUE(inspect.contains(QStringLiteral("<ManualStart>")));
    EXPECT_TRUE(inspect.contains(QStringLiteral("<ManualDuration>")));
    // Unlike the notes, this text is escaped with entities and not wrapped in CDATA.
    EXPECT_TRUE(inspect.contains(QStringLiteral("<StartText>after &lt;pour&gt;</StartText>")));

    // A blank row ends after Rollup.
    const QString blankRow = mspdiBlock(text, QStringLiteral("Task"), 3);
    EXPECT_TRUE(blankRow.contains(QStringLiteral("<IsNull>1</IsNull>")));
    // The block keeps the line end and indentation that stand before the closing Task tag;
    // trimming them makes Rollup the end of the text.
    EXPECT_TRUE(blankRow.trimmed().endsWith(QStringLiteral("</Rollup>")));
}

// A task nobody is assigned to still gets an Assignment element to carry its work. The project
// summary task gets none: the export holds four tasks here but three assignments.
TEST(MSPDIWriter, TasksWithoutAssignmentsGetProgressAssignments)
{
    PLDocument document;
    PLProject& project = *document.project();
    project.setStartDate(at(0, 8));
    for (const char* name : { "A", "B", "C" })
        plainTask(project, QLatin1String(name));
    rebuildProject(project);

    const QString text = exportMSPDI(project);
    // Narrowing to this block first keeps the UIDs of tasks and calendars out of the values read
    // below.
    const QString assignments = mspdiBlock(text, QStringLiteral("Assignments"));
    EXPECT_EQ(assignments.count(QStringLiteral("<Assignment>")), 3);
    QStringList uids;
    for (qsizetype index = 0; index < 3; ++index)
        uids.append(
            mspdiValues(mspdiBlock(assignments, QStringLiteral("Assignment"), index), QStringLiteral("UID")).first());
    EXPECT_EQ(uids, (QStringList { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") }));
    const QString first = mspdiBlock(assignments, QStringLiteral("Assignment"));
    // With no resource to name, the element holds -65535 in place of a resource UID.
    EXPECT_EQ(mspdiValues(first, QStringLiteral("ResourceUID")).first(), QStringLiteral("-65535"));
    EXPECT_EQ(mspdiValues(first, QStringLiteral("Units")).first(), QStringLiteral("1.00"));
    EXPECT_EQ(mspdiValues(first, QStringLiteral("Work")).first(), QStringLiteral("PT8H0M0S"));
}

TEST(MSPDIWriter, ResourceAndAssignmentElementsScaleTheirValues)
{
    PLDocument document;
    PLProject& project = *document.project();
    project.setStartDate(at(0, 8));
    auto task = plainTask(project, QStringLiteral("Build"));
    auto crew = appendResource(project, QStringLiteral("Crew [A]"), PLResourceType::Work);
    crew->setStandardRate(0.5);
    crew->setStandardRateFormat(PLRateFormat::PerHour);
    // Two rows go into rate table 0 and one into table 1, which lets the checks below tell the
    // tables apart.
    crew->addCostRateItems({ rateRow(at(10, 0), 0.5), rateRow(PLDistantFutureDateTime, 1) }, 0);
    crew->addCostRateItems({ rateRow(PLDistantFutureDateTime, 10) }, 1);
    auto steel = appendResource(project, QStringLiteral("Steel"), PLResourceType::Material);
    steel->setStandardRate(0.5);
    // A rate without a time unit is not scaled: 0.5 is written as 0.50, where the crew's hourly
    // 0.5 becomes 30.00.
    steel->setStandardRateFormat(PLRateFormat::WithoutTimeUnit);
    auto permit = appendResource(project, QStringLiteral("Permit"), PLResourceType::Cost);
    rebuildProject(project);
    auto assignment = PLAssignment::assignmentWithProject(&project, task.get(), crew.get(), 1.0);
    project.addAssignment(assignment);
    // A number other than 1 shows that the export writes the held UID and not a running count.
    assignment->setUid(7);
    assignment->setDelay(480);
    assignment->setCost(12.345);
    // A negative actual cost is written as 0, while the positive cost above is scaled as usual.
    assignment->setActualCost(-3);

    const QString text = exportMSPDI(project);
    const QString resources = mspdiBlock(text, QStringLiteral("Resources"));
    const QString crewText = mspdiBlock(resources, QStringLiteral("Resource"), 0);
    // Square brackets in a resource's name become round ones. The name of its calendar, checked
    // further down, keeps the square ones.
    EXPECT_EQ(mspdiValues(crewText, QStringLiteral("Name")).first(), QStringLiteral("Crew (A)"));
    // Resource UIDs are shifted up by one on export. The assignment's ResourceUID needs the same
    // shift, or it would point at another resource.
    EXPECT_EQ(mspdiValues(crewText, QStringLiteral("UID")).first(), QString::number(crew->uid() + 1));
    EXPECT_EQ(mspdiValues(crewText, QStringLiteral("MaxUnits")).first(), QStringLiteral("1.00"));
    EXPECT_EQ(crewText.count(QStringLiteral("<Rates>")), 1);
    EXPECT_EQ(crewText.count(QStringLiteral("<Rate>")), 3);
    EXPECT_EQ(mspdiValues(crewText, QStringLiteral("RateTable")),
        (QStringList { QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1") }));
    // The first StandardRate is the resource's own, so mid(1) leaves the three table rows. Each is
    // multiplied by 60: 0.5, 1 and 10 become 30.00, 60.00 and 600.00.
    EXPECT_EQ(mspdiValues(crewText, QStringLiteral("StandardRate")).mid(1),
        (QStringList { QStringLiteral("30.00"), QStringLiteral("60.00"), QStringLiteral("600.00") }));
    const QString steelText = mspdiBlock(resources, QStringLiteral("Resource"), 1);
    EXPECT_FALSE(steelText.contains(QStringLiteral("<MaxUnits>")));
    EXPECT_EQ(mspdiValues(steelText, QStringLiteral("StandardRate")).first(), QStringLiteral("0.50"));
    const QString permitText = mspdiBlock(resources, QStringLiteral("Resource"), 2);
    // Type is 0 for a cost resource, and IsCostResource is what marks it as one.
    EXPECT_EQ(mspdiValues(permitText, QStringLiteral("Type")).first(), QStringLiteral("0"));
    EXPECT_EQ(mspdiValues(permitText, QStringLiteral("IsCostResource")).first(), QStringLiteral("1"));
    // A resource's calendar follows the project's calendars: its UID there and in the resource agree.
    const QString calendarUID = mspdiValues(crewText, QStringLiteral("CalendarUID")).first();
    EXPECT_EQ(calendarUID, QString::number(project.calendars().size() + 1));
    EXPECT_TRUE(
        mspdiBlock(text, QStringLiteral("Calendars"))
            .contains(QStringLiteral("<UID>") + calendarUID + QStringLiteral("</UID>\r\n      <Name>Crew [A]</Name>")));

    const QString assignmentText
        = mspdiBlock(mspdiBlock(text, QStringLiteral("Assignments")), QStringLiteral("Assignment"));
    // The assignment's UID as it stands.
    EXPECT_EQ(mspdiValues(assignmentText, QStringLiteral("UID")).first(), QStringLiteral("7"));
    EXPECT_EQ(mspdiValues(assignmentText, QStringLiteral("TaskUID")).first(), QString::number(task->uid()));
    EXPECT_EQ(mspdiValues(assignmentText, QStringLiteral("ResourceUID")).first(), QString::number(crew->uid() + 1));
    EXPECT_EQ(mspdiValues(assignmentText, QStringLiteral("Delay")).first(), QStringLiteral("4800"));
    EXPECT_EQ(mspdiValues(assignmentText, QStringLiteral("Cost")).first(), QStringLiteral("1234"));
    EXPECT_EQ(mspdiValues(assignmentText, QStringLiteral("ActualCost")).first(), QStringLiteral("0"));
    EXPECT_FALSE(assignmentText.contains(QStringLiteral("<Stop>")));
    // Tasks with an assignment get no progress assignment.
    EXPECT_EQ(text.count(QStringLiteral("<Assignment>")), 1);
}

TEST(MSPDIWriter, EveryCustomValueWritesItsFieldDefinition)
{
    PLDocument document;
    PLProject& project = *document.project();
    project.wbsMask()->setPrefix(QStringLiteral("BR-"));
    for (const char* name : { "A", "B" })
        plainTask(project, QLatin1String(name))
            ->setCustomColumnValue(QStringLiteral("x"), QStringLiteral("PLTaskCustomColumnText1"));
    rebuildProject(project);

    const QString text = exportMSPDI(project);
    const QString definitions = mspdiBlock(text, QStringLiteral("ExtendedAttributes"));
    // Both tasks fill the same column, yet two definitions are expected: one for each value, not
    // one for each column.
    EXPECT_EQ(definitions.count(QStringLiteral("<ExtendedAttribute>")), 2);
    EXPECT_EQ(mspdiValues(definitions, QStringLiteral("Guid")).first(),
        QStringLiteral("000039B7-8BBE-4CEB-82C4-FA8C0b400033"));
    EXPECT_EQ(mspdiValues(definitions, QStringLiteral("SecondaryGuid")).first(),
        QStringLiteral("000039B7-8BBE-4CEB-82C4-FA8C0F404064"));
    EXPECT_EQ(mspdiValues(definitions, QStringLiteral("SecondaryPID")).first(), QStringLiteral("255869028"));
    // A mask without levels and with a new project's flags writes nothing, prefix or not; the tasks write the
    // codes they hold.
    EXPECT_FALSE(text.contains(QStringLiteral("<WBSMasks>")));
    // The whole document holds just these two WBS elements, so the project summary task at index 0
    // writes none.
    EXPECT_EQ(mspdiValues(text, QStringLiteral("WBS")),
        (QStringList { project.tasks()[1]->wbsCode(), project.tasks()[2]->wbsCode() }));
    // Without this check, the comparison above would also hold for two empty codes.
    EXPECT_FALSE(project.tasks()[1]->wbsCode().isEmpty());
}

TEST(MSPDIWriter, PercentCompleteIsOneRecordOverTheDaysDone)
{
    PLDocument document;
    PLProject& project = *document.project();
    project.setStartDate(at(0, 8));
    auto task = plainTask(project, QStringLiteral("Old"));
    rebuildProject(project);
    // A damaged progress span of two thousand years writes a bounded number of records, not one a day.
    task->setPercentComplete(50);
    // These progress values are set after the rebuild, so the extreme span reaches the export as
    // it stands.
    task->setActualStart(dateTimeFromYearMonthDay(25, 1, 1));
    task->setCompleteThrough(at(0, 12));

    const QString text = exportMSPDI(project);
    EXPECT_EQ(text.count(QStringLiteral("<Type>11</Type>")), 1);
    // Two thousand years are about 730,000 days, so a record for each would go far beyond this
    // limit.
    EXPECT_LT(text.size(), 100000);

    // The days done share one rate: one record over them with the share of all of them.
    task->setDuration(2400);
    task->setActualStart(at(0, 8));
    task->setCompleteThrough(at(2, 12));
    // Only the first record is read. Its Finish has to lie on the third day, which a record for
    // each day would not reach.
    const QString block = mspdiBlock(exportMSPDI(project), QStringLiteral("TimephasedData"));
    EXPECT_EQ(mspdiValues(block, QStringLiteral("Start")), QStringList { xmlStringFromDateTime(at(0, 8)) });
    EXPECT_EQ(mspdiValues(block, QStringLiteral("Finish")), QStringList { xmlStringFromDateTime(at(2, 12)) });
    EXPECT_EQ(mspdiValues(block, QStringLiteral("Value")), QStringList { QStringLiteral("50.00") });
}

TEST(MSPDIWriter, NotesAndNamesWithCharactersXMLForbidsStayWellFormed)
{
    PLDocument document;
    PLProject& project = *document.project();
    auto task = plainTask(project, QStringLiteral("Pour"));
    auto crew = appendResource(project, QStringLiteral("Crew"), PLResourceType::Work);
    rebuildProject(project);
    // A terminator an old file kept, a pasted vertical tab and form feed, U+FFFF and an unpaired surrogate;
    // tab, line ends and a character beyond the basic plane are text.
    QString note = QStringLiteral("a\tb\nc");
    note += QChar(0x0B);
    note += QChar(0x0C);
    note += QChar(0x01);
    note += QChar(0xFFFF);
    // The "d" that follows keeps this high surrogate without a partner.
    note += QChar(0xD800);
    note += QStringLiteral("d");
    note += QString::fromUcs4(U"\U0001F600");
    note += QChar(0);
    task->setNotes(note);
    crew->setNotes(note);
    // A low surrogate with no high one before it is the other way a pair can be broken.
    task->setName(QStringLiteral("Pour") + QChar(0xFFFE) + QChar(0xDC00));

    // Takes the raw bytes rather than the decoded string, so the parser and the importer both see
    // the encoding as it was written.
    const QByteArray bytes = exportXMLFileWithOptions(project);
    QXmlStreamReader reader(bytes);
    QStringList notes;
    QStringList names;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("Notes"))
            notes.append(reader.readElementText());
        else if (reader.isStartElement() && reader.name() == QLatin1String("Name"))
            names.append(reader.readElementText());
    }
    // The loop also ends when the parser meets an error, so this check separates a complete read
    // from one that broke off. It comes first because the lists would be incomplete otherwise.
    ASSERT_FALSE(reader.hasError()) << qPrintable(reader.errorString());
    // Six characters of the note are dropped. The tab, the line feed and the valid surrogate pair
    // of the last character stay.
    const QString kept = QStringLiteral("a\tb\ncd") + QString::fromUcs4(U"\U0001F600");
    // One note comes from the task and one from the resource; both hold the same text, so their
    // order doesn't matter.
    EXPECT_EQ(notes, QStringList({ kept, kept }));
    EXPECT_TRUE(names.contains(QStringLiteral("Pour")));

    // Read back, the project holds the notes without the dropped characters.
    const std::unique_ptr<PLProject> imported = importMSPDI(bytes);
    // The import returns null when it refuses a document, so this must hold before the pointer is
    // used.
    ASSERT_TRUE(imported);
    ASSERT_GE(imported->tasks().size(), 2);
    EXPECT_EQ(imported->tasks().at(1)->notes(), kept);
}

namespace {

/// A device that takes a number of bytes and then refuses every write, as a full disk does.
class FillingDevice : public QIODevice
{
public:
    explicit FillingDevice(qint64 room)
        : m_room(room)
    {
        // QIODevice refuses writes while closed, so the device opens itself and can be handed to
        // the export at once.
        open(QIODevice::WriteOnly);
    }
    QByteArray taken;
    int largestWrite = 0;

protected:
    // The class has to implement this pure virtual function; the device is opened for writing
    // only, so there is nothing to read.
    qint64 readData(char*, qint64) override { return -1; }
    // Takes a write whole or not at all. With room for 12 bytes and 10 taken, a write of 5 returns
    // -1 and leaves the 10 unchanged, while one of 2 still fits.
    qint64 writeData(const char* data, qint64 size) override
    {
        if (qint64(taken.size()) + size > m_room)
            return -1;
        taken.append(data, size);
        // Keeps the size of the largest single write, which tells a document sent in pieces from
        // one handed over at once.
        largestWrite = std::max(largestWrite, int(size));
        return size;
    }

private:
    qint64 m_room;
};

} // namespace

TEST(MSPDIWriter, TheDeviceTakesTheDocumentElementByElementAndAFullDeviceFails)
{
    PLDocument document;
    PLProject& project = *document.project();
    project.setStartDate(at(0, 8));
    // Forty tasks make the document long enough that one element is a small share of it, which the
    // limit of a quarter below relies on.
    for (int index = 0; index < 40; ++index)
        plainTask(project, QStringLiteral("Task %1").arg(index));
    rebuildProject(project);

    const QByteArray whole = exportXMLFileWithOptions(project);
    // Two to the power of 40 bytes is far more than this document needs, so this device never
    // refuses a write.
    FillingDevice roomy(qint64(1) << 40);
    EXPECT_TRUE(exportXMLFileToDevice(project, roomy));
    EXPECT_EQ(roomy.taken, whole);
    // No write holds more than a part of the document: it went out as it was made.
    EXPECT_LT(roomy.largestWrite, whole.size() / 4);

    // Half the document's size makes a write fail midway, after earlier ones succeeded; the export
    // has to report that as false.
    FillingDevice full(whole.size() / 2);
    EXPECT_FALSE(exportXMLFileToDevice(project, full));
}
