/*
 * Turns entries that hold one part and their parent's uid into whole codes, and whole codes back
 * into entries. m_levels and m_values are the data; m_index is derived from both and answers
 * lookups by uid and by code. The setters and fromArchiveDictionary() rebuild it with reindex(),
 * while addCode() extends it entry by entry, so new code that changes either list has to update
 * the index too. Uid 0 stands for no entry, both as a parent and as a result.
 */
#include "grid/columns/PLOutlineCodeTable.h"

#include <QSet>

#include <algorithm>
#include <memory>

namespace {

// archiveDictionary() writes these keys and fromArchiveDictionary() reads them, so renaming one
// makes that item of existing archives read as absent. valuesKey names the list of entries,
// valueKey the text of one entry.
const QString levelsKey = QStringLiteral("Levels");
const QString valuesKey = QStringLiteral("Values");
const QString typeKey = QStringLiteral("Type");
const QString lengthKey = QStringLiteral("Length");
const QString separatorKey = QStringLiteral("Separator");
const QString uidKey = QStringLiteral("UID");
const QString parentKey = QStringLiteral("Parent");
const QString valueKey = QStringLiteral("Value");
const QString descriptionKey = QStringLiteral("Description");
const QString onlyTableValuesKey = QStringLiteral("OnlyTableValuesAllowed");
const QString leafOnlyKey = QStringLiteral("LeafOnly");
const QString allLevelsKey = QStringLiteral("AllLevelsRequired");

} // namespace

QString PLOutlineCodeTable::separatorAfterLevel(qsizetype level) const
{
    if (m_levels.isEmpty())
        return QStringLiteral(".");
    // With two levels, level 5 is clamped to 2 and reads index 1. The empty mask has to leave
    // earlier, since clamp needs an upper bound of at least 1.
    return m_levels.at(std::clamp<qsizetype>(level, 1, m_levels.size()) - 1).separator;
}

void PLOutlineCodeTable::setLevels(const QList<PLOutlineCodeMaskLevel>& levels)
{
    // The entries stay as they are, but their whole codes contain the separators: changing the
    // first from "." to "-" turns "A.B" into "A-B", so the index by code has to be made again.
    m_levels = levels;
    reindex();
}

void PLOutlineCodeTable::setValues(const QList<PLOutlineCodeValue>& values)
{
    m_values = values;
    reindex();
}

bool PLOutlineCodeTable::operator==(const PLOutlineCodeTable& other) const
{
    // The index is left out because it follows from the levels and values compared here.
    return m_levels == other.m_levels && m_values == other.m_values
        && m_onlyTableValuesAllowed == other.m_onlyTableValuesAllowed && m_leafOnly == other.m_leafOnly
        && m_allLevelsRequired == other.m_allLevelsRequired;
}

void PLOutlineCodeTable::reindex()
{
    // A fresh object is filled instead of the old one, which copies of this table may still share.
    auto index = std::make_shared<Index>();
    index->positionByUid.reserve(m_values.size());
    // The first entry of a uid is the one it names, and the first entry of a code the one the code names.
    for (qsizetype position = 0; position < m_values.size(); ++position) {
        const PLOutlineCodeValue& value = m_values.at(position);
        if (!index->positionByUid.contains(value.uid))
            index->positionByUid.insert(value.uid, position);
        index->highestUid = std::max(index->highestUid, value.uid);
    }
    // Set before the codes are made, because codeOfValue() finds entries and their parents through
    // m_index. The loop below goes on filling the same object.
    m_index = index;
    index->uidByCode.reserve(m_values.size());
    for (const PLOutlineCodeValue& value : std::as_const(m_values)) {
        const QString code = codeOfValue(value.uid);
        if (!index->uidByCode.contains(code))
            index->uidByCode.insert(code, value.uid);
    }
}

PLOutlineCodeTable::Index& PLOutlineCodeTable::ownIndex()
{
    // Copies of a table share its index until one of them changes.
    if (!m_index)
        m_index = std::make_shared<Index>();
    else if (m_index.use_count() > 1)
        m_index = std::make_shared<Index>(*m_index);
    return *m_index;
}

