/*
 * Loads a Project 98 file from the storage "/   1" into the project, one table after another. A
 * table is a stream of fixed-size records; for calendars, resources and tasks a second var-data
 * stream holds the texts and extended data, reached through offsets stored as their complement.
 * The order in read() matters: resources pick up the calendars made before them, and links and
 * assignments find their ends by uid among what is already loaded. Records that fail the tests are
 * skipped, whereas a stream that cannot be opened throws, apart from the resources' var data.
 */
#include "mpp/PLMpp8Reader.h"

#include "foundation/PLCalendar.h"
#include "foundation/PLDurationFormat.h"
#include "foundation/PLException.h"
#include "foundation/PLStoredEnum.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelTypes.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "model/timephased/PLTimephasedData.h"
#include "mpp/PLMppCalendarBlock.h"
#include "mpp/PLMppProps.h"
#include "platform/PLLocalizedString.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <optional>

namespace {

// The property stream opens with 16 bytes, and each item has a 12-byte head of three 32-bit words
// before its value, so the first value starts at byte 28.
constexpr int64_t headerSize = 16;
constexpr int64_t itemHeadSize = 12;

} // namespace

void PLMpp8Reader::read()
{
    processPropertyData();
    processCalendarData();
    processResourceData();
    processTaskData();
    processConstraintData();
    processAssignmentData();
}

// Walks the items until the count is reached or one does not fit into the stream. A cut-off stream
// thus keeps the properties read before the break and raises no error; just a missing stream
// throws.
void PLMpp8Reader::processPropertyData()
{
    const std::optional<PLMppStream> stream = openStream(m_file, "/   1", "Props");
    if (!stream)
        throw PLException(QStringLiteral("PLMSOleFileError"), QStringLiteral("Error opening \"/  1/Props   0\""));
    const PLMppBytes bytes = stream->bytes();
    // The count is the 16-bit value at offset 12; the two bytes after it hold other data.
    const int count = getShort(bytes, 12);
    int64_t position = headerSize;
    for (int i = 0; i < count && bytes.contains(position, itemHeadSize); ++i) {
        const uint32_t key = getInt(bytes, position + 4);
        // The size comes from all three words of the head. A size of zero or less ends the loop
        // below, because the place of the next item would be unknown.
        const int64_t size
            = PLMppProps8::valueSize(int32_t(getInt(bytes, position)), key, int32_t(getInt(bytes, position + 8)));
        const int64_t valueAt = position + itemHeadSize;
        // A value that ends exactly at the end of the stream is still whole.
        if (size <= 0 || !bytes.contains(valueAt, size))
            break;
        // An item with another key is not applied but still stepped over, so the items after it
        // are reached.
        if (isMpp8PropertyKey(key))
            applyProperty(key, copyByteArray(bytes, valueAt, size));
        // Values are padded to an even length: a value of 5 bytes at 28 puts the next item at 28 +
        // 5 + 1 = 34, one of 6 bytes also at 34.
        position = valueAt + size + (size & 1);
    }
}

