#pragma once

#include "platform/PLContactsStore.h"

#include <QDateTime>
#include <QHash>

/// The contacts of a folder of vCard files in the vdir layout that khard and vdirsyncer keep: ".vcf" files
/// holding one or more cards each, directly in the folder or in one sub-folder per address book. Files are
/// read again when they change; a card the reader cannot make sense of is skipped.
class PLFolderContactsStore : public PLContactsStore
{
public:
    /// The user default that names the folder.
    static QString folderDefaultsKey();
    /// The folder of the user default, else "contacts" under the user's data location.
    static QString defaultFolderPath();

    explicit PLFolderContactsStore(const QString& folderPath = defaultFolderPath());

    const QString& folderPath() const { return m_folderPath; }

    /// Granted when the folder exists and can be listed.
    bool hasAccess() const override;
    /// The people of all files, files in the order of their paths, cards in file order.
    QList<PLContactsPerson> people() const override;

    /// The cards of one file's text; `source` names them when a card has no UID.
    static QList<PLContactsPerson> peopleOfVCardText(const QByteArray& text, const QString& source);

private:
    struct ReadFile
    {
        QDateTime modified;
        qint64 size = -1;
        QList<PLContactsPerson> people;
    };

    QString m_folderPath;
    mutable QHash<QString, ReadFile> m_files;
};
