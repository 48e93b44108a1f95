/*
 * Holds the state of the one scheduling sheet and carries a request through to its answer. A run
 * method fills in title, text and options, then present hands the presenter a callback, and the
 * option reported through it passes selectedOption before the caller's completion sees it.
 * Preparation must come before presenting, because the presenter shows what was prepared. The
 * state is shared by every showing, so a new message replaces the previous one.
 */
#include "model/project/PLSchedulingMessagesController.h"

#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNotificationCenter.h"

#include <memory>

namespace {

QString schedulingSheetText(const QString& key)
{
    return PLLocalizedString(QStringLiteral("PLSchedulingMessages"), key);
}

} // namespace

PLSchedulingMessagesController& PLSchedulingMessagesController::sharedController()
{
    // Never released: callers and the window keep using it until the process ends.
    static PLSchedulingMessagesController* controller = new PLSchedulingMessagesController();
    return *controller;
}

QStringList PLSchedulingMessagesController::optionKeysForKind(int32_t kind)
{
    // Key numbers start at 1 while the chosen option counts from 0: "PLTaskCalendar" with 2 gives
    // PLTaskCalendarOption1 and PLTaskCalendarOption2, and option 0 has the text of the first.
    const auto keys = [](const char* stem, int count) {
        QStringList list;
        for (int option = 1; option <= count; ++option)
            list.append(QLatin1String(stem) + QLatin1String("Option") + QString::number(option));
        return list;
    };
    switch (kind) {
    case 0:
        return keys("PLStartPreProjectBegin", 2);
    case 2:
        return keys("PLStartOnNonWorkingDay", 3);
    case 3:
        return keys("PLFinishOnNonWorkingDay", 3);
    case 4:
    case 5:
        return keys("PLTaskConstraint", 2);
    case 6:
        return keys("PLStartAndLink", 2);
    case 7:
        return keys("PLTaskConstraintLink", 3);
    case 8:
        return keys("PLTaskCalendar", 2);
    case 9:
        return keys("PLResourceDates", 2);
    case 10:
        return keys("PLExternalResource", 2);
    case 11:
        return keys("PLProjectActuals", 3);
    case 12:
        return keys("PLAssignmentStartOnNonWorkingDay", 3);
    case 13:
        return keys("PLAssignmentFinishOnNonWorkingDay", 3);
    case 14:
        // With a single option there is nothing to choose, so selectedOption answers 0 for this
        // kind.
        return keys("PLSummaryConstraint", 1);
    case 15:
        return keys("PLSummaryChildConstraint", 2);
    default:
        return {};
    }
}

void PLSchedulingMessagesController::setMessageType(int32_t kind)
{
    m_messageType = kind;
    // Hidden until keys are found, so a kind without any leaves by the early return with the view
    // off. Kind 1 after kind 7 keeps a count of 3, yet optionTitles is empty and selectedOption is
    // 0.
    m_showsOptionsView = false;
    // Must come before the key look-up: a plain error has no keys either, but it shows the view
    // with zero options instead of hiding it.
    if (kind == int32_t(PLSchedulingMessageKind::GeneralError)) {
        m_curOptions = 0;
        m_optionKeys.clear();
        m_showsOptionsView = true;
        return;
    }
    const QStringList keys = optionKeysForKind(kind);
    if (keys.isEmpty())
        return; // no options view; the count shown before stays, as the window keeps its groups
    m_optionKeys = keys;
    m_curOptions = keys.size();
    // Drops the answer to the previous message, so that each question starts at its first option.
    m_checkedOption = 0;
    m_showsOptionsView = true;
}

int64_t PLSchedulingMessagesController::selectedOption() const
{
    // A kind without options view shows no choice: the edit is given up whatever a group kept.
    if (!m_showsOptionsView)
        return 0;
    // Accepts only an index that exists among the options: with 2 options a checked 1 gives 1,
    // while 2 or -1 falls through to 0.
    if ((m_curOptions == 2 || m_curOptions == 3) && m_checkedOption >= 0 && m_checkedOption < m_curOptions)
        return m_checkedOption;
    return 0;
}

PLTask* PLSchedulingMessagesController::task() const
{
    // The cast holds because setTask is the only writer and takes a PLTask. The pointer returned
    // does not keep the task alive.
    return static_cast<PLTask*>(m_task.lock().get());
}

void PLSchedulingMessagesController::setTask(PLTask* task)
{
    // A weak reference, so an open sheet does not prolong the life of a deleted task; task() then
    // gives null.
    m_task = task ? task->weak_from_this() : std::weak_ptr<PLEntry>();
}

QStringList PLSchedulingMessagesController::optionTitles() const
{
    QStringList titles;
    if (!m_showsOptionsView)
        return titles;
    for (qsizetype option = 0; option < m_curOptions && option < m_optionKeys.size(); ++option)
        titles.append(schedulingSheetText(m_optionKeys[option]));
    return titles;
}

QString PLSchedulingMessagesController::doNotShowAgainTitle() const
{
    return schedulingSheetText(QStringLiteral("PLDontShowThisAgain"));
}

QString PLSchedulingMessagesController::okTitle() const
{
    return schedulingSheetText(QStringLiteral("OK"));
}

QString PLSchedulingMessagesController::cancelTitle() const
{
    return schedulingSheetText(QStringLiteral("Cancel"));
}