namespace {

// Record sizes in bytes. Tasks and assignments come in two lengths, but the fields read below end
// within the shorter one (for a task the last is at 312 and ends at 316), so the same offsets
// serve both.
constexpr int64_t mpp8CalendarRecordSize = 36;
constexpr int64_t mpp8ResourceRecordSize = 196;
constexpr int64_t mpp8LinkRecordSize = 36;
constexpr int64_t mpp8ShortTaskRecordSize = 316;
constexpr int64_t mpp8LongTaskRecordSize = 366;
constexpr int64_t mpp8ShortAssignmentRecordSize = 204;
constexpr int64_t mpp8LongAssignmentRecordSize = 238;
// The custom durations of Project 98 tasks (it has three; the later numbers came with Project 2000): extended
// data items from type 147 on, each value followed by its unit.
constexpr int64_t mpp8FirstCustomDurationType = 147;
// Three values with a unit each take six item types, 147 to 152.
constexpr int64_t mpp8CustomDurationCount = 3;

/// The text of a record: the complement of the 32-bit value at offset names its var-data block.
QString mpp8Text(PLMppBytes record, int64_t offset, const PLMppStream& varData)
{
    // A text without a block comes back empty; the callers put a default name in its place or
    // store it as it is.
    return varDataGetUnicodeString(varData, getInvertedInt(record, offset)).value_or(QString());
}

/// The var-data block of an extended-data item: its data holds the complement of the block's offset.
std::optional<QByteArray> mpp8ExtDataBlock(
    const PLMppExtData& ext, const PLMppExtDataItem& item, const PLMppStream& varData)
{
    // The four bytes must lie within the data before they are read as an offset.
    if (!PLMppBytes(ext.data).contains(item.offset, 4))
        return std::nullopt;
    return getVarDataBlock(varData, getInvertedInt(ext.data, item.offset));
}

/// The plain text of RTF bytes, as the later readers keep notes.
QString mpp8Notes(const QByteArray& rtf)
{
    return PLMppReader::plainTextOfMppNotes(QString::fromLatin1(rtf));
}

/// Work stored in thousandths of a minute as 48 bits: whole minutes.
double mpp8Work(PLMppBytes record, int64_t offset)
{
    // The division is done on integers, so a part of a minute is dropped: 90500 gives 90, not
    // 90.5.
    return double(int64_t(getInt48(record, offset)) / 1000);
}

/// An amount stored in hundredths as 48 bits.
double mpp8Money(PLMppBytes record, int64_t offset)
{
    // Divided as a double, so the hundredths stay: 12345 gives 123.45.
    return double(getInt48(record, offset)) / 100;
}

/// Tenths of a minute as whole minutes, truncated.
int64_t mpp8Tenths(PLMppBytes record, int64_t offset)
{
    // Read as signed, so negative values survive, and truncated towards zero: 4800 gives 480 and
    // -15 gives -1.
    return int32_t(getInt(record, offset)) / 10;
}

/// A rate as stored (per hour) as the model holds it: per minute for the formats with a time unit.
double mpp8ResourceRate(double stored, PLRateFormat format)
{
    // The divisor is the same for the six timed formats because the stored figure is per hour
    // whichever unit the format names: 30 gives 0.5 per minute, also for a daily rate. A rate of
    // another format has no time in it and passes unchanged.
    switch (format) {
    case PLRateFormat::PerMinute:
    case PLRateFormat::PerHour:
    case PLRateFormat::PerDay:
    case PLRateFormat::PerWeek:
    case PLRateFormat::PerMonth:
    case PLRateFormat::PerYear:
        return stored / 60;
    default:
        return stored;
    }
}

} // namespace

// Returns a stream that is there or throws with its path in the message, so the callers need no
// test of their own. A stream that may be missing has to be opened with openStream() instead.
PLMppStream PLMpp8Reader::openMpp8Stream(const QByteArray& folder, const QByteArray& name) const
{
    const std::optional<PLMppStream> stream = openStream(m_file, "/   1/" + folder, name);
    if (!stream) {
        throw PLException(QStringLiteral("PLMSOleFileError"),
            QStringLiteral("Error opening \"/  1/%1/%2\"").arg(QString::fromLatin1(folder), QString::fromLatin1(name)));
    }
    return *stream;
}

