#pragma once

#include <QString>

// Escaping text for XML and vCard. Characters below 32 are dropped.

QString xmlEscapedString(const QString& text);
/// As xmlEscapedString, with square brackets turned into parentheses.
QString xmlEscapedStringWithoutBrackets(const QString& text);
QString vCardEscapedString(const QString& text);
