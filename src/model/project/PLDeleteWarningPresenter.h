#pragma once

#include <QString>

#include <cstdint>
#include <functional>

/// The answers of the delete confirmation.
enum class PLDeleteWarningAnswer : int64_t {
    /// Delete this one.
    Delete = 1,
    /// Delete this one and every other one asked about.
    DeleteAll = 2,
    /// Keep this one (which ends the deletion: nothing is deleted).
    Keep = 3,
    /// Keep all.
    KeepAll = 4,
};

/// The window side of the delete confirmation (a sheet on the main window with the four answers, and the
/// buttons for all only when several entries are asked about). The model only sees this interface, so that it
/// and its tests run without widgets. Every showing ends with exactly one completion, on the main thread.
class PLDeleteWarningPresenter
{
public:
    virtual ~PLDeleteWarningPresenter() = default;

    virtual void showConfirm(
        const QString& title, const QString& message, bool multiple, std::function<void(int64_t answer)> completion)
        = 0;

    /// The presenter of the process; null until the window side installs one.
    static PLDeleteWarningPresenter* shared();
    /// Installs the presenter (not owned); null removes it.
    static void setShared(PLDeleteWarningPresenter* presenter);
};

/// Asks through the installed presenter; without one the answer is 4 (keep all) at once, so that a deletion
/// that asks always ends, deleting nothing.
void showDeleteConfirmation(
    const QString& title, const QString& message, bool multiple, std::function<void(int64_t answer)> completion);
