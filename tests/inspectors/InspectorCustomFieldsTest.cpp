/*
 * Checks the custom-fields section of the inspector in three stages: finding the columns in use,
 * merging the values of the selected tasks, and turning typed text back into a value. The fixture
 * makes three tasks and wraps the first two stages in helpers that return plain lists, while the
 * last test calls the conversion directly. Whether a field is listed depends on the whole project,
 * whereas its value depends on the selection, so a field can appear for a task that has nothing in
 * it.
 */
#include "InspectorTestSupport.h"
#include "grid/columns/PLGridResourceColumns.h"
#include "grid/columns/PLGridTaskColumns.h"
#include "inspectors/PLInspectorCustomFields.h"
#include "viewconfig/PLGridViewDisplayConfig.h"

// The custom-fields section of the inspector pages: which fields it lists, the values a selection shares
// and how typed texts become values.

namespace {

class InspectorCustomFields : public InspectorFixture
{
public:
    void SetUp() override { makeTasks(3); }
    PLColumnDescriptionPtr taskColumn(const char* identifier) const
    {
        return project.taskColumns()->columnWithIdentifier(QString::fromLatin1(identifier));
    }
    // Keeps the order in which the columns are returned, because the tests check order as well as
    // content.
    QStringList listed(PLEntryType type = PLEntryType::Task) const
    {
        QStringList identifiers;
        for (const PLColumnDescriptionPtr& column : PLInspectorCustomFields::usedColumns(project, type))
            identifiers.append(column->identifier());
        return identifiers;
    }
    // Takes task numbers counted from 1, as task() does in the tests, hence the minus one for the
    // list index.
    QList<PLInspectorCustomField> fieldsOf(std::initializer_list<int> numbers) const
    {
        QList<const PLEntry*> entries;
        for (int number : numbers)
            entries.append(tasks.at(number - 1).get());
        return PLInspectorCustomFields::fieldsForEntries(project, PLEntryType::Task, entries);
    }
    /// A grid view of the project whose tables hold task columns.
    PLGridViewDisplayConfig* taskGridConfig() const
    {
        for (const auto& config : project.viewDisplayConfigs()) {
            // The cast gives null for views that are not grids. Comparing the column collection
            // then picks a grid of tasks rather than one built on other columns.
            auto* grid = dynamic_cast<PLGridViewDisplayConfig*>(config.get());
            if (grid && grid->gridColumns() == project.taskColumns().get())
                return grid;
        }
        // Callers must handle null; the test that uses this skips itself in that case.
        return nullptr;
    }
    // Builds a two-level table with the codes HQ-Sales and Plant. The argument decides whether
    // codes outside the table are refused, so one helper serves both the open and the closed case.
    static PLOutlineCodeTable departments(bool onlyTableCodes)
    {
        PLOutlineCodeTable table;
        table.setLevels({ { PLOutlineCodeLevelType::UppercaseLetters, 0, QStringLiteral("-") },
            { PLOutlineCodeLevelType::Characters, 0, QStringLiteral(".") } });
        table.addCode(QStringLiteral("HQ-Sales"));
        table.addCode(QStringLiteral("Plant"));
        table.setOnlyTableValuesAllowed(onlyTableCodes);
        return table;
    }
};

} // namespace

TEST_F(InspectorCustomFields, ListsTheFieldsTheDocumentUsesInTheCataloguesOrder)
{
    // A fresh project lists nothing, so whatever appears below comes from the steps of this test.
    EXPECT_TRUE(listed().isEmpty());
    // A value on a row that is not selected, an alias, a lookup table: each makes its field used.
    task(3)->setCustomColumnValue(12.5, QStringLiteral("PLTaskCustomColumnNumber4"));
    // A title alone, without a value in any row, is enough to have the field listed.
    taskColumn("PLTaskCustomColumnText2")->setTitle(QStringLiteral("Cost centre"));
    taskColumn("PLTaskCustomColumnOutlineCode1")->setOutlineCodeTable(departments(false));
    // An emptied text and a cleared flag (files clear every flag of every row) are no values.
    task(1)->setCustomColumnValue(QString(), QStringLiteral("PLTaskCustomColumnText9"));
    task(2)->setCustomColumnValue(false, QStringLiteral("PLTaskCustomColumnFlag3"));
    // A resource's value is no task field.
    auto resource = appendResource(project, QStringLiteral("R"), PLResourceType::Work);
    // Uses a resource column, so it must show up in the resource list below and leave the task
    // list unchanged.
    resource->setCustomColumnValue(QStringLiteral("x"), QStringLiteral("PLResourceCustomColumnText5"));
    // Number4 was set before Text2, yet Text2 comes first: the result follows the column order and
    // not the order of the changes.
    EXPECT_EQ(listed(),
        QStringList({ QStringLiteral("PLTaskCustomColumnText2"), QStringLiteral("PLTaskCustomColumnNumber4"),
            QStringLiteral("PLTaskCustomColumnOutlineCode1") }));
    EXPECT_EQ(listed(PLEntryType::Resource), QStringList { QStringLiteral("PLResourceCustomColumnText5") });
    EXPECT_TRUE(listed(PLEntryType::Assignment).isEmpty());
}

