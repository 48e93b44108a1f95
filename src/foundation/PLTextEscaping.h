#pragma once

#include <QString>

// Escaping text for XML and vCard. Characters below 32 are dropped, and so is every character XML 1.0
// forbids.

/// Whether XML 1.0 allows the character: tab, line feed and carriage return, everything from the blank on
/// except U+FFFE and U+FFFF; a surrogate only as half of a pair (checked by xmlAllowedText).
bool isXmlAllowedCharacter(char16_t character);
/// The text without the characters XML 1.0 forbids (other controls, U+FFFE, U+FFFF, unpaired surrogates);
/// tab, line feed and carriage return stay. What a CDATA section holds goes through this.
QString xmlAllowedText(const QString& text);

QString xmlEscapedString(const QString& text);
/// As xmlEscapedString, with square brackets turned into parentheses.
QString xmlEscapedStringWithoutBrackets(const QString& text);
QString vCardEscapedString(const QString& text);
