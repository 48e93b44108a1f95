#pragma once

#include <QColor>
#include <QWidget>

/// An opaque view filled with one colour (white unless set), with an optional divider along its bottom
/// edge in the shared separator colour.
class PLColoredBackgroundView : public QWidget
{
public:
    explicit PLColoredBackgroundView(QWidget* parent = nullptr);

    const QColor& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    bool drawsBorder() const { return m_drawsBorder; }
    void setDrawsBorder(bool flag);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_backgroundColor = Qt::white;
    bool m_drawsBorder = false;
};
