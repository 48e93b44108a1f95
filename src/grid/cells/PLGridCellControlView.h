#pragma once

#include "controls/PLDatePartEditing.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

class PLTextGridCell;
class QEvent;

/// Commands of the field editor that the grid offers its cell before running them itself.
namespace PLCellCommand {
inline const QString MoveUp = QStringLiteral("moveUp");
inline const QString MoveDown = QStringLiteral("moveDown");
inline const QString MoveLeft = QStringLiteral("moveLeft");
inline const QString MoveRight = QStringLiteral("moveRight");
inline const QString Delete = QStringLiteral("delete");
inline const QString DeleteForward = QStringLiteral("deleteForward");
inline const QString DeleteBackward = QStringLiteral("deleteBackward");
inline const QString Copy = QStringLiteral("copy");
inline const QString Cut = QStringLiteral("cut");
inline const QString Paste = QStringLiteral("paste");
} // namespace PLCellCommand

/// The field editor of a running in-place edit, as a cell sees it: its text and selection. The grid wraps
/// its shared editor in it; tests use a plain one.
class PLCellFieldEditor
{
public:
    virtual ~PLCellFieldEditor() = default;
    virtual QString string() const = 0;
    /// Replaces the whole text; asks the cell nothing.
    virtual void setString(const QString& text) = 0;
    virtual PLTextRange selectedRange() const = 0;
    /// Selects the range as given; asks the cell nothing.
    virtual void setSelectedRange(PLTextRange range) = 0;
    virtual void scrollRangeToVisible(PLTextRange) { }
    /// An invalid colour stands for the control text colour.
    virtual void setTextColor(const QColor&) { }
};

/// What the cells with a button and a pop-up (the combo-box and date cells) need from the grid that shows
/// them. The grid implements it; cells keep it as their control view while they draw, track and edit.
class PLGridCellControlView
{
public:
    virtual ~PLGridCellControlView() = default;

    /// The editor of the running edit; null when no edit runs.
    virtual PLCellFieldEditor* currentFieldEditor() const = 0;
    /// The rectangle of the focused cell (document coordinates); null when no cell has the focus.
    virtual QRectF focusedCellRect() const = 0;
    /// Starts an edit of the current cell whose cell then opens its pop-up (a click on the button of a cell
    /// that is not being edited).
    virtual void editCurrentCellAndPopupWithEvent(QEvent* event) = 0;
    /// Starts the edit again at `frame` after a pop-up closed, when none runs.
    virtual void showEditorForCell(PLTextGridCell* cell, const QRectF& frame) = 0;
    /// Redraws a cell that changed outside an edit.
    virtual void displayCellInFrame(PLTextGridCell* cell, const QRectF& frame) = 0;
    virtual void beep() { }
    /// The sender of the cells' pop-up notifications: the grid itself.
    virtual const void* notificationSender() const { return this; }
    /// Screen coordinates (y down) of a document point, and back.
    virtual QPointF mapDocumentPointToGlobal(const QPointF& point) const { return point; }
    virtual QPointF mapGlobalToDocumentPoint(const QPointF& point) const { return point; }
};

/// The press and release on the button of a combo-box or date cell: the grid tracks the mouse between the two.
struct PLCellButtonTracking
{
    /// A press starts tracking when the cell has a view, is enabled and editable, and the point lies on the
    /// button strip (the full-height strip of the button's width at the right edge), not in the text.
    bool press(
        const PLTextGridCell& cell, bool hasView, const QPointF& point, const QRectF& frame, const QRectF& textRect);
    /// The release of a tracked press: whether it came up on the button of a still enabled, editable cell.
    bool release(const PLTextGridCell& cell, const QPointF& point);

    bool tracking = false;
    QRectF frame;
};
