#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>

class PLError;
class PLProject;

/// The identifier of the application in its reverse-DNS namespace: the service of remembered passwords.
inline const QString PLApplicationIdentifier = QStringLiteral("com.plenko.Plenko");

/// The store of remembered document passwords: one archived object per key (a project's GUID) and service,
/// kept in the per-user secret store (PLSecretStore). Failures come back as errors of errorDomain() whose
/// codes are the keychain statuses, and 21 for a stored value that cannot be unarchived.
class PLKeyChain
{
public:
    /// Accessibility of a saved item (kept for the callers; the Secret Service has no such attribute).
    enum Accessibility : int32_t { WhenUnlocked = 0, AfterFirstUnlock = 1 };

    /// Code of a stored value that is no readable archive.
    static constexpr qint64 UnreadableArchiveCode = 21;
    /// Code of an empty key or service, a programming error of the caller.
    static constexpr qint64 InvalidArgumentCode = -50;

    /// The application's identifier followed by "keychain".
    static QString errorDomain();
    /// The service under which documents remember their passwords.
    static QString service() { return PLApplicationIdentifier; }

    /// The unarchived object of the item, or an invalid QVariant with an error.
    static QVariant itemForKey(const QString& key, const QString& forService, PLError* error);
    static QVariant itemForKey(
        const QString& key, const QString& forService, const QString& inAccessGroup, PLError* error);

    /// The item's stored bytes without unarchiving, or a null array with an error.
    static QByteArray rawDataForKey(const QString& key, const QString& forService, PLError* error);
    static QByteArray rawDataForKey(
        const QString& key, const QString& forService, const QString& inAccessGroup, PLError* error);

    /// Stores the archived object under the key and service, replacing an item that is there; an invalid
    /// item deletes instead. The keyring is made or unlocked first where it must be (the person is asked). The label is
    /// "Plenko - <displayName>" (or "Plenko" for an update without one).
    static bool saveItem(const QVariant& item, const QString& forKey, const QString& forService,
        const QString& displayName, const QString& inAccessGroup, int32_t withAccessibility, PLError* error);
    static bool saveItem(const QVariant& item, const QString& forKey, const QString& forService,
        const QString& displayName, PLError* error);
    static bool saveItem(const QVariant& item, const QString& forKey, const QString& forService, PLError* error);

    /// True when an item was deleted; a missing item answers false with a "does not exist" error.
    static bool deleteItemForKey(const QString& key, const QString& forService, PLError* error);
    static bool deleteItemForKey(
        const QString& key, const QString& forService, const QString& inAccessGroup, PLError* error);

    /// The item of a remembered password carries the project's title: after the title changed it is saved
    /// again under the new title, or deleted when the project has no password any more. Nothing without an
    /// item; failures of the store are ignored (the title is changed all the same).
    static void projectTitleDidChange(const PLProject& project);

    /// Empty when passwords can be remembered on this system; otherwise the text that says why not.
    static QString unavailableReason();

    /// Remembers a document's password digest under its GUID (remember on), or forgets it (off). Empty when
    /// that was done, or there is no GUID; otherwise, in words for the user, why the password could not be
    /// remembered (a keyring whose prompt was cancelled stays locked). Forgetting never fails: a password
    /// that was not remembered is forgotten already.
    static QString rememberPassword(const QString& digest, const QString& guid, const QString& title, bool remember);
    /// The title of the alert that gives the reason of rememberPassword.
    static QString passwordNotRememberedText();

    /// The error of a store status, its text filled with the key and the service; the store's own words for
    /// its last failure are its failure reason.
    static PLError errorForResultCode(int32_t status, const QString& key, const QString& forService);

private:
    static PLError errorTextForResultCode(int32_t status, const QString& key, const QString& forService);
    static bool checkArguments(const char* operation, const QString& key, const QString& forService, PLError* error);
    static int32_t itemAttributesAndDataForKey(
        const QString& key, const QString& forService, const QString& inAccessGroup, QByteArray* data, PLError* error);
};
