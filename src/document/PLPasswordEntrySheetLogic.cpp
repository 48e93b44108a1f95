/*
 * Checks a typed password by digest and keeps what a prompt has to show about it. A press of OK
 * runs through ok(), which either leaves an error text and perhaps the hint behind, or hands the
 * digest to the keychain and accepts. Editing the field clears the error between attempts, while
 * the failure count and the hint last as long as the object.
 */
#include "document/PLPasswordEntrySheetLogic.h"

#include "document/PLKeyChain.h"
#include "foundation/PLStringExtensions.h"
#include "platform/PLLocalizedString.h"

PLPasswordEntrySheetLogic::PLPasswordEntrySheetLogic(
    QString passwordHash, QString passwordHint, QString projectGuid, QString projectTitle)
    : m_currentPasswordHash(std::move(passwordHash))
    , m_currentPasswordHint(std::move(passwordHint))
    , m_currentProjectGuid(std::move(projectGuid))
    , m_currentProjectTitle(std::move(projectTitle))
{ }

QString PLPasswordEntrySheetLogic::text(const char* key)
{
    return PLLocalizedString(QStringLiteral("LPasswordEntrySheetStrings"), QLatin1String(key));
}

QString PLPasswordEntrySheetLogic::okTitle()
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("OK"));
}

QString PLPasswordEntrySheetLogic::cancelTitle()
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Cancel"));
}

QString PLPasswordEntrySheetLogic::windowTitle() const
{
    return text("PanelTitle");
}

QString PLPasswordEntrySheetLogic::titleText() const
{
    return text("TitleLabel").arg(m_currentProjectTitle);
}

QString PLPasswordEntrySheetLogic::rememberUnavailableReason() const
{
    return PLKeyChain::unavailableReason();
}

void PLPasswordEntrySheetLogic::showError(const char* key)
{
    m_errorText = text(key);
    m_errorVisible = true;
}

PLPasswordEntrySheetLogic::Outcome PLPasswordEntrySheetLogic::ok(const QString& typedPassword, bool remember)
{
    // An empty entry returns before the count is raised, so it brings the hint no nearer.
    if (typedPassword.isEmpty()) {
        showError("EmptyPasswordLabel");
        return Outcome::Stay;
    }
    const QString digest = sha256Digest(typedPassword);
    // The strings are compared exactly, so the stored digest must have the very form that
    // sha256Digest() returns.
    if (digest != m_currentPasswordHash) {
        showError("PasswordErrorLabel");
        // From the third failure on the hint helps, when there is one.
        if (m_failureCount >= 2 && !m_currentPasswordHint.isEmpty())
            m_hintVisible = true;
        // Raised after the hint test: the first three wrong passwords see 0, 1 and 2.
        ++m_failureCount;
        return Outcome::Stay;
    }
    m_errorVisible = false;
    // A keychain that fails does not stop the opening; the opening says why the password was not kept.
    m_rememberFailure = PLKeyChain::rememberPassword(digest, m_currentProjectGuid, m_currentProjectTitle, remember);
    return Outcome::Accepted;
}

void PLPasswordEntrySheetLogic::passwordTextDidChange()
{
    m_errorVisible = false;
}
