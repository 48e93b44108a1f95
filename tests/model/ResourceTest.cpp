/*
 * Covers the resource itself: creation from project defaults, its calendar, copying, reading from
 * an archive, the ordered list of assignments, baselines and the drag image. A resource made
 * through resourceWithProject gets its own calendar, cost rate tables, baselines and distribution,
 * several of which point back to it, so the tests check those links after creating, copying and
 * reading. The list of assignments is kept in order of start when assignments are added, while an
 * edited start takes effect at the next sort. Plain tests use a resource without a project; the
 * others share the fixture's project and its resource.
 */
#include "ResourceTestSupport.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "model/entries/PLBaseline.h"
#include "model/resources/PLResourceAvailabilityItem.h"
#include "model/timephased/PLTimephasedData.h"
#include "styles/PLColor.h"
#include "support/TestArchiveRecord.h"

#include <QColor>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <limits>

TEST_F(ResourceInProject, NewResourceTakesTheDefaultsAndTheProjectsRates)
{
    // The project's rates and formats must be set before the resource is created, because they are
    // taken over at creation.
    project.setDefaultStandardRate(0.5);
    project.setDefaultOvertimeRate(0.75);
    project.setStandardRateFormat(3);
    project.setOvertimeRateFormat(4);
    // Read before the creation: despite its name, this value is the uid that the next resource
    // receives.
    const uint64_t nextUid = project.lastResourceUID();
    const auto fresh = PLResource::resourceWithProject(&project);

    EXPECT_EQ(fresh->uid(), int64_t(nextUid));
    EXPECT_FALSE(fresh->guid().isEmpty());
    EXPECT_NE(fresh->guid(), resource->guid());
    EXPECT_EQ(fresh->type(), PLResourceType::Work);
    EXPECT_EQ(fresh->maxUnits(), 1.0);
    EXPECT_EQ(fresh->accrueAt(), PLCostAccrual::Prorated);
    EXPECT_EQ(fresh->durationFormat(), PLDurationFormat::Days);
    EXPECT_EQ(fresh->start(), PLNoDate);
    EXPECT_EQ(fresh->finish(), PLNoDate);
    EXPECT_TRUE(fresh->tags().isEmpty());
    // The two queries differ on purpose of the check: the stored flag is set on a new resource
    // while isNull() answers false, so one cannot stand in for the other.
    EXPECT_TRUE(fresh->storedIsNull());
    EXPECT_FALSE(fresh->isNull());
    EXPECT_TRUE(fresh->registerUndo());
    EXPECT_TRUE(fresh->notify());
    EXPECT_EQ(fresh->standardRate(), 0.5);
    EXPECT_EQ(fresh->overtimeRate(), 0.75);
    // The project keeps formats as numbers, the resource as an enum: 3 becomes PerDay and 4
    // becomes PerWeek.
    EXPECT_EQ(fresh->standardRateFormat(), PLRateFormat::PerDay);
    EXPECT_EQ(fresh->overtimeRateFormat(), PLRateFormat::PerWeek);

    // Five tables of one row; table A's row carries the resource's rates, the others are new rows.
    for (int64_t index = 0; index < PLResource::NumberOfCostRateTables; ++index) {
        SCOPED_TRACE(index);
        const PLCostRateTable* table = fresh->costRateTableAtIndex(index);
        ASSERT_TRUE(table);
        ASSERT_EQ(table->size(), 1);
        const auto& row = table->front();
        // The single row has no start and ends in the distant future, so a rate is found for any
        // date before the table is edited.
        EXPECT_EQ(row->startDate(), PLNoDate);
        EXPECT_EQ(row->endDate(), PLDistantFutureDateTime);
        EXPECT_EQ(row->standardRate(), index == 0 ? 0.5 : 0.0);
        EXPECT_EQ(row->overtimeRate(), index == 0 ? 0.75 : 0.0);
        EXPECT_EQ(row->standardRateFormat(), index == 0 ? PLRateFormat::PerDay : PLRateFormat::PerHour);
        EXPECT_EQ(row->overtimeRateFormat(), index == 0 ? PLRateFormat::PerWeek : PLRateFormat::PerHour);
    }
    // Index 5 is one past the last table and yields null, so callers must check the pointer before
    // using it.
    EXPECT_FALSE(fresh->costRateTableAtIndex(5));

    // The baselines exist from the start, numbered 0 to 10, and each ID equals its index. Whether
    // one has been saved is a separate matter, told by its saved date.
    ASSERT_EQ(fresh->baselines().size(), 11);
    for (int64_t index = 0; index < 11; ++index)
        EXPECT_EQ(fresh->baselineAtIndex(index)->ID(), uint64_t(index));
    EXPECT_EQ(fresh->timephasedData()->parent(), fresh.get());
}

