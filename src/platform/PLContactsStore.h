#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

/// One person (or company) of the user's contacts, as the contacts store hands it out.
struct PLContactsPerson
{
    /// Stable within one store (the card's UID, else its file and position).
    QString identifier;
    QString firstName;
    QString lastName;
    QString organization;
    /// The card asks to be shown as a company (vCard 4 "KIND:org", or "X-ABShowAs:COMPANY").
    bool isCompany = false;
    /// The person's whole card, "BEGIN:VCARD" to "END:VCARD", as UTF-8 text.
    QByteArray vCardData;
};

/// The user's contacts, read only. Linux has no system contacts service, so the store is an interface with
/// back ends: a folder of vCard files (PLFolderContactsStore) and one held in memory for tests.
class PLContactsStore
{
public:
    virtual ~PLContactsStore() = default;

    /// Whether the contacts can be read at all; without access every list is empty.
    virtual bool hasAccess() const = 0;
    /// All people, in the store's order.
    virtual QList<PLContactsPerson> people() const = 0;
    /// The people whose last name, first name or organization begins with the text, ignoring case. An
    /// empty text matches everybody.
    virtual QList<PLContactsPerson> peopleWithPrefix(const QString& text) const;

    /// Whether the person's last name, first name or organization begins with the text, ignoring case.
    static bool personMatchesPrefix(const PLContactsPerson& person, const QString& text);

    /// The store of the process: the installed one, else a folder store over the folder of the user default
    /// (made on first use).
    static PLContactsStore& shared();
    /// Installs a store for the process (tests, another back end); null goes back to the folder store.
    static void setShared(std::shared_ptr<PLContactsStore> store);
};
