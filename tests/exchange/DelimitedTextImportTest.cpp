/*
 * Checks the import of delimited text, from guessing the delimiter and decoding the bytes to the
 * tasks and resources that result. The tests describe the file with textOptions, run the parser,
 * the line reader or the file loaders on a project, and compare names, dates and reported
 * problems. Two outcomes are kept apart: a record that does not fit the mapping refuses the import
 * as a whole, while a field that cannot be read keeps a new entry's value and is reported. Further
 * tests cover undo of pasted records, and outline levels and predecessors, including a round trip
 * through the export.
 */
#include "ExchangeTestFiles.h"
#include "ICalTestSupport.h"
#include "exchange/PLCSVParser.h"
#include "exchange/PLProjectImport.h"
#include "exchange/PLProjectTextExport.h"
#include "exchange/PLTextEncodings.h"
#include "exchange/PLTextLineImport.h"
#include "model/ProjectTestSupport.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLOutlineDepth.h"
#include "platform/PLUndoManager.h"
#include "support/TestImages.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The mapping lists a property for each field of a record, in file order. An empty name becomes a
// null value and marks a field that is present in the file but not imported, so it still counts
// towards the number of fields.
QVariantMap textOptions(const QStringList& mapping, const QString& delimiter = QStringLiteral(","))
{
    QVariantList fields;
    for (const QString& column : mapping)
        fields.append(column.isEmpty() ? QVariant() : QVariant(column));
    return { { PLTextOptionDelimiter, delimiter }, { PLTextOptionQualifier, QStringLiteral("\"") },
        { PLTextOptionFieldMappings, fields }, { PLTextOptionDateOrder, 1 }, { PLTextOptionDateDelimiter, "." },
        { PLTextOptionTimeDelimiter, ":" }, { PLTextOptionTextEncoding, 4 } };
}

} // namespace

TEST(DelimitedText, DateFormatFollowsTheOptions)
{
    // In this format %M is the month and %m the minute, the other way round from strftime. Order 1
    // puts the day first.
    EXPECT_EQ(textDateTimeFormat(textOptions({})), QStringLiteral("%d.%M.%Y %H:%m"));
    QVariantMap options = textOptions({});
    options.insert(PLTextOptionDateOrder, 2);
    options.insert(PLTextOptionDateDelimiter, "-");
    options.insert(PLTextOptionFourDigitYear, false);
    options.insert(PLTextOptionLeadingZeros, false);
    // Order 2 puts the year first. Two-digit years turn %Y into %y, and dropping leading zeros
    // turns %d into %e, while the month stays %M.
    EXPECT_EQ(textDateTimeFormat(options), QStringLiteral("%y-%M-%e %H:%m"));
    options.insert(PLTextOptionDateOrder, 0);
    EXPECT_EQ(textDateTimeFormat(options), QStringLiteral("%M-%e-%y %H:%m"));
}

TEST(DelimitedText, RecordsBecomeTasks)
{
    struct ParseCase
    {
        const char* label;
        QByteArray data;
        bool header;
        QStringList names;
    };
    const QStringList mapping { "PLTaskName", "PLTaskDuration" };
    // The byte order mark stands in a literal of its own because a hex escape takes in every hex
    // digit that follows, and the D and e of "Design" are hex digits. The header case with an
    // empty first line shows that this line counts as the header, so the task after it is kept.
    const QList<ParseCase> cases = {
        { "header skipped", "Name,Duration\r\nDesign,2\r\nBuild,3\r\n", true, { "Design", "Build" } },
        { "no header", "Design,2\r\nBuild,3\r\nTest,1\r\n", false, { "Design", "Build", "Test" } },
        { "empty first line as header", "\nDesign,2\n", true, { "Design" } },
        { "quoted delimiter and line break", "\"Design, phase 1\",2\n\"Build\nframe\",3", false,
            { "Design, phase 1", "Build\nframe" } },
        { "LF LF between records", "Design,2\n\nBuild,3\n", false, { "Design", "Build" } },
        { "three line feeds make an empty record, skipped", "Design,2\n\n\nBuild,3\n", false, { "Design", "Build" } },
        { "byte order mark",
            "\xef\xbb\xbf"
            "Design,2\n",
            false, { "Design" } },
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.label);
        PLProject project;
        QVariantMap options = textOptions(mapping);
        options.insert(PLTextOptionIncludeHeader, c.header);
        QList<std::shared_ptr<PLTask>> tasks;
        PLError error;
        PLCSVParser parser(&project);
        EXPECT_TRUE(parser.parseDataForTasks(c.data, tasks, options, &error))
            << error.localizedFailureReason().toStdString();
        EXPECT_EQ(taskNames(tasks), c.names);
        // Whatever the parser does to the project while it creates several tasks, this flag has to
        // be off again when it returns.
        EXPECT_FALSE(project.isMultipleTasks());
    }
}