const PLOutlineCodeValue* PLOutlineCodeTable::valueWithUid(int64_t uid) const
{
    if (!m_index)
        return nullptr;
    const auto found = m_index->positionByUid.constFind(uid);
    // The pointer leads into m_values and holds only until that list changes.
    return found == m_index->positionByUid.cend() ? nullptr : &m_values.at(*found);
}

QString PLOutlineCodeTable::codeOfValue(int64_t uid) const
{
    QStringList parts;
    QSet<int64_t> seen;
    // Walks from the entry up to the first level, prepending each part. A parent that is not in
    // the table ends the walk like parent 0 does, and a uid met before ends a circle.
    for (const PLOutlineCodeValue* value = valueWithUid(uid); value && !seen.contains(value->uid);
         value = value->parentUid != 0 ? valueWithUid(value->parentUid) : nullptr) {
        seen.insert(value->uid);
        parts.prepend(value->value);
    }
    QString code;
    // Separators go between parts, none after the last. With "." after level 1 and "-" after level
    // 2, the parts A, B, C give "A.B-C".
    for (qsizetype level = 1; level <= parts.size(); ++level) {
        if (level > 1)
            code += separatorAfterLevel(level - 1);
        code += parts.at(level - 1);
    }
    return code;
}

QStringList PLOutlineCodeTable::codes() const
{
    QStringList list;
    list.reserve(m_values.size());
    // One code per entry, repeats included, so a position in this list is also the position in
    // values().
    for (const PLOutlineCodeValue& value : m_values)
        list.append(codeOfValue(value.uid));
    return list;
}

int64_t PLOutlineCodeTable::valueUidForCode(const QString& code) const
{
    return m_index ? m_index->uidByCode.value(code, 0) : 0;
}

bool PLOutlineCodeTable::partFitsLevel(const QString& part, qsizetype level) const
{
    if (part.isEmpty())
        return false;
    // A part holds no separator of the mask: the whole code would split there.
    for (const PLOutlineCodeMaskLevel& other : m_levels) {
        // The test for an empty separator is needed because every string contains the empty one,
        // which would refuse every part.
        if (!other.separator.isEmpty() && part.contains(other.separator))
            return false;
    }
    // Past the mask only the two tests above apply.
    if (level < 1 || level > m_levels.size())
        return true;
    const PLOutlineCodeMaskLevel& mask = m_levels.at(level - 1);
    if (mask.length > 0 && part.size() != mask.length)
        return false;
    const auto all = [&part](auto test) { return std::all_of(part.cbegin(), part.cend(), test); };
    switch (mask.type) {
    case PLOutlineCodeLevelType::Numbers:
        return all([](QChar c) { return c.isDigit(); });
    case PLOutlineCodeLevelType::UppercaseLetters:
        // Testing for "not lowercase" lets letters without case pass here, and likewise for
        // LowercaseLetters below.
        return all([](QChar c) { return c.isLetter() && !c.isLower(); });
    case PLOutlineCodeLevelType::LowercaseLetters:
        return all([](QChar c) { return c.isLetter() && !c.isUpper(); });
    case PLOutlineCodeLevelType::Characters:
        return true;
    }
    return true;
}

qsizetype PLOutlineCodeTable::levelOfValue(int64_t uid) const
{
    qsizetype level = 0;
    QSet<int64_t> seen;
    // The same walk as in codeOfValue(), so the level equals the number of parts in the entry's
    // code.
    for (const PLOutlineCodeValue* value = valueWithUid(uid); value && !seen.contains(value->uid);
         value = value->parentUid != 0 ? valueWithUid(value->parentUid) : nullptr) {
        seen.insert(value->uid);
        ++level;
    }
    return level;
}

int64_t PLOutlineCodeTable::nextValueUid() const
{
    // highestUid starts at 0, so the first uid given is 1 and 0 stays free to mean no entry.
    return (m_index ? m_index->highestUid : 0) + 1;
}

