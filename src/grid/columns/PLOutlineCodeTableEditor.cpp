/*
 * Edits a private copy of a column's lookup table, where a row number is an index into the table's
 * value list. The constructor puts that list in outline order, so an entry and everything below it
 * form one unbroken run of rows; adding, removing and moving rows depend on this and keep it.
 * Changes to the mask are not checked against the rows when they are made. The check comes in
 * apply, which refuses while firstProblemRow finds something and otherwise passes the copy to
 * changeOutlineCodeTable.
 */
#include "grid/columns/PLOutlineCodeTableEditor.h"

#include "grid/columns/PLOutlineCodeTableChange.h"
#include "platform/PLLocalizedString.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

QString lookupTableText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLColumnPropsStrings"), QString::fromLatin1(key));
}

/// The entries with those whose parent is missing moved to the first level.
QList<PLOutlineCodeValue> withKnownParents(const QList<PLOutlineCodeValue>& values)
{
    // All uids are collected before any parent is tested, since a parent may stand later in the
    // list than its child.
    QSet<int64_t> uids;
    for (const PLOutlineCodeValue& value : values)
        uids.insert(value.uid);
    QList<PLOutlineCodeValue> cleaned = values;
    for (PLOutlineCodeValue& value : cleaned) {
        if (!uids.contains(value.parentUid) || value.parentUid == value.uid)
            value.parentUid = 0;
    }
    return cleaned;
}

// Walks the tree depth first with its own stack, for values whose parents are known or 0. Indexes
// are pushed in reverse so that the first sibling is taken first. For A, B and A1 (under A) the
// stack starts as B, A; A is placed, A1 is pushed and placed, then B follows, which gives A, A1,
// B.
QList<PLOutlineCodeValue> outlineOrderOfCleaned(const QList<PLOutlineCodeValue>& values)
{
    QHash<int64_t, QList<qsizetype>> children;
    QList<qsizetype> roots;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (values.at(i).parentUid != 0)
            children[values.at(i).parentUid].append(i);
        else
            roots.append(i);
    }
    QList<PLOutlineCodeValue> ordered;
    ordered.reserve(values.size());
    QSet<int64_t> placed;
    QList<qsizetype> stack(roots.crbegin(), roots.crend());
    while (!stack.isEmpty()) {
        const qsizetype index = stack.takeLast();
        PLOutlineCodeValue value = values.at(index);
        // A uid is placed once; a later entry with the same uid is left out of the result.
        if (placed.contains(value.uid))
            continue;
        placed.insert(value.uid);
        ordered.append(value);
        const QList<qsizetype> below = children.value(value.uid);
        for (auto it = below.crbegin(); it != below.crend(); ++it)
            stack.append(*it);
    }
    // Entries of a circle were reached from no root: they start the first level.
    for (const PLOutlineCodeValue& value : values) {
        if (!placed.contains(value.uid)) {
            PLOutlineCodeValue root = value;
            // This reaches each entry still unplaced, not just one per circle: with 1 under 2, 2
            // under 1 and 3 under 1, all three end on the first level.
            root.parentUid = 0;
            placed.insert(root.uid);
            ordered.append(root);
        }
    }
    return ordered;
}

/// The entries in outline order: every entry followed by the entries below it, siblings in the order the
/// table had them. Entries whose parent is missing, or that sit in a circle, go to the first level.
QList<PLOutlineCodeValue> outlineOrder(const QList<PLOutlineCodeValue>& values)
{
    return outlineOrderOfCleaned(withKnownParents(values));
}

} // namespace

PLOutlineCodeTableEditor::PLOutlineCodeTableEditor(const PLColumnDescriptionPtr& column)
    : m_column(column)
{
    if (m_column && m_column->isOutlineCodeColumn()) {
        // The stored order put in outline order is no change of the user's.
        m_table = m_column->outlineCodeTable();
        m_table.setValues(outlineOrder(m_table.values()));
        m_original = m_table;
    }
}

bool PLOutlineCodeTableEditor::isChanged() const
{
    return !(m_table == m_original);
}

qsizetype PLOutlineCodeTableEditor::levelOfRow(qsizetype row) const
{
    // Level 0 stands for a row out of range, as the first level is 1.
    return row >= 0 && row < rowCount() ? m_table.levelOfValue(m_table.values().at(row).uid) : 0;
}

QString PLOutlineCodeTableEditor::partOfRow(qsizetype row) const
{
    return row >= 0 && row < rowCount() ? m_table.values().at(row).value : QString();
}

QString PLOutlineCodeTableEditor::codeOfRow(qsizetype row) const
{
    return row >= 0 && row < rowCount() ? m_table.codeOfValue(m_table.values().at(row).uid) : QString();
}

QString PLOutlineCodeTableEditor::descriptionOfRow(qsizetype row) const
{
    return row >= 0 && row < rowCount() ? m_table.values().at(row).description : QString();
}

