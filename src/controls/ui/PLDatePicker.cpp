/*
 * Shows and edits a date whose text, selection and value are held by a PLDatePickerCell. Typing,
 * stepping, pasting and picking a day change the cell first, and syncFromCell() then copies its
 * state into the line edit. An edit begins with the keyboard focus; endEditing() commits it and
 * runs the action if the value changed, while a refused date leaves it open. The calendar is one
 * popover shared by the pickers: s_calendarOwner names the field that has it open, and the
 * calendar's delegate must be cleared or moved whenever that field changes.
 */
#include "controls/ui/PLDatePicker.h"

#include "controls/ui/PLApplicationLifetime.h"
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLMiniCalendar.h"
#include "controls/ui/PLPopover.h"
#include "document/ui/PLDocumentController.h"
#include "foundation/PLLocaleDictionary.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// The field whose calendar is open: one at a time.
QPointer<PLDatePicker> s_calendarOwner;
// The shared calendar's popover, made on first use and owned by the application.
QPointer<PLNonVibrantPopover> s_calendarPopover;

} // namespace

PLDatePicker::PLDatePicker(QWidget* parent)
    : PLDatePicker(std::make_unique<PLDatePickerCell>(), parent)
{ }

PLDatePicker::PLDatePicker(std::unique_ptr<PLDatePickerCell> cell, QWidget* parent)
    : QLineEdit(parent)
    , m_cell(std::move(cell))
{
    setUp();
}

PLDatePicker::~PLDatePicker()
{
    // The shared calendar can outlive this field, so its delegate must not go on pointing here.
    if (s_calendarPopover && static_cast<PLMiniCalendar*>(s_calendarPopover->contentView())->delegate() == this) {
        static_cast<PLMiniCalendar*>(s_calendarPopover->contentView())->setDelegate(nullptr);
        s_calendarPopover->close();
    }
}

void PLDatePicker::setUp()
{
    // Dragged text would enter or leave the line edit without passing through the cell.
    setDragEnabled(false);
    setAcceptDrops(false);
    setFocusPolicy(Qt::StrongFocus);
    // The text never runs under the calendar button.
    setTextMargins(0, 0, 20, 0);
    m_localeObserver = PLNotificationCenter::defaultCenter().observe(
        PLCurrentLocaleDidChanged, nullptr, [this](const PLNotification&) { currentLocaleDidChange(); });
    syncFromCell();
}

void PLDatePicker::currentLocaleDidChange()
{
    m_cell->currentLocaleDidChange();
    syncFromCell();
}

PLMiniCalendar* PLDatePicker::sharedCalendar()
{
    sharedPopover();
    return static_cast<PLMiniCalendar*>(sharedPopover()->contentView());
}

PLNonVibrantPopover* PLDatePicker::sharedPopover()
{
    auto& popover = s_calendarPopover;
    // s_calendarPopover turns null by itself if the popover is destroyed, and the next call builds
    // a new one.
    if (!popover) {
        auto* calendar = new PLMiniCalendar;
        calendar->setDrawBackground(false);
        popover = new PLNonVibrantPopover(calendar);
        keepUntilApplicationEnds(popover);
        popover->setContentSize(QSizeF(calendar->sizeHint()));
        popover->setBehavior(PLPopover::ApplicationDefined);
        popover->setAnimates(true);
    }
    return popover;
}

void PLDatePicker::beep()
{
    QApplication::beep();
}

void PLDatePicker::setObjectValue(const QVariant& value)
{
    m_cell->setObjectValue(value);
    // An open edit is begun again so that the editor shows the new value.
    if (m_cell->isEditing())
        m_cell->beginEditing(false);
    syncFromCell();
}

void PLDatePicker::setShowsTime(bool showsTime)
{
    m_cell->setShowsTime(showsTime);
    syncFromCell();
    update();
}

void PLDatePicker::setDrawsImage(bool drawsImage)
{
    m_cell->setDrawsImage(drawsImage);
    update();
}

void PLDatePicker::setIsMultiple(bool isMultiple)
{
    m_cell->setIsMultiple(isMultiple);
    syncFromCell();
    update();
}

