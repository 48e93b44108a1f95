/*
 * Keeps the recent files as one string list in the user defaults. Both public functions read that
 * list afresh and rework it in memory, so nothing is remembered here between calls.
 */
#include "document/PLRecentDocuments.h"

#include "platform/PLUserDefaults.h"

#include <QFileInfo>

namespace {

QStringList storedRecentList()
{
    QStringList paths;
    for (const QVariant& value : PLUserDefaults::standardUserDefaults().arrayForKey(PLRecentDocumentsKey)) {
        const QString path = value.toString();
        if (!path.isEmpty())
            paths.append(path);
    }
    return paths;
}

void storeRecentList(const QStringList& paths)
{
    PLUserDefaults& defaults = PLUserDefaults::standardUserDefaults();
    defaults.setObject(paths, PLRecentDocumentsKey);
    defaults.synchronize();
}

} // namespace

QStringList recentDocuments()
{
    const QStringList stored = storedRecentList();
    QStringList existing;
    for (const QString& path : stored) {
        if (QFileInfo(path).isFile() && !existing.contains(path))
            existing.append(path);
    }
    // Stores only when a vanished or repeated path was dropped, so an ordinary read leaves the
    // defaults untouched.
    if (existing != stored)
        storeRecentList(existing);
    return existing;
}

void noteRecentDocument(const QString& path)
{
    if (path.isEmpty())
        return;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList paths = storedRecentList();
    // Removing before prepending moves a known file to the front: noting /b in [/a, /b, /c] gives
    // [/b, /a, /c].
    paths.removeAll(absolute);
    paths.prepend(absolute);
    while (paths.size() > PLMaximumRecentDocuments)
        paths.removeLast();
    storeRecentList(paths);
}
