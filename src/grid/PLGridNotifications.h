#pragma once

#include <QString>

/// Posted by a grid after a committed selection change, object the document.
inline const QString PLTableSelectionDidChanged = QStringLiteral("PLTableSelectionDidChanged");
/// Posted by a grid when an in-place edit starts and when it ends, object the document.
inline const QString PLGridEditStyleDidChange = QStringLiteral("PLGridEditStyleDidChange");
