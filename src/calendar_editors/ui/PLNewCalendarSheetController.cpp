/*
 * Lets the user define a calendar and hands it to the caller through a completion. Construction
 * creates the calendar first, then the controls, then gives calendar and name field the same
 * unique name. Switching between the radio buttons replaces m_curCalendar, and accepted name edits
 * and weekday edits go into whichever calendar it then holds. In copy mode the weekday editor is
 * blank and disabled; in new mode it edits the calendar's own patterns. OK ends a pending edit and
 * checks name and times before it ends the sheet with 1, while Cancel ends it with 0 unchecked.
 */
#include "calendar_editors/ui/PLNewCalendarSheetController.h"

#include "calendar_editors/PLCalendarEditorLists.h"
#include "calendar_editors/ui/PLCalendarTableCellView.h"
#include "calendar_editors/ui/PLWeekdayMatrix.h"
#include "calendar_editors/ui/PLWeekdayPatternsEditor.h"
#include "calendar_editors/ui/PLWorkfreeCheckBox.h"
#include "calendar_editors/ui/PLWorkingTimesPickers.h"
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLTimePicker.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarWeekday.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString newCalendarText(const char* key)
{
    return PLLocalizedString(QStringLiteral("PLManageCalendars"), QString::fromLatin1(key));
}

} // namespace

PLNewCalendarSheetController* PLNewCalendarSheetController::newCalendarWithProject(
    PLProject* project, QWidget* onWindow, Completion completionHandler)
{
    // Without a project or a window no sheet opens and the completion is never called, so callers
    // must test for nullptr.
    if (!project || !onWindow)
        return nullptr;
    auto* sheet = new PLNewCalendarSheetController(project, onWindow);
    sheet->beginSheet([sheet, completionHandler](int returnCode) {
        // A shared_ptr of its own, not a reference to the sheet's member, keeps the calendar alive
        // for the whole completion.
        const std::shared_ptr<PLCalendar> calendar = sheet->curCalendar();
        if (completionHandler)
            completionHandler(returnCode, calendar);
    });
    sheet->m_edtCalendarName->setFocus();
    return sheet;
}

PLNewCalendarSheetController::PLNewCalendarSheetController(PLProject* project, QWidget* onWindow)
    : PLSheet(onWindow)
    , m_project(project)
{
    m_curCalendar = PLCalendar::createWithProject(m_project);
    buildControls();
    fillCalendars();
    const QString name = uniqueCalendarName(*m_project, newCalendarText("PLNewCalendarName"));
    m_edtCalendarName->setText(name);
    m_curCalendar->setName(name);
    // setChecked() does not emit clicked, so onOptionsChanged() does not run here and the calendar
    // named above is kept.
    m_rbMakeNew->setChecked(true);
    // The lambda reads m_curCalendar at each call instead of capturing the calendar, so the editor
    // gets the patterns of the calendar held at that moment.
    m_editor->setPatterns(m_curCalendar.get(),
        [this] { return m_curCalendar ? m_curCalendar->weekDays() : PLWeekdayPatternsEditor::Patterns(); });
    initControls();
}