TEST_F(ResourceInProject, ResourceCalendarDerivesFromTheProjectCalendar)
{
    PLCalendar* calendar = resource->calendar();
    ASSERT_TRUE(calendar);
    EXPECT_EQ(resource->calcCalendar(), calendar);
    EXPECT_FALSE(calendar->isBaseCalendar());
    EXPECT_EQ(resource->baseCalendar(), project.projectCalendar());
    // The identifier is built from the uid, which keeps the calendars of different resources
    // apart.
    EXPECT_EQ(calendar->identifier(), QStringLiteral("Resource-Calendar%1").arg(resource->uid()));
    EXPECT_EQ(calendar->resource(), resource.get());
    EXPECT_EQ(calendar->resUID(), resource->uid());
    EXPECT_EQ(resource->baseCalendarIndex(), int64_t(project.projectCalendarIndex()));

    // The base's working time reaches the resource calendar.
    EXPECT_TRUE(calendar->isWorkday(at(0, 0)));
    EXPECT_FALSE(calendar->isWorkday(at(5, 0)));
    auto holiday = std::make_shared<PLCalendarException>();
    // Start and finish on the same day with one occurrence make a single day off, Tuesday.
    holiday->setStart(at(1, 0));
    holiday->setFinish(at(1, 0));
    holiday->deriveRecurrenceFromStart();
    holiday->setExceptionType(1);
    holiday->setOccurrences(1);
    project.projectCalendar()->addException(holiday);
    // Derived calendars learn of a change in their base through this call, so it has to come after
    // the exception is added and before the resource calendar is asked.
    project.projectCalendar()->updateChildCalendars();
    EXPECT_FALSE(calendar->isWorkday(at(1, 0)));

    // Another base by index; the same index changes nothing.
    resource->setBaseCalendarIndex(1);
    EXPECT_EQ(resource->baseCalendar(), project.calendarAtIndex(1));
    EXPECT_TRUE(calendar->isWorkday(at(5, 0)));
    resource->setBaseCalendarIndex(1);
    EXPECT_EQ(resource->baseCalendarIndex(), 1);
    // An index outside the project's list is ignored, and the base chosen last stays in place.
    resource->setBaseCalendarIndex(99);
    EXPECT_EQ(resource->baseCalendarIndex(), 1);

    // The calendar holds its own copy of the resource's uid, so setUid has to pass the new value
    // on.
    resource->setUid(42);
    EXPECT_EQ(calendar->resUID(), 42);

    // The calendar ID follows the resource's ID behind the project's calendars.
    resource->setResourceId(4);
    // Counting on from the number of project calendars keeps the two ranges apart. With three
    // project calendars, for example, resource ID 4 would give calendar ID 7.
    EXPECT_EQ(calendar->calendarId(), uint64_t(project.calendars().size() + 4));

    // The importers hand in a calendar of their own.
    auto imported = PLCalendar::createWithBaseCalendar(project.calendarAtIndex(2), QStringLiteral("Night"));
    // The calendar handed in is used as it is, not copied, and is given the owner and uid that a
    // calendar made by the resource would have.
    const auto importedResource = PLResource::resourceWithProject(&project, imported);
    EXPECT_EQ(importedResource->calendarObject(), imported);
    EXPECT_EQ(imported->resource(), importedResource.get());
    EXPECT_EQ(imported->resUID(), importedResource->uid());
}

