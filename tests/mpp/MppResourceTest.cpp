/*
 * Checks how resources are read from MPP 9, 12 and 14 files, from plain fields to cost rate tables
 * and availability periods. One group of tests builds its files: ResourceValues describes a
 * resource, resourceEntry turns it into record bytes and var-data values, resourceFile adds the
 * field map and calendars, and loadMPPFile fills a PLProject that is then inspected. The map and
 * the record bytes are written separately and must agree offset by offset. Two tests hand blocks
 * straight to the availability and cost rate readers, and the last group loads sample files.
 * Tables are often flattened into text, so one comparison covers values, order and count.
 */
#include "MppTestSupport.h"
#include "foundation/PLCalendar.h"
#include "model/entries/PLBaseline.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/resources/PLResourceAvailabilityItem.h"
#include "mpp/PLMppField.h"
#include "mpp/PLMppResourceAvailabilityReader.h"
#include "mpp/PLMppResourceCostRateTableReader.h"
#include "mpp/PLProjectMPP.h"
#include "platform/PLError.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace MppFixture;

namespace {

/// "Name work", "Name cost budget", … for each resource of the project, in order.
std::string resourceKindsText(const PLProject& project)
{
    QStringList read;
    for (const auto& resource : project.resources()) {
        // All three pieces go into one arg call, which fills the places in a single pass, so a
        // resource name that itself holds a percent sign and a digit is not filled again. Anything
        // that is neither work nor cost reads as material. A work resource with a budget gives,
        // for example, "Labor work budget".
        read.append(QStringLiteral("%1 %2%3").arg(resource->name(),
            resource->type() == PLResourceType::Work       ? QStringLiteral("work")
                : resource->type() == PLResourceType::Cost ? QStringLiteral("cost")
                                                           : QStringLiteral("material"),
            resource->budget() ? QStringLiteral(" budget") : QString()));
    }
    return read.join(QLatin1String(", ")).toStdString();
}

// 2024-01-01 is day 14611 of MPP files (day 0 is 1983-12-31).
constexpr uint16_t day20240101 = 14611;
// 2024 is a leap year, so January and February make 31 + 29 = 60 days.
constexpr uint16_t day20240301 = day20240101 + 60;
// 60 days to 1 March, then 31 + 30 + 31 for March to May, make 152.
constexpr uint16_t day20240601 = day20240101 + 152;
// In tenths of a minute from day 0: 24108 days of 14400 tenths reach the start of 2050, and 5 less
// is half a minute before that midnight. The tests expect this value to read as an open end in a
// cost rate row, but as no date in an availability block.
constexpr uint32_t lastMinuteOf2049 = 347155195;

// Converts an MPP day into a PLDateTime, which counts minutes from 2000-01-01. That date is MPP
// day 5845, and 5845 * 1440 = 8416800 is the amount taken off. Day 14611 gives (14611 - 5845) *
// 1440 = 12623040.
PLDateTime dateOfDay(uint16_t day, int64_t minutes = 0)
{
    return int64_t(day) * 1440 + minutes - 8416800;
}

// The var-data keys of the test's resources: MPP 9 takes the key byte of the map's record, MPP 12 and 14
// the field index.
struct VarField
{
    uint32_t index;
    // Only a byte, so an index above 255 needs another number here: 299 goes by 99 and 276 by 76.
    // The field map carries the same byte, and the two must agree for an MPP 9 value to be found.
    uint8_t key9;
};
constexpr VarField nameField { 1, 1 };
constexpr VarField initialsField { 2, 2 };
constexpr VarField groupField { 3, 3 };
constexpr VarField codeField { 10, 10 };
constexpr VarField notesField { 20, 20 };
constexpr VarField emailField { 35, 35 };
constexpr VarField materialField { 299, 99 };
constexpr VarField availabilityField { 276, 76 };
constexpr VarField costRateTableField { 61, 61 }; // tables A to E: 61 to 65

// Gives the key under which a value is stored in the var data. The step in plus leads from cost
// rate table A to the later ones, which follow each other in both numberings: table E is 61 + 4 =
// 65. For materialField the key is 99 in MPP 9 and 299 otherwise.
uint32_t varType(const VarField& field, Version version, uint32_t plus = 0)
{
    return version == Version::Mpp9 ? field.key9 + plus : field.index + plus;
}

// The layout of the test records, written into the file's resource field map: the offsets are the fixture's
// own, the map's fixed part ends at 76.
QByteArray resourceFieldMap()
{
    // Each field index is or-ed into the low bits of this value. The number after it is the byte
    // offset in the fixed record, which has to match the order and widths in which resourceEntry
    // writes: the calendar UID is at 44 because the two rate formats end at 42 and two filler
    // bytes follow.
    const uint32_t resource = 0x0C400000;
    QList<FieldMapRecord> records {
        { resource | 27, 0 }, // unique ID
        { resource | 4, 4 }, // maximum units
        { resource | 6, 12 }, // standard rate
        { resource | 7, 20 }, // overtime rate
        { resource | 18, 28 }, // cost per use
        { resource | 19, 36 }, // accrue at
        { resource | 70, 38 }, // standard rate format
        { resource | 71, 40 }, // overtime rate format
        { resource | 56, 44 }, // calendar unique ID
        { resource | 272, 48 }, // type
        // 52 to 60: the start and finish of baseline 0, which have no field index in the numberings.
        { resource | 15, 60 }, // baseline work
        { resource | 17, 68 }, // baseline cost
    };
    // These values lie in the var data, so 0xFFFF stands where a fixed field has its offset, and
    // the MPP 9 key is given as well. The fields of baselines 1 to 10 are not listed, which
    // LaterBaselinesKeptUnderTheirFieldIndexes relies on.
    for (const VarField& field :
        { nameField, initialsField, groupField, codeField, notesField, emailField, materialField, availabilityField })
        records.append({ resource | field.index, 0xFFFF, field.key9 });
    for (uint32_t table = 0; table < 5; ++table)
        records.append(
            { resource | (costRateTableField.index + table), 0xFFFF, uint8_t(costRateTableField.key9 + table) });
    return fieldMap(records);
}

// One resource as a test describes it: maximum units as a fraction, baseline work in minutes,
// costs in whole currency units, but rates already as the file stores them. The tests fill it with
// designated initializers, which must follow the order of declaration, so moving a member breaks
// the entries that use it. The defaults give a work resource at 100 % without rates, calendar or
// baseline.
struct ResourceValues
{
    int32_t uniqueId = 0;
    // Null leaves the name out of the var data, while an empty string that is not null is written
    // as an empty value. UIDs 5 and 6 of the field-by-field test cover the two.
    QString name {};
    uint16_t type = 0;
    uint8_t flags = 0;
    uint16_t accrual = 0;
    double maxUnits = 1;
    double standardRate = 0;
    uint16_t standardFormat = 2;
    double overtimeRate = 0;
    uint16_t overtimeFormat = 2;
    double costPerUse = 0;
    int32_t calendar = -1;
    // 0 means no baseline dates, and both stamps are then written from zeros. Otherwise the finish
    // falls four days after the start.
    uint16_t baselineStartDay = 0;
    double baselineWork = 0;
    double baselineCost = 0;
    // The fields take 76 bytes and the default leaves four zero bytes after them. A record of
    // exactly 76 bytes is the one the field-by-field test expects to be dropped as too short.
    int size = 80;
    // Takes any var value, not only text: the notes are raw RTF bytes and the later baselines are
    // doubles.
    QList<std::pair<VarField, QByteArray>> texts {};
    QByteArray availability {};
    // The position is the table, 0 for A to 4 for E. A null entry writes nothing, whereas a
    // non-null one is written even when it is too short to hold a row.
    QList<QByteArray> costRateTables {};
};

ResourceEntry resourceEntry(const ResourceValues& v, Version version)
{
    // The fields must come out at the offsets given in resourceFieldMap, with fillers at 42 and 50
    // and the two baseline stamps at 52 and 56. A field added here moves all those after it, so
    // the map has to change with it. Values are scaled on the way: 1.5 maximum units become 15000,
    // 960 minutes of baseline work 960000, and a baseline cost of 1234.5 becomes 123450.
    QByteArray record = u32(uint32_t(v.uniqueId)) + f64(v.maxUnits * 10000) + f64(v.standardRate) + f64(v.overtimeRate)
        + f64(v.costPerUse * 100) + u16(v.accrual) + u16(v.standardFormat) + u16(v.overtimeFormat) + u16(0)
        + u32(uint32_t(v.calendar)) + u16(v.type) + u16(0)
        + timeStamp(v.baselineStartDay, v.baselineStartDay ? 4800 : 0)
        + timeStamp(v.baselineStartDay ? v.baselineStartDay + 4 : 0, v.baselineStartDay ? 9600 : 0)
        + f64(v.baselineWork * 1000) + f64(v.baselineCost * 100);
    record.resize(v.size, '\0');
    ResourceEntry entry;
    entry.uniqueId = v.uniqueId;
    entry.record = record;
    entry.flags = v.flags;
    entry.record2 = QByteArray(16, '\0');
    // The test is for null and not for empty, because an empty name still has to reach the file;
    // otherwise it would be the same case as a resource without a name.
    if (!v.name.isNull())
        entry.values.append({ varType(nameField, version), utf16(v.name) });
    for (const auto& [field, bytes] : v.texts)
        entry.values.append({ varType(field, version), bytes });
    if (!v.availability.isNull())
        entry.values.append({ varType(availabilityField, version), v.availability });
    for (qsizetype table = 0; table < v.costRateTables.size(); ++table) {
        // The index runs on over null entries, so the worker's last block, which follows two of
        // them, lands under key 65 as table E and not under 63.
        if (!v.costRateTables[table].isNull())
            entry.values.append({ varType(costRateTableField, version, uint32_t(table)), v.costRateTables[table] });
    }
    return entry;
}

struct ResourceFileCase
{
    const char* name;
    Version version;
    // Tells the MPP 14 writers apart: "Microsoft.Project 14.0" is the Project 2010 one, whose
    // budget flag sits in another bit than that of later writers.
    QByteArray userType;
};

// Puts the resources into a whole project file: the field map under 0x20015, a calendar table and
// the resource table. Each file gets the same two calendars, so a resource can name UID 50 or one
// that does not exist. The entries must have been built for the same version as the file, since
// their var-data keys already depend on it.
MppFixtureWriter resourceFile(const ResourceFileCase& file, const QList<ResourceEntry>& entries)
{
    MppFixtureWriter writer
        = MppFixtureWriter::projectFile(file.version, { { 0x20015, resourceFieldMap() } }, {}, file.userType);
    // A base calendar and a resource calendar on it.
    const CalendarDay working { 0, { { 4800, 2400 }, { 7800, 2400 } } };
    const CalendarDay free { 0, {} };
    const QList<CalendarDay> week { free, working, working, working, working, working, free };
    const QByteArray block = file.version == Version::Mpp9 ? calendarBlock9(week, {}) : calendarBlock12(week, {});
    // Calendar 50 is based on calendar 1 and names resource 7 as its owner; its own name and block
    // are empty. The last argument is true only for MPP 14 with a user type other than Project
    // 2010's, and an empty user type counts as such.
    writer.setCalendarTable(file.version,
        { { .uid = 1, .name = QStringLiteral("Standard"), .block = block },
            { .uid = 50, .base = 1, .resource = 7, .name = {}, .block = {} } },
        file.version == Version::Mpp14 && file.userType != "Microsoft.Project 14.0");
    writer.setResourceTable(file.version, entries);
    return writer;
}

std::shared_ptr<PLResource> resourceWithUid(const PLProject& project, int64_t uid)
{
    return project.resourceWithUID(uid);
}

// Writes a row as start..end, standard rate/format, overtime rate/format and cost per use.
// "none..open 10/2 15/2 12.5" is a row without start or end, at 10 and 15 per minute, both in
// format 2, with 12.5 per use. The word "open" can also stand on the left, for a row whose start
// was taken from an open-ended one.
QString rowDescription(const PLResourceCostRateTableItem& row)
{
    const auto date = [](PLDateTime value) {
        return value == PLNoDate               ? QStringLiteral("none")
            : value == PLDistantFutureDateTime ? QStringLiteral("open")
                                               : QString::number(value);
    };
    return QStringLiteral("%1..%2 %3/%4 %5/%6 %7")
        .arg(date(row.startDate()), date(row.endDate()))
        .arg(row.standardRate())
        .arg(int(row.standardRateFormat()))
        .arg(row.overtimeRate())
        .arg(int(row.overtimeRateFormat()))
        .arg(row.costPerUse());
}

// Keeps the rows in table order, so a comparison also fails when the right rows come in the wrong
// order.
QString tableDescription(const PLCostRateTable& table)
{
    QStringList rows;
    for (const auto& row : table)
        rows.append(rowDescription(*row));
    return rows.join(QLatin1String("; "));
}

class MppResourceFiles : public ::testing::TestWithParam<ResourceFileCase>
{
};

// Loads the same ten records in each file version. Seven must come through; the second record of
// UID 3, UID 9 and UID 10 must not. The values that depend on the version are worked out from the
// flags below, the others have to be equal in all of them.
TEST_P(MppResourceFiles, RecordsBecomeResourcesFieldByField)
{
    const ResourceFileCase file = GetParam();
    const Version version = file.version;
    const bool mpp9 = version == Version::Mpp9;
    const bool mpp14 = version == Version::Mpp14;
    const bool project2010 = file.userType == "Microsoft.Project 14.0";
    // A row starts where the stored row before it ends, and the table is ordered by end date. The
    // third row therefore starts at "open", the end of the second, yet comes first because it ends
    // on day 50. Timed rates are stored per hour and read per minute: 1200 becomes 20, 600 becomes
    // 10 and 60 becomes 1. Overtime format 0 becomes 2, and 1250 becomes 12.5 per use.
    const QByteArray costRateA = costRateBlock({
        { .standardRate = 1200, .end = tenthsDateTime(100) },
        { .standardRate = 600, .overtimeRate = 900, .overtimeFormat = 0, .costPerUse = 1250, .end = lastMinuteOf2049 },
        { .standardRate = 60, .standardFormat = 1, .end = tenthsDateTime(50) },
    });
    const QList<ResourceEntry> entries {
        // Written out of UID order: the resources enter in ascending UID order.
        resourceEntry({ .uniqueId = 7,
                          .name = QStringLiteral("Worker"),
                          .accrual = 2,
                          .maxUnits = 1.5,
                          .standardRate = 300,
                          .overtimeRate = 450,
                          .costPerUse = 7,
                          .calendar = 50,
                          .baselineStartDay = day20240101,
                          .baselineWork = 960,
                          .baselineCost = 1234.5,
                          .texts = { { initialsField, utf16(QStringLiteral("WK")) },
                              { groupField, utf16(QStringLiteral("Crew")) }, { codeField, utf16(QStringLiteral("C7")) },
                              { emailField, utf16(QStringLiteral("worker@example.com")) },
                              { notesField, QByteArray("{\\rtf1\\ansi Caf\\'e9 notes}") } },
                          .availability = availabilityBlock(
                              { { tenthsDateTime(day20240101), 100 }, { tenthsDateTime(day20240301), 50 } },
                              tenthsDateTime(day20240601)),
                          .costRateTables = { costRateA,
                              costRateBlock({ { .standardRate = 480, .standardFormat = 3, .overtimeFormat = 9 } }), {},
                              {}, QByteArray(59, '\0') } },
            version),
        resourceEntry(
            { .uniqueId = 1,
                .name = QStringLiteral("Concrete"),
                .type = 1,
                .accrual = 1,
                .standardRate = 60,
                .standardFormat = 8,
                .calendar = 99,
                .texts = { { materialField, utf16(QStringLiteral("t")) } },
                .costRateTables = { costRateBlock({ { .standardRate = 60, .standardFormat = 8, .end = 0 } }) } },
            version),
        resourceEntry(
            { .uniqueId = 3, .name = QStringLiteral("Travel"), .type = 1, .flags = 0x30, .accrual = 3 }, version),
        // A material whose record keeps the per-hour format of a work resource, in its own fields and its row.
        resourceEntry(
            { .uniqueId = 4,
                .name = QStringLiteral("Fuel"),
                .type = 1,
                .flags = 0x40,
                .accrual = 4,
                .standardRate = 30,
                .costRateTables = { costRateBlock({ { .standardRate = 30, .standardFormat = 2, .end = 0 } }) } },
            version),
        // Nameless resources, and a name that is taken.
        resourceEntry({ .uniqueId = 5, .texts = { { codeField, utf16(QStringLiteral("x")) } } }, version),
        resourceEntry(
            { .uniqueId = 6, .name = QString(""), .texts = { { codeField, utf16(QStringLiteral("y")) } } }, version),
        resourceEntry({ .uniqueId = 8, .name = QStringLiteral("worker"), .calendar = 50 }, version),
        // A second record of UID 3 (the first wins), a record without var data and one too short.
        resourceEntry({ .uniqueId = 3, .maxUnits = 9 }, version),
        resourceEntry({ .uniqueId = 9, .maxUnits = 2 }, version),
        resourceEntry({ .uniqueId = 10, .name = QStringLiteral("Short"), .size = 76 }, version),
    };
    PLProject project;
    PLError error;
    ASSERT_TRUE(loadMPPFile(project, resourceFile(file, entries).write(), &error))
        << qPrintable(error.localizedDescription());

    QStringList order;
    for (const auto& resource : project.resources())
        order.append(QStringLiteral("%1:%2:%3").arg(resource->ID()).arg(resource->uid()).arg(resource->name()));
    // UID 5 has no name and UID 6 an empty one; both take "Imported Resource", the second with a
    // number. "worker" clashes with "Worker" although the case differs. The IDs count only the
    // resources kept, from 0, so dropped records leave no gap.
    EXPECT_EQ(order.join(QLatin1Char(' ')).toStdString(),
        "0:1:Concrete 1:3:Travel 2:4:Fuel 3:5:Imported Resource 4:6:Imported Resource 1 5:7:Worker 6:8:worker 1")
        << file.name;
    // The next resource made gets a UID above every imported one.
    EXPECT_EQ(project.lastResourceUID(), 9u);

    const auto worker = resourceWithUid(project, 7);
    ASSERT_TRUE(worker);
    EXPECT_EQ(worker->type(), PLResourceType::Work);
    EXPECT_EQ(worker->initials(), QStringLiteral("WK"));
    EXPECT_EQ(worker->group(), QStringLiteral("Crew"));
    EXPECT_EQ(worker->code(), QStringLiteral("C7"));
    EXPECT_EQ(worker->emailAddress(), QStringLiteral("worker@example.com"));
    EXPECT_EQ(worker->accrueAt(), PLCostAccrual::End);
    EXPECT_DOUBLE_EQ(worker->maxUnits(), 1.5);
    EXPECT_FALSE(worker->budget());
    EXPECT_FALSE(worker->storedIsNull());
    EXPECT_EQ(worker->notes().trimmed(), QString::fromUtf8("Café notes"));
    // Table A's row in force today decides the rates: 600 and 900 per hour, 12.50 per use.
    EXPECT_DOUBLE_EQ(worker->standardRate(), 10);
    // 900 per hour is 15 per minute. The record itself holds 300, 450 and 7, so these checks fail
    // if the reader takes the record's own values instead of the table's.
    EXPECT_DOUBLE_EQ(worker->overtimeRate(), 15);
    EXPECT_DOUBLE_EQ(worker->costPerUse(), 12.5);
    const QString day50 = QString::number(dateOfDay(50));
    const QString day100 = QString::number(dateOfDay(100));
    EXPECT_EQ(tableDescription(worker->costRateTables()[0]).toStdString(),
        QStringLiteral("open..%1 1/1 0/2 0; none..%2 20/2 0/2 0; %2..open 10/2 15/2 12.5")
            .arg(day50, day100)
            .toStdString());
    // 480 per hour is 8 per minute and format 3 stays, while overtime format 9 lies outside 1 to 8
    // and becomes 2.
    EXPECT_EQ(tableDescription(worker->costRateTables()[1]).toStdString(), "none..open 8/3 0/2 0");
    // Tables without rows, and a block too short for one, keep their default row.
    for (int table = 2; table < 5; ++table)
        EXPECT_EQ(worker->costRateTables()[size_t(table)].size(), 1) << table;
    ASSERT_EQ(worker->availability().size(), 2);
    EXPECT_EQ(worker->availability()[0]->from(), dateOfDay(day20240101));
    EXPECT_EQ(worker->availability()[0]->to(), dateOfDay(day20240301));
    EXPECT_DOUBLE_EQ(worker->availability()[0]->units(), 1.0);
    // No record follows the second period, so it ends at the closing date of the block, 1 June.
    EXPECT_EQ(worker->availability()[1]->to(), dateOfDay(day20240601));
    EXPECT_DOUBLE_EQ(worker->availability()[1]->units(), 0.5);
    // Baseline 0's work and cost; its dates have no field the maps can name, so none is read.
    const auto baseline = worker->baselineAtIndex(0);
    EXPECT_DOUBLE_EQ(baseline->baselineWork(), 960);
    EXPECT_DOUBLE_EQ(baseline->cost(), 1234.5);
    EXPECT_EQ(baseline->start(), PLNoDate);
    // Nothing was written for baseline 1, so its cost must stay 0 and not repeat that of baseline
    // 0.
    EXPECT_DOUBLE_EQ(worker->baselineAtIndex(1)->cost(), 0);
    // Its own resource calendar from the file, on the file's base calendar; the second resource naming it
    // gets a calendar of its own.
    ASSERT_TRUE(worker->calendar());
    EXPECT_EQ(worker->calendar()->UID(), 50);
    ASSERT_TRUE(worker->baseCalendar());
    EXPECT_EQ(worker->baseCalendar()->name(), QStringLiteral("Standard"));
    const auto second = resourceWithUid(project, 8);
    EXPECT_NE(second->calendar(), worker->calendar());
    EXPECT_EQ(second->baseCalendar()->name(), QStringLiteral("Standard"));

    const auto concrete = resourceWithUid(project, 1);
    EXPECT_EQ(concrete->type(), PLResourceType::Material);
    EXPECT_EQ(concrete->materialLabel(), QStringLiteral("t"));
    EXPECT_EQ(concrete->accrueAt(), PLCostAccrual::Start);
    // A price per unit is no rate per hour: the own rate and table A's row keep 60.
    EXPECT_DOUBLE_EQ(concrete->standardRate(), 60);
    EXPECT_EQ(concrete->standardRateFormat(), PLRateFormat::WithoutTimeUnit);
    // The row was written with an end of 0, which reads as open-ended just as the last minute of
    // 2049 does.
    EXPECT_EQ(tableDescription(concrete->costRateTables()[0]).toStdString(), "none..open 60/8 0/2 0");
    // The calendar UID names no resource calendar: a calendar of its own on the project calendar.
    ASSERT_TRUE(concrete->calendar());
    EXPECT_NE(concrete->calendar()->UID(), 99);

    const auto travel = resourceWithUid(project, 3);
    // Type 1 alone is a material. Flag bit 0x10 makes it a cost resource in MPP 12 and 14, while
    // the MPP 9 case is expected to stay a material. The other bit in Travel's flags of 0x30 is
    // 0x20, the budget mark checked next.
    EXPECT_EQ(travel->type(), mpp9 ? PLResourceType::Material : PLResourceType::Cost);
    // Bit 0x20 marks a budget resource in MPP 12 files and in the first MPP 14 writer's, 0x40 in later ones.
    EXPECT_EQ(travel->budget(), !mpp9 && (!mpp14 || project2010));
    EXPECT_EQ(travel->accrueAt(), PLCostAccrual::Prorated);
    // The second record of UID 3 has 9 maximum units, so a 1 here shows that the first record was
    // kept.
    EXPECT_DOUBLE_EQ(travel->maxUnits(), 1);
    const auto fuel = resourceWithUid(project, 4);
    EXPECT_EQ(fuel->type(), PLResourceType::Material);
    EXPECT_EQ(fuel->budget(), mpp14 && !project2010);
    EXPECT_EQ(fuel->accrueAt(), PLCostAccrual::Prorated);
    // Microsoft Project prices a material per unit whatever format the record kept.
    EXPECT_DOUBLE_EQ(fuel->standardRate(), 30);
    EXPECT_EQ(fuel->standardRateFormat(), PLRateFormat::WithoutTimeUnit);
    // Under format 2 the row's 30 would have been divided by 60. For a material the amount stays
    // and the format becomes 8, the one Concrete's row was written with.
    EXPECT_EQ(tableDescription(fuel->costRateTables()[0]).toStdString(), "none..open 30/8 0/2 0");
    EXPECT_EQ(resourceWithUid(project, 5)->code(), QStringLiteral("x"));
    // UIDs 5 and 6 have at least a code in the var data; UID 9 has no value there at all and is
    // dropped.
    EXPECT_FALSE(resourceWithUid(project, 9));
    EXPECT_FALSE(resourceWithUid(project, 10));
}

// MPP 14 comes twice because the budget bit depends on the program that wrote the file. The case
// names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Versions, MppResourceFiles,
    ::testing::Values(ResourceFileCase { "Mpp9", Version::Mpp9, {} }, ResourceFileCase { "Mpp12", Version::Mpp12, {} },
        ResourceFileCase { "Mpp14Project2010", Version::Mpp14, "Microsoft.Project 14.0" },
        ResourceFileCase { "Mpp14Later", Version::Mpp14, "Microsoft.Project 16.0" }),
    [](const ::testing::TestParamInfo<ResourceFileCase>& info) { return std::string(info.param.name); });

