/*
 * Checks how links are read from and written to text, keyed archives and project XML, and how they
 * keep lag, format and equality. The text tests share a project whose task IDs are known, parse
 * strings against it and feed written descriptions back into the parser. The archive tests encode
 * a link with or without its tasks and decode it into a project, which either joins it to the
 * tasks or lists it for removal. The XML tests push a link handler per element and resolve
 * predecessors once parsing is done. Lags are in minutes, with 480 to a working day and 1440 to an
 * elapsed one.
 */
#include "ProjectTestSupport.h"
#include "document/PLKeyedArchiver.h"
#include "document/PLKeyedUnarchiver.h"
#include "model/tasks/PLLink.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLXMLDocumentReader.h"
#include "platform/PLXMLEventParser.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Fetches the message from the string table by its key, so the tests compare reasons without
// fixing the wording or the language.
QString errorText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLErrorStrings"), QString::fromLatin1(key));
}

// The tests build their input and expected texts from these codes, so they hold for whatever codes
// the link class uses.
QString shortCode(PLLinkType type)
{
    return PLLink::shortLinkTypeString(type);
}

/// Project summary task 0 and the tasks 1 to 3; task "Far" has ID 1234.
class LinkStrings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Tests rely on tasks[0] to tasks[2] carrying the IDs 1 to 3 after the rebuild.
        for (const char* name : { "One", "Two", "Three" })
            tasks.append(appendTask(project, QString::fromLatin1(name)));
        rebuildProject(project);
        // Added after the rebuild, with its ID set by hand, which leaves a gap between 3 and 1234
        // for the tests of unknown and large IDs.
        far = appendTask(project, QStringLiteral("Far"));
        far->setTaskId(1234);
    }

    PLProject project;
    QList<std::shared_ptr<PLTask>> tasks;
    std::shared_ptr<PLTask> far;
};

} // namespace

// A text is an ID, then an optional type code in either case, then an optional lag. What is left
// out becomes finish-to-start, no lag and format 7.
TEST_F(LinkStrings, ParsesTaskTypeAndLag)
{
    struct Case
    {
        QString text;
        uint64_t taskId;
        PLLinkType type;
        int64_t lag;
        int32_t lagFormat;
    };
    // Lags are converted to minutes: "+2d" gives 2 * 480 = 960, "+3ed" gives 3 * 1440 = 4320 and
    // "+1.5h" gives 90. The unit also picks the format: 7 for d, 8 for ed, 3 for min, 5 for h. A
    // lag may follow the type code without a sign, as " 30 min" does.
    const QList<Case> cases {
        { QStringLiteral("2"), 2, PLLinkType::FinishToStart, 0, 7 },
        { QStringLiteral(" 2 "), 2, PLLinkType::FinishToStart, 0, 7 },
        { QStringLiteral("2") + shortCode(PLLinkType::StartToStart).toLower(), 2, PLLinkType::StartToStart, 0, 7 },
        { QStringLiteral("3") + shortCode(PLLinkType::FinishToFinish), 3, PLLinkType::FinishToFinish, 0, 7 },
        { QStringLiteral("1") + shortCode(PLLinkType::StartToFinish) + QStringLiteral("+2d"), 1,
            PLLinkType::StartToFinish, 960, 7 },
        { QStringLiteral("1") + shortCode(PLLinkType::FinishToStart) + QStringLiteral("-1d"), 1,
            PLLinkType::FinishToStart, -480, 7 },
        { QStringLiteral("1") + shortCode(PLLinkType::FinishToStart) + QStringLiteral("+3ed"), 1,
            PLLinkType::FinishToStart, 3 * 1440, 8 },
        { QStringLiteral("1") + shortCode(PLLinkType::FinishToStart) + QStringLiteral(" 30 min"), 1,
            PLLinkType::FinishToStart, 30, 3 },
        { QStringLiteral("1") + shortCode(PLLinkType::FinishToStart) + QStringLiteral("+1.5h"), 1,
            PLLinkType::FinishToStart, 90, 5 },
        // The locale's grouping separator between thousands is passed over.
        { QStringLiteral("1,234"), 1234, PLLinkType::FinishToStart, 0, 7 },
    };
    for (const Case& c : cases) {
        PLLinkParseResult result;
        QString error;
        // The text goes into the message because the loop covers many cases, and the assertion
        // stops the test before an unfilled result is compared.
        ASSERT_TRUE(PLLink::parseLinkString(c.text, &project, &result, &error))
            << c.text.toStdString() << ": " << error.toStdString();
        EXPECT_EQ(result.taskId, c.taskId) << c.text.toStdString();
        EXPECT_EQ(result.task, project.taskWithID(int64_t(c.taskId)).get()) << c.text.toStdString();
        EXPECT_EQ(result.type, c.type) << c.text.toStdString();
        EXPECT_EQ(result.lag, c.lag) << c.text.toStdString();
        EXPECT_EQ(storedValue(result.lagFormat), c.lagFormat) << c.text.toStdString();
        // Format 8 is the one elapsed format in this table, so the flag must agree with it in each
        // case.
        EXPECT_EQ(result.lagElapsed, c.lagFormat == 8) << c.text.toStdString();
    }
}

