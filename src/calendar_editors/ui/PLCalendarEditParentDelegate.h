#pragma once

#include <QString>

/// The sheet that hosts calendar panes, as the panes see it.
class PLCalendarEditParentDelegate
{
public:
    virtual ~PLCalendarEditParentDelegate() = default;
    /// Shows (with the text) or hides the sheet's progress label and spinner around work that takes visible
    /// time.
    virtual void showProgress(bool show, const QString& text) = 0;
};
