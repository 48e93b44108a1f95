/*
 * Puts the scheduling questions and errors on screen as one window-modal dialog at a time. Both
 * show methods take the same path: messageWindow() finds the parent, makeDialog() replaces any
 * earlier dialog, open() returns at once, and the finished handler closes the sheet, runs the
 * completion and then calls the visibility observer. Choices made meanwhile are written straight
 * to the shared PLSchedulingMessagesController. The label, button and check box pointers belong to
 * the dialog, so they are good only as long as it lives.
 */
#include "editing/ui/PLSchedulingMessagesSheet.h"

#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/project/PLSchedulingMessagesController.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNotificationCenter.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// The sheet constructed last, not owned; null before the first one and after that one is
// destroyed.
PLSchedulingMessagesSheet* s_schedulingSheet = nullptr;

QString sheetText(const QString& key)
{
    return PLLocalizedString(QStringLiteral("PLSchedulingMessages"), key);
}

} // namespace

PLSchedulingMessagesSheet::PLSchedulingMessagesSheet()
{
    s_schedulingSheet = this;
    PLSchedulingMessagesPresenter::setShared(this);
}

PLSchedulingMessagesSheet::~PLSchedulingMessagesSheet()
{
    // The dialog belongs to its parent window and its finished handler captures this object, so it
    // must not outlive it.
    if (m_dialog)
        delete m_dialog.data();
    // Compared first, so that destroying an older sheet does not unregister a newer one.
    if (PLSchedulingMessagesPresenter::shared() == this)
        PLSchedulingMessagesPresenter::setShared(nullptr);
    if (s_schedulingSheet == this)
        s_schedulingSheet = nullptr;
}

PLSchedulingMessagesSheet* PLSchedulingMessagesSheet::instance()
{
    return s_schedulingSheet;
}

bool PLSchedulingMessagesSheet::isSheetVisible()
{
    // Either source is enough: the controller's own flag or a dialog really showing. The null
    // checks let this be asked before a sheet exists.
    return PLSchedulingMessagesController::sharedController().isWindowVisible()
        || (s_schedulingSheet && s_schedulingSheet->m_dialog && s_schedulingSheet->m_dialog->isVisible());
}

QStringList PLSchedulingMessagesSheet::optionKeysForKind(PLSchedulingMessageKind kind)
{
    return PLSchedulingMessagesController::optionKeysForKind(int32_t(kind));
}

QDialog* PLSchedulingMessagesSheet::makeDialog(QWidget* window, const QString& title, const QString& message)
{
    if (m_dialog)
        delete m_dialog.data();
    auto* dialog = new QDialog(window);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setWindowTitle(title);
    // Both show methods cast the dialog's layout back to QVBoxLayout, so this type cannot change
    // on its own.
    auto* layout = new QVBoxLayout(dialog);
    auto* titleLabel = new QLabel(title, dialog);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    layout->addWidget(titleLabel);
    m_message = new QLabel(message, dialog);
    m_message->setWordWrap(true);
    layout->addWidget(m_message);
    // The buttons listed here belonged to the previous dialog; selectedOption() must not meet them
    // once m_dialog is set again.
    m_options.clear();
    m_dialog = dialog;
    return dialog;
}

bool PLSchedulingMessagesSheet::canShowSheet() const
{
    return messageWindow() != nullptr;
}

QWidget* PLSchedulingMessagesSheet::messageWindow() const
{
    const PLProject* project = PLSchedulingMessagesController::sharedController().project();
    // The project may be null, and the provider has to cope with that. Without a provider the
    // active window is taken, which is null while no window of the application is active.
    return m_windowProvider ? m_windowProvider(project) : QApplication::activeWindow();
}

