#pragma once

#include "platform/PLCommandId.h"
#include "platform/PLIndexSet.h"
#include "views/sheets/ui/PLSheetFileQuestion.h"

#include <functional>

class PLProject;
class QWidget;

/// The attachment and image commands on task rows, shared by every view that shows tasks (sheets, diagram,
/// board): assigning and saving ask for a file first and act on the rows once the user chose one; opening
/// acts at once. A failure is shown in an alert. The answer of a panel comes later, so the project is asked
/// for again then (null when the view is gone).
struct PLTaskFileCommands
{
    using Ask = std::function<void(PLSheetFileQuestion question, std::function<void(const QString& path)> done)>;

    std::function<PLProject*()> project;
    Ask ask;
    std::function<void(const QString& message)> alert;

    /// The commands of a view over its project: the panels and alerts open on the view's window unless the
    /// view's own `ask` and `alert` (tests set them) stand in; nothing happens once the view is gone.
    static PLTaskFileCommands forView(
        QWidget* view, PLProject* project, const Ask& ask, const std::function<void(const QString& message)>& alert);
    /// Whether the command is one of them.
    static bool handles(PLCommandId command);
    /// Carries out the command on the project rows; false for a command it does not handle or without rows.
    bool perform(PLCommandId command, const PLIndexSet& rows) const;
};
