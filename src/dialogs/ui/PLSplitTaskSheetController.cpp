/*
 * Asks for the from and to dates of a gap in a task and adds the split when the sheet ends with 1.
 * The constructor proposes both dates from the task's length, and moving the from date may pull
 * the to date along through followingToDate. Dates are checked twice: textShouldEndEditing tests
 * typed text as a field is left, and validateDates tests the pair on OK. Date arithmetic is in
 * whole minutes, so 1440 is one day.
 */
#include "dialogs/ui/PLSplitTaskSheetController.h"

#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLValidatingField.h"
#include "model/project/PLProject.h"
#include "model/tasks/PLTask.h"
#include "platform/PLLocalizedString.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString splitSheetText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLSplitTaskSheetStrings"), QString::fromLatin1(key));
}

PLDateTime splitDayStart(PLDateTime t)
{
    return startOfDay(t);
}

} // namespace

PLSplitTaskSheetController* PLSplitTaskSheetController::runModalSheetWithTask(PLTask* task, QWidget* onWindow)
{
    if (!task || !task->project() || !onWindow)
        return nullptr;
    auto* sheet = new PLSplitTaskSheetController(task, onWindow);
    // The callback reads the pickers and uses the task pointer, so both sheet and task must still
    // exist when the sheet ends.
    sheet->beginSheet([sheet, task](int returnCode) {
        PLErrorPopover::sharedPopover()->closePopover();
        const PLDateTime from = dateTimeFromNSDate(sheet->fromDate());
        const PLDateTime to = dateTimeFromNSDate(sheet->toDate());
        if (returnCode == 1)
            task->addSplitFromDate(from, to);
    });
    return sheet;
}

PLSplitTaskSheetController::PLSplitTaskSheetController(PLTask* task, QWidget* onWindow)
    : PLSheet(onWindow)
    , m_task(task)
{
    // The pickers must exist before the dates are set on them.
    buildControls();
    const PLProject* project = task->project();
    m_dpFrom->setDefaultDate(nsDateFromDateTime(task->start()));
    m_dpTo->setDefaultDate(nsDateFromDateTime(task->finish()));
    const Proposal proposal
        = proposedDates(task->start(), task->finish(), task->duration(), project ? project->minutesPerDay() : 480);
    m_dpFrom->setObjectValue(nsDateFromDateTime(proposal.from));
    m_dpTo->setObjectValue(nsDateFromDateTime(proposal.to));
    // Remembered so that the first call of onFromChanged can work out the length of the proposed
    // split.
    m_shownFrom = proposal.from;
}

