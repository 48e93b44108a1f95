/*
 * Handles the pointer and the commands of the timescale header. Hovering shows a tooltip for the
 * column under the pointer, a press on a draggable column edge fills m_drag, moves change only the
 * geometry, and the release writes the final width to the configuration. Menu items and direct
 * calls run the same command methods, which ask commandAllowed before they touch m_config.
 * m_currentColumnUnderMouse says whether this view has a tooltip up, and m_drag.active decides
 * whether mouse moves hover or resize.
 */
#include "controls/ui/PLErrorPopover.h"
#include "format/ui/PLFormatViewController.h"
#include "platform/PLLocalizedString.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
#include "viewconfig/ui/PLCustomTimelineRangeViewController.h"
#include "viewconfig/ui/PLFormatTimescaleViewController.h"
#include "views/gantt/ui/PLTimelineHeaderView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMouseEvent>

#include <cmath>

// The header's behaviour towards the user: the period tooltip of the column under the pointer, resizing the
// columns by dragging the edge of a bottom-tier column (a press/move/release state machine), the timescale
// menu and its commands.

void PLTimelineHeaderView::buildContextMenu()
{
    // The menu has no parent widget; the unique_ptr owns it, and its actions and connections end
    // with it.
    m_contextMenu = std::make_unique<QMenu>();
    m_contextMenu->setTitle(QStringLiteral("TimelineMenu"));
    const QString menuStrings = QStringLiteral("PLMainMenuStrings");
    const QString strings = QStringLiteral("LocalizableStrings");
    const auto add = [this](const QString& table, const QString& key, PLCommandId id, std::function<void()> command) {
        QAction* action = m_contextMenu->addAction(PLLocalizedString(table, key));
        // The item carries the command's stored spelling, as the menus' items do.
        action->setObjectName(PLCommands::spelling(id));
        // The slot keeps its own copy of the command. The permission is asked here and again
        // inside the command method, which can also be called without the menu; a refusal here
        // stops before the second check, so it beeps once.
        QObject::connect(action, &QAction::triggered, m_contextMenu.get(), [this, id, command] {
            if (commandAllowed(id))
                command();
        });
        return action;
    };
    add(menuStrings, QStringLiteral("OneLine"), PLCommandId::OnTimelineDisplayOneLine,
        [this] { onTimelineDisplayOneLine(); });
    add(menuStrings, QStringLiteral("TwoLines"), PLCommandId::OnTimelineDisplayTwoLines,
        [this] { onTimelineDisplayTwoLines(); });
    add(menuStrings, QStringLiteral("ThreeLines"), PLCommandId::OnTimelineDisplayThreeLines,
        [this] { onTimelineDisplayThreeLines(); });
    m_contextMenu->addSeparator();
    const std::pair<const char*, PLTimelineUnitType> units[] = {
        { "PLLongDurationMonthsDesc", PLTimelineUnitType::Month },
        { "PLLongDurationWeeksDesc", PLTimelineUnitType::Week },
        { "PLLongDurationDaysDesc", PLTimelineUnitType::Day },
        { "PLLongDurationHoursDesc", PLTimelineUnitType::Hour },
        { "PLLongDurationMinutesDesc", PLTimelineUnitType::Minute },
    };
    for (const auto& [key, unit] : units) {
        // The five unit items share one command id, so the tag is what tells them apart. It is
        // stored on the action and also captured for the call.
        const int64_t tag = int64_t(unit);
        QAction* action = add(
            strings, QString::fromLatin1(key), PLCommandId::SwitchTimescale, [this, tag] { switchTimescale(tag); });
        action->setData(QVariant::fromValue(tag));
    }
    m_contextMenu->addSeparator();
    add(strings, QStringLiteral("ZoomIn"), PLCommandId::ZoomTimelineIn, [this] { zoomTimelineIn(); });
    add(strings, QStringLiteral("ZoomOut"), PLCommandId::ZoomTimelineOut, [this] { zoomTimelineOut(); });
    add(strings, QStringLiteral("ZoomActual"), PLCommandId::ZoomTimelineActual, [this] { zoomTimelineActual(); });
    m_contextMenu->addSeparator();
    add(strings, QStringLiteral("FormatTimeline"), PLCommandId::FormatTimescale, [this] { formatTimescale(); });
    // Whether a sheet is up can change without any notification to this view, so the items are
    // checked each time the menu opens.
    QObject::connect(m_contextMenu.get(), &QMenu::aboutToShow, m_contextMenu.get(), [this] { validateMenuItems(); });
    // When the constructor gets here there is no configuration yet, so the items start disabled
    // until setDisplayConfig validates them again.
    validateMenuItems();
}

