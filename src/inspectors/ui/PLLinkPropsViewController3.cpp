/*
 * Shows a read-only popover with the two tasks of a link and its type and lag, using one shared
 * instance. Each request to show fills the labels, fits the content to them, places the popover at
 * the point and restarts a single timer. The popover goes away when that timer ends, when hiding
 * is asked for, or when a request comes without a link or view.
 */
#include "inspectors/ui/PLLinkPropsViewController3.h"

#include "controls/ui/PLPopover.h"
#include "model/tasks/PLLink.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString linkInfoText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLLinkPropsAndInfo"), QString::fromLatin1(key));
}

} // namespace

PLLinkPropsViewController3* PLLinkPropsViewController3::sharedController()
{
    // Kept for the life of the process, as the popover it owns.
    static PLLinkPropsViewController3* shared = new PLLinkPropsViewController3;
    return shared;
}

PLLinkPropsViewController3::PLLinkPropsViewController3()
{
    auto* content = new QWidget;
    // The labels are children of this widget and take over its palette, so the light text colour
    // is set once, before they are created.
    QPalette palette = content->palette();
    palette.setColor(QPalette::WindowText, QColor(240, 240, 240));
    palette.setColor(QPalette::Text, QColor(240, 240, 240));
    content->setPalette(palette);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(12, 10, 12, 10);
    m_lblTitle = new QLabel(linkInfoText("PLLinkPropsTitle"), content);
    QFont bold = m_lblTitle->font();
    bold.setBold(true);
    m_lblTitle->setFont(bold);
    layout->addWidget(m_lblTitle);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    int row = 0;
    // The row counter is captured by reference and grows with each call, so the order of the calls
    // below is the order on screen: rows 0, 1 and 2. The caption label needs no member, as the
    // content widget owns it.
    const auto addRow = [&](const char* caption) {
        grid->addWidget(new QLabel(linkInfoText(caption), content), row, 0, Qt::AlignRight);
        auto* value = new QLabel(content);
        grid->addWidget(value, row, 1);
        ++row;
        return value;
    };
    m_lblPredecessorName = addRow("PLLinkPropsPredecessorLabel");
    m_lblSuccessorName = addRow("PLLinkPropsSuccessorLabel");
    m_lblLinkTypeDesc = addRow("PLLinkPropsLinkTypeLabel");
    layout->addLayout(grid);
    content->resize(content->sizeHint().expandedTo(QSize(240, 0)));

    m_popover = new PLPopover(content, this);
    m_popover->setPopoverAppearance(1);
    m_popover->setBehavior(PLPopover::ApplicationDefined);
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(10000);
    connect(&m_hideTimer, &QTimer::timeout, this, [this] { onHideTooltip(); });
}

// With a short type of "FS", a lag text of "2d" and a positive lag, the result is "FS +2d". A lag
// of 0 leaves "FS" alone, and a negative lag has its text appended with no separator added here.
QString PLLinkPropsViewController3::linkTypeDescription(const PLLink& link)
{
    QString text = link.shortLinkTypeString();
    if (link.lag() != 0) {
        if (link.lag() > 0)
            text += QStringLiteral(" +");
        text += link.lagStringValue();
    }
    return text;
}

// Copes with a missing link or task by emptying the label, so no text of an earlier link stays
// behind. The link is held by plain pointer and must exist when this runs.
void PLLinkPropsViewController3::initControls()
{
    const PLLink* link = m_currentLink;
    const PLTask* predecessor = link ? link->predecessor() : nullptr;
    const PLTask* successor = link ? link->successor() : nullptr;
    m_lblPredecessorName->setText(predecessor ? predecessor->description() : QString());
    m_lblSuccessorName->setText(successor ? successor->description() : QString());
    m_lblLinkTypeDesc->setText(link ? linkTypeDescription(*link) : QString());
}

void PLLinkPropsViewController3::showForLink(PLLink* link, const QPointF& point, QWidget* view)
{
    m_currentLink = link;
    initControls();
    if (!link || !view) {
        m_currentLink = nullptr;
        hideAnimated(true);
        return;
    }
    // The timer is stopped here and started after showing, so each link gets the full delay. A
    // second link shown 7 seconds after the first hides at 17 seconds, not at 10.
    m_hideTimer.stop();
    m_currentDisplayView = view;
    // The labels may have become longer or shorter, so the content is resized before the popover
    // is placed.
    m_popover->contentView()->adjustSize();
    m_popover->showRelativeToRect(QRectF(point, QSizeF(1, 1)), view, 3);
    m_hideTimer.start();
}

void PLLinkPropsViewController3::hideAnimated(bool animated)
{
    m_hideTimer.stop();
    if (m_popover->isShown()) {
        // The animation setting is changed for this one close and then restored, so later closes
        // by the timer keep the popover's usual setting.
        const bool animates = m_popover->animates();
        m_popover->setAnimates(animated);
        m_popover->close();
        m_popover->setAnimates(animates);
    }
    m_currentDisplayView = nullptr;
}

void PLLinkPropsViewController3::onHideTooltip()
{
    m_hideTimer.stop();
    if (m_popover->isShown())
        m_popover->close();
}
