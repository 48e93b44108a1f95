#include "platform/PLUndoManager.h"

#include "platform/PLAssert.h"
#include "platform/PLNotificationCenter.h"
#include "platform/PLUndoManagerDelegate.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <utility>

PLUndoManager::PLUndoManager()
    : m_center(&PLNotificationCenter::defaultCenter())
    , m_context(std::make_unique<QObject>())
{
    // Managers made while a document is read on a worker are used on the main thread afterwards: the
    // end-of-turn close must run on the main event loop, not on a worker that may have none.
    if (auto* app = QCoreApplication::instance())
        m_context->moveToThread(app->thread());
}

PLUndoManager::~PLUndoManager() = default;

void PLUndoManager::registerUndo(const void* target, std::function<void()> action)
{
    if (!action || !isUndoRegistrationEnabled())
        return;
    bool closeAfter = false;
    if (m_groupingLevel == 0) {
        beginUndoGrouping();
        // Without event groups a step outside any group is a caller's mistake; it becomes a group of its own
        // rather than being lost.
        PL_ASSERT(m_groupsByEvent, closeAfter = true);
        if (!closeAfter) {
            m_eventGroupOpen = true;
            scheduleEventGroupClose();
        }
    }
    if (!m_isUndoing && !m_isRedoing)
        m_redoStack.clear();
    m_openGroup.actions.push_back(Action { target, std::move(action) });
    if (m_delegate) {
        m_delegate->undoManagerDidAddAction();
        if (!std::exchange(m_openGroup.userInfoTaken, true))
            m_openGroup.userInfo = m_delegate->getUserInfoForUndoOperation();
    }
    if (closeAfter)
        endUndoGrouping();
}

void PLUndoManager::beginUndoGrouping()
{
    if (m_groupingLevel > 0)
        post(PLUndoManagerCheckpointNotification);
    ++m_groupingLevel;
    post(PLUndoManagerDidOpenUndoGroupNotification);
}

void PLUndoManager::endUndoGrouping()
{
    PL_ASSERT(m_groupingLevel > 0, return );
    post(PLUndoManagerCheckpointNotification);
    post(PLUndoManagerWillCloseUndoGroupNotification);
    --m_groupingLevel;
    QVariantMap closeInfo;
    if (m_groupingLevel == 0) {
        m_eventGroupOpen = false;
        Group group = std::exchange(m_openGroup, Group {});
        const bool recorded = !group.actions.empty();
        // An empty group would offer an undo that does nothing.
        if (recorded)
            pushGroup(m_isUndoing ? m_redoStack : m_undoStack, std::move(group));
        closeInfo.insert(PLUndoManagerGroupRecordedKey, recorded);
    } else if (m_groupingLevel == 1 && m_eventGroupOpen) {
        // An explicit group inside the event group may have outlived the turn that opened it.
        scheduleEventGroupClose();
    }
    post(PLUndoManagerDidCloseUndoGroupNotification, closeInfo);
}

void PLUndoManager::scheduleEventGroupClose()
{
    if (m_closeScheduled)
        return;
    m_closeScheduled = true;
    QMetaObject::invokeMethod(
        m_context.get(),
        [this] {
            m_closeScheduled = false;
            closeEventGroup();
        },
        Qt::QueuedConnection);
}

void PLUndoManager::closeEventGroup()
{
    // An explicit group still open inside the event group keeps it open; its end reschedules the close.
    if (m_eventGroupOpen && m_groupingLevel == 1)
        endUndoGrouping();
}

void PLUndoManager::setActionName(const QString& actionName)
{
    if (Group* group = lastGroup())
        group->actionName = actionName;
}

PLUndoManager::Group* PLUndoManager::lastGroup()
{
    if (m_groupingLevel > 0)
        return &m_openGroup;
    return m_undoStack.empty() ? nullptr : &m_undoStack.back();
}

const PLUndoManager::Group* PLUndoManager::nextUndoGroup() const
{
    // undo() closes an open top-level group first, so its steps are the next to go.
    if (m_groupingLevel == 1 && !m_isUndoing && !m_isRedoing && !m_openGroup.actions.empty())
        return &m_openGroup;
    return m_undoStack.empty() ? nullptr : &m_undoStack.back();
}

QString PLUndoManager::undoActionName() const
{
    const Group* group = nextUndoGroup();
    return group ? group->actionName : QString();
}

QString PLUndoManager::redoActionName() const
{
    return m_redoStack.empty() ? QString() : m_redoStack.back().actionName;
}

static QString menuItemTitle(const QString& command, const QString& actionName)
{
    return actionName.isEmpty() ? command : command + QLatin1Char(' ') + actionName;
}

QString PLUndoManager::undoMenuItemTitle() const
{
    return menuItemTitle(QStringLiteral("Undo"), undoActionName());
}

QString PLUndoManager::redoMenuItemTitle() const
{
    return menuItemTitle(QStringLiteral("Redo"), redoActionName());
}

bool PLUndoManager::canUndo() const
{
    return nextUndoGroup() != nullptr;
}

