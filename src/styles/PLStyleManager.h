#pragma once

#include "styles/PLColor.h"
#include "styles/PLStyle.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class PLArchiveReader;
class PLArchiveWriter;
class PLDocumentInterface;
class PLEntry;
class PLProject;

/// One style in a font-family snapshot: the style and what its family change touches.
class PLStyleFontUndoItem
{
public:
    PLStyleFontUndoItem(PLStylePtr style, QVariantMap values)
        : m_style(std::move(style))
        , m_values(std::move(values))
    { }
    const PLStylePtr& style() const { return m_style; }
    void setStyle(const PLStylePtr& style) { m_style = style; }
    const QVariantMap& values() const { return m_values; }
    void setValues(const QVariantMap& values) { m_values = values; }

private:
    PLStylePtr m_style;
    QVariantMap m_values;
};

/// The snapshot the project's font-family command keeps for undo.
struct PLStyleFontFamilyUndo
{
    QList<PLStyleFontUndoItem> items;
    QString fontFamily;
};

/// Names in use, handing out free ones: the name itself, else the name followed by " 2", " 3", ...
/// whichever is first free. Names are only added, so a counter per base name resumes where the last
/// search for that base stopped instead of trying every number again.
class PLStyleNameSet
{
public:
    bool contains(const QString& name) const { return m_names.contains(name); }
    void insert(const QString& name) { m_names.insert(name); }
    /// The first free name for the base, without taking it.
    QString freeName(const QString& base) const;
    /// The first free name for the base, taken.
    QString takeFreeName(const QString& base);

private:
    QSet<QString> m_names;
    QHash<QString, qint64> m_nextNumber;
};

/// The style catalogue of a project: per theme one standard style for each style type and any number
/// of custom styles, the theme styles are looked up and drawn in, the font family of all styles and the
/// selection colours. A printed page finds each style's twin in the paper's theme (styleInTheme); nothing
/// switches the catalogue's theme for it. Custom styles are added, removed and imported with undo and
/// keep one name across the themes.
class PLStyleManager
{
public:
    using StyleTable = QMap<QString, PLStylePtr>;

    explicit PLStyleManager(PLProject* project);
    ~PLStyleManager();
    PLStyleManager(const PLStyleManager&) = delete;
    PLStyleManager& operator=(const PLStyleManager&) = delete;

    PLProject* project() const { return m_project; }
    void setProject(PLProject* project) { m_project = project; }
    PLDocumentInterface* document() const;
    bool registerUndo() const { return m_registerUndo; }
    void setRegisterUndo(bool registerUndo) { m_registerUndo = registerUndo; }
    bool notify() const { return m_notify; }
    void setNotify(bool notify) { m_notify = notify; }

    // Theme and colours
    const QString& currentTheme() const { return m_currentTheme; }
    /// Switches the theme styles are drawn in; no undo and no notification.
    void setCurrentTheme(const QString& theme);
    const PLColorPtr& highlightColor() const { return m_highlightColor; }
    const PLColorPtr& focusIndicatorColor() const { return m_focusIndicatorColor; }
    void systemColorsDidChange();

    // Lookups; a name is a style key.
    PLStylePtr standardStyleWithName(const QString& type) const;
    PLStylePtr standardStyleWithName(const QString& type, const QString& forTheme) const;
    PLStylePtr customStyleWithName(const QString& key) const;
    PLStylePtr customStyleWithName(const QString& key, const QString& forTheme) const;
    /// A custom key looks among the custom styles, any other among the standard ones; no fall-back.
    PLStylePtr styleWithName(const QString& key) const;
    PLStylePtr styleWithName(const QString& key, const QString& forTheme) const;
    /// The style of the same key in the theme: the style itself when it is of that theme or has no twin there.
    PLStylePtr styleInTheme(const PLStylePtr& style, const QString& theme) const;
    QStringList customStyleNames() const;
    QList<PLStylePtr> customStyles() const;
    /// The current theme's custom styles by name, case-insensitively.
    QList<PLStylePtr> sortedCustomStyles() const;
    const QStringList& standardStyleNames() const { return m_standardStyleNames; }
    const QHash<QString, StyleTable>& standardStyles() const { return m_standardStyles; }
    const QHash<QString, StyleTable>& customStylesByTheme() const { return m_customStyles; }
    PLStylePtr getStandardStyleEqualTo(const PLStyle& style) const;
    PLStylePtr getCustomStyleEqualTo(const PLStyle& style) const;

    // Custom styles
    /// The base name, else the base name with " 2", " 3", ... whichever is first free.
    QString validCustomStyleName(const QString& name) const;
    PLStylePtr addNewCustomStyle();
    PLStylePtr addNewCustomStyleBasedOn(const QString& key);
    void removeCustomStyle(const QString& key);
    /// Gives the custom style's name to its twins in the other themes, silently.
    void customStyleDidChangeName(const PLStyle& style);
    /// Takes over a style of another catalogue (standard: its values; custom: values or a copy).
    bool importStyleWithName(const QString& key, const PLStyleManager& fromStyleManager);

    // Font family
    const QString& fontFamily() const { return m_fontFamily; }
    void setFontFamily(const QString& family);
    void changeFontFamily(const QString& family);
    PLStyleFontFamilyUndo undoValuesForChangeFontFamily() const;
    void setUndoValuesForChangeFontFamily(const PLStyleFontFamilyUndo& values);

