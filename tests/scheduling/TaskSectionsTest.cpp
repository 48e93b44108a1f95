/*
 * Checks how a task's bar is divided into working sections and splits, placed on an axis of
 * working minutes that begins at the task's start. The sections come from the task's span, its own
 * splits and the periods of its assignments; other tests put a row together by hand to try
 * insertion, the closing of holes and the spreading of progress separately. Section dates are
 * counted from the task's start, so the span has to be set before sections are built. Results are
 * compared as plain values, not as pointers.
 */
#include "SchedulingTestSupport.h"
#include "model/assignments/PLAssignment.h"
#include "model/tasks/PLTaskSection.h"
#include "model/timephased/PLTimePhasedDataItem.h"
#include "model/timephased/PLTimephasedData.h"

#include <ostream>
#include <tuple>
#include <vector>

namespace {

/// What a test checks of a section: its kind, place on the working-time axis and dates.
struct Section
{
    bool split = false;
    // Counted in working minutes from the task's start, leaving out lunch and nights: offset 480
    // of a task starting at(0, 8) is where day 0 ends and day 1 begins.
    uint64_t offset = 0;
    uint64_t duration = 0;
    PLDateTime start = PLNoDate;
    PLDateTime finish = PLNoDate;
    // Compares all five fields, which lets the tests check a whole row of sections with one
    // EXPECT_EQ.
    bool operator==(const Section&) const = default;
};

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the same
// namespace as Section; without it a failed comparison would print raw bytes.
void PrintTo(const Section& section, std::ostream* out)
{
    *out << (section.split ? "split" : "work") << " offset " << section.offset << " duration " << section.duration
         << " from " << section.start << " to " << section.finish;
}

// Copies the values out, so the result stays the same when the task rebuilds or changes its
// sections later.
std::vector<Section> sectionsOf(const PLTask& task)
{
    std::vector<Section> sections;
    for (const auto& section : task.taskSections())
        sections.push_back(
            { section->isSplit(), section->offset(), section->duration(), section->start(), section->finish() });
    return sections;
}

/// A task over Monday to Wednesday on the standard calendar (8-12 and 13-17).
class TaskSections : public SchedulingProject
{
protected:
    void SetUp() override
    {
        SchedulingProject::SetUp();
        t = task(QStringLiteral("T"));
        setSpan(*t, at(0, 8), at(2, 17), 1440);
    }

    static void setSpan(PLTask& task, PLDateTime start, PLDateTime finish, PLDuration duration)
    {
        task.setStart(start);
        task.setFinish(finish);
        task.setDuration(duration);
        // The task's own distribution is emptied, so that periods laid out for the former span do
        // not shape the sections of the new one.
        task.timephasedData()->removeAllItems();
    }

    // Makes a section with dates that fit its offset and duration, but does not add it to the
    // task. The start is counted from the task's current start, so the task must have its span
    // already. For a start of at(0, 8), offset 480 and duration 240 finish at(1, 12).
    std::shared_ptr<PLTaskSection> section(bool split, uint64_t offset, uint64_t duration)
    {
        auto made = std::make_shared<PLTaskSection>();
        made->setIsSplit(split);
        made->setOffset(offset);
        made->setDuration(duration);
        made->setStart(t->startForDate(t->start(), PLDuration(offset)));
        PLDateData dates;
        dates.start = made->start();
        dates.duration = PLDuration(duration);
        // Reads the start and duration from the struct and writes the finish back into it.
        t->calcCalendar()->calculateFinish(dates);
        made->setFinish(dates.finish);
        return made;
    }

    /// A work assignment whose distribution holds these work periods and nothing else.
    void assignPeriods(const QList<PLTimePhasedDataItemValues>& periods)
    {
        // Each call makes a resource of its own, numbered by the resources already there, so two
        // calls give two separate assignments.
        auto resource
            = appendResource(project, QStringLiteral("R%1").arg(project.resources().size()), PLResourceType::Work);
        auto assignment = PLAssignment::assignmentWithProject(&project, t.get(), resource.get());
        project.addAssignment(assignment);
        PLTimePhasedDataItemList items;
        for (const auto& period : periods)
            items.append(PLTimePhasedDataItem(period));
        assignment->timephasedData()->setData(items);
    }