bool PLUndoManager::canRedo() const
{
    return !m_redoStack.empty();
}

void PLUndoManager::undo()
{
    PL_ASSERT(!m_isUndoing && !m_isRedoing, return );
    if (m_groupingLevel == 1)
        endUndoGrouping();
    undoNestedGroup();
}

void PLUndoManager::undoNestedGroup()
{
    PL_ASSERT(m_groupingLevel == 0 && !m_isUndoing && !m_isRedoing, return );
    if (!m_undoStack.empty())
        performGroup(m_undoStack, true);
}

void PLUndoManager::redo()
{
    PL_ASSERT(!m_isUndoing && !m_isRedoing, return );
    // As undo: an open top-level group closes first (a non-empty one has already cleared the redo steps).
    if (m_groupingLevel == 1)
        endUndoGrouping();
    PL_ASSERT(m_groupingLevel == 0, return );
    if (!m_redoStack.empty())
        performGroup(m_redoStack, false);
}

void PLUndoManager::performGroup(Stack& from, bool undoing)
{
    PL_ASSERT(!from.empty(), return );
    // Observers of the will-notification can still read the group through undoActionName and friends.
    post(undoing ? PLUndoManagerWillUndoChangeNotification : PLUndoManagerWillRedoChangeNotification,
        from.back().userInfo);
    // An observer may have emptied the stacks.
    if (from.empty())
        return;
    Group group = std::move(from.back());
    from.pop_back();
    const bool hasUserInfo = !group.userInfo.isEmpty();
    if (m_delegate && hasUserInfo)
        m_delegate->undoManagerWillUndoWithUserInfo(group.userInfo);

    bool& performing = undoing ? m_isUndoing : m_isRedoing;
    performing = true;
    // Whatever the steps register lands in this one group, which becomes the opposite step.
    beginUndoGrouping();
    auto finish = [&] {
        // The opposite step stands for the same user action: it keeps its name and view state.
        if (!group.actionName.isEmpty())
            m_openGroup.actionName = group.actionName;
        if (hasUserInfo)
            m_openGroup.userInfo = group.userInfo;
        endUndoGrouping();
        performing = false;
    };
    try {
        for (auto action = group.actions.rbegin(); action != group.actions.rend(); ++action)
            action->perform();
    } catch (...) {
        finish();
        throw;
    }
    finish();

    post(undoing ? PLUndoManagerDidUndoChangeNotification : PLUndoManagerDidRedoChangeNotification, group.userInfo);
    if (m_delegate && hasUserInfo)
        m_delegate->undoManagerDidUndoWithUserInfo(group.userInfo);
}

void PLUndoManager::pushGroup(Stack& stack, Group&& group)
{
    stack.push_back(std::move(group));
    trim(stack);
}

void PLUndoManager::trim(Stack& stack) const
{
    if (m_levelsOfUndo <= 0)
        return;
    while (stack.size() > size_t(m_levelsOfUndo))
        stack.pop_front();
}

void PLUndoManager::disableUndoRegistration()
{
    ++m_disableCount;
}

void PLUndoManager::enableUndoRegistration()
{
    int count = m_disableCount.load();
    while (count > 0 && !m_disableCount.compare_exchange_weak(count, count - 1)) { }
    PL_ASSERT(count > 0, return );
}

void PLUndoManager::removeAllActions()
{
    m_undoStack.clear();
    m_redoStack.clear();
    m_openGroup.actions.clear();
}

void PLUndoManager::removeAllActionsWithTarget(const void* target)
{
    auto dropTarget = [target](Group& group) {
        std::erase_if(group.actions, [target](const Action& action) { return action.target == target; });
        return group.actions.empty();
    };
    std::erase_if(m_undoStack, dropTarget);
    std::erase_if(m_redoStack, dropTarget);
    dropTarget(m_openGroup);
}

void PLUndoManager::setLevelsOfUndo(int levels)
{
    m_levelsOfUndo = std::max(0, levels);
    trim(m_undoStack);
    trim(m_redoStack);
}

void PLUndoManager::setGroupUserInfo(const QVariantMap& userInfo)
{
    if (Group* group = lastGroup()) {
        group->userInfo = userInfo;
        group->userInfoTaken = true;
    }
}

QVariantMap PLUndoManager::groupUserInfo() const
{
    if (m_groupingLevel > 0)
        return m_openGroup.userInfo;
    return m_undoStack.empty() ? QVariantMap() : m_undoStack.back().userInfo;
}

QVariantMap PLUndoManager::undoGroupUserInfo() const
{
    const Group* group = nextUndoGroup();
    return group ? group->userInfo : QVariantMap();
}

QVariantMap PLUndoManager::redoGroupUserInfo() const
{
    return m_redoStack.empty() ? QVariantMap() : m_redoStack.back().userInfo;
}

void PLUndoManager::post(const QString& name, const QVariantMap& userInfo)
{
    if (m_center)
        m_center->post(name, this, userInfo);
}
