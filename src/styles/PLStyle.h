#pragma once

#include "platform/PLCoding.h"
#include "styles/PLColor.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class PLBarStyle;
class PLBoxStyle;
class PLCellStyle;
class PLContentViewDisplayConfig;
class PLDocumentInterface;
class PLProject;
class PLStyle;
class PLUndoManager;

using PLStylePtr = std::shared_ptr<PLStyle>;

/// One named look of a kind of row: the cell style of sheet rows, the cell style of usage rows, the bar
/// style of the Gantt charts, the box style of the network diagram and cell styles of single columns.
/// Its parts point back to it and ask it to recompute the row heights it needs when their fonts or texts
/// change. The commands of the format editors act on all parts as one undo step and one notification.
class PLStyle : public PLCoding, public std::enable_shared_from_this<PLStyle>
{
public:
    /// An empty style: no parts, light theme, the interface font family.
    PLStyle();
    /// For copies, which take every value from their original: no defaults made first.
    struct CopyTag
    {
        explicit CopyTag() = default;
    };
    explicit PLStyle(CopyTag) { }
    ~PLStyle() override;

    /// The standard style of a style type in a theme, with the default parts of that type.
    static PLStylePtr defaultStyleForEntryType(
        const QString& styleType, const QString& theme, const QString& fontFamily, PLProject* project);

    /// A new style with this one's project and values; the column styles are copied too.
    PLStylePtr copy() const;
    /// A copy without the bar and/or the box part, for a caller that puts parts of its own there.
    PLStylePtr copyWithoutParts(bool withoutBar, bool withoutBox) const;
    /// Takes over copies of the other style's parts and column styles, its name, key, theme, family and
    /// attention colour, silently. Column styles of identifiers the other lacks stay.
    void updateValues(const PLStyle& other);
    /// Pairwise equal parts; name, key, theme, family and column styles do not count.
    bool isEqual(const PLStyle& other) const;
    /// The four parts of a style, for comparing and hashing a style before it is made.
    struct Parts
    {
        const PLCellStyle* cell = nullptr;
        const PLCellStyle* usageDetail = nullptr;
        const PLBarStyle* bar = nullptr;
        const PLBoxStyle* box = nullptr;
    };
    Parts parts() const;
    /// Whether a style with these parts would be equal to this one.
    bool hasEqualParts(const Parts& parts) const;
    /// A hash of the parts' visible values: equal styles have equal fingerprints.
    size_t contentFingerprint() const { return contentFingerprint(parts()); }
    static size_t contentFingerprint(const Parts& parts);

    /// The style type of a standard style, "PLCustomStyle" and a UUID for a custom one.
    const QString& key() const { return m_key; }
    void setKey(const QString& key) { m_key = key; }
    bool isCustomStyle() const { return m_key.contains(QLatin1String("PLCustomStyle")); }
    const QString& theme() const { return m_theme; }
    void setTheme(const QString& theme) { m_theme = theme; }
    const QString& name() const { return m_name; }
    /// Renames with undo; a custom style's twins in the other themes follow.
    void setName(const QString& name);
    /// Stores the name without undo or notification.
    void setNameWithoutNotify(const QString& name) { m_name = name; }
    QString description() const { return m_name; }
    /// Orders by name, case-insensitively (negative, zero or positive).
    int compareName(const PLStyle& other) const;

    const QString& fontFamily() const { return m_fontFamily; }
    /// Stores the family and moves the parts to it.
    void setFontFamily(const QString& family);
    /// Moves every part and column style to the family.
    void changeFontFamily(const QString& family);
    QVariantMap undoValuesForChangeFontFamily() const;
    void setUndoValuesForChangeFontFamily(const QVariantMap& values);

    // Commands of the format editors, each one undo step and one StylesDidChange.
    void resetStyles();
    void resetTextStyles();
    void importValues(const PLStyle& other);
    void changeBackgroundColor(const PLColorPtr& color);
    void changeTextColor(const PLColorPtr& color);
    void changeBarColor(const PLColorPtr& color);
    void changeBarShape(uint64_t preset);
    void changeBarText(const QVariant& value);
    void changeBoxColor(const PLColorPtr& color);
    void changeBoxTextColor(const PLColorPtr& color);
    void changeBoxShape(uint64_t preset);

    /// Snapshot of the family, the parts and the column styles.
    QVariantMap undoDictionary() const;
    void setUndoDictionary(const QVariantMap& dictionary);
    /// Undo target of the commands: registers the inverse, applies, posts StylesDidChange.
    void undoStyleChanges(const QVariantMap& dictionary);

    /// Replaces the drawing of the demonstration task's box or bar in previews (by default the style
    /// parts' own drawing); an empty painter restores the default. Every preview is drawn anew after.
    using PreviewPainter
        = std::function<void(const PLStyle& style, const PLContentViewDisplayConfig& config, QImage& image)>;
    static void setPreviewPainter(PreviewPainter painter);
    /// The sample of the style for menus, for the project's current view; null without one, or when the
    /// view has neither boxes nor tables. Kept until a value it shows, the view or its background changes.
    QImage previewImage() const;

