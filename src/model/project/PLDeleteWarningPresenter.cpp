/*
 * Passes a delete question to the registered presenter, or answers it at once with KeepAll when
 * none is registered, so that nothing is deleted unasked.
 */
#include "model/project/PLDeleteWarningPresenter.h"

#include <atomic>

namespace {

std::atomic<PLDeleteWarningPresenter*> s_deleteWarningPresenter { nullptr };

} // namespace

PLDeleteWarningPresenter* PLDeleteWarningPresenter::shared()
{
    return s_deleteWarningPresenter.load();
}

// Stores the bare pointer without taking ownership; null unregisters the presenter.
void PLDeleteWarningPresenter::setShared(PLDeleteWarningPresenter* presenter)
{
    s_deleteWarningPresenter.store(presenter);
}

void showDeleteConfirmation(
    const QString& title, const QString& message, bool multiple, std::function<void(int64_t answer)> completion)
{
    if (PLDeleteWarningPresenter* presenter = PLDeleteWarningPresenter::shared()) {
        presenter->showConfirm(title, message, multiple, std::move(completion));
        return;
    }
    if (completion)
        completion(int64_t(PLDeleteWarningAnswer::KeepAll));
}
