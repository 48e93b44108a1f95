/*
 * Lays out an inspector section as a column of rows, each with a data cell and perhaps a caption
 * cell, and paints the separators between them. The outline view numbers the rows as it appends
 * them, and the cells decide from that number and their x position whether and where to draw a
 * line. Natural caption widths are gathered from the labels up through the rows, and one fixed
 * width is passed back down. The key loop follows the controls' positions, so it has to be built
 * after the rows are filled and laid out.
 */
#include "inspectors/ui/PLInspectorRows.h"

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
constexpr int kInspectorRowHeight = 24;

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
    // The null line tells paintEvent() to draw nothing. From index 2 on, a label cell at x = 0 and
    // 100 wide gets a line from 10 to 100; a data cell at x = 100 and 200 wide gets one from 0 to
    // 192.
    if (m_rowIndex < 2)
        return {};
    const double y = 0;
    if (x() < kInspectorLabelColumnLimit)
        return QLineF(10, y, width(), y);
    return QLineF(0, y, width() - 8, y);
}

QList<QWidget*> PLInspectorCellView::sortedControls() const
{
    // Direct children only, so the inner parts of a composite control, such as the two buttons of
    // a stepper, are not listed by themselves.
    QList<QWidget*> controls = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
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

int PLInspectorLabel::naturalWidth() const
{
    // Measures the whole text, not the shown one, so a label already cut short still reports its
    // full need. The 2 is slack: an advance of 57 gives 59.
    return int(std::ceil(fontMetrics().horizontalAdvance(m_fullText))) + 2;
}

QSize PLInspectorLabel::minimumSizeHint() const
{
    // A width of 10 lets the layout squeeze the label below its text, which elide() then shortens;
    // QLabel's own hint would hold the text's width.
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
    if (shown != text())
        setText(shown);
    setToolTip(shown == m_fullText ? QString() : m_fullText);
}

PLInspectorLabelView::PLInspectorLabelView(QWidget* parent)
    : PLInspectorCellView(parent)
    , m_label(new PLInspectorLabel(QString(), this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 6, 0);
    layout->addWidget(m_label);
}

int PLInspectorLabelView::maxLabelWidth() const
{
    // The cell's side margins of 4 and 6 are not counted, so a cell must be 10 wider than this for
    // its label to show whole.
    int width = 0;
    for (const auto* label : findChildren<PLInspectorLabel*>())
        width = std::max(width, label->naturalWidth());
    return width;
}

PLInspectorDataView::PLInspectorDataView(QWidget* parent)
    : PLInspectorCellView(parent)
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(2, 1, 8, 1);
    m_layout->setSpacing(4);
}

// A stretching control that is not a button may shrink to 40: a minimum hint of 120 becomes 40,
// one of 25 stays 25. Buttons and controls without stretch keep their own minimum.
void PLInspectorDataView::addControl(QWidget* control, int stretch)
{
    // Controls share the pane's width; none may force the pane wider than the window gives it.
    if (stretch > 0 && !qobject_cast<QAbstractButton*>(control))
        control->setMinimumWidth(std::min(control->minimumSizeHint().width(), 40));
    m_layout->addWidget(control, stretch);
}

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
        // Deletion is deferred because this may run inside a handler of the old button.
        m_hideShowButton->deleteLater();
        m_hideShowButton->hide();
    }
    m_hideShowButton = button;
    if (button) {
        button->setParent(this);
        m_layout->addWidget(button, 0, Qt::AlignRight | Qt::AlignVCenter);
        // A button swapped in while the pointer is over the row appears at once.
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
    row->m_layout->addWidget(row->m_dataView, 1);
    return row;
}

PLInspectorRowView* PLInspectorRowView::singleRow(int64_t rowIndex, QWidget* parent)
{
    auto* row = new PLInspectorRowView(parent);
    row->m_dataView = new PLInspectorDataView(row);
    row->m_dataView->setRowIndex(rowIndex);
    row->m_layout->addWidget(row->m_dataView, 1);
    return row;
}

PLInspectorOutlineView::PLInspectorOutlineView(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

PLInspectorRowView* PLInspectorOutlineView::addFieldRow(const QString& caption)
{
    // The number is taken before the append, so the first row gets 1 and no separator, the second
    // gets 2.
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
    // Single rows have no label view and are skipped.
    for (auto* row : m_rows) {
        if (row->labelView())
            row->labelView()->setFixedWidth(width);
    }
}

QList<QWidget*> PLInspectorOutlineView::keyLoopControls() const
{
    QList<QWidget*> controls;
    for (const auto* row : m_rows) {
        if (row->isGroupRow() || !row->dataView())
            continue;
        for (QWidget* control : row->dataView()->sortedControls()) {
            // A bit test, so strong and wheel focus count as well; controls focused only by a
            // click are left out.
            if (control->focusPolicy() & Qt::TabFocus)
                controls.append(control);
        }
    }
    return controls;
}

void PLInspectorOutlineView::buildKeyLoop()
{
    const QList<QWidget*> controls = keyLoopControls();
    // Each pair continues from the one before: a, b, c gives a-b, then b-c. A single control sets
    // nothing.
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls.at(i - 1), controls.at(i));
}

PLInspectorStepper::PLInspectorStepper(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* up = new QToolButton(this);
    auto* down = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    for (auto* button : { up, down }) {
        button->setFixedSize(15, 11);
        button->setAutoRepeat(true);
        // A click must not take the keyboard focus from the field being edited; the stepper itself
        // takes focus only by Tab.
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
    }
    connect(up, &QToolButton::clicked, this, [this] { stepUp(); });
    connect(down, &QToolButton::clicked, this, [this] { stepDown(); });
    setFocusPolicy(Qt::TabFocus);
    setFixedWidth(15);
}

void PLInspectorStepper::setRange(double minimum, double maximum)
{
    // The current value is not adjusted here, only at the next step.
    m_minimum = minimum;
    m_maximum = maximum;
}

void PLInspectorStepper::step(int direction)
{
    // With the default increment a step down from 0 gives -1. setValue() does not clamp, so a
    // value set outside the range is pulled back here.
    m_value = std::clamp(m_value + direction * m_increment, m_minimum, m_maximum);
    if (m_action)
        m_action();
}
