/*
 * Reads and writes a link's values by key, and carries each edit through to the project, the undo
 * manager and the document's listeners. An edit first records the old state. End and format
 * changes are then made directly and closed by finishValueChange, while type and lag changes pass
 * through checkProjectStartDate, which may run them at once, after the user's answer, or not at
 * all. Undo restores a record through undoLinkChange, which registers the opposite record.
 */
#include "foundation/PLDurationFormat.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/project/PLSchedulingMessagesPresenter.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "platform/PLAssert.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNull.h"
#include "platform/PLNumber.h"
#include "platform/PLUndoManager.h"

#include <QLocale>

// Field access by key, the edits with checks and their undo.

namespace {

const QString LinkValueChangeAction = QStringLiteral("PLUndoActionLinkValueChange");

QString errorString(const QString& key)
{
    return PLLocalizedString(QStringLiteral("PLErrorStrings"), key);
}

// Returns false so that a check can fail in one return statement; callers that want no text may
// pass null.
bool refuse(QString* errorDescription, const QString& key)
{
    if (errorDescription)
        *errorDescription = errorString(key);
    return false;
}

/// The task a field value names (tasks travel as entries), or null.
PLTask* taskFromValue(const QVariant& value)
{
    // The pointer returned does not own the task, so the value or another owner must outlive its
    // use.
    if (!value.canConvert<std::shared_ptr<PLEntry>>())
        return nullptr;
    return dynamic_cast<PLTask*>(value.value<std::shared_ptr<PLEntry>>().get());
}

// A task whose isNull() is true counts as empty. A value that holds no task at all does not, so
// isValidValue can answer TaskNotFound for it.
bool isEmptyValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull() || PLNull::isNull(value))
        return true;
    const PLTask* task = taskFromValue(value);
    return task && task->isNull();
}

} // namespace

QVariant PLLink::linkValueForKey(const QString& key) const
{
    auto taskValue = [](PLTask* task) -> QVariant {
        if (!task)
            return {};
        // Stored as an entry pointer, the type taskFromValue looks for, so a value read here can
        // be handed back to setLinkValue.
        return QVariant::fromValue(std::static_pointer_cast<PLEntry>(task->shared_from_this()));
    };
    if (key == PLLinkGuidKey)
        return m_guid;
    if (key == PLLinkPredecessorKey)
        return taskValue(m_predecessor);
    if (key == PLLinkSuccessorKey)
        return taskValue(m_successor);
    if (key == PLLinkTypeKey)
        return storedValue(m_type);
    if (key == PLLinkLagKey)
        return qlonglong(m_lag);
    if (key == PLLinkLagFormatKey)
        return storedValue(m_lagFormat);
    if (key == PLLinkLagStringKey)
        return lagStringValue();
    return {};
}

bool PLLink::isValidValue(const QVariant& value, const QString& key, QString* errorDescription) const
{
    // New values are tried on a copy, so asking never alters the link.
    const auto candidate = copy();
    if (key == PLLinkPredecessorKey || key == PLLinkSuccessorKey) {
        if (isEmptyValue(value))
            return refuse(errorDescription, QStringLiteral("ValueNotEmpty"));
        PLTask* task = taskFromValue(value);
        if (!task)
            return refuse(errorDescription, QStringLiteral("TaskNotFound"));
        if (key == PLLinkPredecessorKey)
            candidate->setPredecessor(task);
        else
            candidate->setSuccessor(task);
    } else if (key == PLLinkTypeKey || key == PLLinkLagKey) {
        if (!value.isValid() || PLNull::isNull(value))
            return refuse(errorDescription, QStringLiteral("ValueNotEmpty"));
        // Checked before converting, because toLongLong() turns unreadable text into 0, which
        // would then pass for a real value.
        if (!isNumber(value))
            return refuse(errorDescription, QStringLiteral("ValueNotNumber"));
        if (key == PLLinkTypeKey) {
            const auto type = enumFromStored<PLLinkType>(value.toLongLong());
            if (!type)
                return refuse(errorDescription, QStringLiteral("PLLinkTypeUnknown"));
            candidate->setType(*type);
        } else {
            candidate->setLag(value.toLongLong());
        }
    } else if (key == PLLinkLagFormatKey) {
        if (!value.isValid() || PLNull::isNull(value))
            return refuse(errorDescription, QStringLiteral("ValueNotEmpty"));
        if (const auto format = durationFormatFromStored(value.toLongLong()))
            candidate->setLagFormat(*format);
    }
    // Without a project only the form of the value decides. With one, the ends and type are judged
    // together, even when just one of them is new.
    if (!m_project)
        return true;
    return m_project->canCreateLinkFromTask(
        candidate->predecessor(), candidate->successor(), candidate->type(), errorDescription, this);
}

