#pragma once

#include <QRectF>
#include <QWidget>

class PLUsageDetailView;

/// The corner above the usage grid's strip: the title of the detail lines and, in its lower right corner,
/// the 13 × 13 button that pops up the menu of lines. The button lights while the pointer is over the view.
class PLUsageCornerView : public QWidget
{
public:
    static constexpr double ButtonSize = 13;

    explicit PLUsageCornerView(PLUsageDetailView* usageView, QWidget* parent = nullptr);
    ~PLUsageCornerView() override;

    PLUsageDetailView* usageView() const { return m_usageView; }
    void setUsageView(PLUsageDetailView* view) { m_usageView = view; }
    bool mouseInButton() const { return m_mouseInButton; }
    void setMouseInButton(bool inButton);
    /// The button's square at the bottom right of the bounds.
    QRectF buttonRect() const;
    QRectF textRect() const;
    /// Where the menu pops up for a press at a point of the view; false outside the button.
    bool popUpMenuAt(const QPointF& point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    PLUsageDetailView* m_usageView;
    bool m_mouseInButton = false;
};
