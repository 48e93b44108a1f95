/*
 * Keeps the one secret store of the process behind a mutex and implements the store in memory. In
 * the latter, find, add, update and remove lock the store, ask refusal for a status that overrides
 * the rest and only then touch the items. Success is 0, so a nonzero status ends the call.
 */
#include "platform/PLSecretStore.h"

#include <QMutexLocker>

namespace {

QMutex& sharedSecretStoreMutex()
{
    static QMutex mutex;
    return mutex;
}

std::shared_ptr<PLSecretStore>& sharedSecretStoreSlot()
{
    static std::shared_ptr<PLSecretStore> store;
    return store;
}

} // namespace

PLSecretStore& PLSecretStore::shared()
{
    QMutexLocker locker(&sharedSecretStoreMutex());
    auto& store = sharedSecretStoreSlot();
    if (!store)
        store = std::make_shared<PLLibsecretStore>();
    // The lock covers only the lookup: the reference is good as long as the slot or another owner
    // holds the store.
    return *store;
}

void PLSecretStore::setShared(std::shared_ptr<PLSecretStore> store)
{
    QMutexLocker locker(&sharedSecretStoreMutex());
    // The replaced store may be destroyed here with the mutex held, so its destructor must not
    // call shared or setShared.
    sharedSecretStoreSlot() = std::move(store);
}

QString PLMemorySecretStore::keyOf(const QString& account, const QString& service)
{
    // The null character keeps pairs apart: "ab" with "c" and "a" with "bc" would otherwise share
    // a key. The access group is left out, so it cannot tell two items apart.
    return account + QChar(0) + service;
}

// Call it with m_mutex held. An unavailable reason wins over a forced status.
int32_t PLMemorySecretStore::refusal() const
{
    if (!m_unavailableReason.isEmpty())
        return NotAvailable;
    return m_forcedStatus;
}

int32_t PLMemorySecretStore::find(const PLSecretQuery& query, PLSecretItem* item)
{
    QMutexLocker locker(&m_mutex);
    if (const int32_t status = refusal())
        return status;
    if (m_keyring == Keyring::Locked)
        return InteractionNotAllowed;
    const auto found = m_items.constFind(keyOf(query.account, query.service));
    // A group in the query must equal the item's; an empty one accepts whichever is stored.
    if (found == m_items.cend() || (!query.accessGroup.isEmpty() && found->accessGroup != query.accessGroup))
        return ItemNotFound;
    if (item)
        *item = *found;
    return Success;
}

int32_t PLMemorySecretStore::add(const PLSecretItem& item)
{
    QMutexLocker locker(&m_mutex);
    if (const int32_t status = refusal())
        return status;
    if (m_keyring != Keyring::Ready) {
        // The prompt is answered after the call gave up waiting for it.
        ++m_promptsShown;
        m_keyring = Keyring::Ready;
        return InteractionNotAllowed;
    }
    const QString key = keyOf(item.account, item.service);
    if (m_items.contains(key))
        return DuplicateItem;
    m_items.insert(key, item);
    return Success;
}

int32_t PLMemorySecretStore::update(const PLSecretQuery& query, const QByteArray& data, const QString& label)
{
    QMutexLocker locker(&m_mutex);
    if (const int32_t status = refusal())
        return status;
    const auto found = m_items.find(keyOf(query.account, query.service));
    if (found == m_items.end() || (!query.accessGroup.isEmpty() && found->accessGroup != query.accessGroup))
        return ItemNotFound;
    found->data = data;
    found->label = label;
    return Success;
}

int32_t PLMemorySecretStore::remove(const PLSecretQuery& query)
{
    QMutexLocker locker(&m_mutex);
    if (const int32_t status = refusal())
        return status;
    const auto found = m_items.find(keyOf(query.account, query.service));
    if (found == m_items.end() || (!query.accessGroup.isEmpty() && found->accessGroup != query.accessGroup))
        return ItemNotFound;
    m_items.erase(found);
    return Success;
}

int32_t PLMemorySecretStore::prepareKeyring()
{
    return answerKeyringPrompt(m_keyring != Keyring::Ready);
}

int32_t PLMemorySecretStore::unlockKeyring()
{
    // A missing keyring raises no prompt here and answers Success, while prepareKeyring asks for
    // it too.
    return answerKeyringPrompt(m_keyring == Keyring::Locked);
}

int32_t PLMemorySecretStore::answerKeyringPrompt(bool asks)
{
    QMutexLocker locker(&m_mutex);
    if (const int32_t status = refusal())
        return status;
    if (!asks)
        return Success;
    ++m_promptsShown;
    // A dismissed prompt still counts as shown and leaves the keyring as it was, so the next call
    // asks again.
    if (m_promptDismissed)
        return UserCanceled;
    m_keyring = Keyring::Ready;
    return Success;
}

int PLMemorySecretStore::count() const
{
    QMutexLocker locker(&m_mutex);
    return int(m_items.size());
}
