#pragma once

#include "controls/PLDatePickerCell.h"
#include "controls/PLTimeFormatter.h"

#include <cstdint>

/// The editing model of the time field (`PLTimePicker`): a time of day edited part by part (hours, minutes,
/// AM/PM) like the date field, over a PLTimeFormatter. An empty field shows the time pattern in lower case as
/// its placeholder.
///
/// Seen from outside the value is a minute of the day (-1 for none); inside the cell holds today at that time,
/// so that stepping the hour past midnight carries into the next day while the text shows only the time.
class PLTimePickerCell : public PLDatePickerCell
{
public:
    PLTimePickerCell();

    PLTimeFormatter& timeFormatter() { return static_cast<PLTimeFormatter&>(formatter()); }

    /// A number is a minute of the day (today at that time); a date is kept as it is; anything else empties.
    void setObjectValue(const QVariant& value) override;
    /// The minute of the day of the value; -1 without one.
    int64_t intValue() const;
    int64_t integerValue() const { return intValue(); }

    const QString& editFormat() const { return m_editFormat; }
    /// The editing pattern; the placeholder becomes the pattern in lower case.
    void setEditFormat(const QString& pattern);
    /// The minute of the day that stepping an empty field starts from.
    int64_t defaultTime() const { return m_defaultTime; }
    void setDefaultTime(int64_t minutes);

    /// A change of locale keeps the edit format: the field aborts an edit in progress instead.
    void currentLocaleDidChange() override { }

protected:
    QDateTime stepFallbackDate() const override;

private:
    QString m_editFormat;
    int64_t m_defaultTime = 0;
};
