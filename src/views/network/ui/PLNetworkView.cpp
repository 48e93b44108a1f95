/*
 * Connects a project document to a laid-out diagram of boxes and turns mouse, keyboard, find and
 * drag input into selection changes and project edits. Document notifications do not rebuild at
 * once: they set pending flags, and a zero-delay timer flushes them into one reload or repaint.
 * The selection is kept as a set of task pointers, because boxes belong to a layout that a reload
 * replaces; a cache of selected rows is derived from that set. After changing the set, code must
 * renew the row cache before it tells the content view. Tracking state, such as the rubber band,
 * hold timer and key repeat, is dropped before a rebuild.
 */
#include "views/network/ui/PLNetworkView.h"

#include "controls/ui/PLAlternateMenu.h"
#include "document/ui/PLDocumentController.h"
#include "grid/PLGridNotifications.h"
#include "grid/ui/PLScrollView.h"
#include "inspectors/PLInspectorWindowInterface.h"
#include "model/entries/PLModelNotifications.h"
#include "model/exchange/PLPasteboardTypes.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "model/tasks/PLTask.h"
#include "platform/PLKeys.h"
#include "viewconfig/PLNetworkViewDisplayConfig.h"
#include "views/network/ui/PLBoxMagnifierWindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDrag>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>
#include <utility>

namespace {

/// The magnifier is offered only below this scale for the mouse, and at most at 1 for the keyboard.
constexpr double networkMagnifierMouseScale = 1.25;
constexpr double networkMagnifierKeyScale = 1.0;
/// The press-and-hold ticks, and the tick at which the magnifier shows (about 0.2 s).
constexpr int networkHoldInterval = 50;
constexpr int networkHoldTicks = 4;
/// The arrow keys repeat first after 0.5 s, then every 0.12 s.
constexpr int networkKeyRepeatDelay = 500;
constexpr int networkKeyRepeatInterval = 120;

bool networkIsArrow(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
}

} // namespace

// The base class is built without a document, and setDocument attaches the real one as the last
// step. By then the timers are wired and the entry menu is built, so attaching finds a complete
// view.
PLNetworkView::PLNetworkView(PLDocumentInterface* document, QWidget* parent)
    : PLContentClientView(nullptr, parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    // Without tracking, Qt sends move events only while a button is held, which is all the rubber
    // band needs.
    setMouseTracking(false);
    m_holdTimer.setInterval(networkHoldInterval);
    QObject::connect(&m_holdTimer, &QTimer::timeout, this, [this] { onHoldTick(); });
    m_keyRepeatTimer.setSingleShot(false);
    QObject::connect(&m_keyRepeatTimer, &QTimer::timeout, this, [this] { onKeyRepeat(); });
    buildEntryMenu();
    setDocument(document);
}

// The magnifier is reached through static calls and is not a member, so it would not close by
// itself when the view goes away.
PLNetworkView::~PLNetworkView()
{
    if (PLBoxMagnifierWindow::isPanelVisible())
        PLBoxMagnifierWindow::hidePanel();
}

void PLNetworkView::setDocument(PLDocumentInterface* document)
{
    // The old observers go first, so the previous document can no longer trigger reloads here. The
    // new ones are registered before the configuration is taken over, and setDisplayConfig
    // schedules the first rebuild; with a null document that rebuild runs without a project.
    m_observers.clear();
    m_taskModeObserver = {};
    PLContentClientView::setDocument(document);
    m_project = document ? document->project() : nullptr;
    if (document) {
        observe();
        setDisplayConfig(m_project ? dynamic_cast<PLNetworkViewDisplayConfig*>(m_project->currentConfig()) : nullptr);
    } else {
        setDisplayConfig(nullptr);
    }
}

// The base setter is called directly, which skips this class's own setScaleFactor and its
// immediate resizing; the reload scheduled below updates the document size. The three flags copied
// here are the baseline that onDisplayConfigDidChange compares against later. A null configuration
// keeps the previous scale and flags.
void PLNetworkView::setDisplayConfig(PLNetworkViewDisplayConfig* config)
{
    m_config = config;
    if (config) {
        if (config->scaleFactor() > 0)
            PLContentClientView::setScaleFactor(config->scaleFactor());
        m_indicateCriticalTasks = config->indicateCriticalTasks();
        m_showDatesWithTime = config->showsDatesWithTime();
        m_showsProjectSummary = config->showsProjectSummary();
    }
    m_needInitialSelection = true;
    scheduleReload(true);
}

void PLNetworkView::observe()
{
    PLDocumentInterface* document = this->document();
    if (!document)
        return;
    PLNotificationCenter& center = PLNotificationCenter::defaultCenter();
    // The layout follows the outline, the links and the filter; styles, calendars and the locale change only
    // how the boxes look.
    for (const QString& name : { PLTaskDidChange, PLResourceDidChange, PLAssignmentDidChange, PLNumberOfTasksDidChange,
             PLCurrentFilterDidChange, PLLinksDidChange })
        m_observers.push_back(center.observe(name, document, [this](const PLNotification&) { scheduleReload(true); }));
    m_observers.push_back(center.observe(
        PLDisplayConfigDidChanged, document, [this](const PLNotification&) { onDisplayConfigDidChange(); }));
    m_observers.push_back(center.observe(PLEntryStyleDidChange, document,
        [this](const PLNotification& notification) { onEntryStyleDidChange(notification); }));
    for (const QString& name : { StylesDidChange, PLBoxStyleDidChange, NumberOfStylesDidChange, CalendarsDidChange })
        m_observers.push_back(center.observe(name, document, [this](const PLNotification&) { scheduleReload(false); }));
    m_observers.push_back(
        center.observe(PLCurrentLocaleDidChanged, nullptr, [this](const PLNotification&) { scheduleReload(false); }));
}

