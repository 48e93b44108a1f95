#pragma once

#include "foundation/PLStoredEnum.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <memory>

/// What a level of an outline code's mask lets its part hold, with the numbers files store.
enum class PLOutlineCodeLevelType : int32_t {
    Numbers = 0,
    UppercaseLetters = 1,
    LowercaseLetters = 2,
    Characters = 3,
};

template <> struct PLStoredRange<PLOutlineCodeLevelType>
{
    static constexpr int32_t min = 0, max = 3;
};

/// One level of an outline code's mask: what its part holds, its length (0: any) and the separator that
/// follows it in a whole code.
struct PLOutlineCodeMaskLevel
{
    PLOutlineCodeLevelType type = PLOutlineCodeLevelType::Characters;
    int64_t length = 0;
    QString separator = QStringLiteral(".");

    bool operator==(const PLOutlineCodeMaskLevel&) const = default;
};

/// One entry of an outline code's lookup table: the part of its level, under the entry of the level above
/// (parent 0 on the first level).
struct PLOutlineCodeValue
{
    int64_t uid = 0;
    int64_t parentUid = 0;
    QString value;
    QString description;

    bool operator==(const PLOutlineCodeValue&) const = default;
};

/// The code mask and the lookup table of one outline code field. An entry's whole code is its ancestors'
/// parts and its own, each part followed by its level's separator; the fields hold whole codes as text.
class PLOutlineCodeTable
{
public:
    bool isEmpty() const { return m_levels.isEmpty() && m_values.isEmpty(); }

    const QList<PLOutlineCodeMaskLevel>& levels() const { return m_levels; }
    void setLevels(const QList<PLOutlineCodeMaskLevel>& levels);
    /// The entries in the table's order (a parent before its children).
    const QList<PLOutlineCodeValue>& values() const { return m_values; }
    void setValues(const QList<PLOutlineCodeValue>& values);

    bool onlyTableValuesAllowed() const { return m_onlyTableValuesAllowed; }
    void setOnlyTableValuesAllowed(bool only) { m_onlyTableValuesAllowed = only; }
    bool leafOnly() const { return m_leafOnly; }
    void setLeafOnly(bool leafOnly) { m_leafOnly = leafOnly; }
    bool allLevelsRequired() const { return m_allLevelsRequired; }
    void setAllLevelsRequired(bool required) { m_allLevelsRequired = required; }

    /// The separator written after a part of the level (1 is the first); a level past the mask takes the
    /// last level's, a table without a mask ".".
    QString separatorAfterLevel(qsizetype level) const;
    /// The whole code of the entry; empty for an unknown entry. A damaged table whose parents run in a
    /// circle gives the parts up to the repeat.
    QString codeOfValue(int64_t uid) const;
    /// The whole codes of every entry in the table's order: the items of the field's pop-up list.
    QStringList codes() const;
    /// The entry whose whole code is the text; 0 when none is.
    int64_t valueUidForCode(const QString& code) const;
    /// Whether a part fits the mask's level (1 is the first): its kind of characters, where the level sets
    /// one its length, and no separator of the mask in it. A level past the mask takes any part; an empty
    /// part fits no level.
    bool partFitsLevel(const QString& part, qsizetype level) const;
    /// The level of an entry: 1 on the first level, 0 for an unknown entry.
    qsizetype levelOfValue(int64_t uid) const;
    /// A uid that no entry has.
    int64_t nextValueUid() const;
    /// The entry whose whole code is the text, made (with the entries of the levels above it that are
    /// missing) when the table has none: the text splits at each level's separator in turn. 0 for an
    /// empty text.
    int64_t addCode(const QString& code);

    /// The table as archive values (lists and dictionaries of numbers and texts), and back; values that are
    /// not of the expected kinds are left out.
    QVariantMap archiveDictionary() const;
    static PLOutlineCodeTable fromArchiveDictionary(const QVariantMap& dictionary);

    /// Same mask, entries and rules.
    bool operator==(const PLOutlineCodeTable& other) const;

private:
    /// What finds entries without a search of the table: every entry and every whole code is looked up per
    /// value of a field (an export names the entry of each task's code). Made again whenever the mask or the
    /// entries change, shared by the copies of a table and never changed while shared.
    struct Index
    {
        QHash<int64_t, qsizetype> positionByUid;
        QHash<QString, int64_t> uidByCode;
        int64_t highestUid = 0;
    };
    void reindex();
    /// The index to change, this table's own.
    Index& ownIndex();
    const PLOutlineCodeValue* valueWithUid(int64_t uid) const;

    QList<PLOutlineCodeMaskLevel> m_levels;
    QList<PLOutlineCodeValue> m_values;
    bool m_onlyTableValuesAllowed = false;
    bool m_leafOnly = false;
    bool m_allLevelsRequired = false;
    std::shared_ptr<Index> m_index;
};