TEST(MppResources, TheNamelessResourceOfUniqueIdZeroIsLeftOut)
{
    // Microsoft Project keeps a resource of unique ID 0 without a name for itself and never shows it; one that
    // carries a name is the file's own.
    for (const bool named : { false, true }) {
        SCOPED_TRACE(named ? "named" : "nameless");
        const QList<ResourceEntry> entries {
            resourceEntry({ .uniqueId = 0, .name = named ? QStringLiteral("Zero") : QString() }, Version::Mpp14),
            resourceEntry({ .uniqueId = 1, .name = QStringLiteral("Worker") }, Version::Mpp14),
        };
        PLProject project;
        ASSERT_TRUE(loadMPPFile(project, resourceFile({ "", Version::Mpp14, {} }, entries).write(), nullptr));
        ASSERT_EQ(project.resources().size(), named ? 2 : 1);
        // Resources come in ascending UID order, so UID 0 would stand first and Worker is the last
        // one in both runs.
        EXPECT_EQ(project.resources().last()->name(), QStringLiteral("Worker"));
    }
}

// Compares the importer's numbering of equal names with the project's own. Three names take turns
// over 40 resources, and "Crew" and "Crew 3" compete for the same numbers, so each result depends
// on the names already taken when a resource comes in.
TEST(MppResources, ManyEqualNamesAreNumberedAsTheProjectNumbersThem)
{
    QList<ResourceEntry> entries;
    for (int32_t uid = 1; uid <= 40; ++uid) {
        // Nameless ones, "Crew" and "Crew 3" (whose number goes on from 3).
        const QString name = uid % 3 == 0 ? QString()
            : uid % 3 == 1                ? QStringLiteral("Crew")
                                          : QStringLiteral("Crew 3");
        // The code gives the nameless resources some var data; without it they would be dropped
        // like UID 9 in the field-by-field test.
        entries.append(resourceEntry(
            { .uniqueId = uid, .name = name, .texts = { { codeField, utf16(QStringLiteral("c")) } } }, Version::Mpp14));
    }
    PLProject project;
    ASSERT_TRUE(loadMPPFile(project, resourceFile({ "", Version::Mpp14, {} }, entries).write(), nullptr));
    ASSERT_EQ(project.resources().size(), 40);
    // The same names as the project's own naming gives when the resources are added one by one.
    PLProject reference;
    for (int32_t uid = 1; uid <= 40; ++uid) {
        // The importer gives nameless resources this name, so the reference starts from it
        // directly.
        const QString name = uid % 3 == 0 ? QStringLiteral("Imported Resource")
            : uid % 3 == 1                ? QStringLiteral("Crew")
                                          : QStringLiteral("Crew 3");
        auto resource = PLResource::resourceWithProject(&reference);
        // The name has to be asked for before the resource is added, and in the same ascending
        // order as the import. Otherwise the set of taken names would differ from the importer's
        // and the numbers would no longer match.
        resource->setName(reference.validResourceNameWithName(name));
        reference.addResource(resource);
        // UIDs run from 1 to 40 without a gap, so UID n is found at index n - 1.
        EXPECT_EQ(project.resources()[uid - 1]->name(), resource->name()) << uid;
    }
}

