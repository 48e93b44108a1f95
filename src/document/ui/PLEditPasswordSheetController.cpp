/*
 * Builds the dialog for a project's password and passes the user's input to m_logic, which decides
 * what happens next. A button handler reads the fields it needs, calls the matching logic method
 * and gives the returned outcome to finish(). That repaints the error labels, then either keeps
 * the dialog open or clears the passwords and closes it. Typing takes a shorter path: the logic is
 * told which field changed and showState() repaints. Closing runs the caller's completion, after
 * which the dialog deletes itself, so the pointer from runSheetForProject() must not be kept
 * beyond that.
 */
#include "document/ui/PLEditPasswordSheetController.h"

#include "controls/ui/PLWindowFit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* editPasswordField(QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setEchoMode(QLineEdit::Password);
    return field;
}

// The label starts hidden, so its grid row takes no height until showState() makes it visible.
QLabel* editPasswordErrorLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setStyleSheet(QStringLiteral("color: #c00000"));
    label->hide();
    return label;
}

} // namespace

PLEditPasswordSheetController::PLEditPasswordSheetController(PLProject* project, QWidget* onWindow)
    : QDialog(onWindow)
    , m_currentProject(project)
    , m_logic(project)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(onWindow ? Qt::WindowModal : Qt::ApplicationModal);
    setWindowTitle(m_logic.title());
    using T = PLEditPasswordSheetLogic;

    m_lblTitle = new QLabel(m_logic.title(), this);
    m_lblOldPassword = new QLabel(T::text("OldPasswordLabel"), this);
    m_edtOldPassword = editPasswordField(this);
    m_lblOldPasswordError = editPasswordErrorLabel(this);
    m_lblNewPassword = new QLabel(m_logic.newPasswordLabel(), this);
    m_edtNewPassword = editPasswordField(this);
    m_lblNewPasswordError = editPasswordErrorLabel(this);
    m_lblVerifyPassword = new QLabel(T::text("VerifyLabel"), this);
    m_edtVerifyPassword = editPasswordField(this);
    m_lblPasswordHint = new QLabel(T::text("PasswordHintLabel"), this);
    m_edtPasswordHint = new QLineEdit(this);
    m_cbRememberPassword = new QCheckBox(T::text("RememberPasswordLabel"), this);
    m_cbRememberPassword->setChecked(m_logic.rememberInitially());
    // A non-empty reason overrules rememberInitially(): the tick is taken back and the disabled
    // box explains itself through its tooltip.
    const QString unavailable = m_logic.rememberUnavailableReason();
    if (!unavailable.isEmpty()) {
        m_cbRememberPassword->setChecked(false);
        m_cbRememberPassword->setEnabled(false);
        m_cbRememberPassword->setToolTip(unavailable);
    }
    m_btnLeft = new QPushButton(m_logic.leftButtonTitle(), this);
    m_btnMiddle = new QPushButton(m_logic.middleButtonTitle(), this);
    m_btnRight = new QPushButton(m_logic.rightButtonTitle(), this);
    // Return presses the right button. Push buttons in a dialog are auto-default, so a focused one
    // would otherwise take Return over; the other two have that switched off.
    m_btnRight->setDefault(true);
    m_btnLeft->setAutoDefault(false);
    m_btnMiddle->setAutoDefault(false);

    // Hidden fields still exist and are still read by the handlers; an old password field that was
    // never shown simply yields an empty string.
    const bool change = m_logic.isOldPasswordRowVisible();
    m_lblOldPassword->setVisible(change);
    m_edtOldPassword->setVisible(change);
    m_btnLeft->setVisible(m_logic.isLeftButtonVisible());

    auto* grid = new QGridLayout;
    // The counter moves on only with the last widget of a row, so a label and its field share one.
    // The old password takes row 0 and its error row 1, the new password row 2 and its error row
    // 3.
    int row = 0;
    grid->addWidget(m_lblOldPassword, row, 0);
    grid->addWidget(m_edtOldPassword, row++, 1);
    grid->addWidget(m_lblOldPasswordError, row++, 1);
    grid->addWidget(m_lblNewPassword, row, 0);
    grid->addWidget(m_edtNewPassword, row++, 1);
    grid->addWidget(m_lblNewPasswordError, row++, 1);
    grid->addWidget(m_lblVerifyPassword, row, 0);
    grid->addWidget(m_edtVerifyPassword, row++, 1);
    grid->addWidget(m_lblPasswordHint, row, 0);
    grid->addWidget(m_edtPasswordHint, row++, 1);
    grid->addWidget(m_cbRememberPassword, row++, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnLeft);
    buttons->addStretch(1);
    buttons->addWidget(m_btnMiddle);
    buttons->addWidget(m_btnRight);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lblTitle);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(m_btnLeft, &QPushButton::clicked, this, [this] { onBtnLeftClicked(); });
    connect(m_btnMiddle, &QPushButton::clicked, this, [this] { onBtnMiddleClicked(); });
    connect(m_btnRight, &QPushButton::clicked, this, [this] { onBtnRightClicked(); });
    // textEdited reports the user's edits only, not changes made by code, so clearPasswords() does
    // not call back into the logic.
    const auto typed = [this](QLineEdit* field, T::Field which) {
        connect(field, &QLineEdit::textEdited, this, [this, which] {
            m_logic.textDidChange(which);
            showState();
        });
    };
    typed(m_edtOldPassword, T::Field::OldPassword);
    typed(m_edtNewPassword, T::Field::NewPassword);
    typed(m_edtVerifyPassword, T::Field::VerifyPassword);
    PLWindowFit::fitTitle(this);
}

