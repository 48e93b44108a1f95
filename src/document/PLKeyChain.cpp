/*
 * Keeps archived values in the secret store under a key and a service, and turns the store's
 * status codes into errors with readable text. Reads unlock the keyring, fetch the raw bytes and
 * unarchive them against a fixed list of classes. Saves prepare the keyring, look for an existing
 * item and then update or add. Store failures go through one mapping that also picks up the
 * store's last failure text, so it has to run before the store is used again. The calls for
 * document passwords sit on top, keyed by a project's GUID.
 */
#include "document/PLKeyChain.h"

#include "model/project/PLProject.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLAssert.h"
#include "platform/PLError.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLSecretStore.h"

namespace {

/// The classes a remembered value may be made of.
const QStringList& keyChainAllowedClasses()
{
    // itemForKey hands this list to the unarchiver. Saving does not consult it, so a value of a
    // further class needs its entry here before it can be expected to read back.
    static const QStringList classes
        = { QStringLiteral("NSDictionary"), QStringLiteral("NSMutableDictionary"), QStringLiteral("NSArray"),
              QStringLiteral("NSMutableArray"), QStringLiteral("NSData"), QStringLiteral("NSMutableData"),
              QStringLiteral("NSDate"), QStringLiteral("NSString"), QStringLiteral("NSNumber") };
    return classes;
}

PLError keyChainError(int32_t status, const QString& description, const QVariantMap& extra = {})
{
    QVariantMap info = extra;
    info.insert(PLLocalizedDescriptionKey, description);
    return PLError(PLKeyChain::errorDomain(), status, info);
}

QString keyChainLabel(const QString& displayName)
{
    return QStringLiteral("Plenko - %1").arg(displayName);
}

} // namespace

QString PLKeyChain::errorDomain()
{
    return PLApplicationIdentifier + QStringLiteral(".keychain");
}

QString PLKeyChain::unavailableReason()
{
    // An empty reason stays empty instead of being wrapped in the sentence, because empty text
    // means that passwords can be remembered.
    const QString reason = PLSecretStore::shared().unavailableReason();
    if (reason.isEmpty())
        return {};
    return QStringLiteral("Passwords cannot be remembered on this system: %1").arg(reason);
}

// Builds the text for the status, then adds the store's last failure text as the failure reason.
// That text is read from the shared store and not derived from the status, so call this right
// after the failing call.
PLError PLKeyChain::errorForResultCode(int32_t status, const QString& key, const QString& forService)
{
    PLError error = errorTextForResultCode(status, key, forService);
    // What the store itself said goes with it.
    const QString words = PLSecretStore::shared().lastFailureText();
    // NotAvailable is left out because its description already carries the store's reason.
    if (!words.isEmpty() && status != PLSecretStore::NotAvailable) {
        QVariantMap info = error.userInfo();
        info.insert(PLLocalizedFailureReasonErrorKey, words);
        error = PLError(error.domain(), error.code(), info);
    }
    return error;
}

// Chooses the text by status and keeps that status as the error's code, which rememberPassword
// later switches on. Statuses without a case of their own share the default text, which names
// neither key nor service.
PLError PLKeyChain::errorTextForResultCode(int32_t status, const QString& key, const QString& forService)
{
    switch (status) {
    case PLSecretStore::UserCanceled:
        return keyChainError(status,
            QStringLiteral("The keyring's prompt for key '%1' for service '%2' was canceled.").arg(key, forService));
    case PLSecretStore::InteractionNotAllowed:
        return keyChainError(status,
            QStringLiteral("Interaction with key '%1' for service '%2' was not allowed. It is possible that the item "
                           "is only accessible when the device is unlocked and this query is happening when the "
                           "app is in the background. Double-check your item permissions.")
                .arg(key, forService));
    case PLSecretStore::DuplicateItem:
        return keyChainError(status,
            QStringLiteral("Item with key '%1' for service '%2' already exists in the keychain.").arg(key, forService));
    case PLSecretStore::ItemNotFound:
        return keyChainError(status,
            QStringLiteral("Item with key '%1' for service '%2' could not be found in the keychain.")
                .arg(key, forService));
    case PLSecretStore::NotAvailable:
        return keyChainError(status, unavailableReason());
    default:
        return keyChainError(status,
            QStringLiteral("This is an undefined error. Check the freedesktop Secret Service specification or the "
                           "libsecret documentation for more information on this Secret Service error."));
    }
}

