#pragma once

#include "controls/ui/PLPopover.h"

/// The feedback form's popover: it closes by its Send and by a click outside, never by the close command
/// (Escape), which would throw away a message being written.
class PLFeedbackPopover : public PLNonVibrantPopover
{
public:
    using PLNonVibrantPopover::PLNonVibrantPopover;
    void performClose() override { }
};