TEST(MppResources, LaterBaselinesKeptUnderTheirFieldIndexes)
{
    // Project 2007 and 2010 keep the work and cost of baselines 1 to 10 under their field indexes (342 and 343,
    // then ten apart), though the file's field map does not list them.
    for (const ResourceFileCase& file : { ResourceFileCase { "Mpp12", Version::Mpp12, {} },
             ResourceFileCase { "Mpp14", Version::Mpp14, "Microsoft.Project 14.0" } }) {
        SCOPED_TRACE(file.name);
        ResourceValues values { .uniqueId = 1, .name = QStringLiteral("A") };
        for (uint32_t k : { 1u, 4u, 10u }) {
            // For k = 4 the fields are 372 and 373: a stored 240000 reads as 240 minutes of work
            // and 1000 as a cost of 10. The key byte can be 0 because varType uses it for MPP 9
            // alone, which is not among the cases.
            values.texts.append({ VarField { 342 + 10 * (k - 1), 0 }, f64(k * 60 * 1000.0) });
            values.texts.append({ VarField { 343 + 10 * (k - 1), 0 }, f64(k * 250.0) });
        }
        PLProject project;
        ASSERT_TRUE(loadMPPFile(project, resourceFile(file, { resourceEntry(values, file.version) }).write(), nullptr));
        ASSERT_EQ(project.resources().size(), 1);
        const auto resource = project.resources()[0];
        // Goes through the baselines that were not written as well: they must read 0, so a value
        // that lands under a neighbour's number is noticed.
        for (uint32_t k = 1; k <= 10; ++k) {
            const bool stored = k == 1 || k == 4 || k == 10;
            EXPECT_DOUBLE_EQ(resource->baselineAtIndex(k)->baselineWork(), stored ? k * 60.0 : 0) << k;
            EXPECT_DOUBLE_EQ(resource->baselineAtIndex(k)->cost(), stored ? k * 2.5 : 0) << k;
        }
    }
}