TEST_F(ResourceInProject, ProjectListsTheCalendarsOfItsResources)
{
    const auto other = addResource(QStringLiteral("Berg"));
    const QList<std::shared_ptr<PLCalendar>> calendars = project.resourceCalendars();
    // The list holds the very calendar objects of the resources, in the order of the resources.
    ASSERT_EQ(calendars.size(), 2);
    EXPECT_EQ(calendars[0], resource->calendarObject());
    EXPECT_EQ(calendars[1], other->calendarObject());
}

TEST(Resource, InitialsComeFromTheFirstTwoPiecesOfTheName)
{
    struct Case
    {
        const char* name;
        const char* initials;
    };
    // The name is cut at each single space, and an empty piece counts as one of the two. " Lee
    // Park" gives an empty piece and "Lee", hence "L"; "Anna  Berg" gives "Anna" and an empty
    // piece, hence "A". The third word of "Anna Maria Berg" is not used.
    for (const Case& c : { Case { "Anna Maria Berg", "AM" }, Case { "Crane", "C" }, Case { " Lee Park", "L" },
             Case { "Anna  Berg", "A" } }) {
        SCOPED_TRACE(c.name);
        PLResource resource;
        resource.setInitials(QStringLiteral("XY"));
        resource.setName(QString::fromUtf8(c.name));
        EXPECT_EQ(resource.initials(), QString::fromUtf8(c.initials));
    }
    PLResource resource;
    resource.setInitials(QStringLiteral("XY"));
    // An empty name leaves the initials alone, whereas a real name replaces even initials that
    // were set by hand.
    resource.setName(QString());
    EXPECT_EQ(resource.initials(), QStringLiteral("XY"));
    EXPECT_EQ(resource.caption(), QStringLiteral(""));
    resource.setName(QStringLiteral("Anna"));
    EXPECT_EQ(resource.initials(), QStringLiteral("A"));
    resource.setResourceId(2);
    // The resource ID counts from 0 and is shown counting from 1, so ID 2 reads as #3.
    EXPECT_EQ(resource.stringValue(), QStringLiteral("Anna #3"));
}

// Damaged totals are repaired on reading, in the present layout and in the earliest one (single-precision
// amounts): work is never negative, a cost may be a credit but no NaN, an overtime cost is never negative.
TEST(Resource, ArchivedTotalsAreRepairedInBothLayouts)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const int64_t version : { int64_t(33), int64_t(30) }) {
        SCOPED_TRACE(version);
        // Layouts up to 32 hold amounts in single precision, later ones in double. The key is the
        // same in both, so the reader has to go by the version number.
        const bool earliest = version <= 32;
        const auto record = testRecord(QStringLiteral("PLResource"), [&](PLArchiveWriter& coder) {
            const auto amount = [&](double value, const char* key) {
                if (earliest)
                    coder.encodeFloat(float(value), QString::fromLatin1(key));
                else
                    coder.encodeDouble(value, QString::fromLatin1(key));
            };
            coder.encodeInteger(version, QStringLiteral("PLResourceSaveVersion"));
            // Each kind of damage meets each kind of rule: a negative and a NaN for work, a
            // negative and a NaN for cost, and a negative overtime cost. The sound amounts, such
            // as 7.5 and 12.5, are exact in single precision, so they can be compared without a
            // tolerance.
            amount(-60, "PLResourceWork");
            amount(nan, "PLResourceActualWork");
            amount(30, "PLResourceOvertimeWork");
            amount(15, "PLResourceActualOvertimeWork");
            amount(-20, "PLResourceCost");
            amount(nan, "PLResourceActualCost");
            amount(-5, "PLResourceOvertimeCost");
            amount(7.5, "PLResourceActualOvertimeCost");
            amount(12.5, "PLResourceBaseCost");
        });
        const auto resource = archiveRoundTrip<PLResource>(codingVariant(record));
        ASSERT_NE(resource, nullptr);
        EXPECT_EQ(resource->work(), 0);
        EXPECT_EQ(resource->actualWork(), 0);
        EXPECT_EQ(resource->overtimeWork(), 30);
        EXPECT_EQ(resource->actualOvertimeWork(), 15);
        EXPECT_EQ(resource->cost(), -20);
        EXPECT_EQ(resource->actualCost(), 0);
        EXPECT_EQ(resource->overtimeCost(), 0);
        EXPECT_EQ(resource->actualOvertimeCost(), 7.5);
        // Only the earliest layout keeps the first baseline's cost under a key of the resource.
        EXPECT_EQ(resource->baseCost(), earliest ? 12.5 : 0);
        // The record writes no baselines, yet the last of them exists after reading and points to
        // the new resource.
        EXPECT_EQ(resource->baselineAtIndex(10)->entry(), resource.get());
    }
}

