/*
 * Checks the options and title tokens used for sharing appointments. A title layout is a list of
 * strings, each a marker such as %1% followed by its content. The options tests turn layouts into
 * titles for tasks and pass the options through an archive, including hand-written records that
 * lack keys. The token tests convert the same strings to tokens and back, with the project's task
 * columns as the catalogue, and then send tokens through an archive and through mime data, after
 * which a column has to be found again.
 */
#include "grid/columns/PLGridTaskColumns.h"
#include "model/ProjectTestSupport.h"
#include "model/project/PLShareAppointmentsOptions.h"
#include "model/project/PLShareAppointmentsToken.h"
#include "support/TestArchiveRecord.h"

#include <QMimeData>

#include <gtest/gtest.h>

namespace {

// Marker and content are joined without a separator, so "%3%" and " - " give "%3% - ". Only the
// content is read as UTF-8.
QString field(const char* marker, const char* content)
{
    return QString::fromLatin1(marker) + QString::fromUtf8(content);
}

} // namespace

// The marker %1% takes a column of the task itself, %2% the same column of its summary task, and
// %3% puts in its content as literal text.
TEST(ShareAppointmentsOptions, TitlesJoinTheFieldsOfTheTaskItsSummaryAndText)
{
    PLProject project;
    auto phase = appendTask(project, QStringLiteral("Phase"));
    auto write = appendTask(project, QStringLiteral("Write"), phase.get());
    auto top = appendTask(project, QStringLiteral("Top"));
    rebuildProject(project);

    PLShareAppointmentsOptions options;
    struct Case
    {
        const char* name;
        QStringList fields;
        const PLTask* task;
        QString title;
    };
    // In the first case %1% gives "Write", %3% gives " - " and %2% gives "Phase". In the fourth,
    // %4% and the bare word add nothing, which leaves the "!" of %3%.
    const Case cases[] = {
        { "task, text, summary", { field("%1%", "PLTaskName"), field("%3%", " - "), field("%2%", "PLTaskName") },
            write.get(), QStringLiteral("Write - Phase") },
        { "empty layout is the name", {}, write.get(), QStringLiteral("Write") },
        { "the default layout", PLShareAppointmentsOptions::defaultTitleFields(), write.get(),
            QStringLiteral("Write") },
        { "unknown markers contribute nothing", { field("%4%", "x"), QStringLiteral("plain"), field("%3%", "!") },
            write.get(), QStringLiteral("!") },
        { "a top-level task's summary is the project",
            { field("%2%", "PLTaskName"), field("%3%", "/"), field("%1%", "PLTaskName") }, top.get(),
            project.title() + QStringLiteral("/Top") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole layout is replaced through the returned reference, so no field of the previous
        // case remains.
        options.titleFields() = c.fields;
        EXPECT_EQ(options.titleForTask(*c.task), c.title);
    }
}

TEST(ShareAppointmentsOptions, ArchiveKeepsEveryChoiceAndOldArchivesShareNoNotes)
{
    auto options = std::make_shared<PLShareAppointmentsOptions>();
    // A new object includes notes, but a record without the notes key must read as false, as
    // checked below. The constructor's value must therefore not stand in for a missing key.
    EXPECT_TRUE(options->includeNotes());
    EXPECT_EQ(options->titleFields(), PLShareAppointmentsOptions::defaultTitleFields());
    options->setCalendarIndex(3);
    options->setResourceIndex(5);
    options->setEventIndex(2);
    options->setIncludeNotes(false);
    options->setClearCalendar(true);
    options->titleFields() = { field("%3%", "Meeting") };
    const auto copy = archiveRoundTrip<PLShareAppointmentsOptions>(codingVariant(options));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->calendarIndex(), 3u);
    EXPECT_EQ(copy->resourceIndex(), 5u);
    EXPECT_EQ(copy->eventIndex(), 2u);
    EXPECT_FALSE(copy->includeNotes());
    EXPECT_TRUE(copy->clearCalendar());
    EXPECT_EQ(copy->titleFields(), QStringList { field("%3%", "Meeting") });

    // An archive of an older version: only the calendar index.
    const auto old = archiveRoundTrip<PLShareAppointmentsOptions>(
        codingVariant(testRecord(PLShareAppointmentsOptions::className(), [](PLArchiveWriter& coder) {
            coder.encodeInteger(1, QStringLiteral("PLShareAppointmentsOptionsCalIndex"));
        })));
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->calendarIndex(), 1u);
    EXPECT_EQ(old->resourceIndex(), 0u);
    EXPECT_FALSE(old->includeNotes());
    EXPECT_FALSE(old->clearCalendar());
    EXPECT_EQ(old->titleFields(), PLShareAppointmentsOptions::defaultTitleFields());

    // A stored empty layout stays empty (titles are then the names).
    const auto empty = archiveRoundTrip<PLShareAppointmentsOptions>(
        codingVariant(testRecord(PLShareAppointmentsOptions::className(), [](PLArchiveWriter& coder) {
            // An empty list that is present has to be told apart from a missing key, which gives
            // the default layout as in the record above.
            coder.encodeObject(QStringList(), QStringLiteral("PLShareAppointmentsOptionsTitleFields"));
        })));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->titleFields().isEmpty());
}

