/*
 * Builds a small set of project files in memory as fuzzing seeds, covering MPP 8, 9, 12 and 14
 * plus a password variant. mppSeeds runs the show: for each version it creates a writer with the
 * project properties, lets the add functions fill in the tables, then stores the result both as a
 * complete file and as a stream bundle. MPP 8 takes its own path through addChainedTable, while
 * the later versions share five table functions driven by field maps. The tables refer to each
 * other by number, so task, resource and calendar IDs, field offsets and var-data keys must agree
 * across the functions.
 */
#include "MppSeeds.h"

#include "support/mpp/MppFixtureWriter.h"

using namespace MppFixture;

namespace {

QList<PropsItem> projectProperties(const QString& title)
{
    // Two values are packed by hand. The value of 0x24000A2 opens with 16, which is also its full
    // length of four 32-bit numbers. In 0x240138B the leading 2 matches the two 12-byte entries
    // after it: two 16-bit numbers, then a character padded with six zero bytes to an 8-byte slot.
    return {
        { 0x2400002, timeStamp(8271, 4800) },
        { 0x2400003, timeStamp(8277, 10200) },
        { 0x2400008, utf16(title) },
        { 0x240000E, utf16(QStringLiteral("Standard")) },
        { 0x2400010, utf16(QStringLiteral("$")) },
        { 0x240001D, u32(480) },
        { 0x240001E, u32(2400) },
        { 0x240001F, f64(600.0) },
        { 0x2400045, timeStamp(8273, 0xFFFF) },
        { 0x2401395, timeStamp(8000, 0) },
        { 0x24013C8, u16(1) },
        { 0x24000A2, u32(16) + u32(1) + u32(12) + u32(0) },
        { 0x240138B,
            u32(2) + u16(0) + u16(0) + u16('.') + QByteArray(6, '\0') + u16(1) + u16(2) + u16('-') + QByteArray(6, '\0')
                + u8(5) + QByteArray(3, '\0') + utf16(QStringLiteral("P-"), false) },
    };
}

/// Field maps of tasks, resources and assignments: fixed fields in two blocks, var fields, a meta-data
/// record and one of an unknown prefix. MPP 9 records carry their var-data key in the key byte.
QList<PropsItem> fieldMaps(bool mpp9)
{
    // addTaskTable stores the task name under 11 for MPP 9 and under 14 otherwise, so this byte
    // has to change together with the keys there.
    const uint8_t nameKey = mpp9 ? 11 : 0;
    // Fixed offsets follow the byte order of the record lambdas below: in a task the unique ID is
    // at 0, the ID at 4, the date at 8 and the parent at 14. Entries with 0xFFFF have no fixed
    // offset, and their data is found by key. Outside MPP 9 the keys used below equal the low 16
    // bits of the field number: 0x0B4000CB gives 0xCB, or 203, the key of the recurrence block.
    return {
        { 0x20014,
            fieldMap({ { 0x0B400056, 0 }, { 0x0B400017, 4 }, { 0x0B400023, 8 }, { 0x0B400019, 12 }, { 0x0B4000A0, 14 },
                { 0x0B40000E, 0xFFFF, nameKey }, { 0x0B40005E, 0xFFFF, uint8_t(mpp9 ? 94 : 0) },
                { 0x0B4000CB, 0xFFFF, uint8_t(mpp9 ? 203 : 0) }, { 0x0B400010, 0xFFFF, uint8_t(mpp9 ? 10 : 0) },
                { 0x0B400018, 20, 0, 100 }, { 0x0A400001, 30 }, { 0x0B400503, 0 }, { 0x0B400508, 4 } }) },
        { 0x3000015,
            fieldMap({ { 0x0C40001B, 0 }, { 0x0C400000, 4 }, { 0x0C400004, 8 }, { 0x0C400006, 16 }, { 0x0C400046, 24 },
                { 0x0C400110, 26 }, { 0x0C400038, 28 }, { 0x0C400001, 0xFFFF, 1 }, { 0x0C400014, 0xFFFF, 20 },
                { 0x0C400114, 0xFFFF, 76 }, { 0x0C40003D, 0xFFFF, 61 }, { 0x0C40003E, 0xFFFF, 62 } }) },
        { 0x20017,
            fieldMap({ { 0x0F400000, 0 }, { 0x0F400001, 4 }, { 0x0F400002, 8 }, { 0x0F400007, 12 }, { 0x0F400008, 20 },
                { 0x0F40000B, 28 }, { 0x0F400014, 36 }, { 0x0F400015, 40 }, { 0x0F400031, 0xFFFF, 49 },
                { 0x0F400032, 0xFFFF, 50 }, { 0x0F400033, 0xFFFF, 51 }, { 0x0F400034, 0xFFFF, 52 },
                { 0x0F400035, 0xFFFF, 53 }, { 0x0F400047, 0xFFFF, 71 }, { 0x0F400077, 0xFFFF } }) },
    };
}

/// The task Props of MPP 12 and 14 with aliases of two custom fields.
QByteArray taskProps()
{
    // Both numbers share the 0x0B40 prefix of the task fields in fieldMaps, so the aliases belong
    // to task fields.
    return props9({ { 0x4400001,
        aliasProperty({ { 0x0B400033, QStringLiteral("Owner") }, { 0x0B40012D, QStringLiteral("Done") } }) } });
}

/// A calendar table: a base calendar with exceptions of several recurrences and a work week, an unnamed
/// one, and a resource calendar on the first; default calendar data among the project's properties.
void addCalendars(MppFixtureWriter& writer, Version version)
{
    // A range is a start and a length: 4800 plus 2400 ends at 7200, before the second range starts
    // at 7800.
    const CalendarDay work { 0, { { 4800, 2400 }, { 7800, 2400 } } };
    const CalendarDay free { 0, {} };
    const QList<CalendarDay> week = { free, work, work, work, work, work, free };
    QByteArray block;
    if (version == Version::Mpp9) {
        // The MPP 9 block gets a single exception with plain dates; recurrences, names and the
        // work week go only into the block of the later versions.
        CalendarExceptionRecord exception;
        exception.start = 8271;
        exception.finish = 8273;
        block = calendarBlock9(week, { calendarException9(exception) });
    } else {
        CalendarExceptionRecord weekly;
        weekly.start = 8271;
        weekly.finish = 8300;
        weekly.occurrences = 4;
        weekly.type = 6;
        weekly.a = 0x22;
        weekly.c = 1;
        weekly.name = QStringLiteral("Weekly");
        CalendarExceptionRecord yearly;
        yearly.start = 8280;
        yearly.finish = 9000;
        yearly.occurrences = 2;
        yearly.type = 3;
        yearly.a = 5;
        yearly.b = 2;
        yearly.c = 3;
        // The weekly exception leaves its ranges unset, so the block holds one exception with a
        // range and one without.
        yearly.ranges = { { 4800, 1200 } };
        CalendarWorkWeekRecord summer;
        summer.days = week;
        summer.start = 8400;
        summer.finish = 8430;
        summer.name = QStringLiteral("Summer");
        block = calendarBlock12(
            week, { calendarException12(weekly), calendarException12(yearly) }, { calendarWorkWeek(summer) });
    }
    // Calendar 3 is based on calendar 1 and is the one resource 1 points to in addResourceTable,
    // so these IDs must change together. Its block is a prefix of calendar 1's; left(420) returns
    // the whole block if that is shorter.
    writer.setCalendarTable(version,
        { { 1, -1, -1, QStringLiteral("Standard"), block }, { 2, -1, -1, QString(), {} },
            { 3, 1, 7, QString(), block.left(420) } });
}

/// A task table: a summary with RTF notes, a blank row, a child with a recurrence block, a record that
/// takes its unique ID out of use and a short record.
void addTaskTable(MppFixtureWriter& writer, Version version)
{
    const bool mpp9 = version == Version::Mpp9;
    const auto record = [](uint32_t uniqueId, uint32_t id, uint16_t parent, int size) {
        QByteArray bytes = u32(uniqueId) + u32(id) + timeStamp(8271, 4800) + u16(500) + u16(parent);
        // Resizing pads with zeros or cuts. The fields above take 16 bytes, so a size of 44 adds
        // 28 zeros, while the short record's 14 drops the last two bytes and with them the parent.
        bytes.resize(size, '\0');
        return bytes;
    };
    // The 48 filler bytes put the last date at offset 70: 4 + 4 + 4 + 4 for the first four values,
    // 6 for the three 16-bit numbers, then 48. Another filler length would move that date.
    const QByteArray recurrence = u32(0) + timeStamp(8271, 4800) + timeStamp(8280, 0) + u32(4800) + u16(7) + u16(3)
        + u16(4) + QByteArray(48, '\1') + timeStamp(8300, 0);
    // The doubled backslashes keep the RTF escapes intact. The escape for character 1055 is
    // followed by a question mark as its fallback. Task notes are stored as UTF-16, unlike the
    // resource and assignment notes, which stay single-byte.
    const QByteArray notes = "{\\rtf1\\ansi Notes \\u1055?}";
    // The blank row is 8 bytes in MPP 9, just the two IDs, and 16 bytes in later versions. Task 3
    // names task 1 as its parent, and links and assignments refer to tasks 1 and 3.
    const QList<TaskEntry> tasks {
        { 0, {}, record(1, 1, 0, 44), u8(0x04), QByteArray(20, '\0'), 1,
            { { mpp9 ? 11u : 14u, utf16(QStringLiteral("Summary")) }, { 94, utf16(QString::fromLatin1(notes)) } } },
        { 0, {}, (u32(2) + u32(2) + QByteArray(8, '\0')).left(mpp9 ? 8 : 16), u8(0x04), QByteArray(20, '\0'), 2, {} },
        { 0, {}, record(3, 3, 1, 44), u8(0x04), QByteArray(20, '\0'), 3,
            { { mpp9 ? 11u : 14u, utf16(QStringLiteral("Child")) }, { 203, recurrence } } },
        { 2, {}, record(4, 4, 0, 44), u8(0x04), QByteArray(20, '\0'), 4, {} },
        { 0, {}, record(5, 5, 3, 14), {}, {}, 5, { { mpp9 ? 11u : 14u, utf16(QStringLiteral("Short")) } } },
    };
    writer.setTaskTable(version, tasks);
}

/// A resource table: a work resource on the resource calendar with notes, availability and two cost-rate
/// tables, a material one without name, a repeated unique ID, a short record; Fixed2Meta flag bytes.
void addResourceTable(MppFixtureWriter& writer, Version version)
{
    const bool mpp9 = version == Version::Mpp9;
    const auto record = [](uint32_t uniqueId, uint16_t type, int32_t calendar, int size) {
        // The type lands at offset 26 and the calendar at 28, as the resource field map states. A
        // calendar of -1 becomes 0xFFFFFFFF.
        QByteArray bytes = u32(uniqueId) + u32(uniqueId) + f64(10000) + f64(3000) + u16(2) + u16(type)
            + u32(uint32_t(calendar)) + QByteArray(8, '\0');
        bytes.resize(size, '\0');
        return bytes;
    };
    // Later versions look up availability under 276, the low word of field 0x0C400114. That does
    // not fit in a key byte, so MPP 9 uses 76 instead.
    const auto key = [mpp9](uint32_t key9, uint32_t index) { return mpp9 ? key9 : index; };
    const QByteArray availability = availabilityBlock(
        { { tenthsDateTime(8271), 100 }, { tenthsDateTime(8280), 0 }, { tenthsDateTime(8290), 50 } },
        tenthsDateTime(8300));
    // The rows are deliberately not in date order: the last one has day 8275, the first 8280.
    const QByteArray rates = costRateBlock({ { 3000, 2, 4500, 0, 1250, tenthsDateTime(8280) },
        { 60, 8, 0, 9, 0, 347155195 }, { 6000, 3, 0, 2, 0, tenthsDateTime(8275) } });
    // Resource 2 points to calendar 99, which addCalendars does not create. The short record ends
    // at 20 bytes, inside the second floating-point number, so the type and calendar passed for it
    // never reach the file. The second rate table is the first one cut to 103 bytes.
    const QList<ResourceEntry> resources {
        { record(1, 0, 3, 40), 0x00, QByteArray(16, '\0'), 1,
            { { key(1, 1), utf16(QStringLiteral("Worker")) }, { key(20, 20), QByteArray("{\\rtf1\\ansi Crew}") },
                { key(76, 276), availability }, { key(61, 61), rates }, { key(62, 62), rates.left(103) } } },
        { record(2, 1, 99, 40), 0x50, QByteArray(16, '\0'), 2, { { key(1, 1), utf16(QString()) } } },
        { record(2, 0, -1, 40), 0x00, {}, 2, {} },
        { record(3, 1, -1, 20), 0x10, {}, 3, { { key(1, 1), utf16(QStringLiteral("Short")) } } },
    };
    writer.setResourceTable(version, resources);
}

/// A link table: links of every type with lags, an id out of order, a self-link, a link to a missing task.
void addLinkTable(MppFixtureWriter& writer, Version version)
{
    // The second and third numbers are the linked task IDs. Task 4 is the record that addTaskTable
    // takes out of use, so only the first link, from 1 to 3, joins two tasks that remain.
    writer.setLinkTable(version,
        { { 1, 1, 3, 1, 4800, 7 }, { 2, 3, 4, 3, -15, 5 }, { 1, 1, 4, 0, 0, 7 }, { 4, 4, 4, 2, 0, 7 },
            { 5, 3, 9, 1, 0, 7 }, { 6, 1, 4, 2, 28800, 39, 0, 16 } });
}

/// An assignment table: a flat assignment, one with planned, actual and overtime blocks, one without
/// resource, one with baseline blocks, a flagged record and a short one.
void addAssignmentTable(MppFixtureWriter& writer, Version version)
{
    const auto record = [version](uint32_t uniqueId, uint32_t task, uint32_t resource, double work, double regular) {
        // Work is stored multiplied by 1000, so 960 becomes 960000. The fields end at byte 44, and
        // the rest of the 142 or 110 bytes is zero.
        QByteArray bytes = u32(uniqueId) + u32(task) + u32(resource) + f64(10000) + f64(work * 1000)
            + f64(regular * 1000) + timeStamp(8271, 4800) + timeStamp(8273, 10200);
        bytes.resize(version == Version::Mpp9 ? 142 : 110, '\0');
        return bytes;
    };
    // The starts are 19200 apart and the total is 57600, three equal steps. The amounts add up to
    // 1200000, the stored work of assignment 2.
    const QByteArray planned = plannedWorkBlock({ { 0, 240000 }, { 19200, 360000 }, { 38400, 600000 } }, 57600, 8);
    const QByteArray actual = actualWorkBlock({ { 0, 120000 }, { 9600, 240000 } }, 19200);
    const QByteArray overtime = actualWorkBlock({ { 4800, 30000 } }, 12000);
    // tenthsDateTime gets 480 and 1020 where timeStamp gets 4800 and 10200, so times cannot be
    // copied between the two helpers unscaled.
    const QByteArray baselineWork = baselineWorkBlock(tenthsDateTime(8271, 480),
        { { tenthsDateTime(8271, 1020), 480000, tenthsDateTime(8272, 480) },
            { tenthsDateTime(8272, 1020), 480000, tenthsDateTime(8273, 480) } });
    const QByteArray baselineCost
        = baselineCostBlock(tenthsDateTime(8271, 480), { { tenthsDateTime(8271, 1020), 5000, 0 } });
    // Keys 49 to 53 and 71 are those of the assignment field map in every version. Resource 42 is
    // not in the resource table. The last record keeps 20 bytes and so loses both work values, and
    // the cut blocks end partway through their data.
    const QList<AssignmentEntry> assignments {
        { 0, record(1, 1, 1, 960, 960), {}, 1, { { 71, QByteArray("{\\rtf1\\ansi Note}") } } },
        { 0, record(2, 3, 1, 1200, 960), {}, 2, { { 49, planned }, { 50, actual }, { 51, overtime } } },
        { 0, record(3, 3, 42, 480, 480), {}, 3, { { 49, planned }, { 52, baselineWork }, { 53, baselineCost } } },
        { 0, record(4, 1, 2, 480, 480), {}, 4,
            { { 52, baselineWork }, { 53, baselineCost }, { 50, actual.left(60) } } },
        { 1, record(5, 1, 1, 480, 480), {}, 5, { { 49, planned } } },
        { 0, record(6, 3, 1, 480, 480).left(20), {}, 6, { { 49, planned.left(70) } } },
    };
    writer.setAssignmentTable(version, assignments);
}

/// MPP 8 tables: fixed records whose var-data offsets are complemented, and chained var data.
void addChainedTable(MppFixtureWriter& writer)
{
    ChainedVarData chain;
    // add returns the position of the data in the chain, and records store its complement:
    // position 8 is written as 0xFFFFFFF7.
    const uint32_t name = chain.add(utf16(QStringLiteral("A longer name that needs a second segment")));
    // A calendar block: one exception, Monday to Friday with two ranges.
    QByteArray block = u16(1) + u16(0);
    for (int day = 0; day < 7; ++day) {
        const bool working = day >= 1 && day <= 5;
        // A day always takes 40 bytes, and free days carry the same times with a range count of 0.
        // The exception below therefore starts at 4 + 7 * 40 = 284.
        block += u16(0) + u16(working ? 2 : 0) + QByteArray(4, '\0') + u16(4800) + u16(7800) + QByteArray(4, '\0')
            + u32(2400) + u32(2400) + QByteArray(16, '\0');
    }
    block += u16(8300) + u16(8301) + u16(0) + u16(0) + QByteArray(36, '\0');
    const uint32_t blockAt = chain.add(block);
    // The extension data contains the position of the calendar block, so the block has to be added
    // first, and the record comes last because it needs the position of the extension data.
    const uint32_t ext = chain.add(ChainedVarData::extData({ { 8, u32(~blockAt) }, { 1, u16(5) } }));
    writer.setStream("/   1/TBkndCal/FixFix   0",
        u32(1) + u32(uint32_t(-1)) + QByteArray(12, '\0') + u32(~name) + QByteArray(8, '\0') + u32(~ext));
    writer.setStream("/   1/TBkndCal/FixDeferFix   0", chain.bytes());

    const auto at = [](int size, const QList<std::pair<int, QByteArray>>& fields) {
        QByteArray record(size, '\0');
        for (const auto& [offset, bytes] : fields)
            record.replace(offset, bytes.size(), bytes);
        return record;
    };
    ChainedVarData resources;
    const uint32_t resourceName = resources.add(utf16(QStringLiteral("Crew")));
    const uint32_t notes = resources.add(QByteArray("{\\rtf1\\ansi Notes}"));
    const uint32_t resourceExt = resources.add(ChainedVarData::extData({ { 169, u32(~notes) } }));
    writer.setStream("/   1/TBkndRsc/FixFix   0",
        at(196,
            { { 0, u32(1) }, { 16, u16(2) }, { 36, f64(600) }, { 52, u32(10000) }, { 156, u32(~resourceName) },
                { 192, u32(~resourceExt) } }));
    writer.setStream("/   1/TBkndRsc/FixDeferFix   0", resources.bytes());

    ChainedVarData tasks;
    QByteArray taskRecords;
    for (int32_t uid = 1; uid <= 2; ++uid) {
        const uint32_t taskName = tasks.add(utf16(QStringLiteral("Task %1").arg(uid)));
        // Records are joined without separators, so the second task starts at byte 316 only
        // because each record has exactly that size.
        taskRecords += at(316,
            { { 0, u32(uint32_t(uid)) }, { 4, u32(uint32_t(uid)) }, { 20, timeStamp(8300, 10200) },
                { 48, u16(uint16_t(uid)) }, { 68, u32(4800) }, { 96, timeStamp(8300, 4800) }, { 168, u32(480000) },
                { 264, u32(~taskName) }, { 272, u16(0x40) }, { 312, u32(~ext) } });
    }
    writer.setStream("/   1/TBkndTask/FixFix   0", taskRecords);
    writer.setStream("/   1/TBkndTask/FixDeferFix   0", tasks.bytes());
    // The link joins tasks 1 and 2 from the loop above, and the assignment below uses task 2 and
    // resource 1.
    writer.setStream("/   1/TBkndCons/FixFix   0", at(36, { { 12, u32(1) }, { 16, u32(2) }, { 20, u16(1) } }));
    writer.setStream("/   1/TBkndAssn/FixFix   0",
        at(204,
            { { 16, u32(2) }, { 20, u32(1) }, { 24, timeStamp(8300, 4800) }, { 28, timeStamp(8300, 10200) },
                { 80, u16(10000) }, { 84, u32(480000) } }));
}

} // namespace

