/*
 * Fills a small three-line popover for one chart row and keeps it beside that row's task. Showing
 * it looks up the task, writes the labels, places the popover and registers for
 * PLTrackingInfoDidChange; a later notification repeats the lookup, the writing and the placing
 * with the row it carries. A row number, not a task pointer, passes between these steps, so the
 * task is found afresh for each update.
 */
#include "views/gantt/ui/PLTrackingInfoViewController.h"

#include "controls/ui/PLApplicationLifetime.h"
#include "grid/ui/PLGridView.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "views/gantt/PLBarEditingInfo.h"
#include "views/gantt/ui/PLBarView.h"

#include <QApplication>
#include <QLabel>

namespace {

void setSmallValue(QLabel* label, const PLInfoValue& value)
{
    label->setText(value.text);
    QFont font = label->font();
    font.setBold(value.bold);
    // Qt answers a point size of -1 for a font sized in pixels; the floor of 1 keeps the size
    // given to setPointSizeF positive, since -1 - 2 would be -3.
    font.setPointSizeF(std::max(1.0, QApplication::font().pointSizeF() - 2));
    label->setFont(font);
}

} // namespace

PLTrackingInfoViewController::PLTrackingInfoViewController()
{
    const QString table = QStringLiteral("PLBarEditingInfoStrings");
    lblTaskName = addLine();
    lblPercentComplete = addRow(PLLocalizedString(table, QStringLiteral("PercentComplete")));
    lblCompleteThrough = addRow(PLLocalizedString(table, QStringLiteral("CompleteThrough")));
}

PLTrackingInfoViewController* PLTrackingInfoViewController::sharedController()
{
    static QPointer<PLTrackingInfoViewController> shared;
    // The QPointer turns null when the popover is destroyed, so a later call builds a new one
    // instead of answering a dangling pointer.
    if (!shared) {
        shared = new PLTrackingInfoViewController;
        keepUntilApplicationEnds(shared);
    }
    return shared;
}

void PLTrackingInfoViewController::showRelativeToTaskInRow(uint64_t row, PLBarView* chart)
{
    PLTask* task = chart ? chart->chartLayout().rows()->taskAtRow(row) : nullptr;
    if (!task)
        return;
    updateValuesWithTask(*task);
    showAt(chart, taskRectInChart(chart, row));
    observe(PLTrackingInfoDidChange, [this](const PLNotification& n) { onTrackingInfoDidChange(n); });
}

void PLTrackingInfoViewController::updateValuesWithTask(const PLTask& task)
{
    const PLTrackingInfoValues values = trackingInfoValues(task);
    lblTaskName->setText(values.taskName);
    setSmallValue(lblPercentComplete, values.percentComplete);
    setSmallValue(lblCompleteThrough, values.completeThrough);
}

void PLTrackingInfoViewController::onTrackingInfoDidChange(const PLNotification& notification)
{
    PLBarView* chart = onView();
    if (!isShown() || !chart)
        return;
    const uint64_t row = notification.userInfo.value(QStringLiteral("RowInfo")).toULongLong();
    PLTask* task = chart->chartLayout().rows() ? chart->chartLayout().rows()->taskAtRow(row) : nullptr;
    if (!task)
        return;
    updateValuesWithTask(*task);
    showAt(chart, taskRectInChart(chart, row));
}
