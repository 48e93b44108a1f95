#pragma once

#include <QWidget>

/// The body of a searchable menu: a rounded rectangle (radius 5) in the window colour. Which corners are
/// round follows `allCornersRounded` and, for a submenu, the side it opened toward.
class PLMenuWindowBackgroundView : public QWidget
{
public:
    explicit PLMenuWindowBackgroundView(QWidget* parent = nullptr);

    bool allCornersRounded() const { return m_allCornersRounded; }
    void setAllCornersRounded(bool flag);
    bool isSubmenu() const { return m_isSubmenu; }
    void setIsSubmenu(bool flag);
    int submenuSide() const { return m_submenuSide; }
    void setSubmenuSide(int side);

    /// Paints the body into any painter (the widget's own painting, previews and tests).
    static void paintBody(QPainter& painter, const QRectF& bounds, int cornerMask, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_allCornersRounded = true;
    bool m_isSubmenu = false;
    int m_submenuSide = 0;
};
