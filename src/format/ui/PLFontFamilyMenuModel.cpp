/*
 * Serves a combo box with the installed font families, optionally preceded by one placeholder row.
 * The family list is shared by all instances, while the placeholder belongs to one model and
 * shifts the other rows down by one. An empty placeholder title means that there is no such row,
 * so the title decides the row count and must change between the begin and end calls.
 */
#include "format/ui/PLFontFamilyMenuModel.h"

#include "platform/PLFontManager.h"

#include <QFontDatabase>

#include <algorithm>

PLFontFamilyMenuModel::PLFontFamilyMenuModel(QObject* parent)
    : QAbstractListModel(parent)
    , m_families(installedFamilies())
{ }

QVector<PLFontFamilyEntry> PLFontFamilyMenuModel::familyEntries(const QStringList& families)
{
    // rowOfFamily does a binary search with the same QString comparison, so this sort order must
    // not change on its own.
    QStringList sorted = families;
    std::sort(sorted.begin(), sorted.end());
    QVector<PLFontFamilyEntry> entries;
    entries.reserve(sorted.size());
    for (const QString& family : std::as_const(sorted)) {
        // QFont would always resolve to some font; the font manager answers none for a family without
        // a regular face, and such a family is not offered.
        std::optional<QFont> font = fontWithFamily(family, 0, 5, SmallFontSize);
        if (font)
            entries.append({ family, *font });
    }
    return entries;
}

const QVector<PLFontFamilyEntry>& PLFontFamilyMenuModel::installedFamilies()
{
    // Initialised once, so fonts installed later in the session do not appear.
    static const QVector<PLFontFamilyEntry> families = familyEntries(QFontDatabase::families());
    return families;
}

int PLFontFamilyMenuModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_families.size()) + (hasPlaceholder() ? 1 : 0);
}

QVariant PLFontFamilyMenuModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    int row = index.row();
    if (hasPlaceholder()) {
        if (row == 0) {
            switch (role) {
            case Qt::DisplayRole:
                return m_placeholderTitle;
            case FamilyRole:
                return m_placeholderFamily;
            case TagRole:
                return PlaceholderTag;
            default:
                return {};
            }
        }
        // Maps the row to the shared list: with a placeholder, row 3 is m_families[2].
        --row;
    }
    const PLFontFamilyEntry& entry = m_families[row];
    switch (role) {
    case Qt::DisplayRole:
    case FamilyRole:
        return entry.family;
    case Qt::FontRole:
        return entry.font;
    case TagRole:
        return 0;
    default:
        return {};
    }
}

void PLFontFamilyMenuModel::setPlaceholder(const QString& title, const QString& family)
{
    // An existing placeholder keeps its row and just gets new contents, so the change is reported
    // as data and not as an insertion.
    if (hasPlaceholder()) {
        m_placeholderTitle = title;
        m_placeholderFamily = family;
        Q_EMIT dataChanged(index(0), index(0));
        return;
    }
    beginInsertRows({}, 0, 0);
    m_placeholderTitle = title;
    m_placeholderFamily = family;
    endInsertRows();
}

void PLFontFamilyMenuModel::removePlaceholder()
{
    if (!hasPlaceholder())
        return;
    beginRemoveRows({}, 0, 0);
    m_placeholderTitle.clear();
    m_placeholderFamily.clear();
    endRemoveRows();
}

// The lower bound is the first family not less than the name, which may be a different one:
// looking for B among A, C and D stops at C and gives -1. A hit counts the placeholder row.
int PLFontFamilyMenuModel::rowOfFamily(const QString& family) const
{
    const auto it = std::lower_bound(m_families.begin(), m_families.end(), family,
        [](const PLFontFamilyEntry& entry, const QString& name) { return entry.family < name; });
    if (it == m_families.end() || it->family != family)
        return -1;
    return int(it - m_families.begin()) + (hasPlaceholder() ? 1 : 0);
}
