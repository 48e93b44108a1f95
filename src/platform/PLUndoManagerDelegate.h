#pragma once

#include <QVariantMap>

/// Lets the owner of an undo manager keep an object (such as a view state) with every undo group and act on
/// it around undo and redo.
class PLUndoManagerDelegate
{
public:
    virtual ~PLUndoManagerDelegate() = default;

    /// Told each time an action is added to a group.
    virtual void undoManagerDidAddAction() { }
    /// Asked once per group, when its first action is added (a view state is costly to take, and a gesture
    /// that edits many entries adds many actions to one group).
    virtual QVariantMap getUserInfoForUndoOperation() { return {}; }
    /// Called before a group with user info is undone or redone.
    virtual void undoManagerWillUndoWithUserInfo(const QVariantMap& userInfo) { Q_UNUSED(userInfo); }
    /// Called after a group with user info has been undone or redone.
    virtual void undoManagerDidUndoWithUserInfo(const QVariantMap& userInfo) { Q_UNUSED(userInfo); }
};
