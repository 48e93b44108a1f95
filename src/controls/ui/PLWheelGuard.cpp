#include "controls/ui/PLWheelGuard.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QSlider>
#include <QWidget>

namespace {

class WheelGuardFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel || static_cast<QWidget*>(watched)->hasFocus())
            return false;
        // Ignored and filtered: the event goes on to the parents, up to the scroll area.
        event->ignore();
        return true;
    }
};

WheelGuardFilter* sharedFilter()
{
    static WheelGuardFilter* filter = new WheelGuardFilter;
    return filter;
}

void guard(QWidget* control)
{
    // The wheel no longer gives the focus either: a click or Tab does.
    if (control->focusPolicy() == Qt::WheelFocus)
        control->setFocusPolicy(Qt::StrongFocus);
    control->removeEventFilter(sharedFilter());
    control->installEventFilter(sharedFilter());
}

} // namespace

void PLWheelGuard::guardControls(QWidget* content)
{
    if (!content)
        return;
    for (QComboBox* popup : content->findChildren<QComboBox*>())
        guard(popup);
    for (QAbstractSpinBox* field : content->findChildren<QAbstractSpinBox*>())
        guard(field);
    for (QSlider* slider : content->findChildren<QSlider*>())
        guard(slider);
}
