#pragma once

#include "controls/PLDatePartEditing.h"
#include "foundation/PLDateTime.h"

#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <memory>

class PLLocaleDictionary;

/// The parts of a date in an edit mask.
enum class PLDatePart : int32_t { Day = 0, Month = 1, Year = 2 };

/// The formatter of a field that edits one PLDateTime through a fixed-width edit mask: digit places for the
/// date in the locale's order and separators, optionally a space and the hour and minute places, and in the
/// 12-hour case a space and the places of the AM/PM designation. The field always holds the whole mask; the
/// user overwrites one character at a time, the caret skips separators, a deletion puts the mask character
/// back, a typed separator jumps to the next field and a letter in the AM/PM places completes the
/// designation.
///
/// The object value is a number holding a PLDateTime (PLNoDate for none). Editing and display formats are
/// calendar formats ("%M" month, "%m" minute). Every position it answers lies inside the mask.
class PLDateTimeFormatter
{
public:
    /// What an empty replacement stands for: the Backspace key, or any other deletion.
    enum class Deletion { Backspace, Forward };

    /// The answer of the keystroke check: the text and selection the field shows next, and whether to beep.
    /// `refused` is set for a replacement of several characters (a paste), which changes nothing and stays quiet.
    struct Edit
    {
        QString text;
        PLTextRange selection;
        bool beep = false;
        bool refused = false;
    };

    /// A formatter whose editing and display formats are `dateFormat`, with the locale of `dictionary` (the
    /// shared dictionary when none is given).
    explicit PLDateTimeFormatter(
        const QString& dateFormat, std::shared_ptr<const PLLocaleDictionary> dictionary = nullptr);

    /// Rebuilds the mask, separators and designations from the locale and the editing format.
    void updateEditMask();

    const QString& editingFormat() const { return m_editingFormat; }
    void setEditingFormat(const QString& format);
    const QString& displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format) { m_displayFormat = format; }
    PLDateTime defaultTime() const { return m_defaultTime; }
    void setDefaultTime(PLDateTime time) { m_defaultTime = time; }
    /// Whether a keystroke was checked since the last editing text was made.
    bool changed() const { return m_changed; }
    PLDateTime currentDate() const { return m_curDate; }

    const QString& editMask() const { return m_editMask; }
    qsizetype validLength() const { return m_validLength; }
    const std::array<qsizetype, 5>& separatorPositions() const { return m_separatorPos; }
    bool hasFormatTime() const { return m_hasFormatTime; }
    bool is12Hour() const { return m_12Hour; }
    int32_t dateOrder() const { return m_dateOrder; }

    /// The editing text of a value: the mask for no value (or the default time when one is set).
    QString editingStringForObjectValue(const QVariant& value);
    /// The display text of a value; empty for no value.
    QString stringForObjectValue(const QVariant& value);
    QString stringForDate(PLDateTime date) const;

    /// Reads a text: the empty text and the untouched mask give PLNoDate; other text must be made of digits,
    /// separators, spaces and (12-hour) designation letters and parse with the editing format.
    bool getObjectValue(QVariant* value, const QString& string, QString* errorDescription) const;

    /// The keystroke check: `replacement` (one character, or empty for a deletion) at `location` of `original`
    /// whose selection is `originalSelection`. Answers the new text and selection.
    Edit isPartialStringValid(const QString& replacement, qsizetype location, const QString& original,
        PLTextRange originalSelection, Deletion deletion);

    /// What a double click selects: the mask field under the proposed location, or the proposal itself.
    PLTextRange selectionRangeForProposedRange(PLTextRange proposed) const;
    /// A date part's range in the mask; {-1, 0} for a part the order does not know.
    PLTextRange selectionRangeForDatePart(PLDatePart part) const;

    PLDatePart firstDatePart() const;
    PLDatePart datePartGreaterThanDatePart(PLDatePart part) const;
    PLDatePart datePartLessThanDatePart(PLDatePart part) const;
    PLDatePart datePartForSelectedRange(qsizetype position) const;

private:
    bool isSeparatorPosition(qsizetype position) const;
    /// The text brought to the mask's length: cut, or filled up with the mask's own characters.
    QString fittedToMask(const QString& text) const;
    const PLLocaleDictionary& dictionary() const;

    PLDateTime m_curDate = PLNoDate;
    bool m_hasFormatTime = false;
    bool m_12Hour = false;
    bool m_changed = false;
    qsizetype m_validLength = 0;
    std::array<qsizetype, 5> m_separatorPos {};
    PLDateTime m_defaultTime = PLNoDate;
    int32_t m_dateOrder = 1;
    QString m_dateSeparator;
    QString m_timeSeparator;
    QString m_amDesignation;
    QString m_pmDesignation;
    QString m_editMask;
    QString m_editingFormat;
    QString m_displayFormat;
    std::shared_ptr<const PLLocaleDictionary> m_fixedDictionary;
    std::shared_ptr<const PLLocaleDictionary> m_dictionary;
};