void PLTimelineHeaderView::validateMenuItems()
{
    // The object name is the only link from an item back to its command, so it has to stay a
    // spelling that PLCommands can read. Separators carry none and are skipped.
    for (QAction* action : m_contextMenu->actions()) {
        if (!action->isSeparator())
            action->setEnabled(validateCommand(PLCommands::fromSpelling(action->objectName()), action));
    }
}

bool PLTimelineHeaderView::windowShowsSheet() const
{
    const QWidget* top = window();
    if (!top)
        return false;
    // The search goes through all descendants of the window. A hidden dialog or a visible modeless
    // one does not count; a visible window-modal one does.
    for (const QDialog* dialog : top->findChildren<QDialog*>()) {
        if (dialog->isVisible() && (dialog->windowModality() == Qt::WindowModal || dialog->windowType() == Qt::Sheet))
            return true;
    }
    return false;
}

bool PLTimelineHeaderView::validateCommand(PLCommandId command, QObject* sender) const
{
    // Both checks must pass here, the header's own and the base class's. commandAllowed uses only
    // the header's.
    return validateCommand(command) && PLContentClientView::validateCommand(command, sender);
}

bool PLTimelineHeaderView::validateCommand(PLCommandId /*command*/) const
{
    // The answer is the same for every command. Once it is true m_config is not null, which the
    // command methods rely on.
    return !windowShowsSheet() && m_config;
}

bool PLTimelineHeaderView::commandAllowed(PLCommandId command) const
{
    if (validateCommand(command))
        return true;
    // Heard when a command is called directly or its state changed after the menu was validated.
    QApplication::beep();
    return false;
}

void PLTimelineHeaderView::setTimelineDisplayType(int32_t type)
{
    static const PLCommandId commands[] = { PLCommandId::OnTimelineDisplayOneLine,
        PLCommandId::OnTimelineDisplayTwoLines, PLCommandId::OnTimelineDisplayThreeLines };
    // The range is tested before the array is indexed: type 2 reads commands[1], while 0 or 4
    // returns without a beep. The view's layout is not touched here; it follows when the
    // TimelineDisplayType notification arrives.
    if (type < 1 || type > 3 || !commandAllowed(commands[type - 1]))
        return;
    m_config->setTimelineDisplayType(type);
}

void PLTimelineHeaderView::switchTimescale(int64_t tag)
{
    // The cast does not check the number, so the tag has to be the value of a PLTimelineUnitType,
    // as the menu's tags are.
    switchTimescaleToUnitType(PLTimelineUnitType(tag));
}

void PLTimelineHeaderView::switchTimescaleToUnitType(PLTimelineUnitType unit)
{
    if (commandAllowed(PLCommandId::SwitchTimescale))
        m_config->formatTimelineForUnitType(unit);
}

void PLTimelineHeaderView::zoomTimelineIn()
{
    if (commandAllowed(PLCommandId::ZoomTimelineIn))
        m_config->zoomIn();
}

void PLTimelineHeaderView::zoomTimelineOut()
{
    if (commandAllowed(PLCommandId::ZoomTimelineOut))
        m_config->zoomOut();
}

void PLTimelineHeaderView::zoomTimelineActual()
{
    if (commandAllowed(PLCommandId::ZoomTimelineActual))
        m_config->zoomActual();
}

void PLTimelineHeaderView::toggleCustomTimeRange(QWidget* sender)
{
    if (!commandAllowed(PLCommandId::ToggleCustomTimeRange))
        return;
    // The flag is flipped first and read back below, so the popover opens only on the way to on.
    // The sender needs a parent because its geometry is given in the parent's coordinates.
    m_config->setUseCustomTimelineRange(!m_config->useCustomTimelineRange());
    // Turned on: the range is set in its popover, beside the control that asked.
    if (m_config->useCustomTimelineRange() && sender && sender->parentWidget())
        PLCustomTimelineRangeViewController::sharedController()->showRelativeToRect(
            QRectF(sender->geometry()), sender->parentWidget(), m_config);
}

void PLTimelineHeaderView::formatTimescale()
{
    // The popover wants widget coordinates: with the document origin at x 500, a visible part from
    // 500 to 900 becomes 0 to 400.
    if (commandAllowed(PLCommandId::FormatTimescale))
        PLFormatTimescaleViewController::sharedController()->showRelativeToRect(
            visibleDocumentRect().translated(-documentOrigin()), this, m_config);
}

