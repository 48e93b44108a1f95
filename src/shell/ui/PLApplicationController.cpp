/*
 * Builds, titles and refreshes the main menus of document windows. Windows register their
 * PLMainMenuItems here, and one set of observers for the whole controller turns notifications into
 * a stale mark and a queued title update. The queue runs once control is back in the event loop
 * and changes titles only; the submenus are rebuilt by updateMenuesWithProject, which also clears
 * the stale mark. The registered items are plain pointers, so a window has to unregister them
 * before they are destroyed.
 */
#include "shell/ui/PLApplicationController.h"

#include "document/PLDocument.h"
#include "filters/PLFilterDescription.h"
#include "inspectors/PLInspectorWindowInterface.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "platform/PLCoding.h"
#include "platform/PLKeys.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLNotificationCenter.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "shell/ui/PLSharingServices.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr PLCommandId viewsMenuViewCommand = PLCommandId::OnViewEntryClicked;
constexpr PLCommandId viewsMenuTableCommand = PLCommandId::OnTableEntryClicked;
/// Custom views are tagged from here on, so that a tag tells a standard view from a custom one.
constexpr int64_t viewsMenuFirstCustomViewTag = 10;

// The identifier finds the table and the title is what is shown and sorted by. For custom tables
// both are the same text.
struct PLTablesMenuEntry
{
    QString identifier;
    QString title;
};

void sortViewsMenuTableEntries(QList<PLTablesMenuEntry>& entries)
{
    // A plain comparison of the titles, as the names are shown.
    std::sort(entries.begin(), entries.end(),
        [](const PLTablesMenuEntry& a, const PLTablesMenuEntry& b) { return a.title.compare(b.title) < 0; });
}

const QString mainMenuStrings = QStringLiteral("PLMainMenuStrings");
// Marks an action whose text is already translated. The text doubles as the lookup key, so a
// second pass would look up a translated text.
const char* const titleLocalizedProperty = "PLMenuTitleLocalized";

QString mainMenuString(const QString& key)
{
    return PLLocalizedString(mainMenuStrings, key);
}

QString localizableString(const QString& key)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), key);
}

/// A submenu made for an item: it goes with the item's menu.
void setSubmenu(QAction* item, QMenu* submenu)
{
    if (!item)
        return;
    // Read before setMenu replaces it, as nothing else here leads back to the old submenu.
    QMenu* old = item->menu();
    item->setMenu(submenu);
    if (submenu) {
        // The window flags are passed along because setParent with a parent alone resets them, and
        // the menu would no longer be a popup. If the item's parent isn't a widget, the submenu
        // gets no owner here.
        if (auto* owner = qobject_cast<QWidget*>(item->parent()))
            submenu->setParent(owner, submenu->windowFlags());
        submenu->setTitle(item->text());
    }
    // Deleted from the event loop and not at once, since the old submenu may still be in use by
    // the call that led here. Passing the present submenu again must not delete it.
    if (old && old != submenu)
        old->deleteLater();
}

} // namespace

// Keeps the observer tokens together. That the object exists also tells observeNotifications that
// it has already run.
struct PLApplicationController::Observers
{
    std::vector<PLObserverToken> tokens;
};

PLApplicationController::PLApplicationController() = default;

PLApplicationController::~PLApplicationController()
{
    *m_alive = false;
}

PLApplicationController& PLApplicationController::sharedController()
{
    static PLApplicationController controller;
    return controller;
}

void PLApplicationController::setTitleLocalized(QAction* item)
{
    if (item)
        item->setProperty(titleLocalizedProperty, true);
}

