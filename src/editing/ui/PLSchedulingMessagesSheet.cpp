#include "editing/ui/PLSchedulingMessagesSheet.h"

#include "model/PLDocumentInterface.h"
#include "model/PLProject.h"
#include "model/PLTask.h"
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

PLSchedulingMessagesSheet* s_schedulingSheet = nullptr;

const QString ShedulingMessageWillShow = QStringLiteral("ShedulingMessageWillShow");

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
    if (m_dialog)
        delete m_dialog.data();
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
    return s_schedulingSheet && s_schedulingSheet->m_dialog && s_schedulingSheet->m_dialog->isVisible();
}

QStringList PLSchedulingMessagesSheet::optionKeysForKind(PLSchedulingMessageKind kind)
{
    const auto keys = [](const char* stem, int count) {
        QStringList list;
        for (int i = 1; i <= count; ++i)
            list.append(QStringLiteral("%1Option%2").arg(QLatin1String(stem)).arg(i));
        return list;
    };
    switch (kind) {
    case PLSchedulingMessageKind::StartBeforeProjectStart:
        return keys("PLStartPreProjectBegin", 2);
    case PLSchedulingMessageKind::StartOnNonWorkingDay:
        return keys("PLStartOnNonWorkingDay", 3);
    case PLSchedulingMessageKind::FinishOnNonWorkingDay:
        return keys("PLFinishOnNonWorkingDay", 3);
    case PLSchedulingMessageKind::ConstraintStart:
    case PLSchedulingMessageKind::ConstraintFinish:
        return keys("PLTaskConstraint", 2);
    case PLSchedulingMessageKind::StartAndLink:
        return keys("PLStartAndLink", 2);
    case PLSchedulingMessageKind::ConstraintAndLink:
        return keys("PLTaskConstraintLink", 3);
    case PLSchedulingMessageKind::TaskCalendar:
        return keys("PLTaskCalendar", 2);
    case PLSchedulingMessageKind::ResourceDates:
        return keys("PLResourceDates", 2);
    case PLSchedulingMessageKind::ExternalResource:
        return keys("PLExternalResource", 2);
    case PLSchedulingMessageKind::ProjectActuals:
        return keys("PLProjectActuals", 3);
    case PLSchedulingMessageKind::AssignmentStartOnNonWorkingDay:
        return keys("PLAssignmentStartOnNonWorkingDay", 3);
    case PLSchedulingMessageKind::AssignmentFinishOnNonWorkingDay:
        return keys("PLAssignmentFinishOnNonWorkingDay", 3);
    case PLSchedulingMessageKind::SummaryConstraint:
        return keys("PLSummaryConstraint", 1);
    case PLSchedulingMessageKind::SummaryChildConstraint:
        return keys("PLSummaryChildConstraint", 2);
    case PLSchedulingMessageKind::GeneralError:
        break;
    }
    return {};
}

QDialog* PLSchedulingMessagesSheet::makeDialog(QWidget* window, const QString& title, const QString& message)
{
    if (m_dialog)
        delete m_dialog.data();
    auto* dialog = new QDialog(window);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setWindowTitle(title);
    auto* layout = new QVBoxLayout(dialog);
    auto* titleLabel = new QLabel(title, dialog);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    layout->addWidget(titleLabel);
    m_message = new QLabel(message, dialog);
    m_message->setWordWrap(true);
    layout->addWidget(m_message);
    m_options.clear();
    m_dialog = dialog;
    return dialog;
}

void PLSchedulingMessagesSheet::showMessage(PLSchedulingMessageKind kind, const QString& message, PLTask* task,
    std::function<void(int64_t selectedOption)> completion)
{
    PLProject* project = task ? task->project() : nullptr;
    PLDocumentInterface* document = project ? project->document() : nullptr;
    if (document)
        document->postNotification(ShedulingMessageWillShow);
    else
        PLNotificationCenter::defaultCenter().post(ShedulingMessageWillShow, nullptr);

    QWidget* window = m_windowProvider ? m_windowProvider(task) : QApplication::activeWindow();
    if (!window) {
        // Nowhere to show the question: the edit is given up, and the caller hears so exactly once.
        if (completion)
            completion(0);
        return;
    }
    QDialog* dialog = makeDialog(window, sheetText(QStringLiteral("PLTitle")), message);
    auto* layout = static_cast<QVBoxLayout*>(dialog->layout());
    auto* group = new QButtonGroup(dialog);
    const QStringList keys = optionKeysForKind(kind);
    for (const QString& key : keys) {
        auto* option = new QRadioButton(sheetText(key), dialog);
        group->addButton(option);
        layout->addWidget(option);
        m_options.append(option);
    }
    if (!m_options.isEmpty())
        m_options.constFirst()->setChecked(true);

    m_doNotShow = new QCheckBox(sheetText(QStringLiteral("PLDontShowThisAgain")), dialog);
    m_doNotShow->setChecked(m_doNotShowChecked);
    layout->addWidget(m_doNotShow);
    QObject::connect(m_doNotShow, &QCheckBox::toggled, dialog, [this, project, document](bool checked) {
        m_doNotShowChecked = checked;
        if (!project)
            return;
        project->setShowShedulingMessages(!checked);
        if (document)
            document->updateChangeCount(PLDocumentChangeType::Done);
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(sheetText(QStringLiteral("OK")), dialog);
    m_ok->setDefault(true);
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);
    QObject::connect(m_ok, &QPushButton::clicked, dialog, &QDialog::accept);

    // The completion runs once, whichever way the sheet ends.
    auto pending = std::make_shared<std::function<void(int64_t)>>(std::move(completion));
    QObject::connect(dialog, &QDialog::finished, dialog, [this, pending](int) {
        const int64_t option = selectedOption();
        sheetDidEnd();
        if (auto run = std::exchange(*pending, {}))
            run(option);
    });
    dialog->open();
    if (m_visibilityObserver)
        m_visibilityObserver();
}

void PLSchedulingMessagesSheet::showGeneralError(
    const QString& title, const QString& message, std::function<void()> completion)
{
    QWidget* window = m_windowProvider ? m_windowProvider(nullptr) : QApplication::activeWindow();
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
    m_doNotShow = nullptr;
    m_ok = new QPushButton(sheetText(QStringLiteral("OK")), dialog);
    layout->addWidget(m_ok, 0, Qt::AlignRight);
    QObject::connect(m_ok, &QPushButton::clicked, dialog, &QDialog::accept);
    auto pending = std::make_shared<std::function<void()>>(std::move(completion));
    QObject::connect(dialog, &QDialog::finished, dialog, [this, pending](int) {
        sheetDidEnd();
        if (auto run = std::exchange(*pending, {}))
            run();
    });
    dialog->open();
    if (m_visibilityObserver)
        m_visibilityObserver();
}

void PLSchedulingMessagesSheet::sheetDidEnd()
{
    if (m_dialog) {
        m_dialog->hide();
        m_dialog->deleteLater();
        m_dialog = nullptr;
    }
    if (m_visibilityObserver)
        m_visibilityObserver();
}

void PLSchedulingMessagesSheet::beep()
{
    QApplication::beep();
}

QString PLSchedulingMessagesSheet::messageText() const
{
    return m_message && m_dialog ? m_message->text() : QString();
}

int64_t PLSchedulingMessagesSheet::selectedOption() const
{
    if (!m_dialog || m_options.size() < 2)
        return 0;
    for (qsizetype i = 0; i < m_options.size(); ++i) {
        if (m_options[i]->isChecked())
            return i;
    }
    return 0;
}
