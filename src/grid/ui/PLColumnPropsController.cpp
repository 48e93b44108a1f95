/*
 * Runs a single shared form, held in a popover, that writes each edit straight to a column
 * description. Both show methods set the document and column, fill the form through
 * setColumnDescription, show the popover and start observing. Edits reach the column through
 * change(), except the reset, which calls undoValues itself. The notification that follows a
 * change refills the form unless a typed title is pending. Two flags keep this loop stable:
 * m_filling silences the width field during a fill, and m_titleChanged marks a title typed but not
 * yet written.
 */
#include "grid/ui/PLColumnPropsController.h"

#include "grid/cells/PLTextGridCell.h"
#include "grid/columns/PLColumnDescription.h"
#include "grid/ui/PLGridView.h"
#include "grid/ui/PLScrollView.h"
#include "model/project/PLDocumentInterface.h"
#include "platform/PLCoding.h"
#include "platform/PLLocalizedString.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString columnPropsText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLColumnPropsStrings"), QLatin1String(key));
}

/// Four segments: left, centred, justified, right; each segment's id is the stored alignment.
QButtonGroup* makeAlignmentControl(QWidget* parent, QHBoxLayout* row)
{
    auto* group = new QButtonGroup(parent);
    group->setExclusive(true);
    const std::pair<int, const char*> segments[]
        = { { 0, "AlignLeft" }, { 2, "AlignCenter" }, { 3, "AlignJustified" }, { 1, "AlignRight" } };
    for (const auto& [alignment, key] : segments) {
        auto* button = new QToolButton(parent);
        button->setText(columnPropsText(key));
        button->setCheckable(true);
        group->addButton(button, alignment);
        row->addWidget(button);
    }
    row->addStretch(1);
    return group;
}

void selectSegment(QButtonGroup* group, int alignment)
{
    if (QAbstractButton* button = group->button(alignment)) {
        // Checking a button in code does not emit idClicked, so filling the form never writes an
        // alignment back to the column.
        button->setChecked(true);
        return;
    }
    // No segment: none chosen.
    group->setExclusive(false);
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted around
    // this loop.
    for (QAbstractButton* button : group->buttons())
        button->setChecked(false);
    group->setExclusive(true);
}

} // namespace

PLColumnPropsController* PLColumnPropsController::sharedController()
{
    // Kept for the life of the process, with its popover.
    static PLColumnPropsController* shared = new PLColumnPropsController;
    return shared;
}

void PLColumnPropsController::closeTransientPopover()
{
    PLColumnPropsController* shared = sharedController();
    // A popover opened from the column list is ApplicationDefined and is left open here.
    if (!shared->popoverVisible() || shared->m_popover->behavior() != PLPopover::Transient)
        return;
    // A press elsewhere takes the popover away at once, as a menu goes.
    shared->m_popover->setAnimates(false);
    shared->hidePopover();
    shared->m_popover->setAnimates(true);
}

