/*
 * Fills and times one shared popover that shows a task's figures beside its bar. showForTask takes
 * the task, writes the labels through initControls, and keeps the clipped bar rectangle and the
 * view as the anchor. From there either the popover moves at once, or the display timer later
 * calls onDisplayTooltip, which shows it and starts the hide timer. The labels are written when
 * showForTask is called, not when the popover appears, so a task edited in between shows its
 * earlier values until initControls runs again.
 */
#include "inspectors/ui/PLTaskPropsViewController.h"

#include "controls/ui/PLPopover.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString taskPropsText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLTaskPropsStrings"), QString::fromLatin1(key));
}

/// "(ID) short name date" of a hammock's bound, or "-" without one.
QString hammockBoundText(const PLTask* bound, const QString& date)
{
    if (!bound)
        return QStringLiteral("-");
    // The two-string arg fills %2 and %3 in one pass, so a short name that itself contains "%3"
    // stays as typed. Task 12 named "Dig" with the date text "3 May" gives "(12) Dig 3 May".
    return QStringLiteral("(%1) %2 %3").arg(qulonglong(bound->taskId())).arg(bound->shortName(), date);
}

} // namespace

// The first call builds widgets, so a QApplication must already exist, and calls belong on the GUI
// thread.
PLTaskPropsViewController* PLTaskPropsViewController::sharedController()
{
    // Kept for the life of the process, as the popover it owns.
    static PLTaskPropsViewController* shared = new PLTaskPropsViewController;
    return shared;
}

PLTaskPropsViewController::PLTaskPropsViewController()
{
    auto* content = new QWidget;
    // The popover is dark: its texts are light.
    QPalette palette = content->palette();
    palette.setColor(QPalette::WindowText, QColor(240, 240, 240));
    palette.setColor(QPalette::Text, QColor(240, 240, 240));
    content->setPalette(palette);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(12, 10, 12, 10);
    m_lblTitle = new QLabel(content);
    QFont bold = m_lblTitle->font();
    bold.setBold(true);
    m_lblTitle->setFont(bold);
    layout->addWidget(m_lblTitle);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    int row = 0;
    // Returns the value label for the caller to keep; the order of the rows is the order of the
    // calls below. Both labels have content as parent and are deleted with it.
    const auto addRow = [&](const QString& caption) {
        auto* captionLabel = new QLabel(caption, content);
        auto* value = new QLabel(content);
        grid->addWidget(captionLabel, row, 0, Qt::AlignRight);
        grid->addWidget(value, row, 1);
        ++row;
        return value;
    };
    m_lblModusValue = addRow(PLLocalizedString(QStringLiteral("PLInspectorsStrings"), QStringLiteral("TaskMode")));
    m_lblStartValue = addRow(taskPropsText("Start"));
    m_lblFinishValue = addRow(taskPropsText("Finish"));
    m_lblDurationValue = addRow(taskPropsText("Duration"));
    m_lblWorkValue = addRow(taskPropsText("Work"));
    m_lblCompleteThroughValue = addRow(taskPropsText("CompleteThrough"));
    m_lblActualDurationValue = addRow(taskPropsText("ActualDuration"));
    m_lblActualWorkValue = addRow(taskPropsText("ActualWork"));
    layout->addLayout(grid);
    // The width starts at 260 or more: a hint of 180 by 200 gives 260 by 200. showPopover later
    // replaces this size with the one the filled labels ask for.
    content->resize(content->sizeHint().expandedTo(QSize(260, 0)));

    m_popover = new PLPopover(content, this);
    m_popover->setPopoverAppearance(1);
    m_popover->setBehavior(PLPopover::ApplicationDefined);

    m_displayTimer.setSingleShot(true);
    m_hideTimer.setSingleShot(true);
    setDelays(1000, 10000);
    connect(&m_displayTimer, &QTimer::timeout, this, [this] { onDisplayTooltip(); });
    connect(&m_hideTimer, &QTimer::timeout, this, [this] { onHideTooltip(); });
    // Comes after the rows because it writes to the labels created there; with no task yet it sets
    // the title caption and leaves the values empty.
    initControls();
}

void PLTaskPropsViewController::setDelays(int displayMs, int hideMs)
{
    m_displayTimer.setInterval(displayMs);
    m_hideTimer.setInterval(hideMs);
}

QRectF PLTaskPropsViewController::clippedAnchor(const QRectF& barRect, const QRectF& visible)
{
    QRectF anchor = barRect;
    // Setting one edge of a QRectF keeps the opposite edge and changes the width: a bar from 50 to
    // 400 in a view from 0 to 300 becomes 50 to 300.
    if (anchor.right() > visible.right())
        anchor.setRight(visible.right());
    if (anchor.left() < visible.left())
        anchor.setLeft(visible.left());
    // A bar that ends left of the visible part has a negative width by now: -100 to -20 against 0
    // gives left 0 and width -20. A width of 1 makes it a thin rectangle at the left edge.
    if (anchor.width() < 1)
        anchor.setWidth(1);
    return anchor;
}