// Replaces the texts, which are keys at first, by their translations down through the submenus. It
// can run again on the same menu, since marked items are skipped and only new ones are translated.
void PLApplicationController::recursiveProcessMenuTitles(QMenu* menu)
{
    if (!menu)
        return;
    if (!menu->title().isEmpty() && !menu->menuAction()->property(titleLocalizedProperty).toBool())
        menu->setTitle(mainMenuString(menu->title()));
    for (QAction* item : menu->actions()) {
        if (item->isSeparator())
            continue;
        if (!item->property(titleLocalizedProperty).toBool() && !item->text().isEmpty())
            item->setText(mainMenuString(item->text()));
        // Marked before the descent: a submenu's title is the text of its menu action, and where
        // that action is this item, the mark keeps the title from being translated twice.
        setTitleLocalized(item);
        if (item->menu())
            recursiveProcessMenuTitles(item->menu());
    }
}

void PLApplicationController::recursiveProcessMenuTitles(QMenuBar* menuBar)
{
    if (!menuBar)
        return;
    for (QAction* top : menuBar->actions()) {
        if (QMenu* menu = top->menu()) {
            // Translates the title of the top menu too, so the bar's action is marked after it.
            recursiveProcessMenuTitles(menu);
            setTitleLocalized(top);
        }
    }
}

// Returns a menu without a parent, which the caller takes over. A filter item holds the bare
// address of its filter, so the menu must not outlive the project's filters and has to be built
// again when they change.
QMenu* PLApplicationController::buildFilterMenuesWithProject(
    PLProject* project, const std::function<void(QAction*)>& perform)
{
    auto* menu = new QMenu;
    // Stands until the loop below meets the current filter and puts its title here.
    m_currentFilterMenuTitle = localizableString(QStringLiteral("None"));
    PLMenuItemInfo::addItem(menu, m_currentFilterMenuTitle, PLCommandId::OnFilterClicked, 0, {}, perform);
    menu->addSeparator();
    if (!project)
        return menu;
    QList<std::shared_ptr<PLFilterDescription>> standard;
    QList<std::shared_ptr<PLFilterDescription>> custom;
    for (const std::shared_ptr<PLFilterDescription>& filter : project->filters()) {
        if (filter)
            (filter->isCustom() ? custom : standard).append(filter);
    }
    const auto byTitle = [](const std::shared_ptr<PLFilterDescription>& a,
                             const std::shared_ptr<PLFilterDescription>& b) { return a->compareTitle(*b) < 0; };
    const std::shared_ptr<PLFilterDescription> current = project->currentFilter();
    const auto addFilters = [&](QList<std::shared_ptr<PLFilterDescription>>& filters) {
        // A stable sort keeps filters with equal titles in the project's order, so their places
        // don't change from one build to the next.
        std::stable_sort(filters.begin(), filters.end(), byTitle);
        for (const std::shared_ptr<PLFilterDescription>& filter : filters) {
            const QString title = filter->title();
            // The filter itself is the item's object: the current one is found by identity, not by name.
            QAction* item = PLMenuItemInfo::addItem(
                menu, title, PLCommandId::OnFilterClicked, 1, QVariant::fromValue(quintptr(filter.get())), perform);
            item->setCheckable(true);
            if (filter == current) {
                item->setChecked(true);
                m_currentFilterMenuTitle = title;
            }
        }
    };
    addFilters(standard);
    if (!custom.isEmpty()) {
        menu->addSeparator();
        addFilters(custom);
    }
    menu->addSeparator();
    // The entries of this menu share one command and are told apart by tag: 0 for no filter, 1 for
    // a filter given by its address, 2 for managing and 3 for applying again.
    PLMenuItemInfo::addItem(
        menu, localizableString(QStringLiteral("ReapplyFilter")), PLCommandId::OnFilterClicked, 3, {}, perform);
    PLMenuItemInfo::addItem(
        menu, localizableString(QStringLiteral("ManageCustomFilters")), PLCommandId::OnFilterClicked, 2, {}, perform);
    return menu;
}

