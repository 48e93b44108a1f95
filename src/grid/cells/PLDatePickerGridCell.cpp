/*
 * Edits a date part by part in the field editor, or through one calendar shared by the cells.
 * Keystrokes and commands arrive in the textView methods, which move between parts, consult the
 * formatter or leave the work to the editor; isEntryAcceptable then turns the final text into a
 * value. Manual mode also admits free text, and m_havePlaceholder tells whether the editor
 * currently holds date parts or such text. m_curDate runs beside the object value in minutes and
 * supplies the time of day when the text has none.
 */
#include "grid/cells/PLDatePickerGridCell.h"

#include "foundation/PLLocaleDictionary.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QObject>
#include <QTimeZone>

#include <algorithm>
#include <limits>

namespace {

// A function-local static is built on first use, whatever the order of static initialisation. It
// stays empty until a provider is set, and defaultPopUp then gives null.
std::function<PLCalendarPopUp*()>& calendarPopUpProvider()
{
    static std::function<PLCalendarPopUp*()> provider;
    return provider;
}

// Only these integer types count as minutes; a double or a string of digits does not.
bool isDateCellNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return true;
    default:
        return false;
    }
}

bool isDateCellSystemDate(const QVariant& value)
{
    return value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid();
}

/// A date value of the cell as a system date: numbers are PLDateTime minutes.
QVariant dateCellSystemDateOf(const QVariant& value)
{
    if (isDateCellNumber(value)) {
        const PLDateTime date = value.toLongLong();
        // The no-date number becomes an invalid value here, so it is formatted as an absent date
        // and not as a point in time.
        return isNoDate(date) ? QVariant() : QVariant(nsDateFromDateTime(date));
    }
    return value;
}

// Symbols such as "+" pass too, since only punctuation, white space and digits are excluded. An
// empty text would also pass, but the caller has already returned for one.
bool dateCellHoldsOnlyLetters(const QString& text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isPunct() || c.isSpace() || c.isDigit(); });
}

} // namespace

// Formatter

QString PLDatePickerGridCellFormatter::stringForObjectValue(const QVariant& value) const
{
    return PLPartwiseDateFormatter::stringForObjectValue(dateCellSystemDateOf(value));
}

// Only formatting accepts minutes; a parsed value is handed on just as the base class produced it.
bool PLDatePickerGridCellFormatter::getObjectValue(
    QVariant* value, const QString& text, QString* errorDescription) const
{
    return PLPartwiseDateFormatter::getObjectValue(value, text, errorDescription);
}

QString PLDatePickerGridCellFormatter::editingStringForObjectValue(const QVariant& value) const
{
    return PLPartwiseDateFormatter::editingStringForObjectValue(dateCellSystemDateOf(value));
}

// Cell

PLDatePickerGridCell::PLDatePickerGridCell()
    : m_dateFormatter(std::make_shared<PLDatePickerGridCellFormatter>())
    , m_defaultDate(todayDateTime())
{
    m_dateFormatter->setDateStyle(PLDateFormatter::Style::Short);
    m_dateFormatter->setTimeStyle(PLDateFormatter::Style::Short);
    // The initialiser list sets m_defaultDate directly, so the formatter must be told here what
    // setDefaultDate would otherwise pass on.
    m_dateFormatter->setDefaultDate(nsDateFromDateTime(m_defaultDate));
    setFormatter(m_dateFormatter);
    setEditFormat(sharedLocaleDictionary()->longDateFormatString());
}

// The shared calendar may still point to this cell, so it is told before the cell goes away. A
// calendar serving another cell is left alone.
PLDatePickerGridCell::~PLDatePickerGridCell()
{
    if (PLCalendarPopUp* shared = defaultPopUp(); shared && shared->cell() == this)
        shared->cellWillBeDestroyed(this);
}

PLCalendarPopUp* PLDatePickerGridCell::defaultPopUp()
{
    const auto& provider = calendarPopUpProvider();
    return provider ? provider() : nullptr;
}

void PLDatePickerGridCell::setDefaultPopUpProvider(std::function<PLCalendarPopUp*()> provider)
{
    calendarPopUpProvider() = std::move(provider);
}