TEST(MppResources, DamagedResourceTables)
{
    // A missing stream of the table is an error; Props must be there though it is not read.
    for (const QByteArray stream :
        { "FixedMeta", "FixedData", "VarMeta", "Var2Data", "Fixed2Meta", "Fixed2Data", "Props" }) {
        // A fresh file for each stream, so that just one is missing at a time.
        MppFixtureWriter writer = resourceFile({ "", Version::Mpp12, {} },
            { resourceEntry({ .uniqueId = 1, .name = QStringLiteral("A") }, Version::Mpp12) });
        // The three spaces are part of the storage name, as in "   114" for MPP 14 below; without
        // them no stream would match.
        writer.removeStream("/   112/TBkndRsc/" + stream);
        PLProject project;
        PLError error;
        EXPECT_FALSE(loadMPPFile(project, writer.write(), &error)) << stream.data();
        // The failure reason must name the resource table, so that an unrelated load error does
        // not count as the expected one.
        EXPECT_TRUE(
            error.userInfo().value(PLLocalizedFailureReasonErrorKey).toString().contains(QLatin1String("TBkndRsc")))
            << stream.data() << qPrintable(error.localizedDescription());
    }
    // A Fixed2Meta stream with no items: every flag byte reads as 0 (material, no budget).
    MppFixtureWriter writer = resourceFile({ "", Version::Mpp14, "Microsoft.Project 14.0" },
        { resourceEntry({ .uniqueId = 1, .name = QStringLiteral("A"), .type = 1, .flags = 0x30 }, Version::Mpp14) });
    // With its flag byte 0x30 read, this record would be a cost resource with a budget, as Travel
    // is in a Project 2010 file. Material without a budget therefore shows that the missing item
    // was taken as 0.
    writer.setStream("/   114/TBkndRsc/Fixed2Meta", fixedMeta(0, {}));
    PLProject project;
    ASSERT_TRUE(loadMPPFile(project, writer.write(), nullptr));
    ASSERT_EQ(project.resources().size(), 1);
    EXPECT_EQ(project.resources()[0]->type(), PLResourceType::Material);
    EXPECT_FALSE(project.resources()[0]->budget());
}