QMenu* PLApplicationController::buildSortMenuesWithProject(
    PLProject* project, const std::function<void(QAction*)>& perform)
{
    auto* menu = new QMenu;
    const PLContentViewDisplayConfig* config = project ? project->currentConfig() : nullptr;
    // Without a project or configuration the type is 0, which matches neither list, and the menu
    // stays empty.
    const int32_t type = config ? config->filterType() : 0;
    struct SortItem
    {
        int64_t tag;
        const char* key;
    };
    // The tags are values of their own, not positions: 5 is missing, so cost is 6. Renumbering
    // them would change what SortEntries receives.
    static const SortItem tasks[] = { { 1, "SortTaskId" }, { 2, "SortTaskName" }, { 3, "SortTaskStart" },
        { 4, "SortTaskFinish" }, { 6, "SortTaskCost" } };
    static const SortItem resources[]
        = { { 1, "SortResourceId" }, { 2, "SortResourceName" }, { 3, "SortResourceCost" } };
    std::vector<SortItem> items;
    if (type == 1)
        items.assign(std::begin(tasks), std::end(tasks));
    else if (type == 2)
        items.assign(std::begin(resources), std::end(resources));
    else
        return menu;
    for (const SortItem& item : items) {
        PLMenuItemInfo::addItem(
            menu, localizableString(QString::fromLatin1(item.key)), PLCommandId::SortEntries, item.tag, {}, perform);
    }
    menu->addSeparator();
    PLMenuItemInfo::addItem(
        menu, localizableString(QStringLiteral("SortBy")), PLCommandId::ShowSortSheet, 0, {}, perform);
    return menu;
}

QString PLApplicationController::formatBaselineTitle(int64_t index, PLDateTime date, bool isEmpty, PLProject* project)
{
    // An index outside 0 to 10 has no title to look up and leaves this part empty.
    QString title = index >= 0 && index <= 10 ? mainMenuString(QStringLiteral("Baseline%1").arg(index)) : QString();
    const QString dash = QStringLiteral(" \u2014 ");
    // Without a date there are two results: the title followed by the word for empty, or the bare
    // title when the baseline holds data but no save date.
    if (date == PLNoDate) {
        if (isEmpty)
            title += dash + mainMenuString(QStringLiteral("Empty"));
        return title;
    }
    return title + dash + (project ? project->longDateString(date) : QString());
}

void PLApplicationController::buildBaselineMenuesWithProject(PLMainMenuItems& items, PLProject* project)
{
    if (!items.clearBaseline)
        return;
    if (!project) {
        clearBaselineMenues(items);
        return;
    }
    QMenu* menu = items.clearBaseline->menu();
    // A submenu that is already there is filled again and keeps its place. A new one is needed the
    // first time and after clearBaselineMenues has removed it.
    if (!menu) {
        menu = new QMenu;
        setSubmenu(items.clearBaseline, menu);
    }
    menu->clear();
    menu->setTitle(mainMenuString(QStringLiteral("ClearBaseline")));
    const std::function<void(QAction*)> perform = items.perform;
    // Baselines 0 to 10 make eleven entries, with the index as tag. Empty ones are listed but
    // disabled, since they have nothing to clear.
    for (int64_t index = 0; index <= 10; ++index) {
        const bool empty = project->isEmptyBaseline(index);
        const QString title = empty ? formatBaselineTitle(index, PLNoDate, true, project)
                                    : formatBaselineTitle(index, project->baselineSaveDate(index), false, project);
        QAction* item = PLMenuItemInfo::addItem(menu, title, PLCommandId::OnClearBaseline, index, {}, perform);
        item->setEnabled(!empty);
    }
    // Inserting before the second entry sets baseline 0 apart from the numbered ones. The list is
    // read after the loop, when that entry exists.
    const QList<QAction*> actions = menu->actions();
    menu->insertSeparator(actions.value(1));
    menu->addSeparator();
    PLMenuItemInfo::addItem(
        menu, mainMenuString(QStringLiteral("ClearAllBaselines")), PLCommandId::OnClearAllBaselines, 0, {}, perform);
    items.clearBaseline->setEnabled(true);
    if (items.saveBaseline)
        items.saveBaseline->setEnabled(true);
}