void PLSplitTaskSheetController::buildControls()
{
    setWindowTitle(splitSheetText("SheetTitle"));
    auto* layout = new QVBoxLayout(this);
    m_sheetTitle = new QLabel(splitSheetText("SheetTitle"), this);
    QFont bold = m_sheetTitle->font();
    bold.setBold(true);
    m_sheetTitle->setFont(bold);
    layout->addWidget(m_sheetTitle);
    auto* form = new QFormLayout;
    m_dpFrom = new PLDatePicker(this);
    m_dpFrom->setShowsTime(true);
    m_dpTo = new PLDatePicker(this);
    m_dpTo->setShowsTime(true);
    form->addRow(splitSheetText("FromLabel"), m_dpFrom);
    form->addRow(splitSheetText("ToLabel"), m_dpTo);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_btnCancel = new QPushButton(splitSheetText("Cancel"), this);
    m_btnCancel->setAutoDefault(false);
    m_btnOk = new QPushButton(splitSheetText("OK"), this);
    m_btnOk->setDefault(true);
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOk);
    layout->addLayout(buttons);
    connect(m_btnOk, &QPushButton::clicked, this, [this] { onButtonOKClicked(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { cancelSheet(); });
    // Both pickers share one check, which tells them apart by the pointer passed in.
    m_dpFrom->setTextShouldEndEditing([this](const QString& text) { return textShouldEndEditing(m_dpFrom, text); });
    m_dpTo->setTextShouldEndEditing([this](const QString& text) { return textShouldEndEditing(m_dpTo, text); });
    // The from picker alone has an action: the to date follows the from date, never the reverse.
    m_dpFrom->setAction([this] { onFromChanged(); });
}

PLSplitTaskSheetController::Proposal PLSplitTaskSheetController::proposedDates(
    PLDateTime start, PLDateTime finish, PLDuration duration, int64_t minutesPerDay)
{
    // A project value of zero or less counts as one minute, which keeps both thresholds positive.
    const int64_t m = std::max<int64_t>(minutesPerDay, 1);
    if (duration < m)
        return { start + 1, finish - 1 };
    // With 480 minutes per day this covers durations from 480 to 959: a start at 08:00 gives 09:00
    // to 10:00.
    if (duration < 2 * m)
        return { start + 60, start + 120 };
    // For a task from Monday 08:00 to Wednesday 17:00 with a duration of 1440 this gives Tuesday
    // 08:00 to Tuesday 17:00.
    return { start + 1440, splitDayStart(start) + minuteOfDay(finish) + 1440 };
}

PLDateTime PLSplitTaskSheetController::followingToDate(PLDateTime from, PLDateTime oldFrom, PLDateTime to,
    PLDateTime start, PLDateTime finish, PLDuration duration, int64_t minutesPerDay)
{
    (void)start;
    // While either date is empty there is nothing to follow, so the to date stays.
    if (isNoDate(from) || isNoDate(to))
        return to;
    if (duration >= 2 * std::max<int64_t>(minutesPerDay, 1)) {
        // The comparison is with the start of the from date's day, so a to date on that same day
        // is left alone. With the finish at 17:00, moving from to Wednesday while to is on Tuesday
        // gives Wednesday 17:00.
        if (to > splitDayStart(from))
            return to;
        return splitDayStart(from) + minuteOfDay(finish);
    }
    // A short task's split lies within a day or two: the to date follows as soon as it is no longer after
    // the from date, keeping the length shown before and staying inside the task.
    if (to > from)
        return to;
    // Without a usable earlier length the split becomes one minute long.
    const int64_t length = !isNoDate(oldFrom) && to > oldFrom ? to - oldFrom : 1;
    // For a finish at 17:00 and a split shown as 09:00 to 10:00, moving from to 11:00 gives 12:00;
    // moving it to 16:30 gives 16:59 instead of 17:30.
    return std::min(from + length, finish - 1);
}

QDateTime PLSplitTaskSheetController::fromDate() const
{
    return m_dpFrom->dateValue();
}

QDateTime PLSplitTaskSheetController::toDate() const
{
    return m_dpTo->dateValue();
}

void PLSplitTaskSheetController::onFromChanged()
{
    const PLDateTime from = dateTimeFromNSDate(fromDate());
    const PLDateTime to = dateTimeFromNSDate(toDate());
    const PLProject* project = m_task->project();
    const PLDateTime next = followingToDate(from, m_shownFrom, to, m_task->start(), m_task->finish(),
        m_task->duration(), project ? project->minutesPerDay() : 480);
    if (next != to)
        m_dpTo->setObjectValue(nsDateFromDateTime(next));
    // Updated after followingToDate has used the old value. An empty from date is skipped, so the
    // last real one still gives the length later.
    if (!isNoDate(from))
        m_shownFrom = from;
}

QString PLSplitTaskSheetController::longDate(PLDateTime date) const
{
    const PLProject* project = m_task->project();
    return project ? project->sharedLongDateFormatter().stringFromDate(nsDateFromDateTime(date)) : QString();
}

void PLSplitTaskSheetController::refuse(PLDatePicker* picker, const char* key, PLDateTime date)
{
    QString message = PLLocalizedString(QStringLiteral("PLErrorStrings"), QString::fromLatin1(key));
    // Messages such as the one for an empty field take no date; callers pass PLNoDate for them and
    // the text is used unchanged.
    if (!isNoDate(date))
        message = message.arg(longDate(date));
    PLValidatingField::refuse(picker, message);
}

// Checks the empty cases first, then start < from, to < finish and from < to, and stops at the
// first failure so that one message is shown. All bounds are strict: a task from 08:00 to 17:00
// accepts 08:01 at the earliest and 16:59 at the latest.
bool PLSplitTaskSheetController::validateDates()
{
    const QDateTime fromValue = fromDate();
    const QDateTime toValue = toDate();
    if (!fromValue.isValid()) {
        refuse(m_dpFrom, "ValueNotEmpty", PLNoDate);
        return false;
    }
    if (!toValue.isValid()) {
        refuse(m_dpTo, "ValueNotEmpty", PLNoDate);
        return false;
    }
    const PLDateTime from = dateTimeFromNSDate(fromValue);
    const PLDateTime to = dateTimeFromNSDate(toValue);
    if (from <= m_task->start()) {
        refuse(m_dpFrom, "ValueGreaterThanValue", m_task->start());
        return false;
    }
    if (to >= m_task->finish()) {
        refuse(m_dpTo, "ValueSmallerThanValue", m_task->finish());
        return false;
    }
    if (from >= to) {
        // When the dates are out of order, the to field is the one marked, with the from date as
        // its lower bound.
        refuse(m_dpTo, "ValueGreaterThanValue", from);
        return false;
    }
    return true;
}

bool PLSplitTaskSheetController::textShouldEndEditing(PLDatePicker* picker, const QString& text)
{
    QDateTime value;
    QString message;
    // The check works on the text passed in, not on the picker's value; text that cannot be read
    // is refused with the reader's own message.
    if (!readSheetDate(picker, text, &value, &message)) {
        PLValidatingField::refuse(picker, message);
        return false;
    }
    const PLDateTime date = dateTimeFromNSDate(value);
    // The from date is not compared with the to date here, because onFromChanged may still move
    // the to date; validateDates compares the pair on OK.
    if (picker == m_dpFrom) {
        if (date <= m_task->start()) {
            refuse(m_dpFrom, "ValueGreaterThanValue", m_task->start());
            return false;
        }
    } else {
        if (date >= m_task->finish()) {
            refuse(m_dpTo, "ValueSmallerThanValue", m_task->finish());
            return false;
        }
        const QDateTime fromValue = fromDate();
        // An empty from date sets no lower bound here; validateDates reports it on OK.
        if (fromValue.isValid() && dateTimeFromNSDate(fromValue) >= date) {
            refuse(m_dpTo, "ValueGreaterThanValue", dateTimeFromNSDate(fromValue));
            return false;
        }
    }
    PLValidatingField::accept();
    return true;
}

void PLSplitTaskSheetController::onButtonOKClicked()
{
    // Editing must end first; if a field refuses, validateDates is not run and the sheet stays
    // open.
    if (endEditing(this) && validateDates())
        endSheet(1);
}
