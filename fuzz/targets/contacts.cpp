// vCard files of the contacts folder. Every card found becomes one person whose card text lies within the
// input; a card read again from its own text gives the same person.

#include "FuzzSupport.h"
#include "platform/PLFolderContactsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initializeFuzzing();
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<PLContactsPerson> people = PLFolderContactsStore::peopleOfVCardText(text, QStringLiteral("fuzz"));
    for (const PLContactsPerson& person : people) {
        PL_FUZZ_CHECK(!person.identifier.isEmpty());
        PL_FUZZ_CHECK(person.vCardData.size() <= text.size() + 2 * text.count('\n') + 4);
        const QList<PLContactsPerson> again
            = PLFolderContactsStore::peopleOfVCardText(person.vCardData, QStringLiteral("fuzz"));
        PL_FUZZ_CHECK(again.size() == 1);
        PL_FUZZ_CHECK(again.first().lastName == person.lastName && again.first().firstName == person.firstName);
        PL_FUZZ_CHECK(again.first().isCompany == person.isCompany);
    }
    return 0;
}