TEST(Resource, TypeAndFormatQueries)
{
    PLResource resource;
    struct Case
    {
        PLResourceType type;
        const char* entryType;
        bool adjustsWork;
    };
    // Work is adjusted and rounded for the Work type alone; quantities of a material and amounts
    // of a cost resource are left as entered.
    for (const Case& c : { Case { PLResourceType::Material, "PLResourceTypeMaterial", false },
             Case { PLResourceType::Work, "PLResourceTypeWork", true },
             Case { PLResourceType::Cost, "PLResourceTypeCost", false } }) {
        resource.setType(c.type);
        EXPECT_EQ(resource.entryTypeString(), QLatin1String(c.entryType));
        EXPECT_EQ(resource.shouldAdjustWork(), c.adjustsWork);
        EXPECT_EQ(resource.shouldRoundWork(), c.adjustsWork);
        EXPECT_FALSE(resource.localizedResourceTypeString().isEmpty());
    }
    EXPECT_EQ(resource.entryType(), PLEntryType::Resource);
    EXPECT_EQ(resource.taskMode(), PLTaskMode::Automatic);
    EXPECT_EQ(PLResource::entryStyles(),
        QStringList({ QStringLiteral("PLResourceTypeWork"), QStringLiteral("PLResourceTypeMaterial"),
            QStringLiteral("PLResourceTypeCost") }));

    // The setter does not store each format as given: 21 is replaced by 7 and 53 by 39, while 5
    // passes unchanged. The dereference relies on the number being a known format.
    for (const auto& [given, stored] : { std::pair { 21, 7 }, std::pair { 53, 39 }, std::pair { 5, 5 } }) {
        resource.setDurationFormat(*durationFormatFromStored(given));
        EXPECT_EQ(storedValue(resource.durationFormat()), stored);
    }
}