// A full reload is needed when one of the three cached flags differs from the configuration;
// otherwise a repaint is enough. A mere zoom from 1.0 to 0.5, for example, is handled by
// setScaleFactor and then schedules a repaint without rebuilding the layout.
void PLNetworkView::onDisplayConfigDidChange()
{
    if (!m_config)
        return;
    setScaleFactor(m_config->scaleFactor());
    // The summary column, the critical colour and the dates' time change the boxes' texts or cells.
    const bool summary = m_config->showsProjectSummary();
    const bool critical = m_config->indicateCriticalTasks();
    const bool time = m_config->showsDatesWithTime();
    if (summary != m_showsProjectSummary || critical != m_indicateCriticalTasks || time != m_showDatesWithTime) {
        m_showsProjectSummary = summary;
        m_indicateCriticalTasks = critical;
        m_showDatesWithTime = time;
        scheduleReload(true);
    } else {
        scheduleReload(false);
    }
}

void PLNetworkView::onEntryStyleDidChange(const PLNotification& notification)
{
    // With user info it names the one entry whose style changed; anything else there changes nothing.
    if (!notification.userInfo.isEmpty()) {
        // A value of another type comes out as a null pointer, and the cast then yields null too,
        // so an entry that is not a task ends here. So does a task for which the layout restyles
        // no box.
        const auto entry = notification.userInfo.value(PLEntryKey).value<std::shared_ptr<PLEntry>>();
        const auto* task = dynamic_cast<const PLTask*>(entry.get());
        if (!task || !m_layout.restyleBoxOfTask(task))
            return;
    } else {
        for (const PLTask* task : std::as_const(m_selected))
            m_layout.restyleBoxOfTask(task);
    }
    update();
}

// Requests made in the same event-loop turn are merged. The reload flag is or-ed in, so the calls
// false, true, false lead to one flush that rebuilds: a later repaint request cannot downgrade an
// earlier reload.
void PLNetworkView::scheduleReload(bool reload)
{
    m_pendingReload = m_pendingReload || reload;
    if (m_pendingScheduled)
        return;
    m_pendingScheduled = true;
    // The weak pointer expires together with the view's members, so the callback checks it before
    // it touches the view.
    QTimer::singleShot(0, this, [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (!alive.expired())
            flushPendingNotifications();
    });
}

void PLNetworkView::flushPendingNotifications()
{
    if (!m_pendingScheduled)
        return;
    // Both flags are reset before the work starts, so a change reported during the reload
    // schedules a new flush and is not lost. If this method was called directly, the timer that
    // fires afterwards finds the flag cleared and returns.
    m_pendingScheduled = false;
    if (std::exchange(m_pendingReload, false))
        reloadData();
    else
        update();
}

void PLNetworkView::reloadData()
{
    // The magnifier and the trackers hold boxes of the old layout.
    stopTracking();
    if (PLBoxMagnifierWindow::isPanelVisible())
        PLBoxMagnifierWindow::hidePanel();
    // The find client's string is made of the box texts, so the finder has to hear of the change
    // before the rebuild replaces them.
    if (m_textFinder)
        m_textFinder->noteClientStringWillChange();
    m_layout.rebuild(m_project, m_config);
    // Tasks that lost their boxes (filtered, removed, collapsed away) leave the selection.
    for (auto it = m_selected.begin(); it != m_selected.end();) {
        if (m_layout.boxWithTask(*it))
            ++it;
        else
            it = m_selected.erase(it);
    }
    updateDocumentSize();
    // The flag is consumed even without a project. The project's selection is thus taken over once
    // after a configuration is set, and later reloads keep the selection the user made here.
    if (std::exchange(m_needInitialSelection, false) && m_project)
        takeOverProjectSelection();
    // The rows are computed anew even if the same tasks stay selected, since a changed outline or
    // filter can move them to other rows. A reload informs the content view but, unlike
    // selectionMoved, posts no selection notification.
    updateSelectedRows();
    if (contentView())
        contentView()->selectionDidChange(this);
    update();
}

// Adds the project's selected tasks to the set, skipping those without a visible row or a box. The
// indexes count positions in the full task list, not visible rows, and are cut off at its end:
// with 10 tasks, a range from 8 to an end of 13 yields just 8 and 9.
void PLNetworkView::takeOverProjectSelection()
{
    const PLIndexSet& indexes = m_project->selectedTaskIndexes();
    if (indexes.isEmpty())
        return;
    const auto& tasks = m_project->tasks();
    for (const PLIndexSet::Range& range : indexes.ranges()) {
        for (uint64_t index = range.location; index < range.end() && index < uint64_t(tasks.size()); ++index) {
            const PLTask* task = tasks.at(qsizetype(index)).get();
            if (task && m_project->rowForTask(task) != PLNotFound && m_layout.boxWithTask(task))
                m_selected.insert(task);
        }
    }
    if (const PLBox* lowest = lowestSelectedBox())
        scrollBoxInView(lowest);
}

