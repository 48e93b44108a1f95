/*
 * Adapts the date cell to times of day. Numbers coming in are added to the start of today and
 * stored as a date, and reading back reduces that date to its minute of the day. The edit pattern
 * and its placeholder are set together, so the formatter's two texts stay in step.
 */
#include "controls/PLTimePickerCell.h"

#include "foundation/PLLocaleDictionary.h"

PLTimePickerCell::PLTimePickerCell()
    : PLDatePickerCell(std::make_unique<PLTimeFormatter>())
{
    formatter().setDateStyle(PLDateFormatter::Style::None);
    formatter().setTimeStyle(PLDateFormatter::Style::Short);
    setEditFormat(sharedLocaleDictionary()->timeFormatString());
    // A field made in code starts from today at the default time, as one read from a layout does.
    setDefaultTime(0);
}

void PLTimePickerCell::setObjectValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
        // 90 becomes today at 01:30.
        PLDatePickerCell::setObjectValue(nsDateFromDateTime(todayDateTime() + value.toLongLong()));
        return;
    default:
        PLDatePickerCell::setObjectValue(value);
        return;
    }
}

int64_t PLTimePickerCell::intValue() const
{
    // The type test keeps an empty field (-1) apart from midnight, which is 0.
    if (objectValue().typeId() != QMetaType::QDateTime)
        return -1;
    return minuteOfDay(dateTimeFromNSDate(objectValue().toDateTime()));
}

void PLTimePickerCell::setEditFormat(const QString& pattern)
{
    m_editFormat = pattern;
    formatter().setPlaceHolderString(pattern.toLower());
    formatter().setEditingFormat(pattern);
}

void PLTimePickerCell::setDefaultTime(int64_t minutes)
{
    m_defaultTime = minutes;
    // The default date is fixed to the day of this call, whereas stepFallbackDate works out today
    // afresh from the stored minutes.
    setDefaultDate(nsDateFromDateTime(todayDateTime() + minutes));
}

QDateTime PLTimePickerCell::stepFallbackDate() const
{
    // A date already in the cell is the starting point, so stepping stays on its day and does not
    // jump to today.
    if (objectValue().typeId() == QMetaType::QDateTime)
        return objectValue().toDateTime();
    return nsDateFromDateTime(todayDateTime() + m_defaultTime);
}
