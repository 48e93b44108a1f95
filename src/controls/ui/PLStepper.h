#pragma once

#include <QWidget>

#include <functional>

/// The up/down arrow pair beside a number field: a value within a range, changed by the increment (with
/// wrapping when asked). It takes the keyboard on click and acts only once it has it.
class PLStepper : public QWidget
{

public:
    explicit PLStepper(QWidget* parent = nullptr);

    double value() const { return m_value; }
    /// Clamped to the range; sends nothing.
    void setValue(double value);
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    void setRange(double minimum, double maximum);
    double increment() const { return m_increment; }
    void setIncrement(double increment) { m_increment = increment; }
    bool valueWraps() const { return m_valueWraps; }
    void setValueWraps(bool wraps) { m_valueWraps = wraps; }

    /// One step up (+1) or down (−1), as a click on an arrow does; sends the action.
    void step(int direction);
    /// The upper and lower arrow halves.
    QRect upRect() const;
    QRect downRect() const;

    QSize sizeHint() const override;

    /// The stepper's action: the user changed the value.
    void setAction(std::function<void(double)> action) { m_action = std::move(action); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    std::function<void(double)> m_action;
    double m_value = 0;
    double m_minimum = 0;
    double m_maximum = 59;
    double m_increment = 1;
    bool m_valueWraps = false;
};
