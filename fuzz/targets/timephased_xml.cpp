// TimephasedData elements of exchange files: the records inside the document's root element are read as an
// owner's element reader collects them, turned into periods and baseline cost periods, and written back.
// The root element's attributes describe the owner (kind, resourceType, day and hour of its start after
// Monday 2025-03-03, duration and work in minutes, cost, overtime, elapsed) and the project's units
// (minutesPerDay, minutesPerWeek, daysPerMonth); missing or unreadable ones take a plain assignment's values.

#include "FuzzModel.h"
#include "FuzzSupport.h"
#include "foundation/PLXMLValues.h"
#include "model/TimephasedTestSupport.h"
#include "model/exchange/PLTimephasedXMLContext.h"
#include "model/exchange/PLTimephasedXMLRecords.h"
#include "model/exchange/PLXMLTimephaseDataItem.h"
#include "model/timephased/PLTimephasedData.h"
#include "platform/PLXMLDocumentReader.h"
#include "platform/PLXMLEventParser.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

double attribute(const PLXMLAttributes& attributes, const char* name, double fallback, double low, double high)
{
    bool ok = false;
    const double value = attributes.value(QLatin1String(name)).toDouble(&ok);
    return ok && std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

int64_t integerAttribute(
    const PLXMLAttributes& attributes, const char* name, int64_t fallback, int64_t low, int64_t high)
{
    bool ok = false;
    const int64_t value = attributes.value(QLatin1String(name)).toLongLong(&ok);
    return ok ? std::clamp(value, low, high) : fallback;
}

// The owner's values are the model's, already checked when the owner was read: kept to sane ranges here,
// so that what the fuzzer finds lies in the records.
void readOwner(const PLXMLAttributes& attributes, FuzzOwnerValues& owner, PLTimephasedXMLContext& context)
{
    owner.kind = PLTimephasedOwnerKind(integerAttribute(attributes, "kind", 3, 0, 4));
    owner.resourceType = PLResourceType(integerAttribute(attributes, "resourceType", 1, 0, 2));
    const int64_t day = integerAttribute(attributes, "day", 0, -36500, 36500);
    const int64_t hour = integerAttribute(attributes, "hour", 8, 0, 23);
    owner.start = tpAt(day, hour);
    owner.duration = integerAttribute(attributes, "duration", 1440, 0, 1'000'000);
    owner.work = attribute(attributes, "work", 1440, 0, 1e8);
    owner.overtimeWork = attribute(attributes, "overtime", 0, 0, owner.work);
    owner.cost = attribute(attributes, "cost", 0, 0, 1e12);
    owner.elapsed = integerAttribute(attributes, "elapsed", 0, 0, 1) == 1;
    context.minutesPerDay = attribute(attributes, "minutesPerDay", context.minutesPerDay, 0, 1440);
    context.minutesPerWeek = attribute(attributes, "minutesPerWeek", context.minutesPerWeek, 0, 7 * 1440);
    context.daysPerMonth = attribute(attributes, "daysPerMonth", context.daysPerMonth, 0, 31);
}

// Collects the owner from the root element; each TimephasedData record inside it is read by the records'
// own element handler.
class RecordReader : public PLXMLDocumentReader
{
public:
    void didStartElement(PLXMLDocumentReader& reader, const QString& name, const PLXMLAttributes& attributes) override
    {
        if (!m_sawRoot) {
            m_sawRoot = true;
            readOwner(attributes, owner, context);
        }
        if (isXMLElement(name, QLatin1String("TimephasedData")))
            reader.push(PLXMLTimephaseDataItem::xmlElementHandler(
                [this](const PLXMLTimephaseDataItem& record) { records.append(record); }));
    }

    FuzzOwnerValues owner;
    PLTimephasedXMLContext context;
    QList<PLXMLTimephaseDataItem> records;

private:
    bool m_sawRoot = false;
};

// Remaining, actual and actual overtime work, and the baseline work codes; every other type carries cost.
bool isWorkRecord(int64_t type)
{
    if (type >= 1 && type <= 4)
        return true;
    if (type == 7 || type == 9)
        return true;
    return type >= 16 && type <= 74 && type % 2 == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    RecordReader reader;
    PLXMLEventParser parser(fuzzBytes(data, size));
    parser.setDelegate(&reader);
    if (!parser.parse())
        return 0;

    auto owner = makeFuzzOwner(reader.owner);
    PLTimephasedData& timephased = *owner->data;
    PLTimephasedXMLRecords records;
    for (const PLXMLTimephaseDataItem& record : reader.records) {
        if (isWorkRecord(record.type()))
            records.addXMLWorkDataItem(record);
        else
            records.addXMLCostDataItem(record);
    }
    timephased.normalizeXMLItems(records, reader.context);
    writeBackTimephased(timephased, reader.owner.kind);
    return 0;
}
