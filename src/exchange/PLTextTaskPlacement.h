#pragma once

#include "exchange/PLTextLineImport.h"

#include <QList>

#include <memory>

class PLError;
class PLProject;
class PLTask;

/// Places the tasks read from the records of a file among one another, both lists in record order: the
/// outline their outline levels describe, as the records come (a level deeper than the one before by more
/// than one goes one below it), and the links their predecessors name by the file's task IDs — a record's
/// place, from 1, or from 0 where the first record is a project's summary row (outline level 0, as an
/// export of all tasks writes it), which then holds the others. False, placing nothing, with the error when
/// the outline would be deeper than a project may be. `refusedLinks` receives the records (indexes) whose
/// predecessors name a task the file does not hold, the task itself, its own summaries or subtasks, or a
/// task that would close a cycle: those links are left out, the others made.
bool placeTextTasks(PLProject* project, const QList<std::shared_ptr<PLTask>>& tasks,
    const QList<PLTextLineResult>& results, QList<qsizetype>* refusedLinks, PLError* error);
