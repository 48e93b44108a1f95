/*
 * Checks how outline codes, their lookup tables and their masks are read from MPP files and kept
 * by the other formats. The first group of helpers compares one generated sample with values
 * computed from its regular pattern, directly after the import and again after a trip through the
 * native file and the exchange XML. A separate test covers the arithmetic that links a code's
 * field ID to its number and to the field holding its value. The last test reduces files of
 * several Project versions to plain maps and compares those with one shared expectation.
 */
#include "MppTestSupport.h"
#include "exchange/PLProjectMSPDI.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "mpp/PLMppOutlineCodes.h"
#include "mpp/PLProjectMPP.h"
#include "platform/PLError.h"

#include <QDir>
#include <QMap>

#include <gtest/gtest.h>

// The task outline codes of a file Microsoft Project 2013 saved: tasks 1 to 10 hold "OC{i}A" in Outline
// Code i, tasks 11 to 20 "OC{i}A.OC{i}B"; each code has a two-level lookup table of those two entries, level
// sequence "characters", any length, separator ".".

namespace {

// The path is relative to mppSamplesFolder(), which readSample puts in front of it.
const QString sampleFile = QStringLiteral("generated/task-outlinecodes/task-outlinecodes-project2013-mpp14.mpp");

/// Every outline code value of the tasks, "task ID → column → value".
QMap<int64_t, QMap<QString, QString>> outlineCodesByTask(const PLProject& project)
{
    QMap<int64_t, QMap<QString, QString>> values;
    for (const auto& task : project.tasks()) {
        for (auto it = task->customColumnValues().cbegin(); it != task->customColumnValues().cend(); ++it) {
            // A task gets a map of its own only once it has an outline code, so tasks without
            // codes stay out of the keys that expectSampleOutlineCodes compares.
            if (it.key().startsWith(QLatin1String("PLTaskCustomColumnOutlineCode")))
                values[task->ID()].insert(it.key(), it.value().toString());
        }
    }
    return values;
}

QMap<int64_t, QMap<QString, QString>> expectedOutlineCodes()
{
    QMap<int64_t, QMap<QString, QString>> expected;
    // Each round fills one column for two tasks. For i = 3, task 3 gets "OC3A" and task 13 gets
    // "OC3A.OC3B", both in the column of Outline Code 3.
    for (int i = 1; i <= 10; ++i) {
        const QString column = QStringLiteral("PLTaskCustomColumnOutlineCode%1").arg(i);
        expected[i].insert(column, QStringLiteral("OC%1A").arg(i));
        expected[10 + i].insert(column, QStringLiteral("OC%1A.OC%1B").arg(i));
    }
    return expected;
}

void expectSampleTables(const PLProject& project)
{
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        const PLColumnDescriptionPtr column
            = project.taskColumns()->columnWithIdentifier(QStringLiteral("PLTaskCustomColumnOutlineCode%1").arg(i));
        ASSERT_TRUE(column);
        const PLOutlineCodeTable& table = column->outlineCodeTable();
        // The 0 is the level's length and stands for any length. The sample has the same rule on
        // both levels, so this one value serves twice.
        const PLOutlineCodeMaskLevel characters { PLOutlineCodeLevelType::Characters, 0, QStringLiteral(".") };
        EXPECT_EQ(table.levels(), QList<PLOutlineCodeMaskLevel>({ characters, characters }));
        EXPECT_EQ(table.codes(), QStringList({ QStringLiteral("OC%1A").arg(i), QStringLiteral("OC%1A.OC%1B").arg(i) }));
        // This has to be fatal, since the next lines access entries 0 and 1 directly.
        ASSERT_EQ(table.values().size(), 2);
        // A parent of 0 marks an entry of the top level. The second entry must name the first as
        // its parent, matching the "OC1A.OC1B" path that codes() builds for it.
        EXPECT_EQ(table.values().at(0).parentUid, 0);
        EXPECT_EQ(table.values().at(1).parentUid, table.values().at(0).uid);
    }
}

void expectSampleOutlineCodes(const PLProject& project)
{
    const auto read = outlineCodesByTask(project);
    const auto expected = expectedOutlineCodes();
    for (auto task = expected.cbegin(); task != expected.cend(); ++task) {
        SCOPED_TRACE(task.key());
        // For a task that was not read, value() gives an empty map, so the absence shows up as a
        // mismatch under that task's ID.
        EXPECT_EQ(read.value(task.key()), task.value());
    }
    // The loop visits only the expected tasks; comparing the keys also catches a code on a task
    // that should have none.
    EXPECT_EQ(read.keys(), expected.keys());
    expectSampleTables(project);
}