// The reason depends on how far the parser gets: no number at the start, a number that is no
// task's ID, letters that are no type code, or a rest that is no lag. A unit without a number, as
// in "d", is not a lag either.
TEST_F(LinkStrings, RefusesMalformedTextsWithTheirReason)
{
    const QList<std::pair<QString, const char*>> cases {
        { QString(), "PLLinkNoTaskId" },
        { QStringLiteral("   "), "PLLinkNoTaskId" },
        { shortCode(PLLinkType::FinishToStart), "PLLinkNoTaskId" },
        { QStringLiteral("99"), "PLLinkTaskNotFound" },
        { QStringLiteral("2xy"), "PLLinkTypeUnknown" },
        { QStringLiteral("2") + shortCode(PLLinkType::FinishToStart) + QStringLiteral("abc"), "PLLinkLagNotValid" },
        { QStringLiteral("2") + shortCode(PLLinkType::FinishToStart) + QStringLiteral("d"), "PLLinkLagNotValid" },
    };
    for (const auto& [text, key] : cases) {
        PLLinkParseResult result;
        // A marker that no case could produce; if it is still there after the refusal, the parser
        // did not write a partial result.
        result.lag = 77;
        QString error;
        EXPECT_FALSE(PLLink::parseLinkString(text, &project, &result, &error)) << text.toStdString();
        EXPECT_EQ(error, errorText(key)) << text.toStdString();
        EXPECT_EQ(result.lag, 77) << "a refused text leaves the result alone";
        // Building a link from the same text must fail too, with a null link, and the caller may
        // pass no error string.
        EXPECT_EQ(PLLink::linkWithProject(&project, nullptr, tasks[0].get(), text, nullptr), nullptr);
    }
}

// The text names whichever end is passed as null: the predecessor in the first call, the successor
// in the second.
TEST_F(LinkStrings, LinkFromTextTakesTheNamedTaskForTheMissingEnd)
{
    QString error;
    const auto link = PLLink::linkWithProject(
        &project, nullptr, tasks[2].get(), QStringLiteral("1") + shortCode(PLLinkType::StartToStart) + "+1ed", &error);
    ASSERT_NE(link, nullptr) << error.toStdString();
    EXPECT_EQ(link->predecessor(), tasks[0].get());
    EXPECT_EQ(link->successor(), tasks[2].get());
    EXPECT_EQ(link->type(), PLLinkType::StartToStart);
    EXPECT_EQ(link->lag(), 1440);
    // The unit "ed" makes the lag elapsed: 1 * 1440 minutes, counted in full days and not in
    // working days of 480.
    EXPECT_TRUE(link->lagEnumerated());
    const auto reverse = PLLink::linkWithProject(&project, tasks[2].get(), nullptr, QStringLiteral("1"), &error);
    EXPECT_EQ(reverse->predecessor(), tasks[2].get());
    EXPECT_EQ(reverse->successor(), tasks[0].get());
}

