#pragma once

#include "controls/PLDatePartEditing.h"
#include "platform/PLDateFormatter.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class PLLocaleDictionary;

/// What the typing model makes of one change of a field's text.
struct PLPartialStringResult
{
    enum Answer {
        Accepted, ///< the proposed text and selection stand (selection as given here)
        Rewritten, ///< the field shows `text` and `selection` instead
        Refused, ///< nothing changes
    };
    Answer answer = Refused;
    QString text;
    PLTextRange selection;
    QString error;
    bool beep = false;
};

/// The formatter behind the date and time fields that are edited part by part (day, month, year, hours,
/// minutes, AM/PM). Besides the display styles of an ordinary date formatter it carries an editing pattern
/// (Unicode date-field letters, from the locale dictionary), splits it into parts, formats and parses the
/// editing text with it, shows a placeholder for an empty value and decides keystroke by keystroke what
/// typed characters do to the part under the caret: digits roll in from the right while a typing run is
/// open, a pause of 0.8 s or another part starts afresh, and the part stays selected.
///
/// Values are system dates (`QDateTime` in UTC); a missing value is an invalid `QVariant`.
class PLPartwiseDateFormatter
{
public:
    PLPartwiseDateFormatter();
    virtual ~PLPartwiseDateFormatter();

    // Display (the text of a field that is not being edited).
    PLDateFormatter::Style dateStyle() const { return m_displayFormatter.dateStyle(); }
    void setDateStyle(PLDateFormatter::Style style) { m_displayFormatter.setDateStyle(style); }
    PLDateFormatter::Style timeStyle() const { return m_displayFormatter.timeStyle(); }
    void setTimeStyle(PLDateFormatter::Style style) { m_displayFormatter.setTimeStyle(style); }
    /// The display text of a date; empty for anything else.
    QString stringForObjectValue(const QVariant& value) const;
    /// None: the default locale of the moment.
    virtual void setLocale(std::optional<QLocale> locale);

    /// The dictionary of names and AM/PM designations used for editing; the shared one when none is set.
    std::shared_ptr<const PLLocaleDictionary> localeDictionary() const;
    void setLocaleDictionary(std::shared_ptr<const PLLocaleDictionary> dictionary);

    const QString& editingFormat() const { return m_editingFormat; }
    void setEditingFormat(const QString& pattern);
    const QStringList& dateParts() const { return m_dateParts; }
    const QString& placeHolderString() const { return m_placeHolderString; }
    void setPlaceHolderString(const QString& text) { m_placeHolderString = text; }
    /// The date that typing into an empty field starts from; invalid for none.
    const QDateTime& defaultDate() const { return m_defaultDate; }
    void setDefaultDate(const QDateTime& date) { m_defaultDate = date; }
    bool isLenient() const { return m_lenient; }

    /// Reads a text: the empty text and the placeholder succeed without a value (no date); any other text
    /// is parsed with the editing pattern. The error text is set on failure.
    bool getObjectValue(QVariant* value, const QString& string, QString* errorDescription) const;
    /// The date of an editing text; nothing for the empty text, the placeholder and text that does not parse.
    /// A text that names only the day where the editing pattern has a time too (a date typed without its
    /// time) reads as that day at the default date's time of day fields, and `timeRead` turns false.
    std::optional<QDateTime> dateFromString(const QString& string, bool* timeRead = nullptr) const;
    /// The editing text of a value; the placeholder for anything that is not a date.
    virtual QString editingStringForObjectValue(const QVariant& value) const;

    PLTextRange datePartRangeForLocation(qsizetype location, qsizetype* partIndex, const QString& string) const;
    PLTextRange dateRangePartForPartIndex(qsizetype partIndex, const QString& string) const;

    /// The typing model: the proposed text and selection of a change against the text and selection before it.
    PLPartialStringResult isPartialStringValid(
        const QString& proposed, PLTextRange proposedSelection, const QString& original, PLTextRange originalSelection);

    /// A separator typed while `selection` is selected: whether it moves on to the next part. Separators typed
    /// one after another (the ", " after the year of a shown date) move once, as a run of separators parts two
    /// parts once; `separatorMovedTo` notes the selection the move left.
    bool typedSeparatorMovesOn(PLTextRange selection) const { return m_separatorSelection != selection; }
    void separatorMovedTo(PLTextRange selection) { m_separatorSelection = selection; }

    /// Ends the typing run (what the 0.8 s timer does).
    void onTypingTimer()
    {
        m_typingRun.close();
        m_separatorSelection.reset();
    }
    bool inTyping() const { return m_typingRun.inTyping(); }
    qsizetype typingIndex() const { return m_typingRun.typingIndex(); }
    void setTypingClock(PLDateTypingRun::Clock clock) { m_typingRun.setClock(std::move(clock)); }

protected:
    /// What the first digit of a run is put after: "0", or nothing in a four-digit year, which shows the
    /// digits as typed until it is full, so that a year typed with two digits stays a two-digit year.
    virtual QString firstDigitPrefix(const QString& patternPart) const;
    QString formatDate(const QDateTime& date) const;

    bool m_lenient = true;

private:
    QString m_editingFormat;
    QStringList m_dateParts;
    QString m_placeHolderString;
    QDateTime m_defaultDate;
    std::shared_ptr<const PLLocaleDictionary> m_localeDictionary;
    PLDateFormatter m_displayFormatter;
    PLDateTypingRun m_typingRun;
    std::optional<PLTextRange> m_separatorSelection;
};