void PLNetworkView::viewWillHide()
{
    if (m_textFinder && m_textFinder->isFindBarVisible())
        m_textFinder->performAction(PLTextFinder::HideFindInterface);
    stopTracking();
    if (PLBoxMagnifierWindow::isPanelVisible())
        PLBoxMagnifierWindow::hidePanel();
    // From here on document changes no longer reach the view; setDocument registers the observers
    // again. The scheduled flush is cancelled, but a pending reload flag stays set, so the next
    // request still rebuilds even if it asks for a repaint.
    m_observers.clear();
    m_taskModeObserver = {};
    m_pendingScheduled = false;
}

// The layout's shift is taken off the width, so a frame 900 wide with a shift of 60 gives a
// document 840 wide. The lower limit of 0 covers a layout narrower than its shift.
void PLNetworkView::updateDocumentSize()
{
    QSizeF size = m_layout.frameSize();
    size.setWidth(std::max(0.0, size.width() - m_layout.shift()));
    setMinViewSize(size);
    checkViewSize();
}

QRectF PLNetworkView::contentBounds() const
{
    const QSizeF diagram = minViewSize();
    return diagram.isEmpty() ? PLContentClientView::contentBounds() : QRectF(QPointF(0, 0), diagram);
}

void PLNetworkView::drawContentInRect(QPainter& painter, const QRectF& rect, const PLDrawContext& context)
{
    // The state points at the live selection set instead of copying it, so it must not outlive
    // this call.
    PLNetworkRenderState state;
    // A picture for export shows neither selection nor rubber band.
    if (context.target != PLDrawTarget::ExportImage) {
        state.selectedTasks = &m_selected;
        state.rubberBand = m_rubberBand;
    }
    m_renderer.paint(painter, rect, state, context);
}

// Ignores zero, negative and unchanged factors, so callers may pass the configuration's value
// unconditionally. The layout gets the new factor before the document size is derived from it, and
// the magnifier closes because it was placed for the old scale.
void PLNetworkView::setScaleFactor(double scaleFactor)
{
    if (scaleFactor <= 0 || scaleFactor == this->scaleFactor())
        return;
    PLContentClientView::setScaleFactor(scaleFactor);
    m_layout.setScaleFactor(scaleFactor);
    if (PLBoxMagnifierWindow::isPanelVisible())
        PLBoxMagnifierWindow::hidePanel();
    updateDocumentSize();
    update();
}

// Selection

PLEntry* PLNetworkView::entryAtIndex(uint64_t index) const
{
    return taskAtRow(index);
}

PLTask* PLNetworkView::taskAtRow(uint64_t row) const
{
    // The limit is checked on the unsigned value, before the cast below could turn a huge row into
    // a negative one. The result is a plain pointer that gives the caller no ownership.
    if (!m_project || row >= uint64_t(m_project->numberOfVisibleTasks()))
        return nullptr;
    return m_project->taskAtRow(int64_t(row)).get();
}

PLIndexSet PLNetworkView::selectedTaskIDs() const
{
    std::vector<uint64_t> ids;
    ids.reserve(size_t(m_selected.size()));
    for (const PLTask* task : m_selected)
        ids.push_back(uint64_t(task->ID()));
    // A QSet iterates in no defined order; sorting lets the index set be filled in ascending
    // order.
    std::sort(ids.begin(), ids.end());
    PLIndexSet set;
    for (uint64_t id : ids)
        set.add(id);
    return set;
}

// Renews the cache that selectedRows, selectedEntries and selectedTasks hand out. Selected tasks
// without a visible row are left out, so the cache can be smaller than the selection itself.
void PLNetworkView::updateSelectedRows()
{
    // Sorted first: the index set then grows at its end only, so selecting every box stays linear.
    std::vector<uint64_t> rows;
    rows.reserve(size_t(m_selected.size()));
    if (m_project) {
        for (const PLTask* task : std::as_const(m_selected)) {
            const uint64_t row = m_project->rowForTask(task);
            if (row != PLNotFound)
                rows.push_back(row);
        }
    }
    std::sort(rows.begin(), rows.end());
    m_selectedRows.clear();
    for (uint64_t row : rows)
        m_selectedRows.add(row);
}

QRectF PLNetworkView::selectedRect() const
{
    QRectF united;
    for (const PLTask* task : m_selected) {
        if (const PLBox* box = m_layout.boxWithTask(task))
            united = united.united(m_layout.displayRect(box->frame()));
    }
    return united;
}

// Lowest means the smallest task ID, not the position in the diagram. The set has no order, so
// this is a pass over the whole selection.
const PLBox* PLNetworkView::lowestSelectedBox() const
{
    const PLTask* lowest = nullptr;
    for (const PLTask* task : m_selected) {
        if (!lowest || task->ID() < lowest->ID())
            lowest = task;
    }
    return lowest ? m_layout.boxWithTask(lowest) : nullptr;
}

