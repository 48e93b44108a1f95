#pragma once

#include "controls/PLCalendarPopUp.h"
#include "controls/PLPartwiseDateFormatter.h"
#include "foundation/PLDateTime.h"
#include "grid/cells/PLPopUpButtonGridCell.h"

#include <functional>

/// Posted by the date cells with the grid as object before the calendar opens and after it closed. Nothing in
/// the program observes them.
inline const QString PLDateTimeBoxWillPopUp = QStringLiteral("PLDateTimeBoxWillPopUp");
inline const QString PLDateTimeBoxWillDismiss = QStringLiteral("PLDateTimeBoxWillDismiss");

/// The part-wise formatter of the date cells, seen by the text cell as its formatter. Values are system dates
/// (`QDateTime` in UTC) or `PLDateTime` minutes as numbers.
class PLDatePickerGridCellFormatter : public PLPartwiseDateFormatter, public PLCellFormatter
{
public:
    QString stringForObjectValue(const QVariant& value) const override;
    bool getObjectValue(QVariant* value, const QString& text, QString* errorDescription) const override;
    QString editingStringForObjectValue(const QVariant& value) const override;
};

/// The cell of every date column. It edits its text part by part (day, month, year, hours, minutes, AM/PM):
/// the selection always covers one part, a typed separator moves to the next one, the left and right arrows
/// move between parts without wrapping, and the calendar's up and down arrows step the selected part. A button
/// at the right edge of the focused cell opens the shared pop-up calendar. Without the time shown, an entered
/// date keeps the time of day the value had. In manual mode (rows of manually scheduled tasks) any text that
/// is no date is taken as free text.
///
/// Values are system dates (`QDateTime` in UTC), `PLDateTime` numbers, strings (free text) or nothing.
class PLDatePickerGridCell : public PLPopUpButtonGridCell, public PLCalendarPopUpClient
{
public:
    PLDatePickerGridCell();
    ~PLDatePickerGridCell() override;

    QString className() const override { return QStringLiteral("PLDatePickerGridCell"); }

    /// The shared calendar; null until the interface registers its maker.
    static PLCalendarPopUp* defaultPopUp();
    static void setDefaultPopUpProvider(std::function<PLCalendarPopUp*()> provider);

    PLDatePickerGridCellFormatter& dateFormatter() const { return *m_dateFormatter; }

    // Settings.
    const QString& editFormat() const { return m_editFormat; }
    /// The editing pattern; the placeholder becomes the pattern in lower case.
    void setEditFormat(const QString& format);
    PLDateTime defaultDate() const override { return m_defaultDate; }
    void setDefaultDate(PLDateTime date);
    PLDateTime currentDate() const override { return m_curDate; }
    /// An equal date changes nothing; another one becomes the value.
    void setCurrentDate(PLDateTime date);
    bool showsTime() const { return m_showsTime; }
    /// With the time, the locale's long editing pattern; without, the short one.
    void setShowsTime(bool showsTime);
    bool havePlaceholder() const { return m_havePlaceholder; }
    void currentLocaleDidChange() override;

    // Value and text.
    void setObjectValue(const QVariant& value) override;
    QString stringValue() const override;
    /// Dates past the two-digit window (four-digit years) on two-digit days, in every month and in both halves
    /// of the day, as the cell writes them.
    QStringList widestTextCandidates() const override;
    /// The text the editor gets for the value: the editing text (or the placeholder), or the free text.
    QString editingText() const;
    /// Puts `editingText` into the editor when it differs.
    void updateFieldEditor();
    /// Whether the editor's text may end the edit, and the value it gives: the placeholder or the empty text
    /// clear the date; in manual mode a text that is no date is free text.
    bool isEntryAcceptable(const QString& text, QVariant* newObject, QString* errorDescription) const;

    // The edit (the grid forwards its editor's delegate questions).
    /// A command of the editor; answers whether the cell handled it.
    bool textViewDoCommandBySelector(const QString& command);
    /// Typing: answers whether the editor should still apply the change itself; where the cell has put the
    /// result into the editor itself, or refuses the change, it answers false.
    bool textViewShouldChangeTextInRange(PLTextRange range, const QString& replacement);
    /// Every selection the editor proposes becomes the whole part at its location (free text excepted).
    PLTextRange textViewWillChangeSelection(PLTextRange oldRange, PLTextRange proposedRange) const;
    bool keyDown(const QString&, const QRectF&) override { return false; }

    // Parts (on the current editor; nothing without one).
    PLTextRange datePartRangeForLocation(qsizetype location, qsizetype* partIndex) const;
    PLTextRange dateRangePartForPartIndex(qsizetype partIndex) const;
    void selectPriorDatePart() override;
    void selectNextDatePart() override;
    void incDatePart() override { stepDatePart(+1); }
    void decDatePart() override { stepDatePart(-1); }

    // The calendar.
    PLCalendarPopUp* popup() const { return m_popup; }
    /// The calendar anchors at the cell's frame.
    const QRectF& textCellRect() const { return lastFrame(); }
    bool isWantedEvent(const QPointF& documentPoint) const;

    // What the calendar asks.
    void takeCalendarDay(PLDateTime day) override;
    void showEditor() override { PLPopUpButtonGridCell::showEditor(); }
    void calendarPopUpDidClose() override;
    QObject* controlViewObject() const override;
    QRectF textLineOnScreen() const override;
    bool isWantedScreenPoint(const QPointF& point) const override;

protected:
    std::unique_ptr<PLTextGridCell> newCell() const override;

    // PLPopUpButtonGridCell
    /// The first part (or a free text) is selected.
    void editDidStart(bool popup) override;
    bool hasOpenPopUp() const override { return m_popup != nullptr; }
    void closeOpenPopUp() override { m_popup->closePopup(); }
    void didClickWithinButton() override;

private:
    void stepDatePart(int direction);
    void selectPart(PLCellFieldEditor* editor, PLTextRange range);
    bool deleteCommand();
    bool pasteCommand();
    /// Lets the formatter decide a change of `text` (range replaced); the editor gets its proposal.
    void letFormatterDecide(
        PLCellFieldEditor* editor, const QString& text, PLTextRange range, const QString& replacement);
    void beep() const;

    std::shared_ptr<PLDatePickerGridCellFormatter> m_dateFormatter;
    PLDateTime m_curDate = PLNoDate;
    PLDateTime m_defaultDate = PLNoDate;
    bool m_havePlaceholder = false;
    bool m_showsTime = true;
    QString m_editFormat;
    PLCalendarPopUp* m_popup = nullptr;
};