// A plain finish-to-start link without lag is written as the bare ID, while linkDescription()
// still gives the type code. description() names the predecessor and successorDescription() the
// successor, both with the same type and lag.
TEST_F(LinkStrings, DescriptionsWriteWhatTheParserReads)
{
    struct Case
    {
        PLLinkType type;
        int64_t lag;
        int32_t format;
        QString description;
        QString successorDescription;
        QString linkDescription;
    };
    const QString fs = shortCode(PLLinkType::FinishToStart);
    const QString ss = shortCode(PLLinkType::StartToStart);
    // The lag is divided by its format's day: 960 / 480 = 2 d, but 2880 / 1440 = 2 ed. The writer
    // puts a blank between number and unit, and the parser has to accept it in the round trip
    // below.
    const QList<Case> cases {
        { PLLinkType::FinishToStart, 0, 7, QStringLiteral("1"), QStringLiteral("3"), fs },
        { PLLinkType::StartToStart, 0, 7, QStringLiteral("1") + ss, QStringLiteral("3") + ss, ss },
        { PLLinkType::FinishToStart, 960, 7, QStringLiteral("1") + fs + QStringLiteral("+2 d"),
            QStringLiteral("3") + fs + QStringLiteral("+2 d"), fs + QStringLiteral("+2 d") },
        { PLLinkType::FinishToStart, -480, 7, QStringLiteral("1") + fs + QStringLiteral("-1 d"),
            QStringLiteral("3") + fs + QStringLiteral("-1 d"), fs + QStringLiteral("-1 d") },
        { PLLinkType::StartToStart, 2880, 8, QStringLiteral("1") + ss + QStringLiteral("+2 ed"),
            QStringLiteral("3") + ss + QStringLiteral("+2 ed"), ss + QStringLiteral("+2 ed") },
    };
    for (const Case& c : cases) {
        const auto link = PLLink::linkWithProject(&project, tasks[0].get(), tasks[2].get(), c.type, c.lag);
        // The stored number is turned into an optional format and dereferenced unchecked, so the
        // table may hold only numbers that name a format.
        link->setLagFormat(*durationFormatFromStored(c.format));
        EXPECT_EQ(link->description(), c.description);
        EXPECT_EQ(link->successorDescription(), c.successorDescription);
        EXPECT_EQ(link->linkDescription(), c.linkDescription);
        // The successor's text names the predecessor again.
        PLLinkParseResult result;
        ASSERT_TRUE(PLLink::parseLinkString(link->description(), &project, &result, nullptr));
        EXPECT_EQ(result.task, tasks[0].get());
        EXPECT_EQ(result.type, c.type);
        EXPECT_EQ(result.lag, c.lag);
    }
    const auto plain = PLLink::linkWithProject(&project, tasks[0].get(), tasks[2].get(), PLLinkType::FinishToStart);
    // A lag of zero is written as no text at all, not as "0 d".
    EXPECT_EQ(plain->lagStringValue(), QString());
    EXPECT_TRUE(plain->stringForToolTip().contains(QStringLiteral("One (1)")));
    EXPECT_TRUE(plain->stringForToolTip().contains(QStringLiteral("Three (3)")));
    // A value outside the four types gives empty strings, so callers get no code that the parser
    // would take for another type.
    plain->setType(static_cast<PLLinkType>(9));
    EXPECT_EQ(plain->linkTypeString(), QString());
    EXPECT_EQ(plain->shortLinkTypeString(), QString());
}

// The text sets both the minutes and the format, so "3 h" is stored as 180 and written back as "3
// h".
TEST_F(LinkStrings, LagStringTakesTheFormatItNames)
{
    const auto link = PLLink::linkWithProject(&project, tasks[0].get(), tasks[1].get(), PLLinkType::FinishToStart);
    link->setLagStringValue(QStringLiteral("3 h"));
    EXPECT_EQ(link->lag(), 180);
    EXPECT_EQ(link->lagFormat(), PLDurationFormat::Hours);
    EXPECT_EQ(link->lagStringValue(), QStringLiteral("3 h"));
    // A bare number keeps the unit of the present format.
    link->setLagStringValue(QStringLiteral("2"));
    // Read as 2 hours, 2 * 60 = 120, because the previous text left the format at hours.
    EXPECT_EQ(link->lag(), 120);
    EXPECT_EQ(link->lagFormat(), PLDurationFormat::Hours);
}

namespace {

/// The default locale for the life of the object.
class LinkListLocale
{
public:
    explicit LinkListLocale(const char* name) { QLocale::setDefault(QLocale(QString::fromLatin1(name))); }
    // Runs also when a failed assertion leaves the test early, so later tests do not inherit the
    // locale.
    ~LinkListLocale() { QLocale::setDefault(m_before); }

private:
    // A default-constructed QLocale copies the current default. Members are initialised before the
    // constructor body runs, so this holds the old locale by the time the new one is set.
    QLocale m_before;
};

} // namespace

