#pragma once

#include <QHash>
#include <QList>

#include <cstdint>
#include <limits>

class PLMppFieldMap;
class PLMppFixedData;
class PLMppFixedMeta;
class PLMppVarData;

/// The index a task map gives a unique ID that a record takes out of use: no task is read for it.
inline constexpr int64_t PLMppTaskLeftOut = std::numeric_limits<int64_t>::max();

/// The task map of a task table: unique ID → index of the task's FixedData record, or PLMppTaskLeftOut.
/// Items 0 to 2 are never tasks; a FixedMeta flag word with bit value 2 takes the record's 16-bit unique ID
/// out of use; a 16-byte record names its unique ID in its first word; a record shorter than 76 percent of
/// the field map's largest fixed offset of block 0 is no task. A repeated unique ID replaces the earlier
/// record when the later one has a name (MPP 12 and 14; varData names them); MPP 9 keeps the first.
QHash<int32_t, int64_t> createMppTaskMap(const PLMppFieldMap& fieldMap, const PLMppFixedMeta& fixedMeta,
    const PLMppFixedData& fixedData, const PLMppVarData* varData, bool mpp9);

/// The unique IDs of a task map by rising record index (left-out IDs last), the order the records are read in.
QList<int32_t> mppTaskMapOrder(const QHash<int32_t, int64_t>& taskMap);
