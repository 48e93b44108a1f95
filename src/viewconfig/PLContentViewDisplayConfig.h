#pragma once

#include "foundation/PLDrawContext.h"
#include "grid/columns/PLColumnDescription.h"
#include "platform/PLCoding.h"
#include "styles/PLColor.h"
#include "viewconfig/PLFormatProps.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>

class PLDocumentInterface;
class PLImage;
class PLProject;
class PLUndoManager;

class PLContentViewDisplayConfig;
using PLContentViewDisplayConfigPtr = std::shared_ptr<PLContentViewDisplayConfig>;

// Notifications of the view configurations (object: the project's document).
inline const QString PLDisplayConfigDidChanged = QStringLiteral("PLDisplayConfigDidChanged");
inline const QString PLCurrentFilterDidChange = QStringLiteral("PLCurrentFilterDidChange");
/// The userInfo key of the configuration that changed.
inline const QString PLDisplayConfigKey = QStringLiteral("PLDisplayConfig");

/// The gradient drawn where a chart is clipped: from the effective background, transparent, to its
/// overlay colour.
struct PLClippingGradient
{
    PLColorPtr startColor;
    PLColorPtr endColor;
};

/// The configuration of one view of a project (a standard view or the user's custom view): identity,
/// theme and colours per theme, display flags, zoom, splitter, current table, filter and sort order and
/// the view's own print settings. Every setter follows one pattern: change test, undo registration on
/// the document's undo manager (when registerUndo is on), store, further effect, notification (when
/// notify is on). Subclasses describe the kinds of view; the rest of the program asks them through the
/// overridable queries.
class PLContentViewDisplayConfig : public PLCoding, public std::enable_shared_from_this<PLContentViewDisplayConfig>
{
public:
    /// An empty configuration (what an archive reader fills in); configurations are made with create().
    PLContentViewDisplayConfig();
    ~PLContentViewDisplayConfig() override;

    /// A configuration of kind T with the construction defaults, named and of the project.
    template <class T> static std::shared_ptr<T> create(const QString& name, PLProject* project)
    {
        auto config = std::make_shared<T>();
        static_cast<PLContentViewDisplayConfig&>(*config).initWithName(name, project);
        return config;
    }

    // Identity and naming.
    const QString& identifier() const { return m_identifier; }
    void setIdentifier(const QString& identifier) { m_identifier = identifier; }
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    /// The name given at construction; a custom view keeps here the standard view it was made from.
    const QString& standardViewName() const { return m_standardViewName; }
    bool isCustomView() const { return m_isCustomView; }
    void setIsCustomView(bool isCustomView) { m_isCustomView = isCustomView; }
    bool canHaveCustomView() const { return m_canHaveCustomView; }
    void setCanHaveCustomView(bool can) { m_canHaveCustomView = can; }
    bool canHaveCustomTable() const { return m_canHaveCustomTable; }
    void setCanHaveCustomTable(bool can) { m_canHaveCustomTable = can; }
    PLProject* project() const { return m_project; }
    virtual void setProject(PLProject* project) { m_project = project; }
    PLDocumentInterface* document() const;
    /// A custom view's name, or a standard view's name from PLViewsStrings.
    QString localizedName() const;
    int compareLocalizedName(const PLContentViewDisplayConfig& other) const;
    QString localizedNameForCurrentTableView() const;

    // Switches.
    bool registerUndo() const { return m_registerUndo; }
    void setRegisterUndo(bool registerUndo) { m_registerUndo = registerUndo; }
    bool notify() const { return m_notify; }
    void setNotify(bool notify) { m_notify = notify; }

    // Themes.
    const QString& currentTheme() const { return m_currentTheme; }
    /// Stores the theme and recomputes the derived colours; subclasses switch their styles too.
    virtual void setCurrentTheme(const QString& theme);
    const QString& savedTheme() const { return m_savedTheme; }
    void setSavedTheme(const QString& theme) { m_savedTheme = theme; }

    // Colours of the current theme.
    PLColorPtr backgroundColor() const;
    PLColorPtr gridColor() const;
    PLColorPtr todayColor() const;
    PLColorPtr workfreeColor() const;
    PLColorPtr projectRangeColor() const;
    PLColorPtr attentionColor() const;
    void setBackgroundColor(const PLColorPtr& color);
    void setGridColor(const PLColorPtr& color);
    void setTodayColor(const PLColorPtr& color);
    void setWorkfreeColor(const PLColorPtr& color);
    void setProjectRangeColor(const PLColorPtr& color);
    void setAttentionColor(const PLColorPtr& color);
    /// The colour set of a theme; null for a theme the configuration does not have.
    PLFormatPropsPtr formatPropsForTheme(const QString& theme) const { return m_colors.value(theme); }
    const QMap<QString, PLFormatPropsPtr>& colors() const { return m_colors; }
    /// The opaque background the view draws: the background composited over white.
    const PLColorPtr& effectiveBackgroundColor() const { return m_effectiveBackgroundColor; }