// Goes over the records twice. The first pass builds the base calendars, the second the calendars
// that derive from them, because a derived calendar needs its base as an object and that base may
// stand later in the file.
void PLMpp8Reader::processCalendarData()
{
    const PLMppStream records = openMpp8Stream("TBkndCal", "FixFix   0");
    const PLMppStream varData = openMpp8Stream("TBkndCal", "FixDeferFix   0");
    const PLMppBytes bytes = records.bytes();
    // The division rounds down, so an incomplete record at the end is ignored.
    const int64_t count = bytes.size() / mpp8CalendarRecordSize;
    const auto recordAt = [&bytes](int64_t i) { return bytes.mid(i * mpp8CalendarRecordSize, mpp8CalendarRecordSize); };
    // The calendar block: the first extended-data item, of type 8, holds the complemented block offset.
    const auto blockOf = [&varData](PLMppBytes record) -> std::optional<QByteArray> {
        const std::optional<PLMppExtData> ext = getExtData(varData, getInvertedInt(record, 32));
        if (!ext || ext->items.isEmpty() || ext->items.first().type != 8)
            return std::nullopt;
        const PLMppExtDataItem& item = ext->items.first();
        // The stored complement must be negative, since only then is the offset it stands for zero
        // or more: -33 means offset 32, while 5 would mean -6.
        if (!PLMppBytes(ext->data).contains(item.offset, 4) || int32_t(getInt(ext->data, item.offset)) >= 0)
            return std::nullopt;
        return mpp8ExtDataBlock(*ext, item, varData);
    };

    QList<std::shared_ptr<PLCalendar>> calendars;
    QSet<QString> names;
    QHash<int64_t, std::shared_ptr<PLCalendar>> byUid;
    m_project.setCalendars({});
    for (int64_t i = 0; i < count; ++i) {
        const PLMppBytes record = recordAt(i);
        const int32_t uid = int32_t(getInt(record, 0));
        const int32_t base = int32_t(getInt(record, 4));
        // A base of -1 marks a base calendar; records with another base wait for the second pass,
        // and those with a negative uid are left out of both.
        if (uid < 0 || base != -1)
            continue;
        QString name = mpp8Text(record, 20, varData);
        if (name.isEmpty())
            name = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLBaseCalendarTitle"))
                       .arg(uid);
        // Names are compared without regard to case, and a repeated one gets the uid added: after
        // "Standard", a calendar "STANDARD" with uid 3 becomes "STANDARD 3".
        if (names.contains(name.toCaseFolded()))
            name += QStringLiteral(" %1").arg(uid);
        names.insert(name.toCaseFolded());
        auto calendar = PLCalendar::createWithProject(&m_project, name);
        calendar->setUID(uid);
        readMpp8CalendarBlock(*calendar, blockOf(record).value_or(QByteArray()));
        calendars.append(calendar);
        // When a uid is repeated, both calendars stay in the list, but derived calendars attach to
        // the first.
        if (!byUid.contains(uid))
            byUid.insert(uid, calendar);
        m_project.setLastCalendarUID(uint64_t(uid));
        m_calendarIdMap.insert(uid, uid);
    }
    for (int64_t i = 0; i < count; ++i) {
        const PLMppBytes record = recordAt(i);
        const int32_t uid = int32_t(getInt(record, 0));
        const int32_t base = int32_t(getInt(record, 4));
        // A record whose base was not loaded gives no calendar. This test also passes over the
        // base calendars of the first pass, as their base is -1.
        const std::shared_ptr<PLCalendar> baseCalendar = uid >= 0 && base >= 0 ? byUid.value(base) : nullptr;
        if (!baseCalendar)
            continue;
        QString name = mpp8Text(record, 20, varData);
        if (name.isEmpty())
            name = QStringLiteral("Resource-Calendar%1").arg(uid);
        auto calendar = PLCalendar::createWithBaseCalendar(baseCalendar, name);
        calendar->setUID(uid);
        readMpp8CalendarBlock(*calendar, blockOf(record).value_or(QByteArray()));
        // Kept by the calendar's own uid, which is the number a resource record holds at offset
        // 24. These calendars do not go into the project's list.
        m_resourceCalendar.insert(uid, calendar);
    }
    // Without any base calendar in the file the standard ones are made, before the list is handed
    // to the project and the project calendar is picked from it.
    if (calendars.isEmpty())
        PLCalendar::createStandardCalendarsForProject(&m_project, calendars);
    m_project.setCalendars(calendars);
    // An empty name is not looked up. With no name, or one that no calendar has, the first
    // calendar becomes the project's.
    const std::shared_ptr<PLCalendar> named
        = m_calendarName.isEmpty() ? nullptr : m_project.calendarWithName(m_calendarName);
    if (named)
        m_project.setProjectCalendar(named);
    else
        m_project.setProjectCalendarIndex(0);
}

