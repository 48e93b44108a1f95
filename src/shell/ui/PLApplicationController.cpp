#include "shell/ui/PLApplicationController.h"

#include "model/PLProject.h"
#include "platform/PLCoding.h"
#include "platform/PLKeys.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <algorithm>

namespace {

const QString viewsMenuViewCommand = QStringLiteral("onViewEntryClicked:");
const QString viewsMenuTableCommand = QStringLiteral("onTableEntryClicked:");
/// Custom views are tagged from here on, so that a tag tells a standard view from a custom one.
constexpr int64_t viewsMenuFirstCustomViewTag = 10;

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

} // namespace

QString PLApplicationController::functionKeyForViewAtIndex(int64_t index)
{
    if (index < 0 || index > 9)
        return {};
    return QString(QChar(char16_t(PLKeys::F1 + index)));
}

QMenu* PLApplicationController::buildTablesMenu(
    const std::shared_ptr<PLContentViewDisplayConfig>& config, int64_t index, PLViewsMenuTarget* target)
{
    if (!config || !config->hasTables())
        return nullptr;
    auto* menu = new QMenu;
    const auto addEntries = [&](QList<PLTablesMenuEntry> entries) {
        sortViewsMenuTableEntries(entries);
        for (const PLTablesMenuEntry& entry : entries) {
            const QVariantMap info { { QStringLiteral("Identifier"), entry.identifier },
                { QStringLiteral("Name"), entry.title }, { QStringLiteral("Config"), codingVariant(config) } };
            std::function<void(QAction*)> perform;
            if (target)
                perform = [target](QAction* item) { target->onTableEntryClicked(item); };
            QAction* item = PLMenuItemInfo::addItem(menu, entry.title, viewsMenuTableCommand, index, info, perform);
            item->setCheckable(true);
            item->setChecked(entry.identifier == config->currentTableName());
        }
    };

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
    const auto config = project->displayConfigForViewWithName(name);
    const QString title = config ? config->localizedName() : PLProject::localizedNameForView(name);
    std::function<void(QAction*)> perform;
    if (target)
        perform = [target](QAction* item) { target->onViewEntryClicked(item); };
    QAction* item = PLMenuItemInfo::addItem(menu, title, viewsMenuViewCommand, tag, name, perform);
    if (withKey)
        item->setShortcut(QKeySequence(Qt::Key(int(Qt::Key_F1) + int(tag))));
    // The submenu belongs to the menu, so that it goes with it.
    if (QMenu* tables = buildTablesMenu(config, tag, target)) {
        tables->setParent(menu, tables->windowFlags());
        tables->setTitle(title);
        item->setMenu(tables);
    }
    item->setCheckable(true);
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
    m_currentViewMenuTitle.clear();
    auto* menu = new QMenu;
    if (!project)
        return menu;
    const QStringList& standard = PLProject::standardViewNames();
    for (qsizetype i = 0; i < standard.size(); ++i)
        addViewItem(menu, project, standard.at(i), i, target, includeKeyEquivalent && i <= 9);
    const QStringList& custom = project->customViewNames();
    if (!custom.isEmpty()) {
        menu->addSeparator();
        for (qsizetype i = 0; i < custom.size(); ++i)
            addViewItem(menu, project, custom.at(i), viewsMenuFirstCustomViewTag + i, target, false);
    }
    return menu;
}
