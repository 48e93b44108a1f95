/*
 * Tests how a project's resource list behaves when resources are moved, copied, removed or brought
 * in from another document. The first fixture builds five resources and one assignment, then
 * empties the undo history so that a test reads its own steps from it. Most tests compare whole
 * snapshots taken before and after an operation with the states that undo and redo lead to. A
 * derived fixture adds a second document as the source of foreign resources and calendars.
 */
#include "ModelSnapshot.h"
#include "ProjectTestSupport.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "platform/PLError.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"
#include "support/TestSchedulingMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// A row far past the end of the lists used here, so copies are appended. As the largest signed
// 64-bit value it stays positive when converted to a signed index.
constexpr uint64_t kAtEnd = uint64_t(std::numeric_limits<int64_t>::max());

/// A base calendar of the project under the name, with Monday off when changed (so that it equals none of
/// the standard calendars).
std::shared_ptr<PLCalendar> addBaseCalendar(PLProject& project, const QString& name, bool changed)
{
    // Two calendars made with changed set have the same working time whatever their names; the
    // calendar matching test builds on that.
    auto calendar = PLCalendar::createWithProject(&project, name);
    calendar->setUID(project.newCalendarUID());
    if (changed) {
        calendar->weekDays()[1]->setIsWorkingDay(false);
        calendar->updateSummaries();
    }
    project.addCalendar(calendar);
    return calendar;
}

// Resources Anna, Ben, Cleo, Dora, Emil (indexes 0 to 4); Anna works on task T.
class ProjectResourceMoves : public ::testing::Test
{
public:
    // The assignment needs the task and the first resource, so both come before it. The undo
    // history is emptied last, so canUndo() is false when a test starts.
    void SetUp() override
    {
        project.setStartDate(at(0, 8));
        task = appendTask(project, QStringLiteral("T"));
        for (const char* name : { "Anna", "Ben", "Cleo", "Dora", "Emil" })
            appendResource(project, QString::fromLatin1(name), PLResourceType::Work);
        project.addAssignment(
            PLAssignment::assignmentWithProject(&project, task.get(), project.resources().first().get(), 1.0));
        rebuildProject(project);
        project.applyResourceFilter();
        undo()->removeAllActions();
    }

    PLUndoManager* undo() { return document.undoManager(); }
    // The project is settled before the snapshot, on both sides of a comparison. The added details
    // are in list order, so the same resources in another order compare as different.
    QVariantMap state()
    {
        settleProject(project);
        QVariantMap snapshot = snapshotOfProjectWithoutEditScratch(project);
        QVariantList resources;
        for (const auto& resource : project.resources())
            resources.append(QVariantList { resource->name(), qlonglong(resource->resourceId()),
                qlonglong(resource->uid()), qlonglong(resource->assignments().size()) });
        snapshot.insert(QStringLiteral("resourceDetails"), resources);
        return snapshot;
    }
    static QStringList names(const QList<std::shared_ptr<PLResource>>& resources)
    {
        QStringList list;
        for (const auto& resource : resources)
            list.append(resource ? resource->name() : QStringLiteral("-"));
        return list;
    }
    QStringList names() const { return names(project.resources()); }
    std::shared_ptr<PLResource> resource(qsizetype index) const { return project.resources().at(index); }

    PLDocument document;
    // Members are initialised in the order of declaration, so document has to stay above this
    // reference.
    PLProject& project = *document.project();
    std::shared_ptr<PLTask> task;
};

// A failure evaluates both arguments a second time to describe the difference. With state() as an
// argument, the message comes from a fresh snapshot.
#define EXPECT_SAME_STATE(expected, actual)                                                                            \
    EXPECT_TRUE((expected) == (actual)) << describeSnapshotDifference(expected, actual).toStdString()

} // namespace

