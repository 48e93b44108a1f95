/*
 * Edits weekday patterns that belong to someone else, fetched anew through a callback each time
 * they are needed. An edit in a control goes to the patterns of the selected cells, then the
 * owner's callback runs, then the cells and controls are filled again from the patterns.
 * m_inUpdate is set during that filling so that values put into the pickers are not taken for
 * edits. The selection can change only when the working times shown pass the check. setPatterns()
 * must come first for the editor to have anything to edit.
 */
#include "calendar_editors/ui/PLWeekdayPatternsEditor.h"

#include "calendar_editors/ui/PLWeekdayMatrix.h"
#include "calendar_editors/ui/PLWorkfreeCheckBox.h"
#include "calendar_editors/ui/PLWorkingTimesPickers.h"
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLTimePicker.h"
#include "document/ui/PLDocumentController.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarWeekday.h"
#include "foundation/PLLocaleDictionary.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString manageCalendarsStrings = QStringLiteral("PLManageCalendars");

// The red of a work-free weekday's title.
const QColor workfreeTitleColor(255, 59, 48);

} // namespace

QStringList shortWeekdayNamesForCalendar(const PLCalendar* calendar)
{
    const PLProject* project = calendar ? calendar->project() : nullptr;
    // A project's own list is used only when it has exactly seven names, because the row looks
    // names up by weekday number.
    if (project && project->localeDictionary().shortWeekDayNameArray().size() == 7)
        return project->localeDictionary().shortWeekDayNameArray();
    return sharedLocaleDictionary()->shortWeekDayNameArray();
}

