#pragma once

#include <QString>
#include <QStringList>

/// The formats the clipboard holds, read once each time its contents change. Under X11 reading the
/// clipboard asks its owner, which may be another program that answers slowly or never; menus validate
/// their paste items often, so they read this cache instead of the clipboard.
class PLClipboardFormats
{
public:
    /// The formats of the clipboard's contents (empty without an application or contents).
    static QStringList current();
    static bool contains(const QString& format) { return current().contains(format); }
};
