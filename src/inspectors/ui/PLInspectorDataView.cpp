/*
 * Lays the controls of one row out side by side and limits how much width the stretching ones may
 * demand.
 */
#include "inspectors/ui/PLInspectorDataView.h"

#include "inspectors/ui/PLInspectorCellView.h"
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

PLInspectorDataView::PLInspectorDataView(QWidget* parent)
    : PLInspectorCellView(parent)
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(2, 1, 8, 1);
    m_layout->setSpacing(4);
}

// With a stretch above 0, a control whose size hint asks for 120 gets a minimum of 40, and one
// that asks for 25 keeps 25. Buttons and controls without stretch are left as they are.
void PLInspectorDataView::addControl(QWidget* control, int stretch)
{
    // Controls share the pane's width; none may force the pane wider than the window gives it.
    if (stretch > 0 && !qobject_cast<QAbstractButton*>(control))
        control->setMinimumWidth(std::min(control->minimumSizeHint().width(), 40));
    m_layout->addWidget(control, stretch);
}