    const std::shared_ptr<PLCellStyle>& cellStyle() const { return m_cellStyle; }
    void setCellStyle(const std::shared_ptr<PLCellStyle>& style);
    const std::shared_ptr<PLCellStyle>& usageDetailStyle() const { return m_usageDetailStyle; }
    void setUsageDetailStyle(const std::shared_ptr<PLCellStyle>& style);
    const std::shared_ptr<PLBarStyle>& barStyle() const { return m_barStyle; }
    void setBarStyle(const std::shared_ptr<PLBarStyle>& style);
    const std::shared_ptr<PLBoxStyle>& boxStyle() const { return m_boxStyle; }
    void setBoxStyle(const std::shared_ptr<PLBoxStyle>& style);

    /// Cell styles of single columns, by column identifier.
    using ColumnStyles = QHash<QString, std::shared_ptr<PLCellStyle>>;
    const ColumnStyles& columnStyles() const { return m_columnStyles; }
    /// The column's cell style, else the cell style of the sheet rows.
    std::shared_ptr<PLCellStyle> cellStyleForColumnWithIdentifier(const QString& identifier) const;
    /// Sets (or, with null, removes) a column's cell style, with undo and PLColumnStyleDidChange.
    void setColumnStyle(const std::shared_ptr<PLCellStyle>& style, const QString& forColumnWithIdentifier);
    void removeCellStyleForColumnWithIdentifier(const QString& identifier);
    /// Empties the column styles without undo or notification.
    void clearColumnStyles() { m_columnStyles.clear(); }
    /// Adds copies of the given column styles, replacing those of the same identifier.
    void copyColumnStyles(const QHash<QString, std::shared_ptr<PLCellStyle>>& columnStyles);

    PLProject* project() const { return m_project; }
    /// Stores the project and gives it to the parts and column styles.
    void setProject(PLProject* project);
    PLDocumentInterface* document() const;
    PLUndoManager* undoManager() const;

    bool registerUndo() const { return m_registerUndo; }
    void setRegisterUndo(bool registerUndo) { m_registerUndo = registerUndo; }
    bool notify() const { return m_notify; }
    void setNotify(bool notify) { m_notify = notify; }

    /// The least row height the cell part, the column styles and the bar part need.
    double minimumRowHeight() const { return m_minimumRowHeight; }
    /// The least row height the cell part and the column styles need (tables without bars).
    double minimumTableRowHeight() const { return m_minimumTableRowHeight; }
    void updateMinimumRowHeight();

    const PLColorPtr& attentionColor() const { return m_attentionColor; }
    /// Stores the colour and passes it to the cell and bar parts.
    void setAttentionColor(const PLColorPtr& color);
    bool useAttentionColor() const { return m_useAttentionColor; }
    void setUseAttentionColor(bool use);
    /// Lets every part recompute the colour it shows over the view background.
    void updateEffectiveBgColor();

    static QString className() { return QStringLiteral("PLStyle"); }
    static void registerArchiveClass();
    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

private:
    void takeOverValues(const PLStyle& other, bool bar, bool box);
    void adopt(const std::shared_ptr<PLCellStyle>& part);
    template <class Body> void runCommand(const QString& actionKey, Body body);
    void undoName(const QString& name);
    void tellCatalogueOfName();
    void postToDocument(const QString& name, const QVariantMap& userInfo = {}) const;
    void registerUndoStep(std::function<void(PLStyle&)> action, const QString& actionKey, bool always = false);
    /// Every present part, for what they all do alike.
    template <class F> void forEachPart(F f) const;

    QHash<QString, std::shared_ptr<PLCellStyle>> m_columnStyles;
    double m_minimumRowHeight = 0;
    double m_minimumTableRowHeight = 0;
    PLProject* m_project = nullptr;
    QString m_name;
    PLColorPtr m_attentionColor;
    bool m_useAttentionColor = false;
    bool m_registerUndo = true;
    bool m_notify = true;
    QString m_key;
    QString m_theme;
    QString m_fontFamily;
    std::shared_ptr<PLCellStyle> m_cellStyle;
    std::shared_ptr<PLCellStyle> m_usageDetailStyle;
    std::shared_ptr<PLBarStyle> m_barStyle;
    std::shared_ptr<PLBoxStyle> m_boxStyle;
    struct PreviewCache
    {
        QImage image;
        size_t key = 0;
    };
    mutable PreviewCache m_preview;
};

template <class F> inline void PLStyle::forEachPart(F f) const
{
    if (m_cellStyle)
        f(*m_cellStyle);
    if (m_usageDetailStyle)
        f(*m_usageDetailStyle);
    if (m_barStyle)
        f(*m_barStyle);
    if (m_boxStyle)
        f(*m_boxStyle);
}
