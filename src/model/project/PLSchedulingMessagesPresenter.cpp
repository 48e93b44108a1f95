/*
 * Keeps the installed presenter for the whole process and gives edits plain functions to ask,
 * report an error or beep. Questions go to the controller even when no presenter is installed,
 * because it then answers 0 and the caller's completion still runs. Errors and beeps have nobody
 * waiting for an answer, so they are simply dropped.
 */
#include "model/project/PLSchedulingMessagesPresenter.h"

#include "model/project/PLSchedulingMessagesController.h"

#include <atomic>

namespace {

// Not owned: whoever installs a presenter must remove it with a null before destroying it.
std::atomic<PLSchedulingMessagesPresenter*> s_presenter { nullptr };

} // namespace

PLSchedulingMessagesPresenter* PLSchedulingMessagesPresenter::shared()
{
    return s_presenter.load();
}

void PLSchedulingMessagesPresenter::setShared(PLSchedulingMessagesPresenter* presenter)
{
    s_presenter.store(presenter);
}

void showSchedulingMessage(PLSchedulingMessageKind kind, const QString& message, PLTask* task,
    std::function<void(int64_t selectedOption)> completion)
{
    PLSchedulingMessagesController::sharedController().runMessage(kind, message, task, std::move(completion));
}

void showSchedulingMessage(PLSchedulingMessageKind kind, const QString& message, PLProject& project,
    std::function<void(int64_t selectedOption)> completion)
{
    PLSchedulingMessagesController::sharedController().runMessage(kind, message, project, std::move(completion));
}

void showSchedulingError(const PLProject* project, const QString& title, const QString& message)
{
    if (PLSchedulingMessagesPresenter* presenter = PLSchedulingMessagesPresenter::shared()) {
        presenter->beep();
        PLSchedulingMessagesController::sharedController().runGeneralError(project, title, message);
    }
}

void schedulingBeep()
{
    if (PLSchedulingMessagesPresenter* presenter = PLSchedulingMessagesPresenter::shared())
        presenter->beep();
}
