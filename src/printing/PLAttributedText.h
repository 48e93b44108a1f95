#pragma once

#include <QList>
#include <QString>
#include <QTextCharFormat>
#include <QVariant>

#include <optional>

class QTextCursor;
class QTextDocument;

// Rich texts of the print settings (header, footer and legend columns) are QTextDocuments. A print field
// is one object replacement character whose character format names the field; an attachment read from
// a file keeps its stored form on the character, so that it is written back as it came.

/// Character property of a print field: its identifier ("PLPrintPageNumber").
inline constexpr int PLPrintFieldIdentifierProperty = QTextFormat::UserProperty + 0x5046;
/// Character property of an attachment read from an archive: the stored attachment (PLCodingPtr).
inline constexpr int PLTextAttachmentProperty = QTextFormat::UserProperty + 0x5047;
/// Object type of print-field characters, for the editor's drawing of the token.
inline constexpr int PLPrintFieldObjectType = QTextFormat::UserObject + 0x50;

/// One run of a text: characters of one format and the alignment of their paragraph. Paragraphs are
/// separated by "\n" as in the archived form.
struct PLTextRun
{
    QString text;
    QTextCharFormat format;
    Qt::Alignment alignment;

    bool operator==(const PLTextRun& other) const = default;
};

/// The runs of a document, in order; adjacent runs of equal format and alignment are joined.
QList<PLTextRun> textRuns(const QTextDocument& document);
/// True when both documents hold the same characters in the same formats and alignments.
bool sameText(const QTextDocument& a, const QTextDocument& b);
/// Replaces the whole content of `to` with the runs (an empty list empties it).
void setTextRuns(QTextDocument& to, const QList<PLTextRun>& runs);
/// Replaces the whole content of `to` with that of `from`.
void copyText(const QTextDocument& from, QTextDocument& to);

/// Inserts a print field at the cursor in the cursor's character format.
void insertPrintField(QTextCursor& cursor, const QString& identifier);
/// The identifier of a print-field character format; empty for any other.
QString printFieldIdentifier(const QTextCharFormat& format);

/// The text as the keyed archive stores an attributed string (NSMutableAttributedString).
QVariant archivedAttributedString(const QList<PLTextRun>& runs);
/// The runs of an archived attributed string; nothing when the value is not one or its run table does not
/// fit its characters.
std::optional<QList<PLTextRun>> runsOfArchivedAttributedString(const QVariant& archived);
