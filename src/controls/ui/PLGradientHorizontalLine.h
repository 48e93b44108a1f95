#pragma once

#include <QWidget>

/// A divider that leaves a 10-point indent on the left and runs to the right edge, through the middle.
class PLGradientHorizontalLine : public QWidget
{
public:
    explicit PLGradientHorizontalLine(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
