// The project's views: the configurations of the eight standard views and of the custom views, the current
// view, and the theme, print mode and font families handed down to every configuration and the styles.

#include "model/assignments/PLAssignment.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLDocumentWindowControllerInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLScopedSwitches.h"
#include "styles/PLStyleManager.h"
#include "viewconfig/PLGanttViewDisplayConfig.h"
#include "viewconfig/PLKanbanViewDisplayConfig.h"
#include "viewconfig/PLNetworkViewDisplayConfig.h"
#include "viewconfig/PLReportViewDisplayConfig.h"
#include "viewconfig/PLResourceSheetDisplayConfig.h"
#include "viewconfig/PLTaskSheetDisplayConfig.h"
#include "viewconfig/PLTrackingViewDisplayConfig.h"
#include "viewconfig/PLUsageViewDisplayConfig.h"

#include <optional>

// What it takes to bring a removed custom view back: the configuration itself, kept alive by this
// record, and the values that the tasks, resources and assignments held for the view.
struct PLProject::CustomViewUndoRecord
{
    std::shared_ptr<PLContentViewDisplayConfig> config;
    QList<PLEntryUndoRecord> tasks;
    QList<PLEntryUndoRecord> resources;
    QList<PLEntryUndoRecord> assignments;
};

// A snapshot of the fonts, with the configurations' values keyed by view name. The style manager's
// part stays empty if the project had none when the snapshot was taken.
struct PLProject::FontFamilyUndoValues
{
    QMap<QString, QVariantMap> configs;
    std::optional<PLStyleFontFamilyUndo> styleManager;
    QString fontFamily;
};

namespace {

const QString ViewsTable = QStringLiteral("PLViewsStrings");
// Shown when the current custom view is removed, so it has to name an entry of standardViews().
const QString FirstStandardView = QStringLiteral("PLTaskGantt");

using ConfigFactory = std::shared_ptr<PLContentViewDisplayConfig> (*)(const QString&, PLProject*);

// Gives the configuration classes one common signature, so that the tables below can hold plain
// function pointers.
template <class T> std::shared_ptr<PLContentViewDisplayConfig> makeConfig(const QString& name, PLProject* project)
{
    return PLContentViewDisplayConfig::create<T>(name, project);
}

struct StandardView
{
    QString name;
    ConfigFactory create;
};

const QList<StandardView>& standardViews()
{
    // The names are the keys of m_viewDisplayConfigs, and their order is the order of
    // standardViewNames() and of the title search. A view added here is picked up by
    // initStandardViews without further changes.
    static const QList<StandardView> views {
        { QStringLiteral("PLTaskGantt"), &makeConfig<PLGanttViewDisplayConfig> },
        { QStringLiteral("PLTaskGanttTracking"), &makeConfig<PLTrackingViewDisplayConfig> },
        { QStringLiteral("PLTaskNetworkDiagram"), &makeConfig<PLNetworkViewDisplayConfig> },
        { QStringLiteral("PLKanbanView"), &makeConfig<PLKanbanViewDisplayConfig> },
        { QStringLiteral("PLTaskSheet"), &makeConfig<PLTaskSheetDisplayConfig> },
        { QStringLiteral("PLTaskUsage"), &makeConfig<PLTaskUsageViewDisplayConfig> },
        { QStringLiteral("PLResourceSheet"), &makeConfig<PLResourceSheetDisplayConfig> },
        { QStringLiteral("PLResourceUsage"), &makeConfig<PLResourceUsageDisplayConfig> },
    };
    return views;
}

/// The report views, after the standard views in the menus and the navigation: their tables are the reports.
const QList<StandardView>& reportViews()
{
    static const QList<StandardView> views {
        { QStringLiteral("PLReports"), &makeConfig<PLReportViewDisplayConfig> },
    };
    return views;
}

QStringList namesOf(const QList<StandardView>& views)
{
    QStringList names;
    for (const StandardView& view : views)
        names.append(view.name);
    return names;
}

QVariantMap viewsUserInfo(const std::shared_ptr<PLContentViewDisplayConfig>& config, const char* action)
{
    QVariantMap userInfo { { PLActionKey, QLatin1String(action) } };
    // The key is left out for a null configuration, as after a deletion. Receivers must look at
    // the action before they expect a configuration.
    if (config)
        userInfo.insert(PLDisplayConfigKey, codingVariant(config));
    return userInfo;
}

} // namespace

