/*
 * Checks how resource fields are read and ordered: valueForColumn() reads by identifier,
 * compareValue() sets a resource against a given value, and compareColumnNames() sets two
 * resources against each other by a list of sort keys. Both comparisons answer -1, 0 or 1 from the
 * view of the resource they are called on, and compareValue() also answers 1 where nothing can be
 * compared. The resource's type and its blank flag decide which fields answer at all, so tests
 * change them midway and the order of the steps matters. The last test ties the three methods
 * together.
 */
#include "ResourceTestSupport.h"
#include "model/fields/PLResourceFields.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <limits>

namespace {

class ResourceFields : public ResourceInProject
{
protected:
    void SetUp() override
    {
        ResourceInProject::SetUp();
        PLResource& r = *resource;
        r.setType(PLResourceType::Work);
        r.setIsNull(false);
        r.setCode(QStringLiteral("A-1"));
        // A work resource does not show its material label. It is set here so that a test can see
        // it hidden now and readable once the type is Material.
        r.setMaterialLabel(QStringLiteral("t"));
        r.setAccrueAt(PLCostAccrual::End);
        // Given as a whole percent but read back as a fraction: 45 becomes 0.45.
        r.setPercentWorkComplete(45);
        // Work is in minutes: 960 is 16 hours, and the actual work below is half of that.
        r.setWork(960);
        r.setActualWork(480);
        r.setCost(300);
        r.setCostPerUse(12);
        r.setMaxUnits(1.5);
        r.setNotes(QStringLiteral("Night shifts"));
    }
};

QVariant integer(int64_t value)
{
    return QVariant::fromValue<qlonglong>(value);
}

} // namespace

TEST_F(ResourceFields, ReadsByTypeAndAsTheTableSays)
{
    const PLProject* p = &project;
    // The column reads one more than the stored id, and EntryId gives the same number.
    EXPECT_EQ(resource->valueForColumn(QStringLiteral("PLResourceId")), integer(resource->resourceId() + 1));
    EXPECT_EQ(resource->valueForColumn(QStringLiteral("EntryId")), integer(resource->resourceId() + 1));
    EXPECT_EQ(resource->valueForColumn(QStringLiteral("PLResourceAccrueAt")), integer(2));
    EXPECT_EQ(resource->valueForColumn(QStringLiteral("PLResourcePercentWorkComplete")), QVariant(0.45));
    EXPECT_EQ(resource->valueForColumn(QStringLiteral("PLResourceWork")),
        PLResource::workStringValueWithWork(960, p, resource.get()));
    EXPECT_EQ(resource->valueForColumn(QStringLiteral("PLResourceMaxUnits")), QVariant(1.5));
    EXPECT_EQ(resource->valueForColumn(QStringLiteral("PLResourceTaskName")), QStringLiteral("PLN1000Anna"));
    EXPECT_FALSE(resource->valueForColumn(QStringLiteral("PLResourceResourceName")).isValid());
    // The label is stored, but the type is Work, so the column reads nothing.
    EXPECT_FALSE(resource->valueForColumn(QStringLiteral("PLResourceMaterialLabel")).isValid());
    EXPECT_EQ(resource->valueForColumn(QStringLiteral("PLResourceCode")), QStringLiteral("A-1"));
    EXPECT_EQ(resource->valueForColumn(QStringLiteral("EntryNotes")), QStringLiteral("Night shifts"));
    EXPECT_FALSE(resource->valueForColumn(QStringLiteral("PLResourceNoSuchField")).isValid());

    // Fields that only some types have.
    resource->setType(PLResourceType::Cost);
    // These columns lose their reading through the type alone, even though cost per use and max
    // units were given values in SetUp().
    for (const char* column : { "PLResourceWork", "PLResourceStandardRate", "PLResourceCostPerUse",
             "PLResourceMaxUnits", "PLResourceOvertimeRate", "PLResourceCalendar" })
        EXPECT_FALSE(resource->valueForColumn(QLatin1String(column)).isValid()) << column;
    EXPECT_EQ(resource->valueForColumn(QStringLiteral("PLResourceCost")), QVariant(300.0));
    resource->setType(PLResourceType::Material);
    EXPECT_FALSE(resource->valueForColumn(QStringLiteral("PLResourceMaxUnits")).isValid());
    // The label from SetUp() has outlasted both changes of type.
    EXPECT_EQ(resource->valueForColumn(QStringLiteral("PLResourceMaterialLabel")), QStringLiteral("t"));
    EXPECT_TRUE(resource->valueForColumn(QStringLiteral("PLResourceCostPerUse")).isValid());

    // A blank row answers only its identity.
    resource->setIsNull(true);
    // From here on the row is blank: the two identifiers still answer, while the name and the cost
    // no longer do.
    EXPECT_EQ(resource->valueForColumn(QStringLiteral("PLResourceGuid")), resource->guid());
    EXPECT_TRUE(resource->valueForColumn(QStringLiteral("PLResourceUid")).isValid());
    EXPECT_FALSE(resource->valueForColumn(QStringLiteral("PLResourceName")).isValid());
    EXPECT_FALSE(resource->valueForColumn(QStringLiteral("PLResourceCost")).isValid());
}