void PLDatePicker::syncFromCell()
{
    // snapSelectionToPart() does nothing while this is set, so filling the line edit is not taken
    // for a selection by the user.
    m_syncing = true;
    QPalette pal = palette();
    // Starts from the application's colour each time; otherwise the grey set below for a
    // placeholder would stay after real text came back.
    pal.setColor(QPalette::Text, QApplication::palette(this).color(QPalette::Text));
    if (m_cell->isEditing()) {
        setPlaceholderText(QString());
        setText(m_cell->editorText());
        // setText() drops the selection and moves the cursor to the end, so the cell's selection
        // is applied after it.
        const PLTextRange selection = m_cell->editorSelection();
        if (selection.length > 0)
            setSelection(int(selection.location), int(selection.length));
        else
            setCursorPosition(int(selection.location));
        if (m_cell->editorShowsPlaceholder())
            pal.setColor(QPalette::Text, QApplication::palette(this).color(QPalette::Disabled, QPalette::Text));
    } else {
        setText(m_cell->displayString());
        setPlaceholderText(m_cell->placeholderString());
    }
    setPalette(pal);
    m_syncing = false;
}

void PLDatePicker::editorDidChange()
{
    // A placeholder names no day, so the calendar keeps the one it has.
    if (isPopoverShown() && m_cell->isEditing() && !m_cell->editorShowsPlaceholder())
        sharedCalendar()->setSelectedDay(m_cell->calendarDayForText());
}

void PLDatePicker::beginEditing(bool byClick)
{
    m_cell->beginEditing(byClick);
    syncFromCell();
}

// Returns true when nothing stands in the way of leaving the field, also when no edit is open. On
// false the edit stays open with its text.
bool PLDatePicker::endEditing()
{
    if (!m_cell->isEditing())
        return true;
    if (m_textShouldEndEditing && !m_textShouldEndEditing(m_cell->editorText()))
        return false;
    // Taken before the commit, which may replace the value; the comparison below keeps an
    // unchanged date from running the action.
    const QVariant before = m_cell->objectValue();
    QString error;
    if (!m_cell->commitEditing(&error)) {
        beep();
        PLErrorPopover::showRelativeToRect(QRectF(rect()), this, error);
        return false;
    }
    // Comes after the commit: closePopover() gives the keyboard back to a field still in edit,
    // which would pull focus from the control the user moved to.
    closePopover();
    syncFromCell();
    if (before != m_cell->objectValue() && m_action)
        m_action();
    return true;
}

void PLDatePicker::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // An edit kept open by a menu or the calendar goes on as it was when focus returns.
    if (!m_cell->isEditing())
        beginEditing(event->reason() == Qt::MouseFocusReason);
}

void PLDatePicker::focusOutEvent(QFocusEvent* event)
{
    // Opening the calendar or a menu of the field does not end the edit.
    if (m_popoverWillShow || event->reason() == Qt::PopupFocusReason) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    QLineEdit::focusOutEvent(event);
    if (m_cell->isEditing() && !endEditing()) {
        // The value stays as it was; the refused text is dropped with the edit.
        m_cell->abandonEditing();
        closePopover();
        syncFromCell();
    }
}

void PLDatePicker::snapSelectionToPart()
{
    if (!m_cell->isEditing() || m_syncing)
        return;
    // selectionStart() is -1 without a selection, so the cursor stands in for it, with length 0.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int length = int(selectedText().size());
    m_cell->setEditorSelection({ start, length });
    syncFromCell();
}

void PLDatePicker::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled())
        return;
    if (event->button() == Qt::LeftButton && m_cell->drawsImage() && buttonRect().contains(event->position())) {
        if (!hasFocus())
            setFocus(Qt::MouseFocusReason);
        m_buttonDown = true;
        update();
        return;
    }
    QLineEdit::mousePressEvent(event);
    m_dragSelecting = true;
    // The base class has placed the cursor by now; the cell turns it into its own selection.
    snapSelectionToPart();
}

void PLDatePicker::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging does not select across parts: the part under the press stays selected.
    if (m_buttonDown || m_dragSelecting)
        return;
    QLineEdit::mouseMoveEvent(event);
}