// Lists of links with IDs above 1,000, in locales whose decimal and grouping separators differ: IDs and lags
// are written without grouping, the written list reads back into the same links, and a typed list splits at
// its separators before any number is read, so "1,370" is never the task 1370.
TEST_F(LinkStrings, ListsOfLinksWithLargeIdsReadBackInEveryLocale)
{
    // The IDs 370 and 1370 are chosen together: "1,370" could mean tasks 1 and 370 or the single
    // task 1370, and all three exist, so a wrong reading would find a task instead of failing.
    const auto task370 = appendTask(project, QStringLiteral("Task 370"));
    task370->setTaskId(370);
    const auto task1370 = appendTask(project, QStringLiteral("Task 1370"));
    task1370->setTaskId(1370);
    const auto successor = appendTask(project, QStringLiteral("Successor"));
    successor->setTaskId(2048);
    // 720 minutes are 720 / 480 = 1.5 days, which needs the locale's decimal separator when
    // written.
    const auto lagged = PLLink::linkWithProject(&project, far.get(), successor.get(), PLLinkType::FinishToStart, 720);
    lagged->setLagFormat(PLDurationFormat::Days);
    const auto minutes
        = PLLink::linkWithProject(&project, task1370.get(), successor.get(), PLLinkType::StartToStart, 1200);
    // 1200 shown in minutes is a lag above a thousand, where a grouping separator would appear if
    // the writer used one.
    minutes->setLagFormat(PLDurationFormat::Minutes);
    // Each link is entered at both ends, because the loop below asks the successor for its
    // predecessors and the task Far for its successors.
    for (const auto& link : { lagged, minutes }) {
        successor->addPredecessorLink(link);
        link->predecessor()->addSuccessorLink(link);
    }
    const QString fs = shortCode(PLLinkType::FinishToStart);
    const QString ss = shortCode(PLLinkType::StartToStart);
    const struct
    {
        const char* locale;
        const char* halfDay; // 1.5 days in the locale's digits
        bool commaLists; // the comma separates list items (it is no decimal separator)
    } cases[] = {
        { "en_US", "1.5", true },
        { "en_GB", "1.5", true },
        { "de_DE", "1,5", false },
        { "fr_FR", "1,5", false },
    };
    for (const auto& c : cases) {
        // Lives for one pass of the loop, so the former default is back before the next locale is
        // set.
        const LinkListLocale locale(c.locale);
        SCOPED_TRACE(c.locale);
        const QString written = successor->predecessors();
        const QString halfDay = QString::fromLatin1(c.halfDay);
        // Expected in en_US, with the type codes in place: 1234, code, "+1.5 d; ", 1370, code,
        // "+1200 min". In de_DE and fr_FR only the 1.5 changes, to 1,5.
        EXPECT_EQ(
            written.toStdString(), (QStringLiteral("1234%1+%2 d; 1370%3+1200 min").arg(fs, halfDay, ss)).toStdString());
        EXPECT_EQ(far->successors().toStdString(), QStringLiteral("2048%1+%2 d").arg(fs, halfDay).toStdString());
        QList<std::shared_ptr<PLLink>> read;
        QString error;
        ASSERT_TRUE(successor->parsePredecessorsString(written, &read, &error)) << error.toStdString();
        ASSERT_EQ(read.size(), 2);
        // The links read back are new objects, so they are compared by content and not by pointer.
        EXPECT_TRUE(read.at(0)->isEqualToLink(*lagged));
        EXPECT_TRUE(read.at(1)->isEqualToLink(*minutes));

        // Typed lists: the list separators split first; a comma that is a decimal separator does not.
        read.clear();
        // With a comma for a list separator this gives two links, to the tasks 1 and 370. Where
        // the comma is the decimal separator the whole text is refused, since 1,370 is then no
        // task ID.
        const bool commaRead = successor->parsePredecessorsString(QStringLiteral("1,370"), &read, &error);
        EXPECT_EQ(commaRead, c.commaLists);
        for (const auto& link : read)
            EXPECT_NE(link->predecessor(), task1370.get()) << "\"1,370\" read as one ID";
        if (c.commaLists) {
            ASSERT_EQ(read.size(), 2);
            EXPECT_EQ(read.at(0)->predecessor(), tasks[0].get());
            EXPECT_EQ(read.at(1)->predecessor(), task370.get());
        }
        read.clear();
        // The semicolon separates items in all four locales, and the blank after it is skipped.
        ASSERT_TRUE(successor->parsePredecessorsString(QStringLiteral("1; 370"), &read, &error));
        ASSERT_EQ(read.size(), 2);
        EXPECT_EQ(read.at(1)->predecessor(), task370.get());
    }
}