void PLSchedulingMessagesController::showMessageOfType(int32_t kind, const QString& message, PLTask* task)
{
    const PLProject* project = task ? task->project() : m_project;
    // Posted before the fields below change, so an observer that reads the controller now still
    // finds the previous message.
    if (PLDocumentInterface* document = project ? project->document() : nullptr)
        document->postNotification(SchedulingMessageWillShow);
    else
        PLNotificationCenter::defaultCenter().post(SchedulingMessageWillShow);
    setTask(task);
    m_title = schedulingSheetText(QStringLiteral("PLTitle"));
    m_message = message;
    m_doNotShowVisible = true;
    setMessageType(kind);
}

// The caller's title goes to the general title, while the sheet keeps its usual localized one.
// Unlike showMessageOfType, this posts no notification.
void PLSchedulingMessagesController::showGeneralErrorWithTitle(const QString& title, const QString& message)
{
    setTask(nullptr);
    m_title = schedulingSheetText(QStringLiteral("PLTitle"));
    m_message.clear();
    m_doNotShowVisible = false;
    m_curOptions = 0;
    setMessageType(int32_t(PLSchedulingMessageKind::GeneralError));
    m_generalTitle = title;
    m_generalMessage = message;
}

void PLSchedulingMessagesController::setCheckedOption(int64_t option)
{
    m_checkedOption = option;
}

void PLSchedulingMessagesController::handleBtnDoNotShowAgain(bool checked)
{
    m_doNotShowChecked = checked;
    PLTask* task = this->task();
    // A task that died while the sheet was up ends here like a message without one: only the box
    // changes.
    PLProject* project = task ? task->project() : nullptr;
    if (!project)
        return;
    project->setShowSchedulingMessages(!checked);
    // The option is saved with the project: the document counts as edited, with nothing to undo.
    if (PLDocumentInterface* document = project->document())
        document->updateChangeCount(PLDocumentChangeType::Done);
}

void PLSchedulingMessagesController::present(const PLProject* project,
    std::function<void(PLSchedulingMessagesPresenter&, std::function<void(int64_t)>)> show,
    std::function<void(int64_t selectedOption)> completion)
{
    // The project is known only while the window side chooses where the sheet goes: it is not kept for later.
    m_project = project;
    PLSchedulingMessagesPresenter* presenter = PLSchedulingMessagesPresenter::shared();
    if (!presenter || !presenter->canShowSheet()) {
        m_project = nullptr;
        // No sheet can begin: the caller still hears the end of its showing, giving up.
        if (completion)
            completion(0);
        return;
    }
    // Counted before show, since a presenter may end the sheet inside that call. Being a count and
    // not a flag, it stays above zero until the last of several overlapping sheets has ended.
    ++m_showing;
    // The window may report its end more than once (or a second sheet may be ended for it): the caller is
    // told once.
    auto ended = std::make_shared<bool>(false);
    // The flag is shared through a pointer because std::function may copy this callback, and all
    // copies must agree that the end was reported. Capturing this is fine, as the controller is
    // never released.
    show(*presenter, [this, ended, completion = std::move(completion)](int64_t option) {
        if (*ended)
            return;
        *ended = true;
        // Lowered before the completion runs, so that a caller who continues from there no longer
        // counts this sheet as visible.
        --m_showing;
        // Stored first and read back through selectedOption, which limits it to the options shown:
        // for kind 14 a reported 1 reaches the caller as 0, for kind 9 as 1.
        setCheckedOption(option);
        if (completion)
            completion(selectedOption());
    });
    m_project = nullptr;
}

void PLSchedulingMessagesController::runMessage(PLSchedulingMessageKind kind, const QString& message, PLTask* task,
    std::function<void(int64_t selectedOption)> completion)
{
    runMessageAbout(kind, message, task, task ? task->project() : nullptr, std::move(completion));
}

void PLSchedulingMessagesController::runMessage(PLSchedulingMessageKind kind, const QString& message,
    PLProject& project, std::function<void(int64_t selectedOption)> completion)
{
    runMessageAbout(kind, message, nullptr, &project, std::move(completion));
}

void PLSchedulingMessagesController::runMessageAbout(PLSchedulingMessageKind kind, const QString& message, PLTask* task,
    PLProject* project, std::function<void(int64_t selectedOption)> completion)
{
    // Needed before present sets it again: for a message without a task, showMessageOfType finds
    // the document to notify through this field.
    m_project = project;
    showMessageOfType(int32_t(kind), message, task);
    // The lambda may hold the bare task pointer because present calls it, if at all, before
    // returning.
    present(
        project,
        [kind, message, task](PLSchedulingMessagesPresenter& presenter, std::function<void(int64_t)> ended) {
            presenter.showMessage(kind, message, task, std::move(ended));
        },
        std::move(completion));
}

void PLSchedulingMessagesController::runGeneralError(
    const PLProject* project, const QString& title, const QString& message)
{
    // Leaves before anything is prepared, so without a presenter the state of the last message
    // stays as it was.
    if (!PLSchedulingMessagesPresenter::shared())
        return;
    showGeneralErrorWithTitle(title, message);
    present(project,
        [title, message](PLSchedulingMessagesPresenter& presenter, std::function<void(int64_t)> ended) {
            // An error has no options, so its plain end is turned into option 0 to fit the
            // callback of present.
            presenter.showGeneralError(title, message, [ended = std::move(ended)] { ended(0); });
        },
        {});
}