const PLBox* PLNetworkView::highestSelectedBox() const
{
    const PLTask* highest = nullptr;
    for (const PLTask* task : m_selected) {
        if (!highest || task->ID() > highest->ID())
            highest = task;
    }
    return highest ? m_layout.boxWithTask(highest) : nullptr;
}

bool PLNetworkView::canGoToPreviousItem() const
{
    const PLBox* lowest = lowestSelectedBox();
    return m_layout.rows().numberOfBoxes() > 0 && lowest && lowest->task()->ID() != 0;
}

bool PLNetworkView::canGoToNextItem() const
{
    // Judged by the task ID against the number of boxes: with 5 boxes, a lowest selected ID of 3
    // still allows a step and an ID of 4 does not.
    const PLBox* lowest = lowestSelectedBox();
    return m_layout.rows().numberOfBoxes() > 0 && lowest && lowest->task()->ID() < m_layout.rows().numberOfBoxes() - 1;
}

void PLNetworkView::selectPriorEntry()
{
    if (const PLBox* box = PLNetworkNavigation::previousItem(m_layout, lowestSelectedBox()))
        selectBox(box, false);
}

void PLNetworkView::selectNextEntry()
{
    if (const PLBox* box = PLNetworkNavigation::nextItem(m_layout, lowestSelectedBox()))
        selectBox(box, false);
}

QVariantMap PLNetworkView::viewState() const
{
    QVariantList ids;
    for (uint64_t id : selectedTaskIDs().indexes())
        ids.append(QVariant::fromValue<qint64>(qint64(id)));
    return { { QStringLiteral("PLSelectedBoxes"), ids } };
}

void PLNetworkView::selectionMoved()
{
    // The old and the new selection are redrawn: the widget shows only a window of the document, so the
    // whole visible part costs no more than the two selections' union.
    update();
    // Has to come before the two calls below, since listeners that ask for the selected rows are
    // answered from this cache.
    updateSelectedRows();
    if (contentView())
        contentView()->selectionDidChange(this);
    if (document())
        document()->postNotification(PLTableSelectionDidChanged);
}

// The empty diagram is checked before the box, so even a null box beeps there, while in a filled
// diagram a null box is silently ignored.
void PLNetworkView::selectBox(const PLBox* box, bool extend)
{
    if (m_layout.rows().numberOfBoxes() == 0) {
        beep();
        return;
    }
    if (!box || !box->task())
        return;
    if (!extend)
        m_selected.clear();
    m_selected.insert(box->task());
    scrollBoxInView(box);
    selectionMoved();
}

// A null task or one without a box clears the selection unless extending, in which case nothing
// happens. Extending works as a toggle: a task that is already selected is taken out, without
// scrolling.
void PLNetworkView::selectTask(const PLTask* task, bool extend)
{
    const PLBox* box = task ? m_layout.boxWithTask(task) : nullptr;
    if (!box) {
        if (!extend)
            deselectAllBoxes();
        return;
    }
    if (extend && m_selected.contains(task)) {
        m_selected.remove(task);
        selectionMoved();
        return;
    }
    selectBox(box, extend);
}

void PLNetworkView::selectEntryAtRow(uint64_t row)
{
    if (PLTask* task = taskAtRow(row)) {
        if (const PLBox* box = m_layout.boxWithTask(task))
            selectBox(box, false);
    }
}

void PLNetworkView::selectAllBoxes()
{
    m_selected.clear();
    m_selected.reserve(qsizetype(m_layout.rows().numberOfBoxes()));
    // Boxes the layout does not show stay out, so the selection can hold fewer tasks than there
    // are boxes.
    for (const auto& box : m_layout.rows().boxes()) {
        if (box->task() && m_layout.isShown(*box))
            m_selected.insert(box->task());
    }
    updateSelectedRows();
    update();
    if (contentView())
        contentView()->selectionDidChange(this);
    if (PLBoxMagnifierWindow::isPanelVisible())
        PLBoxMagnifierWindow::hidePanel();
    if (document())
        document()->postNotification(PLTableSelectionDidChanged);
}

// Listeners are told even if nothing was selected; handlePress therefore checks for an empty
// selection before it calls this.
void PLNetworkView::deselectAllBoxes()
{
    m_selected.clear();
    m_selectedRows.clear();
    update();
    if (contentView())
        contentView()->selectionDidChange(this);
    if (PLBoxMagnifierWindow::isPanelVisible())
        PLBoxMagnifierWindow::hidePanel();
    if (document())
        document()->postNotification(PLTableSelectionDidChanged);
}

