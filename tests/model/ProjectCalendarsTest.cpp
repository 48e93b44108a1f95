/*
 * Checks the calendars a project keeps: how names are made unique, how calendars are found and
 * numbered, how adding and removing is undone, and what a change of the project calendar does to
 * tasks. SetUp puts Custom behind the three standard calendars, at index 3, and adds a resource
 * with a calendar of its own. Several tests pick calendars by index or compare positions, so they
 * depend on that order. The last test hands over a whole edited list at once and follows the
 * result through undo and redo.
 */
#include "ModelSnapshot.h"
#include "ProjectTestSupport.h"
#include "foundation/PLCalendar.h"
#include "model/entries/PLModelNotifications.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

namespace {

// Five days after kMonday and 600 minutes, or ten hours, further on; the standard calendar is off
// then and 24 Hours works.
constexpr PLDateTime kSaturday = kMonday + 5 * PLMinutesPerDay + 600;

class ProjectCalendars : public ::testing::Test
{
protected:
    void SetUp() override
    {
        custom = PLCalendar::createWithProject(&project, QStringLiteral("Custom"));
        // Recording is off only around the next call, so that adding Custom leaves no undo step;
        // whatever the other steps record is dropped at the end of SetUp.
        project.setRegisterUndo(false);
        project.addCalendar(custom);
        project.setRegisterUndo(true);
        resource = appendResource(project, QStringLiteral("R"), PLResourceType::Work);
        rebuildProject(project);
        undo()->removeAllActions();
    }

    PLUndoManager* undo() { return document.undoManager(); }
    QVariantMap state() { return snapshotOfProject(project); }
    QStringList names() const
    {
        QStringList list;
        for (const auto& calendar : project.calendars())
            list.append(calendar->name());
        return list;
    }
    static QString undoName(const char* key)
    {
        return PLLocalizedString(QStringLiteral("PLUndoActionStrings"), QLatin1String(key));
    }

    PLDocument document;
    PLProject& project = *document.project();
    std::shared_ptr<PLCalendar> custom;
    std::shared_ptr<PLResource> resource;
};

// When the comparison fails, both arguments are evaluated a second time for the message, so a
// state() passed here takes a new snapshot then.
#define EXPECT_SAME_STATE(expected, actual)                                                                            \
    EXPECT_TRUE((expected) == (actual)) << describeSnapshotDifference(expected, actual).toStdString()

} // namespace

TEST_F(ProjectCalendars, ValidNamesTakeTheNextFreeNumber)
{
    const QString calendarText = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Calendar"));
    struct Case
    {
        QStringList existing;
        QString wanted;
        QString expected;
    };
    // The bare name is taken if it is free, so Late 2 becomes Late when only Late 2 exists. With
    // Late and Late 2 both there it becomes Late 3, although Late 1 is free. Blanks around the
    // name are dropped and case is ignored in the comparison. A 0 is not taken as a counter: Late
    // 0 is kept whole and gets a 1 behind it. An empty, blank or null name falls back to the
    // localized word for a calendar, numbered in the same way.
    const Case cases[] = {
        { { "Late", "Late 2" }, "Late 2", "Late 3" },
        { { "Late 2" }, "Late 2", "Late" },
        { {}, "  Late  ", "Late" },
        { { "late" }, "Late", "Late 1" },
        { { "Late 0" }, "Late 0", "Late 0 1" },
        { {}, "", calendarText },
        { { calendarText }, " ", calendarText + " 1" },
        { { calendarText, calendarText + " 1" }, QString(), calendarText + " 2" },
    };
    for (const Case& c : cases) {
        PLProject fresh;
        for (const QString& name : c.existing)
            fresh.addCalendar(PLCalendar::createWithProject(&fresh, name));
        EXPECT_EQ(fresh.getValidCalendarName(c.wanted), c.expected) << c.wanted.toStdString();
    }
}

TEST_F(ProjectCalendars, LookUpsByIndexNameUidAndContent)
{
    EXPECT_EQ(project.calendarAtIndex(3), custom);
    EXPECT_EQ(project.calendarAtIndex(4), nullptr);
    EXPECT_EQ(project.calendarAtIndex(-1), nullptr);
    EXPECT_EQ(project.calendarWithName(QStringLiteral("CUSTOM")), custom);
    // The second argument leaves a calendar out of the search, so its own name does not count as
    // taken.
    EXPECT_EQ(project.calendarWithName(QStringLiteral("custom"), custom.get()), nullptr);
    EXPECT_EQ(project.indexOfCalendarWithName(QStringLiteral("custom")), 3u);
    EXPECT_EQ(project.indexOfCalendarWithName(QStringLiteral("none")), PLNotFound);
    EXPECT_EQ(project.calendarWithUID(custom->UID()), custom);
    // A calendar with the standard working time is found as the standard calendar, whatever its name.
    const auto same = PLCalendar::createWithProject(nullptr, QStringLiteral("Other"));
    EXPECT_EQ(project.calendarWithCalendar(*same), project.calendarAtIndex(0));
    EXPECT_TRUE(PLProject::arrayContainsCalendar(project.calendars(), *custom->copy()));
}