// Answers the row just past the subtree, found by walking on while rows lie deeper than this one.
// With levels 1, 2, 3, 2, 1, row 1 gives 3 and row 0 gives 4.
qsizetype PLOutlineCodeTableEditor::subtreeEnd(qsizetype row) const
{
    const qsizetype level = levelOfRow(row);
    qsizetype end = row + 1;
    while (end < rowCount() && levelOfRow(end) > level)
        ++end;
    return end;
}

// Compares without regard to case. Leaving out `exceptUid` lets an entry change just the case of
// its own part, as from "ab" to "AB".
bool PLOutlineCodeTableEditor::siblingHasPart(int64_t parentUid, const QString& part, int64_t exceptUid) const
{
    const QList<PLOutlineCodeValue>& values = m_table.values();
    return std::any_of(values.cbegin(), values.cend(), [&](const PLOutlineCodeValue& value) {
        return value.parentUid == parentUid && value.uid != exceptUid
            && value.value.compare(part, Qt::CaseInsensitive) == 0;
    });
}

// Tries candidates made from n = 1 upwards and takes the first that has the mask's length, fits
// the level and is free among the siblings.
QString PLOutlineCodeTableEditor::newPart(qsizetype level, int64_t parentUid) const
{
    const QList<PLOutlineCodeMaskLevel>& levels = m_table.levels();
    // A level outside the mask takes its candidates from a default mask level, while partFitsLevel
    // below is still asked about the real level.
    const PLOutlineCodeMaskLevel mask
        = level >= 1 && level <= levels.size() ? levels.at(level - 1) : PLOutlineCodeMaskLevel();
    for (int n = 1; n < 100000; ++n) {
        QString part;
        switch (mask.type) {
        case PLOutlineCodeLevelType::Numbers:
            part = QString::number(n);
            // Padding goes on the left: with length 3, n = 7 gives "007".
            if (mask.length > 0)
                part = part.rightJustified(int(mask.length), QLatin1Char('0'));
            break;
        case PLOutlineCodeLevelType::UppercaseLetters:
        case PLOutlineCodeLevelType::LowercaseLetters: {
            // A, B, … Z, AA, AB, …
            int k = n;
            // Letters count without a zero digit, hence the k - 1. For n = 28 the remainder 27 %
            // 26 = 1 gives B and k becomes 1, which puts A in front: "AB". For n = 26 the result
            // is "Z".
            while (k > 0) {
                part.prepend(QChar(u'A' + (k - 1) % 26));
                k = (k - 1) / 26;
            }
            // With length 2 the candidates start AA, AB; n = 27 yields AA a second time, which is
            // refused again by the tests below.
            if (mask.length > 0)
                part = part.rightJustified(int(mask.length), QLatin1Char('A'));
            // Done after the padding, so that the padded letters become lowercase too.
            if (mask.type == PLOutlineCodeLevelType::LowercaseLetters)
                part = part.toLower();
            break;
        }
        case PLOutlineCodeLevelType::Characters:
            // A fixed length leaves no room for a word, so a padded number is used; otherwise the
            // first candidate is the bare localized word and the next has "2" added.
            if (mask.length > 0)
                part = QString::number(n).rightJustified(int(mask.length), QLatin1Char('0'));
            else
                part = n > 1 ? lookupTableText("LookupTableNewCode") + QString::number(n)
                             : lookupTableText("LookupTableNewCode");
            break;
        }
        // Padding never shortens a part: with length 1, n = 10 gives "10", which is passed over.
        if (mask.length > 0 && part.size() != mask.length)
            continue;
        if (m_table.partFitsLevel(part, level) && !siblingHasPart(parentUid, part, 0))
            return part;
    }
    // Reached when every candidate was refused, for instance on a level of one-digit numbers where
    // 1 to 9 are taken. addRow still adds the row, with an empty part.
    return QString();
}

qsizetype PLOutlineCodeTableEditor::addRow(qsizetype row, bool below)
{
    QList<PLOutlineCodeValue> values = m_table.values();
    PLOutlineCodeValue value;
    value.uid = m_table.nextValueUid();
    qsizetype at = values.size();
    qsizetype level = 1;
    if (row >= 0 && row < values.size()) {
        // The end of the subtree serves both cases: there the new entry is either the last one
        // under this row or the sibling right after it.
        at = subtreeEnd(row);
        level = levelOfRow(row) + (below ? 1 : 0);
        value.parentUid = below ? values.at(row).uid : values.at(row).parentUid;
    }
    // Chosen while the table does not yet hold the new entry, so the entry cannot clash with
    // itself.
    value.value = newPart(level, value.parentUid);
    values.insert(at, value);
    m_table.setValues(values);
    return at;
}

void PLOutlineCodeTableEditor::removeRow(qsizetype row)
{
    if (row < 0 || row >= rowCount())
        return;
    QList<PLOutlineCodeValue> values = m_table.values();
    // The whole run goes at once, so no remaining entry refers to a removed parent.
    values.remove(row, subtreeEnd(row) - row);
    m_table.setValues(values);
}

