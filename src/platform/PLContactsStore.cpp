/*
 * Filters people() by prefix in a linear scan, and keeps the process's store in one slot that
 * shared() fills lazily and setShared() replaces.
 */
#include "platform/PLContactsStore.h"

#include "platform/PLFolderContactsStore.h"

namespace {

std::shared_ptr<PLContactsStore>& installedStore()
{
    static std::shared_ptr<PLContactsStore> store;
    return store;
}

} // namespace

QList<PLContactsPerson> PLContactsStore::peopleWithPrefix(const QString& text) const
{
    QList<PLContactsPerson> result;
    for (const PLContactsPerson& person : people()) {
        if (personMatchesPrefix(person, text))
            result.append(person);
    }
    return result;
}

bool PLContactsStore::personMatchesPrefix(const PLContactsPerson& person, const QString& text)
{
    // Only the start of a field counts: "dyke" misses the last name "van Dyke".
    return person.lastName.startsWith(text, Qt::CaseInsensitive)
        || person.firstName.startsWith(text, Qt::CaseInsensitive)
        || person.organization.startsWith(text, Qt::CaseInsensitive);
}

PLContactsStore& PLContactsStore::shared()
{
    std::shared_ptr<PLContactsStore>& store = installedStore();
    // Tested on each call, so a null from setShared() takes effect here.
    if (!store)
        store = std::make_shared<PLFolderContactsStore>();
    return *store;
}

void PLContactsStore::setShared(std::shared_ptr<PLContactsStore> store)
{
    // References from earlier shared() calls stay valid only while another owner keeps the old
    // store.
    installedStore() = std::move(store);
}
