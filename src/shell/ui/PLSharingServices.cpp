#include "shell/ui/PLSharingServices.h"

#include "platform/PLLocalizedString.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <utility>

namespace {

// The program's verdict: xdg-email first reports every helper it tried and did not find, one a line.
QString lastLine(const QByteArray& output)
{
    const QStringList lines = QString::fromLocal8Bit(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line)
        if (!line->trimmed().isEmpty())
            return line->trimmed();
    return {};
}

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

bool PLSharingServices::perform(const Service& service, const QStringList& files, QString* error, MailOutcome outcome)
{
    QStringList arguments;
    for (const QString& file : files)
        arguments << QStringLiteral("--attach") << file;
    return runMailProgram(service.program, arguments, error, std::move(outcome));
}

bool PLSharingServices::runMailProgram(
    const QString& program, const QStringList& arguments, QString* error, MailOutcome outcome)
{
    const QString cannotStart
        = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLShareMailFailed"));
    // Not detached: its end tells whether a mail client took the message. xdg-email waits for a client it
    // starts; if the program quits first, ending xdg-email leaves that client open.
    auto* process = new QProcess(qApp);
    process->setProgram(program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start();
    if (program.isEmpty() || !process->waitForStarted(5000)) {
        delete process;
        if (error)
            *error = cannotStart;
        return false;
    }
    // A hand-over is told once: by the program's good end, or by the delay while it still runs. A failure is
    // told whenever the program ends badly, also after the delay: xdg-email tries every mail program and browser
    // it knows before it gives up, which on a busy machine takes longer than the delay.
    auto tell = std::make_shared<MailOutcome>(std::move(outcome));
    auto handedOverTold = std::make_shared<bool>(false);
    QObject::connect(process, &QProcess::finished, process,
        [process, tell, handedOverTold](int exitCode, QProcess::ExitStatus status) {
            process->deleteLater();
            const bool handedOver = status == QProcess::NormalExit && exitCode == 0;
            if (!*tell || (handedOver && *handedOverTold))
                return;
            (*tell)(handedOver, handedOver ? QString() : lastLine(process->readAllStandardError()));
        });
    QTimer::singleShot(mailHandOverDelay, process, [tell, handedOverTold] {
        if (*tell && !std::exchange(*handedOverTold, true))
            (*tell)(true, {});
    });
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
