/*
 * Converts dates to and from text for a field whose date is edited one part at a time. Finished
 * values are shown through m_displayFormatter, while editing uses m_editingFormat and the locale
 * dictionary for both writing and parsing. During typing, isPartialStringValid() finds the part
 * under the old selection, puts the typed characters into it and hands back the rewritten text
 * with that part selected. m_typingRun carries over from one keystroke to the next and tells a
 * part's first digit from those that follow.
 */
#include "controls/PLPartwiseDateFormatter.h"

#include "foundation/PLDatePatternFormatter.h"
#include "foundation/PLLocaleDictionary.h"
#include "platform/PLLocalizedString.h"

#include <algorithm>

PLPartwiseDateFormatter::PLPartwiseDateFormatter()
{
    setEditingFormat(sharedLocaleDictionary()->longDateFormatString());
}

PLPartwiseDateFormatter::~PLPartwiseDateFormatter() = default;

QString PLPartwiseDateFormatter::stringForObjectValue(const QVariant& value) const
{
    if (value.typeId() != QMetaType::QDateTime || !value.toDateTime().isValid())
        return {};
    return m_displayFormatter.stringFromDate(value.toDateTime());
}

// This reaches the display text only; editing and parsing take their names from
// localeDictionary().
void PLPartwiseDateFormatter::setLocale(std::optional<QLocale> locale)
{
    m_displayFormatter.setLocale(std::move(locale));
}

std::shared_ptr<const PLLocaleDictionary> PLPartwiseDateFormatter::localeDictionary() const
{
    return m_localeDictionary ? m_localeDictionary : sharedLocaleDictionary();
}

void PLPartwiseDateFormatter::setLocaleDictionary(std::shared_ptr<const PLLocaleDictionary> dictionary)
{
    m_localeDictionary = std::move(dictionary);
}

// The pattern and its parts must change together, because a part index found in the text is used
// to look up m_dateParts.
void PLPartwiseDateFormatter::setEditingFormat(const QString& pattern)
{
    m_editingFormat = pattern;
    m_dateParts = PLDatePartEditing::partsOfPattern(pattern);
}

