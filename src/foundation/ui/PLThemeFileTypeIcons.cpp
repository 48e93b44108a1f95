/*
 * Looks a file type up in the desktop icon theme, taking the first of its candidate names that the
 * theme knows, and registers that lookup as the icon provider.
 */
#include "foundation/ui/PLThemeFileTypeIcons.h"

#include "foundation/PLImageExtensions.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace {

constexpr int fileTypeIconSize = 32;

QImage themeIconForFileType(const QString& fileType)
{
    for (const QString& name : iconNamesForFileType(fileType)) {
        const QIcon icon = QIcon::fromTheme(name);
        if (!icon.isNull())
            return icon.pixmap(fileTypeIconSize).toImage();
    }
    return {};
}

} // namespace

void installThemeFileTypeIcons()
{
    setFileTypeIconProvider(themeIconForFileType);
}
