#pragma once

#include "foundation/PLValueScanners.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

class PLResource;
class PLTask;

/// Keys of the text import options.
inline const QString PLTextOptionDelimiter = QStringLiteral("TextDelimiter");

/// The field delimiter of an item of the import and export sheets' delimiter pop-ups (tab, space, semicolon,
/// comma); empty for any other item, "Other", whose delimiter is typed.
QString textDelimiterOfPopupItem(int item);
inline const QString PLTextOptionQualifier = QStringLiteral("TextQualifier");
inline const QString PLTextOptionFieldMappings = QStringLiteral("FieldMappings");
inline const QString PLTextOptionDateOrder = QStringLiteral("DateOrder");
inline const QString PLTextOptionDateDelimiter = QStringLiteral("DateDelimiter");
inline const QString PLTextOptionTimeDelimiter = QStringLiteral("TimeDelimiter");
inline const QString PLTextOptionFourDigitYear = QStringLiteral("FourDigitYear");
inline const QString PLTextOptionLeadingZeros = QStringLiteral("LeadingZeros");
inline const QString PLTextOptionDecimalSymbol = QStringLiteral("DecimalSymbol");
inline const QString PLTextOptionIncludeHeader = QStringLiteral("IncludeHeader");
inline const QString PLTextOptionTextEncoding = QStringLiteral("TextEncoding");
inline const QString PLTextOptionIsPaste = QStringLiteral("IsPaste");

/// The date-and-time format of delimited text from the options (date order, delimiters, four-digit years,
/// leading zeros), the shared locale's conventions for what they leave out: "%d.%M.%Y %H:%m" and the like.
QString textDateTimeFormat(const QVariantMap& options);

/// The text import options prepared once for a whole import: the field splitting, the mapping (an empty
/// identifier for a skipped field) and the readers of field texts.
struct PLTextImportOptions
{
    explicit PLTextImportOptions(const QVariantMap& options);

    QString delimiter;
    QString qualifier;
    QStringList mapping;
    /// The decimal symbol of the file, when it differs from the one the value readers take.
    QString decimalSymbol;
    /// Pasted text: every record changed is an undo step of its own.
    bool isPaste = false;
    PLTextReadOptions readOptions;
};

/// What the import of one record did.
struct PLTextLineResult
{
    /// The record matched the mapping and at least one field was taken.
    bool accepted = false;
    /// The positions of the fields whose text a setter refused: they are left empty, the others still count.
    /// Blank fields say nothing and are never among them.
    QList<qsizetype> refusedFields;
    /// The positions of the fields read as dates in ISO 8601's form ("2025-03-31") that the import's date order
    /// does not read, so that the user learns which fields were read so.
    QList<qsizetype> isoDateFields;
    /// A file's task record: its outline level (-1 without the field) and its predecessors as written, with
    /// the field's position (-1 without one). They place the task among the others read, once all are.
    int64_t outlineLevel = -1;
    QString predecessors;
    qsizetype predecessorsField = -1;
};

/// A field of delimited text that does not read as its column's type, so that the import leaves it empty;
/// or a whole record that does not fit the mapping (field -1), so that the import refuses the file.
struct PLTextFieldProblem
{
    /// The line of the text on which the record begins, from 1.
    int64_t line = 0;
    /// The field's position in its record, from 0; -1 for the whole record.
    qsizetype field = -1;
    /// The identifier of the column the field is mapped to, and the field's text.
    QString column;
    QString text;
    /// Where the record and the field (qualifiers included) stand in the text.
    qsizetype recordStart = 0;
    qsizetype recordLength = 0;
    qsizetype fieldStart = 0;
    qsizetype fieldLength = 0;
};

/// The problems of one record that begins at `recordStart` of the text: one for each refused field, or one
/// for the whole record when it was not accepted although it has fields to take.
QList<PLTextFieldProblem> textFieldProblems(const QString& record, qsizetype recordStart, int64_t line,
    const PLTextLineResult& result, const PLTextImportOptions& options);

/// The delimiter the text uses: of tab, semicolon and comma the one that splits its first records into the
/// same number of fields, more than one (the most fields when several do); empty when none does.
QString detectedTextDelimiter(const QString& text, const QString& qualifier);

/// Reads one record into the task through the field setters. A record whose field count differs from the
/// mapping, or of which no field was taken, is refused; callers drop the entity of a refused record.
PLTextLineResult loadTaskTextRepresentation(PLTask& task, const QString& record, const PLTextImportOptions& options);
/// The same for a resource; empty fields are skipped, the type is read before the other fields (a rate is
/// read by it), and a resource without name gets "Imported Resource", made unique.
PLTextLineResult loadResourceTextRepresentation(
    PLResource& resource, const QString& record, const PLTextImportOptions& options);

/// Reads the record's fields into a new entity that is thrown away afterwards, as the import would but
/// without what follows the fields (no undo, no recalculation, nothing told to the project): the trial
/// read that shows which fields of a text would be left empty.
PLTextLineResult trialTaskTextRepresentation(PLTask& task, const QString& record, const PLTextImportOptions& options);
PLTextLineResult trialResourceTextRepresentation(
    PLResource& resource, const QString& record, const PLTextImportOptions& options);
