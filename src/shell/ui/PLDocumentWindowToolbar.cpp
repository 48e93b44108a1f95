// The document window's toolbar, its navigation sidebar and its views menus.

#include "document/PLDocument.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLProject.h"
#include "platform/PLCoding.h"
#include "platform/PLCommandTable.h"
#include "platform/PLLocalizedString.h"
#include "shell/ui/PLContentView.h"
#include "shell/ui/PLDocumentWindow.h"
#include "shell/ui/PLDocumentWindowController.h"
#include "shell/ui/PLFilterPopUpButton.h"
#include "shell/ui/PLMenuItemInfo.h"
#include "shell/ui/PLNavigationViewController.h"
#include "shell/ui/PLPathControl.h"
#include "shell/ui/PLZoomPopUpButton.h"
#include "viewconfig/PLContentViewDisplayConfig.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Builds the document window's toolbar from a list of identifiers, fills the views menus and keeps
// the toolbar in step with the navigation sidebar. An identifier is the key to a button's tooltip,
// command and image, and is also the object name of its action, by which items are found later.
// The path control for the views sits in the toolbar only while the sidebar is hidden, and a
// separator of changing width lines up the items after it with the sidebar's right edge. Splitter
// moves, geometry events of the pane and navigationVisibilityDidChange drive these updates. The
// outer splitter and the navigation container must exist before buildToolbar runs.
const QString kToolbarViews = QStringLiteral("PLToolbarItemViews");
const QString kToolbarFilter = QStringLiteral("PLToolbarItemFilter");
const QString kToolbarZoom = QStringLiteral("PLToolbarItemZoom");
const QString kToolbarLeftToggle = QStringLiteral("PLToolbarItemShowHideLeftSidebarItems");
const QString kToolbarRightToggle = QStringLiteral("PLToolbarItemShowHideRightSidebarItems");
const QString kToolbarOptions = QStringLiteral("PLToolbarItemOptions");
const QString kToolbarWorkingTimes = QStringLiteral("PLToolbarItemWorkingTimes");
const QString kToolbarFormat = QStringLiteral("PLToolbarItemFormat");
const QString kToolbarPrint = QStringLiteral("PLToolbarPrintItem");
const QString kToolbarShare = QStringLiteral("PLToolbarItemShare");
const QString kToolbarFeedback = QStringLiteral("PLToolbarFeedbackItem");
const QString kToolbarTracking = QStringLiteral("PLToolbarLeftSidebarTrackingItem");
const QString kToolbarFlexibleSpace = QStringLiteral("NSToolbarFlexibleSpaceItem");
const QString kToolbarSpace = QStringLiteral("NSToolbarSpaceItem");

/// The path control's item is placed after the sidebar toggle and the tracking separator.
constexpr int kViewsItemIndex = 2;
/// A sidebar dragged open or closed brings the views item after this delay.
constexpr int kViewsItemDelayMs = 100;
constexpr int kToolbarButtonWidth = 47;
constexpr int kToolbarButtonHeight = 27;
constexpr int kSpaceWidth = 8;

// The identifier is itself the key in the string table, so renaming one of the constants above
// also changes which text is looked up.
QString toolbarTooltip(const QString& identifier)
{
    return PLLocalizedString(QStringLiteral("LocalizableStrings"), identifier);
}

/// The command of each button item.
PLCommandId toolbarCommandForIdentifier(const QString& identifier)
{
    // Identifiers without a plain button, such as the filter, the zoom and the spaces, are left
    // out and give None; addToolbarItem relies on that to skip what it does not know.
    static const QHash<QString, PLCommandId> commands {
        { kToolbarOptions, PLCommandId::ShowProjectOptions },
        { kToolbarWorkingTimes, PLCommandId::ShowManageProjectCalendarsSheet },
        { kToolbarFormat, PLCommandId::FormatView },
        { kToolbarPrint, PLCommandId::ShowPrintPreview },
        { kToolbarShare, PLCommandId::OnShareToolbarButtonClicked },
        { kToolbarFeedback, PLCommandId::RunFeedbackPanel },
        { kToolbarLeftToggle, PLCommandId::ToggleNavigationContainerVisibility },
        { kToolbarRightToggle, PLCommandId::ToggleInspectorContainerVisibility },
    };
    return commands.value(identifier, PLCommandId::None);
}