// Standard views

const QStringList& PLProject::standardViewNames()
{
    static const QStringList names = namesOf(standardViews());
    return names;
}

const QStringList& PLProject::reportViewNames()
{
    static const QStringList names = namesOf(reportViews());
    return names;
}

std::optional<PLProject::ViewChoice> PLProject::viewChoiceForTitle(const QString& title) const
{
    const auto matches = [&title](const QString& name) { return name.compare(title, Qt::CaseInsensitive) == 0; };
    // The order sets the priority: if a custom view bears the same title as a standard view, the
    // standard view is found first.
    QStringList names = standardViewNames() + reportViewNames() + m_customViewNames;
    for (const QString& name : names) {
        const auto config = m_viewDisplayConfigs.value(name);
        if (!config)
            continue;
        // Both the localized title and the internal name are accepted, so a choice stored under
        // the internal name still works in another language.
        if (matches(config->localizedName()) || matches(name))
            return ViewChoice { name, QString() };
    }
    // A report is chosen by its own name, as the View menu lists it under Reports.
    for (const QString& name : reportViewNames()) {
        // Reached only when no view matched, so a view's title goes before a report's. The result
        // names the report view together with the table to show in it.
        const auto config = m_viewDisplayConfigs.value(name);
        if (!config)
            continue;
        for (const QString& table : config->standardTableNames()) {
            if (matches(config->localizedNameForTableWithName(table)) || matches(table))
                return ViewChoice { name, table };
        }
    }
    return std::nullopt;
}

bool PLProject::showViewWithTitle(const QString& title)
{
    const std::optional<ViewChoice> choice = viewChoiceForTitle(title);
    if (!choice)
        return false;
    // The table is chosen before the view, because setCurrentViewName passes the configuration to
    // the window. If the report view is already current, that call returns early and the new table
    // name is the whole change.
    if (!choice->table.isEmpty()) {
        if (PLContentViewDisplayConfig* config = m_viewDisplayConfigs.value(choice->view).get())
            config->setCurrentTableName(choice->table);
    }
    setCurrentViewName(choice->view);
    return true;
}

QStringList PLProject::localizedStandardViewNames()
{
    QStringList names;
    for (const QString& name : standardViewNames())
        names.append(localizedNameForView(name));
    return names;
}

QString PLProject::localizedNameForView(const QString& name)
{
    return PLLocalizedString(ViewsTable, name);
}

QString PLProject::localizedNameForTheme(const QString& theme)
{
    return PLLocalizedString(ViewsTable, theme);
}

void PLProject::initStandardViews()
{
    // Creates fresh configurations bound to this project. An entry already stored under one of
    // these names is replaced.
    for (const StandardView& view : standardViews() + reportViews())
        m_viewDisplayConfigs.insert(view.name, view.create(view.name, this));
}

// Builds a new configuration with the defaults of the standard view. It is not stored in the
// project, so changes to it do not affect the project's own view of that name. Names of custom
// views answer null.
std::shared_ptr<PLContentViewDisplayConfig> PLProject::displayConfigWithStandardView(const QString& name)
{
    for (const StandardView& view : standardViews() + reportViews()) {
        if (view.name == name)
            return view.create(name, this);
    }
    return nullptr;
}

std::shared_ptr<PLContentViewDisplayConfig> PLProject::displayConfigForViewWithName(const QString& name) const
{
    return m_viewDisplayConfigs.value(name);
}