// Elapsed formats are the even numbers, each one above its odd partner: 5 and 6, 7 and 8, 39 and
// 40. Switching the flag moves the format within its pair, and setting a value it already has
// changes nothing, so 8 stays 8.
TEST(Link, ElapsedLagLivesInTheFormat)
{
    const QList<std::tuple<int32_t, bool, int32_t>> cases { { 7, true, 8 }, { 8, false, 7 }, { 8, true, 8 },
        { 7, false, 7 }, { 39, true, 40 }, { 5, true, 6 } };
    for (const auto& [format, elapsed, expected] : cases) {
        PLLink link;
        link.setLagFormat(*durationFormatFromStored(format));
        link.setLagEnumerated(elapsed);
        EXPECT_EQ(storedValue(link.lagFormat()), expected) << format << " " << elapsed;
        EXPECT_EQ(link.lagEnumerated(), expected % 2 == 0);
    }
}

TEST_F(LinkStrings, IncomingLinkFlagLooksAtTheEndTheLinkLeaves)
{
    // A link into task 1's start (finish-to-start) and one into its finish (finish-to-finish).
    const auto intoStart = PLLink::linkWithProject(&project, tasks[1].get(), tasks[0].get(), PLLinkType::FinishToStart);
    // This link arrives at task 1's start. Start-to-start and start-to-finish links leave from
    // that end and must report it; links leaving from the finish must not.
    tasks[0]->addPredecessorLink(intoStart);
    const QList<std::pair<PLLinkType, bool>> startOnly { { PLLinkType::StartToStart, true },
        { PLLinkType::StartToFinish, true }, { PLLinkType::FinishToStart, false },
        { PLLinkType::FinishToFinish, false } };
    for (const auto& [type, expected] : startOnly)
        EXPECT_EQ(PLLink(&project, tasks[0].get(), tasks[2].get(), type).predecessorHasAlsoIncomingLink(), expected);

    // With this link both ends of task 1 receive one, so a finish-to-start link now reports an
    // incoming link as well.
    tasks[0]->addPredecessorLink(
        PLLink::linkWithProject(&project, tasks[1].get(), tasks[0].get(), PLLinkType::FinishToFinish));
    PLLink link(&project, tasks[0].get(), tasks[2].get(), PLLinkType::StartToStart);
    link.setType(PLLinkType::FinishToStart);
    EXPECT_TRUE(link.predecessorHasAlsoIncomingLink());
    // The lag constructor (copies, expanded links) leaves the flag off.
    EXPECT_FALSE(PLLink(&project, tasks[0].get(), tasks[2].get(), PLLinkType::FinishToStart, 0)
                     .predecessorHasAlsoIncomingLink());
}

// Equality covers the ends and the lag format along with the other content, but not the GUID,
// which each copy gets anew.
TEST_F(LinkStrings, EqualLinksNeedNotShareTheirGuid)
{
    const auto link = PLLink::linkWithProject(&project, tasks[0].get(), tasks[1].get(), PLLinkType::StartToStart, 60);
    link->setLayoutType(2);
    const auto copy = link->copy();
    EXPECT_NE(copy->guid(), link->guid());
    EXPECT_TRUE(copy->isEqualToLink(*link));
    EXPECT_EQ(copy->layoutType(), 2);
    // The lag is still 60 minutes; the different format alone makes the links unequal.
    copy->setLagFormat(PLDurationFormat::Hours);
    EXPECT_FALSE(copy->isEqualToLink(*link));
    // Same type, lag and predecessor as the first link, so the successor alone decides.
    const auto other = PLLink::linkWithProject(&project, tasks[0].get(), tasks[2].get(), PLLinkType::StartToStart, 60);
    EXPECT_FALSE(other->isEqualToLink(*link));
}

