/*
 * Checks the baselines of a task: their names, their cost over a range of dates, their archives
 * and their reading from project XML. A baseline keeps its own saved amounts but answers some
 * questions from the task it belongs to. Baselines and their time distributions are made on
 * demand, and merely asking for one can create it, so several tests check what exists before they
 * use an accessor that would make it. Archive tests write a baseline, read it back and compare the
 * new object with the values set.
 */
#include "ArchiveRoundTrip.h"
#include "ProjectTestSupport.h"
#include "model/resources/PLResourceBaseline.h"
#include "model/tasks/PLTaskBaseline.h"
#include "model/timephased/PLTimePhasedBaselineCostDataItem.h"
#include "model/timephased/PLTimephasedData.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLXMLDocumentReader.h"
#include "platform/PLXMLEventParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Days are counted from Monday as day 0, so at(1, 17) is Tuesday 17:00. The task is given the
// project's start before any baseline is built on it.
class BaselineOfTask : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project.setStartDate(at(0, 8));
        task = appendTask(project, QStringLiteral("T"));
    }

    // From 08:00 to 17:00 is nine hours by the clock but 480 working minutes, because 12:00 to
    // 13:00 is a break. The saved date is left unset; tests that need one set it.
    std::shared_ptr<PLBaseline> savedMondayBaseline(double cost)
    {
        auto baseline = std::make_shared<PLTaskBaseline>(task.get());
        baseline->setStart(at(0, 8));
        baseline->setFinish(at(0, 17));
        baseline->setDuration(480);
        baseline->setCost(cost);
        return baseline;
    }

    // The duration is given apart from the dates, so an item may have no duration and still carry
    // a cost.
    std::shared_ptr<PLTimePhasedBaselineCostDataItem> costItem(
        PLDateTime start, PLDateTime finish, int64_t duration, double cost)
    {
        auto item = std::make_shared<PLTimePhasedBaselineCostDataItem>();
        item->setStart(start);
        item->setFinish(finish);
        item->setDuration(duration);
        item->setCost(cost);
        return item;
    }

    PLProject project;
    std::shared_ptr<PLTask> task;
};

QString localized(const char* key)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QString::fromLatin1(key));
}

/// The task's part of a document reader: it hands each Baseline element to a new baseline's own handler
/// and counts the end events that come back to it once the handler is gone.
class BaselineReader : public PLXMLDocumentReader
{
public:
    explicit BaselineReader(PLTask* task)
        : m_task(task)
    { }

    // Pushing the baseline's handler passes the following elements to it, so this reader sees none
    // of the baseline's children until that handler is gone. Other elements at this level, such as
    // Task, are ignored.
    void didStartElement(PLXMLDocumentReader& reader, const QString& name, const PLXMLAttributes&) override
    {
        if (name != QLatin1String("Baseline"))
            return;
        reading = std::make_shared<PLTaskBaseline>(m_task);
        reader.push(PLBaseline::xmlElementHandler(reading));
    }
    // A depth of 0 means no pushed handler is left, so an end event arriving while one is still in
    // place is not counted.
    void didEndElement(PLXMLDocumentReader& reader, const QString& name) override
    {
        if (name == QLatin1String("Baseline") && reader.depth() == 0)
            ++baselinesEnded;
    }

    std::shared_ptr<PLBaseline> reading;
    int baselinesEnded = 0;

private:
    // Not owned; the task has to outlive the reader.
    PLTask* m_task;
};

} // namespace

// The name grows with the state: index 0 shows no number, and the part in parentheses appears once
// the baseline has a start and is no longer empty. Without a saved date it says that the date is
// unknown.
TEST_F(BaselineOfTask, NameTellsTheIndexAndWhenItWasSaved)
{
    auto baseline = std::make_shared<PLTaskBaseline>(task.get());
    EXPECT_TRUE(baseline->isEmpty());
    EXPECT_EQ(baseline->localizedName(), localized("Baseline"));
    baseline->setID(3);
    EXPECT_EQ(baseline->localizedName(), localized("Baseline") + QStringLiteral(" 3"));
    baseline->setStart(at(0, 8));
    EXPECT_EQ(baseline->localizedName(),
        localized("Baseline") + QStringLiteral(" 3 (") + localized("LastSavedOnUnknown") + QStringLiteral(")"));
    baseline->setSaved(at(0, 9));
    // Compares the beginning alone, since the saved date follows in a form this test does not fix.
    EXPECT_TRUE(baseline->localizedName().startsWith(
        localized("Baseline") + QStringLiteral(" 3 (") + localized("LastSavedOn")));
}