TEST(DelimitedText, FieldsReachTheSetters)
{
    PLProject project;
    QList<std::shared_ptr<PLTask>> tasks;
    PLError error;
    // The null second entry skips the second field, so "skipped" and "x" reach no setter and the
    // dates still land in the right places.
    QVariantMap options = textOptions({ "PLTaskNameForDisclosure", QString(), "PLTaskStart", "PLTaskFinish" }, ";");
    options.insert(PLTextOptionDecimalSymbol, ",");
    ASSERT_TRUE(PLCSVParser(&project).parseDataForTasks(
        "Design;skipped;03.03.2025 08:00;04.03.2025 17:00\r\nLate;x;05.03.2025 08:00;04.03.2025 08:00\r\n", tasks,
        options, &error));
    ASSERT_EQ(tasks.size(), 2);
    EXPECT_EQ(tasks[0]->name(), QStringLiteral("Design"));
    EXPECT_FALSE(tasks[0]->isNull());
    // A start after the finish collapses to a zero duration at the start.
    const PLTask& late = *tasks[1];
    // A manually scheduled task keeps its dates in separate properties, so the check reads
    // whichever pair the task's mode uses.
    const PLDateTime lateStart = late.taskMode() == PLTaskMode::Manual ? late.manualStart() : late.start();
    const PLDateTime lateFinish = late.taskMode() == PLTaskMode::Manual ? late.manualFinish() : late.finish();
    EXPECT_EQ(icsShown(lateStart), QStringLiteral("2025-03-05 08:00"));
    EXPECT_EQ(lateFinish, lateStart);
}