// Tests the key before the service, so when both are empty the error speaks of the key. The
// operation name opens the message to show which call was wrong.
bool PLKeyChain::checkArguments(const char* operation, const QString& key, const QString& forService, PLError* error)
{
    // An empty key or service is the caller's mistake: it is logged and refused, nothing is touched.
    PL_ASSERT(!key.isEmpty(), {
        setError(error,
            keyChainError(
                InvalidArgumentCode, QStringLiteral("%1 key argument cannot be empty").arg(QLatin1String(operation))));
        return false;
    });
    PL_ASSERT(!forService.isEmpty(), {
        setError(error,
            keyChainError(InvalidArgumentCode,
                QStringLiteral("%1 service argument cannot be empty").arg(QLatin1String(operation))));
        return false;
    });
    return true;
}

// The lookup behind itemForKey and rawDataForKey. It returns the store's status, or
// InvalidArgumentCode before the store is touched, and leaves data unwritten on failure.
int32_t PLKeyChain::itemAttributesAndDataForKey(
    const QString& key, const QString& forService, const QString& inAccessGroup, QByteArray* data, PLError* error)
{
    if (!checkArguments("itemAttributesAndDataForKey", key, forService, error))
        return InvalidArgumentCode;
    PLSecretStore& store = PLSecretStore::shared();
    // A locked keyring is unlocked first (its prompt asks the person), as remembering does: a lookup in it
    // answers nothing.
    if (const int32_t unlocked = store.unlockKeyring(); unlocked != PLSecretStore::Success) {
        setError(error, errorForResultCode(unlocked, key, forService));
        return unlocked;
    }
    PLSecretItem item;
    const int32_t status = store.find({ key, forService, inAccessGroup }, &item);
    if (status != PLSecretStore::Success) {
        setError(error, errorForResultCode(status, key, forService));
        return status;
    }
    // Callers of rawDataForKey read a null array as failure, so an item found with null data is
    // handed back as an empty but non-null array. That keeps a stored empty value distinct from a
    // missing one.
    if (data)
        *data = item.data.isNull() ? QByteArray("") : item.data;
    return status;
}

QVariant PLKeyChain::itemForKey(const QString& key, const QString& forService, PLError* error)
{
    return itemForKey(key, forService, {}, error);
}

QVariant PLKeyChain::itemForKey(
    const QString& key, const QString& forService, const QString& inAccessGroup, PLError* error)
{
    const QByteArray data = rawDataForKey(key, forService, inAccessGroup, error);
    if (data.isNull())
        return {};
    PLError readError;
    const QVariant object = PLArchiveReader::unarchivedObject(data, &readError, &keyChainAllowedClasses());
    // Two cases end here: the reader reported an error, or it reported none yet gave no valid
    // object. Both become UnreadableArchiveCode, with the reader's description or a fixed sentence
    // as the reason.
    if (!readError.isNull() || !object.isValid()) {
        QVariantMap info;
        info.insert(PLLocalizedFailureReasonErrorKey,
            readError.isNull() ? QStringLiteral("The stored value is empty.") : readError.localizedDescription());
        setError(error,
            keyChainError(UnreadableArchiveCode,
                QStringLiteral("The item with key '%1' for service '%2' could not be read.").arg(key, forService),
                info));
        return {};
    }
    return object;
}

QByteArray PLKeyChain::rawDataForKey(const QString& key, const QString& forService, PLError* error)
{
    return rawDataForKey(key, forService, {}, error);
}

QByteArray PLKeyChain::rawDataForKey(
    const QString& key, const QString& forService, const QString& inAccessGroup, PLError* error)
{
    QByteArray data;
    if (itemAttributesAndDataForKey(key, forService, inAccessGroup, &data, error) != PLSecretStore::Success)
        return {};
    return data;
}

