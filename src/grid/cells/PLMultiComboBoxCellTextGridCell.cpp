/*
 * Edits several items in one field, divided by semicolons. While the user types forward,
 * textDidChange passes text and insertion point to cleanedUpText, which tidies blanks and
 * separators, completes the item at the insertion point through completedString and returns the
 * text and selection to write back. A pick from the list takes another path: validateSelection has
 * insertPick put the item into the segment at the insertion point. Completion also moves the
 * list's selection, so textDidChange drops it again while the pop-up is open.
 */
#include "grid/cells/PLMultiComboBoxCellTextGridCell.h"

namespace {

constexpr QChar kSeparator = QLatin1Char(';');
// Text is split at the bare semicolon but written back with a blank after it.
const QString kJoin = QStringLiteral("; ");

qsizetype firstNonBlank(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text.at(i).isSpace())
            return i;
    }
    return -1;
}

qsizetype lastNonBlank(const QString& text)
{
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (!text.at(i).isSpace())
            return i;
    }
    return -1;
}

} // namespace

PLMultiComboBoxCellTextGridCell::PLMultiComboBoxCellTextGridCell()
{
    setIsMulti(true);
}

std::unique_ptr<PLTextGridCell> PLMultiComboBoxCellTextGridCell::newCell() const
{
    auto cell = std::make_unique<PLMultiComboBoxCellTextGridCell>();
    cell->copyComboSettingsFrom(*this);
    return cell;
}

std::optional<QString> PLMultiComboBoxCellTextGridCell::completedString(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    updateItemsIfNeeded();
    const QString& typed = *text;
    // The empty text is the prefix of no item; an item equal to the text is no candidate either.
    if (!typed.isEmpty()) {
        const int64_t count = numberOfItems();
        for (int64_t i = 0; i < count; ++i) {
            const QString item = descriptionOfItem(objectValueAtIndex(i));
            // The first match in list order wins, in the item's own spelling. As the item must be
            // longer, "Red wine" can complete a typed "Red", while "Red" itself cannot.
            if (item.size() > typed.size() && item.startsWith(typed, Qt::CaseInsensitive)) {
                selectItemAtIndex(i);
                return item;
            }
        }
    }
    setSelectedItem(-1);
    deselectAll();
    return typed;
}

// Works in two passes: the first splits typed into items and rebuilds it as cleaned while moving c
// along, the second joins the items again and completes one. With "Green" in the list, "red;gr"
// and caret 6 give cleaned "red; gr" and c 7, then "red; Green" with the 3 characters from 7 on
// selected. textDidChange passes no empty text.
PLMultiComboBoxCellTextGridCell::Cleanup PLMultiComboBoxCellTextGridCell::cleanedUpText(
    const QString& typed, qsizetype caret)
{
    const qsizetype length = typed.size();
    const qsizetype typedCaret = caret;
    qsizetype c = caret;
    QString segment;
    // Starts as a blank, so a leading separator is not taken for a doubled one; it closes an empty
    // segment and disappears.
    QChar previous = QLatin1Char(' ');
    QString cleaned;
    QStringList items;
    // The insertion point moves left with what is removed before it.
    const auto before = [&](qsizetype index) { return index < typedCaret && c > 0; };
    // Closes a segment at `index`, `closing` being the character before its end; answers whether the segment
    // was made of blanks only.
    const auto closeSegment = [&](qsizetype index, QChar closing) {
        bool blanksOnly = false;
        if (!segment.isEmpty()) {
            const qsizetype first = firstNonBlank(segment);
            if (first < 0) {
                const qsizetype blanks = segment.size();
                segment.clear();
                if (before(index))
                    c = c - blanks + 1;
                blanksOnly = true;
            } else if (first > 0) {
                segment.remove(0, first);
                if (before(index))
                    c = c - first + 1;
            }
        }
        if (!segment.isEmpty()) {
            const qsizetype last = lastNonBlank(segment);
            if (last < segment.size() - 1) {
                const qsizetype trailing = segment.size() - last - 1;
                segment.truncate(last + 1);
                closing = segment.at(last);
                if (before(index))
                    c -= trailing;
            }
        }
        // A blank segment after the first item still gets its separator, so "red; " stays as it
        // is.
        if (!cleaned.isEmpty()) {
            if (closing != QLatin1Char(' '))
                ++c;
            cleaned += kJoin;
        }
        if (!segment.isEmpty()) {
            cleaned += segment;
            items.append(segment);
            segment.clear();
        }
        return blanksOnly;
    };
    for (qsizetype i = 0; i < length; ++i) {
        const QChar ch = typed.at(i);
        if (ch != kSeparator) {
            segment += ch;
        } else if (previous == kSeparator) {
            // A doubled separator is dropped.
            if (i < typedCaret && c > 0)
                --c;
        } else {
            closeSegment(i, previous);
        }
        previous = ch;
    }
    if (segment.isEmpty()) {
        // The text ends with a separator: an empty item follows it.
        cleaned += kSeparator;
        // The empty entry makes "red;" two items: it takes the list branch and becomes "red; "
        // instead of completing as one item.
        items.append(QString());
    } else if (closeSegment(length, length > 0 ? typed.at(length - 1) : QLatin1Char(' '))) {
        items.append(QString());
    }
    // The shifts can carry c past the end: "red; gr;" with caret 8 reaches 9 and comes back to 8.
    c = std::min(c, cleaned.size());

    Cleanup result;
    // A single item changes the text only by completion: "gr" becomes "Green" with 3 characters
    // selected from 2, and the next key typed replaces them.
    if (items.size() < 2) {
        const QString completed = completedString(cleaned).value_or(cleaned);
        if (completed != cleaned) {
            result.text = completed;
            result.selection = { cleaned.size(), completed.size() - cleaned.size() };
            result.changed = true;
        }
        return result;
    }
    QString joined;
    bool found = false;
    qsizetype start = cleaned.size();
    qsizetype selected = 0;
    for (const QString& raw : std::as_const(items)) {
        const QString item = raw.trimmed();
        if (item.isEmpty())
            continue;
        // The first item whose end reaches c is taken as the one being typed; the items after it
        // are appended uncompleted.
        if (!found && c <= joined.size() + item.size()) {
            // The item under the insertion point completes; its added tail is selected.
            joined += completedString(item).value_or(item);
            selected = joined.size() - c;
            start = c;
            found = true;
        } else if (found) {
            if (cleaned.size() >= 2)
                joined += kJoin;
            joined += item;
        } else {
            joined += item + kJoin;
        }
    }
    if (joined != cleaned) {
        result.text = joined;
        result.selection = { std::min(start, joined.size()), selected };
        result.changed = true;
    }
    return result;
}

