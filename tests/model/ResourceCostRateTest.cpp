/*
 * Exercises the rates of a resource: finding the row of a cost rate table that applies on a date,
 * keeping table A and the resource's own rates in step, archiving, undo, and conversion to and
 * from text. A rate is stored per minute beside a format that says in which unit it is shown, so
 * 45 an hour is held as 0.75 with the hourly format. Work is likewise stored in minutes and shown
 * in the project's work format. The tests on ResourceInProject share that fixture's document,
 * project and resource, and set the current date or the calendar options where a result depends on
 * them.
 */
#include "ResourceTestSupport.h"
#include "foundation/PLValueScanners.h"
#include "model/entries/PLModelNotifications.h"
#include "model/resources/PLResourceAvailabilityItem.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLError.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"
#include "support/NotificationRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>

namespace {

// Unit names are taken from the localized strings, so that the expected texts do not depend on the
// language the tests run in.
QString hours()
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLShortDurationHoursDesc"));
}

QString days()
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLShortDurationDaysDesc"));
}

// Writes the object to archive data and reads it back as a new object. The reader's error is not
// reported here, so callers assert that the returned pointer is set before using it.
template <class T> std::shared_ptr<T> roundTrip(const std::shared_ptr<T>& object)
{
    PLError error;
    const QVariant root
        = PLArchiveReader::unarchivedObject(PLArchiveWriter::archivedData(codingVariant(object)), &error);
    return codingObject<T>(root);
}

} // namespace

TEST(CostRateTable, EffectiveRowIsTheFirstThatHasNotEndedByTheDate)
{
    // The end date belongs to the row: at june30 the first row still applies, and one minute later
    // the second does. The lookup returns the table's own item, which is why pointers are
    // compared.
    const PLDateTime june30 = dateTimeFromYearMonthDay(2026, 6, 30);
    const PLCostRateTable table { rateRow(june30, 1), rateRow(PLDistantFutureDateTime, 2) };
    EXPECT_EQ(costRateTableItemForDate(table, june30 - 1), table[0]);
    EXPECT_EQ(costRateTableItemForDate(table, june30), table[0]);
    EXPECT_EQ(costRateTableItemForDate(table, june30 + 1), table[1]);
    // Without a date the first row is the answer.
    EXPECT_EQ(costRateTableItemForDate(table, PLNoDate), table[0]);
    // When each row has ended before the date, or the table is empty, the result is null and not
    // the last row.
    EXPECT_FALSE(costRateTableItemForDate({ rateRow(june30, 1) }, june30 + 1));
    EXPECT_FALSE(costRateTableItemForDate({}, june30));

    // Over many rows the search answers what a walk from the first row answers, equal end dates included.
    PLCostRateTable many;
    // Halving the index gives the rows end dates in pairs: rows 0 and 1 both end at june30, rows
    // 998 and 999 both end 499 days later. A search that lands on the second of a pair would
    // return the wrong row.
    for (int64_t i = 0; i < 1000; ++i)
        many.append(rateRow(june30 + (i / 2) * PLMinutesPerDay, double(i)));
    // The plain definition of the lookup, used as the reference: the first row whose end is not
    // before the date.
    const auto walk = [&many](PLDateTime date) -> std::shared_ptr<PLResourceCostRateTableItem> {
        for (const auto& item : many) {
            if (item->endDate() >= date)
                return item;
        }
        return nullptr;
    };
    // The dates cover both edges and the middle: before and at the first end, row 2 just after it,
    // row 500 at 250 days, row 998 at the last end, and null one minute beyond.
    for (const PLDateTime date : { june30 - 5, june30, june30 + 1, june30 + 250 * PLMinutesPerDay,
             june30 + 499 * PLMinutesPerDay, june30 + 499 * PLMinutesPerDay + 1 })
        EXPECT_EQ(costRateTableItemForDate(many, date), walk(date)) << date;
}

