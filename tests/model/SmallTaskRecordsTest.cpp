/*
 * Checks three small model records: task sections, file links and entry state data. Sections are
 * compared with each other and then written to a dictionary and an archive, which must restore the
 * same values. File links are tested against a real temporary file that is deleted halfway, which
 * separates links that need the disk from those that hold the bytes. Entry state data maps types
 * to icon names and is read back from an archive.
 */
#include "ArchiveRoundTrip.h"
#include "model/entries/PLEntryStateInfoData.h"
#include "model/entries/PLFileLink.h"
#include "model/tasks/PLTask.h"
#include "model/tasks/PLTaskSection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Offset and dates are independent arguments, so a test can vary one without the other. Work is
// complete through 120 minutes after the start: a start of 1000 gives 1120.
std::shared_ptr<PLTaskSection> section(uint64_t offset, PLDateTime start, PLDateTime finish)
{
    auto result = std::make_shared<PLTaskSection>();
    result->setOffset(offset);
    result->setDuration(480);
    result->setActualDuration(120);
    result->setStart(start);
    result->setFinish(finish);
    result->setCompleteThrough(start + 120);
    return result;
}

} // namespace

TEST(TaskSection, TouchingSectionsIntersectAndSortByOffset)
{
    // The first section ends at 2000, exactly where the second starts, and shared ends count as an
    // intersection. Their offsets, 0 to 480 and from 1440, do not meet, so the result has to come
    // from the dates.
    const auto first = section(0, 1000, 2000);
    const auto touching = section(1440, 2000, 3000);
    const auto apart = section(2880, 3001, 4000);
    EXPECT_TRUE(first->intersectsWithSection(*touching));
    EXPECT_TRUE(touching->intersectsWithSection(*first));
    EXPECT_FALSE(first->intersectsWithSection(*apart));
    EXPECT_EQ(first->compare(*touching), -1);
    EXPECT_EQ(touching->compare(*first), 1);
    // Equal offsets compare as 0 although the dates differ.
    EXPECT_EQ(first->compare(*section(0, 5, 6)), 0);
    EXPECT_EQ(apart->compareStart(*first), 1);
    // The range is made of offset and duration, not of the dates.
    EXPECT_EQ(first->range(), (PLRange { 0, 480 }));
}

TEST(TaskSection, DictionaryAndArchiveGiveTheSameSectionBack)
{
    auto task = std::make_shared<PLTask>();
    const auto original = section(600, 1000, 2000);
    original->setIsSplit(true);
    original->setTask(task.get());
    // Tag and rectangle are set only to show that neither way of saving carries them: both readers
    // must give 0 and an empty rectangle.
    original->setTooltipTag(7);
    original->setRect(QRectF(1, 2, 3, 4));

    const QVariantMap dictionary = original->dictionaryRepresentation();
    EXPECT_EQ(dictionary.value(QStringLiteral("PLTaskSectionTask")), task->guid());
    PLTaskSection fromDictionary;
    fromDictionary.loadDictionaryRepresentation(dictionary);

    const auto fromArchive = archiveRoundTrip(original);
    ASSERT_NE(fromArchive, nullptr);
    for (const PLTaskSection* read : { &fromDictionary, fromArchive.get() }) {
        EXPECT_EQ(read->offset(), 600u);
        EXPECT_EQ(read->duration(), 480u);
        EXPECT_EQ(read->actualDuration(), 120u);
        EXPECT_EQ(read->start(), 1000);
        EXPECT_EQ(read->finish(), 2000);
        EXPECT_EQ(read->completeThrough(), 1120);
        EXPECT_TRUE(read->isSplit());
        EXPECT_EQ(read->tooltipTag(), 0);
        EXPECT_EQ(read->rect(), QRectF());
    }
    // The task is written only when it is archived elsewhere too.
    EXPECT_EQ(fromArchive->task(), nullptr);

    PLTaskSection partial;
    partial.setDuration(99);
    // Keys missing from the dictionary leave the current values alone, so the duration stays 99.
    partial.loadDictionaryRepresentation({ { QStringLiteral("PLTaskSectionOffset"), 5 } });
    EXPECT_EQ(partial.offset(), 5u);
    EXPECT_EQ(partial.duration(), 99u);
}

TEST(FileLink, ValidWhenEmbeddedOrWhenTheFileExists)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("plan.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("contents");
    file.close();

    PLFileLink linked(path, false);
    EXPECT_TRUE(linked.isLinkValid());
    EXPECT_EQ(linked.fileName(), QStringLiteral("plan.txt"));
    EXPECT_TRUE(linked.data().isNull());

    PLFileLink embedded(path, true);
    // The bytes are already held before the file is removed, which is why this link stays valid
    // afterwards.
    EXPECT_EQ(embedded.data(), QByteArray("contents"));
    QFile::remove(path);
    linked.validateLink();
    EXPECT_FALSE(linked.isLinkValid());
    embedded.validateLink();
    EXPECT_TRUE(embedded.isLinkValid());

    // Embedding a file that cannot be read gives an attachment that cannot be opened.
    PLFileLink unreadable(folder.filePath(QStringLiteral("missing.txt")), true);
    EXPECT_TRUE(unreadable.data().isNull());
    EXPECT_FALSE(unreadable.isLinkValid());
    unreadable.setData(QByteArray("now embedded"));
    unreadable.validateLink();
    EXPECT_TRUE(unreadable.isLinkValid());

    // The file is gone by now, so the copy can only be valid through the bytes stored in the
    // archive.
    const auto read = archiveRoundTrip(std::make_shared<PLFileLink>(embedded));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->path(), path);
    EXPECT_EQ(read->fileName(), QStringLiteral("plan.txt"));
    EXPECT_EQ(read->data(), QByteArray("contents"));
    EXPECT_TRUE(read->isLinkValid());

    linked.setPath(QString());
    EXPECT_TRUE(linked.fileName().isNull());
}

TEST(EntryStateInfoData, TypesNameTheirIcons)
{
    PLEntryStateInfoData none;
    EXPECT_EQ(none.type(), -1);
    EXPECT_EQ(none.image(), nullptr);
    EXPECT_EQ(none.darkImage(), nullptr);
    // Types without an icon, such as 13 and -1, give an empty name.
    const QList<std::pair<int32_t, QString>> names { { 0, "ErrorIcon" }, { 7, "AttachmentIcon" },
        { 8, "AttachmentBrokenIcon" }, { 10, "LibraryStyleCustomIconTemplate" }, { 12, "HammockTaskIcon" }, { 13, "" },
        { -1, "" } };
    for (const auto& [type, name] : names)
        EXPECT_EQ(PLEntryStateInfoData::imageNameForType(type), name) << type;

    auto item = std::make_shared<PLEntryStateInfoData>();
    item->setType(PLEntryStateInfoData::Recurring);
    item->setInfoString(QStringLiteral("Repeats weekly"));
    const auto read = archiveRoundTrip(item);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->type(), PLEntryStateInfoData::Recurring);
    EXPECT_EQ(read->infoString(), QStringLiteral("Repeats weekly"));

    // An unknown type does not survive the archive: 77 reads back as -1, the type of a new object.
    item->setType(77);
    EXPECT_EQ(archiveRoundTrip(item)->type(), -1);
}
