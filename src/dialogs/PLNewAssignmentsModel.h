#pragma once

#include "foundation/PLDateTime.h"
#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelTypes.h"

#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class PLEntry;
class PLProject;
class PLResource;
class PLTask;

/// What the assign-resources dialog works on, without its widgets: the task that receives the new
/// assignments, the options chosen, the rows of its four tables and the preview of the task. Every change
/// of rows, options or typed values recomputes the default start, finish, units and work of each new row
/// and the new values of the task's present assignments; OK hands the rows to the project as one
/// operation (one undo step, one recalculation).
///
/// A row is an assignment made for the task and a resource, not yet in the project, whose editing
/// delegate is the model: the tables write its typed values through its column setter, which calls
/// `assignment(row, column)` back.
class PLNewAssignmentsModel : public PLAssignmentEditingDelegate
{
public:
    /// The project and options come from the task.
    explicit PLNewAssignmentsModel(PLTask* task);
    ~PLNewAssignmentsModel() override;

    PLNewAssignmentsModel(const PLNewAssignmentsModel&) = delete;
    PLNewAssignmentsModel& operator=(const PLNewAssignmentsModel&) = delete;

    PLProject* project() const { return m_project; }
    PLTask* task() const { return m_task; }
    PLTaskType taskType() const { return m_taskType; }
    bool effortDriven() const { return m_effortDriven; }
    /// The effort-driven box may be changed: not for fixed work (which is always effort driven) and not for
    /// a summary task.
    bool effortDrivenEditable() const;
    /// The task-type popup may be changed: not for a summary task.
    bool taskTypeEditable() const;

    // The rows. The first table shows the task and its present work assignments.
    const QList<PLEntry*>& taskRows() const { return m_taskRows; }
    /// The new rows of a resource type (work, material, cost).
    const QList<std::shared_ptr<PLAssignment>>& rows(PLResourceType type) const;
    /// The entries of a table as the table shows them.
    QList<PLEntry*> rowEntries(PLResourceType type) const;

    // The preview of the task, rebuilt by every recomputation.
    PLDateTime taskStart() const { return m_taskStart; }
    PLDateTime taskFinish() const { return m_taskFinish; }
    double taskDuration() const { return m_taskDuration; }
    double taskWork() const { return m_taskWork; }
    int64_t workAssignmentsCount() const { return m_workAssignmentsCount; }

    /// Empties every table; the first receives the task and its present work assignments, the others a row
    /// for each given resource; then recomputes.
    void initAssignmentsList(const QList<PLResource*>& resources);
    /// Appends a row for the resource to the table of its type and recomputes; answers the row.
    std::shared_ptr<PLAssignment> addRow(PLResource* resource);
    /// Creates a resource of the type at once, with its own undo step (a budget resource on the project
    /// summary task), appends a row for it and recomputes. It stays when the dialog is cancelled.
    std::shared_ptr<PLAssignment> addNewResource(PLResourceType type);
    /// Removes the rows at the indexes of the type's table, from the highest down, and recomputes; nothing
    /// for none.
    void removeRows(PLResourceType type, const QList<int>& indexes);
    void setTaskType(PLTaskType taskType);
    void setEffortDriven(bool effortDriven);

    /// Whether the task or any new row already uses the resource.
    bool resourceInUse(const PLResource* resource) const;
    /// The resources a menu offers for the type: the project's resources sorted by name that are not in use,
    /// fit the task (budget resources only on the project summary task, the others only elsewhere) and
    /// whose name contains the search text, ignoring case.
    QList<PLResource*> candidateResources(PLResourceType type, const QString& searchString) const;
    /// The first row (in the order work, material, cost) whose resource is no longer in the project is
    /// removed; answers whether one was.
    bool numberOfResourcesDidChange();

    /// Recomputes the default values of every row, the new values of the present assignments and the
    /// preview of the task, then tells `onRowsChanged`.
    void updateDefaultAssignmentValues();
    /// Hands the rows to the project as one undo step (the resources renamed in the rows included): work
    /// rows first, then material, then cost. Answers whether anything was added.
    bool assignResources();
    /// Puts back the names of the resources renamed in the rows, without undo: Cancel changes nothing.
    void cancel();

    /// PLAssignmentEditingDelegate: a typed value of a row was set. Drops the typed value that depends on
    /// it for the task type, so that the recomputation derives it again, and recomputes.
    void assignment(PLAssignment& assignment, const QString& valueDidChange) override;

    /// Told after each recomputation and after rows were added or removed (the tables reload).
    std::function<void()> onRowsChanged;

private:
    QList<std::shared_ptr<PLAssignment>>& mutableRows(PLResourceType type);
    std::shared_ptr<PLAssignment> makeRow(PLResource* resource);
    void rememberName(PLResource* resource);
    void detachRows();
    void rowsDidChange();
    /// The resources whose names the rows changed, with the names they had.
    QList<std::pair<PLResource*, QString>> renamedResources() const;

    PLProject* m_project = nullptr;
    PLTask* m_task = nullptr;
    PLTaskType m_taskType;
    bool m_effortDriven = false;
    QList<PLEntry*> m_taskRows;
    QList<std::shared_ptr<PLAssignment>> m_workRows;
    QList<std::shared_ptr<PLAssignment>> m_materialRows;
    QList<std::shared_ptr<PLAssignment>> m_costRows;
    // The names the resources of the rows had when the dialog first showed them.
    QHash<PLResource*, QString> m_originalNames;
    QList<PLResource*> m_originalNameOrder;
    PLDateTime m_taskStart = PLNoDate;
    PLDateTime m_taskFinish = PLNoDate;
    double m_taskDuration = 0;
    double m_taskWork = 0;
    int64_t m_workAssignmentsCount = 0;
};
