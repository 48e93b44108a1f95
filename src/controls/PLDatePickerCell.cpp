/*
 * Holds a date value and the text being edited for it, and keeps the two apart until a commit.
 * beginEditing fills the text from the value; typing, arrow steps, calendar days and pasted dates
 * then change only the text and its selection. commitEditing reads the text back into the value,
 * while abandonEditing drops it. The formatter does the parsing, formatting and judging of
 * keystrokes. The minutes of the value are kept separately, so that a date entered without a time
 * can retain them.
 */
#include "controls/PLDatePickerCell.h"

#include "foundation/PLLocaleDictionary.h"
#include "platform/PLLocalizedString.h"

PLDatePickerCell::PLDatePickerCell()
    : PLDatePickerCell(std::make_unique<PLPartwiseDateFormatter>())
{ }

PLDatePickerCell::PLDatePickerCell(std::unique_ptr<PLPartwiseDateFormatter> formatter)
    : m_formatter(std::move(formatter))
    , m_defaultDate(nsDateFromDateTime(currentDateTime()))
{
    m_formatter->setDateStyle(PLDateFormatter::Style::Short);
    m_formatter->setDefaultDate(m_defaultDate);
    applyModeFormats();
}

PLDatePickerCell::~PLDatePickerCell() = default;

void PLDatePickerCell::applyModeFormats()
{
    // The dictionary is fetched anew at each call, so that calling this again after a change of
    // locale takes over the new formats. The editing format and its placeholder must change
    // together.
    const auto dictionary = sharedLocaleDictionary();
    m_formatter->setTimeStyle(m_showsTime ? PLDateFormatter::Style::Short : PLDateFormatter::Style::None);
    m_formatter->setEditingFormat(
        m_showsTime ? dictionary->longDateFormatString() : dictionary->shortDateFormatString());
    m_formatter->setPlaceHolderString(
        m_showsTime ? dictionary->longDatePlaceholderString() : dictionary->shortDatePlaceholderString());
}

void PLDatePickerCell::setObjectValue(const QVariant& value)
{
    // Anything but a valid QDateTime empties the cell. Valid dates are stored in UTC, and their
    // time of day is noted for later edits that enter only a day.
    if (value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid()) {
        m_objectValue = value.toDateTime().toUTC();
        m_minutes = minuteOfDay(dateTimeFromNSDate(m_objectValue.toDateTime()));
    } else {
        m_objectValue = QVariant();
        m_minutes = 0;
        // Clearing the value also clears the text of the mixed state.
        m_placeholderString.clear();
    }
}

void PLDatePickerCell::setDefaultDate(const QDateTime& date)
{
    // The cell steps from this date when it has no value, and the formatter has its own setting,
    // so both are updated together.
    m_defaultDate = date;
    m_formatter->setDefaultDate(date);
}

void PLDatePickerCell::setShowsTime(bool showsTime)
{
    m_showsTime = showsTime;
    applyModeFormats();
}

void PLDatePickerCell::setIsMultiple(bool isMultiple)
{
    m_isMultiple = isMultiple;
    m_placeholderString
        = isMultiple ? PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Multiple")) : QString();
}

QString PLDatePickerCell::displayString() const
{
    return m_formatter->stringForObjectValue(m_objectValue);
}

QString PLDatePickerCell::editingString() const
{
    return m_formatter->editingStringForObjectValue(m_objectValue);
}

void PLDatePickerCell::currentLocaleDidChange()
{
    // This has to be asked before the formats change, while the editor and the formatter still
    // refer to the same placeholder. Text that the user has entered is left alone.
    const bool placeholderShown = editorShowsPlaceholder();
    applyModeFormats();
    if (m_editing && placeholderShown)
        setEditorText(m_formatter->placeHolderString(), { 0, 2 });
}

QRectF PLDatePickerCell::textRectForFrame(const QRectF& frame)
{
    return { frame.x(), frame.y(), frame.width() - 20.0, frame.height() };
}

QRectF PLDatePickerCell::buttonRectForFrame(const QRectF& frame)
{
    // The 17-point button is centred vertically and leaves 1 point free at the right; the text
    // ends 2 points before it.
    return { frame.x() + frame.width() - 18.0, frame.y() + (frame.height() - 17.0) / 2.0, 17.0, 17.0 };
}

void PLDatePickerCell::setEditorText(const QString& text, PLTextRange selection)
{
    // Any new text invalidates a pasted date, which may stand in for the text only while the text
    // is its own.
    m_pastedDate = QDateTime();
    m_editorText = text;
    m_editorSelection = selection;
}

