#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// Process-wide values, made once on first use, that view configurations, styles and print settings read
// from anywhere.

inline const QString PLThemeLight = QStringLiteral("PLThemeLight");
inline const QString PLThemeDark = QStringLiteral("PLThemeDark");

/// The application's themes in their order: light, then dark. Values kept per theme have one entry each.
const QStringList& themeNames();
/// The theme a stored theme index names (print settings, draw contexts): 1 the dark one, any other the light.
QString themeNameForIndex(uint64_t index);

/// The default font family of styles and views, chosen once by the user-interface language (user default
/// `PLLanguage`, else the system's first language); always an installed family.
QString interfaceFontFamily();
