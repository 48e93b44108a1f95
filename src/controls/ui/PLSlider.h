#pragma once

#include <QSlider>

/// A slider that always takes the keyboard on click (then handles the same click) and scrolls itself into
/// view when it gets it.
class PLSlider : public QSlider
{
public:
    explicit PLSlider(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};