void PLTimelineHeaderView::removeCustomTimelineRange()
{
    // Writes the range's two dates, both as PLNoDate, whereas toggleCustomTimeRange writes the
    // flag that says whether a custom range is used.
    if (commandAllowed(PLCommandId::RemoveCustomTimelineRange))
        m_config->setTimelineRangeFromDate(PLNoDate, PLNoDate);
}

void PLTimelineHeaderView::onTimelineGearButtonClicked(QWidget* sender)
{
    if (!sender || !sender->parentWidget())
        return;
    validateMenuItems();
    // The position is in the parent's coordinates, so the parent maps it: a button at (10, 30)
    // opens the menu from (10, 26).
    m_contextMenu->popup(sender->parentWidget()->mapToGlobal(sender->geometry().topLeft() - QPoint(0, 4)));
}

// The tooltip

void PLTimelineHeaderView::hideTooltip()
{
    // No column means this view has no tooltip up. Returning here leaves the shared popover alone,
    // which may be showing another view's text.
    if (m_currentColumnUnderMouse == PLTimelineGeometry::notFound)
        return;
    m_currentColumnUnderMouse = PLTimelineGeometry::notFound;
    m_currentTooltipRect = QRectF();
    m_currentTooltipString.clear();
    PLTooltipPopover::sharedPopover()->setCurrentTooltipString(QString(), QPointF(), QRectF(), nullptr);
}

void PLTimelineHeaderView::showTooltipForColumn(uint64_t column, const QPointF& point)
{
    // The text and rectangle are worked out only when the pointer enters another column; moves
    // within one just pass the new point. The rectangle is kept in document coordinates and
    // shifted by the origin at each call, as the view may have scrolled since. Needs a
    // configuration, which hoverAtPoint has checked.
    if (column != m_currentColumnUnderMouse) {
        m_currentColumnUnderMouse = column;
        m_currentTooltipRect = rectForColumn(column);
        m_currentTooltipString = m_config->tooltipStringForDate(
            dateForColumn(column), m_geometry.bottomUnit(), m_geometry.tileFactor(), m_config->needFiscalYear());
    }
    PLTooltipPopover::sharedPopover()->setCurrentTooltipString(m_currentTooltipString, widgetPointFromDocument(point),
        m_currentTooltipRect.translated(-documentOrigin()), this);
}

void PLTimelineHeaderView::hoverAtPoint(const QPointF& point)
{
    // During a drag the pointer belongs to the resize, so neither tooltip nor cursor may change.
    if (m_drag.active || !m_config || !visibleDocumentRect().contains(point))
        return;
    // The format window stands over the chart while the user edits the timescale's look there.
    if (PLFormatViewController::isSharedControllerVisible()) {
        hideTooltip();
        return;
    }
    if (window() && !window()->isActiveWindow())
        return;
    const uint64_t column = m_geometry.columnAtPoint(point.x());
    // Columns outside the custom range get no tooltip and no resize cursor. The limits themselves
    // still count as inside: for a range from x 100 to 300, 300 goes on and 301 stops here.
    if (m_config->useCustomTimelineRange()
        && (point.x() < posForDate(m_config->customTimelineStartDateForCurrentUnit())
            || point.x() > posForDate(m_config->customTimelineFinishDateForCurrentUnit()))) {
        hideTooltip();
        unsetCursor();
        return;
    }
    // Over no column the last tooltip, if there is one, stays up and moves with the pointer.
    if (column == PLTimelineGeometry::notFound) {
        if (!m_currentTooltipString.isEmpty())
            PLTooltipPopover::sharedPopover()->setCurrentTooltipString(m_currentTooltipString,
                widgetPointFromDocument(point), m_currentTooltipRect.translated(-documentOrigin()), this);
        unsetCursor();
        return;
    }
    showTooltipForColumn(column, point);
    // The same test as in pressAtPoint, so the resize cursor appears exactly where a press would
    // begin a drag.
    if (m_geometry.resizeAnchorAtPoint(point.x(), point.y(), m_geometry.scaledHeaderHeight())
        != PLTimelineGeometry::notFound)
        setCursor(Qt::SizeHorCursor);
    else
        unsetCursor();
}

// Resizing the columns

