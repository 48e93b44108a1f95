/*
 * Holds a right-aligned caption label between fixed margins and reports the width it would need.
 */
#include "inspectors/ui/PLInspectorLabelView.h"

#include "inspectors/ui/PLInspectorCellView.h"
#include "inspectors/ui/PLInspectorDataView.h"
#include "inspectors/ui/PLInspectorLabel.h"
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

PLInspectorLabelView::PLInspectorLabelView(QWidget* parent)
    : PLInspectorCellView(parent)
    , m_label(new PLInspectorLabel(QString(), this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 6, 0);
    layout->addWidget(m_label);
}

// The search covers nested children too, so labels placed in this cell later also count. The
// cell's own margins of 4 and 6 are not included; the caller has to add them.
int PLInspectorLabelView::maxLabelWidth() const
{
    int width = 0;
    for (const auto* label : findChildren<PLInspectorLabel*>())
        width = std::max(width, label->naturalWidth());
    return width;
}
