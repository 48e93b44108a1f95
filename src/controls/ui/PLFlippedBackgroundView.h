#pragma once

#include <QColor>
#include <QWidget>

/// A container that can fill itself with a background colour; opaque exactly while it fills with a fully
/// opaque colour.
class PLFlippedBackgroundView : public QWidget
{
public:
    explicit PLFlippedBackgroundView(QWidget* parent = nullptr);

    bool drawBackground() const { return m_drawBackground; }
    void setDrawBackground(bool flag);
    const QColor& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    bool isOpaque() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_drawBackground = false;
    QColor m_backgroundColor;
};
