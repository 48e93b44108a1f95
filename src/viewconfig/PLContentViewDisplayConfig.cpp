/*
 * Holds the display settings of one view, such as colours for each theme, zoom, filter, sort order
 * and print settings, and makes their changes undoable. A typical setter returns if nothing
 * changes, registers a step holding the old value, stores the new one and then posts a
 * notification through the project's document. Undo calls a setter again, which registers the
 * redo. The switches m_registerUndo and m_notify silence these two effects. Instances need a
 * shared_ptr owner, because undo steps and notifications reach the object through weak_from_this.
 * The blended background is cached and must be refreshed whenever the theme or its background
 * changes.
 */
#include "viewconfig/PLContentViewDisplayConfig.h"

#include "foundation/PLStringExtensions.h"
#include "foundation/PLUndoSupport.h"
#include "foundation/PLZoomSteps.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLArchiveReader.h"
#include "platform/PLArchiveWriter.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUserDefaults.h"
#include "printing/PLPrintInfo.h"

#include <algorithm>
#include <cmath>

namespace {

const QString viewsTable = QStringLiteral("PLViewsStrings");

// The splitter never sits further than this from the left edge; larger stored values are damage.
constexpr double largestSplitterPos = 1.0e6;

// A copy of archivable settings that shares nothing with them: written and read back.
PLCodingPtr independentCopy(const PLCodingPtr& object)
{
    if (!object)
        return nullptr;
    // The copy holds only what the object writes to an archive; other state does not survive the
    // trip.
    const QByteArray data = PLArchiveWriter::archivedData(codingVariant(object));
    return codingObject(PLArchiveReader::unarchivedObject(data));
}

} // namespace

PLContentViewDisplayConfig::PLContentViewDisplayConfig() = default;

double PLContentViewDisplayConfig::defaultScaleFactor()
{
    // The zoom step of the user default; 4 (150 %) is its registered value.
    const QVariant level
        = PLUserDefaults::standardUserDefaults().objectForKey(QStringLiteral("PLDefaultsDefaultZoomLevel"));
    return zoomFactorForIndex(level.isValid() ? level.toLongLong() : 4);
}

PLContentViewDisplayConfig::~PLContentViewDisplayConfig()
{
    m_registerUndo = false;
}

void PLContentViewDisplayConfig::initWithName(const QString& name, PLProject* project)
{
    // Both switches stay off until the fields have their defaults, so setting up a view leaves no
    // undo step and no notification.
    m_registerUndo = m_notify = false;
    m_project = project;
    m_identifier = newUUIDString();
    // Each call makes a new identifier, so initialising an object a second time gives it a new
    // identity.
    m_name = m_standardViewName = name;
    m_currentTheme = project ? project->currentTheme() : PLThemeLight;
    m_savedTheme.clear();
    m_isCustomView = false;
    m_canHaveCustomView = true;
    m_canHaveCustomTable = false;
    m_scaleFactor = defaultScaleFactor();
    m_splitterPos = 0;
    m_currentTableName.clear();
    m_currentFilterName.clear();
    m_orderByColumnNames.clear();
    m_showsProjectSummary = false;
    m_showsDatesWithTime = true;
    m_indicateCriticalTasks = false;
    m_indicateOverallocatedEntries = true;
    m_resetUndoDict.clear();
    defaultColors();
    m_printInfo.reset();
    m_registerUndo = m_notify = true;
    // Has to follow defaultColors and the choice of theme, since it reads the current theme's
    // background.
    updateClippingGradient();
}

// Replaces the colour sets of all themes. The cached background is not touched, so the caller has
// to run updateClippingGradient afterwards.
void PLContentViewDisplayConfig::defaultColors()
{
    m_colors.clear();
    for (const QString& theme : themeNames())
        m_colors.insert(theme, PLFormatProps::formatPropsWithTheme(theme));
}

PLDocumentInterface* PLContentViewDisplayConfig::document() const
{
    return m_project ? m_project->document() : nullptr;
}

// Null when the view has no project or the project has no document.
PLUndoManager* PLContentViewDisplayConfig::undoManager() const
{
    PLDocumentInterface* document = this->document();
    return document ? document->undoManager() : nullptr;
}

