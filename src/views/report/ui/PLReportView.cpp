/*
 * Stacks the pages of a report vertically and keeps their number, size and look in step with the
 * document. Notifications and configuration changes tell the drawer to rebuild or give it new
 * settings, and tile() then sizes the view from the scaled page and pageCount(). Painting walks
 * the same stack and hands each page that meets the exposed rectangle to the drawer. Pagination
 * uses m_paperSize while the screen uses m_scaledContentSize, so the second must be recomputed
 * whenever the paper or the scale changes.
 */
#include "views/report/ui/PLReportView.h"

#include "document/ui/PLDocumentController.h"
#include "filters/PLFilterDescription.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLApplicationValues.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "printing/PLPrintInfo.h"
#include "viewconfig/PLReportViewDisplayConfig.h"
#include "views/report/PLReportBuilder.h"
#include "views/report/PLReportDrawer.h"
#include "views/report/PLReportPage.h"
#include "views/report/PLReportRenderer.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTimer>

#include <cmath>

PLReportView::PLReportView(PLDocumentInterface* document, QWidget* parent)
    : PLContentClientView(document, parent)
{
    // The view takes the keyboard as every view does: its settings menu is one key away.
    PLContentClientView::setScaleFactor(1.5);
    // tile() reads the scaled size, so both sizes are set before it; the 1.5 must match the scale
    // given to the base class above.
    m_paperSize = reportA4PageSize;
    m_scaledContentSize = reportScaledContentSize(1.5, m_paperSize);
    tile();
    if (document)
        setDocument(document);
}

PLReportView::~PLReportView() = default;

void PLReportView::setDocument(PLDocumentInterface* document)
{
    // The previous document's tokens are dropped before the switch, so that its changes do not
    // drive this view along with the new one's.
    m_observers.clear();
    PLContentClientView::setDocument(document);
    if (!document) {
        m_displayConfig = nullptr;
        return;
    }
    observe();
    PLProject* project = document->project();
    if (auto* config = dynamic_cast<PLReportViewDisplayConfig*>(project ? project->currentConfig() : nullptr))
        setDisplayConfig(config);
}

void PLReportView::observe()
{
    PLNotificationCenter& center = PLNotificationCenter::defaultCenter();
    PLDocumentInterface* document = this->document();
    m_observers.push_back(center.observe(
        PLDisplayConfigDidChanged, document, [this](const PLNotification&) { onDisplayConfigDidChange(); }));
    // Whatever a recalculation or an edit changes reaches the report through these.
    for (const QString& name : { PLTaskDidChange, PLResourceDidChange, PLAssignmentDidChange, PLNumberOfTasksDidChange,
             PLNumberOfResourcesDidChange, PLNumberOfAssignmentsDidChange, PLLinksDidChange, PLProjectInfoDidChange,
             PLProjectOptionsDidChange, CalendarsDidChange, PLNumberOfFiltersDidChange, PLCurrentThemeDidChanged })
        m_observers.push_back(center.observe(name, document, [this](const PLNotification&) { projectDidChange(); }));
    m_observers.push_back(
        center.observe(PLCurrentLocaleDidChanged, nullptr, [this](const PLNotification&) { projectDidChange(); }));
    // Only the sizes are taken again here: pageCount() asks the drawer for pages of the new paper
    // size during tile().
    m_observers.push_back(center.observe(PLPrintInfoDidChange, nullptr, [this](const PLNotification&) {
        takePaper();
        tile();
    }));
}

void PLReportView::projectDidChange()
{
    if (m_currentDrawer)
        m_currentDrawer->setNeedsRebuild();
    update();
    // The page count may change; one re-tile for a burst of notifications.
    if (m_tilePending)
        return;
    m_tilePending = true;
    // The zero timer fires when control returns to the event loop, so ten notifications from one
    // recalculation cause ten update() calls but one tile(). The flag is cleared first, so a
    // change arriving during tile() can schedule another. With this as the context object, the
    // call is dropped if the view is destroyed before.
    QTimer::singleShot(0, this, [this] {
        m_tilePending = false;
        tile();
    });
}

void PLReportView::setDisplayConfig(PLReportViewDisplayConfig* config)
{
    m_displayConfig = config;
    onDisplayConfigDidChange();
}

// Needs the current scaleFactor() and m_displayConfig, so callers set those first. It does not
// re-tile; that is left to the caller.
void PLReportView::takePaper()
{
    PLProject* project = document() ? document()->project() : nullptr;
    m_paperSize = reportPaperSize(project, m_displayConfig);
    m_scaledContentSize = reportScaledContentSize(scaleFactor(), m_paperSize);
}

