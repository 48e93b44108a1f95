// Timephased records of MPP files, laid out plainly (little-endian) since the block layer that finds them
// in a file comes with the MPP reader:
//   owner: u32 start (minutes after 1984-01-01), u8 kind, u8 resource type, u32 duration, f64 work,
//          f64 overtime work, f64 cost, u8 elapsed;
//   then work records while bytes last: i32 offset, i32 duration, f64 cumulative work, f64 regular work,
//          f64 actual regular work, f64 actual overtime work, u8 modified;
//   a record that starts with the byte 0xC0 begins the cost records: i64 start, i64 finish, i32 offset,
//          i32 duration, f64 cumulative cost, f64 cost, u8 modified.
// The records become the owner's periods and baseline costs, which are then written back as exchange
// elements.

#include "FuzzModel.h"
#include "FuzzSupport.h"
#include "model/exchange/PLTimephasedMPPRecords.h"
#include "model/timephased/PLTimephasedData.h"
#include "support/TestTimephasedOwner.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr PLDateTime mppEpoch = dateTimeFromYearMonthDay(1984, 1, 1);
constexpr uint8_t costRecordsMark = 0xC0;
// A century of minutes for the start; some eight years of working minutes for the duration, which the
// writer turns into an element per day.
constexpr uint32_t maximumStartMinutes = 100 * 366 * PLMinutesPerDay;
constexpr uint32_t maximumDurationMinutes = 1'000'000;

class RecordInput
{
public:
    RecordInput(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    { }

    size_t left() const { return m_size - m_position; }
    uint8_t peek() const { return m_data[m_position]; }

    template <class T> T take()
    {
        T value;
        std::memcpy(&value, m_data + m_position, sizeof(T));
        m_position += sizeof(T);
        return value;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};

constexpr size_t ownerSize = 4 + 1 + 1 + 4 + 8 + 8 + 8 + 1;
constexpr size_t workRecordSize = 4 + 4 + 8 * 4 + 1;
constexpr size_t costRecordSize = 8 + 8 + 4 + 4 + 8 + 8 + 1;

double boundedAmount(double value, double high)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, high) : 0.0;
}

// The owner is the task or assignment the MPP reader has already read and checked, so its values are kept
// to sane ranges: what the fuzzer finds lies in the records.
FuzzOwnerValues readOwner(RecordInput& input)
{
    FuzzOwnerValues owner;
    owner.start = mppEpoch + PLDateTime(input.take<uint32_t>() % maximumStartMinutes);
    owner.kind = PLTimephasedOwnerKind(input.take<uint8_t>() % 5);
    owner.resourceType = PLResourceType(input.take<uint8_t>() % 3);
    owner.duration = input.take<uint32_t>() % maximumDurationMinutes;
    owner.work = boundedAmount(input.take<double>(), 1e8);
    owner.overtimeWork = boundedAmount(input.take<double>(), owner.work);
    owner.cost = boundedAmount(input.take<double>(), 1e12);
    owner.elapsed = input.take<uint8_t>() != 0;
    return owner;
}

PLMppTimephasedWorkDataItem readWorkRecord(RecordInput& input)
{
    PLMppTimephasedWorkDataItem record;
    record.offset = input.take<int32_t>();
    record.duration = input.take<int32_t>();
    record.cummulativeWork = input.take<double>();
    record.regularWork = input.take<double>();
    record.actualRegularWork = input.take<double>();
    record.actualOvertimeWork = input.take<double>();
    record.modified = input.take<uint8_t>();
    return record;
}

PLMppTimephasedCostDataItem readCostRecord(RecordInput& input)
{
    PLMppTimephasedCostDataItem record;
    record.start = input.take<int64_t>();
    record.finish = input.take<int64_t>();
    record.offset = input.take<int32_t>();
    record.duration = input.take<int32_t>();
    record.cummulativeCost = input.take<double>();
    record.cost = input.take<double>();
    record.modified = input.take<uint8_t>();
    return record;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    RecordInput input(data, size);
    if (input.left() < ownerSize)
        return 0;
    const FuzzOwnerValues ownerValues = readOwner(input);
    QList<PLMppTimephasedWorkDataItem> work;
    QList<PLMppTimephasedCostDataItem> cost;
    bool costRecords = false;
    while (input.left() > 0) {
        if (!costRecords && input.peek() == costRecordsMark) {
            input.take<uint8_t>();
            costRecords = true;
            continue;
        }
        if (input.left() < (costRecords ? costRecordSize : workRecordSize))
            break;
        if (costRecords)
            cost.append(readCostRecord(input));
        else
            work.append(readWorkRecord(input));
    }

    auto owner = makeFuzzOwner(ownerValues);
    owner->data->addMppTimephasedWork(work);
    owner->data->addMppTimephasedCost(cost);
    writeBackTimephased(*owner->data, ownerValues.kind);
    return 0;
}
