/*
 * Checks the rules behind the task and link inspectors: the mapping between duration formats and
 * unit rows, popup contents, the merging of selected tasks, enabled controls, table heights and
 * step sizes. Tests of pure mappings run tables of inputs against static functions. The others use
 * a fixture of four tasks, merge some of them by number and pass the result on to the enabling
 * rules. An empty merged value means that the tasks differ, and the popups then show an extra
 * first item that writes nothing.
 */
#include "InspectorTestSupport.h"
#include "foundation/PLCalendar.h"
#include "inspectors/PLLinkInspectorRules.h"
#include "inspectors/PLTaskInspectorValues.h"
#include "model/tasks/PLLink.h"

namespace {

using Values = PLTaskInspectorValues;

class TaskSelectionMerge : public InspectorFixture
{
public:
    void SetUp() override { makeTasks(4); }
    // Numbers count from 1, as in T1 to T4. The text function decides when two dates count as
    // equal; left empty, dates that differ only in their time are different.
    PLTaskSelectionValues merge(std::initializer_list<int> numbers, const Values::DateText& text = {})
    {
        QList<const PLTask*> selected;
        for (int number : numbers)
            selected.append(task(number));
        return Values::merge(selected, project, text);
    }
};

} // namespace

TEST(TaskInspectorDurationUnits, CodesMapToTheUnitPopupAndBack)
{
    // The codes form a pattern: 3 plus twice the unit index, plus 1 for elapsed, plus 32 for
    // estimated. Unit 1 therefore owns 5, 6, 37 and 38. Codes marked notFound are valid formats
    // without a row in the unit popup.
    const struct
    {
        int32_t code;
        int64_t index;
    } toIndex[] = { { 3, 0 }, { 4, 0 }, { 35, 0 }, { 36, 0 }, { 5, 1 }, { 6, 1 }, { 37, 1 }, { 38, 1 }, { 7, 2 },
        { 8, 2 }, { 39, 2 }, { 40, 2 }, { 9, 3 }, { 10, 3 }, { 41, 3 }, { 42, 3 }, { 11, 4 }, { 12, 4 }, { 43, 4 },
        { 44, 4 }, { 19, Values::notFound }, { 20, Values::notFound }, { 21, Values::notFound },
        { 51, Values::notFound }, { 52, Values::notFound }, { 53, Values::notFound }, { 0, -1 }, { 2, -1 }, { 13, -1 },
        { 34, -1 }, { 45, -1 }, { -7, -1 } };
    // -1: the number names no format, so no task can hold it.
    for (const auto& c : toIndex) {
        const std::optional<PLDurationFormat> format = durationFormatFromStored(c.code);
        // The table works only while notFound differs from -1, since -1 is its mark for codes that
        // name no format.
        EXPECT_EQ(format.has_value(), c.index != -1) << "code " << c.code;
        // Codes without a format stop here, because reading an empty optional is undefined.
        if (format) {
            EXPECT_EQ(Values::indexForDurationFormat(*format), c.index) << "code " << c.code;
        }
    }

    // The same pattern backwards: index 4, estimated and elapsed, gives 3 + 8 + 1 + 32 = 44. An
    // index past the last unit falls back to code 7 and drops both flags, as 99 with both set
    // shows.
    const struct
    {
        uint64_t index;
        bool estimated, elapsed;
        int32_t code;
    } toCode[] = { { 0, false, false, 3 }, { 1, false, false, 5 }, { 1, true, true, 38 }, { 2, false, true, 8 },
        { 3, true, false, 41 }, { 4, true, true, 44 }, { 5, false, false, 7 }, { 99, true, true, 7 } };
    for (const auto& c : toCode)
        EXPECT_EQ(storedValue(Values::durationFormatForIndex(c.index, c.estimated, c.elapsed)), c.code)
            << "index " << c.index;
}