TEST_F(ResourceFields, CalendarReadsItsPositionOrNotFound)
{
    const QVariant position = resource->valueForColumn(QStringLiteral("PLResourceCalendar"));
    ASSERT_TRUE(position.isValid());
    // Without a position the column reads the largest 64-bit integer and not a negative index, so
    // the reading is still valid and lies above any real position.
    if (resource->baseCalendarIndex() < 0)
        EXPECT_EQ(position, integer(std::numeric_limits<int64_t>::max()));
    else
        EXPECT_EQ(position, integer(resource->baseCalendarIndex()));
}

TEST_F(ResourceFields, ComparesAsTheTableSays)
{
    struct Case
    {
        const char* column;
        QVariant value;
        // The expected sign, seen from the resource: its accrual 2 against 1 gives 1, its cost 300
        // against 400 gives -1.
        int order;
    };
    // Outline code 20 against the number 3 gives -1 because the texts are compared and the
    // character 2 comes before 3; as numbers the answer would be 1. Columns that are not compared
    // answer 1 even for an equal value, as max units 1.5 against 1.5 shows.
    const Case cases[] = {
        { "PLResourceAccrueAt", integer(2), 0 },
        { "PLResourceAccrueAt", integer(1), 1 },
        // Percent work complete compares as the whole percent a filter names.
        { "PLResourcePercentWorkComplete", integer(45), 0 },
        { "PLResourcePercentWorkComplete", integer(50), -1 },
        { "PLResourceCost", 300.0, 0 },
        { "PLResourceCost", 400.0, -1 },
        // Work compares minutes with a number, and parses a text.
        { "PLResourceActualWork", 480.0, 0 },
        { "PLResourceWork", PLResource::workStringValueWithWork(960, nullptr, nullptr), 0 },
        { "PLAssignmentWork", PLResource::workStringValueWithWork(480, nullptr, nullptr), 1 },
        { "PLResourceCode", QStringLiteral("a-1"), 0 },
        { "PLResourceGuid", QStringLiteral("zzz"), -1 },
        { "PLResourceName", QStringLiteral("anna"), 0 },
        { "PLResourceNotes", QStringLiteral("Z"), -1 },
        // Outline codes are texts, even of digits.
        { "PLResourceCustomColumnOutlineCode1", QStringLiteral("20"), 0 },
        { "PLResourceCustomColumnOutlineCode1", integer(3), -1 },
        // Not compared.
        { "PLResourceMaxUnits", 1.5, 1 },
        { "PLResourceStandardRate", QStringLiteral("0"), 1 },
        { "PLResourceCity", QStringLiteral("Linz"), 1 },
        { "PLResourceNoSuchField", QStringLiteral("x"), 1 },
    };
    resource->setCustomColumnValue(QStringLiteral("20"), QStringLiteral("PLResourceCustomColumnOutlineCode1"));
    for (const Case& c : cases) {
        // The work texts in the table were made without a project and only mark the rows. They are
        // replaced here by 960 minutes for PLResourceWork, which must be equal, and by 480 for the
        // other. The actual work row holds a number and is left as it is.
        QVariant value = c.value;
        // Work texts need the project's units: make them here.
        if (value.typeId() == QMetaType::QString && QByteArray(c.column).contains("Work"))
            value = PLResource::workStringValueWithWork(
                QByteArray(c.column) == "PLResourceWork" ? 960 : 480, &project, resource.get());
        EXPECT_EQ(resource->compareValue(value, QLatin1String(c.column)), c.order) << c.column;
    }
    // A cost resource has no work to compare.
    resource->setType(PLResourceType::Cost);
    // The answer is 1 because there is nothing to compare, not because some work is greater than
    // 0.
    EXPECT_EQ(resource->compareValue(0.0, QStringLiteral("PLResourceWork")), 1);
    // A blank row orders last except by its identity.
    resource->setIsNull(true);
    // The given value equals the cost set in SetUp(), yet a blank row does not answer 0.
    EXPECT_EQ(resource->compareValue(300.0, QStringLiteral("PLResourceCost")), 1);
    EXPECT_EQ(resource->compareValue(
                  resource->valueForColumn(QStringLiteral("PLResourceUid")), QStringLiteral("PLResourceUid")),
        0);
}

