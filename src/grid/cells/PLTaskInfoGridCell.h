#pragma once

#include "grid/cells/PLTextGridCell.h"

#include <QImage>
#include <QList>

#include <functional>
#include <memory>

class PLEntryStateInfoData;

/// The cell of the indicator column: one small icon per kind of state info of the row's entry (error,
/// warning, constraint, note, resources ...), left-aligned one point apart, in the order of the entry's
/// list. A double click on the notes icon asks the grid to open the notes of the row's entry.
class PLTaskInfoGridCell : public PLTextGridCell
{
public:
    using InfoList = QList<std::shared_ptr<PLEntryStateInfoData>>;
    /// Receives the notes icon's rectangle (document coordinates of the grid) after a double click on it.
    using NotesHandler = std::function<void(const QRectF& iconRect)>;

    PLTaskInfoGridCell();

    QString className() const override { return QStringLiteral("PLTaskInfoGridCell"); }
    bool isEditable() const override { return false; }
    bool isSearchable() const override { return false; }

    /// Stores the value (a list of state infos) and rebuilds the icon lists: one icon per type, the first
    /// item of a type giving it. Items without an icon are left out.
    void setObjectValue(const QVariant& value) override;
    /// The infos of a cell value; empty for anything else.
    static InfoList infosOfValue(const QVariant& value);

    /// Side of the icons in a cell: min(ceil(scale × 11), height − 2).
    double iconSide(double cellHeight) const;
    /// Distance of the icons from the cell's top: 1 on screen; in print mode round(3 × scale), plus 1 below
    /// scale 1.
    double iconTopOffset() const;
    /// The rectangle of the icon at `place` among the drawn icons.
    QRectF iconRectAt(uint64_t place, const QRectF& cellRect, double topOffset) const;

    void drawWithFrame(QPainter& painter, const QRectF& frame, const PLDrawContext& context) override;
    /// A double click on the notes icon opens the notes (true); anything else is the grid's.
    bool trackMouse(const QPointF& point, const QRectF& cellRect) override;

    /// Place of the notes icon among the drawn icons; `PLNotFound` when the entry has no notes.
    uint64_t notesIndex() const { return m_notesIndex; }
    const QList<QImage>& imagesLight() const { return m_imagesLight; }
    const QList<QImage>& imagesDark() const { return m_imagesDark; }

    const NotesHandler& notesHandler() const { return m_notesHandler; }
    void setNotesHandler(NotesHandler handler) { m_notesHandler = std::move(handler); }

protected:
    std::unique_ptr<PLTextGridCell> newCell() const override { return std::make_unique<PLTaskInfoGridCell>(); }

private:
    uint64_t m_notesIndex;
    QList<QImage> m_imagesLight;
    QList<QImage> m_imagesDark;
    NotesHandler m_notesHandler;
};
