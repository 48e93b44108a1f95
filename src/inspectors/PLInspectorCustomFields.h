#pragma once

#include "grid/columns/PLColumnDescription.h"
#include "model/entries/PLModelTypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class PLEntry;
class PLProject;

/// One custom field of the inspector's custom-fields section: the column, its caption (the alias when the
/// user gave one), its kind, and the value the selected entries share (empty where they differ).
struct PLInspectorCustomField
{
    PLColumnDescriptionPtr column;
    QString caption;
    PLCustomCellType type = PLCustomCellType::Text;
    bool outlineCode = false;
    /// The stored value every entry shares (an invalid variant for none); empty when they differ.
    std::optional<QVariant> value;
    /// The text of the shared value as the sheets show it; empty when the values differ.
    QString text;
};

/// What the custom-fields section of an inspector page lists and how its typed texts become field values.
/// A field is listed when the document uses it: an entry of the kind holds a value in it, the user gave it
/// an alias (or an outline code a lookup table or mask), or a table of some view shows it as a column.
class PLInspectorCustomFields
{
public:
    /// The used custom fields of the entry kind, in the catalogue's order (Text1 … Flag20, then the outline
    /// codes).
    static QList<PLColumnDescriptionPtr> usedColumns(const PLProject& project, PLEntryType type);
    /// The used fields with the values that the entries share; entries of another kind are passed over.
    static QList<PLInspectorCustomField> fieldsForEntries(
        const PLProject& project, PLEntryType type, const QList<const PLEntry*>& entries);
    /// The codes of an outline code field's pop-up list; empty for other fields.
    static QStringList popupCodes(const PLColumnDescription& column);

    /// The value to write for a typed text, as the sheet's cell of the field reads it: text and outline
    /// codes as typed, durations as typed (the entry reads them), numbers and costs through the project's
    /// formatters (an empty text clears the field). False with a message for a number that does not read
    /// or a code that the field's table refuses; an outline code typed in other letters takes the
    /// table's spelling.
    static bool valueForText(const PLProject& project, const PLColumnDescription& column, const QString& text,
        QVariant* value, QString* errorDescription);
};
