#pragma once

#include <QString>
#include <QStringList>

// The documents opened or saved lately. Linux keeps no list of its own: the user defaults hold one
// ("PLRecentDocuments", absolute paths, most recent first) for the template chooser and the Open Recent menu.

inline const QString PLRecentDocumentsKey = QStringLiteral("PLRecentDocuments");
inline constexpr int PLMaximumRecentDocuments = 10;

/// The list, without the files that no longer exist (they are dropped from the stored list as well).
QStringList recentDocuments();
/// Puts the file first (once), keeping at most PLMaximumRecentDocuments entries.
void noteRecentDocument(const QString& path);
