/*
 * Checks how a project names, creates, inserts and removes resources, and how it takes over a
 * whole other project. The fixture has four resources, two of them assigned to one task, so that
 * removal has both cases to deal with: resources that need a confirmation and resources that do
 * not. A scripted presenter gives those answers at once. Most changes are judged by comparing
 * snapshots around an undo and a redo, along with the rule that a resource's number equals its
 * place in the list.
 */
#include "ModelSnapshot.h"
#include "ResourceTestSupport.h"
#include "foundation/PLCalendar.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDeleteWarningPresenter.h"
#include "platform/PLIndexSet.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

namespace {

// On failure the arguments are evaluated once more for the message, so they must not change the
// project.
#define EXPECT_SAME_STATE(expected, actual)                                                                            \
    EXPECT_TRUE((expected) == (actual)) << describeSnapshotDifference(expected, actual).toStdString()

/// Answers the delete confirmations from a list and remembers what it was asked.
class ScriptedDeleteWarnings : public PLDeleteWarningPresenter
{
public:
    // The completion runs before this returns, so a removal is finished when the call that started
    // it comes back and the test can check the result on the next line.
    void showConfirm(const QString& title, const QString& message, bool multiple,
        std::function<void(int64_t answer)> completion) override
    {
        (void)message;
        titles.append(title);
        multiples.append(multiple);
        // With the list used up the answer is 4, no to all, so a question the test did not expect
        // removes nothing.
        completion(answers.isEmpty() ? 4 : answers.takeFirst());
    }

    // Taken from the front, one for each question: 1 is yes, 2 yes to all, 3 no and 4 no to all.
    QList<int64_t> answers;
    QStringList titles;
    QList<bool> multiples;
};

QString resourceText()
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Resource"));
}

// Anna, Bert, Cleo and Dora; Build is assigned Anna and Cleo.
class ProjectResourceCreation : public ResourceInProject
{
protected:
    void SetUp() override
    {
        ResourceInProject::SetUp();
        for (const char* name : { "Bert", "Cleo", "Dora" })
            addResource(QLatin1String(name));
        // Clears the flag on every resource in the list, Anna included, who was there before the
        // loop above.
        for (const auto& each : project.resources())
            each->setIsNull(false);
        build = appendTask(project, QStringLiteral("Build"));
        assign(*build, *resource, { .start = at(0, 8), .finish = at(0, 17), .duration = 480, .work = 480 });
        // Index 2 is Cleo, which leaves Bert and Dora without assignments.
        assign(*build, *project.resourceAtIndex(2),
            { .start = at(0, 8), .finish = at(0, 17), .duration = 480, .work = 480 });
        rebuildProject(project);
        project.applyResourceFilter();
        // Must come last, so that the steps of this setup cannot be undone by a test.
        undo()->removeAllActions();
    }
    // The presenter is a local object of the test that sets it, so the shared pointer has to be
    // cleared before another test can use it.
    void TearDown() override { PLDeleteWarningPresenter::setShared(nullptr); }

    PLUndoManager* undo() { return document.undoManager(); }
    QVariantMap state() { return snapshotOfProjectWithoutEditScratch(project); }
    QStringList names() const
    {
        QStringList result;
        for (const auto& each : project.resources())
            result.append(each->name());
        return result;
    }
    // Numbers start at zero and have no gaps, so each insertion, removal and undo has to renumber
    // what follows.
    void expectNumbered() const
    {
        for (qsizetype index = 0; index < project.resources().size(); ++index)
            EXPECT_EQ(project.resources()[index]->resourceId(), index);
    }
    /// Undo then redo give back the states before and after.
    void expectUndoAndRedo(const QVariantMap& before)
    {
        const QVariantMap after = state();
        undo()->undo();
        EXPECT_SAME_STATE(before, state());
        expectNumbered();
        undo()->redo();
        EXPECT_SAME_STATE(after, state());
        expectNumbered();
    }

    std::shared_ptr<PLTask> build;
};

} // namespace