PLColumnPropsController::PLColumnPropsController()
    : m_view(new QWidget)
    , m_lblTitle(new QLabel(m_view))
    , m_lblColumnName(new QLabel(m_view))
    , m_lblDescription(new QLabel(m_view))
    , m_edtTitle(new QLineEdit(m_view))
    , m_scTitleAlignment(nullptr)
    , m_scValueAlignment(nullptr)
    , m_edtWidth(new QSpinBox(m_view))
    , m_btnReset(new QPushButton(columnPropsText("Reset"), m_view))
    , m_btnDone(new QPushButton(columnPropsText("Done"), m_view))
    , m_popover(nullptr)
{
    auto* layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(12, 10, 12, 10);
    QFont bold = m_lblTitle->font();
    bold.setBold(true);
    m_lblTitle->setFont(bold);
    layout->addWidget(m_lblTitle);
    layout->addWidget(m_lblColumnName);
    m_lblDescription->setWordWrap(true);
    m_lblDescription->setMaximumWidth(300);
    layout->addWidget(m_lblDescription);
    auto* form = new QFormLayout;
    form->addRow(columnPropsText("ColumnTitle"), m_edtTitle);
    auto* titleRow = new QHBoxLayout;
    m_scTitleAlignment = makeAlignmentControl(m_view, titleRow);
    form->addRow(columnPropsText("TitleAlignment"), titleRow);
    auto* valueRow = new QHBoxLayout;
    m_scValueAlignment = makeAlignmentControl(m_view, valueRow);
    form->addRow(columnPropsText("DataAlignment"), valueRow);
    // The spin box is field and stepper at once; it holds the width within the column's limits.
    m_edtWidth->setKeyboardTracking(false);
    form->addRow(columnPropsText("Width"), m_edtWidth);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnReset);
    buttons->addStretch(1);
    buttons->addWidget(m_btnDone);
    layout->addLayout(buttons);

    // textEdited comes from user input only, not from setText, so filling the form does not mark
    // the title as changed.
    QObject::connect(m_edtTitle, &QLineEdit::textEdited, m_view, [this] { m_titleChanged = true; });
    QObject::connect(m_edtTitle, &QLineEdit::editingFinished, m_view, [this] { onEdtTitleChanged(); });
    QObject::connect(m_scTitleAlignment, &QButtonGroup::idClicked, m_view,
        [this](int alignment) { onScTitleAlignmentChanged(alignment); });
    QObject::connect(m_scValueAlignment, &QButtonGroup::idClicked, m_view,
        [this](int alignment) { onScValueAlignmentChanged(alignment); });
    // With keyboard tracking off, a typed 120 arrives once instead of as 1, 12 and 120. Both
    // setRange and setValue can emit valueChanged during a fill, hence the m_filling test.
    QObject::connect(m_edtWidth, &QSpinBox::valueChanged, m_view, [this](int width) {
        if (!m_filling)
            onWidthChanged(width);
    });
    QObject::connect(m_btnReset, &QPushButton::clicked, m_view, [this] { onResetClicked(); });
    QObject::connect(m_btnDone, &QPushButton::clicked, m_view, [this] { onBtnDoneClicked(); });

    // Puts the form into its empty, disabled state. Both alignment groups must exist by now,
    // because the fill goes through their buttons.
    setColumnDescription(nullptr);
    m_popover = new PLNonVibrantPopover(m_view);
    m_popover->setBehavior(PLPopover::Transient);
    m_popover->setCanBecomeKey(true);
    m_popover->setDelegate(this);
}

void PLColumnPropsController::showAsPopoverForColumnAtIndex(uint64_t column, PLGridView* gridView)
{
    // The column count bounds the index into headerCells() below; a column outside it shows
    // nothing.
    if (!gridView || column >= gridView->columnCount())
        return;
    m_currentView = gridView;
    m_document = gridView->document();
    m_gridView = gridView;
    m_columnIndex = column;
    setColumnDescription(gridView->headerCells()[column]->columnDescription());
    // The column's header: its x and width, the height of the header.
    PLScrollView* scrollView = gridView->enclosingScrollView();
    QWidget* anchorView = scrollView ? static_cast<QWidget*>(scrollView) : gridView;
    const QRectF columnRect = gridView->rectForColumn(column);
    const QPointF origin = gridView->widgetPointFromDocument(columnRect.topLeft());
    // Column and anchor are both mapped to the window and subtracted to get the column's x inside
    // the anchor: 340 in the window with the anchor at 40 gives 300. The y is not taken from the
    // column but set to 0, the anchor's top edge.
    const QPoint inAnchor = gridView->mapTo(anchorView->window(), origin.toPoint());
    const QPoint anchorOrigin = anchorView->mapTo(anchorView->window(), QPoint());
    QWidget* header = gridView->plHeaderView();
    const QRectF anchor(inAnchor.x() - anchorOrigin.x(), 0, columnRect.width(), (header ? header->height() : 0) + 1);
    // Set on every opening, since the shared popover may still be ApplicationDefined from the
    // column list.
    m_popover->setBehavior(PLPopover::Transient);
    // Under the header (the popover's edges count y upwards).
    m_popover->showRelativeToRect(anchor, anchorView, 1);
    observe();
}

