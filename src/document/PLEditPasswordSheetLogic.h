#pragma once

#include <QString>

#include <functional>

class PLProject;

/// What the sheet that sets, changes or removes a document password does, without widgets. A project
/// without password gets the Set layout (new password, verification, hint); a protected one the Change
/// layout, which asks for the old password first and also offers to remove it. The project takes the new
/// digest through changeProjectPassword (one undo step); the keychain item is saved or deleted here.
/// Typed passwords are only digested.
class PLEditPasswordSheetLogic
{
public:
    enum class Layout { Set, Change };
    enum class Field { None, OldPassword, NewPassword, VerifyPassword };
    /// How a button ended: the sheet stays open, or it ends with 0 (cancelled) or 1 (changed).
    enum class Outcome { Stay, Cancelled, Changed };

    explicit PLEditPasswordSheetLogic(PLProject* project);

    Layout layout() const { return m_layout; }
    static QString text(const char* key);

    // The texts and shape of the layout
    QString title() const;
    bool isOldPasswordRowVisible() const { return m_layout == Layout::Change; }
    QString newPasswordLabel() const;
    /// Distance of the new-password row from the top, in points.
    int newPasswordTop() const { return m_layout == Layout::Change ? 99 : 60; }
    bool isLeftButtonVisible() const { return m_layout == Layout::Change; }
    QString leftButtonTitle() const;
    QString middleButtonTitle() const;
    QString rightButtonTitle() const;
    /// The remember box at the start: on in the Change layout when the keychain holds an item for the project.
    bool rememberInitially() const { return m_rememberInitially; }
    /// Empty when the remember box can be used; otherwise why passwords cannot be remembered here.
    QString rememberUnavailableReason() const;

    // The buttons and typing
    Outcome left();
    Outcome middle(const QString& oldPassword);
    Outcome right(const QString& oldPassword, const QString& newPassword, const QString& verifyPassword,
        const QString& hint, bool remember);
    void textDidChange(Field field);

    bool isOldErrorVisible() const { return m_oldErrorVisible; }
    const QString& oldErrorText() const { return m_oldErrorText; }
    bool isNewErrorVisible() const { return m_newErrorVisible; }
    const QString& newErrorText() const { return m_newErrorText; }
    /// The field that should take the focus after a refusal.
    Field focusField() const { return m_focus; }

    /// Told after the project's password changed (the main menu retitles its item); none by default.
    static void setPasswordDidChangeHandler(std::function<void(PLProject*)> handler);

private:
    bool matches(const QString& typed) const;
    void refuseOld();
    void refuseNew(const char* key, Field focus);
    void didChange();

    PLProject* m_project;
    Layout m_layout;
    bool m_rememberInitially = false;
    bool m_oldErrorVisible = false;
    bool m_newErrorVisible = false;
    QString m_oldErrorText;
    QString m_newErrorText;
    Field m_focus = Field::None;
};
