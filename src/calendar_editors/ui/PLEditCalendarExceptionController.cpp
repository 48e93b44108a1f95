/*
 * Runs a window-modal sheet that edits one calendar exception in place. A user action writes its
 * value into m_curException; changes to the recurrence or its dates then go through
 * calculateOccurences, which recounts the finish date and the number of occurrences, and end in
 * initControls, which redraws the controls from the exception. m_inInit and signal blockers keep
 * that redraw from being taken for user input, and m_useEndDate decides which of the two end
 * values the user sets. OK validates before closing, and the completion receives 1 for OK and 0
 * otherwise.
 */
#include "calendar_editors/ui/PLEditCalendarExceptionController.h"

#include "calendar_editors/PLCalendarEditorChecks.h"
#include "calendar_editors/PLExceptionOccurrences.h"
#include "calendar_editors/PLWeekdayPatternEditing.h"
#include "calendar_editors/ui/PLWorkingTimesPickers.h"
#include "controls/ui/PLDatePicker.h"
#include "controls/ui/PLErrorPopover.h"
#include "controls/ui/PLSmallControls.h"
#include "document/ui/PLDocumentController.h"
#include "foundation/PLCalendar.h"
#include "foundation/PLCalendarException.h"
#include "foundation/PLLocaleDictionary.h"
#include "model/project/PLProject.h"
#include "platform/PLLocalizedString.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString exceptionCalendarStrings = QStringLiteral("PLManageCalendars");
const QString exceptionRecurrenceStrings = QStringLiteral("PLCreateMultipleTasks");
const QString exceptionErrorStrings = QStringLiteral("PLErrorStrings");

QString recurrenceText(const char* key)
{
    return PLLocalizedString(exceptionRecurrenceStrings, QString::fromLatin1(key));
}

QString calendarText(const char* key)
{
    return PLLocalizedString(exceptionCalendarStrings, QString::fromLatin1(key));
}

// Frequencies keep at least 1: a frequency of 0 would never step past the end date.
QSpinBox* frequencyField(QWidget* parent, int maximum)
{
    auto* field = new QSpinBox(parent);
    field->setRange(1, maximum);
    return field;
}

// The position in this list is the stored ordinal itself: "First" is 0 and "Last" is 4. Reordering
// the entries would change the meaning of stored exceptions.
QComboBox* ordinalPopup(QWidget* parent)
{
    auto* popup = new QComboBox(parent);
    for (const char* key : { "First", "Second", "Third", "Fourth", "Last" })
        popup->addItem(recurrenceText(key));
    return popup;
}

// The names of the project the exception belongs to, else those of the current locale.
PLLocaleDictionary exceptionLocale(const PLCalendarException* exception, const PLCalendar* calendar)
{
    const PLProject* project = exception ? exception->project() : nullptr;
    if (!project && calendar)
        project = calendar->project();
    // The project's names are used only if there are exactly seven weekdays, since the controls
    // look them up by day number 0 to 6.
    if (project && project->localeDictionary().weekDayNameArray().size() == 7)
        return project->localeDictionary();
    return *sharedLocaleDictionary();
}

// Clamps while the value is still 64 bits wide, so a huge stored number cannot wrap when narrowed
// to int. A stored day of 0 shows as 1 in a field of 1 to 31, and because signals are blocked the
// exception is not changed by being shown.
void setSpinValue(QSpinBox* field, int64_t value)
{
    const QSignalBlocker blocker(field);
    field->setValue(int(std::clamp<int64_t>(value, field->minimum(), field->maximum())));
}

// Selects by the day number kept as item data, because the row of a day depends on the week start.
// An unknown number gives -1 and clears the selection.
void selectTagged(QComboBox* popup, int64_t tag)
{
    const QSignalBlocker blocker(popup);
    popup->setCurrentIndex(popup->findData(int(tag)));
}

// An index outside the list clears the selection, so a damaged value shows as blank rather than as
// some other entry.
void selectIndex(QComboBox* popup, int64_t index)
{
    const QSignalBlocker blocker(popup);
    popup->setCurrentIndex(index >= 0 && index < popup->count() ? int(index) : -1);
}

// The checked button of an exclusive group cannot be unchecked directly, and such a call has no
// effect. The pair changes over when its other button is checked, which is why initControls sets
// both buttons of a pair.
void checkRadio(QRadioButton* radio, bool on)
{
    const QSignalBlocker blocker(radio);
    radio->setChecked(on);
}

} // namespace

PLEditCalendarExceptionController::PLEditCalendarExceptionController(QWidget* window)
    : QDialog(window)
    , m_weekStartDay(editorWeekStartDay())
{
    setWindowModality(Qt::WindowModal);
    buildControls();
    m_localeObserver = PLNotificationCenter::defaultCenter().observe(
        PLCurrentLocaleDidChanged, nullptr, [this](const PLNotification&) { currentLocaleDidChange(); });
}

PLEditCalendarExceptionController::~PLEditCalendarExceptionController() = default;

PLEditCalendarExceptionController* PLEditCalendarExceptionController::newException(
    const std::shared_ptr<PLCalendarException>& exception, QWidget* window, Completion completion)
{
    return openSheet(exception, nullptr, window, std::move(completion));
}

// The working copy is what the sheet changes. The old exception serves as the mark of an edit, as
// a fallback for finding the calendar and as an argument of the conflict check.
PLEditCalendarExceptionController* PLEditCalendarExceptionController::editException(
    const std::shared_ptr<PLCalendarException>& workingCopy, const std::shared_ptr<PLCalendarException>& oldException,
    QWidget* window, Completion completion)
{
    return openSheet(workingCopy, oldException, window, std::move(completion));
}

