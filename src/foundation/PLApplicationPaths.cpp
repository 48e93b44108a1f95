/*
 * Builds the paths of bundled resources and user templates. The resource root is shared state
 * behind a mutex and can be replaced at run time; the other paths are computed on each call.
 */
#include "foundation/PLApplicationPaths.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

namespace {

struct ResourcePath
{
    QMutex mutex;
    // Qt's prefix for embedded resources, used until another root is set.
    QString path = QStringLiteral(":");
};

ResourcePath& resourcePath()
{
    static ResourcePath path;
    return path;
}

} // namespace

QString applicationResourcePath()
{
    ResourcePath& resources = resourcePath();
    QMutexLocker locker(&resources.mutex);
    // The copy is made before the lock is released.
    return resources.path;
}

void setApplicationResourcePath(const QString& path)
{
    ResourcePath& resources = resourcePath();
    QMutexLocker locker(&resources.mutex);
    resources.path = path;
}

QString applicationSupportFolderPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Plenko6");
}

QString userTemplatesFolderPath()
{
    return applicationSupportFolderPath() + QStringLiteral("/UserTemplates");
}

QString templatePathForName(const QString& templateName)
{
    const QString file = templateName + QStringLiteral(".plt6");
    // The prefix, matched by case, picks the folder: PLTemplateA gives
    // :/Templates/PLTemplateA.plt6 under the default root.
    if (templateName.startsWith(QStringLiteral("PLTemplate")))
        return applicationResourcePath() + QStringLiteral("/Templates/") + file;
    return userTemplatesFolderPath() + u'/' + file;
}