TEST_F(ResourceFields, SortKeysWithDirections)
{
    // Differs from Anna only in case, so the two tie on the name and the next key has to decide.
    auto other = addResource(QStringLiteral("anna"));
    other->setIsNull(false);
    other->setType(PLResourceType::Work);
    other->setCost(100);
    other->setPercentWorkComplete(60);
    auto bert = addResource(QStringLiteral("Bert"));
    bert->setIsNull(false);
    bert->setType(PLResourceType::Work);
    // A key may carry its direction after a bar; the later calls without one sort ascending. A
    // later key counts only when the earlier ones tie.
    const QStringList byNameDescThenCost
        = { QStringLiteral("PLResourceName|desc"), QStringLiteral("PLResourceCost|asc") };
    // Names differ: descending by name.
    EXPECT_EQ(resource->compareColumnNames(byNameDescThenCost, *bert), 1);
    // Swapping the two resources has to flip the sign, or a sort using this comparison would not
    // be consistent.
    EXPECT_EQ(bert->compareColumnNames(byNameDescThenCost, *resource), -1);
    // Names equal ignoring case: the cost decides.
    EXPECT_EQ(resource->compareColumnNames(byNameDescThenCost, *other), 1);
    // The cost key ascends: 100 against 300 gives -1 from this side.
    EXPECT_EQ(other->compareColumnNames(byNameDescThenCost, *resource), -1);
    // Sorting compares whole percents of both resources (45 against 60).
    EXPECT_EQ(resource->compareColumnNames({ QStringLiteral("PLResourcePercentWorkComplete") }, *other), -1);
    // Ascending, 60 against 45 would give 1; the descending key turns it into -1.
    EXPECT_EQ(other->compareColumnNames({ QStringLiteral("PLResourcePercentWorkComplete|desc") }, *resource), -1);
    // Work sorts by minutes.
    other->setWork(961);
    // 960 against 961: a single minute has to decide, however the two might look as texts.
    EXPECT_EQ(resource->compareColumnNames({ QStringLiteral("PLResourceWork") }, *other), -1);
    // Without keys no two resources differ.
    EXPECT_EQ(resource->compareColumnNames({}, *other), 0);
}

// The sort compares stored figures; for values that read back exactly it answers as the text path does.
TEST_F(ResourceFields, SortAnswersAsTheValuePathForEveryColumn)
{
    // Work, cost, accrual, code and notes differ from Anna's, so an equal answer from both paths
    // is not merely two ties.
    auto other = addResource(QStringLiteral("Carl"));
    other->setIsNull(false);
    other->setType(PLResourceType::Work);
    other->setWork(480);
    other->setActualWork(60);
    other->setCost(50);
    other->setAccrueAt(PLCostAccrual::Start);
    other->setCode(QStringLiteral("B-2"));
    other->setNotes(QStringLiteral("Days"));
    // City and max units are in the list although compareValue() does not compare them: the sort
    // has to give the same answer of 1 there.
    const char* columns[] = { "PLResourceGuid", "PLResourceId", "PLResourceUid", "PLResourceAccrueAt",
        "PLResourceActualCost", "PLResourceActualWork", "PLResourceBaseCost", "PLResourceCode", "PLResourceCost",
        "PLResourceCostPerUse", "PLResourceStart", "PLResourceName", "PLResourceTaskName", "PLResourceOverAllocated",
        "PLResourceRegularWork", "PLResourceRemainingWork", "PLResourceWork", "PLResourceRemainingCost",
        "PLResourceType", "PLResourceNotes", "PLResourceCity", "PLResourceMaxUnits" };
    for (const char* column : columns) {
        const QString key = QLatin1String(column);
        // The right-hand side reads the other resource's value and passes it to compareValue().
        // The sort may take a shorter way, but it must reach the same sign.
        EXPECT_EQ(
            resource->compareColumnNames({ key }, *other), resource->compareValue(other->valueForColumn(key), key))
            << column;
    }
}
