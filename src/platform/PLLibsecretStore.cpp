// The Secret Service back end of the secret store. libsecret's calls are synchronous over D-Bus with
// timeouts of many seconds, and an unlock may wait for a prompt nobody answers; each call therefore runs
// on a worker thread with a cancellable, and the caller waits a bounded time. Making or unlocking the
// keyring asks the person through the service's prompt: that step is a call of its own, which waits as
// long as a person may take to choose a new keyring's password (a call given up cancels its prompt).

#include "platform/PLLocalizedString.h"
#include "platform/PLSecretStore.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// libsecret's headers use the word "signals" for struct members; the program builds with Qt's keywords off.
// Making the keyring by its path (which says whether its prompt was dismissed) is in the part of the API that
// libsecret keeps apart.
#define SECRET_API_SUBJECT_TO_CHANGE
#include <libsecret/secret.h>

namespace {

using namespace std::chrono_literals;

/// How long a caller waits for the first answer whether a Secret Service is there.
constexpr auto LibsecretProbeWait = 3s;
/// How long a caller waits for one call to the service before giving it up.
constexpr auto LibsecretCallWait = 10s;
/// How long a caller waits for the person at the prompt that makes or unlocks the keyring.
constexpr auto LibsecretPromptWait = 300s;
/// D-Bus timeout of the probe's own questions to the bus, in milliseconds.
constexpr int LibsecretBusCallTimeoutMs = 2000;

const char* const SecretsBusName = "org.freedesktop.secrets";

const SecretSchema* plenkoSecretSchema()
{
    static const SecretSchema schema = { PLLibsecretStore::schemaName(), SECRET_SCHEMA_NONE,
        {
            { "account", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { "service", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { "group", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING },
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr };
    return &schema;
}

/// The attributes of a query; the strings live as long as the query's byte arrays do.
struct LibsecretAttributes
{
    explicit LibsecretAttributes(const PLSecretQuery& query)
        : account(query.account.toUtf8())
        , service(query.service.toUtf8())
        , group(query.accessGroup.toUtf8())
        , table(g_hash_table_new(g_str_hash, g_str_equal))
    {
        g_hash_table_insert(table, const_cast<char*>("account"), account.data());
        g_hash_table_insert(table, const_cast<char*>("service"), service.data());
        if (!group.isEmpty())
            g_hash_table_insert(table, const_cast<char*>("group"), group.data());
    }
    ~LibsecretAttributes() { g_hash_table_unref(table); }
    LibsecretAttributes(const LibsecretAttributes&) = delete;
    LibsecretAttributes& operator=(const LibsecretAttributes&) = delete;

    QByteArray account;
    QByteArray service;
    QByteArray group;
    GHashTable* table;
};

/// The status of a failed call, and the service's own words for it; frees the error.
int32_t libsecretStatusOf(GError* error, QString* message = nullptr)
{
    if (message)
        *message = QString::fromUtf8(error->message);
    int32_t status = PLSecretStore::InternalError;
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
        status = PLSecretStore::InteractionNotAllowed;
    else if (error->domain == SECRET_ERROR) {
        if (error->code == SECRET_ERROR_IS_LOCKED)
            status = PLSecretStore::InteractionNotAllowed;
        else if (error->code == SECRET_ERROR_NO_SUCH_OBJECT)
            status = PLSecretStore::ItemNotFound;
        else if (error->code == SECRET_ERROR_ALREADY_EXISTS)
            status = PLSecretStore::DuplicateItem;
    } else if (g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN)
        || g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER)
        || g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CLOSED)) {
        status = PLSecretStore::NotAvailable;
    }
    g_error_free(error);
    return status;
}

/// What one call hands back from its worker thread.
struct LibsecretResult
{
    int32_t status = PLSecretStore::InternalError;
    PLSecretItem item;
    /// The service's words for a failure.
    QString message;
};

/// One item of the schema that the query names, unlocked; null with the status when there is none.
SecretItem* libsecretFindItem(SecretService* service, const PLSecretQuery& query, GCancellable* cancellable,
    int32_t* status, QString* message = nullptr)
{
    LibsecretAttributes attributes(query);
    GError* error = nullptr;
    GList* items = secret_service_search_sync(
        service, plenkoSecretSchema(), attributes.table, SECRET_SEARCH_ALL, cancellable, &error);
    if (error) {
        *status = libsecretStatusOf(error, message);
        return nullptr;
    }
    if (!items) {
        *status = PLSecretStore::ItemNotFound;
        return nullptr;
    }
    auto* item = SECRET_ITEM(g_object_ref(items->data));
    g_list_free_full(items, g_object_unref);
    if (secret_item_get_locked(item)) {
        GList one = { item, nullptr, nullptr };
        const gint unlocked = secret_service_unlock_sync(service, &one, cancellable, nullptr, &error);
        if (error || unlocked == 0) {
            // A refused unlock, or one the person dismissed: the item is there but may not be used now.
            *status = error ? libsecretStatusOf(error, message) : PLSecretStore::UserCanceled;
            if (*status == PLSecretStore::InternalError)
                *status = PLSecretStore::InteractionNotAllowed;
            g_object_unref(item);
            return nullptr;
        }
    }
    *status = PLSecretStore::Success;
    return item;
}

SecretValue* libsecretValueOf(const QByteArray& data)
{
    return secret_value_new(data.constData(), data.size(), "application/octet-stream");
}

} // namespace

