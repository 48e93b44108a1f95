#pragma once

#include <QString>

#include <cstdint>

/// What the password entry panel does, without widgets: it compares the digest of what the user types
/// with the stored digest, counts failures, shows the hint from the third failure on, and remembers or
/// forgets the digest in the keychain after the right password. The panel shows its state and calls it.
/// Typed passwords are only digested here; they are not kept.
class PLPasswordEntrySheetLogic
{
public:
    /// How a press of OK ended.
    enum class Outcome { Stay, Accepted };

    PLPasswordEntrySheetLogic(QString passwordHash, QString passwordHint, QString projectGuid, QString projectTitle);

    /// Texts of the panel (table LPasswordEntrySheetStrings; buttons from LocalizableStrings).
    QString windowTitle() const;
    QString titleText() const;
    static QString text(const char* key);
    static QString okTitle();
    static QString cancelTitle();

    /// OK with the typed password and the state of the remember box: Accepted when the digest matches
    /// (the keychain then holds the digest, or no longer holds it), Stay with an error message otherwise.
    Outcome ok(const QString& typedPassword, bool remember);
    /// The password field changed: the error message goes, the hint stays.
    void passwordTextDidChange();

    bool isErrorVisible() const { return m_errorVisible; }
    const QString& errorText() const { return m_errorText; }
    bool isHintVisible() const { return m_hintVisible; }
    const QString& hint() const { return m_currentPasswordHint; }
    int64_t failureCount() const { return m_failureCount; }

    /// Empty when the remember box can be used; otherwise why passwords cannot be remembered here.
    QString rememberUnavailableReason() const;
    /// After the right password: empty when the remember box was followed; otherwise why the keychain did
    /// not keep the password (the document opens all the same).
    const QString& rememberFailure() const { return m_rememberFailure; }

    const QString& currentPasswordHash() const { return m_currentPasswordHash; }
    const QString& currentProjectGuid() const { return m_currentProjectGuid; }
    const QString& currentProjectTitle() const { return m_currentProjectTitle; }

private:
    void showError(const char* key);

    QString m_currentPasswordHash;
    QString m_currentPasswordHint;
    QString m_currentProjectGuid;
    QString m_currentProjectTitle;
    int64_t m_failureCount = 0;
    bool m_errorVisible = false;
    bool m_hintVisible = false;
    QString m_errorText;
    QString m_rememberFailure;
};
