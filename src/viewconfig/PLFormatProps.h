#pragma once

#include "platform/PLCoding.h"
#include "styles/PLColor.h"

#include <QString>

#include <memory>

class PLFormatProps;

using PLFormatPropsPtr = std::shared_ptr<PLFormatProps>;

/// The colours of a view in one theme: background, grid lines, today line, work-free time, project range
/// and attention marks. A plain value holder: the configuration's setters register undo and notify.
class PLFormatProps : public PLCoding
{
public:
    /// An empty set (what an archive reader fills in).
    PLFormatProps() = default;
    /// The defaults of the theme: the dark set for PLThemeDark, the light set for any other name.
    explicit PLFormatProps(const QString& theme);

    static PLFormatPropsPtr formatPropsWithTheme(const QString& theme)
    {
        return std::make_shared<PLFormatProps>(theme);
    }

    /// A new set with the same theme and colours.
    PLFormatPropsPtr copy() const { return std::make_shared<PLFormatProps>(*this); }

    const QString& theme() const { return m_theme; }
    void setTheme(const QString& theme) { m_theme = theme; }
    // Colours may be null: a view without background draws on white; the other absent colours are
    // left to the views.
    const PLColorPtr& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const PLColorPtr& color) { m_backgroundColor = copyOf(color); }
    const PLColorPtr& gridColor() const { return m_gridColor; }
    void setGridColor(const PLColorPtr& color) { m_gridColor = copyOf(color); }
    const PLColorPtr& todayColor() const { return m_todayColor; }
    void setTodayColor(const PLColorPtr& color) { m_todayColor = copyOf(color); }
    const PLColorPtr& workfreeColor() const { return m_workfreeColor; }
    void setWorkfreeColor(const PLColorPtr& color) { m_workfreeColor = copyOf(color); }
    const PLColorPtr& projectRangeColor() const { return m_projectRangeColor; }
    void setProjectRangeColor(const PLColorPtr& color) { m_projectRangeColor = copyOf(color); }
    const PLColorPtr& attentionColor() const { return m_attentionColor; }
    void setAttentionColor(const PLColorPtr& color) { m_attentionColor = copyOf(color); }

    static QString className() { return QStringLiteral("PLFormatProps"); }
    static void registerArchiveClass();
    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

    /// Reads the set from the record being decoded: its own record, or a configuration archived before
    /// themes existed, which holds the same keys flat in its own record (without version).
    void readFromCoder(PLArchiveReader& coder);

private:
    static PLColorPtr copyOf(const PLColorPtr& color) { return color ? color->copy() : nullptr; }

    QString m_theme;
    PLColorPtr m_backgroundColor;
    PLColorPtr m_gridColor;
    PLColorPtr m_todayColor;
    PLColorPtr m_workfreeColor;
    PLColorPtr m_projectRangeColor;
    PLColorPtr m_attentionColor;
};
