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
    /// Fields a setter refused (skipped, the others still count).
    int64_t refusedFields = 0;
};

/// Reads one record into the task through the field setters. A record whose field count differs from the
/// mapping, or of which no field was taken, is refused; callers drop the entity of a refused record.
PLTextLineResult loadTaskTextRepresentation(PLTask& task, const QString& record, const PLTextImportOptions& options);
/// The same for a resource; empty fields are skipped, and a resource without name gets "Imported
/// Resource", made unique.
PLTextLineResult loadResourceTextRepresentation(
    PLResource& resource, const QString& record, const PLTextImportOptions& options);