void PLNetworkView::scrollBoxInView(const PLBox* box)
{
    if (!box)
        return;
    const QRectF frame = m_layout.displayRect(box->frame());
    const QRectF visible = visibleDocumentRect();
    if (visible.isEmpty() || visible.contains(frame))
        return;
    // Moves the origin by the overhang plus one spacing. With the visible top at 500, a box top at
    // 440 and a spacing of 30, the origin goes up by 60 + 30 = 90 to 410, which leaves the box 30
    // below the edge. A box that sticks out on both sides is aligned by its top or left edge, as
    // those are tested first.
    const QSizeF spacing = m_layout.cellSpacing();
    QPointF origin = documentOrigin();
    if (frame.top() < visible.top())
        origin.ry() -= spacing.height() + (visible.top() - frame.top());
    else if (frame.bottom() > visible.bottom())
        origin.ry() += spacing.height() + (frame.bottom() - visible.bottom());
    if (frame.left() < visible.left())
        origin.rx() -= spacing.width() + (visible.left() - frame.left());
    else if (frame.right() > visible.right())
        origin.rx() += spacing.width() + (frame.right() - visible.right());
    // The inner maximum keeps the upper limit from falling below 0, which std::clamp requires: a
    // document 800 wide in a visible width of 1000 gives the limit 0 instead of -200.
    const QSizeF document = documentSize();
    origin.setX(std::clamp(origin.x(), 0.0, std::max(0.0, document.width() - visible.width())));
    origin.setY(std::clamp(origin.y(), 0.0, std::max(0.0, document.height() - visible.height())));
    setDocumentOrigin(origin);
}

void PLNetworkView::beep() const
{
    if (beepSound)
        beepSound();
    else
        QApplication::beep();
}

bool PLNetworkView::isOptionHeld() const
{
    if (optionHeld)
        return optionHeld();
    // The key repeat timer calls this without an event at hand, so the keyboard's current state is
    // queried.
    return PLKeys::isOptionGesture(QGuiApplication::queryKeyboardModifiers());
}

// Mouse

void PLNetworkView::mousePressEvent(QMouseEvent* event)
{
    handlePress(event, false);
}

void PLNetworkView::mouseDoubleClickEvent(QMouseEvent* event)
{
    handlePress(event, true);
}

// Sorts a left press into one of four cases: empty space starts a band, a closure square waits for
// the release, a double click opens the inspector, and anything else changes the selection and may
// start the magnifier. Other buttons go to the base class as a plain press, even on a double
// click.
void PLNetworkView::handlePress(QMouseEvent* event, bool doubleClick)
{
    if (event->button() != Qt::LeftButton) {
        PLContentClientView::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    if (contentView())
        contentView()->setActiveView(this);
    const QPointF point = documentPointFromWidget(event->position());
    const PLBox* box = m_layout.boxAtPoint(point);
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (!box) {
        // Empty space: a plain press deselects; dragging from there selects the boxes a band meets.
        const bool extend = modifiers & (Qt::ShiftModifier | Qt::ControlModifier);
        if (!extend && !m_selected.isEmpty())
            deselectAllBoxes();
        m_banding = true;
        m_bandOrigin = point;
        m_rubberBand = QRectF();
        // Taken after the possible deselection, so a plain drag starts from an empty set and one
        // with Shift or Ctrl keeps what was selected.
        m_selectedBeforeBand = m_selected;
        return;
    }
    // Every press in a closure square toggles at its release, a double click's second press as well.
    if (m_layout.closureAtPoint(point) == box) {
        // The selection stays as it is; mouseReleaseEvent uses the remembered task to decide
        // whether to toggle.
        m_closurePressed = box->task();
        return;
    }
    if (doubleClick) {
        // A double click inside a multiple selection keeps it, so the inspector opens for all of
        // it.
        if (!m_selected.contains(box->task()))
            selectBox(box, false);
        if (contentView())
            contentView()->showInspectorForEntryType(QStringLiteral("PLTask"));
        return;
    }
    bool changed = true;
    if (modifiers & Qt::ControlModifier) {
        if (!m_selected.remove(box->task()))
            m_selected.insert(box->task());
    } else if (modifiers & Qt::ShiftModifier) {
        // Spans from the clicked box to the selected box with the highest ID and only adds to the
        // selection. If every box found is already selected, no change is announced.
        const std::vector<const PLBox*> boxes = PLNetworkNavigation::rectangle(m_layout, *box, highestSelectedBox());
        changed = false;
        for (const PLBox* each : boxes) {
            if (each->task() && !m_selected.contains(each->task())) {
                m_selected.insert(each->task());
                changed = true;
            }
        }
    } else if (m_selected.size() == 1 && m_selected.contains(box->task())) {
        // Clicking the sole selected box again announces nothing, but can still start the
        // magnifier below.
        changed = false;
    } else {
        m_selected.clear();
        m_selected.insert(box->task());
    }
    if (changed) {
        selectionMoved();
        // Paints at once rather than with the next event-loop turn, so the new selection is on
        // screen before the magnifier comes into play.
        repaint();
    }
    startMagnifierAfterClick(box, PLKeys::isOptionGesture(modifiers));
}

void PLNetworkView::startMagnifierAfterClick(const PLBox* box, bool option)
{
    if (m_selected.size() != 1) {
        if (PLBoxMagnifierWindow::isPanelVisible())
            PLBoxMagnifierWindow::hidePanel();
        return;
    }
    // This limit also applies to an Option click, so at a scale of 1.1 the click shows the
    // magnifier although the keyboard path, limited to 1.0, would not.
    if (scaleFactor() >= networkMagnifierMouseScale)
        return;
    if (option) {
        showKeyboardMagnifier();
        return;
    }
    // The task is remembered rather than its box, which onHoldTick looks up when the time is up.
    // The cursor position is the one at the press, so moving during the wait does not shift the
    // panel.
    m_holdTask = box->task();
    m_holdTicks = 0;
    m_holdGlobalPoint = QCursor::pos();
    m_holdTimer.start();
}

void PLNetworkView::onHoldTick()
{
    if (++m_holdTicks < networkHoldTicks)
        return;
    m_holdTimer.stop();
    const PLBox* box = m_holdTask ? m_layout.boxWithTask(m_holdTask) : nullptr;
    m_holdTask = nullptr;
    if (box)
        PLBoxMagnifierWindow::showPanelForMouseDownWithBox(box, this, m_holdGlobalPoint);
}

void PLNetworkView::showKeyboardMagnifier()
{
    if (m_selected.size() != 1)
        return;
    const PLBox* box = m_layout.boxWithTask(*m_selected.constBegin());
    if (!box)
        return;
    // Just the corner is converted to widget coordinates; the size is the box's own. The frame has
    // not been through displayRect, so the layout's shift is handed over separately.
    const QRectF frame(widgetPointFromDocument(box->frame().topLeft()), box->frame().size());
    PLBoxMagnifierWindow::showPanelForKeyDownWithBox(box, this, frame, m_layout.shift());
}

void PLNetworkView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_banding) {
        PLContentClientView::mouseMoveEvent(event);
        return;
    }
    const QPointF point = documentPointFromWidget(event->position());
    // Normalizing allows a drag in any direction: from (300, 200) to (100, 50) the band starts at
    // (100, 50) and is 200 by 150.
    m_rubberBand = QRectF(m_bandOrigin, point).normalized();
    // The band adds what it meets to what was selected when it started.
    m_selected = m_selectedBeforeBand;
    for (const PLBox* box : m_layout.boxesInRect(m_rubberBand)) {
        if (box->task())
            m_selected.insert(box->task());
    }
    // Resetting to the snapshot on every move means a box the band has left again loses its
    // selection. The row cache and the listeners are not updated until the release, which keeps
    // the drag cheap.
    update();
}

