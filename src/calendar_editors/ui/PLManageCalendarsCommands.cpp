// The manage calendars sheet's commands: adding, removing (with the choice of a new base for the calendars
// derived from the one removed), renaming, choosing the project calendar, OK and Cancel.

#include "calendar_editors/PLCalendarEditorLists.h"
#include "calendar_editors/ui/PLCalendarListModel.h"
#include "calendar_editors/ui/PLCalendarTableCellView.h"
#include "calendar_editors/ui/PLEditCalendarBaseViewController.h"
#include "calendar_editors/ui/PLManageCalendarsWindowController.h"
#include "calendar_editors/ui/PLNewCalendarSheetController.h"
#include "foundation/PLCalendar.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Looks up the wording of the sheet's buttons, labels and panel titles in the sheet's own string
// table, by key.
QString manageCommandText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLManageCalendars"), QString::fromLatin1(key));
}

} // namespace

void PLManageCalendarsWindowController::onButtonAddCalendarClicked()
{
    // Adding ends by selecting the new row, which takes the pane away from the calendar being
    // edited, so its times have to be valid first.
    if (!validateWorkingTimes())
        return;
    // The result arrives in this callback, so the project's list stays untouched until then; a
    // code other than 1, or no calendar, changes nothing.
    m_newCalendarSheet = PLNewCalendarSheetController::newCalendarWithProject(
        m_project, this, [this](int returnCode, const std::shared_ptr<PLCalendar>& calendar) {
            if (returnCode != 1 || !calendar)
                return;
            QList<std::shared_ptr<PLCalendar>> list = m_project->calendars();
            list.append(calendar);
            m_project->setCalendars(list);
            // Remembered so that Cancel can take the calendar out of the project's list again.
            m_createdCalendars.append(calendar);
            // Directly after the last base calendar's row.
            const int row = int(list.size());
            // The list already holds the new calendar: three calendars before give a size of 4 and
            // so row 4, which counts one row ahead of the base calendars. The row is written by
            // the function handed to the model, since Qt's views must be told of an insertion
            // around the change itself.
            m_model->insert(row, [this, row, calendar] {
                m_calendars.insert(row, { false, calendar->name(), calendar, nullptr });
            });
            reloadList();
            selectRow(row);
        });
}

// Removal passes three gates: the pane's times must be valid, the calendar must be one that may
// go, and anything still depending on it must first get another calendar through the panel. Only a
// calendar without children and tasks is removed straight away.
void PLManageCalendarsWindowController::onButtonRemoveCaledndarClicked(bool fromMenu)
{
    if (!validateWorkingTimes())
        return;
    const int row = chosenRow(fromMenu);
    if (row < 0 || row >= m_calendars.size())
        return;
    const std::shared_ptr<PLCalendar> calendar = m_calendars[row].calendar;
    // The sheet's own choice of project calendar is passed along, since the project does not learn
    // of it before OK. An empty result means the calendar may go; otherwise it is the key of the
    // error text.
    const QString refusal = calendarRemovalRefusal(*m_project, calendar.get(), m_projectCalendar.get());
    if (!refusal.isEmpty()) {
        refuse(row, refusal);
        return;
    }
    calendar->updateChildCalendars();
    // Tasks of their own calendar need another one too: the files number a task's calendar by its place in
    // the list, so a task left on a removed calendar would schedule on it now and on the project calendar
    // once saved and opened again.
    if (!calendar->childCalendars().isEmpty() || !tasksUsingCalendar(calendar.get()).isEmpty()) {
        openBaseCalendarPanel(row);
        return;
    }
    removeCalendarAtRow(row);
}

// Takes the calendar out of the project's list and out of the rows. The caller has already checked
// the row and found new calendars for children and tasks.
void PLManageCalendarsWindowController::removeCalendarAtRow(int row)
{
    // A copy of the pointer, not a reference into the row, because the row is destroyed below.
    const std::shared_ptr<PLCalendar> calendar = m_calendars[row].calendar;
    // Keeps the calendar alive and lets Cancel put it back.
    m_deletedCalendars.append(calendar);
    QList<std::shared_ptr<PLCalendar>> list = m_project->calendars();
    list.removeAll(calendar);
    m_project->setCalendars(list);
    m_model->remove(row, [this, row] { m_calendars.removeAt(row); });
    reloadList();
}

