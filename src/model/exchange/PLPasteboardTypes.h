#pragma once

#include <QString>

// Pasteboard types of entries and grid payloads, as MIME types of the application's own namespace.

inline const QString PLTaskPBoardType = QStringLiteral("application/x-plenko.taskPBoardType");
inline const QString PLResourcePBoardType = QStringLiteral("application/x-plenko.ResourcePBoardType");
inline const QString PLAssignmentPBoardType = QStringLiteral("application/x-plenko.AssignmentPBoardType");
inline const QString PLEntryMovingPBoardType = QStringLiteral("application/x-plenko.entryMovingPBoardType");
inline const QString PLGridColumnValuesPBoardType = QStringLiteral("application/x-plenko.gridcolumnvaluesPBoardType");
inline const QString PLGridCellValuesPBoardType = QStringLiteral("application/x-plenko.gridcellvaluesPBoardType");
