/*
 * Decides which fixed records become tasks and in what order they are read. One pass walks the
 * records and their meta items by shared index, testing the flag bit first, then the record size,
 * and notes each unique ID it accepts so that repeats can be recognised. The resulting hash has no
 * order of its own, so a second function sorts its keys by record index for the task reader.
 */
#include "mpp/PLMppTaskMap.h"

#include "mpp/PLMppFieldMap.h"
#include "mpp/PLMppFixedData.h"
#include "mpp/PLMppFixedMeta.h"

#include <QSet>

#include <algorithm>

namespace {

constexpr int32_t taskMapUniqueIdField = 97;
constexpr int32_t taskMapNameField = 29;

} // namespace

QHash<int32_t, int64_t> createMppTaskMap(const PLMppFieldMap& fieldMap, const PLMppFixedMeta& fixedMeta,
    const PLMppFixedData& fixedData, const PLMppVarData* varData, bool mpp9)
{
    QHash<int32_t, int64_t> taskMap;
    QSet<int32_t> seen;
    const int32_t count = fixedMeta.itemCount();
    const int64_t layoutSize = fieldMap.maxFixedDataOffset(0);
    if (count <= 3)
        return taskMap;
    const PLMppFieldItem* uniqueIdItem = fieldMap.fieldItemWithID(taskMapUniqueIdField);
    const PLMppFieldItem* nameItem = fieldMap.fieldItemWithID(taskMapNameField);
    for (int32_t i = 3; i < count; ++i) {
        const QByteArray* record = fixedData.byteArrayValueAtIndex(i);
        const QByteArray* metaItem = fixedMeta.byteArrayValueAtIndex(i);
        if (!record || !metaItem)
            continue;
        const int64_t size = record->size();
        const uint32_t flags = getInt(*metaItem, 0);
        int32_t uniqueId = 0;
        // A flagged record does not displace an ID already seen, but a later named full record can
        // still overwrite its marker unless mpp9 is set.
        if (flags & 0x02) {
            uniqueId = getShort(*record, 0);
            if (seen.contains(uniqueId))
                continue;
            taskMap.insert(uniqueId, PLMppTaskLeftOut);
        } else if (size == 16) {
            uniqueId = int32_t(getInt(*record, 0));
            if (uniqueId < 0 || seen.contains(uniqueId))
                continue;
            taskMap.insert(uniqueId, i);
        } else {
            // Integer division truncates: with a layout of 200 bytes, 151 gives 75 and is skipped,
            // 152 gives 76 and stays. The zero test prevents division by zero.
            if (layoutSize != 0 && size * 100 / layoutSize < 76)
                continue;
            const PLMppFixedDataPair pair { PLMppBytes(*record), PLMppBytes() };
            uniqueId = uniqueIdItem ? uniqueIdItem->readFixedData(pair).toInt() : 0;
            if (uniqueId < 0)
                continue;
            if (seen.contains(uniqueId)) {
                // The later record takes the unique ID only when it has a name.
                if (mpp9 || !nameItem || nameItem->readDataWithId(uniqueId, pair, varData).isNull())
                    continue;
            }
            taskMap.insert(uniqueId, i);
        }
        seen.insert(uniqueId);
    }
    return taskMap;
}

QList<int32_t> mppTaskMapOrder(const QHash<int32_t, int64_t>& taskMap)
{
    QList<int32_t> order = taskMap.keys();
    // Left-out IDs share one index, so the ID breaks the tie and keeps the order repeatable.
    std::sort(order.begin(), order.end(), [&taskMap](int32_t a, int32_t b) {
        const int64_t indexA = taskMap.value(a);
        const int64_t indexB = taskMap.value(b);
        return indexA != indexB ? indexA < indexB : a < b;
    });
    return order;
}
