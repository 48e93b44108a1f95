/*
 * Keeps the whole text apart from the shown one, and shortens it anew whenever the text or the
 * width changes.
 */
#include "inspectors/ui/PLInspectorLabel.h"

#include "inspectors/ui/PLInspectorCellView.h"
#include "inspectors/ui/PLInspectorDataView.h"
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

PLInspectorLabel::PLInspectorLabel(const QString& text, QWidget* parent)
    : QLabel(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFullText(text);
}

void PLInspectorLabel::setFullText(const QString& text)
{
    m_fullText = text;
    elide();
}

// Measured on the whole text, so the result does not depend on how much is shown now: an advance
// of 57 gives 59.
int PLInspectorLabel::naturalWidth() const
{
    return int(std::ceil(fontMetrics().horizontalAdvance(m_fullText))) + 2;
}

// The small fixed width lets a layout squeeze the label below its text, which elide then shortens.
QSize PLInspectorLabel::minimumSizeHint() const
{
    return QSize(10, QLabel::minimumSizeHint().height());
}

void PLInspectorLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void PLInspectorLabel::elide()
{
    const QString shown = fontMetrics().elidedText(m_fullText, Qt::ElideRight, std::max(width(), 1));
    // Setting the same text again would only trigger needless layout work on each resize.
    if (shown != text())
        setText(shown);
    setToolTip(shown == m_fullText ? QString() : m_fullText);
}
