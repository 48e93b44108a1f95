/*
 * Fills and places a popover with a task's name and the start, finish and duration that a drag
 * proposes for it. showRelativeToTaskInRow opens it and subscribes to PLDraggingInfoDidChange;
 * after that each notification carries a row and new dates, which rewrite the labels and move the
 * popover to the task's rectangle. Both paths go through updateValuesWithTask, so texts and bold
 * state come from draggingInfoValues alone.
 */
#include "views/gantt/ui/PLDraggingInfoViewController.h"

#include "controls/ui/PLApplicationLifetime.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"
#include "views/gantt/PLBarEditingInfo.h"
#include "views/gantt/ui/PLBarView.h"

#include <QApplication>
#include <QLabel>

namespace {

void setValue(QLabel* label, const PLInfoValue& value)
{
    label->setText(value.text);
    QFont font = label->font();
    font.setBold(value.bold);
    label->setFont(font);
}

} // namespace

PLDraggingInfoViewController::PLDraggingInfoViewController()
{
    const QString table = QStringLiteral("PLBarEditingInfoStrings");
    lblTaskName = addLine();
    lblTaskStart = addRow(PLLocalizedString(table, QStringLiteral("Start")));
    lblTaskFinish = addRow(PLLocalizedString(table, QStringLiteral("Finish")));
    lblTaskDuration = addRow(PLLocalizedString(table, QStringLiteral("Duration")));
}

PLDraggingInfoViewController* PLDraggingInfoViewController::sharedController()
{
    // The QPointer turns null if the controller is deleted, so the next call builds a new one
    // instead of returning a dangling pointer.
    static QPointer<PLDraggingInfoViewController> shared;
    if (!shared) {
        shared = new PLDraggingInfoViewController;
        keepUntilApplicationEnds(shared);
    }
    return shared;
}

void PLDraggingInfoViewController::showRelativeToTaskInRow(uint64_t row, PLBarView* chart, const PLDateData& dates)
{
    PLTask* task = chart ? chart->chartLayout().rows()->taskAtRow(row) : nullptr;
    if (!task)
        return;
    // The labels are filled before showAt, so the popover does not open with the previous task's
    // texts.
    updateValuesWithTask(*task, dates);
    showAt(chart, taskRectInChart(chart, row));
    observe(PLDraggingInfoDidChange, [this](const PLNotification& n) { onDraggingInfoDidChange(n); });
}

void PLDraggingInfoViewController::updateValuesWithTask(const PLTask& task, const PLDateData& dates)
{
    const PLDraggingInfoValues values = draggingInfoValues(task, dates);
    lblTaskName->setText(values.taskName);
    setValue(lblTaskStart, values.start);
    setValue(lblTaskFinish, values.finish);
    setValue(lblTaskDuration, values.duration);
}

void PLDraggingInfoViewController::onDraggingInfoDidChange(const PLNotification& notification)
{
    PLBarView* chart = onView();
    // A notification may still arrive once the popover is closed or its chart is gone; it is
    // dropped then.
    if (!isShown() || !chart)
        return;
    const uint64_t row = notification.userInfo.value(QStringLiteral("RowInfo")).toULongLong();
    PLTask* task = chart->chartLayout().rows() ? chart->chartLayout().rows()->taskAtRow(row) : nullptr;
    if (!task)
        return;
    PLDateData dates;
    // The sender has to supply all three as integers, since an absent key reads as 0 here.
    dates.start = notification.userInfo.value(QStringLiteral("StartDate")).toLongLong();
    dates.finish = notification.userInfo.value(QStringLiteral("FinishDate")).toLongLong();
    dates.duration = notification.userInfo.value(QStringLiteral("Duration")).toLongLong();
    updateValuesWithTask(*task, dates);
    showAt(chart, taskRectInChart(chart, row));
}