QString PLContentViewDisplayConfig::localizedName() const
{
    // A custom view shows its name as it stands; for a standard view the name is the key into the
    // strings table.
    return m_isCustomView ? m_name : PLLocalizedString(viewsTable, m_name);
}

int PLContentViewDisplayConfig::compareLocalizedName(const PLContentViewDisplayConfig& other) const
{
    // A plain, case-sensitive comparison by character code, not by the rules of the locale. The
    // result is negative, zero or positive.
    return localizedName().compare(other.localizedName());
}

QString PLContentViewDisplayConfig::localizedNameForCurrentTableView() const
{
    return PLLocalizedString(viewsTable, m_currentTableName);
}

QString PLContentViewDisplayConfig::localizedNameForTableWithName(const QString& name) const
{
    return PLLocalizedString(viewsTable, name);
}

// Call it before the new value is stored, with an action that holds the old one. Does nothing
// while m_registerUndo is off.
void PLContentViewDisplayConfig::registerUndoStep(
    std::function<void(PLContentViewDisplayConfig&)> action, const QString& actionKey)
{
    if (m_registerUndo)
        registerUndoStepAlways(std::move(action), actionKey);
}

// Ignores m_registerUndo. The undo counterparts of the filter and print setters use it, so an undo
// can always be redone.
void PLContentViewDisplayConfig::registerUndoStepAlways(
    std::function<void(PLContentViewDisplayConfig&)> action, const QString& actionKey)
{
    // The step holds the configuration weakly: a step outliving its view does nothing.
    std::weak_ptr<PLContentViewDisplayConfig> self = weak_from_this();
    registerUndoAction(
        undoManager(), this,
        [self, action = std::move(action)] {
            if (auto config = self.lock())
                action(*config);
        },
        actionKey);
}

QVariant PLContentViewDisplayConfig::selfVariant() const
{
    // The cast drops const for codingVariant. An object that no shared pointer owns gives a null
    // pointer here.
    return codingVariant(std::const_pointer_cast<PLContentViewDisplayConfig>(weak_from_this().lock()));
}

void PLContentViewDisplayConfig::post(const QString& name, const QVariantMap& userInfo) const
{
    PLDocumentInterface* document = this->document();
    if (!document)
        return;
    QVariantMap info = userInfo;
    // Inserted after the caller's entries, so it replaces one under the same key. Receivers can
    // tell from it which view changed.
    info.insert(PLDisplayConfigKey, selfVariant());
    document->postNotification(name, info);
}

void PLContentViewDisplayConfig::postIfNotifying(const QString& name, const QVariantMap& userInfo) const
{
    if (m_notify)
        post(name, userInfo);
}

// Registers no undo step and posts nothing. Only the colours derived from the theme are brought up
// to date.
void PLContentViewDisplayConfig::setCurrentTheme(const QString& theme)
{
    m_currentTheme = theme;
    updateClippingGradient();
}

PLFormatProps* PLContentViewDisplayConfig::currentProps() const
{
    // Null if the theme has no colour set. The map owns the set, so the pointer must not be kept
    // beyond a change to the map, such as defaultColors makes.
    return m_colors.value(m_currentTheme).get();
}

QString PLContentViewDisplayConfig::themeForDrawing(const PLDrawContext& context) const
{
    // Printing chooses its own theme through the context; on screen the view's theme applies.
    return context.isPrinting() ? themeNameForIndex(context.theme) : m_currentTheme;
}

const PLFormatProps* PLContentViewDisplayConfig::propsForDrawing(const PLDrawContext& context) const
{
    // A theme without a colour set falls back to the current one, and the result is null only if
    // that is missing too.
    if (const PLFormatProps* props = m_colors.value(themeForDrawing(context)).get())
        return props;
    return currentProps();
}

namespace {

// Lets the getters that take a context share one null check: without a colour set the colour is
// null.
PLColorPtr drawingColor(const PLFormatProps* props, const PLColorPtr& (PLFormatProps::*getter)() const)
{
    return props ? (props->*getter)() : nullptr;
}

} // namespace