void PLDatePickerCell::beginEditing(bool byClick)
{
    m_editing = true;
    m_formatter->onTypingTimer();
    QString text = editingString();
    if (text.isEmpty())
        text = m_formatter->placeHolderString();
    // By the keyboard the first characters are selected, by a click the part under the caret (set next).
    m_editorText = text;
    m_editorSelection = byClick ? snappedSelection({ 0, 0 }) : PLTextRange { 0, 2 };
    if (!byClick && text == m_formatter->placeHolderString())
        m_editorSelection = m_formatter->datePartRangeForLocation(0, nullptr, text);
    // The fixed length of 2 can exceed a very short text: a text of one character gets (0, 1).
    m_editorSelection.length = std::min(m_editorSelection.length, text.size() - m_editorSelection.location);
}

// The value keeps its state; only the editor's text, selection and pasted date go.
void PLDatePickerCell::abandonEditing()
{
    m_editing = false;
    m_pastedDate = QDateTime();
    m_editorText.clear();
    m_editorSelection = {};
    m_formatter->onTypingTimer();
}

bool PLDatePickerCell::commitEditing(QString* errorDescription)
{
    if (!m_editing)
        return true;
    // A pasted date is taken whole where the time is shown; a date-only field keeps its time of day, as for
    // a typed date.
    if (m_pastedDate.isValid() && m_showsTime
        && m_editorText == m_formatter->editingStringForObjectValue(m_pastedDate)) {
        // The value is set before the edit is abandoned, since abandonEditing clears the pasted
        // date.
        setObjectValue(m_pastedDate);
        abandonEditing();
        return true;
    }
    QVariant value;
    // On failure the edit stays open with its text, so that the user can correct it.
    if (!m_formatter->getObjectValue(&value, m_editorText, errorDescription))
        return false;
    bool timeRead = true;
    // The text is read a second time only to learn whether it contained a time.
    if (value.isValid())
        m_formatter->dateFromString(m_editorText, &timeRead);
    if (value.isValid() && !timeRead) {
        // A date-only field, or a day entered without its time, keeps the time of day of the value.
        value = value.toDateTime().addSecs(60 * m_minutes);
    }
    // setObjectValue works out the minutes again from the new value, so a date-only field puts its
    // former ones back. For an emptied field they stay 0, and the old time of day is gone.
    const int64_t keptMinutes = m_minutes;
    setObjectValue(value);
    if (value.isValid() && !m_showsTime)
        m_minutes = keptMinutes;
    abandonEditing();
    return true;
}

PLTextRange PLDatePickerCell::snappedSelection(PLTextRange wished) const
{
    // A selection of the whole text is kept, so that the next keystroke can replace everything.
    // Otherwise only the wished location counts, and the selection becomes a whole part.
    if (wished.length == m_editorText.size() && wished.location == 0)
        return wished;
    // An empty field is typed in from its first part, wherever a click put the caret: a date typed in order
    // would otherwise begin in the year.
    if (editorShowsPlaceholder())
        return m_formatter->datePartRangeForLocation(0, nullptr, m_editorText);
    return m_formatter->datePartRangeForLocation(wished.location, nullptr, m_editorText);
}

PLDatePickerCell::Outcome PLDatePickerCell::replaceCharacters(PLTextRange range, const QString& replacement)
{
    Outcome outcome;
    if (!m_editing)
        return outcome;
    // A single separator is never inserted: it either moves the selection to the next part or has
    // no effect. The formatter is told the new selection after the move.
    if (replacement.size() == 1 && PLDatePartEditing::isSeparator(replacement.at(0))) {
        if (m_formatter->typedSeparatorMovesOn(m_editorSelection)) {
            selectNextDatePart();
            m_formatter->separatorMovedTo(m_editorSelection);
        }
        return outcome;
    }
    // The location is limited first, because the length depends on it: in a text of 10 characters
    // (8, 5) becomes (8, 2).
    range.location = std::clamp<qsizetype>(range.location, 0, m_editorText.size());
    range.length = std::clamp<qsizetype>(range.length, 0, m_editorText.size() - range.location);
    QString proposed = m_editorText;
    proposed.replace(range.location, range.length, replacement);
    const PLTextRange proposedSelection { range.location + replacement.size(), 0 };
    const PLPartialStringResult result
        = m_formatter->isPartialStringValid(proposed, proposedSelection, m_editorText, range);
    switch (result.answer) {
    // Even an accepted keystroke takes its text and selection from the formatter's result. A
    // refused one changes neither.
    case PLPartialStringResult::Accepted:
    case PLPartialStringResult::Rewritten:
        setEditorText(result.text, result.selection);
        break;
    case PLPartialStringResult::Refused:
        outcome.beep = result.beep;
        outcome.error = result.error;
        break;
    }
    return outcome;
}

