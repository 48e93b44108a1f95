#include "views/network/ui/PLNetworkView.h"

#include "document/ui/PLDocumentController.h"
#include "inspectors/PLInspectorWindowInterface.h"
#include "model/PLDocumentInterface.h"
#include "model/PLModelNotifications.h"
#include "model/PLProject.h"
#include "model/PLTask.h"
#include "viewconfig/PLNetworkViewDisplayConfig.h"

#include <QMouseEvent>
#include <QTimer>

#include <utility>

PLNetworkView::PLNetworkView(PLDocumentInterface* document, QWidget* parent)
    : PLContentClientView(nullptr, parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setDocument(document);
}

PLNetworkView::~PLNetworkView() = default;

void PLNetworkView::setDocument(PLDocumentInterface* document)
{
    m_observers.clear();
    PLContentClientView::setDocument(document);
    m_project = document ? document->project() : nullptr;
    if (document) {
        observe();
        setDisplayConfig(m_project ? dynamic_cast<PLNetworkViewDisplayConfig*>(m_project->currentConfig()) : nullptr);
    } else {
        setDisplayConfig(nullptr);
    }
}

void PLNetworkView::setDisplayConfig(PLNetworkViewDisplayConfig* config)
{
    m_config = config;
    if (config && config->scaleFactor() > 0)
        PLContentClientView::setScaleFactor(config->scaleFactor());
    scheduleReload(true);
}

void PLNetworkView::observe()
{
    PLDocumentInterface* document = this->document();
    if (!document)
        return;
    PLNotificationCenter& center = PLNotificationCenter::defaultCenter();
    // The layout follows the outline, the links, the filter and the configuration; styles, calendars and the
    // locale change only how the boxes look.
    for (const QString& name : { PLTaskDidChange, PLResourceDidChange, PLAssignmentDidChange, PLNumberOfTasksDidChange,
             PLCurrentFilterDidChange, PLLinksDidChange, PLDisplayConfigDidChanged })
        m_observers.push_back(center.observe(name, document, [this](const PLNotification&) { scheduleReload(true); }));
    for (const QString& name : { StylesDidChange, PLBoxStyleDidChange, NumberOfStylesDidChange, CalendarsDidChange })
        m_observers.push_back(center.observe(name, document, [this](const PLNotification&) { scheduleReload(false); }));
    m_observers.push_back(
        center.observe(PLCurrentLocaleDidChanged, nullptr, [this](const PLNotification&) { scheduleReload(false); }));
}

void PLNetworkView::scheduleReload(bool reload)
{
    m_pendingReload = m_pendingReload || reload;
    if (m_pendingScheduled)
        return;
    m_pendingScheduled = true;
    QTimer::singleShot(0, this, [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (!alive.expired())
            flushPendingNotifications();
    });
}

void PLNetworkView::flushPendingNotifications()
{
    if (!m_pendingScheduled)
        return;
    m_pendingScheduled = false;
    if (std::exchange(m_pendingReload, false))
        reloadData();
    else
        update();
}

void PLNetworkView::reloadData()
{
    m_layout.rebuild(m_project, m_config);
    // Tasks that lost their boxes (filtered, removed, collapsed away) leave the selection.
    for (auto it = m_selected.begin(); it != m_selected.end();) {
        if (m_layout.boxWithTask(*it))
            ++it;
        else
            it = m_selected.erase(it);
    }
    updateDocumentSize();
    update();
}

void PLNetworkView::viewWillHide()
{
    m_observers.clear();
    m_pendingScheduled = false;
}

void PLNetworkView::updateDocumentSize()
{
    QSizeF size = m_layout.frameSize();
    size.setWidth(std::max(0.0, size.width() - m_layout.shift()));
    setMinViewSize(size);
    checkViewSize();
}

void PLNetworkView::drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    PLNetworkRenderState state;
    state.selectedTasks = &m_selected;
    m_renderer.paint(painter, rect, state, context);
}

void PLNetworkView::setScaleFactor(double scaleFactor)
{
    if (scaleFactor <= 0 || scaleFactor == this->scaleFactor())
        return;
    PLContentClientView::setScaleFactor(scaleFactor);
    m_layout.setScaleFactor(scaleFactor);
    updateDocumentSize();
    update();
}

PLIndexSet PLNetworkView::selectedRows() const
{
    PLIndexSet rows;
    if (!m_project)
        return rows;
    for (const PLTask* task : m_selected)
        rows.add(m_project->rowForTask(task));
    return rows;
}

PLIndexSet PLNetworkView::selectedTaskIDs() const
{
    PLIndexSet ids;
    for (const PLTask* task : m_selected)
        ids.add(uint64_t(task->ID()));
    return ids;
}

QRectF PLNetworkView::rectForPopover() const
{
    QRectF united;
    for (const PLTask* task : m_selected) {
        if (const PLBox* box = m_layout.boxWithTask(task))
            united = united.united(m_layout.displayRect(box->frame()));
    }
    return united;
}

void PLNetworkView::unselectAll()
{
    if (m_selected.isEmpty())
        return;
    m_selected.clear();
    selectionDidChange();
}

QVariantMap PLNetworkView::viewState() const
{
    QVariantList ids;
    for (const PLTask* task : m_selected)
        ids.append(QVariant::fromValue<qint64>(task->ID()));
    return { { QStringLiteral("PLSelectedBoxes"), ids } };
}

void PLNetworkView::selectTask(const PLTask* task, bool extend)
{
    if (!extend)
        m_selected.clear();
    if (task && m_layout.boxWithTask(task)) {
        if (extend && m_selected.contains(task))
            m_selected.remove(task);
        else
            m_selected.insert(task);
    }
    selectionDidChange();
}

void PLNetworkView::selectionDidChange()
{
    update();
    if (contentView())
        contentView()->selectionDidChange(this);
}

void PLNetworkView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const QPointF point = documentPointFromWidget(event->position());
    const PLBox* box = m_layout.boxAtPoint(point);
    if (event->button() != Qt::LeftButton) {
        PLContentClientView::mousePressEvent(event);
        return;
    }
    if (!box) {
        unselectAll();
        return;
    }
    if (m_layout.closureAtPoint(point) == box) {
        m_closurePressed = box->task();
        return;
    }
    selectTask(box->task(), event->modifiers().testFlag(Qt::ControlModifier));
}

void PLNetworkView::mouseReleaseEvent(QMouseEvent* event)
{
    const PLTask* pressed = std::exchange(m_closurePressed, nullptr);
    if (!pressed || !m_project) {
        PLContentClientView::mouseReleaseEvent(event);
        return;
    }
    const PLBox* box = m_layout.closureAtPoint(documentPointFromWidget(event->position()));
    if (!box || box->task() != pressed)
        return;
    // The shared handle of the task, from its summary's list of children.
    std::shared_ptr<PLTask> task;
    if (const PLTask* parent = pressed->summaryTask()) {
        for (const auto& child : parent->childTasks()) {
            if (child.get() == pressed)
                task = child;
        }
    }
    if (!task)
        return;
    if (task->isExpanded())
        m_project->collapseTasks({ task });
    else
        m_project->expandTasks({ task });
}