TEST_F(ProjectCalendars, ResourceCalendarsAreNumberedAfterTheProjectCalendars)
{
    // The resource with ID 1 in a project with the three standard calendars.
    project.setRegisterUndo(false);
    project.removeCalendar(custom);
    ASSERT_EQ(resource->resourceId(), 0);
    // Calendars 0 to 2 are the project's, so resource 0 gets 3 + 0 = 3, and the second resource,
    // with ID 1, gets 4 below.
    EXPECT_EQ(project.indexOfResourceCalendar(*resource), 3u);
    // Its calendar does not share the number (and so the exchange UID) of the night-shift calendar.
    resource->setResourceId(0);
    EXPECT_EQ(resource->calendarObject()->calendarId(), 3u);
    EXPECT_EQ(project.calendarAtIndex(2)->calendarId(), 2u);
    const auto second = appendResource(project, QStringLiteral("S"), PLResourceType::Work);
    second->setResourceId(1);
    EXPECT_EQ(second->calendarObject()->calendarId(), 4u);
}

TEST_F(ProjectCalendars, AddAndRemoveUndoAndRedoRestoreTheList)
{
    NotificationRecorder recorder(NumberOfCalendarsDidChange, &document);
    const QVariantMap before = state();
    const QByteArray archivedBefore = project.exportPLPFileAsTemplate(false);
    const QStringList namesBefore = names();
    // Taken from the middle of the list: an undo that only appended it would put it at index 3,
    // behind Custom. The shared pointer keeps it alive while it is out of the list.
    const auto nightShift = project.calendarAtIndex(2);

    project.removeCalendar(nightShift);
    EXPECT_EQ(undo()->undoActionName(), undoName("PLUndoActionProjectRemoveCalendar"));
    const QVariantMap removed = state();
    EXPECT_EQ(project.calendars().size(), 3);
    undo()->undo();
    // Back at its place: the position is the calendar's number.
    EXPECT_EQ(project.calendarAtIndex(2), nightShift);
    EXPECT_EQ(names(), namesBefore);
    EXPECT_SAME_STATE(before, state());
    EXPECT_EQ(project.exportPLPFileAsTemplate(false), archivedBefore);
    undo()->redo();
    EXPECT_SAME_STATE(removed, state());
    undo()->undo();

    const auto added = PLCalendar::createWithProject(&project, QStringLiteral("Added"));
    project.addCalendar(added);
    EXPECT_EQ(undo()->undoActionName(), undoName("PLUndoActionProjectAddCalendar"));
    const QVariantMap withAdded = state();
    undo()->undo();
    EXPECT_SAME_STATE(before, state());
    undo()->redo();
    EXPECT_SAME_STATE(withAdded, state());
    EXPECT_EQ(project.calendars().last(), added);
    // Removal, undo, redo and undo make four; adding, undo and redo make three more.
    EXPECT_EQ(recorder.count(), 7);

    // Silent: no undo, no notification.
    undo()->removeAllActions();
    recorder.clear();
    project.setRegisterUndo(false);
    project.setNotify(false);
    project.removeCalendar(added);
    EXPECT_FALSE(undo()->canUndo());
    EXPECT_EQ(recorder.count(), 0);
}

TEST_F(ProjectCalendars, RemovedProjectCalendarIsReplacedByInvalidation)
{
    const auto standard = project.projectCalendar();
    project.removeCalendar(standard);
    // Removing the calendar does not choose a new one; this call does, by index in the shortened
    // list, where 1 is now the night shift.
    project.invalidateProjectCalendar(1);
    EXPECT_EQ(project.projectCalendar(), project.calendarAtIndex(1));
    // Nothing happens while the project calendar is in the list.
    project.invalidateProjectCalendar(0);
    EXPECT_EQ(project.projectCalendar(), project.calendarAtIndex(1));
    project.removeCalendar(project.projectCalendar());
    // The index is outside the list, which has two calendars left, so the first one is taken.
    project.invalidateProjectCalendar(99);
    EXPECT_EQ(project.projectCalendar(), project.calendarAtIndex(0));
}

