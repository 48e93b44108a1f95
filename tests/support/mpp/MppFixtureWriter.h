#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <utility>

// Small MPP files for tests, benchmarks and fuzz seeds: compound documents written by libgsf, with
// streams built from the published layouts. The builders write the literal offsets and keys of those
// layouts, never the reader's constants, so that a reader that mistakes one is caught.

namespace MppFixture {

// Little-endian values and texts.
QByteArray u8(uint8_t value);
QByteArray u16(uint16_t value);
QByteArray u32(uint32_t value);
QByteArray u64(uint64_t value);
QByteArray f64(double value);
/// UTF-16LE units of the text, with a terminating zero unit when terminated is set.
QByteArray utf16(const QString& text, bool terminated = true);
/// The text in a Windows code page ("CP1251"), through GLib.
QByteArray encoded(const QString& text, const char* charset);
/// An MPP time stamp: time of day in tenths of a minute, then the day number (day 0 is 1983-12-31).
QByteArray timeStamp(uint16_t day, uint16_t tenths);
/// FILETIME ticks (100 ns since 1601) of seconds since 1970.
uint64_t fileTime(int64_t unixSeconds);

/// The CompObj stream: a 28-byte header, then the user type, the clipboard format and the program id,
/// each a 32-bit length (terminator counted) and the text with its zero byte.
QByteArray compObj(const QByteArray& userType, const QByteArray& format, const QByteArray& programId);

/// One property of a property set stream: type and value bytes as they follow the type word.
struct Property
{
    uint32_t id = 0;
    uint32_t type = 0;
    QByteArray value;