// A cost of 480 over 480 working minutes makes one per minute, so each expected cost is also the
// number of working minutes in the range: 240 for the morning, 0 for the break, and 0 after the
// finish. A reversed range gives 0.
TEST_F(BaselineOfTask, CostWithoutCostItemsFollowsWorkingTimeAndStopsAtTheFinish)
{
    const auto baseline = savedMondayBaseline(480);
    PLCalendar* calendar = task->calcCalendar();
    EXPECT_DOUBLE_EQ(baseline->costFromDate(at(0, 0), at(2, 0), calendar), 480);
    EXPECT_DOUBLE_EQ(baseline->costFromDate(at(0, 8), at(0, 12), calendar), 240);
    EXPECT_DOUBLE_EQ(baseline->costFromDate(at(0, 12), at(0, 13), calendar), 0);
    EXPECT_DOUBLE_EQ(baseline->costFromDate(at(1, 0), at(2, 0), calendar), 0);
    EXPECT_DOUBLE_EQ(baseline->costFromDate(at(0, 10), at(0, 9), calendar), 0);
    // With no duration there is nothing to spread the cost over, and the result is 0 rather than a
    // division by zero.
    baseline->setDuration(0);
    EXPECT_DOUBLE_EQ(baseline->costFromDate(at(0, 0), at(2, 0), calendar), 0);

    PLUsageDetailValue value;
    // Set beforehand to show that calculateCosts overwrites the actual cost with 0. From 13:00 to
    // 15:00 the cost is 120.
    value.actualCost = 5;
    baseline->setDuration(480);
    baseline->calculateCosts(&value, at(0, 13), at(0, 15));
    EXPECT_DOUBLE_EQ(value.cost, 120);
    EXPECT_DOUBLE_EQ(value.actualCost, 0);
}

// The baseline's own cost is 0 here, so the totals can come from the items alone.
TEST_F(BaselineOfTask, CostItemsAreWalkedInOrder)
{
    const auto baseline = savedMondayBaseline(0);
    // The finish moves to Tuesday so that the later items lie within the baseline.
    baseline->setFinish(at(1, 17));
    baseline->timephasedData()->setBaselineCostData({ costItem(at(0, 8), at(0, 17), 480, 100),
        costItem(at(1, 8), at(1, 8), 0, 50), costItem(at(1, 13), at(1, 17), 240, 0) });
    // From Monday 12:00 to Tuesday 12:00: 240 of the first item's 480 working minutes, all of the second.
    EXPECT_DOUBLE_EQ(baseline->costFromDate(at(0, 12), at(1, 12), task->calcCalendar()), 50 + 50);
    // An item of no duration counts whole in any range it touches.
    EXPECT_DOUBLE_EQ(baseline->costFromDate(at(1, 8), at(1, 9), task->calcCalendar()), 50);
}

// work() answers the task's 600 while baselineWork() answers the saved 480, so the two must not be
// used for each other. Actual duration, units and calendar also match the task's, but actual work
// is 0.
TEST_F(BaselineOfTask, StandsInForItsOwner)
{
    task->setWork(600);
    task->setActualDuration(120);
    const auto baseline = savedMondayBaseline(0);
    baseline->setBaselineWork(480);
    EXPECT_DOUBLE_EQ(baseline->work(), 600);
    EXPECT_DOUBLE_EQ(baseline->baselineWork(), 480);
    EXPECT_EQ(baseline->actualDuration(), 120);
    EXPECT_DOUBLE_EQ(baseline->units(), task->units());
    EXPECT_EQ(baseline->calcCalendar(), task->calcCalendar());
    EXPECT_EQ(baseline->completeThrough(), at(0, 8));
    EXPECT_EQ(baseline->taskMode(), PLTaskMode::Automatic);
    EXPECT_EQ(baseline->resourceType(), PLResourceType::Work);
    EXPECT_DOUBLE_EQ(baseline->actualWork(), 0);
    EXPECT_FALSE(baseline->shouldAdjustWork());
    // The estimated state is derived from the duration format and has no setter call of its own
    // here.
    baseline->setDurationFormat(PLDurationFormat::EstimatedElapsedDays);
    EXPECT_TRUE(baseline->estimated());
    EXPECT_TRUE(baseline->durationEnumerated());
    EXPECT_EQ(baseline->timephasedData()->parent(), baseline.get());
}