TEST_F(ResourceInProject, CopyKeepsIdentityAndValuesWithItsOwnCalendarDistributionAndTables)
{
    // The values differ from the defaults of a new resource, so a field that copy() missed would
    // show. The duration format and the custom column are set for the opposite reason: the copy is
    // expected not to take them over.
    resource->setResourceId(3);
    resource->setInitials(QStringLiteral("AN"));
    resource->setType(PLResourceType::Material);
    resource->setMaterialLabel(QStringLiteral("t"));
    resource->setStandardRate(2.5);
    resource->setWork(960);
    resource->setCost(120);
    resource->setDurationFormat(PLDurationFormat::Hours);
    resource->setNotes(QStringLiteral("note"));
    resource->setTags({ PLColor::colorWithColor(QColor(255, 149, 0)) });
    resource->setCustomColumnValue(7, QStringLiteral("PLResourceCustomColumnNumber1"));
    resource->setBaseCalendarIndex(1);
    resource->costRateTableB().front()->setStandardRate(9);
    auto available = std::make_shared<PLResourceAvailabilityItem>();
    resource->addAvailabilityItems({ available });
    // Dates, work and cost have to be in place before saveBaseline, which records the values
    // current at that moment.
    resource->setStart(at(0, 8));
    resource->setFinish(at(1, 17));
    resource->saveBaseline(2);

    const auto copy = resource->copy();
    // Unlike a new resource, which receives a guid and uid of its own, the copy stands for the
    // same resource. The two cannot be told apart by these values.
    EXPECT_EQ(copy->guid(), resource->guid());
    EXPECT_EQ(copy->uid(), resource->uid());
    EXPECT_EQ(copy->resourceId(), 3);
    EXPECT_EQ(copy->name(), QStringLiteral("Anna"));
    EXPECT_EQ(copy->initials(), QStringLiteral("AN"));
    EXPECT_EQ(copy->type(), PLResourceType::Material);
    EXPECT_EQ(copy->materialLabel(), QStringLiteral("t"));
    EXPECT_EQ(copy->standardRate(), 2.5);
    EXPECT_EQ(copy->work(), 960);
    EXPECT_EQ(copy->cost(), 120);
    EXPECT_EQ(copy->notes(), QStringLiteral("note"));
    EXPECT_EQ(copy->tags(), resource->tags());
    // Hours is not carried over; the copy has the default, Days.
    EXPECT_EQ(copy->durationFormat(), PLDurationFormat::Days);
    EXPECT_FALSE(copy->customColumnValueForKey(QStringLiteral("PLResourceCustomColumnNumber1")).isValid());

    // Calendar, distribution and tables are the copy's own; availability rows are shared.
    ASSERT_NE(copy->calendar(), resource->calendar());
    EXPECT_EQ(copy->baseCalendar(), project.calendarAtIndex(1));
    EXPECT_EQ(copy->calendar()->identifier(), resource->calendar()->identifier());
    EXPECT_EQ(copy->calendar()->resource(), copy.get());
    // The calendar ID is not taken from the original but follows from the copy's place among the
    // resource calendars.
    EXPECT_EQ(copy->calendar()->calendarId(), project.indexOfResourceCalendar(*copy));
    // Making the copy must not redirect the original's calendar, whose owner is still the
    // original.
    EXPECT_EQ(resource->calendar()->resource(), resource.get());
    EXPECT_NE(copy->timephasedData(), resource->timephasedData());
    EXPECT_EQ(copy->timephasedData()->parent(), copy.get());
    ASSERT_EQ(copy->costRateTableB().size(), 1);
    // The row is a different object with the same rate of 9, so a later edit of the copy's rates
    // cannot reach the original.
    EXPECT_NE(copy->costRateTableB().front(), resource->costRateTableB().front());
    EXPECT_EQ(copy->costRateTableB().front()->standardRate(), 9);
    EXPECT_EQ(copy->availability(), resource->availability());
    EXPECT_EQ(copy->baselineAtIndex(2)->start(), at(0, 8));
    EXPECT_EQ(copy->baselineAtIndex(2)->cost(), 120);
    EXPECT_NE(copy->baselineAtIndex(2), resource->baselineAtIndex(2));
}

TEST_F(ResourceInProject, AssignmentsStayOrderedByStartAndTheLastOneTakesTheWorkWithIt)
{
    const auto task = appendTask(project, QStringLiteral("T"));
    const auto late = assign(*task, *resource, { at(2, 8), at(2, 17), 480, 480, 0, 0, 100 });
    const auto early = assign(*task, *resource, { at(0, 8), at(0, 17), 480, 480, 0, 0, 50 });
    // Adding an assignment that is already listed does nothing. The list is in order of start
    // although the later assignment was added first.
    resource->addAssignment(late);
    ASSERT_EQ(resource->assignments(), (QList<std::shared_ptr<PLAssignment>> { early, late }));

    early->setStart(at(3, 8));
    // Moving early to Thursday puts it behind late, once the list is sorted again.
    resource->sortAssignments();
    EXPECT_EQ(resource->assignments(), (QList<std::shared_ptr<PLAssignment>> { late, early }));

    resource->calculateCostsAndWorkValues();
    ASSERT_EQ(resource->work(), 960);
    project.removeAssignment(early);
    // Removing one of two leaves the stored total of 960 as it is; a fresh total needs
    // calculateCostsAndWorkValues.
    EXPECT_EQ(resource->work(), 960);
    resource->setOvertimeWork(60);
    project.removeAssignment(late);
    EXPECT_TRUE(resource->assignments().isEmpty());
    // With the last assignment gone, work and overtime drop to 0 at once. The cost keeps its last
    // calculated value, 100 + 50 = 150.
    EXPECT_EQ(resource->work(), 0);
    EXPECT_EQ(resource->overtimeWork(), 0);
    EXPECT_EQ(resource->cost(), 150);
}