// Builds one resource from each usable 196-byte record and adds it to the project once its fields
// are filled. A resource whose calendar uid is not in m_resourceCalendar is created without a
// calendar of its own.
void PLMpp8Reader::processResourceData()
{
    const PLMppStream records = openMpp8Stream("TBkndRsc", "FixFix   0");
    // Without its var data a Project 98 file holds no resources, and that is no error.
    const std::optional<PLMppStream> varData = openStream(m_file, "/   1/TBkndRsc", "FixDeferFix   0");
    if (!varData)
        return;
    const PLMppBytes bytes = records.bytes();
    const int64_t count = bytes.size() / mpp8ResourceRecordSize;
    for (int64_t i = 0; i < count; ++i) {
        const PLMppBytes record = bytes.mid(i * mpp8ResourceRecordSize, mpp8ResourceRecordSize);
        const int32_t uid = int32_t(getInt(record, 0));
        // Skips a uid of zero or less, a record with the lowest bit of byte 8 set, and one with a
        // value other than 0 at offset 164.
        if (uid <= 0 || (getByte(record, 8) & 1) || getShort(record, 164) != 0)
            continue;
        auto resource
            = PLResource::resourceWithProject(&m_project, m_resourceCalendar.value(int32_t(getInt(record, 24))));
        resource->setUid(uid);
        QString name = mpp8Text(record, 156, *varData);
        if (name.isEmpty())
            name = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Imported Resource"));
        resource->setName(m_project.validResourceNameWithName(name));
        // A resource's own calendar carries the resource's name, as Microsoft Project shows it.
        if (PLCalendar* own = resource->calendar(); own && !own->isBaseCalendar())
            own->setNameWithoutCheck(resource->name());
        resource->setInitials(mpp8Text(record, 160, *varData));
        if (const std::optional<PLCostAccrual> accrual = accrualFromMpp(getShort(record, 20)))
            resource->setAccrueAt(*accrual);
        // Units are stored in ten-thousandths: 10000 gives 1.0 and 5000 gives 0.5.
        resource->setMaxUnits(int32_t(getInt(record, 52)) / 10000.0);
        resource->setBaseCost(mpp8Money(record, 126));
        // Unlike mpp8Work(), this keeps the part of a minute: 1500 gives 1.5.
        resource->setBaseWork(double(getInt48(record, 68)) / 1000.0);
        resource->setCostPerUse(mpp8Money(record, 80));
        // The format has to be set before the rate, because the next line asks the resource for it
        // to decide whether the stored figure is divided by 60. The overtime pair works the same
        // way.
        resource->setStandardRateFormat(rateFormatFromStored(getShort(record, 16)));
        resource->setStandardRate(mpp8ResourceRate(getDouble(record, 36), resource->standardRateFormat()));
        resource->setOvertimeRateFormat(rateFormatFromStored(getShort(record, 18)));
        resource->setOvertimeRate(mpp8ResourceRate(getDouble(record, 44), resource->overtimeRateFormat()));
        // Project 98 files keep no cost-rate tables: table A takes the rates, or every cost would be computed
        // from a table of zeros.
        resource->updateCostRateTable();
        if (const std::optional<PLMppExtData> ext = getExtData(*varData, getInvertedInt(record, 192))) {
            for (const PLMppExtDataItem& item : ext->items) {
                // Lets through types 61 to 63 and 169. The three low ones are Unicode texts, while
                // 169 holds RTF bytes and takes a path of its own.
                if (item.type < 61 || (item.type > 63 && item.type != 169))
                    continue;
                const std::optional<QByteArray> block = mpp8ExtDataBlock(*ext, item, *varData);
                if (!block)
                    continue;
                if (item.type == 169) {
                    resource->setNotes(mpp8Notes(*block));
                    continue;
                }
                const QString text = getUnicodeString(*block, 0, block->size());
                if (item.type == 61)
                    resource->setGroup(text);
                else if (item.type == 62)
                    resource->setCode(text);
                else
                    resource->setEmailAddress(text);
            }
        }
        resource->setIsNull(false);
        m_project.addResource(resource);
        m_project.setLastResourceUID(uint64_t(uid));
    }
}

