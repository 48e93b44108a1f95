#pragma once

#include <QAbstractButton>
#include <QColor>

/// A flat image button: its frame filled with its background colour (white unless set) and its image
/// drawn over it; no bezel, no title.
class PLFlatButtonOnWhiteBackgroundCell : public QAbstractButton
{
public:
    explicit PLFlatButtonOnWhiteBackgroundCell(QWidget* parent = nullptr);

    const QColor& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_backgroundColor = Qt::white;
};
