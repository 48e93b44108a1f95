/*
 * Runs a window-modal sheet that edits one work week's name, dates and weekday patterns. The two
 * static functions create the sheet, connect the caller's completion to its finished signal and
 * call start(), which fills the controls and opens it without blocking. Edits are written into the
 * work week as they are made, so OK only validates and closes with 1, and Cancel closes with 0.
 * Whatever should follow from the result is left to the completion.
 */
#include "calendar_editors/ui/PLCalendarWorkWeekController.h"

#include "calendar_editors/PLCalendarEditorChecks.h"
#include "calendar_editors/ui/PLWeekdayMatrix.h"
#include "calendar_editors/ui/PLWeekdayPatternsEditor.h"
#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLErrorPopover.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarWorkWeek.h"
#include "platform/PLLocalizedString.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString workWeekStrings = QStringLiteral("PLManageCalendars");

QString workWeekText(const char* key)
{
    return PLLocalizedString(workWeekStrings, QString::fromLatin1(key));
}

} // namespace

PLCalendarWorkWeekController::PLCalendarWorkWeekController(QWidget* window)
    : QDialog(window)
{
    setWindowModality(Qt::WindowModal);
    m_lblTitle = new QLabel(this);
    QFont titleFont = m_lblTitle->font();
    titleFont.setBold(true);
    m_lblTitle->setFont(titleFont);
    m_edtName = new QLineEdit(this);
    // Lets eventFilter() see the field lose focus while it is empty.
    m_edtName->installEventFilter(this);
    m_edtStart = new PLDatePicker(this);
    m_edtFinish = new PLDatePicker(this);
    m_edtStart->setShowsTime(false);
    m_edtFinish->setShowsTime(false);
    m_editor = new PLWeekdayPatternsEditor(this);
    m_btnOK = new QPushButton(workWeekText("OK"), this);
    m_btnCancel = new QPushButton(workWeekText("Cancel"), this);
    m_btnOK->setDefault(true);

    auto* form = new QFormLayout;
    form->addRow(workWeekText("Name"), m_edtName);
    form->addRow(workWeekText("Start"), m_edtStart);
    form->addRow(workWeekText("Finish"), m_edtFinish);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lblTitle);
    layout->addLayout(form);
    layout->addWidget(m_editor);
    layout->addLayout(buttons);

    // textEdited ignores setText(), so filling the field in initControls() does not write the name
    // back to the work week.
    connect(m_edtName, &QLineEdit::textEdited, this, [this] {
        PLErrorPopover::sharedPopover()->closePopover();
        onNameChanged();
    });
    m_edtStart->setAction([this] { onBeginChanged(); });
    m_edtFinish->setAction([this] { onEndChanged(); });
    // Each changed pattern recomputes its own summary; the calendar is not touched.
    m_editor->setAfterChange([this] {
        for (PLCalendarWeekday* pattern : m_editor->selectedPatterns())
            pattern->updateSummaries();
    });
    connect(m_btnOK, &QPushButton::clicked, this, [this] { onBtnOKClicked(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { onBtnCancelClicked(); });
}

PLCalendarWorkWeekController::~PLCalendarWorkWeekController() = default;

// The work week is created from the calendar's default weekdays before the sheet opens, and the
// completion receives it whatever the result. Null without a calendar, in which case the
// completion is not called.
PLCalendarWorkWeekController* PLCalendarWorkWeekController::newWorkWeek(const std::shared_ptr<PLCalendar>& calendar,
    PLDateTime start, PLDateTime finish, QWidget* window, NewCompletion completion)
{
    if (!calendar)
        return nullptr;
    std::shared_ptr<PLCalendarWorkWeek> workWeek
        = PLCalendarWorkWeek::createWithCalendar(calendar.get(), calendar->defaultWeekDays(), start, finish);
    workWeek->setName(workWeekText("PLNewWorkWeekName"));
    auto* sheet = new PLCalendarWorkWeekController(window);
    // m_curCalendar is a plain pointer, so the sheet shares ownership here to keep the calendar
    // alive while it is open.
    sheet->m_heldCalendar = calendar;
    // The lambda shares the work week, so it is still there for the completion. Any result but 1
    // is reported as 0, including the one from Escape.
    connect(sheet, &QDialog::finished, sheet, [workWeek, done = std::move(completion)](int result) {
        if (done)
            done(result == 1 ? 1 : 0, workWeek);
    });
    sheet->start(calendar.get(), workWeek, true);
    return sheet;
}

// Works on the given object itself, not on a copy. The sheet does not hold the calendar here, so
// the caller must keep it alive until the sheet has finished. Null without a work week or its
// calendar, and then the completion is not called.
PLCalendarWorkWeekController* PLCalendarWorkWeekController::editWorkWeek(
    const std::shared_ptr<PLCalendarWorkWeek>& workWeek, QWidget* window, EditCompletion completion)
{
    if (!workWeek || !workWeek->calendar())
        return nullptr;
    auto* sheet = new PLCalendarWorkWeekController(window);
    connect(sheet, &QDialog::finished, sheet, [done = std::move(completion)](int result) {
        if (done)
            done(result == 1 ? 1 : 0);
    });
    sheet->start(workWeek->calendar(), workWeek, false);
    return sheet;
}

void PLCalendarWorkWeekController::start(
    PLCalendar* calendar, const std::shared_ptr<PLCalendarWorkWeek>& workWeek, bool isNew)
{
    // The sheet deletes itself once closed, so callers must not keep the returned pointer beyond
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    m_curCalendar = calendar;
    m_curWorkWeek = workWeek;
    m_isNew = isNew;
    setWindowTitle(workWeekText(isNew ? "PLCalendarWorkWeekNewTitle" : "PLCalendarWorkWeekEditTitle"));
    m_lblTitle->setText(windowTitle());
    // The editor gets a function instead of a list, so the patterns are read from the current work
    // week whenever it asks. It is set before initControls() has the editor refresh.
    m_editor->setPatterns(
        calendar, [this] { return m_curWorkWeek ? m_curWorkWeek->weekDays() : PLWeekdayPatternsEditor::Patterns(); });
    initControls();
    // Returns at once; the outcome arrives through the finished signal.
    open();
    m_editor->weekdaysMatrix()->setFocus();
}

void PLCalendarWorkWeekController::initControls()
{
    if (!m_curWorkWeek)
        return;
    // Setting the same text again would still move the cursor to the end and clear the undo
    // history.
    if (m_edtName->text() != m_curWorkWeek->name())
        m_edtName->setText(m_curWorkWeek->name());
    const PLDateTime start = m_curWorkWeek->start();
    const PLDateTime finish = m_curWorkWeek->finish();
    // PLNoDate becomes a null value, an empty picker; onBeginChanged() and onEndChanged() turn it
    // back.
    m_edtStart->setObjectValue(start == PLNoDate ? QVariant() : QVariant(nsDateFromDateTime(start)));
    m_edtFinish->setObjectValue(finish == PLNoDate ? QVariant() : QVariant(nsDateFromDateTime(finish)));
    // The default work week keeps its name and dates, so only its patterns can be edited. The
    // disabled name field is also left out of the checks for an empty name.
    const bool ownDates = !m_curWorkWeek->isDefaultWorkWeek();
    m_edtName->setEnabled(ownDates);
    m_edtStart->setEnabled(ownDates);
    m_edtFinish->setEnabled(ownDates);
    m_editor->updateProps();
}

void PLCalendarWorkWeekController::onNameChanged()
{
    if (m_curWorkWeek)
        m_curWorkWeek->setName(m_edtName->text());
}

void PLCalendarWorkWeekController::onBeginChanged()
{
    if (m_curWorkWeek)
        m_curWorkWeek->setStart(
            m_edtStart->objectValue().isNull() ? PLNoDate : dateTimeFromNSDate(m_edtStart->dateValue()));
}

void PLCalendarWorkWeekController::onEndChanged()
{
    if (m_curWorkWeek)
        m_curWorkWeek->setFinish(
            m_edtFinish->objectValue().isNull() ? PLNoDate : dateTimeFromNSDate(m_edtFinish->dateValue()));
}

void PLCalendarWorkWeekController::showFieldError(QWidget* field, const QString& message)
{
    PLErrorPopover::showRelativeToRect(QRectF(field->rect()), field, message);
}

bool PLCalendarWorkWeekController::eventFilter(QObject* watched, QEvent* event)
{
    // The name may not be left empty: the field keeps the focus and the popover says why.
    if (watched == m_edtName && event->type() == QEvent::FocusOut && m_edtName->isEnabled()
        && m_edtName->text().isEmpty() && isVisible()) {
        showFieldError(m_edtName, PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("ValueNotEmpty")));
        QPointer<QLineEdit> guarded(m_edtName);
        // Focus is still moving while this event is handled, so it is taken back on the next pass
        // of the event loop. The event itself goes on to the base class.
        QTimer::singleShot(0, m_edtName, [guarded] {
            if (guarded)
                guarded->setFocus();
        });
    }
    return QDialog::eventFilter(watched, event);
}