// Cleo and Dora move to row 0 as a block and keep their order. The second undo shows that a redone
// move can be taken back as well.
TEST_F(ProjectResourceMoves, MovedResourcesGoBeforeTheRowAndComeBackOnUndo)
{
    const QVariantMap before = state();
    NotificationRecorder recorder(PLNumberOfResourcesDidChange, &document);
    ASSERT_TRUE(project.moveResources({ resource(2), resource(3) }, 0));
    EXPECT_EQ(names(), QStringList({ "Cleo", "Dora", "Anna", "Ben", "Emil" }));
    EXPECT_EQ(names(project.visibleResources()), names());
    for (qsizetype index = 0; index < project.resources().size(); ++index)
        EXPECT_EQ(resource(index)->resourceId(), index);
    // Read before undo and redo, so the count covers the move alone: one notification for two
    // resources.
    EXPECT_EQ(recorder.count(), 1);
    EXPECT_EQ(undo()->undoActionName(),
        PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionMoveResources")));
    const QVariantMap after = state();

    undo()->undo();
    EXPECT_EQ(names(), QStringList({ "Anna", "Ben", "Cleo", "Dora", "Emil" }));
    EXPECT_SAME_STATE(before, state());
    undo()->redo();
    EXPECT_SAME_STATE(after, state());
    undo()->undo();
    EXPECT_SAME_STATE(before, state());
}

// The row counts in the order before the move, and the moved resources land in front of what stood
// there. For Anna (0) and row 3 that is Dora, which gives Ben, Cleo, Anna, Dora, Emil.
TEST_F(ProjectResourceMoves, TargetsOfAMove)
{
    struct Case
    {
        QList<qsizetype> moved;
        uint64_t row;
        bool accepted;
        QStringList order;
    };
    // In the last case Emil is given before Anna, yet they land as Anna, Emil: the block takes the
    // list's order, not the argument's. Row 2 is Cleo, so it goes between Ben and Cleo.
    const QList<Case> cases {
        { { 1 }, 1, false, { "Anna", "Ben", "Cleo", "Dora", "Emil" } }, // its own row
        { { 1 }, 2, false, { "Anna", "Ben", "Cleo", "Dora", "Emil" } }, // the row after it
        { {}, 0, false, { "Anna", "Ben", "Cleo", "Dora", "Emil" } },
        { { 0 }, 3, true, { "Ben", "Cleo", "Anna", "Dora", "Emil" } },
        { { 0, 1 }, 5, true, { "Cleo", "Dora", "Emil", "Anna", "Ben" } }, // past the last row: the end
        { { 0, 1 }, 99, true, { "Cleo", "Dora", "Emil", "Anna", "Ben" } },
        { { 4, 0 }, 2, true, { "Ben", "Anna", "Emil", "Cleo", "Dora" } }, // refused only for the first one's place
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.order.join(u',').toStdString());
        QList<std::shared_ptr<PLResource>> moved;
        for (const qsizetype index : test.moved)
            moved.append(resource(index));
        EXPECT_EQ(project.moveResources(moved, test.row), test.accepted);
        EXPECT_EQ(names(), test.order);
        // A refused move must leave no undo step, or the user would get one that changes nothing.
        EXPECT_EQ(undo()->canUndo(), test.accepted);
        if (undo()->canUndo())
            undo()->undo();
        undo()->removeAllActions();
        ASSERT_EQ(names(), QStringList({ "Anna", "Ben", "Cleo", "Dora", "Emil" }));
    }
}

TEST_F(ProjectResourceMoves, ReplayPassesOverAResourceThatIsGone)
{
    ASSERT_TRUE(project.moveResources({ resource(3), resource(4) }, 0));
    // Emil leaves the project without undo of its own.
    undo()->disableUndoRegistration();
    // The move made the order Dora, Emil, Anna, Ben, Cleo, so index 1 is Emil. The recorded step
    // still counts on five resources while four are left; undo has to skip the missing one and put
    // Dora behind Cleo.
    project.removeResourcesAtIndexes(PLIndexSet(1));
    undo()->enableUndoRegistration();
    undo()->undo();
    EXPECT_EQ(names(), QStringList({ "Anna", "Ben", "Cleo", "Dora" }));
}