std::unique_ptr<PLTextGridCell> PLDatePickerGridCell::newCell() const
{
    auto cell = std::make_unique<PLDatePickerGridCell>();
    // This must come before setEditFormat: setShowsTime installs the locale's own format and would
    // overwrite a copied custom one.
    cell->setShowsTime(m_showsTime);
    cell->setEditFormat(m_editFormat);
    cell->setDefaultDate(m_defaultDate);
    cell->setCurrentDate(m_curDate);
    cell->setControlView(controlView());
    return cell;
}

// Settings

void PLDatePickerGridCell::setEditFormat(const QString& format)
{
    m_editFormat = format;
    // The placeholder is the pattern in lower case, "MM/dd/yyyy" giving "mm/dd/yyyy".
    // isEntryAcceptable lowers the format in the same way to recognise an untouched placeholder as
    // no date.
    m_dateFormatter->setPlaceHolderString(format.toLower());
    m_dateFormatter->setEditingFormat(format);
}

void PLDatePickerGridCell::setDefaultDate(PLDateTime date)
{
    m_defaultDate = date;
    m_dateFormatter->setDefaultDate(isNoDate(date) ? QDateTime() : nsDateFromDateTime(date));
}

void PLDatePickerGridCell::setCurrentDate(PLDateTime date)
{
    if (date == m_curDate)
        return;
    // Assigned directly because setObjectValue leaves m_curDate alone for an invalid value;
    // setting no date would otherwise keep the old one.
    m_curDate = date;
    setObjectValue(isNoDate(date) ? QVariant() : QVariant(nsDateFromDateTime(date)));
}

void PLDatePickerGridCell::setShowsTime(bool showsTime)
{
    m_showsTime = showsTime;
    m_dateFormatter->setTimeStyle(showsTime ? PLDateFormatter::Style::Short : PLDateFormatter::Style::None);
    const auto dictionary = sharedLocaleDictionary();
    // Replaces any edit format set before, so a custom format has to be set after this call.
    setEditFormat(showsTime ? dictionary->longDateFormatString() : dictionary->shortDateFormatString());
}

void PLDatePickerGridCell::currentLocaleDidChange()
{
    PLTextGridCell::currentLocaleDidChange();
    const auto dictionary = sharedLocaleDictionary();
    setEditFormat(m_showsTime ? dictionary->longDateFormatString() : dictionary->shortDateFormatString());
}

// Value and text

void PLDatePickerGridCell::setObjectValue(const QVariant& value)
{
    PLTextGridCell::setObjectValue(value);
    if (isDateCellNumber(value)) {
        m_curDate = value.toLongLong();
    } else if (isDateCellSystemDate(value)) {
        m_curDate = dateTimeFromNSDate(value.toDateTime());
        // From here the editor text counts as date parts, which in manual mode switches on part
        // selection, separator handling and the formatter's check of typed text.
        m_havePlaceholder = true;
    } else if (value.typeId() == QMetaType::QString) {
        // Free text has no date, so a later step cannot start from the date that stood here
        // before.
        m_curDate = PLNoDate;
        m_havePlaceholder = false;
    } else {
        // No value keeps the date the increments left.
        m_havePlaceholder = false;
    }
}

QString PLDatePickerGridCell::stringValue() const
{
    const QVariant value = objectValue();
    // In manual mode free text is shown as it was typed, without passing through the date
    // formatter.
    if (manualMode() && value.isValid() && !isDateCellSystemDate(value))
        return value.typeId() == QMetaType::QString ? value.toString() : QLatin1String("");
    QString text = m_dateFormatter->stringForObjectValue(value);
    return text.isNull() ? QLatin1String("") : text;
}

QStringList PLDatePickerGridCell::widestTextCandidates() const
{
    // 2088 is written with four digits wherever a format has two-digit years; the 28th is a two-digit day in
    // every month, and the months give every month name and most weekdays.
    QStringList texts;
    for (int month = 1; month <= 12; ++month) {
        // The hours give two digits on both clocks: 0 and 12 read as 12, and 22 as 10, on a
        // twelve-hour clock. Twelve months times five hours make 60 candidates.
        for (const int hour : { 0, 10, 12, 22, 23 }) {
            const QDateTime date(QDate(2088, month, 28), QTime(hour, 58), QTimeZone::utc());
            texts.append(m_dateFormatter->stringForObjectValue(date));
        }
    }
    return texts;
}