std::shared_ptr<PLContentViewDisplayConfig> PLProject::displayConfigWithIdentifier(const QString& identifier) const
{
    // The map is keyed by name, so the identifier needs a walk over the values.
    for (const auto& config : m_viewDisplayConfigs) {
        if (config->identifier() == identifier)
            return config;
    }
    return nullptr;
}

// The current view

void PLProject::setCurrentViewName(const QString& name)
{
    if (name == m_currentViewName)
        return;
    // Stored first, so that the configuration fetched next is that of the new view.
    m_currentViewName = name;
    PLContentViewDisplayConfig* config = currentConfig();
    if (config) {
        // The summary graphs and the filter are brought up to date before the window shows the
        // view. Filter type 1 filters tasks, 2 filters resources, and other values apply no filter
        // here.
        if (config->hasTimeline())
            updateSummaryGraphs();
        if (config->filterType() == 1)
            applyTaskFilter();
        else if (config->filterType() == 2)
            applyResourceFilter();
        if (PLDocumentWindowControllerInterface* window = controller())
            window->showViewWithConfig(config);
    }
    if (m_notify)
        postNotification(CurrentViewDidChange);
}

// Differs from setCurrentViewName in that it registers an undo step each time, even for the same
// name, and does not ask m_notify before it posts.
void PLProject::undoableSetCurrentViewName(const QString& name)
{
    const QString old = m_currentViewName;
    // The inverse calls this same method, which registers its own inverse in turn; that is how
    // redo comes about. The old name must be read before it is overwritten.
    registerInverse([old](PLProject& project) { project.undoableSetCurrentViewName(old); });
    m_currentViewName = name;
    PLContentViewDisplayConfig* config = currentConfig();
    if (!config)
        return;
    if (config->hasTimeline())
        updateSummaryGraphs();
    if (config->filterType() == 1)
        applyTaskFilter();
    else if (config->filterType() == 2)
        applyResourceFilter();
    if (PLDocumentWindowControllerInterface* window = controller())
        window->showViewWithConfig(config);
    postNotification(CurrentViewDidChange);
}

// Custom views

QString PLProject::uniqueCustomViewName(const QString& wanted) const
{
    QString name = wanted;
    // Each candidate is built from the wanted name, not from the previous one: with "Plan" and
    // "Plan 2" taken, the result is "Plan 3" and not "Plan 2 2".
    for (qsizetype number = 2; m_customViewNames.contains(name); ++number)
        name = QStringLiteral("%1 %2").arg(wanted).arg(number);
    return name;
}

void PLProject::addCustomView(const std::shared_ptr<PLContentViewDisplayConfig>& config, const QString& wantedName)
{
    if (!config)
        return;
    const QString name = uniqueCustomViewName(wantedName);
    {
        PLQuietScope quiet(*config, PLSwitchesOnAtEnd {});
        config->setIsCustomView(true);
        config->setName(name);
        config->setProject(this);
        // A view with tables needs one to show, so a grid that brings no custom table gets a first
        // one, which also becomes current. A configuration that already has custom tables keeps
        // them.
        if (config->hasTables() && config->customTableNames().isEmpty()) {
            if (auto* grid = dynamic_cast<PLGridViewDisplayConfig*>(config.get())) {
                const QString table = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("Table"));
                grid->addCustomTable(table);
                grid->setCurrentTableName(table);
            }
        }
    }

    // The list of names and the map of configurations must change together: removal and renaming
    // require the name in both.
    m_customViewNames.append(name);
    m_viewDisplayConfigs.insert(name, config);
    if (m_registerUndo) {
        // The inverse holds the configuration rather than the name. This keeps it alive, and the
        // name is read from it when the undo runs.
        registerInverse([config](PLProject& project) { project.removeCustomViewForUndo(config); },
            QStringLiteral("PLUndoActionAddCustomView"));
    }
    if (m_notify)
        postNotification(NumberOfViewsDidChange, viewsUserInfo(config, "add"));
}