void PLNetworkView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_holdTimer.isActive()) {
        // Released before the magnifier showed: nothing happens.
        m_holdTimer.stop();
        m_holdTask = nullptr;
    }
    if (PLBoxMagnifierWindow::isShownForMouse())
        PLBoxMagnifierWindow::hidePanel();
    if (std::exchange(m_banding, false)) {
        // A click in empty space without a drag leaves the rectangle empty, and no selection
        // change is announced.
        const bool moved = !m_rubberBand.isEmpty();
        m_rubberBand = QRectF();
        m_selectedBeforeBand.clear();
        if (moved)
            selectionMoved();
        update();
        return;
    }
    const PLTask* pressed = std::exchange(m_closurePressed, nullptr);
    if (!pressed || !m_project) {
        PLContentClientView::mouseReleaseEvent(event);
        return;
    }
    // The release must hit the closure square of the same task, so sliding off it before letting
    // go cancels the toggle. The row is looked up now, because it may have changed since the
    // press.
    const PLBox* box = m_layout.closureAtPoint(documentPointFromWidget(event->position()));
    if (!box || box->task() != pressed)
        return;
    const uint64_t row = m_project->rowForTask(pressed);
    if (row == PLNotFound)
        return;
    if (pressed->isExpanded())
        m_project->collapseTasksAtRows(PLIndexSet(row));
    else
        m_project->expandTasksAtRows(PLIndexSet(row));
}

void PLNetworkView::stopTracking()
{
    m_holdTimer.stop();
    m_holdTask = nullptr;
    m_keyRepeatTimer.stop();
    m_repeatKey = 0;
    m_closurePressed = nullptr;
    m_banding = false;
    m_rubberBand = QRectF();
}

void PLNetworkView::contextMenuEvent(QContextMenuEvent* event)
{
    const PLBox* box = m_layout.boxAtPoint(documentPointFromWidget(event->pos()));
    PLAlternateMenu* menu = contextMenu();
    if (!box || !menu) {
        event->ignore();
        return;
    }
    // A click on a selected box keeps the whole selection for the menu's commands; a click on
    // another box selects that one alone first.
    if (!m_selected.contains(box->task()))
        selectBox(box, false);
    menu->setShowsAlternates(PLKeys::isOptionGesture(event->modifiers()));
    menu->popup(event->globalPos());
    event->accept();
}

// Keyboard

void PLNetworkView::moveSelectionForKey(int key, bool extend)
{
    // Up starts from the selected box with the lowest ID, the other three directions from the one
    // with the highest. An empty selection passes null and leaves the starting point to the
    // navigation.
    PLNetworkMove move;
    switch (key) {
    case Qt::Key_Up:
        move = PLNetworkNavigation::up(m_layout, m_selected.isEmpty() ? nullptr : lowestSelectedBox());
        break;
    case Qt::Key_Down:
        move = PLNetworkNavigation::down(m_layout, m_selected.isEmpty() ? nullptr : highestSelectedBox());
        break;
    case Qt::Key_Left:
        move = PLNetworkNavigation::left(m_layout, m_selected.isEmpty() ? nullptr : highestSelectedBox());
        break;
    case Qt::Key_Right:
        move = PLNetworkNavigation::right(m_layout, m_selected.isEmpty() ? nullptr : highestSelectedBox());
        break;
    default:
        return;
    }
    if (move.beep)
        beep();
    else if (move.box)
        selectBox(move.box, extend);
}

