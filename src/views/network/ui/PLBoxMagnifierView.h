#pragma once

#include <QSizeF>
#include <QWidget>

class PLBox;

/// The content of the box magnifier: one box of the network diagram drawn again at scale 1.25, centred, in
/// the size of the standard normal-task box at that scale and in the task's own style.
class PLBoxMagnifierView : public QWidget
{
public:
    explicit PLBoxMagnifierView(QWidget* parent = nullptr);

    const PLBox* box() const { return m_box; }
    /// Shows the box (none: shows nothing) and redraws.
    void setBox(const PLBox* box);
    /// The magnified box's size; zero without a box.
    QSizeF boxSize() const;

    static constexpr double magnification = 1.25;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const PLBox* m_box = nullptr;
};