void PLReportView::onDisplayConfigDidChange()
{
    if (!m_displayConfig)
        return;
    // A zero or negative stored scale would collapse the pages, so it counts as 1.
    const double scale = m_displayConfig->scaleFactor() > 0 ? m_displayConfig->scaleFactor() : 1.0;
    // The base setter is called directly because this class's own would tile at once, with the old
    // paper and report still in place.
    PLContentClientView::setScaleFactor(scale);
    takePaper();
    setCurrentReportName(m_displayConfig->currentTableName());
    // A changed name has just made a drawer that already holds these settings. With an unchanged
    // name the drawer was kept, and this call is what brings it the edited settings.
    if (m_currentDrawer)
        m_currentDrawer->setReport(m_currentReportName, m_displayConfig->settingsForReport(m_currentReportName));
    tile();
}

// Takes a new scale without touching the paper, so the pagination stays as it was and only the
// size of the stack changes. An equal, zero or negative scale is ignored.
void PLReportView::setScaleFactor(double scaleFactor)
{
    if (scaleFactor == this->scaleFactor() || scaleFactor <= 0)
        return;
    PLContentClientView::setScaleFactor(scaleFactor);
    m_scaledContentSize = reportScaledContentSize(scaleFactor, m_paperSize);
    tile();
}

void PLReportView::setCurrentReportName(const QString& name)
{
    if (name == m_currentReportName)
        return;
    // The name is stored before the drawer is made, because setCurrentDrawer() reads it to look up
    // the settings.
    m_currentReportName = name;
    const QString drawerName = m_displayConfig ? m_displayConfig->reportDrawerClassName() : QString();
    setCurrentDrawer(PLReportDrawer::drawerWithClassName(drawerName, this, document()));
}

// Takes ownership of the drawer and gives it the current report, with default settings while there
// is no configuration. A null drawer is allowed: pageCount() is then 1 and no page content is
// drawn.
void PLReportView::setCurrentDrawer(std::unique_ptr<PLReportDrawer> drawer)
{
    m_currentDrawer = std::move(drawer);
    if (m_currentDrawer) {
        m_currentDrawer->setReport(m_currentReportName,
            m_displayConfig ? m_displayConfig->settingsForReport(m_currentReportName) : PLReportSettings {});
    }
    update();
}

size_t PLReportView::pageCount() const
{
    if (!m_currentDrawer)
        return 1;
    // The unscaled paper is used, so zooming cannot move a row to another page. A report without
    // pages still counts as one, which keeps the view at least a page high.
    return std::max<size_t>(1, m_currentDrawer->pagesForSize(m_paperSize).size());
}

void PLReportView::tile()
{
    // With a scaled page of 900 by 1200 and three pages, the minimum size is 900 by 3600.
    setMinViewSize(QSizeF(m_scaledContentSize.width(), m_scaledContentSize.height() * double(pageCount())));
    checkViewSize();
    update();
}

PLDrawContext PLReportView::themedContext(PLDrawContext context) const
{
    const PLProject* project = document() ? document()->project() : nullptr;
    // A printing context is left as it came, whatever the project's theme.
    if (!context.isPrinting() && project && project->currentTheme() == PLThemeDark)
        context.theme = PLDrawContext::DarkTheme;
    return context;
}

void PLReportView::drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& screen)
{
    const PLDrawContext context = themedContext(screen);
    const QColor page = PLReportRenderer::palette(context).page;
    // The background goes first, since the pages are painted over it.
    drawReportPageBackground(painter, rect, m_scaledContentSize, page);
    drawPagesInRect(painter, rect, m_scaledContentSize, context);
}

QSizeF PLReportView::pictureSize() const
{
    return { m_paperSize.width(), m_paperSize.height() * double(pageCount()) };
}

// Fills the whole picture with the page colour, then draws the pages at paper size, so one unit of
// the painter is one point and a scaled export must scale the painter.
void PLReportView::drawPicture(QPainter& painter, const PLDrawContext& context)
{
    const QRectF all(QPointF(0, 0), pictureSize());
    painter.fillRect(all, PLReportRenderer::palette(context).page);
    drawPagesInRect(painter, all, m_paperSize, context);
}

void PLReportView::drawPagesInRect(
    QPainter& painter, const QRectF& rect, const QSizeF& pageSize, const PLDrawContext& context)
{
    if (!m_currentDrawer)
        return;
    const double height = pageSize.height();
    const size_t pages = pageCount();
    // Page n starts at n times the height: with pages 1200 high, a rectangle from 1300 to 1500
    // meets only index 1. A page height of zero draws nothing.
    for (size_t index = 0; index < pages && height > 0; ++index) {
        const QRectF pageRect(QPointF(0, double(index) * height), pageSize);
        if (!pageRect.intersects(rect))
            continue;
        painter.save();
        // Intersecting keeps the clip already set on the painter, so the drawer can paint neither
        // outside its page nor outside the area being repainted.
        painter.setClipRect(pageRect, Qt::IntersectClip);
        // The drawer gets both the rectangle on the painter and the unscaled paper, the same size
        // pageCount() paginated with, so index refers to the same pages.
        m_currentDrawer->drawReportPageInRect(painter, pageRect, m_paperSize, index, context);
        painter.restore();
        // The page's clip has been restored by now and does not cut the line. The first page has
        // no page above it, hence no edge.
        if (index > 0) {
            // The edge between two pages, as the page's right edge is drawn.
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, false);
            QPen pen(Qt::darkGray, 1);
            pen.setDashPattern({ 2, 2 });
            painter.setPen(pen);
            painter.drawLine(QPointF(0, pageRect.top()), QPointF(pageRect.right(), pageRect.top()));
            painter.restore();
        }
    }
}

