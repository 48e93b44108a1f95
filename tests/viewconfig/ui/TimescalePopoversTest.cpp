/*
 * Checks the rules behind a Gantt timescale's settings and the two popovers that edit them. The
 * first two tests call free rule functions with plain values; the others use a fixture that gives
 * them a project, its display configuration and a visible host widget. Where a popover is shown,
 * the test works it through its own controls and handlers and reads the configuration, or changes
 * the configuration and reads the controls. What comes back from the configuration, undo included,
 * is read after the event queue has run. Both popover controllers are shared objects, so the
 * fixture closes them after each test.
 */
#include "../ViewConfigTestSupport.h"
#include "controls/ui/PLDatePicker.h"
#include "foundation/PLTimescale.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "viewconfig/PLTimescaleFormatRules.h"
#include "viewconfig/ui/PLCustomTimelineRangeViewController.h"
#include "viewconfig/ui/PLFormatTimescaleViewController.h"
#include "viewconfig/ui/PLTimelineRangeEditing.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Date times count minutes, so day0 + 1440 is midnight of 12 March and day0 + 480 is 08:00 on the
// 11th.
constexpr PLDateTime day0 = dateTimeFromYearMonthDay(2024, 3, 11);

TEST(TimescaleFormatRules, TheColumnCountIsLimitedPerBottomUnit)
{
    // Each limit is the largest factor still allowed, not the first one refused: the popover test
    // below enters 13 for months and gets 12.
    const std::pair<PLTimelineUnitType, uint64_t> cases[] = { { PLTimelineUnitType::Year, 10 },
        { PLTimelineUnitType::Quarter, 4 }, { PLTimelineUnitType::Month, 12 }, { PLTimelineUnitType::Week, 10 },
        { PLTimelineUnitType::Day, 7 }, { PLTimelineUnitType::Hour, 12 }, { PLTimelineUnitType::Minute, 60 } };
    for (const auto& [unit, largest] : cases)
        EXPECT_EQ(largestTileFactorForUnit(unit), largest) << int(unit);
}

TEST(TimescaleFormatRules, ANewEndOfTheCustomRangeMovesTheOtherWhenTheyCross)
{
    const auto day = PLTimelineUnitType::Day;
    const auto hour = PLTimelineUnitType::Hour;
    struct Case
    {
        bool start;
        PLDateTime value;
        PLTimelineUnitType unit;
        uint64_t tile;
        // An empty value means that the range stays as it is.
        std::optional<std::pair<PLDateTime, PLDateTime>> range;
    };
    // The range runs from 16 to 21 March, which leaves room to move one end within it or push it
    // past the other.
    const PLDateTime start = day0 + 5 * 1440;
    const PLDateTime finish = day0 + 10 * 1440;
    // When the ends cross, the new date is kept and the other end follows. A finish on 13 March,
    // before the start on the 16th, puts the start on 11 March; a start on 25 March, after the
    // finish on the 21st, puts the finish on 27 March.
    const Case cases[] = {
        // A time of day is cut to the day's start for a day tier, kept for an hour tier.
        { true, day0 + 2 * 1440 + 600, day, 1, std::pair { day0 + 2 * 1440, finish } },
        { true, day0 + 2 * 1440 + 600, hour, 1, std::pair { day0 + 2 * 1440 + 600, finish } },
        // A finish three days before the start moves the start to two days before it (tile 1).
        { false, start - 3 * 1440, day, 1, std::pair { start - 5 * 1440, start - 3 * 1440 } },
        // A start after the finish with tile 3 moves the finish to two days after it.
        { true, finish + 4 * 1440, day, 3, std::pair { finish + 4 * 1440, finish + 6 * 1440 } },
        // No date, or the same date, changes nothing.
        { true, PLNoDate, day, 1, std::nullopt },
        { true, start, day, 1, std::nullopt },
        { false, finish, day, 1, std::nullopt },
    };
    for (const Case& c : cases) {
        const auto range = c.start ? customRangeForNewStart(c.value, start, finish, c.unit, c.tile)
                                   : customRangeForNewFinish(c.value, start, finish, c.unit, c.tile);
        // Comparing the optionals checks both whether a change is proposed and which dates it has.
        EXPECT_EQ(range, c.range) << c.start << " " << c.value;
    }
}

class TimescalePopoverTest : public ProjectFixture
{
protected:
    TimescalePopoverTest()
    {
        project.setStartDate(day0 + 480);
        // The cast gives null if the current configuration is of another type, so tests that use
        // config assert it before anything else.
        config = dynamic_cast<PLGanttViewDisplayConfig*>(project.currentConfig());
        host.resize(600, 300);
        host.show();
        QCoreApplication::processEvents();
        // This comes last so that a test's undo() cannot reach the start date set above.
        undoManager().removeAllActions();
    }
    ~TimescalePopoverTest() override
    {
        // The shared controllers outlive the fixture. This body runs before host and the project
        // in the base class are destroyed, so the popovers close while both still exist.
        PLFormatTimescaleViewController::sharedController()->close();
        PLCustomTimelineRangeViewController::sharedController()->close();
    }