void PLDatePicker::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragSelecting = false;
    if (m_buttonDown) {
        m_buttonDown = false;
        update();
        // Letting go outside the button cancels the press.
        if (buttonRect().contains(event->position()) && isEnabled())
            didClickWithinButton();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void PLDatePicker::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_cell->drawsImage() && buttonRect().contains(event->position()))
        return;
    QLineEdit::mouseDoubleClickEvent(event);
    snapSelectionToPart();
}

void PLDatePicker::contextMenuEvent(QContextMenuEvent* event)
{
    auto* menu = new QMenu(this);
    // popup() returns at once, so the menu must live on the heap and delete itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Cut"), this, [this] { cutCommand(); });
    menu->addAction(QStringLiteral("Copy"), this, [this] { copyCommand(); });
    menu->addAction(QStringLiteral("Paste"), this, [this] { pasteCommand(); });
    menu->popup(event->globalPos());
}

void PLDatePicker::inputMethodEvent(QInputMethodEvent* event)
{
    // Only committed text counts; text still being composed is not shown in the field.
    if (!event->commitString().isEmpty())
        handleTypedText(event->commitString());
    event->accept();
}

bool PLDatePicker::handleTypedText(const QString& text)
{
    if (!m_cell->isEditing())
        beginEditing(false);
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const PLTextRange range { start, qsizetype(selectedText().size()) };
    // The text goes to the cell and not straight into the line edit; refused characters do not
    // appear, because syncFromCell() shows what the cell holds.
    const auto outcome = m_cell->replaceCharacters(range, text);
    if (outcome.beep)
        beep();
    syncFromCell();
    editorDidChange();
    return true;
}

namespace {

/// Alt+Down, Alt+Up and F4: the keys of a combo box's list.
bool isCalendarKey(const QKeyEvent& event)
{
    // macOS sets the keypad modifier on plain arrow keys, so it is left out of the comparison.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() == Qt::Key_F4)
        return modifiers == Qt::NoModifier;
    return (event.key() == Qt::Key_Down || event.key() == Qt::Key_Up) && modifiers == Qt::AltModifier;
}

} // namespace

bool PLDatePicker::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && m_cell->drawsImage()
        && isCalendarKey(*static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt send an ordinary key press here instead of firing a
        // shortcut with the same keys.
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void PLDatePicker::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Copy) {
        copyCommand();
        return;
    }
    if (event == QKeySequence::Cut) {
        cutCommand();
        return;
    }
    if (event == QKeySequence::Paste) {
        pasteCommand();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        QLineEdit::keyPressEvent(event);
        snapSelectionToPart();
        return;
    }
    // The calendar opens and closes by the keys of a combo box's list; the arrows alone step the part.
    if (isCalendarKey(*event)) {
        toggleCalendarByKey();
        return;
    }
    // Tried before the switch, so an open calendar gets the plain arrows and Return; with
    // modifiers held they fall through to the cases below.
    if (isPopoverShown() && driveCalendarByKey(*event))
        return;
    switch (event->key()) {
    case Qt::Key_Up:
        incDatePart();
        return;
    case Qt::Key_Down:
        decDatePart();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (arrowsMoveBetweenParts() && !(event->modifiers() & Qt::ShiftModifier)) {
            if (event->key() == Qt::Key_Left)
                selectPriorDatePart();
            else
                selectNextDatePart();
            return;
        }
        // With Shift held the line edit extends its own selection, and the end of this method
        // snaps it to a part.
        break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        deleteCommand();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // In a dialog the key goes on to press its default button once the date is taken, as it does from the
        // dialog's other fields; a date that does not read keeps it here with its error.
        const bool passOn = qobject_cast<QDialog*>(window()) && !isPopoverShown();
        // passOn was read before this call, which can close the calendar. An ignored event travels
        // on to the dialog.
        if (insertNewline() && passOn)
            event->ignore();
        return;
    }
    case Qt::Key_Escape:
        cancelOperation();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        QLineEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    const QString text = event->text();
    // Control and Meta combinations are commands even when they carry text; they go to the line
    // edit instead.
    const bool printable = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); })
        && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    if (printable && handleTypedText(text))
        return;
    QLineEdit::keyPressEvent(event);
    snapSelectionToPart();
}

