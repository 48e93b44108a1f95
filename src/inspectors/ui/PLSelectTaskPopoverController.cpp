/*
 * Runs one shared popover in which the user picks the task that bounds a hammock task at its start
 * or its finish. editTaskLink stores the task and the kind, fills the combo box with the allowed
 * candidates and shows the popover; a committed text then goes through isValidValue and
 * onTaskChanged, which writes both bounds. The Done button and the popover's request to close both
 * ask areEntriesValid, so a refused text keeps the popover open. After closing, the stored task
 * and the candidates are dropped, and the next use has to start with editTaskLink again.
 */
#include "inspectors/ui/PLSelectTaskPopoverController.h"

#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLValidatingField.h"
#include "inspectors/ui/PLTaskComboBox.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLHammockBounds.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PLSelectTaskPopoverController* PLSelectTaskPopoverController::sharedController()
{
    // Kept for the life of the process, as the popover it owns.
    static PLSelectTaskPopoverController* shared = new PLSelectTaskPopoverController;
    return shared;
}

PLSelectTaskPopoverController::PLSelectTaskPopoverController()
    : m_view(new QWidget)
    , m_lblTitle(new QLabel(m_view))
    , m_lblTask(new QLabel(m_view))
    , m_cbTask(new PLTaskComboBox(m_view))
    , m_btnDone(new QPushButton(m_view))
{
    auto* layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(12, 10, 12, 10);
    QFont bold = m_lblTitle->font();
    bold.setBold(true);
    m_lblTitle->setFont(bold);
    m_lblTitle->setText(
        PLLocalizedString(QStringLiteral("PLCreateHammockTaskSheet"), QStringLiteral("SheetTitleEdit")));
    layout->addWidget(m_lblTitle);
    auto* row = new QHBoxLayout;
    row->addWidget(m_lblTask);
    row->addWidget(m_cbTask, 1);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnDone);
    layout->addLayout(buttons);

    m_lblTask->setText(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Task")));
    m_cbTask->lineEdit()->setPlaceholderText(
        PLLocalizedString(QStringLiteral("PLLinkPropsAndInfo"), QStringLiteral("PLlinkPropsTaskPlaceholder")));
    m_btnDone->setText(PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Done")));

    PLValidatingField* field = m_cbTask->validatingField();
    field->setTextShouldEndEditing([this](const QString& text) { return isValidValue(text, m_cbTask); });
    field->setAction([this] { onTaskChanged(); });
    // Qt emits activated for a choice made by the user, not for an index set from code. The flag
    // also keeps out a signal that arrives while showTask fills the field.
    QObject::connect(m_cbTask, &QComboBox::activated, m_view, [this] {
        if (!m_refreshing)
            onTaskChanged();
    });
    QObject::connect(m_btnDone, &QPushButton::clicked, m_view, [this] { onBtnDoneClicked(); });

    m_view->resize(m_view->sizeHint());
    m_popover = new PLNonVibrantPopover(m_view);
    m_popover->setBehavior(PLPopover::Transient);
    m_popover->setCanBecomeKey(true);
    m_popover->setDelegate(this);
}

bool PLSelectTaskPopoverController::editTaskLink(int32_t kind, PLTask* task, const QRectF& rect, QWidget* view)
{
    if (!task || !task->project())
        return false;
    // An open popover may still hold a text typed for the previous task. It has to be settled
    // before m_currentTask is replaced, because onTaskChanged writes to whichever task is stored
    // when it runs.
    if (m_popover->isShown() && !areEntriesValid()) {
        QApplication::beep();
        return false;
    }
    m_currentView = view;
    m_currentTask = task;
    m_linkType = kind;
    m_popover->setBehavior(PLPopover::Transient);
    initTaskListForTask(task);
    showRelativeToRect(rect, view);
    return true;
}

void PLSelectTaskPopoverController::initTaskListForTask(PLTask* task)
{
    PLProject* project = task ? task->project() : nullptr;
    if (!project) {
        m_cbTask->clearTasks();
        return;
    }
    // The combo box expects a test that is true for the tasks to leave out, hence the negation.
    m_cbTask->reset(
        project, task, [task, project](const PLTask* each) { return !canBeHammockBound(*project, *task, each); });
}

void PLSelectTaskPopoverController::showRelativeToRect(const QRectF& rect, QWidget* view)
{
    if (!m_currentTask)
        return;
    m_refreshing = true;
    m_cbTask->showTask(m_linkType == 0 ? m_currentTask->hammockTaskStart() : m_currentTask->hammockTaskFinish());
    m_refreshing = false;
    m_popover->showRelativeToRect(rect, view, 1);
}

bool PLSelectTaskPopoverController::isValidValue(const QString& value, QWidget* control)
{
    if (control == m_cbTask && m_cbTask->namesExcludedTask(value)) {
        PLValidatingField::refuse(
            m_cbTask, PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("ValueNotEmpty")));
        return false;
    }
    PLErrorPopover::sharedPopover()->closePopover();
    return true;
}

bool PLSelectTaskPopoverController::areEntriesValid()
{
    // The running edit is ended first; the text is checked here only if that succeeded.
    return endEditing(m_view) && isValidValue(m_cbTask->currentText(), m_cbTask);
}

void PLSelectTaskPopoverController::onTaskChanged()
{
    if (!m_currentTask || !m_currentTask->project())
        return;
    const QString text = m_cbTask->currentText();
    if (!isValidValue(text, m_cbTask))
        return;
    PLTask* chosen = m_cbTask->taskForText(text);
    // setHammockTaskBounds takes both ends, so the end that is not edited is read from the task
    // and passed on unchanged. With kind 0 and an empty text, start becomes null and finish stays
    // what it was.
    PLTask* start = m_linkType == 0 ? chosen : m_currentTask->hammockTaskStart();
    PLTask* finish = m_linkType == 0 ? m_currentTask->hammockTaskFinish() : chosen;
    setHammockTaskBounds(*m_currentTask->project(), *m_currentTask, start, finish);
    m_refreshing = true;
    // Replaces what was typed, such as a bare ID, by the full description of the chosen task and
    // lists all candidates again.
    m_cbTask->showTask(chosen);
    m_refreshing = false;
    PLErrorPopover::sharedPopover()->closePopover();
}

void PLSelectTaskPopoverController::onBtnDoneClicked()
{
    if (!areEntriesValid()) {
        QApplication::beep();
        return;
    }
    PLErrorPopover::sharedPopover()->closePopover();
    m_popover->close();
}

bool PLSelectTaskPopoverController::popoverShouldClose(PLPopover*)
{
    if (areEntriesValid())
        return true;
    QApplication::beep();
    return false;
}

void PLSelectTaskPopoverController::popoverDidClose(PLPopover*)
{
    PLErrorPopover::sharedPopover()->closePopover();
    // With the task gone, a late onTaskChanged returns at its first test. The candidates are plain
    // pointers to tasks, so they are not kept while the popover is closed.
    m_currentTask = nullptr;
    m_currentView = nullptr;
    m_cbTask->clearTasks();
}
