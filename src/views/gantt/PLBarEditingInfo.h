#pragma once

#include "foundation/PLDateData.h"
#include "model/entries/PLModelTypes.h"

#include <QString>

class PLTask;

// What the small popovers beside a bar drag show: the texts of their value labels and which of them are bold
// (a value equal to the task's value before the drag), and the link popover's texts for a link type.

/// The notifications a bar drag posts, with the chart as object.
inline const QString PLDraggingInfoDidChange = QStringLiteral("PLDraggingInfoDidChange");
inline const QString PLTrackingInfoDidChange = QStringLiteral("PLTrackingInfoDidChange");
inline const QString PLLinkingInfoDidChange = QStringLiteral("PLLinkingInfoDidChange");

struct PLInfoValue
{
    QString text;
    bool bold = false;
};

struct PLDraggingInfoValues
{
    QString taskName;
    PLInfoValue start;
    PLInfoValue finish;
    PLInfoValue duration;
};

struct PLTrackingInfoValues
{
    QString taskName;
    PLInfoValue percentComplete;
    PLInfoValue completeThrough;
};

struct PLLinkInfoTexts
{
    QString title;
    QString fromTitle;
    QString fromTask;
    QString toTitle;
    QString toTask;
};

/// The proposed dates and duration of a move or resize, bold where they equal the saved values.
PLDraggingInfoValues draggingInfoValues(const PLTask& task, const PLDateData& dates);
/// The task's percent complete and complete-through date, bold while the percent is the saved one.
PLTrackingInfoValues trackingInfoValues(const PLTask& task);
/// The title and captions of a link type and the two tasks' descriptions (empty for a missing or nameless
/// task).
PLLinkInfoTexts linkInfoTexts(const PLTask* predecessor, const PLTask* successor, PLLinkType type);
/// A date as the popovers show it (date and time, short styles); empty for no date.
QString barEditingDateText(PLDateTime date);