// Tries the whole pattern first and then its date part alone, so text without a readable time can
// still give a date. Empty text, the placeholder and a blank pattern return before timeRead is
// written, so the caller should give the flag a starting value.
std::optional<QDateTime> PLPartwiseDateFormatter::dateFromString(const QString& string, bool* timeRead) const
{
    if (string.isEmpty() || string == m_placeHolderString || m_editingFormat.trimmed().isEmpty())
        return std::nullopt;
    PLDateParseOptions options;
    // Fields the pattern leaves out come from the default date, as a system formatter does.
    if (m_defaultDate.isValid())
        options.base = startOfDay(dateTimeFromNSDate(m_defaultDate));
    options.lenient = m_lenient;
    const QString dayPattern = PLDatePatternFormatter::datePartOfPattern(m_editingFormat);
    std::optional<PLDateTime> date
        = PLDatePatternFormatter(m_editingFormat).parse(string, *localeDictionary(), options);
    // Taken before the second attempt, so a date found through the date part alone reports no
    // time. A pattern that has no time part reports none either.
    const bool withTime = date && dayPattern != m_editingFormat;
    if (!date && !dayPattern.isEmpty() && dayPattern != m_editingFormat)
        date = PLDatePatternFormatter(dayPattern).parse(string, *localeDictionary(), options);
    if (timeRead)
        *timeRead = withTime;
    if (!date)
        return std::nullopt;
    const QDateTime result = nsDateFromDateTime(*date);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

// Empty text and the placeholder count as valid input meaning no date: the answer is true, but
// *value is left as it was. Both output pointers may be null.
bool PLPartwiseDateFormatter::getObjectValue(QVariant* value, const QString& string, QString* errorDescription) const
{
    if (string.isEmpty() || string == m_placeHolderString)
        return true;
    const auto date = dateFromString(string);
    if (!date) {
        if (errorDescription)
            *errorDescription
                = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLDateFieldInvalidDate"));
        return false;
    }
    if (value)
        *value = *date;
    return true;
}

QString PLPartwiseDateFormatter::formatDate(const QDateTime& date) const
{
    return PLDatePatternFormatter::format(dateTimeFromNSDate(date), m_editingFormat, *localeDictionary());
}

QString PLPartwiseDateFormatter::editingStringForObjectValue(const QVariant& value) const
{
    if (value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid())
        return formatDate(value.toDateTime());
    // The placeholder stands for a missing date, and dateFromString() reads it back as none.
    return m_placeHolderString;
}

PLTextRange PLPartwiseDateFormatter::datePartRangeForLocation(
    qsizetype location, qsizetype* partIndex, const QString& string) const
{
    return PLDatePartEditing::partRangeForLocation(location, partIndex, string);
}

PLTextRange PLPartwiseDateFormatter::dateRangePartForPartIndex(qsizetype partIndex, const QString& string) const
{
    return PLDatePartEditing::partRangeForIndex(partIndex, string);
}

// A first digit replaces the whole part, padded to two places except for a four-digit year: 1
// typed into "dd" gives "01", and a following 2 shifts it to "12".
QString PLPartwiseDateFormatter::firstDigitPrefix(const QString& patternPart) const
{
    return patternPart == QLatin1String("yyyy") ? QString() : QStringLiteral("0");
}

PLPartialStringResult PLPartwiseDateFormatter::isPartialStringValid(
    const QString& proposed, PLTextRange proposedSelection, const QString& original, PLTextRange originalSelection)
{
    m_separatorSelection.reset();
    PLPartialStringResult result;
    // Fills in the shared result and returns a copy, so each refusal below is a single return
    // statement that also asks for a beep.
    auto refuse = [&result](const QString& error) {
        result.answer = PLPartialStringResult::Refused;
        result.error = error;
        result.beep = true;
        return result;
    };

    if (proposed.isEmpty() || proposed == m_placeHolderString) {
        result.answer = PLPartialStringResult::Accepted;
        result.text = proposed;
        result.selection = proposedSelection;
        return result;
    }
    // A whole valid date typed or pasted over a selection of its length stands, all of it selected.
    if (originalSelection.length == proposed.size() && dateFromString(proposed)) {
        result.answer = PLPartialStringResult::Accepted;
        result.text = proposed;
        result.selection = { 0, proposed.size() };
        return result;
    }
    // A change that deletes before the old selection, or types nothing, has no part to go into.
    if (proposedSelection.location <= originalSelection.location || originalSelection.location > original.size()
        || proposedSelection.location > proposed.size())
        return refuse({});

    // The typed text lies between the start of the old selection and the new caret. With "05"
    // selected in "2024-05-07", typing 1 proposes "2024-1-07" with the caret at 6, so one
    // character is taken from position 5.
    const QString typed
        = proposed.mid(originalSelection.location, proposedSelection.location - originalSelection.location);
    qsizetype partIndex = 0;
    PLTextRange part = datePartRangeForLocation(originalSelection.location, &partIndex, original);
    QString base = original;
    if (original == m_placeHolderString) {
        // Typing into an empty field starts from the default date.
        base = editingStringForObjectValue(m_defaultDate.isValid() ? QVariant(m_defaultDate) : QVariant());
        // The index was found in the placeholder, but the range must be measured again in the
        // default date's text, where the parts lie elsewhere.
        part = dateRangePartForPartIndex(partIndex, base);
    }
    // Keeps the lookup in m_dateParts and the replacement in base within bounds when the text and
    // the pattern do not match.
    if (partIndex < 0 || partIndex >= m_dateParts.size() || part.end() > base.size())
        return refuse({});
    const QString partText = base.mid(part.location, part.length);
    const QString& pattern = m_dateParts.at(partIndex);

    QString newPart;
    if (pattern == QLatin1String("a")) {
        if (!std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.isLetterOrNumber(); }))
            return refuse(QStringLiteral("Input is not a alphanumeric character."));
        newPart = partText.mid(1) + typed;
    } else {
        if (!std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.isDigit(); }))
            return refuse(QStringLiteral("Input is not a digit."));
        // Moving to another part ends the run, so the digit typed there starts that part afresh
        // instead of being appended to it.
        if (m_typingRun.typingIndex() != partIndex)
            m_typingRun.close();
        // A year typed as 2, 0, 2, 4 grows through "2", "20" and "202" to "2024". At full width a
        // further digit pushes out the first one, so 5 would give "0245".
        if (!m_typingRun.inTyping())
            newPart = firstDigitPrefix(pattern) + typed;
        else if (partText.size() < pattern.size())
            newPart = partText + typed; // a part started short grows to its width
        else
            newPart = partText.mid(1) + typed;
        m_typingRun.open(partIndex);
    }
    base.replace(part.location, part.length, newPart);
    result.answer = PLPartialStringResult::Rewritten;
    result.text = base;
    // The whole part stays selected, so the next keystroke finds the same part again. Its length
    // comes from the new text, since a year just begun is shorter than the one it replaced.
    result.selection = { part.location, newPart.size() };
    return result;
}
