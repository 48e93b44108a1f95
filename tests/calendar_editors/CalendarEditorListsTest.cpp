/*
 * Checks the functions that fill the calendar editor's lists and guard its edits: the rows of the
 * calendar table, the name a new calendar gets, the reason a calendar can't be removed, and the
 * rows of the work week table. Each test builds its own PLProject, which already holds a standard
 * calendar, and adds to it through the helpers below. Expectations are therefore written relative
 * to what the project starts with. Row order is tested by adding items out of order.
 */
#include "calendar_editors/PLCalendarEditorLists.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLCalendarWorkWeek.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "platform/PLLocalizedString.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<PLResource> addResource(PLProject& project, const QString& name, PLResourceType type)
{
    auto resource = PLResource::resourceWithProject(&project);
    resource->setName(name);
    resource->setType(type);
    project.insertResourceAtIndex(resource, project.resources().size());
    return resource;
}

std::shared_ptr<PLCalendar> addBaseCalendar(PLProject& project, const QString& name)
{
    // The list is changed as a local copy, so the new calendar joins the project's calendars only
    // through setCalendars.
    auto calendar = PLCalendar::createWithProject(&project, name);
    QList<std::shared_ptr<PLCalendar>> list = project.calendars();
    list.append(calendar);
    project.setCalendars(list);
    return calendar;
}

QString manageText(const char* key)
{
    // Expected captions come from the same string table the rows use, so the checks hold in
    // whichever language the lookup returns.
    return PLLocalizedString(QStringLiteral("PLManageCalendars"), QString::fromLatin1(key));
}

} // namespace

TEST(CalendarEditorLists, BaseCalendarsThenWorkResourcesByName)
{
    PLProject project;
    // Zed goes in before Anna so that insertion order and name order differ. The material and cost
    // resources must leave no row.
    const auto zed = addResource(project, QStringLiteral("Zed"), PLResourceType::Work);
    addResource(project, QStringLiteral("Steel"), PLResourceType::Material);
    addResource(project, QStringLiteral("Fee"), PLResourceType::Cost);
    const auto anna = addResource(project, QStringLiteral("Anna"), PLResourceType::Work);

    const QList<PLCalendarTableEntry> rows = calendarTableEntries(project);
    const qsizetype bases = project.calendars().size();
    // The 4 are two group rows and two work resources. With one base calendar that makes five
    // rows: group, calendar, group, Anna, Zed. The assertion stops the test before the indexing
    // below could run past the end.
    ASSERT_EQ(rows.size(), bases + 4);
    EXPECT_TRUE(rows[0].isGroup);
    EXPECT_EQ(rows[0].caption, manageText("PLBaseCalendars"));
    for (qsizetype i = 0; i < bases; ++i) {
        EXPECT_EQ(rows[i + 1].calendar, project.calendars()[i]);
        EXPECT_EQ(rows[i + 1].caption, project.calendars()[i]->name());
        EXPECT_EQ(rows[i + 1].resource, nullptr);
    }
    EXPECT_TRUE(rows[bases + 1].isGroup);
    EXPECT_EQ(rows[bases + 1].caption, manageText("PLResourceCalendars"));
    EXPECT_EQ(rows[bases + 2].resource, anna.get());
    EXPECT_EQ(rows[bases + 2].calendar, anna->calendarObject());
    EXPECT_EQ(rows[bases + 3].resource, zed.get());
    EXPECT_EQ(rows[bases + 3].caption, QStringLiteral("Zed"));
}