bool PLOutlineCodeTableEditor::renameRow(qsizetype row, const QString& part, QString* errorDescription)
{
    if (row < 0 || row >= rowCount())
        return false;
    const PLOutlineCodeValue& value = m_table.values().at(row);
    const qsizetype level = levelOfRow(row);
    QString message;
    if (!m_table.partFitsLevel(part, level))
        message = lookupTableText("LookupTablePartDoesNotFit").arg(part).arg(level);
    else if (siblingHasPart(value.parentUid, part, value.uid))
        message = lookupTableText("LookupTablePartNotUnique").arg(part);
    // Written on success too, then with an empty text; a row out of range returns earlier and
    // leaves it untouched.
    if (errorDescription)
        *errorDescription = message;
    // The message itself is the verdict, so the localized texts must not be empty.
    if (!message.isEmpty())
        return false;
    QList<PLOutlineCodeValue> values = m_table.values();
    values[row].value = part;
    m_table.setValues(values);
    return true;
}

void PLOutlineCodeTableEditor::setDescriptionOfRow(qsizetype row, const QString& description)
{
    if (row < 0 || row >= rowCount())
        return;
    QList<PLOutlineCodeValue> values = m_table.values();
    values[row].description = description;
    m_table.setValues(values);
}

// Swaps two neighbouring subtrees by a rotation. For A, A1, B, B1, moving row 0 down has first 0,
// middle 2 and last 4; the list becomes B, B1, A, A1 and the answer is 0 + (4 - 2) = 2.
qsizetype PLOutlineCodeTableEditor::moveRow(qsizetype row, bool up)
{
    if (row < 0 || row >= rowCount())
        return row;
    const QList<PLOutlineCodeValue>& values = m_table.values();
    const int64_t parent = values.at(row).parentUid;
    const qsizetype end = subtreeEnd(row);
    // The sibling to pass: the nearest entry before (or after the subtree) with the same parent, before
    // the parent's own subtree ends.
    qsizetype other = -1;
    if (up) {
        // Deeper rows passed on the way belong to the previous sibling's subtree; a shallower row
        // is the parent and ends the search.
        for (qsizetype i = row - 1; i >= 0 && levelOfRow(i) >= levelOfRow(row); --i) {
            if (values.at(i).parentUid == parent) {
                other = i;
                break;
            }
        }
    } else if (end < rowCount() && values.at(end).parentUid == parent) {
        // In outline order a next sibling can stand nowhere but directly after this subtree.
        other = end;
    }
    if (other < 0)
        return row;
    QList<PLOutlineCodeValue> moved = values;
    const qsizetype first = up ? other : row;
    const qsizetype middle = up ? row : end;
    const qsizetype last = up ? end : subtreeEnd(other);
    std::rotate(moved.begin() + first, moved.begin() + middle, moved.begin() + last);
    m_table.setValues(moved);
    return up ? other : row + (last - middle);
}

void PLOutlineCodeTableEditor::addLevel()
{
    QList<PLOutlineCodeMaskLevel> levels = m_table.levels();
    PLOutlineCodeMaskLevel level;
    if (!levels.isEmpty())
        level.separator = levels.last().separator;
    levels.append(level);
    m_table.setLevels(levels);
}

void PLOutlineCodeTableEditor::removeLastLevel()
{
    QList<PLOutlineCodeMaskLevel> levels = m_table.levels();
    if (levels.isEmpty())
        return;
    // Entries on the removed level stay in the table; firstProblemRow judges them against the
    // shorter mask.
    levels.removeLast();
    m_table.setLevels(levels);
}

void PLOutlineCodeTableEditor::setLevel(qsizetype index, const PLOutlineCodeMaskLevel& level)
{
    QList<PLOutlineCodeMaskLevel> levels = m_table.levels();
    if (index < 0 || index >= levels.size())
        return;
    levels[index] = level;
    m_table.setLevels(levels);
}

// Codes are compared case-folded and rows are taken from the top, so of two equal codes the lower
// row is the one reported.
qsizetype PLOutlineCodeTableEditor::firstProblemRow(QString* errorDescription) const
{
    QSet<QString> codes;
    for (qsizetype row = 0; row < rowCount(); ++row) {
        const QString part = partOfRow(row);
        const qsizetype level = levelOfRow(row);
        QString message;
        if (!m_table.partFitsLevel(part, level))
            message = lookupTableText("LookupTablePartDoesNotFit").arg(part).arg(level);
        else if (const QString code = codeOfRow(row).toCaseFolded(); codes.contains(code))
            message = lookupTableText("LookupTableCodeNotUnique").arg(codeOfRow(row));
        else
            codes.insert(code);
        if (!message.isEmpty()) {
            if (errorDescription)
                *errorDescription = message;
            return row;
        }
    }
    if (errorDescription)
        errorDescription->clear();
    return -1;
}

bool PLOutlineCodeTableEditor::apply(PLProject& project, QString* errorDescription)
{
    if (firstProblemRow(errorDescription) >= 0)
        return false;
    // An unchanged table leaves no undo step behind.
    if (isChanged())
        changeOutlineCodeTable(project, m_column, m_table);
    // The applied table becomes the new base for isChanged, so applying again without an edit does
    // nothing.
    m_original = m_table;
    return true;
}
