#pragma once

#include "grid/cells/PLTextGridCell.h"

#include <functional>

/// The cell of a flag column: a small box with a check mark for a true value. A click on the box, or
/// Space, Return or Enter, toggles it; it never opens the field editor.
class PLCheckBoxGridCell : public PLTextGridCell
{
public:
    /// Receives the toggled value for the focused cell and the frame to redraw (the grid stores the value
    /// through the entry, with undo).
    using ValueHandler = std::function<void(const QVariant& value, const QRectF& frame)>;

    QString className() const override { return QStringLiteral("PLCheckBoxGridCell"); }
    bool isEditable() const override { return false; }
    bool isSearchable() const override { return false; }

    /// The box: side floor(min(ceil(9 × scale), height − 6)), 4 points below the top (more while the
    /// project prints), placed by the paragraph's alignment.
    QRectF buttonRectForCellRect(const QRectF& cellRect) const override;
    void drawWithFrame(QPainter& painter, const QRectF& frame, const PLDrawContext& context) override;
    /// A click inside the box toggles the value and hands it to the grid.
    bool trackMouse(const QPointF& point, const QRectF& cellRect) override;
    /// Space, line feed, return or Enter among the characters hands the key toggle's value to the grid.
    bool keyDown(const QString& characters, const QRectF& cellRect) override;

    /// The click toggle: a number becomes its negation, anything else (none included) YES.
    void toggleObjectValue();
    /// The key toggle: a number is replaced by its negation, which is returned; anything else stays and
    /// gives NO.
    QVariant toggleValue(const QVariant& value);

    const ValueHandler& valueHandler() const { return m_valueHandler; }
    void setValueHandler(ValueHandler handler) { m_valueHandler = std::move(handler); }

protected:
    std::unique_ptr<PLTextGridCell> newCell() const override { return std::make_unique<PLCheckBoxGridCell>(); }

private:
    /// A cell that takes no click or key: no grid to tell, disabled, read-only, empty or past the data.
    bool refusesInput() const;

    ValueHandler m_valueHandler;
};
