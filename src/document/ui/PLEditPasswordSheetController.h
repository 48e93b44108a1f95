#pragma once

#include "document/PLEditPasswordSheetLogic.h"

#include <QDialog>

#include <functional>

class PLProject;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

/// The sheet on a document window that sets, changes or removes the project's password. It does not
/// block: the completion receives 1 when the password changed and 0 when the sheet was cancelled.
class PLEditPasswordSheetController : public QDialog
{
public:
    using Completion = std::function<void(int)>;

    /// Shows the sheet window-modal on the document window and returns it (it deletes itself when it ends).
    static PLEditPasswordSheetController* runSheetForProject(
        PLProject* project, QWidget* onWindow, Completion completion = {});

    const PLEditPasswordSheetLogic& logic() const { return m_logic; }
    PLProject* currentProject() const { return m_currentProject; }

    QLabel* lblTitle() const { return m_lblTitle; }
    QLabel* lblOldPassword() const { return m_lblOldPassword; }
    QLabel* lblOldPasswordError() const { return m_lblOldPasswordError; }
    QLineEdit* edtOldPassword() const { return m_edtOldPassword; }
    QLabel* lblNewPassword() const { return m_lblNewPassword; }
    QLabel* lblNewPasswordError() const { return m_lblNewPasswordError; }
    QLineEdit* edtNewPassword() const { return m_edtNewPassword; }
    QLineEdit* edtVerifyPassword() const { return m_edtVerifyPassword; }
    QLineEdit* edtPasswordHint() const { return m_edtPasswordHint; }
    QCheckBox* cbRememberPassword() const { return m_cbRememberPassword; }
    QPushButton* btnLeft() const { return m_btnLeft; }
    QPushButton* btnMiddle() const { return m_btnMiddle; }
    QPushButton* btnRight() const { return m_btnRight; }

    void onBtnLeftClicked();
    void onBtnMiddleClicked();
    void onBtnRightClicked();

private:
    PLEditPasswordSheetController(PLProject* project, QWidget* onWindow);
    void showState();
    void finish(PLEditPasswordSheetLogic::Outcome outcome);
    void clearPasswords();

    PLProject* m_currentProject;
    PLEditPasswordSheetLogic m_logic;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblOldPassword = nullptr;
    QLabel* m_lblOldPasswordError = nullptr;
    QLineEdit* m_edtOldPassword = nullptr;
    QLabel* m_lblNewPassword = nullptr;
    QLabel* m_lblNewPasswordError = nullptr;
    QLineEdit* m_edtNewPassword = nullptr;
    QLabel* m_lblVerifyPassword = nullptr;
    QLineEdit* m_edtVerifyPassword = nullptr;
    QLabel* m_lblPasswordHint = nullptr;
    QLineEdit* m_edtPasswordHint = nullptr;
    QCheckBox* m_cbRememberPassword = nullptr;
    QPushButton* m_btnLeft = nullptr;
    QPushButton* m_btnMiddle = nullptr;
    QPushButton* m_btnRight = nullptr;
};
