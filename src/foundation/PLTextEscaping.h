#pragma once

#include <QString>

// Escaping text for XML and vCard. XML keeps tab, line feed and carriage return as character references
// (a reader would turn them into blanks in attributes and line feeds in text) and drops every character
// XML 1.0 forbids; vCard drops every character below 32.

/// Whether XML 1.0 allows the character: tab, line feed and carriage return, everything from the blank on
/// except U+FFFE and U+FFFF; a surrogate only as half of a pair (checked by xmlAllowedText).
bool isXmlAllowedCharacter(char16_t character);
/// The text without the characters XML 1.0 forbids (other controls, U+FFFE, U+FFFF, unpaired surrogates);
/// tab, line feed and carriage return stay. What a CDATA section holds goes through this.
QString xmlAllowedText(const QString& text);

/// Counts the characters that the XML escapes of this thread leave out while it lives, so that whoever
/// asked for a document can tell the user that some text could not be written. Scopes nest: an inner
/// scope's count also counts for the outer one.
class PLXmlLeftOutCharacters
{
public:
    PLXmlLeftOutCharacters();
    ~PLXmlLeftOutCharacters();
    PLXmlLeftOutCharacters(const PLXmlLeftOutCharacters&) = delete;
    PLXmlLeftOutCharacters& operator=(const PLXmlLeftOutCharacters&) = delete;

    qsizetype count() const { return m_count; }

private:
    friend QString xmlAllowedText(const QString& text);
    qsizetype m_count = 0;
    PLXmlLeftOutCharacters* m_outer = nullptr;
};

/// Text for XML element content or attribute values: markup characters as entities, tab, line feed and
/// carriage return as character references.
QString xmlEscapedString(const QString& text);
/// As xmlEscapedString, with square brackets turned into parentheses.
QString xmlEscapedStringWithoutBrackets(const QString& text);
QString vCardEscapedString(const QString& text);
