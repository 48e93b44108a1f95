// The advanced calendar pane's days off from outside: the events of one of the user's calendars and the
// events of iCalendar files become work-free exceptions of the edited calendar.

#include "calendar_editors/PLCalendarImportDays.h"
#include "calendar_editors/ui/PLCalendarEditParentDelegate.h"
#include "calendar_editors/ui/PLEditCalendarAdvancedViewController.h"
#include "controls/ui/PLErrorPopover.h"
#include "exchange/PLFolderCalendarStore.h"
#include "foundation/PLCalendar.h"
#include "model/project/PLProject.h"
#include "platform/PLError.h"
#include "platform/PLLocalizedString.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QThread>
#include <QToolButton>

// Creates the folder store on first use, so a store handed to setEventStore() beforehand is used
// instead. The controller keeps ownership: the returned pointer is valid until setEventStore()
// replaces the store.
PLCalendarStore* PLEditCalendarAdvancedViewController::eventStore()
{
    if (!m_sharedEventStore)
        m_sharedEventStore = std::make_unique<PLFolderCalendarStore>();
    return m_sharedEventStore.get();
}

void PLEditCalendarAdvancedViewController::setEventStore(std::unique_ptr<PLCalendarStore> store)
{
    m_sharedEventStore = std::move(store);
}

// Rebuilds the submenu from scratch, so repeated calls do not pile up entries. With no calendars
// the submenu's entry is hidden, and the submenu holds one disabled line that says so.
void PLEditCalendarAdvancedViewController::prepareExceptionMenu(const QList<PLCalendarStoreCalendar>& calendars)
{
    QMenu* submenu = m_calendarsMenuItem->menu();
    submenu->clear();
    if (calendars.isEmpty()) {
        m_calendarsMenuItem->setVisible(false);
        submenu
            ->addAction(
                PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLNoICalCalendarsAvailable")))
            ->setEnabled(false);
        return;
    }
    m_calendarsMenuItem->setVisible(true);
    for (const PLCalendarStoreCalendar& calendar : calendars) {
        QAction* item = submenu->addAction(calendar.title);
        item->setData(calendar.identifier);
        // The calendar is captured by value, because the entry is triggered long after the loop
        // variable is gone.
        connect(item, &QAction::triggered, this, [this, calendar] { importCalendar(calendar); });
    }
}

void PLEditCalendarAdvancedViewController::popupExceptionMenu(const QList<PLCalendarStoreCalendar>& calendars)
{
    prepareExceptionMenu(calendars);
    validateMenu(m_exceptionsMenu);
    m_exceptionsMenu->popup(m_btnOptions->mapToGlobal(QPoint(0, m_btnOptions->height())));
}

// First step of the calendar import: ask for access, show the progress, then let
// generateCalendarMenu() read the events. The store may answer later and on another thread, hence
// the guarded pointer in place of a bare this. Refused access ends the import before any progress
// is shown.
void PLEditCalendarAdvancedViewController::importCalendar(const PLCalendarStoreCalendar& calendar)
{
    const QPointer<PLEditCalendarAdvancedViewController> guard(this);
    eventStore()->requestAccess([guard, calendar](bool granted, const QString&) {
        if (!granted)
            return;
        // The progress shows before the events are read, on the main thread, waited for.
        const auto startAnimation = [guard] {
            if (guard && guard->parentController())
                guard->parentController()->showProgress(true, QString());
        };
        // A blocking queued call to the thread it is made from would wait for itself forever, so
        // on the main thread the function is called directly.
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            startAnimation();
        else
            QMetaObject::invokeMethod(QCoreApplication::instance(), startAnimation, Qt::BlockingQueuedConnection);
        if (guard)
            guard->generateCalendarMenu(calendar);
    });
}

void PLEditCalendarAdvancedViewController::generateCalendarMenu(const PLCalendarStoreCalendar& calendar)
{
    // Runs where the store answered: only the store is read here.
    const auto [from, to] = calendarImportSpan(todayDateTime());
    QList<PLCalendarStoreEvent> events
        = eventStore()->events({ calendar.identifier }, nsDateFromDateTime(from), nsDateFromDateTime(to));
    // Stable, so events with the same start keep the order in which the store gave them.
    std::stable_sort(events.begin(), events.end(),
        [](const PLCalendarStoreEvent& a, const PLCalendarStoreEvent& b) { return a.start < b.start; });
    QList<PLICalHolidayParser::DayRange> ranges;
    for (const PLCalendarStoreEvent& event : events) {
        const PLImportedDays days = importedDaysOfEvent(event);
        ranges.append({ days.firstDay, days.lastDay, days.name });
    }
    const QPointer<PLEditCalendarAdvancedViewController> guard(this);
    // Hands the finished ranges to the main thread, where the calendar and the controls may be
    // changed. The call is queued even if this already runs there, and the guard is tested on
    // arrival because the pane may have closed in the meantime. Hiding the progress here ends what
    // importCalendar() began.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [guard, ranges] {
            if (!guard)
                return;
            guard->addImportedDays(ranges);
            if (guard->parentController())
                guard->parentController()->showProgress(false, QString());
        },
        Qt::QueuedConnection);
}