// Both entry points end here, and a missing old exception is what makes the sheet one for a new
// exception. With no exception to edit it returns null and the completion is never called.
PLEditCalendarExceptionController* PLEditCalendarExceptionController::openSheet(
    const std::shared_ptr<PLCalendarException>& exception, const std::shared_ptr<PLCalendarException>& oldException,
    QWidget* window, Completion completion)
{
    if (!exception)
        return nullptr;
    auto* sheet = new PLEditCalendarExceptionController(window);
    // The sheet deletes itself after closing, so a caller must not use the returned pointer once
    // the completion has run.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->m_curException = exception;
    sheet->m_oldException = oldException;
    sheet->m_isNew = !oldException;
    sheet->m_completion = std::move(completion);
    sheet->setWindowTitle(
        calendarText(sheet->m_isNew ? "PLCalendarExceptionNewTitle" : "PLCalendarExceptionEditTitle"));
    sheet->m_lblTitle->setText(sheet->windowTitle());
    // The order matters: the weekday names depend on the exceptions set above, and initControls
    // looks up the tags and list entries that are filled here.
    sheet->fillWeekdayControls();
    sheet->initControls();
    // Closing with Escape or the window's close button also ends here, with result 0. The
    // completion is moved out of the sheet before the call, so it can run once at most.
    connect(sheet, &QDialog::finished, sheet, [sheet](int result) {
        // The sheet is done with the exception before the caller takes it over.
        Completion done = std::move(sheet->m_completion);
        if (done)
            done(result == 1 ? 1 : 0);
    });
    // Returns at once without waiting for the user; the outcome arrives through the completion.
    sheet->QDialog::open();
    return sheet;
}

// A working copy need not belong to a calendar yet, in which case the calendar of the exception it
// replaces is used. The result is null when neither has one.
PLCalendar* PLEditCalendarExceptionController::calendar() const
{
    if (m_curException && m_curException->calendar())
        return m_curException->calendar();
    return m_oldException ? m_oldException->calendar() : nullptr;
}

