#pragma once

#include <QString>
#include <QStringList>

/// Keyboard mnemonics of the items of one menu (or of a menu bar's titles), computed from the shown titles
/// so that the string tables keep plain texts. In the marked form "&" stands before the mnemonic character
/// and a literal "&" is doubled, as Qt's menus read a title.
namespace PLMnemonics {

/// The titles marked with one mnemonic each, unique within the list (letters compared without case). A
/// title prefers the first letter of one of its words, then any other letter or digit of it, earlier titles
/// first; where the titles compete for few characters an earlier one gives up a preferred character so that
/// as many titles as possible get one. An empty title stays empty; a title left without any free character
/// keeps no mnemonic. The titles are plain texts (any "&" in them is a literal one).
QStringList withMnemonics(const QStringList& titles);

/// The plain text of a marked title: the mnemonic's "&" removed, a doubled "&" made single.
QString plainText(const QString& marked);

/// The mnemonic character of a marked title, lower case; a null character when it has none.
QChar mnemonic(const QString& marked);

} // namespace PLMnemonics
