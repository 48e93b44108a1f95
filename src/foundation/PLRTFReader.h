#pragma once

#include <QByteArray>

#include <memory>

class QTextDocument;

/// Reads the rich text of RTF data (the notes of imported project files) into a text document: text,
/// paragraphs, tabs, hex-escaped and Unicode characters and bold, italic, underline, strike-through and
/// font size. Font and colour tables, style sheets, pictures, binary data and ignorable destinations are
/// skipped. Nesting is handled without recursion, so damaged or hostile data cannot exhaust the stack.
class PLRTFReader
{
public:
    /// Replaces the document's contents with the text of the data. Answers false, leaving the document
    /// untouched, when the data does not start as RTF.
    static bool read(const QByteArray& data, QTextDocument& document);

    /// A new document holding the text of the data, or null when the data is not RTF.
    static std::unique_ptr<QTextDocument> documentWithRTFData(const QByteArray& data);
};
