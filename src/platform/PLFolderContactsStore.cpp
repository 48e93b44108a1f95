/*
 * Reads people from the vCard files in a folder and in the folders directly below it. The text of
 * a file is cut into cards, folded lines are joined, and the properties of each card fill one
 * person, who also keeps the card's own lines. What was read is kept per path with the file's size
 * and time of change, so a later call to people parses only files that differ in one of them.
 */
#include "platform/PLFolderContactsStore.h"

#include "platform/PLUserDefaults.h"
#include "platform/PLVCardText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {

/// Address books are small; a file far larger than any of them is not read (it would only cost memory).
constexpr qint64 MaximumFileSize = 32 * 1024 * 1024;

/// The lines of the text with their line ends removed.
QList<QByteArray> rawLines(const QByteArray& text)
{
    // Split at LF with a CR then dropped, so both CRLF and plain LF files work.
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

/// The property name of a content line: before the first ";" or ":", without a group prefix ("item1."),
/// upper-cased.
QString propertyName(const QString& line, qsizetype* valueStart)
{
    qsizetype end = 0;
    bool quoted = false;
    qsizetype colon = -1;
    // The value begins at the first colon outside double quotes, since a quoted parameter may hold
    // colons itself: in TEL;X="a:b":123 the value is 123. A line without such a colon has an empty
    // value, and valueStart is its length.
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == u'"')
            quoted = !quoted;
        else if (c == u':' && !quoted) {
            colon = i;
            break;
        }
    }
    *valueStart = colon < 0 ? line.size() : colon + 1;
    end = colon < 0 ? line.size() : colon;
    // Parameters are cut off before the group prefix is looked for, so a dot inside a parameter
    // can't be taken for the end of a group. For "item1.EMAIL;type=HOME:a" the name is cut to
    // "item1.EMAIL" and then to "EMAIL", with valueStart 22.
    const qsizetype semicolon = line.indexOf(u';');
    if (semicolon >= 0 && semicolon < end)
        end = semicolon;
    QString name = line.left(end);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name = name.mid(dot + 1);
    return name.trimmed().toUpper();
}

/// Reads the content lines of one card (unfolded) into the person.
void readCard(const QStringList& lines, PLContactsPerson& person)
{
    // Kept aside until all lines are read, because FN may come before N and counts only when N
    // gave neither a last nor a first name.
    QString formattedName;
    bool hasName = false;
    for (const QString& line : lines) {
        qsizetype valueStart = 0;
        const QString name = propertyName(line, &valueStart);
        const QString value = line.mid(valueStart);
        if (name == QLatin1String("N")) {
            // The last name comes first: "Doe;Jane" gives lastName Doe and firstName Jane. value()
            // answers an empty string for a component that is not there, so a short N is no error.
            const QStringList components = vCardValueFields(value);
            person.lastName = components.value(0).trimmed();
            person.firstName = components.value(1).trimmed();
            hasName = !person.lastName.isEmpty() || !person.firstName.isEmpty();
        } else if (name == QLatin1String("FN")) {
            // FN is one text, not a list, so the fields that were split at semicolons are joined
            // again.
            formattedName = vCardValueFields(value).join(u';').trimmed();
        } else if (name == QLatin1String("ORG")) {
            person.organization = vCardValueFields(value).value(0).trimmed();
        } else if (name == QLatin1String("KIND")) {
            // Combined with the earlier value: either KIND or X-ABSHOWAS is enough to mark a
            // company, and a later line can't take the mark back.
            person.isCompany
                = person.isCompany || value.trimmed().compare(QLatin1String("org"), Qt::CaseInsensitive) == 0;
        } else if (name == QLatin1String("X-ABSHOWAS")) {
            person.isCompany
                = person.isCompany || value.trimmed().compare(QLatin1String("COMPANY"), Qt::CaseInsensitive) == 0;
        } else if (name == QLatin1String("UID")) {
            person.identifier = value.trimmed();
        }
    }
    // A card with only its formatted name is still somebody: it is listed by that name.
    if (!hasName && !formattedName.isEmpty())
        person.lastName = formattedName;
}

} // namespace

QString PLFolderContactsStore::folderDefaultsKey()
{
    return QStringLiteral("PLContactsStoreFolder");
}

// A folder set in the user defaults wins and is not checked here; hasAccess tells later whether it
// can be read.
QString PLFolderContactsStore::defaultFolderPath()
{
    const QString chosen = PLUserDefaults::standardUserDefaults().stringForKey(folderDefaultsKey());
    if (!chosen.isEmpty())
        return chosen;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/contacts");
}

