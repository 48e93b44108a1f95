#pragma once

#include "model/tasks/PLTask.h"

#include <QString>

// Helpers that the steps of the checked edits share.

/// The text of a key of the scheduling messages' string table.
QString schedulingMessageText(const char* key);
/// Ends an edit that a step stopped: the old value is dropped and the handler gets false.
void stopCheckedEdit(PLTask::CheckedEdit& edit);
/// The edit with its undo identifier, when the caller gave none.
PLTask::CheckedEdit withUndoColumn(PLTask::CheckedEdit edit, const QString& column);