// Common end of both imports, from a calendar store and from files. The calendar is brought up to
// date first and the grid and lists are rebuilt after it, so that they show the new days.
void PLEditCalendarAdvancedViewController::addImportedDays(const QList<PLICalHolidayParser::DayRange>& ranges)
{
    const std::shared_ptr<PLCalendar>& calendar = curCalendar();
    if (!calendar)
        return;
    // All at once: the calendar expands its days once for the whole import, not once per event.
    addWorkFreeExceptions(*calendar, ranges);
    // A base calendar refreshes its own summaries; one that rests on a base calendar merges that
    // base in again. A calendar that is neither needs no step here.
    if (calendar->isBaseCalendar())
        calendar->updateSummaries();
    else if (calendar->baseCalendar())
        calendar->mergeCalendar(*calendar->baseCalendar());
    setupDayOfMonthMatrix();
    updateProps();
    rebuildExeptions();
    rebuildWorkWeeks();
}

void PLEditCalendarAdvancedViewController::loadICalFile()
{
    auto* panel = new QFileDialog(
        window(), PLLocalizedString(QStringLiteral("PLManageCalendars"), QStringLiteral("PLLoadIcsFile")));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setFileMode(QFileDialog::ExistingFiles);
    panel->setNameFilter(QStringLiteral("iCalendar (*.ics)"));
    panel->setWindowModality(Qt::WindowModal);
    // Sent when the user accepts the dialog, so Cancel imports nothing. The dialog deletes itself
    // on closing.
    connect(panel, &QFileDialog::filesSelected, this, [this](const QStringList& paths) { importICalFiles(paths); });
    m_openPanel = panel;
    panel->open();
}

// Takes all files or none: ranges are collected first and reach the calendar only if no file
// failed. With three files of which the second cannot be read, the third is not opened and the
// days of the first are dropped. False without a message means that there was no calendar or no
// path.
bool PLEditCalendarAdvancedViewController::importICalFiles(const QStringList& paths)
{
    if (!curCalendar() || paths.isEmpty())
        return false;
    if (parentController())
        parentController()->showProgress(true, QString());
    // The controller is the parser's delegate and answers its questions through the two methods at
    // the end.
    PLICalHolidayParser parser(this);
    QList<PLICalHolidayParser::DayRange> ranges;
    QString failure;
    for (const QString& path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            failure = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), file.errorString());
            break;
        }
        if (!parser.parseFeed(file.readAll())) {
            // The reason says what is wrong and where; the description only that something is.
            failure = QStringLiteral("%1: %2").arg(
                QFileInfo(path).fileName(), parser.failureError().localizedFailureReason());
            break;
        }
        ranges.append(parser.ranges());
    }
    if (failure.isEmpty())
        addImportedDays(ranges);
    // Hidden on success and failure alike, and before the error popover appears.
    if (parentController())
        parentController()->showProgress(false, QString());
    if (!failure.isEmpty()) {
        // Nothing of a set of files that does not read is taken.
        QApplication::beep();
        PLErrorPopover::showRelativeToRect(QRectF(m_btnOptions->rect()), m_btnOptions, failure);
        return false;
    }
    return true;
}

// Today stands in when there is no edited calendar or it belongs to no project, so the parser gets
// a date in either case.
PLDateTime PLEditCalendarAdvancedViewController::parserNeedsProjectStartDate(PLICalHolidayParser&)
{
    const PLProject* project = curCalendar() ? curCalendar()->project() : nullptr;
    return project ? project->startDate() : todayDateTime();
}

void PLEditCalendarAdvancedViewController::parserHadEventFrom(
    PLICalHolidayParser&, PLDateTime, PLDateTime, const QString&)
{
    // The ranges are taken from the parser once every file has read.
}
