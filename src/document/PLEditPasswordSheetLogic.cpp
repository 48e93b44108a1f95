/*
 * Holds the decisions behind the password sheet's buttons and the state its window shows. The
 * layout is chosen once, from whether the project has a password digest at construction, and it
 * decides the texts and what the middle and right buttons do. A button either refuses, leaving an
 * error text and a field to focus for the caller to read, or updates the keychain, then the
 * project, and then tells the handler shared by all sheets.
 */
#include "document/PLEditPasswordSheetLogic.h"

#include "document/PLKeyChain.h"
#include "foundation/PLStringExtensions.h"
#include "model/project/PLDocumentWindowControllerInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLError.h"
#include "platform/PLLocalizedString.h"

namespace {

std::function<void(PLProject*)>& editPasswordDidChangeHandler()
{
    // Built on first use, so a handler can be set before any sheet exists. Setting another
    // replaces it, and an empty function turns the call off.
    static std::function<void(PLProject*)> handler;
    return handler;
}

} // namespace

void PLEditPasswordSheetLogic::setPasswordDidChangeHandler(std::function<void(PLProject*)> handler)
{
    editPasswordDidChangeHandler() = std::move(handler);
}

// The project is read at once and kept as a plain pointer: it must not be null and must outlive
// this object.
PLEditPasswordSheetLogic::PLEditPasswordSheetLogic(PLProject* project)
    : m_project(project)
    , m_layout(project->password().isEmpty() ? Layout::Set : Layout::Change)
{
    // Without a guid there is no key to look up, so the remember box starts off. The lookup's
    // error is not asked for; only a valid item turns the box on.
    if (m_layout == Layout::Change && !project->guid().isEmpty())
        m_rememberInitially = PLKeyChain::itemForKey(project->guid(), PLKeyChain::service(), nullptr).isValid();
}

QString PLEditPasswordSheetLogic::text(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLEditPasswordSheetStrings"), QLatin1String(key));
}

QString PLEditPasswordSheetLogic::title() const
{
    return text(m_layout == Layout::Change ? "TitleEditPassword" : "TitleSetPassword");
}

QString PLEditPasswordSheetLogic::newPasswordLabel() const
{
    return text(m_layout == Layout::Change ? "NewPasswordLabel" : "PasswordLabel");
}

QString PLEditPasswordSheetLogic::leftButtonTitle() const
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Cancel"));
}

QString PLEditPasswordSheetLogic::middleButtonTitle() const
{
    // The left button is hidden in the Set layout, so the middle one takes over Cancel there, as
    // middle() does.
    return m_layout == Layout::Change
        ? text("RemovePasswordTitle")
        : PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Cancel"));
}

QString PLEditPasswordSheetLogic::rightButtonTitle() const
{
    return text(m_layout == Layout::Change ? "ChangePasswordTitle" : "SetPasswordTitle");
}

QString PLEditPasswordSheetLogic::rememberUnavailableReason() const
{
    return PLKeyChain::unavailableReason();
}

// The project keeps a digest, not the text, so what was typed is digested before comparing. Empty
// input is refused before that.
bool PLEditPasswordSheetLogic::matches(const QString& typed) const
{
    // Equal digests count as the same password, whatever the texts.
    return !typed.isEmpty() && sha256Digest(typed) == m_project->password();
}

void PLEditPasswordSheetLogic::refuseOld()
{
    m_oldErrorText = text("WrongPasswordLabel");
    m_oldErrorVisible = true;
    m_focus = Field::OldPassword;
}

void PLEditPasswordSheetLogic::refuseNew(const char* key, Field focus)
{
    m_newErrorText = text(key);
    m_newErrorVisible = true;
    m_focus = focus;
}

void PLEditPasswordSheetLogic::didChange()
{
    // Cleared before the handler runs, so no focus from an earlier refusal is left. The project
    // already has its new password by then.
    m_focus = Field::None;
    if (auto& handler = editPasswordDidChangeHandler())
        handler(m_project);
}

PLEditPasswordSheetLogic::Outcome PLEditPasswordSheetLogic::left()
{
    return Outcome::Cancelled;
}

PLEditPasswordSheetLogic::Outcome PLEditPasswordSheetLogic::middle(const QString& oldPassword)
{
    if (m_layout == Layout::Set)
        return Outcome::Cancelled;
    if (!matches(oldPassword)) {
        refuseOld();
        return Outcome::Stay;
    }
    m_oldErrorVisible = false;
    PLError ignored;
    // The keychain's error is dropped: the password is removed from the project whether or not the
    // item could be deleted.
    if (!m_project->guid().isEmpty())
        PLKeyChain::deleteItemForKey(m_project->guid(), PLKeyChain::service(), &ignored);
    // An empty digest is what "no password" means here: the next sheet for this project starts in
    // the Set layout.
    m_project->changeProjectPassword(QString(), QString(), false);
    didChange();
    return Outcome::Changed;
}

PLEditPasswordSheetLogic::Outcome PLEditPasswordSheetLogic::right(const QString& oldPassword,
    const QString& newPassword, const QString& verifyPassword, const QString& hint, bool remember)
{
    // The old password is checked first; when it is wrong, the new one is not looked at and its
    // error stays as it was.
    if (m_layout == Layout::Change) {
        if (!matches(oldPassword)) {
            refuseOld();
            return Outcome::Stay;
        }
        m_oldErrorVisible = false;
    }
    if (newPassword.isEmpty()) {
        refuseNew("EmptyPasswordLabel", Field::NewPassword);
        return Outcome::Stay;
    }
    const QString digest = sha256Digest(newPassword);
    // With "abc" and "abd" the digests differ, so the sheet stays open with the focus on the
    // verification field.
    if (verifyPassword.isEmpty() || digest != sha256Digest(verifyPassword)) {
        refuseNew("PasswordsDontMatchLabel", Field::VerifyPassword);
        return Outcome::Stay;
    }
    m_newErrorVisible = false;
    // The keychain follows the box; a keychain that fails changes nothing of the project's password, and the
    // window says why the password is not remembered.
    const QString failure = PLKeyChain::rememberPassword(digest, m_project->guid(), m_project->title(), remember);
    m_project->changeProjectPassword(digest, hint, remember);
    didChange();
    // The alert comes last, once the password has changed, and is skipped when nothing failed or
    // the project has no controller.
    if (PLDocumentWindowControllerInterface* window = failure.isEmpty() ? nullptr : m_project->controller())
        window->showAlert(PLKeyChain::passwordNotRememberedText(), failure);
    return Outcome::Changed;
}

void PLEditPasswordSheetLogic::textDidChange(Field field)
{
    // The new password and its verification share one error, so typing in either hides it. Only
    // the visibility changes; the text and the focus field stay until they are next set.
    if (field == Field::OldPassword)
        m_oldErrorVisible = false;
    else if (field == Field::NewPassword || field == Field::VerifyPassword)
        m_newErrorVisible = false;
}
