#pragma once

#include <QString>

#include <functional>

class PLUndoManager;

/// Registers `action` as the undo step of `target` and names the step with the text of `actionKey` in
/// the table PLUndoActionStrings. Does nothing without an undo manager.
void registerUndoAction(
    PLUndoManager* undoManager, const void* target, std::function<void()> action, const QString& actionKey);

/// The text of an undo action key (table PLUndoActionStrings).
QString undoActionName(const QString& actionKey);

/// One undo group for the steps of one command, named when it closes: the command's name, not the name of
/// its last inner step. A group that registered nothing leaves no step, so then the name is not given: it
/// would land on the user's previous, unrelated step.
class PLNamedUndoGroup
{
public:
    /// Opens a group on the manager (none: nothing happens); `actionKey` is a key of "PLUndoActionStrings".
    PLNamedUndoGroup(PLUndoManager* undo, const QString& actionKey);
    ~PLNamedUndoGroup();
    PLNamedUndoGroup(const PLNamedUndoGroup&) = delete;
    PLNamedUndoGroup& operator=(const PLNamedUndoGroup&) = delete;

private:
    PLUndoManager* m_undo;
    QString m_actionName;
    int m_stepsBefore = 0;
    bool m_nested = false;
};