void PLEditCalendarExceptionController::buildControls()
{
    m_lblTitle = new QLabel(this);
    QFont titleFont = m_lblTitle->font();
    titleFont.setBold(true);
    m_lblTitle->setFont(titleFont);
    m_edtName = new QLineEdit(this);
    m_edtName->installEventFilter(this);
    m_cbWorkfree = new QCheckBox(calendarText("PLWorkfreeLabel"), this);
    m_timePickerContainer = new QWidget(this);
    m_pickers = new PLWorkingTimesPickers(m_timePickerContainer);
    auto* timeLayout = new QVBoxLayout(m_timePickerContainer);
    timeLayout->setContentsMargins(0, 0, 0, 0);
    timeLayout->addWidget(m_pickers);
    // The maximum height is animated because the layout respects that limit, so the rows below
    // move along with it.
    m_timeAreaAnimation = new QPropertyAnimation(m_timePickerContainer, "maximumHeight", this);
    m_timeAreaAnimation->setDuration(200);

    m_pbOccurence = new QComboBox(this);
    for (const char* key : { "PeriodicalDaily", "PeriodicalWeekly", "PeriodicalMonthly", "PeriodicalYearly" })
        m_pbOccurence->addItem(recurrenceText(key));
    m_edtBegin = new PLDatePicker(this);
    m_edtFinish = new PLDatePicker(this);
    for (PLDatePicker* field : { m_edtBegin, m_edtFinish }) {
        field->setShowsTime(false);
        // Text that does not read as a date is refused with a message at the field; text that does
        // read clears an earlier message.
        field->setTextShouldEndEditing([this, field](const QString& text) {
            if (dateTextReads(field, text)) {
                PLErrorPopover::sharedPopover()->closePopover();
                return true;
            }
            showFieldError(field, PLLocalizedString(exceptionErrorStrings, QStringLiteral("ValueNotEmpty")));
            return false;
        });
    }
    m_edtOccurences = new QSpinBox(this);
    m_edtOccurences->setRange(1, int(PLCalendarExceptionMaxOccurrences));
    m_rbFinishAfter = new QRadioButton(recurrenceText("after"), this);
    m_rbFinishOn = new QRadioButton(recurrenceText("on"), this);
    auto* finishGroup = new QButtonGroup(this);
    finishGroup->addButton(m_rbFinishAfter);
    finishGroup->addButton(m_rbFinishOn);

    // The four recurrence pages.
    m_containerView = new QStackedWidget(this);
    m_viewDaily = new QWidget(m_containerView);
    m_edtDailyFrequency = frequencyField(m_viewDaily, int(PLCalendarExceptionMaxSpanDays));
    auto* daily = new QHBoxLayout(m_viewDaily);
    daily->addWidget(new QLabel(recurrenceText("Every"), m_viewDaily));
    daily->addWidget(m_edtDailyFrequency);
    daily->addWidget(new QLabel(recurrenceText("days"), m_viewDaily));
    daily->addStretch();

    m_viewWeekly = new QWidget(m_containerView);
    // The same longest span as for days, in whole weeks: a span of 1000 days would allow 142
    // weeks, the division rounding down.
    m_edtWeeklyFrequency = frequencyField(m_viewWeekly, int(PLCalendarExceptionMaxSpanDays / 7));
    m_scWeeklyDays = new PLSegmentedControl(m_viewWeekly);
    // Several weekdays can be on at once, and a click toggles one. onWeeklyDaysChanged keeps the
    // last one from being switched off.
    m_scWeeklyDays->setTracking(PLSegmentedControl::Tracking::SelectAny);
    m_scWeeklyDays->setSegmentCount(7);
    m_scWeeklyDays->setMinimumSize(7 * 28, 24);
    auto* weekly = new QGridLayout(m_viewWeekly);
    weekly->addWidget(new QLabel(recurrenceText("Every"), m_viewWeekly), 0, 0);
    weekly->addWidget(m_edtWeeklyFrequency, 0, 1);
    weekly->addWidget(new QLabel(recurrenceText("weeks"), m_viewWeekly), 0, 2);
    weekly->addWidget(m_scWeeklyDays, 1, 0, 1, 4);
    weekly->setColumnStretch(3, 1);

    m_viewMonthly = new QWidget(m_containerView);
    // 12000 months, that is a thousand years.
    m_edtMonthlyFrequency = frequencyField(m_viewMonthly, 12 * 1000);
    m_rbMonthlyOn = new QRadioButton(recurrenceText("on"), m_viewMonthly);
    m_rbMonthlyOnThe = new QRadioButton(recurrenceText("onthe"), m_viewMonthly);
    auto* monthlyGroup = new QButtonGroup(this);
    monthlyGroup->addButton(m_rbMonthlyOn);
    monthlyGroup->addButton(m_rbMonthlyOnThe);
    m_edtMonthlyAbsoluteDay = new QSpinBox(m_viewMonthly);
    m_edtMonthlyAbsoluteDay->setRange(1, 31);
    m_pbMonthlyRealtiveOrdinal = ordinalPopup(m_viewMonthly);
    m_pbMonthlyRealtiveDay = new QComboBox(m_viewMonthly);
    auto* monthly = new QGridLayout(m_viewMonthly);
    monthly->addWidget(new QLabel(recurrenceText("Every"), m_viewMonthly), 0, 0);
    monthly->addWidget(m_edtMonthlyFrequency, 0, 1);
    monthly->addWidget(new QLabel(recurrenceText("months"), m_viewMonthly), 0, 2);
    monthly->addWidget(m_rbMonthlyOn, 1, 0);
    monthly->addWidget(m_edtMonthlyAbsoluteDay, 1, 1);
    monthly->addWidget(m_rbMonthlyOnThe, 2, 0);
    monthly->addWidget(m_pbMonthlyRealtiveOrdinal, 2, 1);
    monthly->addWidget(m_pbMonthlyRealtiveDay, 2, 2);
    monthly->setColumnStretch(3, 1);

    m_viewYearly = new QWidget(m_containerView);
    m_rbYearlyOn = new QRadioButton(recurrenceText("on"), m_viewYearly);
    m_rbYearlyOnThe = new QRadioButton(recurrenceText("onthe"), m_viewYearly);
    auto* yearlyGroup = new QButtonGroup(this);
    yearlyGroup->addButton(m_rbYearlyOn);
    yearlyGroup->addButton(m_rbYearlyOnThe);
    m_edtYearlyAbsoluteDay = new QSpinBox(m_viewYearly);
    m_edtYearlyAbsoluteDay->setRange(1, 31);
    m_pbYearlyAbsoluteMonth = new QComboBox(m_viewYearly);
    m_pbYearlyRelativeOrdinal = ordinalPopup(m_viewYearly);
    m_pbYearlyRelativeDay = new QComboBox(m_viewYearly);
    m_pbYearlyRelativeMonth = new QComboBox(m_viewYearly);
    auto* yearly = new QGridLayout(m_viewYearly);
    yearly->addWidget(m_rbYearlyOn, 0, 0);
    yearly->addWidget(m_edtYearlyAbsoluteDay, 0, 1);
    yearly->addWidget(m_pbYearlyAbsoluteMonth, 0, 2);
    yearly->addWidget(m_rbYearlyOnThe, 1, 0);
    yearly->addWidget(m_pbYearlyRelativeOrdinal, 1, 1);
    yearly->addWidget(m_pbYearlyRelativeDay, 1, 2);
    yearly->addWidget(m_pbYearlyRelativeMonth, 1, 3);
    yearly->setColumnStretch(4, 1);
    for (QWidget* page : { m_viewDaily, m_viewWeekly, m_viewMonthly, m_viewYearly })
        m_containerView->addWidget(page);
    // Until an exception says otherwise, a monthly or yearly recurrence falls on a day of the month.
    m_rbMonthlyOn->setChecked(true);
    // onOccurenceChanged reads these radio buttons to pick a type, even if the exception has not
    // yet been monthly or yearly, so one of each pair has to be on from the start.
    m_rbYearlyOn->setChecked(true);

    m_btnOK = new QPushButton(calendarText("OK"), this);
    m_btnCancel = new QPushButton(calendarText("Cancel"), this);
    m_btnOK->setDefault(true);

    auto* form = new QFormLayout;
    form->addRow(recurrenceText("Name"), m_edtName);
    form->addRow(calendarText("PLWorkingTimesLabel"), m_cbWorkfree);
    form->addRow(QString(), m_timePickerContainer);
    form->addRow(recurrenceText("Occurrence"), m_pbOccurence);
    form->addRow(QString(), m_containerView);
    form->addRow(recurrenceText("Start"), m_edtBegin);
    auto* endRow = new QGridLayout;
    endRow->addWidget(m_rbFinishAfter, 0, 0);
    endRow->addWidget(m_edtOccurences, 0, 1);
    endRow->addWidget(new QLabel(recurrenceText("occurrences"), this), 0, 2);
    endRow->addWidget(m_rbFinishOn, 1, 0);
    endRow->addWidget(m_edtFinish, 1, 1, 1, 2);
    form->addRow(recurrenceText("Finish"), endRow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnCancel);
    buttons->addWidget(m_btnOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lblTitle);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Taken while the pickers are laid out and the height is still unlimited; setTimeAreaCollapsed
    // opens the area to this height.
    m_initialTimeContainerHeight = m_timePickerContainer->sizeHint().height();

    // Actions. Programmatic changes are made under signal blockers, so these hear the user only.
    connect(m_edtName, &QLineEdit::textEdited, this, [this] {
        PLErrorPopover::sharedPopover()->closePopover();
        onNameChanged();
    });
    connect(m_cbWorkfree, &QCheckBox::clicked, this, [this] { onWorkfreeChanged(); });
    m_pickers->setAction([this](int range, bool isEnd, int64_t minute) { onPickerChanged(range, isEnd, minute); });
    connect(m_pbOccurence, &QComboBox::activated, this, [this] { onOccurenceChanged(); });
    m_edtBegin->setAction([this] { onBeginnChanged(); });
    m_edtFinish->setAction([this] { onFinishChanged(); });
    connect(m_rbFinishAfter, &QRadioButton::clicked, this, [this] { onRadioFinishChanged(); });
    connect(m_rbFinishOn, &QRadioButton::clicked, this, [this] { onRadioFinishChanged(); });
    // Unlike clicked, activated and textEdited, valueChanged also fires when the program sets a
    // value. The handlers of the spin boxes therefore depend on the blockers in initControls and
    // test m_inInit as well.
    connect(m_edtOccurences, &QSpinBox::valueChanged, this, [this] { onFinishOccurrencesChanged(); });
    connect(m_edtDailyFrequency, &QSpinBox::valueChanged, this, [this] { onDailyFrequencyChanged(); });
    connect(m_edtWeeklyFrequency, &QSpinBox::valueChanged, this, [this] { onWeeklyFrequencyChanged(); });
    m_scWeeklyDays->setAction([this](int segment) { onWeeklyDaysChanged(segment); });
    connect(m_edtMonthlyFrequency, &QSpinBox::valueChanged, this, [this] { onMonthlyFrequencyChanged(); });
    connect(m_rbMonthlyOn, &QRadioButton::clicked, this, [this] { onRadioMonthlyChanged(); });
    connect(m_rbMonthlyOnThe, &QRadioButton::clicked, this, [this] { onRadioMonthlyChanged(); });
    connect(m_edtMonthlyAbsoluteDay, &QSpinBox::valueChanged, this, [this] { onMonthlyAbsoluteDayChanged(); });
    connect(m_pbMonthlyRealtiveOrdinal, &QComboBox::activated, this, [this] { onMonthlyRelativeOrdinalChanged(); });
    connect(m_pbMonthlyRealtiveDay, &QComboBox::activated, this, [this] { onMonthlyRelativeDayChanged(); });
    connect(m_rbYearlyOn, &QRadioButton::clicked, this, [this] { onYearlyRadioChanged(); });
    connect(m_rbYearlyOnThe, &QRadioButton::clicked, this, [this] { onYearlyRadioChanged(); });
    connect(m_edtYearlyAbsoluteDay, &QSpinBox::valueChanged, this, [this] { onYearlyAbsoluteDayChanged(); });
    connect(m_pbYearlyAbsoluteMonth, &QComboBox::activated, this, [this] { onYearlyAbsoluteMonthChanged(); });
    connect(m_pbYearlyRelativeOrdinal, &QComboBox::activated, this, [this] { onYearlyRelativOrdinalChanged(); });
    connect(m_pbYearlyRelativeDay, &QComboBox::activated, this, [this] { onYearlyRelativeDayChanged(); });
    connect(m_pbYearlyRelativeMonth, &QComboBox::activated, this, [this] { onYearlyRelativeMonthChanged(); });
    connect(m_btnOK, &QPushButton::clicked, this, [this] { onBtnOKClicked(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { onBtnCancelClicked(); });
}

// Rebuilds what depends on the locale or the week start. Clearing the lists drops their
// selections, so initControls has to follow, as it does in both callers.
void PLEditCalendarExceptionController::fillWeekdayControls()
{
    const PLLocaleDictionary locale = exceptionLocale(m_curException.get(), calendar());
    const QStringList names = locale.weekDayNameArray();
    const QStringList veryShort = locale.veryShortWeekDayNameArray();
    const QStringList months = locale.monthNameArray();
    for (int segment = 0; segment < 7; ++segment) {
        // Rotates the days so that the week start comes first: with a week start of 6, segment 0
        // stands for day 6 and segment 1 for day 0. The tag keeps the real day number, and later
        // code reads the tag instead of the position.
        const int day = int((segment + m_weekStartDay) % 7);
        m_scWeeklyDays->setTag(day, segment);
        m_scWeeklyDays->setToolTip(names.value(day), segment);
        m_scWeeklyDays->setLabel(veryShort.value(day), segment);
    }
    for (QComboBox* popup : { m_pbMonthlyRealtiveDay, m_pbYearlyRelativeDay }) {
        const QSignalBlocker blocker(popup);
        popup->clear();
        for (int i = 0; i < 7; ++i) {
            const int day = int((i + m_weekStartDay) % 7);
            // The day number travels as item data, which selectTagged searches and the day
            // handlers read back.
            popup->addItem(names.value(day), day);
        }
    }
    for (QComboBox* popup : { m_pbYearlyAbsoluteMonth, m_pbYearlyRelativeMonth }) {
        const QSignalBlocker blocker(popup);
        popup->clear();
        for (int month = 0; month < 12; ++month)
            popup->addItem(months.value(month));
    }
}

// Types 1 to 7 are the ones the sheet can edit. For any other value the recurrence handlers write
// nothing and the recount is skipped, until the user picks an entry in the occurrence list, whose
// handler does not ask for a known type.
bool PLEditCalendarExceptionController::hasKnownType() const
{
    return m_curException && m_curException->exceptionType() >= 1 && m_curException->exceptionType() <= 7;
}

// Redraws the whole sheet from the exception; it runs at opening, after most user actions and on a
// locale change. It can be called from the handler of a control that it then sets, which is why
// those changes must not trigger handlers again.
void PLEditCalendarExceptionController::initControls()
{
    if (!m_curException)
        return;
    // Stays set until the last line. A return in between would leave the sheet deaf to the pickers
    // and spin boxes.
    m_inInit = true;
    PLCalendarException& e = *m_curException;
    // Setting the same text again would still move the cursor to the end, so an unchanged name is
    // left alone.
    if (m_edtName->text() != e.name())
        m_edtName->setText(e.name());
    {
        const QSignalBlocker blocker(m_cbWorkfree);
        m_cbWorkfree->setChecked(!e.dayWorking());
    }
    m_pickers->showDisplay(workingTimesDisplay(e.dayWorking(), e.workingTimes()));

    QWidget* page = m_viewDaily;
    // The type selects the page and, for yearly and monthly, the half in use: 2 and 4 mean a fixed
    // day of the month, 3 and 5 an ordinal weekday such as the second one. Both halves are filled,
    // but only the one in use is enabled.
    switch (e.exceptionType()) {
    case 2:
    case 3: {
        page = m_viewYearly;
        selectIndex(m_pbOccurence, 3);
        setSpinValue(m_edtYearlyAbsoluteDay, e.yearlyAbsoluteDay());
        // Months are stored from 1 and listed from 0, so 3 selects entry 2. A stored 0 becomes -1
        // and leaves the list blank.
        selectIndex(m_pbYearlyAbsoluteMonth, e.yearlyAbsoluteMonth() - 1);
        selectIndex(m_pbYearlyRelativeOrdinal, e.yearlyRelativeOrdinal());
        selectTagged(m_pbYearlyRelativeDay, e.yearlyRelativeDay());
        selectIndex(m_pbYearlyRelativeMonth, e.yearlyRelativeMonth() - 1);
        const bool absolute = e.exceptionType() == 2;
        m_edtYearlyAbsoluteDay->setEnabled(absolute);
        m_pbYearlyAbsoluteMonth->setEnabled(absolute);
        m_pbYearlyRelativeOrdinal->setEnabled(!absolute);
        m_pbYearlyRelativeDay->setEnabled(!absolute);
        m_pbYearlyRelativeMonth->setEnabled(!absolute);
        checkRadio(m_rbYearlyOn, absolute);
        checkRadio(m_rbYearlyOnThe, !absolute);
        break;
    }
    case 4:
    case 5: {
        page = m_viewMonthly;
        selectIndex(m_pbOccurence, 2);
        const bool absolute = e.exceptionType() == 4;
        // The two monthly types keep separate frequencies but share one field, so the type decides
        // which of them is shown. onMonthlyFrequencyChanged makes the same choice when writing.
        setSpinValue(m_edtMonthlyFrequency, absolute ? e.monthlyAbsoluteFrequency() : e.monthlyRelativeFrequency());
        setSpinValue(m_edtMonthlyAbsoluteDay, e.monthlyAbsoluteDay());
        selectIndex(m_pbMonthlyRealtiveOrdinal, e.monthlyRelativeOrdinal());
        selectTagged(m_pbMonthlyRealtiveDay, e.monthlyRelativeDay());
        m_edtMonthlyAbsoluteDay->setEnabled(absolute);
        m_pbMonthlyRealtiveOrdinal->setEnabled(!absolute);
        m_pbMonthlyRealtiveDay->setEnabled(!absolute);
        checkRadio(m_rbMonthlyOn, absolute);
        checkRadio(m_rbMonthlyOnThe, !absolute);
        break;
    }
    case 6: {
        page = m_viewWeekly;
        selectIndex(m_pbOccurence, 1);
        setSpinValue(m_edtWeeklyFrequency, e.weeklyFrequency());
        bool any = false;
        for (int segment = 0; segment < 7; ++segment) {
            // Goes by the segment's tag, as its position shifts with the week start.
            const bool flagged = e.isWeeklyDayFlagged(m_scWeeklyDays->tag(segment));
            m_scWeeklyDays->setSelected(flagged, segment);
            any = any || flagged;
        }
        // A weekly exception without any weekday, for instance one just switched from daily, gets
        // the weekday of its start date. This is the one place where initControls writes to the
        // exception; without a start date no day is chosen.
        if (!any && e.start() != PLNoDate) {
            const int64_t day = weekdayOfDateTime(e.start());
            e.setWeeklyDayFlagged(day, true);
            for (int segment = 0; segment < 7; ++segment) {
                if (m_scWeeklyDays->tag(segment) == day)
                    m_scWeeklyDays->setSelected(true, segment);
            }
        }
        break;
    }
    default:
        // Daily (1 and 7), and what a damaged file may hold: the daily page with its values.
        selectIndex(m_pbOccurence, hasKnownType() ? 0 : -1);
        setSpinValue(m_edtDailyFrequency, e.dailyFrequency());
        break;
    }

    {
        // The dates are shown with signals blocked, and a missing date leaves its field empty. The
        // begin and finish handlers ignore an empty field, so it never reaches the exception as a
        // date.
        const QSignalBlocker beginBlocker(m_edtBegin);
        const QSignalBlocker finishBlocker(m_edtFinish);
        m_edtBegin->setObjectValue(e.start() == PLNoDate ? QVariant() : QVariant(nsDateFromDateTime(e.start())));
        m_edtFinish->setObjectValue(e.finish() == PLNoDate ? QVariant() : QVariant(nsDateFromDateTime(e.finish())));
    }
    {
        // The blocker has to cover the minimum too, since raising it from 0 to 1 can itself change
        // the value and fire valueChanged.
        const QSignalBlocker blocker(m_edtOccurences);
        // Counting up to an end date may find no occurrence at all.
        m_edtOccurences->setMinimum(m_useEndDate ? 0 : 1);
        // Must come after the minimum is set, because the value is clamped to the current range: a
        // count of 0 would otherwise show as 1.
        setSpinValue(m_edtOccurences, e.occurrences());
    }
    // The way of ending comes from the sheet's own m_useEndDate, not from the exception. The value
    // that the user does not set is disabled and shows the result of the recount.
    checkRadio(m_rbFinishOn, m_useEndDate);
    checkRadio(m_rbFinishAfter, !m_useEndDate);
    m_edtFinish->setEnabled(m_useEndDate);
    m_edtOccurences->setEnabled(!m_useEndDate);

    setTimeAreaCollapsed(!e.dayWorking());
    showRecurrencePage(page);
    m_inInit = false;
}

// Folds the pickers away for a work-free day and opens them for a working one. A hidden sheet
// takes the height at once, so it opens in its final shape.
void PLEditCalendarExceptionController::setTimeAreaCollapsed(bool collapsed)
{
    const int wanted = collapsed ? 0 : int(m_initialTimeContainerHeight);
    // A running slide may just be passing the wanted height on its way elsewhere, so a match
    // counts only when nothing is moving.
    if (m_timePickerContainer->maximumHeight() == wanted && m_timeAreaAnimation->state() != QAbstractAnimation::Running)
        return;
    m_timeAreaAnimation->stop();
    if (!isVisible()) {
        m_timePickerContainer->setMaximumHeight(wanted);
        return;
    }
    // Before the first fold the maximum height is Qt's huge default; the cap makes the slide start
    // at the visible height.
    m_timeAreaAnimation->setStartValue(
        std::min(m_timePickerContainer->maximumHeight(), int(m_initialTimeContainerHeight)));
    m_timeAreaAnimation->setEndValue(wanted);
    m_timeAreaAnimation->start();
}

// A stacked widget asks for the room of its largest page, so its height is fixed to that of the
// page shown. This is repeated on each call, even when the page stays the same.
void PLEditCalendarExceptionController::showRecurrencePage(QWidget* page)
{
    if (m_containerView->currentWidget() != page)
        m_containerView->setCurrentWidget(page);
    m_containerView->setFixedHeight(page->sizeHint().height());
}

// The common end of the recurrence and date handlers. The recount takes the exception's current
// values, and with m_useEndDate set it counts up to the finish date. Both results are written back
// before the controls are redrawn, and the redraw happens even if the type is unknown.
void PLEditCalendarExceptionController::calculateOccurences()
{
    if (m_curException && hasKnownType()) {
        // The leading colons are needed because this method hides the free function of the same
        // name.
        const PLExceptionRecount recount = ::calculateOccurences(*m_curException, m_useEndDate);
        m_curException->setFinish(recount.finish);
        m_curException->setOccurrences(recount.occurrences);
    }
    initControls();
}

// Actions

void PLEditCalendarExceptionController::onNameChanged()
{
    // Skips initControls, since no other control depends on the name.
    if (m_curException)
        m_curException->setName(m_edtName->text());
}

void PLEditCalendarExceptionController::onWorkfreeChanged()
{
    if (!m_curException)
        return;
    // Takes the focus explicitly, because a click does not focus a check box on every platform. A
    // field still being edited loses the focus this way; the lists do the same in their handlers.
    m_cbWorkfree->setFocus();
    m_curException->setDayWorking(!m_cbWorkfree->isChecked());
    initControls();
}

void PLEditCalendarExceptionController::onPickerChanged(int range, bool isEnd, int64_t minute)
{
    // The pickers are filled by initControls without a blocker there, so the flag is what stops
    // their values from being written back during a redraw.
    if (!m_curException || m_inInit)
        return;
    PLWorkingTimesSlots slots = m_curException->workingTimes();
    // The times are stored only if the new value was accepted. The redraw below runs either way,
    // so after a refusal the pickers return to the stored times.
    if (storeWorkingTimesPickerValue(slots, range, isEnd, minute))
        m_curException->setWorkingTimes(slots);
    initControls();
}

// Turns the four list entries into the seven types, using what the matching page currently shows:
// every day gives 1 and every third day 7, while monthly and yearly follow their radio buttons.
// With no entry selected the type stays as it is.
void PLEditCalendarExceptionController::onOccurenceChanged()
{
    if (!m_curException)
        return;
    m_pbOccurence->setFocus();
    switch (m_pbOccurence->currentIndex()) {
    case 0:
        m_curException->setExceptionType(m_edtDailyFrequency->value() == 1 ? 1 : 7);
        break;
    case 1:
        m_curException->setExceptionType(6);
        break;
    case 2:
        m_curException->setExceptionType(m_rbMonthlyOn->isChecked() ? 4 : 5);
        break;
    case 3:
        m_curException->setExceptionType(m_rbYearlyOn->isChecked() ? 2 : 3);
        break;
    default:
        return;
    }
    calculateOccurences();
}

// Takes the day without its time. With a fixed end date, a start moved past it drags the finish
// along: for a finish on 5 May, a start on 10 May moves the finish to 10 May. When counting
// occurrences, the finish is left to the recount.
void PLEditCalendarExceptionController::onBeginnChanged()
{
    if (!m_curException || m_edtBegin->objectValue().isNull())
        return;
    m_curException->setStart(startOfDay(dateTimeFromNSDate(m_edtBegin->dateValue())));
    if (m_useEndDate && m_curException->finish() < m_curException->start())
        m_curException->setFinish(m_curException->start());
    calculateOccurences();
}

// The mirror case of onBeginnChanged: a finish placed before the start pulls the start back to the
// same day, so the range does not turn around.
void PLEditCalendarExceptionController::onFinishChanged()
{
    if (!m_curException || m_edtFinish->objectValue().isNull())
        return;
    m_curException->setFinish(startOfDay(dateTimeFromNSDate(m_edtFinish->dateValue())));
    if (m_curException->finish() < m_curException->start())
        m_curException->setStart(m_curException->finish());
    calculateOccurences();
}

// Changes which end value is given and which is counted. The exception keeps its present values as
// the basis for the recount, and the redraw then enables the matching field.
void PLEditCalendarExceptionController::onRadioFinishChanged()
{
    m_useEndDate = m_rbFinishOn->isChecked();
    if (m_useEndDate)
        m_edtFinish->setFocus();
    else
        m_edtOccurences->setFocus();
    calculateOccurences();
}

void PLEditCalendarExceptionController::onFinishOccurrencesChanged()
{
    if (!m_curException || m_inInit || !hasKnownType())
        return;
    // The field can go down to 0 while an end date is in use, but a count set by the user is at
    // least 1.
    m_curException->setOccurrences(std::max(1, m_edtOccurences->value()));
    calculateOccurences();
}

void PLEditCalendarExceptionController::onDailyFrequencyChanged()
{
    if (!m_curException || m_inInit || !hasKnownType())
        return;
    // The type stays as the recurrence was chosen.
    m_curException->setDailyFrequency(m_edtDailyFrequency->value());
    calculateOccurences();
}

void PLEditCalendarExceptionController::onWeeklyFrequencyChanged()
{
    if (!m_curException || m_inInit || !hasKnownType())
        return;
    m_curException->setWeeklyFrequency(m_edtWeeklyFrequency->value());
    calculateOccurences();
}

// Runs after the control has already toggled the clicked segment. If that was the last one on, it
// is switched on again and the exception, which still holds that day, needs neither a write nor a
// recount.
void PLEditCalendarExceptionController::onWeeklyDaysChanged(int clickedSegment)
{
    if (!m_curException || !hasKnownType())
        return;
    m_scWeeklyDays->setFocus();
    bool any = false;
    for (int segment = 0; segment < 7; ++segment)
        any = any || m_scWeeklyDays->isSelected(segment);
    if (!any) {
        // A recurrence on no weekday at all is undone at once.
        m_scWeeklyDays->setSelected(true, clickedSegment);
        return;
    }
    // Writes all seven days rather than just the clicked one, so the exception matches the control
    // exactly.
    for (int segment = 0; segment < 7; ++segment)
        m_curException->setWeeklyDayFlagged(m_scWeeklyDays->tag(segment), m_scWeeklyDays->isSelected(segment));
    calculateOccurences();
}

// Writes the frequency that belongs to the current type and leaves the other untouched.
void PLEditCalendarExceptionController::onMonthlyFrequencyChanged()
{
    if (!m_curException || m_inInit || !hasKnownType())
        return;
    if (m_curException->exceptionType() == 4)
        m_curException->setMonthlyAbsoluteFrequency(m_edtMonthlyFrequency->value());
    else if (m_curException->exceptionType() == 5)
        m_curException->setMonthlyRelativeFrequency(m_edtMonthlyFrequency->value());
    calculateOccurences();
}

// As each monthly type has its own frequency, the frequency field may show another number after
// the switch.
void PLEditCalendarExceptionController::onRadioMonthlyChanged()
{
    if (!m_curException || !hasKnownType())
        return;
    m_curException->setExceptionType(m_rbMonthlyOn->isChecked() ? 4 : 5);
    calculateOccurences();
}

void PLEditCalendarExceptionController::onMonthlyAbsoluteDayChanged()
{
    if (!m_curException || m_inInit || !hasKnownType())
        return;
    m_curException->setMonthlyAbsoluteDay(m_edtMonthlyAbsoluteDay->value());
    calculateOccurences();
}

void PLEditCalendarExceptionController::onMonthlyRelativeOrdinalChanged()
{
    if (!m_curException || !hasKnownType())
        return;
    m_pbMonthlyRealtiveOrdinal->setFocus();
    // The ordinal is the list position itself, from 0 for "First" to 4 for "Last".
    m_curException->setMonthlyRelativeOrdinal(m_pbMonthlyRealtiveOrdinal->currentIndex());
    calculateOccurences();
}

void PLEditCalendarExceptionController::onMonthlyRelativeDayChanged()
{
    if (!m_curException || !hasKnownType())
        return;
    m_pbMonthlyRealtiveDay->setFocus();
    // Reads the day number from the item data. With a week start of 6 the first entry is day 6, so
    // the list position would store the wrong day.
    m_curException->setMonthlyRelativeDay(m_pbMonthlyRealtiveDay->currentData().toInt());
    calculateOccurences();
}

void PLEditCalendarExceptionController::onYearlyRadioChanged()
{
    if (!m_curException || !hasKnownType())
        return;
    m_curException->setExceptionType(m_rbYearlyOn->isChecked() ? 2 : 3);
    calculateOccurences();
}

void PLEditCalendarExceptionController::onYearlyAbsoluteDayChanged()
{
    if (!m_curException || m_inInit || !hasKnownType())
        return;
    m_curException->setYearlyAbsoluteDay(m_edtYearlyAbsoluteDay->value());
    calculateOccurences();
}

void PLEditCalendarExceptionController::onYearlyAbsoluteMonthChanged()
{
    if (!m_curException || !hasKnownType())
        return;
    m_pbYearlyAbsoluteMonth->setFocus();
    // Back from list position to month number: entry 0 is stored as 1, undoing the subtraction in
    // initControls.
    m_curException->setYearlyAbsoluteMonth(m_pbYearlyAbsoluteMonth->currentIndex() + 1);
    calculateOccurences();
}

void PLEditCalendarExceptionController::onYearlyRelativOrdinalChanged()
{
    if (!m_curException || !hasKnownType())
        return;
    m_pbYearlyRelativeOrdinal->setFocus();
    m_curException->setYearlyRelativeOrdinal(m_pbYearlyRelativeOrdinal->currentIndex());
    calculateOccurences();
}

void PLEditCalendarExceptionController::onYearlyRelativeDayChanged()
{
    if (!m_curException || !hasKnownType())
        return;
    m_pbYearlyRelativeDay->setFocus();
    m_curException->setYearlyRelativeDay(m_pbYearlyRelativeDay->currentData().toInt());
    calculateOccurences();
}

void PLEditCalendarExceptionController::onYearlyRelativeMonthChanged()
{
    if (!m_curException || !hasKnownType())
        return;
    m_pbYearlyRelativeMonth->setFocus();
    m_curException->setYearlyRelativeMonth(m_pbYearlyRelativeMonth->currentIndex() + 1);
    calculateOccurences();
}

// Validation and the end of the sheet

void PLEditCalendarExceptionController::showFieldError(QWidget* field, const QString& message)
{
    PLErrorPopover::showRelativeToRect(QRectF(field->rect()), field, message);
}

// Empty text and the formatter's placeholder both count as no date and are refused before parsing.
// Anything else has to parse and also give a valid date and time.
bool PLEditCalendarExceptionController::dateTextReads(PLDatePicker* field, const QString& text) const
{
    QVariant value;
    if (text.trimmed().isEmpty() || text == field->cell().formatter().placeHolderString())
        return false;
    return field->cell().formatter().getObjectValue(&value, text, nullptr) && value.toDateTime().isValid();
}

// Watches the name field losing the focus. The visibility test keeps a sheet that is closing from
// raising a message, and the event is still passed on so that the field finishes its own handling.
bool PLEditCalendarExceptionController::eventFilter(QObject* watched, QEvent* event)
{
    // The name may not be left empty: the field keeps the focus and the popover says why.
    if (watched == m_edtName && event->type() == QEvent::FocusOut && m_edtName->text().isEmpty() && isVisible()) {
        showFieldError(m_edtName, PLLocalizedString(exceptionErrorStrings, QStringLiteral("ValueNotEmpty")));
        QPointer<QLineEdit> guarded(m_edtName);
        // The focus is still changing hands while this event is handled, so it is taken back from
        // the event loop afterwards. The timer is bound to the field and does not fire once that
        // is gone.
        QTimer::singleShot(0, m_edtName, [guarded] {
            if (guarded)
                guarded->setFocus();
        });
    }
    return QDialog::eventFilter(watched, event);
}

// Ends any open edit first, so that the check sees what was typed last. It judges the fields as
// displayed, together with the work-free box, and on failure the pickers point out the fault.
bool PLEditCalendarExceptionController::validateWorkingTimes()
{
    endEditingInWindowOf(this);
    const PLWorkfreeState state = m_cbWorkfree->isChecked() ? PLWorkfreeState::Workfree : PLWorkfreeState::Working;
    const PLWorkingTimesVerdict verdict = checkWorkingTimes(m_pickers->fields(), state);
    if (verdict.valid) {
        PLErrorPopover::sharedPopover()->closePopover();
        return true;
    }
    m_pickers->blame(verdict);
    return false;
}

// Checks the working times first and looks for a conflict only once they pass, so one problem is
// reported at a time. An exception without a calendar has nothing to conflict with and is
// accepted.
bool PLEditCalendarExceptionController::validateException()
{
    if (!validateWorkingTimes())
        return false;
    PLCalendar* owner = calendar();
    if (!m_curException || !owner)
        return true;
    // An edited copy can cover the same days as the exception it was made from, so that one is
    // passed along with the copy.
    const std::shared_ptr<PLCalendarException> other
        = conflictingException(*m_curException, *owner, m_oldException.get());
    if (!other)
        return true;
    m_edtBegin->setFocus();
    showFieldError(m_edtBegin,
        PLLocalizedString(exceptionErrorStrings, QStringLiteral("PLCalendarExceptionConflict")).arg(other->name()));
    QApplication::beep();
    return false;
}

// Moving the focus to the button ends an edit in progress before anything is checked. An empty
// name stops the sheet first, then the working times, then a conflict; if all pass, closing with 1
// lets the completion report success.
void PLEditCalendarExceptionController::onBtnOKClicked()
{
    m_btnOK->setFocus();
    if (m_edtName->text().isEmpty()) {
        m_edtName->setFocus();
        showFieldError(m_edtName, PLLocalizedString(exceptionErrorStrings, QStringLiteral("ValueNotEmpty")));
        return;
    }
    if (validateException())
        done(1);
}

// Nothing is undone here. The edits are already in the exception the sheet was given, so a caller
// that receives 0 has to discard that object or restore it.
void PLEditCalendarExceptionController::onBtnCancelClicked()
{
    done(0);
}

// The new week start must be known before the weekdays are laid out, and initControls comes last
// to restore the selections that the refill cleared.
void PLEditCalendarExceptionController::currentLocaleDidChange()
{
    m_weekStartDay = editorWeekStartDay();
    fillWeekdayControls();
    initControls();
}