void PLReportView::drawClipViewBackgroundInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    drawReportPageBackground(
        painter, rect, m_scaledContentSize, PLReportRenderer::palette(themedContext(context)).page);
}

bool PLReportView::mouseDownInClipView(PLClipView*, QMouseEvent*)
{
    return false;
}

QMenu* PLReportView::settingsMenu()
{
    // The menu has no parent, so the caller must see to its deletion. Without a configuration or a
    // report name it is returned empty.
    auto* menu = new QMenu;
    if (!m_displayConfig || m_currentReportName.isEmpty())
        return menu;
    PLReportViewDisplayConfig* config = m_displayConfig;
    const QString report = m_currentReportName;
    const PLReportSettings current = config->settingsForReport(report);

    QMenu* periods = menu->addMenu(reportString(QStringLiteral("ReportPeriods")));
    auto* periodGroup = new QActionGroup(periods);
    const std::pair<int32_t, const char*> units[] { { -1, "ReportPeriodsAutomatic" }, { 3, "ReportPeriodsWeeks" },
        { 2, "ReportPeriodsMonths" }, { 1, "ReportPeriodsQuarters" } };
    for (const auto& [unit, key] : units) {
        QAction* item = periods->addAction(reportString(QLatin1String(key)));
        item->setCheckable(true);
        item->setChecked(current.periodUnit == unit);
        periodGroup->addAction(item);
        // The settings are read again when the item is triggered, so only the period changes and a
        // filter set in the meantime is kept. The report name is captured by value, so the choice
        // goes to the report the menu was built for.
        connect(item, &QAction::triggered, this, [config, report, unit = unit] {
            PLReportSettings settings = config->settingsForReport(report);
            settings.periodUnit = unit;
            config->setSettingsForReport(report, settings);
        });
    }

    QMenu* filters = menu->addMenu(reportString(QStringLiteral("ReportFilter")));
    auto* filterGroup = new QActionGroup(filters);
    // The empty name stands for no filter and comes first. If the stored filter no longer exists
    // in the project, no item is checked.
    QStringList names { QString() };
    PLProject* project = document() ? document()->project() : nullptr;
    if (project) {
        for (auto it = project->taskFilters().cbegin(); it != project->taskFilters().cend(); ++it) {
            if (it.value() && it.value()->filterType() != PLResourceFilterType)
                names.append(it.key());
        }
    }
    for (const QString& name : names) {
        QString title = reportString(QStringLiteral("ReportFilterAll"));
        // Null filters were left out of names above, so the lookup finds one to ask for its title.
        if (!name.isEmpty() && project)
            title = project->taskFilters().value(name)->title();
        QAction* item = filters->addAction(title);
        item->setCheckable(true);
        item->setChecked(current.taskFilter == name);
        filterGroup->addAction(item);
        connect(item, &QAction::triggered, this, [config, report, name] {
            PLReportSettings settings = config->settingsForReport(report);
            settings.taskFilter = name;
            config->setSettingsForReport(report, settings);
        });
    }
    return menu;
}

void PLReportView::popUpSettingsMenu(const QPoint& globalPosition)
{
    if (m_shownSettingsMenu && m_shownSettingsMenu->isVisible())
        return;
    QMenu* menu = settingsMenu();
    // popup() returns at once, so the menu has to delete itself on closing; the QPointer then
    // becomes null and the next request can open a new one.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_shownSettingsMenu = menu;
    menu->popup(globalPosition);
}

void PLReportView::contextMenuEvent(QContextMenuEvent* event)
{
    const bool keyboard = event->reason() == QContextMenuEvent::Keyboard;
    // A request from the keyboard has no meaningful pointer position, so the menu opens near the
    // view's top left corner.
    popUpSettingsMenu(keyboard ? mapToGlobal(QPoint(24, 24)) : event->globalPos());
    event->accept();
}

void PLReportView::keyPressEvent(QKeyEvent* event)
{
    // The modifiers must match exactly: F10 alone or Ctrl+Shift+F10 goes on to the base class.
    const bool menuKey = event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier;
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    if (menuKey || shiftF10) {
        popUpSettingsMenu(mapToGlobal(QPoint(24, 24)));
        event->accept();
        return;
    }
    PLContentClientView::keyPressEvent(event);
}