void PLApplicationController::clearBaselineMenues(PLMainMenuItems& items)
{
    if (items.saveBaseline)
        items.saveBaseline->setEnabled(false);
    if (items.clearBaseline) {
        items.clearBaseline->setEnabled(false);
        setSubmenu(items.clearBaseline, nullptr);
    }
}

void PLApplicationController::buildSharingMenues(QMenu* menu, const std::function<void(QAction*)>& perform)
{
    // The list of services hangs below the first entry of the given menu, so a menu without
    // entries is left alone.
    QAction* first = menu ? menu->actions().value(0) : nullptr;
    if (!first)
        return;
    QMenu* services = first->menu();
    if (!services) {
        services = new QMenu(menu);
        first->setMenu(services);
    }
    services->clear();
    int64_t tag = 1;
    for (const PLSharingServices::Service& service : PLSharingServices::sharingServices()) {
        QAction* item = PLMenuItemInfo::addItem(
            services, mainMenuString(service.titleKey), PLCommandId::ShareCopy, tag++, service.identifier, perform);
        // The title is translated already, and the mark keeps recursiveProcessMenuTitles from
        // using it as a key.
        setTitleLocalized(item);
    }
    first->setEnabled(!services->isEmpty());
}

QString PLApplicationController::currentViewTitle(PLProject* project)
{
    if (!project)
        return {};
    const QString& name = project->currentViewName();
    const auto config = project->displayConfigForViewWithName(name);
    // A view without a configuration has no tables to name, so its localized name has to do.
    if (!config)
        return PLProject::localizedNameForView(name);
    const QString title = config->localizedName();
    return config->hasTables() ? QStringLiteral("%1 (%2)").arg(title, config->localizedNameForCurrentTableView())
                               : title;
}

void PLApplicationController::projectPasswordDidChange(PLMainMenuItems& items, PLProject* project)
{
    if (!items.password)
        return;
    // An empty password counts as none, and so does a missing project.
    const bool hasPassword = project && !project->password().isEmpty();
    items.password->setText(
        mainMenuString(hasPassword ? QStringLiteral("ChangePassword") : QStringLiteral("SetPassword")));
}

void PLApplicationController::updateTitlesWithProject(PLMainMenuItems& items, PLProject* project)
{
    const QString viewFormat = mainMenuString(QStringLiteral("CurrentView"));
    const QString filterFormat = mainMenuString(QStringLiteral("CurrentFilter"));
    const QString scaleFormat = mainMenuString(QStringLiteral("CurrentScale"));
    const PLContentViewDisplayConfig* config = project ? project->currentConfig() : nullptr;
    if (items.currentView) {
        items.currentView->setText(viewFormat.arg(currentViewTitle(project)));
        items.currentView->setEnabled(project != nullptr);
    }
    if (items.currentFilter) {
        const std::shared_ptr<PLFilterDescription> filter = project ? project->currentFilter() : nullptr;
        // No project gives an empty name, whereas a project without a filter shows the word for
        // none.
        const QString title = !project ? QString()
            : filter                   ? filter->title()
                                       : localizableString(QStringLiteral("None"));
        items.currentFilter->setText(filterFormat.arg(title));
        items.currentFilter->setEnabled(project != nullptr);
    }
    if (items.currentScale) {
        // Whole percents, rounded down. The small addition makes up for binary fractions: 0.29 *
        // 100 comes out just below 29 and would show as 28 without it.
        const int percent = config ? int(std::floor(config->scaleFactor() * 100 + 1e-9)) : 100;
        items.currentScale->setText(scaleFormat.arg(percent));
        items.currentScale->setEnabled(project != nullptr);
    }
    if (items.sort)
        items.sort->setEnabled(project != nullptr);
    if (items.saveBaseline)
        items.saveBaseline->setEnabled(project != nullptr);
    if (items.clearBaseline)
        items.clearBaseline->setEnabled(project != nullptr);
    projectPasswordDidChange(items, project);
}