QList<MppSeed> mppSeeds()
{
    QList<MppSeed> seeds;
    const QList<std::pair<Version, QString>> versions = {
        { Version::Mpp8, QStringLiteral("mpp8") },
        { Version::Mpp9, QStringLiteral("mpp9") },
        { Version::Mpp12, QStringLiteral("mpp12") },
        { Version::Mpp14, QStringLiteral("mpp14") },
    };
    for (const auto& [version, name] : versions) {
        QList<PropsItem> properties = projectProperties(name);
        // MPP 8 gets no field maps; addChainedTable writes its records at offsets fixed in the
        // code.
        if (version != Version::Mpp8)
            properties.append(fieldMaps(version == Version::Mpp9));
        MppFixtureWriter writer = MppFixtureWriter::projectFile(version, properties, { { 0x35400000, u8(0) } });
        // Property 1 declares code page 1251, which must match the encoding of the title in
        // property 2, or its byte would stand for another letter.
        writer.addStream("/\x05SummaryInformation",
            propertySet({ Property::i2(1, 1251), Property::text(2, encoded(QStringLiteral("\u041F"), "CP1251")),
                Property::text(8, "Author"), Property::text(9, "3"), Property::filetime(12, fileTime(1268644065)) }));
        // The literal is split because a hex escape takes in every hex digit that follows. Joined,
        // the D would become part of the escape and give 0x5D, a closing bracket. The S of the
        // stream name above is no hex digit, so that one needs no split.
        writer.addStream("/\x05"
                         "DocumentSummaryInformation",
            propertySet({ Property::text(14, "Manager"), Property::wideText(15, QStringLiteral("Company")) }));
        if (version == Version::Mpp8) {
            addChainedTable(writer);
        } else {
            const QByteArray storage = version == Version::Mpp9 ? "/   19"
                : version == Version::Mpp12                     ? "/   112"
                                                                : "/   114";
            addCalendars(writer, version);
            addTaskTable(writer, version);
            addResourceTable(writer, version);
            addLinkTable(writer, version);
            addAssignmentTable(writer, version);
            if (version != Version::Mpp9)
                writer.setStream(storage + "/TBkndTask/Props", taskProps());
        }
        seeds.append({ "mpp", name + QStringLiteral(".mpp"), writer.write() });
        seeds.append({ "mpp_streams", name + QStringLiteral(".streams"), writer.bundle() });
    }
    // This seed differs in having 0x35400000 set to 1 instead of 0 and gets no tables. It is added
    // only as a complete file, which brings the total to nine seeds: two for each of the four
    // versions and this one.
    const MppFixtureWriter locked = MppFixtureWriter::projectFile(
        Version::Mpp9, projectProperties(QStringLiteral("locked")), { { 0x35400000, u8(1) } });
    seeds.append({ "mpp", QStringLiteral("password.mpp"), locked.write() });
    return seeds;
}