TEST_F(ProjectResourceCreation, NamesAreMadeValidAndUnique)
{
    struct Case
    {
        QStringList present;
        const char* given;
        QString answer;
    };
    // A taken name loses its number first: "Anna 3" becomes "Anna" if that is free. Otherwise
    // counting goes on from the number given, so "Anna 3" becomes "Anna 4" and not "Anna 1". Round
    // brackets turn into square ones, and an empty or blank name becomes the localized word for a
    // resource.
    const Case cases[] = {
        { { "Anna" }, "Anna", "Anna 1" },
        { { "Anna 3" }, "Anna 3", "Anna" },
        { { "Anna", "Anna 3" }, "Anna 3", "Anna 4" },
        { {}, "Cost (fixed)", "Cost [fixed]" },
        { {}, "", resourceText() },
        { { resourceText() }, "   ", resourceText() + QStringLiteral(" 1") },
    };
    for (const Case& c : cases) {
        project.removeAllResources();
        for (const QString& name : c.present)
            addResource(name);
        EXPECT_EQ(project.validResourceNameWithName(QLatin1String(c.given)), c.answer) << c.given;
    }
    addResource(QStringLiteral("Anna"));
    // Refused are a leading blank, a round bracket, and a name that differs from Anna only in
    // case.
    EXPECT_FALSE(project.isValidResourceName(QStringLiteral(" Anna")));
    EXPECT_FALSE(project.isValidResourceName(QStringLiteral("An(na")));
    EXPECT_FALSE(project.isValidResourceName(QStringLiteral("anna")));
    // A number freed by a removal or a rename is given again.
    project.removeAllResources();
    // Each name is added before the next is asked for, so every search sees the ones already
    // given.
    for (int i = 0; i < 4; ++i)
        addResource(project.validResourceNameWithName(QStringLiteral("Crew")));
    EXPECT_EQ(names(), QStringList({ "Crew", "Crew 1", "Crew 2", "Crew 3" }));
    project.resourceAtIndex(1)->setName(QStringLiteral("Boss"));
    EXPECT_EQ(project.validResourceNameWithName(QStringLiteral("Crew")), QStringLiteral("Crew 1"));
    // Index 2 is Crew 2, so Crew, Boss and Crew 3 remain. Crew 7 is free and kept as given, while
    // Crew 3 is taken and moves up to 4, although 1 and 2 are free.
    project.removeResourceFromList(project.resourceAtIndex(2).get());
    EXPECT_EQ(project.validResourceNameWithName(QStringLiteral("Crew 7")), QStringLiteral("Crew 7"));
    EXPECT_EQ(project.validResourceNameWithName(QStringLiteral("Crew 3")), QStringLiteral("Crew 4"));

    // Searches that start at different numbers of one base, with names added between them.
    project.removeAllResources();
    addResource(QStringLiteral("Worker"));
    // Takes the numbers 0 to 49, so the list holds Worker at index 0 and Worker n at index n + 1.
    for (int i = 0; i < 50; ++i)
        addResource(QStringLiteral("Worker %1").arg(i));
    addResource(QStringLiteral("Worker 60"));
    EXPECT_EQ(project.validResourceNameWithName(QStringLiteral("Worker 5")), QStringLiteral("Worker 50"));
    addResource(QStringLiteral("Worker 50"));
    // A search from 40 passes 41 to 50, which are now all taken.
    EXPECT_EQ(project.validResourceNameWithName(QStringLiteral("Worker 40")), QStringLiteral("Worker 51"));
    addResource(QStringLiteral("Worker 52"));
    // 52 is taken but 51 is not, so the gap is found. A search must not jump past the highest
    // number in use.
    EXPECT_EQ(project.validResourceNameWithName(QStringLiteral("Worker 7")), QStringLiteral("Worker 51"));
    EXPECT_EQ(project.validResourceNameWithName(QStringLiteral("Worker 58")), QStringLiteral("Worker 58"));
    addResource(QStringLiteral("Worker 51"));
    addResource(QStringLiteral("Worker 53"));
    // 51, 52 and 53 have closed the gap, so a search from 2 stops at 54, below the separate 60.
    EXPECT_EQ(project.validResourceNameWithName(QStringLiteral("Worker 2")), QStringLiteral("Worker 54"));
    EXPECT_EQ(project.validResourceNameWithName(QStringLiteral("Worker 60")), QStringLiteral("Worker 61"));
    // A removal frees its number for every search again.
    project.removeResourceFromList(project.resourceAtIndex(3).get());
    EXPECT_EQ(project.validResourceNameWithName(QStringLiteral("Worker 1")), QStringLiteral("Worker 2"));
}

TEST_F(ProjectResourceCreation, CreatingOneAppendsItAsOneUndoStep)
{
    const QVariantMap before = state();
    NotificationRecorder recorder(PLNumberOfResourcesDidChange, &document);
    // With four resources present the new one gets index 4, and row 4 as well because nothing is
    // sorted or hidden.
    const auto created = project.createResourceOfType(PLResourceType::Material);
    EXPECT_EQ(created->name(), resourceText());
    EXPECT_EQ(created->type(), PLResourceType::Material);
    EXPECT_FALSE(created->storedIsNull());
    EXPECT_EQ(project.resourceAtIndex(4), created);
    EXPECT_EQ(project.resourceAtRow(4), created);
    // Stops the test here if nothing was recorded, since the lines below read the first element.
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_EQ(recorder.notifications.first().userInfo.value(PLActionKey), QStringLiteral("add"));
    EXPECT_EQ(
        recorder.notifications.first().userInfo.value(PLResourceKey).value<std::shared_ptr<PLResource>>(), created);
    expectUndoAndRedo(before);
    // The redo has left the first new resource in place, so its name is taken and this one gets
    // the number 1.
    EXPECT_EQ(project.createResource()->name(), resourceText() + QStringLiteral(" 1"));
}

