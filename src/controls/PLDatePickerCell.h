#pragma once

#include "controls/PLPartwiseDateFormatter.h"
#include "foundation/PLDateTime.h"

#include <QDateTime>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <memory>

/// The editing model of the date field (`PLDatePicker`): its value, formatter and layout, and what every
/// keystroke, arrow, deletion and calendar pick does to the text and selection of the field while it is
/// edited. A plain object: the field widget shows `editorText()` and `editorSelection()` and hands it the
/// user's input; tests drive it directly.
///
/// Values are system dates (`QDateTime` in UTC, an invalid `QVariant` for none); the minute of the day of the
/// last value is kept apart, so that a date-only field keeps the time of day.
class PLDatePickerCell
{
public:
    /// What an input did beyond changing the text: a refused keystroke beeps and may carry an error text.
    struct Outcome
    {
        bool beep = false;
        QString error;
    };

    PLDatePickerCell();
    virtual ~PLDatePickerCell();
    PLDatePickerCell(const PLDatePickerCell&) = delete;
    PLDatePickerCell& operator=(const PLDatePickerCell&) = delete;

    PLPartwiseDateFormatter& formatter() { return *m_formatter; }
    const PLPartwiseDateFormatter& formatter() const { return *m_formatter; }

    // Values.
    const QVariant& objectValue() const { return m_objectValue; }
    virtual void setObjectValue(const QVariant& value);
    const QDateTime& defaultDate() const { return m_defaultDate; }
    void setDefaultDate(const QDateTime& date);
    bool showsTime() const { return m_showsTime; }
    virtual void setShowsTime(bool showsTime);
    bool drawsImage() const { return m_drawsImage; }
    void setDrawsImage(bool drawsImage) { m_drawsImage = drawsImage; }
    bool isMultiple() const { return m_isMultiple; }
    void setIsMultiple(bool isMultiple);
    bool manualMode() const { return m_manualMode; }
    virtual void setManualMode(bool manualMode) { m_manualMode = manualMode; }
    /// The minute of the day of the value last set (0 for none).
    int64_t minutes() const { return m_minutes; }
    /// The text shown while the field is empty and not edited: "Multiple" in the mixed state, else nothing.
    const QString& placeholderString() const { return m_placeholderString; }
    /// The text of the field while it is not edited.
    virtual QString displayString() const;
    /// The editing text of the value (the placeholder for none).
    virtual QString editingString() const;
    /// Re-reads the editing pattern and placeholder of the current mode (after a change of locale).
    virtual void currentLocaleDidChange();

    // Layout of a frame: the text leaves 20 points for the calendar button at the right.
    static QRectF textRectForFrame(const QRectF& frame);
    static QRectF buttonRectForFrame(const QRectF& frame);

    // Editing.
    bool isEditing() const { return m_editing; }
    const QString& editorText() const { return m_editorText; }
    PLTextRange editorSelection() const { return m_editorSelection; }
    /// Whether the editor shows the placeholder (drawn in the disabled-text colour).
    bool editorShowsPlaceholder() const { return m_editing && m_editorText == m_formatter->placeHolderString(); }
    /// Starts editing: by a click the part under the caret is chosen later; by the keyboard the first part.
    virtual void beginEditing(bool byClick);
    /// Stops editing without committing.
    void abandonEditing();
    /// Reads the edited text into the value; false with an error text when it does not parse.
    virtual bool commitEditing(QString* errorDescription);
    /// The selection that a wished one becomes: select-all stands, anything else is the whole part there.
    virtual PLTextRange snappedSelection(PLTextRange wished) const;
    void setEditorSelection(PLTextRange wished) { m_editorSelection = snappedSelection(wished); }
    /// Typing: `replacement` over `range` of the editor text. A typed separator selects the next part.
    virtual Outcome replaceCharacters(PLTextRange range, const QString& replacement);
    /// The delete keys: the placeholder with characters 0 to 2 selected.
    virtual void clearEditor();
    /// Replaces the whole text by the editing text of a date (paste), characters 0 to 2 selected. Committed
    /// unchanged, the text gives that date exactly (with the seconds the text does not show), or in a date-only
    /// field that day at the field's time of day.
    void setEditorDate(const QDateTime& date);
    void selectPriorDatePart();
    void selectNextDatePart();
    void incDatePart() { stepDatePart(+1); }
    void decDatePart() { stepDatePart(-1); }
    /// A day picked in the calendar: its editing text goes into the editor, first part selected; not committed.
    virtual void pickDay(PLDateTime day);

    /// The day the calendar shows selected when it opens: the value, or no date.
    virtual PLDateTime calendarDayForValue() const;
    /// The day the calendar follows while the text changes: the parsed text (plus the kept time when no
    /// time is shown), or no date.
    PLDateTime calendarDayForText() const;

protected:
    virtual void stepDatePart(int direction);
    /// The date that stepping starts from when the text does not parse.
    virtual QDateTime stepFallbackDate() const;
    /// The text the editor gets for a date (the editing text).
    void setEditorText(const QString& text, PLTextRange selection);
    void applyModeFormats();

    std::unique_ptr<PLPartwiseDateFormatter> m_formatter;
    QVariant m_objectValue;
    QDateTime m_defaultDate;
    bool m_showsTime = true;
    bool m_drawsImage = true;
    bool m_isMultiple = false;
    bool m_manualMode = false;
    int64_t m_minutes = 0;
    QString m_placeholderString;
    bool m_editing = false;
    QString m_editorText;
    PLTextRange m_editorSelection;
    QDateTime m_pastedDate;

    PLDatePickerCell(std::unique_ptr<PLPartwiseDateFormatter> formatter);
};