// A date in ISO 8601's extended form (four digits of year, two of month and day, a time after a blank or "T")
// can be read one way only: it is read in every date field whatever the date order, a day alone at its field's
// default time, and the record says which fields were read so. Other forms stay the order's: a month or day of one
// digit, the basic form without hyphens, a zone, and days the calendar lacks are refused.
TEST(DelimitedText, DatesInIsoFormAreReadInAnyDateOrder)
{
    struct Case
    {
        const char* text;
        // The start and finish read, or null when the fields are refused.
        const char* start;
        const char* finish;
    };
    // Seconds are accepted but dropped: 09:30:59 reads as 09:30. A day alone becomes 8:00 in the
    // start field and 17:00 in the finish field, which is why the first case shows two different
    // times for one text.
    const Case cases[] = {
        { "2025-03-04", "2025-03-04 08:00", "2025-03-04 17:00" },
        { "2025-03-04 09:30", "2025-03-04 09:30", "2025-03-04 09:30" },
        { "2025-03-04T09:30", "2025-03-04 09:30", "2025-03-04 09:30" },
        { "2025-03-04T09:30:59", "2025-03-04 09:30", "2025-03-04 09:30" },
        { " 2025-03-04 ", "2025-03-04 08:00", "2025-03-04 17:00" },
        { "2024-02-29", "2024-02-29 08:00", "2024-02-29 17:00" },
        { "2025-13-01", nullptr, nullptr },
        { "2025-02-30", nullptr, nullptr },
        { "2025-02-29", nullptr, nullptr },
        { "2025-3-4", nullptr, nullptr },
        { "20250304", nullptr, nullptr },
        { "25-03-04", nullptr, nullptr },
        { "2025-03-04T9:30", nullptr, nullptr },
        { "2025-03-04T24:00", nullptr, nullptr },
        { "2025-03-04T09:30Z", nullptr, nullptr },
        { "2025-03-04T09:30+01:00", nullptr, nullptr },
        { "2025-03-04T09:30:00.5", nullptr, nullptr },
    };
    // None of these three orders writes its own dates in the ISO form, not even the one with the
    // year first, as it uses slashes. An ISO date is therefore always the exception that gets
    // reported.
    const struct
    {
        int order;
        const char* delimiter;
        // The order's own form of 4 March 2025 09:30, which it reads itself.
        const char* own;
    } orders[] = { { 0, "/", "03/04/2025 09:30" }, { 1, ".", "04.03.2025 09:30" }, { 2, "/", "2025/03/04 09:30" } };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.own);
        QVariantMap options = textOptions({ "PLTaskName", "PLTaskStart", "PLTaskFinish" }, ";");
        options.insert(PLTextOptionDateOrder, order.order);
        options.insert(PLTextOptionDateDelimiter, QLatin1String(order.delimiter));
        const PLTextImportOptions importOptions(options);
        PLProject project;
        // With automatic tasks the dates read land in start() and finish(), the properties
        // compared below.
        project.setNewTaskMode(PLTaskMode::Automatic);
        const auto read = [&](const QString& date) {
            auto task = PLTask::taskWithProject(&project);
            // Both %1 markers are replaced by the same date, so it goes through the start and the
            // finish field at once. Counting from 0 these are fields 1 and 2, the numbers expected
            // in the result lists.
            const PLTextLineResult result
                = loadTaskTextRepresentation(*task, QStringLiteral("Design;%1;%1").arg(date), importOptions);
            // The record is accepted even if its dates are refused: a field that cannot be read
            // does not turn down its record. EXPECT is used since an ASSERT cannot leave a lambda
            // that returns a value.
            EXPECT_TRUE(result.accepted);
            return std::make_pair(task, result);
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            const auto [task, result] = read(QLatin1String(c.text));
            if (c.start) {
                EXPECT_EQ(icsShown(task->start()), QLatin1String(c.start));
                EXPECT_EQ(icsShown(task->finish()), QLatin1String(c.finish));
                EXPECT_EQ(result.isoDateFields, (QList<qsizetype> { 1, 2 }));
                EXPECT_TRUE(result.refusedFields.isEmpty());
            } else {
                EXPECT_EQ(result.refusedFields, (QList<qsizetype> { 1, 2 }));
                EXPECT_TRUE(result.isoDateFields.isEmpty());
            }
        }
        const auto [own, result] = read(QLatin1String(order.own));
        EXPECT_EQ(icsShown(own->start()), QStringLiteral("2025-03-04 09:30"));
        EXPECT_TRUE(result.isoDateFields.isEmpty()) << "read in the order's own form";
    }

    // An order whose own form is ISO's reads the dates itself: nothing to tell.
    QVariantMap options = textOptions({ "PLTaskName", "PLTaskStart", "PLTaskFinish" }, ";");
    options.insert(PLTextOptionDateOrder, 2);
    options.insert(PLTextOptionDateDelimiter, "-");
    PLProject project;
    auto task = PLTask::taskWithProject(&project);
    const PLTextLineResult result = loadTaskTextRepresentation(
        *task, QStringLiteral("Design;2025-03-04 09:30;2025-03-05 09:30"), PLTextImportOptions(options));
    EXPECT_TRUE(result.accepted);
    EXPECT_TRUE(result.refusedFields.isEmpty());
    EXPECT_TRUE(result.isoDateFields.isEmpty());
}

TEST(DelimitedText, RefusedRecordsImportNothing)
{
    struct RefusedCase
    {
        const char* label;
        QByteArray data;
        const char* reason;
    };
    const QList<RefusedCase> cases = {
        { "two fields for a mapping of three", "A,1,x\nB,2\n", "line 2" },
        { "250 fields", "A,1,x\n" + QByteArray(249, ',') + "\n", "line 2" },
        { "not UTF-8", "Caf\xe9,1,x\n", "encoding" },
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.label);
        PLProject project;
        QList<std::shared_ptr<PLTask>> tasks;
        PLError error;
        EXPECT_FALSE(PLCSVParser(&project).parseDataForTasks(
            c.data, tasks, textOptions({ "PLTaskName", "PLTaskDuration", "PLTaskNotes" }), &error));
        EXPECT_TRUE(tasks.isEmpty());
        EXPECT_EQ(error.code(), 2);
        EXPECT_TRUE(error.localizedFailureReason().contains(QString::fromLatin1(c.reason)))
            << error.localizedFailureReason().toStdString();
    }
}