TEST_F(ProjectResourceCreation, CreatingSeveralPutsThemBeforeTheRowAndOneUndoRemovesThem)
{
    const QVariantMap before = state();
    // A count of zero is refused and leaves no undo step.
    EXPECT_FALSE(project.createResources(0, PLResourceType::Work, 2));
    EXPECT_FALSE(undo()->canUndo());
    // Row 2 belongs to Cleo. The three new ones take rows 2 to 4 and push Cleo to row 5.
    EXPECT_TRUE(project.createResources(3, PLResourceType::Work, 2));
    const QString r = resourceText();
    EXPECT_EQ(names(), QStringList({ "Anna", "Bert", r, r + " 1", r + " 2", "Cleo", "Dora" }));
    EXPECT_EQ(project.resourceAtRow(2)->name(), r);
    EXPECT_EQ(project.resourceAtRow(5)->name(), QStringLiteral("Cleo"));
    expectNumbered();
    expectUndoAndRedo(before);
    // Past the last row: at the end.
    EXPECT_TRUE(project.createResources(1, PLResourceType::Cost, 99));
    EXPECT_EQ(project.resources().last()->type(), PLResourceType::Cost);
}

TEST_F(ProjectResourceCreation, InsertingAResourceOfAnotherDocumentTakesItOver)
{
    PLDocument other;
    auto stranger = PLResource::resourceWithProject(other.project());
    // Differs from Anna only in case, which is enough to count as the same name and be numbered.
    stranger->setName(QStringLiteral("anna"));
    stranger->setIsNull(false);
    // Gives both resources the same GUID on purpose, so that the takeover has to hand out a new
    // one.
    stranger->setGuid(resource->guid());
    const QVariantMap before = state();
    project.insertResources({ stranger }, 1);
    EXPECT_EQ(stranger->project(), &project);
    EXPECT_EQ(stranger->name(), QStringLiteral("anna 1"));
    EXPECT_NE(stranger->guid(), resource->guid());
    // The lookup by UID must find the newcomer itself and not a resource that was here before.
    EXPECT_EQ(project.resourceWithUID(stranger->uid()), stranger);
    EXPECT_EQ(names(), QStringList({ "Anna", "anna 1", "Bert", "Cleo", "Dora" }));
    expectNumbered();
    expectUndoAndRedo(before);
}

