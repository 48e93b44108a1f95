#pragma once

#include <QColor>
#include <QWidget>

/// A header strip for lists: an optional background colour and a divider along its bottom edge.
class PLListHeaderView : public QWidget
{
public:
    explicit PLListHeaderView(QWidget* parent = nullptr);

    bool drawBorderLine() const { return m_drawBorderLine; }
    void setDrawBorderLine(bool flag) { m_drawBorderLine = flag; }
    bool drawBackground() const { return m_drawBackground; }
    void setDrawBackground(bool flag);
    const QColor& backgroundColor() const { return m_backgroundColor; }
    /// Does not repaint by itself.
    void setBackgroundColor(const QColor& color);
    /// Opaque only while it fills its whole area with a fully opaque colour.
    bool isOpaque() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateOpaqueness();

    bool m_drawBorderLine = true;
    bool m_drawBackground = false;
    QColor m_backgroundColor;
};
