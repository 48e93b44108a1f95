/*
 * Connects the date pickers of a custom timeline range with the configuration, and judges what is
 * typed into them. Filling goes from configuration to pickers; applying goes the other way,
 * through rules that return a complete start and finish pair or nothing. Model dates mark absence
 * with PLNoDate and pickers with an invalid QDateTime, so dates are translated at this border in
 * both directions.
 */
#include "viewconfig/ui/PLTimelineRangeEditing.h"

#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLErrorPopover.h"
#include "platform/PLLocalizedString.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
#include "viewconfig/PLTimescaleFormatRules.h"

#include <QApplication>

namespace {

// Turns a missing date into an invalid QDateTime, which a picker holds as no value; pickerDate
// does the reverse. Converting the marker like a real date would show a bogus day.
QDateTime systemDate(PLDateTime date)
{
    return isNoDate(date) ? QDateTime() : nsDateFromDateTime(date);
}

PLDateTime pickerDate(const PLDatePicker& picker)
{
    const QDateTime value = picker.dateValue();
    return value.isValid() ? dateTimeFromNSDate(value) : PLNoDate;
}

} // namespace

// The tests run from cheap to specific: blank or placeholder text, then text the picker's
// formatter cannot parse, then a parsed value that is no usable date.
PLTypedDateCheck checkTypedDate(const PLDatePicker& picker, const QString& text, const QString& placeholder)
{
    if (text.trimmed().isEmpty() || text == placeholder)
        return PLTypedDateCheck::Empty;
    QVariant value;
    QString error;
    if (!picker.cell().formatter().getObjectValue(&value, text, &error))
        return PLTypedDateCheck::Unreadable;
    const QDateTime date = value.toDateTime();
    // A date can be valid to Qt and still convert to the model's marker for no date, so the
    // converted value is tested as well.
    if (!date.isValid() || isNoDate(dateTimeFromNSDate(date)))
        return PLTypedDateCheck::NotADate;
    return PLTypedDateCheck::Accept;
}

bool acceptTypedText(QWidget* control, PLTypedDateCheck check)
{
    const QString table = QStringLiteral("PLErrorStrings");
    switch (check) {
    case PLTypedDateCheck::Accept:
        // Accepted text also takes away a message left by an earlier refusal, if one is showing.
        if (PLErrorPopover* popover = PLErrorPopover::sharedPopover(); popover && popover->isShown())
            popover->closePopover();
        return true;
    case PLTypedDateCheck::Empty:
        PLErrorPopover::showRelativeToRect(
            QRectF(), control, PLLocalizedString(table, QStringLiteral("ValueNotEmpty")));
        QApplication::beep();
        return false;
    case PLTypedDateCheck::Unreadable:
        QApplication::beep();
        return false;
    case PLTypedDateCheck::NotADate:
        PLErrorPopover::showRelativeToRect(QRectF(), control, PLLocalizedString(table, QStringLiteral("ValueNotDate")));
        QApplication::beep();
        return false;
    }
    return false;
}

void fillRangePickers(const PLTimelineClientDisplayConfig& config, PLDatePicker& from, PLDatePicker& to)
{
    const bool custom = config.useCustomTimelineRange();
    from.setEnabled(custom);
    to.setEnabled(custom);
    // The defaults come from the timeline's effective range, while the values set below come from
    // the stored custom dates, which may be missing.
    from.setDefaultDate(systemDate(config.timelineStartDate()));
    to.setDefaultDate(systemDate(config.timelineFinishDate()));
    const PLTimelineUnitType unit = config.bottomUnit();
    const bool times = unit == PLTimelineUnitType::Hour || unit == PLTimelineUnitType::Minute;
    from.setShowsTime(times);
    to.setShowsTime(times);
    from.setObjectValue(systemDate(config.customTimelineStartDate()));
    to.setObjectValue(systemDate(config.customTimelineFinishDate()));
}

// Combines the picked start with the stored finish. Both ends are written in one call, so the
// configuration never holds a new start beside an outdated finish. If the rules give no range,
// nothing is written.
void applyRangeStart(PLTimelineClientDisplayConfig& config, const PLDatePicker& picker)
{
    const auto range = customRangeForNewStart(pickerDate(picker), config.customTimelineStartDate(),
        config.customTimelineFinishDate(), config.bottomUnit(), config.timelineTileFactor());
    if (range)
        config.setTimelineRangeFromDate(range->first, range->second);
}

void applyRangeFinish(PLTimelineClientDisplayConfig& config, const PLDatePicker& picker)
{
    const auto range = customRangeForNewFinish(pickerDate(picker), config.customTimelineStartDate(),
        config.customTimelineFinishDate(), config.bottomUnit(), config.timelineTileFactor());
    if (range)
        config.setTimelineRangeFromDate(range->first, range->second);
}