TEST_F(InspectorCustomFields, AFieldShownAsAColumnIsListedWithoutAnyValue)
{
    PLGridViewDisplayConfig* config = taskGridConfig();
    if (!config)
        GTEST_SKIP() << "the document has no task sheet";
    const PLColumnDescriptionPtr flag = taskColumn("PLTaskCustomColumnFlag7");
    // Inserted at position 0 of the current table. No task gets a value for this flag, so the
    // column itself is what makes the field listed.
    ASSERT_TRUE(config->addColumn(flag, 0, config->currentTableName()));
    EXPECT_EQ(listed(), QStringList { QStringLiteral("PLTaskCustomColumnFlag7") });
}

TEST_F(InspectorCustomFields, ASelectionSharesAValueOnlyWhereEveryTaskHoldsIt)
{
    const QString text = QStringLiteral("PLTaskCustomColumnText1");
    const QString number = QStringLiteral("PLTaskCustomColumnNumber1");
    const QString code = QStringLiteral("PLTaskCustomColumnOutlineCode2");
    taskColumn("PLTaskCustomColumnOutlineCode2")->setTitle(QStringLiteral("Department"));
    // After these calls task 1 holds same, 3, HQ and a set flag; task 2 holds same, 4, no code and
    // a cleared flag; task 3 holds just the number 4. The cases below are combinations of these
    // rows.
    task(1)->setCustomColumnValue(QStringLiteral("same"), text);
    task(2)->setCustomColumnValue(QStringLiteral("same"), text);
    task(1)->setCustomColumnValue(3.0, number);
    task(2)->setCustomColumnValue(4.0, number);
    task(3)->setCustomColumnValue(4.0, number);
    task(1)->setCustomColumnValue(QStringLiteral("HQ"), code);
    const QString flag = QStringLiteral("PLTaskCustomColumnFlag1");
    task(1)->setCustomColumnValue(true, flag);
    task(2)->setCustomColumnValue(false, flag);
    const struct
    {
        std::initializer_list<int> tasks;
        QString column;
        // Shared with an invalid value means that every selected task has none, which counts as
        // agreement. Not shared means that they differ, including when one has a value and another
        // has none.
        bool shared;
        QVariant value;
    } cases[] = {
        { { 1, 2 }, text, true, QStringLiteral("same") }, { { 1, 2, 3 }, text, false, {} }, // T3 has none
        { { 3 }, text, true, {} }, { { 1, 2 }, number, false, {} }, { { 2, 3 }, number, true, 4.0 },
        { { 2, 3 }, code, true, {} }, { { 1, 3 }, code, false, {} }, { { 1, 2 }, flag, false, {} },
        { { 2, 3 }, flag, true, {} }, // a cleared flag is as none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.column + QStringLiteral(" of %1 tasks").arg(c.tasks.size())).toStdString());
        const QList<PLInspectorCustomField> fields = fieldsOf(c.tasks);
        // Looks the field up by identifier, so these cases don't depend on its position in the
        // list.
        const auto field = std::find_if(fields.cbegin(), fields.cend(),
            [&](const PLInspectorCustomField& f) { return f.column->identifier() == c.column; });
        ASSERT_NE(field, fields.cend());
        // Must stop the test on a mismatch, because the optional is dereferenced below.
        ASSERT_EQ(field->value.has_value(), c.shared);
        if (c.shared) {
            EXPECT_EQ(*field->value, c.value);
        } else {
            EXPECT_TRUE(field->text.isEmpty());
        }
    }
    const QList<PLInspectorCustomField> fields = fieldsOf({ 1 });
    // Task 1 alone still gets the four fields used in the project: Text1, Number1, Flag1 and
    // OutlineCode2, at indexes 0 to 3. The checks below rely on that order.
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields.at(3).caption, QStringLiteral("Department"));
    EXPECT_TRUE(fields.at(3).outlineCode);
    EXPECT_EQ(fields.at(3).text, QStringLiteral("HQ"));
    EXPECT_EQ(fields.at(1).type, PLCustomCellType::Number);
    EXPECT_EQ(fields.at(2).type, PLCustomCellType::Flag);
}