void PLApplicationController::updateMenuesWithProject(PLMainMenuItems& items, PLProject* project)
{
    if (!project) {
        // These submenus were built from a project and refer to its views and filters, so they go
        // when there is none.
        for (QAction* item : { items.currentView.data(), items.currentFilter.data(), items.sort.data() })
            setSubmenu(item, nullptr);
        clearBaselineMenues(items);
        updateTitlesWithProject(items, nullptr);
        for (QAction* item : { items.currentView.data(), items.currentFilter.data(), items.currentScale.data(),
                 items.sort.data(), items.saveBaseline.data(), items.clearBaseline.data() }) {
            if (item)
                item->setEnabled(false);
        }
        // Stale stays set, so the submenus count as out of date until a project is there to build
        // them from.
        items.submenusStale = true;
        return;
    }
    PLViewsMenuTarget* target = items.window;
    // Built without function keys, as the last argument says.
    if (items.currentView)
        setSubmenu(items.currentView, buildViewsMenuWithProject(project, target, false));
    if (items.currentFilter)
        setSubmenu(items.currentFilter, buildFilterMenuesWithProject(project, items.perform));
    if (items.sort)
        setSubmenu(items.sort, buildSortMenuesWithProject(project, items.perform));
    buildBaselineMenuesWithProject(items, project);
    // Comes after the submenus are attached and takes the titles straight from the project, not
    // from the m_current titles that the builders leave behind. The stale mark is cleared last,
    // once submenus and titles both match the project.
    updateTitlesWithProject(items, project);
    items.submenusStale = false;
}

void PLApplicationController::menuWillOpen(PLMainMenuItems& items)
{
    const PLDocumentWindowController* window = items.window;
    if (!window)
        return;
    // The text names what a click will do, so a visible area gets the hide text. It is set as the
    // menu opens, and a change of visibility therefore needs no notification.
    const auto retitle = [](QAction* item, bool visible, const char* hide, const char* show) {
        if (item)
            item->setText(mainMenuString(QString::fromLatin1(visible ? hide : show)));
    };
    retitle(items.showHideNavigators, window->isNavigationContainerVisibel(), "HideNavigators", "ShowNavigators");
    retitle(items.showHideUtilities, window->isInspectorContainerVisible(), "HideUtilities", "ShowUtilities");
    retitle(items.showHideAuxArea, window->isAuxAreaVisible(), "HideAuxillaryArea", "ShowAuxillaryArea");
}

void PLApplicationController::registerMainMenu(PLMainMenuItems* items)
{
    // A second registration of the same items is ignored, so one removal is enough to take them
    // out.
    if (!items || m_menus.contains(items))
        return;
    m_menus.append(items);
    observeNotifications();
}

void PLApplicationController::unregisterMainMenu(PLMainMenuItems* items)
{
    m_menus.removeAll(items);
    // Taken out of the queue as well, or an update already waiting would still hold the pointer.
    m_pending.removeAll(items);
}

PLMainMenuItems* PLApplicationController::itemsForObject(const void* object) const
{
    for (PLMainMenuItems* items : m_menus) {
        const PLDocumentWindowController* window = items->window;
        const PLDocument* document = window ? window->document() : nullptr;
        // A notification may name the document or its project, and both lead to the same window.
        // The test for null comes first because a window without a document would otherwise match
        // a null object.
        if (object && (object == document || (document && object == document->project())))
            return items;
    }
    return nullptr;
}

