/*
 * Proves that outline codes survive an export to XML and the read that follows, and that a
 * hand-written document gives the expected table and values. An entry holds its code as plain text
 * under a column identifier, while the levels, the table and the title belong to the project's
 * column of that identifier, so the tests check both places. The first test builds a project,
 * exports it, reads the text back and then looks at the source project again; the second goes
 * through the reader alone.
 */
#include "MSPDITestSupport.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "model/ProjectTestSupport.h"
#include "model/ResourceTestSupport.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"

#include <gtest/gtest.h>

// Outline codes through Microsoft Project XML: the OutlineCodes block defines each field's mask and lookup
// table, and a task's or resource's OutlineCode element names an entry of that table.

namespace {

// Each identifier serves twice: it finds the column that holds the table, and it is the key under
// which a task or resource keeps its value.
const QString taskCode1 = QStringLiteral("PLTaskCustomColumnOutlineCode1");
const QString taskCode3 = QStringLiteral("PLTaskCustomColumnOutlineCode3");
const QString resourceCode2 = QStringLiteral("PLResourceCustomColumnOutlineCode2");

// Builds a fresh table at each call, so the expected side of a comparison is never the object that
// was handed to the project.
PLOutlineCodeTable costCentres()
{
    PLOutlineCodeTable table;
    // A level's separator stands between it and the level below: "10" and "Sales & Marketing" join
    // with the "-" of the first level. Length 0 sets no fixed length, which lets the second level
    // hold a whole phrase.
    table.setLevels({ { PLOutlineCodeLevelType::Numbers, 2, QStringLiteral("-") },
        { PLOutlineCodeLevelType::Characters, 0, QStringLiteral(".") } });
    // An entry gives its ID, its parent's ID (0 at the top level), its own part of the code and a
    // description. Entry 9 hangs below 7, so its full code is "10-Sales & Marketing"; the
    // ampersand also has to pass through XML escaping.
    table.setValues({ { 7, 0, QStringLiteral("10"), QStringLiteral("Head office") },
        { 9, 7, QStringLiteral("Sales & Marketing"), QString() }, { 11, 0, QStringLiteral("20"), QString() } });
    table.setOnlyTableValuesAllowed(true);
    return table;
}

// Gives the project's own column, so a table or title set through the result changes the project.
PLColumnDescriptionPtr taskColumn(const PLProject& project, const QString& identifier)
{
    return project.taskColumns()->columnWithIdentifier(identifier);
}

PLColumnDescriptionPtr resourceColumn(const PLProject& project, const QString& identifier)
{
    return project.resourceColumns()->columnWithIdentifier(identifier);
}

} // namespace

TEST(MSPDIOutlineCodes, ValuesTablesAndMasksComeBack)
{
    PLProject project;
    const auto audit = appendTask(project, QStringLiteral("Audit"));
    const auto close = appendTask(project, QStringLiteral("Close"));
    const auto clerk = appendResource(project, QStringLiteral("Clerk"), PLResourceType::Work);
    taskColumn(project, taskCode1)->setOutlineCodeTable(costCentres());
    taskColumn(project, taskCode1)->setTitle(QStringLiteral("Cost centre"));
    audit->setCustomColumnValue(QStringLiteral("10-Sales & Marketing"), taskCode1);
    close->setCustomColumnValue(QStringLiteral("20"), taskCode1);
    // Values typed without a table: the export gives them entries to name.
    close->setCustomColumnValue(QStringLiteral("Q4.Week 2"), taskCode3);
    clerk->setCustomColumnValue(QStringLiteral("Back office"), resourceCode2);

    const QString document = exportMSPDI(project);
    // Outline codes are no extended attributes.
    for (const QString& attribute : mspdiValues(document, QStringLiteral("ExtendedAttribute")))
        EXPECT_FALSE(attribute.contains(QStringLiteral("188744096"))) << attribute.toStdString();
    // The definitions and the values use the same element name. Three columns in use give three
    // definitions; Audit has one value, Close two and Clerk one, which makes the other four.
    EXPECT_EQ(mspdiValues(document, QStringLiteral("OutlineCode")).size(), 3 + 4);
    PLError error;
    const auto read = importMSPDI(document.toUtf8(), &error);
    ASSERT_TRUE(read) << qPrintable(error.localizedFailureReason());

    const struct
    {
        const char* entry;
        const QString& column;
        const char* value;
    } cases[] = {
        { "Audit", taskCode1, "10-Sales & Marketing" },
        { "Close", taskCode1, "20" },
        { "Close", taskCode3, "Q4.Week 2" },
        { "Clerk", resourceCode2, "Back office" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // Tasks and resources are searched by name into one pointer, which a name that does not
        // match leaves as it was. The names must therefore differ across both lists, or the later
        // match would win.
        const PLEntry* entry = nullptr;
        for (const auto& task : read->tasks())
            entry = task->name() == QLatin1String(c.entry) ? task.get() : entry;
        for (const auto& resource : read->resources())
            entry = resource->name() == QLatin1String(c.entry) ? resource.get() : entry;
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->customColumnValueForKey(c.column).toString(), QString::fromUtf8(c.value));
    }
    const PLColumnDescriptionPtr centres = taskColumn(*read, taskCode1);
    EXPECT_EQ(centres->outlineCodeTable(), costCentres());
    EXPECT_EQ(centres->title(), QStringLiteral("Cost centre"));
    // The typed "Q4.Week 2" is split at the full stop, so its parent "Q4" has an entry too,
    // although no task uses it.
    EXPECT_EQ(taskColumn(*read, taskCode3)->outlineCodeTable().codes(),
        QStringList({ QStringLiteral("Q4"), QStringLiteral("Q4.Week 2") }));
    // Without a separator in the text, the whole value is one top-level entry.
    EXPECT_EQ(resourceColumn(*read, resourceCode2)->outlineCodeTable().codes(),
        QStringList({ QStringLiteral("Back office") }));
    // Writing the file leaves the project as it was: its tables hold no entries the export made for it, and a
    // second export makes the same ones again.
    EXPECT_TRUE(taskColumn(project, taskCode3)->outlineCodeTable().isEmpty());
    EXPECT_TRUE(resourceColumn(project, resourceCode2)->outlineCodeTable().isEmpty());
    EXPECT_EQ(taskColumn(project, taskCode1)->outlineCodeTable(), costCentres());
    EXPECT_EQ(exportMSPDI(project), document);
}