    std::shared_ptr<PLTask> t;
};

TEST_F(TaskSections, ATaskWithoutGapsIsOneWorkingSectionAndSoAreSummariesAndHammocks)
{
    t->rebuildSections();
    EXPECT_EQ(sectionsOf(*t), (std::vector<Section> { { false, 0, 1440, at(0, 8), at(2, 17) } }));

    const auto summary = task(QStringLiteral("S"));
    // The child is what makes S a summary; the test sets no flag for it.
    task(QStringLiteral("C"), summary.get());
    summary->setStart(at(0, 8));
    summary->setFinish(at(1, 17));
    summary->setDuration(960);
    summary->rebuildSections();
    EXPECT_EQ(sectionsOf(*summary), (std::vector<Section> { { false, 0, 960, at(0, 8), at(1, 17) } }));

    const auto hammock = task(QStringLiteral("H"));
    hammock->setTaskMode(PLTaskMode::Hammock);
    setSpan(*hammock, at(0, 8), at(1, 17), 960);
    // The split is added on purpose: rebuilding has to ignore it for a hammock and leave one
    // working section.
    hammock->addSplitFromDate(at(0, 12), at(0, 17));
    hammock->rebuildSections();
    ASSERT_EQ(hammock->taskSections().size(), 1);
    EXPECT_FALSE(hammock->taskSections().first()->isSplit());
}

TEST_F(TaskSections, ASplitOfTheTaskIsAGapCountedInWorkingTimeFromTheStart)
{
    setSpan(*t, at(0, 8), at(1, 17), 960);
    // From day 1 at 8 to day 2 at 8 there are 480 working minutes. The second day of work moves
    // behind the gap, so the finish goes from at(1, 17) to at(2, 17). The sections are up to date
    // without a call to rebuildSections().
    t->addSplitFromDate(at(1, 8), at(2, 8));
    ASSERT_EQ(t->finish(), at(2, 17));
    EXPECT_EQ(sectionsOf(*t),
        (std::vector<Section> {
            { false, 0, 480, at(0, 8), at(0, 17) },
            { true, 480, 480, at(1, 8), at(1, 17) },
            { false, 960, 480, at(2, 8), at(2, 17) },
        }));
}

TEST_F(TaskSections, OverlappingWorkOfTwoAssignmentsMergesAndTheirGapsBecomeSplits)
{
    // Four days are 1920 working minutes; the gap of 480 leaves a duration of 1440.
    setSpan(*t, at(0, 8), at(3, 17), 1440);
    assignPeriods({ { .start = at(0, 8), .finish = at(0, 17), .duration = 480, .regularWork = 480 } });
    // These offsets count from the assignment's own start at 13, which is minute 240 of the task.
    // The work runs from 240 to 960 and joins the other assignment's 0 to 480 into one section of
    // 960; the split at 720 lands on 240 + 720 = 960 of the task.
    assignPeriods({
        { .start = at(0, 13), .finish = at(1, 17), .duration = 720, .regularWork = 720 },
        { .start = at(2, 8), .finish = at(2, 17), .offset = 720, .duration = 480, .isSplit = true },
        { .start = at(3, 8), .finish = at(3, 17), .offset = 1200, .duration = 480, .regularWork = 480 },
    });
    t->rebuildSections();
    EXPECT_EQ(sectionsOf(*t),
        (std::vector<Section> {
            { false, 0, 960, at(0, 8), at(1, 17) },
            { true, 960, 480, at(2, 8), at(2, 17) },
            { false, 1440, 480, at(3, 8), at(3, 17) },
        }));
}

TEST_F(TaskSections, ANewSectionWinsOverTheSectionsItOverlaps)
{
    struct Case
    {
        const char* name;
        std::vector<Section> row;
        Section added;
        std::vector<std::tuple<bool, uint64_t, uint64_t>> expected;
    };
    // In "over several" the added section covers 240 to 1200: the first section is cut to 240
    // minutes, the split disappears and the last keeps 1440 - 1200 = 240. The three working
    // neighbours stay separate, since adding does not merge them. Nor does it fill holes, as "in
    // front" leaves 240 to 480 empty.
    const Case cases[] = {
        { "into an empty row", {}, { true, 240, 240 }, { { true, 240, 240 } } },
        { "in front", { { false, 480, 480 } }, { true, 0, 240 }, { { true, 0, 240 }, { false, 480, 480 } } },
        { "behind the last", { { false, 0, 480 } }, { true, 480, 480 }, { { false, 0, 480 }, { true, 480, 480 } } },
        { "inside: a head and a tail", { { false, 0, 1440 } }, { true, 480, 240 },
            { { false, 0, 480 }, { true, 480, 240 }, { false, 720, 720 } } },
        { "to the end of one", { { false, 0, 960 } }, { true, 480, 480 }, { { false, 0, 480 }, { true, 480, 480 } } },
        { "over several", { { false, 0, 480 }, { true, 480, 480 }, { false, 960, 480 } }, { false, 240, 960 },
            { { false, 0, 240 }, { false, 240, 960 }, { false, 1200, 240 } } },
        { "from the start of one", { { false, 0, 960 } }, { true, 0, 240 }, { { true, 0, 240 }, { false, 240, 720 } } },
        { "over all", { { false, 240, 240 }, { true, 480, 240 } }, { false, 0, 1440 }, { { false, 0, 1440 } } },
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The starting row is written straight into the list, so that only the one addSection()
        // call below is put to the test.
        t->taskSections().clear();
        for (const Section& existing : testCase.row)
            t->taskSections().append(section(existing.split, existing.offset, existing.duration));
        t->addSection(section(testCase.added.split, testCase.added.offset, testCase.added.duration));
        std::vector<std::tuple<bool, uint64_t, uint64_t>> row;
        for (const auto& placed : t->taskSections())
            row.emplace_back(placed->isSplit(), placed->offset(), placed->duration());
        EXPECT_EQ(row, testCase.expected);
    }
}

TEST_F(TaskSections, HolesBecomeSplitsAndAHoleAfterASplitLengthensIt)
{
    t->setDuration(960);
    // The split ends at 480 + 240 = 720 but the next work begins at 960. The hole of 240 minutes
    // is added to the split, which grows to 480, instead of becoming a second split beside it.
    t->taskSections() = { section(false, 0, 480), section(true, 480, 240), section(false, 960, 480) };
    t->fillHolesWithSplitsAndNormalizeSections();
    EXPECT_EQ(sectionsOf(*t),
        (std::vector<Section> {
            { false, 0, 480, at(0, 8), at(0, 17) },
            { true, 480, 480, at(1, 8), at(1, 17) },
            { false, 960, 480, at(2, 8), at(2, 17) },
        }));

    // The two working sections that touch at 240 become one of 480 minutes, and the hole from 480
    // to 960 turns into a new split.
    t->taskSections() = { section(false, 0, 240), section(false, 240, 240), section(false, 960, 480) };
    t->fillHolesWithSplitsAndNormalizeSections();
    EXPECT_EQ(sectionsOf(*t),
        (std::vector<Section> {
            { false, 0, 480, at(0, 8), at(0, 17) },
            { true, 480, 480, at(1, 8), at(1, 17) },
            { false, 960, 480, at(2, 8), at(2, 17) },
        }));
}

TEST_F(TaskSections, OnlyACompleteTaskEndsItsLastSectionAtItsFinish)
{
    assignPeriods({ { .start = at(0, 8), .finish = at(1, 17), .duration = 960, .regularWork = 960 } });
    t->rebuildSections();
    EXPECT_EQ(sectionsOf(*t),
        (std::vector<Section> {
            { false, 0, 960, at(0, 8), at(1, 17) },
            { true, 960, 480, at(2, 8), at(2, 17) },
        }))
        << "the working time left up to the finish is a gap";

    // The actual duration now equals the task's 1440 minutes, so the task is complete. Its working
    // section is drawn out to the finish, and the gap after the assignment's 960 minutes is gone.
    t->setActualDuration(1440);
    t->rebuildSections();
    EXPECT_EQ(sectionsOf(*t), (std::vector<Section> { { false, 0, 1440, at(0, 8), at(2, 17) } }));
}

TEST_F(TaskSections, ProgressRunsThroughTheWorkingSectionsAndPassesOverSplits)
{
    setSpan(*t, at(0, 8), at(1, 17), 960);
    t->addSplitFromDate(at(1, 8), at(2, 8));
    ASSERT_EQ(t->taskSections().size(), 3);
    // The first section carries the task's whole actual duration, even beyond its own 480 minutes,
    // while the last gets what remains: 720 - 480 = 240. A split has no actual duration, but once
    // progress has passed it, it is complete through its finish. Sections not reached have no
    // complete-through date.
    const struct
    {
        PLDuration actual;
        uint64_t actuals[3];
        PLDateTime completeThrough[3];
    } cases[] = {
        { 0, { 0, 0, 0 }, { PLNoDate, PLNoDate, PLNoDate } },
        { 240, { 240, 0, 0 }, { at(0, 12), PLNoDate, PLNoDate } },
        { 720, { 720, 0, 240 }, { at(0, 17), at(1, 17), at(2, 12) } },
        { 960, { 960, 0, 480 }, { at(0, 17), at(1, 17), at(2, 17) } },
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.actual);
        t->setActualDuration(testCase.actual);
        // Spreads the new actual duration over the existing sections without rebuilding them, so
        // it has to follow the setter.
        t->updateSectionDates();
        for (qsizetype index = 0; index < 3; ++index) {
            SCOPED_TRACE(index);
            const PLTaskSection& placed = *t->taskSections()[index];
            EXPECT_EQ(placed.actualDuration(), testCase.actuals[index]);
            EXPECT_EQ(placed.completeThrough(), testCase.completeThrough[index]);
        }
    }
    // Spreading progress leaves the outer dates of the bar where they were.
    EXPECT_EQ(t->taskSections().first()->start(), at(0, 8));
    EXPECT_EQ(t->taskSections().last()->finish(), at(2, 17));
}

} // namespace
