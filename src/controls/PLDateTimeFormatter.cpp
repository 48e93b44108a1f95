/*
 * Formats dates held as whole minutes and edits them in a fixed-width mask, where each typed
 * character overwrites one place. updateEditMask derives the mask, its length and the separator
 * positions from the locale and the editing format, and caret movement, selection and typing all
 * rest on these. An edit begins with editingStringForObjectValue, which remembers the value and
 * clears m_changed; isPartialStringValid sets m_changed, and getObjectValue uses both to restore a
 * time of day or to leave an untouched default empty. The date-part methods at the end map between
 * places in the mask and day, month and year.
 */
#include "controls/PLDateTimeFormatter.h"

#include "foundation/PLCalendarFormat.h"
#include "foundation/PLLocaleDictionary.h"
#include "platform/PLLocalizedString.h"

#include <algorithm>

namespace {

// The mask's field layout counts one character per separator; a locale with a longer (or no) separator
// gets its first character (or the usual one), so that the positions stay right.
QString singleCharacter(const QString& separator, QChar fallback)
{
    return separator.isEmpty() ? QString(fallback) : separator.left(1);
}

QString maskText(const QString& key, const QString& fallback, const QString& separator, qsizetype length)
{
    // Both %@ and %1 are accepted as the separator's place in the table's text. With a slash,
    // MM%@DD%@YYYY becomes MM/DD/YYYY, which has the 10 characters expected.
    QString text = PLLocalizedStringWithDefault(QStringLiteral("LocalizableStrings"), key, fallback);
    text.replace(QStringLiteral("%@"), separator).replace(QStringLiteral("%1"), separator);
    if (text.size() != length) {
        // A string table of another shape would move every field; the layout needs this one.
        text = fallback;
        text.replace(QStringLiteral("%@"), separator);
    }
    return text;
}

// Dates come as whole minutes; any other value is no date (the platform's isNumber takes doubles too).
bool isWholeNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

} // namespace

// One format serves for editing and display until setEditingFormat changes the editing one. A
// dictionary given here pins the locale; without one, the shared dictionary is fetched each time
// the mask is rebuilt.
PLDateTimeFormatter::PLDateTimeFormatter(
    const QString& dateFormat, std::shared_ptr<const PLLocaleDictionary> dictionary)
    : m_editingFormat(dateFormat)
    , m_displayFormat(dateFormat)
    , m_fixedDictionary(std::move(dictionary))
{
    updateEditMask();
}

const PLLocaleDictionary& PLDateTimeFormatter::dictionary() const
{
    // m_dictionary is filled by updateEditMask, which the constructor runs, so it is set before
    // other methods need it.
    return *m_dictionary;
}

void PLDateTimeFormatter::setEditingFormat(const QString& format)
{
    m_editingFormat = format;
    updateEditMask();
}