bool PLCalendarWorkWeekController::validateWorkingTimes()
{
    return m_editor->validateWorkingTimes();
}

// Checks the patterns' times first, then looks for another work week of the calendar that overlaps
// this one. An overlap is reported at the start field with the other's name; without one, a
// message still open is closed.
bool PLCalendarWorkWeekController::validateWorkWeek()
{
    if (!validateWorkingTimes())
        return false;
    const std::shared_ptr<PLCalendarWorkWeek> other
        = m_curCalendar && m_curWorkWeek ? overlappingWorkWeek(*m_curWorkWeek, *m_curCalendar) : nullptr;
    if (!other) {
        PLErrorPopover::sharedPopover()->closePopover();
        return true;
    }
    m_edtStart->setFocus();
    showFieldError(m_edtStart,
        PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("PLCalendarWorkWeeksOverlap"))
            .arg(other->name()));
    QApplication::beep();
    return false;
}

void PLCalendarWorkWeekController::onBtnOKClicked()
{
    // Moving the focus makes the field being edited handle its focus loss before the values are
    // checked, even when Return triggered the button.
    m_btnOK->setFocus();
    // Checked again here because the focus filter only reports an empty name and does not stop the
    // click. Spaces alone are accepted, as the text is not trimmed.
    if (m_edtName->isEnabled() && m_edtName->text().isEmpty()) {
        m_edtName->setFocus();
        showFieldError(m_edtName, PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("ValueNotEmpty")));
        return;
    }
    if (validateWorkWeek())
        done(1);
}

void PLCalendarWorkWeekController::onBtnCancelClicked()
{
    // Nothing is restored here: edits already made stay in the work week, and the completion
    // learns of the cancel through the 0.
    done(0);
}
