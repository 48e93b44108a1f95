#pragma once

#include "styles/PLCellStyle.h"
#include "styles/PLColor.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QMap>

/// The configuration of the Kanban board (standard view PLKanbanView): per theme the cell styles of the
/// column headers and of the cards and the card border colour, and whether headers show the percent
/// complete of their column and cards the task's notes and resources.
class PLKanbanViewDisplayConfig : public PLContentViewDisplayConfig
{
public:
    using CellStyles = QMap<QString, PLCellStylePtr>;

    bool showPercentCompleteMappings() const { return m_showPercentCompleteMappings; }
    void setShowPercentCompleteMappings(bool show);
    bool showNotes() const { return m_showNotes; }
    void setShowNotes(bool show);
    bool showResources() const { return m_showResources; }
    void setShowResources(bool show);

    /// The styles and border colour of the current theme.
    PLCellStylePtr headerStyle() const { return m_headerStyles.value(currentTheme()); }
    PLCellStylePtr boxStyle() const { return m_boxStyles.value(currentTheme()); }
    PLColorPtr borderColor() const { return m_borderColors.value(currentTheme()); }
    /// The same in the theme of a drawing (the paper's on a printed page); the current ones where the
    /// configuration has none for it.
    PLCellStylePtr headerStyle(const PLDrawContext& context) const
    {
        return m_headerStyles.value(themeForDrawing(context), headerStyle());
    }
    PLCellStylePtr boxStyle(const PLDrawContext& context) const
    {
        return m_boxStyles.value(themeForDrawing(context), boxStyle());
    }
    PLColorPtr borderColor(const PLDrawContext& context) const
    {
        return m_borderColors.value(themeForDrawing(context), borderColor());
    }
    const CellStyles& headerStyles() const { return m_headerStyles; }
    const CellStyles& boxStyles() const { return m_boxStyles; }
    const QMap<QString, PLColorPtr>& borderColors() const { return m_borderColors; }
    /// Sets the current theme's border colour and the card fill to it blended toward white, with undo
    /// (every call is a step, even with the same colour).
    void setBorderColor(const PLColorPtr& color);
    void undoBorderColor(const QVariantMap& record);

    void setCurrentTheme(const QString& theme) override;
    void changeFontFamily(const QString& family) override;
    QVariantMap undoValuesForChangeFontFamily() const override;
    void setUndoValuesForChangeFontFamily(const QVariantMap& values) override;
    void resetOptions() override;
    void undoResetOptions(const QVariantMap& snapshot) override;
    void initResetUndoDict() override;
    bool isCustomSort() const override;
    int32_t filterType() const override { return 1; }
    std::shared_ptr<PLImage> tableImageForTable(const QString& name) const override;
    QString viewClass() const override { return QStringLiteral("PLContentViewKanbanView"); }

    static QString className() { return QStringLiteral("PLKanbanViewDisplayConfig"); }
    static void registerArchiveClass();
    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

protected:
    void initWithName(const QString& name, PLProject* project) override;

private:
    void makeDefaults(const QString& fontFamily);
    void setSwitch(bool& slot, bool value, void (PLKanbanViewDisplayConfig::*setter)(bool));
    QVariantMap borderColorRecord() const;
    /// The cell style of the project's standard style of the type, else the type's defaults.
    PLCellStylePtr standardCellStyle(const QString& type, const QString& theme) const;

    bool m_showPercentCompleteMappings = true;
    bool m_showNotes = true;
    bool m_showResources = true;
    CellStyles m_headerStyles;
    CellStyles m_boxStyles;
    QMap<QString, PLColorPtr> m_borderColors;
};
