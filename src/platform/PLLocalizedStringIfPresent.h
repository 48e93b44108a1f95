#pragma once

#include <QString>

/// The text of key in the named string table, or an empty string when the table or the key is missing: for
/// optional texts (a column's longer description) that show nothing rather than their key.
QString PLLocalizedStringIfPresent(const QString& table, const QString& key);