TEST_F(InspectorCustomFields, TypedTextsBecomeTheValuesTheSheetWrites)
{
    const PLColumnDescriptionPtr open = taskColumn("PLTaskCustomColumnOutlineCode1");
    open->setOutlineCodeTable(departments(false));
    const PLColumnDescriptionPtr closed = taskColumn("PLTaskCustomColumnOutlineCode2");
    closed->setOutlineCodeTable(departments(true));
    const PLColumnDescriptionPtr closedEmpty = taskColumn("PLTaskCustomColumnOutlineCode3");
    // A table that restricts input but contains no codes. The restriction must not block typing
    // here, as there would be no code left to accept.
    PLOutlineCodeTable onlyMask;
    onlyMask.setOnlyTableValuesAllowed(true);
    closedEmpty->setOutlineCodeTable(onlyMask);
    const PLColumnDescriptionPtr number = taskColumn("PLTaskCustomColumnNumber1");
    const PLColumnDescriptionPtr cost = taskColumn("PLTaskCustomColumnCost1");
    const PLColumnDescriptionPtr text = taskColumn("PLTaskCustomColumnText1");
    const PLColumnDescriptionPtr duration = taskColumn("PLTaskCustomColumnDuration1");
    // The typed texts come from the project's own formatters, so decimal and currency signs match
    // what the conversion expects whatever the locale.
    const QString typedNumber = project.sharedDezimalNumberFormatter().stringFromNumber(2.5);
    const QString typedCost = project.sharedCurrencyFormatter().stringFromNumber(1250);
    const struct
    {
        PLColumnDescriptionPtr column;
        QString text;
        bool accepted;
        QVariant value;
    } cases[] = {
        { open, QStringLiteral("hq-sales"), true, QStringLiteral("HQ-Sales") }, // the table's spelling
        { open, QStringLiteral("Elsewhere"), true, QStringLiteral("Elsewhere") },
        { closed, QStringLiteral("PLANT"), true, QStringLiteral("Plant") },
        { closed, QStringLiteral("Elsewhere"), false, {} }, { closed, QString(), true, {} }, // clearing is allowed
        { closedEmpty, QStringLiteral("Any"), true, QStringLiteral("Any") }, // nothing to pick from yet
        { number, typedNumber, true, 2.5 }, { number, QStringLiteral("many"), false, {} },
        { number, QString(), true, {} }, { cost, typedCost, true, 1250.0 },
        { text, QStringLiteral("free text"), true, QStringLiteral("free text") }, { text, QString(), true, {} },
        { duration, QStringLiteral("3d"), true, QStringLiteral("3d") }, // the task reads it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.column->identifier() + QStringLiteral(": ") + c.text).toStdString());
        // Starting from a text that no case expects proves that the conversion writes its result
        // each time: a refused or emptied input must leave an invalid value, not the old one.
        QVariant value = QStringLiteral("unset");
        QString message;
        EXPECT_EQ(PLInspectorCustomFields::valueForText(project, *c.column, c.text, &value, &message), c.accepted);
        EXPECT_EQ(value, c.value);
        // A message is expected exactly when the text is refused; an accepted text must leave it
        // empty.
        EXPECT_EQ(message.isEmpty(), c.accepted);
        // For the closed table the message must also quote the refused code. The refused number,
        // many, is not held to this.
        if (!c.accepted && c.column == closed) {
            EXPECT_TRUE(message.contains(QStringLiteral("Elsewhere")));
        }
    }
}