// Everything derived from the locale is refreshed together here, so that mask, separators and
// positions agree. With the shared dictionary, a new locale takes effect through this call.
void PLDateTimeFormatter::updateEditMask()
{
    m_dictionary = m_fixedDictionary ? m_fixedDictionary : sharedLocaleDictionary();
    const PLLocaleDictionary& locale = *m_dictionary;
    // 0 is month first, 1 day first and 2 year first. The clamp keeps the value usable as an index
    // into the order tables below.
    m_dateOrder = std::clamp<int32_t>(locale.dateOrder(), 0, 2);
    m_dateSeparator = singleCharacter(locale.dateSeparator(), u'.');
    m_timeSeparator = singleCharacter(locale.timeSeparator(), u':');
    m_amDesignation = locale.amDesignation();
    m_pmDesignation = locale.pmDesignation();
    m_hasFormatTime = m_editingFormat.contains(QStringLiteral("%I"), Qt::CaseInsensitive)
        || m_editingFormat.contains(QStringLiteral("%H"), Qt::CaseInsensitive);
    m_12Hour = false;

    switch (m_dateOrder) {
    case 0:
        m_editMask = maskText(QStringLiteral("PLDateEditMaskMDY"), QStringLiteral("MM%@DD%@YYYY"), m_dateSeparator, 10);
        // MM/DD/YYYY has separators at 2 and 5. The three spare entries repeat the last one, so
        // searches stay correct, and equal second and third entries mark a mask without time.
        m_separatorPos = { 2, 5, 5, 5, 5 };
        break;
    case 2:
        m_editMask = maskText(QStringLiteral("PLDateEditMaskYMD"), QStringLiteral("YYYY%@MM%@DD"), m_dateSeparator, 10);
        m_separatorPos = { 4, 7, 7, 7, 7 };
        break;
    default:
        m_editMask = maskText(QStringLiteral("PLDateEditMaskDMY"), QStringLiteral("DD%@MM%@YYYY"), m_dateSeparator, 10);
        m_separatorPos = { 2, 5, 5, 5, 5 };
        break;
    }
    m_validLength = 10;
    if (!m_hasFormatTime)
        return;

    // The table's time mask is the hour and minute places; the space before them belongs to the layout.
    m_editMask += u' ' + maskText(QStringLiteral("PLTimeEditMask"), QStringLiteral("HH%@MM"), m_timeSeparator, 5);
    // 10 places of date, a space and 5 of time.
    m_validLength = 16;
    // The space is at 10 and the time separator at 13; the fifth entry repeats 13 unless AM/PM
    // places may follow.
    m_separatorPos[2] = 10;
    m_separatorPos[3] = 13;
    m_separatorPos[4] = 13;
    if (locale.timeFormat() == 0) {
        const qsizetype n = std::max(m_amDesignation.size(), m_pmDesignation.size());
        // In a mask of 16 characters this is one past the last place, so it merely marks the end
        // of the minutes; with designations it is the space before them.
        m_separatorPos[4] = 16;
        // Without designations there are no AM/PM places: the mask stays 16 characters long and the clock
        // is edited as a 24-hour one.
        if (n > 0) {
            // Both designations share places as wide as the longer one. For AM and PM, n is 2, the
            // places are 17 and 18, and the length is 19.
            m_editMask += u' ' + QString(n, u'_');
            m_12Hour = true;
            m_validLength = 17 + n;
        }
    }
}

bool PLDateTimeFormatter::isSeparatorPosition(qsizetype position) const
{
    return std::find(m_separatorPos.begin(), m_separatorPos.end(), position) != m_separatorPos.end();
}

// The result always has m_validLength characters, which the indexing in isPartialStringValid
// needs. In a month-first mask with slashes, 12/05 is completed to 12/05/YYYY; an empty text gives
// the whole mask.
QString PLDateTimeFormatter::fittedToMask(const QString& text) const
{
    QString fitted = text.left(m_validLength);
    if (fitted.size() < m_validLength)
        fitted += m_editMask.mid(fitted.size());
    return fitted;
}

QString PLDateTimeFormatter::editingStringForObjectValue(const QVariant& value)
{
    // A new edit starts here: until a key arrives, the text counts as untouched for
    // getObjectValue.
    m_changed = false;
    if (!isWholeNumber(value)) {
        m_curDate = PLNoDate;
        return m_editMask;
    }
    m_curDate = value.toLongLong();
    if (isNoDate(m_curDate)) {
        // The default is only shown: m_curDate stays PLNoDate. A value that is not a whole number
        // gets the bare mask above, even when there is a default.
        if (isNoDate(m_defaultTime))
            return m_editMask;
        return fittedToMask(stringFromDateTime(m_defaultTime, m_editingFormat, &dictionary()));
    }
    return fittedToMask(stringFromDateTime(m_curDate, m_editingFormat, &dictionary()));
}

// Formatting for display also replaces m_curDate, and with it the time of day that getObjectValue
// adds in a date-only field. stringForDate formats without touching that state.
QString PLDateTimeFormatter::stringForObjectValue(const QVariant& value)
{
    if (!isWholeNumber(value)) {
        m_curDate = PLNoDate;
        return QString();
    }
    m_curDate = value.toLongLong();
    return stringForDate(m_curDate);
}

