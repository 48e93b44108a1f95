/*
 * Stacks two arrow buttons over a number: a click on either goes through step(), which moves the
 * value, keeps it in range and then calls the action, so the action reads the new value.
 */
#include "inspectors/ui/PLInspectorStepper.h"

#include "inspectors/ui/PLInspectorCellView.h"
#include "inspectors/ui/PLInspectorDataView.h"
#include "inspectors/ui/PLInspectorLabel.h"
#include "inspectors/ui/PLInspectorLabelView.h"
#include "inspectors/ui/PLInspectorOutlineView.h"
#include "inspectors/ui/PLInspectorRowView.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPalette>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

PLInspectorStepper::PLInspectorStepper(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* up = new QToolButton(this);
    auto* down = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    for (auto* button : { up, down }) {
        button->setFixedSize(15, 11);
        // Holding a button down repeats its click, so the action runs once per repeat.
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
    }
    connect(up, &QToolButton::clicked, this, [this] { stepUp(); });
    connect(down, &QToolButton::clicked, this, [this] { stepDown(); });
    setFocusPolicy(Qt::TabFocus);
    setFixedWidth(15);
}

// The minimum must not exceed the maximum, as std::clamp requires.
void PLInspectorStepper::setRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void PLInspectorStepper::step(int direction)
{
    // At a limit the value stays put, yet the action still runs.
    m_value = std::clamp(m_value + direction * m_increment, m_minimum, m_maximum);
    if (m_action)
        m_action();
}
