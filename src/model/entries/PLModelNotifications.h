#pragma once

#include "model/entries/PLModelFwd.h"

#include <QMetaType>
#include <QString>

#include <memory>

// Notifications of the model, posted with the document as object, and the keys of their user info.

inline const QString PLTaskDidChange = QStringLiteral("PLTaskDidChange");
inline const QString PLResourceDidChange = QStringLiteral("PLResourceDidChange");
inline const QString PLAssignmentDidChange = QStringLiteral("PLAssignmentDidChange");
inline const QString PLNumberOfTasksDidChange = QStringLiteral("PLNumberOfTasksDidChange");
inline const QString PLNumberOfResourcesDidChange = QStringLiteral("PLNumberOfResourcesDidChange");
inline const QString PLNumberOfAssignmentsDidChange = QStringLiteral("PLNumberOfAssignmentsDidChange");
inline const QString PLNumberOfSummaryGraphsDidChange = QStringLiteral("PLNumberOfSummaryGraphsDidChange");
inline const QString PLLinksDidChange = QStringLiteral("PLLinksDidChange");
/// The scheduling-messages sheet is about to show a message (object: the document of its task, or none).
inline const QString SchedulingMessageWillShow = QStringLiteral("ShedulingMessageWillShow");
/// A resource calendar took the content of another (its undo restores it).
inline const QString CalendarsDidChange = QStringLiteral("CalendarsDidChange");
/// A calendar was added to or removed from the project's list.
inline const QString NumberOfCalendarsDidChange = QStringLiteral("NumberOfCalendarsDidChange");
/// The project's filter set was replaced or edited.
inline const QString PLNumberOfFiltersDidChange = QStringLiteral("PLNumberOfFiltersDidChange");
/// A custom view was added ({PLDisplayConfig, PLAction "add"}) or removed ({PLAction "delete"}).
inline const QString NumberOfViewsDidChange = QStringLiteral("NumberOfViewsDidChange");
/// A custom view was renamed ({PLDisplayConfig}).
inline const QString CustomViewDidRename = QStringLiteral("CustomViewDidRename");
/// The document window shows another view.
inline const QString CurrentViewDidChange = QStringLiteral("CurrentViewDidChange");
inline const QString PLCurrentThemeDidChanged = QStringLiteral("PLCurrentThemeDidChanged");
// The font family of the views changed: the headers, styles and summary texts draw anew.
inline const QString PLHeaderStyleDidChanged = QStringLiteral("PLHeaderStyleDidChanged");
inline const QString StylesDidChange = QStringLiteral("StylesDidChange");
inline const QString PLSummaryLabelStyleDidChanged = QStringLiteral("PLSummaryLabelStyleDidChanged");
inline const QString PLSummaryTitleStyleDidChanged = QStringLiteral("PLSummaryTitleStyleDidChanged");
inline const QString PLEntryStyleDidChange = QStringLiteral("PLEntryStyleDidChange");
inline const QString PLTableRowHeightDidChanged = QStringLiteral("PLTableRowHeightDidChanged");
/// The project forgot its last assignment change (always posted).
inline const QString PLLastAssignmentChangeCleared = QStringLiteral("PLLastAssignmentChangeCleared");
/// The project's information or WBS code mask changed.
inline const QString PLProjectInfoDidChange = QStringLiteral("PLProjectInfoDidChange");
/// The project options changed (object: the document).
inline const QString PLProjectOptionsDidChange = QStringLiteral("PLProjectOptionsDidChange");
/// A Kanban column was added or removed.
inline const QString PLNumberOfKanbanCoumnsDidChange = QStringLiteral("PLNumberOfKanbanCoumnsDidChange");
/// A Kanban column moved: userInfo {"Column": the column as a PLCodingPtr, "OldIndex", "NewIndex": quint64}.
inline const QString PLKanbanColumnDidMove = QStringLiteral("PLKanbanColumnDidMove");
inline const QString PLKanbanColumnMovedColumnKey = QStringLiteral("Column");
inline const QString PLKanbanColumnOldIndexKey = QStringLiteral("OldIndex");
inline const QString PLKanbanColumnNewIndexKey = QStringLiteral("NewIndex");
/// Posted with the project itself as object.
inline const QString PLProjectNewTaskModeDidChange = QStringLiteral("PLProjectNewTaskModeDidChange");

/// The changed entry (a std::shared_ptr<PLEntry>).
inline const QString PLEntryKey = QStringLiteral("PLEntry");
/// The changed entries of a notification that an edit batch gathered from several posts, each naming its
/// entry under PLEntryKey (a PLEntryPtrList value, in the order of the posts).
inline const QString PLEntriesKey = QStringLiteral("PLEntries");
/// The restored or changed tasks of a bulk change (a PLTaskPtrList value).
inline const QString PLTasksKey = QStringLiteral("Tasks");
/// The tasks whose assignments changed (a PLTaskPtrList value).
inline const QString PLTasksAssignmentsKey = QStringLiteral("PLTasks");
/// The changed links (a PLLinkPtrList value).
inline const QString PLLinksKey = QStringLiteral("PLLinks");
/// The added resource (a std::shared_ptr<PLResource>).
inline const QString PLResourceKey = QStringLiteral("PLResource");
/// "add" or "delete".
inline const QString PLActionKey = QStringLiteral("PLAction");

Q_DECLARE_METATYPE(std::shared_ptr<PLEntry>)
Q_DECLARE_METATYPE(std::shared_ptr<PLResource>)
Q_DECLARE_METATYPE(PLEntryPtrList)
Q_DECLARE_METATYPE(PLTaskPtrList)
Q_DECLARE_METATYPE(PLLinkPtrList)
