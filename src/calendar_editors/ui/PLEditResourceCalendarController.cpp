/*
 * Puts one resource's calendar into an editing sheet and settles the outcome when it closes. The
 * constructor builds the panes and hands them the live calendar, so edits land in it before OK.
 * Two fallbacks exist side by side: the snapshot from saveCalendar serves Cancel, and the copy
 * made before the sheet is constructed serves undo after OK. The buttons end the sheet with 1 or
 * 0, and the completion registers undo and announces the change only for 1.
 */
#include "calendar_editors/ui/PLEditResourceCalendarController.h"

#include "calendar_editors/ui/PLCalendarEditPanes.h"
#include "calendar_editors/ui/PLEditCalendarBaseViewController.h"
#include "controls/ui/PLSmallControls.h"
#include "foundation/PLCalendar.h"
#include "model/entries/PLModelNotifications.h"
#include "model/project/PLDocumentInterface.h"
#include "model/project/PLProject.h"
#include "model/resources/PLResource.h"
#include "platform/PLLocalizedString.h"
#include "platform/PLUndoManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString resourceCalendarText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLManageCalendars"), QString::fromLatin1(key));
}

} // namespace

PLEditResourceCalendarController* PLEditResourceCalendarController::runModalSheetWithResource(
    PLResource* resource, QWidget* onWindow)
{
    if (!resource || !resource->project() || !resource->calendarObject() || !onWindow)
        return nullptr;
    // Must come before the constructor, because setCurrentCalendar already merges the calendar
    // with its base and undo would otherwise return to the merged state.
    const std::shared_ptr<PLCalendar> undoCopy = resource->calendarObject()->copy();
    auto* sheet = new PLEditResourceCalendarController(resource, onWindow);
    // The completion and the undo step both hold this pointer, so the resource outlives the sheet.
    // shared_from_this needs a resource already owned by a shared_ptr and throws std::bad_weak_ptr
    // otherwise.
    const std::shared_ptr<PLEntry> held = resource->shared_from_this();
    sheet->beginSheet([held, undoCopy](int returnCode) {
        auto* resource = static_cast<PLResource*>(held.get());
        // Read again at closing time, since the resource may have no project by then.
        PLProject* project = resource->project();
        if (returnCode != 1 || !project)
            return;
        // Without an undo manager only the undo step is dropped; the notifications below still go
        // out.
        if (PLUndoManager* manager = project->undoManager()) {
            manager->registerUndo(
                resource, [held, undoCopy] { static_cast<PLResource*>(held.get())->restoreCalendar(undoCopy); });
            manager->setActionName(PLLocalizedString(
                QStringLiteral("PLUndoActionStrings"), QStringLiteral("PLUndoActionResourceCalendar")));
        }
        resource->calendarDidChange(true);
        project->resourceDidChange(resource, true);
        if (PLDocumentInterface* document = project->document())
            document->postNotification(CalendarsDidChange);
    });
    return sheet;
}

// The resource must not be null, as the initializer list already reads its project. buildControls
// creates m_panes, which both later calls use, and the preferred pane is chosen first so that the
// calendar goes to the pane in view.
PLEditResourceCalendarController::PLEditResourceCalendarController(PLResource* resource, QWidget* onWindow)
    : PLSheet(onWindow)
    , m_resource(resource)
    , m_project(resource->project())
{
    buildControls();
    m_panes->showPreferredPane();
    setCurrentCalendar(resource->calendarObject());
}

PLEditResourceCalendarController::~PLEditResourceCalendarController() = default;

void PLEditResourceCalendarController::buildControls()
{
    // arg() fills only the suffix, so a percent sign in the translated title is left alone; a
    // resource named Crane adds " (Crane)".
    const QString title
        = resourceCalendarText("PLResourceCalendarTitle") + QStringLiteral(" (%1)").arg(m_resource->name());
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    m_lblTitle = new QLabel(title, this);
    QFont bold = m_lblTitle->font();
    bold.setBold(true);
    m_lblTitle->setFont(bold);
    layout->addWidget(m_lblTitle);
    m_panes = std::make_unique<PLCalendarEditPanes>(
        this, this, resourceCalendarText("PLSimplePropsTitle"), resourceCalendarText("PLAdvancedPropsTitle"));
    m_panes->tabView()->setAction([this](int segment) { onSegmentDidChange(segment); });
    layout->addWidget(m_panes->tabView(), 0, Qt::AlignHCenter);
    layout->addWidget(m_panes->stack(), 1);

    auto* bottom = new QHBoxLayout;
    m_progress = new QProgressBar(this);
    // Equal limits of 0 turn the bar into a busy indicator without a percentage.
    m_progress->setRange(0, 0);
    m_progress->setMaximumWidth(60);
    m_progress->hide();
    m_progressLabel = new QLabel(resourceCalendarText("PLLoadingLabel"), this);
    m_progressLabel->hide();
    m_btnCancel = new QPushButton(resourceCalendarText("Cancel"), this);
    m_btnOK = new QPushButton(resourceCalendarText("OK"), this);
    m_btnOK->setDefault(true);
    connect(m_btnOK, &QPushButton::clicked, this, [this] { onButtonOKClicked(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { onButtonCancelClicked(); });
    bottom->addWidget(m_progress);
    bottom->addWidget(m_progressLabel);
    bottom->addStretch(1);
    bottom->addWidget(m_btnCancel);
    bottom->addWidget(m_btnOK);
    layout->addLayout(bottom);
    resize(640, 620);
}

void PLEditResourceCalendarController::setCurrentCalendar(const std::shared_ptr<PLCalendar>& calendar)
{
    // Stored even when null, so that Cancel then finds nothing to restore.
    m_currentCalendar = calendar;
    if (!calendar)
        return;
    // The snapshot precedes the merge, so Cancel also takes back what the merge changed; the pane
    // gets the calendar last and thus shows it merged.
    calendar->saveCalendar();
    if (calendar->baseCalendar())
        calendar->mergeCalendar(*calendar->baseCalendar());
    currentEditController()->setCurCalendar(calendar);
}

bool PLEditResourceCalendarController::validateWorkingTimes()
{
    // Asks only the pane in view, not the other one.
    return currentEditController()->validateWorkingTimes();
}

void PLEditResourceCalendarController::onSegmentDidChange(int segment)
{
    m_panes->switchToSegment(segment, m_currentCalendar);
}

void PLEditResourceCalendarController::onButtonOKClicked()
{
    // A refusal leaves the sheet open. Nothing is copied back here, as the edits are already in
    // the calendar.
    if (updateCalendars())
        endSheet(1);
}

void PLEditResourceCalendarController::onButtonCancelClicked()
{
    // Restoring has to happen here, because the completion returns at once for code 0.
    if (m_currentCalendar)
        m_currentCalendar->restoreCalendar();
    endSheet(0);
}

// The text passed in is ignored; the label keeps the one set in buildControls.
void PLEditResourceCalendarController::showProgress(bool show, const QString&)
{
    m_progressLabel->setVisible(show);
    m_progress->setVisible(show);
    // repaint draws the label at once, where a normal update would wait for the event loop while
    // work on this thread holds it up.
    if (show)
        m_progressLabel->repaint();
}