PLColorPtr PLContentViewDisplayConfig::backgroundColor(const PLDrawContext& context) const
{
    return drawingColor(propsForDrawing(context), &PLFormatProps::backgroundColor);
}

PLColorPtr PLContentViewDisplayConfig::effectiveBackgroundColor(const PLDrawContext& context) const
{
    const PLFormatProps* props = propsForDrawing(context);
    // The cache belongs to the current theme. A print in another theme must not use it and blends
    // its own background below.
    if (props == currentProps() && m_effectiveBackgroundColor)
        return m_effectiveBackgroundColor;
    // The same composition as the current theme's, for the theme of the drawing.
    const PLColorPtr background = props ? props->backgroundColor() : nullptr;
    return background ? background->compositedOver(PLColor::whiteColor()) : PLColor::whiteColor();
}

PLColorPtr PLContentViewDisplayConfig::gridColor(const PLDrawContext& context) const
{
    return drawingColor(propsForDrawing(context), &PLFormatProps::gridColor);
}

PLColorPtr PLContentViewDisplayConfig::todayColor(const PLDrawContext& context) const
{
    return drawingColor(propsForDrawing(context), &PLFormatProps::todayColor);
}

PLColorPtr PLContentViewDisplayConfig::workfreeColor(const PLDrawContext& context) const
{
    return drawingColor(propsForDrawing(context), &PLFormatProps::workfreeColor);
}

PLColorPtr PLContentViewDisplayConfig::projectRangeColor(const PLDrawContext& context) const
{
    return drawingColor(propsForDrawing(context), &PLFormatProps::projectRangeColor);
}

PLColorPtr PLContentViewDisplayConfig::attentionColor(const PLDrawContext& context) const
{
    return drawingColor(propsForDrawing(context), &PLFormatProps::attentionColor);
}

PLDrawContext PLContentViewDisplayConfig::withAttentionColor(PLDrawContext context) const
{
    const PLColorPtr attention = attentionColor(context);
    // The context came in by value, so the caller's stays unchanged. Red stands in when the theme
    // has no attention colour.
    context.attentionColor = attention ? attention->color() : QColor(Qt::red);
    return context;
}

// The getters without a context read the current theme's set; the setters below compare and save
// old values through them.
PLColorPtr PLContentViewDisplayConfig::backgroundColor() const
{
    const PLFormatProps* props = currentProps();
    return props ? props->backgroundColor() : nullptr;
}

PLColorPtr PLContentViewDisplayConfig::gridColor() const
{
    const PLFormatProps* props = currentProps();
    return props ? props->gridColor() : nullptr;
}

PLColorPtr PLContentViewDisplayConfig::todayColor() const
{
    const PLFormatProps* props = currentProps();
    return props ? props->todayColor() : nullptr;
}

PLColorPtr PLContentViewDisplayConfig::workfreeColor() const
{
    const PLFormatProps* props = currentProps();
    return props ? props->workfreeColor() : nullptr;
}

PLColorPtr PLContentViewDisplayConfig::projectRangeColor() const
{
    const PLFormatProps* props = currentProps();
    return props ? props->projectRangeColor() : nullptr;
}

PLColorPtr PLContentViewDisplayConfig::attentionColor() const
{
    const PLFormatProps* props = currentProps();
    return props ? props->attentionColor() : nullptr;
}

void PLContentViewDisplayConfig::setColor(const PLColorPtr& color, const PLColorPtr& (PLFormatProps::*getter)() const,
    void (PLFormatProps::*setter)(const PLColorPtr&), void (PLContentViewDisplayConfig::*undo)(const PLColorPtr&),
    const QString& actionKey)
{
    PLFormatProps* props = currentProps();
    if (!props) {
        // A theme without colour set (a damaged file): it gets the defaults before the change.
        m_colors.insert(m_currentTheme, PLFormatProps::formatPropsWithTheme(m_currentTheme));
        props = currentProps();
    }
    // Read before the change. The step keeps the old colour alive and hands it to the public
    // setter, so undo also refreshes and notifies as a normal change does.
    const PLColorPtr old = (props->*getter)();
    registerUndoStep([undo, old](PLContentViewDisplayConfig& config) { (config.*undo)(old); }, actionKey);
    (props->*setter)(color);
}