TEST(DelimitedText, FieldsThatDoNotReadAreLeftEmptyAndReported)
{
    QFile file(testDataPath(QStringLiteral("text_import/tasks.csv")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    const QString text = QString::fromUtf8(data);
    // New tasks of either mode.
    for (const PLTaskMode mode : { PLTaskMode::Manual, PLTaskMode::Automatic }) {
        SCOPED_TRACE(int(mode));
        PLProject project;
        project.setNewTaskMode(mode);
        QVariantMap options
            = textOptions({ "PLTaskName", "PLTaskStart", "PLTaskDuration", "PLTaskWork", "PLTaskNotes" }, ",");
        options.insert(PLTextOptionIncludeHeader, true);
        options.insert(PLTextOptionDateOrder, 0);
        options.insert(PLTextOptionDateDelimiter, "/");
        QList<std::shared_ptr<PLTask>> tasks;
        PLError error;
        PLCSVParser parser(&project);
        ASSERT_TRUE(parser.parseDataForTasks(data, tasks, options, &error))
            << error.localizedFailureReason().toStdString();
        EXPECT_EQ(taskNames(tasks),
            (QStringList { "Design, phase 1", QStringLiteral("\u00dcbergabe an Zo\u00eb"), "Build", "Test" }));
        EXPECT_EQ(tasks[0]->notes(), QStringLiteral("Said \"go\" twice"));
        const bool manual = mode == PLTaskMode::Manual;
        // These helpers read the properties that belong to the mode under test, so the same
        // expectations serve manual and automatic tasks.
        const auto startOf = [manual](const PLTask& task) { return manual ? task.manualStart() : task.start(); };
        const auto finishOf = [manual](const PLTask& task) { return manual ? task.manualFinish() : task.finish(); };
        const auto durationOf
            = [manual](const PLTask& task) { return manual ? task.manualDuration() : task.duration(); };
        EXPECT_EQ(icsShown(startOf(*tasks[0])), QStringLiteral("2025-03-03 08:00"));
        // Month 13 is no date: the start stays the new task's, never a date years away, and the task stays
        // automatic.
        const auto fresh = PLTask::taskWithProject(&project);
        EXPECT_EQ(startOf(*tasks[1]), startOf(*fresh));
        EXPECT_EQ(tasks[1]->taskMode(), fresh->taskMode());
        EXPECT_EQ(tasks[2]->work(), 0) << "a negative work is left empty";
        // A duration left empty is the new task's, counted from the start read: not the time up to the finish
        // the task was made with. The others keep theirs.
        EXPECT_EQ(durationOf(*tasks[2]), durationOf(*fresh));
        EXPECT_EQ(icsShown(finishOf(*tasks[2])), QStringLiteral("2025-03-05 17:00"));
        // The file's duration for this task is two working days, so a start on 3 March at 8:00
        // gives a finish on 4 March at 17:00.
        EXPECT_EQ(durationOf(*tasks[0]), 2 * project.minutesPerDay());
        EXPECT_EQ(icsShown(finishOf(*tasks[0])), QStringLiteral("2025-03-04 17:00"));

        struct Expected
        {
            int64_t line;
            qsizetype field;
            const char* column;
            const char* text;
        };
        const Expected expected[] = {
            { 3, 1, "PLTaskStart", "2025-13-45" },
            { 4, 2, "PLTaskDuration", "abc" },
            { 4, 3, "PLTaskWork", "-60" },
        };
        const QList<PLTextFieldProblem>& problems = parser.problems();
        ASSERT_EQ(problems.size(), qsizetype(std::size(expected)));
        for (qsizetype i = 0; i < problems.size(); ++i) {
            const PLTextFieldProblem& problem = problems[i];
            SCOPED_TRACE(expected[i].text);
            EXPECT_EQ(problem.line, expected[i].line);
            EXPECT_EQ(problem.field, expected[i].field);
            EXPECT_EQ(problem.column, QString::fromLatin1(expected[i].column));
            EXPECT_EQ(problem.text, QString::fromLatin1(expected[i].text));
            // The marks of the preview: the field within its record, both where they stand in the text.
            EXPECT_EQ(text.mid(problem.fieldStart, problem.fieldLength), problem.text);
            EXPECT_TRUE(text.mid(problem.recordStart, problem.recordLength).contains(problem.text));
            // Looking at the character before the record is possible because the header stands
            // first, so no reported record starts at position 0.
            EXPECT_EQ(text.mid(problem.recordStart - 1, 1), QStringLiteral("\n")) << "a record begins a line";
        }

        // The trial read of the import sheet finds the same, and leaves the project's UIDs as they were.
        const uint64_t lastTaskUID = project.lastTaskUID();
        const QList<PLTextFieldProblem> trial = PLCSVParser(&project).trialProblems(text, options, false, 200);
        EXPECT_EQ(project.lastTaskUID(), lastTaskUID);
        ASSERT_EQ(trial.size(), problems.size());
        for (qsizetype i = 0; i < trial.size(); ++i)
            EXPECT_EQ(trial[i].fieldStart, problems[i].fieldStart);
        // A record that does not fit the mapping is marked as a whole.
        const QList<PLTextFieldProblem> misfit
            = PLCSVParser(&project).trialProblems(QStringLiteral("Name,Start\nA,1,2\n"), options, false, 200);
        // The record has three fields for a mapping of five. No single field is at fault, so the
        // field number is -1 where a field problem would have an index.
        ASSERT_EQ(misfit.size(), 1);
        EXPECT_EQ(misfit[0].line, 2);
        EXPECT_EQ(misfit[0].field, -1);
    }
}

TEST(DelimitedText, TheDelimiterIsTheOneThatSplitsEveryLineAlike)
{
    struct Case
    {
        const char* label;
        QString text;
        QString delimiter;
    };
    // A delimiter qualifies if it cuts each record into the same number of fields, more than one.
    // In the semicolon case the comma gives 1, 2 and 1 fields and drops out. Where two qualify,
    // the one with more fields wins: "a,b;c;d" has two fields by comma and three by semicolon.
    // With no candidate the answer is an empty string.
    const Case cases[] = {
        { "comma, quoted commas and line breaks", QStringLiteral("Name,Start\n\"A, b\",1\n\"C\nd\",2\n"),
            QStringLiteral(",") },
        { "semicolon with decimal commas", QStringLiteral("Name;Cost\nA;1,5\nB;2\n"), QStringLiteral(";") },
        { "tab", QStringLiteral("Name\tCost\r\nA\t1\r\n"), QStringLiteral("\t") },
        { "the most fields when two fit", QStringLiteral("a,b;c;d\ne,f;g;h\n"), QStringLiteral(";") },
        { "one field only", QStringLiteral("Name\nA\n"), QString() },
        { "no delimiter alike in every line", QStringLiteral("a,b\nc;d\n"), QString() },
        { "fixture", QString(), QStringLiteral(",") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QString text = c.text;
        // A null text, as opposed to an empty one, marks the case that takes its text from the
        // fixture file.
        if (text.isNull()) {
            QFile file(testDataPath(QStringLiteral("text_import/tasks.csv")));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            text = QString::fromUtf8(file.readAll());
        }
        EXPECT_EQ(detectedTextDelimiter(text, QString()), c.delimiter);
    }
}

TEST(DelimitedText, ImportedRatesFollowTheResourcesType)
{
    PLProject project;
    QList<std::shared_ptr<PLResource>> resources;
    PLError error;
    // The rate comes before the type in the file: the type is read first all the same.
    ASSERT_TRUE(PLCSVParser(&project).parseDataForResources("Ann,40,1\nSand,40,0\nFee,40/h,2\nBob,abc,1\n", resources,
        textOptions({ "PLResourceName", "PLResourceStandardRate", "PLResourceType" }), &error));
    ASSERT_EQ(resources.size(), 4);
    EXPECT_EQ(resources[0]->standardRateFormat(), PLRateFormat::PerHour);
    // An hourly rate is kept per minute, so 40 an hour is stored as 40 / 60 and multiplied back
    // here.
    EXPECT_DOUBLE_EQ(resources[0]->standardRate() * 60, 40);
    // For these two types the number is taken as it stands: the plain 40 and the "40/h" both give
    // 40, so the unit in the file is ignored.
    for (int i : { 1, 2 }) {
        EXPECT_EQ(resources[i]->standardRateFormat(), PLRateFormat::WithoutTimeUnit) << i;
        EXPECT_DOUBLE_EQ(resources[i]->standardRate(), 40) << i;
    }
    // "abc" is no rate, so the resource keeps the project's default and the import still succeeds.
    EXPECT_EQ(resources[3]->standardRate(), project.defaultStandardRate());
}

TEST(DelimitedText, ResourcesWithoutNameAreImportedResources)
{
    PLProject project;
    // This resource already holds the default name, so the nameless record has to get a name that
    // begins the same but differs.
    appendResource(project, QStringLiteral("Imported Resource"), PLResourceType::Work);
    QList<std::shared_ptr<PLResource>> resources;
    PLError error;
    ASSERT_TRUE(PLCSVParser(&project).parseDataForResources("Ann,ann@example.org\n,bob@example.org\n", resources,
        textOptions({ "PLResourceName", "PLResourceEmailAddress" }), &error));
    ASSERT_EQ(resources.size(), 2);
    EXPECT_EQ(resources[0]->name(), QStringLiteral("Ann"));
    EXPECT_NE(resources[1]->name(), QStringLiteral("Imported Resource"));
    EXPECT_TRUE(resources[1]->name().startsWith(QStringLiteral("Imported Resource")));
    EXPECT_FALSE(resources[1]->isNull());
}

// Every mapped field takes the file's value, also where the program would make one of its own (initials from
// the name), and keeps it when the resources are taken into the project. A double quote inside a field that
// does not begin with one is a character of that field, and its line still ends the record.
TEST(DelimitedText, ResourceFieldsTakeTheFilesValues)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The lone quote in "5\" pipe fitter" is the hard case. Taken as an opening quote, it would
    // run past the line end and swallow the record that follows. The first name does begin with a
    // quote, because it contains a comma.
    const QString path = writtenFile(folder, QStringLiteral("people.csv"),
        QStringLiteral("Name,Initials,Group,Max. Units\n\"\u00c5sa \u00d6berg, PM\",A\u00d6,B\u00fcro,100%\n"
                       "Bob \"the builder\",BB,Site,50%\n5\" pipe fitter,PF,Yard,25%\nDora Day,,Office,75%\n")
            .toUtf8());
    PLProject project;
    QVariantMap options
        = textOptions({ "PLResourceName", "PLResourceInitials", "PLResourceGroup", "PLResourceMaxUnits" });
    options.insert(PLTextOptionIncludeHeader, true);
    PLError error;
    PLImportedResources imported = loadResourcesFromUrl(project, path, options, PLNotFound, &error);
    ASSERT_TRUE(error.isNull()) << error.localizedFailureReason().toStdString();
    // A failure is added for each problem, so the log names the line, field and text instead of
    // just a count.
    for (const PLTextFieldProblem& problem : imported.problems)
        ADD_FAILURE() << "line " << problem.line << " field " << problem.field << ": " << problem.text.toStdString();
    struct Expected
    {
        QString name, initials, group;
        double maxUnits;
    };
    // A file that leaves the initials empty leaves them to the name.
    const QList<Expected> expected { { QStringLiteral("\u00c5sa \u00d6berg, PM"), QStringLiteral("A\u00d6"),
                                         QStringLiteral("B\u00fcro"), 1.0 },
        { QStringLiteral("Bob \"the builder\""), QStringLiteral("BB"), QStringLiteral("Site"), 0.5 },
        { QStringLiteral("5\" pipe fitter"), QStringLiteral("PF"), QStringLiteral("Yard"), 0.25 },
        { QStringLiteral("Dora Day"), QStringLiteral("DD"), QStringLiteral("Office"), 0.75 } };
    // The size is asserted first because the loop indexes both lists. That ASSERT leaves only this
    // lambda; the test goes on after the call.
    const auto check = [&expected](const QList<std::shared_ptr<PLResource>>& resources) {
        ASSERT_EQ(resources.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].name.toStdString());
            EXPECT_EQ(resources[i]->name(), expected[i].name);
            EXPECT_EQ(resources[i]->initials(), expected[i].initials);
            EXPECT_EQ(resources[i]->group(), expected[i].group);
            EXPECT_DOUBLE_EQ(resources[i]->maxUnits(), expected[i].maxUnits);
        }
    };
    {
        SCOPED_TRACE("read");
        check(imported.resources);
    }
    // Copying the resources into the project could derive the initials from the names again, so
    // the same values are checked once more on the project's own list.
    ASSERT_TRUE(project.copyResources(imported.resources, PLNotFound));
    {
        SCOPED_TRACE("taken into the project");
        check(project.resources());
    }
}

