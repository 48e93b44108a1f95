/*
 * Checks a file before handing it to the desktop, and keeps the message of a refusal in one
 * process-wide string until it is fetched.
 */
#include "views/sheets/PLAttachmentOpener.h"

#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <utility>

namespace {

// There is a single slot, so a newer refusal replaces one that was not fetched.
QString& lastRefusal()
{
    static QString refusal;
    return refusal;
}

QString attachmentErrorText(const char* key, const QString& name)
{
    return PLLocalizedString(QStringLiteral("PLErrorStrings"), QLatin1String(key)).arg(name);
}

} // namespace

QString PLAttachmentOpener::refusalForFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return attachmentErrorText("AttachmentNotInPlace", info.fileName());
    // One execute bit is enough, whether for owner, group, others or the current user.
    const QFileDevice::Permissions executable
        = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther | QFileDevice::ExeUser;
    // The suffix is compared without case, so "Notes.DESKTOP" is refused too.
    bool refused = (info.permissions() & executable) != 0
        || info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0;
    if (!refused) {
        QFile file(path);
        // Two bytes are enough to recognise the script marker; the file is opened only when the
        // checks above did not refuse it.
        refused = file.open(QIODevice::ReadOnly) && file.read(2) == "#!";
    }
    return refused ? attachmentErrorText("AttachmentIsExecutable", info.fileName()) : QString();
}

bool PLAttachmentOpener::openFile(const QString& path)
{
    const QString refusal = refusalForFile(path);
    if (!refusal.isEmpty()) {
        lastRefusal() = refusal;
        return false;
    }
    // False from here means the desktop did not take the file; no message is stored for that.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QString PLAttachmentOpener::takeLastRefusal()
{
    return std::exchange(lastRefusal(), QString());
}

void PLAttachmentOpener::install()
{
    // The static's initialiser runs on the first call only, so later calls do not set the handler
    // again.
    static const bool installed = [] {
        PLProject::setOpenFileHandler([](const QString& path) { return openFile(path); });
        return true;
    }();
    (void)installed;
}