PLFolderContactsStore::PLFolderContactsStore(const QString& folderPath)
    : m_folderPath(folderPath)
{ }

// Looks at the disk on each call, so a folder that appears or goes away is noticed without a new
// store.
bool PLFolderContactsStore::hasAccess() const
{
    const QFileInfo folder(m_folderPath);
    return !m_folderPath.isEmpty() && folder.isDir() && folder.isReadable();
}

QList<PLContactsPerson> PLFolderContactsStore::people() const
{
    if (!hasAccess()) {
        // Forgets what was read, so that every file is parsed afresh once the folder can be read
        // again.
        m_files.clear();
        return {};
    }
    QStringList paths;
    // The folder itself and one level of address books below it.
    QStringList folders { m_folderPath };
    for (const QFileInfo& sub : QDir(m_folderPath).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        folders.append(sub.filePath());
    for (const QString& folder : std::as_const(folders)) {
        for (const QFileInfo& file : QDir(folder).entryInfoList(
                 { QStringLiteral("*.vcf"), QStringLiteral("*.VCF") }, QDir::Files | QDir::Readable, QDir::Name)) {
            paths.append(file.filePath());
        }
    }
    paths.removeDuplicates();
    // Sorted by full path, so the order of people does not depend on which folder was listed
    // first.
    std::sort(paths.begin(), paths.end());

    // Built anew from the paths found now; replacing m_files with it drops the entries of files
    // that are gone.
    QHash<QString, ReadFile> files;
    QList<PLContactsPerson> result;
    for (const QString& path : std::as_const(paths)) {
        const QFileInfo info(path);
        ReadFile read = m_files.value(path);
        if (read.size != info.size() || read.modified != info.lastModified()) {
            // Size and time are recorded before reading, also for a file over MaximumFileSize: it
            // gives no people and is not tried again until one of the two changes.
            read = ReadFile { info.lastModified(), info.size(), {} };
            QFile file(path);
            if (info.size() <= MaximumFileSize && file.open(QIODevice::ReadOnly))
                read.people = peopleOfVCardText(file.readAll(), path);
        }
        result.append(read.people);
        files.insert(path, read);
    }
    m_files = files;
    return result;
}

QList<PLContactsPerson> PLFolderContactsStore::peopleOfVCardText(const QByteArray& text, const QString& source)
{
    QList<PLContactsPerson> people;
    QByteArray text8 = text;
    // A UTF-8 byte order mark would otherwise stick to the first BEGIN:VCARD, and that card would
    // not be recognised.
    if (text8.startsWith("\xEF\xBB\xBF"))
        text8.remove(0, 3);
    // Two views of the same card: the raw lines as they stand in the file, for vCardData, and the
    // unfolded text lines, for readCard.
    QList<QByteArray> card;
    QStringList unfolded;
    bool inCard = false;
    int position = 0;
    for (const QByteArray& raw : rawLines(text8)) {
        const QString line = QString::fromUtf8(raw);
        if (!inCard) {
            if (line.trimmed().compare(QLatin1String("BEGIN:VCARD"), Qt::CaseInsensitive) == 0) {
                inCard = true;
                card = { raw };
                unfolded.clear();
            }
            // Text between cards is skipped. A card is added only at its END:VCARD, so one cut off
            // by the end of the text yields nobody.
            continue;
        }
        card.append(raw);
        if (line.trimmed().compare(QLatin1String("END:VCARD"), Qt::CaseInsensitive) == 0) {
            inCard = false;
            PLContactsPerson person;
            readCard(unfolded, person);
            // Without a UID the identifier is the source and the card's place among the finished
            // cards, counted from 0: the second card of a.vcf gets "a.vcf#1". It therefore shifts
            // when a card before it is added or removed.
            if (person.identifier.isEmpty())
                person.identifier = source + QLatin1Char('#') + QString::number(position);
            person.vCardData = card.join("\r\n") + "\r\n";
            people.append(person);
            ++position;
            continue;
        }
        // A line that starts with a space or tab continues the one before it, less that one
        // character: "NOTE:ab" followed by " cd" becomes "NOTE:abcd".
        if (!unfolded.isEmpty() && !line.isEmpty() && (line.at(0) == u' ' || line.at(0) == u'\t'))
            unfolded.last().append(QStringView(line).mid(1));
        else
            unfolded.append(line);
    }
    return people;
}