struct PLLibsecretStore::State
{
    std::mutex mutex;
    std::condition_variable answered;
    bool probed = false;
    bool waited = false;
    QString reason;
    SecretService* service = nullptr;

    ~State()
    {
        if (service)
            g_object_unref(service);
    }

    void probe()
    {
        QString why;
        SecretService* found = nullptr;
        GError* error = nullptr;
        GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        if (!bus) {
            why = QStringLiteral("there is no session bus (%1).").arg(QString::fromUtf8(error->message));
            g_error_free(error);
        } else {
            if (!nameIsOwnedOrActivatable(bus)) {
                why = QStringLiteral("no Secret Service runs or can be started on the session bus.");
            } else {
                found = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
                if (!found) {
                    why = QStringLiteral("the Secret Service did not answer (%1).")
                              .arg(QString::fromUtf8(error->message));
                    g_error_free(error);
                }
            }
            g_object_unref(bus);
        }
        std::lock_guard lock(mutex);
        reason = why;
        service = found;
        probed = true;
        answered.notify_all();
    }

    static bool nameIsOwnedOrActivatable(GDBusConnection* bus)
    {
        GError* error = nullptr;
        GVariant* owned = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
            "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", SecretsBusName), G_VARIANT_TYPE("(b)"),
            G_DBUS_CALL_FLAGS_NONE, LibsecretBusCallTimeoutMs, nullptr, &error);
        if (!owned) {
            g_error_free(error);
            return false;
        }
        gboolean hasOwner = FALSE;
        g_variant_get(owned, "(b)", &hasOwner);
        g_variant_unref(owned);
        if (hasOwner)
            return true;
        GVariant* names = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
            "org.freedesktop.DBus", "ListActivatableNames", nullptr, G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE,
            LibsecretBusCallTimeoutMs, nullptr, &error);
        if (!names) {
            g_error_free(error);
            return false;
        }
        bool activatable = false;
        GVariantIter* iter = nullptr;
        const gchar* name = nullptr;
        g_variant_get(names, "(as)", &iter);
        while (g_variant_iter_loop(iter, "&s", &name)) {
            if (g_strcmp0(name, SecretsBusName) == 0)
                activatable = true;
        }
        g_variant_iter_free(iter);
        g_variant_unref(names);
        return activatable;
    }
};

