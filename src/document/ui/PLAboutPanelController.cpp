/*
 * Builds the one About panel on first request and hands out the same one afterwards. Its texts
 * come from a string table, and its version line joins the application's version with the build
 * number. The two buttons go through openWebPage, which refuses addresses that are not web pages.
 */
#include "document/ui/PLAboutPanelController.h"

#include "platform/PLLocalizedString.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef PLENKO_VERSION
// Used when the build defines no version; versionText turns to it only when the application has
// set none at run time.
#define PLENKO_VERSION "0"
#endif
#ifndef PLENKO_BUILD_NUMBER
#define PLENKO_BUILD_NUMBER "0"
#endif

namespace {

QString aboutText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLAboutPanelStrings"), QLatin1String(key));
}

} // namespace

PLAboutPanelController* PLAboutPanelController::sharedController()
{
    // Kept for the life of the process; a panel closed by the user is hidden, not deleted.
    static QPointer<PLAboutPanelController> panel;
    // The QPointer becomes null if the panel is deleted elsewhere, and the next call then makes a
    // new one.
    if (!panel)
        panel = new PLAboutPanelController;
    return panel;
}

PLAboutPanelController::PLAboutPanelController()
{
    setWindowTitle(aboutText("AboutTitle"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(QStringLiteral("Plenko"), this);
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    m_version = new QLabel(versionText(), this);
    m_version->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_version);
    m_info = new QLabel(aboutText("InfoText"), this);
    m_info->setWordWrap(true);
    m_info->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_info);
    auto* buttons = new QHBoxLayout;
    m_license = new QPushButton(aboutText("LicenseAgreement"), this);
    m_privacy = new QPushButton(aboutText("PrivacyPolicy"), this);
    buttons->addWidget(m_license);
    buttons->addWidget(m_privacy);
    layout->addLayout(buttons);
    connect(m_license, &QPushButton::clicked, this, [] { openWebPage(QUrl(PLLicenseAgreementAddress)); });
    connect(m_privacy, &QPushButton::clicked, this, [] { openWebPage(QUrl(PLPrivacyPolicyAddress)); });
}

QString PLAboutPanelController::versionText() const
{
    const QString version = QCoreApplication::applicationVersion().isEmpty() ? QStringLiteral(PLENKO_VERSION)
                                                                             : QCoreApplication::applicationVersion();
    // Both values go into one arg call, so a percent sign in the version is not taken for a
    // placeholder. Version 2.0 with build 15 gives " 2.0 (15)" after the localized word.
    return aboutText("Version") + QStringLiteral(" %1 (%2)").arg(version, QStringLiteral(PLENKO_BUILD_NUMBER));
}

void PLAboutPanelController::showWindow()
{
    // A panel already open behind other windows needs raise and activateWindow as well, since show
    // changes nothing for it.
    show();
    raise();
    activateWindow();
}

bool PLAboutPanelController::openWebPage(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // A file: address, for one, returns false and never reaches the desktop's handlers.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return QDesktopServices::openUrl(url);
}
