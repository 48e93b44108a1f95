/*
 * Keeps a timescale's columns, height and labels in step with the display configuration of a
 * document's project. A configuration enters through setDocument or setDisplayConfig;
 * rebuildColumns turns it into a geometry setup and a font, and applyFrame turns the geometry into
 * view size, repaint and a message to the parent view. Later notifications set flags and queue one
 * zero-delay timer, which works them off in runScheduledRebuild. m_geometry is the shared state
 * behind the date and column queries. m_config may be null, and the queries that need it then give
 * an empty answer.
 */
#include "views/gantt/ui/PLTimelineHeaderView.h"

#include "grid/ui/PLClipView.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"

#include <QPainter>
#include <QResizeEvent>
#include <QTimer>

#include <cmath>

PLTimelineHeaderView::PLTimelineHeaderView(PLDocumentInterface* document, QWidget* parent)
    : PLContentClientView(document, parent)
{
    // Qt does not clear an opaque widget's background before painting, so the drawing has to cover
    // the whole exposed area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // The menu is built before the document is set, because setDisplayConfig validates the items
    // only when a menu exists.
    buildContextMenu();
    setDocument(document);
}

PLTimelineHeaderView::~PLTimelineHeaderView()
{
    // The tooltip popover is shared and was handed this view, so it has to let go of it before the
    // view is gone.
    hideTooltip();
}

void PLTimelineHeaderView::setDocument(PLDocumentInterface* document)
{
    m_observers.clear();
    m_config = nullptr;
    m_project = nullptr;
    PLContentClientView::setDocument(document);
    PLProject* project = document ? document->project() : nullptr;
    auto* config = project ? dynamic_cast<PLTimelineClientDisplayConfig*>(project->currentConfig()) : nullptr;
    if (config) {
        // The base class's setter stores the factor without a rebuild; the override would lay the
        // columns out here and setDisplayConfig would do it again. A stored factor of 0 or less
        // counts as 1.
        PLContentClientView::setScaleFactor(config->scaleFactor() > 0 ? config->scaleFactor() : 1);
        setDisplayConfig(config, project);
    } else {
        setDisplayConfig(nullptr, project);
    }
    observe();
}

void PLTimelineHeaderView::setDisplayConfig(PLTimelineClientDisplayConfig* config, PLProject* project)
{
    m_config = config;
    m_project = project;
    m_renderer.setSource(config, project);
    updateTimelineRange();
    if (m_contextMenu)
        validateMenuItems();
}

PLStyleManager* PLTimelineHeaderView::styleManager() const
{
    return m_project ? m_project->styleManager().get() : nullptr;
}

void PLTimelineHeaderView::observe()
{
    PLDocumentInterface* document = this->document();
    if (!document)
        return;
    PLNotificationCenter& center = PLNotificationCenter::defaultCenter();
    const void* sender = document;
    m_observers.push_back(center.observe(PLTimelineFormatDidChanged, sender, [this](const PLNotification& n) {
        const QString changed = n.userInfo.value(PLChangedValueKey).toString();
        // A change of tiers leaves the range flag alone, so no range or font is read again and
        // only the height follows. ResetAll forces the height message too; for other values the
        // height comparison in runScheduledRebuild decides.
        if (changed == QLatin1String("TimelineDisplayType")) {
            m_heightChanged = true;
            scheduleRebuild(false);
            return;
        }
        m_rangeChanged = true;
        scheduleRebuild(changed == QLatin1String("ResetAll"));
    }));
    for (const QString& name : { PLTimelineRangeDidChanged, PLProjectOptionsDidChange, CalendarsDidChange }) {
        m_observers.push_back(center.observe(name, sender, [this](const PLNotification&) {
            m_rangeChanged = true;
            scheduleRebuild(false);
        }));
    }
    for (const QString& name : { PLHeaderStyleDidChanged, StylesDidChange }) {
        m_observers.push_back(center.observe(name, sender, [this](const PLNotification&) {
            m_rangeChanged = true;
            scheduleRebuild(false);
        }));
    }
}

void PLTimelineHeaderView::scheduleRebuild(bool heightChanged)
{
    // Requests add up until the timer fires: five in one turn, one of them asking for the height,
    // end in one rebuild with one height message. The view is the timer's context, so a view
    // destroyed before then gets no call.
    m_heightChanged = m_heightChanged || heightChanged;
    if (m_rebuildScheduled)
        return;
    m_rebuildScheduled = true;
    QTimer::singleShot(0, this, [this] { runScheduledRebuild(); });
}

void PLTimelineHeaderView::runScheduledRebuild()
{
    m_rebuildScheduled = false;
    // Kept for comparison, since a new font or style can alter the height without any change of
    // tiers, and the parent has to hear of that too.
    const double before = m_geometry.headerHeight();
    if (m_rangeChanged)
        updateTimelineRange();
    m_rangeChanged = false;
    if (m_heightChanged || m_geometry.headerHeight() != before)
        timelineDisplayTypeDidChange();
    m_heightChanged = false;
}

PLDateTime PLTimelineHeaderView::dateForColumn(uint64_t column) const
{
    return m_config ? m_geometry.dateForColumn(column) : PLNoDate;
}

int64_t PLTimelineHeaderView::minutesPerColumn() const
{
    return m_config ? m_geometry.minutesPerColumn() : 0;
}

QRectF PLTimelineHeaderView::customRangeRectForRect(const QRectF& rect) const
{
    double x0 = 0;
    double x1 = 0;
    if (!m_renderer.customRange(&x0, &x1))
        return rect;
    // A rectangle from x 0 to 500 with a custom range from 100 to 300 comes back as 100 to 300;
    // without any overlap the result is empty.
    return rect.intersected(QRectF(x0, rect.y(), x1 - x0, rect.height()));
}