PLLibsecretStore::PLLibsecretStore()
    : m_state(std::make_shared<State>())
{
    std::thread([state = m_state] { state->probe(); }).detach();
}

PLLibsecretStore::~PLLibsecretStore() = default;

const char* PLLibsecretStore::schemaName()
{
    return "com.plenko.Plenko.DocumentPassword";
}

QString PLLibsecretStore::unavailableReason()
{
    std::unique_lock lock(m_state->mutex);
    // Only the first caller waits for the probe: a service that hangs costs the program one short wait,
    // not one per call. Once the probe has answered, its answer stands.
    const auto wait = m_state->waited ? std::chrono::seconds(0) : LibsecretProbeWait;
    m_state->waited = true;
    if (!m_state->answered.wait_for(lock, wait, [this] { return m_state->probed; }))
        return QStringLiteral("the Secret Service did not answer in time.");
    return m_state->reason;
}

namespace {

/// Runs a call on a worker thread and waits for it a bounded time; a call that does not end in time is
/// cancelled and answers InteractionNotAllowed (its thread ends on its own once libsecret returns).
LibsecretResult libsecretRunBounded(SecretService* service,
    std::function<LibsecretResult(SecretService*, GCancellable*)> call, std::chrono::seconds wait = LibsecretCallWait)
{
    struct Job
    {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        LibsecretResult result;
        GCancellable* cancellable = g_cancellable_new();
        SecretService* service = nullptr;
        ~Job()
        {
            g_object_unref(cancellable);
            if (service)
                g_object_unref(service);
        }
    };
    auto job = std::make_shared<Job>();
    job->service = SECRET_SERVICE(g_object_ref(service));
    std::thread([job, call = std::move(call)] {
        LibsecretResult result = call(job->service, job->cancellable);
        std::lock_guard lock(job->mutex);
        job->result = std::move(result);
        job->done = true;
        job->finished.notify_all();
    }).detach();
    std::unique_lock lock(job->mutex);
    if (!job->finished.wait_for(lock, wait, [&] { return job->done; })) {
        g_cancellable_cancel(job->cancellable);
        return { PLSecretStore::InteractionNotAllowed, {},
            QStringLiteral("The Secret Service did not answer in time.") };
    }
    return job->result;
}

/// The keyring that new items go into (a new reference), or null with the status: ItemNotFound where there is
/// none yet, or the failure's.
SecretCollection* libsecretDefaultKeyring(SecretService* service, GCancellable* cancellable, LibsecretResult* result)
{
    GError* error = nullptr;
    SecretCollection* keyring = secret_collection_for_alias_sync(
        service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, cancellable, &error);
    if (error)
        result->status = libsecretStatusOf(error, &result->message);
    else if (!keyring)
        result->status = PLSecretStore::ItemNotFound;
    return keyring;
}

/// Whether the keyring that new items go into is there and unlocked: Success, ItemNotFound (there is none
/// yet) or InteractionNotAllowed (locked).
LibsecretResult libsecretKeyringState(SecretService* service, GCancellable* cancellable)
{
    LibsecretResult state;
    if (SecretCollection* keyring = libsecretDefaultKeyring(service, cancellable, &state)) {
        state.status
            = secret_collection_get_locked(keyring) ? PLSecretStore::InteractionNotAllowed : PLSecretStore::Success;
        g_object_unref(keyring);
    }
    return state;
}

/// Makes the keyring that new items go into, under the label; the service's prompt asks the person for its
/// password. A dismissed prompt answers no keyring and no error: UserCanceled.
LibsecretResult libsecretMakeKeyring(SecretService* service, const QByteArray& label, GCancellable* cancellable)
{
    LibsecretResult made;
    GHashTable* properties
        = g_hash_table_new_full(g_str_hash, g_str_equal, nullptr, reinterpret_cast<GDestroyNotify>(g_variant_unref));
    g_hash_table_insert(properties, const_cast<char*>("org.freedesktop.Secret.Collection.Label"),
        g_variant_ref_sink(g_variant_new_string(label.constData())));
    GError* error = nullptr;
    gchar* path = secret_service_create_collection_dbus_path_sync(
        service, properties, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_CREATE_NONE, cancellable, &error);
    g_hash_table_unref(properties);
    if (error)
        made.status = libsecretStatusOf(error, &made.message);
    else if (!path || g_strcmp0(path, "/") == 0)
        made.status = PLSecretStore::UserCanceled;
    else
        made.status = PLSecretStore::Success;
    g_free(path);
    return made;
}

/// Unlocks the keyring that new items go into; the service's prompt asks the person for its password.
LibsecretResult libsecretUnlockKeyring(SecretService* service, GCancellable* cancellable)
{
    LibsecretResult unlocked;
    SecretCollection* keyring = libsecretDefaultKeyring(service, cancellable, &unlocked);
    if (!keyring)
        return unlocked;
    GList one = { keyring, nullptr, nullptr };
    GError* error = nullptr;
    const gint count = secret_service_unlock_sync(service, &one, cancellable, nullptr, &error);
    if (error)
        unlocked.status = libsecretStatusOf(error, &unlocked.message);
    else
        unlocked.status = count > 0 ? PLSecretStore::Success : PLSecretStore::UserCanceled;
    g_object_unref(keyring);
    return unlocked;
}

} // namespace

