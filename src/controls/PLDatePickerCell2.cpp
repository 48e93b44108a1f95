/*
 * Edits a date field that holds either a date in PLDateTime minutes or free text, with
 * m_havePlaceholder telling which of the two applies. Keystrokes change m_editorText through
 * replaceCharacters; commitEditing then has isEntryAcceptable turn the text into a value and
 * passes it to setObjectValue, which sets the date, the kept time and the object value together.
 * Stepping works on m_curDate directly, ahead of any commit, so m_curDate can be newer than
 * m_objectValue during an edit. The free-text branches come first in most overrides because the
 * formatter's date parts mean nothing there.
 */
#include "controls/PLDatePickerCell2.h"

#include "controls/PLDateFormatter2.h"
#include "foundation/PLLocaleDictionary.h"

#include <algorithm>

PLDatePickerCell2::PLDatePickerCell2()
    : PLDatePickerCell(std::make_unique<PLDateFormatter2>())
    , m_defaultDate2(todayDateTime())
{
    m_formatter->setDefaultDate(nsDateFromDateTime(m_defaultDate2));
    m_defaultDate = nsDateFromDateTime(m_defaultDate2);
    const auto dictionary = sharedLocaleDictionary();
    // setEditFormat also sets the placeholder to the lower-case pattern, so the dictionary's own
    // placeholder has to be set after it or it would be overwritten.
    setEditFormat(dictionary->longDateFormatString());
    m_formatter->setPlaceHolderString(dictionary->longDatePlaceholderString());
}

void PLDatePickerCell2::setCurrentDate(PLDateTime date)
{
    if (date == m_curDate)
        return;
    setObjectValue(isNoDate(date) ? QVariant() : QVariant(nsDateFromDateTime(date)));
}

// This overload hides the base's QDateTime one, hence the qualified call. Both forms must change
// together: stepping here reads m_defaultDate2, while the base class works with the system date.
void PLDatePickerCell2::setDefaultDate(PLDateTime date)
{
    m_defaultDate2 = date;
    PLDatePickerCell::setDefaultDate(isNoDate(date) ? QDateTime() : nsDateFromDateTime(date));
}

void PLDatePickerCell2::setEditFormat(const QString& pattern)
{
    m_editFormat = pattern;
    m_formatter->setPlaceHolderString(pattern.toLower());
    m_formatter->setEditingFormat(pattern);
}

// Turning manual mode on leaves the current mode alone; turning it off always puts the cell back
// in date mode.
void PLDatePickerCell2::setManualMode(bool manualMode)
{
    m_manualMode = manualMode;
    if (!manualMode)
        m_havePlaceholder = true;
}

// A string makes the cell free text whether or not manual mode is on. Numbers are stored as
// QDateTime, so afterwards m_objectValue is a QDateTime, a QString or invalid, which
// replaceCharacters relies on when it tests the type.
void PLDatePickerCell2::setObjectValue(const QVariant& value)
{
    m_havePlaceholder = true;
    if (value.typeId() == QMetaType::QString) {
        m_objectValue = value;
        m_curDate = PLNoDate;
        m_lastTime = 0;
        m_minutes = 0;
        m_havePlaceholder = false;
        return;
    }
    PLDateTime date = PLNoDate;
    if (value.typeId() == QMetaType::QDateTime)
        date = dateTimeFromNSDate(value.toDateTime());
    else if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int
        || value.typeId() == QMetaType::Long)
        date = dateTimeFromNumber(value);
    m_curDate = date;
    // For a date at 14:30 both kept times become 870; with no date they go back to 0.
    m_lastTime = isNoDate(date) ? 0 : minuteOfDay(date);
    m_minutes = m_lastTime;
    m_objectValue = isNoDate(date) ? QVariant() : QVariant(nsDateFromDateTime(date));
}

QString PLDatePickerCell2::displayString() const
{
    return isFreeText() ? m_objectValue.toString() : PLDatePickerCell::displayString();
}

QString PLDatePickerCell2::editingString() const
{
    return isFreeText() ? m_objectValue.toString() : PLDatePickerCell::editingString();
}

void PLDatePickerCell2::currentLocaleDidChange()
{
    // Must be read before setEditFormat, which replaces the placeholder that the editor text is
    // compared with.
    const bool placeholderShown = editorShowsPlaceholder();
    const auto dictionary = sharedLocaleDictionary();
    setEditFormat(m_showsTime ? dictionary->longDateFormatString() : dictionary->shortDateFormatString());
    if (m_editing && placeholderShown)
        setEditorText(m_formatter->placeHolderString(), { 0, 2 });
}