// Returns while the dialog is still open; the result arrives later through finished. Accepted
// becomes 1 and any other result, such as Escape, becomes 0. An empty completion is skipped.
PLEditPasswordSheetController* PLEditPasswordSheetController::runSheetForProject(
    PLProject* project, QWidget* onWindow, Completion completion)
{
    auto* controller = new PLEditPasswordSheetController(project, onWindow);
    connect(controller, &QDialog::finished, controller, [completion = std::move(completion)](int result) {
        if (completion)
            completion(result == QDialog::Accepted ? 1 : 0);
    });
    // The cursor goes to the first field the user has to fill: the old password if its row is
    // shown, otherwise the new one.
    controller->open();
    (controller->m_logic.isOldPasswordRowVisible() ? controller->m_edtOldPassword : controller->m_edtNewPassword)
        ->setFocus();
    return controller;
}

// Copies the logic's error state into the labels. The fit comes last because a shown or hidden
// error row changes the height the layout needs.
void PLEditPasswordSheetController::showState()
{
    m_lblOldPasswordError->setText(m_logic.oldErrorText());
    m_lblOldPasswordError->setVisible(m_logic.isOldErrorVisible());
    m_lblNewPasswordError->setText(m_logic.newErrorText());
    m_lblNewPasswordError->setVisible(m_logic.isNewErrorVisible());
    PLWindowFit::fitToLayout(this);
}

// Call this only after the logic has returned its outcome, because the handlers take their input
// from these fields. The hint is left as it is.
void PLEditPasswordSheetController::clearPasswords()
{
    m_edtOldPassword->clear();
    m_edtNewPassword->clear();
    m_edtVerifyPassword->clear();
}

// Both closing outcomes clear the passwords first: accept() and reject() emit finished before they
// return, so the completion already finds the fields empty. Stay keeps the typed text so that the
// user can correct it.
void PLEditPasswordSheetController::finish(PLEditPasswordSheetLogic::Outcome outcome)
{
    using T = PLEditPasswordSheetLogic;
    showState();
    switch (outcome) {
    case T::Outcome::Stay:
        // The click handler moved the focus to its button, so it is brought back to the field the
        // logic names. With None it stays on the button.
        switch (m_logic.focusField()) {
        case T::Field::OldPassword:
            m_edtOldPassword->setFocus();
            break;
        case T::Field::NewPassword:
            m_edtNewPassword->setFocus();
            break;
        case T::Field::VerifyPassword:
            m_edtVerifyPassword->setFocus();
            break;
        case T::Field::None:
            break;
        }
        return;
    case T::Outcome::Cancelled:
        clearPasswords();
        reject();
        return;
    case T::Outcome::Changed:
        clearPasswords();
        accept();
        return;
    }
}

void PLEditPasswordSheetController::onBtnLeftClicked()
{
    m_btnLeft->setFocus();
    finish(m_logic.left());
}

void PLEditPasswordSheetController::onBtnMiddleClicked()
{
    m_btnMiddle->setFocus();
    // Only the old password is passed on here; text in the new, verify and hint fields is not.
    finish(m_logic.middle(m_edtOldPassword->text()));
}

void PLEditPasswordSheetController::onBtnRightClicked()
{
    m_btnRight->setFocus();
    // A disabled box counts as unticked, whatever its check state.
    const bool remember = m_cbRememberPassword->isEnabled() && m_cbRememberPassword->isChecked();
    finish(m_logic.right(m_edtOldPassword->text(), m_edtNewPassword->text(), m_edtVerifyPassword->text(),
        m_edtPasswordHint->text(), remember));
}