// Asks which calendar takes over the children and tasks of the one in the row. The panel opens
// without blocking, so the removal itself happens in the handler of its finished signal, and
// m_calendarToRemove carries the calendar until then.
void PLManageCalendarsWindowController::openBaseCalendarPanel(int row)
{
    m_calendarToRemove = m_calendars[row].calendar;
    auto* panel = new QDialog(this);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(panel);
    // The count is that of now: calendars removed before may have moved children here.
    const qsizetype children = m_calendarToRemove->childCalendars().size();
    const qsizetype tasks = tasksUsingCalendar(m_calendarToRemove.get()).size();
    // With children only, the title takes one number; with tasks as well, %1 is the children and
    // %2 the tasks, for example 2 and 3.
    m_baseCalendarPanelTitle
        = new QLabel(tasks == 0 ? manageCommandText("PLSelectBaseCalendarTitle").arg(children)
                                : manageCommandText("PLSelectCalendarForTasksTitle").arg(children).arg(tasks),
            panel);
    m_baseCalendarPanelTitle->setWordWrap(true);
    panel->setWindowTitle(m_baseCalendarPanelTitle->text());
    layout->addWidget(m_baseCalendarPanelTitle);
    auto* choice = new QHBoxLayout;
    choice->addWidget(new QLabel(manageCommandText("PLBaseCalendarLabel"), panel));
    m_baseCalendarPanelPopup = new QComboBox(panel);
    for (const std::shared_ptr<PLCalendar>& calendar : m_project->calendars()) {
        if (calendar == m_calendarToRemove)
            continue;
        // The two-argument form of arg fills both places in one pass, so a calendar name that
        // itself contains %2 stays as it is.
        const QString title = calendar == m_project->projectCalendar()
            ? QStringLiteral("%1%2").arg(calendar->name(), PLCalendarTableCellView::projectMarker())
            : calendar->name();
        // The item carries the UID, from which the finished handler finds the calendar again;
        // names are only for display.
        m_baseCalendarPanelPopup->addItem(title, QVariant::fromValue<qlonglong>(calendar->UID()));
    }
    choice->addWidget(m_baseCalendarPanelPopup, 1);
    layout->addLayout(choice);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(manageCommandText("Cancel"), panel);
    auto* ok = new QPushButton(manageCommandText("OK"), panel);
    ok->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, panel, [this] { onBaseCalendarPanelOKClicked(); });
    connect(cancel, &QPushButton::clicked, panel, [this] { onBaseCalendarPanelCancelClicked(); });
    // Runs for every way the panel closes. Only code 1 goes on, so dismissing the panel with
    // Escape, which gives 0, leaves everything as it was.
    connect(panel, &QDialog::finished, this, [this](int returnCode) {
        const std::shared_ptr<PLCalendar> removed = std::move(m_calendarToRemove);
        m_calendarToRemove.reset();
        if (returnCode != 1 || !removed)
            return;
        const std::shared_ptr<PLCalendar> base
            = m_project->calendarWithUID(m_baseCalendarPanelPopup->currentData().toLongLong());
        if (!base || base == removed)
            return;
        // A copy: setBaseCalendar takes each child out of the list walked.
        const QList<PLCalendar*> children = removed->childCalendars();
        for (PLCalendar* child : children)
            child->setBaseCalendar(base);
        // The tasks themselves are not touched before OK; only the pending list changes. An older
        // entry is dropped first so that each task has one: if removing A sent a task to B and B
        // is now removed in favour of C, the entry for B gives way to one for C.
        for (const std::shared_ptr<PLTask>& task : tasksUsingCalendar(removed.get())) {
            m_taskCalendars.erase(std::remove_if(m_taskCalendars.begin(), m_taskCalendars.end(),
                                      [&task](const TaskCalendar& pending) { return pending.task == task; }),
                m_taskCalendars.end());
            m_taskCalendars.append({ task, base });
        }
        // Looked up by the calendar again instead of trusting the row the panel was opened with.
        const int row = rowOfCalendar(removed.get());
        if (row >= 0)
            removeCalendarAtRow(row);
    });
    m_baseCalendarPanel = panel;
    panel->open();
}

QList<std::shared_ptr<PLTask>> PLManageCalendarsWindowController::tasksUsingCalendar(const PLCalendar* calendar) const
{
    QList<std::shared_ptr<PLTask>> tasks;
    // Without this, a null calendar would match every task that has no calendar of its own.
    if (!calendar)
        return tasks;
    for (const std::shared_ptr<PLTask>& task : m_project->tasks()) {
        const PLCalendar* own = task->calendarObject().get();
        // A pending entry outranks the task's present calendar, so a task moved earlier in the
        // sheet counts for its new calendar and no longer for the removed one.
        for (const TaskCalendar& pending : m_taskCalendars) {
            if (pending.task == task)
                own = pending.calendar.get();
        }
        if (own == calendar)
            tasks.append(task);
    }
    return tasks;
}