// Amounts pass through a 32-bit float, so 0.1 comes back as double(0.1f), which differs from 0.1.
// A value such as 7.25, which a float holds exactly, returns unchanged.
TEST_F(BaselineOfTask, ArchiveKeepsAmountsInSinglePrecision)
{
    auto baseline = savedMondayBaseline(1234.56);
    baseline->setID(4);
    baseline->setSaved(at(0, 7));
    baseline->setBaselineWork(0.1);
    baseline->setFixedCost(7.25);
    baseline->setWorkBudget(960);
    baseline->setCostBudget(99.9);
    baseline->setDurationFormat(PLDurationFormat::EstimatedElapsedDays);
    baseline->setFixedCostAccrual(PLCostAccrual::End);
    // Asking for the distribution makes it, so the archive has one to carry even though its items
    // are removed.
    baseline->timephasedData()->removeAllItems();

    const auto read = archiveRoundTrip(baseline);
    ASSERT_NE(read, nullptr);
    // The pointer's type is the base class, so this shows that the archive kept the actual class.
    EXPECT_EQ(read->archiveClassName(), PLTaskBaseline::className());
    EXPECT_EQ(read->ID(), 4u);
    EXPECT_EQ(read->saved(), at(0, 7));
    EXPECT_EQ(read->start(), at(0, 8));
    EXPECT_EQ(read->finish(), at(0, 17));
    EXPECT_EQ(read->duration(), 480);
    EXPECT_EQ(read->durationFormat(), PLDurationFormat::EstimatedElapsedDays);
    EXPECT_EQ(read->fixedCostAccrual(), PLCostAccrual::End);
    EXPECT_EQ(read->baselineWork(), double(0.1f));
    EXPECT_NE(read->baselineWork(), 0.1);
    EXPECT_EQ(read->cost(), double(1234.56f));
    EXPECT_EQ(read->fixedCost(), 7.25);
    EXPECT_EQ(read->costBudget(), double(99.9f));
    EXPECT_EQ(read->timephasedData()->parent(), read.get());
    // The distribution keeps the span it was saved with.
    EXPECT_EQ(read->timephasedData()->start(), baseline->timephasedData()->start());
    EXPECT_EQ(read->timephasedData()->finish(), baseline->timephasedData()->finish());
}

// A baseline as files written before baselines made their distribution on demand hold it: every baseline
// with a distribution of its own, empty when the baseline was never saved.
class EarlierBaselineRecord : public PLCoding
{
public:
    // Left at PLNoDate, these stand for a baseline that was never saved; a test sets both for a
    // saved one.
    PLDateTime start = PLNoDate;
    PLDateTime finish = PLNoDate;

    // The archive names the real baseline class, so reading creates a PLTaskBaseline and not this
    // record. That is why initWithCoder has nothing to do.
    QString archiveClassName() const override { return PLTaskBaseline::className(); }
    QStringList archiveClassHierarchy() const override
    {
        return { PLTaskBaseline::className(), PLBaseline::className(), QStringLiteral("NSObject") };
    }
    // Writes some of a baseline's values and no amounts, so the reader also has to cope with keys
    // that are absent.
    void encodeWithCoder(PLArchiveWriter& coder) const override
    {
        coder.encodeObject(QVariant::fromValue<quint64>(3), QStringLiteral("PLBaselineID"));
        coder.encodeInt64(PLNoDate, QStringLiteral("PLBaselineSaved"));
        coder.encodeInt64(start, QStringLiteral("PLBaselineStart"));
        coder.encodeInt64(finish, QStringLiteral("PLBaselineFinish"));
        coder.encodeInteger(39, QStringLiteral("PLBaselineDurationFormat"));
        // Written whether or not the baseline has dates, and without dates of its own.
        coder.encodeObject(std::make_shared<PLTimephasedData>(), QStringLiteral("PLBaselineTimephasedData"));
        coder.encodeObject(QVariantList(), QStringLiteral("PLBaselineUsageDetailValues"));
    }
    bool initWithCoder(PLArchiveReader&) override { return true; }
};