// Archive

namespace {

/// A task that takes part in archives, standing in for the task archive in these tests.
class ArchivedTask : public PLTask
{
public:
    QString archiveClassName() const override { return QStringLiteral("PLTestArchivedTask"); }
    // The UID is all a decoded task needs here: the tests recognise both ends by it.
    void encodeWithCoder(PLArchiveWriter& coder) const override { coder.encodeInteger(uid(), QStringLiteral("UID")); }
    bool initWithCoder(PLArchiveReader& coder) override
    {
        setUid(coder.decodeInteger(QStringLiteral("UID")));
        return true;
    }
};

/// Writes a link record with chosen keys, as damaged or older files hold them.
class RawLink : public PLCoding
{
public:
    QMap<QString, int64_t> values;
    // Carries the archive name of the real link class, so decoding the record creates a PLLink and
    // runs its reading code on the chosen keys.
    QString archiveClassName() const override { return QStringLiteral("PLLink"); }
    void encodeWithCoder(PLArchiveWriter& coder) const override
    {
        // A key absent from the map is not written at all, which lets a case leave out a value as
        // well as damage it.
        for (auto it = values.begin(); it != values.end(); ++it)
            coder.encodeInteger(it.value(), it.key());
    }
    // Objects of this class are only written; what comes back is a PLLink, so there is nothing to
    // read here.
    bool initWithCoder(PLArchiveReader&) override { return false; }
};

class LinkArchive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Decoding finds the class by the name in the archive, so both classes must be registered
        // before a test reads anything.
        PLArchiveClassRegistry::registerClass<ArchivedTask>(QStringLiteral("PLTestArchivedTask"));
        PLLink::registerArchiveClass();
        predecessor = std::make_shared<ArchivedTask>();
        predecessor->setUid(11);
        successor = std::make_shared<ArchivedTask>();
        successor->setUid(12);
    }

    // The link's references to its tasks are conditional: they resolve only if the tasks are
    // archived in their own right, which withTasks decides.
    QByteArray archive(const PLCodingPtr& link, bool withTasks)
    {
        PLKeyedArchiver archiver;
        if (withTasks)
            archiver.encodeObjects(
                QList<std::shared_ptr<ArchivedTask>> { predecessor, successor }, QStringLiteral("Tasks"));
        archiver.encodeObject(codingVariant(link), QStringLiteral("Link"));
        return archiver.finishEncoding();
    }

    /// The decoded link; the decoded tasks are kept in decodedTasks, as a project keeps its tasks.
    std::shared_ptr<PLLink> read(const QByteArray& data)
    {
        PLKeyedUnarchiver unarchiver(data);
        // Has to be set before decoding, because the link takes its project from the unarchiver
        // and enters itself in that project's list when its tasks are missing.
        unarchiver.setProject(&project);
        // The tasks are decoded first and held by the fixture, since the link returns plain
        // pointers to them and does not show that it keeps them alive.
        decodedTasks = unarchiver.decodeArrayOfObjects<ArchivedTask>(QStringLiteral("Tasks"));
        return unarchiver.decodeObjectOfClass<PLLink>(QStringLiteral("Link"));
    }

    QList<std::shared_ptr<ArchivedTask>> decodedTasks;

    PLProject project;
    std::shared_ptr<ArchivedTask> predecessor;
    std::shared_ptr<ArchivedTask> successor;
};

} // namespace