QString PLDateTimeFormatter::stringForDate(PLDateTime date) const
{
    if (isNoDate(date))
        return QString();
    return stringFromDateTime(date, m_displayFormat, &dictionary());
}

bool PLDateTimeFormatter::getObjectValue(QVariant* value, const QString& string, QString* errorDescription) const
{
    const auto fail = [&] {
        if (errorDescription)
            *errorDescription = PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("ValueNotDate"));
        if (value)
            *value = QVariant();
        return false;
    };
    // An empty field is a success and yields PLNoDate as a number, whereas a failure yields an
    // invalid QVariant.
    if (string.isEmpty() || string == m_editMask) {
        if (value)
            *value = QVariant::fromValue<qlonglong>(PLNoDate);
        return true;
    }
    // Mask letters left in the text fail this filter: in a date-only field 12/05/YYYY stops at the
    // first Y, before any parsing.
    QString allowed = m_dateSeparator + QStringLiteral("0123456789 ");
    if (m_hasFormatTime)
        allowed += m_timeSeparator;
    if (m_12Hour)
        allowed += m_amDesignation + m_pmDesignation;
    // Spaces are allowed inside the text but not in front. The empty string has already returned,
    // so front() is valid.
    if (string.front().isSpace())
        return fail();
    for (const QChar c : string) {
        if (!allowed.contains(c))
            return fail();
    }
    PLDateTime date = dateTimeFromString(string, m_editingFormat, &dictionary());
    if (isNoDate(date))
        return fail();
    // The time must be added before the comparison with the default below. A default at 14:30 is
    // shown as a day only and parses without its time; it equals the default again once the 870
    // minutes are back.
    if (!m_hasFormatTime) {
        // A date typed into a date-only field keeps the time of day of the value (or of the default).
        if (!isNoDate(m_curDate))
            date += minuteOfDay(m_curDate);
        else if (!isNoDate(m_defaultTime))
            date += minuteOfDay(m_defaultTime);
    }
    // The default shown for an empty field, accepted without typing, leaves the field empty.
    if (!m_changed && date == m_defaultTime)
        date = PLNoDate;
    if (value)
        *value = QVariant::fromValue<qlonglong>(date);
    return true;
}