TEST(DelimitedText, EncodingsByTheirNumbers)
{
    const QString text = QStringLiteral("Caf\u00e9 \u00fcber");
    // The sample's accented letters have to survive encoding and decoding under each of these
    // numbers.
    for (const int64_t encoding : { int64_t(4), int64_t(10), int64_t(30), int64_t(12), int64_t(0x94000100) }) {
        SCOPED_TRACE(encoding);
        EXPECT_EQ(decodedText(encodedText(text, encoding), encoding), text);
    }
    // Bytes that are not valid in the encoding and an encoding number that is not known both give
    // no value, rather than a text with replaced characters. A byte order mark is accepted and
    // removed.
    EXPECT_FALSE(decodedText("Caf\xe9", 4).has_value());
    EXPECT_FALSE(decodedText("x", 999).has_value());
    EXPECT_EQ(decodedText("\xef\xbb\xbfx", 4), QStringLiteral("x"));
}

TEST(DelimitedText, DispatchReadsCsvAndTxtFiles)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The extension is in capitals, so choosing the reader by it must not depend on case.
    const QString path = writtenFile(folder, QStringLiteral("Plan.CSV"), "Design,2\nBuild,3\n");
    PLProject project;
    PLError error;
    ASSERT_TRUE(loadTasksFromUrl(project, path, textOptions({ "PLTaskName", "PLTaskDuration" }), 1, &error));
    rebuildProject(project);
    // The third task is the project's own summary task at index 0, so the imported ones start at
    // index 1.
    ASSERT_EQ(project.tasks().size(), 3);
    EXPECT_EQ(project.tasks()[1]->name(), QStringLiteral("Design"));
    // The same file read as resources: the result holds them in a list of its own, and the second
    // field is skipped.
    const auto resources = loadResourcesFromUrl(project, path, textOptions({ "PLResourceName", QString() }), 0, &error);
    EXPECT_EQ(resources.resources.size(), 2);
}

