/*
 * Draws the separator line of an inspector cell and lists the cell's controls in reading order.
 * The row index and the cell's x position in its parent decide the line; the paint handler only
 * fills what separatorLine returns.
 */
#include "inspectors/ui/PLInspectorCellView.h"

#include "inspectors/ui/PLInspectorDataView.h"
#include "inspectors/ui/PLInspectorLabel.h"
#include "inspectors/ui/PLInspectorLabelView.h"
#include "inspectors/ui/PLInspectorOutlineView.h"
#include "inspectors/ui/PLInspectorRowView.h"
#include "inspectors/ui/PLInspectorStepper.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPalette>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

/// The caption column ends before this x; a cell starting left of it is a label cell.
constexpr double kInspectorLabelColumnLimit = 50;

} // namespace

PLInspectorCellView::PLInspectorCellView(QWidget* parent)
    : QWidget(parent)
{ }

void PLInspectorCellView::setRowIndex(int64_t index)
{
    m_rowIndex = index;
    update();
}

QLineF PLInspectorCellView::separatorLine() const
{
    // A default line is null, which paintEvent takes as nothing to draw.
    if (m_rowIndex < 2)
        return {};
    const double y = 0;
    // A cell at x = 8, 100 wide, gets a line from 10 to 100; one at x = 120, 200 wide, from 0 to
    // 192.
    if (x() < kInspectorLabelColumnLimit)
        return QLineF(10, y, width(), y);
    return QLineF(0, y, width() - 8, y);
}

QList<QWidget*> PLInspectorCellView::sortedControls() const
{
    QList<QWidget*> controls = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Compares y exactly, so a control one pixel higher comes first even when it lies further
    // right.
    std::stable_sort(controls.begin(), controls.end(),
        [](const QWidget* a, const QWidget* b) { return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x(); });
    return controls;
}

void PLInspectorCellView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    const QLineF line = separatorLine();
    if (line.isNull())
        return;
    QPainter painter(this);
    QColor color = palette().color(QPalette::Mid);
    color.setAlphaF(0.5);
    painter.fillRect(QRectF(line.x1(), std::floor(line.y1()), line.x2() - line.x1(), 1), color);
}
