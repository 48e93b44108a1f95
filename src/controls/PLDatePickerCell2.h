#pragma once

#include "controls/PLDatePickerCell.h"

/// The editing model of the date entry field (`PLDatePicker2`): edits like PLDatePickerCell, but keeps its
/// dates as PLDateTime minutes and has a manual mode in which the field may hold free text instead of a date
/// (a letter typed over a date or the placeholder makes the value that text; a digit typed into an empty
/// field, a deletion or a picked day returns to date mode).
///
/// The object value is a system date, a string (free text) or nothing.
class PLDatePickerCell2 : public PLDatePickerCell
{
public:
    PLDatePickerCell2();

    PLDateTime currentDate() const { return m_curDate; }
    void setCurrentDate(PLDateTime date);
    PLDateTime defaultDate2() const { return m_defaultDate2; }
    void setDefaultDate(PLDateTime date);
    /// The minute of the day of the last value given (0 for none).
    int64_t lastTime() const { return m_lastTime; }
    const QString& editFormat() const { return m_editFormat; }
    /// The editing pattern; the formatter's placeholder becomes the pattern in lower case.
    void setEditFormat(const QString& pattern);
    /// Whether the cell is in date mode (its formatter applies); false while it holds free text.
    bool havePlaceholder() const { return m_havePlaceholder; }
    void setHavePlaceholder(bool havePlaceholder) { m_havePlaceholder = havePlaceholder; }
    void setManualMode(bool manualMode) override;
    bool isFreeText() const { return !m_havePlaceholder; }

    /// A number (minutes) or a date sets the current date in date mode; a string is free text; anything
    /// else empties the value in date mode.
    void setObjectValue(const QVariant& value) override;
    QString displayString() const override;
    QString editingString() const override;
    void currentLocaleDidChange() override;

    /// Whether a text may end the edit, and the value it makes: the placeholder and the empty text make no
    /// date; a date-only field keeps the time of day of the current date; in manual mode any text that does
    /// not parse is free text.
    bool isEntryAcceptable(const QString& text, QVariant* newObject, QString* errorDescription) const;

    void beginEditing(bool byClick) override;
    bool commitEditing(QString* errorDescription) override;
    PLTextRange snappedSelection(PLTextRange wished) const override;
    Outcome replaceCharacters(PLTextRange range, const QString& replacement) override;
    /// The delete keys; false when they should delete free text as ordinary text (manual mode).
    bool deleteCommand();
    /// Plain text editing of free text: `replacement` over `range`, caret after it.
    void replaceFreeText(PLTextRange range, const QString& replacement);
    void pickDay(PLDateTime day) override;
    PLDateTime calendarDayForValue() const override;

protected:
    void stepDatePart(int direction) override;

private:
    PLDateTime m_curDate = PLNoDate;
    PLDateTime m_defaultDate2;
    int64_t m_lastTime = 0;
    QString m_editFormat;
    bool m_havePlaceholder = true;
};