void PLMultiComboBoxCellTextGridCell::textDidChange()
{
    PLComboBoxGridCell::textDidChange();
    if (!completes())
        return;
    if (PLCellFieldEditor* fieldEditor = editor()) {
        const QString typed = fieldEditor->string();
        const qsizetype caret = fieldEditor->selectedRange().location;
        // Only typing forward tidies the text: deleting never rearranges it.
        if (!typed.isEmpty() && prevSelectedRange().location < caret) {
            const Cleanup cleanup = cleanedUpText(typed, caret);
            if (cleanup.changed) {
                // The text goes first, as the selection counts in the new text. Neither call asks
                // the cell anything.
                fieldEditor->setString(cleanup.text);
                fieldEditor->setSelectedRange(cleanup.selection);
            }
        }
    }
    if (popup()) {
        setSelectedItem(-1);
        popup()->deselectAll();
    } else {
        schedulePopUp(kTypingPopUpDelay);
    }
}

// In "red; gr; blue" with caret 7, picking "Green" gives "red; Green; blue" and caret 10, right
// after the item.
std::pair<QString, qsizetype> PLMultiComboBoxCellTextGridCell::insertPick(
    const QString& text, qsizetype caret, const QString& item)
{
    if (text.isEmpty())
        return { item, item.size() };
    QString result = text;
    qsizetype start = 0;
    qsizetype lastSeparator = -1;
    for (qsizetype j = 0; j < text.size(); ++j) {
        if (text.at(j) != kSeparator)
            continue;
        lastSeparator = j;
        // A position at the separator belongs to the segment the separator closes.
        if (start <= caret && caret <= j) {
            // The segment is empty, between two separators or before a leading one: there is
            // nothing to replace.
            if (j == start) {
                result.insert(start, item);
                return { result, start + item.size() };
            }
            if (text.at(start) == QLatin1Char(' ')) {
                result.replace(start + 1, j - start - 1, item);
                return { result, start + 1 + item.size() };
            }
            result.replace(start, j - start, item);
            return { result, start + item.size() };
        }
        start = j + 1;
    }
    if (lastSeparator >= 0) {
        // The caret is behind the last separator: all from that separator on is rewritten, turning
        // "red;gr" into "red; Green".
        result.replace(lastSeparator, result.size() - lastSeparator, kJoin + item);
        return { result, result.size() };
    }
    // Without a separator the caret decides: at the end of "red" the pick is added, anywhere else
    // it takes the place of the whole text.
    if (caret == text.size())
        result += kJoin + item;
    else
        result = item;
    return { result, result.size() };
}

void PLMultiComboBoxCellTextGridCell::validateSelection()
{
    const int64_t picked = indexOfSelectedItem();
    PLCellFieldEditor* fieldEditor = editor();
    if (picked < 0 || !fieldEditor)
        return;
    const QString item = descriptionOfItem(objectValueAtIndex(picked));
    const auto [text, caret] = insertPick(fieldEditor->string(), fieldEditor->selectedRange().location, item);
    fieldEditor->setString(text);
    const PLTextRange insertion { caret, 0 };
    // An empty selection behind the item lets typing go on after it instead of overwriting it.
    fieldEditor->setSelectedRange(insertion);
    fieldEditor->scrollRangeToVisible(insertion);
}