void PLColumnPropsController::showAsPopoverForLibrary(QWidget* view, const QRectF& rowRect,
    const std::shared_ptr<PLColumnDescription>& column, PLDocumentInterface* document)
{
    m_currentView = view;
    m_document = document;
    m_gridView = nullptr;
    // This value marks an opening without a grid. change() tests it to tell this case from a grid
    // that has been destroyed, as m_gridView is null in both.
    m_columnIndex = UINT64_MAX;
    setColumnDescription(column);
    m_popover->setBehavior(PLPopover::ApplicationDefined);
    m_popover->showRelativeToRect(rowRect, view, 0);
    observe();
}

void PLColumnPropsController::hidePopover()
{
    stopObserving();
    if (m_popover->isShown())
        m_popover->close();
}

bool PLColumnPropsController::popoverVisible() const
{
    return m_popover && m_popover->isShown();
}

void PLColumnPropsController::setColumnDescription(const std::shared_ptr<PLColumnDescription>& column)
{
    // Held until the end of the fill, so that setting the width range and value is not taken for
    // an edit.
    m_filling = true;
    m_column = column;
    const bool enabled = column != nullptr;
    if (column) {
        m_lblTitle->setText(
            QStringLiteral("%1: %2").arg(column->localizedParentName(), column->localizedTitle()).toUpper());
        m_lblColumnName->setText(column->localizedTitle());
        m_lblDescription->setText(column->localizedDescription());
        // The field holds the column's own title; while that is empty, the placeholder shows the
        // localized one.
        m_edtTitle->setText(column->title());
        m_edtTitle->setPlaceholderText(column->localizedTitle());
        selectSegment(m_scTitleAlignment, int(column->headerAlignment()));
        selectSegment(m_scValueAlignment, int(column->dataAlignment()));
        // The range comes before the value because setValue clamps to the current range. A maximum
        // below the minimum is raised to it: limits 50 and 0 give 50 to 50.
        m_edtWidth->setRange(
            int(column->minimumWidth()), int(std::max(column->minimumWidth(), column->maximumWidth())));
        m_edtWidth->setValue(int(column->width()));
    } else {
        m_lblTitle->setText(columnPropsText("Column").toUpper());
        m_lblColumnName->clear();
        m_lblDescription->clear();
        m_edtTitle->clear();
        m_edtTitle->setPlaceholderText(QString());
        // No segment has the id -1, so both controls end up with nothing chosen.
        selectSegment(m_scTitleAlignment, -1);
        selectSegment(m_scValueAlignment, -1);
    }
    m_edtTitle->setEnabled(enabled);
    m_edtWidth->setEnabled(enabled);
    // A button group is not a widget and cannot be disabled as a whole, so each button is set.
    for (QButtonGroup* group : { m_scTitleAlignment, m_scValueAlignment }) {
        for (QAbstractButton* button : group->buttons())
            button->setEnabled(enabled);
    }
    m_btnReset->setEnabled(enabled);
    // The field now shows the column's own title, so any text typed before the fill is dropped and
    // no longer pending.
    m_titleChanged = false;
    m_view->adjustSize();
    m_filling = false;
}

// Callers must have checked m_column, which is used here without a test. An opening from the
// column list passes the grid check through its index.
void PLColumnPropsController::change(const QString& key, const QVariant& value)
{
    // Opened for a grid that is gone (its document closed): nothing is written any more.
    if (m_columnIndex != UINT64_MAX && !m_gridView) {
        hidePopover();
        return;
    }
    // The description applies the value and records its inverse as one undoable step, and announces it.
    m_column->undoValues(m_document, { { key, value } });
}

void PLColumnPropsController::onEdtTitleChanged()
{
    if (!m_column || !m_titleChanged)
        return;
    // Cleared before the write, because the observer refills the form only when no title is
    // pending. It also makes a second call, such as Done followed by the popover's closing, do
    // nothing.
    m_titleChanged = false;
    const QString text = m_edtTitle->text();
    // Restoring the former text changes nothing.
    if (text == m_column->title() || (text.isEmpty() && m_column->title().isEmpty()))
        return;
    change(PLColumnCaptionKey, text);
}

