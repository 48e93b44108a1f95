/*
 * Holds one stretch of a task's bar with its offset, durations and dates, and moves it to and from
 * two stored forms: a variant map and a keyed archive. Both forms use the same keys and pass
 * offset and durations through the same check for negative values. The link to the task is written
 * but not restored by either reader, so whoever loads a section has to set its task. Two
 * comparisons give an order by offset or by start date.
 */
#include "model/tasks/PLTaskSection.h"

#include "foundation/PLCalendarFormat.h"
#include "model/tasks/PLTask.h"
#include "platform/PLArchiveClassRegistry.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"

namespace {

// Both stored forms depend on these strings: after a change to one, data saved earlier would no
// longer be found under it.
const QString TaskKey = QStringLiteral("PLTaskSectionTask");
const QString OffsetKey = QStringLiteral("PLTaskSectionOffset");
const QString DurationKey = QStringLiteral("PLTaskSectionDuration");
const QString ActualDurationKey = QStringLiteral("PLTaskSectionActualDuration");
const QString StartKey = QStringLiteral("PLTaskSectionStart");
const QString FinishKey = QStringLiteral("PLTaskSectionFinish");
const QString CompleteThroughKey = QStringLiteral("PLTaskSectionCompleteThrough");
const QString SplitKey = QStringLiteral("PLTaskSectionSplit");

int compareUnsigned(uint64_t a, uint64_t b)
{
    // Compares instead of subtracting, because an unsigned difference wraps: 3 - 5 would be a huge
    // positive number.
    return a < b ? -1 : (a > b ? 1 : 0);
}

/// Durations are stored as 32-bit values; a negative one from a damaged file counts as 0.
uint64_t storedDuration(int64_t value)
{
    // Without the test, -1 would turn into the largest unsigned 64-bit value.
    return value < 0 ? 0 : uint64_t(value);
}

} // namespace

bool PLTaskSection::intersectsWithSection(const PLTaskSection& other) const
{
    // Both ends count, so sections that merely touch intersect: one finishing at 10 meets one
    // starting at 10.
    return other.m_finish >= m_start && m_finish >= other.m_start;
}

// Orders by offset alone; sections with equal offsets compare as 0 whatever their dates.
int PLTaskSection::compare(const PLTaskSection& other) const
{
    return compareUnsigned(m_offset, other.m_offset);
}

int PLTaskSection::compareStart(const PLTaskSection& other) const
{
    return m_start < other.m_start ? -1 : (m_start > other.m_start ? 1 : 0);
}

std::shared_ptr<PLTaskSection> PLTaskSection::copy() const
{
    auto section = std::make_shared<PLTaskSection>();
    *section = *this;
    return section;
}

QString PLTaskSection::description() const
{
    return QStringLiteral("Offset: %1 Duration: %2 ActualDuration: %3 Start: %4 Finish: %5 Complete Through: %6 "
                          "IsSplit: %7")
        .arg(qint64(m_offset))
        .arg(qint64(m_duration))
        .arg(qint64(m_actualDuration))
        .arg(displayStringFromDateTime(m_start), displayStringFromDateTime(m_finish),
            displayStringFromDateTime(m_completeThrough), m_isSplit ? QStringLiteral("YES") : QStringLiteral("NO"));
}

QVariantMap PLTaskSection::dictionaryRepresentation() const
{
    QVariantMap dictionary;
    // A map cannot hold the object link, so the task is named by its guid; a section without a
    // task leaves the key out.
    if (m_task)
        dictionary.insert(TaskKey, m_task->guid());
    dictionary.insert(OffsetKey, QVariant::fromValue<qint64>(qint64(m_offset)));
    dictionary.insert(DurationKey, QVariant::fromValue<qint64>(qint64(m_duration)));
    dictionary.insert(ActualDurationKey, QVariant::fromValue<qint64>(qint64(m_actualDuration)));
    dictionary.insert(StartKey, QVariant::fromValue<qint64>(m_start));
    dictionary.insert(FinishKey, QVariant::fromValue<qint64>(m_finish));
    dictionary.insert(CompleteThroughKey, QVariant::fromValue<qint64>(m_completeThrough));
    dictionary.insert(SplitKey, m_isSplit);
    return dictionary;
}

void PLTaskSection::loadDictionaryRepresentation(const QVariantMap& dictionary)
{
    // A missing or null entry leaves the field at its present value, so a partial map changes only
    // what it contains.
    auto read = [&dictionary](const QString& key, auto apply) {
        const QVariant value = dictionary.value(key);
        if (value.isValid() && !value.isNull())
            apply(value);
    };
    // The sign is judged after narrowing to 32 bits; a stored -5 gives an offset of 0.
    read(OffsetKey, [this](const QVariant& v) { m_offset = storedDuration(int32_t(v.toLongLong())); });
    read(DurationKey, [this](const QVariant& v) { m_duration = storedDuration(int32_t(v.toLongLong())); });
    read(ActualDurationKey, [this](const QVariant& v) { m_actualDuration = storedDuration(int32_t(v.toLongLong())); });
    read(StartKey, [this](const QVariant& v) { m_start = v.toLongLong(); });
    read(FinishKey, [this](const QVariant& v) { m_finish = v.toLongLong(); });
    read(CompleteThroughKey, [this](const QVariant& v) { m_completeThrough = v.toLongLong(); });
    read(SplitKey, [this](const QVariant& v) { m_isSplit = v.toBool(); });
}

void PLTaskSection::encodeWithCoder(PLArchiveWriter& coder) const
{
    // The pointer is built on an empty owner: it refers to the task without sharing ownership, so
    // releasing it never deletes the task.
    if (auto* task = dynamic_cast<PLCoding*>(m_task))
        coder.encodeConditionalObject(PLCodingPtr(PLCodingPtr(), task), TaskKey);
    coder.encodeInt64(int64_t(m_offset), OffsetKey);
    coder.encodeInt64(int64_t(m_duration), DurationKey);
    coder.encodeInt64(int64_t(m_actualDuration), ActualDurationKey);
    coder.encodeInt64(m_start, StartKey);
    coder.encodeInt64(m_finish, FinishKey);
    coder.encodeInt64(m_completeThrough, CompleteThroughKey);
    coder.encodeBool(m_isSplit, SplitKey);
}

bool PLTaskSection::initWithCoder(PLArchiveReader& coder)
{
    // The stored task reference is not followed: an object reached only through it dies with the reader.
    // The task that decodes its sections sets itself (setTask).
    m_task = nullptr;
    // Same rule as in loadDictionaryRepresentation(), but here every field is assigned, whatever
    // the section held before.
    m_offset = storedDuration(coder.decodeInt32(OffsetKey));
    m_duration = storedDuration(coder.decodeInt32(DurationKey));
    m_actualDuration = storedDuration(coder.decodeInt32(ActualDurationKey));
    // Dates from the archive go through checkedFileDate() before they are stored, unlike those
    // read from a map.
    m_start = checkedFileDate(coder.decodeInt64(StartKey));
    m_finish = checkedFileDate(coder.decodeInt64(FinishKey));
    m_completeThrough = checkedFileDate(coder.decodeInt64(CompleteThroughKey));
    m_isSplit = coder.decodeBool(SplitKey);
    // Tooltip tag and rectangle are not archived, so a decoded section starts with them cleared.
    m_tooltipTag = 0;
    m_rect = QRectF();
    return true;
}

void PLTaskSection::registerArchiveClass()
{
    // Ties the class to its archive name; this has to happen before an archive containing sections
    // is read.
    PLArchiveClassRegistry::registerClass<PLTaskSection>(className());
}
