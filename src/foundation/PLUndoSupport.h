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