/// The button images, drawn as templates in the palette's text colour: the platform has no symbol set.
QPixmap toolbarPixmapForIdentifier(const QString& identifier, const QColor& color)
{
    // The pixmap has 40 by 32 real pixels, but with the ratio set, the drawing below works in a
    // space of 20 by 16.
    const qreal dpr = 2;
    QPixmap pixmap(QSize(20, 16) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 1.4);
    painter.setPen(pen);
    const QRectF frame(1.5, 1.5, 17, 13);
    if (identifier == kToolbarLeftToggle || identifier == kToolbarRightToggle) {
        painter.drawRoundedRect(frame, 2.5, 2.5);
        // The filled bar mirrors around the middle at x = 10: from 3.5 to 8 for the left toggle,
        // from 12 to 16.5 for the right one.
        const QRectF third = identifier == kToolbarLeftToggle ? QRectF(3.5, 3.5, 4.5, 9) : QRectF(12, 3.5, 4.5, 9);
        painter.fillRect(third, color);
    } else if (identifier == kToolbarOptions) {
        for (int i = 0; i < 3; ++i) {
            // Three slider lines at y = 3.5, 8 and 12.5, with the knob at x = 7 on the outer two
            // and at 13 on the middle one.
            const qreal y = 3.5 + i * 4.5;
            painter.drawLine(QPointF(2, y), QPointF(18, y));
            painter.setBrush(color);
            painter.drawEllipse(QPointF(i == 1 ? 13 : 7, y), 1.8, 1.8);
            painter.setBrush(Qt::NoBrush);
        }
    } else if (identifier == kToolbarWorkingTimes) {
        painter.drawRoundedRect(frame, 2, 2);
        painter.fillRect(QRectF(1.5, 1.5, 17, 3.5), color);
        // Two rows of four day marks below the filled header: x = 4, 7.5, 11 and 14.5, y = 7 and
        // 10.5.
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 4; ++col)
                painter.fillRect(QRectF(4 + col * 3.5, 7 + row * 3.5, 1.8, 1.8), color);
    } else if (identifier == kToolbarFormat) {
        painter.drawLine(QPointF(16, 2), QPointF(9, 9));
        QPainterPath tip;
        tip.moveTo(9, 9);
        tip.quadTo(4, 9, 4, 14);
        tip.quadTo(9, 14, 10.5, 10.5);
        painter.fillPath(tip, color);
    } else if (identifier == kToolbarPrint) {
        painter.drawRect(QRectF(5.5, 1.5, 9, 4));
        painter.drawRoundedRect(QRectF(1.5, 5.5, 17, 6), 1.5, 1.5);
        painter.drawRect(QRectF(5.5, 9.5, 9, 5));
    } else if (identifier == kToolbarShare) {
        painter.drawLine(QPointF(10, 1.5), QPointF(10, 10));
        painter.drawLine(QPointF(7, 4.5), QPointF(10, 1.5));
        painter.drawLine(QPointF(13, 4.5), QPointF(10, 1.5));
        painter.drawPolyline(QPolygonF({ QPointF(7, 6.5), QPointF(5, 6.5), QPointF(5, 14.5), QPointF(15, 14.5),
            QPointF(15, 6.5), QPointF(13, 6.5) }));
    } else if (identifier == kToolbarFeedback) {
        painter.drawEllipse(QPointF(10, 8), 6.5, 6.5);
        painter.setBrush(color);
        painter.drawEllipse(QPointF(7.8, 6.3), 0.9, 0.9);
        painter.drawEllipse(QPointF(12.2, 6.3), 0.9, 0.9);
        painter.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // Starting at 200 and spanning 140 degrees, the arc passes the bottom at 270 and ends at
        // 340, which makes the smile.
        painter.drawArc(QRectF(6.5, 6, 7, 5.5), 200 * 16, 140 * 16);
    }
    // Ended by hand, because the painter's destructor would run only after the return value has
    // been formed, and painting must be finished by then.
    painter.end();
    return pixmap;
}

/// The image in the text colour, and greyed for a disabled button.
QIcon toolbarImageForIdentifier(const QString& identifier, const QPalette& palette)
{
    // The colours are fixed into the pixmaps at the time of the call, so a later palette change
    // needs a new icon.
    QIcon icon;
    icon.addPixmap(toolbarPixmapForIdentifier(identifier, palette.color(QPalette::Active, QPalette::ButtonText)));
    icon.addPixmap(toolbarPixmapForIdentifier(identifier, palette.color(QPalette::Disabled, QPalette::ButtonText)),
        QIcon::Disabled);
    return icon;
}