TEST(CalendarEditorLists, NamesAreMadeUniqueFromTheTypedText)
{
    PLProject project;
    addBaseCalendar(project, QStringLiteral("Office"));
    addBaseCalendar(project, QStringLiteral("Office 2"));
    struct Case
    {
        const char* typed;
        const char* expected;
    };
    // Both "Office" and "Office 2" are taken, so "Office" moves on to 3. "OFFICE" collides
    // regardless of case but keeps its typed spelling. "Office 2" gets a suffix after the whole
    // typed text instead of having its own number raised, which gives "Office 2 2".
    const Case cases[] = {
        { "Lab", "Lab" },
        { "Office", "Office 3" },
        { "OFFICE", "OFFICE 3" },
        { "Office 2", "Office 2 2" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(uniqueCalendarName(project, QString::fromUtf8(c.typed)), QString::fromUtf8(c.expected)) << c.typed;
    // The standard calendar answers to its shown name.
    const QString standard = project.calendars().first()->name();
    EXPECT_EQ(uniqueCalendarName(project, standard), standard + QStringLiteral(" 2"));
}

TEST(CalendarEditorLists, RemovalRefusalsInTheirOrder)
{
    PLProject project;
    const auto office = addBaseCalendar(project, QStringLiteral("Office"));
    const auto worker = addResource(project, QStringLiteral("Ada"), PLResourceType::Work);
    const PLCalendar* projectCalendar = project.projectCalendar().get();

    // No calendar at all is refused with the same key as a resource's own calendar.
    EXPECT_EQ(
        calendarRemovalRefusal(project, nullptr, projectCalendar), QStringLiteral("PLResourceCalendarDeleteError"));
    EXPECT_EQ(calendarRemovalRefusal(project, worker->calendar(), projectCalendar),
        QStringLiteral("PLResourceCalendarDeleteError"));
    // The project still has two base calendars here, so this refusal can't come from the rule
    // about the last one.
    EXPECT_EQ(calendarRemovalRefusal(project, projectCalendar, projectCalendar),
        QStringLiteral("PLProjectCalendarDeleteError"));
    EXPECT_TRUE(calendarRemovalRefusal(project, office.get(), projectCalendar).isEmpty());
    // The sheet's choice counts, not the project's.
    EXPECT_EQ(
        calendarRemovalRefusal(project, office.get(), office.get()), QStringLiteral("PLProjectCalendarDeleteError"));
    EXPECT_TRUE(calendarRemovalRefusal(project, projectCalendar, office.get()).isEmpty());

    // This step comes last because it drops the standard calendar that the checks above rely on.
    // Passing null as the chosen calendar keeps the project calendar rule from matching, which
    // leaves only the rule that the last base calendar must stay.
    project.setCalendars({ office });
    EXPECT_EQ(calendarRemovalRefusal(project, office.get(), nullptr), QStringLiteral("PLBaseCalendarDeleteError"));
}

TEST(CalendarEditorLists, WorkWeekRowsStartWithTheDefaultWorkWeek)
{
    PLProject project;
    PLCalendar& calendar = *project.projectCalendar();
    const PLDateTime june = dateTimeFromYearMonthDay(2026, 6, 1);
    // The weeks are placed in the order 2, 0, 1, yet the rows must come out by date. Each runs
    // from Monday to Friday: for i = 1, from 8 June to 12 June.
    for (int i : { 2, 0, 1 }) {
        auto week = PLCalendarWorkWeek::createWithCalendar(&calendar, calendar.weekDays(), june + i * PLMinutesPerWeek,
            june + i * PLMinutesPerWeek + 4 * PLMinutesPerDay);
        week->setName(QStringLiteral("W%1").arg(i));
        placeWorkWeek(calendar, week);
    }
    const QList<PLWorkWeekTableEntry> rows = workWeekTableEntries(calendar);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].caption, manageText("PLDefaultWorkWeekName"));
    ASSERT_TRUE(rows[0].workWeek);
    EXPECT_TRUE(rows[0].workWeek->isDefaultWorkWeek());
    EXPECT_EQ(rows[1].caption, QStringLiteral("W0"));
    EXPECT_EQ(rows[2].caption, QStringLiteral("W1"));
    EXPECT_EQ(rows[3].caption, QStringLiteral("W2"));

    const auto derived = PLCalendar::createWithBaseCalendar(project.projectCalendar(), QStringLiteral("Ada"));
    EXPECT_EQ(workWeekTableEntries(*derived).size(), 1) << "a derived calendar lists only its own work weeks";
    EXPECT_TRUE(exceptionTableEntries(*derived).isEmpty());
}
