#pragma once

class PLDayMatrix;
class QMouseEvent;

/// Asked by a day matrix before a press changes its selection. The calendar editors answer with their
/// working-time check, so that the selected weekdays stay while the times entered for them are invalid.
class PLDayMatrixDelegate
{
public:
    virtual ~PLDayMatrixDelegate() = default;
    /// False swallows the press: nothing is selected and no action is sent.
    virtual bool shouldChangeSelection(PLDayMatrix* matrix, QMouseEvent* event) = 0;
};
