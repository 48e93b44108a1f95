#pragma once

#include <QColor>
#include <QWidget>

class PLPrintPreviewPageController;

/// The legend's symbols, drawn by the print view at the zoom; borders only with a page border.
class PLPrintPreviewLegendView : public QWidget
{
public:
    PLPrintPreviewLegendView(PLPrintPreviewPageController* controller, QWidget* parent = nullptr);
    QColor backgroundColor = Qt::white;
    QColor borderColor = QColor(0xd0, 0xd0, 0xd0);
    bool drawTopBorder = true;
    bool drawBottomBorder = true;
    bool drawLeftBorder = true;
    bool drawRightBorder = true;

    /// Paints the legend into the painter (tests; paintEvent uses it).
    void paintLegend(QPainter& painter, const QRectF& dirty);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PLPrintPreviewPageController* m_controller;
};