TEST_F(ResourceInProject, AddingAnAssignmentSortsTheWholeListStablyByStart)
{
    const auto task = appendTask(project, QStringLiteral("T"));
    const auto day = [&](int64_t d) { return AssignmentValues { at(d, 8), at(d, 17), 480, 480, 0, 0, 0 }; };
    const auto a = assign(*task, *resource, day(1));
    const auto b = assign(*task, *resource, day(3));
    const auto c = assign(*task, *resource, day(1)); // equal starts keep the order of adding
    const auto d = assign(*task, *resource, day(0));
    // By day the list reads 0, 1, 1, 3, with a before c because a was added first.
    ASSERT_EQ(resource->assignments(), (QList<std::shared_ptr<PLAssignment>> { d, a, c, b }));
    resource->addAssignment(c); // already there: nothing changes
    EXPECT_EQ(resource->assignments().size(), 4);

    // A start edited since the last sort: the next assignment added sorts the whole list.
    a->setStart(at(5, 8));
    const auto e = assign(*task, *resource, day(2));
    // With a moved to day 5 the days are 0, 1, 2, 3, 5. Slipping e into its place in the old order
    // would not be enough, as a would stay near the front.
    EXPECT_EQ(resource->assignments(), (QList<std::shared_ptr<PLAssignment>> { d, c, e, b, a }));
}

TEST_F(ResourceInProject, AFileReadSortsTheAssignmentsOnceAsAddingThemOneByOneWould)
{
    const auto task = appendTask(project, QStringLiteral("T"));
    const auto day = [&](int64_t d) { return AssignmentValues { at(d, 8), at(d, 17), 480, 480, 0, 0, 0 }; };
    const auto a = assign(*task, *resource, day(1));
    const auto b = assign(*task, *resource, day(3));
    const auto c = assign(*task, *resource, day(1));
    const auto d = assign(*task, *resource, day(0));
    // Starts from an empty list, so the order found below comes from the additions made during the
    // load.
    resource->removeAllAssignments();

    // A damaged file may name one assignment twice: it is listed once, at its first place.
    project.setInFileLoad(true);
    // Six additions name four assignments: the second a and the second b are dropped, which leaves
    // a, b, c, d before sorting.
    for (const auto& added : { a, b, c, a, d, b })
        resource->addAssignment(added);
    project.setInFileLoad(false);
    // Called after the load flag is cleared. The stable sort gives days 0, 1, 1, 3 with a still
    // ahead of c, and sorting once more must not swap those two.
    resource->sortAssignments();
    EXPECT_EQ(resource->assignments(), (QList<std::shared_ptr<PLAssignment>> { d, a, c, b }));
    resource->sortAssignments();
    EXPECT_EQ(resource->assignments(), (QList<std::shared_ptr<PLAssignment>> { d, a, c, b }));
}

TEST_F(ResourceInProject, AddingManyAssignmentsAtOnceOrdersThemAsAddingThemOneByOneWould)
{
    const auto task = appendTask(project, QStringLiteral("T"));
    const auto day = [&](int64_t d) { return AssignmentValues { at(d, 8), at(d, 17), 480, 480, 0, 0, 0 }; };
    const auto a = assign(*task, *resource, day(1));
    const auto b = assign(*task, *resource, day(3));
    const auto c = assign(*task, *resource, day(1));
    const auto d = assign(*task, *resource, day(0));
    const auto e = assign(*task, *resource, day(2));
    const auto f = assign(*task, *resource, day(1));
    // The added ones tie with listed ones (same start, same row), one comes twice and one is listed already.
    const QList<std::shared_ptr<PLAssignment>> added { e, f, e, a };
    const struct
    {
        const char* list;
        bool startEditedSinceSort;
    } cases[] = { { "a list in order", false }, { "a list with a start edited since its last sort", true } };
    for (const auto& listed : cases) {
        SCOPED_TRACE(listed.list);
        // Builds the same starting list for both ways of adding. The start of a is put back to day
        // 1 first, since the edited case leaves it on day 5.
        const auto afterAdding = [&](bool atOnce) {
            resource->removeAllAssignments();
            a->setStart(at(1, 8));
            for (const auto& assignment : { d, a, c, b })
                resource->addAssignment(assignment);
            // The edit comes after the list is filled and is not followed by a sort, so the
            // additions meet a list that is out of order.
            if (listed.startEditedSinceSort)
                a->setStart(at(5, 8));
            if (atOnce) {
                resource->addAssignments(added);
            } else {
                for (const auto& assignment : added)
                    resource->addAssignment(assignment);
            }
            return resource->assignments();
        };
        const QList<std::shared_ptr<PLAssignment>> oneByOne = afterAdding(false);
        // Four listed plus e and f make six; the repeated e and the listed a add nothing. For the
        // list in order the result is d, a, c, f, e, b, with f behind the two that share its
        // start.
        EXPECT_EQ(oneByOne.size(), 6);
        // Adding one by one is the reference, and the result of the single call must equal it,
        // ties included.
        EXPECT_EQ(afterAdding(true), oneByOne);
    }
}

