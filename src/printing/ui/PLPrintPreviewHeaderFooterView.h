#pragma once

#include <QColor>
#include <QWidget>

class PLPrintPreviewPageController;

/// The header or footer of the page, drawn read-only from the print view (view type 0 header, 1 footer).
class PLPrintPreviewHeaderFooterView : public QWidget
{
public:
    PLPrintPreviewHeaderFooterView(PLPrintPreviewPageController* controller, int viewType, QWidget* parent = nullptr);
    int viewType() const { return m_viewType; }
    QColor backgroundColor = Qt::white;
    QColor borderColor = Qt::lightGray;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PLPrintPreviewPageController* m_controller;
    int m_viewType;
};