QString PLDatePickerGridCell::editingText() const
{
    // Date parts are edited in the editing format, while free text in manual mode is edited as
    // stringValue shows it.
    if (!manualMode() || m_havePlaceholder) {
        const QString text = m_dateFormatter->editingStringForObjectValue(objectValue());
        return text.isNull() ? QLatin1String("") : text;
    }
    return stringValue();
}

void PLDatePickerGridCell::updateFieldEditor()
{
    PLCellFieldEditor* current = editor();
    if (!current)
        return;
    const QString text = editingText();
    if (current->string() != text)
        current->setString(text);
}

// The text is tried as empty or placeholder, then as a date, then as free text if manual mode
// allows it. newObject is written only on acceptance, so a refusal leaves the caller's value as it
// was.
bool PLDatePickerGridCell::isEntryAcceptable(const QString& text, QVariant* newObject, QString* errorDescription) const
{
    QVariant value;
    bool accepted = true;
    bool timeRead = true;
    if (text.isEmpty() || text == m_editFormat.toLower()) {
        value = QVariant();
    } else if (const auto parsed = m_dateFormatter->dateFromString(text, &timeRead)) {
        // With a current value at 14:30, minuteOfDay gives 870, and a bare day that parses to
        // midnight ends up at 14:30 on that day.
        QDateTime date = parsed->toUTC();
        // A day entered without its time (not shown, or not typed) keeps the time of day of the current value.
        if (!timeRead && !isNoDate(m_curDate))
            date = nsDateFromDateTime(dateTimeFromNSDate(date) + minuteOfDay(m_curDate));
        value = date;
    } else if (manualMode()) {
        value = text;
    } else {
        QVariant ignored;
        // Parses once more only for the error description; the resulting object is dropped.
        m_dateFormatter->getObjectValue(&ignored, text, errorDescription);
        accepted = false;
    }
    if (accepted && newObject)
        *newObject = value;
    return accepted;
}

// The edit

void PLDatePickerGridCell::beep() const
{
    if (PLGridCellControlView* view = controlView())
        view->beep();
}

void PLDatePickerGridCell::selectPart(PLCellFieldEditor* current, PLTextRange range)
{
    current->setSelectedRange(range);
    current->scrollRangeToVisible(range);
}

void PLDatePickerGridCell::editDidStart(bool popup)
{
    PLCellFieldEditor* current = editor();
    if (!current)
        return;
    const QVariant value = objectValue();
    // Free text has no parts, so a pop-up edit selects it whole. Otherwise the proposal starting
    // at 0 is narrowed to the part found there, unless textViewWillChangeSelection leaves it
    // alone.
    if (popup && manualMode() && value.isValid() && !isDateCellSystemDate(value))
        current->setSelectedRange({ 0, current->string().size() });
    else
        current->setSelectedRange(textViewWillChangeSelection({}, { 0, current->string().size() }));
}

// A click or caret move snaps to the whole date part at the proposed location; the proposed length
// is ignored. Free text in manual mode keeps the selection as proposed.
PLTextRange PLDatePickerGridCell::textViewWillChangeSelection(PLTextRange, PLTextRange proposedRange) const
{
    if (manualMode() && !m_havePlaceholder)
        return proposedRange;
    PLCellFieldEditor* current = editor();
    if (!current)
        return proposedRange;
    return m_dateFormatter->datePartRangeForLocation(proposedRange.location, nullptr, current->string());
}

PLTextRange PLDatePickerGridCell::datePartRangeForLocation(qsizetype location, qsizetype* partIndex) const
{
    PLCellFieldEditor* current = editor();
    // The largest possible location with length 0 stands for "no range" when no editor is open.
    if (!current)
        return { std::numeric_limits<qsizetype>::max(), 0 };
    return m_dateFormatter->datePartRangeForLocation(location, partIndex, current->string());
}

