#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class PLProject;
class PLTask;

/// Kinds of scheduling message with their options; the stored numbers of the scheduling-messages sheet.
enum class PLSchedulingMessageKind : int32_t {
    StartBeforeProjectStart = 0,
    StartOnNonWorkingDay = 2,
    FinishOnNonWorkingDay = 3,
    ConstraintStart = 4,
    ConstraintFinish = 5,
    StartAndLink = 6,
    ConstraintAndLink = 7,
    TaskCalendar = 8,
    ResourceDates = 9,
    ExternalResource = 10,
    ProjectActuals = 11,
    AssignmentStartOnNonWorkingDay = 12,
    AssignmentFinishOnNonWorkingDay = 13,
    SummaryConstraint = 14,
    SummaryChildConstraint = 15,
    GeneralError = 100,
};

/// The window side of the scheduling-messages sheet: it shows the state that PLSchedulingMessagesController
/// prepared (title, message, options, the do-not-show-again box) as a window-modal sheet on the main window,
/// reports clicks to the controller and ends the sheet. The model only sees this interface, so that it and
/// its tests run without widgets. Every showing ends with exactly one completion, on the main thread after
/// the sheet ended; a window side that cannot begin the sheet after all completes at once with option 0.
class PLSchedulingMessagesPresenter
{
public:
    virtual ~PLSchedulingMessagesPresenter() = default;

    /// Shows the message with the options of its kind, the first one selected; the completion receives the
    /// index (0, 1 or 2) of the option selected when the sheet ended.
    virtual void showMessage(PLSchedulingMessageKind kind, const QString& message, PLTask* task,
        std::function<void(int64_t selectedOption)> completion)
        = 0;
    /// Shows an error with a title and no options.
    virtual void showGeneralError(const QString& title, const QString& message, std::function<void()> completion) = 0;
    /// The system's alert sound for a refused edit.
    virtual void beep() { }
    /// False when no sheet can begin now (no main window): the controller then answers option 0 at once.
    virtual bool canShowSheet() const { return true; }

    /// The presenter of the process; null until the window side installs one (then messages end at once
    /// with the first option and errors are only dropped).
    static PLSchedulingMessagesPresenter* shared();
    /// Installs the presenter (not owned); null removes it.
    static void setShared(PLSchedulingMessagesPresenter* presenter);
};

/// Asks through the shared sheet (PLSchedulingMessagesController), on the window of the task's document; the
/// completion gets its selectedOption, at once 0 when no sheet can be shown.
void showSchedulingMessage(PLSchedulingMessageKind kind, const QString& message, PLTask* task,
    std::function<void(int64_t selectedOption)> completion);
/// The same for a message that concerns the project but no task of it: on the window of its document.
void showSchedulingMessage(PLSchedulingMessageKind kind, const QString& message, PLProject& project,
    std::function<void(int64_t selectedOption)> completion);
/// Beeps and shows the error through the shared sheet, when a presenter is installed: on the window of the
/// project's document (null: the active document's window).
void showSchedulingError(const PLProject* project, const QString& title, const QString& message);
/// The alert sound of a refused edit, through the shared presenter.
void schedulingBeep();