// Project 2016 writes resource flag items of 50 or of 51 bytes; the header's count tells which, and each
// resource reads its own flag byte: budget at 0x40, cost at 0x10.
TEST(MppResources, FlagItemsOfEitherSizeGiveEachResourceItsTypeAndBudget)
{
    // 0x0B sets neither mark, 0x4B adds the budget bit, 0x10 is cost alone and 0x5B holds both.
    // The last one, of type 1 without flags, stays a material.
    const QList<ResourceEntry> entries {
        resourceEntry({ .uniqueId = 1, .name = QStringLiteral("Worker"), .flags = 0x0B }, Version::Mpp14),
        resourceEntry({ .uniqueId = 2, .name = QStringLiteral("Labor"), .flags = 0x4B }, Version::Mpp14),
        resourceEntry({ .uniqueId = 3, .name = QStringLiteral("Fare"), .type = 1, .flags = 0x10 }, Version::Mpp14),
        resourceEntry({ .uniqueId = 4, .name = QStringLiteral("Spend"), .type = 1, .flags = 0x5B }, Version::Mpp14),
        resourceEntry({ .uniqueId = 5, .name = QStringLiteral("Sand"), .type = 1 }, Version::Mpp14),
    };
    for (const int itemSize : { 50, 51 }) {
        MppFixtureWriter writer = resourceFile({ "", Version::Mpp14, "Microsoft.Project 16.0" }, entries);
        // The table written by resourceFile had no item size given; this writes it again with
        // items of 50 or 51 bytes. A reader that took the wrong size would be one byte further off
        // with each item, so a single resource could not show the difference.
        writer.setResourceTable(Version::Mpp14, entries, itemSize);
        PLProject project;
        ASSERT_TRUE(loadMPPFile(project, writer.write(), nullptr)) << itemSize;
        EXPECT_EQ(
            resourceKindsText(project), "Worker work, Labor work budget, Fare cost, Spend cost budget, Sand material")
            << itemSize;
    }
}

