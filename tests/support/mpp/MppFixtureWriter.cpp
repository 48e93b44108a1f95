/*
 * Builds Microsoft Project files byte by byte, so that tests can feed a reader exact and also
 * deliberately inconsistent input. Small helpers turn numbers and text into little-endian bytes,
 * block builders join these into tables and records, and the writer stores the results as named
 * streams. projectFile() lays out a minimal project for one version, and the set...Table methods
 * then replace its empty tables. Within a table the fixed records, their meta items and the
 * variable data refer to each other by byte offset, so each offset is taken just before its record
 * is appended. write() turns the streams into a compound file through libgsf, while bundle() puts
 * them into a plain flat form.
 */
#include "support/mpp/MppFixtureWriter.h"

#include <QHash>

#include <cstring>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>
#include <mutex>

namespace MppFixture {

namespace {

// Writes the lowest byte first whatever the host's own order: 0x1234 at width 2 gives 34 12. Bits
// above the width are dropped, which the 3-byte ids in varMeta9 depend on.
QByteArray littleEndian(uint64_t value, int width)
{
    QByteArray bytes;
    for (int i = 0; i < width; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
    return bytes;
}

QByteArray zeros(qsizetype count)
{
    return QByteArray(count, '\0');
}

// Opens the fixed and variable meta tables. The explicit length keeps it at exactly four bytes.
const QByteArray magic("\xBA\xAD\xDF\xFA", 4);

} // namespace

QByteArray u8(uint8_t value)
{
    return littleEndian(value, 1);
}

QByteArray u16(uint16_t value)
{
    return littleEndian(value, 2);
}

QByteArray u32(uint32_t value)
{
    return littleEndian(value, 4);
}

QByteArray u64(uint64_t value)
{
    return littleEndian(value, 8);
}

QByteArray f64(double value)
{
    // Copies the bit pattern through memcpy, which avoids reading a double through an integer
    // pointer, and then fixes the byte order.
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return littleEndian(bits, 8);
}

// Works by UTF-16 unit, so a character outside the basic plane takes two units. "Ab" gives 41 00
// 62 00, plus two zero bytes when terminated.
QByteArray utf16(const QString& text, bool terminated)
{
    QByteArray bytes;
    for (const QChar c : text)
        bytes.append(u16(c.unicode()));
    if (terminated)
        bytes.append(u16(0));
    return bytes;
}

// Converts through GLib's g_convert. An unknown charset or a character that it cannot hold gives
// an empty array, which looks the same as the result for an empty text.
QByteArray encoded(const QString& text, const char* charset)
{
    const QByteArray utf8 = text.toUtf8();
    gsize written = 0;
    gchar* converted = g_convert(utf8.constData(), gssize(utf8.size()), charset, "UTF-8", nullptr, &written, nullptr);
    if (!converted)
        return QByteArray();
    // Copied before g_free releases the GLib buffer; `written` does not count the terminator.
    QByteArray bytes(converted, qsizetype(written));
    g_free(converted);
    return bytes;
}

// The tenths come first, so the day forms the upper half when the four bytes are read as one
// number. Day 1 with 4800 tenths gives C0 12 01 00.
QByteArray timeStamp(uint16_t day, uint16_t tenths)
{
    return u16(tenths) + u16(day);
}

// Windows file times count steps of 100 nanoseconds from 1601, and 11,644,473,600 seconds lie
// between that and 1970. Unix second 0 becomes 116,444,736,000,000,000.
uint64_t fileTime(int64_t unixSeconds)
{
    return uint64_t((unixSeconds + 11'644'473'600LL) * 10'000'000LL);
}

// Writes 28 zero bytes and then three strings. Each length includes the closing zero, so
// "MSProject.MPP9" with its 14 characters is stored with 15.
QByteArray compObj(const QByteArray& userType, const QByteArray& format, const QByteArray& programId)
{
    QByteArray bytes = zeros(28);
    for (const QByteArray& text : { userType, format, programId }) {
        bytes.append(u32(uint32_t(text.size() + 1)));
        bytes.append(text);
        bytes.append('\0');
    }
    return bytes;
}

// Property type 2 is a 16-bit integer; two zero bytes fill it up to four. A negative value keeps
// its bit pattern: -1 gives FF FF 00 00.
Property Property::i2(uint32_t id, int16_t value)
{
    return { id, 2, u16(uint16_t(value)) + u16(0) };
}

// Property type 30 is a byte string. Its length counts the closing zero but not the padding:
// "abcd" is stored with 5, and the 9 bytes so far are filled up to 12, so that the next property
// stays aligned.
Property Property::text(uint32_t id, const QByteArray& bytes)
{
    QByteArray value = u32(uint32_t(bytes.size() + 1)) + bytes + '\0';
    while (value.size() % 4)
        value.append('\0');
    return { id, 30, value };
}

// Property type 31 is a UTF-16 string whose length counts units, not bytes, with the closing zero:
// "ab" is stored with 3. Padding to a multiple of four follows, uncounted.
Property Property::wideText(uint32_t id, const QString& text)
{
    QByteArray value = u32(uint32_t(text.size() + 1)) + utf16(text);
    while (value.size() % 4)
        value.append('\0');
    return { id, 31, value };
}

// Property type 64 takes ticks in the form that fileTime() returns.
Property Property::filetime(uint32_t id, uint64_t ticks)
{
    return { id, 64, u64(ticks) };
}

QByteArray propertySet(const QList<Property>& properties)
{
    // Header: byte order FFFE, version 0, system id, class id, one section (format id, offset 48).
    QByteArray bytes = u16(0xFFFE) + u16(0) + u32(0x00020006) + zeros(16) + u32(1);
    // The 28 bytes so far, this 16-byte format id and the 4-byte offset after it add up to 48,
    // where the section begins.
    bytes.append(zeros(16));
    bytes.append(u32(48));
    QByteArray table;
    QByteArray values;
    // Property offsets count from the start of the section, which opens with its size and count (8
    // bytes) and an 8-byte table entry for each property. With two properties the first value lies
    // at 24; if that is an i2 of 8 bytes with its type, the second lies at 32.
    const uint32_t tableSize = 8 + 8 * uint32_t(properties.size());
    for (const Property& property : properties) {
        // The table entry is made before its value is appended, while the size of `values` still
        // marks where that value will start.
        table.append(u32(property.id) + u32(tableSize + uint32_t(values.size())));
        values.append(u32(property.type) + property.value);
    }
    bytes.append(u32(tableSize + uint32_t(values.size())) + u32(uint32_t(properties.size())) + table + values);
    return bytes;
}

// A negative count means the real number of items. Any other count is written as given, so a block
// can claim more or fewer items than it holds.
QByteArray props9(const QList<PropsItem>& items, int count)
{
    QByteArray bytes = zeros(12) + u16(uint16_t(count >= 0 ? count : items.size())) + zeros(2);
    for (const PropsItem& item : items) {
        bytes.append(u32(uint32_t(item.value.size())) + u32(item.key) + u32(0) + item.value);
        // The padding byte after an odd value is not part of the stored size. It keeps every item
        // at an even offset, since the 16-byte header and the 12-byte item heads are even as well.
        if (item.value.size() % 2)
            bytes.append('\0');
    }
    return bytes;
}

// Unlike props9, the numbers a and b are written as the caller gives them and are not derived from
// the value, so they may disagree with its length.
QByteArray props8(const QList<Props8Item>& items, uint16_t afterCount)
{
    QByteArray bytes = zeros(12) + u16(uint16_t(items.size())) + u16(afterCount);
    for (const Props8Item& item : items) {
        bytes.append(u32(uint32_t(item.a)) + u32(item.key) + u32(uint32_t(item.b)) + item.value);
        if (item.value.size() % 2)
            bytes.append('\0');
    }
    return bytes;
}

// The count stands on its own and is not checked against the items. The header takes 16 bytes.
QByteArray fixedMeta(uint32_t count, const QList<QByteArray>& items)
{
    QByteArray bytes = magic + u32(0) + u32(count) + u32(0);
    for (const QByteArray& item : items)
        bytes.append(item);
    return bytes;
}

// Puts the offset at bytes 4 to 7 and leaves the rest zero. For a size of 6 the replacement would
// stretch the item to 8 bytes, and the final cut restores the 6, keeping the two low bytes of the
// offset.
QByteArray fixedMetaItem(int size, uint32_t offset)
{
    QByteArray item = zeros(size);
    item.replace(4, 4, u32(offset));
    return item.left(size);
}

// Items take 8 bytes: a 3-byte id, a 1-byte type and the offset into Var2Data. Ids above 0xFFFFFF
// and types above 255 lose their upper bits. A negative count again means the real number.
QByteArray varMeta9(const QList<VarMetaItem>& items, int64_t count)
{
    QByteArray bytes = magic + u32(0) + u32(uint32_t(count >= 0 ? count : items.size())) + u32(0) + u32(0) + u32(0);
    for (const VarMetaItem& item : items)
        bytes.append(littleEndian(item.uniqueId, 3) + u8(uint8_t(item.type)) + u32(item.offset));
    return bytes;
}

// Items take 12 bytes and have another order than in varMeta9: the offset comes before the type,
// which is 16 bits wide here.
QByteArray varMeta12(const QList<VarMetaItem>& items, int64_t count)
{
    QByteArray bytes = magic + u32(0) + u32(uint32_t(count >= 0 ? count : items.size())) + u32(0) + u32(0) + u32(0);
    for (const VarMetaItem& item : items)
        bytes.append(u32(item.uniqueId) + u32(item.offset) + u16(uint16_t(item.type)) + u16(0));
    return bytes;
}

// The returned offset points to the length prefix, not to the value. After a first value of 10
// bytes at 0, the second starts at 14.
uint32_t Var2Data::add(const QByteArray& value)
{
    const uint32_t offset = uint32_t(m_bytes.size());
    m_bytes.append(u32(uint32_t(value.size())) + value);
    return offset;
}

// One empty segment comes first, so the first added payload gets offset 36 and 0 is not handed
// out.
ChainedVarData::ChainedVarData()
    : m_bytes(zeros(36))
{ }

// Splits a payload into segments of 36 bytes. The first has a link, the total size and 28 bytes of
// payload; later ones have a link and 32 bytes. In a fresh object 70 bytes go to offsets 36, 72
// and 108 as 28, 32 and 10 bytes. An empty payload still takes one segment.
uint32_t ChainedVarData::add(const QByteArray& payload)
{
    const uint32_t offset = uint32_t(m_bytes.size());
    const auto segmentAt = [](qsizetype index) { return uint32_t(index); };
    qsizetype taken = std::min<qsizetype>(payload.size(), 28);
    qsizetype left = payload.size() - taken;
    // Computed before the segment is appended, so the present size plus 36 is where the following
    // segment will start. The link is a byte offset, and 0xFFFFFFFF ends the chain.
    uint32_t next = left > 0 ? segmentAt(m_bytes.size() + 36) : 0xFFFFFFFF;
    QByteArray segment = u32(next) + u32(uint32_t(payload.size())) + payload.left(taken);
    m_bytes.append(segment + zeros(36 - segment.size()));
    // Repeats the same link rule; the last segment is filled with zeros, and a reader has to use
    // the total size from the first one to find the end.
    while (left > 0) {
        const qsizetype part = std::min<qsizetype>(left, 32);
        left -= part;
        next = left > 0 ? segmentAt(m_bytes.size() + 36) : 0xFFFFFFFF;
        segment = u32(next) + payload.mid(taken, part);
        taken += part;
        m_bytes.append(segment + zeros(36 - segment.size()));
    }
    return offset;
}

// Joins items of size, type and data without padding, so the stored size alone leads to the next
// item.
QByteArray ChainedVarData::extData(const QList<std::pair<uint32_t, QByteArray>>& items)
{
    QByteArray bytes;
    for (const auto& [type, data] : items)
        bytes.append(u32(uint32_t(data.size())) + u32(type) + data);
    return bytes;
}

// Each record takes 28 bytes, with the offset at 4, the key at 6, the field id at 12 and the
// category at 20; the gaps are zero.
QByteArray fieldMap(const QList<FieldMapRecord>& records)
{
    QByteArray bytes;
    for (const FieldMapRecord& record : records) {
        bytes.append(zeros(4) + u16(record.offset) + u8(record.key) + zeros(5) + u32(record.fieldId) + zeros(4)
            + u16(record.category) + zeros(6));
    }
    return bytes;
}

// Offsets count from the start of the block: 12 bytes of header and 8 per alias come first, so
// with two aliases the first text entry lies at 28. Negative tableEnd and count stand for the real
// values. Other values change just the header, while the entries keep their true offsets.
QByteArray aliasProperty(const QList<std::pair<uint32_t, QString>>& aliases, int32_t tableEnd, int32_t count)
{
    const uint32_t entriesEnd = uint32_t(12 + 8 * aliases.size());
    QByteArray entries;
    QByteArray texts;
    for (const auto& [fieldId, alias] : aliases) {
        entries.append(u32(fieldId) + u32(entriesEnd + uint32_t(texts.size())));
        // Four zero bytes go before each text, and the entry's offset points at them rather than
        // at the first letter.
        texts.append(zeros(4) + utf16(alias));
    }
    return u32(tableEnd >= 0 ? uint32_t(tableEnd) : entriesEnd) + zeros(4)
        + u32(uint32_t(count >= 0 ? count : aliases.size())) + entries + texts;
}

namespace {

// Writes five slots whatever the list holds: missing ranges become default ones and a sixth is
// left out. The starts stand together before the durations, which gives a fixed 32 bytes.
QByteArray rangesOf(const QList<CalendarRange>& ranges)
{
    QByteArray starts;
    QByteArray durations;
    for (int k = 0; k < 5; ++k) {
        const CalendarRange range = k < ranges.size() ? ranges.at(k) : CalendarRange();
        starts.append(u16(range.start));
        durations.append(u32(range.duration));
    }
    return starts + zeros(2) + durations;
}

// Fills the name up to a multiple of four without a terminator: "abc" has 6 bytes and becomes 8.
// Length fields are computed from the unpadded text instead.
QByteArray paddedName(const QString& name)
{
    QByteArray bytes = utf16(name, false);
    while (bytes.size() % 4)
        bytes.append('\0');
    return bytes;
}

} // namespace

// A day takes 60 bytes. The count can be set apart from the ranges; when it is negative it is the
// length of the list, even where that exceeds the five slots written.
QByteArray calendarDay(const CalendarDay& day)
{
    const int count = day.count >= 0 ? day.count : int(day.ranges.size());
    return u16(day.flag) + u16(uint16_t(count)) + zeros(4) + rangesOf(day.ranges) + zeros(20);
}

QByteArray calendarException12(const CalendarExceptionRecord& e)
{
    const int count = e.count >= 0 ? e.count : int(e.ranges.size());
    const QByteArray name = paddedName(e.name);
    // A fixed part of 92 bytes comes before the name. The length at its end is in bytes without
    // padding, 6 for "abc" although 8 bytes follow, unless nameLength overrides it.
    QByteArray bytes = u16(e.start) + u16(e.finish) + u16(e.occurrences) + zeros(8) + u16(uint16_t(count)) + zeros(4)
        + rangesOf(e.ranges) + zeros(20) + u16(e.type) + zeros(2) + u8(e.a) + u8(e.b) + u16(e.c) + zeros(8)
        + u32(uint32_t(e.nameLength >= 0 ? e.nameLength : int32_t(utf16(e.name, false).size())));
    return bytes + name;
}

// The shorter form takes 64 bytes and leaves out occurrences, recurrence fields and name, so those
// members of the record have no effect here.
QByteArray calendarException9(const CalendarExceptionRecord& e)
{
    const int count = e.count >= 0 ? e.count : int(e.ranges.size());
    return u16(e.start) + u16(e.finish) + zeros(2) + u16(uint16_t(count)) + zeros(4) + rangesOf(e.ranges) + zeros(20);
}

// Writes seven days in any case: days missing from the list get flag 1 and a count of 0, and
// surplus ones are ignored. The dates and the name therefore start at byte 420.
QByteArray calendarWorkWeek(const CalendarWorkWeekRecord& w)
{
    QByteArray bytes;
    for (int i = 0; i < 7; ++i)
        bytes.append(calendarDay(i < w.days.size() ? w.days.at(i) : CalendarDay { 1, {}, 0 }));
    return bytes + u16(w.start) + u16(w.finish) + zeros(8) + u32(uint32_t(utf16(w.name, false).size()))
        + paddedName(w.name);
}

// Order matters, as the parts have no offsets: seven days, the number of exceptions, the
// exceptions, four zero bytes, then the work weeks. Exceptions and work weeks arrive as finished
// bytes from calendarException12 and calendarWorkWeek.
QByteArray calendarBlock12(
    const QList<CalendarDay>& week, const QList<QByteArray>& exceptions, const QList<QByteArray>& workWeeks)
{
    QByteArray bytes;
    for (int i = 0; i < 7; ++i)
        bytes.append(calendarDay(i < week.size() ? week.at(i) : CalendarDay { 1, {}, 0 }));
    bytes.append(u16(uint16_t(exceptions.size())) + zeros(2));
    for (const QByteArray& exception : exceptions)
        bytes.append(exception);
    bytes.append(zeros(4));
    for (const QByteArray& workWeek : workWeeks)
        bytes.append(workWeek);
    return bytes;
}

// Here the number of exceptions comes before the seven days, while calendarBlock12 writes it after
// them. The exceptions themselves still stand at the end.
QByteArray calendarBlock9(const QList<CalendarDay>& week, const QList<QByteArray>& exceptions)
{
    QByteArray bytes = u16(uint16_t(exceptions.size())) + zeros(2);
    for (int i = 0; i < 7; ++i)
        bytes.append(calendarDay(i < week.size() ? week.at(i) : CalendarDay { 1, {}, 0 }));
    for (const QByteArray& exception : exceptions)
        bytes.append(exception);
    return bytes;
}

} // namespace MppFixture

using namespace MppFixture;

MppFixtureWriter MppFixtureWriter::projectFile(Version version, const QList<PropsItem>& storageProps,
    const QList<PropsItem>& rootProps, const QByteArray& userType)
{
    // What differs between versions: the storage folder, the format and application names, and the
    // stream for root properties, which is null for Mpp8 because that branch writes none.
    struct Layout
    {
        const char* storage;
        const char* format;
        const char* rootProps;
        const char* application;
    };
    static const QHash<Version, Layout> layouts {
        { Version::Mpp8, { "/   1", "MSProject.MPP8", nullptr, "Microsoft Project 98" } },
        { Version::Mpp9, { "/   19", "MSProject.MPP9", "/Props9", "Microsoft Project 9.0" } },
        { Version::Mpp12, { "/   112", "MSProject.MPP12", "/Props12", "Microsoft Office Project 2007" } },
        { Version::Mpp14, { "/   114", "MSProject.MPP14", "/Props14", "Microsoft.Project 14.0" } },
    };
    const Layout layout = layouts.value(version);
    MppFixtureWriter writer;
    // The literal is split because C is a hexadecimal digit: written in one piece, the escape
    // would swallow it and change the stream's name.
    writer.addStream("/\x01"
                     "CompObj",
        compObj(userType.isEmpty() ? QByteArray(layout.application) : userType, layout.format, "MSProject.Project.9"));
    if (version == Version::Mpp8) {
        // Converts the common items to the Mpp8 form, with the value's length in both number
        // fields. Root properties passed for this version are not used.
        QList<Props8Item> items;
        for (const PropsItem& item : storageProps)
            items.append({ int32_t(item.value.size()), item.key, int32_t(item.value.size()), item.value });
        writer.addStream(QByteArray(layout.storage) + "/Props", props8(items));
        // Empty tables: fixed records and chained var data (one unused segment) of every entity.
        for (const char* table : { "TBkndCal", "TBkndRsc", "TBkndTask", "TBkndCons", "TBkndAssn" }) {
            const QByteArray folder = QByteArray(layout.storage) + "/" + table;
            writer.addStream(folder + "/FixFix   0", QByteArray());
            writer.addStream(folder + "/FixDeferFix   0", ChainedVarData().bytes());
        }
    } else {
        // Storage and root properties use the same block format in the three later versions, under
        // different paths.
        writer.addStream(QByteArray(layout.storage) + "/Props", props9(storageProps));
        writer.addStream(layout.rootProps, props9(rootProps));
        // An empty calendar table: the project keeps its calendars.
        const QByteArray calendars = QByteArray(layout.storage) + "/TBkndCal";
        writer.addStream(calendars + "/FixedMeta", fixedMeta(0, {}));
        writer.addStream(calendars + "/FixedData", QByteArray());
        writer.addStream(calendars + "/VarMeta", version == Version::Mpp9 ? varMeta9({}) : varMeta12({}));
        writer.addStream(calendars + "/Var2Data", QByteArray());
        // An empty task table.
        const QByteArray tasks = QByteArray(layout.storage) + "/TBkndTask";
        writer.addStream(tasks + "/FixedMeta", fixedMeta(0, {}));
        writer.addStream(tasks + "/FixedData", QByteArray());
        writer.addStream(tasks + "/VarMeta", version == Version::Mpp9 ? varMeta9({}) : varMeta12({}));
        writer.addStream(tasks + "/Var2Data", QByteArray());
        // The second fixed tables and the table's own Props belong to the versions after Mpp9;
        // setTaskTable makes the same distinction.
        if (version != Version::Mpp9) {
            writer.addStream(tasks + "/Fixed2Meta", fixedMeta(0, {}));
            writer.addStream(tasks + "/Fixed2Data", QByteArray());
            writer.addStream(tasks + "/Props", props9({}));
        }
        // Empty resource and link tables.
        writer.setResourceTable(version, {});
        // The setters add a stream that does not exist yet, so with an empty list they create the
        // empty tables as well.
        writer.setLinkTable(version, {});
        writer.setAssignmentTable(version, {});
    }
    return writer;
}

void MppFixtureWriter::setCalendarTable(Version version, const QList<CalendarEntry>& entries, bool baseFirst)
{
    // Versions other than Mpp9 and Mpp12 fall through to the Mpp14 storage, so this setter and
    // those for the other tables are not meant for Mpp8.
    const QByteArray storage = version == Version::Mpp9 ? "/   19" : version == Version::Mpp12 ? "/   112" : "/   114";
    QList<QByteArray> metaItems;
    QByteArray records;
    Var2Data values;
    QList<VarMetaItem> index;
    for (const CalendarEntry& entry : entries) {
        // Taken before the record is appended, so the offset is where this record starts: 0, 12,
        // 24 and so on for the 12-byte calendar records.
        metaItems.append(fixedMetaItem(10, uint32_t(records.size())));
        const auto u = [](int32_t value) { return u32(uint32_t(value)); };
        // Both layouts hold the same three numbers, and baseFirst decides whether the unique id
        // stands last or first.
        records.append(baseFirst ? u(entry.base) + u(entry.resource) + u(entry.uid)
                                 : u(entry.uid) + u(entry.base) + u(entry.resource));
        // A null name leaves out the variable value, while an empty name that is not null still
        // gets one. Tests can tell a missing name from a blank one this way.
        if (!entry.name.isNull())
            index.append({ uint32_t(entry.uid), 1, values.add(utf16(entry.name)) });
        // The calendar block is indexed as type 3 in Mpp9 and as type 8 in the later versions; an
        // empty block is left out.
        if (!entry.block.isEmpty())
            index.append({ uint32_t(entry.uid), version == Version::Mpp9 ? 3u : 8u, values.add(entry.block) });
    }
    const QByteArray folder = storage + "/TBkndCal";
    // Meta, data and index come from the same loop and must be replaced together, because their
    // offsets refer to each other.
    setStream(folder + "/FixedMeta", fixedMeta(uint32_t(entries.size()), metaItems));
    setStream(folder + "/FixedData", records);
    setStream(folder + "/VarMeta", version == Version::Mpp9 ? varMeta9(index) : varMeta12(index));
    setStream(folder + "/Var2Data", values.bytes());
}

void MppFixtureWriter::setTaskTable(Version version, const QList<TaskEntry>& entries, int fixed2ItemSize)
{
    const QByteArray storage = version == Version::Mpp9 ? "/   19" : version == Version::Mpp12 ? "/   112" : "/   114";
    // Mpp12 has a fixed item size of 86, so the fixed2ItemSize argument has an effect in Mpp14
    // alone.
    const int size2 = version == Version::Mpp12 ? 86 : fixed2ItemSize;
    // Three identical placeholder entries go before the given ones, so the first real task has
    // index 3 in the meta tables.
    QList<TaskEntry> all { TaskEntry { 0, {}, QByteArray(16, '\0'), {}, {}, 0, {} } };
    all.append(all.first());
    all.append(all.first());
    all.append(entries);
    QList<QByteArray> metaItems;
    QList<QByteArray> meta2Items;
    QByteArray records;
    QByteArray records2;
    Var2Data values;
    QList<VarMetaItem> index;
    for (const TaskEntry& entry : all) {
        // Padding first and cutting afterwards gives exactly 47 bytes: 8 for flags and offset and
        // 39 for the tail. A shorter tail is filled with zeros and a longer one is cut.
        metaItems.append(
            (u32(entry.flags) + u32(uint32_t(records.size())) + entry.metaTail + QByteArray(39, '\0')).left(47));
        // The same method with its own offset, since the second records may differ in length from
        // the first ones.
        meta2Items.append(
            (u32(0) + u32(uint32_t(records2.size())) + entry.meta2Tail + QByteArray(size2, '\0')).left(size2));
        records.append(entry.record);
        records2.append(entry.record2);
        // One index item is made for each variable value, all under the task's unique id; the type
        // tells them apart.
        for (const auto& [type, bytes] : entry.values)
            index.append({ uint32_t(entry.uniqueId), type, values.add(bytes) });
    }
    const QByteArray folder = storage + "/TBkndTask";
    // The count includes the three placeholders.
    setStream(folder + "/FixedMeta", fixedMeta(uint32_t(all.size()), metaItems));
    setStream(folder + "/FixedData", records);
    setStream(folder + "/VarMeta", version == Version::Mpp9 ? varMeta9(index) : varMeta12(index));
    setStream(folder + "/Var2Data", values.bytes());
    if (version != Version::Mpp9) {
        setStream(folder + "/Fixed2Meta", fixedMeta(uint32_t(all.size()), meta2Items));
        setStream(folder + "/Fixed2Data", records2);
    }
}

QByteArray MppFixture::linkRecord(const LinkEntry& link, bool layoutB)
{
    // The common part takes 14 bytes and the lag with its format 6 more. layoutB puts the lag
    // before its format, the other layout after it.
    QByteArray bytes = u32(uint32_t(link.uniqueId)) + u32(uint32_t(link.predecessor)) + u32(uint32_t(link.successor))
        + u16(link.type);
    if (layoutB)
        bytes += u32(uint32_t(link.lagTenths)) + u16(link.lagFormat);
    else
        bytes += u16(link.lagFormat) + u32(uint32_t(link.lagTenths));
    // Brings the record to the requested size: zeros fill a larger one, and a size below 20 cuts
    // into the lag fields.
    bytes.resize(link.size, '\0');
    return bytes;
}

// Counts tenths of a minute from day 0: day 1 at minute 480 gives (1440 + 480) * 10 = 19200. The
// widening before the product matters, and the largest day and minutes still fit into 32 bits.
uint32_t MppFixture::tenthsDateTime(uint16_t day, uint16_t minutes)
{
    return (uint32_t(day) * 1440 + minutes) * 10;
}

QByteArray MppFixture::availabilityBlock(const QList<AvailabilityRecord>& records, uint32_t closing, int count)
{
    // A header of 12 bytes whose count may differ from the records that follow; a negative count
    // means the real number.
    QByteArray bytes = u16(uint16_t(count >= 0 ? count : records.size())) + QByteArray(10, '\0');
    // Units are stored in percent, so 1.0 becomes 100. A record takes 20 bytes, and the closing
    // date ends the block after the last one.
    for (const AvailabilityRecord& record : records)
        bytes += u32(record.start) + f64(record.units * 100) + QByteArray(8, '\0');
    return bytes + u32(closing);
}

QByteArray MppFixture::costRateBlock(const QList<CostRateRow>& rows)
{
    // Sixteen zero bytes come first and no count is written, so the number of 44-byte rows follows
    // from the block's length.
    QByteArray bytes(16, '\0');
    for (const CostRateRow& row : rows) {
        bytes += f64(row.standardRate) + u16(row.standardFormat) + QByteArray(6, '\0') + f64(row.overtimeRate)
            + u16(row.overtimeFormat) + QByteArray(6, '\0') + f64(row.costPerUse) + u32(row.end);
    }
    return bytes;
}

void MppFixtureWriter::setResourceTable(Version version, const QList<ResourceEntry>& entries, int fixed2ItemSize)
{
    const QByteArray storage = version == Version::Mpp9 ? "/   19" : version == Version::Mpp12 ? "/   112" : "/   114";
    // A positive argument applies to every version here, unlike in setTaskTable. Otherwise items
    // take 49 bytes in Mpp12 and 50 elsewhere.
    const int size2 = fixed2ItemSize > 0 ? fixed2ItemSize : version == Version::Mpp12 ? 49 : 50;
    QList<QByteArray> metaItems;
    QList<QByteArray> meta2Items;
    QByteArray records;
    QByteArray records2;
    Var2Data values;
    QList<VarMetaItem> index;
    for (const ResourceEntry& entry : entries) {
        metaItems.append(fixedMetaItem(37, uint32_t(records.size())));
        // The flags are a single byte at position 8, after four zero bytes and the offset; padding
        // and cutting then give the exact item size.
        meta2Items.append(
            (u32(0) + u32(uint32_t(records2.size())) + u8(entry.flags) + QByteArray(size2, '\0')).left(size2));
        records.append(entry.record);
        records2.append(entry.record2);
        for (const auto& [type, bytes] : entry.values)
            index.append({ uint32_t(entry.uniqueId), type, values.add(bytes) });
    }
    const QByteArray folder = storage + "/TBkndRsc";
    setStream(folder + "/FixedMeta", fixedMeta(uint32_t(entries.size()), metaItems));
    setStream(folder + "/FixedData", records);
    setStream(folder + "/VarMeta", version == Version::Mpp9 ? varMeta9(index) : varMeta12(index));
    setStream(folder + "/Var2Data", values.bytes());
    if (version != Version::Mpp9) {
        setStream(folder + "/Fixed2Meta", fixedMeta(uint32_t(entries.size()), meta2Items));
        setStream(folder + "/Fixed2Data", records2);
        setStream(folder + "/Props", props9({}));
    }
}

void MppFixtureWriter::setLinkTable(Version version, const QList<LinkEntry>& links, bool layoutB)
{
    const QByteArray storage = version == Version::Mpp9 ? "/   19" : version == Version::Mpp12 ? "/   112" : "/   114";
    QList<QByteArray> metaItems;
    QByteArray records;
    for (const LinkEntry& link : links) {
        // Items take 10 bytes with the offset at byte 4. It comes from the running size, so links
        // of different sizes can share a table.
        metaItems.append(u16(link.metaFlag) + u16(0) + u32(uint32_t(records.size())) + u16(0));
        records.append(linkRecord(link, layoutB));
    }
    const QByteArray folder = storage + "/TBkndCons";
    setStream(folder + "/FixedMeta", fixedMeta(uint32_t(links.size()), metaItems));
    setStream(folder + "/FixedData", records);
}

// The table has no Fixed2Meta stream, so its second records cannot be found by offset as in the
// task and resource tables.
void MppFixtureWriter::setAssignmentTable(Version version, const QList<AssignmentEntry>& entries)
{
    const QByteArray storage = version == Version::Mpp9 ? "/   19" : version == Version::Mpp12 ? "/   112" : "/   114";
    QList<QByteArray> metaItems;
    QByteArray records;
    QByteArray records2;
    Var2Data values;
    QList<VarMetaItem> index;
    for (const AssignmentEntry& entry : entries) {
        // Items take 34 bytes: one flag byte, three zeros, the offset at byte 4 and 26 zeros.
        metaItems.append(
            (u8(entry.metaFlag) + QByteArray(3, '\0') + u32(uint32_t(records.size())) + QByteArray(26, '\0')));
        records.append(entry.record);
        // Every second record is brought to 48 bytes, so that record n starts at n * 48 without an
        // offset table.
        records2.append((entry.record2 + QByteArray(48, '\0')).left(48));
        for (const auto& [type, bytes] : entry.values)
            index.append({ uint32_t(entry.uniqueId), type, values.add(bytes) });
    }
    const QByteArray folder = storage + "/TBkndAssn";
    setStream(folder + "/FixedMeta", fixedMeta(uint32_t(entries.size()), metaItems));
    setStream(folder + "/FixedData", records);
    setStream(folder + "/VarMeta", version == Version::Mpp9 ? varMeta9(index) : varMeta12(index));
    setStream(folder + "/Var2Data", values.bytes());
    if (version != Version::Mpp9)
        setStream(folder + "/Fixed2Data", records2);
}

QByteArray MppFixture::plannedWorkBlock(
    const QList<TimephasedWorkRecord>& records, int32_t end, uint16_t contour, int count)
{
    // The header takes 40 bytes and has the end and the contour after the count. A negative count
    // means the real number, and another one lets the header disagree with the records.
    QByteArray bytes = u16(uint16_t(count >= 0 ? count : records.size())) + QByteArray(22, '\0') + u32(uint32_t(end))
        + u16(contour) + QByteArray(10, '\0');
    // Planned records take 28 bytes, 8 more than actual ones because of the zeros at their end.
    for (const TimephasedWorkRecord& record : records)
        bytes += u32(uint32_t(record.start)) + f64(record.cumulative) + f64(record.rate) + QByteArray(8, '\0');
    return bytes;
}

QByteArray MppFixture::actualWorkBlock(const QList<TimephasedWorkRecord>& records, int32_t end, int count)
{
    // The header takes 32 bytes, without a contour, and the records of 20 bytes follow without
    // padding.
    QByteArray bytes = u16(uint16_t(count >= 0 ? count : records.size())) + QByteArray(22, '\0') + u32(uint32_t(end))
        + QByteArray(4, '\0');
    for (const TimephasedWorkRecord& record : records)
        bytes += u32(uint32_t(record.start)) + f64(record.cumulative) + f64(record.rate);
    return bytes;
}

QByteArray MppFixture::baselineWorkBlock(uint32_t firstStart, const QList<TimephasedBaselineRecord>& records)
{
    // The first start stands in the header, because each 40-byte record has its own end and the
    // start of the next one. No count is written.
    QByteArray bytes = QByteArray(44, '\0') + u32(firstStart);
    for (const TimephasedBaselineRecord& record : records) {
        bytes += QByteArray(16, '\0') + u32(record.end) + f64(record.cumulative) + QByteArray(8, '\0')
            + u32(record.nextStart);
    }
    return bytes;
}

QByteArray MppFixture::baselineCostBlock(uint32_t firstStart, const QList<TimephasedBaselineRecord>& records)
{
    // A shorter layout than for baseline work: a header of 36 bytes and records of 20, with the
    // cumulative value before the end. The records' nextStart is not used.
    QByteArray bytes = QByteArray(32, '\0') + u32(firstStart);
    for (const TimephasedBaselineRecord& record : records)
        bytes += QByteArray(8, '\0') + f64(record.cumulative) + u32(record.end);
    return bytes;
}

// Appends without looking for the path, so a second stream of the same name would be written as
// well; setStream is the call for replacing.
void MppFixtureWriter::addStream(const QByteArray& path, const QByteArray& data)
{
    m_streams.append({ path, data });
}

void MppFixtureWriter::setStream(const QByteArray& path, const QByteArray& data)
{
    // Replaces the data in place, so the stream keeps its position in the output of write() and
    // bundle(). The first match ends the search.
    for (auto& stream : m_streams) {
        if (stream.first == path) {
            stream.second = data;
            return;
        }
    }
    addStream(path, data);
}

// Removes every stream with this exact path. Folders exist just through the paths of their
// streams, so a folder without any left is not written.
void MppFixtureWriter::removeStream(const QByteArray& path)
{
    m_streams.removeIf([&path](const auto& stream) { return stream.first == path; });
}

QByteArray MppFixtureWriter::write() const
{
    // Initializes libgsf once per process, even when several threads write files at the same time.
    static std::once_flag initialized;
    std::call_once(initialized, [] { gsf_init(); });
    GsfOutput* memory = gsf_output_memory_new();
    GsfOutfile* root = gsf_outfile_msole_new(memory);
    QHash<QByteArray, GsfOutfile*> folders;
    QList<GsfOutfile*> openFolders;
    for (const auto& [path, data] : m_streams) {
        QList<QByteArray> components = path.split('/');
        // Drops the empty part before the leading slash. "/   19/TBkndTask/Props" leaves the
        // folders "   19" and "TBkndTask" and the stream "Props". A path needs at least one part,
        // or takeLast has nothing to take.
        components.removeAll(QByteArray());
        const QByteArray name = components.takeLast();
        GsfOutfile* parent = root;
        QByteArray folderPath;
        for (const QByteArray& component : std::as_const(components)) {
            folderPath += '/' + component;
            // Looks folders up by their full path, so each is created once, and folders of equal
            // name under different parents stay apart.
            GsfOutfile* folder = folders.value(folderPath);
            if (!folder) {
                folder = GSF_OUTFILE(gsf_outfile_new_child(parent, component.constData(), TRUE));
                folders.insert(folderPath, folder);
                openFolders.append(folder);
            }
            parent = folder;
        }
        GsfOutput* stream = gsf_outfile_new_child(parent, name.constData(), FALSE);
        gsf_output_write(stream, size_t(data.size()), reinterpret_cast<const guint8*>(data.constData()));
        // Streams are closed at once, while their folders stay open for the streams that follow.
        gsf_output_close(stream);
        g_object_unref(stream);
    }
    // Goes backwards because a folder is added after its parent: the reverse order closes children
    // first, before the folder that contains them.
    for (qsizetype i = openFolders.size() - 1; i >= 0; --i) {
        gsf_output_close(GSF_OUTPUT(openFolders.at(i)));
        g_object_unref(openFolders.at(i));
    }
    // Closing the root completes the compound file in the memory output, so the bytes must not be
    // read earlier.
    gsf_output_close(GSF_OUTPUT(root));
    g_object_unref(root);
    // Copies the bytes before the memory output is released, since they belong to it.
    const QByteArray bytes(reinterpret_cast<const char*>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory))),
        qsizetype(gsf_output_size(memory)));
    g_object_unref(memory);
    return bytes;
}

QByteArray MppFixtureWriter::bundle() const
{
    QByteArray bytes;
    // Each stream is written as a 2-byte path length, the path, a 4-byte size and the data, in the
    // order of the list. "/Props9" starts with 07 00. No count or end mark is written, so a reader
    // goes on to the end of the bytes.
    for (const auto& [path, data] : m_streams)
        bytes.append(u16(uint16_t(path.size())) + path + u32(uint32_t(data.size())) + data);
    return bytes;
}