PLTextRange PLDatePickerGridCell::dateRangePartForPartIndex(qsizetype partIndex) const
{
    PLCellFieldEditor* current = editor();
    if (!current)
        return { std::numeric_limits<qsizetype>::max(), 0 };
    return m_dateFormatter->dateRangePartForPartIndex(partIndex, current->string());
}

void PLDatePickerGridCell::selectPriorDatePart()
{
    PLCellFieldEditor* current = editor();
    if (!current)
        return;
    qsizetype index = 0;
    m_dateFormatter->datePartRangeForLocation(current->selectedRange().location, &index, current->string());
    // The first part has nothing before it, so the selection stays where it is instead of wrapping
    // round.
    if (index < 1)
        return;
    selectPart(current, m_dateFormatter->dateRangePartForPartIndex(index - 1, current->string()));
}

void PLDatePickerGridCell::selectNextDatePart()
{
    PLCellFieldEditor* current = editor();
    if (!current)
        return;
    qsizetype index = 0;
    m_dateFormatter->datePartRangeForLocation(current->selectedRange().location, &index, current->string());
    if (index >= m_dateFormatter->dateParts().size() - 1)
        return;
    selectPart(current, m_dateFormatter->dateRangePartForPartIndex(index + 1, current->string()));
}

void PLDatePickerGridCell::stepDatePart(int direction)
{
    PLCellFieldEditor* current = editor();
    if (!current)
        return;
    const QString text = current->string();
    qsizetype index = 0;
    m_dateFormatter->datePartRangeForLocation(current->selectedRange().location, &index, text);
    // A text with more parts than the pattern has no part to step.
    if (index < 0 || index >= m_dateFormatter->dateParts().size())
        return;
    // Read before m_curDate is overwritten below. The current date's time wins, then the default
    // date's, then midnight.
    const int64_t keptTime = !isNoDate(m_curDate) ? minuteOfDay(m_curDate)
        : !isNoDate(m_defaultDate)                ? minuteOfDay(m_defaultDate)
                                                  : 0;
    // The step starts from the typed text if it parses, else from the current date, else from the
    // default date. With none of them there is nothing to step.
    PLDateTime start = m_curDate;
    if (const auto parsed = m_dateFormatter->dateFromString(text))
        start = dateTimeFromNSDate(*parsed);
    else if (isNoDate(start))
        start = m_defaultDate;
    if (isNoDate(start))
        return;
    const auto step = PLDatePartEditing::stepForPatternPart(m_dateFormatter->dateParts().at(index), direction);
    const QDateTime stepped = PLDatePartEditing::stepDate(nsDateFromDateTime(start), step);
    PLDateTime result = dateTimeFromNSDate(stepped);
    if (isNoDate(result))
        return;
    // Without a shown time the text parses to midnight and the step would lose the time. With 870
    // minutes kept, stepping the 5th up by a day gives the 6th at 14:30.
    if (!m_showsTime && minuteOfDay(result) == 0)
        result += keptTime;
    // Only m_curDate moves here; the object value stays as it was, and isEntryAcceptable later
    // takes the time of day from this date.
    m_curDate = result;
    const QString newText = m_dateFormatter->editingStringForObjectValue(stepped);
    current->setString(newText);
    current->setTextColor(QColor());
    // Selects the same part again, by its place in the new text, so repeated steps act on one part
    // even if the text changed length.
    selectPart(current, m_dateFormatter->dateRangePartForPartIndex(index, newText));
}

bool PLDatePickerGridCell::deleteCommand()
{
    PLCellFieldEditor* current = editor();
    if (!current)
        return false;
    // Returning false leaves deletion within free text to the editor. Date parts and the
    // placeholder are cleared as a whole instead.
    if (manualMode() && current->string() != m_dateFormatter->placeHolderString() && !m_havePlaceholder)
        return false;
    m_havePlaceholder = false;
    setObjectValue(QVariant());
    // Must follow the clearing, since editingText depends on both the object value and
    // m_havePlaceholder.
    updateFieldEditor();
    if (manualMode())
        current->setSelectedRange({ 0, 0 });
    else
        current->setSelectedRange({ 0, std::min<qsizetype>(2, current->string().size()) });
    return true;
}