    PLGanttViewDisplayConfig* config = nullptr;
    QWidget host;
};

TEST_F(TimescalePopoverTest, LabelPopUpsListCodesWithSamplesAndKeepEachItemsOwnCode)
{
    ASSERT_TRUE(config);
    for (int unit = 0; unit <= 6; ++unit) {
        const auto items = timelineLabelItems(*config, PLTimelineUnitType(unit));
        // The format codes of a unit form one run, from first up to but not including first +
        // count.
        const auto [first, count]
            = PLTimelineClientDisplayConfig::formatRangeForTimelineUnitType(PLTimelineUnitType(unit));
        QStringList titles;
        for (const PLTimelineLabelItem& item : items) {
            EXPECT_GE(item.code, first);
            EXPECT_LT(item.code, first + count);
            const QString sample = config->displayValueForTimelineFormat(item.code);
            // Without this check an empty title would match an empty sample below.
            EXPECT_FALSE(sample.isEmpty());
            // The sample itself, or the sample numbered within its run.
            EXPECT_TRUE(item.title == sample || item.title.startsWith(sample + QStringLiteral(" ("))) << item.code;
            titles.append(item.title);
        }
        // The set drops duplicates, so equal sizes mean that no two entries of a unit's list read
        // the same. Formats with equal samples need their number for this.
        EXPECT_EQ(titles.size(), QSet<QString>(titles.begin(), titles.end()).size()) << unit;
    }
}

TEST_F(TimescalePopoverTest, TheCountStopsAtItsUnitsLimitAndUndoRefillsTheControls)
{
    ASSERT_TRUE(config);
    // With months in tier 2 the count field takes its limit of 12 from the month unit.
    config->setTimelineUnitType(PLTimelineUnitType::Month, 2);
    undoManager().removeAllActions();
    PLFormatTimescaleViewController* popover = PLFormatTimescaleViewController::sharedController();
    popover->showRelativeToRect(QRectF(0, 0, 100, 20), &host, config);
    const uint64_t before = config->timelineTileFactor();
    // 13 is over the limit: the field falls back to 12, but the configuration must keep its old
    // factor. Only the valid 5 below is written.
    popover->edtCount->setValue(13);
    EXPECT_EQ(popover->edtCount->value(), 12);
    EXPECT_EQ(config->timelineTileFactor(), before);
    popover->edtCount->setValue(5);
    EXPECT_EQ(config->timelineTileFactor(), 5u);
    undo();
    // The field is refilled from the configuration while events are processed, so it is read only
    // after this.
    QCoreApplication::processEvents();
    EXPECT_EQ(config->timelineTileFactor(), before);
    EXPECT_EQ(popover->edtCount->value(), int(before));

    // The margins are bounded, in the fields and in the configuration, and applied; alignment segments carry
    // their tags.
    EXPECT_EQ(popover->edtPrefix->maximum(), 1000);
    // These setters are called past the fields, so the configuration has to apply the limit of
    // 1000 itself.
    config->setTimelinePrefix(1000000000);
    config->setTimelineSuffix(5000);
    EXPECT_EQ(config->timelinePrefix(), 1000u);
    EXPECT_EQ(config->timelineSuffix(), 1000u);
    popover->edtPrefix->setValue(5);
    EXPECT_EQ(config->timelinePrefix(), 5u);
    // The id of the button in its group is the alignment value that gets stored, here 1 for tier
    // 2.
    popover->sgAlign[2]->button(1)->click();
    EXPECT_EQ(config->timelineTextAlignment(2), 1);
}