TEST(DelimitedText, PastedRecordsAreUndoSteps)
{
    PLDocument document;
    PLProject& project = *document.project();
    auto task = appendTask(project, QStringLiteral("Before"));
    auto resource = appendResource(project, QStringLiteral("Ann"), PLResourceType::Work);
    rebuildProject(project);
    PLUndoManager* undoManager = project.undoManager();
    ASSERT_NE(undoManager, nullptr);
    // Creating the task and the resource may have left undo steps. They are cleared so that the
    // undo calls below meet only the two pastes.
    undoManager->removeAllActions();
    QVariantMap options = textOptions({ "PLTaskName", QString() });
    options.insert(PLTextOptionIsPaste, true);
    const PLTextImportOptions taskOptions(options);
    // Each paste gets an undo group of its own, so one undo takes back one record. The groups are
    // undone in reverse order, the resource first and the task last.
    undoManager->beginUndoGrouping();
    EXPECT_TRUE(loadTaskTextRepresentation(*task, QStringLiteral("After,x"), taskOptions).accepted);
    undoManager->endUndoGrouping();
    EXPECT_EQ(task->name(), QStringLiteral("After"));
    // The option map is reused with a mapping for resources; the task's options were built from it
    // before this change.
    options.insert(PLTextOptionFieldMappings, QVariantList { QStringLiteral("PLResourceName"), QVariant() });
    const PLTextImportOptions resourceOptions(options);
    undoManager->beginUndoGrouping();
    EXPECT_TRUE(loadResourceTextRepresentation(*resource, QStringLiteral("Bea,x"), resourceOptions).accepted);
    undoManager->endUndoGrouping();
    EXPECT_EQ(resource->name(), QStringLiteral("Bea"));
    undoManager->undo();
    EXPECT_EQ(resource->name(), QStringLiteral("Ann"));
    undoManager->redo();
    EXPECT_EQ(resource->name(), QStringLiteral("Bea"));
    undoManager->undo();
    EXPECT_EQ(resource->name(), QStringLiteral("Ann"));
    undoManager->undo();
    EXPECT_EQ(project.tasks()[1]->name(), QStringLiteral("Before"));
}