void PLDatePickerCell::clearEditor()
{
    if (!m_editing)
        return;
    const QString& placeholder = m_formatter->placeHolderString();
    // Only the editor is emptied; the value changes when the edit is committed.
    setEditorText(placeholder, { 0, std::min<qsizetype>(2, placeholder.size()) });
}

void PLDatePickerCell::setEditorDate(const QDateTime& date)
{
    if (!m_editing)
        return;
    const QString text = m_formatter->editingStringForObjectValue(date);
    setEditorText(text, { 0, std::min<qsizetype>(2, text.size()) });
    // This must follow setEditorText, which clears the pasted date. It lets a commit take the date
    // itself, including what the editing text does not show.
    m_pastedDate = date;
}

void PLDatePickerCell::selectPriorDatePart()
{
    if (!m_editing)
        return;
    qsizetype index = 0;
    m_formatter->datePartRangeForLocation(m_editorSelection.location, &index, m_editorText);
    // The selection is set directly, without setEditorText, so moving between parts keeps a pasted
    // date. At the first part nothing happens; there is no wrapping.
    if (index > 0)
        m_editorSelection = m_formatter->dateRangePartForPartIndex(index - 1, m_editorText);
}

void PLDatePickerCell::selectNextDatePart()
{
    if (!m_editing)
        return;
    qsizetype index = 0;
    m_formatter->datePartRangeForLocation(m_editorSelection.location, &index, m_editorText);
    // The limit counts the parts of the pattern, not of the text, so the selection can move on to
    // a part that has not been typed yet.
    if (index < m_formatter->dateParts().size() - 1)
        m_editorSelection = m_formatter->dateRangePartForPartIndex(index + 1, m_editorText);
}

QDateTime PLDatePickerCell::stepFallbackDate() const
{
    if (m_objectValue.typeId() == QMetaType::QDateTime)
        return m_objectValue.toDateTime();
    return m_defaultDate;
}

// Steps the part at the selection by one unit: its index picks the pattern part, which gives the
// unit. With "dd.MM.yyyy" and the selection in the month, index 1 gives "MM" and so one month up
// or down.
void PLDatePickerCell::stepDatePart(int direction)
{
    if (!m_editing)
        return;
    qsizetype index = 0;
    m_formatter->datePartRangeForLocation(m_editorSelection.location, &index, m_editorText);
    // A text with more parts than the pattern has no part to step.
    if (index >= m_formatter->dateParts().size())
        return;
    const auto step = PLDatePartEditing::stepForPatternPart(m_formatter->dateParts().at(index), direction);
    // A text that cannot be read as a date, such as an unfilled placeholder, steps from the value
    // or, without one, from the default date.
    QDateTime date = m_formatter->dateFromString(m_editorText).value_or(stepFallbackDate());
    if (!date.isValid())
        return;
    date = PLDatePartEditing::stepDate(date, step);
    const QString text = m_formatter->editingStringForObjectValue(date);
    // The part is looked up again by index in the new text, where its position and length may
    // differ.
    setEditorText(text, m_formatter->dateRangePartForPartIndex(index, text));
}

void PLDatePickerCell::pickDay(PLDateTime day)
{
    if (!m_editing)
        return;
    // The day goes into the text only and becomes the value on commit; PLNoDate is formatted as an
    // empty value.
    const QString text
        = m_formatter->editingStringForObjectValue(isNoDate(day) ? QVariant() : QVariant(nsDateFromDateTime(day)));
    setEditorText(text, m_formatter->dateRangePartForPartIndex(0, text));
}

PLDateTime PLDatePickerCell::calendarDayForValue() const
{
    return m_objectValue.typeId() == QMetaType::QDateTime ? dateTimeFromNSDate(m_objectValue.toDateTime()) : PLNoDate;
}

PLDateTime PLDatePickerCell::calendarDayForText() const
{
    const auto date = m_formatter->dateFromString(m_editorText);
    if (!date)
        return PLNoDate;
    const PLDateTime day = dateTimeFromNSDate(*date);
    // A date-only text carries no time, so the minutes of the value are added: with 870 kept, the
    // day is returned at 14:30.
    return m_showsTime ? day : day + m_minutes;
}