// The popover shows the boxes of the chosen tiers and is as high as they are: fewer tiers leave no blank bands
// around the title; the controls of every box start at one x.
TEST_F(TimescalePopoverTest, ThePopoverFitsItsTiersAndLinesTheirControlsUp)
{
    ASSERT_TRUE(config);
    PLFormatTimescaleViewController* popover = PLFormatTimescaleViewController::sharedController();
    // Without animation the heights read after processing events are final ones.
    popover->popover()->setAnimates(false);
    config->setTimelineDisplayType(3);
    popover->showRelativeToRect(QRectF(0, 0, 100, 20), &host, config);
    QCoreApplication::processEvents();
    QWidget* content = popover->contentView();
    const int threeTiers = content->height();
    // The controls may sit in different boxes, so their positions are mapped to the content view
    // before they are compared.
    const auto x = [content](const QWidget* widget) { return widget->mapTo(content, QPoint(0, 0)).x(); };
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(x(popover->pbUnitType[size_t(row)]), x(popover->pbUnitType[2])) << row;
        EXPECT_EQ(x(popover->pbLabel[size_t(row)]), x(popover->pbUnitType[2])) << row;
    }
    EXPECT_EQ(x(popover->edtCount), x(popover->pbUnitType[2]));
    EXPECT_EQ(x(popover->pbWorkfreeCalendar), x(popover->pbUnitType[2]));

    // The order shrinks the popover twice and then grows it again, so the last pass shows that the
    // first height comes back exactly.
    for (const int tiers : { 2, 1, 3 }) {
        // The index is one less than the number of tiers: index 1 stands for two tiers.
        popover->pbDisplayType->setCurrentIndex(tiers - 1);
        popover->onDisplayTypeChanged();
        QCoreApplication::processEvents();
        EXPECT_EQ(config->timelineDisplayType(), tiers);
        // Tiers disappear from the top: box 0 needs all three tiers, box 1 at least two.
        EXPECT_EQ(popover->tierBoxes[0]->isVisible(), tiers >= 3) << tiers;
        EXPECT_EQ(popover->tierBoxes[1]->isVisible(), tiers >= 2) << tiers;
        EXPECT_LE(popover->titleLabel()->height(), popover->titleLabel()->sizeHint().height() + 1)
            << tiers << ": no band around the title";
        EXPECT_EQ(content->height(), content->sizeHint().height()) << tiers;
        if (tiers < 3) {
            EXPECT_LT(content->height(), threeTiers) << tiers;
        } else {
            EXPECT_EQ(content->height(), threeTiers);
        }
    }
}

TEST_F(TimescalePopoverTest, MarginsAreOffWhileTheCustomRangeIsUsed)
{
    ASSERT_TRUE(config);
    PLFormatTimescaleViewController* popover = PLFormatTimescaleViewController::sharedController();
    popover->showRelativeToRect(QRectF(0, 0, 100, 20), &host, config);
    EXPECT_TRUE(popover->edtPrefix->isEnabled());
    // The switch is made in the configuration while the popover is open, so the fields have to
    // follow a change they did not cause.
    config->setUseCustomTimelineRange(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(popover->edtPrefix->isEnabled());
    EXPECT_FALSE(popover->edtSuffix->isEnabled());
    EXPECT_TRUE(popover->dpCustomRangeFrom->isEnabled());
}

TEST_F(TimescalePopoverTest, TheCustomRangePopoverSetsTheRangeAndItsResetOnlyFillsThePicker)
{
    ASSERT_TRUE(config);
    config->setUseCustomTimelineRange(true);
    // The range is 13 to 20 March, away from the project start on the 11th, so a reset is visible
    // in the picker.
    config->setTimelineRangeFromDate(day0 + 2 * 1440, day0 + 9 * 1440);
    undoManager().removeAllActions();
    PLCustomTimelineRangeViewController* popover = PLCustomTimelineRangeViewController::sharedController();
    popover->showRelativeToRect(QRectF(0, 0, 20, 20), &host, config);
    EXPECT_EQ(popover->dpRangeFrom->dateValue(), nsDateFromDateTime(day0 + 2 * 1440));
    EXPECT_EQ(popover->dpRangeTo->dateValue(), nsDateFromDateTime(day0 + 9 * 1440));

    // The reset only puts the project start into the picker. The configuration still has 13 March
    // until the change handler runs.
    popover->onBtnResetStartClicked();
    EXPECT_EQ(popover->dpRangeFrom->dateValue(), nsDateFromDateTime(project.startDate()));
    EXPECT_EQ(config->customTimelineStartDate(), day0 + 2 * 1440);
    // The handler stores the start of the picked day: the project starts at 08:00 on 11 March, and
    // the range then starts at 00:00.
    popover->onRangeFromChanged();
    EXPECT_EQ(config->customTimelineStartDate(), startOfDay(project.startDate()));
    // Undo refreshes both pickers.
    undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(popover->dpRangeFrom->dateValue(), nsDateFromDateTime(day0 + 2 * 1440));
}

TEST_F(TimescalePopoverTest, TypedDatesAreCheckedBeforeTheyAreTaken)
{
    PLDatePicker picker(&host);
    const QString placeholder = picker.cell().placeholderString();
    // Blanks alone and the untouched placeholder both count as no entry, which is kept apart from
    // text that is not a date.
    EXPECT_EQ(checkTypedDate(picker, QStringLiteral("   "), placeholder), PLTypedDateCheck::Empty);
    EXPECT_EQ(checkTypedDate(picker, placeholder, placeholder), PLTypedDateCheck::Empty);
    EXPECT_EQ(checkTypedDate(picker, QStringLiteral("no date at all"), placeholder), PLTypedDateCheck::Unreadable);
    // The picker's own formatter writes the text, so the check does not depend on one date format.
    const QString typed = picker.cell().formatter().stringForObjectValue(nsDateFromDateTime(day0 + 600));
    EXPECT_EQ(checkTypedDate(picker, typed, placeholder), PLTypedDateCheck::Accept);
}

} // namespace
