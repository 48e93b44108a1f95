// The small files that another program, another run or a damaged disk may have left: a lock's owner lines
// beside a document and a recovery copy's index. What reads is written again and reads back the same.

#include "FuzzSupport.h"
#include "document/PLFileLock.h"
#include "document/PLRecoveryStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    const QByteArray bytes = fuzzBytes(data, size);
    if (const auto owner = PLLockOwner::fromData(bytes)) {
        PL_FUZZ_CHECK(owner->pid > 0);
        const auto again = PLLockOwner::fromData(owner->toData());
        PL_FUZZ_CHECK(again && again->toData() == owner->toData());
    }
    if (const auto entry = PLRecoveryEntry::fromJson(bytes)) {
        PL_FUZZ_CHECK(!entry->id.isEmpty() && !entry->id.contains(u'/'));
        const auto again = PLRecoveryEntry::fromJson(entry->toJson());
        PL_FUZZ_CHECK(again && again->toJson() == entry->toJson());
    }
    return 0;
}