// A fatal assertion leaves only this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
// to stop their own test as well.
void readSample(PLProject& project)
{
    PLError error;
    ASSERT_TRUE(loadMPPFile(project, QDir(mppSamplesFolder()).filePath(sampleFile), &error))
        << qPrintable(error.localizedFailureReason());
}

} // namespace

TEST(MppOutlineCodes, TheSamplesValuesAndLookupTablesAreRead)
{
    PL_REQUIRE_MPP_SAMPLES();
    PLProject project;
    ASSERT_NO_FATAL_FAILURE(readSample(project));
    expectSampleOutlineCodes(project);
}

TEST(MppOutlineCodes, TheSamplesCodesSurviveTheNativeFileAndTheExchangeFile)
{
    PL_REQUIRE_MPP_SAMPLES();
    PLProject project;
    ASSERT_NO_FATAL_FAILURE(readSample(project));
    PLError error;
    {
        // Both blocks export the same imported project into a fresh one, so the exchange check
        // does not build on the result of the native one.
        SCOPED_TRACE("native file");
        PLProject reopened;
        ASSERT_TRUE(reopened.loadPLPFile(project.exportPLPFileAsTemplate(false), false, &error))
            << qPrintable(error.localizedFailureReason());
        expectSampleOutlineCodes(reopened);
    }
    {
        SCOPED_TRACE("exchange file");
        PLProject exchanged;
        ASSERT_TRUE(loadXMLFile(exchanged, exportXMLFileWithOptions(project), &error))
            << qPrintable(error.localizedFailureReason());
        expectSampleOutlineCodes(exchanged);
    }
}

TEST(MppOutlineCodes, EachCodesLookupEntryIsTheCompanionOfItsField)
{
    const struct
    {
        PLMppEntity entity;
        PLMppFieldClass numberings[2];
        uint32_t firstFieldId;
    } entities[] = {
        { PLMppEntity::Task, { PLMppFieldClass::Task, PLMppFieldClass::Task14 }, 188744096 },
        { PLMppEntity::Resource, { PLMppFieldClass::Resource, PLMppFieldClass::Resource14 }, 205521174 },
    };
    for (const auto& e : entities) {
        for (int code = 1; code <= 10; ++code) {
            SCOPED_TRACE(code);
            const uint32_t fieldId = PLMppOutlineCodes::fieldIdOfCode(e.entity, code);
            // The IDs of consecutive codes are two apart because the value field sits between
            // them. Task code 3 has 188744096 + 4 = 188744100.
            EXPECT_EQ(fieldId, e.firstFieldId + 2 * uint32_t(code - 1));
            EXPECT_EQ(PLMppOutlineCodes::codeNumberOfFieldIndex(fieldId, e.entity), code);
            // The value lies under the field that follows the outline code's own.
            for (const PLMppFieldClass numbering : e.numberings)
                EXPECT_EQ(PLMppFieldNumbering::fieldTypeForIndex(numbering, int32_t(fieldId & 0xFFFF) + 1),
                    PLMppOutlineCodes::valueFieldTypeOfCode(e.entity, code));
        }
        // Zero means that the ID belongs to no outline code. Tried are the value field of code 1,
        // the ID one step past code 10, which lies at + 18, and the ID one step before code 1.
        EXPECT_EQ(PLMppOutlineCodes::codeNumberOfFieldIndex(e.firstFieldId + 1, e.entity), 0);
        EXPECT_EQ(PLMppOutlineCodes::codeNumberOfFieldIndex(e.firstFieldId + 20, e.entity), 0);
        EXPECT_EQ(PLMppOutlineCodes::codeNumberOfFieldIndex(e.firstFieldId - 2, e.entity), 0);
    }
}