int64_t PLOutlineCodeTable::addCode(const QString& code)
{
    if (code.isEmpty())
        return 0;
    if (const int64_t uid = valueUidForCode(code))
        return uid;
    int64_t parent = 0;
    QString rest = code;
    // The whole code of the levels taken so far: the code of each entry made on the way.
    QString taken;
    // With only "A" (uid 1) in the table and "." as separator, "A.B.C" finds A, makes B as uid 2
    // under 1 and C as uid 3 under 2, and returns 3.
    for (qsizetype level = 1; !rest.isEmpty(); ++level) {
        const QString separator = separatorAfterLevel(level);
        // An empty separator would be found at position 0 and take nothing off the text, so the
        // loop would not end; the whole rest becomes the last part instead.
        const qsizetype at = separator.isEmpty() ? -1 : rest.indexOf(separator);
        const QString part = at < 0 ? rest : rest.left(at);
        rest = at < 0 ? QString() : rest.mid(at + separator.size());
        // Joined just as codeOfValue() joins, so that the key put into the index equals the
        // entry's code.
        taken = level == 1 ? part : taken + separatorAfterLevel(level - 1) + part;
        const auto found = std::find_if(m_values.cbegin(), m_values.cend(),
            [&](const PLOutlineCodeValue& v) { return v.parentUid == parent && v.value == part; });
        if (found != m_values.cend()) {
            parent = found->uid;
            continue;
        }
        PLOutlineCodeValue value;
        value.uid = nextValueUid();
        value.parentUid = parent;
        value.value = part;
        m_values.append(value);
        Index& index = ownIndex();
        // The entry has been appended already, so its position is the last one.
        index.positionByUid.insert(value.uid, m_values.size() - 1);
        index.highestUid = std::max(index.highestUid, value.uid);
        if (!index.uidByCode.contains(taken))
            index.uidByCode.insert(taken, value.uid);
        parent = value.uid;
    }
    return parent;
}

QVariantMap PLOutlineCodeTable::archiveDictionary() const
{
    QVariantList levels;
    for (const PLOutlineCodeMaskLevel& level : m_levels) {
        // fromValue<qint64> fixes the stored number type, whichever type int64_t is on the
        // platform.
        levels.append(QVariantMap { { typeKey, QVariant::fromValue<qint64>(storedValue(level.type)) },
            { lengthKey, QVariant::fromValue<qint64>(level.length) }, { separatorKey, level.separator } });
    }
    QVariantList values;
    for (const PLOutlineCodeValue& value : m_values) {
        QVariantMap entry { { uidKey, QVariant::fromValue<qint64>(value.uid) },
            { parentKey, QVariant::fromValue<qint64>(value.parentUid) }, { valueKey, value.value } };
        if (!value.description.isEmpty())
            entry.insert(descriptionKey, value.description);
        values.append(entry);
    }
    return { { levelsKey, levels }, { valuesKey, values }, { onlyTableValuesKey, m_onlyTableValuesAllowed },
        { leafOnlyKey, m_leafOnly }, { allLevelsKey, m_allLevelsRequired } };
}

PLOutlineCodeTable PLOutlineCodeTable::fromArchiveDictionary(const QVariantMap& dictionary)
{
    PLOutlineCodeTable table;
    for (const QVariant& item : dictionary.value(levelsKey).toList()) {
        if (item.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap map = item.toMap();
        PLOutlineCodeMaskLevel level;
        level.type = enumFromStored(map.value(typeKey).toLongLong(), PLOutlineCodeLevelType::Characters);
        // A missing or negative length becomes 0, which allows any length.
        level.length = std::max<int64_t>(0, map.value(lengthKey).toLongLong());
        level.separator = map.value(separatorKey).toString();
        table.m_levels.append(level);
    }
    for (const QVariant& item : dictionary.value(valuesKey).toList()) {
        if (item.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap map = item.toMap();
        PLOutlineCodeValue value;
        value.uid = map.value(uidKey).toLongLong();
        value.parentUid = map.value(parentKey).toLongLong();
        value.value = map.value(valueKey).toString();
        value.description = map.value(descriptionKey).toString();
        // An entry without a usable uid reads as 0 and is dropped, since 0 already means no entry.
        if (value.uid != 0)
            table.m_values.append(value);
    }
    table.m_onlyTableValuesAllowed = dictionary.value(onlyTableValuesKey).toBool();
    table.m_leafOnly = dictionary.value(leafOnlyKey).toBool();
    table.m_allLevelsRequired = dictionary.value(allLevelsKey).toBool();
    // The lists were filled directly, not through the setters; without this call no entry could be
    // found by uid or code.
    table.reindex();
    return table;
}