void PLApplicationController::observeNotifications()
{
    // Done once, at the first registration. Further windows are served by the same observers,
    // which look through m_menus at the time of the notification.
    if (m_observers)
        return;
    m_observers = std::make_unique<Observers>();
    PLNotificationCenter& center = PLNotificationCenter::defaultCenter();
    const auto mark = [this](const PLNotification& notification) {
        // If the object belongs to a window, that window alone is marked, and the others keep
        // their menus.
        if (PLMainMenuItems* items = itemsForObject(notification.object)) {
            items->submenusStale = true;
            setNeedsUpdate(items);
            return;
        }
        // A notification of an object no window names (a configuration): every window checks its titles.
        for (PLMainMenuItems* items : std::as_const(m_menus)) {
            items->submenusStale = true;
            setNeedsUpdate(items);
        }
    };
    // Observed without naming an object, as the windows and their documents come and go. The
    // handler works out whom a notification concerns.
    for (const QString& name : { CurrentDocumentDidChange, CurrentViewDidChange, PLCurrentFilterDidChange,
             PLNumberOfFiltersDidChange, PLDisplayConfigDidChanged, PLProjectInfoDidChange, DocumentDidFinishLoading })
        m_observers->tokens.push_back(center.observe(name, nullptr, mark));
}

void PLApplicationController::setNeedsUpdate(PLMainMenuItems* items)
{
    if (!items)
        return;
    // Three notifications in a row for one window leave one entry in the queue and one timer, so
    // its titles are set once.
    if (!m_pending.contains(items))
        m_pending.append(items);
    if (m_updateScheduled)
        return;
    m_updateScheduled = true;
    // The timer may fire after the controller is gone. The weak pointer has expired by then, and
    // the call is dropped before it touches this.
    std::weak_ptr<bool> alive = m_alive;
    // A delay of 0 waits for the event loop, so the titles are read after the code that sent the
    // notification has finished.
    QTimer::singleShot(0, qApp, [this, alive] {
        if (!alive.expired())
            runPendingUpdates();
    });
}

void PLApplicationController::runPendingUpdates()
{
    // Reset before the work, so that a request made during the updates starts a timer of its own.
    m_updateScheduled = false;
    // The queue is emptied into a local list, which new requests can't alter while the loop runs.
    const QList<PLMainMenuItems*> pending = std::exchange(m_pending, {});
    for (PLMainMenuItems* items : pending) {
        // Checked by address before the items are used, since a window may have unregistered while
        // this list was being worked through.
        if (!m_menus.contains(items))
            continue;
        ++m_updateCount;
        PLDocumentWindowController* window = items->window;
        updateTitlesWithProject(*items, window ? window->project() : nullptr);
    }
}

QString PLApplicationController::functionKeyForViewAtIndex(int64_t index)
{
    // Index 0 gives F1 and index 9 gives F10. Beyond that there is no key and the text is empty.
    if (index < 0 || index > 9)
        return {};
    return QString(QChar(char16_t(PLKeys::F1 + index)));
}

QMenu* PLApplicationController::buildTablesMenu(
    const std::shared_ptr<PLContentViewDisplayConfig>& config, int64_t index, PLViewsMenuTarget* target)
{
    // Null, not an empty menu, tells addViewItem to make a plain item without a submenu.
    if (!config || !config->hasTables())
        return nullptr;
    auto* menu = new QMenu;
    // Takes the list by value because it sorts it. Standard and custom tables are added in
    // separate calls, so they are sorted apart.
    const auto addEntries = [&](QList<PLTablesMenuEntry> entries) {
        sortViewsMenuTableEntries(entries);
        for (const PLTablesMenuEntry& entry : entries) {
            const QVariantMap info { { QStringLiteral("Identifier"), entry.identifier },
                { QStringLiteral("Name"), entry.title }, { QStringLiteral("Config"), codingVariant(config) } };
            std::function<void(QAction*)> perform;
            if (target)
                perform = [target](QAction* item) { target->onTableEntryClicked(item); };
            // The tag is the view's, the same for all its tables. The table itself is told by the
            // identifier in the info.
            QAction* item = PLMenuItemInfo::addItem(menu, entry.title, viewsMenuTableCommand, index, info, perform);
            item->setCheckable(true);
            item->setChecked(entry.identifier == config->currentTableName());
        }
    };

    // A custom view lists its custom tables alone, and the separator is then left out because
    // nothing stands above them.
    const bool standardView = !config->isCustomView();
    if (standardView) {
        QList<PLTablesMenuEntry> entries;
        for (const QString& table : config->standardTableNames())
            entries.append({ table, config->localizedNameForTableWithName(table) });
        addEntries(entries);
    }
    const QStringList custom = config->customTableNames();
    if (!custom.isEmpty()) {
        if (standardView)
            menu->addSeparator();
        QList<PLTablesMenuEntry> entries;
        for (const QString& table : custom)
            entries.append({ table, table });
        addEntries(entries);
    }
    return menu;
}

