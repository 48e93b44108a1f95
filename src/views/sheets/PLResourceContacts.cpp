/*
 * Turns vCard text into detached resources, marks those the project already has, and passes the
 * chosen ones to a callback that does the copying. The path runs from offerCards through
 * cardsFromTexts and, where duplicates are to be left out, withoutDuplicates. Duplicates are kept
 * as positions in the resource list, so that list must not be reordered or shortened while the
 * positions are in use. Separately, cardFileText reads a file into text that can be fed to
 * offerCards.
 */
#include "views/sheets/PLResourceContacts.h"

#include "model/project/PLProject.h"
#include "model/project/PLSchedulingMessagesPresenter.h"
#include "model/resources/PLResource.h"
#include "platform/PLLocalizedString.h"

#include <QFile>
#include <QSet>

namespace PLResourceContacts {

Cards cardsFromTexts(PLProject& project, const QStringList& texts)
{
    Cards cards;
    QStringList names;
    for (const QString& text : texts) {
        // Splitting removes the end marker, so it is put back on each piece before parsing. Text
        // with two cards gives three pieces, the last being whatever follows the second marker.
        const QStringList pieces = text.split(QStringLiteral("END:VCARD"), Qt::KeepEmptyParts, Qt::CaseInsensitive);
        for (const QString& piece : pieces) {
            // The tail after the last card holds no "BEGIN:VCARD" and makes nothing.
            auto resource = PLResource::resourceWithProjectVCardData(&project, piece + QStringLiteral("END:VCARD"));
            if (!resource)
                continue;
            const std::shared_ptr<PLResource> existing = project.resourceWithName(resource->name());
            // The same name with a different type does not count as a duplicate.
            if (existing && existing->type() == resource->type()) {
                // The size before the append is the index this card is about to get.
                cards.duplicates.append(cards.resources.size());
                names.append(resource->name());
            }
            cards.resources.append(std::move(resource));
        }
    }
    cards.duplicateNames = names.join(QStringLiteral(", "));
    return cards;
}

QList<std::shared_ptr<PLResource>> withoutDuplicates(const Cards& cards)
{
    const QSet<qsizetype> duplicates(cards.duplicates.begin(), cards.duplicates.end());
    QList<std::shared_ptr<PLResource>> kept;
    for (qsizetype i = 0; i < cards.resources.size(); ++i) {
        if (!duplicates.contains(i))
            kept.append(cards.resources.at(i));
    }
    return kept;
}

QString cardFileText(const QString& path, int64_t maximumSize)
{
    QFile file(path);
    // The reported size rejects large files before opening. Reading one byte beyond the limit then
    // catches a file that delivers more than it reported.
    if (file.size() > maximumSize || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.read(maximumSize + 1);
    if (data.size() > maximumSize)
        return {};
    QString text = QString::fromUtf8(data);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (!text.trimmed().startsWith(QStringLiteral("BEGIN:VCARD"), Qt::CaseInsensitive))
        return {};
    return text;
}

bool offerCards(
    PLProject& project, const QStringList& texts, std::function<void(const QList<std::shared_ptr<PLResource>>&)> copyIn)
{
    Cards cards = cardsFromTexts(project, texts);
    if (cards.resources.isEmpty())
        return false;
    if (cards.duplicates.isEmpty()) {
        copyIn(cards.resources);
        return true;
    }
    const QString message
        = PLLocalizedString(QStringLiteral("PLSchedulingMessages"), QStringLiteral("PLExternalResourceMessage"))
              .arg(cards.duplicateNames);
    if (!project.showSchedulingMessages()) {
        // When every card is a duplicate, copyIn receives an empty list and the drop still counts
        // as taken.
        copyIn(withoutDuplicates(cards));
        // After the copy, whose recalculation renews the warnings.
        project.setLastWarningMessage(message);
        return true;
    }
    // The question is answered later: the drop is taken now and the copy happens in the answer.
    showSchedulingMessage(PLSchedulingMessageKind::ExternalResource, message, project,
        [copyIn = std::move(copyIn), cards = std::move(cards)](
            int64_t selectedOption) { copyIn(selectedOption == 0 ? withoutDuplicates(cards) : cards.resources); });
    return true;
}

} // namespace PLResourceContacts