bool PLDatePickerGridCell::pasteCommand()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard ? clipboard->text() : QString();
    if (text.isEmpty())
        return true;
    // With a value present in manual mode the editor does its own paste; an empty cell still
    // requires a text that parses as a date.
    if (manualMode() && objectValue().isValid())
        return false;
    PLCellFieldEditor* current = editor();
    const auto date = m_dateFormatter->dateFromString(text);
    if (!date || !current) {
        beep();
        return true;
    }
    // Only the editor's text changes, rewritten in the editing format; the object value is not
    // touched by the paste.
    current->setString(m_dateFormatter->editingStringForObjectValue(*date));
    current->setTextColor(QColor());
    current->setSelectedRange({ 0, std::min<qsizetype>(2, current->string().size()) });
    return true;
}

// True means the command is dealt with, even if nothing happened, and false leaves it to the
// editor. Most of the choices depend on whether the text is made of date parts or is free text.
bool PLDatePickerGridCell::textViewDoCommandBySelector(const QString& command)
{
    if (command == PLCellCommand::Delete || command == PLCellCommand::DeleteForward
        || command == PLCellCommand::DeleteBackward)
        return deleteCommand();
    if (command == PLCellCommand::MoveUp)
        return true;
    if (command == PLCellCommand::MoveDown) {
        // Comes first because the click below is given lastFrame.
        takeFocusedCellFrame();
        performClickWithFrame(lastFrame(), controlView());
        return true;
    }
    if (command == PLCellCommand::MoveLeft || command == PLCellCommand::MoveRight) {
        if (manualMode() && !m_havePlaceholder)
            return false;
        if (command == PLCellCommand::MoveLeft)
            selectPriorDatePart();
        else
            selectNextDatePart();
        return true;
    }
    if (command == PLCellCommand::Copy) {
        // Copies the cell's whole value as stringValue shows it, not the editor's selection; with
        // no value the clipboard is left as it is.
        if (objectValue().isValid()) {
            if (QClipboard* clipboard = QGuiApplication::clipboard())
                clipboard->setText(stringValue());
        }
        return true;
    }
    if (command == PLCellCommand::Cut) {
        if (manualMode())
            return false;
        beep();
        return true;
    }
    if (command == PLCellCommand::Paste)
        return pasteCommand();
    return false;
}

void PLDatePickerGridCell::letFormatterDecide(
    PLCellFieldEditor* current, const QString& text, PLTextRange range, const QString& replacement)
{
    // The location is clamped before the length, which depends on it: a range of 5 at 8 in a text
    // of 10 characters becomes 2 at 8.
    range.location = std::clamp<qsizetype>(range.location, 0, text.size());
    range.length = std::clamp<qsizetype>(range.length, 0, text.size() - range.location);
    QString proposed = text;
    proposed.replace(range.location, range.length, replacement);
    const PLPartialStringResult result
        = m_dateFormatter->isPartialStringValid(proposed, { range.location + 1, 0 }, text, range);
    if (result.answer == PLPartialStringResult::Refused) {
        if (result.beep)
            beep();
        return;
    }
    // The formatter may answer with a text other than the proposed one, so its own text and
    // selection are taken.
    current->setString(result.text);
    current->setTextColor(QColor());
    current->setSelectedRange(result.selection);
}