    // Colours as one drawing shows them: the current theme's on screen and in exported pictures, the paper's
    // theme (the draw context's) on a printed page. Reading them changes nothing: a print preview never
    // turns the window behind it to the paper's colours.
    QString themeForDrawing(const PLDrawContext& context) const;
    PLColorPtr backgroundColor(const PLDrawContext& context) const;
    PLColorPtr effectiveBackgroundColor(const PLDrawContext& context) const;
    PLColorPtr gridColor(const PLDrawContext& context) const;
    PLColorPtr todayColor(const PLDrawContext& context) const;
    PLColorPtr workfreeColor(const PLDrawContext& context) const;
    PLColorPtr projectRangeColor(const PLDrawContext& context) const;
    PLColorPtr attentionColor(const PLDrawContext& context) const;
    /// The context carrying this view's attention colour in its theme (for renderers that draw bars and
    /// boxes without knowing the view).
    PLDrawContext withAttentionColor(PLDrawContext context) const;
    const PLColorPtr& backgroundOverlayColor() const { return m_backgroundOverlayColor; }
    const PLClippingGradient& clippingGradient() const { return m_clippingGradient; }
    /// Recomputes the effective background, its overlay colour and the clipping gradient.
    void updateClippingGradient();

    // Flags.
    bool showsProjectSummary() const { return m_showsProjectSummary; }
    void setShowsProjectSummary(bool shows);
    bool showsDatesWithTime() const { return m_showsDatesWithTime; }
    void setShowsDatesWithTime(bool shows);
    bool indicateCriticalTasks() const { return m_indicateCriticalTasks; }
    void setIndicateCriticalTasks(bool indicate);
    bool indicateOverallocatedEntries() const { return m_indicateOverallocatedEntries; }
    void setIndicateOverallocatedEntries(bool indicate);

    // Zoom and splitter.
    double scaleFactor() const { return m_scaleFactor; }
    void setScaleFactor(double scaleFactor);
    /// Points from the left edge; a stored value out of range reads as 0 or the largest position.
    uint64_t splitterPos() const;
    void setSplitterPos(uint64_t position);

    // Table, filter, sort.
    const QString& currentTableName() const { return m_currentTableName; }
    void setCurrentTableName(const QString& name);
    const QString& currentFilterName() const { return m_currentFilterName; }
    virtual void setCurrentFilterName(const QString& name);
    /// Items "identifier|asc" or "identifier|desc", most significant first.
    const QStringList& orderByColumnNames() const { return m_orderByColumnNames; }
    void setOrderByColumnNames(const QStringList& names);
    /// Empties the order list, nothing else.
    void clearOrderBy() { m_orderByColumnNames.clear(); }
    virtual bool isCustomSort() const { return !m_orderByColumnNames.isEmpty(); }

    // Print settings of the view; null while the project's are used.
    const PLCodingPtr& printInfo() const { return m_printInfo; }
    /// Stores an independent copy of the settings, with undo.
    void setPrintInfo(const PLCodingPtr& printInfo);

    /// Resets the view's format to the defaults as one undo step.
    void reset();
    /// Takes over the format of another configuration (possibly of another project) as one undo step.
    void importValues(const PLContentViewDisplayConfig& source);

    // Undo targets.
    void undoSetCurrentFilterName(const QString& name);
    void undoPrintInfoChange(const PLCodingPtr& printInfo);
    /// The stored form of settings given to the view: a copy on this configuration's document.
    PLCodingPtr storedPrintInfo(const PLCodingPtr& printInfo) const;
    void undoReset(const QVariantMap& snapshot);

    // What kind of view the configuration describes.
    virtual void resetOptions() { }
    virtual void undoResetOptions(const QVariantMap&) { }
    /// Takes the snapshot of the format that reset and import register; subclasses add their keys.
    virtual void initResetUndoDict();
    virtual void importOptions(const PLContentViewDisplayConfig&) { }
    virtual void changeFontFamily(const QString&) { }
    virtual QVariantMap undoValuesForChangeFontFamily() const { return {}; }
    virtual void setUndoValuesForChangeFontFamily(const QVariantMap&) { }
    /// 0: no filterable entries; 1: tasks; 2: resources.
    virtual int32_t filterType() const { return 0; }
    virtual std::shared_ptr<PLImage> tableImageForTable(const QString&) const { return nullptr; }
    /// The name of the content-view class to create; empty for none.
    virtual QString viewClass() const { return {}; }
    virtual bool hasTables() const { return false; }
    virtual bool hasTimeline() const { return false; }
    virtual bool hasBars() const { return false; }
    virtual bool hasBoxes() const { return false; }
    /// The columns of a view without tables that still shows fields (the network diagram).
    virtual PLColumnDescriptionMap columns() const { return {}; }
    virtual QStringList standardTableNames() const { return {}; }
    virtual QStringList customTableNames() const { return {}; }
    virtual QString localizedNameForTableWithName(const QString& name) const;
    /// The style types the view offers.
    virtual QStringList displayTypes() const { return {}; }
    virtual QString displayTypeForEntryType(const QString& entryType) const { return entryType; }
    virtual QString entryTypeForDisplayType(const QString& displayType) const { return displayType; }
    virtual bool currentTableContainsColumnWithName(const QString&) const { return true; }
    virtual bool canInsertColumnWithName(const QString&) const { return false; }