    static Property i2(uint32_t id, int16_t value);
    /// VT_LPSTR: the bytes as stored (already in the set's code page).
    static Property text(uint32_t id, const QByteArray& bytes);
    /// VT_LPWSTR.
    static Property wideText(uint32_t id, const QString& text);
    static Property filetime(uint32_t id, uint64_t ticks);
};

/// A property set stream with one section (summary or document summary information).
QByteArray propertySet(const QList<Property>& properties);

/// One Props item under a key.
struct PropsItem
{
    uint32_t key = 0;
    QByteArray value;
};

/// Props of MPP 9, 12 and 14: 16-byte header with the 16-bit count at 12, items [size][key][0][value][pad].
/// count overrides the number of items the header announces when it is not negative.
QByteArray props9(const QList<PropsItem>& items, int count = -1);

/// An MPP 8 Props item head: the value size lies in a when the key's third byte is 0x40, else in b.
struct Props8Item
{
    int32_t a = 0;
    uint32_t key = 0;
    int32_t b = 0;
    QByteArray value;
};
/// Props of MPP 8: three words, the 16-bit count at 12 (then 16 bits of other data), items [a][key][b]
/// [value][pad].
QByteArray props8(const QList<Props8Item>& items, uint16_t afterCount = 0);

/// A FixedMeta (or Fixed2Meta) stream: magic, unknown, count, unknown, then the items as given.
QByteArray fixedMeta(uint32_t count, const QList<QByteArray>& items);
/// A FixedMeta item of size bytes whose bytes 4 to 7 hold the record offset.
QByteArray fixedMetaItem(int size, uint32_t offset);

/// One VarMeta index item.
struct VarMetaItem
{
    uint32_t uniqueId = 0;
    uint32_t type = 0;
    uint32_t offset = 0;
};
/// VarMeta of MPP 9: 24-byte header, items [id: 3 bytes][type: 1 byte][offset]. count overrides the
/// header's count when it is not negative.
QByteArray varMeta9(const QList<VarMetaItem>& items, int64_t count = -1);
/// VarMeta of MPP 12 and 14: items [id][offset][type: 16 bits][2 bytes].
QByteArray varMeta12(const QList<VarMetaItem>& items, int64_t count = -1);

/// Var2Data values: [size][bytes] one after another.
class Var2Data
{
public:
    /// Appends a value and answers its offset.
    uint32_t add(const QByteArray& value);
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

/// MPP 8 chained var data ("FixDeferFix   0"): 36-byte segments, the first holding next, size and 28
/// payload bytes, each further one next and 32 bytes. Offset 0 holds an unused segment.
class ChainedVarData
{
public:
    ChainedVarData();
    /// Appends a block of the payload and answers its offset.
    uint32_t add(const QByteArray& payload);
    /// An extended-data payload of [size][type][data] items.
    static QByteArray extData(const QList<std::pair<uint32_t, QByteArray>>& items);
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

/// One record of a field-map property (28 bytes): the MPP field id (entity prefix 0x0B40, 0x0C40 or 0x0F40
/// and the field index), the fixed-data offset (0xFFFF: none), the var-data key byte (read by MPP 9 only)
/// and the category (11 and 100 mark meta data).
struct FieldMapRecord
{
    uint32_t fieldId = 0;
    uint16_t offset = 0xFFFF;
    uint8_t key = 0;
    uint16_t category = 0;
};
/// A field-map property: the records one after another, each with its unused bytes zero.
QByteArray fieldMap(const QList<FieldMapRecord>& records);

/// The alias property of a task Props (key 0x4400001): the table end, 4 unused bytes, the entry count,
/// entries [field id][text position T], then per alias 4 bytes and the UTF-16 text with its terminator
/// (at T + 4). tableEnd and count override the written ones when they are not negative.
QByteArray aliasProperty(const QList<std::pair<uint32_t, QString>>& aliases, int32_t tableEnd = -1, int32_t count = -1);

/// A working-time range of a calendar record: start and duration in tenths of a minute.
struct CalendarRange
{
    uint16_t start = 0;
    uint32_t duration = 0;
};
/// A 60-byte weekday record: the day flag (1: the day keeps its default), the range count (the number of
/// ranges unless count is set) and up to five ranges.
struct CalendarDay
{
    uint16_t flag = 0;
    QList<CalendarRange> ranges;
    int count = -1;
};
QByteArray calendarDay(const CalendarDay& day);
/// A calendar exception record. MPP 12 and 14: 92 bytes and the name padded to 4 bytes (nameLength
/// overrides the stored length when not negative); MPP 9: 64 bytes, no recurrence or name.
struct CalendarExceptionRecord
{
    uint16_t start = 0;
    uint16_t finish = 0;
    uint16_t occurrences = 1;
    QList<CalendarRange> ranges;
    uint16_t type = 1;
    uint8_t a = 0;
    uint8_t b = 0;
    uint16_t c = 0;
    QString name;
    int32_t nameLength = -1;
    int count = -1;
};
QByteArray calendarException12(const CalendarExceptionRecord& exception);
QByteArray calendarException9(const CalendarExceptionRecord& exception);
/// A work-week record: seven day records (Sunday first), start and finish day numbers, the name.
struct CalendarWorkWeekRecord
{
    QList<CalendarDay> days;
    uint16_t start = 0;
    uint16_t finish = 0;
    QString name;
};
QByteArray calendarWorkWeek(const CalendarWorkWeekRecord& workWeek);
/// Calendar data blocks: MPP 12 and 14 (seven days Sunday first, the exception count and records, 4 bytes,
/// the work weeks) and MPP 9 (the count, the seven days, the 64-byte exceptions).
QByteArray calendarBlock12(
    const QList<CalendarDay>& week, const QList<QByteArray>& exceptions, const QList<QByteArray>& workWeeks = {});
QByteArray calendarBlock9(const QList<CalendarDay>& week, const QList<QByteArray>& exceptions);

/// One calendar of a calendar table: its record (calendar UID, base UID, resource UID) and its var data.
struct CalendarEntry
{
    int32_t uid = 0;
    int32_t base = -1;
    int32_t resource = -1;
    QString name;
    QByteArray block;
};

enum class Version { Mpp8, Mpp9, Mpp12, Mpp14 };

/// One record of a task table: the 47-byte FixedMeta item (the flag word at 0, the record offset at 4,
/// metaTail from byte 8), the FixedData record, and in MPP 12 and 14 the Fixed2Meta item (its bytes from 8
/// in meta2Tail) and the Fixed2Data record; values go to the var data under the unique ID (type, bytes).
struct TaskEntry
{
    uint32_t flags = 0;
    QByteArray metaTail;
    QByteArray record;
    QByteArray meta2Tail;
    QByteArray record2;
    int32_t uniqueId = 0;
    QList<std::pair<uint32_t, QByteArray>> values;
};

/// One record of a resource table: the 37-byte FixedMeta item (record offset at 4), the FixedData record,
/// in MPP 12 and 14 the Fixed2Meta item (its flag byte at 8) and the Fixed2Data record; values go to the
/// var data under the unique ID (type, bytes). A resource without values has no var data.
struct ResourceEntry
{
    QByteArray record;
    uint8_t flags = 0;
    QByteArray record2;
    int32_t uniqueId = 0;
    QList<std::pair<uint32_t, QByteArray>> values;
};

/// One link record (20 bytes, or size bytes): unique id, predecessor and successor UIDs, type; layout A
/// (MPP 9, 12 and Project 2010 files) has the lag format at 14 and the lag at 16, layout B the lag at 14
/// and the lag format at 18. metaFlag is the meta item's first 16-bit value.
struct LinkEntry
{
    int32_t uniqueId = 0;
    int32_t predecessor = 0;
    int32_t successor = 0;
    uint16_t type = 1;
    int32_t lagTenths = 0;
    uint16_t lagFormat = 7;
    uint16_t metaFlag = 0;
    int size = 20;
};
QByteArray linkRecord(const LinkEntry& link, bool layoutB);

/// A date-time as the resource tables store it: tenths of a minute since 1983-12-31 00:00.
uint32_t tenthsDateTime(uint16_t day, uint16_t minutes = 0);

/// One availability record: start date (tenths since day 0) and units in percent (stored in hundredths of a
/// percent, as Project writes them).
struct AvailabilityRecord
{
    uint32_t start = 0;
    double units = 100;
};
/// An availability block: the count (the records' unless count is not negative), 10 unused bytes, records
/// of 20 bytes [start][units][8 unused], then the closing date.
QByteArray availabilityBlock(const QList<AvailabilityRecord>& records, uint32_t closing, int count = -1);

/// One cost-rate row: rates per hour as stored, their formats, cost per use in hundredths as stored, end.
struct CostRateRow
{
    double standardRate = 0;
    uint16_t standardFormat = 2;
    double overtimeRate = 0;
    uint16_t overtimeFormat = 2;
    double costPerUse = 0;
    uint32_t end = 0;
};
/// A cost-rate table block: 16 unused bytes, then rows of 44 bytes [standard][format][6][overtime][format]
/// [6][per use][end].
QByteArray costRateBlock(const QList<CostRateRow>& rows);

/// One record of an assignment table: the 34-byte FixedMeta item (its first byte flags), the FixedData
/// record (written at the stream offset the meta names; MPP 9 and 14 records should be 142 and 110 bytes),
/// the 48-byte Fixed2Data record (MPP 12 and 14) and the var values under the unique ID.
struct AssignmentEntry
{
    uint8_t metaFlag = 0;
    QByteArray record;
    QByteArray record2;
    int32_t uniqueId = 0;
    QList<std::pair<uint32_t, QByteArray>> values;
};

/// One period of a timephased work block: its start (eightieths of a minute), cumulative work (thousandths
/// of a minute) and the stored rate.
struct TimephasedWorkRecord
{
    int32_t start = 0;
    double cumulative = 0;
    double rate = 0;
};
/// A planned work block: count (the records' unless count is not negative), the end offset at 24, the
/// contour at 28, records of 28 bytes from 40.
QByteArray plannedWorkBlock(
    const QList<TimephasedWorkRecord>& records, int32_t end, uint16_t contour = 0, int count = -1);
/// An actual (or actual overtime) work block: count, end offset at 24, records of 20 bytes from 32.
QByteArray actualWorkBlock(const QList<TimephasedWorkRecord>& records, int32_t end, int count = -1);
/// One baseline record: the end of its period, the cumulative value (thousandths of a minute for work,
/// hundredths for cost) and, for work, the start of the next period (tenths of a minute since day 0).
struct TimephasedBaselineRecord
{
    uint32_t end = 0;
    double cumulative = 0;
    uint32_t nextStart = 0;
};
/// A baseline work block: the first start at 44, records of 40 bytes from 48 (end at 16, cumulative at 20,
/// next start at 36).
QByteArray baselineWorkBlock(uint32_t firstStart, const QList<TimephasedBaselineRecord>& records);
/// A baseline cost block: the first start at 32, records of 20 bytes from 36 (cumulative at 8, end at 16).
QByteArray baselineCostBlock(uint32_t firstStart, const QList<TimephasedBaselineRecord>& records);

} // namespace MppFixture

/// Streams under full paths ("/   114/TBkndTask/FixedData"), written as a compound document or as the
/// stream bundle of the storage fuzzer.
class MppFixtureWriter
{
public:
    /// A project file of the version: CompObj naming its format (and userType as the application), the
    /// storage Props and, from MPP 9 on, the root Props of the version and an empty calendar table.
    static MppFixtureWriter projectFile(MppFixture::Version version, const QList<MppFixture::PropsItem>& storageProps,
        const QList<MppFixture::PropsItem>& rootProps = {}, const QByteArray& userType = QByteArray());