// Returning true lets the editor insert the replacement itself. False means it was refused or has
// already been written to the editor here, so that it is not inserted twice.
bool PLDatePickerGridCell::textViewShouldChangeTextInRange(PLTextRange range, const QString& replacement)
{
    // A line break never enters a cell that does not wrap.
    if (replacement == QStringLiteral("\n") || replacement == QString(QChar::LineSeparator))
        return false;
    if (replacement.isEmpty())
        return true;
    PLCellFieldEditor* current = editor();
    if (!current)
        return true;
    const QString text = current->string();
    const bool separator = replacement.size() == 1 && PLDatePartEditing::isSeparator(replacement.at(0));
    if (separator && (!manualMode() || m_havePlaceholder)) {
        // Between the parts of a date, in manual mode too: the separator moves on, once for a run of them.
        if (m_dateFormatter->typedSeparatorMovesOn(current->selectedRange())) {
            selectNextDatePart();
            // Called after the move, so the formatter remembers the new selection and can tell the
            // next separator of a run from a fresh one.
            m_dateFormatter->separatorMovedTo(current->selectedRange());
        }
        return false;
    }
    if (!manualMode()) {
        letFormatterDecide(current, text, range, replacement);
        return false;
    }
    const QString& placeholder = m_dateFormatter->placeHolderString();
    if ((text == placeholder || isDateCellSystemDate(objectValue())) && dateCellHoldsOnlyLetters(replacement)) {
        // A letter over the date or the placeholder: the edit becomes free text starting with it.
        m_havePlaceholder = false;
        // Without dropping the date, the next letter would meet the same condition and replace the
        // text again instead of adding to it.
        setObjectValue(QVariant());
        current->setString(replacement);
        current->setSelectedRange({ replacement.size(), 0 });
        return false;
    }
    QString base = text;
    if (text.isEmpty() && std::any_of(replacement.begin(), replacement.end(), [](QChar c) { return c.isDigit(); })) {
        // A digit in the empty editor goes back to a date, typed over the placeholder.
        m_havePlaceholder = true;
        base = placeholder;
        // The digits cover as many placeholder characters as were typed: "1" over "mm/dd/yyyy"
        // proposes "1m/dd/yyyy" to the formatter.
        range = { 0, std::min<qsizetype>(replacement.size(), base.size()) };
    }
    if (!m_havePlaceholder)
        return true;
    letFormatterDecide(current, base, range, replacement);
    return false;
}

// The calendar

void PLDatePickerGridCell::didClickWithinButton()
{
    PLCalendarPopUp* shared = defaultPopUp();
    // Already open for this cell: there is one calendar at a time.
    if (!isEnabled() || !controlView() || !isEditable() || !shared || m_popup)
        return;
    postPopUpNotification(PLDateTimeBoxWillPopUp);
    takeFocusedCellFrame();
    // Set before the calendar opens, so a close reported during popUpForCell still finds it and
    // posts the dismissal.
    m_popup = shared;
    shared->popUpForCell(this);
}

void PLDatePickerGridCell::calendarPopUpDidClose()
{
    // A close without an open calendar posts nothing, so each dismissal notice answers one
    // opening.
    if (!m_popup)
        return;
    m_popup = nullptr;
    postPopUpNotification(PLDateTimeBoxWillDismiss);
}

bool PLDatePickerGridCell::isWantedEvent(const QPointF& documentPoint) const
{
    return textRectForCellRect(lastFrame()).contains(documentPoint);
}

void PLDatePickerGridCell::takeCalendarDay(PLDateTime day)
{
    // The day is taken with the time it carries; the current time of day is not merged in here.
    setObjectValue(isNoDate(day) ? QVariant() : QVariant(nsDateFromDateTime(day)));
    if (PLCellFieldEditor* current = editor()) {
        updateFieldEditor();
        current->setSelectedRange({ 0, std::min<qsizetype>(2, current->string().size()) });
    } else if (PLGridCellControlView* view = controlView()) {
        view->displayCellInFrame(this, lastFrame());
    }
}

QObject* PLDatePickerGridCell::controlViewObject() const
{
    // The view's interface is cast across to QObject at run time, giving null if there is no view
    // or it is not a QObject.
    return dynamic_cast<QObject*>(controlView());
}

QRectF PLDatePickerGridCell::textLineOnScreen() const
{
    PLGridCellControlView* view = controlView();
    if (!view)
        return {};
    const QRectF& frame = lastFrame();
    const QPointF topLeft = view->mapDocumentPointToGlobal(frame.topLeft());
    // Only the top left corner is mapped to the screen; the width is the frame's own, and the
    // height is one text line even in a taller row.
    return QRectF(topLeft, QSizeF(frame.width(), double(minimumLineHeight())));
}

bool PLDatePickerGridCell::isWantedScreenPoint(const QPointF& point) const
{
    PLGridCellControlView* view = controlView();
    // Maps the screen point back into the document, where lastFrame lives; without a view no point
    // is wanted.
    return view && isWantedEvent(view->mapGlobalToDocumentPoint(point));
}