TEST(MppResourceAvailabilityReader, Blocks)
{
    const uint32_t jan = tenthsDateTime(day20240101);
    const uint32_t mar = tenthsDateTime(day20240301);
    const uint32_t jun = tenthsDateTime(day20240601);
    struct Case
    {
        const char* name;
        QByteArray block;
        const char* expected;
    };
    // Units are stored in percent and read as a fraction, 50 as 0.5. A period's end is the start
    // of the next record, or the closing date after the last one. Cutting two bytes off the block
    // spoils only the closing date, so March to June is lost while January to March stays. In the
    // last case both the start of 5 and the closing date in 2049 read as no date.
    const QList<Case> cases {
        { "two periods", availabilityBlock({ { jan, 100 }, { mar, 50 } }, jun), "jan-mar 1, mar-jun 0.5" },
        // Units of 0 (or less, or not a number) give no row; the record still closes the period before.
        { "zero units", availabilityBlock({ { jan, 100 }, { mar, 0 } }, jun), "jan-mar 1" },
        { "negative and NaN", availabilityBlock({ { jan, -5 }, { mar, std::nan("") } }, jun), "" },
        { "count 0", availabilityBlock({ { jan, 100 } }, jun, 0), "" },
        // A count beyond the block reads the whole records only.
        { "count beyond the block", availabilityBlock({ { jan, 100 }, { mar, 50 } }, jun, 7),
            "jan-mar 1, mar-jun 0.5" },
        { "closing date cut", availabilityBlock({ { jan, 100 }, { mar, 50 } }, jun).chopped(2), "jan-mar 1" },
        { "no bytes", QByteArray(), "" },
        { "one byte", QByteArray(1, '\1'), "" },
        { "no date", availabilityBlock({ { 5, 100 } }, lastMinuteOf2049), "none-none 1" },
    };
    // A date that is none of the expected ones comes out as its number, so a failure shows what
    // was read.
    const auto name = [&](PLDateTime date) {
        return date == dateOfDay(day20240101) ? QStringLiteral("jan")
            : date == dateOfDay(day20240301)  ? QStringLiteral("mar")
            : date == dateOfDay(day20240601)  ? QStringLiteral("jun")
            : date == PLNoDate                ? QStringLiteral("none")
                                              : QString::number(date);
    };
    for (const Case& c : cases) {
        QStringList rows;
        for (const auto& item : PLMppResourceAvailabilityReader::resourceAvailabilityWithData(c.block))
            rows.append(QStringLiteral("%1-%2 %3").arg(name(item->from()), name(item->to())).arg(item->units()));
        EXPECT_EQ(rows.join(QLatin1String(", ")).toStdString(), c.expected) << c.name;
    }
}

TEST(MppResourceCostRateTableReader, Blocks)
{
    const CostRateRow row {
        .standardRate = 600, .overtimeRate = 900, .overtimeFormat = 0, .costPerUse = 1250, .end = lastMinuteOf2049
    };
    const QByteArray one = costRateBlock({ row });
    const QByteArray two = costRateBlock({ row, row });
    // A block is 16 bytes followed by 44 for each row: 16 + 44 = 60, and 16 + 2 * 44 = 104. One
    // byte less leaves the last row incomplete, and it is left out. For 59 bytes the reader gives
    // an empty table, whereas a loaded resource still has a default row in such a table.
    ASSERT_EQ(one.size(), 60);
    const QString jun30 = QString::number(dateOfDay(day20240601 + 29));
    const QString day100 = QString::number(dateOfDay(100));
    struct Case
    {
        const char* name;
        QByteArray block;
        QString expected;
    };
    // In the "formats" case the second stored row follows an open-ended one, so it starts at
    // "open", and its end on day 100 puts it first. Its two rates of 60 become 1 per minute, under
    // format 7 and under format 12 turned into 2. In the other row, formats 8 and 6 keep 60.
    const QList<Case> cases {
        { "59 bytes", one.left(59), QString() },
        { "60 bytes", one, QStringLiteral("none..open 10/2 15/2 12.5") },
        { "103 bytes", two.left(103), QStringLiteral("none..open 10/2 15/2 12.5") },
        { "104 bytes", two, QStringLiteral("none..open 10/2 15/2 12.5; open..open 10/2 15/2 12.5") },
        // Rates stay as they are for a plain amount and for the unused code; formats outside 1 to 8 become 2.
        { "formats",
            costRateBlock({ { .standardRate = 60, .standardFormat = 8, .overtimeRate = 60, .overtimeFormat = 6 },
                { .standardRate = 60,
                    .standardFormat = 7,
                    .overtimeRate = 60,
                    .overtimeFormat = 12,
                    .end = tenthsDateTime(100) } }),
            QStringLiteral("open..%1 1/7 1/2 0; none..open 60/8 60/6 0").arg(day100) },
        { "ending row then open-ended",
            costRateBlock({ { .standardRate = 60, .end = tenthsDateTime(day20240601 + 29) }, { .standardRate = 120 } }),
            QStringLiteral("none..%1 1/2 0/2 0; %1..open 2/2 0/2 0").arg(jun30) },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tableDescription(PLMppResourceCostRateTableReader::costRateTableWithData(c.block)).toStdString(),
            c.expected.toStdString())
            << c.name;
    }
}

} // namespace