TEST(TaskInspectorPopups, TheMixedItemWritesNothingAndShiftsTheOthers)
{
    // With the mixed item in row 0 the real items move down by one, so row 3 stands for value 2.
    // Without it the row is the value, and -1, a combo box without a selection, writes nothing.
    EXPECT_EQ(Values::popupValue(0, true), std::nullopt);
    EXPECT_EQ(Values::popupValue(1, true), 0);
    EXPECT_EQ(Values::popupValue(3, true), 2);
    EXPECT_EQ(Values::popupValue(0, false), 0);
    EXPECT_EQ(Values::popupValue(-1, false), std::nullopt);
}

TEST(TaskInspectorPopups, SummaryConstraintListFollowsTheDirectionOfScheduling)
{
    const auto forward = Values::constraintItems(true, true);
    const auto backward = Values::constraintItems(true, false);
    // Stops the test before at() could read past the end of a shorter list.
    ASSERT_EQ(forward.size(), 3);
    ASSERT_EQ(backward.size(), 3);
    EXPECT_EQ(forward.at(0).title, QStringLiteral("As Soon As Possible"));
    EXPECT_EQ(backward.at(0).title, QStringLiteral("As Late As Possible"));
    // Only the title of the first item depends on the direction. The tags keep the numbering of
    // the full list, so row 2 carries tag 7, the index FinishNoLaterThan has among all eight
    // constraints.
    for (const auto& items : { forward, backward }) {
        EXPECT_EQ(items.at(0).tag, 0);
        EXPECT_EQ(items.at(1).tag, 4);
        EXPECT_EQ(items.at(2).tag, 7);
    }
    EXPECT_EQ(Values::constraintItems(false, true).size(), 8);
    const struct
    {
        PLConstraintType type;
        int index;
    } summaryIndexes[] = { { PLConstraintType::AsSoonAsPossible, 0 }, { PLConstraintType::AsLateAsPossible, 0 },
        { PLConstraintType::StartNoEarlierThan, 1 }, { PLConstraintType::FinishNoLaterThan, 2 },
        { PLConstraintType::MustStartOn, 0 } };
    // A constraint missing from the short list, such as MustStartOn, selects row 0 instead of
    // none.
    for (const auto& c : summaryIndexes)
        EXPECT_EQ(Values::constraintItemIndex(c.type, true), c.index);
    EXPECT_EQ(Values::constraintItemIndex(PLConstraintType::FinishNoLaterThan, false), 7);
}

TEST_F(TaskSelectionMerge, CalendarItemsCarryTheTaskCalendarIndexesAsTags)
{
    const auto items = Values::calendarItems(&project);
    QList<int64_t> tags;
    for (const auto& item : items)
        tags.append(item.tag);
    // Fixed rows have negative tags and calendars have their index in the project, so the two
    // cannot collide. Two calendars give -1, -10, -2, -10, 0, 1, -10, -20.
    QList<int64_t> expected { -1, -10, -2, -10 };
    for (qsizetype i = 0; i < project.calendars().size(); ++i)
        expected.append(i);
    expected.append({ -10, -20 });
    EXPECT_EQ(tags, expected);
    EXPECT_TRUE(items.at(0).title.contains(project.projectCalendar()->name()));
    // Without a project one item remains, so the popup is not empty.
    const auto none = Values::calendarItems(nullptr);
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none.at(0).tag, -1);
}

TEST_F(TaskSelectionMerge, DurationsOfTwoAndThreeDaysAreMixedAndTheStepperHoldsADay)
{
    // With 480 minutes to a day these are 960 and 1440 minutes.
    ASSERT_TRUE(task(1)->setValue(2 * 480, QStringLiteral("PLTaskDuration"), false, false, nullptr));
    ASSERT_TRUE(task(2)->setValue(3 * 480, QStringLiteral("PLTaskDuration"), false, false, nullptr));
    const PLTaskSelectionValues values = merge({ 1, 2 });
    EXPECT_FALSE(values.durationText.has_value());
    // Differing durations leave the stepper no common value, so it starts from one project day.
    EXPECT_EQ(values.stepperDuration, project.minutesPerDay());
    EXPECT_EQ(values.unitIndex, Values::indexForDurationFormat(task(1)->durationFormat()));
    EXPECT_FALSE(values.name.has_value());
    EXPECT_TRUE(values.multiple);
    // One task: its own duration, and its own dates as the defaults.
    const PLTaskSelectionValues one = merge({ 2 });
    EXPECT_EQ(one.durationText, task(2)->durationString());
    EXPECT_EQ(one.stepperDuration, 3 * 480);
    EXPECT_EQ(one.defaultStart, task(2)->start());
    EXPECT_EQ(one.defaultFinish, task(2)->finish());
}

