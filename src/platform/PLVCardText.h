#pragma once

#include <QString>
#include <QStringList>

// Reading the text of vCards: shared by the resource's own card reader and the contacts store.

/// The fields of a vCard value split at its unescaped semicolons, each unescaped ("\\", "\,", "\;", "\n").
QStringList vCardValueFields(const QString& value);
/// The lines of vCard text, line ends removed, with folded continuations (a line that begins with a space or
/// a tab) joined to the line they continue.
QStringList unfoldedVCardLines(const QString& text);
