#pragma once

#include "controls/ui/PLPopover.h"

#include <functional>

/// The feedback form's popover: it closes by its Send and by a click outside. The close command (Escape)
/// closes only a form that holds nothing written, so that a keyboard alone can leave a form opened by
/// mistake, and never throws away a message being written.
class PLFeedbackPopover : public PLNonVibrantPopover
{
public:
    using PLNonVibrantPopover::PLNonVibrantPopover;
    /// Answers whether the form holds something the user wrote or attached.
    void setHoldsWriting(std::function<bool()> holdsWriting) { m_holdsWriting = std::move(holdsWriting); }
    void performClose() override
    {
        if (!m_holdsWriting || !m_holdsWriting())
            close();
    }

private:
    std::function<bool()> m_holdsWriting;
};