bool PLNetworkView::event(QEvent* event)
{
    // A key with Ctrl held is a shortcut (Ctrl+P opens the print preview) or another gesture, not Ctrl held
    // alone: the magnifier goes before the shortcut runs. The view sees every key first in this form.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Control && key->key() != Qt::Key_Alt && !networkIsArrow(key->key())
            && PLBoxMagnifierWindow::isPanelVisible())
            PLBoxMagnifierWindow::hidePanel();
    }
    return PLContentClientView::event(event);
}

void PLNetworkView::focusOutEvent(QFocusEvent* event)
{
    // A menu, another window or another view has the keyboard: the Ctrl it sees is no longer for the diagram.
    if (PLBoxMagnifierWindow::isPanelVisible() && !PLBoxMagnifierWindow::isShownForMouse())
        PLBoxMagnifierWindow::hidePanel();
    PLContentClientView::focusOutEvent(event);
}

void PLNetworkView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Option, or Ctrl for it (a window manager takes Alt with a click), held alone shows the magnifier.
    if (key == Qt::Key_Alt || key == Qt::Key_Control) {
        // A platform may or may not count the key pressed among the modifiers held.
        const Qt::KeyboardModifiers own = key == Qt::Key_Alt ? Qt::AltModifier : Qt::ControlModifier;
        // The key's own modifier and the keypad flag are masked out, and whatever remains counts
        // as company: Ctrl pressed while Shift is held leaves Shift, so the panel is hidden
        // instead of shown.
        const bool alone = (event->modifiers() & ~(own | Qt::KeypadModifier)) == Qt::NoModifier;
        if (alone && hasFocus() && scaleFactor() <= networkMagnifierKeyScale)
            showKeyboardMagnifier();
        else if (PLBoxMagnifierWindow::isPanelVisible())
            PLBoxMagnifierWindow::hidePanel();
        event->accept();
        return;
    }
    if (!networkIsArrow(key)) {
        // Any other key ends the gesture.
        if (PLBoxMagnifierWindow::isPanelVisible() && !PLBoxMagnifierWindow::isShownForMouse())
            PLBoxMagnifierWindow::hidePanel();
        PLContentClientView::keyPressEvent(event);
        return;
    }
    event->accept();
    // The platform's own repeats are ignored: the view repeats at its own pace until the key is released.
    if (event->isAutoRepeat())
        return;
    // A second arrow pressed while the first is held takes over the repeat. Shift is recorded at
    // the press, so letting it go during the repeat does not stop the extending.
    m_repeatKey = key;
    m_repeatExtend = event->modifiers().testFlag(Qt::ShiftModifier);
    moveSelectionForKey(key, m_repeatExtend);
    // Restarts the timer with the long delay, and onKeyRepeat then shortens it: a held key moves
    // at 0, 500, 620 and 740 ms.
    m_keyRepeatTimer.start(networkKeyRepeatDelay);
    if (PLKeys::isOptionGesture(event->modifiers()) && scaleFactor() <= networkMagnifierKeyScale)
        showKeyboardMagnifier();
}

void PLNetworkView::onKeyRepeat()
{
    if (!m_repeatKey) {
        m_keyRepeatTimer.stop();
        return;
    }
    m_keyRepeatTimer.setInterval(networkKeyRepeatInterval);
    moveSelectionForKey(m_repeatKey, m_repeatExtend);
    if (isOptionHeld() && scaleFactor() <= networkMagnifierKeyScale)
        showKeyboardMagnifier();
}

void PLNetworkView::keyReleaseEvent(QKeyEvent* event)
{
    // Some platforms send release events while a key is merely held down; taking them for real
    // would end the repeat too early.
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Alt || event->key() == Qt::Key_Control) {
        if (PLBoxMagnifierWindow::isPanelVisible())
            PLBoxMagnifierWindow::hidePanel();
        event->accept();
        return;
    }
    // Only the key being repeated stops the timer. If Right was pressed while Down was held,
    // releasing Down leaves Right repeating.
    if (event->key() == m_repeatKey) {
        m_keyRepeatTimer.stop();
        m_repeatKey = 0;
        event->accept();
        return;
    }
    PLContentClientView::keyReleaseEvent(event);
}

// The find bar's client

QString PLNetworkView::stringAtIndex(uint64_t index, PLRange* effectiveRange) const
{
    const PLBox* box = m_layout.boxForCharacterIndex(index);
    if (!box) {
        if (effectiveRange)
            *effectiveRange = PLRange();
        return {};
    }
    if (effectiveRange)
        *effectiveRange = box->textRange();
    return box->text();
}