// False means the value could not be used or equals the present one. True means the edit was
// handed on: a type or lag edit may still be refused or wait for an answer.
bool PLLink::setLinkValue(const QVariant& value, const QString& key)
{
    // Must be taken before anything changes, since it is what undo goes back to.
    const PLLinkUndoRecord undoDict = undoDictionary();
    if (key == PLLinkPredecessorKey || key == PLLinkSuccessorKey) {
        PLTask* task = taskFromValue(value);
        if (!task || !reattach(task, key == PLLinkPredecessorKey))
            return false;
        finishValueChange(undoDict);
        return true;
    }
    if (key == PLLinkTypeKey) {
        const auto type = enumFromStored<PLLinkType>(value.toLongLong());
        if (!type || *type == m_type)
            return false;
        setLinkTypeWithChecks(*type, undoDict, true);
        return true;
    }
    if (key == PLLinkLagKey) {
        const int64_t lag = value.toLongLong();
        if (lag == m_lag)
            return false;
        setLinkLagWhithChecks(lag, m_lagFormat, undoDict, true);
        return true;
    }
    if (key == PLLinkLagFormatKey) {
        const auto format = durationFormatFromStored(value.toLongLong());
        if (!format || *format == m_lagFormat)
            return false;
        m_lagFormat = *format;
        finishValueChange(undoDict);
        return true;
    }
    if (key == PLLinkLagStringKey) {
        const QString text = value.toString();
        PLDurationFormat format = m_lagFormat;
        // Parsing starts from the present format and may replace it. Empty text means no lag: a
        // lag of 480 becomes 0 with its format kept, while a lag already 0 returns false below.
        const int64_t lag = text.isEmpty() ? 0 : PLTask::durationFromStringValue(text, &format, m_project);
        if (lag == m_lag && format == m_lagFormat)
            return false;
        setLinkLagWhithChecks(lag, format, undoDict, true);
        return true;
    }
    return false;
}

// Moves one end of the link and keeps both tasks' lists in step: the predecessor lists it among
// its successor links, the successor among its predecessor links. A null task leaves that end in
// no list. Returns whether the end changed.
bool PLLink::reattach(PLTask* task, bool predecessorSide)
{
    PLTask* old = predecessorSide ? m_predecessor : m_successor;
    if (task == old)
        return false;
    // The old task's list may hold the last owner, so this pointer keeps the link alive between
    // removal and addition.
    const std::shared_ptr<PLLink> self = shared_from_this();
    if (predecessorSide) {
        if (old)
            old->removeSuccessorLink(this);
        setPredecessor(task);
        if (task)
            task->addSuccessorLink(self);
    } else {
        if (old)
            old->removePredecessorLink(this);
        setSuccessor(task);
        if (task)
            task->addPredecessorLink(self);
    }
    return true;
}

// Closes an edit already made to the fields; the record must date from before it.
void PLLink::finishValueChange(const PLLinkUndoRecord& undoDict)
{
    // The flag is set before linkDidChange, so it is in place when the project reacts.
    if (m_successor && m_successor->taskMode() == PLTaskMode::Manual && m_project
        && m_project->updateDatesOfManualTasks())
        m_successor->setUpdateManualDates(true);
    if (m_project)
        m_project->linkDidChange(this, true);
    registerUndo(undoDict);
    postLinksDidChange();
}

void PLLink::postLinksDidChange()
{
    PLDocumentInterface* document = m_project ? m_project->document() : nullptr;
    if (!document)
        return;
    QVariantMap userInfo;
    userInfo.insert(PLLinksKey, QVariant::fromValue(PLLinkPtrList { shared_from_this() }));
    document->postNotification(PLLinksDidChange, userInfo);
}

// Edits with checks

void PLLink::setLinkTypeWithChecks(PLLinkType type, const std::optional<PLLinkUndoRecord>& undoDict, bool notify)
{
    if (type == m_type)
        return;
    if (m_project) {
        QString error;
        // Asked before the date check, so a type the project refuses never leads to a question
        // about dates.
        if (!m_project->canCreateLinkFromTask(m_predecessor, m_successor, type, &error, false)) {
            const QString title = errorString(QStringLiteral("PLLinkCreateErrorTitle"))
                                      .arg(m_predecessor ? m_predecessor->taskId() : 0)
                                      .arg(m_successor ? m_successor->taskId() : 0);
            showSchedulingError(m_project, title, error);
            return;
        }
    }
    // This may run later, so it owns the link and reads lag and format only then. If the lag goes
    // from 0 to 480 while the question is open, accepting the new type keeps 480.
    const auto apply = [self = shared_from_this(), type, undoDict, notify] {
        self->applyChecked(type, self->m_lag, self->m_lagFormat, undoDict, notify);
    };
    checkProjectStartDate(type, m_lag, m_lagFormat, apply, true, notify);
}

void PLLink::setLinkLagWhithChecks(
    int64_t lag, PLDurationFormat format, const std::optional<PLLinkUndoRecord>& undoDict, bool notify)
{
    if (lag == m_lag && format == m_lagFormat)
        return;
    // Here the type is the value read when the edit runs.
    const auto apply = [self = shared_from_this(), lag, format, undoDict, notify] {
        self->applyChecked(self->m_type, lag, format, undoDict, notify);
    };
    checkProjectStartDate(m_type, lag, format, apply, false, notify);
}

