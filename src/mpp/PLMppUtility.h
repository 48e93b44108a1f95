#pragma once

#include "foundation/PLDateTime.h"
#include "model/entries/PLModelTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

class PLMppStorage;

// The plain toolkit of the MPP readers: little-endian value readers, the decoders of the MPP encodings of
// dates, times, UUIDs and texts, stream lookup by name pattern, the chained var data of MPP 8 files and
// hex dumps. Every reader works through PLMppBytes, which answers the missing value (0, no date, empty
// text) for a read outside its bytes, so that no offset taken from a file reaches memory it does not name.

/// A bounds-checked, non-owning view of bytes (a whole stream, or one item of a block).
class PLMppBytes
{
public:
    PLMppBytes() = default;
    PLMppBytes(const QByteArray& bytes)
        : m_data(reinterpret_cast<const uint8_t*>(bytes.constData()))
        , m_size(bytes.size())
    { }
    PLMppBytes(const uint8_t* data, qsizetype size)
        : m_data(data)
        , m_size(data ? size : 0)
    { }

    qsizetype size() const { return m_size; }
    const uint8_t* data() const { return m_data; }
    /// Whether count bytes from offset lie inside the view (false for negative values).
    bool contains(int64_t offset, int64_t count) const
    {
        return offset >= 0 && count >= 0 && offset <= m_size && count <= m_size - offset;
    }
    /// The bytes from offset to offset + count, cut to the view.
    PLMppBytes mid(int64_t offset, int64_t count) const;
    /// Unsigned little-endian value of width bytes (1 to 8) at offset, or 0 when they are not all there.
    uint64_t unsignedValue(int64_t offset, int width) const;

private:
    const uint8_t* m_data = nullptr;
    qsizetype m_size = 0;
};

/// Minutes from 1983-12-31 00:00, day 0 of MPP files, to 2000-01-01 00:00, where PLDateTime counts from.
inline constexpr int64_t PLMppEpochOffsetMinutes = 8416800;

uint8_t getByte(PLMppBytes bytes, int64_t offset);
uint16_t getShort(PLMppBytes bytes, int64_t offset);
/// 32 bits; callers take them as signed or unsigned as their field requires.
uint32_t getInt(PLMppBytes bytes, int64_t offset);
/// The bitwise complement of the 32-bit value (MPP 8 records hold their var-data offsets so).
uint32_t getInvertedInt(PLMppBytes bytes, int64_t offset);
uint64_t getInt48(PLMppBytes bytes, int64_t offset);
int64_t getLong(PLMppBytes bytes, int64_t offset);
double getDouble(PLMppBytes bytes, int64_t offset);

/// Tenths of a minute as whole minutes, truncated toward zero (-15 gives -1).
constexpr int64_t minutesFromTenths(int64_t tenths)
{
    return tenths / 10;
}
/// A 16-bit time of day in tenths of a minute, as whole minutes.
int64_t getTime(PLMppBytes bytes, int64_t offset);
/// A 16-bit day number at 00:00; 0 and 0xFFFF give PLNoDate.
PLDateTime getDate(PLMppBytes bytes, int64_t offset);
/// Time of day (tenths; 0xFFFF counts as 0) followed by the day number; a day of 0 or 0xFFFF gives PLNoDate.
PLDateTime getTimeStamp(PLMppBytes bytes, int64_t offset);
/// A 32-bit count of tenths of a minute since day 0; below 10 and the last minute of 2049 give PLNoDate.
PLDateTime getTenthsDateTime(PLMppBytes bytes, int64_t offset);
/// 16 bytes in stored order as upper-case groups of 8-4-4-4-12 digits, without braces; empty when missing.
QString getUUIDString(PLMppBytes bytes, int64_t offset);

/// UTF-16LE text of at most length bytes (an odd last byte is ignored), ending before the first zero unit.
QString getUnicodeString(PLMppBytes bytes, int64_t offset, int64_t length);
/// 8-bit text from first to end (exclusive), one character per byte (Latin-1), ending before a zero byte.
QString getString(PLMppBytes bytes, int64_t first, int64_t end);
/// A copy of size bytes at offset; null when they are not all there.
QByteArray copyByteArray(PLMppBytes bytes, int64_t offset, int64_t size);

/// The pattern match of stream names: case-insensitive, "." any character, "*" the rest of the entry; an
/// entry that is the beginning of the pattern matches too.
bool simple_regexp(const QByteArray& pattern, const QByteArray& entry);

/// A stream read whole into memory, with a read position.
class PLMppStream
{
public:
    PLMppStream() = default;
    explicit PLMppStream(QByteArray data)
        : m_data(std::move(data))
    { }

    const QByteArray& data() const { return m_data; }
    PLMppBytes bytes() const { return m_data; }
    qsizetype size() const { return m_data.size(); }
    qsizetype position() const { return m_position; }
    qsizetype remaining() const { return m_data.size() - m_position; }
    /// Moves to an absolute position; a position outside 0 to the size is refused and the position stays.
    bool seek(int64_t position);
    /// Copies count bytes from the position and advances; nothing (and no move) when fewer remain.
    std::optional<QByteArray> read(int64_t count);
    /// The little-endian value of width bytes (1 to 8) from the position, read in place, and advances;
    /// nothing (and no move) when fewer remain.
    std::optional<uint64_t> readUnsigned(int width);

private:
    QByteArray m_data;
    qsizetype m_position = 0;
};

/// Opens a stream of a folder ("/", "/   114/TBkndTask") by name pattern. An entry whose name equals the
/// pattern (ignoring case) is taken first, so that a shorter entry listed earlier never shadows it; then the
/// first entry that simple_regexp matches. Nothing when the folder is missing or empty, or nothing matches.
std::optional<PLMppStream> openStream(
    const PLMppStorage& storage, const QByteArray& folderPath, const QByteArray& pattern);

/// The payload of an MPP 8 chained var-data block at offset: at most its size, null for a block that is
/// missing, a chain that loops, or a chain that ends too early or runs on after the payload is complete.
std::optional<QByteArray> getVarDataBlock(const PLMppStream& stream, int64_t offset);
/// The payload of getVarDataBlock as UTF-16 text; null when there is no block.
std::optional<QString> varDataGetUnicodeString(const PLMppStream& stream, int64_t offset);

/// An MPP 8 extended-data block: a payload holding [size][type][data] items.
struct PLMppExtDataItem
{
    uint32_t offset = 0;
    uint32_t type = 0;
    uint32_t size = 0;
};

struct PLMppExtData
{
    QByteArray data;
    QList<PLMppExtDataItem> items;

    uint32_t size() const { return uint32_t(data.size()); }
};

/// The extended-data block at offset; an item that would run past the payload ends the list.
std::optional<PLMppExtData> getExtData(const PLMppStream& stream, int64_t offset);

/// " 0A FF ..." for count bytes from first, then (with text) three blanks and the printable bytes.
QString hexDumpLine(PLMppBytes bytes, int64_t first, int64_t count, bool withText);
/// Lines of bytesPerLine bytes, each "<prefix><offset %.5i>:<hexDumpLine>\n".
QString hexDump(
    PLMppBytes bytes, int64_t first, int64_t length, bool withText, int bytesPerLine, const QString& prefix);
/// The dump the blocks use in their text listings.
QString blockHexDump(PLMppBytes bytes);

/// The accrual of a stored code (tasks, baselines and resources alike): 1 start, 2 end, 3 prorated;
/// nothing for another code.
std::optional<PLCostAccrual> accrualFromMpp(int32_t code);