QRectF PLTimelineHeaderView::projectRangeRect() const
{
    if (!m_project)
        return {};
    return m_geometry.rectForStart(m_project->startDate(), m_project->finishDate());
}

QPainterPath PLTimelineHeaderView::workFreePath(double x0, double x1) const
{
    if (!m_config || !m_project)
        return {};
    // The configuration's own calendar wins over the project's. The leading :: below picks the
    // free function that makes a path of intervals; unqualified, the name would find this method.
    std::shared_ptr<PLCalendar> calendar = m_config->workfreeCalendar();
    if (!calendar)
        calendar = m_project->projectCalendar();
    return calendar ? ::workFreePath(m_geometry.workFreeIntervals(*calendar, x0, x1)) : QPainterPath();
}

bool PLTimelineHeaderView::isCustomRangeActive() const
{
    return m_config && m_config->useCustomTimelineRange();
}

QString PLTimelineHeaderView::timelineRangeCaption() const
{
    return m_config ? m_config->timelineRangeCaption() : QString();
}

void PLTimelineHeaderView::setScaleFactor(double scaleFactor)
{
    if (scaleFactor <= 0)
        return;
    PLContentClientView::setScaleFactor(scaleFactor);
    rebuildColumns();
}

void PLTimelineHeaderView::setScaledCustomColumnWidth(double width)
{
    // The geometry answers with the unscaled width it keeps, and the configuration is written only
    // when that differs from its own.
    const int64_t stored = m_geometry.setScaledCustomColumnWidth(width);
    if (m_config && m_config->detailColumnWidth() != stored)
        m_config->setDetailColumnWidth(stored);
    applyFrame();
}

void PLTimelineHeaderView::updateTimelineRange()
{
    rebuildColumns();
}

void PLTimelineHeaderView::rebuildColumns()
{
    if (!m_config) {
        m_geometry.setSetup({});
        applyFrame();
        return;
    }
    // The whole setup is replaced by what the configuration says, so a column added at the end or
    // a dragged width that was not stored is lost here.
    m_geometry.setSetup(timelineSetupFromConfig(*m_config, m_project, scaleFactor()));
    m_renderer.setFont(timelineHeaderFont(*m_config, scaleFactor()));
    applyFrame();
    m_initialized = true;
}

void PLTimelineHeaderView::addColumnAtEnd()
{
    if (!m_config)
        return;
    PLTimelineSetup setup = m_geometry.setup();
    // Only the geometry's setup changes, not the configuration. With 10 columns the range's end
    // moves to the date of column 11.
    setup.rangeEnd = m_geometry.dateForColumn(m_geometry.columnCount() + 1);
    m_geometry.setSetup(setup);
    applyFrame();
}

void PLTimelineHeaderView::timelineDisplayTypeDidChange()
{
    if (m_config) {
        // Patching the current setup keeps its range and column width, which a full rebuild would
        // read again.
        PLTimelineSetup setup = m_geometry.setup();
        setup.tiersShown = m_config->timelineDisplayType();
        m_geometry.setSetup(setup);
    }
    applyFrame();
    if (m_parentView)
        m_parentView->timelineHeightDidChange();
}

void PLTimelineHeaderView::applyFrame()
{
    // The document's width is columns times column width, so 200 columns of 30 make 6000. The
    // height is rounded up, 41.2 to 42, to keep the last partial pixel row. The parent is told
    // last, when geometry and view size already agree.
    const double height = m_geometry.scaledHeaderHeight();
    setMinViewSize(QSizeF(double(m_geometry.columnCount()) * m_geometry.columnWidth(), height));
    setFixedHeight(int(std::ceil(height)));
    checkViewSize();
    update();
    if (m_parentView)
        m_parentView->timescaleDidChange();
}

QSize PLTimelineHeaderView::sizeHint() const
{
    return { 400, int(std::ceil(m_geometry.scaledHeaderHeight())) };
}

void PLTimelineHeaderView::drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    // The labels kept at the visible left edge belong to the screen: a picture for export starts at 0.
    m_renderer.setVisibleLeft(context.target == PLDrawTarget::ExportImage ? 0.0 : visibleDocumentRect().left());
    m_renderer.paint(painter, rect, m_geometry.scaledHeaderHeight(), context);
}

void PLTimelineHeaderView::documentOriginDidMove(const QPointF& delta)
{
    // What lies above the bottom tier is repainted, in widget coordinates. With nothing above it,
    // or after a purely vertical move, there is nothing to redraw.
    const double upperTiers = m_geometry.scaledHeaderHeight() - m_geometry.rowHeight();
    if (delta.x() != 0 && upperTiers > 0)
        update(QRect(0, 0, width(), int(std::ceil(upperTiers))));
}

QSizeF PLTimelineHeaderView::visibleAreaSize() const
{
    // In a clip view the widget is only as wide as the document, which would keep the document as narrow
    // as the timescale's columns instead of filling the chart's width.
    if (dynamic_cast<const PLClipView*>(parentWidget()))
        return PLContentClientView::visibleAreaSize();
    return QSizeF(size());
}

void PLTimelineHeaderView::resizeEvent(QResizeEvent* event)
{
    PLContentClientView::resizeEvent(event);
    // Outside a clip view the visible area is the widget's own size, so the document's size has to
    // be checked again after each resize.
    checkViewSize();
}