// Most baselines are never saved: they make no distribution until one is needed, and archive none.
TEST_F(BaselineOfTask, BaselinesNeverSavedMakeNoDistribution)
{
    // The calls up to the copies must all work without a distribution. hasTimephasedData() is the
    // way to ask, because timephasedData() would create the very thing the test says is absent.
    const auto baseline = task->baselineAtIndex(5);
    baseline->initUsageDetailValues();
    baseline->updateUsageDetailValues();
    baseline->clearUsageDetailValues();
    EXPECT_EQ(baseline->costFromDate(at(0, 0), at(7, 0), task->calcCalendar()), 0);
    baseline->updateValues(*baseline->copy());
    EXPECT_FALSE(baseline->copy()->hasTimephasedData());
    EXPECT_FALSE(baseline->hasTimephasedData());

    const auto read = archiveRoundTrip(baseline);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->ID(), 5u);
    EXPECT_FALSE(read->hasTimephasedData());
    // Asked for, it is an empty one without dates that belongs to the baseline; asking changes nothing that
    // is saved.
    QByteArray before, after;
    // The bytes are taken before and after the distribution is made. They must be equal, which
    // means that a bare distribution is left out of the archive.
    archiveRoundTrip(read, &before);
    EXPECT_EQ(read->timephasedData()->parent(), read.get());
    EXPECT_TRUE(read->timephasedData()->isBare());
    archiveRoundTrip(read, &after);
    EXPECT_EQ(after, before);

    // Saving is what gives the baseline a distribution, with the task's start and finish. The
    // pointer taken at the beginning still refers to the task's baseline 5, so it sees both the
    // saving and the clearing.
    task->saveBaseline(5);
    ASSERT_TRUE(baseline->hasTimephasedData());
    const auto saved = archiveRoundTrip(baseline);
    ASSERT_NE(saved, nullptr);
    ASSERT_TRUE(saved->hasTimephasedData());
    EXPECT_EQ(saved->timephasedData()->start(), task->start());
    EXPECT_EQ(saved->timephasedData()->finish(), task->finish());
    task->clearBaseline(5);
    EXPECT_TRUE(baseline->isEmpty());
}

// Files written with an empty distribution for every baseline open the same, without making them; a
// baseline with dates keeps one.
TEST_F(BaselineOfTask, EarlierArchivesWithEmptyDistributionsOpenTheSame)
{
    for (const bool withDates : { false, true }) {
        auto record = std::make_shared<EarlierBaselineRecord>();
        if (withDates) {
            record->start = at(0, 8);
            record->finish = at(0, 17);
        }
        PLError error;
        // The record goes through the ordinary writer and reader, and the result is taken as a
        // baseline, since that is the class named in the archive.
        const auto read = codingObject<PLBaseline>(
            PLArchiveReader::unarchivedObject(PLArchiveWriter::archivedData(codingVariant(record)), &error));
        ASSERT_NE(read, nullptr) << error.localizedFailureReason().toStdString();
        EXPECT_EQ(read->ID(), 3u);
        EXPECT_EQ(read->isEmpty(), !withDates);
        EXPECT_EQ(read->hasTimephasedData(), withDates);
        // The record set no dates on its distribution, so 08:00 and 17:00 here are taken from the
        // baseline's own start and finish.
        if (withDates) {
            EXPECT_EQ(read->timephasedData()->parent(), read.get());
            EXPECT_EQ(read->timephasedData()->start(), at(0, 8));
            EXPECT_EQ(read->timephasedData()->finish(), at(0, 17));
        }
    }
}

