/*
 * Stacks the rows of a section and keeps them in m_rows, the list that numbering, label widths and
 * tab order all work from. Rows must therefore be added before widths are aligned or the key loop
 * is built; later rows are not covered until those calls are repeated.
 */
#include "inspectors/ui/PLInspectorOutlineView.h"

#include "inspectors/ui/PLInspectorCellView.h"
#include "inspectors/ui/PLInspectorDataView.h"
#include "inspectors/ui/PLInspectorLabel.h"
#include "inspectors/ui/PLInspectorLabelView.h"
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

PLInspectorOutlineView::PLInspectorOutlineView(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

PLInspectorRowView* PLInspectorOutlineView::addFieldRow(const QString& caption)
{
    // The number is taken before the row is appended, so the first row gets 1.
    auto* row = PLInspectorRowView::fieldRow(caption, m_rows.size() + 1, this);
    m_layout->addWidget(row);
    m_rows.append(row);
    return row;
}

PLInspectorRowView* PLInspectorOutlineView::addSingleRow()
{
    auto* row = PLInspectorRowView::singleRow(m_rows.size() + 1, this);
    m_layout->addWidget(row);
    m_rows.append(row);
    return row;
}

// With widest labels of 60 and 90 and a limit of 120, both sections get 90 + 13 = 103. A narrowing
// section whose labels need 110 gets 123, and one that needs 70 also gets 103. Of the 13, the
// caption cell's margins take 10. Null sections are skipped.
void PLInspectorOutlineView::alignLabelWidths(
    std::initializer_list<PLInspectorOutlineView*> sections, int widest, PLInspectorOutlineView* narrowing)
{
    int width = 0;
    for (const PLInspectorOutlineView* rows : sections) {
        if (rows)
            width = std::max(width, rows->maxLabelWidth());
    }
    width = std::min(widest, width);
    if (width > 0) {
        for (PLInspectorOutlineView* rows : sections) {
            if (rows)
                rows->setLabelWidth(width + 13);
        }
    }
    if (narrowing) {
        const int own = std::max(width, std::min(widest, narrowing->maxLabelWidth()));
        if (own > 0)
            narrowing->setLabelWidth(own + 13);
    }
}

int PLInspectorOutlineView::maxLabelWidth() const
{
    int width = 0;
    for (const auto* row : m_rows) {
        if (row->labelView())
            width = std::max(width, row->labelView()->maxLabelWidth());
    }
    return width;
}

void PLInspectorOutlineView::setLabelWidth(int width)
{
    for (auto* row : m_rows) {
        if (row->labelView())
            row->labelView()->setFixedWidth(width);
    }
}

// Group rows and rows without a data cell are passed over, as are controls that Tab cannot reach.
QList<QWidget*> PLInspectorOutlineView::keyLoopControls() const
{
    QList<QWidget*> controls;
    for (const auto* row : m_rows) {
        if (row->isGroupRow() || !row->dataView())
            continue;
        for (QWidget* control : row->dataView()->sortedControls()) {
            if (control->focusPolicy() & Qt::TabFocus)
                controls.append(control);
        }
    }
    return controls;
}

void PLInspectorOutlineView::buildKeyLoop()
{
    const QList<QWidget*> controls = keyLoopControls();
    // Links each control to the one before it, so fewer than two controls change nothing.
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls.at(i - 1), controls.at(i));
}
