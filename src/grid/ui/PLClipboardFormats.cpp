/*
 * Keeps one static copy of the clipboard's format list. The first call that finds an application
 * fills it, and each dataChanged signal replaces it, so later calls answer without reading the
 * clipboard.
 */
#include "grid/ui/PLClipboardFormats.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QObject>

namespace {

QStringList& cachedClipboardFormats()
{
    static QStringList formats;
    return formats;
}

void refreshClipboardFormats()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    cachedClipboardFormats() = data ? data->formats() : QStringList();
}

} // namespace

QStringList PLClipboardFormats::current()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application)
        return {};
    static bool observing = false;
    if (!observing) {
        observing = true;
        QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, application, refreshClipboardFormats);
        // The signal reports later changes only, so the contents already present are read here.
        refreshClipboardFormats();
    }
    return cachedClipboardFormats();
}