/// Tells the window controller when the sidebar's pane changes size or shows, so the tracking separator
/// follows it however the pane got its width (window resize, restored state, first layout).
class PLSidebarGeometryWatcher : public QObject
{
public:
    // The pane is the parent, so the watcher is destroyed with it and nobody else has to delete
    // it.
    PLSidebarGeometryWatcher(QWidget* pane, std::function<void()> changed)
        : QObject(pane)
        , m_changed(std::move(changed))
    {
        pane->installEventFilter(this);
    }

protected:
    // Only listens: the base class's result is returned, so the pane still receives each event.
    // The callback runs before the pane has handled the event itself.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide || type == QEvent::Move)
            m_changed();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_changed;
};

/// A plain spacer item of the toolbar: fixed, or taking what is left.
QWidget* makeToolbarSpacer(QWidget* parent, bool flexible)
{
    // The flexible spacer expands to push the items after it to the far end; the fixed one is 8
    // wide.
    auto* spacer = new QWidget(parent);
    if (flexible)
        spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    else
        spacer->setFixedWidth(kSpaceWidth);
    return spacer;
}

} // namespace

// Navigation sidebar.

void PLDocumentWindowController::buildNavigation()
{
    m_navigation = new PLNavigationViewController;
    m_navigation->focusContentView = [this] {
        if (m_currentView && m_currentView->leftView())
            m_currentView->leftView()->setFocus(Qt::OtherFocusReason);
    };
    m_navigation->windowShowsSheet = [this] { return windowShowsSheet(); };
    // Evaluated anew at each call, so it gives 0 before the toolbar is built and while it is
    // hidden.
    m_navigation->toolbarHeightProvider
        = [this] { return m_toolbar && m_toolbar->isVisible() ? double(m_toolbar->height()) : 0.0; };
    setNavigationView(m_navigation);
    m_navigation->setDocument(m_document);
}

// The views menus.

QMenu* PLDocumentWindowController::viewMenu()
{
    return m_menuBuilder.buildViewsMenuWithProject(project(), this, false);
}

void PLDocumentWindowController::onViewEntryClicked(QAction* item)
{
    // The menus call in directly: the enabling rules still hold.
    if (!item || !validateUserInterfaceItem(item))
        return;
    onViewEntryClicked(PLMenuItemInfo::representedObject(item).toString());
}

// The item carries a map with the coded display config and the table's identifier; if either is
// missing, nothing happens. The local config pointer holds the object for the length of the call
// that gets it as a raw pointer.
void PLDocumentWindowController::onTableEntryClicked(QAction* item)
{
    if (!item || !validateUserInterfaceItem(item))
        return;
    const QVariantMap info = PLMenuItemInfo::representedObject(item).toMap();
    const auto config = codingObject<PLContentViewDisplayConfig>(info.value(QStringLiteral("Config")));
    const QString table = info.value(QStringLiteral("Identifier")).toString();
    if (!config || table.isEmpty())
        return;
    onTableEntryClicked(table, config.get());
}

// Refills both cells of the path control from the project's current config. The menu is set before
// the title is selected, since the title is looked up among the new items. Does nothing until
// showViewToolbarItem has made the control, but goes on working while the control is out of the
// toolbar.
void PLDocumentWindowController::updateViewsMenu()
{
    PLProject* project = this->project();
    if (!m_viewPathControl || !project)
        return;
    PLContentViewDisplayConfig* config = project->currentConfig();
    m_viewPathControl->viewCell().setMenu(viewMenu());
    if (config)
        m_viewPathControl->viewCell().selectItemWithTitle(config->localizedName());
    // The tables come from the project's config registered under this name, while the title
    // selected below comes from the current config.
    const auto shared = config ? project->displayConfigForViewWithName(config->name()) : nullptr;
    QMenu* tables = shared ? PLApplicationController::buildTablesMenu(shared, 0, this) : nullptr;
    // A menu can exist here only if config is not null, so the branch uses config without another
    // check. With no menu, the table cell is emptied and hidden.
    if (tables) {
        m_viewPathControl->tableCell().setMenu(tables);
        m_viewPathControl->setTableCellVisible(true);
        m_viewPathControl->tableCell().selectItemWithTitle(config->localizedNameForCurrentTableView());
    } else {
        m_viewPathControl->tableCell().setMenu(nullptr);
        m_viewPathControl->setTableCellVisible(false);
    }
    m_viewPathControl->viewOrTableDidChange();
    // Measured last, when the menus, the titles and the visibility of the table cell are settled.
    // Rounding up keeps a fractional width from being cut: 130.2 becomes 131.
    const QSizeF size = m_viewPathControl->cell().cellSize();
    m_viewPathControl->setFixedWidth(int(std::ceil(size.width())));
}

