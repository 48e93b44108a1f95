#pragma once

class PLProject;
class PLTask;

/// Whether a task may bound the hammock task: a task of the project that is not the hammock itself, not a
/// blank row, not the project summary task and not a summary that contains the hammock (whose dates would
/// then depend on themselves). Null (no bound) is allowed.
bool canBeHammockBound(const PLProject& project, const PLTask& hammock, const PLTask* bound);
/// The same for a hammock that is, or is about to become, a child of the summary (null: none).
bool canBeHammockBoundUnder(const PLProject& project, const PLTask* summary, const PLTask* bound);

/// Gives the hammock task its start and finish tasks as one undo step ("PLUndoActionTaskValuesChange"),
/// recalculates and posts PLTaskDidChange; false, changing nothing, for a bound canBeHammockBound refuses or
/// when both bounds stay as they are.
bool setHammockTaskBounds(PLProject& project, PLTask& hammock, PLTask* startTask, PLTask* finishTask);