TEST_F(ProjectResourceCreation, RemovingAsksForEachResourceWithAssignments)
{
    ScriptedDeleteWarnings warnings;
    PLDeleteWarningPresenter::setShared(&warnings);
    const QVariantMap before = state();
    // Anna and Cleo have assignments, Bert has none: yes to Anna, no to all at Cleo removes nothing.
    warnings.answers = { 1, 4 };
    // Bert is asked about by no question, so two answers cover three rows. The yes for Anna is not
    // acted on until all answers are in, which is why the later no can still keep her.
    project.removeResourcesAtRows(PLIndexSet { 0, 1, 2 });
    EXPECT_EQ(warnings.titles.size(), 2);
    EXPECT_TRUE(warnings.titles.first().contains(QStringLiteral("(1) \"Anna\"")));
    EXPECT_EQ(warnings.multiples, QList<bool>({ true, true }));
    EXPECT_SAME_STATE(before, state());
    EXPECT_FALSE(undo()->canUndo());
    // Keeping one keeps all, also at the first question.
    warnings.answers = { 3 };
    project.removeResourcesAtRows(PLIndexSet { 0, 1, 2 });
    EXPECT_SAME_STATE(before, state());

    // Yes to all at the first question removes all three as one step.
    warnings.titles.clear();
    warnings.answers = { 2 };
    NotificationRecorder recorder(PLNumberOfResourcesDidChange, &document);
    project.removeResourcesAtRows(PLIndexSet { 0, 1, 2 });
    EXPECT_EQ(warnings.titles.size(), 1);
    EXPECT_EQ(names(), QStringList({ "Dora" }));
    // The assignments go with their resources, both from the task and from the project's own list.
    EXPECT_TRUE(build->assignments().isEmpty());
    EXPECT_TRUE(project.assignments().isEmpty());
    // Three resources leave but they are announced once.
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_EQ(recorder.notifications.first().userInfo.value(PLActionKey), QStringLiteral("delete"));
    EXPECT_EQ(undo()->undoActionName(),
        PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionRemoveResources")));
    expectUndoAndRedo(before);
}

TEST_F(ProjectResourceCreation, WithoutAPresenterNothingWithAssignmentsIsRemoved)
{
    const QVariantMap before = state();
    // No presenter is set in this test, so there is nobody to confirm the loss of Anna's
    // assignments and she stays.
    project.removeResources({ resource });
    EXPECT_SAME_STATE(before, state());
    // A resource without assignments needs no question.
    project.removeResources({ project.resourceAtIndex(1) });
    EXPECT_EQ(names(), QStringList({ "Anna", "Cleo", "Dora" }));
    expectUndoAndRedo(before);
}

TEST_F(ProjectResourceCreation, RemovalFromSortedRowsPutsEveryResourceBackAtItsPlace)
{
    project.resourceAtIndex(3)->setName(QStringLiteral("Aaron"));
    // Sorting changes the rows but not the list, so Aaron is in row 0 and still at index 3.
    project.sortVisibleResources({ QStringLiteral("PLResourceName|asc") });
    const QVariantMap before = state();
    // Rows: Aaron(3), Anna(0), Bert(1), Cleo(2).
    project.removeResourcesWithoutAsking({ project.resourceAtRow(0), project.resourceAtRow(1) });
    EXPECT_EQ(names(), QStringList({ "Bert", "Cleo" }));
    expectUndoAndRedo(before);
}

TEST_F(ProjectResourceCreation, InsertingAProjectTakesOverEverythingAsOneUndoStep)
{
    PLDocument otherDocument;
    PLProject& other = *otherDocument.project();
    other.setStartDate(at(0, 8));
    const QString calendarName = project.calendars().first()->name();
    auto night = PLCalendar::createWithProject(&other, QStringLiteral("Night"));
    // Undo is switched off on both projects while their calendars are added, but only this project
    // needs it again for the insertion.
    other.setRegisterUndo(false);
    other.addCalendar(night);
    // Night and Night-1 are both taken here, so the incoming Night has to become Night-2.
    auto taken = PLCalendar::createWithProject(&project, QStringLiteral("Night-1"));
    project.setRegisterUndo(false);
    project.addCalendar(taken);
    project.addCalendar(PLCalendar::createWithProject(&project, QStringLiteral("Night")));
    project.setRegisterUndo(true);
    // Clashes with Anna by case again; on this path the number is joined with a hyphen, not with a
    // blank.
    auto otherAnna = appendResource(other, QStringLiteral("anna"), PLResourceType::Work);
    auto wall = appendTask(other, QStringLiteral("Wall"));
    auto roof = appendTask(other, QStringLiteral("Roof"));
    other.addAssignment(PLAssignment::assignmentWithProject(&other, wall.get(), otherAnna.get(), 1.0));
    rebuildProject(other);
    const int64_t otherUid = otherAnna->uid();
    (void)otherUid;
    undo()->removeAllActions();
    const QVariantMap before = state();
    const int64_t tasksBefore = project.numberOfTasks();

    // Row 99 lies past the end, so the tasks go behind Build, the last one.
    project.insertProject(other, 99);
    EXPECT_EQ(night->name(), QStringLiteral("Night-2"));
    EXPECT_EQ(otherAnna->name(), QStringLiteral("anna-1"));
    EXPECT_EQ(otherAnna->project(), &project);
    EXPECT_EQ(project.resourceWithUID(otherAnna->uid()), otherAnna);
    // One further task comes in between Build and Wall, so Wall is two places on, and the project
    // grows by three tasks although only Wall and Roof were appended.
    EXPECT_EQ(project.indexOfTask(wall.get()), uint64_t(project.indexOfTask(build.get()) + 2));
    EXPECT_EQ(project.numberOfTasks(), tasksBefore + 3);
    // The two assignments of Build plus the one of Wall.
    EXPECT_EQ(project.assignments().size(), 3);
    // Both switches must be on after the insertion, or later changes would go unrecorded and
    // unannounced.
    EXPECT_TRUE(project.registerUndo());
    EXPECT_TRUE(project.notify());
    // Every UID is this project's own.
    QSet<int64_t> taskUids;
    for (const auto& task : project.tasks())
        taskUids.insert(task->uid());
    EXPECT_EQ(taskUids.size(), project.numberOfTasks());
    QSet<int64_t> resourceUids;
    for (const auto& each : project.resources())
        resourceUids.insert(each->uid());
    EXPECT_EQ(resourceUids.size(), project.numberOfResources());
    expectUndoAndRedo(before);
    (void)calendarName;
    (void)roof;
}