bool PLDatePicker::driveCalendarByKey(const QKeyEvent& event)
{
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // While the calendar shows, its keys are those of a list: the arrows move its day, Return takes the day
    // into the field (Escape closes it and abandons the edit, as ever).
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        // Read before closing, while the calendar still belongs to this field.
        const PLDateTime day = sharedCalendar()->selectedDay();
        closePopover();
        if (!isNoDate(day) && m_cell->isEditing()) {
            m_cell->pickDay(day);
            syncFromCell();
        }
        insertNewline();
        return true;
    }
    // A day sideways, a week up and down.
    constexpr std::pair<int, int> steps[] { { Qt::Key_Left, -1 }, { Qt::Key_Right, 1 }, { Qt::Key_Up, -7 },
        { Qt::Key_Down, 7 } };
    const auto step = std::find_if(
        std::begin(steps), std::end(steps), [&event](const auto& entry) { return entry.first == event.key(); });
    if (step == std::end(steps))
        return false;
    const int days = step->second;
    PLMiniCalendar* calendar = sharedCalendar();
    // With no day selected the count starts from today: Right then selects tomorrow.
    const PLDateTime from = isNoDate(calendar->selectedDay()) ? calendar->model().today() : calendar->selectedDay();
    // PLDateTime counts minutes, so Up from the 15th adds -7 times PLMinutesPerDay and lands on
    // the 8th.
    calendar->setSelectedDay(from + days * PLMinutesPerDay);
    return true;
}

void PLDatePicker::incDatePart()
{
    m_cell->incDatePart();
    syncFromCell();
    editorDidChange();
}

void PLDatePicker::decDatePart()
{
    m_cell->decDatePart();
    syncFromCell();
    editorDidChange();
}

void PLDatePicker::selectPriorDatePart()
{
    m_cell->selectPriorDatePart();
    syncFromCell();
}

void PLDatePicker::selectNextDatePart()
{
    m_cell->selectNextDatePart();
    syncFromCell();
}

void PLDatePicker::deleteCommand()
{
    m_cell->clearEditor();
    syncFromCell();
}

void PLDatePicker::copyCommand()
{
    // The committed value is copied, not a text still being typed.
    const QVariant value = m_cell->objectValue();
    if (value.typeId() != QMetaType::QDateTime)
        return;
    auto* data = new QMimeData;
    data->setText(m_cell->displayString());
    data->setData(PLDatePBoardType, PLArchiveWriter::archivedData(value));
    QApplication::clipboard()->setMimeData(data);
}

void PLDatePicker::cutCommand()
{
    // Cutting is not offered: the date and the clipboard stay as they are.
    beep();
}

void PLDatePicker::pasteCommand()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    std::optional<QDateTime> date;
    if (data->hasFormat(PLDatePBoardType)) {
        // Any program may write under this type: a date and nothing else is taken from it.
        PLArchiveReader reader(data->data(PLDatePBoardType));
        reader.setAllowedClasses({ QStringLiteral("NSDate") });
        const QVariant decoded = reader.decodeRootObject();
        // Data that fails here leaves the date unset, and the plain text is tried next.
        if (reader.isValid() && decoded.typeId() == QMetaType::QDateTime && decoded.toDateTime().isValid())
            date = decoded.toDateTime().toUTC();
    }
    if (!date) {
        if (!data->hasText())
            return;
        // Only the first line counts: a date followed by a line break and a note is read as the
        // date alone.
        const QString text = data->text().split(QLatin1Char('\n')).value(0).trimmed();
        QVariant value;
        if (!m_cell->formatter().getObjectValue(&value, text, nullptr) || value.typeId() != QMetaType::QDateTime) {
            beep();
            return;
        }
        date = value.toDateTime();
    }
    if (!m_cell->isEditing())
        beginEditing(false);
    // The date goes into the editor only; the value changes when the edit is committed.
    m_cell->setEditorDate(*date);
    syncFromCell();
    editorDidChange();
}

