/*
 * Maps the three work-free states to Qt check states and back, and replaces Qt's click cycle so
 * that the mixed state can be shown but not chosen.
 */
#include "calendar_editors/ui/PLWorkfreeCheckBox.h"

PLWorkfreeCheckBox::PLWorkfreeCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent)
{ }

void PLWorkfreeCheckBox::showState(PLWorkfreeState state)
{
    // Keeps listeners from taking a displayed state for a change by the user.
    const QSignalBlocker blocker(this);
    setTristate(state == PLWorkfreeState::Mixed);
    switch (state) {
    case PLWorkfreeState::Mixed:
        setCheckState(Qt::PartiallyChecked);
        break;
    case PLWorkfreeState::Workfree:
        setCheckState(Qt::Checked);
        break;
    case PLWorkfreeState::Working:
        setCheckState(Qt::Unchecked);
        break;
    }
}

PLWorkfreeState PLWorkfreeCheckBox::state() const
{
    switch (checkState()) {
    case Qt::PartiallyChecked:
        return PLWorkfreeState::Mixed;
    case Qt::Checked:
        return PLWorkfreeState::Workfree;
    case Qt::Unchecked:
        break;
    }
    return PLWorkfreeState::Working;
}

void PLWorkfreeCheckBox::nextCheckState()
{
    // Mixed is not Checked, so it goes to Checked; from there clicks alternate between the two
    // plain states.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    setTristate(false);
}
