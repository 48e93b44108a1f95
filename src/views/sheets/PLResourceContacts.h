#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class PLProject;
class PLResource;

/// Resources made from contacts dropped or pasted on a resource sheet: the cards of vCard text, which of them
/// the project holds already, and the cards of `.vcf` files dragged from a file manager.
namespace PLResourceContacts {

/// A card file is read only up to this size.
constexpr int64_t MaximumCardFileSize = 16ll * 1024 * 1024;

/// What a contacts drop brings: one detached resource per card, in the order of the cards, and the
/// positions of those whose name and type a resource of the project has already.
struct Cards
{
    QList<std::shared_ptr<PLResource>> resources;
    QList<qsizetype> duplicates;
    /// The names of the duplicates joined by ", ", in the order of the cards.
    QString duplicateNames;
};

/// Reads every card of the texts (each split on "END:VCARD"; pieces that are no card are skipped) into a new
/// resource of the project, not added to it.
Cards cardsFromTexts(PLProject& project, const QStringList& texts);

/// The resources without the duplicates.
QList<std::shared_ptr<PLResource>> withoutDuplicates(const Cards& cards);

/// Reads the cards of the texts and hands the resources to copy to `copyIn`: all of them when the project
/// has none of them yet; with duplicates, after the user's answer (all, or without the duplicates), or, with
/// scheduling messages off, without them at once and the warning kept as the project's last one. False when
/// the texts hold no card.
bool offerCards(PLProject& project, const QStringList& texts,
    std::function<void(const QList<std::shared_ptr<PLResource>>&)> copyIn);

/// The text of a local card file: empty when it cannot be read, is larger than the limit or does not begin
/// with "BEGIN:VCARD" (leading white space and a byte-order mark aside).
QString cardFileText(const QString& path, int64_t maximumSize = MaximumCardFileSize);

} // namespace PLResourceContacts