// Works in two stages: the records are first turned into tasks in a list, then the list is sorted
// by id and placed in the project. Nothing is placed while records are still being read, so an
// exception on the way leaves no part of this list in the project.
void PLMpp8Reader::processTaskData()
{
    const PLMppStream records = openMpp8Stream("TBkndTask", "FixFix   0");
    const PLMppStream varData = openMpp8Stream("TBkndTask", "FixDeferFix   0");
    const PLMppBytes bytes = records.bytes();
    // The stream does not say which record length it uses, so the total decides: 632 bytes are two
    // records of 316, while 732 is no multiple of 316 and is read as two of 366.
    const int64_t size = bytes.size() % mpp8ShortTaskRecordSize == 0 ? mpp8ShortTaskRecordSize : mpp8LongTaskRecordSize;
    const int64_t count = bytes.size() / size;
    QList<std::shared_ptr<PLTask>> tasks;
    for (int64_t i = 0; i < count; ++i) {
        const PLMppBytes record = bytes.mid(i * size, size);
        const int32_t uid = int32_t(getInt(record, 0));
        if (uid <= 0)
            continue;
        const int flags = getShort(record, 272);
        // A record is skipped when bit 0 or 1 is set and neither bit 6 nor bit 7 is, unless the
        // whole value is one of the three listed. So 1 is skipped, 0x41 is kept for its bit 6, 4
        // is kept because both low bits are clear, and 49 is kept as an exception.
        if (!(flags & 0xC0) && (flags & 0x03) && flags != 49 && flags != 54 && flags != 8253)
            continue;
        auto task = PLTask::taskWithProject(&m_project);
        const int32_t id = int32_t(getInt(record, 4));
        task->setUid(uid);
        task->setID(id);
        task->setLoadedId(id);
        // A null task keeps its uid, ids and mode but none of the fields below. It still goes into
        // the list and is placed with the others.
        task->setIsNull(getByte(record, 8) & 1);
        task->setTaskMode(PLTaskMode::Automatic);
        if (!task->isNull()) {
            task->setName(mpp8Text(record, 264, varData));
            task->setMilestone(getByte(record, 12) & 1);
            task->setHideBar(getByte(record, 16) & 1);
            // The summary of a recurring task: bit 6 of the same flag byte.
            task->setRecurring(getByte(record, 16) & 0x40);
            task->setEffortDriven(getByte(record, 17) & 0x08);
            task->setOutlineLevel(getShort(record, 48));
            task->setStart(getTimeStamp(record, 96));
            task->setFinish(getTimeStamp(record, 20));
            refuseDateOutOfRange(task->calcStart());
            refuseDateOutOfRange(task->calcFinish());
            task->setDuration(mpp8Tenths(record, 68));
            // Numbers that name no duration format keep the task's own.
            if (const auto format = durationFormatFromStored(getShort(record, 72)))
                task->setDurationFormat(*format);
            task->setActualDuration(mpp8Tenths(record, 74));
            task->setBaseStart(getTimeStamp(record, 112));
            task->setBaseFinish(getTimeStamp(record, 116));
            task->setBaseDuration(mpp8Tenths(record, 82));
            if (const auto format = durationFormatFromStored(getShort(record, 86)))
                task->setBaseDurationFormat(*format);
            // A number outside the enumeration leaves the task's own constraint type in place;
            // task type and cost accrual below are handled alike.
            if (const std::optional<PLConstraintType> constraint
                = enumFromStored<PLConstraintType>(getShort(record, 88)))
                task->setConstraintType(*constraint);
            task->setConstraintDate(getTimeStamp(record, 120));
            // Maps the stored steps to the model's scale: 0 gives 100, 4 gives 500 and 9 gives
            // 1000.
            task->setPriority(int64_t(getShort(record, 128)) * 100 + 100);
            task->setPercentComplete(getShort(record, 130));
            task->setPercentWorkComplete(getShort(record, 132));
            if (const std::optional<PLTaskType> type = enumFromStored<PLTaskType>(getShort(record, 134)))
                task->setTaskType(*type);
            if (const std::optional<PLCostAccrual> accrual = accrualFromMpp(getShort(record, 136)))
                task->setFixedCostAccrual(*accrual);
            task->setWork(mpp8Work(record, 168));
            task->setBaseWork(mpp8Work(record, 174));
            task->setActualWork(mpp8Work(record, 180));
            task->setActualOvertimeWork(mpp8Work(record, 192));
            // The model's overtime work includes the actual overtime, so the two stored parts are
            // added: 60 minutes at offset 198 and 30 at 192 give 90.
            task->setOvertimeWork(mpp8Work(record, 198) + mpp8Work(record, 192));
            task->setFixedCost(mpp8Money(record, 228));
            task->setBaseCost(mpp8Money(record, 246));
            if (const std::optional<PLMppExtData> ext = getExtData(varData, getInvertedInt(record, 312))) {
                // A value and its unit are separate items, so both are collected first and joined
                // after the loop; their order in the file then does not matter. An entry that
                // stays empty means the item was missing or did not fit.
                std::array<std::optional<int64_t>, mpp8CustomDurationCount> durations;
                std::array<std::optional<int>, mpp8CustomDurationCount> durationUnits;
                for (const PLMppExtDataItem& item : ext->items) {
                    if (item.type == 247) {
                        if (const std::optional<QByteArray> block = mpp8ExtDataBlock(*ext, item, varData))
                            task->setNotes(mpp8Notes(*block));
                        continue;
                    }
                    // Duration1 to Duration3 keep their values inline, each followed by its unit.
                    const int64_t slot = int64_t(item.type) - mpp8FirstCustomDurationType;
                    // Even slots are values and odd ones units, and half the slot is the index:
                    // type 149 is slot 2, the value of Duration2, and type 150 is slot 3, its
                    // unit. The subtraction is done on signed 64-bit numbers so that a type below
                    // 147 comes out negative and is skipped.
                    if (slot < 0 || slot >= 2 * mpp8CustomDurationCount)
                        continue;
                    const PLMppBytes data(ext->data);
                    if (slot % 2 == 0 && data.contains(item.offset, 4))
                        durations[size_t(slot / 2)] = mpp8Tenths(data, item.offset);
                    else if (slot % 2 == 1 && data.contains(item.offset, 2))
                        durationUnits[size_t(slot / 2)] = getShort(data, item.offset);
                }
                for (size_t k = 0; k < durations.size(); ++k) {
                    // A unit that names no duration format leaves the value out, as the later readers do.
                    const auto format = durationUnits[k] ? durationFormatFromStored(*durationUnits[k]) : std::nullopt;
                    // Both halves are needed: a value without a usable unit, or a unit without a
                    // value, leaves the column unset.
                    if (!durations[k] || !format)
                        continue;
                    // The column holds text, so the minutes are written out in their unit. The
                    // index counts from 0 and the column names from 1, hence k + 1.
                    const QString text = PLTask::durationStringValue(*durations[k], *format, &m_project);
                    if (!text.isEmpty())
                        task->setCustomColumnValue(text, QStringLiteral("PLTaskCustomColumnDuration%1").arg(k + 1));
                }
            }
        }
        tasks.append(task);
    }
    // Tasks are placed in the order of their ids, whatever their order in the file. The stable
    // sort keeps tasks with the same id in file order, so the same file gives the same result each
    // time.
    std::stable_sort(
        tasks.begin(), tasks.end(), [](const std::shared_ptr<PLTask>& a, const std::shared_ptr<PLTask>& b) {
            return a->loadedId() < b->loadedId();
        });
    for (const std::shared_ptr<PLTask>& task : std::as_const(tasks)) {
        placeLoadedTask(task, nullptr);
        // Keeps the counter above the highest uid placed: with the counter at 0, uid 7 moves it to
        // 8, and a later uid 3 leaves it there.
        if (uint64_t(task->uid()) >= m_project.lastTaskUID())
            m_project.setLastTaskUID(uint64_t(task->uid()) + 1);
    }
}

