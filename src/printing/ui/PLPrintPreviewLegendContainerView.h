#pragma once

#include <QWidget>

class PLPrintPreviewPageController;

/// The legend strip: the text column and the symbols, with the divider between them that widens the text
/// column when dragged.
class PLPrintPreviewLegendContainerView : public QWidget
{
public:
    PLPrintPreviewLegendContainerView(PLPrintPreviewPageController* controller, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    PLPrintPreviewPageController* m_controller;
    bool m_dragging = false;
};