bool PLTimelineHeaderView::pressAtPoint(const QPointF& point, double windowX)
{
    if (!m_config || !visibleDocumentRect().contains(point))
        return false;
    // The tooltip and cursor are reset even when the press turns out not to hit an edge.
    hideTooltip();
    unsetCursor();
    const uint64_t anchor = m_geometry.resizeAnchorAtPoint(point.x(), point.y(), m_geometry.scaledHeaderHeight());
    if (anchor == PLTimelineGeometry::notFound)
        return false;
    m_drag.active = true;
    m_drag.anchor = anchor;
    // The values at the press are frozen for the whole drag; each move is computed from them, so
    // rounding cannot add up from one move to the next.
    m_drag.startWidth = m_geometry.scaledCustomColumnWidth();
    m_drag.minimumWidth = m_geometry.minimumColumnWidth();
    m_drag.startWindowX = windowX;
    m_drag.startOriginX = documentOrigin().x();
    m_drag.anchorStartX = rectForColumn(anchor).x();
    setCursor(Qt::SizeHorCursor);
    return true;
}

void PLTimelineHeaderView::applyDraggedColumnWidth(double width)
{
    // The unscaled width the geometry returns is not written to the configuration, unlike in
    // setScaledCustomColumnWidth, so the moves of a drag leave no undo steps.
    m_geometry.setScaledCustomColumnWidth(width);
    applyFrame();
}

void PLTimelineHeaderView::dragToWindowX(double windowX)
{
    if (!m_drag.active)
        return;
    // The distance is the whole travel since the press: pressed at 400 and now at 430 gives 30,
    // whatever came between.
    const double width = columnWidthForDrag(m_drag.startWidth, m_drag.minimumWidth, windowX - m_drag.startWindowX);
    // The new width has to be applied before the anchor's position is read. If its left edge was
    // at 400 with the origin at 300, it stood 100 into the view; once the edge lies at 500, x
    // becomes 500 - 100 = 400.
    applyDraggedColumnWidth(width);
    // The anchor column stays where it was on screen.
    const double x = rectForColumn(m_drag.anchor).x() - (m_drag.anchorStartX - m_drag.startOriginX);
    // A parent view receives x as computed, even below 0. Without a parent the view moves its own
    // origin and stops at 0.
    if (m_parentView)
        m_parentView->scrollTimelineToX(x);
    else
        setDocumentOrigin(QPointF(std::max(0.0, x), documentOrigin().y()));
}

void PLTimelineHeaderView::releaseDrag()
{
    if (!m_drag.active)
        return;
    // The drag ends before the configuration is written, so whatever the change sets off finds no
    // resize running.
    m_drag.active = false;
    unsetCursor();
    // A click on an edge without a change of width stores nothing. The configuration can also have
    // gone during the drag, when another document was set.
    if (m_geometry.scaledCustomColumnWidth() == m_drag.startWidth || !m_config)
        return;
    // One undoable change for the whole drag.
    m_config->setDetailColumnWidth(m_geometry.setup().customColumnWidth);
}

// Events

void PLTimelineHeaderView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_drag.active) {
        // For a widget the scene position is relative to the window, so it does not shift when the
        // header scrolls under the pointer during the drag.
        dragToWindowX(event->scenePosition().x());
        return;
    }
    hoverAtPoint(documentPointFromWidget(event->position()));
}

void PLTimelineHeaderView::mousePressEvent(QMouseEvent* event)
{
    // Only the left button can start a resize, and its press is not passed on to the base class,
    // even when no edge was hit.
    if (event->button() != Qt::LeftButton) {
        PLContentClientView::mousePressEvent(event);
        return;
    }
    pressAtPoint(documentPointFromWidget(event->position()), event->scenePosition().x());
}

void PLTimelineHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_drag.active) {
        // The release position is applied first, so the stored width matches where the button came
        // up even if no move event reported that point.
        dragToWindowX(event->scenePosition().x());
        releaseDrag();
        return;
    }
    PLContentClientView::mouseReleaseEvent(event);
}

void PLTimelineHeaderView::leaveEvent(QEvent* event)
{
    hideTooltip();
    // The pointer may leave the header while an edge is dragged, and the resize cursor has to last
    // until the release.
    if (!m_drag.active)
        unsetCursor();
    PLContentClientView::leaveEvent(event);
}

void PLTimelineHeaderView::enterEvent(QEnterEvent* event)
{
    hideTooltip();
    unsetCursor();
    PLContentClientView::enterEvent(event);
}

void PLTimelineHeaderView::contextMenuEvent(QContextMenuEvent* event)
{
    // The tooltip goes before the menu opens, so the two do not overlap.
    hideTooltip();
    unsetCursor();
    validateMenuItems();
    m_contextMenu->popup(event->globalPos());
    // Accepting the event keeps it from going on to the parent widget, which could open a menu of
    // its own.
    event->accept();
}
