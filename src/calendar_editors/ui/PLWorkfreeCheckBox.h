#pragma once

#include "calendar_editors/PLWorkingTimesCheck.h"

#include <QCheckBox>

/// The work-free check box of the calendar editors. It shows the mixed state of a selection of working and
/// work-free days, but only as a display state: a click on it never leaves it mixed (mixed goes to on).
class PLWorkfreeCheckBox : public QCheckBox
{
public:
    explicit PLWorkfreeCheckBox(const QString& text, QWidget* parent = nullptr);

    /// Shows the state; the mixed state is allowed only while it is shown.
    void showState(PLWorkfreeState state);
    PLWorkfreeState state() const;

protected:
    void nextCheckState() override;
};