TEST_F(TaskSelectionMerge, StartsCompareByTheirTextsNotTheirMinutes)
{
    task(1)->setStart(at(1, 8));
    task(2)->setStart(at(1, 10));
    // A date-only text: the same day reads the same.
    const Values::DateText dayText = [](const PLTask& t, bool finish) {
        return nsDateFromDateTime(finish ? t.finish() : t.start()).date().toString(Qt::ISODate);
    };
    // Both starts read as the same day, so they count as shared, and the merged value is the exact
    // start of the first task. Without the text function, 8:00 and 10:00 differ and the value is
    // empty.
    EXPECT_EQ(merge({ 1, 2 }, dayText).start, at(1, 8));
    EXPECT_FALSE(merge({ 1, 2 }).start.has_value());
    // On another day the texts differ too, so the same function no longer hides the difference.
    task(2)->setStart(at(2, 8));
    EXPECT_FALSE(merge({ 1, 2 }, dayText).start.has_value());
}

TEST_F(TaskSelectionMerge, SelectionFactsDecideTheEnabledControls)
{
    // The project summary task alone.
    const PLTaskSelectionValues summary = Values::merge({ project.projectTask().get() }, project);
    const PLTaskInspectorEnabling projectTask = Values::enabling(summary);
    EXPECT_TRUE(summary.projectSummary);
    EXPECT_FALSE(projectTask.taskMode);
    EXPECT_FALSE(projectTask.deadline);
    EXPECT_FALSE(projectTask.constraintType);
    EXPECT_FALSE(projectTask.constraintDate);
    EXPECT_FALSE(projectTask.addLinks);

    // Hammock tasks only.
    for (int number : { 1, 2 })
        task(number)->PLEntry::setTaskMode(PLTaskMode::Hammock);
    const PLTaskSelectionValues hammocks = merge({ 1, 2 });
    EXPECT_TRUE(hammocks.allHammocks);
    EXPECT_EQ(Values::modeItems(hammocks.allHammocks).size(), 3);
    EXPECT_FALSE(Values::enabling(merge({ 1 })).addLinks);
    EXPECT_FALSE(Values::enabling(merge({ 1 })).constraintType);

    // Modes differ: the mixed item, and the item below it writes mode 0.
    const PLTaskSelectionValues modes = merge({ 1, 3 });
    EXPECT_FALSE(modes.mode.has_value());
    EXPECT_FALSE(modes.allHammocks);
    EXPECT_TRUE(Values::enabling(modes).constraintType);
    EXPECT_EQ(Values::popupValue(1, true), int64_t(PLTaskMode::Manual));

    // Calendars differ: ignoring resource calendars is off.
    ASSERT_GE(project.calendars().size(), 2);
    ASSERT_TRUE(task(3)->setValue(1, QStringLiteral("PLTaskInspectorCalendar"), false, false, nullptr));
    const PLTaskSelectionValues calendars = merge({ 3, 4 });
    EXPECT_FALSE(calendars.calendarIndex.has_value());
    EXPECT_FALSE(Values::enabling(calendars).ignoreResourceCalendar);
    EXPECT_TRUE(Values::enabling(merge({ 4 })).ignoreResourceCalendar);

    // A shared "as soon as possible" leaves no date to enter.
    EXPECT_FALSE(Values::enabling(merge({ 4 })).constraintDate);
}