namespace {

/// Each task's outline level, name and predecessors, in the project's order, after its summary task.
QStringList outlineAndLinks(const PLProject& project)
{
    QStringList lines;
    // The first entry is the project's summary task, which is skipped. Passing all three values to
    // one arg call fills the markers in a single pass, so a percent sign in a name is not taken
    // for a marker.
    for (const auto& task : project.tasks().mid(1))
        lines.append(QStringLiteral("%1 %2 [%3]")
                         .arg(QString::number(task->outlineLevel()), task->name(), task->predecessors()));
    return lines;
}

} // namespace

// Outline levels build the outline as the records come, and predecessors, in the forms the export writes
// and other planners do ("3FS+2d;5"), link the tasks the file numbers; a link to a task the file does not
// hold is left out and reported. Exported with both fields, the plan reads back the same.
TEST(DelimitedText, OutlineLevelsAndPredecessorsPlaceTheTasks)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QStringList mapping { "PLTaskName", "PLTaskDuration", "PLTaskOutlineLevel", "PLTaskPredecessors" };
    QVariantMap options = textOptions(mapping);
    options.insert(PLTextOptionIncludeHeader, true);
    const QString path = writtenFile(folder, QStringLiteral("plan.csv"),
        "Name,Duration,Outline Level,Predecessors\r\n"
        "Phase,5d,1,\r\n"
        "Design,2d,2,\r\n"
        "Build,3d,2,\"2FS+2d\"\r\n"
        "Test,1d,3,2\r\n"
        "Launch,1d,1,\"4FS+2d;2SS,99\"\r\n");
    PLProject project;
    PLError error;
    QList<PLTextFieldProblem> problems;
    ASSERT_TRUE(loadTasksFromUrl(project, path, options, 1, &error, &problems))
        << error.localizedFailureReason().toStdString();
    rebuildProject(project);
    // Tasks are numbered in file order, Phase being 1 and Launch 5. Launch's links come out by
    // rising ID although the file names 4 before 2. A plain "2" and "2FS+2d" are both
    // finish-to-start links, and the type is shown only when a lag goes with it.
    const QStringList expected { "1 Phase []", "2 Design []", "2 Build [2FS+2 d]", "3 Test [2]",
        "1 Launch [2SS; 4FS+2 d]" };
    EXPECT_EQ(outlineAndLinks(project), expected);
    EXPECT_TRUE(taskNamed(project, QStringLiteral("Phase"))->summary());
    // Build becomes a summary task only through Test, which follows it one level deeper.
    EXPECT_TRUE(taskNamed(project, QStringLiteral("Build"))->summary());
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].line, 6);
    EXPECT_EQ(problems[0].column, QStringLiteral("PLTaskPredecessors"));

    // The export writes the project's own summary row first, at level 0: the plan reads back under it.
    QVariantMap exportOptions = options;
    exportOptions.insert(PLTextOptionFieldMappings, mapping);
    const QString exported
        = writtenFile(folder, QStringLiteral("exported.csv"), exportTextFileWithOptions(project, exportOptions));
    PLProject again;
    // The list is emptied so that the check at the end speaks of the second read alone.
    problems.clear();
    ASSERT_TRUE(loadTasksFromUrl(again, exported, options, 1, &error, &problems))
        << error.localizedFailureReason().toStdString();
    rebuildProject(again);
    // One level deeper, and every ID one higher, under the summary row's task.
    const QStringList shifted { QStringLiteral("1 %1 []").arg(project.projectTask()->name()), "2 Phase []",
        "3 Design []", "3 Build [3FS+2 d]", "4 Test [3]", "2 Launch [3SS; 5FS+2 d]" };
    EXPECT_EQ(outlineAndLinks(again), shifted) << exportTextFileWithOptions(project, exportOptions).toStdString();
    EXPECT_TRUE(problems.isEmpty());
}