bool PLKeyChain::saveItem(const QVariant& item, const QString& forKey, const QString& forService,
    const QString& displayName, const QString& inAccessGroup, int32_t withAccessibility, PLError* error)
{
    // The Secret Service keeps no accessibility: its collections are unlocked with the session.
    (void)withAccessibility;
    if (!checkArguments("saveItem", forKey, forService, error))
        return false;
    if (!item.isValid())
        return deleteItemForKey(forKey, forService, error);

    PLSecretStore& store = PLSecretStore::shared();
    // The keyring is made (the first time) or unlocked first: the item is stored once it exists.
    if (const int32_t ready = store.prepareKeyring(); ready != PLSecretStore::Success) {
        setError(error, errorForResultCode(ready, forKey, forService));
        return false;
    }
    const PLSecretQuery query { forKey, forService, inAccessGroup };
    // Only the status is wanted, so no item is passed. It decides between update and add, so that
    // an item already there is replaced and not added a second time.
    const int32_t found = store.find(query, nullptr);
    // Starting from the lookup's status lets a result other than found or missing skip both
    // branches and be reported below, with nothing written.
    int32_t status = found;
    if (found == PLSecretStore::Success) {
        const QString label = displayName.isEmpty() ? QStringLiteral("Plenko") : keyChainLabel(displayName);
        status = store.update(query, PLArchiveWriter::archivedData(item), label);
    } else if (found == PLSecretStore::ItemNotFound) {
        // The fields are given by position, so their order has to match PLSecretItem's
        // declaration. Without a display name a new item gets an empty label, whereas an update
        // writes the plain application name.
        PLSecretItem added { forKey, forService, inAccessGroup,
            displayName.isEmpty() ? QString() : keyChainLabel(displayName), PLArchiveWriter::archivedData(item) };
        status = store.add(added);
    }
    if (status != PLSecretStore::Success) {
        setError(error, errorForResultCode(status, forKey, forService));
        return false;
    }
    return true;
}

bool PLKeyChain::saveItem(
    const QVariant& item, const QString& forKey, const QString& forService, const QString& displayName, PLError* error)
{
    return saveItem(item, forKey, forService, displayName, {}, AfterFirstUnlock, error);
}

bool PLKeyChain::saveItem(const QVariant& item, const QString& forKey, const QString& forService, PLError* error)
{
    return saveItem(item, forKey, forService, {}, {}, AfterFirstUnlock, error);
}

bool PLKeyChain::deleteItemForKey(const QString& key, const QString& forService, PLError* error)
{
    return deleteItemForKey(key, forService, {}, error);
}

bool PLKeyChain::deleteItemForKey(
    const QString& key, const QString& forService, const QString& inAccessGroup, PLError* error)
{
    if (!checkArguments("deleteItemForKey", key, forService, error))
        return false;
    const int32_t status = PLSecretStore::shared().remove({ key, forService, inAccessGroup });
    if (status == PLSecretStore::Success)
        return true;
    PLError mapped = errorForResultCode(status, key, forService);
    // A missing item gets a message about deletion, with the general not-found error kept as the
    // underlying one. The code stays the same, so callers can still test for ItemNotFound.
    if (status == PLSecretStore::ItemNotFound) {
        QVariantMap info;
        info.insert(PLUnderlyingErrorKey, QVariant::fromValue(mapped));
        mapped = keyChainError(status,
            QStringLiteral("Could not delete item with key '%1' for service '%2' from the keychain because it does "
                           "not exist.")
                .arg(key, forService),
            info);
    }
    setError(error, mapped);
    return false;
}

void PLKeyChain::projectTitleDidChange(const PLProject& project)
{
    if (project.guid().isEmpty())
        return;
    PLError ignored;
    // Without a readable item there is nothing to relabel, and saving regardless would store a
    // password that was not remembered before. The lookup unlocks the keyring first, so a title
    // change can bring up its prompt.
    if (!itemForKey(project.guid(), service(), &ignored).isValid())
        return;
    // Saving under the same GUID finds the existing item and takes saveItem's update branch, which
    // writes the new title into the label.
    if (!project.password().isEmpty())
        saveItem(project.password(), project.guid(), service(), project.title(), &ignored);
    else
        deleteItemForKey(project.guid(), service(), &ignored);
}

QString PLKeyChain::passwordNotRememberedText()
{
    return PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLPasswordNotRemembered"));
}

QString PLKeyChain::rememberPassword(const QString& digest, const QString& guid, const QString& title, bool remember)
{
    if (guid.isEmpty())
        return {};
    PLError error;
    if (!remember) {
        deleteItemForKey(guid, service(), &error);
        return {};
    }
    // On failure error.code() is the store status that saveItem passed on unchanged, which is why
    // the cases below can be store statuses.
    if (saveItem(digest, guid, service(), title, &error))
        return {};
    // The store's own texts are written for programmers; the user is told what happened to the keyring, and
    // what the keyring said where it said something.
    switch (error.code()) {
    case PLSecretStore::UserCanceled:
        return PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLPasswordNotRememberedCanceled"));
    case PLSecretStore::InteractionNotAllowed:
        return PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLPasswordNotRememberedLocked"));
    case PLSecretStore::NotAvailable:
        return unavailableReason();
    default:
        // The store's own words fill the text when there are any; otherwise the description chosen
        // by errorTextForResultCode does.
        return PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLPasswordNotRememberedFailed"))
            .arg(error.localizedFailureReason().isEmpty() ? error.localizedDescription()
                                                          : error.localizedFailureReason());
    }
}