TEST_F(TaskSelectionMerge, APercentFormatSelectsNoUnit)
{
    // Percent is a valid format but has no row among the units, so the popup must select nothing
    // instead of a wrong unit.
    task(1)->setDurationFormat(PLDurationFormat::Percent);
    EXPECT_EQ(merge({ 1 }).unitIndex, Values::notFound);
}

TEST(LinkInspectorRules, TableHeightsFollowTheRows)
{
    // Content is 22 per row plus 16, so 9 rows need 214; no rows still take 36. The table adds 27
    // and stops growing at 247, which 10 rows would exceed with 263. The section adds another 16.
    const struct
    {
        int64_t rows;
        double content, table, section;
    } cases[]
        = { { 0, 36, 63, 79 }, { 1, 38, 65, 81 }, { 9, 214, 241, 257 }, { 10, 236, 247, 263 }, { 50, 1116, 247, 263 } };
    for (const auto& c : cases) {
        const PLLinkTableHeights heights = linkTableHeightsForRows(c.rows);
        EXPECT_EQ(heights.content, c.content) << c.rows;
        EXPECT_EQ(heights.table, c.table) << c.rows;
        EXPECT_EQ(heights.section, c.section) << c.rows;
    }
}

TEST(LinkInspectorRules, TheLagStepsByTheUnitOfItsFormat)
{
    PLDocument document;
    PLProject& project = *document.project();
    const int64_t day = project.minutesPerDay();
    // Each case starts from a lag of 100 minutes. Format 36 with -2 steps gives 98, and format 5
    // adds an hour to give 160. Elapsed and estimated variants step like the plain unit, and
    // formats without a unit leave the lag alone however many steps are taken.
    const struct
    {
        int32_t format;
        int64_t steps, lag;
    } cases[] = { { 3, 1, 101 }, { 36, -2, 98 }, { 5, 1, 160 }, { 38, 1, 160 }, { 7, 1, 100 + day },
        { 8, 1, 100 + day }, { 40, -1, 100 - day }, { 9, 1, 100 + project.minutesPerWeek() },
        { 12, 1, 100 + day * project.daysPerMonth() }, { 19, 1, 100 }, { 20, 3, 100 }, { 51, 1, 100 }, { 21, 1, 100 },
        { 53, 1, 100 } };
    // The optional is read unchecked, so a code added to the table has to name a valid format.
    for (const auto& c : cases)
        EXPECT_EQ(steppedLinkLag(100, *durationFormatFromStored(c.format), c.steps, project), c.lag)
            << "format " << c.format;
}

// The duration stepper steps by one unit of the format the field shows: a minute, an hour, a day of the
// project (elapsed and estimated days too), a week, a month; a day where the formats differ or have no unit.
TEST_F(TaskSelectionMerge, TheDurationStepperStepsByOneUnitOfTheShownFormat)
{
    const int64_t day = project.minutesPerDay();
    const struct
    {
        PLDurationFormat format;
        int64_t increment;
    } cases[] = { { PLDurationFormat::Minutes, 1 }, { PLDurationFormat::Hours, 60 },
        { PLDurationFormat::ElapsedHours, 60 }, { PLDurationFormat::Days, day }, { PLDurationFormat::ElapsedDays, day },
        { PLDurationFormat::EstimatedDays, day }, { PLDurationFormat::Weeks, project.minutesPerWeek() },
        { PLDurationFormat::Months, day * project.daysPerMonth() }, { PLDurationFormat::None, day } };
    for (const auto& c : cases) {
        task(1)->setDurationFormat(c.format);
        EXPECT_EQ(merge({ 1 }).stepperIncrement, c.increment) << int(c.format);
    }
    task(1)->setDurationFormat(PLDurationFormat::Hours);
    task(2)->setDurationFormat(PLDurationFormat::Weeks);
    // Neither 60 minutes nor a week wins when the formats differ; the step falls back to a day.
    EXPECT_EQ(merge({ 1, 2 }).stepperIncrement, day);
}