void PLTaskPropsViewController::showForTask(PLTask* task, QWidget* view, const QRectF& barRect)
{
    m_curTask = task;
    // Runs before the null check, so a null task also empties the values.
    initControls();
    if (!task || !view) {
        // Matters when a task came without a view: nothing is shown for it, so it is not kept as
        // the current one.
        m_curTask = nullptr;
        hideAnimated(true);
        return;
    }
    m_currentDisplayView = view;
    m_currentDisplayRect = clippedAnchor(barRect, QRectF(view->rect()));
    if (m_popover->isShown()) {
        m_hideTimer.stop();
        showPopover();
        m_hideTimer.start();
        return;
    }
    // Starting a running timer begins its delay anew, so quick moves across several bars show the
    // popover for the last one only.
    m_displayTimer.start();
}

void PLTaskPropsViewController::showPopover()
{
    // The values decide the width: the content takes the size its texts need.
    m_popover->contentView()->adjustSize();
    // The QPointer turns null if the view is destroyed during the delay; then there is nothing to
    // anchor to and the popover is not placed.
    if (m_currentDisplayView)
        m_popover->showRelativeToRect(m_currentDisplayRect, m_currentDisplayView, 3);
}

void PLTaskPropsViewController::hideAnimated(bool animated)
{
    m_displayTimer.stop();
    m_hideTimer.stop();
    if (m_popover->isShown()) {
        // The animation setting is changed for this one close and put back, so later closes
        // through onHideTooltip keep the popover's own setting.
        const bool animates = m_popover->animates();
        m_popover->setAnimates(animated);
        m_popover->close();
        m_popover->setAnimates(animates);
    }
    m_currentDisplayRect = QRectF();
    m_currentDisplayView = nullptr;
}

void PLTaskPropsViewController::onDisplayTooltip()
{
    m_displayTimer.stop();
    m_hideTimer.stop();
    showPopover();
    m_hideTimer.start();
}

void PLTaskPropsViewController::onHideTooltip()
{
    m_hideTimer.stop();
    if (m_popover->isShown())
        m_popover->close();
}

void PLTaskPropsViewController::emptyValues()
{
    for (QLabel* label : { m_lblModusValue, m_lblStartValue, m_lblFinishValue, m_lblDurationValue, m_lblWorkValue,
             m_lblCompleteThroughValue, m_lblActualDurationValue, m_lblActualWorkValue })
        label->clear();
}

void PLTaskPropsViewController::initControls()
{
    const PLTask* task = m_curTask;
    m_lblTitle->setText(taskPropsText("TaskPropsTitle") + (task ? task->name() : QString()));
    // A damaged file may carry any mode: its values stay empty rather than showing another task's.
    emptyValues();
    if (!task)
        return;
    const PLProject* project = task->project();
    // An absent date or a task without a project gives an empty text, since the formatter comes
    // from the project.
    const auto date = [project](PLDateTime value) {
        if (isNoDate(value) || !project)
            return QString();
        return project->sharedLongDateFormatter().stringFromDate(nsDateFromDateTime(value));
    };
    const auto duration = [task, project](PLDuration value) {
        return PLTask::durationStringValue(value, task->durationFormat(), project);
    };
    const auto fillFigures = [&] {
        m_lblDurationValue->setText(duration(task->duration()));
        m_lblWorkValue->setText(PLTask::workStringValue(task->work(), project));
        m_lblCompleteThroughValue->setText(date(task->completeThrough()));
        m_lblActualDurationValue->setText(
            duration(task->actualDuration()) + QStringLiteral(" - %1%").arg(qlonglong(task->percentComplete())));
        m_lblActualWorkValue->setText(PLTask::workStringValue(task->actualWork(), project)
            + QStringLiteral(" - %1%").arg(qlonglong(task->percentWorkComplete())));
    };
    const QString modes = QStringLiteral("LocalizableStrings");
    switch (task->taskMode()) {
    case PLTaskMode::Automatic:
        m_lblModusValue->setText(PLLocalizedString(modes, QStringLiteral("PLTaskModeAutomaticallyScheduled")));
        m_lblStartValue->setText(date(task->start()));
        m_lblFinishValue->setText(date(task->finish()));
        fillFigures();
        break;
    case PLTaskMode::Manual:
        m_lblModusValue->setText(PLLocalizedString(modes, QStringLiteral("PLTaskModeManuallyScheduled")));
        // Must come before the manual texts: it also writes the calculated duration, which would
        // otherwise replace a manual duration text.
        fillFigures();
        // A text shows as it is, an empty one as a value left empty.
        m_lblStartValue->setText(task->manualStartText().isNull() ? date(task->start()) : task->manualStartText());
        m_lblFinishValue->setText(task->manualFinishText().isNull() ? date(task->finish()) : task->manualFinishText());
        if (!task->manualDurationText().isNull())
            m_lblDurationValue->setText(task->manualDurationText());
        break;
    case PLTaskMode::Hammock:
        m_lblModusValue->setText(PLLocalizedString(modes, QStringLiteral("PLTaskModeHammock")));
        // The task number and name are the bound's, but the date is the hammock's own start; the
        // finish below works the same way.
        m_lblStartValue->setText(hammockBoundText(task->hammockTaskStart(), date(task->start())));
        m_lblFinishValue->setText(hammockBoundText(task->hammockTaskFinish(), date(task->finish())));
        // With only one bound, the duration, work and progress labels stay as emptyValues left
        // them.
        if (task->hammockTaskStart() && task->hammockTaskFinish())
            fillFigures();
        break;
    }
}
