#pragma once

#include <QColor>
#include <QWidget>

class PLPrintPreviewPageController;

/// The printable area on the paper: header, content, legend strip and footer, and the strips along their
/// inner edges where a press starts a height drag.
class PLPrintPreviewPageView : public QWidget
{
public:
    PLPrintPreviewPageView(PLPrintPreviewPageController* controller, QWidget* parent = nullptr);
    QColor backgroundColor = Qt::white;
    /// The part whose strip lies under the point (header, legend container or footer), or null.
    QWidget* viewToResizeAt(const QPointF& point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    PLPrintPreviewPageController* m_controller;
    QWidget* m_dragged = nullptr;
};