// The definition and the task's element identify the field differently, one by GUID and the other
// by FieldID 188744100. Both must lead to the same column, or ValueID 5 would find no entry.
TEST(MSPDIOutlineCodes, ADocumentThatNamesItsFieldsByGuidIsRead)
{
    // As Microsoft Project writes it: the definition names its field by GUID only.
    const QString children = QStringLiteral(
        "<OutlineCodes><OutlineCode>"
        "<Guid>000039B7-8BBE-4CEB-82C4-FA8C0B4001A4</Guid><Enterprise>0</Enterprise>"
        "<ResourceSubstitutionEnabled>0</ResourceSubstitutionEnabled><LeafOnly>1</LeafOnly>"
        "<AllLevelsRequired>0</AllLevelsRequired><OnlyTableValuesAllowed>0</OnlyTableValuesAllowed>"
        "<Masks><Mask><Level>1</Level><Type>1</Type><Length>3</Length><Separator>/</Separator></Mask>"
        "<Mask><Level>2</Level><Type>0</Type><Length>0</Length><Separator>/</Separator></Mask></Masks>"
        "<Values><Value><ValueID>4</ValueID><FieldGUID>000039B7-8BBE-4CEB-82C4-FA8C0B4001A4</FieldGUID>"
        "<ParentValueID>0</ParentValueID><Type>21</Type><Value>EUR</Value><Description>Europe</Description></Value>"
        "<Value><ValueID>5</ValueID><ParentValueID>4</ParentValueID><Type>21</Type><Value>01</Value></Value>"
        "</Values></OutlineCode></OutlineCodes>"
        "<Tasks><Task><UID>1</UID><ID>1</ID><Name>Ship</Name>"
        "<OutlineCode><FieldID>188744100</FieldID><ValueID>5</ValueID>"
        "<ValueGUID>7B7B2059-6977-11E4-92DA-080027B0DA8C</ValueGUID></OutlineCode></Task>"
        "<Task><UID>2</UID><ID>2</ID><Name>Stray</Name>"
        "<OutlineCode><FieldID>188744100</FieldID><ValueID>77</ValueID></OutlineCode></Task></Tasks>");
    PLError error;
    const auto read = importMSPDI(mspdiDocument(children), &error);
    ASSERT_TRUE(read) << qPrintable(error.localizedFailureReason());
    const PLOutlineCodeTable& table = taskColumn(*read, taskCode3)->outlineCodeTable();
    // Mask type 1 reads as uppercase letters and type 0 as numbers, in the order of the levels.
    EXPECT_EQ(table.levels(),
        QList<PLOutlineCodeMaskLevel>({ { PLOutlineCodeLevelType::UppercaseLetters, 3, QStringLiteral("/") },
            { PLOutlineCodeLevelType::Numbers, 0, QStringLiteral("/") } }));
    EXPECT_TRUE(table.leafOnly());
    // Stops the test on any other size, since first() below needs a list that is not empty.
    ASSERT_EQ(table.values().size(), 2);
    EXPECT_EQ(table.values().first().description, QStringLiteral("Europe"));
    const auto valueOf = [&](const char* name) {
        for (const auto& task : read->tasks()) {
            if (task->name() == QLatin1String(name))
                return task->customColumnValueForKey(taskCode3);
        }
        // A valid value on purpose: were the task itself missing, an invalid one would let the
        // check on "Stray" pass for the wrong reason.
        return QVariant(QStringLiteral("no such task"));
    };
    // Entry 5 holds only "01"; its parent 4 supplies "EUR" and the first level the "/".
    EXPECT_EQ(valueOf("Ship").toString(), QStringLiteral("EUR/01"));
    // An entry the table lacks gives no value.
    EXPECT_FALSE(valueOf("Stray").isValid());
}
