#pragma once

#include <QColor>
#include <QCursor>
#include <QImage>
#include <QRectF>
#include <QWidget>

class PLPrintPreviewPageController;

/// The legend strip: the text column and the symbols. A strip three points wide at the text column's right
/// edge drags the column's width; an image dropped anywhere on the strip becomes the legend image, opening
/// a collapsed text column first.
class PLPrintPreviewLegendContainerView : public QWidget
{
public:
    PLPrintPreviewLegendContainerView(PLPrintPreviewPageController* controller, QWidget* parent = nullptr);
    QColor backgroundColor = Qt::white;

    /// The resize strip: (x + w − 1, 0, 3, h) of the text column.
    QRectF resizeStrip() const;
    /// The cursor over the strip for a text column of the width: resize right at 0, resize left from 300,
    /// resize both ways otherwise.
    static QCursor resizeCursorForWidth(double width);
    /// Gives the image to the text column; a collapsed column opens to 100 points first.
    void setImageOfTextView(const QImage& image);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    PLPrintPreviewPageController* m_controller;
    bool m_dragging = false;
};