// Bad values are replaced one by one, and the rest of the object still opens. The ID 42 lies
// outside 0 to 10 and becomes 0, a date of 0 becomes PLNoDate, negative and non-finite numbers
// become 0, and unknown enumeration values fall back to Days and Start.
TEST_F(BaselineOfTask, DamagedArchiveValuesAreCleaned)
{
    auto baseline = std::make_shared<PLTaskBaseline>(task.get());
    baseline->setID(42);
    baseline->setSaved(0);
    baseline->setStart(0);
    baseline->setFinish(0);
    baseline->setDuration(-60);
    baseline->setDurationFormat(static_cast<PLDurationFormat>(99));
    baseline->setBaselineWork(-5);
    baseline->setCost(std::numeric_limits<double>::quiet_NaN());
    baseline->setFixedCost(std::numeric_limits<double>::infinity());
    baseline->setFixedCostAccrual(static_cast<PLCostAccrual>(9));

    const auto read = archiveRoundTrip(std::static_pointer_cast<PLBaseline>(baseline));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->ID(), 0u);
    EXPECT_EQ(read->saved(), PLNoDate);
    EXPECT_EQ(read->start(), PLNoDate);
    EXPECT_EQ(read->finish(), PLNoDate);
    // Follows from the cleaned dates: had the 0 been kept as a date, the baseline would count as
    // saved.
    EXPECT_TRUE(read->isEmpty());
    EXPECT_EQ(read->duration(), 0);
    EXPECT_EQ(read->durationFormat(), PLDurationFormat::Days);
    EXPECT_EQ(read->baselineWork(), 0);
    EXPECT_EQ(read->cost(), 0);
    EXPECT_EQ(read->fixedCost(), 0);
    EXPECT_EQ(read->fixedCostAccrual(), PLCostAccrual::Start);
}