void PLManageCalendarsWindowController::onBaseCalendarPanelOKClicked()
{
    // Closing with 1 emits finished, whose handler does the work. The guarded pointer is null once
    // the panel is gone, so a late call does nothing.
    if (m_baseCalendarPanel)
        m_baseCalendarPanel->done(1);
}

void PLManageCalendarsWindowController::onBaseCalendarPanelCancelClicked()
{
    if (m_baseCalendarPanel)
        m_baseCalendarPanel->done(0);
}

void PLManageCalendarsWindowController::onButtonRenameCalendarClicked(bool fromMenu)
{
    const int row = chosenRow(fromMenu);
    if (row < 0 || row >= m_calendars.size() || !m_calendars[row].calendar
        || !m_calendars[row].calendar->isBaseCalendar())
        return;
    selectRow(row);
    // The selection may have been refused because of invalid times, so editing starts only if the
    // row really became selected. The new name comes back through onCalendarNameChanged.
    if (selectedRow() == row)
        m_calendarsTable->edit(m_model->index(row, 0));
}

void PLManageCalendarsWindowController::onCalendarNameChanged(const QString& text)
{
    const int row = selectedRow();
    if (row < 0 || !m_calendars[row].calendar)
        return;
    const std::shared_ptr<PLCalendar>& calendar = m_calendars[row].calendar;
    const QString trimmed = text.trimmed();
    // Leaving the editor without a change, or with only spaces added around the name, renames
    // nothing.
    if (trimmed == calendar->name())
        return;
    if (trimmed.isEmpty()) {
        QApplication::beep();
        return;
    }
    calendar->setName(uniqueCalendarName(*m_project, text));
    // The row has its own copy of the name, which has to follow the calendar's.
    m_calendars[row].caption = calendar->name();
    reloadList();
    m_calendarsTable->scrollTo(m_model->index(row, 0));
}

void PLManageCalendarsWindowController::onMakeProjectCalendarClicked(bool fromMenu)
{
    const int row = chosenRow(fromMenu);
    if (row < 0 || row >= m_calendars.size() || !m_calendars[row].calendar
        || !m_calendars[row].calendar->isBaseCalendar())
        return;
    // Only the sheet's choice changes here; updateCalendars gives it to the project at OK, so
    // Cancel has nothing to undo for it.
    m_projectCalendar = m_calendars[row].calendar;
    reloadList();
}

bool PLManageCalendarsWindowController::updateCalendars()
{
    if (!validateWorkingTimes())
        return false;
    if (m_projectCalendar && m_projectCalendar != m_project->projectCalendar()) {
        // Stored quietly: the sheet's completion recalculates once.
        const bool inFileLoad = m_project->inFileLoad();
        m_project->setInFileLoad(true);
        m_project->setProjectCalendar(m_projectCalendar);
        m_project->setInFileLoad(inFileLoad);
    }
    return true;
}

void PLManageCalendarsWindowController::onButtonOKClicked()
{
    // Invalid times keep the sheet open.
    if (updateCalendars())
        endSheet(1);
}

void PLManageCalendarsWindowController::onButtonCancelClicked()
{
    QList<std::shared_ptr<PLCalendar>> list = m_project->calendars();
    // Deleted calendars go back in before the created ones are taken out: a calendar both added
    // and removed in this sheet is in both lists and must end up outside the project.
    list.append(m_deletedCalendars);
    for (const std::shared_ptr<PLCalendar>& created : std::as_const(m_createdCalendars))
        list.removeAll(created);
    m_project->setCalendars(list);
    m_deletedCalendars.clear();
    m_createdCalendars.clear();
    // The pending moves were never applied, so dropping them leaves each task on its own calendar.
    m_taskCalendars.clear();
    for (const std::shared_ptr<PLCalendar>& calendar : list)
        calendar->restoreCalendar();
    // Resource calendars are reached through their resources, not through the project's list, so
    // they are restored separately.
    for (const std::shared_ptr<PLResource>& resource : m_project->resources()) {
        if (resource->calendarObject())
            resource->calendarObject()->restoreCalendar();
    }
    endSheet(0);
}