TEST(CostRateTable, RowsAndAvailabilityKeepTheirValuesThroughTheArchive)
{
    // 0.1 has no exact binary form, so any detour through rounded text would show in the exact
    // comparison below.
    auto item = rateRow(dateTimeFromYearMonthDay(2026, 6, 30), 0.1, 0.25);
    item->setStartDate(dateTimeFromYearMonthDay(2026, 1, 1));
    item->setCostPerUse(12.5);
    item->setStandardRateFormat(PLRateFormat::PerDay);
    item->setOvertimeRateFormat(PLRateFormat::Unused);
    const auto decoded = roundTrip(item);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->startDate(), item->startDate());
    EXPECT_EQ(decoded->endDate(), item->endDate());
    // Rates keep their whole precision: costs computed from them are the same after opening again.
    EXPECT_EQ(decoded->standardRate(), 0.1);
    EXPECT_EQ(decoded->overtimeRate(), 0.25);
    EXPECT_EQ(decoded->costPerUse(), 12.5);
    EXPECT_EQ(decoded->standardRateFormat(), PLRateFormat::PerDay);
    EXPECT_EQ(decoded->overtimeRateFormat(), PLRateFormat::Unused);
    EXPECT_EQ(item->compare(*decoded), 0);
    // Rows are ordered by end date: the one ending at 1 sorts before the one ending at 2, although
    // their rates are equal.
    EXPECT_EQ(rateRow(1, 0)->compare(*rateRow(2, 0)), -1);

    // An unknown format number and an infinite rate do not make the round trip fail. They come
    // back as the format without a time unit and a rate of zero, so no such value reaches later
    // calculations.
    item->setStandardRateFormat(static_cast<PLRateFormat>(99));
    item->setStandardRate(std::numeric_limits<double>::infinity());
    const auto repaired = roundTrip(item);
    ASSERT_TRUE(repaired);
    EXPECT_EQ(repaired->standardRateFormat(), PLRateFormat::WithoutTimeUnit);
    EXPECT_EQ(repaired->standardRate(), 0);

    auto available = std::make_shared<PLResourceAvailabilityItem>();
    available->setFrom(dateTimeFromYearMonthDay(2026, 1, 1));
    available->setTo(dateTimeFromYearMonthDay(2026, 2, 1));
    available->setUnits(0.5);
    const auto decodedAvailability = roundTrip(available);
    ASSERT_TRUE(decodedAvailability);
    EXPECT_EQ(decodedAvailability->from(), available->from());
    EXPECT_EQ(decodedAvailability->to(), available->to());
    EXPECT_EQ(decodedAvailability->units(), 0.5);
}

TEST_F(ResourceInProject, TableAAndTheResourceRatesFollowEachOther)
{
    const PLDateTime june30 = dateTimeFromYearMonthDay(2026, 6, 30);
    // An hour past the end of the first row, so the second row is the one in effect when the table
    // is added.
    project.setCurrentDate(june30 + 60);
    // Index 0 is table A. Adding rows to it also copies the effective row's rates to the resource,
    // here 2 and 3.
    resource->addCostRateItems({ rateRow(june30, 1, 1.5), rateRow(PLDistantFutureDateTime, 2, 3) }, 0);
    EXPECT_EQ(resource->standardRate(), 2);
    EXPECT_EQ(resource->overtimeRate(), 3);

    // A rate edit goes into the effective row only, also without re-costing.
    resource->setStandardRate(4);
    resource->setStandardRateFormat(PLRateFormat::PerDay);
    resource->setCostPerUse(7);
    // The setters above change the resource; this call carries its rates, format and cost per use
    // into the table. Row 0 keeps its rate of 1 because its period is over.
    resource->standardRateDidChange(false);
    EXPECT_EQ(resource->costRateTableA()[0]->standardRate(), 1);
    EXPECT_EQ(resource->costRateTableA()[1]->standardRate(), 4);
    EXPECT_EQ(resource->costRateTableA()[1]->standardRateFormat(), PLRateFormat::PerDay);
    EXPECT_EQ(resource->costRateTableA()[1]->costPerUse(), 7);

    // At an earlier current date the first row is in effect and gives its rates.
    project.setCurrentDate(june30);
    // The opposite direction: the table is read again and the effective row overwrites the
    // resource. The end date is inclusive, so at june30 itself row 0 applies and the edited rate
    // of 4 gives way to 1.
    resource->costRateTableDidChange(false);
    EXPECT_EQ(resource->standardRate(), 1);
    EXPECT_EQ(resource->overtimeRate(), 1.5);

    // Without a row in effect nothing moves either way.
    resource->addCostRateItems({ rateRow(june30 - 1, 8) }, 0);
    EXPECT_EQ(resource->standardRate(), 1);
    resource->setStandardRate(5);
    resource->updateCostRateTable();
    EXPECT_EQ(resource->costRateTableA()[0]->standardRate(), 8);
}