    void addStream(const QByteArray& path, const QByteArray& data);
    /// The calendar table of the version (FixedMeta, FixedData, VarMeta, Var2Data under TBkndCal): records
    /// of 12 bytes, UID first, or base first when baseFirst is set (MPP 14 files of later versions); names
    /// under type 1, blocks under type 8 (MPP 9: 3).
    void setCalendarTable(
        MppFixture::Version version, const QList<MppFixture::CalendarEntry>& entries, bool baseFirst = false);
    /// The task table of the version under TBkndTask: three leading records that are never tasks, then the
    /// entries. MPP 14 Fixed2Meta items have fixed2ItemSize bytes (MPP 12: 86). The task Props stays.
    void setTaskTable(
        MppFixture::Version version, const QList<MppFixture::TaskEntry>& entries, int fixed2ItemSize = 92);
    /// The resource table of the version under TBkndRsc (FixedMeta, FixedData, VarMeta, Var2Data; MPP 12 and
    /// 14 also Fixed2Meta, Fixed2Data and Props). Fixed2Meta items have fixed2ItemSize bytes, or where it is 0
    /// the version's own 49 (MPP 12) or 50 (MPP 14).
    void setResourceTable(
        MppFixture::Version version, const QList<MppFixture::ResourceEntry>& entries, int fixed2ItemSize = 0);
    /// The link table of the version under TBkndCons: 10-byte meta items and the records one after another.
    void setLinkTable(MppFixture::Version version, const QList<MppFixture::LinkEntry>& links, bool layoutB = false);
    /// The assignment table of the version under TBkndAssn (FixedMeta, FixedData, VarMeta, Var2Data; MPP 12
    /// and 14 also Fixed2Data).
    void setAssignmentTable(MppFixture::Version version, const QList<MppFixture::AssignmentEntry>& entries);
    /// Replaces the stream at path, or adds it.
    void setStream(const QByteArray& path, const QByteArray& data);
    void removeStream(const QByteArray& path);
    const QList<std::pair<QByteArray, QByteArray>>& streams() const { return m_streams; }

    /// The compound document (GsfOutfileMSOle over memory).
    QByteArray write() const;
    /// The bundle: [u16 path length][path][u32 size][bytes] per stream.
    QByteArray bundle() const;

private:
    QList<std::pair<QByteArray, QByteArray>> m_streams;
};
