/*
 * Runs one shared popover for editing the start and finish of a timescale range. Showing it binds
 * a configuration, fills the two pickers and begins observing the document; a picker's action then
 * writes its date to the configuration, and the resulting notification refills both pickers.
 * Closing, by Done or by the popover itself, ends the observation and drops the configuration. The
 * handlers check for a bound configuration, so a late action after closing does nothing.
 */
#include "viewconfig/ui/PLCustomTimelineRangeViewController.h"

#include "controls/ui/PLApplicationLifetime.h"
#include "controls/ui/PLDatePicker.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"
#include "viewconfig/PLTimelineClientDisplayConfig.h"
#include "viewconfig/ui/PLTimelineRangeEditing.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

QString rangeText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLCustomTimelineRange"), QLatin1String(key));
}

} // namespace

PLCustomTimelineRangeViewController::PLCustomTimelineRangeViewController()
{
    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);
    lblTitle = new QLabel(rangeText("CustomTimelineRangeTitle"), content);
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    grid->addWidget(lblTitle, 0, 0, 1, 3);
    dpRangeFrom = new PLDatePicker(content);
    dpRangeTo = new PLDatePicker(content);
    dpRangeFrom->setShowsTime(true);
    dpRangeTo->setShowsTime(true);
    const QString reset = PLLocalizedString(QStringLiteral("PLFormatTimescale"), QStringLiteral("Reset"));
    btnResetStart = new QToolButton(content);
    btnResetFinish = new QToolButton(content);
    for (QToolButton* button : { btnResetStart, btnResetFinish }) {
        button->setText(QStringLiteral("↺"));
        button->setToolTip(reset);
    }
    grid->addWidget(new QLabel(rangeText("From"), content), 1, 0);
    grid->addWidget(dpRangeFrom, 1, 1);
    grid->addWidget(btnResetStart, 1, 2);
    grid->addWidget(new QLabel(rangeText("To"), content), 2, 0);
    grid->addWidget(dpRangeTo, 2, 1);
    grid->addWidget(btnResetFinish, 2, 2);
    btnDone = new QPushButton(rangeText("Done"), content);
    grid->addWidget(btnDone, 3, 0, 1, 3, Qt::AlignRight);

    dpRangeFrom->setAction([this] { onRangeFromChanged(); });
    dpRangeTo->setAction([this] { onRangeToChanged(); });
    // Read once from the start picker and used for both, so typed text in either field is checked
    // against the same placeholder.
    const QString placeholder = dpRangeFrom->cell().placeholderString();
    for (PLDatePicker* picker : { dpRangeFrom, dpRangeTo }) {
        // Runs when typed text is about to be committed; the result of the check decides whether
        // editing may end. The picker is captured by value because the loop variable is gone by
        // the time this is called.
        picker->setTextShouldEndEditing([picker, placeholder](const QString& text) {
            return acceptTypedText(picker, checkTypedDate(*picker, text, placeholder));
        });
    }
    connect(btnResetStart, &QToolButton::clicked, this, [this] { onBtnResetStartClicked(); });
    connect(btnResetFinish, &QToolButton::clicked, this, [this] { onBtnResetFinishClicked(); });
    connect(btnDone, &QPushButton::clicked, this, [this] { close(); });

    m_popover = new PLNonVibrantPopover(content, this);
    m_popover->setBehavior(PLPopover::Transient);
    m_popover->setDelegate(this);
    // The layout has to be complete before this point, since the popover takes its size from the
    // content's size hint.
    content->adjustSize();
    m_popover->setContentSize(content->sizeHint());
}

PLCustomTimelineRangeViewController* PLCustomTimelineRangeViewController::sharedController()
{
    // A QPointer turns null when the object is destroyed, so a later call makes a new controller
    // instead of returning a dangling pointer.
    static QPointer<PLCustomTimelineRangeViewController> shared;
    if (!shared) {
        shared = new PLCustomTimelineRangeViewController;
        keepUntilApplicationEnds(shared);
    }
    return shared;
}

void PLCustomTimelineRangeViewController::showRelativeToRect(
    const QRectF& rect, QWidget* view, PLTimelineClientDisplayConfig* config)
{
    m_config = config;
    if (!config)
        return;
    // Filled before the popover appears, so it never opens with the dates of the configuration
    // shown before.
    initControls();
    m_popover->showRelativeToRect(rect, view, 1);
    // The controller is shared, so observers from an earlier showing may still be there. Without
    // this they would pile up, and each notification would refill the pickers several times.
    stopObserving();
    // Observation is tied to the document, not to the configuration. A change in another view of
    // the same document may cause a refill too, which does no harm because the values are read
    // from m_config.
    const void* document = config->document();
    for (const QString& name : { PLTimelineFormatDidChanged, PLTimelineRangeDidChanged }) {
        m_observers.push_back(PLNotificationCenter::defaultCenter().observe(
            name, document, [this](const PLNotification&) { initControls(); }));
    }
}

// The popover may report its closing through popoverDidClose, which does the same cleanup; doing
// it twice has no effect.
void PLCustomTimelineRangeViewController::close()
{
    stopObserving();
    m_popover->close();
    m_config = nullptr;
}

// Needed besides close() because a transient popover also closes by itself, for example on a click
// outside it. The configuration is held by a plain pointer and must not be kept past that.
void PLCustomTimelineRangeViewController::popoverDidClose(PLPopover*)
{
    stopObserving();
    m_config = nullptr;
}

void PLCustomTimelineRangeViewController::initControls()
{
    if (m_config)
        fillRangePickers(*m_config, *dpRangeFrom, *dpRangeTo);
}

void PLCustomTimelineRangeViewController::onRangeFromChanged()
{
    if (m_config)
        applyRangeStart(*m_config, *dpRangeFrom);
}

void PLCustomTimelineRangeViewController::onRangeToChanged()
{
    if (m_config)
        applyRangeFinish(*m_config, *dpRangeTo);
}

// Puts the project's start date into the picker. The focus moves there even when there is no
// project to take a date from.
void PLCustomTimelineRangeViewController::onBtnResetStartClicked()
{
    // Only the picker: the range follows when the picker's action fires, as for a typed date.
    if (PLProject* project = m_config ? m_config->project() : nullptr)
        dpRangeFrom->setObjectValue(nsDateFromDateTime(project->startDate()));
    dpRangeFrom->setFocus(Qt::OtherFocusReason);
}

// The counterpart for the finish date; here too only the picker changes, not the configuration.
void PLCustomTimelineRangeViewController::onBtnResetFinishClicked()
{
    if (PLProject* project = m_config ? m_config->project() : nullptr)
        dpRangeTo->setObjectValue(nsDateFromDateTime(project->finishDate()));
    dpRangeTo->setFocus(Qt::OtherFocusReason);
}
