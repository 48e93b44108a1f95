/*
 * Holds the theme names and picks the default interface font. The font choice runs from the
 * language to a preferred family, then through fallbacks until one is available, and is kept for
 * the life of the process.
 */
#include "model/project/PLApplicationValues.h"

#include "platform/PLFontManager.h"
#include "platform/PLUserDefaults.h"

#include <QLocale>

#include <array>
#include <utility>

namespace {

QString languageOfInterface()
{
    QString language = PLUserDefaults::standardUserDefaults().stringForKey(QStringLiteral("PLLanguage"));
    if (language.isEmpty()) {
        const QStringList languages = QLocale::system().uiLanguages();
        if (!languages.isEmpty())
            language = languages.constFirst();
    }
    return language;
}

// Prefixes are compared with case, so "zh-Hant-TW" takes the first entry, while a bare "zh"
// matches none and gets the last return, as an empty language does.
QString preferredFamily(const QString& language)
{
    static const std::array<std::pair<const char*, const char*>, 6> byPrefix = { {
        { "zh-Hant", "PingFang TC" },
        { "zh-Hans", "PingFang SC" },
        { "yue-Hant", "PingFang TC" },
        { "yue-Hans", "PingFang SC" },
        { "ja", "Hiragino Sans" },
        { "ko", "Apple SD Gothic Neo" },
    } };
    for (const auto& [prefix, family] : byPrefix) {
        if (!language.isEmpty() && language.startsWith(QLatin1String(prefix)))
            return QString::fromLatin1(family);
    }
    return QStringLiteral("SF Pro Display");
}

bool hasRegularFont(const QString& family)
{
    return fontWithFamily(family, 0, 4, 12).has_value();
}

QString chooseInterfaceFontFamily()
{
    const QString family = preferredFamily(languageOfInterface());
    if (hasRegularFont(family))
        return family;
    const QString helvetica = QStringLiteral("Helvetica Neue");
    if (hasRegularFont(helvetica))
        return helvetica;
    return systemFontOfSize(12).family();
}

} // namespace

const QStringList& themeNames()
{
    // The order has to agree with themeNameForIndex, where 1 is the dark theme.
    static const QStringList names { PLThemeLight, PLThemeDark };
    return names;
}

QString themeNameForIndex(uint64_t index)
{
    return index == 1 ? PLThemeDark : PLThemeLight;
}

QString interfaceFontFamily()
{
    // Computed once, so a later change of PLLanguage has no effect until the next start.
    static const QString family = chooseInterfaceFontFamily();
    return family;
}