void PLContentViewDisplayConfig::setBackgroundColor(const PLColorPtr& color)
{
    // Only the very colour already set counts as no change.
    if (color == backgroundColor())
        return;
    setColor(color, &PLFormatProps::backgroundColor, &PLFormatProps::setBackgroundColor,
        &PLContentViewDisplayConfig::setBackgroundColor, QStringLiteral("PLUndoActionSetDocumentBackgroundColor"));
    // Refreshed before the notification, so that views which redraw in response find the new
    // blend.
    updateClippingGradient();
    postIfNotifying(PLDisplayConfigDidChanged);
}

void PLContentViewDisplayConfig::setGridColor(const PLColorPtr& color)
{
    // Compared with colorsEqual, unlike the background's pointer comparison, so an equal colour in
    // another object is no change here.
    if (colorsEqual(color, gridColor()))
        return;
    setColor(color, &PLFormatProps::gridColor, &PLFormatProps::setGridColor, &PLContentViewDisplayConfig::setGridColor,
        QStringLiteral("PLUndoActionSetGridColor"));
    postIfNotifying(PLDisplayConfigDidChanged);
}

void PLContentViewDisplayConfig::setTodayColor(const PLColorPtr& color)
{
    if (colorsEqual(color, todayColor()))
        return;
    setColor(color, &PLFormatProps::todayColor, &PLFormatProps::setTodayColor,
        &PLContentViewDisplayConfig::setTodayColor, QStringLiteral("PLUndoActionSetTodayColor"));
    postIfNotifying(PLDisplayConfigDidChanged);
}

void PLContentViewDisplayConfig::setWorkfreeColor(const PLColorPtr& color)
{
    if (colorsEqual(color, workfreeColor()))
        return;
    setColor(color, &PLFormatProps::workfreeColor, &PLFormatProps::setWorkfreeColor,
        &PLContentViewDisplayConfig::setWorkfreeColor, QStringLiteral("PLUndoActionSetWorkfreeColor"));
    postIfNotifying(PLDisplayConfigDidChanged);
}

void PLContentViewDisplayConfig::setProjectRangeColor(const PLColorPtr& color)
{
    if (colorsEqual(color, projectRangeColor()))
        return;
    setColor(color, &PLFormatProps::projectRangeColor, &PLFormatProps::setProjectRangeColor,
        &PLContentViewDisplayConfig::setProjectRangeColor, QStringLiteral("PLUndoActionSetProjectRangeColor"));
    postIfNotifying(PLDisplayConfigDidChanged);
}

void PLContentViewDisplayConfig::setAttentionColor(const PLColorPtr& color)
{
    if (colorsEqual(color, attentionColor()))
        return;
    setColor(color, &PLFormatProps::attentionColor, &PLFormatProps::setAttentionColor,
        &PLContentViewDisplayConfig::setAttentionColor, QStringLiteral("PLUndoActionSetAttentionColor"));
    postIfNotifying(PLDisplayConfigDidChanged);
}

// Derives three values in a fixed order: the opaque background, the overlay colour made from it,
// and the gradient made from both. Nothing is registered or posted.
void PLContentViewDisplayConfig::updateClippingGradient()
{
    m_effectiveBackgroundColor.reset();
    m_backgroundOverlayColor.reset();
    m_clippingGradient = {};
    // A translucent background is seen as blended over white: every view draws an opaque colour.
    const PLColorPtr background = backgroundColor();
    m_effectiveBackgroundColor = background ? background->compositedOver(PLColor::whiteColor()) : PLColor::whiteColor();
    m_backgroundOverlayColor = m_effectiveBackgroundColor->overlayColor();
    const PLColorPtr& e = m_effectiveBackgroundColor;
    // The gradient starts from the background's own colour at zero opacity and ends in the overlay
    // colour.
    m_clippingGradient.startColor
        = PLColor::colorWithRed(e->redComponent(), e->greenComponent(), e->blueComponent(), 0);
    m_clippingGradient.endColor = m_backgroundOverlayColor;
}