QAction* PLApplicationController::addViewItem(
    QMenu* menu, PLProject* project, const QString& name, int64_t tag, PLViewsMenuTarget* target, bool withKey)
{
    // The configuration may be missing. The item then takes the view's localized name and gets no
    // submenu.
    const auto config = project->displayConfigForViewWithName(name);
    const QString title = config ? config->localizedName() : PLProject::localizedNameForView(name);
    std::function<void(QAction*)> perform;
    if (target)
        perform = [target](QAction* item) { target->onViewEntryClicked(item); };
    QAction* item = PLMenuItemInfo::addItem(menu, title, viewsMenuViewCommand, tag, name, perform);
    // Counts on from F1, so tag 2 becomes F3. The caller asks for a key only for tags 0 to 9.
    if (withKey)
        item->setShortcut(QKeySequence(Qt::Key(int(Qt::Key_F1) + int(tag))));
    // The submenu belongs to the menu, so that it goes with it.
    if (QMenu* tables = buildTablesMenu(config, tag, target)) {
        // The flags are passed on for the same reason as in setSubmenu.
        tables->setParent(menu, tables->windowFlags());
        tables->setTitle(title);
        item->setMenu(tables);
    }
    item->setCheckable(true);
    // Besides ticking the item, this notes the title of the current view, with its table in
    // brackets if the item has a submenu.
    if (name == project->currentViewName()) {
        item->setChecked(true);
        m_currentViewMenuTitle = item->menu() && config
            ? QStringLiteral("%1 (%2)").arg(title, config->localizedNameForCurrentTableView())
            : title;
    }
    return item;
}

QMenu* PLApplicationController::buildViewsMenuWithProject(
    PLProject* project, PLViewsMenuTarget* target, bool includeKeyEquivalent)
{
    // Cleared first, so that no title from another project remains if none of the views is the
    // current one.
    m_currentViewMenuTitle.clear();
    auto* menu = new QMenu;
    if (!project)
        return menu;
    const QStringList& standard = PLProject::standardViewNames();
    // Standard views have their position as tag, which the function keys are derived from, so only
    // the first ten get one.
    for (qsizetype i = 0; i < standard.size(); ++i)
        addViewItem(menu, project, standard.at(i), i, target, includeKeyEquivalent && i <= 9);
    // The reports come as one item whose submenu lists them.
    const QStringList& reports = PLProject::reportViewNames();
    if (!reports.isEmpty())
        menu->addSeparator();
    // The tags go on where the standard views end: with eight of those, the first report would
    // have tag 8.
    for (qsizetype i = 0; i < reports.size(); ++i)
        addViewItem(menu, project, reports.at(i), standard.size() + i, target, false);
    const QStringList& custom = project->customViewNames();
    if (!custom.isEmpty()) {
        menu->addSeparator();
        // The name is the item's object and the tag is offset, so the first custom view has tag 10
        // and the second 11. Custom views get no function key.
        for (qsizetype i = 0; i < custom.size(); ++i)
            addViewItem(menu, project, custom.at(i), viewsMenuFirstCustomViewTag + i, target, false);
    }
    return menu;
}