    /// Resets every standard style, each with its own undo step; posts StylesDidChange when asked.
    void resetStyles(bool post);

    // Archive
    void saveStylesWithCoder(PLArchiveWriter& coder) const;
    bool loadStylesWithCoder(PLArchiveReader& coder);
    /// Drops the header, summary and Kanban types from the standard tables of a read document.
    void cleanUpStyles();
    /// Turns an entry's per-view formats of older documents into custom styles.
    void convertFormatsToStylesOfEntry(PLEntry& entry);

private:
    /// What a removed custom style needs to come back: its styles per theme and the tables of the
    /// entries that named it.
    struct CustomStyleRecord
    {
        QString key;
        QHash<QString, PLStylePtr> styles;
        QList<std::pair<std::shared_ptr<PLEntry>, QVariantMap>> entries;
    };
    /// What one view's converted style of an entry is made of: the format objects by identity (equal
    /// formats of older documents are one object) with the entry type and the view. Holding the objects
    /// keeps their addresses from being reused while the key is remembered.
    struct ConvertedFormats
    {
        QString entryType;
        QString view;
        PLStylePtr custom;
        QList<std::pair<QString, std::shared_ptr<PLCellStyle>>> columns;
        std::shared_ptr<PLBarStyle> bar;
        std::shared_ptr<PLBoxStyle> box;

        bool operator==(const ConvertedFormats& other) const = default;
        friend size_t qHash(const ConvertedFormats& formats, size_t seed = 0)
        {
            seed = qHashMulti(
                seed, formats.entryType, formats.view, formats.custom.get(), formats.bar.get(), formats.box.get());
            for (const auto& [column, cell] : formats.columns)
                seed = qHashMulti(seed, column, cell.get());
            return seed;
        }
    };
    /// Quick lookups for bulk work (reading old documents): custom keys by content fingerprint and the
    /// names taken with the next number to try per base name. Rebuilt when the catalogue changed.
    struct Index
    {
        uint64_t generation = ~uint64_t(0);
        QMultiHash<size_t, QString> keysByFingerprint;
        QMultiHash<size_t, PLStylePtr> standardByFingerprint;
        PLStyleNameSet names;
        /// The key each set of old formats was converted to (empty: a standard style).
        QHash<ConvertedFormats, QString> convertedKeys;
        /// Keys of converted styles count up from one random UUID (see nextConvertedKey).
        QUuid convertedKeyBase;
        quint64 convertedKeysMade = 0;
    };

    void makeSelectionColors();
    void catalogueChanged() { ++m_generation; }
    Index& index() const;
    PLStylePtr addCustomStyles(const QString& key, const QHash<QString, PLStylePtr>& styles);
    CustomStyleRecord customStyleUndoRecord(const QString& key) const;
    CustomStyleRecord recordOfSameEntries(const CustomStyleRecord& record) const;
    void didRemoveCustomStyleWithKey(const QString& key);
    void removeKeyEverywhere(const QString& key);
    void addCustomStyleRecord(const CustomStyleRecord& record);
    void removeCustomStyleRecord(const CustomStyleRecord& record);
    void addStyles(const QHash<QString, PLStylePtr>& styles, const QString& key);
    void removeStyles(const QHash<QString, PLStylePtr>& styles, const QString& key);
    void registerUndoStep(std::function<void(PLStyleManager&)> action, const QString& actionKey, bool always = false);
    void postNumberOfStyles(const QVariantMap& userInfo) const;
    QVariantMap addedUserInfo(const QString& key, const QVariant& style) const;
    template <class F> void forEveryStyle(F f) const;
    std::optional<QString> equalStyleKey(
        const PLStyle::Parts& parts, const PLStyle::ColumnStyles& columns, size_t fingerprint) const;
    std::optional<QString> equalConvertedStyleKey(const ConvertedFormats& formats) const;
    PLStylePtr makeConvertedStyle(const ConvertedFormats& formats, const QString& name) const;
    QString convertedStyleKey(const PLStylePtr& converted);
    QString nextConvertedKey();

    QHash<QString, StyleTable> m_standardStyles;
    QHash<QString, StyleTable> m_customStyles;
    PLProject* m_project = nullptr;
    bool m_registerUndo = true;
    bool m_notify = true;
    QString m_currentTheme;
    QString m_fontFamily;
    PLColorPtr m_highlightColor;
    PLColorPtr m_focusIndicatorColor;
    QStringList m_standardStyleNames;
    uint64_t m_generation = 0;
    mutable Index m_index;
    /// Deletes the palette watcher on its own (the main) thread, also when a project read on a worker goes.
    struct PaletteWatcherDeleter
    {
        void operator()(QObject* watcher) const;
    };
    std::unique_ptr<QObject, PaletteWatcherDeleter> m_paletteWatcher;

public:
    /// The object that hears the system's palette changes for the catalogue; null without an application.
    const QObject* paletteWatcher() const { return m_paletteWatcher.get(); }

private:
    // Undo steps of the catalogue hold it weakly through this token, so a step outliving it does nothing.
    std::shared_ptr<PLStyleManager*> m_self;
};
