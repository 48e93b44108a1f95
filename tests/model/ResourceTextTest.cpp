/*
 * Checks a resource's columns as text, in both directions. The fixture's read() writes a text into
 * a named column and returns whether it was accepted, while text() asks for the column's current
 * text. The tests set typed values and compare texts, or read texts and compare typed values, so
 * that conversion and refusal are both seen from outside. Reading a new resource type has side
 * effects on other fields, which the last test follows step by step.
 */
#include "ResourceTestSupport.h"
#include "foundation/PLValueScanners.h"
#include "platform/PLLocalizedString.h"

#include <gtest/gtest.h>

namespace {

class ResourceText : public ResourceInProject
{
protected:
    bool read(const QString& value, const char* column)
    {
        return resource->setStringValue(value, QLatin1String(column), PLTextReadOptions());
    }
    QString text(const char* column) const { return resource->stringValueForColumn(QLatin1String(column), 0); }
};

} // namespace

TEST_F(ResourceText, TextsOfTheFields)
{
    resource->setResourceId(3);
    resource->setMaxUnits(1.5);
    resource->setPercentWorkComplete(45);
    resource->setWork(960);
    resource->setCost(12);
    EXPECT_EQ(text("PLResourceId"), QStringLiteral("3"));
    EXPECT_EQ(text("EntryId"), QStringLiteral("3"));
    // Units are held as a factor and shown as a percentage without a sign: 1.5 gives 150. The
    // percentage of work complete does carry its sign.
    EXPECT_EQ(text("PLResourceMaxUnits"), QStringLiteral("150"));
    EXPECT_EQ(text("PLResourcePercentWorkComplete"), QStringLiteral("45%"));
    // Held as 0.28999...: the text is the percentage typed.
    resource->setMaxUnits(0.29);
    EXPECT_EQ(text("PLResourceMaxUnits"), QStringLiteral("29"));
    // The expected text comes from the formatter for this project and resource, so the check does
    // not fix a unit or a number style. The cost check does the same with the project's currency
    // formatter.
    EXPECT_EQ(text("PLResourceWork"), PLResource::workStringValueWithWork(960, &project, resource.get()));
    EXPECT_EQ(text("PLAssignmentWork"), text("PLResourceWork"));
    EXPECT_EQ(text("PLResourceCost"), project.sharedCurrencyFormatter().stringFromNumber(12));
    EXPECT_EQ(text("PLResourceProjectGuid"), project.guid());
    // An unset date, an unset group and an unknown column name all compare equal to an empty text;
    // none of them is an error.
    EXPECT_EQ(text("PLResourceStart"), QString());
    EXPECT_EQ(text("PLResourceGroup"), QString());
    EXPECT_EQ(text("PLResourceNoSuchField"), QString());
}

