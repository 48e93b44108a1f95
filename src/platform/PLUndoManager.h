#pragma once

#include <QString>
#include <QVariantMap>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class PLNotificationCenter;
class PLUndoManagerDelegate;
class QObject;

// Posted by the undo manager (object: the manager) through its notification centre.
inline const QString PLUndoManagerCheckpointNotification = QStringLiteral("NSUndoManagerCheckpointNotification");
inline const QString PLUndoManagerWillUndoChangeNotification
    = QStringLiteral("NSUndoManagerWillUndoChangeNotification");
inline const QString PLUndoManagerDidUndoChangeNotification = QStringLiteral("NSUndoManagerDidUndoChangeNotification");
inline const QString PLUndoManagerWillRedoChangeNotification
    = QStringLiteral("NSUndoManagerWillRedoChangeNotification");
inline const QString PLUndoManagerDidRedoChangeNotification = QStringLiteral("NSUndoManagerDidRedoChangeNotification");
inline const QString PLUndoManagerDidOpenUndoGroupNotification
    = QStringLiteral("NSUndoManagerDidOpenUndoGroupNotification");
inline const QString PLUndoManagerWillCloseUndoGroupNotification
    = QStringLiteral("NSUndoManagerWillCloseUndoGroupNotification");
inline const QString PLUndoManagerDidCloseUndoGroupNotification
    = QStringLiteral("NSUndoManagerDidCloseUndoGroupNotification");
/// In the user info of the did-close notification of a top-level group: true when the group recorded a step
/// (an empty group is dropped and changes nothing).
inline const QString PLUndoManagerGroupRecordedKey = QStringLiteral("PLUndoManagerGroupRecorded");

/// Records undo steps as callables grouped into user-level actions. What is registered while undoing becomes
/// the redo step, and what is registered while redoing becomes the undo step again. By default every
/// registration made outside an explicit group joins a group that closes at the end of the event-loop turn.
/// Used on the main thread (it may be created elsewhere); only the registration switch may be flipped from
/// another thread, as a document read on a worker does.
class PLUndoManager
{
public:
    PLUndoManager();
    ~PLUndoManager();
    PLUndoManager(const PLUndoManager&) = delete;
    PLUndoManager& operator=(const PLUndoManager&) = delete;

    /// Records `action` as an undo step of `target` (any identity; null is allowed). Ignored while
    /// registration is disabled. Outside undo and redo it clears the redo steps.
    void registerUndo(const void* target, std::function<void()> action);

    /// Opens a group; groups nest and an inner group becomes part of the outer one when it closes.
    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const { return m_groupingLevel; }

    bool groupsByEvent() const { return m_groupsByEvent; }
    void setGroupsByEvent(bool groupsByEvent) { m_groupsByEvent = groupsByEvent; }

    /// Names the open group, or else the last undo group.
    void setActionName(const QString& actionName);
    QString undoActionName() const;
    QString redoActionName() const;
    QString undoMenuItemTitle() const;
    QString redoMenuItemTitle() const;

    bool isUndoing() const { return m_isUndoing; }
    bool isRedoing() const { return m_isRedoing; }
    bool canUndo() const;
    bool canRedo() const;

    /// Closes an open top-level group, then undoes the last group.
    void undo();
    /// Undoes the last closed group; refused while a group is open.
    void undoNestedGroup();
    void redo();

    /// Registration is off while disableUndoRegistration calls outnumber enableUndoRegistration calls.
    void disableUndoRegistration();
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const { return m_disableCount.load() == 0; }

    /// Drops every undo and redo step, including those already in the open group (which stays open).
    void removeAllActions();
    /// Drops the steps of one target from every group (the open one included); groups left empty disappear.
    void removeAllActionsWithTarget(const void* target);

    /// Maximum number of undo groups kept (0: no limit, the default); the oldest go first.
    int levelsOfUndo() const { return m_levelsOfUndo; }
    void setLevelsOfUndo(int levels);

    /// User info of the open group, or else of the last undo group. The delegate is asked for it once per
    /// group, when the first action is added; a value set here beforehand is kept.
    void setGroupUserInfo(const QVariantMap& userInfo);
    QVariantMap groupUserInfo() const;
    /// User info of the group that undo or redo would perform next.
    QVariantMap undoGroupUserInfo() const;
    QVariantMap redoGroupUserInfo() const;

    PLUndoManagerDelegate* delegate() const { return m_delegate; }
    void setDelegate(PLUndoManagerDelegate* delegate) { m_delegate = delegate; }

    /// Where the manager posts its notifications; the default centre unless set (null: post nothing).
    PLNotificationCenter* notificationCenter() const { return m_center; }
    void setNotificationCenter(PLNotificationCenter* center) { m_center = center; }

    int undoGroupCount() const { return int(m_undoStack.size()); }
    int redoGroupCount() const { return int(m_redoStack.size()); }

private:
    struct Action
    {
        const void* target = nullptr;
        std::function<void()> perform;
    };
    struct Group
    {
        std::vector<Action> actions;
        QString actionName;
        QVariantMap userInfo;
        /// The user info was taken (or set): the delegate is not asked again for this group.
        bool userInfoTaken = false;
    };
    using Stack = std::deque<Group>;

    void closeEventGroup();
    void scheduleEventGroupClose();
    void performGroup(Stack& from, bool undoing);
    void pushGroup(Stack& stack, Group&& group);
    void trim(Stack& stack) const;
    void post(const QString& name, const QVariantMap& userInfo = {});
    const Group* nextUndoGroup() const;
    Group* lastGroup();

    Stack m_undoStack;
    Stack m_redoStack;
    Group m_openGroup;
    int m_groupingLevel = 0;
    bool m_eventGroupOpen = false;
    bool m_closeScheduled = false;
    bool m_groupsByEvent = true;
    bool m_isUndoing = false;
    bool m_isRedoing = false;
    std::atomic<int> m_disableCount { 0 };
    int m_levelsOfUndo = 0;
    PLUndoManagerDelegate* m_delegate = nullptr;
    PLNotificationCenter* m_center = nullptr;
    // Context of the queued end-of-turn close, so that it is dropped when the manager goes.
    std::unique_ptr<QObject> m_context;

public:
    /// The object the manager's queued work runs in (it belongs to the main thread).
    const QObject* eventContext() const { return m_context.get(); }
};