// Runs apply unless the new values would start the successor before the project. In that case the
// user decides, or, with messages off, the edit is dropped and the warning left with the project.
void PLLink::checkProjectStartDate(PLLinkType type, int64_t lag, PLDurationFormat format, std::function<void()> apply,
    bool notifyOnWarning, bool notify)
{
    if (!m_project || !m_successor) {
        apply();
        return;
    }
    // The successor's early start under the new values, with the link put back at once.
    const PLLinkType oldType = m_type;
    const int64_t oldLag = m_lag;
    const PLDurationFormat oldFormat = m_lagFormat;
    // Written directly rather than through setters. Nothing may return before the old values are
    // back, or the trial would stay in the link.
    m_type = type;
    m_lag = lag;
    m_lagFormat = format;
    const PLDateTime earlyStart = m_successor->calculateEarliestStart();
    m_type = oldType;
    m_lag = oldLag;
    m_lagFormat = oldFormat;
    // Starting exactly on the project start is accepted: with a start on the 10th, the 10th passes
    // and the 9th warns. Without a computed date there is nothing to compare.
    if (earlyStart == PLNoDate || earlyStart >= m_project->startDate()) {
        apply();
        return;
    }
    schedulingBeep();
    const QString message
        = PLLocalizedString(QStringLiteral("PLSchedulingMessages"), QStringLiteral("PLStartPreProjectBeginMessage"))
              .arg(m_successor->taskId())
              .arg(m_project->longDateString(earlyStart));
    if (m_project->showSchedulingMessages()) {
        showSchedulingMessage(
            PLSchedulingMessageKind::StartBeforeProjectStart, message, m_successor, [apply](int64_t selectedOption) {
                // Zero or a negative option leaves the link as it was.
                if (selectedOption > 0)
                    apply();
            });
        if (notify)
            postLinksDidChange();
        return;
    }
    m_project->setLastWarningMessage(message);
    if (notify && notifyOnWarning)
        postLinksDidChange();
}

// Makes the edit without further checks. Without a record the change cannot be undone on its own.
void PLLink::applyChecked(
    PLLinkType type, int64_t lag, PLDurationFormat format, const std::optional<PLLinkUndoRecord>& undoDict, bool notify)
{
    if (type != m_type)
        setType(type);
    m_lag = lag;
    m_lagFormat = format;
    if (m_successor && m_successor->taskMode() == PLTaskMode::Manual && m_project
        && m_project->updateDatesOfManualTasks())
        m_successor->setUpdateManualDates(true);
    if (m_project)
        m_project->linkDidChange(this, true);
    if (undoDict)
        registerUndo(*undoDict);
    if (notify)
        postLinksDidChange();
}

// Undo

PLLinkUndoRecord PLLink::undoDictionary() const
{
    // Holds a copy of the link, not the link itself, so later edits leave it untouched. Tasks are
    // added just for a manual successor.
    PLLinkUndoRecord record;
    record.link = copy();
    if (m_successor && m_successor->taskMode() == PLTaskMode::Manual)
        record.tasks = m_successor->undoObjectsForManualSuccessorTasks();
    return record;
}

void PLLink::registerUndo(const PLLinkUndoRecord& record)
{
    PLUndoManager* manager = m_project ? m_project->undoManager() : nullptr;
    if (!manager)
        return;
    // Unlike shared_from_this(), lock() gives null instead of throwing when nothing owns the link,
    // which lets the assertion handle it.
    const std::shared_ptr<PLLink> self = weak_from_this().lock();
    PL_ASSERT(self, return );
    manager->registerUndo(this, [self, record] { self->undoLinkChange(record); });
    manager->setActionName(PLLocalizedString(QStringLiteral("PLUndoActionStrings"), LinkValueChangeAction));
}

// Serves undo and redo alike. After a lag edit from 0 to 480, undo saves 480, restores 0 and
// registers the 480 record, which the next run restores.
void PLLink::undoLinkChange(const PLLinkUndoRecord& record)
{
    const PLLinkUndoRecord current = undoDictionary();
    bool changed = false;
    if (const PLLink* saved = record.link.get()) {
        // The |= form runs both calls; a short-circuiting || would skip the second end once the
        // first had changed.
        changed |= reattach(saved->m_predecessor, true);
        changed |= reattach(saved->m_successor, false);
        if (saved->m_type != m_type) {
            setType(saved->m_type);
            changed = true;
        }
        if (saved->m_lag != m_lag || saved->m_lagFormat != m_lagFormat) {
            m_lag = saved->m_lag;
            m_lagFormat = saved->m_lagFormat;
            changed = true;
        }
    }
    for (const PLTaskUndoObject& object : record.tasks) {
        // Tasks are held weakly, so one that no longer exists is skipped.
        if (const auto task = object.task.lock())
            task->setUndoObject(object);
    }
    if (m_project)
        m_project->linkDidChange(this, changed);
    registerUndo(current);
    postLinksDidChange();
}
