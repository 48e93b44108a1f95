/*
 * Ties a footer to a table and keeps a separator line in step with the table's geometry.
 * setTableView moves the footer between scroll areas and watches the table through an event
 * filter. Each resize or move of the table then leads to updateSeparator, which compares the
 * heights of table, scroll area and footer.
 */
#include "controls/ui/PLTableFooterView.h"

#include "controls/PLDecorationGeometry.h"
#include "controls/ui/PLFooterView.h"

#include <QAbstractScrollArea>
#include <QEvent>

namespace {

// Starts at the parent, so a table that is itself a scroll area finds the one around it; null when
// there is none.
QAbstractScrollArea* enclosingScrollArea(QWidget* widget)
{
    for (QWidget* parent = widget != nullptr ? widget->parentWidget() : nullptr; parent != nullptr;
         parent = parent->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(parent))
            return area;
    }
    return nullptr;
}

} // namespace

PLTableFooterView::PLTableFooterView(QWidget* parent)
    : QWidget(parent)
{ }

PLTableFooterView::~PLTableFooterView()
{
    if (m_tableView)
        m_tableView->removeEventFilter(this);
}

void PLTableFooterView::setTableView(QWidget* table)
{
    if (m_tableView) {
        m_tableView->removeEventFilter(this);
        // Taken out through the scroll view only while it still holds this footer; otherwise
        // unparenting is enough.
        if (auto* footerScroll = dynamic_cast<PLFooterScrollView*>(parentWidget());
            footerScroll != nullptr && footerScroll->footerView() == this)
            footerScroll->takeFooterView();
        else
            setParent(nullptr);
    }
    m_tableView = table;
    if (table == nullptr)
        return;
    if (auto* footerScroll = dynamic_cast<PLFooterScrollView*>(enclosingScrollArea(table)))
        footerScroll->setFooterView(this);
    updateSeparator();
    table->installEventFilter(this);
}

void PLTableFooterView::setTableSeparator(QWidget* separator)
{
    m_tableSeparator = separator;
    updateSeparator();
}

void PLTableFooterView::updateSeparator()
{
    // Both pointers become null when their widgets are destroyed, so either may be missing here.
    if (!m_tableSeparator || !m_tableView)
        return;
    QAbstractScrollArea* area = enclosingScrollArea(m_tableView);
    if (area == nullptr)
        return;
    m_tableSeparator->setVisible(
        PLDecorationGeometry::tableFooterSeparatorVisible(m_tableView->height(), area->height(), height()));
}

bool PLTableFooterView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tableView && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        updateSeparator();
    // The event is only observed, and still reaches the table.
    return QWidget::eventFilter(watched, event);
}
