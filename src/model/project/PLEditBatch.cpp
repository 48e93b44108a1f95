#include "model/project/PLEditBatch.h"

#include "model/entries/PLEntry.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLDocumentWindowControllerInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLLog.h"
#include "platform/PLUndoManager.h"

#include <exception>
#include <utility>

PLEditBatch::PLEditBatch(PLProject& project, const QString& actionKey)
    : m_project(project)
    , m_actionKey(actionKey)
    , m_uncaughtExceptions(std::uncaught_exceptions())
{
    m_project.openEditBatch();
}

PLEditBatch::~PLEditBatch()
{
    const bool unwinding = std::uncaught_exceptions() > m_uncaughtExceptions;
    try {
        m_project.closeEditBatch(m_actionKey, unwinding);
    } catch (const std::exception& exception) {
        // A destructor cannot pass it on; the project stays marked and recalculates with the next edit.
        PLLog("An edit batch failed to close: %s", exception.what());
    } catch (...) {
        PLLog("An edit batch failed to close");
    }
}

void PLProject::openEditBatch()
{
    if (m_editBatch.depth++ > 0)
        return;
    m_editBatch.taskChanged = false;
    if (PLUndoManager* manager = undoManager()) {
        manager->beginUndoGrouping();
        m_editBatch.undoGroupOpen = true;
    }
}

void PLProject::closeEditBatch(const QString& actionKey, bool unwinding)
{
    if (m_editBatch.depth > 1) {
        --m_editBatch.depth;
        return;
    }
    // Whatever happens below, the depth, the undo group and the held notifications are given back, so that
    // a failed close leaves no batch open behind it.
    struct Finish
    {
        PLProject& project;
        ~Finish()
        {
            PLEditBatchState& batch = project.m_editBatch;
            batch.depth = 0;
            if (std::exchange(batch.undoGroupOpen, false)) {
                if (PLUndoManager* manager = project.undoManager())
                    manager->endUndoGrouping();
            }
            project.postHeldNotifications();
        }
    } finish { *this };

    // Still inside the batch: what the calculation posts joins the held notifications.
    if (!unwinding && (m_needsRecalc || m_needsRebuild || m_haveCircularReference)) {
        recalcProject();
        if (m_editBatch.taskChanged && !m_lastWarningMessage.isEmpty())
            showStatus(m_lastWarningMessage, PLStatusKind::Warning);
    }
    if (!actionKey.isEmpty() && m_editBatch.undoGroupOpen) {
        if (PLUndoManager* manager = undoManager())
            manager->setActionName(PLLocalizedString(QStringLiteral("PLUndoActionStrings"), actionKey));
    }
}

namespace {

// The keys whose values name entries: the posts of one batch join them into one list each.
template <class Pointer> void joinEntry(PLEditBatchState::Held& held, const QString& key, const Pointer& entry)
{
    if (entry && !held.members[key].contains(entry.get())) {
        held.members[key].insert(entry.get());
        held.lists[key].append(entry);
    }
}

template <class List> void joinList(PLEditBatchState::Held& held, const QString& key, const QVariant& value)
{
    for (const auto& entry : value.value<List>())
        joinEntry(held, key, entry);
}

void mergeUserInfo(PLEditBatchState::Held& held, const QVariantMap& userInfo)
{
    for (auto it = userInfo.constBegin(); it != userInfo.constEnd(); ++it) {
        const QString& key = it.key();
        if (key == PLEntryKey)
            joinEntry(held, key, it.value().value<std::shared_ptr<PLEntry>>());
        else if (key == PLTasksKey || key == PLTasksAssignmentsKey)
            joinList<PLTaskPtrList>(held, key, it.value());
        else if (key == PLLinksKey)
            joinList<PLLinkPtrList>(held, key, it.value());
        // Any other value: the first post's stands for the batch.
        else if (!held.userInfo.contains(key))
            held.userInfo.insert(key, it.value());
    }
}

template <class List> List listOf(const QList<std::shared_ptr<void>>& entries)
{
    List list;
    list.reserve(entries.size());
    for (const auto& entry : entries)
        list.append(std::static_pointer_cast<typename List::value_type::element_type>(entry));
    return list;
}

/// The user info of the one post that stands for all posts of a name.
QVariantMap joinedUserInfo(const PLEditBatchState::Held& held)
{
    QVariantMap userInfo = held.userInfo;
    for (auto it = held.lists.constBegin(); it != held.lists.constEnd(); ++it) {
        const QString& key = it.key();
        if (key == PLEntryKey) {
            // One entry keeps the form of a single post; several go under PLEntriesKey.
            const auto entries = listOf<PLEntryPtrList>(*it);
            if (entries.size() == 1)
                userInfo.insert(key, QVariant::fromValue(entries.first()));
            else
                userInfo.insert(PLEntriesKey, QVariant::fromValue(entries));
        } else if (key == PLLinksKey) {
            userInfo.insert(key, QVariant::fromValue(listOf<PLLinkPtrList>(*it)));
        } else {
            userInfo.insert(key, QVariant::fromValue(listOf<PLTaskPtrList>(*it)));
        }
    }
    return userInfo;
}

} // namespace

bool PLProject::holdNotification(const QString& name, const QVariantMap& userInfo)
{
    if (m_editBatch.depth == 0)
        return false;
    const auto found = m_editBatch.heldIndex.constFind(name);
    if (found == m_editBatch.heldIndex.constEnd()) {
        m_editBatch.heldIndex.insert(name, m_editBatch.held.size());
        PLEditBatchState::Held held;
        held.name = name;
        mergeUserInfo(held, userInfo);
        m_editBatch.held.append(std::move(held));
    } else {
        mergeUserInfo(m_editBatch.held[*found], userInfo);
    }
    return true;
}

void PLProject::postHeldNotifications()
{
    QList<PLEditBatchState::Held> held = std::exchange(m_editBatch.held, {});
    m_editBatch.heldIndex.clear();
    if (!m_document)
        return;
    for (const auto& notification : held)
        m_document->postNotification(notification.name, joinedUserInfo(notification));
}