PLWeekdayPatternsEditor::PLWeekdayPatternsEditor(QWidget* parent)
    : QWidget(parent)
{
    m_lblWeekDays
        = new QLabel(PLLocalizedString(manageCalendarsStrings, QStringLiteral("PLSimplePropsDescription")), this);
    m_lblWeekDays->setWordWrap(true);
    m_mxWeekDays = new PLWeekdayMatrix(this);
    // As the delegate, the editor can refuse a change of selection through
    // shouldChangeSelection().
    m_mxWeekDays->setDelegate(this);
    m_mxWeekDays->setAllowsEmptySelection(true);
    m_mxWeekDays->setAction([this] { onWeekdaySelected(); });
    m_lblWorkingTimes
        = new QLabel(PLLocalizedString(manageCalendarsStrings, QStringLiteral("PLWorkingTimesLabel")), this);
    m_cbWorkfree
        = new PLWorkfreeCheckBox(PLLocalizedString(manageCalendarsStrings, QStringLiteral("PLWorkfreeLabel")), this);
    m_btnReset = new QPushButton(PLLocalizedString(manageCalendarsStrings, QStringLiteral("Reset")), this);
    m_pickers = new PLWorkingTimesPickers(this);
    m_pickers->setAction([this](int range, bool isEnd, int64_t minute) { onPickerChanged(range, isEnd, minute); });
    for (int range = 0; range < 5; ++range) {
        for (const bool isEnd : { false, true }) {
            // Typing closes the message of a refused value.
            connect(m_pickers->picker(range, isEnd), &QLineEdit::textEdited, this,
                [] { PLErrorPopover::sharedPopover()->closePopover(); });
        }
    }
    // clicked is emitted for user clicks and not when showState() sets the box, so showing a
    // pattern never writes back to it.
    connect(m_cbWorkfree, &QCheckBox::clicked, this, [this] { onWorkfreeChanged(); });
    connect(m_btnReset, &QPushButton::clicked, this, [this] { onResetClicked(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_lblWeekDays);
    layout->addWidget(m_mxWeekDays);
    auto* times = new QGridLayout;
    times->addWidget(m_lblWorkingTimes, 0, 0);
    times->addWidget(m_cbWorkfree, 0, 1);
    times->addWidget(m_pickers, 1, 0, 1, 2);
    times->addWidget(m_btnReset, 2, 1, Qt::AlignRight);
    layout->addLayout(times);
    layout->addStretch();

    m_localeObserver = PLNotificationCenter::defaultCenter().observe(
        PLCurrentLocaleDidChanged, nullptr, [this](const PLNotification&) { currentLocaleDidChange(); });
}

PLWeekdayPatternsEditor::~PLWeekdayPatternsEditor() = default;

void PLWeekdayPatternsEditor::setPatterns(PLCalendar* calendar, std::function<Patterns()> patterns)
{
    // The order matters: the weekday names come from m_calendar, the marks need the tags that
    // initWeekdaysMatrix() puts on the cells, and the controls show the selection in the finished
    // row. The calendar is not owned and must outlive its use here.
    m_calendar = calendar;
    m_patterns = std::move(patterns);
    initWeekdaysMatrix();
    setupWeekdaysMatrix();
    updateProps();
}

void PLWeekdayPatternsEditor::initWeekdaysMatrix()
{
    m_mxWeekDays->fillWeekdays(editorWeekStartDay(), shortWeekdayNamesForCalendar(m_calendar));
}

void PLWeekdayPatternsEditor::setupWeekdaysMatrix()
{
    const Patterns days = patterns();
    for (int column = 0; column < m_mxWeekDays->cellCount(); ++column) {
        PLDayCell& cell = m_mxWeekDays->cell(column);
        // A cell without a pattern is shown plain, so an empty pattern list still gives a usable
        // row.
        const PLCalendarWeekday* pattern = cell.tag() < days.size() ? days[cell.tag()].get() : nullptr;
        const bool edited = pattern && pattern->isEdited();
        cell.setEdited(edited);
        // The empty tooltip and the invalid colour are set on purpose: they remove the marks of an
        // earlier state.
        cell.setToolTip(
            edited ? PLLocalizedString(manageCalendarsStrings, QStringLiteral("PLWeekdayChanged")) : QString());
        cell.setTextColor(pattern && pattern->isWorkfree() ? workfreeTitleColor : QColor());
    }
    m_mxWeekDays->update();
}

void PLWeekdayPatternsEditor::selectFirstCellWhenNone()
{
    if (m_mxWeekDays->selectedIndexes().isEmpty())
        m_mxWeekDays->selectCell(0, 0);
}

QList<PLCalendarWeekday*> PLWeekdayPatternsEditor::selectedPatterns() const
{
    QList<PLCalendarWeekday*> selected;
    const Patterns days = patterns();
    for (const int index : m_mxWeekDays->selectedIndexes()) {
        // Selected indexes are positions in the row, while patterns are found by tag. In a row
        // starting on Sunday, index 0 has tag 6 and leads to days[6].
        const int tag = m_mxWeekDays->cell(index).tag();
        if (tag >= 0 && tag < days.size() && days[tag])
            selected.append(days[tag].get());
    }
    // These are plain pointers, and the local list that shares ownership ends here, so they are
    // valid only while the owner keeps the patterns.
    return selected;
}

void PLWeekdayPatternsEditor::updateProps()
{
    // Until this is cleared, onPickerChanged() ignores values and the working-time check passes.
    // The flag is a plain bool and does not count nested calls.
    m_inUpdate = true;
    m_mxWeekDays->setEnabled(true);
    selectFirstCellWhenNone();
    m_cbWorkfree->setEnabled(true);
    // A list of pointers to const is a different type from the list selectedPatterns() returns,
    // hence the copy.
    QList<const PLCalendarWeekday*> selected;
    for (PLCalendarWeekday* pattern : selectedPatterns())
        selected.append(pattern);
    const PLWeekdaySelectionDisplay display = mergeWeekdaySelection(selected);
    m_cbWorkfree->showState(display.workfree);
    m_pickers->showDisplay(display);
    m_btnReset->setEnabled(display.edited);
    m_inUpdate = false;
}

PLWorkingTimesVerdict PLWeekdayPatternsEditor::checkWorkingTimes() const
{
    if (m_inUpdate)
        return {};
    // A picker with the multiple mark shows no value while every selected day holds its own: then the days
    // are checked one by one, or a selection of differing days could never be left.
    if (m_pickers->showsMultipleValues()) {
        QList<const PLCalendarWeekday*> selected;
        for (PLCalendarWeekday* pattern : selectedPatterns())
            selected.append(pattern);
        return checkSelectedPatterns(selected);
    }
    // The :: is needed to reach the free function, which the member of the same name hides.
    return ::checkWorkingTimes(m_pickers->fields(), m_cbWorkfree->state());
}

bool PLWeekdayPatternsEditor::validateWorkingTimes()
{
    if (m_inUpdate)
        return true;
    // Must precede the check: taking the focus away lets a picker commit its typed value, which
    // reaches the patterns through onPickerChanged().
    endEditingInWindowOf(this);
    const PLWorkingTimesVerdict verdict = checkWorkingTimes();
    if (verdict.valid) {
        PLErrorPopover::sharedPopover()->closePopover();
        return true;
    }
    m_pickers->blame(verdict);
    return false;
}

bool PLWeekdayPatternsEditor::shouldChangeSelection(PLDayMatrix*, QMouseEvent*)
{
    // Checking before the selection moves also makes a pending time go to the days it was typed
    // for, not to the newly selected ones.
    return validateWorkingTimes();
}

void PLWeekdayPatternsEditor::markEdited(PLCalendarWeekday& pattern) const
{
    // Compares instead of just setting the mark, so a day edited back to its standard times loses
    // it. Without a calendar there is no standard and the mark is off.
    pattern.setIsEdited(m_calendar && patternDiffersFromStandard(pattern, *m_calendar));
}

void PLWeekdayPatternsEditor::didChange()
{
    // The owner goes first because its callback may alter the patterns, as the new calendar sheet
    // does when it clears the marks; the cells and controls then show the result.
    if (m_afterChange)
        m_afterChange();
    setupWeekdaysMatrix();
    updateProps();
}

void PLWeekdayPatternsEditor::onWeekdaySelected()
{
    updateProps();
}

void PLWeekdayPatternsEditor::onWorkfreeChanged()
{
    const PLWorkfreeState state = m_cbWorkfree->state();
    // A mixed state gives no single value to store, so differing days keep their own.
    if (state == PLWorkfreeState::Mixed)
        return;
    selectFirstCellWhenNone();
    for (PLCalendarWeekday* pattern : selectedPatterns()) {
        pattern->setIsWorkfree(state == PLWorkfreeState::Workfree);
        markEdited(*pattern);
        pattern->updateSummaries();
    }
    didChange();
}

void PLWeekdayPatternsEditor::onPickerChanged(int range, bool isEnd, int64_t minute)
{
    if (m_inUpdate)
        return;
    selectFirstCellWhenNone();
    bool changed = false;
    for (PLCalendarWeekday* pattern : selectedPatterns()) {
        // Each day starts from its own slots, so days that differ take over the one changed value
        // and not each other's times.
        PLWorkingTimesSlots slots = pattern->workingTimes();
        if (!storeWorkingTimesPickerValue(slots, range, isEnd, minute))
            continue;
        pattern->setEnteredWorkingTimes(slots);
        markEdited(*pattern);
        changed = true;
    }
    // When no selected day took the value, the owner is not called and the controls are not
    // refilled.
    if (changed)
        didChange();
}

void PLWeekdayPatternsEditor::onResetClicked()
{
    selectFirstCellWhenNone();
    for (PLCalendarWeekday* pattern : selectedPatterns()) {
        pattern->reset();
        pattern->setIsEdited(false);
    }
    didChange();
    // After a reset updateProps() has normally disabled the Reset button, so the focus moves to
    // the first picker, or to the check box when the pickers are disabled.
    if (m_pickers->fromPicker(0)->isEnabled())
        m_pickers->fromPicker(0)->setFocus();
    else
        m_cbWorkfree->setFocus();
}

void PLWeekdayPatternsEditor::currentLocaleDidChange()
{
    // The selection is dropped first because it holds positions: if the week start moves from
    // Sunday to Monday, position 0 would silently become another day.
    m_mxWeekDays->deselectAllCells();
    initWeekdaysMatrix();
    m_mxWeekDays->selectCell(0, 0);
    setupWeekdaysMatrix();
    updateProps();
}
