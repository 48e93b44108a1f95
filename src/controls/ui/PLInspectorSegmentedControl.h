#pragma once

#include "controls/ui/PLSmallControls.h"

/// The inspectors' segmented control: takes the keyboard on click (then handles the same click) and
/// scrolls itself into view. `dismissFirstResponder` is kept for the owner.
class PLInspectorSegmentedControl : public PLSegmentedControl
{
public:
    explicit PLInspectorSegmentedControl(QWidget* parent = nullptr);

    bool dismissFirstResponder() const { return m_dismissFirstResponder; }
    void setDismissFirstResponder(bool flag) { m_dismissFirstResponder = flag; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool m_dismissFirstResponder = false;
};