void PLNetworkView::performTextFinderAction(int action)
{
    if (!m_textFinder) {
        m_findClient = std::make_unique<PLNetworkFindClient>(*this);
        m_textFinder = new PLTextFinder(this);
        m_textFinder->setClient(m_findClient.get());
    }
    // Set on each action, so the find bar goes to the scroll view that encloses the view at that
    // moment.
    m_textFinder->setFindBarContainer(enclosingScrollView());
    m_textFinder->performAction(action);
}

bool PLNetworkView::validateTextFinderAction(int action) const
{
    // Showing the find bar has to be possible before a finder exists, since performing an action
    // is what creates it. The other actions stay disabled until then.
    if (action == PLTextFinder::ShowFindInterface)
        return enclosingScrollView() != nullptr;
    return m_textFinder && m_textFinder->validateAction(action);
}

PLRange PLNetworkView::visibleCharacterRange() const
{
    const std::vector<PLRange> ranges = m_layout.visibleTextRanges(visibleDocumentRect());
    if (ranges.empty())
        return {};
    const uint64_t start = ranges.front().location;
    // One range has to cover everything, so text of hidden boxes in between is included: ranges at
    // 10 with length 5 and at 40 with length 8 give a start of 10 and a length of 38.
    return { start, ranges.back().location + ranges.back().length - start };
}

void PLNetworkView::scrollRangeToVisible(PLRange range)
{
    scrollBoxInView(m_layout.boxForCharacterIndex(range.location));
}

// Resource drops

QList<std::shared_ptr<PLResource>> PLNetworkView::resourcesForDrop(const QMimeData* data, QPointF point) const
{
    // The mime data serves only to recognise the kind of drag. The resources themselves come from
    // the hook or from the document controller's dragged items, where entries that are not
    // resources are skipped.
    if (!data || !data->hasFormat(PLResourcePBoardType))
        return {};
    const PLBox* box = m_layout.boxAtPoint(point);
    if (!box || !box->task())
        return {};
    QList<std::shared_ptr<PLResource>> dragged;
    if (draggedResources) {
        dragged = draggedResources();
    } else if (PLDocumentController* controller = PLDocumentController::sharedDocumentController()) {
        for (const auto& entry : controller->currentDraggedItems()) {
            if (auto resource = std::dynamic_pointer_cast<PLResource>(entry))
                dragged.append(resource);
        }
    }
    QList<std::shared_ptr<PLResource>> toAdd;
    if (!box->task()->acceptResourceDrop(dragged, &toAdd))
        return {};
    return toAdd;
}

bool PLNetworkView::dropResources(const QMimeData* data, QPointF point, bool option)
{
    const QList<std::shared_ptr<PLResource>> resources = resourcesForDrop(data, point);
    const PLBox* box = m_layout.boxAtPoint(point);
    if (resources.isEmpty() || !box || !m_project)
        return false;
    if (contentView())
        contentView()->setActiveView(this);
    // Resources of another document are found here by their names; Option assigns only this project's own.
    QStringList names;
    // If the drag holds one resource of this project and one of another, a plain drop passes on
    // both names, and with Option only the first. An empty list then counts as a failed drop.
    for (const auto& resource : resources) {
        if (!option || resource->project() == m_project)
            names.append(resource->name());
    }
    if (names.isEmpty())
        return false;
    // The assignment takes shared pointers while the box has a plain one, so the owning pointer is
    // fetched by way of the row. The comparison below makes sure that the row led back to the same
    // task.
    const std::shared_ptr<PLTask> task = m_project->taskAtRow(int64_t(m_project->rowForTask(box->task())));
    if (!task || task.get() != box->task())
        return false;
    m_project->assignResourcesToTasks(names, { task });
    return true;
}

void PLNetworkView::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt sends move events only after the enter event was accepted. A resource drag that enters
    // over empty space is therefore accepted too, and dragMoveEvent decides again at each
    // position.
    dragMoveEvent(event);
    if (!event->isAccepted() && event->mimeData() && event->mimeData()->hasFormat(PLResourcePBoardType))
        event->accept();
}

void PLNetworkView::dragMoveEvent(QDragMoveEvent* event)
{
    const QPointF point = documentPointFromWidget(event->position());
    // Hovering over a box brings an inactive window to the front, so the target is not covered by
    // others during the drag.
    if (m_layout.boxAtPoint(point) && window() && !window()->isActiveWindow())
        window()->raise();
    if (!resourcesForDrop(event->mimeData(), point).isEmpty()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void PLNetworkView::dropEvent(QDropEvent* event)
{
    const bool option = PLKeys::isOptionGesture(event->modifiers());
    if (dropResources(event->mimeData(), documentPointFromWidget(event->position()), option)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

bool PLNetworkView::windowShowsSheet() const
{
    const QWidget* top = window();
    if (!top || top == this)
        return false;
    // The search covers nested children as well. A visible dialog counts if it is window-modal or
    // of the sheet type; a modeless one does not block.
    for (const QDialog* dialog : top->findChildren<QDialog*>()) {
        if (dialog->isVisible() && (dialog->windowModality() == Qt::WindowModal || dialog->windowType() == Qt::Sheet))
            return true;
    }
    return false;
}
