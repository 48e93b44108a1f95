#pragma once

#include <QColor>
#include <QWidget>

class PLPrintPreviewPageController;

/// The legend's symbols, drawn read-only.
class PLPrintPreviewLegendView : public QWidget
{
public:
    PLPrintPreviewLegendView(PLPrintPreviewPageController* controller, QWidget* parent = nullptr);
    QColor backgroundColor = Qt::white;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PLPrintPreviewPageController* m_controller;
};