// An entry keeps the baselines a file gives it only when one of them stores anything a new baseline does not;
// otherwise it holds none and makes new ones when they are first asked for.
TEST_F(BaselineOfTask, AdoptedBaselinesAreKeptOnlyWhenOneDiffersFromANewOne)
{
    using Baselines = QList<std::shared_ptr<PLBaseline>>;
    // Each case changes a list of new baselines in one way and tells whether the task should then
    // keep that list.
    struct Case
    {
        const char* name;
        std::function<void(Baselines&)> change;
        bool kept;
    };
    // Negative zero equals zero under ==, so keeping it takes a comparison stricter than that. The
    // distribution case changes nothing but asks for one, which is enough to make it. A list of
    // ten falls short of the full number and is dropped.
    const Case cases[] = {
        { "all new", [](Baselines&) {}, false },
        { "stored IDs are replaced by the index", [](Baselines& list) { list[3]->setID(7); }, false },
        { "saved date", [](Baselines& list) { list[10]->setSaved(at(0, 7)); }, true },
        { "start alone", [](Baselines& list) { list[1]->setStart(at(0, 8)); }, true },
        { "finish alone", [](Baselines& list) { list[1]->setFinish(at(0, 8)); }, true },
        { "duration", [](Baselines& list) { list[2]->setDuration(60); }, true },
        { "duration format", [](Baselines& list) { list[2]->setDurationFormat(PLDurationFormat::EstimatedMinutes); },
            true },
        { "work", [](Baselines& list) { list[4]->setBaselineWork(1); }, true },
        { "a cost of negative zero", [](Baselines& list) { list[4]->setCost(-0.0); }, true },
        { "work budget", [](Baselines& list) { list[6]->setWorkBudget(60); }, true },
        { "cost budget", [](Baselines& list) { list[6]->setCostBudget(5); }, true },
        { "fixed cost", [](Baselines& list) { list[8]->setFixedCost(5); }, true },
        { "fixed cost accrual", [](Baselines& list) { list[8]->setFixedCostAccrual(PLCostAccrual::End); }, true },
        { "a distribution", [](Baselines& list) { list[9]->timephasedData(); }, true },
        { "a resource's baseline", [](Baselines& list) { list[0] = std::make_shared<PLResourceBaseline>(); }, true },
        { "ten baselines", [](Baselines& list) { list.removeLast(); }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Baselines read;
        // Made without an owner, as the task has yet to adopt them. The full number is needed,
        // because a shorter list is dropped.
        for (int64_t index = 0; index < PLEntry::NumberOfBaselines; ++index)
            read.append(std::make_shared<PLTaskBaseline>());
        c.change(read);
        task->adoptBaselines(read);
        // Has to come before baselines() is called, since that call makes the missing ones and
        // would hide a dropped list. The lists are compared by pointer, so a kept list holds the
        // very objects that were read.
        if (c.kept)
            EXPECT_EQ(task->madeBaselines(), read);
        else
            EXPECT_TRUE(task->madeBaselines().isEmpty());
        // Either way the task answers eleven baselines of its own, indexed 0 to 10.
        ASSERT_EQ(task->baselines().size(), PLEntry::NumberOfBaselines);
        // Adoption sets the owner and the index on kept baselines too, so a stored ID does not
        // decide a baseline's place.
        for (int64_t index = 0; index < PLEntry::NumberOfBaselines; ++index) {
            EXPECT_EQ(task->baselines()[index]->entry(), task.get());
            EXPECT_EQ(task->baselines()[index]->ID(), uint64_t(index));
            EXPECT_EQ(task->baselines()[index]->baselineIndex(), index);
        }
    }
}

// The base values of a task read as a new baseline's without making the baselines; setting one makes them.
TEST_F(BaselineOfTask, BaseValuesAreReadWithoutMakingTheBaselines)
{
    // Starts from a task without baselines, so the values read below cannot come from one made
    // earlier.
    task->resetBaselines();
    const auto fresh = std::make_shared<PLTaskBaseline>();
    EXPECT_EQ(task->baseStart(), fresh->start());
    EXPECT_EQ(task->baseFinish(), fresh->finish());
    EXPECT_EQ(task->baseDuration(), fresh->duration());
    EXPECT_EQ(task->baseDurationFormat(), fresh->durationFormat());
    EXPECT_EQ(task->baseWork(), fresh->baselineWork());
    EXPECT_EQ(task->baseCost(), fresh->cost());
    // Asking the project about baseline 0 must not make the baselines either, which the next check
    // confirms.
    EXPECT_TRUE(project.isEmptyBaseline(0));
    EXPECT_TRUE(task->madeBaselines().isEmpty());

    // Setting one base value makes the whole set, not just the first, and the value goes to index
    // 0.
    task->setBaseCost(12);
    ASSERT_EQ(task->madeBaselines().size(), PLEntry::NumberOfBaselines);
    EXPECT_EQ(task->baselineAtIndex(0)->cost(), 12);
    EXPECT_EQ(task->baseCost(), 12);
}

TEST_F(BaselineOfTask, ProjectXMLBaselineTakesTheOwnersDurationWhenItHasNone)
{
    // Built by hand and not added to the project's tasks, so its calendar has to be rebuilt after
    // the project is set.
    auto owner = std::make_shared<PLTask>();
    owner->setProject(&project);
    owner->rebuildCalcCalendar();
    owner->setDurationFormat(PLDurationFormat::EstimatedDays);
    // There is no duration element. Costs are written in hundredths, so 12345 is 123.45 and 250 is
    // 2.5, and PT16H0M0S is 960 minutes of work. The TimephasedData and Other elements check that
    // nested and unknown content does not end the baseline early.
    PLXMLEventParser parser(QByteArrayLiteral("<Task><Baseline><Number>2</Number>"
                                              "<Start>2025-03-03T08:00:00</Start><Finish>2025-03-04T17:00:00</Finish>"
                                              "<Work>PT16H0M0S</Work><Cost>12345</Cost><FixedCost>250</FixedCost>"
                                              "<TimephasedData><Type>1</Type></TimephasedData><Other>x</Other>"
                                              "</Baseline></Task>"));
    BaselineReader reader(owner.get());
    parser.setDelegate(&reader);
    ASSERT_TRUE(parser.parse());
    ASSERT_NE(reader.reading, nullptr);
    EXPECT_EQ(reader.baselinesEnded, 1);
    const PLBaseline& read = *reader.reading;
    EXPECT_EQ(read.ID(), 2u);
    EXPECT_EQ(read.start(), at(0, 8));
    EXPECT_EQ(read.finish(), at(1, 17));
    // Equals the working time between the two dates, two days of 480 minutes. The format, also
    // absent from the XML, is the owner's.
    EXPECT_EQ(read.duration(), 960);
    EXPECT_EQ(read.durationFormat(), PLDurationFormat::EstimatedDays);
    EXPECT_DOUBLE_EQ(read.baselineWork(), 960);
    EXPECT_DOUBLE_EQ(read.cost(), 123.45);
    EXPECT_DOUBLE_EQ(read.fixedCost(), 2.5);
}