PLDateTimeFormatter::Edit PLDateTimeFormatter::isPartialStringValid(const QString& replacement, qsizetype location,
    const QString& original, PLTextRange originalSelection, Deletion deletion)
{
    m_changed = true;
    // From here on the text has exactly m_validLength characters, so any place from 0 to last can
    // be indexed.
    const QString old = fittedToMask(original);
    const qsizetype last = m_validLength - 1;
    // After a digit at place 1 of MM/DD/YYYY the caret would land on the separator at 2, so it
    // moves on to 3.
    const auto caretSkippingForward = [&](qsizetype caret) {
        if (isSeparatorPosition(caret))
            ++caret;
        return std::clamp<qsizetype>(caret, 0, last);
    };
    // The prepared answer leaves the text unchanged with one place selected; the jumps and beeps
    // below alter just the selection and the flags.
    Edit edit { old, { std::clamp<qsizetype>(location, 0, last), 1 }, false, false };

    if (replacement.isEmpty()) {
        // Only a selection covering the whole mask clears everything; otherwise the single place
        // at location is reset.
        if (originalSelection.length >= m_validLength) {
            edit.text = m_editMask;
            edit.selection = { 0, 1 };
            return edit;
        }
        const qsizetype h = std::clamp<qsizetype>(location, 0, last);
        // The mask character comes back instead of the text closing up: deleting place 3 of
        // 12/05/2020 gives 12/D5/2020.
        edit.text[h] = m_editMask.at(h);
        qsizetype caret;
        if (deletion == Deletion::Forward) {
            caret = h == last ? h : caretSkippingForward(h + 1);
        } else {
            // Going backwards, a separator is skipped to the left: from place 3 the caret passes 2
            // and stops at 1.
            caret = std::max<qsizetype>(h - 1, 0);
            if (isSeparatorPosition(caret))
                caret = std::max<qsizetype>(caret - 1, 0);
        }
        edit.selection = { caret, 1 };
        return edit;
    }
    if (replacement.size() > 1) {
        // Longer input such as a paste is refused, and the caller gets its own text and selection
        // back, not the fitted text.
        edit.text = original;
        edit.selection = originalSelection;
        edit.refused = true;
        return edit;
    }

    const QChar c = replacement.front();
    qsizetype p = location;
    // A caret behind the last character has no place to overwrite, so it is moved back onto the
    // last one with a beep.
    if (p >= m_validLength || p < 0) {
        edit.selection = { last, 1 };
        edit.beep = true;
        return edit;
    }
    const auto& s = m_separatorPos;
    // Separators act as jump keys and leave the text alone. In a month-first mask the date
    // separator goes from the month to place 3 and from the day to place 6. One that matches no
    // jump falls through to the digit check.
    if (p <= s[4]) {
        if (c == m_dateSeparator.front()) {
            if (p <= s[0]) {
                edit.selection = { caretSkippingForward(s[0] + 1), 1 };
                return edit;
            }
            if (p <= s[1]) {
                edit.selection = { caretSkippingForward(s[1] + 1), 1 };
                return edit;
            }
        } else if (m_hasFormatTime && c == m_timeSeparator.front()) {
            // From anywhere up to the last separator this jumps to place 14, the minutes.
            edit.selection = { std::min(s[3] + 1, last), 1 };
            return edit;
        } else if (m_hasFormatTime && c == u' ') {
            // A space in the date jumps to the hour at 11; in the time it jumps to the AM/PM
            // places at 17, if there are any.
            if (p <= s[2]) {
                edit.selection = { std::min(s[2] + 1, last), 1 };
                return edit;
            }
            if (m_12Hour) {
                edit.selection = { std::min(s[4] + 1, last), 1 };
                return edit;
            }
        }
    }

    bool designation = p > 16;
    if (!designation) {
        // A digit typed on a separator goes into the place after it. From the space at 16 this
        // leads to 17, which the second test recognises as an AM/PM place; 15 is still the last
        // minute digit.
        if (isSeparatorPosition(p))
            ++p;
        designation = p > 15;
    }
    if (!designation) {
        // Only ASCII digits are taken; digits of other scripts beep.
        if (c < u'0' || c > u'9') {
            edit.selection = { p, 1 };
            edit.beep = true;
            return edit;
        }
        // The digit is not compared with the range of its field, so a month of 99 can stand while
        // typing until the text is parsed.
        edit.text[p] = c;
        edit.selection = { p == last ? p : caretSkippingForward(p + 1), 1 };
        return edit;
    }

    // The AM/PM places: letters complete the designation they begin.
    const qsizetype first = s[4] + 1;
    if (!m_12Hour || p < first || p > last) {
        edit.selection = { std::clamp<qsizetype>(p, 0, last), 1 };
        edit.beep = true;
        return edit;
    }
    // The letters before the caret count too. P at the first place completes PM at once, and M at
    // the second then still matches. AM is tried first, so it wins while both designations begin
    // alike. Other characters stay as typed, with the rest filled from the mask.
    const QString typed = old.mid(first, p - first) + c;
    if (m_amDesignation.startsWith(typed, Qt::CaseInsensitive))
        edit.text = fittedToMask(old.left(first) + m_amDesignation);
    else if (m_pmDesignation.startsWith(typed, Qt::CaseInsensitive))
        edit.text = fittedToMask(old.left(first) + m_pmDesignation);
    else
        edit.text = fittedToMask(old.left(first) + typed);
    edit.selection = { p == last ? p : p + 1, 1 };
    return edit;
}