// The marker becomes the token's type. The content becomes a column looked up in the catalogue or,
// for %3%, plain text. Converting back must give identical strings in the same order.
TEST(ShareAppointmentsToken, TitleFieldsAndTokensConvertBothWays)
{
    PLProject project;
    const PLGridColumn* catalogue = project.taskColumns().get();
    const QStringList fields
        = { field("%1%", "PLTaskNameForDisclosure"), field("%3%", " | "), field("%2%", "PLTaskStart") };
    const auto tokens = PLShareAppointmentsToken::tokensWithTitleFields(fields, catalogue);
    ASSERT_EQ(tokens.size(), 3);
    EXPECT_EQ(tokens[0]->tokenType(), PLShareAppointmentsToken::TaskField);
    // This compares pointers, so the token has to refer to the catalogue's own column and not to
    // an equal copy.
    EXPECT_EQ(
        tokens[0]->representedObject(), catalogue->columnWithIdentifier(QStringLiteral("PLTaskNameForDisclosure")));
    EXPECT_EQ(tokens[0]->caption(), tokens[0]->representedObject()->caption());
    EXPECT_EQ(tokens[1]->caption(), QStringLiteral(" | "));
    EXPECT_EQ(tokens[1]->representedObject(), nullptr);
    // The sum sign in front tells a summary task's field apart from the task's own field with the
    // same title.
    EXPECT_EQ(tokens[2]->caption(), QStringLiteral("∑ ") + tokens[2]->title());
    EXPECT_EQ(PLShareAppointmentsToken::titleFieldsWithTokens(tokens), fields);

    // A column the catalogue does not know gives no token; a token of another type is dropped.
    EXPECT_TRUE(PLShareAppointmentsToken::tokensWithTitleFields(
        { field("%1%", "PLTaskNoSuchColumn"), QStringLiteral("x") }, catalogue)
                    .isEmpty());
    // Type 7 has no marker to be written with, so the token is left out and the list comes back
    // empty.
    EXPECT_TRUE(PLShareAppointmentsToken::titleFieldsWithTokens(
        { PLShareAppointmentsToken::tokenWithTitle(QStringLiteral("odd"), 7, nullptr) })
                    .isEmpty());
    // The caption depends on the type as well: here it is empty although the title "odd" was
    // given.
    EXPECT_EQ(PLShareAppointmentsToken::tokenWithTitle(QStringLiteral("odd"), 7, nullptr)->caption(), QString());
}

TEST(ShareAppointmentsToken, ArchiveAndPasteboardKeepTheColumnOrShowTheStoredTitle)
{
    PLProject project;
    auto column = project.taskColumns()->columnWithIdentifier(QStringLiteral("PLTaskCustomColumnText1"));
    ASSERT_NE(column, nullptr);
    auto field = PLShareAppointmentsToken::tokenWithTitle(QStringLiteral("Room"), 1, column);
    auto text = PLShareAppointmentsToken::tokenWithTitle(QStringLiteral(" at "), 3, nullptr);

    const auto archived = archiveRoundTrip<PLShareAppointmentsToken>(codingVariant(field));
    ASSERT_NE(archived, nullptr);
    EXPECT_EQ(archived->tokenType(), 1);
    // The caption is still the title given to the token, even though its column was found again.
    EXPECT_EQ(archived->caption(), QStringLiteral("Room"));
    ASSERT_NE(archived->representedObject(), nullptr);
    EXPECT_EQ(archived->representedObject()->identifier(), QStringLiteral("PLTaskCustomColumnText1"));

    // A column that no longer exists: no object, the stored title still shows.
    const auto gone = archiveRoundTrip<PLShareAppointmentsToken>(
        codingVariant(testRecord(PLShareAppointmentsToken::className(), [](PLArchiveWriter& coder) {
            coder.encodeObject(QStringLiteral("Old field"), QStringLiteral("PLTokenTitle"));
            coder.encodeInt32(2, QStringLiteral("PLTokenType"));
            coder.encodeObject(QStringLiteral("PLTaskCustomColumnRemoved"), QStringLiteral("PLTokenObject"));
        })));
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->representedObject(), nullptr);
    // Type 2 is the summary task's field, so the sum sign also goes before a title that was only
    // stored.
    EXPECT_EQ(gone->caption(), QStringLiteral("∑ Old field"));

    QMimeData data;
    // Text put in beforehand shows that a successful write removes it, while the empty write
    // further down has to keep it.
    data.setText(QStringLiteral("left over"));
    ASSERT_TRUE(PLShareAppointmentsToken::writeTokensToMimeData({ field, text }, data));
    EXPECT_FALSE(data.hasText());
    EXPECT_TRUE(data.hasFormat(QStringLiteral("application/x-plenko.share-appointments-token")));
    const auto pasted = PLShareAppointmentsToken::readTokensFromMimeData(data, project.taskColumns().get());
    ASSERT_EQ(pasted.size(), 2);
    EXPECT_EQ(pasted[0]->representedObject(), column);
    EXPECT_EQ(pasted[1]->tokenType(), 3);
    EXPECT_EQ(pasted[1]->title(), QStringLiteral(" at "));
    EXPECT_EQ(pasted[1]->representedObject(), nullptr);
    // A text token has no column to look up, so it can be read without a catalogue.
    EXPECT_EQ(
        PLShareAppointmentsToken::tokenWithPasteboardPropertyList(text->pasteboardPropertyList(), nullptr)->title(),
        QStringLiteral(" at "));

    // Nothing to write leaves the pasteboard alone; other data gives no tokens.
    QMimeData other;
    other.setText(QStringLiteral("kept"));
    EXPECT_FALSE(PLShareAppointmentsToken::writeTokensToMimeData({}, other));
    EXPECT_TRUE(other.hasText());
    EXPECT_TRUE(PLShareAppointmentsToken::readTokensFromMimeData(other, nullptr).isEmpty());
}
