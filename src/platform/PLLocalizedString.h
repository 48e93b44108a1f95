#pragma once

#include <QString>
#include <QStringList>

/// The text of key in the named string table (resources/strings/<table>.json); the key itself when the
/// table or the key is missing. Safe to call from any thread.
QString PLLocalizedString(const QString& table, const QString& key);

/// As PLLocalizedString, but answers defaultValue for a missing key when defaultValue is not empty.
QString PLLocalizedStringWithDefault(const QString& table, const QString& key, const QString& defaultValue);

/// Every "table/key" that PLLocalizedString was asked for and no table holds, since the start or the last
/// reset (lookups with a default are not counted): the checks that no key reaches a screen or a page read it.
QStringList PLLocalizedStringMissingKeys();
void PLLocalizedStringResetMissingKeys();