TEST_F(ResourceInProject, AddingRowsReplacesATableUnlessThereIsNothingToAdd)
{
    // Tables are numbered from 0 for A to 4 for E, so 2 addresses table C.
    resource->addCostRateItems({ rateRow(PLDistantFutureDateTime, 6) }, 2);
    ASSERT_EQ(resource->costRateTableC().size(), 1);
    EXPECT_EQ(resource->costRateTableC()[0]->standardRate(), 6);
    // An empty list leaves the table as it is and does not clear it.
    resource->addCostRateItems({}, 2);
    EXPECT_EQ(resource->costRateTableC().size(), 1);
    // The indexes 5 and -1 lie just outside the five tables and must change nothing. The loop then
    // checks the four tables other than C, which still start with a row at rate 0.
    resource->addCostRateItems({ rateRow(PLDistantFutureDateTime, 6) }, 5);
    resource->addCostRateItems({ rateRow(PLDistantFutureDateTime, 6) }, -1);
    for (int64_t index : { 0, 1, 3, 4 })
        EXPECT_EQ(resource->costRateTableAtIndex(index)->front()->standardRate(), 0) << index;
}

TEST_F(ResourceInProject, SettingTheTablesFillsMissingOnesAndUndoesAndRedoesAsAWhole)
{
    // Tables D and E get rates other than zero, so that both the filling below and its undoing can
    // be seen.
    resource->addCostRateItems({ rateRow(PLDistantFutureDateTime, 1) }, 3);
    resource->addCostRateItems({ rateRow(PLDistantFutureDateTime, 2) }, 4);
    // Clears the steps recorded by the setup, so the single undo further down can only take back
    // the change of the tables.
    document.undoManager()->removeAllActions();
    project.setNeedsRecalc(false);
    NotificationRecorder recorder(PLResourceDidChange, &document);

    // Only A and B are given. C, D and E are not left alone: each becomes a single row at rate 0,
    // which discards the 1 and 2 set above.
    resource->setCostRateTables(
        { { rateRow(PLDistantFutureDateTime, 0.5) }, { rateRow(PLDistantFutureDateTime, 0.7) } }, true, true);
    EXPECT_EQ(resource->standardRate(), 0.5);
    EXPECT_EQ(resource->costRateTableB()[0]->standardRate(), 0.7);
    for (int64_t index : { 2, 3, 4 }) {
        ASSERT_EQ(resource->costRateTableAtIndex(index)->size(), 1);
        EXPECT_EQ(resource->costRateTableAtIndex(index)->front()->standardRate(), 0) << index;
    }
    // Replacing five tables counts as one change, so observers hear of it once. The undo below
    // adds exactly one more notification.
    EXPECT_EQ(recorder.count(), 1);
    EXPECT_EQ(document.undoManager()->undoActionName(),
        PLLocalizedString(
            QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionResourceCostRateTablesChange")));

    // One step restores all tables together, including D and E, and the resource's own rate
    // returns to 0 along with table A.
    document.undoManager()->undo();
    EXPECT_EQ(resource->standardRate(), 0);
    EXPECT_EQ(resource->costRateTableD()[0]->standardRate(), 1);
    EXPECT_EQ(resource->costRateTableE()[0]->standardRate(), 2);
    EXPECT_EQ(recorder.count(), 2);

    ASSERT_TRUE(document.undoManager()->canRedo());
    document.undoManager()->redo();
    EXPECT_EQ(resource->standardRate(), 0.5);
    EXPECT_EQ(resource->costRateTableD()[0]->standardRate(), 0);
}

TEST_F(ResourceInProject, RatesConvertBetweenPerMinuteAndTheirFormat)
{
    // The options that define the longer units: a month is 20 * 480 = 9600 minutes, while a year
    // is 52 weeks of 2400, or 124800 minutes, and not twelve such months.
    project.setMinutesPerDay(480);
    project.setMinutesPerWeek(2400);
    project.setDaysPerMonth(20);
    struct Case
    {
        PLRateFormat format;
        double minutesPerUnit;
    };
    // The format without a time unit leaves amounts unchanged, and an unused rate gives zero in
    // both directions.
    for (const Case& c : { Case { PLRateFormat::PerMinute, 1 }, Case { PLRateFormat::PerHour, 60 },
             Case { PLRateFormat::PerDay, 480 }, Case { PLRateFormat::PerWeek, 2400 },
             Case { PLRateFormat::PerMonth, 9600 }, Case { PLRateFormat::PerYear, 124800 },
             Case { PLRateFormat::WithoutTimeUnit, 1 }, Case { PLRateFormat::Unused, 0 } }) {
        SCOPED_TRACE(storedValue(c.format));
        // From stored to shown: 0.5 a minute is 240 a day with 480 minutes to the day. The next
        // line goes the other way, where 480 a day is 1 a minute.
        EXPECT_DOUBLE_EQ(PLResource::rateValueWithRate(0.5, c.format, &project), 0.5 * c.minutesPerUnit);
        EXPECT_DOUBLE_EQ(PLResource::convertRate(c.minutesPerUnit, c.format, &project), c.minutesPerUnit ? 1 : 0);
    }
    // Without a project there are no calendar options to convert with, and the result is 0.
    EXPECT_EQ(PLResource::convertRate(60, PLRateFormat::PerHour, nullptr), 0);

    // A damaged option never divides by zero: the rate stays as given.
    project.setMinutesPerDay(0);
    EXPECT_EQ(PLResource::convertRate(48, PLRateFormat::PerDay, &project), 48);
    EXPECT_EQ(PLResource::convertRate(48, PLRateFormat::PerMonth, &project), 48);
    PLRateFormat format = PLRateFormat::PerHour;
    // Reading text meets the same missing day length: the amount stays 48, yet the unit in the
    // text still changes the format to per day.
    EXPECT_EQ(
        PLResource::rateFromStringValue(QStringLiteral("48/") + days(), &format, PLResourceType::Work, &project), 48);
    EXPECT_EQ(format, PLRateFormat::PerDay);
}

TEST_F(ResourceInProject, RatesAsText)
{
    const QString perHour = QStringLiteral("$45.00/") + hours();
    // 0.75 a minute times 60 is 45 an hour, and times 124800 it is 93,600 a year.
    EXPECT_EQ(
        PLResource::rateStringValueWithRate(0.75, PLRateFormat::PerHour, PLResourceType::Work, &project), perHour);
    EXPECT_EQ(PLResource::rateStringValueWithRate(0.75, PLRateFormat::PerYear, PLResourceType::Work, &project),
        QStringLiteral("$93,600.00/")
            + PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLShortDurationYearsDesc")));
    EXPECT_EQ(PLResource::rateStringValueWithRate(0.75, PLRateFormat::WithoutTimeUnit, PLResourceType::Work, &project),
        QStringLiteral("$0.75"));
    // A material rate is a price per unit of material, so the hourly format is ignored and the
    // stored amount is shown as it is.
    EXPECT_EQ(PLResource::rateStringValueWithRate(0.75, PLRateFormat::PerHour, PLResourceType::Material, &project),
        QStringLiteral("$0.75"));
    // An unused rate and a missing project both give a null string.
    EXPECT_TRUE(
        PLResource::rateStringValueWithRate(0.75, PLRateFormat::Unused, PLResourceType::Work, &project).isNull());
    EXPECT_TRUE(
        PLResource::rateStringValueWithRate(0.75, PLRateFormat::PerHour, PLResourceType::Work, nullptr).isNull());
}

TEST_F(ResourceInProject, RatesFromText)
{
    // The format is both input and output: on entry it supplies the unit for text that names none,
    // and on return it holds the unit that was used.
    struct Case
    {
        QString text;
        PLResourceType type;
        PLRateFormat formatBefore;
        double rate;
        PLRateFormat formatAfter;
    };
    // A unit in the text wins over the format before: "1,200 /" with days gives 1200 / 480 = 2.5
    // and switches hourly to daily. An unknown unit such as x keeps the earlier format, so 2400 is
    // read per week as 1. Material and cost resources ignore units, take the number as it stands
    // and end without a time unit. Text without a number gives 0 and keeps the format.
    const Case cases[] = {
        { QStringLiteral("$60/") + hours(), PLResourceType::Work, PLRateFormat::PerMinute, 1, PLRateFormat::PerHour },
        { QStringLiteral("60"), PLResourceType::Work, PLRateFormat::PerHour, 1, PLRateFormat::PerHour },
        { QStringLiteral("$480"), PLResourceType::Work, PLRateFormat::PerDay, 1, PLRateFormat::PerDay },
        { QStringLiteral("60"), PLResourceType::Work, PLRateFormat::WithoutTimeUnit, 60,
            PLRateFormat::WithoutTimeUnit },
        { QStringLiteral("60"), PLResourceType::Material, PLRateFormat::PerHour, 60, PLRateFormat::WithoutTimeUnit },
        { QStringLiteral("60"), PLResourceType::Cost, PLRateFormat::PerHour, 60, PLRateFormat::WithoutTimeUnit },
        { QStringLiteral("60/") + hours(), PLResourceType::Material, PLRateFormat::PerHour, 60,
            PLRateFormat::WithoutTimeUnit },
        { QStringLiteral("-$30/") + hours(), PLResourceType::Work, PLRateFormat::PerHour, -0.5, PLRateFormat::PerHour },
        { QStringLiteral("1,200 /") + days(), PLResourceType::Work, PLRateFormat::PerHour, 2.5, PLRateFormat::PerDay },
        { QStringLiteral("9600/month"), PLResourceType::Work, PLRateFormat::PerHour, 1, PLRateFormat::PerMonth },
        { QStringLiteral("2400/x"), PLResourceType::Work, PLRateFormat::PerWeek, 1, PLRateFormat::PerWeek },
        { QStringLiteral("2400/x"), PLResourceType::Work, PLRateFormat::Unused, 0, PLRateFormat::Unused },
        { QStringLiteral("none"), PLResourceType::Work, PLRateFormat::PerDay, 0, PLRateFormat::PerDay },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        PLRateFormat format = c.formatBefore;
        EXPECT_DOUBLE_EQ(PLResource::rateFromStringValue(c.text, &format, c.type, &project), c.rate);
        EXPECT_EQ(format, c.formatAfter);
    }
    // With no text at all, the format falls back to the project's standard one, where the stored 4
    // means per week, whatever the format was before.
    project.setStandardRateFormat(4);
    PLRateFormat format = PLRateFormat::PerHour;
    EXPECT_EQ(PLResource::rateFromStringValue(QString(), &format, PLResourceType::Work, &project), 0);
    EXPECT_EQ(format, PLRateFormat::PerWeek);
    EXPECT_EQ(PLResource::rateFromStringValue(QStringLiteral("5"), &format, PLResourceType::Work, nullptr), 0);
}

TEST_F(ResourceInProject, ARateTypedWithoutUnitIsReadInTheResourcesFormat)
{
    // Every road a rate text takes: a typed edit (sheet, inspector, properties popover) and imported or
    // pasted text.
    struct Road
    {
        const char* name;
        std::function<void(PLResource&, const QString&)> enter;
    };
    // Both roads must give the same results, so each case below is run through each of them.
    const Road roads[] = {
        { "typed",
            [](PLResource& r, const QString& text) {
                r.setValue(text, QStringLiteral("PLResourceStandardRate"), true, true, {});
            } },
        { "imported",
            [](PLResource& r, const QString& text) {
                r.setStringValue(text, QStringLiteral("PLResourceStandardRate"), PLTextReadOptions());
            } },
    };
    struct Case
    {
        const char* label;
        PLResourceType type;
        std::optional<PLRateFormat> formatBefore; // none: a new resource, in the project's format
        QString text;
        double shown; // the amount in the format after
        PLRateFormat formatAfter;
    };
    const Case cases[] = {
        { "new work resource", PLResourceType::Work, std::nullopt, QStringLiteral("40"), 40, PLRateFormat::PerHour },
        { "with currency", PLResourceType::Work, std::nullopt, QStringLiteral("$40"), 40, PLRateFormat::PerHour },
        { "work per day", PLResourceType::Work, PLRateFormat::PerDay, QStringLiteral("400"), 400,
            PLRateFormat::PerDay },
        { "a unit still decides", PLResourceType::Work, PLRateFormat::PerDay, QStringLiteral("40/") + hours(), 40,
            PLRateFormat::PerHour },
        { "format 8 of an old file stays", PLResourceType::Work, PLRateFormat::WithoutTimeUnit, QStringLiteral("40"),
            40, PLRateFormat::WithoutTimeUnit },
        { "material", PLResourceType::Material, std::nullopt, QStringLiteral("40"), 40, PLRateFormat::WithoutTimeUnit },
        { "material with a unit", PLResourceType::Material, std::nullopt, QStringLiteral("40/") + hours(), 40,
            PLRateFormat::WithoutTimeUnit },
    };
    for (const Road& road : roads) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(road.name) + ": " + c.label);
            // Each combination gets a new resource, so no rate or format carries over from the
            // case before.
            auto target = addResource(QString::fromLatin1(c.label));
            target->setType(c.type);
            // The type is settled first, so that the format a case asks for is the last thing set
            // before the text is entered.
            target->typeDidChange(false);
            if (c.formatBefore)
                target->setStandardRateFormat(*c.formatBefore);
            road.enter(*target, c.text);
            EXPECT_EQ(target->standardRateFormat(), c.formatAfter);
            // The stored rate is per minute, so it is turned back into its format before
            // comparing: 40 an hour is held as about 0.6667. The tolerance allows for the rounding
            // of that division.
            EXPECT_NEAR(PLResource::rateValueWithRate(target->standardRate(), target->standardRateFormat(), &project),
                c.shown, 1e-9);
        }
    }
    // 20 hours of a work resource at "40" cost 800, not 48,000.
    auto worker = addResource(QStringLiteral("Worker"));
    worker->setValue(QStringLiteral("40"), QStringLiteral("PLResourceStandardRate"), true, true, {});
    // The typed 40 is stored as 40 / 60 a minute and multiplied by 1200 minutes. Read as a rate
    // per minute, it would have given the larger sum.
    EXPECT_DOUBLE_EQ(worker->standardRate() * 20 * 60, 800);
}