TEST_F(ResourceInProject, BaselinesSaveAndClearDatesWorkCostAndDistribution)
{
    resource->setStart(at(0, 8));
    resource->setFinish(at(2, 17));
    resource->setWork(1440);
    resource->setCost(300);
    resource->saveBaseline(0);
    const auto baseline = resource->baselineAtIndex(0);
    EXPECT_NE(baseline->saved(), PLNoDate);
    EXPECT_EQ(baseline->start(), at(0, 8));
    EXPECT_EQ(baseline->finish(), at(2, 17));
    // baseWork and baseCost read baseline 0, the one just saved.
    EXPECT_EQ(resource->baseWork(), 1440);
    EXPECT_EQ(resource->baseCost(), 300);

    resource->setWork(1500);
    resource->setCost(280);
    // The two variances are current minus baseline, 1500 - 1440 = 60 and 280 - 300 = -20. vac()
    // runs the other way, 300 - 280 = 20, so its sign is opposite to that of costVariance().
    EXPECT_EQ(resource->workVariance(), 60);
    EXPECT_EQ(resource->costVariance(), -20);
    EXPECT_EQ(resource->vac(), 20);

    // Baseline 10 is the last valid one, so clearing is tried on saved baselines at both ends of
    // the list. The baseline objects stay in the list and are emptied.
    resource->saveBaseline(10);
    resource->clearAllBaselines();
    for (const auto& cleared : resource->baselines()) {
        EXPECT_EQ(cleared->saved(), PLNoDate);
        EXPECT_TRUE(cleared->isEmpty());
        EXPECT_EQ(cleared->baselineWork(), 0);
        EXPECT_EQ(cleared->cost(), 0);
    }
    // Clearing gives a baseline that was never saved no distribution, as for every kind of entry.
    EXPECT_FALSE(resource->baselineAtIndex(5)->hasTimephasedData());
    // Index 11 is out of range: saving there creates no baseline, and asking for it gives null.
    resource->saveBaseline(11);
    EXPECT_FALSE(resource->baselineAtIndex(11));
}

TEST_F(ResourceInProject, DragImageIsTheNameOnARoundedSelectionPlate)
{
    const QImage image = resource->dragImage();
    ASSERT_FALSE(image.isNull());
    // Without a library icon the plate is the text plus 12 points wide.
    const QFontMetricsF metrics(QGuiApplication::font());
    // The tolerance of 1.0 allows for text measured in fractions and an image sized in whole
    // pixels.
    EXPECT_NEAR(image.width(), 12 + metrics.horizontalAdvance(resource->name()), 1.0);
    EXPECT_NEAR(image.height(), 2 + metrics.height(), 1.0);
    // A transparent corner pixel shows that the plate is rounded.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    const QColor plate = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    // At half height, one pixel in from the left edge, the point is clear of the rounded corners
    // and still in the margin before the text, so it shows the plain plate colour.
    EXPECT_EQ(QColor(image.pixel(1, image.height() / 2)).rgb(), plate.rgb());
}
