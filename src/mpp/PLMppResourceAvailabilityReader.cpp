#include "mpp/PLMppResourceAvailabilityReader.h"

#include "model/resources/PLResourceAvailabilityItem.h"

namespace {

constexpr int64_t availabilityFirstRecord = 12;
constexpr int64_t availabilityRecordSize = 20;

} // namespace

QList<std::shared_ptr<PLResourceAvailabilityItem>> PLMppResourceAvailabilityReader::resourceAvailabilityWithData(
    PLMppBytes bytes)
{
    QList<std::shared_ptr<PLResourceAvailabilityItem>> items;
    if (!bytes.contains(0, 2))
        return items;
    const int count = getShort(bytes, 0);
    for (int k = 0; k < count; ++k) {
        const int64_t start = availabilityFirstRecord + availabilityRecordSize * k;
        // The start, the units and the date that closes the period must all be there; a count beyond the
        // block reads only the whole records.
        if (!bytes.contains(start, availabilityRecordSize + 4))
            break;
        const double units = getDouble(bytes, start + 4);
        if (!(units > 0))
            continue;
        auto item = std::make_shared<PLResourceAvailabilityItem>();
        item->setFrom(getTenthsDateTime(bytes, start));
        item->setTo(getTenthsDateTime(bytes, start + availabilityRecordSize));
        item->setUnits(units / 10000);
        items.append(item);
    }
    return items;
}