int32_t PLLibsecretStore::find(const PLSecretQuery& query, PLSecretItem* item)
{
    m_lastFailure.clear();
    if (!unavailableReason().isEmpty())
        return NotAvailable;
    const LibsecretResult result
        = libsecretRunBounded(m_state->service, [query](SecretService* service, GCancellable* cancellable) {
              LibsecretResult found;
              SecretItem* stored = libsecretFindItem(service, query, cancellable, &found.status, &found.message);
              if (!stored)
                  return found;
              GError* error = nullptr;
              if (!secret_item_load_secret_sync(stored, cancellable, &error)) {
                  found.status = libsecretStatusOf(error, &found.message);
                  g_object_unref(stored);
                  return found;
              }
              SecretValue* value = secret_item_get_secret(stored);
              if (!value) {
                  found.status = InteractionNotAllowed;
                  g_object_unref(stored);
                  return found;
              }
              gsize length = 0;
              const gchar* bytes = secret_value_get(value, &length);
              found.item.data = QByteArray(bytes, qsizetype(length));
              secret_value_unref(value);
              gchar* label = secret_item_get_label(stored);
              found.item.label = QString::fromUtf8(label);
              g_free(label);
              found.item.account = query.account;
              found.item.service = query.service;
              found.item.accessGroup = query.accessGroup;
              g_object_unref(stored);
              return found;
          });
    if (result.status == Success && item)
        *item = result.item;
    m_lastFailure = result.message;
    return result.status;
}

int32_t PLLibsecretStore::add(const PLSecretItem& item)
{
    m_lastFailure.clear();
    if (!unavailableReason().isEmpty())
        return NotAvailable;
    const PLSecretQuery query { item.account, item.service, item.accessGroup };
    const LibsecretResult result = libsecretRunBounded(
        m_state->service, [query, item](SecretService* service, GCancellable* cancellable) {
            LibsecretResult added;
            if (SecretItem* existing = libsecretFindItem(service, query, cancellable, &added.status, &added.message)) {
                g_object_unref(existing);
                added.status = DuplicateItem;
                return added;
            }
            if (added.status != ItemNotFound)
                return added;
            added.message.clear();
            LibsecretAttributes attributes(query);
            SecretValue* value = libsecretValueOf(item.data);
            GError* error = nullptr;
            const gboolean stored = secret_service_store_sync(service, plenkoSecretSchema(), attributes.table,
                SECRET_COLLECTION_DEFAULT, item.label.toUtf8().constData(), value, cancellable, &error);
            secret_value_unref(value);
            added.status = stored ? Success : (error ? libsecretStatusOf(error, &added.message) : InternalError);
            return added;
        });
    m_lastFailure = result.message;
    return result.status;
}

