// Copied rows from the pasteboard: the payload of column values that another program may have put there.
// The reader builds only the payload classes and plain values; a payload it accepts is written again and
// reads back with the same rows, columns and identifiers.

#include "FuzzSupport.h"
#include "model/exchange/PLColumnPasteboardData.h"
#include "model/exchange/PLEntryPasteboardData.h"
#include "platform/PLError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    PLError error;
    const PLEntryPasteboardData::Payload payload = PLEntryPasteboardData::payloadFromData(bytes, &error);
    if (payload.isEmpty())
        return 0;
    PLError again;
    const PLEntryPasteboardData::Payload reread
        = PLEntryPasteboardData::payloadFromData(PLEntryPasteboardData::archivedPayload(payload), &again);
    PL_FUZZ_CHECK(reread.size() == payload.size());
    for (qsizetype row = 0; row < payload.size(); ++row) {
        const auto& columns = payload[row]->columnData();
        const auto& rereadColumns = reread[row]->columnData();
        PL_FUZZ_CHECK(reread[row]->entryType() == payload[row]->entryType());
        PL_FUZZ_CHECK(rereadColumns.size() == columns.size());
        for (qsizetype column = 0; column < columns.size(); ++column)
            PL_FUZZ_CHECK(rereadColumns[column]->columnIdentifier() == columns[column]->columnIdentifier());
    }
    return 0;
}