namespace {

/// Every outline code value of the project's tasks and resources, "entry name → column → value", and every
/// outline code column's table as "codes | level kinds and separators".
struct ReadOutlineCodes
{
    // Maps sort their keys, so comparing them does not depend on the order in which entries and
    // columns were read.
    QMap<QString, QMap<QString, QString>> values;
    // Task and resource columns share this map, as the prefixes of their identifiers keep them
    // apart.
    QMap<QString, QString> tables;
};

// Fatal assertions need a void function, so a failed load is recorded with ADD_FAILURE and an
// empty result returned. The caller's comparisons then fail too, and the next sample still runs.
ReadOutlineCodes readOutlineCodes(const QString& file)
{
    ReadOutlineCodes read;
    PLProject project;
    PLError error;
    if (!loadMPPFile(project, QDir(mppSamplesFolder()).filePath(file), &error)) {
        ADD_FAILURE() << file.toStdString() << ": " << qPrintable(error.localizedFailureReason());
        return read;
    }
    // Values are filed under the entry's name, so entries of the same name would share one map.
    const auto collect = [&read](const PLEntry& entry, const QString& name, const char* prefix) {
        for (auto it = entry.customColumnValues().cbegin(); it != entry.customColumnValues().cend(); ++it) {
            if (it.key().startsWith(QLatin1String(prefix)))
                read.values[name].insert(it.key(), it.value().toString());
        }
    };
    for (const auto& task : project.tasks())
        collect(*task, task->name(), "PLTaskCustomColumnOutlineCode");
    for (const auto& resource : project.resources())
        collect(*resource, resource->name(), "PLResourceCustomColumnOutlineCode");
    // The two catalogues have different types; the casts to their common base let one loop run
    // over both.
    for (const PLGridColumn* catalogue : { static_cast<const PLGridColumn*>(project.taskColumns().get()),
             static_cast<const PLGridColumn*>(project.resourceColumns().get()) }) {
        for (const PLColumnDescriptionPtr& column : catalogue->sortedCustomColumns()) {
            const PLOutlineCodeTable& table = column->outlineCodeTable();
            if (!column->isOutlineCodeColumn() || table.isEmpty())
                continue;
            QStringList levels;
            for (const PLOutlineCodeMaskLevel& level : table.levels())
                levels.append(QStringLiteral("%1%2").arg(storedValue(level.type)).arg(level.separator));
            // A one-level table with the code "AAA" in uppercase letters becomes "AAA | 1.": the
            // codes, then the stored number of each level's kind followed by its separator.
            read.tables.insert(
                column->identifier(), table.codes().join(u',') + QStringLiteral(" | ") + levels.join(u','));
        }
    }
    return read;
}

} // namespace

// The same plans saved by Project 2000, 2007 and 2010: mpp9task.mpp and its twins give task 1 one code in each
// Outline Code (numbers, uppercase letters, lowercase letters, characters, then numbers), mpp9resource.mpp and
// its twin their resource "AAA" … "JJJ" (uppercase letters); every mask has one level, separator ".". A Project
// 2000 file names each lookup entry's field, the later ones its table; Project 2007 and 2010 lay the entries
// out otherwise than Project 2013 (the two-level sample above).
TEST(MppOutlineCodes, EveryVersionOfATwinGivesItsCodesLookupTablesAndMasks)
{
    PL_REQUIRE_MPP_SAMPLES();
    const QStringList taskCodes { "1", "A", "a", "Aa", "5", "6", "7", "8", "9", "10" };
    // Runs parallel to taskCodes: code 4 is "Aa" and has kind 3, characters.
    const int taskKinds[] = { 0, 1, 2, 3, 0, 0, 0, 0, 0, 0 };
    const struct
    {
        const char* file;
        const char* entry;
        const char* prefix;
    } samples[] = {
        { "mpp9task.mpp", "Task #1", "PLTaskCustomColumnOutlineCode" },
        { "mpp12task.mpp", "Task #1", "PLTaskCustomColumnOutlineCode" },
        { "mpp14task.mpp", "Task #1", "PLTaskCustomColumnOutlineCode" },
        { "mpp9resource.mpp", "Wade Golden", "PLResourceCustomColumnOutlineCode" },
        { "mpp14resource.mpp", "Wade Golden", "PLResourceCustomColumnOutlineCode" },
    };
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.file);
        const bool tasks = QLatin1String(sample.prefix).startsWith(QLatin1String("PLTask"));
        const ReadOutlineCodes read = readOutlineCodes(QString::fromLatin1(sample.file));
        QMap<QString, QString> values;
        QMap<QString, QString> tables;
        for (int n = 1; n <= 10; ++n) {
            const QString column = QLatin1String(sample.prefix) + QString::number(n);
            // Resource codes are one letter three times, counted from A: n = 3 gives "CCC" and n =
            // 10 gives "JJJ".
            const QString code = tasks ? taskCodes.at(n - 1) : QString(3, QChar(u'A' + n - 1));
            values.insert(column, code);
            tables.insert(column, code + QStringLiteral(" | %1.").arg(tasks ? taskKinds[n - 1] : 1));
        }
        // The whole map is compared, so an outline code on any entry but the expected one fails as
        // well. The extra parentheses keep the macro from splitting its argument at the commas
        // inside the braces.
        EXPECT_EQ(
            read.values, (QMap<QString, QMap<QString, QString>> { { QString::fromLatin1(sample.entry), values } }));
        // Tables of both catalogues are in here, so a resource table turning up in a task sample
        // would be noticed.
        EXPECT_EQ(read.tables, tables);
    }
}
