#pragma once

#include "document/PLPasswordEntrySheetLogic.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

/// The panel that asks for the password of a protected project before it opens. It does not block: the
/// completion receives 1 after the right password and 0 after Cancel, once, and with 1 why the password was
/// not remembered when the remember box could not be followed (empty otherwise).
class PLPasswordEntrySheetController : public QDialog
{
public:
    using Completion = std::function<void(int answer, const QString& rememberFailure)>;

    /// Shows the panel application-modal and returns it (it deletes itself once it has ended).
    static PLPasswordEntrySheetController* showModalWithHash(const QString& hash, const QString& hint,
        const QString& guid, const QString& projectTitle, QWidget* parent, Completion completion);

    /// Called before the panel shows (the loading indicator of the opening goes then); none by default.
    static void setWillShowHandler(std::function<void()> handler);

    const PLPasswordEntrySheetLogic& logic() const { return m_logic; }

    QLabel* lblTitel() const { return m_lblTitel; }
    QLabel* lblPasswordError() const { return m_lblPasswordError; }
    QLineEdit* edtPassword() const { return m_edtPassword; }
    QCheckBox* cbRememberPassword() const { return m_cbRememberPassword; }
    QPushButton* btnOk() const { return m_btnOk; }
    QPushButton* btnCancel() const { return m_btnCancel; }
    QWidget* passwordHintView() const { return m_passwordHintView; }
    QLineEdit* edtPasswordHint() const { return m_edtPasswordHint; }

    void onBtnOkClicked();
    void onBtnCancelClicked();
    /// Makes the panel the active window and puts the focus into the password field.
    void bringToFront();

private:
    PLPasswordEntrySheetController(PLPasswordEntrySheetLogic logic, QWidget* parent);
    void showState();

    PLPasswordEntrySheetLogic m_logic;
    QLabel* m_lblTitel = nullptr;
    QLabel* m_lblPassword = nullptr;
    QLabel* m_lblPasswordError = nullptr;
    QLineEdit* m_edtPassword = nullptr;
    QCheckBox* m_cbRememberPassword = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QPushButton* m_btnOk = nullptr;
    QWidget* m_passwordHintView = nullptr;
    QLabel* m_lblPasswordHint = nullptr;
    QLineEdit* m_edtPasswordHint = nullptr;
};