// Decoding does more than restore values: the link also enters itself in its predecessor's and its
// successor's lists. The negative lag and the estimated elapsed format must survive unchanged.
TEST_F(LinkArchive, RoundTripJoinsTheDecodedTasks)
{
    auto link = PLLink::linkWithProject(&project, predecessor.get(), successor.get(), PLLinkType::StartToFinish, -600);
    link->setLagFormat(PLDurationFormat::EstimatedElapsedDays);
    link->setLayoutType(2);
    const auto decoded = read(archive(link, true));
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->guid(), link->guid());
    EXPECT_EQ(decoded->type(), PLLinkType::StartToFinish);
    EXPECT_EQ(decoded->lag(), -600);
    EXPECT_EQ(decoded->lagFormat(), PLDurationFormat::EstimatedElapsedDays);
    EXPECT_EQ(decoded->layoutType(), 2);
    EXPECT_EQ(decoded->project(), &project);
    ASSERT_NE(decoded->predecessor(), nullptr);
    ASSERT_NE(decoded->successor(), nullptr);
    EXPECT_EQ(decoded->predecessor()->uid(), 11);
    EXPECT_EQ(decoded->successor()->uid(), 12);
    EXPECT_EQ(decoded->successor()->predecessorLinks(), QList<std::shared_ptr<PLLink>> { decoded });
    EXPECT_EQ(decoded->predecessor()->successorLinks(), QList<std::shared_ptr<PLLink>> { decoded });
    // Both ends were found, so nothing may be marked for removal.
    EXPECT_TRUE(project.linksToRemove().isEmpty());
}

TEST_F(LinkArchive, LinkWithoutItsTasksWaitsForRemoval)
{
    auto link = PLLink::linkWithProject(&project, predecessor.get(), successor.get(), PLLinkType::FinishToStart);
    // The tasks are written conditionally: not archived elsewhere, they are not in the archive.
    const auto decoded = read(archive(link, false));
    // Decoding still returns the link. That the tasks are missing shows in the null predecessor
    // and in the project's removal list.
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->predecessor(), nullptr);
    EXPECT_EQ(project.linksToRemove(), QList<std::shared_ptr<PLLink>> { decoded });
}

// Each value is judged by itself, so one bad number does not spoil the others: in the first case
// format 54 turns into 7 while type, lag and layout are kept.
TEST_F(LinkArchive, DamagedOrOldValuesBecomeDefaults)
{
    struct Case
    {
        QMap<QString, int64_t> values;
        PLLinkType type;
        int64_t lag;
        int32_t lagFormat;
        int32_t layout;
    };
    // The defaults are finish-to-start, lag 0, format 7 and layout 1. Stored type 3 is
    // start-to-start and 0 is finish-to-finish. In the last case the lag is missing and reads as
    // 0, format 53 is valid and kept, and layout 2 is dropped because of version 39.
    const QList<Case> cases {
        { { { "PLLinkObjectVersion", 40 }, { "LinkType", 3 }, { "LinkLag", 60 }, { "LinkLagFormat", 54 },
              { "LinkLayoutType", 2 } },
            PLLinkType::StartToStart, 60, 7, 2 },
        { { { "PLLinkObjectVersion", 40 }, { "LinkType", 9 }, { "LinkLag", int64_t(1) << 40 }, { "LinkLagFormat", -1 },
              { "LinkLayoutType", 77 } },
            PLLinkType::FinishToStart, 0, 7, 1 },
        // Before version 40 there was no layout.
        { { { "PLLinkObjectVersion", 39 }, { "LinkType", 0 }, { "LinkLagFormat", 53 }, { "LinkLayoutType", 2 } },
            PLLinkType::FinishToFinish, 0, 53, 1 },
    };
    for (const Case& c : cases) {
        auto raw = std::make_shared<RawLink>();
        raw->values = c.values;
        // Written without tasks, as the values alone are checked here.
        const auto decoded = read(archive(raw, false));
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(decoded->type(), c.type);
        EXPECT_EQ(decoded->lag(), c.lag);
        EXPECT_EQ(storedValue(decoded->lagFormat()), c.lagFormat);
        EXPECT_EQ(decoded->layoutType(), c.layout);
    }
}

// Microsoft Project XML

namespace {

/// Hands each PredecessorLink element to a new link of the task, as the task reader does.
/// Reads a Task element's links as the exchange reader of tasks does.
class TaskElementReader : public PLXMLDocumentReader
{
public:
    TaskElementReader(PLProject& project, PLTask& task)
        : m_project(project)
        , m_task(task)
    { }
    void didStartElement(PLXMLDocumentReader& reader, const QString& name, const PLXMLAttributes&) override
    {
        if (isXMLElement(name, QLatin1String("PredecessorLink"))) {
            // The predecessor is null at this point: the file gives only its UID, and that task
            // may come later in the file.
            links.append(m_project.createLinkWithPredecessor(nullptr, &m_task));
            // From here the link's own handler receives the child elements. The link is appended
            // first so that the handler is made for the new entry.
            reader.push(PLLink::xmlElementHandler(links.last()));
        }
    }
    // Shared ownership here keeps a link alive even after the project has dropped it.
    QList<std::shared_ptr<PLLink>> links;

private:
    PLProject& m_project;
    PLTask& m_task;
};

} // namespace