// Row 1 puts the copy in front of Ben. It gets its own name, UID and GUID and no assignments, but
// shares the base calendar because both resources are in the same project.
TEST_F(ProjectResourceMoves, CopyWithinTheProjectIsAResourceOfItsOwn)
{
    const QVariantMap before = state();
    const auto anna = resource(0);
    ASSERT_TRUE(project.copyResources({ anna }, 1));
    const auto copy = resource(1);
    EXPECT_EQ(copy->name(), QStringLiteral("Anna 1"));
    EXPECT_NE(copy->uid(), anna->uid());
    EXPECT_NE(copy->guid(), anna->guid());
    EXPECT_EQ(project.resourceWithGuid(anna->guid()), anna);
    EXPECT_TRUE(copy->assignments().isEmpty());
    EXPECT_EQ(anna->assignments().size(), 1);
    EXPECT_EQ(copy->baseCalendar(), anna->baseCalendar());
    EXPECT_EQ(names(), QStringList({ "Anna", "Anna 1", "Ben", "Cleo", "Dora", "Emil" }));
    EXPECT_EQ(undo()->undoActionName(),
        PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionInsertResources")));
    const QVariantMap after = state();

    undo()->undo();
    EXPECT_SAME_STATE(before, state());
    undo()->redo();
    EXPECT_SAME_STATE(after, state());

    EXPECT_FALSE(project.copyResources({}, 0));
    EXPECT_TRUE(project.plCopyResources({}, 0).isEmpty());
}

// Anna works on T and U, Cleo on U: three assignments. Removing Anna and Dora drops Anna's two, so
// T has none left and U keeps Cleo's. Both indexes refer to the list before the removal; if Anna
// went first and the list closed up, index 3 would hit Emil.
TEST_F(ProjectResourceMoves, RemovalByIndexTakesTheAssignmentsAlongAndUndoPutsThemBack)
{
    const auto second = appendTask(project, QStringLiteral("U"));
    project.addAssignment(PLAssignment::assignmentWithProject(&project, second.get(), resource(0).get(), 1.0));
    project.addAssignment(PLAssignment::assignmentWithProject(&project, second.get(), resource(2).get(), 1.0));
    rebuildProject(project);
    project.applyResourceFilter();
    undo()->removeAllActions();
    const QVariantMap before = state();
    project.removeResourcesAtIndexes(PLIndexSet { 0, 3 });
    EXPECT_EQ(names(), QStringList({ "Ben", "Cleo", "Emil" }));
    EXPECT_EQ(project.assignments().size(), 1);
    EXPECT_TRUE(task->assignments().isEmpty());
    EXPECT_EQ(second->assignments().size(), 1);
    const QVariantMap after = state();

    undo()->undo();
    EXPECT_SAME_STATE(before, state());
    undo()->redo();
    EXPECT_SAME_STATE(after, state());
    undo()->undo();
    EXPECT_SAME_STATE(before, state());
}

// Two documents: resources come from the other one.
class ProjectResourceCopiesBetweenDocuments : public ProjectResourceMoves
{
public:
    // Adds the resource to the other document's project. Without a base it keeps the calendar that
    // appendResource gave it.
    std::shared_ptr<PLResource> foreignResource(
        const QString& name, PLResourceType type, const std::shared_ptr<PLCalendar>& base = nullptr)
    {
        auto resource = appendResource(other, name, type);
        if (base)
            resource->setBaseCalendar(base);
        return resource;
    }

    PLDocument otherDocument;
    PLProject& other = *otherDocument.project();
};

// The name decides before the working time. The changed calendars all share one working time, so
// the other Office would fit Bureau too but goes to Office. The other Shop gets a new copy because
// the Shop here differs, although Bureau has its times. Late has no namesake and is matched by its
// times. Four resources thus add one calendar.
TEST_F(ProjectResourceCopiesBetweenDocuments, CalendarsAreMatchedByNameAndWorkingTime)
{
    // Shop exists here with other working times, Late equals Bureau here, Office is the same in both.
    addBaseCalendar(project, QStringLiteral("Shop"), false);
    const auto bureau = addBaseCalendar(project, QStringLiteral("Bureau"), true);
    const auto office = addBaseCalendar(project, QStringLiteral("Office"), true);
    const auto otherShop = addBaseCalendar(other, QStringLiteral("Shop"), true);
    const auto late = addBaseCalendar(other, QStringLiteral("Late"), true);
    const auto otherOffice = addBaseCalendar(other, QStringLiteral("Office"), true);
    undo()->removeAllActions();
    const qsizetype calendarCount = project.calendars().size();
    const QVariantMap before = state();

    const QList<std::shared_ptr<PLResource>> copies
        = project.plCopyResources({ foreignResource(QStringLiteral("Sam"), PLResourceType::Work, otherShop),
                                      foreignResource(QStringLiteral("Lea"), PLResourceType::Work, late),
                                      foreignResource(QStringLiteral("Olga"), PLResourceType::Work, otherOffice),
                                      foreignResource(QStringLiteral("Anna"), PLResourceType::Work) },
            kAtEnd);
    ASSERT_EQ(copies.size(), 4);
    EXPECT_EQ(names(copies), QStringList({ "Sam", "Lea", "Olga", "Anna 1" }));
    // The copy's own calendar must change owner along with it, or it would still depend on a
    // document that can be closed.
    for (const auto& copy : copies) {
        EXPECT_EQ(copy->project(), &project);
        EXPECT_EQ(copy->calendar()->project(), &project);
    }
    ASSERT_EQ(project.calendars().size(), calendarCount + 1);
    const auto shopCopy = project.calendars().last();
    EXPECT_EQ(shopCopy->name(), QStringLiteral("Shop 1"));
    EXPECT_TRUE(shopCopy->isEqualToCalendar(*otherShop));
    EXPECT_EQ(copies[0]->baseCalendar(), shopCopy);
    EXPECT_EQ(copies[1]->baseCalendar(), bureau);
    EXPECT_EQ(copies[2]->baseCalendar(), office);
    EXPECT_EQ(copies[3]->baseCalendar(), project.projectCalendar());
    EXPECT_EQ(names().mid(5), QStringList({ "Sam", "Lea", "Olga", "Anna 1" }));
    // The sources stay as they were.
    EXPECT_EQ(other.resources().size(), 4);
    EXPECT_EQ(other.resources().first()->project(), &other);
    const QVariantMap after = state();

    // One step takes the resources and the added calendar out again.
    undo()->undo();
    EXPECT_EQ(project.calendars().size(), calendarCount);
    EXPECT_SAME_STATE(before, state());
    undo()->redo();
    EXPECT_SAME_STATE(after, state());
}

// The list mixes three kinds: ben has a namesake here when case is ignored, own is Cleo and
// already in this project, and Zoe is unknown here. The answer decides about ben alone: 0 takes
// the project's Ben, 1 makes a copy. With messages off, Ben is taken without asking.
TEST_F(ProjectResourceCopiesBetweenDocuments, SameNamedResourcesAreTakenOrCopiedAsTheUserChooses)
{
    struct Case
    {
        const char* title;
        bool showMessages;
        int64_t answer;
        bool takesExisting;
    };
    for (const Case& test : { Case { "sheet, option 1", true, 0, true }, Case { "sheet, option 2", true, 1, false },
             Case { "messages off", false, 0, true } }) {
        SCOPED_TRACE(test.title);
        // The sheet is not passed to the project, so it has to exist before the validation call. A
        // new one per round starts with no messages.
        TestSchedulingMessages sheet;
        sheet.answer = test.answer;
        project.setShowSchedulingMessages(test.showMessages);
        project.setLastWarningMessage(QString());
        const auto ben = foreignResource(QStringLiteral("ben"), PLResourceType::Work);
        const auto zoe = foreignResource(QStringLiteral("Zoe"), PLResourceType::Work);
        const auto own = resource(2);
        bool called = false;
        QList<std::shared_ptr<PLResource>> answer;
        project.validateCopiedOrDraggedResources({ ben, own, zoe }, [&](bool ok, const auto& resources) {
            EXPECT_TRUE(ok);
            called = true;
            answer = resources;
        });
        ASSERT_TRUE(called);
        ASSERT_EQ(answer.size(), 3);
        EXPECT_EQ(answer[1], own);
        EXPECT_EQ(answer[2]->project(), &project);
        EXPECT_EQ(answer[2]->name(), QStringLiteral("Zoe"));
        // Five resources and Zoe make six when Ben is taken. Otherwise two copies are added, and
        // the first keeps the foreign spelling: ben 1, not Ben 1.
        if (test.takesExisting) {
            EXPECT_EQ(answer[0], resource(1));
            EXPECT_EQ(names().size(), 6);
        } else {
            EXPECT_EQ(answer[0]->name(), QStringLiteral("ben 1"));
            EXPECT_EQ(names().mid(5), QStringList({ "ben 1", "Zoe" }));
        }
        const QString message
            = PLLocalizedString(QStringLiteral("PLSchedulingMessages"), QStringLiteral("PLExternalResourceMessage"))
                  .arg(QStringLiteral("ben"));
        if (test.showMessages) {
            ASSERT_EQ(sheet.messages.size(), 1);
            EXPECT_EQ(sheet.messages[0].kind, PLSchedulingMessageKind::ExternalResource);
            EXPECT_EQ(sheet.messages[0].text, message);
            EXPECT_EQ(sheet.messages[0].task, nullptr);
        } else {
            EXPECT_TRUE(sheet.messages.isEmpty());
        }
        // The copies are one step of their own.
        undo()->undo();
        EXPECT_EQ(names(), QStringList({ "Anna", "Ben", "Cleo", "Dora", "Emil" }));
        undo()->removeAllActions();
    }
}

// Both foreign resources have a namesake of the same type, so the project's own take their places
// and nothing is copied, which is why no undo step appears. The warning lists the foreign
// spellings, joined by a comma.
TEST_F(ProjectResourceCopiesBetweenDocuments, WithMessagesOffTheMessageStaysAsTheLastWarning)
{
    TestSchedulingMessages sheet;
    project.setShowSchedulingMessages(false);
    const auto ben = foreignResource(QStringLiteral("Ben"), PLResourceType::Work);
    const auto emil = foreignResource(QStringLiteral("EMIL"), PLResourceType::Work);
    QList<std::shared_ptr<PLResource>> answer;
    project.validateCopiedOrDraggedResources({ ben, emil }, [&](bool, const auto& resources) { answer = resources; });
    EXPECT_EQ(answer, QList<std::shared_ptr<PLResource>>({ resource(1), resource(4) }));
    EXPECT_TRUE(sheet.messages.isEmpty());
    EXPECT_EQ(project.lastWarningMessage(),
        PLLocalizedString(QStringLiteral("PLSchedulingMessages"), QStringLiteral("PLExternalResourceMessage"))
            .arg(QStringLiteral("Ben, EMIL")));
    EXPECT_FALSE(undo()->canUndo());
}

// A namesake counts as a match only if the type agrees too. Anna here is a work resource and the
// foreign one a material, so no question is asked and a copy is made.
TEST_F(ProjectResourceCopiesBetweenDocuments, ASameNamedResourceOfAnotherTypeIsAlwaysCopied)
{
    TestSchedulingMessages sheet;
    const auto material = foreignResource(QStringLiteral("Anna"), PLResourceType::Material);
    QList<std::shared_ptr<PLResource>> answer;
    project.validateCopiedOrDraggedResources({ material }, [&](bool, const auto& resources) { answer = resources; });
    EXPECT_TRUE(sheet.messages.isEmpty());
    ASSERT_EQ(answer.size(), 1);
    EXPECT_NE(answer[0], resource(0));
    EXPECT_EQ(answer[0]->name(), QStringLiteral("Anna 1"));
    EXPECT_EQ(answer[0]->type(), PLResourceType::Material);

    // Nothing from another document: the handler runs at once with the list as it was, nothing registered.
    undo()->removeAllActions();
    bool called = false;
    project.validateCopiedOrDraggedResources({ resource(1) }, [&](bool ok, const auto& resources) {
        called = ok && resources == QList<std::shared_ptr<PLResource>> { resource(1) };
    });
    EXPECT_TRUE(called);
    EXPECT_FALSE(undo()->canUndo());
}

namespace {

/// A sheet that keeps its completion until the test answers.
class HeldResourceSheet : public TestSchedulingMessages
{
public:
    // Returns without calling the completion, so the validation call comes back with its question
    // still open.
    void showMessage(PLSchedulingMessageKind kind, const QString& message, PLTask* task,
        std::function<void(int64_t selectedOption)> completion) override
    {
        messages.append({ kind, message, task });
        held = std::move(completion);
    }
    std::function<void(int64_t)> held;
};

} // namespace

// The sheet and the source are declared outside the block, so they outlive the document that
// asked. That document is destroyed at the end of the block while the sheet still holds the
// completion.
TEST(ProjectResourceCopiesAfterClosing, AnAnswerAfterTheDocumentClosedFinishesNothing)
{
    HeldResourceSheet sheet;
    PLDocument source;
    auto theirs = appendResource(*source.project(), QStringLiteral("Anna"), PLResourceType::Work);
    bool called = false;
    {
        PLDocument document;
        appendResource(*document.project(), QStringLiteral("Anna"), PLResourceType::Work);
        document.project()->validateCopiedOrDraggedResources({ theirs }, [&](bool, const auto&) { called = true; });
        // Calling an empty std::function throws, so the test stops here if no question was asked.
        ASSERT_TRUE(sheet.held);
        EXPECT_FALSE(called);
    }
    // Option 1 would make a copy in a project that is gone; the completion has to notice that and
    // leave the handler uncalled.
    sheet.held(1);
    EXPECT_FALSE(called);
}

namespace {

/// What a resource row of the sheet shows in a few columns.
std::string rowValues(const PLResource& resource)
{
    QStringList values;
    for (const char* column : { "PLResourceName", "PLResourceEmailAddress", "PLResourceMaxUnits" })
        values.append(resource.valueForColumn(QString::fromLatin1(column)).toString());
    return values.join(QLatin1Char('|')).toStdString();
}

} // namespace

// Sam's row in the other document is the yardstick: whichever way he comes in, and after saving
// and loading, it must read the same. One undo takes him out before the next way, so he lands at
// index 5 each time.
TEST_F(ProjectResourceCopiesBetweenDocuments, EveryWayInGivesTheRowOfATypedResource)
{
    // Sam is typed into the other document's sheet: the row shows what he holds.
    const auto sam = other.createResourceOfType(PLResourceType::Work);
    ASSERT_TRUE(sam->setValue(QStringLiteral("Sam"), QStringLiteral("PLResourceName"), false, false, {}));
    ASSERT_TRUE(
        sam->setValue(QStringLiteral("sam@example.org"), QStringLiteral("PLResourceEmailAddress"), false, false, {}));
    const std::string typed = rowValues(*sam);
    ASSERT_EQ(typed, "Sam|sam@example.org|1");
    // The assignment is what brings Sam along when the task is pasted.
    const auto otherTask = appendTask(other, QStringLiteral("Survey"));
    other.addAssignment(PLAssignment::assignmentWithProject(&other, otherTask.get(), sam.get(), 1.0));
    // The card has no units, so the 1 in the last column must come from the new resource itself.
    const QString card = QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Sam\r\nEMAIL:sam@example.org\r\nEND:VCARD");

    struct Way
    {
        const char* title;
        std::function<void()> bringIn;
    };
    const Way ways[] = {
        { "copied or dragged from another document", [&] { project.copyResources({ sam }, kAtEnd); } },
        { "from a contact card",
            [&] { project.copyResources({ PLResource::resourceWithProjectVCardData(&project, card) }, kAtEnd); } },
        { "with a task pasted from another document", [&] { project.copyTasks({ otherTask }, 2); } },
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.title);
        way.bringIn();
        ASSERT_EQ(names().size(), 6);
        EXPECT_EQ(rowValues(*resource(5)), typed);

        // Saved and opened again, the row still shows it.
        PLError error;
        PLProject reopened;
        ASSERT_TRUE(reopened.loadPLPFile(project.exportPLPFileAsTemplate(false), false, &error));
        ASSERT_EQ(reopened.resources().size(), 6);
        EXPECT_EQ(rowValues(*reopened.resources().at(5)), typed);
        undo()->undo();
        ASSERT_EQ(names().size(), 5);
    }

    // Files of earlier versions hold such copies marked as blank rows: named, they open as real ones.
    const auto markedBlank = appendResource(project, QStringLiteral("Nora"), PLResourceType::Work);
    markedBlank->setIsNull(true);
    PLError error;
    PLProject reopened;
    ASSERT_TRUE(reopened.loadPLPFile(project.exportPLPFileAsTemplate(false), false, &error));
    // Nora has no email address, hence the gap between the bars.
    EXPECT_EQ(rowValues(*reopened.resources().at(5)), "Nora||1");
}
