#include "grid/cells/PLDatePickerGridCell.h"

#include "foundation/PLLocaleDictionary.h"
#include "platform/PLNotificationCenter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QObject>

#include <algorithm>
#include <limits>

namespace {

std::function<PLCalendarPopUp*()>& calendarPopUpProvider()
{
    static std::function<PLCalendarPopUp*()> provider;
    return provider;
}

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
        return isNoDate(date) ? QVariant() : QVariant(nsDateFromDateTime(date));
    }
    return value;
}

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
    setWrapsFlag(false);
    m_dateFormatter->setDateStyle(PLDateFormatter::Style::Short);
    m_dateFormatter->setTimeStyle(PLDateFormatter::Style::Short);
    m_dateFormatter->setDefaultDate(nsDateFromDateTime(m_defaultDate));
    setFormatter(m_dateFormatter);
    setEditFormat(sharedLocaleDictionary()->longDateFormatString());
    m_popUpTimer.setSingleShot(true);
    QObject::connect(&m_popUpTimer, &QTimer::timeout, [this] {
        // One calendar at a time: a late opening while it is open is dropped.
        if (!m_popup)
            popUp();
    });
}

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
    cell->setShowsTime(m_showsTime);
    cell->setEditFormat(m_editFormat);
    cell->setDefaultDate(m_defaultDate);
    cell->setCurrentDate(m_curDate);
    cell->m_controlView = m_controlView;
    return cell;
}

// Settings

void PLDatePickerGridCell::setEditFormat(const QString& format)
{
    m_editFormat = format;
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
    m_curDate = date;
    setObjectValue(isNoDate(date) ? QVariant() : QVariant(nsDateFromDateTime(date)));
}

void PLDatePickerGridCell::setShowsTime(bool showsTime)
{
    m_showsTime = showsTime;
    m_dateFormatter->setTimeStyle(showsTime ? PLDateFormatter::Style::Short : PLDateFormatter::Style::None);
    const auto dictionary = sharedLocaleDictionary();
    setEditFormat(showsTime ? dictionary->longDateFormatString() : dictionary->shortDateFormatString());
}

void PLDatePickerGridCell::currentLocaleDidChange()
{
    PLTextGridCell::currentLocaleDidChange();
    const auto dictionary = sharedLocaleDictionary();
    setEditFormat(m_showsTime ? dictionary->longDateFormatString() : dictionary->shortDateFormatString());
}

// Geometry and drawing

QRectF PLDatePickerGridCell::textRectForCellRect(const QRectF& cellRect) const
{
    const QRectF text = PLTextGridCell::textRectForCellRect(cellRect);
    return printing() ? text : text.adjusted(0, 0, -buttonSide(), 0);
}

QRectF PLDatePickerGridCell::cellRectForTextRect(const QRectF& textRect) const
{
    const QRectF cell = PLTextGridCell::cellRectForTextRect(textRect);
    return printing() ? cell : cell.adjusted(0, 0, buttonSide(), 0);
}

bool PLDatePickerGridCell::showsDownArrow() const
{
    return !isPastLastData() && focused() && isEnabled() && isEditable() && !printing();
}

void PLDatePickerGridCell::drawWithFrame(QPainter& painter, const QRectF& frame, const PLDrawContext& context)
{
    PLTextGridCell::drawWithFrame(painter, frame, context);
    if (showsDownArrow() && !context.isPrinting())
        drawDownArrowInRect(painter, buttonRectForCellRect(frame));
}

// Value and text