bool PLDatePickerCell2::isEntryAcceptable(const QString& text, QVariant* newObject, QString* errorDescription) const
{
    // The lower-case pattern and the formatter's placeholder are both tested because they can
    // differ: the constructor installs the dictionary's placeholder instead of the pattern.
    if (text.isEmpty() || text == m_editFormat.toLower() || text == m_formatter->placeHolderString()) {
        *newObject = QVariant();
        return true;
    }
    if (!isFreeText()) {
        // If the formatter reports that no time was read and m_curDate is at 14:30, the parsed day
        // is moved on by 60 * 870 = 52200 seconds.
        bool timeRead = true;
        if (const auto date = m_formatter->dateFromString(text, &timeRead)) {
            QDateTime result = *date;
            // A date-only field, or a day entered without its time, keeps the time of day of the current date.
            if (!timeRead && !isNoDate(m_curDate))
                result = result.addSecs(60 * minuteOfDay(m_curDate));
            *newObject = result;
            return true;
        }
    }
    // The value returned here is a QString, so handing it to setObjectValue switches the cell to
    // free text. Text that is already free skips the parse above and stays text even if it looks
    // like a date.
    if (m_manualMode) {
        *newObject = text;
        return true;
    }
    // Called without a value pointer, just to obtain the formatter's error text.
    if (errorDescription)
        m_formatter->getObjectValue(nullptr, text, errorDescription);
    return false;
}

void PLDatePickerCell2::beginEditing(bool byClick)
{
    // Free text has no date parts to choose from, so all of it is selected for either way of
    // starting.
    if (isFreeText()) {
        m_editing = true;
        m_editorText = m_objectValue.toString();
        m_editorSelection = { 0, m_editorText.size() };
        return;
    }
    PLDatePickerCell::beginEditing(byClick);
}

bool PLDatePickerCell2::commitEditing(QString* errorDescription)
{
    if (!m_editing)
        return true;
    QVariant value;
    // The check has to precede setObjectValue, because the time it keeps comes from the old
    // m_curDate. On refusal the text, the value and the editing state stay as they are.
    if (!isEntryAcceptable(m_editorText, &value, errorDescription))
        return false;
    setObjectValue(value);
    abandonEditing();
    return true;
}

// In free text the wished range is returned unclamped; replaceFreeText clamps it when it is used.
PLTextRange PLDatePickerCell2::snappedSelection(PLTextRange wished) const
{
    if (isFreeText())
        return wished;
    return PLDatePickerCell::snappedSelection(wished);
}

void PLDatePickerCell2::replaceFreeText(PLTextRange range, const QString& replacement)
{
    // The location is clamped first since the length limit depends on it: for a text of 3
    // characters, { 2, 5 } becomes { 2, 1 }.
    range.location = std::clamp<qsizetype>(range.location, 0, m_editorText.size());
    range.length = std::clamp<qsizetype>(range.length, 0, m_editorText.size() - range.location);
    m_editorText.replace(range.location, range.length, replacement);
    m_editorSelection = { range.location + replacement.size(), 0 };
    // The value follows each free-text change at once, without waiting for commitEditing.
    m_objectValue = m_editorText;
}

