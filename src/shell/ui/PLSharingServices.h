#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

/// The program's ways of handing a file to another application. Linux has no system sharing services:
/// the one service is the user's mail client through `xdg-email --attach FILE`, offered only when that
/// program is found on the search path. Files to share are written into the process's private temporary
/// folder, which goes when the program quits (the mail client gives no signal when it has read them).
class PLSharingServices
{
public:
    struct Service
    {
        QString identifier;
        /// The title's key in the main menu's string table.
        QString titleKey;
        /// The absolute path of the program that takes the files.
        QString program;
    };

    /// The services this machine offers now; empty when none is installed.
    static QList<Service> sharingServices();
    /// The service of the identifier, when installed.
    static bool serviceWithIdentifier(const QString& identifier, Service* service);
    /// Told how a mail program did: handed over, once (it ended well, or still runs after a few seconds, the
    /// mail client it started being open); failed with what the program said (perhaps nothing) when it ends
    /// badly, even after a hand-over was told, as a program slow to look for a mail client gives up late.
    using MailOutcome = std::function<void(bool handedOver, const QString& message)>;
    /// Hands the files to the service (its program runs with an argument list); false with a message when it
    /// could not be started. A program that starts and then gives up (xdg-email without a mail client: "no
    /// method available") is reported later through `outcome`.
    static bool perform(
        const Service& service, const QStringList& files, QString* error = nullptr, MailOutcome outcome = {});
    /// Runs a mail program with the arguments as `perform` does.
    static bool runMailProgram(
        const QString& program, const QStringList& arguments, QString* error, MailOutcome outcome);
    /// How long a mail program that still runs may take before it counts as handed over, in milliseconds.
    static inline int mailHandOverDelay = 3000;
    /// The mail service's program, or empty when `xdg-email` is not installed.
    static QString mailProgram();

    /// A folder only this user may read (mode 0700), made on first use and removed at exit; empty when it
    /// could not be made.
    static QString privateTemporaryFolder();

    static inline const QString MailIdentifier = QStringLiteral("com.plenko.share.mail");
};
