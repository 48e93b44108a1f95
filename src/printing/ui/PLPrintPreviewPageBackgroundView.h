#pragma once

#include <QColor>
#include <QWidget>

class PLPrintPreviewPageController;

/// The paper sheet: its background, and the error picture and message instead of the page after a failed
/// layout; an empty page (when empty pages are not printed) is dimmed.
class PLPrintPreviewPageBackgroundView : public QWidget
{
public:
    explicit PLPrintPreviewPageBackgroundView(PLPrintPreviewPageController* controller, QWidget* parent = nullptr);
    bool showError = false;
    QString errorMsg;
    QColor backgroundColor = Qt::white;
    QColor borderColor = Qt::lightGray;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PLPrintPreviewPageController* m_controller;
};