void PLDatePicker::cancelOperation()
{
    closePopover();
    m_cell->abandonEditing();
    PLErrorPopover::sharedPopover()->closePopover();
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    // The field keeps focus, so a new edit opens at once on the value from before.
    beginEditing(false);
}

bool PLDatePicker::insertNewline()
{
    if (!endEditing())
        return false;
    // Return commits but does not leave the field, so the next edit opens straight away.
    if (hasFocus())
        beginEditing(false);
    return true;
}

bool PLDatePicker::isPopoverShown() const
{
    // The owner is compared first, so asking does not build the popover while no field has opened
    // it.
    return s_calendarOwner == this && sharedPopover()->isShown();
}

void PLDatePicker::showPopover()
{
    if (s_calendarOwner && s_calendarOwner != this)
        s_calendarOwner->closePopover();
    // Set until the popover is up: focus lost in between must not end the edit in focusOutEvent().
    m_popoverWillShow = true;
    PLMiniCalendar* calendar = sharedCalendar();
    const auto dictionary = sharedLocaleDictionary();
    // Read at each opening, since the locale can change while the calendar lives on.
    calendar->setWeekStartDay(dictionary->weekStartDay());
    calendar->setFirstWeekStarts(dictionary->firstWeekStart());
    // Without a delegate the opening day cannot arrive in miniCaledarCurDateDidChange() as a pick,
    // which would close the calendar again.
    calendar->setDelegate(nullptr);
    calendar->setSelectedDay(m_cell->calendarDayForValue());
    calendar->setDelegate(this);
    s_calendarOwner = this;
    sharedPopover()->showRelativeToRect(QRectF(), this, 1);
    // The field keeps the keyboard.
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
    update();
    m_popoverWillShow = false;
}

void PLDatePicker::closePopover()
{
    if (s_calendarOwner != this)
        return;
    // Cleared before closing, so that a second call during the close returns at the top.
    s_calendarOwner = nullptr;
    sharedCalendar()->setDelegate(nullptr);
    if (sharedPopover()->isShown())
        sharedPopover()->close();
    if (m_cell->isEditing() && !hasFocus())
        setFocus(Qt::OtherFocusReason);
}

void PLDatePicker::toggleCalendarByKey()
{
    if (!m_cell->drawsImage() || !isEnabled())
        return;
    if (isPopoverShown())
        closePopover();
    else
        showPopover();
}

void PLDatePicker::didClickWithinButton()
{
    if (!isPopoverShown()) {
        showPopover();
        return;
    }
    if (m_cell->isEditing()) {
        m_cell->setEditorSelection({ 0, 0 });
        syncFromCell();
    }
    closePopover();
}

void PLDatePicker::miniCaledarCurDateDidChange(PLMiniCalendarModel*, PLDateTime date)
{
    // A pick changes the text of a running edit and runs no action; that waits for endEditing().
    if (m_cell->isEditing()) {
        m_cell->pickDay(date);
        syncFromCell();
    }
    closePopover();
}

void PLDatePicker::paintEvent(QPaintEvent* event)
{
    // The line edit paints first, so the button is drawn over its frame and background.
    QLineEdit::paintEvent(event);
    if (!m_cell->drawsImage())
        return;
    // The calendar button: a small page with two rings and a grid of days.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF button = buttonRect();
    QColor ink = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    if (m_buttonDown)
        ink = palette().color(QPalette::Highlight);
    const QRectF page = button.adjusted(2.5, 3.5, -2.5, -2.5);
    painter.setPen(QPen(ink, 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(page, 2, 2);
    painter.fillRect(QRectF(page.x(), page.y(), page.width(), 3), ink);
    painter.drawLine(QPointF(page.x() + 3, page.y() - 1.5), QPointF(page.x() + 3, page.y() + 1));
    painter.drawLine(QPointF(page.right() - 3, page.y() - 1.5), QPointF(page.right() - 3, page.y() + 1));
    // Two rows of three squares, 1.6 on a side: they start 2, 5.2 and 8.4 from the page's left
    // edge and 5 and 8 below its top.
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column)
            painter.fillRect(QRectF(page.x() + 2 + column * 3.2, page.y() + 5 + row * 3, 1.6, 1.6), ink);
    }
}