// The lag is stored in minutes and written times ten, 480 as 4800. Type 3 is start-to-start and
// format 8 elapsed days. Children are indented two blanks deeper than the given indentation, and
// lines end in CR LF.
TEST(LinkXML, ElementIsWrittenInTenthsOfMinutes)
{
    PLProject project;
    const auto a = appendTask(project, QStringLiteral("A"));
    const auto b = appendTask(project, QStringLiteral("B"));
    auto link = PLLink::linkWithProject(&project, a.get(), b.get(), PLLinkType::StartToStart, 480);
    link->setLagFormat(PLDurationFormat::ElapsedDays);
    const QString expected = QStringLiteral("    <PredecessorLink>\r\n"
                                            "      <PredecessorUID>%1</PredecessorUID>\r\n"
                                            "      <Type>3</Type>\r\n"
                                            "      <LinkLag>4800</LinkLag>\r\n"
                                            "      <LagFormat>8</LagFormat>\r\n"
                                            "    </PredecessorLink>\r\n")
                                 .arg(a->uid());
    EXPECT_EQ(link->xmlRepresentationWithIndentation(QStringLiteral("    ")), expected);
}

TEST(LinkXML, ReadLinksFindTheirPredecessorsAfterTheFile)
{
    PLProject project;
    const auto a = appendTask(project, QStringLiteral("A"));
    const auto b = appendTask(project, QStringLiteral("B"));
    // Set for the whole parse and cleared before the links are examined, as when a complete file
    // is loaded.
    project.setInFileLoad(true);
    // The first element has blanks around its UID and a format number without a meaning. The
    // second has a lower-case element name, a UID no task has, an unknown type and an unknown
    // child. Parsing must succeed in spite of all this.
    const QByteArray xml = QStringLiteral("<Task>"
                                          "<PredecessorLink><PredecessorUID> %1 </PredecessorUID><Type>0</Type>"
                                          "<LinkLag>4800</LinkLag><LagFormat>54</LagFormat></PredecessorLink>"
                                          "<PredecessorLink><predecessoruid>999</predecessoruid><Type>7</Type>"
                                          "<LinkLag>-15</LinkLag><Unknown>x</Unknown></PredecessorLink>"
                                          "</Task>")
                               .arg(a->uid())
                               .toUtf8();
    TaskElementReader reader(project, *b);
    PLXMLEventParser parser(xml);
    parser.setDelegate(&reader);
    ASSERT_TRUE(parser.parse());
    project.setInFileLoad(false);
    ASSERT_EQ(reader.links.size(), 2);
    const auto& first = reader.links[0];
    EXPECT_EQ(first->type(), PLLinkType::FinishToFinish);
    // 4800 tenths of a minute are 480 minutes, one working day.
    EXPECT_EQ(first->lag(), 480);
    EXPECT_EQ(first->lagFormat(), PLDurationFormat::Days) << "a number that names no format reads as days";
    const auto& second = reader.links[1];
    // -15 tenths are -1.5 minutes; integer division gives -1, where rounding down would give -2.
    EXPECT_EQ(second->lag(), -1) << "tenths are cut toward zero";
    EXPECT_EQ(second->type(), PLLinkType::FinishToStart) << "an unknown type keeps the link finish-to-start";

    // Walks the reader's own list and not the project's, because assigning removes the unresolved
    // link from the project during the loop.
    for (const auto& link : reader.links)
        link->assignPredecessor();
    EXPECT_EQ(first->predecessor(), a.get());
    // The predecessor's side of the link is made only now, when its UID has been matched to a
    // task.
    EXPECT_EQ(a->successorLinks(), QList<std::shared_ptr<PLLink>> { first });
    // No task has UID 999: that link leaves the project and the successor.
    EXPECT_EQ(project.links(), QList<std::shared_ptr<PLLink>> { first });
    EXPECT_EQ(b->predecessorLinks(), QList<std::shared_ptr<PLLink>> { first });
}