// Makes a link from each record whose two tasks are loaded; this is why it must run after
// processTaskData(). A record that names an unknown task is dropped without an error.
void PLMpp8Reader::processConstraintData()
{
    const PLMppStream records = openMpp8Stream("TBkndCons", "FixFix   0");
    const PLMppBytes bytes = records.bytes();
    const int64_t count = bytes.size() / mpp8LinkRecordSize;
    for (int64_t i = 0; i < count; ++i) {
        const PLMppBytes record = bytes.mid(i * mpp8LinkRecordSize, mpp8LinkRecordSize);
        const int32_t predecessorUid = int32_t(getInt(record, 12));
        const int32_t successorUid = int32_t(getInt(record, 16));
        // Skips records with a value other than 0 at offset 28, links of a task to itself and
        // negative uids. The last must be ruled out before the casts below, which would turn them
        // into huge unsigned numbers.
        if (getInt(record, 28) != 0 || predecessorUid == successorUid || predecessorUid < 0 || successorUid < 0)
            continue;
        const std::shared_ptr<PLTask> predecessor = m_project.taskWithUID(uint64_t(predecessorUid));
        const std::shared_ptr<PLTask> successor = m_project.taskWithUID(uint64_t(successorUid));
        if (!predecessor || !successor)
            continue;
        // The project may refuse the link and return null; the record is then skipped like the
        // others.
        const std::shared_ptr<PLLink> link = m_project.createLinkWithPredecessor(predecessor.get(), successor.get());
        if (!link)
            continue;
        // A type outside the four link types leaves finish-to-start.
        if (const std::optional<PLLinkType> type = enumFromStored<PLLinkType>(getShort(record, 20)))
            link->setType(*type);
        if (const auto format = durationFormatFromStored(getShort(record, 22)))
            link->setLagFormat(*format);
        // The lag is signed tenths of a minute: 4800 gives 480 minutes, and -600 gives a lead of
        // 60.
        link->setLag(mpp8Tenths(record, 24));
    }
}