namespace {

// Counts minutes from 2000-01-01 00:00, the same scale as dateOfDay but from a calendar date. 15
// June 2009 at 08:00 is 3453 days on: 3453 * 1440 + 480 = 4972800.
PLDateTime sampleDate(int year, int month, int day, int hour = 0, int minute = 0)
{
    return (QDate(year, month, day).toJulianDay() - QDate(2000, 1, 1).toJulianDay()) * 1440 + hour * 60 + minute;
}

// Compares names exactly, case included, and gives null when there is no match, so callers must
// check the result before using it.
std::shared_ptr<PLResource> resourceNamed(const PLProject& project, const QString& name)
{
    for (const auto& resource : project.resources()) {
        if (resource->name() == name)
            return resource;
    }
    return nullptr;
}

// Records a failed load as a test failure and also returns it, so the caller can leave out the
// checks for this file and go on with the next. An ASSERT macro could not do this here, because it
// needs a function that returns void.
bool loadSample(PLProject& project, const char* file)
{
    PLError error;
    const bool loaded = loadMPPFile(project, QDir(mppSamplesFolder()).filePath(QLatin1String(file)), &error);
    EXPECT_TRUE(loaded) << file << ": " << qPrintable(error.localizedDescription());
    return loaded;
}

TEST(MppResourceSamples, Resources)
{
    PL_REQUIRE_MPP_SAMPLES();
    for (const char* file : { "mpp9resource.mpp", "mpp14resource.mpp" }) {
        PLProject project;
        if (!loadSample(project, file))
            continue;
        const auto wade = resourceNamed(project, QStringLiteral("Wade Golden"));
        const auto jon = resourceNamed(project, QStringLiteral("Jon Iles"));
        const auto brian = resourceNamed(project, QStringLiteral("Brian Leach"));
        const auto concrete = resourceNamed(project, QStringLiteral("Concrete"));
        // The pointers are used without a further check below, so a resource that is not found has
        // to end the test here.
        ASSERT_TRUE(wade && jon && brian && concrete) << file;
        // Only the resources the file shows: none of unique ID 0.
        EXPECT_EQ(project.resources().size(), 4) << file;
        // Compares pointers: the first resource of the project must be the very object found by
        // name.
        EXPECT_EQ(project.resources().first(), wade) << file;
        EXPECT_EQ(wade->type(), PLResourceType::Work) << file;
        EXPECT_EQ(concrete->type(), PLResourceType::Material) << file;
        EXPECT_EQ(wade->initials(), QStringLiteral("WG")) << file;
        EXPECT_EQ(wade->group(), QStringLiteral("Steelray")) << file;
        EXPECT_EQ(jon->group(), QStringLiteral("Tapsterrock")) << file;
        EXPECT_EQ(brian->group(), QStringLiteral("Steelray")) << file;
        EXPECT_EQ(concrete->group(), QStringLiteral("Mat")) << file;
        EXPECT_DOUBLE_EQ(wade->maxUnits(), 1.0) << file;
        // Rates are held per minute, so 60 times the rate is the price per hour.
        EXPECT_DOUBLE_EQ(wade->standardRate() * 60, 50) << file;
        EXPECT_DOUBLE_EQ(jon->standardRate() * 60, 75) << file;
        EXPECT_DOUBLE_EQ(brian->standardRate() * 60, 100) << file;
        EXPECT_DOUBLE_EQ(wade->overtimeRate() * 60, 100) << file;
        EXPECT_DOUBLE_EQ(jon->overtimeRate() * 60, 150) << file;
        EXPECT_DOUBLE_EQ(brian->overtimeRate() * 60, 200) << file;
        EXPECT_DOUBLE_EQ(concrete->costPerUse(), 500) << file;
        // A material's price has no time unit, in the resource and in the row of table A it comes from.
        EXPECT_EQ(concrete->standardRateFormat(), PLRateFormat::WithoutTimeUnit) << file;
        EXPECT_EQ(concrete->costRateTables()[0].value(0)->standardRateFormat(), PLRateFormat::WithoutTimeUnit) << file;
        EXPECT_EQ(wade->standardRateFormat(), PLRateFormat::PerHour) << file;
        EXPECT_EQ(wade->accrueAt(), PLCostAccrual::End) << file;
        EXPECT_EQ(jon->accrueAt(), PLCostAccrual::Prorated) << file;
        EXPECT_EQ(concrete->accrueAt(), PLCostAccrual::Start) << file;
        EXPECT_EQ(wade->code(), QStringLiteral("10")) << file;
        EXPECT_EQ(jon->code(), QStringLiteral("20")) << file;
        EXPECT_EQ(brian->code(), QStringLiteral("30")) << file;
        EXPECT_EQ(wade->emailAddress(), QStringLiteral("wade.golden@steelray.com")) << file;
        int index = 1;
        // The notes are numbered in this order, so the list must not be rearranged.
        for (const auto& resource : { wade, jon, brian, concrete }) {
            EXPECT_EQ(resource->notes().trimmed(), QStringLiteral("Resource Notes %1").arg(index)) << file;
            ++index;
        }
    }
}

// The two hand-made Project 2016 files lay their resource flag items out as 51 bytes: the budget file holds
// budget work and budget cost resources beside a plain work resource, the other file work resources only.
TEST(MppResourceSamples, TypesAndBudgetsOfTheProject2016Files)
{
    PL_REQUIRE_MPP_SAMPLES();
    PLProject budget;
    // A file that fails to load only skips its own check; the second file is still tested.
    if (loadSample(budget, "timephased-budget-calendar-exceptions.mpp")) {
        EXPECT_EQ(resourceKindsText(budget),
            "Concrete Labor work budget, Steel Labor work budget, Resource 1 work, Concrete Cost cost budget, "
            "Steel Cost cost budget");
    }
    PLProject manual;
    if (loadSample(manual, "mpp14timephasedsegmentsmanual.mpp")) {
        EXPECT_EQ(resourceKindsText(manual),
            "Resource One work, Resource Two work, Resource Three work, Resource Four work, Resource Five work, "
            "Resource Six work");
    }
}

TEST(MppResourceSamples, CostRateTables)
{
    PL_REQUIRE_MPP_SAMPLES();
    // Gives each row as standard rate, overtime rate and cost per use, with every rate turned back
    // into the price for the unit of its format. The dates are not in the text and are therefore
    // checked separately below.
    const auto rates = [](const PLCostRateTable& table) {
        QStringList rows;
        for (const auto& row : table) {
            const auto perUnit = [](double rate, PLRateFormat format) {
                // The working minutes in each unit: a day of 8 hours, a week of 5 such days, a
                // month of 20 and a year of 52 weeks, 52 * 2400 = 124800.
                static const QHash<PLRateFormat, std::pair<double, const char*>> units {
                    { PLRateFormat::PerMinute, { 1, "min" } },
                    { PLRateFormat::PerHour, { 60, "h" } },
                    { PLRateFormat::PerDay, { 480, "day" } },
                    { PLRateFormat::PerWeek, { 2400, "week" } },
                    { PLRateFormat::PerMonth, { 9600, "month" } },
                    { PLRateFormat::PerYear, { 124800, "year" } },
                };
                // A format without an entry shows as "?" with the plain rate, so the comparison
                // fails visibly instead of using a wrong factor.
                const auto unit = units.value(format, { 1, "?" });
                // Rounding to thousandths removes the error left by dividing: 50 per day is held
                // as 50 / 480 per minute and has to come back as exactly 50.
                return QStringLiteral("%1/%2")
                    .arg(std::round(rate * unit.first * 1000) / 1000)
                    .arg(QLatin1String(unit.second));
            };
            rows.append(QStringLiteral("%1, %2, %3")
                            .arg(perUnit(row->standardRate(), row->standardRateFormat()),
                                perUnit(row->overtimeRate(), row->overtimeRateFormat()))
                            .arg(row->costPerUse()));
        }
        return rows.join(QLatin1String(" | ")).toStdString();
    };
    for (const char* file : { "mpp9costratetable.mpp", "mpp12costratetable.mpp", "mpp14costratetable.mpp" }) {
        PLProject project;
        if (!loadSample(project, file))
            continue;
        const auto one = resourceNamed(project, QStringLiteral("Resource One"));
        const auto two = resourceNamed(project, QStringLiteral("Resource Two"));
        const auto three = resourceNamed(project, QStringLiteral("Resource Three"));
        ASSERT_TRUE(one && two && three) << file;
        for (size_t table = 0; table < 5; ++table) {
            EXPECT_EQ(rates(one->costRateTables()[table]), "0/h, 0/h, 0") << file << " table " << table;
            // The size is asserted first because the next line reaches into the table by index.
            ASSERT_EQ(one->costRateTables()[table].size(), 1);
            EXPECT_EQ(one->costRateTables()[table][0]->endDate(), PLDistantFutureDateTime) << file;
        }
        EXPECT_EQ(rates(two->costRateTables()[0]), "5/h, 10/h, 15") << file;
        EXPECT_EQ(rates(two->costRateTables()[1]), "20/h, 25/h, 30") << file;
        EXPECT_EQ(rates(two->costRateTables()[2]), "35/h, 40/h, 45") << file;
        EXPECT_EQ(rates(two->costRateTables()[3]), "50/h, 55/h, 60") << file;
        EXPECT_EQ(rates(two->costRateTables()[4]), "65/h, 70/h, 75") << file;
        EXPECT_EQ(rates(three->costRateTables()[0]), "5/h, 10/h, 15 | 20/min, 25/h, 30") << file;
        // The units differ from row to row and even within one row, as in 50 per day beside 55 per
        // week, so each rate must carry its own format.
        EXPECT_EQ(rates(three->costRateTables()[1]), "35/h, 40/h, 45 | 50/day, 55/week, 60") << file;
        EXPECT_EQ(rates(three->costRateTables()[2]), "65/h, 70/h, 75 | 80/month, 85/year, 90") << file;
        EXPECT_EQ(rates(three->costRateTables()[3]), "95/h, 100/h, 105 | 110/h, 115/h, 120") << file;
        EXPECT_EQ(rates(three->costRateTables()[4]), "125/h, 130/h, 135 | 140/h, 145/h, 150") << file;
        for (size_t table = 0; table < 5; ++table) {
            const PLCostRateTable& rows = three->costRateTables()[table];
            ASSERT_EQ(rows.size(), 2) << file;
            // The change of rates falls a day later in each table, from 15 June for A to 19 June
            // for E.
            const int day = 15 + int(table);
            // The first row ends where the second begins, at 08:00 of its day; the second is open-ended.
            EXPECT_EQ(rows[1]->startDate(), sampleDate(2009, 6, day, 8, 0)) << file << " table " << table;
            // The end of the first row may be 07:59 or 08:00, so either way of closing a period is
            // accepted.
            EXPECT_GE(rows[0]->endDate(), sampleDate(2009, 6, day, 7, 59)) << file;
            EXPECT_LE(rows[0]->endDate(), sampleDate(2009, 6, day, 8, 0)) << file;
            EXPECT_EQ(rows[1]->endDate(), PLDistantFutureDateTime) << file;
        }
        // Table E looked up by date: 18/06/2009 07:00 in the first row, 19/06/2009 10:00 in the second.
        EXPECT_EQ(costRateTableItemForDate(three->costRateTables()[4], sampleDate(2009, 6, 18, 7, 0)),
            three->costRateTables()[4][0]);
        // Table E changes on 19 June at 08:00, so 10:00 is two hours into the second row, while
        // 07:00 on the day before still lies in the first. Pointers are compared, so the lookup
        // must return the table's own row and not an equal one.
        EXPECT_EQ(costRateTableItemForDate(three->costRateTables()[4], sampleDate(2009, 6, 19, 10, 0)),
            three->costRateTables()[4][1]);
    }
}

TEST(MppResourceSamples, Availability)
{
    PL_REQUIRE_MPP_SAMPLES();
    for (const char* file : { "mpp9availability.mpp", "mpp12availability.mpp", "mpp14availability.mpp" }) {
        PLProject project;
        if (!loadSample(project, file))
            continue;
        const auto one = resourceNamed(project, QStringLiteral("Resource One"));
        const auto two = resourceNamed(project, QStringLiteral("Resource Two"));
        ASSERT_TRUE(one && two) << file;
        // A resource without availability periods must keep an empty list, not get a row for full
        // availability.
        EXPECT_TRUE(one->availability().isEmpty()) << file;
        QStringList rows;
        for (const auto& item : two->availability()) {
            // Both ends are given in minutes from 1 January 2009, the base the expected values use
            // too. 1 June is 151 days on: 151 * 1440 = 217440.
            rows.append(QStringLiteral("%1..%2 %3")
                            .arg(item->from() - sampleDate(2009, 1, 1))
                            .arg(item->to() - sampleDate(2009, 1, 1))
                            .arg(item->units()));
        }
        // 01/06/2009 00:00 – 01/07/2009 23:59 at 100 %, 02/07 – 01/08 at 60 %, 20/08 – 30/08 at 75 %: each
        // period ends where the next record starts (the minute after its last one).
        const auto at = [](int month, int day) { return sampleDate(2009, month, day) - sampleDate(2009, 1, 1); };
        // The second place is used twice because the period at 60 % begins on 2 July, where the
        // one at 100 % ends. From 2 to 20 August there is no row, so the third period must not
        // start where the second one ends.
        EXPECT_EQ(rows.join(QLatin1String(", ")).toStdString(),
            QStringLiteral("%1..%2 1, %2..%3 0.6, %4..%5 0.75")
                .arg(at(6, 1))
                .arg(at(7, 2))
                .arg(at(8, 2))
                .arg(at(8, 20))
                .arg(at(8, 31))
                .toStdString())
            << file;
    }
}

} // namespace