// Title, text and options come from the shared controller and not from the arguments, so the
// controller must be prepared before the call. The call returns while the sheet is still open.
void PLSchedulingMessagesSheet::showMessage(PLSchedulingMessageKind kind, const QString& message, PLTask* task,
    std::function<void(int64_t selectedOption)> completion)
{
    (void)kind;
    (void)message;
    (void)task;
    QWidget* window = messageWindow();
    if (!window) {
        // Nowhere to show the question: the edit is given up, and the caller hears so exactly once.
        if (completion)
            completion(0);
        return;
    }
    // The sheet shows what the controller prepared and reports the clicks back to it.
    PLSchedulingMessagesController& state = PLSchedulingMessagesController::sharedController();
    QDialog* dialog = makeDialog(window, state.title(), state.message());
    auto* layout = static_cast<QVBoxLayout*>(dialog->layout());
    auto* group = new QButtonGroup(dialog);
    const QStringList titles = state.optionTitles();
    for (qsizetype i = 0; i < titles.size(); ++i) {
        auto* option = new QRadioButton(titles[i], dialog);
        option->setChecked(state.checkedOption() == i);
        // The button's id is its index in the titles, the same number that checkedOption() and the
        // completion use: with checkedOption() at 1, the second button starts checked.
        group->addButton(option, int(i));
        layout->addWidget(option);
        m_options.append(option);
    }
    // Connected after the buttons have their first state, so building the sheet writes nothing
    // back. A change from option 0 to 2 signals both 0 going off and 2 going on; only the latter
    // is stored.
    QObject::connect(group, &QButtonGroup::idToggled, dialog, [](int id, bool checked) {
        if (checked)
            PLSchedulingMessagesController::sharedController().setCheckedOption(id);
    });

    m_doNotShow = new QCheckBox(state.doNotShowAgainTitle(), dialog);
    m_doNotShow->setChecked(state.isDoNotShowAgainChecked());
    m_doNotShow->setVisible(state.isDoNotShowAgainVisible());
    layout->addWidget(m_doNotShow);
    QObject::connect(m_doNotShow, &QCheckBox::toggled, dialog,
        [](bool checked) { PLSchedulingMessagesController::sharedController().handleBtnDoNotShowAgain(checked); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(state.okTitle(), dialog);
    m_ok->setDefault(true);
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);
    QObject::connect(m_ok, &QPushButton::clicked, dialog, &QDialog::accept);

    // The completion runs once, whichever way the sheet ends.
    auto pending = std::make_shared<std::function<void(int64_t)>>(std::move(completion));
    // The result code is ignored, so Escape reports the checked option just as OK does.
    QObject::connect(dialog, &QDialog::finished, dialog, [this, pending](int) {
        // Read before closeSheet(), which clears m_dialog; after that the answer would be 0
        // whatever was checked.
        const int64_t option = selectedOption();
        closeSheet();
        // m_dialog is already null here, so a completion that shows another message builds a new
        // dialog without deleting the one still emitting this signal.
        if (auto run = std::exchange(*pending, {}))
            run(option);
        // After the caller heard the end: the commands are enabled again only then.
        if (m_visibilityObserver)
            m_visibilityObserver();
    });
    dialog->open();
    if (m_visibilityObserver)
        m_visibilityObserver();
}

void PLSchedulingMessagesSheet::showGeneralError(
    const QString& title, const QString& message, std::function<void()> completion)
{
    QWidget* window = messageWindow();
    // No sheet appears in this case, so the visibility observer is not called either.
    if (!window) {
        if (completion)
            completion();
        return;
    }
    QDialog* dialog = makeDialog(window, sheetText(QStringLiteral("PLTitle")), QString());
    auto* layout = static_cast<QVBoxLayout*>(dialog->layout());
    auto* errorTitle = new QLabel(title, dialog);
    QFont bold = errorTitle->font();
    bold.setBold(true);
    errorTitle->setFont(bold);
    layout->addWidget(errorTitle);
    auto* errorText = new QLabel(message, dialog);
    errorText->setWordWrap(true);
    layout->addWidget(errorText);
    m_message->setText(message);
    // This dialog has no such box, and the pointer may still refer to one from an earlier dialog.
    m_doNotShow = nullptr;
    m_ok = new QPushButton(sheetText(QStringLiteral("OK")), dialog);
    layout->addWidget(m_ok, 0, Qt::AlignRight);
    QObject::connect(m_ok, &QPushButton::clicked, dialog, &QDialog::accept);
    auto pending = std::make_shared<std::function<void()>>(std::move(completion));
    QObject::connect(dialog, &QDialog::finished, dialog, [this, pending](int) {
        closeSheet();
        if (auto run = std::exchange(*pending, {}))
            run();
        if (m_visibilityObserver)
            m_visibilityObserver();
    });
    dialog->open();
    if (m_visibilityObserver)
        m_visibilityObserver();
}

void PLSchedulingMessagesSheet::closeSheet()
{
    if (m_dialog) {
        m_dialog->hide();
        // Runs inside the dialog's own finished signal, so deletion waits for the event loop.
        // Clearing m_dialog at once makes the sheet count as gone already.
        m_dialog->deleteLater();
        m_dialog = nullptr;
    }
}

void PLSchedulingMessagesSheet::beep()
{
    QApplication::beep();
}

QString PLSchedulingMessagesSheet::messageText() const
{
    // m_message is not reset on closing; the check of m_dialog keeps a dead label from being read.
    return m_message && m_dialog ? m_message->text() : QString();
}

int64_t PLSchedulingMessagesSheet::selectedOption() const
{
    // With fewer than two options there is nothing to choose, so the answer is 0, the same as when
    // none is checked.
    if (!m_dialog || m_options.size() < 2)
        return 0;
    for (qsizetype i = 0; i < m_options.size(); ++i) {
        if (m_options[i]->isChecked())
            return i;
    }
    return 0;
}
