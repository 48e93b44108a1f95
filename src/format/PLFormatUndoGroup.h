#pragma once

#include <QString>

class PLUndoManager;

/// One undo group of a format action, closed and named when it goes. A group that registered nothing
/// leaves no step, so then the name is not given: it would land on the user's previous, unrelated step.
class PLFormatUndoGroup
{
public:
    /// Opens a group on the manager (none: nothing happens); `actionKey` is a key of "PLUndoActionStrings".
    PLFormatUndoGroup(PLUndoManager* undo, const char* actionKey);
    ~PLFormatUndoGroup();
    PLFormatUndoGroup(const PLFormatUndoGroup&) = delete;
    PLFormatUndoGroup& operator=(const PLFormatUndoGroup&) = delete;

private:
    PLUndoManager* m_undo;
    QString m_actionName;
    int m_stepsBefore = 0;
    bool m_nested = false;
};