// Common tail of the plain switches. The caller has already checked that the value differs;
// otherwise an undo step without effect would be registered. The flag is a reference to the
// member, so assigning it changes the object.
void PLContentViewDisplayConfig::setFlag(bool& flag, bool value, void (PLContentViewDisplayConfig::*setter)(bool),
    const QString& actionKey, const QString& notification)
{
    const bool old = flag;
    registerUndoStep([setter, old](PLContentViewDisplayConfig& config) { (config.*setter)(old); }, actionKey);
    flag = value;
    postIfNotifying(notification);
}

void PLContentViewDisplayConfig::setShowsProjectSummary(bool shows)
{
    if (shows == m_showsProjectSummary)
        return;
    // Spelled out instead of using setFlag, because the task filter has to run after the flag is
    // stored and before the notification is posted.
    const bool old = m_showsProjectSummary;
    registerUndoStep([old](PLContentViewDisplayConfig& config) { config.setShowsProjectSummary(old); },
        QStringLiteral("PLUndoActionToggleProjectSummary"));
    m_showsProjectSummary = shows;
    // The rows follow whatever the notify switch says.
    if (m_project)
        m_project->applyTaskFilter();
    postIfNotifying(PLCurrentFilterDidChange);
}

void PLContentViewDisplayConfig::setShowsDatesWithTime(bool shows)
{
    if (shows == m_showsDatesWithTime)
        return;
    // The toggle shares its undo name with the project summary's.
    setFlag(m_showsDatesWithTime, shows, &PLContentViewDisplayConfig::setShowsDatesWithTime,
        QStringLiteral("PLUndoActionToggleProjectSummary"), PLDisplayConfigDidChanged);
}

void PLContentViewDisplayConfig::setIndicateCriticalTasks(bool indicate)
{
    if (indicate == m_indicateCriticalTasks)
        return;
    setFlag(m_indicateCriticalTasks, indicate, &PLContentViewDisplayConfig::setIndicateCriticalTasks,
        QStringLiteral("PLUndoActionToggleIndicateCriticalTasks"), PLDisplayConfigDidChanged);
}

void PLContentViewDisplayConfig::setIndicateOverallocatedEntries(bool indicate)
{
    if (indicate == m_indicateOverallocatedEntries)
        return;
    setFlag(m_indicateOverallocatedEntries, indicate, &PLContentViewDisplayConfig::setIndicateOverallocatedEntries,
        QStringLiteral("PLUndoActionToggleIndicateOverallocatedEntries"), PLDisplayConfigDidChanged);
}

void PLContentViewDisplayConfig::setScaleFactor(double scaleFactor)
{
    // An exact comparison is enough, since undo hands back the very value that was stored. The
    // factor is taken as given, without limits.
    if (scaleFactor == m_scaleFactor)
        return;
    const double old = m_scaleFactor;
    registerUndoStep([old](PLContentViewDisplayConfig& config) { config.setScaleFactor(old); },
        QStringLiteral("PLUndoActionChangeScaleFactor"));
    m_scaleFactor = scaleFactor;
    postIfNotifying(PLDisplayConfigDidChanged);
}

uint64_t PLContentViewDisplayConfig::splitterPos() const
{
    // Converting a negative, huge or non-numeric double to an integer is undefined: clamp first.
    if (!std::isfinite(m_splitterPos) || m_splitterPos <= 0)
        return 0;
    // Fractions are dropped: 250.7 gives 250, and a stored 5.0e7 gives 1000000.
    return uint64_t(std::min(m_splitterPos, largestSplitterPos));
}

void PLContentViewDisplayConfig::setSplitterPos(uint64_t position)
{
    // Moving the splitter registers no undo step and posts nothing. The limit matches the one
    // applied on reading.
    m_splitterPos = std::min(double(position), largestSplitterPos);
}

void PLContentViewDisplayConfig::setCurrentTableName(const QString& name)
{
    // Choosing a table is announced but cannot be undone through this setter.
    if (name == m_currentTableName)
        return;
    m_currentTableName = name;
    postIfNotifying(PLDisplayConfigDidChanged);
}