void PLNewCalendarSheetController::buildControls()
{
    setWindowTitle(newCalendarText("PLNewCalendarName"));
    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    m_lblTitle = new QLabel(newCalendarText("PLNewCalendarName"), this);
    QFont bold = m_lblTitle->font();
    bold.setBold(true);
    m_lblTitle->setFont(bold);
    m_edtCalendarName = new QLineEdit(this);
    m_edtCalendarName->setToolTip(newCalendarText("PLNewCalendarNameLabel"));
    nameRow->addWidget(m_lblTitle);
    nameRow->addWidget(m_edtCalendarName, 1);
    layout->addLayout(nameRow);

    m_rbMakeNew = new QRadioButton(newCalendarText("PLNewBaseCalendar"), this);
    // Radio buttons with the same parent exclude each other by default, so the two need no button
    // group.
    m_rbMakeCopy = new QRadioButton(newCalendarText("PLMakeACopyOf"), this);
    m_pbCalendars = new QComboBox(this);
    layout->addWidget(m_rbMakeNew);
    auto* copyRow = new QHBoxLayout;
    copyRow->addWidget(m_rbMakeCopy);
    copyRow->addWidget(m_pbCalendars, 1);
    layout->addLayout(copyRow);

    m_editor = new PLWeekdayPatternsEditor(this);
    // A calendar being defined has no standard to differ from: no weekday is marked, and nothing to reset.
    m_editor->resetButton()->hide();
    m_editor->weekdaysLabel()->setText(newCalendarText("PLNewBaseCalendarDescription"));
    // The editor may have marked the changed weekdays as edited by the time this runs. Clearing
    // the marks here works because the editor redraws its cells and Reset only after this
    // callback.
    m_editor->setAfterChange([this] {
        if (!m_curCalendar)
            return;
        for (const std::shared_ptr<PLCalendarWeekday>& pattern : m_curCalendar->weekDays())
            pattern->setIsEdited(false);
        m_curCalendar->updateSummaries();
    });
    layout->addWidget(m_editor, 1);

    auto* buttons = new QHBoxLayout;
    m_btnCancel = new QPushButton(newCalendarText("Cancel"), this);
    m_btnOK = new QPushButton(newCalendarText("OK"), this);
    m_btnOK->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOK);
    layout->addLayout(buttons);

    // editingFinished comes on Return and on loss of focus, so the name reaches the calendar once
    // per edit and not at each keystroke.
    connect(m_edtCalendarName, &QLineEdit::editingFinished, this, [this] { onNameDidChange(); });
    connect(m_edtCalendarName, &QLineEdit::textEdited, this, [] { PLErrorPopover::sharedPopover()->closePopover(); });
    connect(m_rbMakeNew, &QRadioButton::clicked, this, [this] { onOptionsChanged(); });
    connect(m_rbMakeCopy, &QRadioButton::clicked, this, [this] { onOptionsChanged(); });
    // activated reports only choices by the user, even of the entry already shown, so choosing the
    // same calendar again makes a fresh copy.
    connect(m_pbCalendars, &QComboBox::activated, this, [this](int) {
        if (m_rbMakeCopy->isChecked())
            onOptionsChanged();
    });
    connect(m_btnOK, &QPushButton::clicked, this, [this] { onBtnOKClicked(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { onBtnCancelClicked(); });
}

void PLNewCalendarSheetController::fillCalendars()
{
    for (const std::shared_ptr<PLCalendar>& calendar : m_project->calendars()) {
        // The marker is only part of the title. The choice is resolved through the UID stored with
        // the item, so titles need not be unique or equal to the names.
        const QString title = calendar == m_project->projectCalendar()
            ? QStringLiteral("%1%2").arg(calendar->name(), PLCalendarTableCellView::projectMarker())
            : calendar->name();
        m_pbCalendars->addItem(title, QVariant::fromValue<qlonglong>(calendar->UID()));
    }
    m_pbCalendars->setCurrentIndex(0);
    m_pbCalendars->setEnabled(false);
}

QString PLNewCalendarSheetController::calendarName() const
{
    // Computed from the field at each call. Empty text is not refused here: onNameDidChange() and
    // onBtnOKClicked() test for it before they ask for the name.
    return uniqueCalendarName(*m_project, m_edtCalendarName->text());
}

void PLNewCalendarSheetController::initControls()
{
    // In copy mode the controls stay blank. updateProps() would select the first weekday again and
    // fill in its times.
    if (m_rbMakeCopy->isChecked())
        return;
    m_editor->setEnabled(true);
    m_editor->updateProps();
}

void PLNewCalendarSheetController::onNameDidChange()
{
    // A name of spaces alone counts as empty. The calendar then keeps its last accepted name.
    if (m_edtCalendarName->text().trimmed().isEmpty()) {
        QApplication::beep();
        PLErrorPopover::showRelativeToRect(QRectF(m_edtCalendarName->rect()), m_edtCalendarName,
            PLLocalizedString(QStringLiteral("PLErrorStrings"), QStringLiteral("ValueNotEmpty")));
        return;
    }
    m_curCalendar->setName(calendarName());
    initControls();
}

void PLNewCalendarSheetController::onOptionsChanged()
{
    if (m_rbMakeCopy->isChecked()) {
        const std::shared_ptr<PLCalendar> source
            = m_project->calendarWithUID(m_pbCalendars->currentData().toLongLong());
        // When the project has no calendar with the chosen UID, m_curCalendar stays as it was.
        if (source)
            m_curCalendar = PLCalendar::createWithCalendar(*source, calendarName());
        m_pbCalendars->setEnabled(true);
        // Blanks the weekday controls by hand, since updateProps() cannot show an empty selection:
        // it selects the first cell when none is.
        m_editor->weekdaysMatrix()->deselectAllCells();
        m_editor->workfreeCheckBox()->showState(PLWorkfreeState::Working);
        for (int range = 0; range < PLWorkingTimesSlotCount; ++range) {
            for (const bool isEnd : { false, true })
                m_editor->pickers()->picker(range, isEnd)->setObjectValue(QVariant());
        }
        m_editor->setEnabled(false);
        return;
    }
    // Starts again from a new calendar, so weekday edits made before a switch to copy and back are
    // gone; only the name is carried over, from the field.
    m_curCalendar = PLCalendar::createWithProject(m_project, calendarName());
    m_pbCalendars->setEnabled(false);
    m_editor->setEnabled(true);
    // The editor holds a plain pointer to the calendar for the edited marks and weekday names, so
    // it must be given the new one. This also selects the first weekday again after copy mode
    // cleared the selection.
    m_editor->setPatterns(m_curCalendar.get(),
        [this] { return m_curCalendar ? m_curCalendar->weekDays() : PLWeekdayPatternsEditor::Patterns(); });
    m_editor->pickers()->picker(0, false)->setFocus();
}

bool PLNewCalendarSheetController::validateWorkingTimes()
{
    // The pickers were emptied for a copy, so checking them would judge blank fields and not the
    // copied times.
    if (m_rbMakeCopy->isChecked())
        return true;
    return m_editor->validateWorkingTimes();
}

void PLNewCalendarSheetController::onBtnOKClicked()
{
    // Ends an edit of the name first, whose action then runs.
    if (QWidget* focus = focusWidget())
        focus->clearFocus();
    if (m_edtCalendarName->text().trimmed().isEmpty()) {
        onNameDidChange();
        return;
    }
    // Sets the name even when the field was not edited, so it is unique among the project's
    // calendars as they are now.
    m_curCalendar->setName(calendarName());
    // The check also ends an edit in a time picker, so the last typed time is in the calendar
    // before the sheet ends. A refusal leaves the sheet open.
    if (validateWorkingTimes())
        endSheet(1);
}

void PLNewCalendarSheetController::onBtnCancelClicked()
{
    endSheet(0);
}
