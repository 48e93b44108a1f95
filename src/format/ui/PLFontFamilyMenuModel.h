#pragma once

#include <QAbstractListModel>
#include <QFont>
#include <QString>
#include <QVector>

/// One installed family of the font menus: its name and the font that shows it.
struct PLFontFamilyEntry
{
    QString family;
    QFont font;
};

/// The font-family list of the format pages: the installed families (built once for the whole process,
/// sorted by plain comparison, each shown in its own font; a family without a regular font at the small
/// size is left out), and before them this menu's own placeholder for a family that is not installed.
class PLFontFamilyMenuModel : public QAbstractListModel
{
public:
    /// The represented object of an entry (its family) and its tag (-1 for the placeholder).
    static constexpr int FamilyRole = Qt::UserRole;
    static constexpr int TagRole = Qt::UserRole + 1;
    static constexpr int PlaceholderTag = -1;
    /// The small system font size of the menu entries.
    static constexpr double SmallFontSize = 11;

    explicit PLFontFamilyMenuModel(QObject* parent = nullptr);

    /// The process-wide list, built on first use.
    static const QVector<PLFontFamilyEntry>& installedFamilies();
    /// Builds the list from the families given (the font database's by default); for tests.
    static QVector<PLFontFamilyEntry> familyEntries(const QStringList& families);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    bool hasPlaceholder() const { return !m_placeholderTitle.isEmpty(); }
    /// Puts the placeholder entry at index 0 (or retitles it).
    void setPlaceholder(const QString& title, const QString& family);
    void removePlaceholder();
    /// The row of the listed family; -1 when it is not listed.
    int rowOfFamily(const QString& family) const;

private:
    const QVector<PLFontFamilyEntry>& m_families;
    QString m_placeholderTitle;
    QString m_placeholderFamily;
};
