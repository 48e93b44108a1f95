#include "ArchiveRoundTrip.h"
#include "model/fields/PLTaskFieldValues.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "styles/PLColor.h"

#include <gtest/gtest.h>

// A resource's tags are colours, as a task's: stored in the archive and read back as colours, and written
// and read through the tag column as the tag cell hands them over.
TEST(ResourceTags, TagsAreColoursInTheArchiveAndTheColumn)
{
    PLProject project;
    auto resource = PLResource::resourceWithProject(&project);
    resource->setName(QStringLiteral("Anna"));
    resource->setIsNull(false);
    const QColor red(255, 59, 48);
    const QColor teal(0, 128, 128);
    resource->setTags({ PLColor::colorWithColor(red), PLColor::colorWithColor(teal) });

    const auto read = archiveRoundTrip(resource);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->tags().size(), 2);
    EXPECT_EQ(read->tags().at(0)->color(), red);
    EXPECT_EQ(read->tags().at(1)->color(), teal);

    const PLTagList blue { PLColor::colorWithColor(QColor(0, 122, 255)) };
    bool applied = false;
    resource->setValue(QVariant::fromValue(blue), QStringLiteral("PLResourceTags"), false, false,
        [&applied](bool done) { applied = done; });
    EXPECT_TRUE(applied);
    const PLTagList shown = resource->valueForColumn(QStringLiteral("PLResourceTags")).value<PLTagList>();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0)->color(), QColor(0, 122, 255));
}
