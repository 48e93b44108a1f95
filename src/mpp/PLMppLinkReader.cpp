#include "foundation/PLDurationFormat.h"
#include "foundation/PLStoredEnum.h"
#include "model/entries/PLModelTypes.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "mpp/PLMppFixedData.h"
#include "mpp/PLMppFixedMeta.h"
#include "mpp/PLMppReader.h"

#include <QHash>

namespace {

constexpr int32_t linkMetaItemSize = 10;
constexpr int32_t linkRecordSize = 20;

} // namespace

void PLMppReader::processConstraintDataOf(const QByteArray& storage, PLMppCalendarLayout layout)
{
    const QByteArray folder = storage + "/TBkndCons";
    const PLMppFixedMeta fixedMeta(oleStreamWithPath(folder, "FixedMeta"), linkMetaItemSize);
    const PLMppFixedData fixedData
        = PLMppFixedData::withItemSize(fixedMeta, oleStreamWithPath(folder, "FixedData"), linkRecordSize);
    // Project 2010 and the older formats keep the lag format before the lag, later versions after it.
    const bool laterLayout = layout == PLMppCalendarLayout::Mpp14 && !isProject2010File();

    // The records by their stream offset, the first of an offset winning, built once for all meta items.
    QHash<int64_t, qsizetype> indexByOffset;
    indexByOffset.reserve(fixedData.itemCount());
    for (qsizetype index = 0; index < fixedData.itemCount(); ++index) {
        const int64_t offset = fixedData.offsetAtIndex(index);
        if (!indexByOffset.contains(offset))
            indexByOffset.insert(offset, index);
    }

    int64_t lastUniqueId = -1;
    for (qsizetype i = 0; i < fixedData.itemCount(); ++i) {
        const QByteArray* meta = fixedMeta.byteArrayValueAtIndex(i);
        if (!meta || meta->size() < 8 || getShort(*meta, 0) != 0)
            continue;
        const qsizetype index = indexByOffset.value(int64_t(getInt(*meta, 4)), -1);
        const QByteArray* item = index >= 0 ? fixedData.byteArrayValueAtIndex(index) : nullptr;
        // A record cut short by the end of the stream lacks some of its fields: it is no link, in any version.
        if (!item || item->size() < linkRecordSize)
            continue;
        const PLMppBytes record(*item);
        const int64_t uniqueId = int32_t(getInt(record, 0));
        if (uniqueId <= lastUniqueId)
            continue;
        lastUniqueId = uniqueId;
        const int64_t predecessorUid = int32_t(getInt(record, 4));
        const int64_t successorUid = int32_t(getInt(record, 8));
        if (predecessorUid == successorUid || predecessorUid < 0 || successorUid < 0)
            continue;
        const std::shared_ptr<PLTask> predecessor = m_project.taskWithUID(uint64_t(predecessorUid));
        const std::shared_ptr<PLTask> successor = m_project.taskWithUID(uint64_t(successorUid));
        if (!predecessor || !successor)
            continue;
        const std::shared_ptr<PLLink> link = m_project.createLinkWithPredecessor(predecessor.get(), successor.get());
        if (!link)
            continue;
        const int32_t lagTenths = int32_t(getInt(record, laterLayout ? 14 : 16));
        const uint16_t lagFormat = getShort(record, laterLayout ? 18 : 14);
        // A type outside the four kinds leaves the link finish-to-start.
        if (const std::optional<PLLinkType> type = enumFromStored<PLLinkType>(getShort(record, 12)))
            link->setType(*type);
        if (const auto format = durationFormatFromStored(lagFormat))
            link->setLagFormat(*format);
        link->setLag(minutesFromTenths(lagTenths));
    }
}