TEST_F(ResourceText, ReadingRulesAndRefusals)
{
    resource->setType(PLResourceType::Work);
    EXPECT_TRUE(read(QStringLiteral("150"), "PLResourceMaxUnits"));
    // Reading undoes the percentage: 150 / 100 = 1.5.
    EXPECT_DOUBLE_EQ(resource->maxUnits(), 1.5);
    EXPECT_FALSE(read(QStringLiteral("-5"), "PLResourceMaxUnits"));
    EXPECT_TRUE(read(QStringLiteral("480"), "PLResourceWork"));
    EXPECT_DOUBLE_EQ(resource->work(), 480);
    // Text without a number, or with a negative one, is no work and no rate: refused, the value stays.
    for (const char* bad : { "?", "abc", "h", "-60", "-2 h" }) {
        EXPECT_FALSE(read(QString::fromLatin1(bad), "PLResourceWork")) << bad;
        EXPECT_FALSE(read(QString::fromLatin1(bad), "PLResourceStandardRate")) << bad;
    }
    EXPECT_DOUBLE_EQ(resource->work(), 480);
    // The upper bound is inclusive. 100 is taken, 101 and -1 are refused, and the value read first
    // stays in place.
    EXPECT_TRUE(read(QStringLiteral("100"), "PLResourcePercentWorkComplete"));
    EXPECT_FALSE(read(QStringLiteral("101"), "PLResourcePercentWorkComplete"));
    EXPECT_FALSE(read(QStringLiteral("-1"), "PLResourcePercentWorkComplete"));
    EXPECT_EQ(resource->percentWorkComplete(), 100);
    // The accrual is read as its number: 3 gives End, and 4 is already out of range.
    EXPECT_TRUE(read(QStringLiteral("3"), "PLResourceAccrueAt"));
    EXPECT_EQ(resource->accrueAt(), PLCostAccrual::End);
    EXPECT_FALSE(read(QStringLiteral("4"), "PLResourceAccrueAt"));
    // These identifying columns refuse even a well-formed number, so a text cannot change which
    // resource this is.
    for (const char* column : { "PLResourceGuid", "PLResourceUid", "PLResourceId" })
        EXPECT_FALSE(read(QStringLiteral("1"), column)) << column;
    // The group is a field the import sheet offers: it takes the text as it is.
    EXPECT_TRUE(read(QStringLiteral("B\u00fcro 2"), "PLResourceGroup"));
    EXPECT_EQ(resource->group(), QStringLiteral("B\u00fcro 2"));
    EXPECT_EQ(text("PLResourceGroup"), QStringLiteral("B\u00fcro 2"));
    EXPECT_TRUE(read(QStringLiteral("x"), "PLResourceCustomColumnText1"));
    // A custom column is stored under its full column name, the same string that was passed to
    // read().
    EXPECT_EQ(resource->customColumnValueForKey(QStringLiteral("PLResourceCustomColumnText1")), QStringLiteral("x"));

    // A name the project already has becomes unique.
    auto other = addResource(QStringLiteral("Bert"));
    EXPECT_TRUE(other->setStringValue(QStringLiteral("Anna"), QStringLiteral("PLResourceName"), PLTextReadOptions()));
    EXPECT_NE(other->name(), QStringLiteral("Anna"));
    EXPECT_FALSE(other->storedIsNull());
}

TEST_F(ResourceText, AnImportedTypeCleansUpTheNewTypesFields)
{
    // Email, label and units are all filled in first, so that each type change below has something
    // to clear or to leave alone.
    resource->setType(PLResourceType::Work);
    resource->setEmailAddress(QStringLiteral("anna@example.org"));
    resource->setMaterialLabel(QStringLiteral("t"));
    resource->setMaxUnits(2);
    // The same type reads, and changes nothing.
    EXPECT_TRUE(read(QStringLiteral("1"), "PLResourceType"));
    EXPECT_EQ(resource->materialLabel(), QStringLiteral("t"));
    EXPECT_TRUE(read(QStringLiteral("0"), "PLResourceType"));
    // Type 0 is Material: the email goes, the units fall back from 2 to 1 and the rate loses its
    // time unit, while the label survives.
    EXPECT_EQ(resource->type(), PLResourceType::Material);
    EXPECT_TRUE(resource->emailAddress().isEmpty());
    EXPECT_DOUBLE_EQ(resource->maxUnits(), 1.0);
    EXPECT_EQ(resource->standardRateFormat(), PLRateFormat::WithoutTimeUnit);
    EXPECT_EQ(resource->materialLabel(), QStringLiteral("t"));
    EXPECT_TRUE(read(QStringLiteral("2"), "PLResourceType"));
    EXPECT_TRUE(resource->materialLabel().isEmpty());
    // The step to type 2 emptied the label, so it is filled again; otherwise the return to Work
    // would have nothing to clear.
    resource->setMaterialLabel(QStringLiteral("kg"));
    EXPECT_TRUE(read(QStringLiteral("1"), "PLResourceType"));
    EXPECT_TRUE(resource->materialLabel().isEmpty());
    EXPECT_FALSE(read(QStringLiteral("3"), "PLResourceType"));
}
