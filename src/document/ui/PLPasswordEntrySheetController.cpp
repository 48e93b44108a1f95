/*
 * Asks for a project's password in a dialog and reports the result through a completion.
 * showModalWithHash() builds the logic from the given values, connects the completion, opens the
 * dialog and returns without waiting. OK hands the typed text to m_logic: an accepted entry closes
 * the dialog, any other leaves it open for another try. showState() copies the logic's error and
 * hint state into the widgets after construction, typing and OK. The dialog deletes itself once it
 * closes.
 */
#include "document/ui/PLPasswordEntrySheetController.h"

#include "controls/ui/PLWindowFit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A static inside the function is created on first use, so it does not depend on initialization
// order between files. The returned reference lets the setter and showModalWithHash() share one
// handler.
std::function<void()>& passwordEntryWillShowHandler()
{
    static std::function<void()> handler;
    return handler;
}

} // namespace

// There is one handler for all dialogs: a new one replaces the old, and an empty one switches the
// call off.
void PLPasswordEntrySheetController::setWillShowHandler(std::function<void()> handler)
{
    passwordEntryWillShowHandler() = std::move(handler);
}

PLPasswordEntrySheetController::PLPasswordEntrySheetController(PLPasswordEntrySheetLogic logic, QWidget* parent)
    : QDialog(parent)
    , m_logic(std::move(logic))
{
    setWindowTitle(m_logic.windowTitle());
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);

    m_lblTitel = new QLabel(m_logic.titleText(), this);
    m_lblTitel->setWordWrap(true);
    m_lblPassword = new QLabel(PLPasswordEntrySheetLogic::text("PasswordLabel"), this);
    m_edtPassword = new QLineEdit(this);
    m_edtPassword->setEchoMode(QLineEdit::Password);
    m_lblPasswordError = new QLabel(PLPasswordEntrySheetLogic::text("PasswordErrorLabel"), this);
    m_lblPasswordError->setStyleSheet(QStringLiteral("color: #c00000"));

    // The hint's label and field share one container, so a single setVisible() shows or hides
    // both.
    m_passwordHintView = new QWidget(this);
    auto* hintLayout = new QHBoxLayout(m_passwordHintView);
    hintLayout->setContentsMargins(0, 0, 0, 0);
    m_lblPasswordHint = new QLabel(PLPasswordEntrySheetLogic::text("PasswordHintLabel"), m_passwordHintView);
    m_edtPasswordHint = new QLineEdit(m_logic.hint(), m_passwordHintView);
    // The hint can be selected and copied but not edited.
    m_edtPasswordHint->setReadOnly(true);
    hintLayout->addWidget(m_lblPasswordHint);
    hintLayout->addWidget(m_edtPasswordHint, 1);

    m_cbRememberPassword = new QCheckBox(PLPasswordEntrySheetLogic::text("RememberPasswordLabel"), this);
    m_cbRememberPassword->setChecked(false);
    // A non-empty reason disables the box, which then stays unticked and shows the reason as its
    // tooltip.
    const QString unavailable = m_logic.rememberUnavailableReason();
    if (!unavailable.isEmpty()) {
        m_cbRememberPassword->setEnabled(false);
        m_cbRememberPassword->setToolTip(unavailable);
    }

    m_btnCancel = new QPushButton(PLPasswordEntrySheetLogic::cancelTitle(), this);
    m_btnOk = new QPushButton(PLPasswordEntrySheetLogic::okTitle(), this);
    m_btnOk->setDefault(true);
    m_btnCancel->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(m_lblPassword, m_edtPassword);
    // The empty label puts the error text in the field column, right below the password.
    form->addRow(QString(), m_lblPasswordError);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cbRememberPassword);
    buttons->addStretch(1);
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOk);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lblTitel);
    layout->addLayout(form);
    layout->addWidget(m_passwordHintView);
    layout->addLayout(buttons);

    connect(m_btnOk, &QPushButton::clicked, this, [this] { onBtnOkClicked(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { onBtnCancelClicked(); });
    connect(m_edtPassword, &QLineEdit::textEdited, this, [this] {
        m_logic.passwordTextDidChange();
        showState();
    });
    PLWindowFit::fitTitle(this);
    // The error label was created without being hidden, so this first call brings it in line with
    // the logic before the dialog opens. It has to follow the creation of the widgets it touches.
    showState();
}

PLPasswordEntrySheetController* PLPasswordEntrySheetController::showModalWithHash(const QString& hash,
    const QString& hint, const QString& guid, const QString& projectTitle, QWidget* parent, Completion completion)
{
    auto* controller
        = new PLPasswordEntrySheetController(PLPasswordEntrySheetLogic(hash, hint, guid, projectTitle), parent);
    // Runs after the dialog is built but before it is shown. The handler is not given the dialog.
    if (auto& handler = passwordEntryWillShowHandler())
        handler();
    // Qt defers the deletion on close to the event loop, so the controller still exists when this
    // runs and its logic can be read. The completion gets 1 and the rememberFailure() text, or 0
    // and an empty string.
    connect(controller, &QDialog::finished, controller, [controller, completion = std::move(completion)](int result) {
        const bool accepted = result == QDialog::Accepted;
        if (completion)
            completion(accepted ? 1 : 0, accepted ? controller->m_logic.rememberFailure() : QString());
    });
    controller->open();
    // The zero timer waits until control is back in the event loop. With the controller as
    // context, the call is dropped if the dialog is deleted first.
    QTimer::singleShot(0, controller, [controller] { controller->bringToFront(); });
    return controller;
}

void PLPasswordEntrySheetController::showState()
{
    m_lblPasswordError->setText(m_logic.errorText());
    m_lblPasswordError->setVisible(m_logic.isErrorVisible());
    m_passwordHintView->setVisible(m_logic.isHintVisible());
    // The title wraps: without this the window keeps its height and the rows squeeze the field.
    PLWindowFit::fitToLayout(this);
}

// Keyboard input goes to the active window, so the dialog is raised and activated before the field
// gets the focus.
void PLPasswordEntrySheetController::bringToFront()
{
    raise();
    activateWindow();
    m_edtPassword->setFocus();
}

void PLPasswordEntrySheetController::onBtnOkClicked()
{
    m_btnOk->setFocus();
    const bool remember = m_cbRememberPassword->isEnabled() && m_cbRememberPassword->isChecked();
    // The text must be read before it is cleared below, and clearing comes before accept() because
    // that runs the completion before it returns.
    const auto outcome = m_logic.ok(m_edtPassword->text(), remember);
    showState();
    if (outcome == PLPasswordEntrySheetLogic::Outcome::Accepted) {
        m_edtPassword->clear();
        accept();
        return;
    }
    // Takes the focus back from the button and selects the text, so the next key replaces it:
    // after a refused "abc", typing "x" leaves "x" and not "abcx".
    m_edtPassword->setFocus();
    m_edtPassword->selectAll();
}

void PLPasswordEntrySheetController::onBtnCancelClicked()
{
    m_edtPassword->clear();
    reject();
}
