#pragma once

#include "model/project/PLSchedulingMessagesPresenter.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class PLEntry;
class PLProject;
class PLTask;

/// The state of the scheduling-messages sheet, one per process: the title, the message, the options of the
/// message's kind with the one now chosen, and the do-not-show-again box. Edits ask through it; the window
/// side (a presenter) only shows this state, reports the option clicked and the box, and ends the sheet.
/// Main thread only.
class PLSchedulingMessagesController
{
public:
    /// The one instance; made on first use and never released.
    static PLSchedulingMessagesController& sharedController();

    /// Prepares the sheet for a scheduling message of the kind about the task (none for messages that
    /// concern no task) and announces it with SchedulingMessageWillShow. Does not show it.
    void showMessageOfType(int32_t kind, const QString& message, PLTask* task);
    /// Prepares the sheet for a plain error: a title and a text, no options, no box.
    void showGeneralErrorWithTitle(const QString& title, const QString& message);

    /// Prepares and shows a message through the installed presenter. The completion runs exactly once with
    /// `selectedOption`; at once with 0 when no sheet can be shown.
    void runMessage(PLSchedulingMessageKind kind, const QString& message, PLTask* task,
        std::function<void(int64_t selectedOption)> completion);
    /// The same for a message about the project and no task of it.
    void runMessage(PLSchedulingMessageKind kind, const QString& message, PLProject& project,
        std::function<void(int64_t selectedOption)> completion);
    /// Prepares and shows a plain error about the project (or none) through the installed presenter; dropped
    /// when there is none.
    void runGeneralError(const PLProject* project, const QString& title, const QString& message);

    int32_t messageType() const { return m_messageType; }
    /// Shows the options of the kind, the first one chosen. Kinds outside the table show no options.
    void setMessageType(int32_t kind);
    /// The option chosen when the sheet ended: 0, 1 or 2; 0 for one option, none, or no options shown.
    int64_t selectedOption() const;

    /// The task the message is about, while it lives; null for messages about no task and plain errors.
    PLTask* task() const;
    void setTask(PLTask* task);
    /// The project of the message being shown (the task's, or the one it concerns): the window side opens the
    /// sheet on that project's window. Null for an error about no project, and once the showing has begun.
    const PLProject* project() const { return m_project; }

    // What the window shows.
    QString title() const { return m_title; }
    QString message() const { return m_message; }
    QString generalTitle() const { return m_generalTitle; }
    QString generalMessage() const { return m_generalMessage; }
    /// The number of options shown: 0 to 3.
    int64_t optionCount() const { return m_curOptions; }
    /// False while the kind shown has no options view (kind 1 and unknown kinds).
    bool showsOptionsView() const { return m_showsOptionsView; }
    /// Texts of the options shown, in option order.
    QStringList optionTitles() const;
    /// The radio button now on (0 based), or -1 when none is.
    int64_t checkedOption() const { return m_checkedOption; }
    bool isDoNotShowAgainVisible() const { return m_doNotShowVisible; }
    bool isDoNotShowAgainChecked() const { return m_doNotShowChecked; }
    QString doNotShowAgainTitle() const;
    QString okTitle() const;
    QString cancelTitle() const;
    /// Cancel is never offered: every message is ended by OK with the option chosen.
    bool isCancelHidden() const { return true; }

    // What the window reports.
    /// A radio button was clicked: it is the one on in its group.
    void setCheckedOption(int64_t option);
    /// The box was clicked: the project of the task shows its scheduling messages again or no more, and its
    /// document counts as edited (no undo). Without a task only the box changes.
    void handleBtnDoNotShowAgain(bool checked);

    /// True while a sheet is up; the document refuses its menu commands meanwhile.
    bool isWindowVisible() const { return m_showing > 0; }

    /// The option keys of a kind in the string table "PLSchedulingMessages", in option order; empty for a
    /// plain error, kind 1 and unknown kinds.
    static QStringList optionKeysForKind(int32_t kind);

private:
    PLSchedulingMessagesController() = default;
    void present(const PLProject* project,
        std::function<void(PLSchedulingMessagesPresenter&, std::function<void(int64_t)>)> show,
        std::function<void(int64_t selectedOption)> completion);
    void runMessageAbout(PLSchedulingMessageKind kind, const QString& message, PLTask* task, PLProject* project,
        std::function<void(int64_t selectedOption)> completion);

    int32_t m_messageType = 0;
    int64_t m_curOptions = 0;
    bool m_showsOptionsView = false;
    QStringList m_optionKeys;
    int64_t m_checkedOption = -1;
    std::weak_ptr<PLEntry> m_task;
    const PLProject* m_project = nullptr;
    QString m_title;
    QString m_message;
    QString m_generalTitle;
    QString m_generalMessage;
    bool m_doNotShowVisible = false;
    bool m_doNotShowChecked = false;
    int m_showing = 0;
};