// There is no test for an equal name: setting the same filter again registers a step and applies
// the filter afresh.
void PLContentViewDisplayConfig::setCurrentFilterName(const QString& name)
{
    const QString old = m_currentFilterName;
    registerUndoStep([old](PLContentViewDisplayConfig& config) { config.undoSetCurrentFilterName(old); },
        QStringLiteral("PLUndoActionChangeCurrentFilter"));
    // Stored before the rows are filtered and the change is posted, so both see the new name.
    m_currentFilterName = name;
    if (m_notify)
        filterDidChange();
    postIfNotifying(PLCurrentFilterDidChange);
}

// Acts whatever the two switches say, and registers its own opposite. After a change from A to B,
// undo stores A and leaves a step holding B, which serves as the redo.
void PLContentViewDisplayConfig::undoSetCurrentFilterName(const QString& name)
{
    const QString old = m_currentFilterName;
    registerUndoStepAlways([old](PLContentViewDisplayConfig& config) { config.undoSetCurrentFilterName(old); },
        QStringLiteral("PLUndoActionChangeCurrentFilter"));
    m_currentFilterName = name;
    filterDidChange();
    post(PLCurrentFilterDidChange);
}

void PLContentViewDisplayConfig::filterDidChange()
{
    // The rows of the view's kind follow its filter.
    if (m_project && filterType() == 1)
        m_project->applyTaskFilter();
    else if (m_project && filterType() == 2)
        m_project->applyResourceFilter();
}

void PLContentViewDisplayConfig::setOrderByColumnNames(const QStringList& names)
{
    // Stored first, then the project is told, even while m_notify is off. No undo step is made and
    // no notification is posted here.
    m_orderByColumnNames = names;
    if (m_project && filterType() == 1)
        m_project->taskOrderDidChange();
    else if (m_project && filterType() == 2)
        m_project->resourceOrderDidChange();
}

bool PLContentViewDisplayConfig::isCustomSortWithIdentityColumn(const QString& identityColumn) const
{
    if (m_orderByColumnNames.isEmpty())
        return false;
    // The identity column alone, ascending, is the natural order. For a column "ID", the list
    // "ID|asc" gives false, while "ID|desc", or "ID|asc" followed by a second column, gives true.
    return !(m_orderByColumnNames.size() == 1
        && m_orderByColumnNames.constFirst() == identityColumn + QStringLiteral("|asc"));
}

void PLContentViewDisplayConfig::setPrintInfo(const PLCodingPtr& printInfo)
{
    // The step keeps the old object itself. That is enough, because the member moves on to a
    // separate copy of the new settings and no longer points to the old ones.
    const PLCodingPtr current = m_printInfo;
    registerUndoStep([current](PLContentViewDisplayConfig& config) { config.undoPrintInfoChange(current); },
        QStringLiteral("PLUndoActionProjectPrintInfoChange"));
    m_printInfo = storedPrintInfo(printInfo);
}

PLCodingPtr PLContentViewDisplayConfig::storedPrintInfo(const PLCodingPtr& printInfo) const
{
    // The view's own settings serve this configuration's document as the project's serve theirs: a copy on
    // that document, with undo and notifications on (an archive round trip would leave both off and no
    // document, and the paper defaults and print fields would have nothing to ask).
    if (const auto settings = std::dynamic_pointer_cast<PLPrintInfo>(printInfo)) {
        std::shared_ptr<PLPrintInfo> stored = settings->copy();
        if (PLDocumentInterface* own = document())
            stored->setDocument(own);
        return stored;
    }
    // Null arrives here as well, since the cast above fails for it, and stays null.
    return independentCopy(printInfo);
}

void PLContentViewDisplayConfig::undoPrintInfoChange(const PLCodingPtr& printInfo)
{
    // The redo step gets a copy of the present settings, so later changes to the live object
    // cannot alter what redo brings back.
    const PLCodingPtr current = storedPrintInfo(m_printInfo);
    registerUndoStepAlways([current](PLContentViewDisplayConfig& config) { config.undoPrintInfoChange(current); },
        QStringLiteral("PLUndoActionProjectPrintInfoChange"));
    // Takes over the step's object directly, without another copy and without a notification.
    m_printInfo = printInfo;
}
