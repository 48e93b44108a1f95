/*
 * Builds one inspector row on a horizontal layout without margins; the two factories fill it with
 * cells that carry the row's number. Enter and leave events switch m_mouseInside and the button's
 * visibility together, but only in a group row that holds a button. The row is the parent of its
 * cells and button, so they are destroyed with it.
 */
#include "inspectors/ui/PLInspectorRowView.h"

#include "inspectors/ui/PLInspectorCellView.h"
#include "inspectors/ui/PLInspectorDataView.h"
#include "inspectors/ui/PLInspectorLabel.h"
#include "inspectors/ui/PLInspectorLabelView.h"
#include "inspectors/ui/PLInspectorOutlineView.h"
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

constexpr int kInspectorRowHeight = 24;

} // namespace

PLInspectorRowView::PLInspectorRowView(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setMinimumHeight(kInspectorRowHeight);
    setAutoFillBackground(false);
}

void PLInspectorRowView::setHideShowButton(QAbstractButton* button)
{
    if (m_hideShowButton == button)
        return;
    if (m_hideShowButton) {
        m_layout->removeWidget(m_hideShowButton);
        // The old button may be the sender of the signal being handled, so the event loop deletes
        // it later; hiding it takes it off the screen now.
        m_hideShowButton->deleteLater();
        m_hideShowButton->hide();
    }
    m_hideShowButton = button;
    if (button) {
        button->setParent(this);
        m_layout->addWidget(button, 0, Qt::AlignRight | Qt::AlignVCenter);
        // Without an explicit state the layout would show the button together with the row.
        button->setVisible(m_mouseInside);
    }
}

void PLInspectorRowView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (!m_isGroupRow || !m_hideShowButton)
        return;
    m_mouseInside = true;
    m_hideShowButton->show();
    update();
}

void PLInspectorRowView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (!m_isGroupRow || !m_hideShowButton)
        return;
    m_mouseInside = false;
    m_hideShowButton->hide();
    update();
}

PLInspectorRowView* PLInspectorRowView::fieldRow(const QString& caption, int64_t rowIndex, QWidget* parent)
{
    auto* row = new PLInspectorRowView(parent);
    row->m_labelView = new PLInspectorLabelView(row);
    row->m_labelView->label()->setFullText(caption);
    row->m_labelView->setRowIndex(rowIndex);
    row->m_dataView = new PLInspectorDataView(row);
    row->m_dataView->setRowIndex(rowIndex);
    row->m_layout->addWidget(row->m_labelView);
    // Only the data cell stretches, so spare width goes to it and not to the caption.
    row->m_layout->addWidget(row->m_dataView, 1);
    return row;
}

// labelView() stays null for such a row, so callers have to check it.
PLInspectorRowView* PLInspectorRowView::singleRow(int64_t rowIndex, QWidget* parent)
{
    auto* row = new PLInspectorRowView(parent);
    row->m_dataView = new PLInspectorDataView(row);
    row->m_dataView->setRowIndex(rowIndex);
    row->m_layout->addWidget(row->m_dataView, 1);
    return row;
}