void PLDatePickerGridCell::setObjectValue(const QVariant& value)
{
    PLTextGridCell::setObjectValue(value);
    if (isDateCellNumber(value)) {
        m_curDate = value.toLongLong();
    } else if (isDateCellSystemDate(value)) {
        m_curDate = dateTimeFromNSDate(value.toDateTime());
        m_havePlaceholder = true;
    } else if (value.typeId() == QMetaType::QString) {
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
    if (manualMode() && value.isValid() && !isDateCellSystemDate(value))
        return value.typeId() == QMetaType::QString ? value.toString() : QLatin1String("");
    QString text = m_dateFormatter->stringForObjectValue(value);
    return text.isNull() ? QLatin1String("") : text;
}

QString PLDatePickerGridCell::editingText() const
{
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

bool PLDatePickerGridCell::isEntryAcceptable(const QString& text, QVariant* newObject, QString* errorDescription) const
{
    QVariant value;
    bool accepted = true;
    if (text.isEmpty() || text == m_editFormat.toLower()) {
        value = QVariant();
    } else if (const auto parsed = m_dateFormatter->dateFromString(text)) {
        QDateTime date = parsed->toUTC();
        // Without the time shown, the entered day keeps the time of day of the current value.
        if (!m_showsTime && !isNoDate(m_curDate))
            date = nsDateFromDateTime(dateTimeFromNSDate(date) + minuteOfDay(m_curDate));
        value = date;
    } else if (manualMode()) {
        value = text;
    } else {
        QVariant ignored;
        m_dateFormatter->getObjectValue(&ignored, text, errorDescription);
        accepted = false;
    }
    if (accepted && newObject)
        *newObject = value;
    return accepted;
}

// The edit

PLCellFieldEditor* PLDatePickerGridCell::editor() const
{
    return m_controlView ? m_controlView->currentFieldEditor() : nullptr;
}

bool PLDatePickerGridCell::isEditingNow() const
{
    return inEditing() && editor();
}

void PLDatePickerGridCell::beep() const
{
    if (m_controlView)
        m_controlView->beep();
}

void PLDatePickerGridCell::selectPart(PLCellFieldEditor* current, PLTextRange range)
{
    current->setSelectedRange(range);
    current->scrollRangeToVisible(range);
}

void PLDatePickerGridCell::editWithFrame(const QRectF& frame, PLGridCellControlView* view, bool popup)
{
    if (!view || !isEditable())
        return;
    m_controlView = view;
    m_lastFrame = frame;
    setInEditing(true);
    PLCellFieldEditor* current = editor();
    if (current) {
        const QVariant value = objectValue();
        if (popup && manualMode() && value.isValid() && !isDateCellSystemDate(value))
            current->setSelectedRange({ 0, current->string().size() });
        else
            current->setSelectedRange(textViewWillChangeSelection({}, { 0, current->string().size() }));
    }
    if (popup && !m_popUpTimer.isActive())
        m_popUpTimer.start(kEditPopUpDelay);
}

void PLDatePickerGridCell::endEditing()
{
    // An opening still waiting would show a calendar for an edit that is over.
    m_popUpTimer.stop();
    if (m_popup)
        m_popup->closePopup();
    setInEditing(false);
}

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
    const int64_t keptTime = !isNoDate(m_curDate) ? minuteOfDay(m_curDate)
        : !isNoDate(m_defaultDate)                ? minuteOfDay(m_defaultDate)
                                                  : 0;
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
    if (!m_showsTime && minuteOfDay(result) == 0)
        result += keptTime;
    m_curDate = result;
    const QString newText = m_dateFormatter->editingStringForObjectValue(stepped);
    current->setString(newText);
    current->setTextColor(QColor());
    selectPart(current, m_dateFormatter->dateRangePartForPartIndex(index, newText));
}

bool PLDatePickerGridCell::deleteCommand()
{
    PLCellFieldEditor* current = editor();
    if (!current)
        return false;
    if (manualMode() && current->string() != m_dateFormatter->placeHolderString() && !m_havePlaceholder)
        return false;
    m_havePlaceholder = false;
    setObjectValue(QVariant());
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
    if (manualMode() && objectValue().isValid())
        return false;
    PLCellFieldEditor* current = editor();
    const auto date = m_dateFormatter->dateFromString(text);
    if (!date || !current) {
        beep();
        return true;
    }
    current->setString(m_dateFormatter->editingStringForObjectValue(*date));
    current->setTextColor(QColor());
    current->setSelectedRange({ 0, std::min<qsizetype>(2, current->string().size()) });
    return true;
}

bool PLDatePickerGridCell::textViewDoCommandBySelector(const QString& command)
{
    if (command == PLCellCommand::Delete || command == PLCellCommand::DeleteForward
        || command == PLCellCommand::DeleteBackward)
        return deleteCommand();
    if (command == PLCellCommand::MoveUp)
        return true;
    if (command == PLCellCommand::MoveDown) {
        if (m_controlView) {
            const QRectF focused = m_controlView->focusedCellRect();
            if (!focused.isNull())
                m_lastFrame = focused;
        }
        performClickWithFrame(m_lastFrame, m_controlView);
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
    current->setString(result.text);
    current->setTextColor(QColor());
    current->setSelectedRange(result.selection);
}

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
    if (!manualMode()) {
        if (replacement.size() == 1 && PLDatePartEditing::isSeparator(replacement.at(0))) {
            selectNextDatePart();
            return false;
        }
        letFormatterDecide(current, text, range, replacement);
        return false;
    }
    const QString& placeholder = m_dateFormatter->placeHolderString();
    if ((text == placeholder || isDateCellSystemDate(objectValue())) && dateCellHoldsOnlyLetters(replacement)) {
        // A letter over the date or the placeholder: the edit becomes free text starting with it.
        m_havePlaceholder = false;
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
        range = { 0, std::min<qsizetype>(replacement.size(), base.size()) };
    }
    if (!m_havePlaceholder)
        return true;
    letFormatterDecide(current, base, range, replacement);
    return false;
}

// The button and the calendar

bool PLDatePickerGridCell::trackMouse(const QPointF& point, const QRectF& cellRect)
{
    return trackMouseInView(point, cellRect, m_controlView);
}

bool PLDatePickerGridCell::trackMouseInView(const QPointF& point, const QRectF& cellRect, PLGridCellControlView* view)
{
    PLTextGridCell::trackMouse(point, cellRect);
    m_controlView = view;
    m_lastFrame = cellRect;
    return m_button.press(*this, view != nullptr, point, cellRect, textRectForCellRect(cellRect));
}

bool PLDatePickerGridCell::mouseReleasedInButton(const QPointF& point, QEvent* event)
{
    if (!m_button.release(*this, point) || !m_controlView)
        return false;
    if (isEditingNow()) {
        if (m_popup)
            return false;
        popUp();
        return true;
    }
    m_controlView->editCurrentCellAndPopupWithEvent(event);
    return true;
}

void PLDatePickerGridCell::popUp()
{
    didClickWithinButton();
}

void PLDatePickerGridCell::performClickWithFrame(const QRectF& frame, PLGridCellControlView* view)
{
    m_controlView = view;
    m_lastFrame = frame;
    popUp();
}

void PLDatePickerGridCell::didClickWithinButton()
{
    PLCalendarPopUp* shared = defaultPopUp();
    // Already open for this cell: there is one calendar at a time.
    if (!isEnabled() || !m_controlView || !isEditable() || !shared || m_popup)
        return;
    PLNotificationCenter::defaultCenter().post(PLDateTimeBoxWillPopUp, m_controlView->notificationSender());
    const QRectF focused = m_controlView->focusedCellRect();
    if (!focused.isNull())
        m_lastFrame = focused;
    m_popup = shared;
    shared->popUpForCell(this);
}

void PLDatePickerGridCell::calendarPopUpDidClose()
{
    if (!m_popup)
        return;
    m_popup = nullptr;
    PLNotificationCenter::defaultCenter().post(
        PLDateTimeBoxWillDismiss, m_controlView ? m_controlView->notificationSender() : nullptr);
}

bool PLDatePickerGridCell::isWantedEvent(const QPointF& documentPoint) const
{
    return textRectForCellRect(m_lastFrame).contains(documentPoint);
}

void PLDatePickerGridCell::takeCalendarDay(PLDateTime day)
{
    setObjectValue(isNoDate(day) ? QVariant() : QVariant(nsDateFromDateTime(day)));
    if (PLCellFieldEditor* current = editor()) {
        updateFieldEditor();
        current->setSelectedRange({ 0, std::min<qsizetype>(2, current->string().size()) });
    } else if (m_controlView) {
        m_controlView->displayCellInFrame(this, m_lastFrame);
    }
}

void PLDatePickerGridCell::showEditor()
{
    if (!isEditable() || !m_controlView || m_controlView->currentFieldEditor())
        return;
    m_controlView->showEditorForCell(this, m_lastFrame);
}

QObject* PLDatePickerGridCell::controlViewObject() const
{
    return dynamic_cast<QObject*>(m_controlView);
}

QRectF PLDatePickerGridCell::textLineOnScreen() const
{
    if (!m_controlView)
        return {};
    const QPointF topLeft = m_controlView->mapDocumentPointToGlobal(m_lastFrame.topLeft());
    return QRectF(topLeft, QSizeF(m_lastFrame.width(), double(minimumLineHeight())));
}

bool PLDatePickerGridCell::isWantedScreenPoint(const QPointF& point) const
{
    return m_controlView && isWantedEvent(m_controlView->mapGlobalToDocumentPoint(point));
}
