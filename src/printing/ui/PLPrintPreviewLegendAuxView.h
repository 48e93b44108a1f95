#pragma once

#include <QColor>
#include <QWidget>

class PLPrintPreviewPageController;

/// The legend's text column (view type 2), drawn read-only.
class PLPrintPreviewLegendAuxView : public QWidget
{
public:
    PLPrintPreviewLegendAuxView(PLPrintPreviewPageController* controller, QWidget* parent = nullptr);
    QColor backgroundColor = Qt::white;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PLPrintPreviewPageController* m_controller;
};
