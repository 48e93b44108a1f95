#pragma once

#include "MppTestSupport.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"

// Task records for the MPP reader tests: a field map of the tests' own offsets and the records under it.

namespace MppTaskFixture {

using namespace MppFixture;

/// The values a test record holds; the layout below places them.
struct TaskValues
{
    int32_t uniqueId = 0;
    int32_t id = 0;
    QString name {};
    int32_t parent = 0;
    uint16_t level = 1;
    uint16_t startDay = 10000;
    uint16_t finishDay = 10002;
    int32_t durationTenths = 9600;
    uint16_t accrual = 0;
    uint16_t taskType = 0;
    uint16_t constraint = 0;
    double fixedCost = 0;
    int32_t calendar = 0;
    int size = 56;
};

// The layout of the test records, written into the file's task field map: the offsets are the fixture's
// own, so a reader that takes a field from a default offset is caught.
inline QByteArray taskFieldMap(Version version)
{
    const uint32_t task = 0x0B400000;
    return fieldMap({
        { task | 86, 0 }, // unique ID
        { task | 23, 4 }, // ID
        { task | 160, 8 }, // parent unique ID
        { task | 401, 12 }, // calendar unique ID
        { task | 35, 16 }, // start (MPP 14: scheduled start)
        { task | 36, 20 }, // finish
        { task | 29, 24 }, // duration
        { task | 85, 28 }, // outline level
        { task | 128, 30 }, // task type
        { task | 17, 32 }, // constraint type
        { task | 200, 34 }, // fixed cost accrual
        { task | 8, 40 }, // fixed cost
        { task | 14, 0xFFFF, uint8_t(version == Version::Mpp9 ? 14 : 0) }, // name
    });
}

inline QByteArray taskRecord(const TaskValues& v)
{
    QByteArray bytes = u32(uint32_t(v.uniqueId)) + u32(uint32_t(v.id)) + u32(uint32_t(v.parent))
        + u32(uint32_t(v.calendar)) + timeStamp(v.startDay, v.startDay ? 4800 : 0)
        + timeStamp(v.finishDay, v.finishDay ? 9600 : 0) + u32(uint32_t(v.durationTenths)) + u16(v.level)
        + u16(v.taskType) + u16(v.constraint) + u16(v.accrual) + QByteArray(4, '\0') + f64(v.fixedCost * 100)
        + QByteArray(8, '\0');
    bytes.resize(v.size, '\0');
    return bytes;
}

inline TaskEntry taskEntry(const TaskValues& v, [[maybe_unused]] Version version, uint32_t flags = 0)
{
    TaskEntry entry;
    entry.flags = flags;
    entry.uniqueId = v.uniqueId;
    entry.record = taskRecord(v);
    entry.record2 = QByteArray(20, '\0');
    // Fixed2Meta byte 8, bit 2: the task is active.
    entry.meta2Tail = u8(0x04);
    if (!v.name.isNull())
        entry.values.append({ 14u, utf16(v.name) });
    return entry;
}

/// A null row: 16 bytes (MPP 9: 8) with the unique ID and the ID first.
inline TaskEntry nullEntry(int32_t uniqueId, int32_t id, Version version)
{
    TaskEntry entry;
    entry.uniqueId = uniqueId;
    entry.record
        = (u32(uint32_t(uniqueId)) + u32(uint32_t(id)) + QByteArray(8, '\0')).left(version == Version::Mpp9 ? 8 : 16);
    entry.record2 = QByteArray(20, '\0');
    entry.meta2Tail = u8(0x04);
    return entry;
}

inline const char* storageOf(Version version)
{
    return version == Version::Mpp9 ? "/   19" : version == Version::Mpp12 ? "/   112" : "/   114";
}

inline MppFixtureWriter taskFile(Version version, const QList<TaskEntry>& entries, const QByteArray& userType = {})
{
    MppFixtureWriter writer
        = MppFixtureWriter::projectFile(version, { { 0x20014, taskFieldMap(version) } }, {}, userType);
    writer.setTaskTable(version, entries);
    return writer;
}

inline std::shared_ptr<PLTask> taskWithUid(const PLProject& project, int64_t uid)
{
    for (const std::shared_ptr<PLTask>& task : project.tasks()) {
        if (task->uid() == uid)
            return task;
    }
    return nullptr;
}

} // namespace MppTaskFixture
