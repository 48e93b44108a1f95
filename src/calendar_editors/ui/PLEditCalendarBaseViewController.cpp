/*
 * Keeps one calendar on show and matches the row above the subclass's controls to it. Setting a
 * calendar stores it, starts the row towards its height and then runs the virtual initControls,
 * which settles the same height and refills the chooser. The row's maximum height is the state
 * that both share with the animation, so height changes go through setBaseCalendarRowHeight. The
 * month state is computed at construction and again on a locale change, before subclasses hear of
 * that change.
 */
#include "calendar_editors/ui/PLEditCalendarBaseViewController.h"

#include "calendar_editors/ui/PLCalendarEditParentDelegate.h"
#include "document/ui/PLDocumentController.h"
#include "foundation/PLCalendar.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include <cmath>

PLEditCalendarBaseViewController::PLEditCalendarBaseViewController(
    PLCalendarEditParentDelegate* parentController, QWidget* parent)
    : QWidget(parent)
    , m_parentController(parentController)
{
    m_viewBaseCalendar = new QWidget(this);
    m_lblBaseCalendar
        = new QLabel(PLLocalizedString(QStringLiteral("PLManageCalendars"), QStringLiteral("PLBaseCalendarLabel")),
            m_viewBaseCalendar);
    m_pbBaseCalendar = new QComboBox(m_viewBaseCalendar);
    auto* row = new QHBoxLayout(m_viewBaseCalendar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_lblBaseCalendar);
    row->addWidget(m_pbBaseCalendar, 1);
    // Measured once the label and chooser are in the row's layout; this is the height an unfolded
    // row returns to.
    m_initialBaseCalendarViewHeight = m_viewBaseCalendar->sizeHint().height();
    m_rowAnimation = new QPropertyAnimation(m_viewBaseCalendar, "maximumHeight", this);
    m_rowAnimation->setDuration(200);

    m_contentArea = new QWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_viewBaseCalendar);
    layout->addWidget(m_contentArea, 1);

    computeMonthState();
    m_localeObserver = PLNotificationCenter::defaultCenter().observe(
        PLCurrentLocaleDidChanged, nullptr, [this](const PLNotification&) {
            computeMonthState();
            currentLocaleDidChange();
        });
}

PLEditCalendarBaseViewController::~PLEditCalendarBaseViewController() = default;

void PLEditCalendarBaseViewController::computeMonthState()
{
    m_monthState = editorMonthState(todayDateTime(), editorWeekStartDay());
}

int PLEditCalendarBaseViewController::baseCalendarRowHeight() const
{
    // In mid-slide the maximum height is some value in between, so the target is reported instead.
    if (m_rowAnimation->state() == QAbstractAnimation::Running)
        return m_rowAnimation->endValue().toInt();
    return m_viewBaseCalendar->maximumHeight();
}

void PLEditCalendarBaseViewController::setBaseCalendarRowHeight(double height)
{
    const int wanted = int(std::lround(height));
    // setCurCalendar and initControls ask for the same height one after the other; the second call
    // finds the slide under way and must not restart it.
    if (m_rowAnimation->state() == QAbstractAnimation::Running && m_rowAnimation->endValue().toInt() == wanted)
        return;
    m_rowAnimation->stop();
    if (m_viewBaseCalendar->maximumHeight() == wanted)
        return;
    // A hidden pane takes the height at once; a shown one slides.
    if (!isVisible()) {
        m_viewBaseCalendar->setMaximumHeight(wanted);
        return;
    }
    // A widget that was never limited has Qt's default maximum height of 16777215. Starting there
    // would spend nearly the whole slide above the visible height, so the start is capped at the
    // row's natural height.
    m_rowAnimation->setStartValue(std::min(m_viewBaseCalendar->maximumHeight(), int(m_initialBaseCalendarViewHeight)));
    m_rowAnimation->setEndValue(wanted);
    m_rowAnimation->start();
}

void PLEditCalendarBaseViewController::setCurCalendar(const std::shared_ptr<PLCalendar>& calendar)
{
    m_curCalendar = calendar;
    // Without a calendar the height is left to initControls, which folds the row.
    if (calendar)
        setBaseCalendarRowHeight(calendar->isBaseCalendar() ? 0 : m_initialBaseCalendarViewHeight);
    initControls();
}

QList<std::shared_ptr<PLCalendarWeekday>> PLEditCalendarBaseViewController::weekDays() const
{
    if (!m_curCalendar)
        return {};
    return m_curCalendar->isBaseCalendar() ? m_curCalendar->weekDays() : m_curCalendar->resourceWeekDays();
}

void PLEditCalendarBaseViewController::initControls()
{
    // Clearing and filling a combo box changes its current index; blocked signals keep that from
    // looking like a choice of base calendar.
    const QSignalBlocker blocker(m_pbBaseCalendar);
    m_pbBaseCalendar->clear();
    // A base calendar has no base: its row folds to nothing, and its pop-up leaves the keyboard's way.
    m_pbBaseCalendar->setEnabled(m_curCalendar && !m_curCalendar->isBaseCalendar());
    if (!m_curCalendar || m_curCalendar->isBaseCalendar()) {
        setBaseCalendarRowHeight(0);
        return;
    }
    setBaseCalendarRowHeight(m_initialBaseCalendarViewHeight);
    const PLProject* project = m_curCalendar->project();
    if (!project)
        return;
    const QString suffix
        = PLLocalizedString(QStringLiteral("LocalizableStrings"), QStringLiteral("PLProjectStandartCalendarSuffix"));
    for (const std::shared_ptr<PLCalendar>& calendar : project->calendars()) {
        if (!calendar)
            continue;
        const QString title = calendar == project->projectCalendar()
            ? QStringLiteral("%1 %2").arg(calendar->name(), suffix.trimmed())
            : calendar->name();
        m_pbBaseCalendar->addItem(title, QVariant::fromValue<qlonglong>(calendar->UID()));
    }
    const std::shared_ptr<PLCalendar>& base = m_curCalendar->baseCalendar();
    // A base calendar missing from the project's list gives index -1, which leaves the chooser
    // with nothing selected.
    if (base)
        m_pbBaseCalendar->setCurrentIndex(m_pbBaseCalendar->findData(QVariant::fromValue<qlonglong>(base->UID())));
}