// Outlines deeper than a project may hold are refused whole; a level that jumps goes one below the task before.
TEST(DelimitedText, OutlineLevelsThatJumpOrRunTooDeep)
{
    const QStringList mapping { "PLTaskName", "PLTaskOutlineLevel" };
    PLProject project;
    QList<std::shared_ptr<PLTask>> tasks;
    PLError error;
    // B asks for level 4 right after a task of level 1 and is put on level 2, below A. C is really
    // on level 2 and so becomes B's sibling. The "x" of D cannot be read and leaves D on level 1.
    ASSERT_TRUE(PLCSVParser(&project).parseDataForTasks("A,1\nB,4\nC,2\nD,x\n", tasks, textOptions(mapping), &error));
    ASSERT_EQ(tasks.size(), 4);
    EXPECT_EQ(tasks[1]->summaryTask(), tasks[0].get());
    EXPECT_EQ(tasks[2]->summaryTask(), tasks[0].get());
    EXPECT_EQ(tasks[3]->outlineLevel(), 1);
    QByteArray deep;
    // Each task goes exactly one level deeper, so nothing is corrected as a jump, and the last one
    // lies one level beyond the maximum.
    for (int level = 1; level <= PLMaximumOutlineLevel + 1; ++level)
        deep += QByteArray("T,") + QByteArray::number(level) + '\n';
    // The list still holds the four tasks of the first parse. It is cleared so that finding it
    // empty afterwards shows that the refused text added none.
    tasks.clear();
    EXPECT_FALSE(PLCSVParser(&project).parseDataForTasks(deep, tasks, textOptions(mapping), &error));
    EXPECT_TRUE(tasks.isEmpty());
}
