#pragma once

class QWidget;

/// In a panel that scrolls, the mouse wheel scrolls the panel: a pop-up, stepper field or slider under the
/// pointer takes the wheel only while it has the keyboard focus (a click or Tab gives it), so that scrolling
/// past it does not change its value.
namespace PLWheelGuard {

/// Guards the pop-ups, spin boxes and sliders inside the panel's content, now there.
void guardControls(QWidget* content);

} // namespace PLWheelGuard
