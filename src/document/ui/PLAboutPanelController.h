#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

class QLabel;
class QPushButton;

/// The addresses of the maker's pages that the application opens.
inline const QString PLLicenseAgreementAddress = QStringLiteral("https://plenko.app/license");
inline const QString PLPrivacyPolicyAddress = QStringLiteral("https://plenko.app/privacy");

/// The About panel: the version with the build number, the information text, and buttons that open the
/// licence agreement and the privacy policy in the browser. One per process.
class PLAboutPanelController : public QDialog
{
public:
    static PLAboutPanelController* sharedController();

    void showWindow();
    QString versionText() const;
    QLabel* versionLabel() const { return m_version; }
    QPushButton* licenseButton() const { return m_license; }
    QPushButton* privacyButton() const { return m_privacy; }

    /// Opens an address in the browser; only http and https addresses are opened.
    static bool openWebPage(const QUrl& url);

private:
    PLAboutPanelController();

    QLabel* m_version = nullptr;
    QLabel* m_info = nullptr;
    QPushButton* m_license = nullptr;
    QPushButton* m_privacy = nullptr;
};