    const QVariantMap& resetUndoDict() const { return m_resetUndoDict; }

    static QString className() { return QStringLiteral("PLContentViewDisplayConfig"); }
    QString archiveClassName() const override { return className(); }
    void encodeWithCoder(PLArchiveWriter& coder) const override;
    bool initWithCoder(PLArchiveReader& coder) override;

protected:
    /// The construction defaults; subclasses call it first and add theirs with both switches off.
    virtual void initWithName(const QString& name, PLProject* project);

    PLUndoManager* undoManager() const;
    /// The zoom factor of the user's default zoom level.
    static double defaultScaleFactor();
    /// Registers `action` on the document's undo manager when registerUndo is on.
    void registerUndoStep(std::function<void(PLContentViewDisplayConfig&)> action, const QString& actionKey);
    /// Registers `action` whatever registerUndo says (undo targets).
    void registerUndoStepAlways(std::function<void(PLContentViewDisplayConfig&)> action, const QString& actionKey);
    /// Posts with the document as object and {PLDisplayConfig: this} plus `userInfo`, when notify is on.
    void postIfNotifying(const QString& name, const QVariantMap& userInfo = {}) const;
    void post(const QString& name, const QVariantMap& userInfo = {}) const;
    QVariant selfVariant() const;
    /// A custom sort unless the order is empty or is the identity column ascending alone (the natural order).
    bool isCustomSortWithIdentityColumn(const QString& identityColumn) const;
    /// This configuration as T, for undo steps of subclasses.
    template <class T> static std::function<void(PLContentViewDisplayConfig&)> as(std::function<void(T&)> body)
    {
        return [body = std::move(body)](PLContentViewDisplayConfig& config) { body(static_cast<T&>(config)); };
    }

    /// Switches registerUndo and notify off for its lifetime and restores them after.
    class Silently
    {
    public:
        explicit Silently(PLContentViewDisplayConfig& config)
            : m_config(config)
            , m_registerUndo(config.m_registerUndo)
            , m_notify(config.m_notify)
        {
            config.m_registerUndo = false;
            config.m_notify = false;
        }
        ~Silently()
        {
            m_config.m_registerUndo = m_registerUndo;
            m_config.m_notify = m_notify;
        }
        Silently(const Silently&) = delete;
        Silently& operator=(const Silently&) = delete;

    private:
        PLContentViewDisplayConfig& m_config;
        bool m_registerUndo;
        bool m_notify;
    };

    QVariantMap m_resetUndoDict;

private:
    PLFormatProps* currentProps() const;
    /// The colour set of the drawing's theme; the current one when the configuration has none for it.
    const PLFormatProps* propsForDrawing(const PLDrawContext& context) const;
    void setColor(const PLColorPtr& color, const PLColorPtr& (PLFormatProps::*getter)() const,
        void (PLFormatProps::*setter)(const PLColorPtr&), void (PLContentViewDisplayConfig::*undo)(const PLColorPtr&),
        const QString& actionKey);
    void setFlag(bool& flag, bool value, void (PLContentViewDisplayConfig::*setter)(bool), const QString& actionKey,
        const QString& notification);
    void defaultColors();
    void filterDidChange();
    void readLegacyColors(PLArchiveReader& coder);

    PLProject* m_project = nullptr;
    QMap<QString, PLFormatPropsPtr> m_colors;
    QString m_currentTableName;
    QString m_currentFilterName;
    QStringList m_orderByColumnNames;
    bool m_showsProjectSummary = false;
    bool m_showsDatesWithTime = false;
    bool m_indicateCriticalTasks = false;
    bool m_indicateOverallocatedEntries = false;
    bool m_registerUndo = true;
    double m_scaleFactor = 1.0;
    double m_splitterPos = 0;
    PLColorPtr m_effectiveBackgroundColor;
    PLColorPtr m_backgroundOverlayColor;
    PLClippingGradient m_clippingGradient;
    PLCodingPtr m_printInfo;
    bool m_notify = true;
    bool m_isCustomView = false;
    bool m_canHaveCustomView = false;
    bool m_canHaveCustomTable = false;
    QString m_currentTheme;
    QString m_savedTheme;
    QString m_identifier;
    QString m_name;
    QString m_standardViewName;
};
