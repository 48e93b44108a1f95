/*
 * Shows the title and the two tasks of a link while it is being dragged in the chart. Showing it
 * fills the labels for the starting task alone, then observed notifications bring the link type
 * and both tasks up to date as the drag goes on.
 */
#include "views/gantt/ui/PLLinkInfoViewController.h"

#include "controls/ui/PLApplicationLifetime.h"
#include "model/tasks/PLTask.h"
#include "views/gantt/PLBarEditing.h"
#include "views/gantt/PLBarEditingInfo.h"
#include "views/gantt/ui/PLBarView.h"

#include <QApplication>
#include <QLabel>

PLLinkInfoViewController::PLLinkInfoViewController()
{
    lblTitle = addLine();
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    // Both titles start empty, as the texts depend on the link type and are set by
    // updateValuesForPredecessor.
    lblFromTask = addRow(QString(), &lblFromTitle);
    lblToTask = addRow(QString(), &lblToTitle);
}

PLLinkInfoViewController* PLLinkInfoViewController::sharedController()
{
    // The guarded pointer turns null if the controller is destroyed, so a later call builds a new
    // one instead of returning a dangling pointer.
    static QPointer<PLLinkInfoViewController> shared;
    if (!shared) {
        shared = new PLLinkInfoViewController;
        keepUntilApplicationEnds(shared);
    }
    return shared;
}

void PLLinkInfoViewController::showRelativeToTaskInRow(uint64_t row, PLBarView* chart, const QPointF& startPoint)
{
    PLTask* task = chart && chart->chartLayout().rows() ? chart->chartLayout().rows()->taskAtRow(row) : nullptr;
    if (!task)
        return;
    const QRectF bar = chart->chartLayout().barRectForRow(row);
    // No target exists yet, so the type follows from where the drag started on the bar.
    m_linkType = linkTypeForDrag(startPoint, bar, false, {}, {});
    updateValuesForPredecessor(task, nullptr, m_linkType);
    // The anchor takes its x from the left edge of the visible area and its y from the bar, so it
    // stays in view horizontally when the bar starts further left.
    showAt(chart, QRectF(chart->visibleDocumentRect().x(), bar.y(), bar.width(), bar.height()));
    observe(PLLinkingInfoDidChange, [this](const PLNotification& n) { onLinkInfoDidChange(n); });
}

void PLLinkInfoViewController::updateValuesForPredecessor(
    const PLTask* predecessor, const PLTask* successor, PLLinkType linkType)
{
    const PLLinkInfoTexts texts = linkInfoTexts(predecessor, successor, linkType);
    lblTitle->setText(texts.title);
    lblFromTitle->setText(texts.fromTitle);
    lblFromTask->setText(texts.fromTask);
    lblToTitle->setText(texts.toTitle);
    lblToTask->setText(texts.toTask);
}

void PLLinkInfoViewController::onLinkInfoDidChange(const PLNotification& notification)
{
    if (!isShown())
        return;
    const QVariantMap& info = notification.userInfo;
    const auto* predecessor = static_cast<const PLTask*>(info.value(QStringLiteral("Predecessor")).value<void*>());
    const QVariant successorValue = info.value(QStringLiteral("Successor"));
    // Tasks travel as untyped pointers, so the sender must have stored them as void*. A missing
    // successor becomes null, which also tells linkTypeForDrag that there is no target.
    const auto* successor
        = successorValue.isValid() ? static_cast<const PLTask*>(successorValue.value<void*>()) : nullptr;
    m_linkType = linkTypeForDrag(info.value(QStringLiteral("SourcePoint")).toPointF(),
        info.value(QStringLiteral("SourceRect")).toRectF(), successor != nullptr,
        info.value(QStringLiteral("TargetPoint")).toPointF(), info.value(QStringLiteral("TargetRect")).toRectF());
    updateValuesForPredecessor(predecessor, successor, m_linkType);
}