void PLDocumentWindowController::fillViewMenu(QMenu* menu)
{
    // The views' items stay children of their own menu, which goes with the next refill; the rest of the
    // View menu is the menu bar's.
    const QString sourceName = QStringLiteral("viewsMenuSource");
    // Only direct children with this name are menus of an earlier refill. Their items are taken
    // out of the View menu at once, while the old menu itself is deleted later from the event
    // loop.
    for (QMenu* old : menu->findChildren<QMenu*>(sourceName, Qt::FindDirectChildrenOnly)) {
        for (QAction* item : old->actions())
            menu->removeAction(item);
        old->deleteLater();
    }
    QMenu* views = m_menuBuilder.buildViewsMenuWithProject(project(), this, true);
    views->setObjectName(sourceName);
    // The window flags are passed on because setParent with a parent alone resets them, and the
    // menu would stop being a popup. As a child of the View menu it is found by the next refill.
    views->setParent(menu, views->windowFlags());
    QAction* before = m_window ? m_window->viewsSectionEnd() : nullptr;
    // The marker counts only if it is in this very menu; with null, the items are added at the
    // end.
    if (before && !menu->actions().contains(before))
        before = nullptr;
    menu->insertActions(before, views->actions());
    // Runs after the insertion so that the new items get their enabled state too.
    validateMenu(menu);
}

// Toolbar.

QStringList PLDocumentWindowController::toolbarAllowedItemIdentifiers()
{
    return { kToolbarViews, kToolbarFilter, kToolbarZoom, kToolbarLeftToggle, kToolbarRightToggle, kToolbarOptions,
        kToolbarWorkingTimes, kToolbarFormat, kToolbarPrint, kToolbarShare, kToolbarFeedback, kToolbarTracking,
        kToolbarFlexibleSpace, kToolbarSpace };
}

// The order matters: the toggle has index 0 and the tracking separator index 1, so the views item
// belongs at 2, which is kViewsItemIndex. The plain space occurs three times, so its identifier
// does not name a single item.
QStringList PLDocumentWindowController::toolbarDefaultItemIdentifiers()
{
    return { kToolbarLeftToggle, kToolbarTracking, kToolbarViews, kToolbarFilter, kToolbarZoom, kToolbarFlexibleSpace,
        kToolbarOptions, kToolbarWorkingTimes, kToolbarFormat, kToolbarSpace, kToolbarPrint, kToolbarShare,
        kToolbarSpace, kToolbarFeedback, kToolbarSpace, kToolbarRightToggle };
}

