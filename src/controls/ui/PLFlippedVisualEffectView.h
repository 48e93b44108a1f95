#pragma once

#include <QWidget>

/// The window-background container of panels. There is no behind-window blending on Linux: it paints
/// the window colour of the palette.
class PLFlippedVisualEffectView : public QWidget
{
public:
    explicit PLFlippedVisualEffectView(QWidget* parent = nullptr);
};