TEST_F(ResourceInProject, WorkAsTextAndBack)
{
    resource->setType(PLResourceType::Work);
    const auto material = addResource(QStringLiteral("Sand"));
    material->setType(PLResourceType::Material);
    material->setMaterialLabel(QStringLiteral("t"));

    // Work format 2 shows hours, so 90 minutes become 1.5. Without a resource the work is written
    // the same way.
    project.setWorkFormat(2);
    EXPECT_EQ(PLResource::workStringValueWithWork(90, &project, resource.get()), QStringLiteral("1.5 ") + hours());
    EXPECT_EQ(PLResource::workStringValueWithWork(90, &project, nullptr), QStringLiteral("1.5 ") + hours());
    // A material amount is stored as 60 for each unit, so 150 reads as 2.5 with the material's own
    // label in place of a time unit.
    EXPECT_EQ(PLResource::workStringValueWithWork(150, &project, material.get()), QStringLiteral("2.5 t"));
    project.setWorkFormat(1);
    // Format 1 shows whole minutes, and the fraction is dropped, not rounded: 1500.7 becomes
    // 1,500.
    EXPECT_EQ(PLResource::workStringValueWithWork(1500.7, &project, resource.get()),
        QStringLiteral("1,500 ")
            + PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLShortDurationMinutesDesc")));
    project.setWorkFormat(3);
    // Format 3 shows days, so 960 minutes at 480 a day are 2.
    EXPECT_EQ(PLResource::workStringValueWithWork(960, &project, resource.get()), QStringLiteral("2 ") + days());
    // A format number outside the known ones gives empty text. Negative work and a missing project
    // give a null string.
    project.setWorkFormat(9);
    EXPECT_EQ(PLResource::workStringValueWithWork(960, &project, resource.get()), QStringLiteral(""));
    EXPECT_TRUE(PLResource::workStringValueWithWork(-1, &project, resource.get()).isNull());
    EXPECT_TRUE(PLResource::workStringValueWithWork(60, nullptr, resource.get()).isNull());

    // Back to hours, since the cases below that name no unit are read in the project's work
    // format.
    project.setWorkFormat(2);
    struct Case
    {
        QString text;
        const PLResource* resource;
        double work;
    };
    // Named units override the project's format: 3 weeks are 3 * 2400 = 7200 minutes. For material
    // the unit is ignored, so "2" with days is 2 * 60 = 120, and empty text counts as one unit,
    // 60. A unit without a number gives 0.
    const Case cases[] = {
        { QStringLiteral("2 ") + days(), resource.get(), 960 },
        { QStringLiteral("2 ") + days(), material.get(), 120 },
        { QStringLiteral(""), material.get(), 60 },
        { QStringLiteral("2"), resource.get(), 120 },
        { QStringLiteral("1,500 min"), nullptr, 1500 },
        { QStringLiteral("3 w"), resource.get(), 7200 },
        { QStringLiteral("1 mo"), resource.get(), 9600 },
        { QStringLiteral("h"), resource.get(), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_DOUBLE_EQ(PLResource::workFromStringValue(c.text, &project, c.resource), c.work);
    }
    EXPECT_EQ(PLResource::workFromStringValue(QString(), &project, resource.get()), 0);
    // With an unknown work format, a number that names no unit cannot be converted and is read as
    // 0.
    project.setWorkFormat(9);
    EXPECT_EQ(PLResource::workFromStringValue(QStringLiteral("2"), &project, resource.get()), 0);
}
