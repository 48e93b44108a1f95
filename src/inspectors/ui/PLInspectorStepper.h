#pragma once

#include <QWidget>

#include <functional>

/// A small up/down stepper: each click moves its value by the increment within its limits and then runs
/// the action.
class PLInspectorStepper : public QWidget
{
public:
    explicit PLInspectorStepper(QWidget* parent = nullptr);
    double value() const { return m_value; }
    void setValue(double value) { m_value = value; }
    double increment() const { return m_increment; }
    void setIncrement(double increment) { m_increment = increment; }
    void setRange(double minimum, double maximum);
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    void stepUp() { step(1); }
    void stepDown() { step(-1); }

private:
    void step(int direction);
    double m_value = 0;
    double m_increment = 1;
    double m_minimum = -1e15;
    double m_maximum = 1e15;
    std::function<void()> m_action;
};
