/*
 * Declares the overlay widget, whose event handlers keep its spinner centred and animate it only
 * while the overlay is shown.
 */
#pragma once

#include <QColor>
#include <QWidget>

class PLSpinningProgressIndicator;

/// The overlay with a spinner shown while the content is rendered.
class PLPrintPreviewProgressView : public QWidget
{
public:
    explicit PLPrintPreviewProgressView(QWidget* parent = nullptr);
    // Both colours are read at paint time, so a change needs an update() to show.
    QColor backgroundColor = Qt::white;
    QColor borderColor = Qt::lightGray;
    PLSpinningProgressIndicator* progress() const { return m_progress; }
    void tile();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    PLSpinningProgressIndicator* m_progress;
};
