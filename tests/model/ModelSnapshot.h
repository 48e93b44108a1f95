#pragma once

#include <QStringList>
#include <QVariantMap>

class PLAssignment;
class PLBaseline;
class PLProject;
class PLResource;
class PLTask;
class PLTimephasedData;

// Complete dumps of the model's state as maps, so that tests compare whole states (undo followed by redo,
// copies) instead of a few fields. References to other objects are dumped by identity (UIDs, GUIDs). Bar
// sections are left out: every calculation derives them from the distribution, which is dumped.

QVariantMap snapshotOfTimephasedData(const PLTimephasedData& data);
QVariantMap snapshotOfBaseline(const PLBaseline& baseline);
QVariantMap snapshotOfTask(const PLTask& task);
/// Every field of the resource, its calendar's content, cost-rate table A, its assignments by GUID and its
/// distribution with the work of every day.
QVariantMap snapshotOfResource(const PLResource& resource);
/// Every field of the assignment, its distribution with the work of every day and its baselines.
QVariantMap snapshotOfAssignment(const PLAssignment& assignment);
/// Every field of the project, its task list (each task dumped), rows, links, assignments and calendars.
/// The UID counters are left out: they only grow, and no undo hands a UID back.
QVariantMap snapshotOfProject(const PLProject& project);

/// What the sheets and inspectors show of every task, resource and assignment: the text of every column of
/// the project's catalogues, and the indicators; with the project's errors and warnings and the change whose
/// alternatives the sheet offers.
QVariantMap snapshotOfShownValues(const PLProject& project);

/// The project's snapshot without what a task keeps only for the change propagation: the values from before its
/// last edit (oldStart, oldWork, ...; not archived, no undo puts them back) and the resume date of a task not
/// started (set by the propagation, not by a recalculation).
QVariantMap snapshotOfProjectWithoutEditScratch(const PLProject& project);

/// One line for each path whose values differ: "state.tasks[3].work" : expected ... got ....
QStringList snapshotDifferences(const QVariantMap& expected, const QVariantMap& actual);
/// The paths whose values differ between two snapshots, with both values, for a readable failure message.
QString describeSnapshotDifference(const QVariantMap& expected, const QVariantMap& actual);
