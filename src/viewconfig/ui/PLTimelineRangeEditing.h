#pragma once

#include <QString>

class PLDatePicker;
class PLTimelineClientDisplayConfig;
class QWidget;

// What the timescale's two popovers share: reading typed dates with their messages, and filling and applying
// the custom range from a pair of date pickers.

/// The verdict on a typed text before the field lets it go.
enum class PLTypedDateCheck { Accept, Empty, Unreadable, NotADate };

/// Empty (or the placeholder) text is refused, text the picker cannot read is refused without a message, a
/// text that reads as no date is refused as not a date; any other date passes.
PLTypedDateCheck checkTypedDate(const PLDatePicker& picker, const QString& text, const QString& placeholder);
/// Applies the verdict: the error popover at the control (or closes it) and the beep. Answers whether the
/// edit may end.
bool acceptTypedText(QWidget* control, PLTypedDateCheck check);

/// Fills the two pickers from the configuration (enabled only with the custom range on, times shown for hour
/// and minute bottom units).
void fillRangePickers(const PLTimelineClientDisplayConfig& config, PLDatePicker& from, PLDatePicker& to);
/// A picker's new start or finish of the custom range goes to the configuration, moving the other end when
/// they would cross.
void applyRangeStart(PLTimelineClientDisplayConfig& config, const PLDatePicker& picker);
void applyRangeFinish(PLTimelineClientDisplayConfig& config, const PLDatePicker& picker);
