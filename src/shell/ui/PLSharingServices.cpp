#include "shell/ui/PLSharingServices.h"

#include "platform/PLLocalizedString.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace {

std::unique_ptr<QTemporaryDir>& sharingTemporaryDir()
{
    static std::unique_ptr<QTemporaryDir> folder;
    return folder;
}

} // namespace

QString PLSharingServices::mailProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
}

QList<PLSharingServices::Service> PLSharingServices::sharingServices()
{
    QList<Service> services;
    const QString mail = mailProgram();
    if (!mail.isEmpty())
        services.append({ MailIdentifier, QStringLiteral("ShareByMail"), mail });
    return services;
}

bool PLSharingServices::serviceWithIdentifier(const QString& identifier, Service* service)
{
    for (const Service& candidate : sharingServices()) {
        if (candidate.identifier == identifier) {
            if (service)
                *service = candidate;
            return true;
        }
    }
    return false;
}

bool PLSharingServices::perform(const Service& service, const QStringList& files, QString* error)
{
    QStringList arguments;
    for (const QString& file : files)
        arguments << QStringLiteral("--attach") << file;
    if (service.program.isEmpty() || !QProcess::startDetached(service.program, arguments)) {
        if (error)
            *error = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLShareMailFailed"));
        return false;
    }
    return true;
}

QString PLSharingServices::privateTemporaryFolder()
{
    std::unique_ptr<QTemporaryDir>& folder = sharingTemporaryDir();
    if (!folder) {
        // QTemporaryDir makes the folder with mode 0700 and removes it with the object.
        folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/plenko-XXXXXX"));
        if (folder->isValid() && qApp)
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { sharingTemporaryDir().reset(); });
    }
    if (!folder->isValid())
        return {};
    QFile::setPermissions(folder->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder->path();
}