TEST_F(ProjectCalendars, SettingTheProjectCalendarMovesTheTasksUnlessAFileIsLoading)
{
    project.setStartDate(at(0, 8));
    const auto task = appendTask(project, QStringLiteral("T"));
    task->setTaskMode(PLTaskMode::Automatic);
    task->setStart(at(0, 8));
    rebuildProject(project);
    // Eight hours of work end at 17:00 because the standard day has a break; on 24 Hours the same
    // work runs through and ends at 16:00, as checked below.
    ASSERT_EQ(task->finish(), at(0, 17));
    const auto allDay = project.calendarAtIndex(1);

    project.setInFileLoad(true);
    // Set by hand so that a calculation would be seen, as it clears the flag. While a file loads,
    // the calendar and the default times change but the tasks stay as they are.
    project.setNeedsRecalc(true);
    project.setProjectCalendar(allDay);
    EXPECT_EQ(project.projectCalendar(), allDay);
    EXPECT_EQ(project.defaultTaskStartTime(), allDay->defaultTaskStartTime());
    EXPECT_EQ(project.defaultTaskFinishTime(), allDay->defaultTaskFinishTime());
    EXPECT_TRUE(project.needsRecalc());
    EXPECT_EQ(task->finish(), at(0, 17));

    project.setInFileLoad(false);
    project.setProjectCalendarIndex(0);
    project.setProjectCalendarIndex(1);
    EXPECT_FALSE(project.needsRecalc());
    EXPECT_EQ(task->finish(), at(0, 16));
    // An index outside the list changes nothing.
    project.setProjectCalendarIndex(7);
    EXPECT_EQ(project.projectCalendar(), allDay);
}

TEST_F(ProjectCalendars, CalendarSetExchangeUndoesToTheOldObjectsAndContent)
{
    NotificationRecorder recorder(CalendarsDidChange, &document);
    const auto standard = project.calendarAtIndex(0);
    const auto allDay = project.calendarAtIndex(1);
    const QVariantMap before = state();
    ASSERT_FALSE(standard->isWorkday(kSaturday));
    ASSERT_FALSE(resource->calendarObject()->isWorkday(kSaturday));

    // The editor's list: Standard with the working time of 24 Hours, 24 Hours, a new project calendar and
    // the resource's calendar moved onto 24 Hours; the night shift and Custom are gone.
    auto editedStandard = allDay->copy();
    // The UID ties the edited copy to the calendar it stands for; the content is written into the
    // existing object, so pointers to Standard stay valid.
    editedStandard->setUID(standard->UID());
    editedStandard->setNameWithoutCheck(standard->identifier());
    ASSERT_TRUE(editedStandard->isWorkday(kSaturday));
    auto added = PLCalendar::createWithProject(&project, QStringLiteral("New"));
    // This mark makes the new calendar the project calendar once the list is taken over.
    added->setWasProjectCal(true);
    auto editedResourceCalendar = resource->calendarObject()->copy();
    editedResourceCalendar->setBaseCalendar(allDay);
    ASSERT_TRUE(editedResourceCalendar->isWorkday(kSaturday));
    // Four calendars go in and three end up in the project's list; the resource's one goes to the
    // resource.
    project.updateCalendarsWithCalandarsInArray({ editedStandard, allDay->copy(), added, editedResourceCalendar });

    EXPECT_EQ(undo()->undoActionName(), undoName("PLUndoActionProjectCalendars"));
    ASSERT_EQ(project.calendars().size(), 3);
    EXPECT_EQ(project.calendarAtIndex(0), standard);
    EXPECT_EQ(project.calendarAtIndex(1), allDay);
    EXPECT_EQ(project.calendarAtIndex(2), added);
    EXPECT_EQ(project.projectCalendar(), added);
    EXPECT_TRUE(standard->isWorkday(kSaturday));
    EXPECT_TRUE(resource->calendarObject()->isWorkday(kSaturday));
    EXPECT_EQ(recorder.count(), 1);
    const QVariantMap after = state();

    undo()->undo();
    // Calendars still there are the same objects with their old content; removed ones come back.
    EXPECT_EQ(project.calendarAtIndex(0), standard);
    EXPECT_EQ(project.calendarAtIndex(1), allDay);
    EXPECT_FALSE(standard->isWorkday(kSaturday));
    EXPECT_FALSE(resource->calendarObject()->isWorkday(kSaturday));
    EXPECT_EQ(project.projectCalendar(), standard);
    EXPECT_EQ(project.calendarWithUID(added->UID()), nullptr);
    // Compared by UID, since after undo a removed calendar need not be the same object.
    EXPECT_EQ(project.calendarAtIndex(3)->UID(), custom->UID());
    EXPECT_SAME_STATE(before, state());

    undo()->redo();
    EXPECT_SAME_STATE(after, state());
    EXPECT_TRUE(standard->isWorkday(kSaturday));
    EXPECT_EQ(project.projectCalendar()->UID(), added->UID());
    EXPECT_EQ(recorder.count(), 3);
}