PLTextRange PLDateTimeFormatter::selectionRangeForProposedRange(PLTextRange proposed) const
{
    const qsizetype a = proposed.location;
    const auto& s = m_separatorPos;
    // Every answer stays inside the mask: a four-place field after the second separator of a year-last
    // order, two places of a day after it in year-first order.
    const auto inside = [this](qsizetype location, qsizetype length) {
        // In a year-first date, the 4 places asked for from place 8 are cut to 10 - 8 = 2.
        location = std::clamp<qsizetype>(location, 0, m_validLength);
        return PLTextRange { location, std::clamp<qsizetype>(length, 0, m_validLength - location) };
    };
    // In MM/DD/YYYY, place 1 gives { 0, 2 }, place 4 gives { 3, 2 } and place 8 gives { 6, 4 }. A
    // place on a separator matches no field, and the proposed range comes back, merely clamped.
    if (a < s[0])
        return inside(0, s[0]);
    if (s[0] < a && a < s[1])
        return inside(s[0] + 1, s[1] - s[0] - 1);
    if (a > s[1]) {
        if (s[2] == s[1])
            return inside(s[1] + 1, 4);
        if (a < s[2])
            return inside(s[1] + 1, s[2] - s[1] - 1);
        if (s[2] < a && a < s[3])
            return inside(s[2] + 1, s[3] - s[2] - 1);
        if (s[3] < a && a < s[4])
            return inside(s[3] + 1, s[4] - s[3] - 1);
    }
    return inside(proposed.location, proposed.length);
}

PLTextRange PLDateTimeFormatter::selectionRangeForDatePart(PLDatePart part) const
{
    static constexpr PLTextRange table[3][3] = {
        // day, month, year for the orders MDY, DMY, YMD
        { { 3, 2 }, { 0, 2 }, { 6, 4 } },
        { { 0, 2 }, { 3, 2 }, { 6, 4 } },
        { { 8, 2 }, { 5, 2 }, { 0, 4 } },
    };
    // The enum value is the table column, so day, month and year must keep the values 0, 1 and 2.
    // Any other part gives location -1 and length 0.
    const int index = int(part);
    if (index < 0 || index > 2 || m_dateOrder < 0 || m_dateOrder > 2)
        return { -1, 0 };
    return table[m_dateOrder][index];
}

namespace {

// The rows are indexed by m_dateOrder and must list the parts in the same order as the masks built
// in updateEditMask.
constexpr PLDatePart kSequences[3][3] = {
    { PLDatePart::Month, PLDatePart::Day, PLDatePart::Year },
    { PLDatePart::Day, PLDatePart::Month, PLDatePart::Year },
    { PLDatePart::Year, PLDatePart::Month, PLDatePart::Day },
};

// The order is not checked here and relies on the clamp in updateEditMask. A part outside the row
// gives -1, which the callers turn into Day.
int sequenceIndex(int32_t order, PLDatePart part)
{
    for (int i = 0; i < 3; ++i) {
        if (kSequences[order][i] == part)
            return i;
    }
    return -1;
}

} // namespace

PLDatePart PLDateTimeFormatter::firstDatePart() const
{
    return kSequences[m_dateOrder][0];
}

// Greater means next in reading order, not a larger unit, and it wraps: month first, the year at
// index 2 leads to (2 + 1) % 3 = 0, the month.
PLDatePart PLDateTimeFormatter::datePartGreaterThanDatePart(PLDatePart part) const
{
    const int index = sequenceIndex(m_dateOrder, part);
    return index < 0 ? PLDatePart::Day : kSequences[m_dateOrder][(index + 1) % 3];
}

// Adding 2 is one step back modulo 3 without a negative remainder: index 0 leads to 2, the last
// part.
PLDatePart PLDateTimeFormatter::datePartLessThanDatePart(PLDatePart part) const
{
    const int index = sequenceIndex(m_dateOrder, part);
    return index < 0 ? PLDatePart::Day : kSequences[m_dateOrder][(index + 2) % 3];
}

// Places outside the three parts, such as separators and the time, count as the day.
PLDatePart PLDateTimeFormatter::datePartForSelectedRange(qsizetype position) const
{
    for (const PLDatePart part : { PLDatePart::Day, PLDatePart::Month, PLDatePart::Year }) {
        const PLTextRange range = selectionRangeForDatePart(part);
        if (position >= range.location && position < range.end())
            return part;
    }
    return PLDatePart::Day;
}
