#pragma once

#include "shell/ui/PLLibraryCellViews.h"

#include <QRectF>

class QPainter;

/// The options button of the resource library's header row: drawn with a down arrow while it is drawn at
/// all (the header's image is visible).
class PLGroupHeaderButton : public PLLibraryHeaderOptionsButton
{
public:
    explicit PLGroupHeaderButton(QWidget* parent = nullptr);

    /// The arrow's place in a cell's rectangle: its trailing 11 × 11 points, 13 points down.
    static QRectF buttonRectForCellRect(const QRectF& cellRect);
    /// Draws the down chevron (light or dark) at 0.6 opacity into the rectangle, 7.5 points higher.
    static void drawDownArrowInRect(QPainter& painter, const QRectF& rect, bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;
};