PLDatePickerCell::Outcome PLDatePickerCell2::replaceCharacters(PLTextRange range, const QString& replacement)
{
    if (!m_editing)
        return {};
    const bool separator = replacement.size() == 1 && PLDatePartEditing::isSeparator(replacement.at(0));
    // Outside manual mode, date editing belongs to the base class. In manual mode a single
    // separator typed in date mode goes there too, so that it still selects the next part.
    if (!m_manualMode || (separator && !isFreeText())) {
        if (isFreeText()) {
            replaceFreeText(range, replacement);
            return {};
        }
        return PLDatePickerCell::replaceCharacters(range, replacement);
    }
    // "next" passes this test, "next week" does not because of its space. A symbol such as + also
    // passes, as it is neither punctuation, space nor digit.
    const bool lettersOnly = !replacement.isEmpty()
        && std::none_of(
            replacement.begin(), replacement.end(), [](QChar c) { return c.isPunct() || c.isSpace() || c.isDigit(); });
    const bool dateOrPlaceholder
        = m_editorText == m_formatter->placeHolderString() || m_objectValue.typeId() == QMetaType::QDateTime;
    if (!isFreeText() && dateOrPlaceholder && lettersOnly) {
        // A letter over a date or the placeholder: the value becomes free text.
        m_havePlaceholder = false;
        // The replacement takes the place of the whole text, not just of the range: x typed over
        // the month leaves x alone.
        m_editorText = replacement;
        m_editorSelection = { replacement.size(), 0 };
        m_objectValue = replacement;
        m_curDate = PLNoDate;
        return {};
    }
    const bool hasDigit = std::any_of(replacement.begin(), replacement.end(), [](QChar c) { return c.isDigit(); });
    // This comes before the free-text test below, so the digit already goes through the formatter.
    // Typing 5 gives the range { 0, 1 } and overwrites the first placeholder character.
    if (m_editorText.isEmpty() && hasDigit) {
        // A digit in an empty field goes back to date mode, typed over the placeholder.
        m_havePlaceholder = true;
        m_editorText = m_formatter->placeHolderString();
        range = { 0, std::min<qsizetype>(replacement.size(), m_editorText.size()) };
    }
    if (isFreeText()) {
        replaceFreeText(range, replacement);
        return {};
    }
    range.location = std::clamp<qsizetype>(range.location, 0, m_editorText.size());
    range.length = std::clamp<qsizetype>(range.length, 0, m_editorText.size() - range.location);
    QString proposed = m_editorText;
    proposed.replace(range.location, range.length, replacement);
    const PLPartialStringResult result
        = m_formatter->isPartialStringValid(proposed, { range.location + 1, 0 }, m_editorText, range);
    Outcome outcome;
    if (result.answer == PLPartialStringResult::Refused) {
        // Manual mode keeps what was typed; the end of the edit takes it as free text if it is no date.
        m_editorText = proposed;
        m_editorSelection = { range.location + replacement.size(), 0 };
        outcome.beep = result.beep;
        outcome.error = result.error;
    } else {
        setEditorText(result.text, result.selection);
    }
    return outcome;
}

bool PLDatePickerCell2::deleteCommand()
{
    if (!m_editing)
        return true;
    // Free text that happens to equal the placeholder is not left to ordinary deletion but cleared
    // like a date.
    if (m_manualMode && m_editorText != m_formatter->placeHolderString() && isFreeText())
        return false;
    m_havePlaceholder = true;
    // This also drops m_curDate, so a day typed next has no earlier time to keep and stepping
    // starts from the default date.
    setObjectValue(QVariant());
    const QString text = editingString();
    setEditorText(text, { 0, std::min<qsizetype>(2, text.size()) });
    return true;
}

void PLDatePickerCell2::pickDay(PLDateTime day)
{
    // Without the return to date mode, isEntryAcceptable would skip parsing and commit the picked
    // day as free text.
    if (m_manualMode)
        m_havePlaceholder = true;
    PLDatePickerCell::pickDay(day);
}

PLDateTime PLDatePickerCell2::calendarDayForValue() const
{
    // Since stepDatePart updates m_curDate, the calendar opens on the stepped day even before a
    // commit.
    return m_curDate;
}

void PLDatePickerCell2::stepDatePart(int direction)
{
    if (!m_editing || isFreeText())
        return;
    qsizetype index = 0;
    m_formatter->datePartRangeForLocation(m_editorSelection.location, &index, m_editorText);
    if (index >= m_formatter->dateParts().size())
        return;
    // Has to be read before m_curDate is overwritten below.
    const int64_t keptTime = !isNoDate(m_curDate) ? minuteOfDay(m_curDate)
        : !isNoDate(m_defaultDate2)               ? minuteOfDay(m_defaultDate2)
                                                  : 0;
    PLDateTime base = PLNoDate;
    // The text wins over the current date, and that over the default date; with none of them the
    // step does nothing.
    if (const auto parsed = m_formatter->dateFromString(m_editorText))
        base = dateTimeFromNSDate(*parsed);
    else if (!isNoDate(m_curDate))
        base = m_curDate;
    else
        base = m_defaultDate2;
    if (isNoDate(base))
        return;
    const auto step = PLDatePartEditing::stepForPatternPart(m_formatter->dateParts().at(index), direction);
    PLDateTime result = dateTimeFromNSDate(PLDatePartEditing::stepDate(nsDateFromDateTime(base), step));
    if (isNoDate(result))
        return;
    // A day parsed from date-only text has no time, so the kept one is added back. A base taken
    // from m_curDate already carries its time, and the test for 0 stops it from being added twice.
    if (!m_showsTime && minuteOfDay(result) == 0)
        result += keptTime;
    m_curDate = result;
    const QString text = m_formatter->editingStringForObjectValue(nsDateFromDateTime(result));
    // The part's range is looked up in the new text, as a step can change the length of a part.
    setEditorText(text, m_formatter->dateRangePartForPartIndex(index, text));
}