// Adds the default items, then connects the splitter, the timer and the pane watcher that keep the
// views item and the separator up to date. The separator is measured once at the end, because none
// of these has to fire after the toolbar is built.
void PLDocumentWindowController::buildToolbar()
{
    m_toolbar = new QToolBar(m_window);
    m_toolbar->setObjectName(QStringLiteral("documentToolbar"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolbar->toggleViewAction()->setVisible(false);
    m_toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_window->addToolBar(Qt::TopToolBarArea, m_toolbar);
    for (const QString& identifier : toolbarDefaultItemIdentifiers())
        addToolbarItem(identifier);
    // The views item is left out while the sidebar shows the views.
    if (m_navigationContainerVisible)
        hideViewToolbarItem();
    // The timer is created just below; the handler reads the member only when the splitter moves.
    // Each move restarts the timer, so the views item changes 100 ms after the last move and not
    // during the drag.
    QObject::connect(m_outerSplit, &QSplitter::splitterMoved, m_toolbar, [this](int, int) {
        invalidateTrackingSeparator();
        // Dragged open or closed: the views item follows a moment later.
        m_viewItemTimer->start();
    });
    m_viewItemTimer = new QTimer(m_toolbar);
    m_viewItemTimer->setSingleShot(true);
    m_viewItemTimer->setInterval(kViewsItemDelayMs);
    // By now the drag has settled, and the flag decides. Showing an item already shown, or hiding
    // one already hidden, does nothing, so a drag that leaves the sidebar as it was has no effect
    // here.
    QObject::connect(m_viewItemTimer, &QTimer::timeout, m_toolbar, [this] {
        if (m_navigationContainerVisible)
            hideViewToolbarItem();
        else
            showViewToolbarItem();
    });
    // The pane may outlive this controller while the window goes.
    std::weak_ptr<bool> alive = m_alive;
    new PLSidebarGeometryWatcher(m_navigationContainer, [this, alive] {
        if (!alive.expired())
            invalidateTrackingSeparator();
    });
    invalidateTrackingSeparator();
    validateToolbarItems();
}

// Makes an action whose trigger runs the command stored in it through performCommand. A caller
// that needs the widget later passes a pointer to receive it; null means it is not wanted.
QAction* PLDocumentWindowController::makeToolbarButton(const QString& identifier, QToolButton** button)
{
    auto* item = new QAction(
        toolbarImageForIdentifier(identifier, m_toolbar->palette()), toolbarTooltip(identifier), m_toolbar);
    item->setObjectName(identifier);
    item->setToolTip(toolbarTooltip(identifier));
    PLMenuItemInfo::setCommand(item, toolbarCommandForIdentifier(identifier));
    QObject::connect(item, &QAction::triggered, m_toolbar, [this, item] { performCommand(item); });
    m_toolbar->addAction(item);
    // The toolbar creates the widget when the action is added, so it can be asked for only after
    // addAction. If there is none, the caller's pointer is left unchanged.
    if (auto* widget = qobject_cast<QToolButton*>(m_toolbar->widgetForAction(item))) {
        widget->setFixedSize(kToolbarButtonWidth, kToolbarButtonHeight);
        widget->setObjectName(identifier);
        if (button)
            *button = widget;
    }
    return item;
}

// Each branch puts the identifier on the action, not just on the widget, because
// toolbarItemWithIdentifier and toolbarItemIdentifiers read the names of the actions.
void PLDocumentWindowController::addToolbarItem(const QString& identifier)
{
    if (identifier == kToolbarFlexibleSpace || identifier == kToolbarSpace) {
        QAction* item = m_toolbar->addWidget(makeToolbarSpacer(m_toolbar, identifier == kToolbarFlexibleSpace));
        item->setObjectName(identifier);
    } else if (identifier == kToolbarTracking) {
        m_trackingSeparator = makeToolbarSpacer(m_toolbar, false);
        m_trackingSeparator->setObjectName(identifier);
        // Replaces the spacer's usual width of 8: the separator takes no room until
        // invalidateTrackingSeparator has measured the sidebar.
        m_trackingSeparator->setFixedWidth(0);
        m_toolbar->addWidget(m_trackingSeparator)->setObjectName(identifier);
    } else if (identifier == kToolbarViews) {
        showViewToolbarItem();
    } else if (identifier == kToolbarFilter) {
        m_filterButton = new PLFilterPopUpButton(m_toolbar);
        m_filterButton->setToolTip(toolbarTooltip(identifier));
        m_filterButton->setDocument(m_document);
        m_toolbar->addWidget(m_filterButton)->setObjectName(identifier);
    } else if (identifier == kToolbarZoom) {
        m_zoomButton = new PLZoomPopUpButton(m_toolbar);
        m_zoomButton->setToolTip(toolbarTooltip(identifier));
        // The pop-up sets and follows the current view's scale itself.
        m_zoomButton->setDocument(m_document);
        m_toolbar->addWidget(m_zoomButton)->setObjectName(identifier);
    } else if (identifier == kToolbarLeftToggle) {
        makeToolbarButton(identifier, &m_btnShowHideNavigators);
    } else if (identifier == kToolbarRightToggle) {
        makeToolbarButton(identifier, &m_btnShowHideInspectors);
    } else if (toolbarCommandForIdentifier(identifier) != PLCommandId::None) {
        makeToolbarButton(identifier, nullptr);
    }
}

// Gives the first match, so for the repeated plain space it is the leftmost one. The result is
// null without a toolbar and for an item that is not in it now, such as the hidden views item.
QAction* PLDocumentWindowController::toolbarItemWithIdentifier(const QString& identifier) const
{
    if (!m_toolbar)
        return nullptr;
    const QList<QAction*> items = m_toolbar->actions();
    const auto found = std::find_if(
        items.begin(), items.end(), [&](const QAction* item) { return item->objectName() == identifier; });
    return found == items.end() ? nullptr : *found;
}

// The result is -1 both when there is no toolbar and when the item is not in it.
int PLDocumentWindowController::indexOfToolbarItemWithIdentifier(const QString& identifier) const
{
    return m_toolbar ? int(toolbarItemIdentifiers().indexOf(identifier)) : -1;
}

// Lists the names in toolbar order, with the repeated spaces included, so a position in this list
// is also the position in the toolbar.
QStringList PLDocumentWindowController::toolbarItemIdentifiers() const
{
    QStringList identifiers;
    if (m_toolbar) {
        for (const QAction* item : m_toolbar->actions())
            identifiers.append(item->objectName());
    }
    return identifiers;
}

void PLDocumentWindowController::showViewToolbarItem()
{
    // m_viewPathToolbarItem is set only while the item is in the toolbar, which keeps a second
    // call from inserting it again.
    if (!m_toolbar || m_viewPathToolbarItem)
        return;
    if (!m_viewPathControl) {
        // Made once; it outlives its toolbar item.
        m_viewPathControl = new PLPathControl;
        // The width of 102 is a starting value that updateViewsMenu replaces; it stays as long as
        // there is no project, because that method then returns early.
        m_viewPathControl->setFixedSize(102, 27);
        m_viewPathControl->setToolTip(toolbarTooltip(kToolbarViews));
        auto* action = new QWidgetAction(m_toolbar);
        action->setObjectName(kToolbarViews);
        // The action takes ownership of the control, and the toolbar owns the action. Taking the
        // action out of the toolbar therefore destroys neither, and the next show uses both again.
        action->setDefaultWidget(m_viewPathControl);
        m_viewPathAction = action;
    }
    const QList<QAction*> items = m_toolbar->actions();
    // While buildToolbar is adding items only two are present, so before is null and the item is
    // appended at index 2. When shown again later, it goes in front of the item now at index 2,
    // the filter in the default set.
    QAction* before = items.size() > kViewsItemIndex ? items.at(kViewsItemIndex) : nullptr;
    m_toolbar->insertAction(before, m_viewPathAction);
    m_viewPathToolbarItem = m_viewPathAction;
    // Called after the insertion, so the control shows the current view and gets its fitting width
    // each time it appears.
    updateViewsMenu();
}

// Only takes the action out and clears the marker; the control and m_viewPathAction stay for the
// next showViewToolbarItem.
void PLDocumentWindowController::hideViewToolbarItem()
{
    if (!m_toolbar || !m_viewPathToolbarItem)
        return;
    if (m_toolbar->actions().contains(m_viewPathToolbarItem))
        m_toolbar->removeAction(m_viewPathToolbarItem);
    m_viewPathToolbarItem = nullptr;
}

// Applies a change of visibility at once, without the delay used for dragging. Before the toolbar
// exists there is nothing to do, since buildToolbar reads the same flag itself.
void PLDocumentWindowController::navigationVisibilityDidChange()
{
    if (!m_toolbar)
        return;
    if (m_navigationContainerVisible)
        hideViewToolbarItem();
    else
        showViewToolbarItem();
    invalidateTrackingSeparator();
}

// Sets the separator's width so that the items after it begin at the sidebar's right edge. Both
// edges are converted to window coordinates, because the pane and the toolbar's widgets have
// different parents.
void PLDocumentWindowController::invalidateTrackingSeparator()
{
    if (!m_trackingSeparator || !m_toolbar)
        return;
    // Stays 0 while the sidebar is hidden or has no width, so the following items move up to the
    // toggle.
    int width = 0;
    QWidget* pane = m_outerSplit->widget(0);
    if (m_navigationContainerVisible && pane && pane->isVisible() && pane->width() > 0) {
        // The next items start at the sidebar's right edge, less the separator's own margin.
        const int paneRight = pane->mapTo(m_window, QPoint(pane->width(), 0)).x();
        int previousRight = 0;
        const QList<QAction*> items = m_toolbar->actions();
        const qsizetype index = items.indexOf(toolbarItemWithIdentifier(kToolbarTracking));
        // Walks left to the nearest visible item and takes its right edge; hidden items take no
        // room and are skipped. If no visible item is found, the measure starts from the window's
        // left edge at 0.
        for (qsizetype i = index - 1; i >= 0; --i) {
            if (!items.at(i)->isVisible())
                continue;
            if (QWidget* widget = m_toolbar->widgetForAction(items.at(i)))
                previousRight = widget->mapTo(m_window, QPoint(widget->width(), 0)).x();
            break;
        }
        // With the sidebar ending at 220 and the previous item at 60, the width is 220 - 60 - 5 =
        // 155. With a sidebar ending at 50 the sum is -15, and 0 is used. An index of -1, for a
        // separator that is not in the toolbar, also gives 0.
        width = index > 0 ? std::max(0, paneRight - previousRight - 5) : 0;
    }
    m_trackingSeparator->setFixedWidth(width);
}