void PLColumnPropsController::onScTitleAlignmentChanged(int alignment)
{
    // idClicked also fires for the segment already chosen; comparing first avoids an undo step
    // that changes nothing.
    if (m_column && alignment != int(m_column->headerAlignment()))
        change(PLColumnHeaderAlignmentKey, QVariant::fromValue<qint64>(alignment));
}

void PLColumnPropsController::onScValueAlignmentChanged(int alignment)
{
    if (m_column && alignment != int(m_column->dataAlignment()))
        change(PLColumnDataAlignmentKey, QVariant::fromValue<qint64>(alignment));
}

void PLColumnPropsController::onWidthChanged(int width)
{
    // An unchanged width ends here, before an undo step is recorded.
    if (!m_column || width == m_column->width())
        return;
    // The field holds the width within the column's limits; nothing else reaches the column.
    if (width < m_column->minimumWidth() || width > std::max(m_column->minimumWidth(), m_column->maximumWidth()))
        return;
    change(PLColumnWidthKey, QVariant::fromValue<qint64>(width));
}

void PLColumnPropsController::onResetClicked()
{
    if (!m_column)
        return;
    const QString title = m_column->title();
    const int64_t width = m_column->width();
    const PLTextAlignment header = m_column->headerAlignment();
    const PLTextAlignment data = m_column->dataAlignment();
    // The reset is applied only to read the standard values from the column. With width 80 and
    // standard 120, the map takes 120, the width goes back to 80, and undoValues then records the
    // step from 80 to 120, so that undo returns to 80.
    m_column->resetToDefault();
    const QVariantMap standard { { PLColumnCaptionKey, m_column->title() },
        { PLColumnWidthKey, QVariant::fromValue<qint64>(m_column->width()) },
        { PLColumnHeaderAlignmentKey, QVariant::fromValue<qint64>(int(m_column->headerAlignment())) },
        { PLColumnDataAlignmentKey, QVariant::fromValue<qint64>(int(m_column->dataAlignment())) } };
    // Back to the values before, so that applying the standard ones records them (the own title, or none,
    // never the shown caption) as one step, also when nothing changes.
    m_column->setTitle(title);
    m_column->setWidth(width);
    m_column->setHeaderAlignment(header);
    m_column->setDataAlignment(data);
    m_column->undoValues(m_document, standard);
    // Refilled directly, because the observer leaves the form alone while a typed title is
    // pending. That pending text is discarded here.
    setColumnDescription(m_column);
}

void PLColumnPropsController::onBtnDoneClicked()
{
    // Written first, while the observer is still attached; hidePopover detaches it before closing.
    onEdtTitleChanged();
    hidePopover();
}

bool PLColumnPropsController::popoverShouldClose(PLPopover*)
{
    // A pending title is written before the popover goes.
    onEdtTitleChanged();
    return true;
}

void PLColumnPropsController::popoverDidClose(PLPopover*)
{
    // Needed here as well, since the popover can close without hidePopover. After hidePopover it
    // merely replaces an empty token.
    stopObserving();
    m_currentView = nullptr;
}

void PLColumnPropsController::observe()
{
    // Ends the observation of an earlier opening, which may belong to another document, so that at
    // most one is active.
    stopObserving();
    if (!m_document)
        return;
    m_observer = PLNotificationCenter::defaultCenter().observe(
        PLColumnsDidChange, m_document, [this](const PLNotification& notification) {
            // A notification that names no column counts as concerning the one shown; one that
            // names another column is ignored. A pending title also blocks the refill, which would
            // otherwise overwrite what the user is typing.
            const auto changed = codingObject<PLColumnDescription>(notification.userInfo.value(PLColumnDescriptionKey));
            // An undo elsewhere: the form shows the column as it is now.
            if (m_column && (!changed || changed == m_column) && !m_titleChanged)
                setColumnDescription(m_column);
        });
}

void PLColumnPropsController::stopObserving()
{
    // The token stands for the observation, so replacing it with an empty one ends it. Repeated
    // calls do no harm.
    m_observer = PLObserverToken();
}