// Has to run before dropCustomView, while the tasks, resources and assignments still hold their
// values for the view. Each of them adds what it has to the list for its kind.
std::shared_ptr<PLProject::CustomViewUndoRecord> PLProject::undoDictionaryForCustomView(
    const std::shared_ptr<PLContentViewDisplayConfig>& config) const
{
    auto record = std::make_shared<CustomViewUndoRecord>();
    record->config = config;
    const QString name = config->name();
    for (const auto& task : m_tasks)
        task->willRemoveCustomView(name, record->tasks);
    for (const auto& resource : m_resources)
        resource->willRemoveCustomView(name, record->resources);
    for (const auto& assignment : m_assignments)
        assignment->willRemoveCustomView(name, record->assignments);
    return record;
}

void PLProject::removeCustomView(const QString& name)
{
    // Only custom views: the eight standard views always stay.
    const auto config = m_viewDisplayConfigs.value(name);
    if (!config || !m_customViewNames.contains(name))
        return;
    // Without an undo manager the record would have no use, and collecting it visits each task,
    // resource and assignment.
    if (m_registerUndo && undoManager()) {
        const auto record = undoDictionaryForCustomView(config);
        registerInverse([record](PLProject& project) { project.addCustomViewForUndo(record); },
            QStringLiteral("PLUndoActionRemoveCustomView"));
    }
    dropCustomView(name);
    if (m_notify)
        postNotification(NumberOfViewsDidChange, viewsUserInfo(nullptr, "delete"));
}

void PLProject::dropCustomView(const QString& name)
{
    // The view leaves both containers before the entries are told, so none of them can still find
    // it in the project.
    m_customViewNames.removeAll(name);
    m_viewDisplayConfigs.remove(name);
    for (const auto& task : std::as_const(m_tasks))
        task->didRemoveCustomView(name);
    for (const auto& resource : std::as_const(m_resources))
        resource->didRemoveCustomView(name);
    for (const auto& assignment : std::as_const(m_assignments))
        assignment->didRemoveCustomView(name);
    // Comes last, when the removed view can no longer be looked up. The name differs from the
    // current one, so setCurrentViewName does not return early and the window really changes.
    if (name == m_currentViewName)
        setCurrentViewName(FirstStandardView);
}

void PLProject::removeCustomViewForUndo(const std::shared_ptr<PLContentViewDisplayConfig>& config)
{
    if (undoManager()) {
        // The record is taken anew for each removal, so a redo saves the values as they are now
        // and not those of the first removal.
        const auto record = undoDictionaryForCustomView(config);
        registerInverse([record](PLProject& project) { project.addCustomViewForUndo(record); });
    }
    dropCustomView(config->name());
    postNotification(NumberOfViewsDidChange, viewsUserInfo(nullptr, "delete"));
}

// Counterpart of removeCustomViewForUndo: each registers the other, so undo and redo can alternate
// without end. The view returns to the project, but does not become the current one.
void PLProject::addCustomViewForUndo(const std::shared_ptr<CustomViewUndoRecord>& record)
{
    const auto config = record->config;
    registerInverse([config](PLProject& project) { project.removeCustomViewForUndo(config); });
    const QString name = config->name();
    m_customViewNames.append(name);
    m_viewDisplayConfigs.insert(name, config);
    // The view is listed again by now; then the saved values go back to the entries they came
    // from. Records whose entry is empty are passed over.
    for (const auto* records : { &record->tasks, &record->resources, &record->assignments }) {
        for (const PLEntryUndoRecord& entryRecord : *records) {
            if (entryRecord.entry)
                entryRecord.entry->didAddCustomView(name, entryRecord.values);
        }
    }
    postNotification(NumberOfViewsDidChange, viewsUserInfo(config, "add"));
}

