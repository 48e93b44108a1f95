#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

#include <cstdint>
#include <memory>

/// Which item of the secret store an operation means: the account (a document's GUID) and the service,
/// and the access group when one is given.
struct PLSecretQuery
{
    QString account;
    QString service;
    QString accessGroup;
};

/// One stored secret with its label.
struct PLSecretItem
{
    QString account;
    QString service;
    QString accessGroup;
    QString label;
    QByteArray data;
};

/// The per-user store of secrets that remembered document passwords live in. Its results are the
/// statuses the rest of the program knows from the system keychain, so that callers and their error
/// texts do not depend on the back end.
class PLSecretStore
{
public:
    enum Status : int32_t {
        Success = 0,
        ItemNotFound = -25300,
        DuplicateItem = -25299,
        InteractionNotAllowed = -25308,
        /// No store answers on this system (no session bus, no Secret Service).
        NotAvailable = -25291,
        /// The store answered with a failure that has no status of its own.
        InternalError = -2070,
        /// The person dismissed the keyring's prompt: to make the keyring, or to unlock it.
        UserCanceled = -128,
    };

    virtual ~PLSecretStore() = default;

    /// Empty when the store can be used; otherwise why secrets cannot be remembered here.
    virtual QString unavailableReason() = 0;

    /// The item the query names, into item when given.
    virtual int32_t find(const PLSecretQuery& query, PLSecretItem* item) = 0;
    /// Adds an item; DuplicateItem when one of that account and service exists.
    virtual int32_t add(const PLSecretItem& item) = 0;
    /// Replaces the data and the label of the item the query names.
    virtual int32_t update(const PLSecretQuery& query, const QByteArray& data, const QString& label) = 0;
    /// Deletes the item the query names.
    virtual int32_t remove(const PLSecretQuery& query) = 0;
    /// Makes the keyring that new items go into ready to take them: makes it where there is none yet (the first
    /// time on a system) and unlocks it where it is locked. Either asks the person, who may take their time
    /// over it; Success once the keyring takes items, UserCanceled when they dismissed the prompt.
    virtual int32_t prepareKeyring() = 0;
    /// Unlocks the keyring that the items are in where it is locked, asking the person, who may take their time
    /// over it (a locked keyring answers no item without that). Success when it is unlocked or there is none
    /// (nothing is stored then), UserCanceled when the person dismissed the prompt.
    virtual int32_t unlockKeyring() = 0;
    /// The store's own words for its last failure; empty when it had none to say or the last call succeeded.
    virtual QString lastFailureText() const { return {}; }

    /// The store of the process: the Secret Service unless another was installed.
    static PLSecretStore& shared();
    /// Installs the process's store (tests install one in memory); null goes back to the Secret Service.
    static void setShared(std::shared_ptr<PLSecretStore> store);
};

/// Secrets in memory, for tests: nothing leaves the process.
class PLMemorySecretStore : public PLSecretStore
{
public:
    QString unavailableReason() override { return m_unavailableReason; }
    int32_t find(const PLSecretQuery& query, PLSecretItem* item) override;
    int32_t add(const PLSecretItem& item) override;
    int32_t update(const PLSecretQuery& query, const QByteArray& data, const QString& label) override;
    int32_t remove(const PLSecretQuery& query) override;
    int32_t prepareKeyring() override;
    int32_t unlockKeyring() override;

    /// Makes the store behave as a system without a store: every operation answers NotAvailable.
    void setUnavailableReason(const QString& reason) { m_unavailableReason = reason; }
    /// Makes every operation answer this status (Success: normal behaviour again), as a locked store does.
    void setForcedStatus(int32_t status) { m_forcedStatus = status; }
    int count() const;

    /// The keyring that new items go into, as the Secret Service has it: ready, not made yet (the first time on
    /// a system) or locked.
    enum class Keyring { Ready, Missing, Locked };
    /// Makes the store behave as a Secret Service whose keyring is not ready: storing an item asks the person
    /// to make the keyring (or to unlock it) and gives up before they have answered, as the Secret Service's
    /// calls do; the keyring is ready afterwards, and nothing was stored (the second try stores). A locked
    /// keyring answers no item until it is unlocked.
    void setKeyring(Keyring keyring) { m_keyring = keyring; }
    Keyring keyring() const { return m_keyring; }
    /// How many times the person was asked to make or unlock the keyring.
    int promptsShown() const { return m_promptsShown; }
    /// The person dismisses the prompt that would make or unlock the keyring.
    void setPromptDismissed(bool dismissed) { m_promptDismissed = dismissed; }

private:
    int32_t refusal() const;
    /// The person's answer to the keyring's prompt, when `asks`: the keyring is ready unless they dismissed it.
    int32_t answerKeyringPrompt(bool asks);
    static QString keyOf(const QString& account, const QString& service);

    mutable QMutex m_mutex;
    QHash<QString, PLSecretItem> m_items;
    QString m_unavailableReason;
    int32_t m_forcedStatus = Success;
    Keyring m_keyring = Keyring::Ready;
    int m_promptsShown = 0;
    bool m_promptDismissed = false;
};

/// The freedesktop Secret Service through libsecret. Whether a service answers is found out once, on a
/// worker thread, and every call waits for the store a bounded time, so that a missing or hanging
/// service never blocks the caller for D-Bus's long timeouts; a call that asks the person (to make or
/// unlock the keyring) waits as long as a person may take.
class PLLibsecretStore : public PLSecretStore
{
public:
    PLLibsecretStore();
    ~PLLibsecretStore() override;

    QString unavailableReason() override;
    int32_t find(const PLSecretQuery& query, PLSecretItem* item) override;
    int32_t add(const PLSecretItem& item) override;
    int32_t update(const PLSecretQuery& query, const QByteArray& data, const QString& label) override;
    int32_t remove(const PLSecretQuery& query) override;
    int32_t prepareKeyring() override;
    int32_t unlockKeyring() override;
    QString lastFailureText() const override { return m_lastFailure; }

    /// The schema name of the items; its attributes are account, service and group.
    static const char* schemaName();

private:
    struct State;
    std::shared_ptr<State> m_state;
    QString m_lastFailure;
};