int32_t PLLibsecretStore::update(const PLSecretQuery& query, const QByteArray& data, const QString& label)
{
    m_lastFailure.clear();
    if (!unavailableReason().isEmpty())
        return NotAvailable;
    const LibsecretResult result = libsecretRunBounded(
        m_state->service, [query, data, label](SecretService* service, GCancellable* cancellable) {
            LibsecretResult updated;
            SecretItem* stored = libsecretFindItem(service, query, cancellable, &updated.status, &updated.message);
            if (!stored)
                return updated;
            SecretValue* value = libsecretValueOf(data);
            GError* error = nullptr;
            if (secret_item_set_secret_sync(stored, value, cancellable, &error)
                && secret_item_set_label_sync(stored, label.toUtf8().constData(), cancellable, &error))
                updated.status = Success;
            else
                updated.status = error ? libsecretStatusOf(error, &updated.message) : InternalError;
            secret_value_unref(value);
            g_object_unref(stored);
            return updated;
        });
    m_lastFailure = result.message;
    return result.status;
}

int32_t PLLibsecretStore::remove(const PLSecretQuery& query)
{
    m_lastFailure.clear();
    if (!unavailableReason().isEmpty())
        return NotAvailable;
    const LibsecretResult result
        = libsecretRunBounded(m_state->service, [query](SecretService* service, GCancellable* cancellable) {
              LibsecretResult removed;
              LibsecretAttributes attributes(query);
              GError* error = nullptr;
              const gboolean cleared
                  = secret_service_clear_sync(service, plenkoSecretSchema(), attributes.table, cancellable, &error);
              if (error)
                  removed.status = libsecretStatusOf(error, &removed.message);
              else
                  removed.status = cleared ? Success : ItemNotFound;
              return removed;
          });
    m_lastFailure = result.message;
    return result.status;
}

int32_t PLLibsecretStore::prepareKeyring()
{
    m_lastFailure.clear();
    if (!unavailableReason().isEmpty())
        return NotAvailable;
    const LibsecretResult state = libsecretRunBounded(m_state->service, libsecretKeyringState);
    if (state.status != ItemNotFound && state.status != InteractionNotAllowed) {
        m_lastFailure = state.message;
        return state.status;
    }
    // The first time on a system the keyring is made, then the item is stored in it: made while storing, the
    // prompt would run under the store's short wait, which gives the prompt up before the person has chosen a
    // password.
    const QByteArray label
        = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLDefaultKeyringName")).toUtf8();
    const bool make = state.status == ItemNotFound;
    const LibsecretResult prepared = libsecretRunBounded(
        m_state->service,
        [make, label](SecretService* service, GCancellable* cancellable) {
            return make ? libsecretMakeKeyring(service, label, cancellable)
                        : libsecretUnlockKeyring(service, cancellable);
        },
        LibsecretPromptWait);
    m_lastFailure = prepared.message;
    return prepared.status;
}

int32_t PLLibsecretStore::unlockKeyring()
{
    m_lastFailure.clear();
    if (!unavailableReason().isEmpty())
        return NotAvailable;
    const LibsecretResult state = libsecretRunBounded(m_state->service, libsecretKeyringState);
    // No keyring yet holds no item: nothing to unlock.
    if (state.status == Success || state.status == ItemNotFound)
        return Success;
    if (state.status != InteractionNotAllowed) {
        m_lastFailure = state.message;
        return state.status;
    }
    // Under the prompt's long wait: the short wait of a lookup gives the prompt up before the person has typed.
    const LibsecretResult unlocked = libsecretRunBounded(m_state->service, libsecretUnlockKeyring, LibsecretPromptWait);
    m_lastFailure = unlocked.message;
    return unlocked.status;
}