// newName is read and written: it brings the wanted name and on success carries the one really
// used, such as "Plan 2" when "Plan" was taken. If the method answers false, it is left unchanged.
// Standard views are refused, as their names are not among the custom ones.
bool PLProject::renameCustomViewWithName(const QString& oldName, QString* newName)
{
    if (oldName.trimmed().isEmpty() || !newName || newName->trimmed().isEmpty())
        return false;
    const auto config = m_viewDisplayConfigs.value(oldName);
    if (!config || !m_customViewNames.contains(oldName))
        return false;
    const QString name = uniqueCustomViewName(*newName);
    *newName = name;
    if (m_registerUndo) {
        // The inverse starts from the name made unique, since that is what the view will be called
        // when the undo runs.
        registerInverse([name, oldName](PLProject& project) { project.renameCustomViewForUndo(name, oldName); },
            QStringLiteral("PLUndoActionRenameCustomView"));
    }
    renameCustomView(oldName, name);
    if (m_notify)
        postNotification(CustomViewDidRename, { { PLDisplayConfigKey, codingVariant(config) } });
    return true;
}

void PLProject::renameCustomView(const QString& oldName, const QString& newName)
{
    // The key in the map must equal the configuration's own name, because the undo of an added
    // view finds it by config->name(). So it is taken out, renamed and stored under the new key.
    const auto config = m_viewDisplayConfigs.take(oldName);
    m_customViewNames.removeAll(oldName);
    m_customViewNames.append(newName);
    if (config) {
        config->setName(newName);
        m_viewDisplayConfigs.insert(newName, config);
    }
    // Assigned directly instead of through setCurrentViewName: the same view stays on screen, so
    // neither the filter nor the window needs to act.
    if (m_currentViewName == oldName)
        m_currentViewName = newName;
    // The entries are given both names, so that what they keep under the old one can follow the
    // view.
    for (const auto& task : std::as_const(m_tasks))
        task->didRenameCustomView(oldName, newName);
    for (const auto& resource : std::as_const(m_resources))
        resource->didRenameCustomView(oldName, newName);
    for (const auto& assignment : std::as_const(m_assignments))
        assignment->didRenameCustomView(oldName, newName);
}

void PLProject::renameCustomViewForUndo(const QString& oldName, const QString& newName)
{
    // The same method with the names swapped serves undo and redo. The name is used as given,
    // without a search for a free one, so the exact earlier name returns.
    registerInverse([oldName, newName](PLProject& project) { project.renameCustomViewForUndo(newName, oldName); });
    renameCustomView(oldName, newName);
    postNotification(
        CustomViewDidRename, { { PLDisplayConfigKey, codingVariant(m_viewDisplayConfigs.value(newName)) } });
}

// Theme and print mode

void PLProject::setCurrentTheme(const QString& theme)
{
    if (theme == m_currentTheme)
        return;
    if (m_registerUndo) {
        const QString old = m_currentTheme;
        // The inverse goes through this setter again. The old theme therefore reaches the
        // configurations and the style manager too, and redo is registered on the way.
        registerInverse([old](PLProject& project) { project.setCurrentTheme(old); },
            QStringLiteral("PLUndoActionProjectCurrentThemeChange"));
    }
    m_currentTheme = theme;
    // Passed to each configuration, not just the current one, so a view opened later already has
    // the theme.
    for (const auto& config : std::as_const(m_viewDisplayConfigs))
        config->setCurrentTheme(theme);
    if (m_styleManager)
        m_styleManager->setCurrentTheme(theme);
    if (m_notify)
        postNotification(PLCurrentThemeDidChanged);
}

// Font families

PLProject::FontFamilyUndoValues PLProject::undoValuesForChangeFontFamily() const
{
    FontFamilyUndoValues values;
    for (auto it = m_viewDisplayConfigs.begin(); it != m_viewDisplayConfigs.end(); ++it)
        values.configs.insert(it.key(), it.value()->undoValuesForChangeFontFamily());
    if (m_styleManager)
        values.styleManager = m_styleManager->undoValuesForChangeFontFamily();
    values.fontFamily = m_fontFamily;
    return values;
}

