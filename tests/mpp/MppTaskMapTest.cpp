#include "MppTestSupport.h"
#include "mpp/PLMppFieldMap.h"
#include "mpp/PLMppFixedData.h"
#include "mpp/PLMppFixedMeta.h"
#include "mpp/PLMppTaskMap.h"
#include "mpp/PLMppVarData.h"
#include "mpp/PLMppVarMeta.h"

#include <gtest/gtest.h>

using namespace MppFixture;

namespace {

struct TaskRecord
{
    uint32_t flags;
    QByteArray bytes;
};

/// A record of size bytes whose unique ID (at 0) and ID (at 4) are given.
QByteArray taskRecord(int32_t uniqueId, int size)
{
    QByteArray bytes = u32(uint32_t(uniqueId)) + u32(7);
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes.left(size);
}

struct TaskTable
{
    std::unique_ptr<PLMppFixedMeta> meta;
    std::unique_ptr<PLMppFixedData> data;
};

TaskTable taskTable(const QList<TaskRecord>& records)
{
    QList<QByteArray> items;
    QByteArray data;
    for (const TaskRecord& record : records) {
        items.append(u32(record.flags) + u32(uint32_t(data.size())) + QByteArray(39, '\0'));
        data.append(record.bytes);
    }
    TaskTable table;
    table.meta = std::make_unique<PLMppFixedMeta>(PLMppStream(fixedMeta(uint32_t(records.size()), items)), 47);
    table.data = std::make_unique<PLMppFixedData>(*table.meta, PLMppStream(data));
    return table;
}

TEST(MppTaskMap, RecordsThatBecomeTasks)
{
    // Unique ID at 0, ID at 4, name in the var data, fixed cost at 92: records are 100 bytes.
    PLMppFieldMap12 taskFields;
    taskFields.createFieldMap(
        fieldMap({ { 0x0B400056, 0 }, { 0x0B400017, 4 }, { 0x0B40000E, 0xFFFF }, { 0x0B400008, 92 } }));
    ASSERT_EQ(taskFields.maxFixedDataOffset(0), 100);
    Var2Data values;
    const auto meta = std::make_shared<PLMppVarMeta12>(
        PLMppStream(varMeta12({ { 1, 14, values.add(utf16(QStringLiteral("Named"))) } })));
    const PLMppVarData varData(meta, PLMppStream(values.bytes()));

    const TaskTable table = taskTable({
        { 0, taskRecord(50, 100) }, // items 0 to 2 are never tasks
        { 0, taskRecord(51, 100) }, { 0, taskRecord(52, 100) }, { 0, taskRecord(2, 100) }, // 3: uid 2
        { 2, taskRecord(8, 100) }, // 4: takes uid 8 out of use
        { 0, taskRecord(8, 100) }, // 5: uid 8 again, without a name: skipped
        { 0, taskRecord(3, 16) }, // 6: a null row
        { 0, taskRecord(-1, 16) }, // 7: negative
        { 0, taskRecord(4, 75) }, // 8: under 76 percent of 100
        { 0, taskRecord(5, 76) }, // 9: just enough
        { 0, taskRecord(1, 100) }, // 10: uid 1
        { 0, taskRecord(1, 100) }, // 11: uid 1 again, with a name
        { 0, taskRecord(-5, 100) }, // 12: negative
    });
    const QHash<int32_t, int64_t> expected12 { { 2, 3 }, { 8, PLMppTaskLeftOut }, { 3, 6 }, { 5, 9 }, { 1, 11 } };
    EXPECT_EQ(createMppTaskMap(taskFields, *table.meta, *table.data, &varData, false), expected12);
    // MPP 9 keeps the first record of a unique ID.
    QHash<int32_t, int64_t> expected9 = expected12;
    expected9.insert(1, 10);
    EXPECT_EQ(createMppTaskMap(taskFields, *table.meta, *table.data, nullptr, true), expected9);
    EXPECT_EQ(mppTaskMapOrder(expected12), (QList<int32_t> { 2, 3, 5, 1, 8 }));

    // Three items or fewer hold no task; a map without a largest offset takes every length.
    const TaskTable small
        = taskTable({ { 0, taskRecord(50, 100) }, { 0, taskRecord(51, 100) }, { 0, taskRecord(52, 100) } });
    EXPECT_TRUE(createMppTaskMap(taskFields, *small.meta, *small.data, &varData, false).isEmpty());
    PLMppFieldMap12 defaults;
    defaults.populateDefaultData(defaults.defaultTaskData());
    const TaskTable shortRecords = taskTable({ { 0, {} }, { 0, {} }, { 0, {} }, { 0, taskRecord(9, 20) } });
    EXPECT_EQ(createMppTaskMap(defaults, *shortRecords.meta, *shortRecords.data, nullptr, false),
        (QHash<int32_t, int64_t> { { 9, 3 } }));
}

} // namespace
