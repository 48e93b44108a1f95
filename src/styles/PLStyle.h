#pragma once

#include "platform/PLCoding.h"
#include "styles/PLColor.h"

#include <QHash>
#include <QString>

#include <memory>

class PLBarStyle;
class PLCellStyle;
class PLProject;
class PLStyle;

using PLStylePtr = std::shared_ptr<PLStyle>;

/// One named look of a kind of row: the cell style of sheet rows, the cell style of usage rows, the bar
/// style of the Gantt charts and cell styles of single columns. Its parts point back to it and ask it to
/// recompute the row heights it needs when their fonts or texts change.
class PLStyle : public PLCoding, public std::enable_shared_from_this<PLStyle>
{
public:
    /// An empty style: no parts, light theme, the interface font family.
    PLStyle();
    ~PLStyle() override;

    /// The standard style of a style type in a theme, with the default parts of that type.
    static PLStylePtr defaultStyleForEntryType(
        const QString& styleType, const QString& theme, const QString& fontFamily, PLProject* project);

    /// The style type of a standard style, "PLCustomStyle" and a UUID for a custom one.
    const QString& key() const { return m_key; }
    void setKey(const QString& key) { m_key = key; }
    bool isCustomStyle() const { return m_key.contains(QLatin1String("PLCustomStyle")); }
    const QString& theme() const { return m_theme; }
    void setTheme(const QString& theme) { m_theme = theme; }
    const QString& name() const { return m_name; }
    /// Stores the name without undo or notification.
    void setNameWithoutNotify(const QString& name) { m_name = name; }

    const QString& fontFamily() const { return m_fontFamily; }
    /// Stores the family and moves the parts to it.
    void setFontFamily(const QString& family);
    /// Moves every part and column style to the family.
    void changeFontFamily(const QString& family);

    const std::shared_ptr<PLCellStyle>& cellStyle() const { return m_cellStyle; }
    void setCellStyle(const std::shared_ptr<PLCellStyle>& style);
    const std::shared_ptr<PLCellStyle>& usageDetailStyle() const { return m_usageDetailStyle; }
    void setUsageDetailStyle(const std::shared_ptr<PLCellStyle>& style);
    const std::shared_ptr<PLBarStyle>& barStyle() const { return m_barStyle; }
    void setBarStyle(const std::shared_ptr<PLBarStyle>& style);

    /// Cell styles of single columns, by column identifier.
    const QHash<QString, std::shared_ptr<PLCellStyle>>& columnStyles() const { return m_columnStyles; }
    /// The column's cell style, else the cell style of the sheet rows.
    std::shared_ptr<PLCellStyle> cellStyleForColumnWithIdentifier(const QString& identifier) const;

    PLProject* project() const { return m_project; }
    /// Stores the project and gives it to the parts.
    void setProject(PLProject* project);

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
    void adopt(const std::shared_ptr<PLCellStyle>& part);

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
};