void PLProject::postFontFamilyNotifications() const
{
    // Shared by setFontFamily and its undo, so that both announce the same changes.
    for (const QString& name :
        { PLHeaderStyleDidChanged, StylesDidChange, PLSummaryLabelStyleDidChanged, PLSummaryTitleStyleDidChanged })
        postNotification(name);
}

void PLProject::setFontFamily(const QString& family)
{
    if (family == m_fontFamily)
        return;
    if (m_registerUndo) {
        // Taken before anything changes. The snapshot records each configuration's own values,
        // which the old family name alone could not restore.
        const FontFamilyUndoValues values = undoValuesForChangeFontFamily();
        registerInverse([values](PLProject& project) { project.undoSetFontFamily(values); },
            QStringLiteral("PLUndoActionChangeFontFamily"));
    }
    m_fontFamily = family;
    // With updates disabled, the project just remembers the family, and the configurations and
    // styles keep their fonts. The undo step and the notifications are not affected by this.
    if (!m_disableUpdateFontFamily) {
        for (const auto& config : std::as_const(m_viewDisplayConfigs))
            config->changeFontFamily(family);
        if (m_styleManager)
            m_styleManager->setFontFamily(family);
    }
    if (m_notify)
        postFontFamilyNotifications();
}

void PLProject::undoSetFontFamily(const FontFamilyUndoValues& values)
{
    // The present state is saved before it is overwritten and becomes the snapshot for redo.
    const FontFamilyUndoValues present = undoValuesForChangeFontFamily();
    registerInverse([present](PLProject& project) { project.undoSetFontFamily(present); },
        QStringLiteral("PLUndoActionChangeFontFamily"));
    for (auto it = m_viewDisplayConfigs.begin(); it != m_viewDisplayConfigs.end(); ++it) {
        // A view added since the snapshot has no saved values and keeps its fonts.
        if (values.configs.contains(it.key()))
            it.value()->setUndoValuesForChangeFontFamily(values.configs.value(it.key()));
    }
    // Both sides are needed: a snapshot taken without a style manager has nothing to restore.
    if (values.styleManager && m_styleManager)
        m_styleManager->setUndoValuesForChangeFontFamily(*values.styleManager);
    m_fontFamily = values.fontFamily;
    postFontFamilyNotifications();
}

void PLProject::resetFontFamiliy()
{
    if (m_registerUndo) {
        // Just the project's own family name changes here, not the configurations or the styles,
        // so the name is all that undo needs.
        const QString present = m_fontFamily;
        registerInverse([present](PLProject& project) { project.unodResetFontFamily(present); },
            QStringLiteral("PLUndoActionChangeFontFamily"));
    }
    m_fontFamily = interfaceFontFamily();
}

void PLProject::unodResetFontFamily(const QString& family)
{
    const QString present = m_fontFamily;
    // Registers itself with the family now in use, so that the two values change places with each
    // undo and redo.
    registerInverse([present](PLProject& project) { project.unodResetFontFamily(present); });
    m_fontFamily = family;
}

void PLProject::setFontFamilyForPrint(const QString& family)
{
    if (family == m_fontFamilyForPrint)
        return;
    if (m_registerUndo) {
        // The inverse calls this setter with the previous family, which sets the style manager
        // back as well.
        const QString previous = m_fontFamilyForPrint;
        registerInverse([previous](PLProject& project) { project.setFontFamilyForPrint(previous); },
            QStringLiteral("PLUndoActionChangeFontFamily"));
    }
    m_fontFamilyForPrint = family;
    // The print family goes to the style manager alone. The view configurations and m_fontFamily
    // keep the family used on screen.
    if (m_styleManager)
        m_styleManager->setFontFamily(family);
    if (m_notify)
        postNotification(StylesDidChange);
}
