#pragma once

#include "controls/PLDatePickerCell.h"
#include "controls/PLMiniCalendarModel.h"
#include "platform/PLNotificationCenter.h"

#include <QLineEdit>

#include <functional>
#include <memory>

class PLMiniCalendar;
class QKeyEvent;
class PLNonVibrantPopover;

/// The private pasteboard type of a date copied from a date field: a keyed archive of the date.
inline const QString PLDatePBoardType = QStringLiteral("application/x-plenko.PLDatePBoardType");

/// A single-line field for a date, or a date and time, edited part by part: every selection is a whole part
/// (select-all stays), digits roll into the selected part, a typed separator moves to the next part, up and
/// down step the part, left and right move between parts, Backspace and Delete show the placeholder. A button
/// at the right end, or Alt+Down (Alt+Up, F4), opens the shared month calendar below the field, which keeps
/// the keyboard.
///
/// The value is a system date (`QDateTime` in UTC) or nothing; it is committed by Return, Tab or the loss of
/// focus. While the field is not edited it shows the display text of its value.
class PLDatePicker : public QLineEdit, protected PLMiniCalendarDelegate
{
public:
    explicit PLDatePicker(QWidget* parent = nullptr);
    ~PLDatePicker() override;

    PLDatePickerCell& cell() { return *m_cell; }
    const PLDatePickerCell& cell() const { return *m_cell; }

    QVariant objectValue() const { return m_cell->objectValue(); }
    virtual void setObjectValue(const QVariant& value);
    QDateTime dateValue() const { return m_cell->objectValue().toDateTime(); }
    QDateTime defaultDate() const { return m_cell->defaultDate(); }
    void setDefaultDate(const QDateTime& date) { m_cell->setDefaultDate(date); }
    bool showsTime() const { return m_cell->showsTime(); }
    void setShowsTime(bool showsTime);
    bool drawsImage() const { return m_cell->drawsImage(); }
    void setDrawsImage(bool drawsImage);
    bool isMultiple() const { return m_cell->isMultiple(); }
    void setIsMultiple(bool isMultiple);

    /// Called after a committed change of the value (the control's action).
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    /// Asked before an edit ends with a text; false keeps editing.
    void setTextShouldEndEditing(std::function<bool(const QString&)> check)
    {
        m_textShouldEndEditing = std::move(check);
    }

    bool isEditing() const { return m_cell->isEditing(); }
    /// The button's rectangle in the field.
    QRectF buttonRect() const { return PLDatePickerCell::buttonRectForFrame(QRectF(rect())); }

    // The shared calendar and its popover (one for all date fields).
    static PLMiniCalendar* sharedCalendar();
    static PLNonVibrantPopover* sharedPopover();
    /// Whether the calendar is shown for this field.
    bool isPopoverShown() const;
    bool popoverWillShow() const { return m_popoverWillShow; }
    void showPopover();
    void closePopover();
    /// A click on the button: opens the calendar, or closes it and selects the first part.
    void didClickWithinButton();
    /// Alt+Down, Alt+Up or F4: opens the calendar, or closes it with the selection kept.
    void toggleCalendarByKey();
    /// A key while the calendar shows: the arrows move its day, Return takes the day and ends the edit; false for
    /// a key the field handles as always (typed digits edit the text, Escape abandons the edit).
    bool driveCalendarByKey(const QKeyEvent& event);

    // Commands of the editor.
    void incDatePart();
    void decDatePart();
    void selectPriorDatePart();
    void selectNextDatePart();
    virtual void deleteCommand();
    virtual void copyCommand();
    void cutCommand();
    virtual void pasteCommand();
    /// Escape: closes the calendar, abandons the edit and takes the focus back.
    virtual void cancelOperation();
    /// Return: commits and keeps the focus; false when the text does not read (the edit goes on).
    bool insertNewline();
    /// Ends the edit: commits, or shows the error and beeps; answers whether it ended (also when no edit
    /// was under way). Ending the editing of a window goes through here for date fields.
    bool endEditing();

protected:
    PLDatePicker(std::unique_ptr<PLDatePickerCell> cell, QWidget* parent);

    /// Claims the calendar's keys before the window's menus (the views' F keys) can take them.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

    void miniCaledarCurDateDidChange(PLMiniCalendarModel* calendar, PLDateTime date) override;

    /// Starts an edit of the value, as the focus arrives.
    void beginEditing(bool byClick);
    /// Shows the cell's editor text and selection (or, outside editing, the display text).
    void syncFromCell();
    /// Typed text, forwarded to the cell; answers false when the key is for the line edit itself.
    virtual bool handleTypedText(const QString& text);
    /// Whether the arrows left and right act on parts (not on free text).
    virtual bool arrowsMoveBetweenParts() const { return true; }
    /// The locale changed: the cell takes the new patterns and the field shows them.
    virtual void currentLocaleDidChange();
    /// The editor changed: the calendar follows the text.
    void editorDidChange();
    void beep();

private:
    void setUp();
    void snapSelectionToPart();

    std::unique_ptr<PLDatePickerCell> m_cell;
    std::function<void()> m_action;
    std::function<bool(const QString&)> m_textShouldEndEditing;
    bool m_syncing = false;
    bool m_buttonDown = false;
    bool m_popoverWillShow = false;
    bool m_dragSelecting = false;
    PLObserverToken m_localeObserver;
};