// Tells whether the stream makes sense when cut into 238-byte records: each of them must name a
// loaded task or a loaded resource. With the wrong length the uids are read from the middle of
// other fields and sooner or later match neither. Tasks and resources must be loaded before it is
// called; an empty stream passes.
bool PLMpp8Reader::testAssignments(PLMppBytes stream) const
{
    for (int64_t at = 0; stream.contains(at, mpp8LongAssignmentRecordSize); at += mpp8LongAssignmentRecordSize) {
        const int32_t taskUid = int32_t(getInt(stream, at + 16));
        // A negative uid counts as no task and is not looked up, since the cast would make it a
        // large positive number.
        const bool task = taskUid >= 0 && m_project.taskWithUID(uint64_t(taskUid));
        if (!task && !m_project.resourceWithUID(int32_t(getInt(stream, at + 20))))
            return false;
    }
    return true;
}

// Finds out the record length, then builds an assignment for each record whose task and resource
// are both loaded. Records on summary tasks are left out.
void PLMpp8Reader::processAssignmentData()
{
    const PLMppStream records = openMpp8Stream("TBkndAssn", "FixFix   0");
    const PLMppBytes bytes = records.bytes();
    int64_t size = mpp8LongAssignmentRecordSize;
    // A total that divides by 204 alone settles the length. Otherwise the contents decide: 1428
    // bytes could be seven records of 204 or six of 238, so testAssignments() tries the long form
    // and a failure means the short one.
    if (bytes.size() % mpp8ShortAssignmentRecordSize == 0 && bytes.size() % mpp8LongAssignmentRecordSize != 0)
        size = mpp8ShortAssignmentRecordSize;
    else
        size = testAssignments(bytes) ? mpp8LongAssignmentRecordSize : mpp8ShortAssignmentRecordSize;
    const int64_t count = bytes.size() / size;
    for (int64_t i = 0; i < count; ++i) {
        const PLMppBytes record = bytes.mid(i * size, size);
        const int32_t taskUid = int32_t(getInt(record, 16));
        const std::shared_ptr<PLTask> task = taskUid >= 0 ? m_project.taskWithUID(uint64_t(taskUid)) : nullptr;
        const std::shared_ptr<PLResource> resource = m_project.resourceWithUID(int32_t(getInt(record, 20)));
        // A task holds a resource once: a repeated record of the pair is damage, and the first one stands.
        if (!task || !resource || task->summary() || task->hasAssignmentWithResource(resource.get()))
            continue;
        // Created without task or resource and with its units as a fraction, 10000 giving 1.0. The
        // setters below attach both before calendarDidChange() is called and before dates and work
        // are filled in.
        auto assignment
            = PLAssignment::assignmentWithProject(&m_project, nullptr, nullptr, getShort(record, 80) / 10000.0);
        assignment->setTask(task.get());
        assignment->setResource(resource.get());
        assignment->calendarDidChange(false);
        assignment->setStart(getTimeStamp(record, 24));
        assignment->setFinish(getTimeStamp(record, 28));
        refuseDateOutOfRange(assignment->start());
        refuseDateOutOfRange(assignment->finish());
        // Negative work and overtime are raised to 0; the actual and baseline figures are taken as
        // stored.
        assignment->setWork(std::max(0.0, mpp8Work(record, 84)));
        assignment->setOvertimeWork(std::max(0.0, mpp8Work(record, 90)));
        assignment->setActualWork(mpp8Work(record, 96));
        assignment->setActualOvertimeWork(mpp8Work(record, 102));
        assignment->setBaseCost(mpp8Money(record, 160));
        assignment->setBaseWork(mpp8Work(record, 126));
        // Has to come after the dates and work are set and before the units below, which divide by
        // the duration: 480 minutes of regular work over 960 minutes give 0.5.
        assignment->calculateDuration();
        // No calculation units without working time to spread the work over.
        assignment->setCalcUnits(
            assignment->duration() > 0 ? assignment->regularWork() / double(assignment->duration()) : 0);
        // No distribution over time is read from the record, so the items are cleared and the
        // contour is made flat before the remaining values are calculated.
        if (PLTimephasedData* timephased = assignment->timephasedData()) {
            timephased->removeAllItems();
            timephased->setWorkContour(PLWorkContour::Flat);
        }
        assignment->calculateAllValuesAfterLoad();
        // Added last, so the project receives the assignment complete. The check for a repeated
        // pair of task and resource above asks the task, not this list.
        m_project.addAssignment(assignment);
    }
}
